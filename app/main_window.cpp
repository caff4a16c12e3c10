/*
 * Implements the main window: a tool bar with open, save and show buttons, a central area holding
 * a plain-text view and a page view of which one is visible, a status-bar progress widget, and
 * menus whose actions are later looked up by object name. Commands go to the WorkflowController,
 * and its signals drive the window: start and finish move the progress widget, reportReady swaps
 * in the prepared views and remembers the file, and failed reports the message. ShowWorkflow must
 * follow construction to translate, load the configuration and restore geometry. Menu states are
 * recomputed as each menu opens.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/antenna_window.h"
#include "app/find_dialog.h"
#include "app/gui_prompts.h"
#include "app/help_window.h"
#include "app/line_account_dialog.h"
#include "app/options_window.h"
#include "app/print_preview.h"
#include "app/quality_window.h"
#include "app/report_page.h"
#include "app/report_view.h"
#include "app/sketch_pane.h"
#include "app/startup.h"
#include "app/translate.h"
#include "app/view_timing.h"
#include "app/workflow_controller.h"
#include "common/files.h"
#include "common/language.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "export/points_export.h"
#include "export/winkalk_export.h"
#include "input/point_library.h"
#include "integration/cgeo.h"
#include "integration/net/cgeo_sender.h"
#include "integration/net/cloud_client.h"
#include "integration/net/update_checker.h"
#include "integration/updates.h"
#include "integration/viewer.h"
#include "print/page_generator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The icon lives in the static library's resources, which the linker keeps only when asked.
static void initResources() { Q_INIT_RESOURCE(trelvio); }

namespace trelvio {

namespace {

// The filter is written as description|pattern pairs and converted by QtFileFilters, with both
// letter cases in each pattern list. It is also the fallback text for msgOpenRawFilter.
const char kOpenFilter[] = "Obsługiwane formaty (*.raw;*.rw5;*.csv)|*.raw;*.rw5;*.csv;*.RAW;*.RW5;*.CSV|"
                           "TDS RAW (*.raw;*.rw5)|*.raw;*.rw5;*.RAW;*.RW5|Landstar CSV (*.csv)|*.csv;*.CSV|"
                           "Wszystkie pliki (*.*)|*";

QString u(const char* s) { return QString::fromUtf8(s); }

// The File menu's list of the raw files opened last: section [RecentFiles], File1 the newest.
const char kRecentSection[] = "RecentFiles";
// At most six recent files are read, written and shown.
constexpr int kRecentMax = 6;

// Keys count from 1, so index 0 is File1.
QString RecentKey(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Empty keys and repeated paths are skipped, so the list can hold fewer than six entries; the key
// order is kept.
QStringList ReadRecentFiles()
{
    QStringList files;
    for (int i = 0; i < kRecentMax; ++i) {
        const QString path = IniReadString(QLatin1String(kRecentSection), RecentKey(i), QString());
        if (!path.isEmpty() && !files.contains(path))
            files << path;
    }
    return files;
}

// All six keys are written inside one shared open. files.value gives an empty string past the end
// of the list, which clears the unused keys.
void WriteRecentFiles(const QStringList& files)
{
    IniOpenShared();
    for (int i = 0; i < kRecentMax; ++i)
        IniWriteString(QLatin1String(kRecentSection), RecentKey(i), files.value(i));
    IniCloseShared();
}

// Only paths that are regular files right now are kept; missing files and folders drop out.
QStringList ExistingFiles(const QStringList& files)
{
    QStringList existing;
    for (const QString& f : files)
        if (QFileInfo(f).isFile())
            existing << f;
    return existing;
}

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
    // Views and menus come first, because the calls below and the helper windows look up the
    // buttons and actions these two build.
    buildViews();
    buildMenus();
    // The action is hidden from the start; updateNetCommands and updateToolsMenu only enable or
    // disable it.
    action(QStringLiteral("MenuItemSendPointsToCloud"))->setVisible(false);
    // Calling this now gives the tool buttons their plug-in captions and icons at once;
    // ShowWorkflow calls it again after translation.
    applyCgeoPluginMode();

    timer_.setObjectName(QStringLiteral("Timer1"));
    // This 1 ms single shot lets showHtmlReport scroll to the quality report a second time.
    timer_.setInterval(1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TVarIruDeFrm::timerFired);

    options_ = new TTrelvioSetupFrm(controller_, this);
    // Each helper window is made once here and shown through its Tools action's triggered signal.
    // The actions exist because buildMenus has already run.
    auto* quality = new TQualityControlFrm(controller_, *this);
    connect(action(QStringLiteral("Kontrolajakoci1")), &QAction::triggered, quality, &TQualityControlFrm::showWindow);
    auto* antenna = new TAntHCorFrm(controller_, this);
    connect(action(QStringLiteral("Korektawysokocianteny1")), &QAction::triggered, antenna, &TAntHCorFrm::showWindow);
    auto* lineAccount = new LineAccountDialog(controller_, this);
    connect(action(QStringLiteral("MenuItemLineAccount")), &QAction::triggered, lineAccount, &LineAccountDialog::showWindow);
    auto* sketch = new SketchPane(controller_, this);
    connect(action(QStringLiteral("MenuItemSketch")), &QAction::triggered, sketch, &SketchPane::showWindow);
    find_ = new FindDialog(this);
    connect(find_, &FindDialog::findNext, this, &TVarIruDeFrm::FindNextInReport);

    connect(&controller_, &WorkflowController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&controller_, &WorkflowController::generationStarted, this, &TVarIruDeFrm::onGenerationStarted);
    connect(&controller_, &WorkflowController::reportReady, this, &TVarIruDeFrm::onReportReady);
    connect(&controller_, &WorkflowController::generationProgress, progress_, &GenerationProgress::progress);
    connect(&controller_, &WorkflowController::generationFinished, this, &TVarIruDeFrm::onGenerationFinished);
    connect(progress_, &GenerationProgress::cancelRequested, &controller_, &WorkflowController::cancelGeneration);
    connect(&controller_, &WorkflowController::failed, this, &TVarIruDeFrm::onFailed);
    // The show button becomes usable once a report is saved; outside plug-in mode onReportReady
    // leaves it disabled.
    connect(&controller_, &WorkflowController::reportSaved, this, [this] { showButton_->setEnabled(true); });
    // reportReady has a second receiver besides onReportReady: this lambda records the raw file
    // among the recent files.
    connect(&controller_, &WorkflowController::reportReady, this,
            [this] { rememberRecentFile(controller_.rawFilePath()); });
    // The controller gets the same metrics that showHtmlReport passes to BuildReportPage.
    controller_.setPageMetrics(browser_->metrics());
    // The timing watcher receives whichever scroll area is showing when it asks: the page view
    // when it is not hidden, otherwise the text view.
    ViewTiming::watchIfAsked(
        controller_,
        [this]() -> QAbstractScrollArea* {
            return !browser_->isHidden() ? static_cast<QAbstractScrollArea*>(browser_) : memo_;
        });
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
    // This keeps the tool bar from being hidden through its context menu.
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
    // Save stays disabled until a report is ready, and show until a report is saved.
    saveButton_->setEnabled(false);
    showButton_->setEnabled(false);
    connect(openButton_, &QToolButton::clicked, this, &TVarIruDeFrm::openFileCommand);
    // Passing the sender lets SpeedButton2Click tell the tool button from the menu item, since the
    // two behave differently in plug-in mode.
    connect(saveButton_, &QToolButton::clicked, this, [this] { SpeedButton2Click(saveButton_); });
    connect(showButton_, &QToolButton::clicked, this, [this] { SpeedButton3Click(showButton_); });
    // The pictures the two buttons take in C-GEO plug-in mode.
    auto picture = [&](const char* name, const char* theme, QStyle::StandardPixmap fallback) {
        auto* image = new QLabel(bar);
        image->setObjectName(QLatin1String(name));
        image->setPixmap(QIcon::fromTheme(QLatin1String(theme), style()->standardIcon(fallback)).pixmap(24, 24));
        // The labels are never shown. They hold the pictures that applyCgeoPluginMode copies onto
        // the buttons, finding them by object name.
        image->hide();
    };
    picture("Image2", "x-office-spreadsheet", QStyle::SP_FileDialogListView);
    picture("Image3", "document-send", QStyle::SP_ArrowForward);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(central);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    browser_ = new ReportPageView(central);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    // The page view is hidden at start; the text view shows until UpdateReportCommands picks the
    // page view for HTML mode.
    browser_->hide();
    layout->addWidget(memo_);
    layout->addWidget(browser_);
    setCentralWidget(central);
    progress_ = new GenerationProgress(this);
    statusBar()->addPermanentWidget(progress_);
    // The views would take a dropped file as text; the window opens it instead.
    memo_->viewport()->installEventFilter(this);
    browser_->viewport()->installEventFilter(this);
}

// Parenting each action to the window lets action() find it by object name with findChild,
// wherever it sits in the menus.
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
        // The menu's own action is named after the menu with "Action" appended, so it can be found
        // apart from the menu.
        m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
        return m;
    };

    QMenu* file = topMenu("Plik1", "Plik");
    connect(addItem(file, "OtwrzplikRAW1", "Wczytaj plik RAW..."), &QAction::triggered, this,
            &TVarIruDeFrm::openFileCommand);
    connect(addItem(file, "MenuItemOpenRawFileFromCloud", "Wczytaj plik RAW z Mirvane Cloud"), &QAction::triggered,
            this, &TVarIruDeFrm::openRawFileFromCloud);
    connect(addItem(file, "WczytajponownieplikRAW1", "Odśwież plik RAW"), &QAction::triggered, &controller_,
            &WorkflowController::reloadRawFile);
    connect(addItem(file, "MenuItemOpenFileLocation", "Otwórz lokalizację pliku RAW"), &QAction::triggered, this,
            &TVarIruDeFrm::openFileLocation);
    file->addSeparator();
    QAction* save = addItem(file, "ZapiszplikTXT1", "Zapisz raport TXT");
    // Save and print stay disabled until onReportReady enables them.
    save->setEnabled(false);
    // The sender passed is the action, which never equals the tool button, so this item always
    // saves the report, even in plug-in mode; the show item below works the same way.
    connect(save, &QAction::triggered, this, [this, save] { SpeedButton2Click(save); });
    QAction* show = addItem(file, "WywietlplikTXT1", "Wyświetl raport TXT");
    connect(show, &QAction::triggered, this, [this, show] { SpeedButton3Click(show); });
    file->addSeparator();
    connect(addItem(file, "Doczplikwsprzdnych1", "Dołącz plik współrzędnych katalogowych..."), &QAction::triggered,
            this, &TVarIruDeFrm::toggleCatalogueFile);
    file->addSeparator();
    QAction* print = addItem(file, "Drukuj1", "Drukuj...", QKeySequence::Print);
    print->setEnabled(false);
    connect(print, &QAction::triggered, this, &TVarIruDeFrm::printReport);
    file->addSeparator();
    recentMenu_ = file->addMenu(u("Ostatnio otwierane pliki"));
    recentMenu_->setObjectName(QStringLiteral("MenuItemRecentFiles"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("MenuItemRecentFilesAction"));
    recentMenu_->setToolTipsVisible(true);
    // The recent-files menu is filled now from the settings and again each time the File menu
    // opens.
    updateRecentFilesMenu();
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
    // All five edit items share editCommand, which branches on the item's object name, so a name
    // changed here must also change there.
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
    // These four actions are connected in the constructor, to windows made after the menus.
    addItem(tools, "Kontrolajakoci1", "Kontrola jakości...");
    addItem(tools, "Korektawysokocianteny1", "Korekta wysokości anteny...");
    addItem(tools, "MenuItemLineAccount", "Konto wierszy pliku RAW...");
    addItem(tools, "MenuItemSketch", "Szkic sytuacyjny...");
    tools->addSeparator();
    connect(addItem(tools, "WywietlpomierzonepunktywTervia1", "Wyświetl pomierzone punkty w Tervia"),
            &QAction::triggered, this, &TVarIruDeFrm::showPointsInViewer);
    connect(addItem(tools, "WywietlwszystkowGoogleEarth1", "Wyświetl wszystko w Google Earth"), &QAction::triggered,
            this, &TVarIruDeFrm::showInGoogleEarth);
    connect(addItem(tools, "MenuItemSendPointsToCloud", "Wyślij pomierzone punkty do Mirvane Cloud"),
            &QAction::triggered, this, &TVarIruDeFrm::sendPointsToCloud);
    tools->addSeparator();
    connect(addItem(tools, "Opcje1", "Opcje..."), &QAction::triggered, this, &TVarIruDeFrm::showOptions);

    QMenu* help = topMenu("Pomoc1", "Pomoc");
    connect(addItem(help, "Pomoc2", "Pomoc", QKeySequence::HelpContents), &QAction::triggered, this,
            &TVarIruDeFrm::showHelp);
    help->addSeparator();
    connect(addItem(help, "Sprawdaktualizacje1", "Sprawdź aktualizacje..."), &QAction::triggered, this,
            &TVarIruDeFrm::checkForUpdates);
    connect(addItem(help, "Oprogramie1", "O programie..."), &QAction::triggered, this, &TVarIruDeFrm::showAbout);

    // States are set at the moment a menu opens rather than kept up to date. Opening the Help menu
    // only refreshes the network commands.
    connect(file, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateFileMenu);
    connect(edit, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateEditMenu);
    connect(tools, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateToolsMenu);
    connect(help, &QMenu::aboutToShow, this, &TVarIruDeFrm::updateNetCommands);
}

// Both return null for an unknown name, and callers below use the result directly, so every name
// must match one given in buildMenus or buildViews.
QAction* TVarIruDeFrm::action(const QString& name) const { return findChild<QAction*>(name); }
QMenu* TVarIruDeFrm::menu(const QString& name) const { return findChild<QMenu*>(name); }

// Marking a name as a placeholder disables its action now and again every time the File or Tools
// menu opens, after those handlers have enabled things. Clearing the mark enables the action.
// Unknown names are ignored.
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
    // The language is chosen first, because every caption step after it reads translated messages.
    ChooseLanguage();
    options_->applyCaptions();
    find_->retranslate();
    TranslateWindows();
    applyCgeoPluginMode();   // a language file's button captions are those of normal mode
    options_->LoadConfig();
    UpdateReportCommands();
    restoreGeometry();
    // A single command-line argument naming an existing file is opened at start, but only outside
    // plug-in mode.
    if (!Workflow().CgeoPluginMode && arguments.size() == 1 && QFileInfo(arguments.first()).isFile())
        controller_.openRawFile(QFileInfo(arguments.first()).absoluteFilePath());
}

void TVarIruDeFrm::restoreGeometry()
{
    const int width = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormWidth"), QString()).toInt();
    const int height = IniReadString(QStringLiteral("Setup"), QStringLiteral("FormHeight"), QString()).toInt();
    // Missing keys give 0 from toInt, and sizes of 100 pixels or less are ignored, leaving the
    // constructor's 900 by 640.
    if (width > 100 && height > 100)
        resize(width, height);
    // The position is restored only when both keys parse and some screen covers the point 40
    // pixels right of and 20 below the saved corner. A window saved at (-2000, 0) with no screen
    // there stays where the system puts it.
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
    // The find dialog closes with the main window, and any running generation is cancelled before
    // the close is accepted.
    find_->close();
    controller_.cancelGeneration();
    event->accept();
}

// ---- report shown -------------------------------------------------------------------------

void TVarIruDeFrm::onGenerationStarted()
{
    // The last finished report stays in view until the new one is there.
    progress_->started();
}

void TVarIruDeFrm::onGenerationFinished() { progress_->finished(); }

void TVarIruDeFrm::onReportReady()
{
    // The worker built the views of this report; swapping them in is quick however large it is.
    std::unique_ptr<PreparedViews> prepared = controller_.takePreparedViews();
    // Prepared views are used only when they were built from the very lines the controller holds
    // now, which is checked by shared data rather than by comparing text. Otherwise the text is
    // joined here.
    if (prepared && !prepared->lines.isSharedWith(controller_.reportLines()))
        prepared.reset();
    if (prepared)
        InstallPlainText(memo_, std::move(prepared->text));
    else
        memo_->setPlainText(controller_.reportLines().join(QLatin1Char('\n')));
    // The text view starts at its top after every new report.
    memo_->moveCursor(QTextCursor::Start);
    // In HTML mode the prepared page is passed on, and showHtmlReport checks once more that it
    // matches the lines.
    if (controller_.htmlMode())
        showHtmlReport(controller_.reportLines(), QString(), prepared ? std::move(prepared->page) : nullptr);
    saveButton_->setEnabled(true);
    // Outside plug-in mode the show button waits for reportSaved; in plug-in mode it sends the
    // report, so it is usable at once.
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

// When messageSink_ is set it takes every message instead of a box. Information boxes sit over the
// find dialog while it is visible, so a not-found answer appears beside it.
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

// The view and captions follow the controller's HTML mode. Menu items always follow it; the tool
// buttons follow it only outside plug-in mode, where they have no captions of their own.
void TVarIruDeFrm::UpdateReportCommands()
{
    const bool html = controller_.htmlMode();
    QAction* save = action(QStringLiteral("ZapiszplikTXT1"));
    QAction* show = action(QStringLiteral("WywietlplikTXT1"));
    save->setText(html ? TranslateMsg("msgSaveHtmlRep", "Zapisz raport HTML")
                       : TranslateMsg("msgSaveTxtRep", "Zapisz raport TXT"));
    show->setText(html ? TranslateMsg("msgShowHtmlRep", "Wyświetl raport HTML")
                       : TranslateMsg("msgShowTxtRep", "Wyświetl raport TXT"));
    // Exactly one of the two views is left visible; htmlViewActive and the edit menu both read
    // this.
    memo_->setVisible(!html);
    showHtmlView(html);
    if (!Workflow().CgeoPluginMode) {
        saveButton_->setText(save->text());
        showButton_->setText(show->text());
        showButton_->setToolTip(
            html ? TranslateMsg("msgShowHtmlRepHint", "Otwiera raport w domyślnej przeglądarce internetowej...")
                 : TranslateMsg("msgShowTxtRepHint", "Otwiera raport w systemowym edytorze plików tekstowych..."));
    }
}

void TVarIruDeFrm::showHtmlView(bool show) { browser_->setVisible(show); }

// isHidden is used rather than isVisible, so the answer holds even while the window itself is not
// shown yet.
bool TVarIruDeFrm::htmlViewActive() const { return !browser_->isHidden(); }

// These lines are what gets saved, sent and rendered, so edits made in the text view are included.
QStringList TVarIruDeFrm::textViewLines() const { return memo_->toPlainText().split(QLatin1Char('\n')); }

// The call does nothing outside HTML mode. Otherwise the page is rebuilt from the text view if
// that has changed, and the parameter may name an anchor.
void TVarIruDeFrm::HtmlRepUpdate(const QString& urlparam)
{
    if (controller_.htmlMode())
        showHtmlReport(textViewLines(), urlparam);
}

void TVarIruDeFrm::showHtmlReport(const QStringList& lines, const QString& urlparam,
                                  std::shared_ptr<const ReportPage> prepared)
{
    // The lines are written to a file first. An empty path stops here and leaves the view as it
    // was.
    const QString path = controller_.writeHtmlView(lines);
    if (path.isEmpty())
        return;
    // The page is drawn from the text rather than loaded from the file; relative links still
    // resolve beside the file. Going to a point of the page shown does not index it again.
    browser_->setBaseFolder(QFileInfo(path).absolutePath());
    const ReportPage* shown = browser_->page();
    // The page is rebuilt only when the lines differ from the shown page's source. It uses the
    // prepared page when that shares data with the lines, otherwise it builds one here.
    if (!shown || shown->source != lines)
        browser_->setPage(prepared && prepared->source.isSharedWith(lines) ? std::move(prepared)
                                                                           : BuildReportPage(lines, browser_->metrics()));
    // A parameter starting with # scrolls to the anchor named by the rest, so "#qualityreport"
    // goes to "qualityreport".
    if (urlparam.startsWith(QLatin1Char('#')))
        browser_->scrollToAnchor(urlparam.mid(1));
    showHtmlView(true);
    if (urlparam == QLatin1String("#qualityreport"))
        timer_.start();   // once more after the view has settled
}

void TVarIruDeFrm::timerFired()
{
    timer_.stop();
    browser_->scrollToAnchor(QStringLiteral("qualityreport"));
}

// ---- file commands ------------------------------------------------------------------------

void TVarIruDeFrm::openFileCommand()
{
    // The dialog is allocated on the heap and deleted later. Only the first selected file is
    // opened, as an absolute path.
    auto* dialog = new QFileDialog(this, QString(), QFileInfo(controller_.rawFilePath()).absolutePath());
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The filter pairs come from the language file's msgOpenRawFilter, with kOpenFilter as the
    // fallback.
    dialog->setNameFilters(QtFileFilters(TranslateMsg("msgOpenRawFilter", kOpenFilter)));
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        controller_.openRawFile(QFileInfo(dialog->selectedFiles().first()).absoluteFilePath());
    dialog->deleteLater();
}

// The dialog asks for a save path using the given pipe-separated filters and default suffix,
// starting in the raw file's folder when a raw file is open. An empty result means cancelled.
QString TVarIruDeFrm::askSaveFile(const QString& vclFilter, const QString& defaultSuffix)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    const QStringList filters = QtFileFilters(vclFilter);
    dialog.setNameFilters(filters);
    // saveDialogFilterIndex_ counts from 1, and 0 means none, so index 2 preselects filters[1].
    // Every save dialog shares it, so a choice made in one is offered in the next dialog that has
    // that many filters.
    if (saveDialogFilterIndex_ >= 1 && saveDialogFilterIndex_ <= filters.size())
        dialog.selectNameFilter(filters.at(saveDialogFilterIndex_ - 1));
    if (!controller_.rawFilePath().isEmpty())
        dialog.setDirectory(QFileInfo(controller_.rawFilePath()).absolutePath());
    // Filter changes are tracked while the dialog is open. A filter missing from the list makes
    // indexOf return -1, which turns the index into 0.
    connect(&dialog, &QFileDialog::filterSelected, this,
            [this, filters](const QString& f) { saveDialogFilterIndex_ = int(filters.indexOf(f)) + 1; });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The final choice is stored after acceptance, and exportPoints passes it on as the chosen
    // file type.
    saveDialogFilterIndex_ = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

void TVarIruDeFrm::SaveReport()
{
    // The stored report path is cleared before a new path is chosen, so a cancelled dialog leaves
    // it empty.
    Workflow().ReportFilePath.clear();
    const bool html = htmlViewActive();
    QString path;
    // With the save-beside-raw option the path is derived from the raw file's path and no dialog
    // appears. Whether HTML is saved depends on the visible view.
    if (controller_.options().RadioButtonTxtSaveDef) {
        path = controller_.reportPathBesideRaw(html);
    } else {
        path = html ? askSaveFile(TranslateMsg("msgSaveHtmlFilter", "Pliki HTML|*.html|Wszystkie pliki (*.*)|*.*"),
                                  QStringLiteral("html"))
                    : askSaveFile(TranslateMsg("msgSaveTxtFilter",
                                               "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"),
                                  QStringLiteral("txt"));
    }
    // The text view's lines are saved, so edits made in the view are saved too.
    if (!path.isEmpty())
        controller_.saveReport(path, textViewLines(), html);
}

void TVarIruDeFrm::showSavedReport()
{
    const QString path = controller_.reportFilePath();
    // The file is opened with the system handler for its type, and only if it still exists.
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
    // One item both attaches and detaches. With a file attached, a click detaches it and restores
    // the attach caption.
    if (!controller_.catalogueFile().isEmpty()) {
        controller_.setCatalogueFile(QString());
        item->setText(TranslateMsg("msgAttachCP", "Dołącz plik współrzędnych..."));
        return;
    }
    // The point library is checked before anything is asked, and a failed check changes nothing.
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
    // The caption names the attached file, for example "Odłącz plik współrzędnych (base.txt)".
    item->setText(TranslateMsg("msgDetachCP", "Odłącz plik współrzędnych") + QStringLiteral(" (")
                  + QFileInfo(path).fileName() + QLatin1Char(')'));
}

void TVarIruDeFrm::printReport()
{
    // The page view prints through Qt's preview dialog, which is made anew for each print. The
    // text view uses a single preview window that is kept and reused.
    if (htmlViewActive()) {
        QPrintPreviewDialog dialog(this);
        dialog.setObjectName(QStringLiteral("HtmlPrintPreview"));
        dialog.setWindowTitle(u("Podgląd wydruku"));
        dialog.printer()->setDocName(PrintJobTitle(controller_.rawFilePath()));
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
            browser_->print(printer);
        });
        runDialog(dialog);
        return;
    }
    if (!preview_)
        preview_ = new TPrintPreviewFrm(this);
    preview_->SetJobTitle(PrintJobTitle(controller_.rawFilePath()));
    // The lines are read at each generation: text appended to the view later is printed too.
    QPlainTextEdit* memo = memo_;
    // The generator uses the text view's font family.
    preview_->GeneratePagesCallback =
        ReportPagesGenerator([memo] { return TextViewLines(memo->toPlainText()); }, memo->font().family());
    runDialog(*preview_);
}

// When dialogRunner_ is set it runs the dialog instead of exec, so the print dialogs can be driven
// without a modal loop.
void TVarIruDeFrm::runDialog(QDialog& dialog)
{
    if (dialogRunner_)
        dialogRunner_(dialog);
    else
        dialog.exec();
}

// ---- exports ------------------------------------------------------------------------------

void TVarIruDeFrm::exportPoints()
{
    // The file types are joined with '|' into one filter string, and the chosen filter's index,
    // counted from 1, tells the controller which format to write.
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
    // An empty path means the dialog was cancelled, so nothing is exported and nothing is
    // reported.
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
    // The KML goes to a temporary file opened with the system handler. An empty path with no error
    // text shows nothing.
    const QString path = controller_.exportKmlToTemp(&error);
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else if (!error.isEmpty())
        onFailed(error);
}

// ---- C-GEO, cloud, update check, viewer -------------------------------------------------

void TVarIruDeFrm::applyCgeoPluginMode()
{
    // Outside plug-in mode nothing changes, and the buttons keep the captions and icons buildViews
    // gave them.
    if (!CgeoState().pluginMode)
        return;
    saveButton_->setText(TranslateMsg("msgCgeoPointsButton", "Współrzędne do tabeli"));
    // The icons are copied from the hidden Image2 and Image3 labels, which buildViews must have
    // made first.
    saveButton_->setIcon(QIcon(findChild<QLabel*>(QStringLiteral("Image2"))->pixmap()));
    showButton_->setText(TranslateMsg("msgCgeoReportButton", "Zapisz raport"));
    showButton_->setToolTip(QString());
    showButton_->setIcon(QIcon(findChild<QLabel*>(QStringLiteral("Image3"))->pixmap()));
}

void TVarIruDeFrm::SpeedButton2Click(QObject* sender)
{
    // Only the tool button in plug-in mode sends the measured points; the menu item, and the tool
    // button in normal mode, save the report.
    if (!(CgeoState().pluginMode && sender == saveButton_)) {
        SaveReport();
        return;
    }
    QString error;
    // A failed send is shown as an error box; success shows nothing here.
    if (!CgeoSender(CgeoState().hostName).sendPoints(controller_.report().sppointlist, &error))
        inform(error, true);
}

void TVarIruDeFrm::SpeedButton3Click(QObject* sender)
{
    // In plug-in mode the tool button sends the report text with its HTML flag instead of opening
    // a saved file.
    if (!(CgeoState().pluginMode && sender == showButton_)) {
        showSavedReport();
        return;
    }
    QString error;
    if (!CgeoSender(CgeoState().hostName).sendReport(textViewLines(), htmlViewActive(), &error))
        inform(error, true);
}

CloudClient* TVarIruDeFrm::cloudClient()
{
    // Made at first use, so it reads the [Cloud] settings as they are then.
    if (!cloud_) {
        // The signals are connected once, at creation: a downloaded raw file opens through the
        // controller, and finishing refreshes the network commands.
        cloud_ = new CloudClient(this);
        connect(cloud_, &CloudClient::infoMessage, this, &TVarIruDeFrm::showInfo);
        connect(cloud_, &CloudClient::rawFileReady, &controller_, &WorkflowController::openRawFile);
        connect(cloud_, &CloudClient::failed, this, [this](const QString& m) { inform(m, true); });
        connect(cloud_, &CloudClient::finished, this, &TVarIruDeFrm::updateNetCommands);
    }
    return cloud_;
}

void TVarIruDeFrm::openRawFileFromCloud()
{
    cloudClient()->openRawFileFromCloud();
    // Refreshing right after starting disables the command while the client is busy.
    updateNetCommands();
}

void TVarIruDeFrm::sendPointsToCloud()
{
    // The points are sent together with the report's XY and height precision.
    cloudClient()->sendPointsToCloud(controller_.report().sppointlist, controller_.report().PrecXY(),
                                     controller_.report().PrecH());
    updateNetCommands();
}

void TVarIruDeFrm::checkForUpdates()
{
    if (!updates_) {
        updates_ = new UpdateChecker(this);
        // The verdict is presented through the global prompts, and a returned address is opened
        // with the system handler.
        connect(updates_, &UpdateChecker::verdictReady, this, [](const UpdateVerdict& verdict) {
            const QUrl address = PresentUpdateVerdict(verdict, Prompts());
            if (!address.isEmpty())
                QDesktopServices::openUrl(address);
        });
        connect(updates_, &UpdateChecker::failed, this, [this](const QString& m) { inform(m, true); });
        connect(updates_, &UpdateChecker::finished, this, &TVarIruDeFrm::updateNetCommands);
    }
    updates_->check(Workflow().LanguageName, WorkflowController::applicationTitle());
    updateNetCommands();
}

void TVarIruDeFrm::showPointsInViewer()
{
    const ViewerHandOver r = trelvio::ShowPointsInViewer(controller_.report().sppointlist, controller_.report().PrecXY(),
                                                         controller_.report().PrecH(), Prompts());
    // The hand-over may open an address and report an error at the same time, so each is handled
    // on its own.
    if (!r.openAddress.isEmpty())
        QDesktopServices::openUrl(r.openAddress);
    if (!r.error.isEmpty())
        inform(r.error, true);
}

void TVarIruDeFrm::updateNetCommands()
{
    // A command that is waiting for its server cannot be started again.
    const bool cloudIdle = !cloud_ || !cloud_->isBusy();
    // Sending also needs measured points; the update check follows only its own busy state.
    action(QStringLiteral("MenuItemOpenRawFileFromCloud"))->setEnabled(cloudIdle);
    action(QStringLiteral("MenuItemSendPointsToCloud"))->setEnabled(cloudIdle && controller_.hasMeasuredPoints());
    action(QStringLiteral("Sprawdaktualizacje1"))->setEnabled(!updates_ || !updates_->isBusy());
}

void TVarIruDeFrm::showInfo(const QString& text)
{
    if (messageSink_)
        messageSink_(text);
    else
        ShowInfoMessage(text);
}

// ---- recent files -------------------------------------------------------------------------

QStringList TVarIruDeFrm::recentFiles() const { return ExistingFiles(ReadRecentFiles()); }

void TVarIruDeFrm::rememberRecentFile(const QString& path)
{
    // A file downloaded into the temporary folder is replaced by the next download.
    if (path.isEmpty() || !QFileInfo(path).isFile() || path.startsWith(GetTempFolder()))
        return;
    const QStringList stored = ReadRecentFiles();
    QStringList files = ExistingFiles(stored);
    files.removeAll(path);
    files.prepend(path);
    // Example: stored [a, b, c] with b opened gives [b, a, c], and a seventh entry falls off the
    // end. The settings are written only when the list has changed.
    files = files.mid(0, kRecentMax);
    if (files != stored)
        WriteRecentFiles(files);
    updateRecentFilesMenu();
}

void TVarIruDeFrm::updateRecentFilesMenu()
{
    const QStringList stored = ReadRecentFiles();
    const QStringList files = ExistingFiles(stored);
    // Entries whose files have vanished are also dropped from the settings each time the menu is
    // rebuilt.
    if (files != stored)
        WriteRecentFiles(files);
    recentMenu_->clear();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QString caption = QFileInfo(path).fileName();
        // A '&' is doubled so that a name like "a&b.raw" is not read as a mnemonic; the leading &1
        // to &6 are the mnemonics.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        a->setToolTip(path);
        a->setData(path);
        // The path is captured by value, and with the controller as context object the connection
        // ends if the controller goes.
        connect(a, &QAction::triggered, &controller_, [this, path] { controller_.openRawFile(path); });
    }
    // With no files the submenu is disabled rather than hidden.
    recentMenu_->menuAction()->setEnabled(!files.isEmpty());
}

// ---- edit commands ------------------------------------------------------------------------

void TVarIruDeFrm::editCommand(const QString& name)
{
    const bool html = htmlViewActive();
    if (name == QLatin1String("Kopiuj1")) {
        if (!html)
            memo_->copy();
        else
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
        // Delete removes only the selection, so with nothing selected it does nothing.
        memo_->textCursor().removeSelectedText();
    }
}

void TVarIruDeFrm::findInReport()
{
    // Every opening of the find dialog resets the controller's search state before the dialog is
    // shown.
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
        // A miss moves to the start and searches once more; a second miss is silent.
        if (!browser_->find(what, flags)) {
            browser_->moveToStart();
            browser_->find(what, flags);
        }
        return;
    }
    // The controller searches the text view's text, and a miss shows its message, which inform
    // places over the find dialog.
    const WorkflowController::FindResult r = controller_.findNext(memo_->toPlainText(), what, matchCase);
    if (!r.found) {
        inform(r.message, false);
        return;
    }
    QTextCursor cursor = memo_->textCursor();
    // The selection runs from r.start to r.start + r.length, so start 120 and length 5 select
    // characters 120 to 124.
    cursor.setPosition(r.start);
    cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->setFocus();
}

// ---- menus opening ------------------------------------------------------------------------

void TVarIruDeFrm::updateFileMenu()
{
    // Reload and open location need a loaded raw file.
    const bool hasRaw = !controller_.rawFilePath().isEmpty();
    action(QStringLiteral("WczytajponownieplikRAW1"))->setEnabled(hasRaw);
    action(QStringLiteral("MenuItemOpenFileLocation"))->setEnabled(hasRaw);
    action(QStringLiteral("WywietlplikTXT1"))->setEnabled(!controller_.reportFilePath().isEmpty());
    updateNetCommands();
    updateRecentFilesMenu();
    // Placeholders are disabled last, overriding whatever the lines above enabled.
    for (const QString& name : placeholders_)
        action(name)->setEnabled(false);
}

void TVarIruDeFrm::updateEditMenu()
{
    // Cut, paste and delete follow whether the text view is the chosen one; copy and select all
    // stay enabled.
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
    // The KML view needs points or base stations and also a recognised coordinate system.
    action(QStringLiteral("WywietlwszystkowGoogleEarth1"))->setEnabled((points || bases) && controller_.hasRecognizedSystem());
    action(QStringLiteral("Kontrolajakoci1"))->setEnabled(controller_.hasQualityList());
    action(QStringLiteral("Korektawysokocianteny1"))->setEnabled(true);
    // The line account and sketch windows need a finished report with no generation running.
    const bool report = controller_.hasReport() && !controller_.busy();
    action(QStringLiteral("MenuItemLineAccount"))->setEnabled(report);
    action(QStringLiteral("MenuItemSketch"))->setEnabled(report);
    action(QStringLiteral("Opcje1"))->setEnabled(true);
    updateNetCommands();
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
    // An existing help file opens with the system handler. Otherwise the built-in text appears in
    // a text window with save and edit hidden.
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
    // The window deletes itself on close, so it is not freed here.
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
    // Any drag carrying URLs is accepted here; the file type is not checked.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TVarIruDeFrm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The drop is accepted even when the first URL is not a local file, in which case it is
    // ignored.
    event->acceptProposedAction();
    // Only the first dropped file opens.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        controller_.openRawFile(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
}

bool TVarIruDeFrm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Drag events reaching either view's viewport are taken over when they carry URLs: enter and
    // move are accepted, and a drop opens the file. Returning true keeps the view from inserting
    // the text, while other events pass on.
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
        // The drag enter and drag move events both derive from QDropEvent, so the cast holds for
        // all three types.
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
