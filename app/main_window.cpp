#include "app/main_window.h"

#include "app/about_box.h"
#include "app/antenna_window.h"
#include "app/find_dialog.h"
#include "app/gui_prompts.h"
#include "app/help_window.h"
#include "app/options_window.h"
#include "app/quality_window.h"
#include "app/startup.h"
#include "app/translate.h"
#include "app/workflow_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "export/points_export.h"
#include "export/winkalk_export.h"
#include "input/point_library.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The icon lives in the static library's resources, which the linker keeps only when asked.
static void initResources() { Q_INIT_RESOURCE(trelvio); }

namespace trelvio {

namespace {

// Items a later version wires (cloud, viewer, update check); they stay disabled until then.
const char* const kPlaceholders[] = {
    "MenuItemOpenRawFileFromCloud", "MenuItemSendPointsToCloud", "WywietlpomierzonepunktywTervia1",
    "Sprawdaktualizacje1",
};

const char kOpenFilter[] = "Obsługiwane formaty (*.raw;*.rw5;*.csv)|*.raw;*.rw5;*.csv;*.RAW;*.RW5;*.CSV|"
                           "TDS RAW (*.raw;*.rw5)|*.raw;*.rw5;*.RAW;*.RW5|Landstar CSV (*.csv)|*.csv;*.CSV|"
                           "Wszystkie pliki (*.*)|*";

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

TVarIruDeFrm::TVarIruDeFrm(WorkflowController& controller, QWidget* parent)
    : QMainWindow(parent), controller_(controller)
{
    // StartWorkflow
    initResources();
    setObjectName(QStringLiteral("VarIruDeFrm"));
    setWindowTitle(WorkflowController::applicationTitle());
    setWindowIcon(QIcon(QStringLiteral(":/trelvio.svg")));
    setAcceptDrops(true);
    resize(900, 640);
    buildViews();
    buildMenus();
    for (const char* name : kPlaceholders)
        setPlaceholder(QLatin1String(name), true);
    action(QStringLiteral("MenuItemSendPointsToCloud"))->setVisible(false);

    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TVarIruDeFrm::timerFired);

    options_ = new TTrelvioSetupFrm(controller_, this);
    auto* quality = new TQualityControlFrm(controller_, *this);
    connect(action(QStringLiteral("Kontrolajakoci1")), &QAction::triggered, quality, &TQualityControlFrm::showWindow);
    auto* antenna = new TAntHCorFrm(controller_, this);
    connect(action(QStringLiteral("Korektawysokocianteny1")), &QAction::triggered, antenna, &TAntHCorFrm::showWindow);
    find_ = new FindDialog(this);
    connect(find_, &FindDialog::findNext, this, &TVarIruDeFrm::FindNextInReport);

    connect(&controller_, &WorkflowController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&controller_, &WorkflowController::generationStarted, this, &TVarIruDeFrm::onGenerationStarted);
    connect(&controller_, &WorkflowController::reportReady, this, &TVarIruDeFrm::onReportReady);
    connect(&controller_, &WorkflowController::failed, this, &TVarIruDeFrm::onFailed);
    connect(&controller_, &WorkflowController::reportSaved, this, [this] { showButton_->setEnabled(true); });
}

TVarIruDeFrm::~TVarIruDeFrm() = default;

void TVarIruDeFrm::buildViews()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(24, 24));
    bar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, bar);
    auto button = [&](const char* name, QStyle::StandardPixmap icon, const char* caption) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        b->setText(u(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    openButton_ = button("ButtonOpenFile", QStyle::SP_DialogOpenButton, "Wczytaj plik RAW");
    saveButton_ = button("SpeedButton2", QStyle::SP_DialogSaveButton, "Zapisz raport TXT");
    showButton_ = button("SpeedButton3", QStyle::SP_FileDialogContentsView, "Wyświetl raport TXT");
    showButton_->setToolTip(u("Otwiera raport w systemowym edytorze plików tekstowych..."));
    saveButton_->setEnabled(false);
    showButton_->setEnabled(false);
    connect(openButton_, &QToolButton::clicked, this, &TVarIruDeFrm::openFileCommand);
    connect(saveButton_, &QToolButton::clicked, this, &TVarIruDeFrm::SaveReport);
    connect(showButton_, &QToolButton::clicked, this, &TVarIruDeFrm::showSavedReport);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(central);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    browser_ = new QTextBrowser(central);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->setOpenExternalLinks(true);
    browser_->hide();
    layout->addWidget(memo_);
    layout->addWidget(browser_);
    setCentralWidget(central);
    // The views would take a dropped file as text; the window opens it instead.
    memo_->viewport()->installEventFilter(this);
    browser_->viewport()->installEventFilter(this);
}

QAction* TVarIruDeFrm::addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut)
{
    auto* a = new QAction(u(caption), this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    menu->addAction(a);
    return a;
}

void TVarIruDeFrm::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto topMenu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(u(caption));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
        return m;
    };

    QMenu* file = topMenu("Plik1", "Plik");
    connect(addItem(file, "OtwrzplikRAW1", "Wczytaj plik RAW..."), &QAction::triggered, this,
            &TVarIruDeFrm::openFileCommand);
    addItem(file, "MenuItemOpenRawFileFromCloud", "Wczytaj plik RAW z Mirvane Cloud");
    connect(addItem(file, "WczytajponownieplikRAW1", "Odśwież plik RAW"), &QAction::triggered, &controller_,
            &WorkflowController::reloadRawFile);
    connect(addItem(file, "MenuItemOpenFileLocation", "Otwórz lokalizację pliku RAW"), &QAction::triggered, this,
            &TVarIruDeFrm::openFileLocation);
    file->addSeparator();
    QAction* save = addItem(file, "ZapiszplikTXT1", "Zapisz raport TXT");
    save->setEnabled(false);
    connect(save, &QAction::triggered, this, &TVarIruDeFrm::SaveReport);
    connect(addItem(file, "WywietlplikTXT1", "Wyświetl raport TXT"), &QAction::triggered, this,
            &TVarIruDeFrm::showSavedReport);
    file->addSeparator();
    connect(addItem(file, "Doczplikwsprzdnych1", "Dołącz plik współrzędnych katalogowych..."), &QAction::triggered,
            this, &TVarIruDeFrm::toggleCatalogueFile);
    file->addSeparator();
    QAction* print = addItem(file, "Drukuj1", "Drukuj...", QKeySequence::Print);
    print->setEnabled(false);
    connect(print, &QAction::triggered, this, &TVarIruDeFrm::printReport);
    file->addSeparator();
    connect(addItem(file, "Zamknij1", "Koniec", QKeySequence::Quit), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = topMenu("Edycja1", "Edycja");
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
    } editItems[] = {
        {"Wytnij1", "Wytnij", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"Kopiuj1", "Kopiuj", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Wklej1", "Wklej", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Usu1", "Usuń", QKeySequence()},
        {"Zaznaczwszystko1", "Zaznacz wszystko", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const auto& item : editItems) {
        const QString name = QLatin1String(item.name);
        connect(addItem(edit, item.name, item.caption, item.key), &QAction::triggered, this,
                [this, name] { editCommand(name); });
    }
    edit->addSeparator();
    connect(addItem(edit, "Znajd1", "Znajdź...", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            &TVarIruDeFrm::findInReport);

    QMenu* tools = topMenu("Narzdzia1", "Narzędzia");
    connect(addItem(tools, "Eksportujwsprzdnepomierzonychpunktw1", "Eksportuj współrzędne pomierzonych punktów..."),
            &QAction::triggered, this, &TVarIruDeFrm::exportPoints);
    connect(addItem(tools, "Eksportujstacjebazowe1", "Eksportuj stacje bazowe..."), &QAction::triggered, this,
            &TVarIruDeFrm::exportBases);
    connect(addItem(tools, "EksportujwektorydlaWinkalk1", "Eksportuj wektory dla Winkalk..."), &QAction::triggered,
            this, &TVarIruDeFrm::exportVectors);
    tools->addSeparator();
    addItem(tools, "Kontrolajakoci1", "Kontrola jakości...");
    addItem(tools, "Korektawysokocianteny1", "Korekta wysokości anteny...");
    tools->addSeparator();
    addItem(tools, "WywietlpomierzonepunktywTervia1", "Wyświetl pomierzone punkty w Tervia");
    connect(addItem(tools, "WywietlwszystkowGoogleEarth1", "Wyświetl wszystko w Google Earth"), &QAction::triggered,
            this, &TVarIruDeFrm::showInGoogleEarth);
    addItem(tools, "MenuItemSendPointsToCloud", "Wyślij pomierzone punkty do Mirvane Cloud");
    tools->addSeparator();
    connect(addItem(tools, "Opcje1", "Opcje..."), &QAction::triggered, this, &TVarIruDeFrm::showOptions);

    QMenu* help = topMenu("Pomoc1", "Pomoc");
    connect(addItem(help, "Pomoc2", "Pomoc", QKeySequence::HelpContents), &QAction::triggered, this,
            &TVarIruDeFrm::showHelp);
    help->addSeparator();
    addItem(help, "Sprawdaktualizacje1", "Sprawdź aktualizacje...");
    connect(addItem(help, "Oprogramie1", "O programie..."), &QAction::triggered, this, &TVarIruDeFrm::showAbout);

    connect(file, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateFileMenu);
    connect(edit, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateEditMenu);
    connect(tools, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateToolsMenu);
}

QAction* TVarIruDeFrm::action(const QString& name) const { return findChild<QAction*>(name); }
QMenu* TVarIruDeFrm::menu(const QString& name) const { return findChild<QMenu*>(name); }

void TVarIruDeFrm::setPlaceholder(const QString& actionName, bool placeholder)
{
    QAction* a = action(actionName);
    if (!a)
        return;
    if (placeholder) {
        placeholders_.insert(actionName);
        a->setEnabled(false);
    } else {
        placeholders_.remove(actionName);
        a->setEnabled(true);
    }
}

// ---- start and close ----------------------------------------------------------------------

void TVarIruDeFrm::ShowWorkflow(const QStringList& arguments)
{
    setWindowTitle(WorkflowController::applicationTitle());
    ChooseLanguage();
    options_->applyCaptions();
    find_->retranslate();
    TranslateWindows();
    options_->LoadConfig();
    controller_.report().HtmlMode = controller_.options().RadioButtonHtmlMode;
    UpdateReportCommands();
    restoreGeometry();
    if (arguments.size() == 1 && QFileInfo(arguments.first()).isFile())
        controller_.openRawFile(QFileInfo(arguments.first()).absoluteFilePath());
}

void TVarIruDeFrm::restoreGeometry()
{
    const int width = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormWidth"), QString()).toInt();
    const int height = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormHeight"), QString()).toInt();
    if (width > 100 && height > 100)
        resize(width, height);
    bool okLeft = false, okTop = false;
    const int left = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormLeft"), QString()).toInt(&okLeft);
    const int top = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormTop"), QString()).toInt(&okTop);
    // A position off every screen (a monitor since unplugged) is not restored.
    if (okLeft && okTop && QGuiApplication::screenAt(QPoint(left + 40, top + 20)))
        move(left, top);
}

void TVarIruDeFrm::closeEvent(QCloseEvent* event)
{
    // CloseWorkflow: only a window in its normal state tells its size.
    if (!isMaximized() && !isMinimized() && !isFullScreen()) {
        IniOpenShared();
        IniWriteString(QStringLiteral("Setup"), QStringLiteral("FormWidth"), QString::number(width()));
        IniWriteString(QStringLiteral("Setup"), QStringLiteral("FormHeight"), QString::number(height()));
        IniWriteString(QStringLiteral("Setup"), QStringLiteral("FormLeft"), QString::number(x()));
        IniWriteString(QStringLiteral("Setup"), QStringLiteral("FormTop"), QString::number(y()));
        IniCloseShared();
    }
    find_->close();
    event->accept();
}

// ---- report shown -------------------------------------------------------------------------

void TVarIruDeFrm::onGenerationStarted()
{
    memo_->clear();
    memo_->hide();
    if (controller_.options().RadioButtonHtmlMode)
        browser_->hide();
}

void TVarIruDeFrm::onReportReady()
{
    memo_->setPlainText(controller_.reportLines().join(QLatin1Char('\n')));
    memo_->moveCursor(QTextCursor::Start);
    if (controller_.htmlMode()) {
        HtmlRepUpdate(QString());
        browser_->show();
    }
    saveButton_->setEnabled(true);
    showButton_->setEnabled(Workflow().CgeoPluginMode);
    UpdateReportCommands();
    saveButton_->setEnabled(true);
    memo_->setEnabled(true);
    browser_->setEnabled(true);
    action(QStringLiteral("Drukuj1"))->setEnabled(true);
    menu(QStringLiteral("Edycja1"))->setEnabled(true);
    action(QStringLiteral("ZapiszplikTXT1"))->setEnabled(true);
}

void TVarIruDeFrm::onFailed(const QString& message)
{
    // The previous report stays; the view is shown again in its style.
    UpdateReportCommands();
    inform(message, true);
}

void TVarIruDeFrm::inform(const QString& text, bool error)
{
    if (messageSink_)
        messageSink_(text);
    else if (error)
        QMessageBox::critical(this, WorkflowController::applicationTitle(), text);
    else
        QMessageBox::information(find_->isVisible() ? static_cast<QWidget*>(find_) : this,
                                 WorkflowController::applicationTitle(), text);
}

void TVarIruDeFrm::UpdateReportCommands()
{
    const bool html = controller_.htmlMode();
    QAction* save = action(QStringLiteral("ZapiszplikTXT1"));
    QAction* show = action(QStringLiteral("WywietlplikTXT1"));
    save->setText(html ? TranslateMsg("msgSaveHtmlRep", "Zapisz raport HTML")
                       : TranslateMsg("msgSaveTxtRep", "Zapisz raport TXT"));
    show->setText(html ? TranslateMsg("msgShowHtmlRep", "Wyświetl raport HTML")
                       : TranslateMsg("msgShowTxtRep", "Wyświetl raport TXT"));
    memo_->setVisible(!html);
    browser_->setVisible(html);
    if (!Workflow().CgeoPluginMode) {
        saveButton_->setText(save->text());
        showButton_->setText(show->text());
        showButton_->setToolTip(
            html ? TranslateMsg("msgShowHtmlRepHint", "Otwiera raport w domyślnej przeglądarce internetowej...")
                 : TranslateMsg("msgShowTxtRepHint", "Otwiera raport w systemowym edytorze plików tekstowych..."));
    }
}

bool TVarIruDeFrm::htmlViewActive() const { return !browser_->isHidden(); }

QStringList TVarIruDeFrm::textViewLines() const { return memo_->toPlainText().split(QLatin1Char('\n')); }

void TVarIruDeFrm::HtmlRepUpdate(const QString& urlparam)
{
    if (!controller_.htmlMode())
        return;
    const QString path = controller_.writeHtmlView(textViewLines());
    if (path.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(path);
    if (urlparam.startsWith(QLatin1Char('#')))
        url.setFragment(urlparam.mid(1));
    // The same file every time: a plain navigation would keep the old page.
    browser_->clearHistory();
    browser_->setSource(QUrl());
    browser_->setSource(url);
    if (urlparam == QLatin1String("#qualityreport")) {
        pendingBrowserUrl_ = url.toString();
        timer_.start();
    }
}

void TVarIruDeFrm::timerFired()
{
    timer_.stop();
    browser_->reload();
    browser_->setSource(QUrl(pendingBrowserUrl_));
}

// ---- file commands ------------------------------------------------------------------------

void TVarIruDeFrm::openFileCommand()
{
    auto* dialog = new QFileDialog(this, QString(), QFileInfo(controller_.rawFilePath()).absolutePath());
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(QtFileFilters(TranslateMsg("msgOpenRawFilter", kOpenFilter)));
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        controller_.openRawFile(QFileInfo(dialog->selectedFiles().first()).absoluteFilePath());
    dialog->deleteLater();
}

QString TVarIruDeFrm::askSaveFile(const QString& vclFilter, const QString& defaultSuffix)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    const QStringList filters = QtFileFilters(vclFilter);
    dialog.setNameFilters(filters);
    if (saveDialogFilterIndex_ >= 1 && saveDialogFilterIndex_ <= filters.size())
        dialog.selectNameFilter(filters.at(saveDialogFilterIndex_ - 1));
    if (!controller_.rawFilePath().isEmpty())
        dialog.setDirectory(QFileInfo(controller_.rawFilePath()).absolutePath());
    connect(&dialog, &QFileDialog::filterSelected, this,
            [this, filters](const QString& f) { saveDialogFilterIndex_ = int(filters.indexOf(f)) + 1; });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    saveDialogFilterIndex_ = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

void TVarIruDeFrm::SaveReport()
{
    Workflow().ReportFilePath.clear();
    const bool html = htmlViewActive();
    QString path;
    if (controller_.options().RadioButtonTxtSaveDef) {
        path = controller_.reportPathBesideRaw(html);
    } else {
        path = html ? askSaveFile(TranslateMsg("msgSaveHtmlFilter", "Pliki HTML|*.html|Wszystkie pliki (*.*)|*.*"),
                                  QStringLiteral("html"))
                    : askSaveFile(TranslateMsg("msgSaveTxtFilter",
                                               "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"),
                                  QStringLiteral("txt"));
    }
    if (!path.isEmpty())
        controller_.saveReport(path, textViewLines(), html);
}

void TVarIruDeFrm::showSavedReport()
{
    const QString path = controller_.reportFilePath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TVarIruDeFrm::openFileLocation()
{
    const QString path = controller_.rawFilePath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void TVarIruDeFrm::toggleCatalogueFile()
{
    QAction* item = action(QStringLiteral("Doczplikwsprzdnych1"));
    if (!controller_.catalogueFile().isEmpty()) {
        controller_.setCatalogueFile(QString());
        item->setText(TranslateMsg("msgAttachCP", "Dołącz plik współrzędnych..."));
        return;
    }
    if (!CheckPointLibrary())
        return;
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog2"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtFileFilters(GetPointFormatFilter()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    controller_.setCatalogueFile(path);
    item->setText(TranslateMsg("msgDetachCP", "Odłącz plik współrzędnych") + QStringLiteral(" (")
                  + QFileInfo(path).fileName() + QLatin1Char(')'));
}

void TVarIruDeFrm::printReport()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (htmlViewActive())
        browser_->document()->print(&printer);
    else
        memo_->document()->print(&printer);
}

// ---- exports ------------------------------------------------------------------------------

void TVarIruDeFrm::exportPoints()
{
    const QString path = askSaveFile(MeasuredPointFileTypes().join(QLatin1Char('|')), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString error;
    if (!controller_.exportMeasuredPoints(path, saveDialogFilterIndex_, &error))
        onFailed(error);
}

void TVarIruDeFrm::exportBases()
{
    const QString path = askSaveFile(WinkalkFileFilter(), QStringLiteral("txt"));
    QString error;
    if (!path.isEmpty() && !controller_.exportBaseStations(path, &error))
        onFailed(error);
}

void TVarIruDeFrm::exportVectors()
{
    const QString path = askSaveFile(WinkalkFileFilter(), QStringLiteral("txt"));
    QString error;
    if (!path.isEmpty() && !controller_.exportWinkalkVectors(path, &error))
        onFailed(error);
}

void TVarIruDeFrm::showInGoogleEarth()
{
    QString error;
    const QString path = controller_.exportKmlToTemp(&error);
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else if (!error.isEmpty())
        onFailed(error);
}

// ---- edit commands ------------------------------------------------------------------------

void TVarIruDeFrm::editCommand(const QString& name)
{
    const bool html = htmlViewActive();
    if (name == QLatin1String("Kopiuj1")) {
        if (!html)
            memo_->copy();
        else if (browser_->textCursor().hasSelection())
            browser_->copy();
    } else if (name == QLatin1String("Zaznaczwszystko1")) {
        if (html) {
            browser_->selectAll();
        } else {
            memo_->setFocus();
            memo_->selectAll();
        }
    } else if (html) {
        return;   // cut, paste and delete work on the text view only
    } else if (name == QLatin1String("Wytnij1")) {
        memo_->cut();
    } else if (name == QLatin1String("Wklej1")) {
        memo_->paste();
    } else if (name == QLatin1String("Usu1")) {
        memo_->textCursor().removeSelectedText();
    }
}

void TVarIruDeFrm::findInReport()
{
    controller_.resetFind();
    find_->show();
    find_->raise();
    find_->activateWindow();
}

void TVarIruDeFrm::FindNextInReport(const QString& what, bool matchCase)
{
    if (htmlViewActive()) {
        // The HTML view searches its own document, wrapping to the top once.
        const QTextDocument::FindFlags flags = matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
        if (!browser_->find(what, flags)) {
            browser_->moveCursor(QTextCursor::Start);
            browser_->find(what, flags);
        }
        return;
    }
    const WorkflowController::FindResult r = controller_.findNext(memo_->toPlainText(), what, matchCase);
    if (!r.found) {
        inform(r.message, false);
        return;
    }
    QTextCursor cursor = memo_->textCursor();
    cursor.setPosition(r.start);
    cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->setFocus();
}

// ---- menus opening ------------------------------------------------------------------------

void TVarIruDeFrm::updateFileMenu()
{
    const bool hasRaw = !controller_.rawFilePath().isEmpty();
    action(QStringLiteral("WczytajponownieplikRAW1"))->setEnabled(hasRaw);
    action(QStringLiteral("MenuItemOpenFileLocation"))->setEnabled(hasRaw);
    action(QStringLiteral("WywietlplikTXT1"))->setEnabled(!controller_.reportFilePath().isEmpty());
    for (const QString& name : placeholders_)
        action(name)->setEnabled(false);
}

void TVarIruDeFrm::updateEditMenu()
{
    const bool text = !memo_->isHidden();
    for (const char* name : {"Wytnij1", "Wklej1", "Usu1"})
        action(QLatin1String(name))->setEnabled(text);
}

void TVarIruDeFrm::updateToolsMenu()
{
    const bool points = controller_.hasMeasuredPoints();
    const bool bases = controller_.hasBaseStations();
    action(QStringLiteral("WywietlpomierzonepunktywTervia1"))->setEnabled(points);
    action(QStringLiteral("Eksportujwsprzdnepomierzonychpunktw1"))->setEnabled(points);
    action(QStringLiteral("MenuItemSendPointsToCloud"))->setEnabled(points);
    action(QStringLiteral("EksportujwektorydlaWinkalk1"))->setEnabled(controller_.hasWinkalkVectors());
    action(QStringLiteral("Eksportujstacjebazowe1"))->setEnabled(bases);
    action(QStringLiteral("WywietlwszystkowGoogleEarth1"))->setEnabled((points || bases) && controller_.hasRecognizedSystem());
    action(QStringLiteral("Kontrolajakoci1"))->setEnabled(controller_.hasQualityList());
    action(QStringLiteral("Korektawysokocianteny1"))->setEnabled(true);
    action(QStringLiteral("Opcje1"))->setEnabled(true);
    for (const QString& name : placeholders_)
        action(name)->setEnabled(false);
}

// ---- windows ------------------------------------------------------------------------------

void TVarIruDeFrm::showOptions()
{
    options_->showOptions();
    options_->exec();
}

void TVarIruDeFrm::showHelp()
{
    const QString help = Workflow().HelpFilePath;
    if (!help.isEmpty() && QFileInfo(help).isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
        return;
    }
    auto* window = new TtxtreportF(this);
    window->saveButton()->hide();
    window->editButton()->hide();
    window->setWindowTitle(TranslateMsg("msgTvManual", "Instrukcja Trelvio"));
    window->setText(BuiltInHelpText());
    window->exec();
}

void TVarIruDeFrm::showAbout()
{
    TAboutBox box(this);
    TranslateWindows();
    box.setWindowTitle(TranslateMsg("About...", "O programie..."));
    box.exec();
}

// ---- dropped files ------------------------------------------------------------------------

void TVarIruDeFrm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TVarIruDeFrm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Only the first dropped file opens.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        controller_.openRawFile(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
}

bool TVarIruDeFrm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasUrls()) {
            if (t == QEvent::Drop)
                dropEvent(drop);
            else
                drop->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace trelvio
