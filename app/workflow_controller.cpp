/*
 * Runs report generation on one worker thread at a time and hands finished results to the window.
 * openRawFile loads the input, and generateAndShow and request queue a generation. start copies
 * the controller's settings into report_ and launches the worker. workerDone runs on the
 * controller's thread and either starts the newest pending request or moves the prepared lines and
 * views into the shown state and emits the outcome. The worker writes report_, status_ and the
 * prepared fields while it runs, so the exports and queries check busy first. control_ carries the
 * cancel flag and the line counters that both threads read.
 */
#include "app/workflow_controller.h"

#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "export/kml_export.h"
#include "export/points_export.h"
#include "export/winkalk_export.h"
#include "input/raw_input.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QRandomGenerator>

#include <exception>
#include <future>
#include <utility>

namespace trelvio {

WorkflowController::WorkflowController(QObject* parent) : QObject(parent)
{
    options_ = report_.Options;
    // While the worker runs, progress is polled every 100 ms from control_'s counters.
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this,
            [this] { Q_EMIT generationProgress(linesWalked(), linesTotal()); });
}

WorkflowController::~WorkflowController()
{
    if (worker_) {
        // The worker's lambda uses this, so the worker is cancelled and joined before the members
        // go.
        control_.cancel = true;
        worker_->wait();
        delete worker_;
    }
}

QString WorkflowController::applicationTitle()
{
    return QStringLiteral("Trelvio ") + QStringLiteral(TRELVIO_VERSION);
}

QString WorkflowController::rawFilePath() const { return Workflow().RawFilePath; }
QString WorkflowController::reportFilePath() const { return Workflow().ReportFilePath; }

bool WorkflowController::openRawFile(const QString& path)
{
    WorkflowState& w = Workflow();
    w.RawFilePath = path;
    // A newly opened file has no saved report yet.
    w.ReportFilePath.clear();
    Q_EMIT captionChanged(QFileInfo(path).fileName() + QStringLiteral(" - ") + applicationTitle());

    RawInput input;
    if (!LoadRawInput(path, input)) {
        Q_EMIT failed(input.error.isEmpty()
                          ? TranslateMsg("msgCannotRead", "Nie można odczytać pliku %1").arg(path)
                          : input.error);
        return false;
    }
    if (!input.warning.isEmpty())
        WriteLog(input.warning);
    csvInput_ = input.csvInput;
    source_ = {};
    source_.csvInput = input.csvInput;
    // Without a conversion, the input lines are the file's lines. A converted input keeps the
    // file's own text plus the maps from the converted lines back to it.
    if (input.sourceLines.empty()) {
        source_.fileLines = input.lines;
    } else {
        ReadTextLines(path, source_.fileLines);
        source_.sourceLines = std::move(input.sourceLines);
        source_.unconvertedLines = std::move(input.unconvertedLines);
    }
    rawLines_ = std::move(input.lines);
    // A loaded file returns true; a generation that fails later is reported through failed.
    return generateAndShow();
}

bool WorkflowController::generateAndShow()
{
    Workflow().ReportFilePath.clear();
    // The filter of a filtered reload goes with this request only.
    request({Workflow().RawFilePath, rawLines_, csvInput_, std::exchange(nextFilter_, QualityFilter{}),
             source_});
    return true;
}

void WorkflowController::request(Request r)
{
    if (!worker_) {
        start(std::move(r));
        return;
    }
    // The running generation is of no use any more: the newest request runs once it has stopped.
    control_.cancel = true;
    // Only one request waits: a later one replaces any earlier pending one.
    pending_ = true;
    pendingRequest_ = std::move(r);
}

void WorkflowController::start(Request r)
{
    Q_EMIT generationStarted();
    // The settings are copied in before PrepareGeneration, which sees them.
    report_.Options = options_;
    report_.PointsFilePath = catalogue_;
    report_.AntennaCorrections = antennaCorrections_;
    report_.Context.Prompts = prompts_;
    report_.Context.Control = &control_;
    // The line account costs little beside the walk, and the window asks for it at any time.
    report_.Context.AccountLines = true;
    PrepareGeneration(report_, r.rawPath, r.rawLines, r.csvInput);
    report_.Context.Filter = r.filter;
    // Reset only once the previous worker has gone, so its cancel cannot stop this run.
    control_.cancel = false;
    control_.linesWalked = 0;
    control_.linesTotal = 0;
    generatingPath_ = r.rawPath;
    runningSource_ = std::move(r.source);
    // The file and views of a large report take seconds to make: the worker makes them right
    // after the report, so the window only has to show them.
    viewFileLines_.clear();
    preparedViewFile_.clear();
    preparedLines_.clear();
    preparedViews_.reset();
    // The view file is written only in HTML view mode and only when a temp folder exists.
    const QString viewFile = options_.RadioButtonHtmlMode ? htmlViewPath() : QString();
    worker_ = QThread::create([this, viewFile, gui = thread(), metrics = pageMetrics_] {
        status_ = report_.GenerateReport();
        generatedAt_ = std::chrono::steady_clock::now();
        // Failed or cancelled runs leave the prepared fields as they were cleared above.
        if (!status_ || status_.cancelled)
            return;
        // The report's lines as the window holds them, decoded once here, off the window's thread.
        preparedLines_ = report_.ReportSL.toStringList();
        // The view's file is written while the views are prepared.
        std::future<bool> written;
        // viewFile is captured by reference. The future is waited on below, or by its destructor,
        // so the write ends before the lambda returns.
        if (report_.HtmlMode && !viewFile.isEmpty())
            written = std::async(std::launch::async, [this, &viewFile] {
                return WriteTextLines(viewFile, preparedLines_, TextEncoding::Windows1250, QStringLiteral("\r\n"));
            });
        preparedViews_ = PrepareReportViews(preparedLines_, report_.HtmlMode, gui, metrics);
        // Set only after a successful write. It shares data with preparedLines_, so writeHtmlView
        // can tell these lines are already on disk.
        if (written.valid() && written.get())
            preparedViewFile_ = preparedLines_;
    });
    worker_->setObjectName(QStringLiteral("ReportGeneration"));
    connect(worker_, &QThread::finished, this, &WorkflowController::workerDone);
    worker_->start();
    progressTimer_.start();
}

void WorkflowController::workerDone()
{
    progressTimer_.stop();
    // finished is emitted from the thread just before it ends; wait lets it end fully before the
    // delete.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (pending_) {
        pending_ = false;
        // A superseded run emits no outcome and no generationFinished; only the last run does.
        start(std::move(pendingRequest_));
        return;
    }
    if (status_.cancelled) {
        lastOutcome_ = Outcome::Cancelled;
        Q_EMIT generationCancelled();
    } else if (!status_) {
        lastOutcome_ = Outcome::Failed;
        Q_EMIT failed(TranslateMsg("msgGenerationFailed", "Nie udało się utworzyć raportu z pliku %1: %2")
                          .arg(generatingPath_, status_.message));
    } else {
        lastOutcome_ = Outcome::Ready;
        reportLines_ = std::move(preparedLines_);
        shownHtml_ = report_.HtmlMode;
        hasReport_ = true;
        findPosition_ = 0;
        shownSource_ = std::move(runningSource_);
        viewFileLines_ = std::move(preparedViewFile_);
        shownViews_ = std::move(preparedViews_);
        Q_EMIT reportReady();
    }
    Q_EMIT generationFinished();
}

void WorkflowController::cancelGeneration()
{
    // The pending request goes first, so workerDone does not start it after the cancel.
    pending_ = false;
    pendingRequest_ = {};
    if (worker_)
        control_.cancel = true;
}

int WorkflowController::linesWalked() const { return control_.linesWalked.load(std::memory_order_relaxed); }
int WorkflowController::linesTotal() const { return control_.linesTotal.load(std::memory_order_relaxed); }

bool WorkflowController::waitForGeneration()
{
    if (worker_) {
        QEventLoop loop;
        connect(this, &WorkflowController::generationFinished, &loop, &QEventLoop::quit);
        // A nested event loop keeps events flowing until the final run finishes. Without a worker,
        // the last outcome is returned at once.
        loop.exec();
    }
    return lastOutcome_ == Outcome::Ready;
}

bool WorkflowController::refusedWhileBusy(QString* error) const
{
    if (!busy())
        return false;
    if (error)
        *error = TranslateMsg("msgBusyGenerating", "Trwa tworzenie raportu; spróbuj ponownie po jego zakończeniu.");
    return true;
}

bool WorkflowController::reloadRawFile()
{
    const QString path = Workflow().RawFilePath;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // Regenerates from the lines openRawFile loaded. The file is only checked to exist, not read
    // again.
    return generateAndShow();
}

bool WorkflowController::reloadRawFileFiltered(const QualityFilter& filter)
{
    nextFilter_ = filter;
    // The generation takes the filter; a file that is gone leaves it unused.
    const bool ok = reloadRawFile();
    // Cleared so the filter cannot apply to a later, unfiltered reload.
    if (!ok)
        nextFilter_ = QualityFilter{};
    return ok;
}

QString WorkflowController::reportPathBesideRaw(bool html) const
{
    return PathNoExt(Workflow().RawFilePath) + (html ? QStringLiteral(".html") : QStringLiteral(".txt"));
}

bool WorkflowController::saveReport(const QString& path, const QStringList& viewLines, bool html)
{
    WorkflowState& w = Workflow();
    // The path is recorded even when the write fails.
    w.ReportFilePath = path;
    // Plain-text reports go out as UTF-8 with LF line ends.
    QString error;
    // The HTML head the engine writes names windows-1250.
    const bool ok = html ? WriteTextLines(path, viewLines, TextEncoding::Windows1250, QStringLiteral("\r\n"), &error)
                         : WriteTextLines(path, viewLines, TextEncoding::Utf8, QStringLiteral("\n"), &error);
    if (!ok) {
        Q_EMIT failed(error);
        return false;
    }
    Q_EMIT reportSaved(path);
    return true;
}

QString WorkflowController::htmlViewPath()
{
    const QString folder = GetTempFolder();
    // The file name is appended to the temp folder as is, with no separator added. An empty temp
    // folder gives no path.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("TrelvioRaport.html");
}

QString WorkflowController::writeHtmlView(const QStringList& lines)
{
    const QString path = htmlViewPath();
    if (path.isEmpty())
        return {};
    // isSharedWith compares shared data, not content, so only the very list the worker wrote
    // counts as already written.
    if (!viewFileLines_.isEmpty() && lines.isSharedWith(viewFileLines_))
        return path;   // the worker wrote these very lines
    // Cleared before writing, so a failed write leaves no record of lines on disk.
    viewFileLines_.clear();
    QString error;
    if (!WriteTextLines(path, lines, TextEncoding::Windows1250, QStringLiteral("\r\n"), &error)) {
        Q_EMIT failed(error);
        return {};
    }
    viewFileLines_ = lines;
    return path;
}

WorkflowController::FindResult WorkflowController::findNext(const QString& fullText, const QString& what,
                                                            bool matchCase)
{
    FindResult r;
    const bool next = findPosition_ != 0;
    // 1-based positions, as the search has always counted them.
    const int from = next ? int(what.size()) + findPosition_ : 1;
    const QString searched = fullText.mid(from - 1);
    const qsizetype p = searched.indexOf(what, 0, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (what.isEmpty() || p < 0) {
        // Reset, so the next search starts again from the beginning.
        findPosition_ = 0;
        r.message = (next ? TranslateMsg("msgFindNoMore", "Nie znaleziono więcej wystąpień tekstu ")
                          : TranslateMsg("msgFindNone", "Nie znaleziono tekstu "))
                    + QLatin1Char('"') + what + QLatin1Char('"');
        return r;
    }
    findPosition_ = from + int(p);
    r.found = true;
    r.start = findPosition_ - 1;
    r.length = int(what.size());
    return r;
}

bool WorkflowController::exportMeasuredPoints(const QString& path, int layout, QString* error)
{
    if (refusedWhileBusy(error))
        return false;
    return ExportMeasuredPoints(path, report_.sppointlist, layout, report_.Options.SpinEditPrecXY,
                                report_.Options.SpinEditPrecH, error);
}

bool WorkflowController::exportBaseStations(const QString& path, QString* error)
{
    if (refusedWhileBusy(error))
        return false;
    return ExportBaseStations(report_, path, error);
}

bool WorkflowController::exportWinkalkVectors(const QString& path, QString* error)
{
    if (refusedWhileBusy(error))
        return false;
    return ExportWinkalkVectors(report_, path, error);
}

QString WorkflowController::exportKmlToTemp(QString* error)
{
    if (refusedWhileBusy(error))
        return {};
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return {};
    // The number is drawn from 0 to 100000 inclusive.
    const QString path = folder + QStringLiteral("Trelvio_")
                         + QString::number(QRandomGenerator::global()->bounded(100001)) + QStringLiteral(".kml");
    // An exception from ExportKML becomes the error text and an empty path.
    try {
        if (!ExportKML(report_, path, error))
            return {};
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        return {};
    }
    RegisterTempFile(path, 0);
    return path;
}

std::vector<LineAccountRow> WorkflowController::lineAccountRows() const
{
    // Empty while a generation runs and before the first report.
    if (busy() || !hasReport_)
        return {};
    // The file's lines a conversion took nothing from.
    const std::vector<LineAccountRow> extra =
        UnconvertedLineRows(shownSource_.unconvertedLines, shownSource_.fileLines, shownSource_.csvInput);
    // shownSource_ belongs to the report on display, not to a run in progress.
    return LineAccountRows(report_, shownSource_.sourceLines, extra);
}

bool WorkflowController::hasRecognizedSystem() const
{
    // "*" counts as no recognized system.
    return !busy() && !report_.RecognizedCS.isEmpty() && report_.RecognizedCS != QLatin1String("*");
}

} // namespace trelvio
