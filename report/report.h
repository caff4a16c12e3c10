#pragma once
// The report document: raw lines in, report lines and side collections out, shaped by the
// template. Section handlers append through the line builders declared here.

#include "common/options.h"
#include "common/raw_lines.h"
#include "report/report_lines.h"
#include "input/geo_table.h"
#include "report/generation_context.h"
#include "report/sketch.h"
#include "report/line_account.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace trelvio {

class AntennaHeightTable;

// One measured or computed point of the report. h = 1e20: no height.
struct tsppoint {
    QString nr;
    QString kod;
    double x = 0;
    double y = 0;
    double h = 1e20;
    double mp = 0;
    double mh = 0;
};

// The quality figures of one reported GNSS point, as the report filter and quality control
// test them. A figure the point's row leaves empty has no value and is not tested.
struct QualityRow {
    QString name;
    std::optional<double> pdop;
    std::optional<double> rms2d;        // horizontal precision
    std::optional<double> rms1d;        // vertical precision
    std::optional<double> satellites;
    int reportLine = 0;                 // report lines present right after the point's row was added
};

// One base station of the Winkalk base list: its name and grid position as the list writes
// them (rounded to the millimetre).
struct WinkalkBase {
    QString name;
    double x = 0;   // northing
    double y = 0;   // easting
};

constexpr double kNoValue = 1e20;
// Values up to 1e19 count as real coordinates.
inline bool HasValue(double v) { return v <= 1e19 && v >= -1e19; }

// Table state: which report table the last header line opened.
enum TableMode : int {
    ModeNone = 0,
    ModeGnssPoints = 1,
    ModeCalibration = 2,   // also total-station side shots
    ModeAdjusted = 3,
    ModeIntersected = 4,
    ModeCorrectionSource = 5,
    ModeGnssOffset = 6,
    ModeRectOffsets = 7,
    ModeLineIntersection = 8
};

struct BodyState;

class TZidUduReport {
public:
    TZidUduReport();
    ~TZidUduReport();
    TZidUduReport(const TZidUduReport&) = delete;
    TZidUduReport& operator=(const TZidUduReport&) = delete;

    int mode = ModeNone;
    RawLines RawFileSL;
    bool HtmlMode = false;
    QString PointsFilePath;
    ReportLines ReportSL;
    QStringList MemoWinkalk;
    QStringList MemoWinkalkBP;
    QStringList MemoQuality;
    // The same points as MemoQuality, one typed row each, in the same order.
    std::vector<QualityRow> QualityRows;
    // The bases of MemoWinkalkBP, one per line, for readers that need the values.
    std::vector<WinkalkBase> WinkalkBases;
    QStringList MemoCP;
    QStringList MemoBP;
    QStringList MemoAC;
    QStringList MemoReportTemplate;
    std::vector<tsppoint> sppointlist;
    TGeoTable StoredPointsTable;
    QString RecognizedCS;
    QString locfp;
    int rplineoffset = 0;

    // What the plan-view sketch draws, collected during the walk of the last body.
    SketchData Sketch;
    // Where a text report's sketch file goes (empty: beside the raw file, named after it); a
    // "$SKETCH" line of a text report leaves the file's lines and path for the caller to write.
    QString SketchPath;
    QString SketchFile;
    QStringList SketchSvgLines;
    // Companion files the last generation read (".crd", ".sys", ".inf", ".loc"), for the seal.
    QStringList InputFilesRead;
    void NoteInputFile(const QString& path)
    {
        if (!InputFilesRead.contains(path))
            InputFilesRead.append(path);
    }

    // The options every generation reads (the options window's controls).
    ReportOptions Options;
    // Antenna-height correction rows (height, from point, to point) read by every generation;
    // empty when no correction is set.
    struct AntennaCorrection {
        QString height;
        QString fromPoint;
        QString toPoint;
    };
    std::vector<AntennaCorrection> AntennaCorrections;

    // The file, precisions, filter, prompts and coordinate slots this report generates with.
    GenerationContext Context;
    // What the last body did with each raw line; kept while Context.AccountLines or the
    // line summary option is on.
    LineAccount Lines;

    // Regenerates the document from RawFileSL. Never throws: a failure (an unreadable companion
    // file, a missing catalogue) comes back as a status naming the file, and the document of
    // the previous generation stays as it was.
    GenerationStatus GenerateReport();

    // Line operations.
    void RpAddLine(const QString& s);
    void RpAddEmptyLine();
    void RpFinishTable();
    // A table is open in every state but none and the correction-source lines, which print
    // no table: closing one there would leave a stray "</table>".
    bool tableOpen() const { return mode != ModeNone && mode != ModeCorrectionSource; }

    // Line and cell builders, in the current output style.
    QString RpTableBegin() const;
    QString RpTableEnd() const;
    QString RpRow(const QString& s) const;
    QString RpBold(const QString& s) const;
    QString RpCell(const QString& s, int w) const;
    // RpCell(s, w) appended to row: a point row of a big job is built without a string per cell.
    void RpAppendCell(QString& row, QStringView s, int w) const;
    void RpAppendCell(QString& row, QLatin1StringView s, int w) const;
    // The cell of value rounded to decimals (the text of FormatFixed), appended to row.
    void RpAppendFixedCell(QString& row, double value, int decimals, int w) const;
    // The same for a number text; an empty text gives an empty cell.
    void RpAppendNumberCell(QString& row, const QString& text, int decimals, int w) const;
    // RpCellText(s, w) appended to row.
    void RpAppendCellText(QString& row, const QString& s, int w) const;
    // Cell of text that comes from the raw file: escaped in HTML style.
    QString RpCellText(const QString& s, int w) const;
    // Text from the raw file placed on a label line or title: escaped in HTML style.
    QString RpText(const QString& s) const;

    QString RpHdrBLH() const;
    QString RpCellsBLH(const QString& lat, const QString& lon, const QString& h) const;
    void RpAppendCellsBLH(QString& row, const QString& lat, const QString& lon, const QString& h) const;
    // The same from angles already read (in degrees; none for an empty angle).
    void RpAppendCellsBLH(QString& row, std::optional<double> lat, std::optional<double> lon, const QString& h) const;
    QString RpHdrXYZ() const;
    QString RpCellsXYZ(const QString& x, const QString& y, const QString& z) const;
    QString RpHdrDXYZ() const;
    QString RpCellsDXYZ(const QString& dx, const QString& dy, const QString& dz) const;
    QString RpHdrGrid() const;
    QString RpCellsGrid(const QString& x, const QString& y, const QString& h) const;
    QString RpHdrErrors() const;
    QString RpHdrQuality() const;

    // Label line " label: value" added with RpAddLine.
    void RpAddLabel(const QString& label, const QString& value);

    // Records the quality figures of the GNSS point row just added (texts as the row shows
    // them, empty: none) as a typed row and as its MemoQuality line.
    void AddQualityRow(const QString& name, const QString& pdop, const QString& rms2d, const QString& rms1d,
                       const QString& satellites);

    // Derived reports and exports that work on the last generation.
    void GenerateAvCoordReport();
    void GenerateCtrlPtReport();

    // Display precisions of the current generation.
    int PrecXY() const;
    int PrecH() const;
    int PrecBL() const;

private:
    struct Document;
    void swapDocument(Document& d);
    Document takeDocument();
    void restoreDocument(Document&& previous);
    void generateAll();
    void generateBody();
    void finalPasses();
    QStringList sketchLines();
    void insertHtmlHead();
    void addLineSummary();
    // Sizes the per-point collections; the count of GNSS point records.
    qsizetype reservePointRows();
    QString correctionStreamName_;   // from the last body, for "$EUPOS_INFO" and "$RT?"
    // The "Nr" caption while a generation runs (HTML cells compare every cell text with it);
    // null outside one.
    QString nrCaption_;
    friend struct BodyAccess;
public:
    // Set by the job-setup section during the walk; read by the final passes.
    void SetCorrectionStreamName(const QString& name) { correctionStreamName_ = name; }
    const QString& CorrectionStreamName() const { return correctionStreamName_; }
};

// Marks a raw line in the account; nothing while no account is kept.
inline void MarkLine(TZidUduReport& report, int index, LineClass cls, LineReason reason, const QString& name = {})
{
    if (report.Lines.active)
        report.Lines.Mark(index, cls, reason, name);
}
// The same for the line the walk is dispatching.
inline void MarkCurrentLine(TZidUduReport& report, LineClass cls, LineReason reason, const QString& name = {})
{
    if (report.Lines.active)
        report.Lines.Mark(report.Lines.current, cls, reason, name);
}

// What opening a raw file and generating its report sets before the generation: the report's
// context (raw path, CSV input, display precisions), raw lines, output style and template,
// taken from report.Options. A different path forgets the localization file.
void PrepareGeneration(TZidUduReport& report, const QString& rawPath, const RawLines& rawLines,
                       bool csvInput);

// Degrees from an RW5 angle text DDD.MMSSsss.
long double DmsTextToDeg(const QString& text);
// Rounded to decimals (ties to even), "." separator, padded to width; empty stays empty.
QString ReformatNumber(const QString& text, int width, int decimals);

} // namespace trelvio
