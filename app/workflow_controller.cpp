#include "app/workflow_controller.h"

#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "export/kml_export.h"
#include "export/points_export.h"
#include "export/winkalk_export.h"
#include "input/raw_input.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <exception>
#include <utility>

namespace trelvio {

WorkflowController::WorkflowController(QObject* parent) : QObject(parent) {}

QString WorkflowController::applicationTitle()
{
    return QStringLiteral("Trelvio ") + QStringLiteral(TRELVIO_VERSION);
}

QString WorkflowController::rawFilePath() const { return Workflow().RawFilePath; }
QString WorkflowController::reportFilePath() const { return Workflow().ReportFilePath; }

bool WorkflowController::openRawFile(const QString& path)
{
    WorkflowState& w = Workflow();
    if (path != w.RawFilePath)
        report_.locfp.clear();   // the new file's localization file is looked up afresh
    w.RawFilePath = path;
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
    w.CsvInput = input.csvInput;
    report_.RawFileSL = input.lines;
    return generateAndShow();
}

bool WorkflowController::generateAndShow()
{
    Q_EMIT generationStarted();
    Workflow().ReportFilePath.clear();
    QString error;
    if (!runGeneration(&error)) {
        Q_EMIT failed(error);
        return false;
    }
    reportLines_ = report_.ReportSL;
    hasReport_ = true;
    findPosition_ = 0;
    Q_EMIT reportReady();
    return true;
}

bool WorkflowController::runGeneration(QString* error)
{
    const WorkflowState& w = Workflow();
    PrepareGeneration(report_, w.RawFilePath, report_.RawFileSL, w.CsvInput);
    // Each generation sets the filter anew: only a filtered reload leaves points out.
    report_.AntennaCorrections = antennaCorrections_;
    report_.Context.Filter = std::exchange(nextFilter_, QualityFilter{});
    const GenerationStatus status = report_.GenerateReport();
    if (!status)
        *error = TranslateMsg("msgGenerationFailed", "Nie udało się utworzyć raportu z pliku %1: %2")
                     .arg(w.RawFilePath, status.message);
    return status.ok;
}

bool WorkflowController::reloadRawFile()
{
    const QString path = Workflow().RawFilePath;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return generateAndShow();
}

bool WorkflowController::reloadRawFileFiltered(const QualityFilter& filter)
{
    nextFilter_ = filter;
    // The generation takes the filter; a file that is gone leaves it unused.
    const bool ok = reloadRawFile();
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
    w.ReportFilePath = path;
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

QString WorkflowController::writeHtmlView(const QStringList& lines)
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QStringLiteral("TrelvioRaport.html");
    QString error;
    if (!WriteTextLines(path, lines, TextEncoding::Windows1250, QStringLiteral("\r\n"), &error)) {
        Q_EMIT failed(error);
        return {};
    }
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

void WorkflowController::setCatalogueFile(const QString& path) { report_.PointsFilePath = path; }

bool WorkflowController::exportMeasuredPoints(const QString& path, int layout, QString* error)
{
    return ExportMeasuredPoints(path, report_.sppointlist, layout, report_.Options.SpinEditPrecXY,
                                report_.Options.SpinEditPrecH, error);
}

bool WorkflowController::exportBaseStations(const QString& path, QString* error)
{
    return ExportBaseStations(report_, path, error);
}

bool WorkflowController::exportWinkalkVectors(const QString& path, QString* error)
{
    return ExportWinkalkVectors(report_, path, error);
}

QString WorkflowController::exportKmlToTemp(QString* error)
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QStringLiteral("Trelvio_")
                         + QString::number(QRandomGenerator::global()->bounded(100001)) + QStringLiteral(".kml");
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

bool WorkflowController::hasRecognizedSystem() const
{
    return !report_.RecognizedCS.isEmpty() && report_.RecognizedCS != QLatin1String("*");
}

} // namespace trelvio
