// The quality control and antenna height windows driven without a screen: criteria, marking the
// failing points in both report views, appending the quality report, regenerating without the
// failing points; the grid's formatting and keys, and correction ranges reaching the report.

#include "app/antenna_window.h"
#include "app/main_window.h"
#include "app/quality_window.h"
#include "app/report_page.h"
#include "app/translate.h"
#include "app/widgets/mv_grid.h"
#include "app/widgets/val_edit.h"
#include "app/workflow_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace trelvio;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The failing points of the fixture with the default criteria, in report order: P14 has 4
// satellites, P4 an RMS2D of 0.045, P3 a PDOP of 5.2. P5 sits exactly on every threshold.
const char kDefaultQualityReport[] = "Raport z kontroli jakości\n"
                                     "=========================\n"
                                     "\n"
                                     "Kryteria kontroli jakości:\n"
                                     " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\n"
                                     "\n"
                                     "Punkty nie spełniające kryteriów:\n"
                                     " P14, P4, P3";

} // namespace

class QualityWindowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WorkflowController> controller_;
    std::unique_ptr<TVarIruDeFrm> window_;
    QString raw_;

    QPlainTextEdit* memo2() { return window_->findChild<QPlainTextEdit*>(QStringLiteral("Memo2")); }
    ReportPageView* browser() { return window_->findChild<ReportPageView*>(QStringLiteral("WebBrowser1")); }
    TQualityControlFrm* quality() { return window_->findChild<TQualityControlFrm*>(); }
    TAntHCorFrm* antenna() { return window_->findChild<TAntHCorFrm*>(); }
    template <typename T>
    T* qc(const char* name) { return quality()->findChild<T*>(QLatin1String(name)); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    void openQualityWindow()
    {
        window_->updateToolsMenu();
        QAction* item = window_->action(QStringLiteral("Kontrolajakoci1"));
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(quality()->isVisible());
    }

    // The HTML view has scrolled to the point's row: it is at the top, or on screen with the
    // view scrolled as far as it goes.
    bool pointShown(const QString& name)
    {
        ReportPageView* view = browser();
        const int top = view->lineAt(0);
        auto first = [&](int line) {
            return PageLineText(*view->page(), line).section(QLatin1Char('\t'), 0, 0).trimmed();
        };
        if (top < 0)
            return false;
        if (first(top) == name)
            return true;
        if (view->verticalScrollBar()->value() < view->verticalScrollBar()->maximum())
            return false;
        for (int line = top; line < view->lineCount() && view->lineRect(line).top() < view->viewport()->height(); ++line)
            if (first(line) == name)
                return true;
        return false;
    }

    // Runs what starts a generation and waits for its report, wherever the generation runs.
    template <typename F>
    bool generates(F&& start)
    {
        QSignalSpy ready(controller_.get(), &WorkflowController::reportReady);
        start();
        return !ready.isEmpty() || ready.wait(10000);
    }

    void setHtmlStyle()
    {
        controller_->options().RadioButtonHtmlMode = true;
        controller_->options().RadioButtonTxtMode = false;
        QVERIFY(generates([this] { controller_->reloadRawFile(); }));
        QVERIFY(window_->htmlViewActive());
    }

    std::vector<double> heights() const
    {
        std::vector<double> h;
        for (const tsppoint& p : controller_->report().sppointlist)
            h.push_back(p.h);
        return h;
    }

    // Types text into the current cell's editor and presses Enter there.
    static void typeAndEnter(TMvGrid* grid, const QString& text)
    {
        if (!grid->isEditing())
            grid->edit(grid->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetIniFilePathOverride(dir_->filePath(QStringLiteral("trelvio.ini")));
        ResetWorkflow();
        Language().LanguageFile.clear();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        raw_ = dir_->filePath(QStringLiteral("job.rw5"));
        QVERIFY(QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/app/windows.rw5"), raw_));
        controller_ = std::make_unique<WorkflowController>();
        window_ = std::make_unique<TVarIruDeFrm>(*controller_);
        window_->setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
        window_->show();
        window_->ShowWorkflow({});
        QVERIFY(generates([this] { controller_->openRawFile(raw_); }));
    }

    void cleanup()
    {
        window_.reset();
        controller_.reset();
        SetIniFilePathOverride(QString());
        Language().LanguageFile.clear();
        QLocale::setDefault(QLocale::c());
    }

    void qualityWalksFailingPointsInText()
    {
        openQualityWindow();
        auto* memo1 = qc<QPlainTextEdit>("Memo1");
        QCOMPARE(memo1->toPlainText(), u(kDefaultQualityReport));
        QVERIFY(qc<QPushButton>("ButtonShowPoint")->isEnabled());
        QVERIFY(qc<QPushButton>("ButtonDeleteAndRefreshMain")->isEnabled());

        // The list line's offsets, counted by hand in " P14, P4, P3": a plain search for "P4"
        // would stop inside "P14".
        const int list = int(memo1->toPlainText().lastIndexOf(QLatin1Char('\n'))) + 1;
        const struct {
            const char* name;
            int offset;
            const char* height;
        } walk[] = {{"P14", 1, "105.400"}, {"P4", 6, "105.500"}, {"P3", 10, "105.600"}};
        for (int round = 0; round < 2; ++round) {
            for (const auto& point : walk) {
                const QString name = QLatin1String(point.name);
                click(qc<QPushButton>("ButtonShowPoint"));
                const QTextCursor row = memo2()->textCursor();
                QVERIFY2(row.selectedText().startsWith(name + QLatin1Char(' ')), qPrintable(row.selectedText()));
                QCOMPARE(row.selectedText(), row.block().text());
                QVERIFY(row.selectedText().contains(QLatin1String(point.height)));
                const QTextCursor mark = memo1->textCursor();
                QCOMPARE(mark.selectedText(), name);
                QCOMPARE(mark.selectionStart(), list + point.offset);
            }
            // After the last one nothing is marked; the next click starts again at the first.
            const QTextCursor before = memo2()->textCursor();
            click(qc<QPushButton>("ButtonShowPoint"));
            QCOMPARE(quality()->fline(), -1);
            QCOMPARE(memo2()->textCursor().selectionStart(), before.selectionStart());
        }
        // A refresh starts the walk afresh.
        click(qc<QPushButton>("ButtonShowPoint"));
        QCOMPARE(quality()->fline(), 1);
        click(qc<QPushButton>("ButtonRefreshQualityReport"));
        QCOMPARE(quality()->fline(), -1);
    }

    void qualityCriteriaControls()
    {
        openQualityWindow();
        // A typed threshold is read leniently and shown again with three decimals and a comma.
        auto* rms2d = qc<TValEdit>("ValEditRMS2D");
        rms2d->clear();
        QTest::keyClicks(rms2d, QStringLiteral("0.0113"));
        QTest::keyClick(rms2d, Qt::Key_Return);
        QCOMPARE(rms2d->text(), QStringLiteral("0,011"));
        auto* rms1d = qc<TValEdit>("ValEditRMS1D");
        rms1d->clear();
        QTest::keyClicks(rms1d, QStringLiteral("0,2"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(rms1d, &leave);
        QCOMPARE(rms1d->text(), QStringLiteral("0,200"));
        QCOMPARE(rms1d->value(), 0.2);
        click(qc<QCheckBox>("CheckBoxPDOP"));
        qc<QSpinBox>("SpinEditSAT")->setValue(9);
        click(qc<QPushButton>("ButtonRefreshQualityReport"));
        // P1 (0.012) now fails RMS2D, P6 (0.011) passes it; P3's PDOP is no longer tested; P14
        // (4) and P5 (5) have too few satellites, P6 has 9 and passes.
        QVERIFY(qc<QPlainTextEdit>("Memo1")->toPlainText().endsWith(
            u(" RMS2D<=0,011, RMS1D<=0,200, Liczba satelitów>=9\n\nPunkty nie spełniające kryteriów:\n"
              " P1, P14, P4, P5")));

        // With every criterion unticked there is nothing to refresh; ticking one enables it again.
        for (const char* name : {"CheckBoxRMS2D", "CheckBoxRMS1D", "CheckBoxSAT"})
            click(qc<QCheckBox>(name));
        QVERIFY(!qc<QPushButton>("ButtonRefreshQualityReport")->isEnabled());
        quality()->refresh();
        QVERIFY(qc<QPlainTextEdit>("Memo1")->toPlainText().endsWith(
            u("Kryteria kontroli jakości:\n\n\nWszystkie punkty spełniają kryteria kontroli jakości.")));
        QVERIFY(!qc<QPushButton>("ButtonShowPoint")->isEnabled());
        QVERIFY(!qc<QPushButton>("ButtonDeleteAndRefreshMain")->isEnabled());
        click(qc<QCheckBox>("CheckBoxSAT"));
        QVERIFY(qc<QPushButton>("ButtonRefreshQualityReport")->isEnabled());
    }

    void qualityInHtmlReport()
    {
        setHtmlStyle();
        // A view shorter than the report, so that going to a point's anchor scrolls.
        window_->resize(520, 160);
        openQualityWindow();
        for (const char* name : {"P14", "P4"}) {
            click(qc<QPushButton>("ButtonShowPoint"));
            QTRY_VERIFY2(pointShown(QLatin1String(name)), name);
            QCOMPARE(qc<QPlainTextEdit>("Memo1")->textCursor().selectedText(), QLatin1String(name));
        }

        click(qc<QPushButton>("BitBtn1"));
        QVERIFY(!quality()->isVisible());
        const QString source = memo2()->toPlainText();
        QVERIFY(source.endsWith(u("\n<br/>\n<a name=\"qualityreport\"></a>\n"
                                  "<strong><u>Raport z kontroli jakości</u></strong><br/><br/>"
                                  "Kryteria kontroli jakości:<br/>"
                                  " RMS2D&lt;=0,030, RMS1D&lt;=0,050, PDOP&lt;=4,000, Liczba satelitów&gt;=5<br/><br/>"
                                  "Punkty nie spełniające kryteriów:<br/> P14, P4, P3\n<br/>")));
        // The view shows the page again, at the quality report.
        QTRY_VERIFY(browser()->toPlainText().contains(u("Punkty nie spełniające kryteriów:")));
        QVERIFY(browser()->toPlainText().contains(u("RMS2D<=0,030")));
        // Scrolled to the quality report: its title is on screen (at the top when the page is
        // long enough below it).
        int title = 0;
        while (title < browser()->lineCount()
               && PageLineText(*browser()->page(), title) != u("Raport z kontroli jakości"))
            ++title;
        QVERIFY(title < browser()->lineCount());
        QTRY_VERIFY(browser()->viewport()->rect().contains(QPoint(1, browser()->lineRect(title).center().y())));
    }

    void qualityAppendsToTextReport()
    {
        openQualityWindow();
        const QString before = memo2()->toPlainText();
        click(qc<QPushButton>("BitBtn1"));
        QVERIFY(!quality()->isVisible());
        QCOMPARE(memo2()->toPlainText(), before + u("\n\n") + u(kDefaultQualityReport) + u("\n"));
        // Saving writes the view, so the appended text goes with it; the engine's report does not change.
        QVERIFY(!controller_->reportLines().join(QLatin1Char('\n')).contains(u("Raport z kontroli jakości")));
    }

    void qualityRegeneratesWithoutFailingPoints()
    {
        openQualityWindow();
        QVERIFY(generates([this] { click(qc<QPushButton>("ButtonDeleteAndRefreshMain")); }));
        QVERIFY(!quality()->isVisible());
        QStringList names;
        for (const tsppoint& p : controller_->report().sppointlist)
            names << p.nr;
        QCOMPARE(names, (QStringList{"P1", "P5", "P6"}));
        for (const char* gone : {"P14 ", "P4 ", "P3 "})
            QVERIFY2(!memo2()->toPlainText().contains(QLatin1Char('\n') + QLatin1String(gone)), gone);
        // Only that one generation left them out.
        QVERIFY(generates([this] { controller_->reloadRawFile(); }));
        QCOMPARE(controller_->report().sppointlist.size(), size_t(6));
        QVERIFY(memo2()->toPlainText().contains(QStringLiteral("\nP4 ")));
    }

    void gridKeyboardRules()
    {
        window_->action(QStringLiteral("Korektawysokocianteny1"))->trigger();
        QVERIFY(antenna()->isVisible());
        TMvGrid* g = antenna()->grid();
        QCOMPARE(g->RowCount(), 2);
        g->setCurrentCell(0, 1);

        // Enter while editing: the next column, and from the last column column 1 of the next
        // row, which is appended after the last one.
        typeAndEnter(g, QStringLiteral("1,8"));
        QCOMPARE(g->Col(), 2);
        QVERIFY(g->isEditing());
        typeAndEnter(g, QStringLiteral("P4"));
        typeAndEnter(g, QStringLiteral("P3"));
        QCOMPARE(g->RowCount(), 3);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);
        QCOMPARE((QStringList{g->Cells(1, 1), g->Cells(2, 1), g->Cells(3, 1)}), (QStringList{"1,8", "P4", "P3"}));

        struct Case {
            const char* rule;
            int row;   // current data row before the key
            int key;
            Qt::KeyboardModifiers modifiers;
            int rowCount;   // after the key
            int rowAfter;
            const char* fromRow1;   // "Od punktu" of data row 1 after the key
        };
        const Case cases[] = {
            {"Down inside the table moves", 1, Qt::Key_Down, Qt::NoModifier, 3, 2, "P4"},
            {"Down on the last row appends", 2, Qt::Key_Down, Qt::NoModifier, 4, 3, "P4"},
            {"Ctrl+W inserts at the current row", 1, Qt::Key_W, Qt::ControlModifier, 5, 1, ""},
            {"Ctrl+K deletes the current row", 1, Qt::Key_K, Qt::ControlModifier, 4, 1, "P4"},
            {"F5 marks and moves down", 1, Qt::Key_F5, Qt::NoModifier, 4, 2, "P4"},
        };
        for (const Case& c : cases) {
            g->setCurrentCell(c.row - 1, 2);
            QTest::keyClick(g, Qt::Key(c.key), c.modifiers);
            QVERIFY2(g->RowCount() == c.rowCount, c.rule);
            QVERIFY2(g->Row() == c.rowAfter, c.rule);
            QVERIFY2(g->Cells(2, 1) == QLatin1String(c.fromRow1), c.rule);
        }
        QVERIFY(g->IsMarked(1));
        QVERIFY(!g->IsMarked(2));
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_F5);
        QVERIFY(!g->IsMarked(1));

        // Ctrl+K on the only data row empties it and keeps two rows.
        g->ClearGrid();
        QCOMPARE(g->RowCount(), 2);
        QVERIFY(g->Cells(2, 1).isEmpty());
        g->SetCell(2, 1, QStringLiteral("P9"));
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(g->RowCount(), 2);
        QVERIFY(g->Cells(2, 1).isEmpty());
    }

    void gridFormatting()
    {
        TMvGrid* g = antenna()->grid();
        QCOMPARE(g->horizontalHeaderItem(1)->text(), u("Wysokość anteny"));
        QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("l.p."));
        g->SetRowCount(3);
        g->SetCell(1, 1, QStringLiteral("1.8"));
        g->SetCell(1, 2, QStringLiteral("1,8"));
        // Cells keep the typed text and show it in the locale's fixed notation.
        QCOMPARE(g->Cells(1, 1), QStringLiteral("1.8"));
        QCOMPARE(g->DisplayText(1, 1), QStringLiteral("1,800"));
        QCOMPARE(g->DisplayText(1, 2), QStringLiteral("1,800"));
        QCOMPARE(g->Cells(1, 0), u("f3   Wysokość anteny"));
        QCOMPARE(g->DisplayText(1, 0), u("Wysokość anteny"));
        QCOMPARE(g->DisplayText(0, 2), QStringLiteral("2"));
        QCOMPARE(g->CellAlignment(1), Qt::AlignRight);
        QCOMPARE(g->CellAlignment(2), Qt::AlignLeft);

        TMvGrid other(3);
        other.setNaglowek({QStringLiteral("i0z  Ile"), QStringLiteral("abc"), QStringLiteral("x2  cY")});
        other.setRowNumbering(false);
        other.SetRowCount(2);
        QCOMPARE(other.Cells(1, 0), QStringLiteral("t    abc"));
        QCOMPARE(other.horizontalHeaderItem(1)->text(), QStringLiteral("abc"));
        other.SetCell(1, 1, QStringLiteral("1.5"));
        other.SetCell(2, 1, QStringLiteral("12.3456"));
        QCOMPARE(other.DisplayText(1, 1), QStringLiteral("1.5"));
        QCOMPARE(other.DisplayText(2, 1), QStringLiteral("12,35"));
        QCOMPARE(other.CellAlignment(2), Qt::AlignHCenter);
        QVERIFY(other.DisplayText(2, 2).isEmpty());
        // "z": the formatted form replaces the text once the cell is left; other columns keep theirs.
        other.setCurrentCell(0, 0);
        other.SetCell(0, 1, QStringLiteral("2,6"));
        QCOMPARE(other.DisplayText(0, 1), QStringLiteral("3"));
        other.setCurrentCell(0, 2);
        QCOMPARE(other.Cells(0, 1), QStringLiteral("3"));
        other.setCurrentCell(0, 1);
        QCOMPARE(other.Cells(2, 1), QStringLiteral("12.3456"));
    }

    void antennaRangesReachTheReport()
    {
        const std::vector<double> raw = {105.330, 105.400, 105.500, 105.600, 105.700, 105.800};
        QCOMPARE(heights(), raw);
        window_->action(QStringLiteral("Korektawysokocianteny1"))->trigger();
        TMvGrid* g = antenna()->grid();
        g->setCurrentCell(0, 1);
        // P4..P3 with 1.800 instead of the recorded 2.000; P6 alone with 2.5.
        for (const char* text : {"1,800", "P4", "P3", "2.5", "P6", ""})
            typeAndEnter(g, QLatin1String(text));
        QCOMPARE(g->RowCount(), 4);
        QVERIFY(generates([this] { click(antenna()->findChild<QPushButton*>(QStringLiteral("Button1"))); }));
        // Shifts by the height in force minus the row's height: 2.000 - 1.800 = +0.200 for P4
        // and P3, 2.000 - 2.500 = -0.500 for P6; P5 between the ranges keeps its height.
        const std::vector<double> corrected = heights();
        const std::vector<double> expected = {105.330, 105.400, 105.700, 105.800, 105.700, 105.300};
        QCOMPARE(corrected.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(corrected[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY(memo2()->toPlainText().contains(u("Wysokość anteny: 1.800")));
        QVERIFY(memo2()->toPlainText().contains(u("Wysokość anteny: 2.500")));

        // A plain reload keeps the table; clearing it and refreshing gives the recorded heights.
        QVERIFY(generates([this] { controller_->reloadRawFile(); }));
        QCOMPARE(heights(), corrected);
        click(antenna()->findChild<QPushButton*>(QStringLiteral("Button2")));
        QVERIFY(generates([this] { click(antenna()->findChild<QPushButton*>(QStringLiteral("Button1"))); }));
        QCOMPARE(heights(), raw);
    }

    void windowsInEnglish()
    {
        Language().LanguageFile = QStringLiteral(TRELVIO_SOURCE_DIR "/data/English.lng");
        openQualityWindow();
        window_->action(QStringLiteral("Korektawysokocianteny1"))->trigger();
        QCOMPARE(quality()->windowTitle(), QStringLiteral("Quality control"));
        QCOMPARE(qc<QPushButton>("ButtonShowPoint")->text(), QStringLiteral("Mark the points in the report"));
        QVERIFY(qc<QPlainTextEdit>("Memo1")->toPlainText().startsWith(QStringLiteral("Quality control report\n")));
        QCOMPARE(antenna()->windowTitle(), QStringLiteral("Antenna height correction"));
        QCOMPARE(antenna()->grid()->horizontalHeaderItem(3)->text(), QStringLiteral("To point"));
        QCOMPARE(antenna()->grid()->CellAlignment(3), Qt::AlignLeft);
        QVERIFY(antenna()->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().endsWith(
            QStringLiteral("\"From point\" column.")));
        // Every entry for the two windows reaches its control.
        IniFile english(Language().LanguageFile);
        QVERIFY(english.load());
        const QList<QObject*> roots{quality(), antenna()};
        int entries = 0;
        for (const auto& [key, value] : english.sectionValues(QStringLiteral("Translations"))) {
            if (!key.startsWith(QLatin1String("QualityControlFrm."), Qt::CaseInsensitive)
                && !key.startsWith(QLatin1String("AntHCorFrm."), Qt::CaseInsensitive))
                continue;
            QVERIFY2(ApplyTranslation(roots, key, value, QStringLiteral(";")), qPrintable(key));
            ++entries;
        }
        QVERIFY(entries > 0);
    }
};

QTEST_MAIN(QualityWindowsTest)
#include "quality_windows_test.moc"
