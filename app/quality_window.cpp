/*
 * Runs the quality control window over the controller's current report. Four criteria, each a
 * check box with a threshold, feed controls(). GenerateQualityReport turns those values into the
 * text shown in the memo, and GetCriteria turns them into the criteria for searching and
 * filtering. refresh runs on every show: it rebuilds the text, resets the point cursor fline_, and
 * enables the point and regenerate buttons only when some point fails. showNextPoint walks the
 * failing points from fline_ + 1 and selects each one both in the main window's report (by anchor
 * in the HTML view, or by line in the text view named Memo2) and in the memo. Appending and
 * regenerating both close the window when they are done.
 */
#include "app/quality_window.h"

#include "app/main_window.h"
#include "app/translate.h"
#include "app/widgets/val_edit.h"
#include "app/workflow_controller.h"
#include "common/text.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>

namespace trelvio {

namespace {

// Captions are written as UTF-8 in the source, so they are converted with fromUtf8 rather than
// read as Latin-1.
QString u(const char* s) { return QString::fromUtf8(s); }

// Selects the whole block (line) number line of a text view.
void selectLine(QPlainTextEdit* view, int line)
{
    const QTextBlock block = view->document()->findBlockByNumber(line);
    // The cursor starts at the block's first character; moving it to the block end with KeepAnchor
    // selects exactly that line, without its line break.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

} // namespace

// The window is parented to the main window but not modal, so the main report stays usable while
// points are marked in it.
TQualityControlFrm::TQualityControlFrm(WorkflowController& controller, TVarIruDeFrm& mainWindow)
    : QDialog(&mainWindow), controller_(controller), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("QualityControlFrm"));
    setWindowTitle(u("Kontrola jakości"));
    setModal(false);
    build();
    resize(640, 520);
}

void TQualityControlFrm::build()
{
    // Every criterion starts checked, and each click runs criteriaToggled to check whether any
    // criterion is still on.
    auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(u(caption), this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        connect(c, &QCheckBox::clicked, this, &TQualityControlFrm::criteriaToggled);
        return c;
    };
    auto valEdit = [this](const char* name, double value) {
        auto* e = new TValEdit(this, 3);
        e->setObjectName(QLatin1String(name));
        e->setValue(value);
        return e;
    };
    // autoDefault is off, so no button becomes the default when it gets focus, and Enter in a
    // value field does not press one.
    auto button = [this](const char* name, const char* caption, void (TQualityControlFrm::*slot)()) {
        auto* b = new QPushButton(u(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    checkRms2d_ = check("CheckBoxRMS2D", "Przekroczone RMS2D");
    // Default thresholds are 0.030 and 0.050 for the two RMS values, 4.0 for PDOP and 5 for the
    // satellite count, which the spin box limits to 1..999.
    rms2d_ = valEdit("ValEditRMS2D", 0.030);
    checkRms1d_ = check("CheckBoxRMS1D", "Przekroczone RMS1D");
    rms1d_ = valEdit("ValEditRMS1D", 0.050);
    checkPdop_ = check("CheckBoxPDOP", "Przekroczony PDOP");
    pdop_ = valEdit("ValEditPDOP", 4.0);
    checkSat_ = check("CheckBoxSAT", "Za mało satelitów");
    sat_ = new QSpinBox(this);
    sat_->setObjectName(QStringLiteral("SpinEditSAT"));
    sat_->setRange(1, 999);
    sat_->setValue(5);

    refreshButton_ = button("ButtonRefreshQualityReport", "Odśwież", &TQualityControlFrm::refresh);
    showPointButton_ = button("ButtonShowPoint", "Zaznaczanie punktów w raporcie", &TQualityControlFrm::showNextPoint);
    appendButton_ = button("BitBtn1", "Dodaj raport z kontroli jakości do głównego raportu",
                           &TQualityControlFrm::appendToMainReport);
    regenerateButton_ = button("ButtonDeleteAndRefreshMain",
                               "Odśwież główny raport pomijając punkty niespełniające kryteriów",
                               &TQualityControlFrm::regenerateWithoutFailingPoints);
    // The button stays disabled until refresh finds a failing point.
    regenerateButton_->setEnabled(false);
    auto* cancel = new QPushButton(u("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* label = new QLabel(u("Wyniki kontroli:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    // A fixed-width font with no wrapping keeps the report's characters aligned in their columns.
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* criteria = new QGridLayout;
    const struct {
        QWidget* check;
        QWidget* value;
    } rows[] = {{checkRms2d_, rms2d_}, {checkRms1d_, rms1d_}, {checkPdop_, pdop_}, {checkSat_, sat_}};
    int r = 0;
    for (const auto& row : rows) {
        criteria->addWidget(row.check, r, 0);
        criteria->addWidget(row.value, r, 1);
        row.value->setMaximumWidth(110);
        ++r;
    }
    // The empty third column takes the spare width, so the check boxes and value fields keep their
    // natural widths at the left.
    criteria->setColumnStretch(2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    auto* topButtons = new QVBoxLayout;
    topButtons->addWidget(refreshButton_);
    topButtons->addWidget(showPointButton_);
    topButtons->addStretch();
    top->addLayout(topButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label);
    // Only the memo stretches vertically when the window is resized.
    layout->addWidget(memo_, 1);
    layout->addWidget(appendButton_);
    layout->addWidget(regenerateButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
}

void TQualityControlFrm::showWindow()
{
    show();
    raise();
    activateWindow();
}

void TQualityControlFrm::showEvent(QShowEvent* event)
{
    // Translation runs after the base show, and the quality report is rebuilt on every show, so
    // reopening the window reflects the main report as it is now.
    QDialog::showEvent(event);
    TranslateWindows();
    refresh();
}

QualityControls TQualityControlFrm::controls() const
{
    // The three value fields are passed as their text, not as numbers; only the satellite count is
    // already an integer.
    QualityControls c;
    c.CheckBoxRMS2D = checkRms2d_->isChecked();
    c.ValEditRMS2D = rms2d_->text();
    c.CheckBoxRMS1D = checkRms1d_->isChecked();
    c.ValEditRMS1D = rms1d_->text();
    c.CheckBoxPDOP = checkPdop_->isChecked();
    c.ValEditPDOP = pdop_->text();
    c.CheckBoxSAT = checkSat_->isChecked();
    c.SpinEditSAT = sat_->value();
    return c;
}

void TQualityControlFrm::criteriaToggled()
{
    // With all four criteria unchecked the refresh button is disabled, but refresh still runs on
    // the next show.
    refreshButton_->setEnabled(checkRms2d_->isChecked() || checkRms1d_->isChecked() || checkPdop_->isChecked()
                               || checkSat_->isChecked());
}

void TQualityControlFrm::refresh()
{
    const QualityReport r = GenerateQualityReport(controller_.report(), controls());
    // A non-empty failing list enables both point marking and the filtered regeneration.
    const bool failing = !r.failing.isEmpty();
    showPointButton_->setEnabled(failing);
    regenerateButton_->setEnabled(failing);
    // The report's CRLF line ends become plain LF before display.
    memo_->setPlainText(QString(r.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Resetting the cursor makes the next showNextPoint start at the first failing point.
    fline_ = -1;
}

void TQualityControlFrm::showNextPoint()
{
    const TZidUduReport& report = controller_.report();
    QString pn;
    int rpLine = 0;
    // The search starts after the point marked last and fills pn (the point's name) and rpLine
    // (the text-report line where markInTextReport starts looking). With no further point it
    // returns a negative index; when that is -1, the next call begins again at index 0.
    fline_ = QualityControlFindNext(report.QualityRows, report.rplineoffset, fline_ + 1, GetCriteria(controls()), pn,
                                    rpLine);
    if (fline_ < 0)
        return;
    // In the HTML view the point is reached through an anchor named after it; otherwise its line
    // is selected in the plain text view.
    if (mainWindow_.htmlViewActive())
        mainWindow_.HtmlRepUpdate(QLatin1Char('#') + pn);
    else
        markInTextReport(pn, rpLine);
    markInQualityReport(pn);
}

void TQualityControlFrm::markInTextReport(const QString& pn, int rpLine)
{
    auto* view = mainWindow_.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    if (!view)
        return;
    // The trailing blank keeps a name from matching a longer one that starts with it, e.g. P1
    // against a line beginning P12.
    const QString start = pn + QLatin1Char(' ');
    const QTextDocument* doc = view->document();
    // The search starts at rpLine, never before the first block, and runs to the end; when no line
    // matches, nothing is selected.
    for (QTextBlock b = doc->findBlockByNumber(std::max(rpLine, 0)); b.isValid(); b = b.next()) {
        if (b.text().startsWith(start)) {
            selectLine(view, b.blockNumber());
            view->setFocus();
            return;
        }
    }
}

void TQualityControlFrm::markInQualityReport(const QString& pn)
{
    // Marking the point in the main window moved focus there, so this window is brought back to
    // the front first.
    activateWindow();
    // The list of failing points begins with a blank and its names end at a comma, so a name
    // that ends another one is found only where it stands alone.
    const QString needle = QLatin1Char(' ') + pn + QLatin1Char(',');
    const QTextDocument* doc = memo_->document();
    // Blocks are searched from the last one backwards, and blocks 0 to 2 are never searched.
    for (QTextBlock b = doc->lastBlock(); b.isValid() && b.blockNumber() >= 3; b = b.previous()) {
        // Appending a comma lets the last name of a line, which has no comma after it, match too.
        // In " A1, A2" the needle " A2," is found at 4, and the selection covers positions 5 to 7,
        // which is A2 without its blank.
        const qsizetype p = (b.text() + QLatin1Char(',')).indexOf(needle);
        if (p < 0)
            continue;
        QTextCursor cursor(b);
        cursor.setPosition(b.position() + int(p) + 1);
        cursor.setPosition(b.position() + int(p) + 1 + int(pn.size()), QTextCursor::KeepAnchor);
        memo_->setTextCursor(cursor);
        memo_->setFocus();
        return;
    }
}

void TQualityControlFrm::appendToMainReport()
{
    auto* view = mainWindow_.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    // Without the main window's text view nothing is appended and the window stays open.
    if (!view)
        return;
    if (mainWindow_.htmlViewActive()) {
        // Point names come from the raw file: escaped before they land in the HTML.
        QString text = HtmlEscape(memo_->toPlainText()).replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        // The title line loses the <br/> after it and is shown bold and underlined; runs of
        // twenty-five = signs are then removed.
        text.replace(u("Raport z kontroli jakości<br/>"), u("<strong><u>Raport z kontroli jakości</u></strong>"));
        text.remove(QStringLiteral("========================="));
        view->appendPlainText(QStringLiteral("<br/>"));
        // The anchor named qualityreport lets HtmlRepUpdate scroll straight to the appended part.
        view->appendPlainText(QStringLiteral("<a name=\"qualityreport\"></a>"));
        view->appendPlainText(text);
        view->appendPlainText(QStringLiteral("<br/>"));
        mainWindow_.HtmlRepUpdate(QStringLiteral("#qualityreport"));
    } else {
        view->appendPlainText(QString());
        view->appendPlainText(memo_->toPlainText());
        view->appendPlainText(QString());
    }
    close();
}

void TQualityControlFrm::regenerateWithoutFailingPoints()
{
    // The raw file is reloaded with a filter built from the current controls, the same criteria
    // that showNextPoint searches with.
    controller_.reloadRawFileFiltered(GetCriteria(controls()).filter());
    close();
}

} // namespace trelvio
