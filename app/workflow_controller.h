#pragma once
// The report workflow of the desktop program: the one open raw file, its report, saving,
// finding, and the commands that work on the last generation. No widgets: the windows drive it
// and listen to its signals, and tests run it without a screen.
//
// Every call into the engine for a generation happens in runGeneration(), so that moving the
// generation onto a worker thread, or onto a status-returning engine call, changes one place.

#include "report/report.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

class WorkflowController : public QObject {
    Q_OBJECT
public:
    explicit WorkflowController(QObject* parent = nullptr);

    TZidUduReport& report() { return report_; }
    const TZidUduReport& report() const { return report_; }
    ReportOptions& options() { return report_.Options; }

    QString rawFilePath() const;
    QString reportFilePath() const;
    bool hasReport() const { return hasReport_; }
    // The report as the last successful generation left it (HTML source in HTML style).
    const QStringList& reportLines() const { return reportLines_; }
    bool htmlMode() const { return report_.HtmlMode; }

    // Application title: program name and version; the window caption with a file is
    // "<file name> - <title>".
    static QString applicationTitle();

    // Opens a raw, Landstar CSV or X-PAD file and shows its report. False when the file cannot
    // be read (failed() names it); the path is then current all the same, the raw lines and
    // the report stay those of the previous file.
    bool openRawFile(const QString& path);
    // Regenerates from the raw lines held, with the current options.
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
    void setCatalogueFile(const QString& path);
    QString catalogueFile() const { return report_.PointsFilePath; }

    // Exports of the last generation; false with a message naming the file on failure.
    bool exportMeasuredPoints(const QString& path, int layout, QString* error);
    bool exportBaseStations(const QString& path, QString* error);
    bool exportWinkalkVectors(const QString& path, QString* error);
    // Writes the KML document to a new temporary file; empty when the report's coordinate
    // system cannot be used (nothing written), or when writing failed (error set).
    QString exportKmlToTemp(QString* error);

    // What the Tools menu enables, from the side collections of the last generation.
    bool hasMeasuredPoints() const { return !report_.sppointlist.empty(); }
    bool hasWinkalkVectors() const { return !report_.MemoWinkalk.isEmpty(); }
    bool hasBaseStations() const { return !report_.MemoWinkalkBP.isEmpty(); }
    bool hasQualityList() const { return !report_.MemoQuality.isEmpty(); }
    bool hasRecognizedSystem() const;

Q_SIGNALS:
    void captionChanged(const QString& caption);
    void generationStarted();
    // A generation succeeded: reportLines() holds the new report.
    void reportReady();
    void reportSaved(const QString& path);
    // Something the user must be told, naming the file concerned.
    void failed(const QString& message);

private:
    bool runGeneration(QString* error);

    TZidUduReport report_;
    QStringList reportLines_;
    bool hasReport_ = false;
    int findPosition_ = 0;   // 1-based position of the last match, 0 = start at the top
    std::vector<TZidUduReport::AntennaCorrection> antennaCorrections_;
    QualityFilter nextFilter_;   // used by the next generation only
};

} // namespace trelvio
