// The desktop program's windows driven without a screen: the report workflow, the options window,
// the menus and their enabling rules, translation, find, drag and drop, saving.

#include "app/gui_prompts.h"
#include "app/line_account_dialog.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "app/print_preview.h"
#include "app/report_page.h"
#include "app/report_view.h"
#include "app/sketch_pane.h"
#include "app/translate.h"
#include "app/workflow_controller.h"
#include "common/files.h"
#include "common/language.h"
#include "common/options.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "integration/cgeo.h"
#include "integration/net/cloud_client.h"

#include "../integration/integration_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QThread>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace trelvio;

namespace {

// Builds a QString from UTF-8 bytes so that expected captions with Polish letters compare equal to
// the window's text.
QString u(const char* s) { return QString::fromUtf8(s); }

// Whether anything listens to an action's triggered signal (the member is protected; its address
// taken through a derived class is an ordinary pointer to a QObject member).
struct SignalProbe : QObject {
    // Returns true when at least one receiver is connected to the action's triggered signal; a
    // disabled action with no receiver returns false.
    static bool wired(QAction* a)
    {
        // isSignalConnected is declared in QObject, so naming it through SignalProbe passes the
        // access check while the pointer keeps the type of a QObject member; it can then be called
        // on any QAction.
        bool (QObject::*connected)(const QMetaMethod&) const = &SignalProbe::isSignalConnected;
        return (a->*connected)(QMetaMethod::fromSignal(&QAction::triggered));
    }
};

// A C-GEO host: keeps every byte its clients send.
struct FakeCgeoHost {
    // Listens on a local socket name; a client that cannot connect to this name gets no host at
    // all.
    QLocalServer server;
    // Every byte from every client, appended in arrival order and never split into frames; tests
    // compare it against a concatenation of Frame results.
    QByteArray received;
    explicit FakeCgeoHost(const QString& name)
    {
        // Removes any socket file left under the same name, so listen does not fail on a stale
        // entry.
        QLocalServer::removeServer(name);
        server.listen(name);
        // Drains every pending connection at once, since several may queue before the signal is
        // handled.
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
            while (QLocalSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { received += s->readAll(); });
                QObject::connect(s, &QLocalSocket::disconnected, s, [this, s] {
                    // Bytes still buffered when the peer closes are read here, so a client that
                    // writes and disconnects at once loses nothing.
                    received += s->readAll();
                    s->deleteLater();
                });
            }
        });
    }
};

// One frame as the host reads it: dwData and cbData little-endian, then cbData bytes.
QByteArray Frame(quint32 dwData, const QByteArray& data)
{
    // Each frame starts with an 8-byte header, which is why the report frame's size check adds 8
    // to the payload size.
    QByteArray out;
    // Writes dwData, then the payload size, each low byte first: Frame(5, three bytes) gives 05 00
    // 00 00 03 00 00 00 followed by the three bytes.
    for (quint32 v : {dwData, quint32(data.size())})
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
    return out + data;
}

// Gives an empty string for a file that cannot be opened, so a later contains() check fails
// instead of the test stopping here.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A survey of n GNSS points from one base, in the order controllers write them.
void writeLongSurvey(const QString& path, int n)
{
    // A failed QVERIFY here returns only from this function; the caller then opens a missing or
    // partial file and its own checks fail.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One job header and one base record; every point below is measured from that base.
    f.write("JB,NMLONG,DT06-15-2024,TM10:00:00\n"
            "BP,PNB1,LA52.1400000,LN20.5000000,EL100.000,N 5790000.000,E 7456000.000\n");
    // Each point is three records; point i is named L<i> with northing 5790000 + i, so n = 4000
    // ends with L3999, the name the long-generation check looks for.
    for (int i = 0; i < n; ++i)
        f.write(QStringLiteral("EP,TM10:01:00,LA52.1500000,LN20.5100000,HT150.000,RH0.010,RV0.020,GM4\n"
                               "GQ,PD1.5,SV12,NE3\n"
                               "GS,PNL%1,N %2.000,E 7456700.000,EL105.100,--\n")
                    .arg(i)
                    .arg(5790000 + i)
                    .toLatin1());
}

// Records on which thread each question arrives and answers the localization question with a
// file; `during` runs inside the answer, while the generation that asked waits.
class RecordingPrompts : public UserPrompts {
public:
    // With a next handler each question is recorded and then passed on; without one, this object
    // answers it itself.
    explicit RecordingPrompts(UserPrompts* next = nullptr) : next_(next) {}
    // The thread of every question of any kind, one entry per call, in call order.
    QList<QThread*> threads;
    // The path returned by askOpenFile when there is no next handler.
    QString answer;
    // Runs inside askOpenFile before the answer is returned, so the asking generation is still
    // blocked while it runs.
    std::function<void()> during;
    void showMessage(const QString& text) override
    {
        threads << QThread::currentThread();
        if (next_)
            next_->showMessage(text);
    }
    // Without a next handler every yes/no question is answered no.
    bool askYesNo(const QString& text) override
    {
        threads << QThread::currentThread();
        return next_ && next_->askYesNo(text);
    }
    // A forwarded question returns the next handler's answer and skips during; only the last
    // handler in a chain runs during.
    QString askOpenFile(const QString& title, const QString& filter, const QString& folder) override
    {
        threads << QThread::currentThread();
        if (next_)
            return next_->askOpenFile(title, filter, folder);
        if (during)
            during();
        return answer;
    }

private:
    UserPrompts* next_;
};

} // namespace

// Each test slot runs between init and cleanup, which create and destroy the settings file, the
// controller and the window, so no test sees another's state.
class AppTest : public QObject {
    Q_OBJECT

private:
    // Owns the settings file and every fixture copy; init replaces it, which deletes the previous
    // test's files.
    std::unique_ptr<QTemporaryDir> dir_;
    // Runs the generations and keeps the report, the options and the file paths that the window
    // reads.
    std::unique_ptr<WorkflowController> controller_;
    // The window holds the controller by reference, so cleanup and restart destroy the window
    // before the controller.
    std::unique_ptr<TVarIruDeFrm> window_;
    QStringList messages_;   // boxes the window would have shown
    QString raw_;   // a copy of the fixture in the temporary folder, so saving beside it is safe

    // The text view, found by its object name; in HTML mode it holds the report's HTML source,
    // with entities still escaped.
    QPlainTextEdit* memo() { return window_->findChild<QPlainTextEdit*>(QStringLiteral("Memo2")); }
    // The HTML view; it is hidden while the report is in text mode.
    ReportPageView* browser() { return window_->findChild<ReportPageView*>(QStringLiteral("WebBrowser1")); }
    // The options window, owned by the main window; it exists while no test has opened it.
    TTrelvioSetupFrm* options() { return window_->optionsWindow(); }
    // Looks a control up by object name inside the options window; gives nullptr when no child of
    // that name and type exists.
    template <typename T>
    T* option(const char* name) { return options()->findChild<T*>(QLatin1String(name)); }

    // The options window as the user sees it: opened, a control changed, OK.
    void pressOk()
    {
        // OK saves the options and may start a new generation on the worker; waiting keeps the
        // following checks from reading the previous report.
        QTest::mouseClick(option<QPushButton>("ButtonOK"), Qt::LeftButton);
        controller_->waitForGeneration();
    }

    // Opens a file and waits for its report (generations run on a worker thread).
    bool openAndWait(const QString& path) { return controller_->openRawFile(path) && controller_->waitForGeneration(); }

private Q_SLOTS:
    // The order matters: the settings file must be redirected before the controller and window
    // read their options, so each test starts from the defaults.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Options, templates and recent files read and write this file in the temporary folder
        // instead of the user's settings.
        SetIniFilePathOverride(dir_->filePath(QStringLiteral("trelvio.ini")));
        ResetWorkflow();
        // Without a language file the windows keep their built-in Polish captions, which the tests
        // compare against.
        Language().LanguageFile.clear();
        // Reports saved beside the raw file land in the temporary folder, next to this copy.
        raw_ = dir_->filePath(QStringLiteral("job.rw5"));
        QVERIFY(QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/export/export.rw5"), raw_));
        controller_ = std::make_unique<WorkflowController>();
        window_ = std::make_unique<TVarIruDeFrm>(*controller_);
        messages_.clear();
        // Messages go into messages_ instead of boxes, so no modal box blocks a test and each test
        // can count them.
        window_->setMessageSink([this](const QString& m) { messages_ << m; });
        window_->show();
        window_->ShowWorkflow({});
    }

    // The window goes first because it refers to the controller; clearing the override and the
    // language file leaves global state clean for the next test.
    void cleanup()
    {
        window_.reset();
        controller_.reset();
        SetIniFilePathOverride(QString());
        Language().LanguageFile.clear();
    }

    // Text mode is the default from an empty settings file: the text view shows the report and the
    // HTML view stays hidden.
    void openShowsTextReport()
    {
        QVERIFY(openAndWait(raw_));
        QCOMPARE(window_->windowTitle(), QStringLiteral("job.rw5 - ") + WorkflowController::applicationTitle());
        QVERIFY(!memo()->isHidden());
        QVERIFY(browser()->isHidden());
        const QString text = memo()->toPlainText();
        // The first default template frames the report body; the points come from the raw file.
        QVERIFY(text.contains(u("RAPORT Z POMIARÓW GNSS")));
        QVERIFY(text.contains(QStringLiteral("A&2")));
        QVERIFY(text.contains(QStringLiteral("5790100.123")));
        QVERIFY(window_->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->isEnabled());
        // The second tool button stays disabled until the report has been saved (see
        // saveBesideRawFile).
        QVERIFY(!window_->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->isEnabled());
        QVERIFY(window_->action(QStringLiteral("ZapiszplikTXT1"))->isEnabled());
        QVERIFY(window_->action(QStringLiteral("Drukuj1"))->isEnabled());
        QCOMPARE(window_->action(QStringLiteral("ZapiszplikTXT1"))->text(), QStringLiteral("Zapisz raport TXT"));

        // A file that cannot be read keeps the report on screen and names the new file.
        const QString missing = dir_->filePath(QStringLiteral("gone.rw5"));
        // The spy counts failed emissions; each carries a message whose first argument names the
        // file.
        QSignalSpy failed(controller_.get(), &WorkflowController::failed);
        // A missing file fails at once, before any generation starts, so no wait is needed.
        QVERIFY(!controller_->openRawFile(missing));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(failed.first().first().toString().contains(missing));
        // The previous report lines, joined by newlines, still equal the text on screen.
        QCOMPARE(controller_->reportLines().join(QLatin1Char('\n')), text);
        // The controller's path already points at the new file even though it could not be read.
        QCOMPARE(controller_->rawFilePath(), missing);
    }

    // Clicking a radio button in the options window changes the controller's options at once, but
    // the view changes only after OK regenerates.
    void openShowsHtmlReport()
    {
        QVERIFY(openAndWait(raw_));
        QTest::mouseClick(option<QRadioButton>("RadioButtonHtmlMode"), Qt::LeftButton);
        QVERIFY(controller_->options().RadioButtonHtmlMode);
        QVERIFY(!controller_->options().RadioButtonTxtMode);
        pressOk();
        QVERIFY(controller_->htmlMode());
        QVERIFY(!browser()->isHidden());
        QVERIFY(memo()->isHidden());
        // The view decodes the windows-1250 page: Polish letters and escaped names come back whole.
        const QString shown = browser()->toPlainText();
        QVERIFY2(shown.contains(u("RAPORT Z POMIARÓW GNSS")), qPrintable(shown.left(300)));
        QVERIFY(shown.contains(QStringLiteral("A&2")));
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("A&amp;2")));
        QCOMPARE(window_->action(QStringLiteral("ZapiszplikTXT1"))->text(), QStringLiteral("Zapisz raport HTML"));
        QCOMPARE(window_->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->text(), QStringLiteral("Zapisz raport HTML"));
        QCOMPARE(window_->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->toolTip(),
                 u("Otwiera raport w domyślnej przeglądarce internetowej..."));
    }

    // The localization fixture copied without its ".inf", so the generation has to ask for the
    // ".loc" file; returns the raw file.
    QString localizationJob()
    {
        const QString folder = dir_->filePath(QStringLiteral("loc"));
        QDir().mkpath(folder);
        for (const char* name : {"job.rw5", "job.sys", "site.loc"})
            QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/report/loc/") + QLatin1String(name),
                        folder + QLatin1Char('/') + QLatin1String(name));
        // Set on the options object directly, without the options window; the next generation
        // reads it.
        controller_->options().CheckBoxUseLOC = true;
        return folder + QStringLiteral("/job.rw5");
    }

    void generationOnWorkerThread()
    {
        // The question asked on the worker is answered on the GUI thread, which meanwhile keeps
        // serving its events: the generation is still running while the answer is given.
        RecordingPrompts answers;
        // The GUI prompts receive the worker's question and answer it on the GUI thread through
        // answers; asked records the worker side of that hand-over.
        GuiPrompts gui(window_.get(), &answers);
        RecordingPrompts asked(&gui);
        controller_->setPrompts(&asked);
        const QString job = localizationJob();
        // The answer is the absolute path of the copied .loc file, so the generation can read it.
        answers.answer = QFileInfo(job).absolutePath() + QStringLiteral("/site.loc");
        bool busyWhileAnswering = false;
        // Samples busy() inside the answer; it is true only if the generation is still running
        // while the GUI thread answers.
        answers.during = [&] { busyWhileAnswering = controller_->busy(); };
        QVERIFY(controller_->openRawFile(job));
        // openRawFile returns as soon as the generation starts, so busy() is already true before
        // any waiting.
        QVERIFY(controller_->busy());
        QVERIFY(controller_->waitForGeneration());
        QCOMPARE(asked.threads.size(), 1);
        // The question came from the worker thread.
        QVERIFY(asked.threads.first() != QThread::currentThread());
        QCOMPARE(answers.threads.size(), 1);
        // The answer was given on the test's own (GUI) thread.
        QCOMPARE(answers.threads.first(), QThread::currentThread());
        QVERIFY(busyWhileAnswering);
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("Lokalizacja - zestawienie")));

        // A long generation: the window's timer keeps ticking and the progress counts the lines.
        const QString big = dir_->filePath(QStringLiteral("long.rw5"));
        // 4000 points make a generation long enough for a 1 ms timer to fire while it runs.
        writeLongSurvey(big, 4000);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // A timer fires only while the GUI thread processes events, so ticks > 0 shows that
        // waitForGeneration keeps the event loop running.
        ticker.start(1);
        QSignalSpy progress(controller_.get(), &WorkflowController::generationProgress);
        QVERIFY(controller_->openRawFile(big));
        QVERIFY(controller_->busy());
        QVERIFY(controller_->waitForGeneration());
        QVERIFY(ticks > 0);
        QVERIFY(!controller_->busy());
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("L3999")));
        // Each progress emission carries the lines done and the total; the done count never
        // exceeds the total.
        for (const QList<QVariant>& p : progress)
            QVERIFY(p.at(0).toInt() <= p.at(1).toInt());
    }

    void cancelKeepsPreviousReport()
    {
        QVERIFY(openAndWait(raw_));
        const QString before = memo()->toPlainText();
        const QStringList lines = controller_->reportLines();

        // Cancelled while the new generation waits for its question: the walk stops at once.
        RecordingPrompts answers;
        GuiPrompts gui(window_.get(), &answers);
        controller_->setPrompts(&gui);
        // The cancel comes from inside the answer, while the worker still waits for the .loc path.
        answers.during = [&] { controller_->cancelGeneration(); };
        QSignalSpy cancelled(controller_.get(), &WorkflowController::generationCancelled);
        QSignalSpy ready(controller_.get(), &WorkflowController::reportReady);
        QVERIFY(controller_->openRawFile(localizationJob()));
        // waitForGeneration returns false for a generation that was cancelled.
        QVERIFY(!controller_->waitForGeneration());
        QCOMPARE(cancelled.size(), 1);
        // A cancelled generation emits no reportReady, so the window keeps the old text.
        QCOMPARE(ready.size(), 0);
        QCOMPARE(answers.threads.size(), 1);
        QCOMPARE(controller_->reportLines(), lines);
        QCOMPARE(memo()->toPlainText(), before);
        QVERIFY(messages_.isEmpty());   // cancelling is not a fault
        // The report object is the previous one again: its exports still work.
        window_->updateToolsMenu();
        QVERIFY(window_->action(QStringLiteral("Eksportujwsprzdnepomierzonychpunktw1"))->isEnabled());
        // The progress widget is hidden again once the generation has stopped.
        QVERIFY(window_->findChild<QWidget*>(QStringLiteral("GenerationProgress"))->isHidden());
    }

    void secondFileWhileFirstGenerates()
    {
        // The second file is opened while the first one's generation waits for its question.
        RecordingPrompts answers;
        GuiPrompts gui(window_.get(), &answers);
        controller_->setPrompts(&gui);
        // QVERIFY inside the lambda returns only from the lambda; a failure is still recorded for
        // the test.
        answers.during = [&] { QVERIFY(controller_->openRawFile(raw_)); };
        QSignalSpy ready(controller_.get(), &WorkflowController::reportReady);
        QSignalSpy started(controller_.get(), &WorkflowController::generationStarted);
        QVERIFY(controller_->openRawFile(localizationJob()));
        QVERIFY(controller_->waitForGeneration());
        // Both files started a generation, but only the second one delivered a report: the first
        // was dropped without a reportReady.
        QCOMPARE(started.size(), 2);
        QCOMPARE(ready.size(), 1);
        QCOMPARE(controller_->rawFilePath(), raw_);
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("5790100.123")));
        // Nothing from the localization job reached the screen.
        QVERIFY(!memo()->toPlainText().contains(QStringLiteral("Lokalizacja - zestawienie")));
    }

    // The page reads the report's HTML as a browser lays it out: a line per <br/>, a table row
    // per <tr>, the head left out, white space folded, entities decoded.
    void htmlPageReadsReport()
    {
        // A minimal report with a head, formatting, entities, a table with a spanning cell and two
        // anchors.
        const QStringList html = {
            QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("<title>Raport</title>"),
            QStringLiteral("</head>"), QStringLiteral("<body>"),
            QStringLiteral(" <strong>Stacja &amp; baza</strong><br/>"), QStringLiteral("<br/>"),
            QStringLiteral("Data:   18-05-2022<br/>Firma: <u>X</u><br/>"),
            QStringLiteral(" <strong>Pomiary</strong>"),
            QStringLiteral("<table border=\"1\"><tr><td>&nbsp;Nr&nbsp;</td><td>Kod</td><td>h</td></tr>"),
            QStringLiteral("<tr><td><a name=\"P1\"></a>P1</td><td>A&lt;1&gt;</td><td>1.000</td></tr>"),
            QStringLiteral("<tr><td>LONGNAME</td><td colspan=\"2\">(a cell over two columns, wide)</td></tr></table>"),
            QStringLiteral("<a name=\"after\"></a>"), QStringLiteral("<a href=\"#P1\">dalej</a>"),
            QStringLiteral("</body></html>")};
        // Measures text with a 9-point Arial font; the column checks below use the same font.
        const auto metrics = PageMetrics::forFont(QFont(QStringLiteral("Arial"), 9));
        const auto page = BuildReportPage(html, metrics);
        QStringList shown;
        // PageLineText joins a line's table cells with tabs and gives the plain text of every
        // other line.
        for (int line = 0; line < int(page->lines.size()); ++line)
            shown << PageLineText(*page, line);
        // Traced: the head gives no line, two <br/> in a row give an empty line, the three spaces
        // after "Data:" fold to one, &nbsp; around "Nr" become spaces, and an anchor with no text
        // adds no line of its own.
        QCOMPARE(shown, QStringList({QStringLiteral("Stacja & baza"), QString(), QStringLiteral("Data: 18-05-2022"),
                                     QStringLiteral("Firma: X"), QStringLiteral("Pomiary"), QStringLiteral(" Nr \tKod\th"),
                                     QStringLiteral("P1\tA<1>\t1.000"),
                                     QStringLiteral("LONGNAME\t(a cell over two columns, wide)"),
                                     QStringLiteral("dalej")}));
        // Rows of the first table carry table index 0; a line outside any table carries -1.
        QCOMPARE(page->lines[5].table, 0);
        QCOMPARE(page->lines[7].table, 0);
        QCOMPARE(page->lines[4].table, -1);
        QCOMPARE(page->anchors.value(QStringLiteral("P1")), 6);
        // "after" has no text of its own, so it maps to the next line, "dalej", at index 8.
        QCOMPARE(page->anchors.value(QStringLiteral("after")), 8);
        // Bold, underline and links reach the drawing.
        QVERIFY(ReadPageLine(*page, 0).runs.front().bold);
        QVERIFY(ReadPageLine(*page, 3).runs.back().underline);
        QCOMPARE(ReadPageLine(*page, 8).runs.front().href, QStringLiteral("#P1"));
        // The colspan attribute is kept as the cell's span.
        QCOMPARE(ReadPageLine(*page, 7).cells.back().span, 2);
        // Columns take their widest cell; the spanning cell widens the columns it covers.
        const std::vector<int>& columns = page->columns[0];
        QCOMPARE(columns.size(), size_t(3));
        const QFontMetricsF fm(metrics->font);
        // The first column fits "LONGNAME" plus a padding under 20 units.
        QVERIFY(columns[0] >= fm.horizontalAdvance(QStringLiteral("LONGNAME")));
        QVERIFY(columns[0] < fm.horizontalAdvance(QStringLiteral("LONGNAME")) + 20);
        // The spanning cell's width is shared out over the two columns it covers, so together they
        // hold its text.
        QVERIFY(columns[1] + columns[2] >= fm.horizontalAdvance(QStringLiteral("(a cell over two columns, wide)")));
        // The page is wider than the sum of its columns, which leaves room for something beyond
        // the cell widths.
        QVERIFY(page->width > columns[0] + columns[1] + columns[2]);
    }

    // A report of any length is on the screen and scrollable to its end at once; find, copy,
    // select all, anchors and printing work on all of it.
    void htmlViewShowsLongReport()
    {
        // The report is switched to HTML without the options window: the options are changed
        // directly and the file is reloaded.
        QVERIFY(openAndWait(raw_));
        controller_->options().RadioButtonHtmlMode = true;
        controller_->options().RadioButtonTxtMode = false;
        QVERIFY(controller_->reloadRawFile());
        QVERIFY(controller_->waitForGeneration());
        QVERIFY(!browser()->isHidden());
        // 30000 rows make a page far taller than the window.
        constexpr int kRows = 30000;
        QStringList big = controller_->reportLines();
        // Every insert goes before the report's last line, so the table header, the rows and the
        // closing tag end up in that order ahead of it.
        big.insert(big.size() - 1, QStringLiteral("<table border=\"1\"><tr><td>Nr</td><td>x</td></tr>"));
        for (int i = 0; i < kRows; ++i)
            big.insert(big.size() - 1, QStringLiteral("<tr><td><a name=\"Q%1\"></a>Q%1</td><td>%2.000</td></tr>").arg(i).arg(i * 10));
        big.insert(big.size() - 1, QStringLiteral("</table>"));
        // The HTML view is rebuilt from the memo's text, so a long page can be made without
        // generating it.
        memo()->setPlainText(big.join(QLatin1Char('\n')));
        window_->resize(600, 400);
        // The anchor scrolls the view so that the row holding Q20000 is the top line.
        window_->HtmlRepUpdate(QStringLiteral("#Q20000"));
        ReportPageView* view = browser();
        QVERIFY(view->lineCount() > kRows);
        auto lineText = [view](int line) { return PageLineText(*view->page(), line); };
        // Walks the lines from the top visible one until a line starts below the viewport; true if
        // any visible line starts with the given text.
        auto onScreen = [&](const QString& start) {
            for (int line = view->lineAt(0);
                 line >= 0 && line < view->lineCount() && view->lineRect(line).top() < view->viewport()->height(); ++line)
                if (lineText(line).startsWith(start))
                    return true;
            return false;
        };
        QCOMPARE(lineText(view->lineAt(0)), QStringLiteral("Q20000\t200000.000"));
        // At the scroll bar's maximum the last line is inside the viewport: the whole page can be
        // scrolled to at once.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QVERIFY(view->viewport()->rect().contains(QPoint(1, view->lineRect(view->lineCount() - 1).center().y())));

        // Find goes from the match to the next, wraps once to the top, and the match is copied.
        window_->FindNextInReport(QStringLiteral("q2999"), false);
        QCOMPARE(view->selectedText(), QStringLiteral("Q2999"));
        QVERIFY(onScreen(QStringLiteral("Q2999\t")));
        // With match case on, the next match after row 2999 is the row of Q29990, so find moves
        // forward from the previous match.
        window_->FindNextInReport(QStringLiteral("Q2999"), true);
        QCOMPARE(view->selectedText(), QStringLiteral("Q2999"));
        QVERIFY(onScreen(QStringLiteral("Q29990\t")));
        window_->action(QStringLiteral("Kopiuj1"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Q2999"));
        // Q29999 occurs only once, in the last row; this call selects it.
        window_->FindNextInReport(QStringLiteral("Q29999"), true);
        window_->FindNextInReport(QStringLiteral("Q29999"), true);   // wraps to the top: the only one again
        QCOMPARE(view->selectedText(), QStringLiteral("Q29999"));
        QVERIFY(onScreen(QStringLiteral("Q29999\t")));
        // Select all, then copy, gives the whole page as plain text, the same as the view's
        // toPlainText.
        window_->action(QStringLiteral("Zaznaczwszystko1"))->trigger();
        window_->action(QStringLiteral("Kopiuj1"))->trigger();
        const QString all = QApplication::clipboard()->text();
        QVERIFY(all.startsWith(view->toPlainText().left(40)));
        QVERIFY(all.contains(QStringLiteral("\nQ29999\t299990.000")));
        QCOMPARE(all, view->toPlainText());

        // Printed page after page, its width fitted to the paper.
        const QString pdf = dir_->filePath(QStringLiteral("page.pdf"));
        {
            // The writer is scoped so the PDF is finished and closed before it is read.
            QPdfWriter writer(pdf);
            view->print(&writer);
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // "/Type /Page" is counted only when followed by a newline, return, space or slash, so
        // "/Type /Pages" does not count.
        const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                                + bytes.count("/Type /Page/");
        // More than 300 pages for 30000 rows means the page is split into many sheets rather than
        // one shrunk to a single page.
        QVERIFY2(pages > kRows / 100, qPrintable(QString::number(pages)));
    }

    // The text views of a new report are built on the generation's worker, and the HTML view's
    // file is written there; the window swaps them in, and a later edit of the source still
    // reaches both.
    void reportViewsPreparedOffGuiThread()
    {
        // 20001 rows: the loop runs from 0 to kRows inclusive.
        QStringList html = {QStringLiteral("<html><body>"), QStringLiteral(" <strong>Stacja &amp; baza</strong><br/>"),
                            QStringLiteral("<table><tr><td>Nr</td><td>x</td></tr>")};
        constexpr int kRows = 20000;
        for (int i = 0; i <= kRows; ++i)
            html << QStringLiteral("<tr><td>P%1</td><td>%2.000</td></tr>").arg(i).arg(i * 10);
        html << QStringLiteral("</table>") << QStringLiteral("</body></html>");
        // The GUI thread is passed in so that the documents built on the worker belong to the GUI
        // thread.
        QThread* gui = QThread::currentThread();
        const auto metrics = browser()->metrics();
        std::unique_ptr<PreparedViews> large;
        std::unique_ptr<PreparedViews> small;
        std::unique_ptr<PreparedViews> text;
        // All three views are built on this worker thread.
        QThread* worker = QThread::create([&] {
            large = PrepareReportViews(html, true, gui, metrics);
            small = PrepareReportViews(html.mid(0, 10), true, gui, metrics);
            text = PrepareReportViews(html, false, gui, metrics);
        });
        worker->start();
        // Waits up to 60 s for the worker to finish.
        QVERIFY(worker->wait(60000));
        delete worker;
        // The prepared lines share the list's data, so no copy of the 20000 rows was made.
        QVERIFY(large->lines.isSharedWith(html));
        QCOMPARE(large->text->thread(), gui);
        QCOMPARE(large->text->toPlainText(), html.join(QLatin1Char('\n')));
        // The HTML page is indexed there too, from the same lines; a text report has none.
        QVERIFY(large->page->source.isSharedWith(html));
        // 20003 lines: the strong line, the header row and 20001 rows.
        QCOMPARE(large->page->lines.size(), size_t(kRows + 3));
        // The last row, index kRows + 2, is P20000 with value 200000.000.
        QCOMPARE(PageLineText(*large->page, kRows + 2), QStringLiteral("P%1\t%2.000").arg(kRows).arg(kRows * 10));
        QCOMPARE(small->page->lines.size(), size_t(9));   // a text line, the header and seven rows
        // A text-mode preparation builds no HTML page.
        QVERIFY(!text->page);
        QCOMPARE(small->text->toPlainText(), html.mid(0, 10).join(QLatin1Char('\n')));

        // Put into an edit, a prepared document reads, searches and edits like set text.
        QPlainTextEdit edit;
        edit.setFont(QFont(QStringLiteral("Monospace"), 13));
        // The prepared document goes into the edit, which takes on its font as the document's
        // default font.
        InstallPlainText(&edit, std::move(large->text));
        QCOMPARE(edit.toPlainText(), html.join(QLatin1Char('\n')));
        QCOMPARE(edit.document()->defaultFont(), edit.font());
        QCOMPARE(edit.document()->blockCount(), html.size());
        QVERIFY(edit.find(QStringLiteral("P%1").arg(kRows)));
        // The match P20000 is selected, so typing replaces it: the installed document is editable
        // like any other.
        edit.textCursor().insertText(QStringLiteral("Q"));
        QVERIFY(edit.toPlainText().contains(QStringLiteral("<td>Q</td><td>%1.000").arg(kRows * 10)));
        InstallPlainText(&edit, std::move(small->text));   // the previous one of ours goes
        QCOMPARE(edit.toPlainText(), html.mid(0, 10).join(QLatin1Char('\n')));

        // The generation writes the view's file as the report in windows-1250; the memo holds
        // the report; an edit rewrites the file, and the next generation writes the report again.
        auto asEditShows = [](const QStringList& lines) {
            QPlainTextEdit reference;
            reference.setPlainText(lines.join(QLatin1Char('\n')));
            return reference.toPlainText();
        };
        // A folder of this test's own: tests running beside it write the same view file.
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // The guard restores the variable on every exit, including a failed QVERIFY that returns
        // early.
        const auto restore = qScopeGuard([&] {
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", runtime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        qputenv("XDG_RUNTIME_DIR", dir_->filePath(QStringLiteral("run")).toLocal8Bit());
        // The HTML view's file lies in the temporary folder, which now comes from the redirected
        // variable.
        const QString viewFile = GetTempFolder() + QStringLiteral("TrelvioRaport.html");
        const QString expected = dir_->filePath(QStringLiteral("expected.html"));
        // Writes the expected lines as windows-1250 with CRLF endings, then compares the two files
        // byte for byte.
        auto fileHolds = [&](const QStringList& lines) {
            QFile a(viewFile);
            QFile b(expected);
            return WriteTextLines(expected, lines, TextEncoding::Windows1250, QStringLiteral("\r\n"))
                   && a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
        };
        // Removed first, so a file left by an earlier run cannot pass the check.
        QFile::remove(viewFile);
        controller_->options().RadioButtonHtmlMode = true;
        controller_->options().RadioButtonTxtMode = false;
        QVERIFY(openAndWait(raw_));
        QVERIFY(controller_->htmlMode());
        QVERIFY(fileHolds(controller_->reportLines()));
        QCOMPARE(memo()->toPlainText(), asEditShows(controller_->reportLines()));
        QVERIFY(browser()->toPlainText().contains(u("RAPORT Z POMIARÓW GNSS")));
        QStringList edited = controller_->reportLines();
        // An extra paragraph after the first line stands for an edit by the user.
        edited.insert(1, u("<p>Poprawione ręcznie</p>"));
        memo()->setPlainText(edited.join(QLatin1Char('\n')));
        // With no anchor the view is rebuilt from the memo, and the view's file is rewritten with
        // the edited lines.
        window_->HtmlRepUpdate(QString());
        QVERIFY(fileHolds(edited));
        // The next generation replaces the edit: the file holds the generated report again.
        QVERIFY(controller_->reloadRawFile());
        QVERIFY(controller_->waitForGeneration());
        QVERIFY(fileHolds(controller_->reportLines()));
        QCOMPARE(memo()->toPlainText(), asEditShows(controller_->reportLines()));
    }

    void optionsOkRegenerates()
    {
        QVERIFY(openAndWait(raw_));
        // The number of decimals for northings and eastings.
        QSpinBox* xy = option<QSpinBox>("SpinEditPrecXY");
        xy->setValue(2);
        pressOk();
        // Two decimals: 5790100.123 prints as 5790100.12 followed by a space from the column
        // layout.
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("5790100.12 ")));
        QVERIFY(!memo()->toPlainText().contains(QStringLiteral("5790100.123")));
        // The settings file keeps the value as text under the control's class name.
        QCOMPARE(IniReadString(QStringLiteral("TSpinEdit"), QStringLiteral("SpinEditPrecXY"), QString()), QStringLiteral("2"));

        // Cancel brings back what the settings file holds.
        xy->setValue(4);
        // Cancel reloads the controls from the settings file, which still holds 2 from the
        // previous OK.
        QTest::mouseClick(option<QPushButton>("ButtonCancel"), Qt::LeftButton);
        QCOMPARE(xy->value(), 2);
        QCOMPARE(controller_->options().SpinEditPrecXY, 2);

        // Without the refresh option OK saves but the report stays as it was.
        QTest::mouseClick(option<QCheckBox>("CheckBoxAutoRefresh"), Qt::LeftButton);
        xy->setValue(4);
        pressOk();
        // The report keeps two decimals even though 4 is now saved.
        QVERIFY(!memo()->toPlainText().contains(QStringLiteral("5790100.1234")));
        QCOMPARE(IniReadString(QStringLiteral("TSpinEdit"), QStringLiteral("SpinEditPrecXY"), QString()), QStringLiteral("4"));
    }

    void optionsWindowFromTable()
    {
        // Every option of the table has its control, named after it, with the table's caption,
        // hint, group and page.
        auto* pages = option<QTabWidget>("PageControl1");
        QVERIFY(pages);
        // Checks each descriptor's control: it exists, and its caption sits on its label when it
        // has one, otherwise on the button itself.
        for (const OptionDescriptor& d : OptionTable()) {
            const QString name = QLatin1String(d.name);
            auto* w = option<QWidget>(d.name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(!d.caption.isEmpty(), qPrintable(name));
            if (!d.label.isEmpty())
                QCOMPARE(option<QLabel>(d.label.toLatin1().constData())->text(), d.caption);
            else
                QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), d.caption);
            QCOMPARE(w->toolTip(), d.hint);
            if (!d.group.isEmpty())
                QCOMPARE(w->parentWidget()->objectName(), d.group);
            // Options on neither page must lie outside both tab pages, which the comparison with
            // an empty page name below requires.
            const QString page = d.page == OptionPage::Options ? QStringLiteral("TabSheetOptions")
                                 : d.page == OptionPage::Template ? QStringLiteral("TabSheetTemplate")
                                                                  : QString();
            bool onPage = false;
            // Walks every ancestor up to the window, so a control nested in a group box still
            // counts as on its page.
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                onPage = onPage || p->objectName() == page;
            QVERIFY2(onPage == !page.isEmpty(), qPrintable(name));
        }
        QCOMPARE(option<QGroupBox>("GroupBoxWGS")->title(), u("Współrzędne WGS 84"));

        // The click rules of the engine run on a click.
        auto* coCarD = option<QCheckBox>("RadioButtonCoCarD");
        // The defaults leave this check box checked and enabled; the clicks below run the engine's
        // rules from that state.
        QVERIFY(coCarD->isChecked() && coCarD->isEnabled());
        QTest::mouseClick(option<QCheckBox>("CheckBoxBP"), Qt::LeftButton);
        QVERIFY(!coCarD->isChecked());
        QVERIFY(!coCarD->isEnabled());
        QVERIFY(option<QCheckBox>("RadioButtonCoCar")->isChecked());
        QVERIFY(!option<QCheckBox>("CheckBoxBPinu")->isEnabled());
        // The search radius stays disabled until coordinate averaging is turned on.
        QVERIFY(!option<QLineEdit>("ValEditACRadius")->isEnabled());
        QTest::mouseClick(option<QCheckBox>("CheckBoxAvCoord"), Qt::LeftButton);
        QVERIFY(option<QLineEdit>("ValEditACRadius")->isEnabled());
        QVERIFY(option<QLabel>("LabelSearchRadius")->isEnabled());

        // Template slots: an empty slot shows "$RAPORT", the stored one comes back unedited.
        auto* slot = option<QSpinBox>("EditReportTemplate");
        auto* memo = option<QPlainTextEdit>("MemoReportTemplate");
        // Slots are numbered from 1, and the first slot is shown when the window opens.
        QCOMPARE(slot->value(), 1);
        QCOMPARE(slot->minimum(), 1);
        const QString first = memo->toPlainText();
        QVERIFY(first.contains(u("RAPORT Z POMIARÓW GNSS")));
        memo->setPlainText(QStringLiteral("unsaved"));
        // Moving to slot 7 discards the unsaved text; an empty slot shows just "$RAPORT".
        slot->setValue(7);
        QCOMPARE(memo->toPlainText(), QStringLiteral("$RAPORT"));
        slot->setValue(1);
        QCOMPARE(memo->toPlainText(), first);
        // The save button writes the memo into the slot shown.
        slot->setValue(7);
        memo->setPlainText(QStringLiteral("Firma X\n$RAPORT"));
        QTest::mouseClick(option<QPushButton>("ButtonSaveTemplate"), Qt::LeftButton);
        // Each line is stored with a "#13#10" marker after it, the last line included.
        QCOMPARE(IniReadString(QStringLiteral("ReportTemplates"), QStringLiteral("7"), QString()),
                 QStringLiteral("Firma X#13#10$RAPORT#13#10"));
    }

    void menuEnabling()
    {
        // Items that need a report; all are disabled before a file is opened.
        const char* reportItems[] = {"Eksportujwsprzdnepomierzonychpunktw1", "Eksportujstacjebazowe1",
                                     "EksportujwektorydlaWinkalk1", "WywietlwszystkowGoogleEarth1",
                                     "WywietlpomierzonepunktywTervia1", "MenuItemLineAccount", "MenuItemSketch"};
        // Enabling is recomputed only by these update calls, so each check follows one.
        window_->updateFileMenu();
        window_->updateToolsMenu();
        for (const char* name : reportItems)
            QVERIFY2(!window_->action(QLatin1String(name))->isEnabled(), name);
        QVERIFY(window_->action(QStringLiteral("Opcje1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("WczytajponownieplikRAW1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("WywietlplikTXT1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("ZapiszplikTXT1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("Drukuj1"))->isEnabled());

        QVERIFY(openAndWait(raw_));
        window_->updateFileMenu();
        window_->updateToolsMenu();
        window_->updateEditMenu();
        for (const char* name : reportItems)
            QVERIFY2(window_->action(QLatin1String(name))->isEnabled(), name);
        QVERIFY(window_->action(QStringLiteral("WczytajponownieplikRAW1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("WywietlplikTXT1"))->isEnabled());   // not saved yet
        // In text mode the memo can be cut from.
        QVERIFY(window_->action(QStringLiteral("Wytnij1"))->isEnabled());

        // In HTML style cut, paste and delete have nothing to work on.
        controller_->options().RadioButtonHtmlMode = true;
        controller_->options().RadioButtonTxtMode = false;
        QVERIFY(controller_->reloadRawFile());
        QVERIFY(controller_->waitForGeneration());
        window_->updateEditMenu();
        for (const char* name : {"Wytnij1", "Wklej1", "Usu1"})
            QVERIFY2(!window_->action(QLatin1String(name))->isEnabled(), name);
        QVERIFY(window_->action(QStringLiteral("Kopiuj1"))->isEnabled());

        // Points without a recognised coordinate system: no Google Earth.
        QFile plain(raw_);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("JB,NMX,DT06-15-2024,TM10:00:00\nGS,PN1,N 10.000,E 20.000,EL1.0,--\n");
        plain.close();
        QVERIFY(openAndWait(raw_));
        window_->updateToolsMenu();
        QVERIFY(window_->action(QStringLiteral("Eksportujwsprzdnepomierzonychpunktw1"))->isEnabled());
        QVERIFY(!window_->action(QStringLiteral("WywietlwszystkowGoogleEarth1"))->isEnabled());
    }

    void everyMenuItem()
    {
        // One row per menu item: the menu's object name, the action's object name, its Polish
        // caption and its shortcut.
        struct Item {
            const char* menu;
            const char* name;
            const char* caption;
            QKeySequence key;
        };
        const Item items[] = {
            {"Plik1", "OtwrzplikRAW1", "Wczytaj plik RAW...", {}},
            {"Plik1", "MenuItemOpenRawFileFromCloud", "Wczytaj plik RAW z Mirvane Cloud", {}},
            {"Plik1", "WczytajponownieplikRAW1", "Odśwież plik RAW", {}},
            {"Plik1", "MenuItemOpenFileLocation", "Otwórz lokalizację pliku RAW", {}},
            {"Plik1", "ZapiszplikTXT1", "Zapisz raport TXT", {}},
            {"Plik1", "WywietlplikTXT1", "Wyświetl raport TXT", {}},
            {"Plik1", "Doczplikwsprzdnych1", "Dołącz plik współrzędnych katalogowych...", {}},
            {"Plik1", "Drukuj1", "Drukuj...", QKeySequence::Print},
            {"Plik1", "Zamknij1", "Koniec", QKeySequence::Quit},
            {"Edycja1", "Wytnij1", "Wytnij", QKeySequence(QStringLiteral("Ctrl+X"))},
            {"Edycja1", "Kopiuj1", "Kopiuj", QKeySequence(QStringLiteral("Ctrl+C"))},
            {"Edycja1", "Wklej1", "Wklej", QKeySequence(QStringLiteral("Ctrl+V"))},
            {"Edycja1", "Usu1", "Usuń", {}},
            {"Edycja1", "Zaznaczwszystko1", "Zaznacz wszystko", QKeySequence(QStringLiteral("Ctrl+A"))},
            {"Edycja1", "Znajd1", "Znajdź...", QKeySequence(QStringLiteral("Ctrl+F"))},
            {"Narzdzia1", "Eksportujwsprzdnepomierzonychpunktw1", "Eksportuj współrzędne pomierzonych punktów...", {}},
            {"Narzdzia1", "Eksportujstacjebazowe1", "Eksportuj stacje bazowe...", {}},
            {"Narzdzia1", "EksportujwektorydlaWinkalk1", "Eksportuj wektory dla Winkalk...", {}},
            {"Narzdzia1", "Kontrolajakoci1", "Kontrola jakości...", {}},
            {"Narzdzia1", "Korektawysokocianteny1", "Korekta wysokości anteny...", {}},
            {"Narzdzia1", "WywietlpomierzonepunktywTervia1", "Wyświetl pomierzone punkty w Tervia", {}},
            {"Narzdzia1", "WywietlwszystkowGoogleEarth1", "Wyświetl wszystko w Google Earth", {}},
            {"Narzdzia1", "MenuItemSendPointsToCloud", "Wyślij pomierzone punkty do Mirvane Cloud", {}},
            {"Narzdzia1", "Opcje1", "Opcje...", {}},
            {"Pomoc1", "Pomoc2", "Pomoc", QKeySequence::HelpContents},
            {"Pomoc1", "Sprawdaktualizacje1", "Sprawdź aktualizacje...", {}},
            {"Pomoc1", "Oprogramie1", "O programie...", {}},
        };
        QVERIFY(openAndWait(raw_));
        window_->updateFileMenu();
        window_->updateEditMenu();
        window_->updateToolsMenu();
        for (const Item& item : items) {
            QAction* a = window_->action(QLatin1String(item.name));
            QVERIFY2(a, item.name);
            QVERIFY2(window_->menu(QLatin1String(item.menu))->actions().contains(a), item.name);
            QCOMPARE(a->text(), u(item.caption));
            // An empty QKeySequence in the table means the item has no shortcut.
            QCOMPARE(a->shortcut(), item.key);
            // Either it does something, or it waits disabled for a later version.
            QVERIFY2(SignalProbe::wired(a) || !a->isEnabled(), item.name);
        }
        // The cloud send item exists in the menu but is hidden.
        QVERIFY(!window_->action(QStringLiteral("MenuItemSendPointsToCloud"))->isVisible());
        QCOMPARE(window_->menu(QStringLiteral("Narzdzia1"))->title(), u("Narzędzia"));
    }

    void languageFile()
    {
        const QString lng = dir_->filePath(QStringLiteral("Test.lng"));
        QFile f(lng);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file checks that form and control names match in any letter case, an unknown control
        // is skipped, ";" splits a Lines value into lines with the empty tail dropped, and an
        // empty message keeps the default text.
        f.write("[Translations]\n"
                "VARIRUDEFRM.nosuchcontrol.Caption=ignored\n"
                "variRudeFrm.PLIK1.caption=File\n"
                "VarIruDeFrm.SpeedButton3.Hint=Opens it\n"
                "TrelvioSetupFrm.CheckBoxEQ.Caption=Receiver; info\n"
                "TrelvioSetupFrm.MemoReportTemplate.Lines=A; B;\n"
                "TrelvioSetupFrm.EditReportTemplate.MaxValue=50\n"
                "[Messages]\n"
                "msgSaveTxtRep=Save text\n"
                "msgEQ=\n");
        f.close();
        Language().LanguageFile = lng;
        // Translation is applied to the windows that are open.
        TranslateWindows();
        QCOMPARE(window_->menu(QStringLiteral("Plik1"))->title(), QStringLiteral("File"));
        QCOMPARE(window_->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->toolTip(), QStringLiteral("Opens it"));
        // In a caption the ";" is kept as text, not split.
        QCOMPARE(option<QCheckBox>("CheckBoxEQ")->text(), QStringLiteral("Receiver; info"));
        QCOMPARE(option<QPlainTextEdit>("MemoReportTemplate")->toPlainText(), QStringLiteral("A\nB"));
        QCOMPARE(option<QSpinBox>("EditReportTemplate")->maximum(), 50);
        // The save command takes its caption from the message msgSaveTxtRep, so it changes only
        // once the commands are updated.
        window_->UpdateReportCommands();
        QCOMPARE(window_->action(QStringLiteral("ZapiszplikTXT1"))->text(), QStringLiteral("Save text"));
        // The empty msgEQ entry falls back to the given default text.
        QCOMPARE(TranslateMsg("msgEQ", "Odbiornik GPS"), QStringLiteral("Odbiornik GPS"));
    }

    void englishFileComplete()
    {
        // The English file shipped with the sources, not a copy.
        const QString path = QStringLiteral(TRELVIO_SOURCE_DIR "/data/English.lng");
        IniFile english(path);
        QVERIFY(english.load());
        QStringList missing;
        // A key counts as missing when its message is absent or empty.
        auto need = [&](const QString& key) {
            if (english.readString(QStringLiteral("Messages"), key, QString()).isEmpty())
                missing << key;
        };
        // Every message key written in the program's sources ...
        const QRegularExpression literal(QStringLiteral("\"((?:msg|updmsg|opt)[A-Za-z0-9_]+|About\\.\\.\\.|ProjectionsMsg2)\""));
        // Every source folder is searched, subfolders included, in both .cpp and .h files.
        for (const char* folder : {"common", "geodesy", "input", "report", "quality", "export", "integration", "app"}) {
            QDirIterator it(QStringLiteral(TRELVIO_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                auto matches = literal.globalMatch(readAll(it.next()));
                while (matches.hasNext())
                    need(matches.next().captured(1));
            }
        }
        // ... and every caption and hint of the option table.
        for (const OptionDescriptor& d : OptionTable()) {
            need(d.captionKey);
            if (!d.hintKey.isEmpty())
                need(d.hintKey);
        }
        for (const OptionGroup& g : OptionGroups())
            need(g.captionKey);
        // A key used in several places is listed once in the failure message.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));

        // Every main window item and tool button has an entry, and every entry reaches its control.
        QStringList untranslated;
        const auto entries = english.sectionValues(QStringLiteral("Translations"));
        // Entry names are matched ignoring letter case, as translation applies them.
        auto hasEntry = [&](const QString& key) {
            for (const auto& e : entries)
                if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // Actions whose names end in "Action" and actions without text are left out of the check.
        for (QAction* a : window_->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !a->objectName().endsWith(QLatin1String("Action")) && !a->text().isEmpty()
                && !hasEntry(QStringLiteral("VarIruDeFrm.") + a->objectName() + QStringLiteral(".Caption")))
                untranslated << a->objectName();
        for (QMenu* m : window_->findChildren<QMenu*>())
            if (!m->objectName().isEmpty() && !hasEntry(QStringLiteral("VarIruDeFrm.") + m->objectName() + QStringLiteral(".Caption")))
                untranslated << m->objectName();
        // Tool buttons that Qt creates itself have names starting with "qt_" and need no entry.
        for (QToolButton* b : window_->findChild<QWidget*>(QStringLiteral("Panel1"))->findChildren<QToolButton*>())
            if (!b->objectName().startsWith(QLatin1String("qt_")) && !hasEntry(QStringLiteral("VarIruDeFrm.") + b->objectName() + QStringLiteral(".Caption")))
                untranslated << b->objectName();
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char(' '))));
        QList<QObject*> roots{window_.get()};
        // Each main window entry must reach a control: ApplyTranslation returns false when it
        // cannot apply one.
        for (const auto& [key, value] : entries)
            if (key.startsWith(QLatin1String("VarIruDeFrm."), Qt::CaseInsensitive))
                QVERIFY2(ApplyTranslation(roots, key, value, QStringLiteral(";")), qPrintable(key));
    }

    void lineAccountListsNotUsedLines()
    {
        // A job with an MO record and a stake-out note, which the report does not show.
        const QString raw = dir_->filePath(QStringLiteral("account.rw5"));
        // The fixture has ten lines, two of which the report does not use.
        QVERIFY(QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/app/line_account.rw5"), raw));
        QVERIFY(openAndWait(raw));
        window_->updateToolsMenu();
        QAction* item = window_->action(QStringLiteral("MenuItemLineAccount"));
        QVERIFY(item->isEnabled());
        item->trigger();
        auto* dialog = window_->findChild<LineAccountDialog*>(QStringLiteral("LineAccountFrm"));
        QVERIFY(dialog && dialog->isVisible());
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("ListNotUsed"));
        auto* view = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MemoRaw"));
        QVERIFY(view->isReadOnly());
        // The raw view holds one block per line of the file.
        QCOMPARE(view->document()->blockCount(), 10);

        QStringList listed;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
        // Each row is the line's number, counted from 1, and its record tag.
        QCOMPARE(listed, (QStringList{QStringLiteral("2 MO"), QStringLiteral("4 --")}));

        // Selecting a line puts the raw view's cursor on it and highlights it.
        list->setCurrentItem(list->topLevelItem(1));
        QCOMPARE(view->textCursor().blockNumber(), 3);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("--Staked out fence corner, checked by tape"));
        // The selected line is marked by a single extra selection.
        QCOMPARE(view->extraSelections().size(), 1);
        QCOMPARE(view->extraSelections().first().cursor.blockNumber(), 3);
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(view->textCursor().blockNumber(), 1);

        // A new report refreshes the open window: a file whose every line is used lists none.
        QFile clean(raw);
        // The raw file is rewritten with two lines the report uses.
        QVERIFY(clean.open(QIODevice::WriteOnly));
        clean.write("JB,NMX,DT06-15-2024,TM10:00:00\nGS,PN1,N 10.000,E 20.000,EL1.0,--\n");
        clean.close();
        QVERIFY(openAndWait(raw));
        // The dialog stays open; the new report empties its list and reloads the raw view.
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(view->document()->blockCount(), 2);

        // A converted Landstar CSV: the view holds the file's own lines and the list counts them.
        const QString csv = dir_->filePath(QStringLiteral("job.csv"));
        QVERIFY(QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/input/landstar.csv"), csv));
        QVERIFY(openAndWait(csv));
        // The converted file is shown as it lies on disk: four lines, not the converted records.
        QCOMPARE(view->document()->blockCount(), 4);
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("3"));
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(view->textCursor().blockNumber(), 2);
        QVERIFY(view->textCursor().block().text().startsWith(QStringLiteral("P2,")));
    }

    void sketchPaneDrawsReport()
    {
        window_->updateToolsMenu();
        // The sketch needs a report, so the item is disabled before a file is opened.
        QVERIFY(!window_->action(QStringLiteral("MenuItemSketch"))->isEnabled());
        QVERIFY(openAndWait(raw_));
        window_->updateToolsMenu();
        QAction* item = window_->action(QStringLiteral("MenuItemSketch"));
        QVERIFY(item->isEnabled());
        item->trigger();
        auto* pane = window_->findChild<SketchPane*>(QStringLiteral("SketchFrm"));
        QVERIFY(pane && pane->isVisible());
        // The pane's drawing must parse as SVG with a non-empty view box.
        QSvgRenderer svg(pane->svg());
        QVERIFY(svg.isValid());
        QVERIFY(!svg.viewBoxF().isEmpty());
        // Point names are escaped as XML in the drawing: A&2 appears as "A&amp;2".
        QVERIFY(QString::fromUtf8(pane->svg()).contains(QStringLiteral("A&amp;2")));

        // Each generation redraws it: another file's points replace the first one's.
        const QString other = dir_->filePath(QStringLiteral("other.rw5"));
        QVERIFY(QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/app/line_account.rw5"), other));
        QVERIFY(openAndWait(other));
        const QString drawn = QString::fromUtf8(pane->svg());
        QVERIFY(QSvgRenderer(pane->svg()).isValid());
        // The other file's point P2 is drawn as a text element.
        QVERIFY(drawn.contains(QStringLiteral(">P2<")));
        QVERIFY(!drawn.contains(QStringLiteral("A&amp;2")));
    }

    void findInReport()
    {
        QVERIFY(openAndWait(raw_));
        // "abc PN12 x" is ten characters, then the newline, so the second match starts at 11.
        memo()->setPlainText(QStringLiteral("abc PN12 x\npn12 y"));
        // With match case off, "pn12" first finds "PN12" at offset 4.
        window_->FindNextInReport(QStringLiteral("pn12"), false);
        QCOMPARE(memo()->textCursor().selectionStart(), 4);
        QCOMPARE(memo()->textCursor().selectedText(), QStringLiteral("PN12"));
        window_->FindNextInReport(QStringLiteral("pn12"), false);
        QCOMPARE(memo()->textCursor().selectionStart(), 11);

        // After the last match: "no more", then the search starts again from the top.
        const QString text = memo()->toPlainText();
        // After the last match the controller reports that there are no more, rather than wrapping
        // at once.
        WorkflowController::FindResult r = controller_->findNext(text, QStringLiteral("pn12"), false);
        QVERIFY(!r.found);
        QCOMPARE(r.message, u("Nie znaleziono więcej wystąpień tekstu \"pn12\""));
        // The search after "no more" starts again from the top: offset 4.
        r = controller_->findNext(text, QStringLiteral("pn12"), false);
        QVERIFY(r.found);
        QCOMPARE(r.start, 4);

        // Match case skips the upper-case line.
        controller_->resetFind();
        // With match case on, "PN12" at offset 4 is skipped and "pn12" at 11 is found.
        r = controller_->findNext(text, QStringLiteral("pn12"), true);
        QCOMPARE(r.start, 11);
        controller_->resetFind();
        r = controller_->findNext(text, QStringLiteral("PN13"), false);
        QVERIFY(!r.found);
        QCOMPARE(r.message, u("Nie znaleziono tekstu \"PN13\""));
    }

    void dropOpensFile()
    {
        const QString second = dir_->filePath(QStringLiteral("second.rw5"));
        QVERIFY(QFile::copy(raw_, second));
        QMimeData data;
        // Three URLs, the raw file twice; the test expects the first one, second.rw5, to be the
        // file shown.
        data.setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(raw_), QUrl::fromLocalFile(raw_)});
        // Dropped on the text view, the window takes it.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo()->viewport(), &drop);
        QVERIFY(controller_->waitForGeneration());
        QCOMPARE(controller_->rawFilePath(), second);
        QVERIFY(window_->windowTitle().startsWith(QStringLiteral("second.rw5 - ")));
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("5790100.123")));
    }

    void saveBesideRawFile()
    {
        // The click alone sets the option; no OK is needed for a save.
        QTest::mouseClick(option<QRadioButton>("RadioButtonTxtSaveDef"), Qt::LeftButton);
        QVERIFY(controller_->options().RadioButtonTxtSaveDef);
        QVERIFY(openAndWait(raw_));
        // The appended line is in the memo only; the save writes the memo, not the generated
        // lines.
        memo()->appendPlainText(u("Sprawdził: Łukasz"));   // the user's edit goes into the file
        window_->SaveReport();
        // The report is saved beside the raw file, under the raw file's name with a .txt
        // extension.
        const QString txt = dir_->filePath(QStringLiteral("job.txt"));
        QCOMPARE(controller_->reportFilePath(), txt);
        const QString saved = readAll(txt);
        QVERIFY(saved.contains(u("RAPORT Z POMIARÓW GNSS")));
        QVERIFY(saved.contains(u("Sprawdził: Łukasz")));
        QVERIFY(window_->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->isEnabled());
        window_->updateFileMenu();
        QVERIFY(window_->action(QStringLiteral("WywietlplikTXT1"))->isEnabled());

        // OK here regenerates the report in HTML mode.
        QTest::mouseClick(option<QRadioButton>("RadioButtonHtmlMode"), Qt::LeftButton);
        pressOk();
        QVERIFY(controller_->reportFilePath().isEmpty());   // a new generation is not saved yet
        window_->SaveReport();
        QFile html(dir_->filePath(QStringLiteral("job.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray bytes = html.readAll();
        // The HTML file declares windows-1250 and is written in that encoding with CRLF line ends.
        QVERIFY(bytes.contains("charset=windows-1250"));
        QVERIFY(bytes.contains("RAPORT Z POMIAR\xd3W GNSS"));   // "Ó" in windows-1250
        QVERIFY(bytes.contains("\r\n"));
    }

    // The main window as a fresh start of the program finds it: same settings file, new run.
    void restart()
    {
        // The window goes first because it refers to the controller being replaced; the settings
        // file is kept, unlike in init.
        window_.reset();
        controller_ = std::make_unique<WorkflowController>();
        window_ = std::make_unique<TVarIruDeFrm>(*controller_);
        window_->setMessageSink([this](const QString& m) { messages_ << m; });
        window_->show();
        window_->ShowWorkflow({});
    }

    // Finds a tool button of the main window by object name; nullptr if there is none.
    QToolButton* toolButton(const char* name) { return window_->findChild<QToolButton*>(QLatin1String(name)); }

    void cgeoPluginButtons()
    {
        // The guard resets the plug-in state on every exit, so later tests start in normal mode.
        struct ResetPluginMode {
            ~ResetPluginMode() { CgeoState() = CgeoStartup{}; }
        } resetPluginMode;
        // The process id makes the socket name unique, so parallel runs do not share a host.
        const QString hostName = QStringLiteral("trelvio-test-cgeo-%1").arg(QCoreApplication::applicationPid());
        // The fourth argument is the host's socket name; the window is rebuilt afterwards so it is
        // created in plug-in mode.
        StartCgeoPluginMode(QStringLiteral("/opt/C-GEO/Wtyczki/trelvio"),
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), hostName});
        restart();
        QCOMPARE(toolButton("SpeedButton2")->text(), u("Współrzędne do tabeli"));
        QCOMPARE(toolButton("SpeedButton3")->text(), QStringLiteral("Zapisz raport"));
        QVERIFY(toolButton("SpeedButton3")->toolTip().isEmpty());
        // Saving beside the raw file, so the menu save further down has a known path.
        QTest::mouseClick(option<QRadioButton>("RadioButtonTxtSaveDef"), Qt::LeftButton);
        QVERIFY(openAndWait(raw_));
        // After a generation both buttons work and keep their plug-in captions.
        QVERIFY(toolButton("SpeedButton3")->isEnabled());
        QCOMPARE(toolButton("SpeedButton2")->text(), u("Współrzędne do tabeli"));

        {
            FakeCgeoHost host(hostName);
            QVERIFY(host.server.isListening());
            // In plug-in mode this button sends the points to the host instead of saving.
            QTest::mouseClick(toolButton("SpeedButton2"), Qt::LeftButton);
            // The points of the fixture, in file order: number, code, N, E, elevation. A4 follows an
            // antenna height of 99 (unknown): it has no height, sent as an empty field.
            const QByteArray zero(1, '\0');
            // Each point is one frame with dwData 0: a "!", tab-separated fields and a terminating
            // NUL byte.
            const QByteArray points = Frame(0, "!A1\tpole\t5790100.12340\t7456700.56780\t105.10000" + zero)
                                      + Frame(0, "!A&2\t\t5790110.00000\t7456710.00000\t105.20000" + zero)
                                      + Frame(0, "!A3\t\t5790120.00000\t7456720.00000\t105.30000" + zero)
                                      + Frame(0, "!A4\t\t5790130.00000\t7456730.00000\t" + zero);
            // QTRY_COMPARE keeps processing events until the host has read everything or the
            // timeout passes.
            QTRY_COMPARE(host.received, points);
            host.received.clear();

            // This button sends the report as one frame instead of saving it.
            QTest::mouseClick(toolButton("SpeedButton3"), Qt::LeftButton);
            // The text report as one HTML paragraph: escaped (the point A&2), line ends become
            // <br>, spaces &nbsp;.
            QString body = memo()->toPlainText().toHtmlEscaped();
            QVERIFY(body.contains(QStringLiteral("A&amp;2")));
            // Escaping comes first, so the <br> and &nbsp; added here are not escaped again; a
            // final <br> closes the last line.
            body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            body = body + QStringLiteral("<br>");
            // Spaces are replaced last, after the markup is in place; the spaces in the font tag
            // are added later and stay spaces.
            body.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
            const QString text = QStringLiteral("Raport z pomiaru GNSS\t<html><head></head><body><p><font "
                                                "color=\"#000000\" size=\"6pt\" face=\"Courier New\">")
                                 + body + QStringLiteral("</font></p></body></html>");
            // The report's UTF-16 code units as they lie in memory, two bytes each, followed by a
            // two-byte NUL.
            QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            utf16.append("\0\0", 2);
            // Frame 5 carries the text: its size is the payload plus the 8-byte header.
            QTRY_COMPARE(host.received.size(), utf16.size() + 8);
            QCOMPARE(host.received, Frame(5, utf16));
            QVERIFY(messages_.isEmpty());
        }

        // The menu item still saves the report file; only the tool button hands over.
        window_->action(QStringLiteral("ZapiszplikTXT1"))->trigger();
        QCOMPARE(controller_->reportFilePath(), dir_->filePath(QStringLiteral("job.txt")));

        // No host listening: a message naming it, the report stays on screen.
        const QString shown = memo()->toPlainText();
        // The host was destroyed at the end of the block above, so both sends fail.
        QTest::mouseClick(toolButton("SpeedButton2"), Qt::LeftButton);
        QTest::mouseClick(toolButton("SpeedButton3"), Qt::LeftButton);
        // One message per failed send, the first naming the host.
        QCOMPARE(messages_.size(), 2);
        QVERIFY2(messages_.first().contains(hostName), qPrintable(messages_.first()));
        QCOMPARE(memo()->toPlainText(), shown);
        QVERIFY(!memo()->isHidden());
    }

    void cloudOpensRawFile()
    {
        QFile fixture(raw_);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // The download is served with LF line ends, whatever the fixture on disk uses.
        const QByteArray rawContent = fixture.readAll().replace("\r\n", "\n");
        bool serverFails = false;
        // The fake server gives a token and a file list from info.php and the fixture from
        // download.php; with serverFails set every request gets status 500.
        testnet::FakeHttpServer server([&](const testnet::HttpRequest& r) {
            testnet::HttpAnswer a;
            if (serverFails)
                a.status = 500;
            else if (r.path == "/cloud/info.php")
                a.body = "user=1|token=tk42|files=!!!_shared_report_raw";
            else if (r.path == "/cloud/download.php")
                a.body = rawContent;
            return a;
        });
        QVERIFY(server.listening());
        // The client reads the server address and its key from the settings file.
        IniWriteString(QStringLiteral("Cloud"), QStringLiteral("ServerAddress"), server.baseUrl());
        IniWriteString(QStringLiteral("Cloud"), QStringLiteral("ClientKey"), QStringLiteral("key-1"));

        QAction* item = window_->action(QStringLiteral("MenuItemOpenRawFileFromCloud"));
        QVERIFY(item->isEnabled());
        item->trigger();
        // The item stays disabled while a cloud command runs.
        QVERIFY(!item->isEnabled());   // one command at a time
        // The download is written to a file named CloudData.raw and opened from there.
        QTRY_VERIFY(controller_->rawFilePath().endsWith(QStringLiteral("/CloudData.raw")));
        QTRY_VERIFY(item->isEnabled());
        QVERIFY(controller_->waitForGeneration());
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("5790100.123")));
        QCOMPARE(int(server.requests.size()), 2);
        QCOMPARE(server.requests[0].path, QByteArray("/cloud/info.php"));
        QCOMPARE(server.requests[1].path, QByteArray("/cloud/download.php"));
        // The token from the info answer is sent with the download request.
        QVERIFY(server.requests[1].body.contains("tk42"));
        QVERIFY(messages_.isEmpty());
        // A transient download is not a file to reopen later.
        QVERIFY(window_->recentFiles().isEmpty());

        // A failing server: a message naming the request, the report stays, the item is free again.
        serverFails = true;
        const QString shown = memo()->toPlainText();
        // A failing info request stops the command before any download.
        item->trigger();
        QTRY_COMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().contains(QStringLiteral("info.php")), qPrintable(messages_.first()));
        QTRY_VERIFY(item->isEnabled());
        QCOMPARE(memo()->toPlainText(), shown);
    }

    void printTextReport()
    {
        QDialog* shown = nullptr;
        int htmlPages = -1;   // pages of the HTML view's preview, seen while it is open
        QString htmlTitle;
        // Replaces the modal run of a dialog: it shows it, lets it lay out, reads the HTML
        // preview's page count and document name, then hides it, so no dialog blocks the test.
        window_->setDialogRunner([&](QDialog& d) {
            shown = &d;
            d.show();
            QCoreApplication::processEvents();
            if (auto* html = qobject_cast<QPrintPreviewDialog*>(&d)) {
                htmlPages = html->findChild<QPrintPreviewWidget*>()->pageCount();
                htmlTitle = html->printer()->docName();
            }
            d.hide();
        });
        QVERIFY(openAndWait(raw_));
        window_->action(QStringLiteral("Drukuj1"))->trigger();
        TPrintPreviewFrm* preview = window_->printPreview();
        QVERIFY(preview);
        // The text report uses the window's own preview, not the HTML preview dialog.
        QCOMPARE(shown, static_cast<QDialog*>(preview));
        const int pages = preview->PageCount();
        QVERIFY(pages > 0);
        // The document name is the raw file's name without its extension.
        QCOMPARE(preview->Printer().docName(), QStringLiteral("job"));

        // Reused, and the lines are those of the view at print time (text appended later too).
        for (int i = 0; i < 300; ++i)
            memo()->appendPlainText(QStringLiteral("dopisana linia %1").arg(i));
        window_->action(QStringLiteral("Drukuj1"))->trigger();
        // The same preview object serves the second print.
        QCOMPARE(window_->printPreview(), preview);
        QVERIFY2(preview->PageCount() > pages, qPrintable(QString::number(preview->PageCount())));

        // The HTML report goes to the HTML view's own document.
        QTest::mouseClick(option<QRadioButton>("RadioButtonHtmlMode"), Qt::LeftButton);
        pressOk();
        window_->action(QStringLiteral("Drukuj1"))->trigger();
        // In HTML mode the page count comes from the preview dialog the runner saw.
        QVERIFY2(htmlPages >= 1, qPrintable(QString::number(htmlPages)));
        QCOMPARE(htmlTitle, QStringLiteral("job"));
    }

    void recentFilesMenu()
    {
        QStringList copies;
        // Seven copies of the fixture, job1.rw5 to job7.rw5.
        for (int i = 1; i <= 7; ++i) {
            copies << dir_->filePath(QStringLiteral("job%1.rw5").arg(i));
            QVERIFY(QFile::copy(raw_, copies.last()));
        }
        QVERIFY(openAndWait(copies[0]));
        QVERIFY(openAndWait(copies[1]));
        // Opening a listed file again moves it to the top without a second entry.
        QVERIFY(openAndWait(copies[0]));   // moves to the top, no second entry
        QCOMPARE(window_->recentFiles(), (QStringList{copies[0], copies[1]}));
        // A file that cannot be opened is not added.
        QVERIFY(!controller_->openRawFile(dir_->filePath(QStringLiteral("missing.rw5"))));
        QCOMPARE(window_->recentFiles(), (QStringList{copies[0], copies[1]}));

        // Kept in the settings file: a new run lists them in its File menu.
        restart();
        window_->updateFileMenu();
        QMenu* recent = window_->menu(QStringLiteral("MenuItemRecentFiles"));
        QVERIFY(recent->menuAction()->isEnabled());
        QCOMPARE(recent->actions().size(), 2);
        // Each entry is captioned with a numbered accelerator and the file name; the full path is
        // its tooltip.
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 job1.rw5"));
        QCOMPARE(recent->actions()[1]->toolTip(), copies[1]);
        // Triggering an entry opens its file, which becomes the top of the list.
        recent->actions()[1]->trigger();
        QVERIFY(controller_->waitForGeneration());
        QCOMPARE(controller_->rawFilePath(), copies[1]);
        QVERIFY(memo()->toPlainText().contains(QStringLiteral("5790100.123")));
        QCOMPARE(window_->recentFiles().first(), copies[1]);

        // A file that is gone is dropped, from the menu and the settings file.
        QVERIFY(QFile::remove(copies[0]));
        restart();
        window_->updateFileMenu();
        QCOMPARE(window_->menu(QStringLiteral("MenuItemRecentFiles"))->actions().size(), 1);
        QCOMPARE(IniReadString(QStringLiteral("RecentFiles"), QStringLiteral("File2"), QString()), QString());

        // The last six only, newest first.
        for (int i = 1; i < 7; ++i)
            QVERIFY(openAndWait(copies[i]));
        const QStringList expected{copies[6], copies[5], copies[4], copies[3], copies[2], copies[1]};
        QCOMPARE(window_->recentFiles(), expected);
        // The list comes back unchanged after a new run.
        restart();
        QCOMPARE(window_->recentFiles(), expected);
    }

    void updateCheckAnswers()
    {
        testnet::RecordingPrompts prompts;
        // Questions and messages from the update check go to this recorder; the guard below clears
        // it again on every exit.
        SetPrompts(&prompts);
        struct RestorePrompts {
            ~RestorePrompts() { SetPrompts(nullptr); }
        } restorePrompts;
        // The running version as the title gives it: "Trelvio 0.1.0" reads as 0.1.
        const QString title = WorkflowController::applicationTitle();
        // The version is the text after the first space, cut to two dot-separated parts: "Name
        // 2.5.1" gives "2.5".
        const QString current = title.section(QLatin1Char(' '), 1).section(QLatin1Char('.'), 0, 1);
        bool published = true;
        // While published is set, only the English file is served: the current version, a link
        // line and an empty line; every other path gets 404.
        testnet::FakeHttpServer server([&](const testnet::HttpRequest& r) {
            testnet::HttpAnswer a;
            // Only the English file exists: the Polish name is tried first, then it.
            if (published && r.path == "/download/upd/oqnhlca3.English.upd")
                a.body = current.toLatin1() + "\r\nhttp://127.0.0.1/info\r\n\r\n";
            else
                a.status = 404;
            return a;
        });
        QVERIFY(server.listening());
        IniWriteString(QStringLiteral("Update"), QStringLiteral("DownloadAddress"), server.baseUrl());

        QAction* item = window_->action(QStringLiteral("Sprawdaktualizacje1"));
        item->trigger();
        // The item is disabled while the check runs.
        QVERIFY(!item->isEnabled());
        QTRY_COMPARE(prompts.shown.size(), 1);
        // The served version equals the running one, so the check reports that the newest version
        // is installed.
        QCOMPARE(prompts.shown.first(), u("Masz zainstalowaną najnowszą wersję programu."));
        QTRY_VERIFY(item->isEnabled());
        // Two requests: the Polish file, which gets 404, then the English one.
        QCOMPARE(int(server.requests.size()), 2);
        QCOMPARE(server.requests[0].path, QByteArray("/download/upd/oqnhlca3.Polski.upd"));

        // No version file at all: the error box.
        published = false;
        item->trigger();
        QTRY_COMPARE(messages_.size(), 1);
        QCOMPARE(messages_.first(), u("Nie mogę połączyć się z serwerem"));
        QTRY_VERIFY(item->isEnabled());
    }
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(AppTest)
#include "app_test.moc"
