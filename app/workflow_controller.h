#pragma once
// The report workflow of the desktop program: the one open raw file, its report, saving,
// finding, and the commands that work on the last generation. No widgets: the windows drive it
// and listen to its signals, and tests run it without a screen.
//
// Generations run on a worker thread, on the report's own context. While one runs the report
// object belongs to that thread: the window keeps showing the last finished document
// (reportLines()), the options and the catalogue file the user sets are kept here and handed
// to the next generation, and a new request cancels the running generation and runs after it.

#include "report/line_account.h"
#include "report/report.h"

#include "app/report_view.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QThread;

#include <chrono>
#include <vector>

namespace trelvio {

class WorkflowController : public QObject {
    Q_OBJECT
public:
    explicit WorkflowController(QObject* parent = nullptr);
    ~WorkflowController() override;

    // The report object; only while no generation runs (!busy()).
    TZidUduReport& report() { return report_; }
    const TZidUduReport& report() const { return report_; }
    // The options the next generation uses.
    ReportOptions& options() { return options_; }

    QString rawFilePath() const;
    QString reportFilePath() const;
    bool hasReport() const { return hasReport_; }
    // The report as the last successful generation left it (HTML source in HTML style).
    const QStringList& reportLines() const { return reportLines_; }
    // The style of the document shown (before any, the style the options choose).
    bool htmlMode() const { return hasReport_ ? shownHtml_ : options_.RadioButtonHtmlMode; }

    // A generation runs on the worker thread.
    bool busy() const { return worker_ != nullptr; }
    // Asks the running generation, and drops the queued one, to stop; the shown report stays.
    void cancelGeneration();
    // Raw lines the running generation has walked, of how many (0 of 0 before its walk).
    int linesWalked() const;
    int linesTotal() const;
    // Runs the event loop until no generation runs or is queued; true when the last one ended
    // with a new report. For callers that need the outcome before going on.
    bool waitForGeneration();
    // Who answers the generation's questions; nullptr: the process's prompts.
    void setPrompts(UserPrompts* prompts) { prompts_ = prompts; }

    // Application title: program name and version; the window caption with a file is
    // "<file name> - <title>".
    static QString applicationTitle();

    // Opens a raw, Landstar CSV or X-PAD file and starts its report (reportReady() tells when
    // it is there). False when the file cannot be read (failed() names it); the path is then
    // current all the same, the raw lines and the report stay those of the previous file.
    bool openRawFile(const QString& path);
    // Starts a generation from the raw lines held, with the current options.
    bool generateAndShow();
    // Regenerates when the current raw file still exists; false otherwise.
    bool reloadRawFile();
    // reloadRawFile with the filter leaving points out of that one generation only.
    bool reloadRawFileFiltered(const QualityFilter& filter);
    // The antenna-height correction table every generation from now on reads.
    void setAntennaCorrections(std::vector<TZidUduReport::AntennaCorrection> rows)
    {
        antennaCorrections_ = std::move(rows);
    }

    // The path SaveReport uses beside the raw file: same folder and name, ".html" or ".txt".
    QString reportPathBesideRaw(bool html) const;
    // Writes the view's lines (HTML source in windows-1250 with CR LF, text in UTF-8) and makes
    // path the saved report. False (failed() with the file name) when it cannot be written.
    bool saveReport(const QString& path, const QStringList& viewLines, bool html);

    // The fixed temporary file the HTML view shows; writes lines into it. Empty on failure.
    QString writeHtmlView(const QStringList& lines);
    // The text views the worker built for the shown report (once; null after).
    std::unique_ptr<PreparedViews> takePreparedViews() { return std::move(shownViews_); }
    // The HTML view's metrics: with them the worker indexes an HTML report's page too.
    void setPageMetrics(std::shared_ptr<const PageMetrics> metrics) { pageMetrics_ = std::move(metrics); }
    // When the shown report's generation ended (before its views were prepared).
    std::chrono::steady_clock::time_point generatedAt() const { return generatedAt_; }

    // Forward search in the text view's full text (lines joined by "\n"). The first search after
    // a miss (or after resetFind) starts at the top, each following one just after the last match.
    struct FindResult {
        bool found = false;
        int start = 0;      // 0-based position of the match in the full text
        int length = 0;
        QString message;    // the "not found" text when nothing was found
    };
    void resetFind() { findPosition_ = 0; }
    FindResult findNext(const QString& fullText, const QString& what, bool matchCase);

    // Catalogue file of the control-points report. Empty detaches.
    void setCatalogueFile(const QString& path) { catalogue_ = path; }
    QString catalogueFile() const { return catalogue_; }

    // Exports of the last generation; false with a message naming the file on failure.
    bool exportMeasuredPoints(const QString& path, int layout, QString* error);
    bool exportBaseStations(const QString& path, QString* error);
    bool exportWinkalkVectors(const QString& path, QString* error);
    // Writes the KML document to a new temporary file; empty when the report's coordinate
    // system cannot be used (nothing written), or when writing failed (error set).
    QString exportKmlToTemp(QString* error);

    // What the Tools menu enables, from the side collections of the last generation; nothing
    // while a generation runs.
    bool hasMeasuredPoints() const { return !busy() && !report_.sppointlist.empty(); }
    bool hasWinkalkVectors() const { return !busy() && !report_.MemoWinkalk.isEmpty(); }
    bool hasBaseStations() const { return !busy() && !report_.MemoWinkalkBP.isEmpty(); }
    bool hasQualityList() const { return !busy() && !report_.MemoQuality.isEmpty(); }
    bool hasRecognizedSystem() const;

    // The account of every raw line of the shown report (every generation keeps one), with the
    // original line numbers of the file; empty while a generation runs or before any report.
    std::vector<LineAccountRow> lineAccountRows() const;
    // The lines of the file the shown report was made from, as the file holds them (before any
    // conversion): what the account's line numbers count.
    const RawLines& shownFileLines() const { return shownSource_.fileLines; }

Q_SIGNALS:
    void captionChanged(const QString& caption);
    void generationStarted();
    // About every tenth of a second while a generation runs.
    void generationProgress(int linesWalked, int linesTotal);
    // A generation succeeded: reportLines() holds the new report.
    void reportReady();
    // The user stopped the generation; the report shown stays.
    void generationCancelled();
    // No generation runs or waits any more (after reportReady, failed or generationCancelled).
    void generationFinished();
    void reportSaved(const QString& path);
    // Something the user must be told, naming the file concerned.
    void failed(const QString& message);

private:
    // The file as it stands and, for converted input, the file's line each raw line came from
    // and the file's lines that gave none.
    struct SourceMap {
        RawLines fileLines;
        std::vector<int> sourceLines;
        std::vector<int> unconvertedLines;
        bool csvInput = false;
    };
    // What one generation is made from, taken when it is asked for.
    struct Request {
        QString rawPath;
        RawLines rawLines;
        bool csvInput = false;
        QualityFilter filter;   // no limits but for a filtered reload
        SourceMap source;
    };
    enum class Outcome { None, Ready, Failed, Cancelled };

    void request(Request r);
    void start(Request r);
    void workerDone();
    static QString htmlViewPath();
    bool refusedWhileBusy(QString* error) const;

    TZidUduReport report_;
    ReportOptions options_;
    QString catalogue_;
    RawLines rawLines_;      // lines of the open file, as read
    SourceMap source_;        // of the open file
    SourceMap runningSource_; // of the running generation
    SourceMap shownSource_;   // of the shown report
    bool csvInput_ = false;
    UserPrompts* prompts_ = nullptr;

    GenerationControl control_;
    QThread* worker_ = nullptr;
    GenerationStatus status_;          // written by the worker, read once it has finished
    std::chrono::steady_clock::time_point generatedAt_;   // likewise
    QString generatingPath_;
    bool pending_ = false;
    Request pendingRequest_;
    QTimer progressTimer_;
    Outcome lastOutcome_ = Outcome::None;

    QStringList reportLines_;
    std::unique_ptr<PreparedViews> preparedViews_;   // written by the worker
    std::unique_ptr<PreparedViews> shownViews_;
    std::shared_ptr<const PageMetrics> pageMetrics_;
    QStringList viewFileLines_;       // what the HTML view's file holds
    QStringList preparedViewFile_;    // written by the worker: lines it put in that file
    QStringList preparedLines_;       // written by the worker: the report's lines, decoded
    bool shownHtml_ = false;
    bool hasReport_ = false;
    int findPosition_ = 0;   // 1-based position of the last match, 0 = start at the top
    std::vector<TZidUduReport::AntennaCorrection> antennaCorrections_;
    QualityFilter nextFilter_;   // used by the next generation only
};

} // namespace trelvio
