/*
 * Turns the calibration records into report tables. A CT record starts a control point and clears
 * the observation fields; the RP that follows adds a row to the summary held in MemoCP and, when a
 * position was observed, prints a measurement row into the report after reading back the point's
 * EP and GQ lines. GR records print adjusted coordinates and overwrite the matching point in
 * sppointlist. CalibrationState carries the point between CT and RP, the summary table's state,
 * the line that bounds the back-reading and a name index into sppointlist. report.mode records
 * which table is open, and FlushCalibrationSummary must run for the held summary to reach
 * ReportSL.
 */
#include "report/calibration.h"

#include "common/language.h"
#include "common/numbers.h"
#include "geodesy/geodesy_calls.h"
#include "report/body_state.h"
#include "report/report.h"

#include <cmath>

namespace trelvio {

namespace {

// Indexes only the points appended since the last call and keeps the first position of each name,
// so a later duplicate name never replaces it.
void ExtendPointIndex(const std::vector<tsppoint>& points, CalibrationState& cal)
{
    const qsizetype count = static_cast<qsizetype>(points.size());
    for (; cal.indexedPoints < count; ++cal.indexedPoints) {
        const QString& nr = points[static_cast<size_t>(cal.indexedPoints)].nr;
        if (!cal.firstPointByName.contains(nr))
            cal.firstPointByName.insert(nr, cal.indexedPoints);
    }
}

// Position of the first point of that name in sppointlist, or -1. Points are only appended
// during the walk; a list that shrank or changed under the index is indexed afresh.
qsizetype FirstPointNamed(const std::vector<tsppoint>& points, CalibrationState& cal, const QString& name)
{
    const qsizetype count = static_cast<qsizetype>(points.size());
    // Pass 0 trusts the index built so far. If the entry it finds no longer holds that name, pass
    // 1 rebuilds the index from scratch. For example, if the index maps "P1" to 3 but points[3].nr
    // now reads "P7", the rebuild finds the real first "P1" or returns -1.
    for (int pass = 0; pass < 2; ++pass) {
        // An index count above the list size means the list shrank, so the index is dropped before
        // it is used.
        if (pass == 1 || cal.indexedPoints > count) {
            cal.firstPointByName.clear();
            cal.indexedPoints = 0;
        }
        ExtendPointIndex(points, cal);
        const auto it = cal.firstPointByName.constFind(name);
        // A name missing from the index returns at once, in either pass.
        if (it == cal.firstPointByName.constEnd())
            return -1;
        if (*it < count && points[static_cast<size_t>(*it)].nr == name)
            return *it;
    }
    return -1;
}

QString HeaderCell(const TZidUduReport& report, const char* key, const char* def, int width)
{
    return report.RpCell(TranslateMsg(key, def), width);
}

// Which position columns the calibration measurement table shows.
bool ShowsBLH(const TZidUduReport& report, const BodyState& state)
{
    const ReportOptions& o = report.Options;
    return o.RadioButtonCoGeo || (!state.job.wgs84Datum && (o.RadioButtonCoCar || o.RadioButtonCoCarD));
}

bool ShowsXYZ(const TZidUduReport& report, const BodyState& state)
{
    const ReportOptions& o = report.Options;
    return (o.RadioButtonCoCar || o.RadioButtonCoCarD) && state.job.wgs84Datum;
}

void MeasurementHeader(TZidUduReport& report, const BodyState& state)
{
    report.RpAddEmptyLine();
    // Setting ModeCalibration lets HandleRP print this header only once for a run of measured
    // points; a section that sets another mode makes the next RP print it again.
    report.mode = ModeCalibration;
    report.RpAddLine(report.RpBold(TranslateMsg("msgRpMeasCtPt", "Pomiar punktów dostosowania")));
    QString cells = HeaderCell(report, "msgNr", "Nr", 13);
    if (report.Options.CheckBoxDate)
        cells += HeaderCell(report, "msgDate", "Data", 11);
    cells += HeaderCell(report, "msgTime", "Czas", 9) + HeaderCell(report, "msgMode", "Tryb", 7);
    if (ShowsBLH(report, state))
        cells += report.RpHdrBLH();
    if (ShowsXYZ(report, state))
        cells += report.RpHdrXYZ();
    cells += report.RpHdrQuality();
    if (report.Options.CheckBoxAH)
        cells += HeaderCell(report, "msgAntH", "H.ant", 0);
    report.RpAddLine(report.RpTableBegin() + report.RpRow(cells));
}

// This point's observation and quality records stand between its CT (or the RP before) and
// this RP: read them back, the quality lines always, the observation line whose position is
// the measured one. Lines of earlier points are never read, so each line is read at most once.
void ReadPointRecordsAbove(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const RawLines& raw = report.RawFileSL;
    const int stop = std::max(state.calibration.blockStart + 1, 0);
    // Walks upwards from the line just above the RP; the min keeps an index past the end of
    // RawFileSL inside the list.
    for (int i = std::min(pos.index, static_cast<int>(raw.size())) - 1; i >= stop; --i) {
        const QString& line = raw[i];
        if (line.startsWith(QLatin1String("GQ,"))) {
            ReadQualityFields(report, state, line);
        } else if (line.startsWith(QLatin1String("EP,"))) {
            const ObservationState& obs = state.obs;
            // The EP's LA, LN and HT texts must equal the observed texts exactly; an EP of another
            // position is skipped.
            if (ReadRawField(state, line, QStringLiteral("LA")) == obs.latitude
                && ReadRawField(state, line, QStringLiteral("LN")) == obs.longitude
                && ReadRawField(state, line, QStringLiteral("HT")) == obs.ellipsoidalHeight) {
                ReadObservationFields(state, line);
                // Stops at the matching EP nearest the RP once an HDOP is known; otherwise it
                // keeps reading upwards for another match.
                if (!state.obs.hdop.isEmpty())
                    break;
            }
        }
    }
}

// Geocentric X, Y, Z texts of an observed position (RW5 angle texts and height).
// The measurement row is printed only with a latitude, so the position is always there.
void GeocentricTexts(const TZidUduReport& report, const ObservationState& obs, QString& x, QString& y, QString& z)
{
    double X = 0, Y = 0, Z = 0;
    GeodeticToCartesian(static_cast<double>(DmsTextToDeg(obs.latitude)), static_cast<double>(DmsTextToDeg(obs.longitude)),
                        static_cast<double>(ParseFloat(obs.ellipsoidalHeight)), X, Y, Z);
    x = FormatFixed(report.PrecXY(), X);
    y = FormatFixed(report.PrecXY(), Y);
    z = FormatFixed(report.PrecXY(), Z);
}

void MeasurementRow(TZidUduReport& report, BodyState& state)
{
    const ObservationState& obs = state.obs;
    const ReportOptions& o = report.Options;
    QString cells = report.RpCellText(state.calibration.pointName, 13);
    if (o.CheckBoxDate)
        cells += report.RpCellText(state.job.lastDate, 11);
    cells += report.RpCellText(obs.time, 9) + report.RpCellText(obs.solution, 7);
    if (ShowsBLH(report, state))
        cells += report.RpCellsBLH(obs.latitude, obs.longitude, obs.ellipsoidalHeight);
    if (ShowsXYZ(report, state)) {
        QString x, y, z;
        GeocentricTexts(report, obs, x, y, z);
        cells += report.RpCellsXYZ(x, y, z);
    }
    QString epochs = obs.epochs;
    QString sats = obs.satellites;
    // FieldGenius tolerance values fill only the epochs or satellites the observation lacks. After
    // that, a still empty epoch count takes the default from the options.
    if (state.walk.fieldGenius) {
        if (epochs.isEmpty())
            epochs = obs.fgToleranceEpochs;
        if (sats.isEmpty())
            sats = obs.fgToleranceSats;
    }
    if (epochs.isEmpty())
        epochs = QString::number(o.SpinEditDefECount);
    cells += report.RpCell(ReformatNumber(epochs, 0, 0), 4) + report.RpCell(ReformatNumber(sats, 0, 0), 4)
             + report.RpCell(ReformatNumber(obs.pdop, 0, 1), 5) + report.RpCell(ReformatNumber(obs.rms2d, 0, 3), 7)
             + report.RpCell(ReformatNumber(obs.rms1d, 0, 3), 7);
    if (o.CheckBoxAH)
        cells += report.RpCell(state.antenna.noHeight ? QString() : ReformatNumber(state.antenna.height, 0, 3), 0);
    report.RpAddLine(report.RpRow(cells));
}

} // namespace

QString CalibrationDimension(const QString& dm)
{
    // DM 1, 2 and 3 give 0D, 1D and 2D, while 4 and 5 both give 3D. Any other value gives an empty
    // text, and so does text that is not a number, since toInt returns 0.
    switch (dm.trimmed().toInt()) {
    case 1: return QStringLiteral("0D");
    case 2: return QStringLiteral("1D");
    case 3: return QStringLiteral("2D");
    case 4:
    case 5: return QStringLiteral("3D");
    default: return {};
    }
}

void FlushCalibrationSummary(TZidUduReport& report, BodyState& state)
{
    if (report.MemoCP.isEmpty())
        return;
    // Only HTML output needs the summary table closed; the table was opened when HandleRP started
    // the summary.
    if (report.HtmlMode)
        report.MemoCP.append(QStringLiteral("</table>"));
    report.RpAddEmptyLine();
    report.ReportSL.append(report.MemoCP);
    report.MemoCP.clear();
    // With the state back at 0, the next RP starts a fresh summary with its own title and header
    // row.
    state.calibration.summaryState = 0;
}

void HandleCT(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    CalibrationState& cal = state.calibration;
    // A CT directly after an RP continues the same summary table; any other record in between
    // makes the next RP begin a new one.
    if (pos.prevTag != QLatin1String("RP"))
        cal.summaryState = 0;
    // Marks where this point's records begin, which bounds the back-reading in
    // ReadPointRecordsAbove.
    cal.blockStart = pos.index;
    cal.pointName = ReadRawField(state, pos, "PN");
    cal.dimension = CalibrationDimension(ReadRawField(state, pos, "DM"));
    cal.hResidual = ReadRawField(state, pos, "RH");
    cal.vResidual = ReadRawField(state, pos, "RV");
    // A vertical residual above 1e8 is treated as absent and prints as an empty cell.
    if (ParseFloat(cal.vResidual) > 1e8)
        cal.vResidual.clear();
    // A new point: only the north and east RMS carry over.
    ObservationState& obs = state.obs;
    for (QString* value : {&obs.satellites, &obs.pdop, &obs.hdop, &obs.vdop, &obs.blHorizontal, &obs.blVertical,
                           &obs.time, &obs.latitude, &obs.longitude, &obs.ellipsoidalHeight, &obs.solution,
                           &obs.rms2d, &obs.rms1d, &obs.epochs})
        value->clear();
}

// PDOP from HDOP and VDOP, RMS from the BL precisions, where the records gave none.
static void ApplyQualityFallbacks(ObservationState& obs)
{
    if (obs.pdop.isEmpty() && !obs.hdop.isEmpty() && !obs.vdop.isEmpty()) {
        const double h = static_cast<double>(ParseFloat(obs.hdop));
        const double v = static_cast<double>(ParseFloat(obs.vdop));
        // For example, an HDOP of 0.8 and a VDOP of 0.6 give a PDOP of 1.000.
        obs.pdop = FormatFixed(3, std::sqrt(h * h + v * v));
    }
    if (obs.rms1d.isEmpty())
        obs.rms1d = obs.blVertical;
    if (obs.rms2d.isEmpty())
        obs.rms2d = obs.blHorizontal;
}

void HandleRP(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    CalibrationState& cal = state.calibration;
    ObservationState& obs = state.obs;
    ApplyQualityFallbacks(obs);
    // State 2 means MemoCP already holds the title and header row. Otherwise the memo is cleared,
    // replacing any rows still held, and started again.
    if (cal.summaryState != 2) {
        report.MemoCP.clear();
        cal.summaryState = 2;
        report.MemoCP.append(TranslateMsg("msgRpCtPt", "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
        if (report.HtmlMode)
            report.MemoCP.append(QStringLiteral("<br/>"));
        report.MemoCP.append(report.RpTableBegin()
                             + report.RpRow(report.RpCell(TranslateMsg("msgNr", "Nr"), 13) + report.RpCell(TranslateMsg("msgType", "Typ"), 5)
                                            + report.RpHdrGrid() + report.RpCell(TranslateMsg("msgHdev", "o.poz."), 8)
                                            + report.RpCell(TranslateMsg("msgVdev", "o.pion."), 0)));
    }
    report.MemoCP.append(report.RpRow(
        report.RpCellText(cal.pointName, 13) + report.RpCell(cal.dimension, 5)
        + report.RpCellsGrid(ReadRawField(state, pos, "N "), ReadRawField(state, pos, "E "), ReadRawField(state, pos, "EL"))
        + report.RpCell(ReformatNumber(cal.hResidual, 0, 3), 8) + report.RpCell(ReformatNumber(cal.vResidual, 0, 3), 0)));
    // The measurement table appears only for points with an observed latitude.
    if (!obs.latitude.isEmpty() && report.mode != ModeCalibration)
        MeasurementHeader(report, state);
    if (!obs.latitude.isEmpty()) {
        ReadPointRecordsAbove(report, state, pos);
        // Reading the quality line again empties a PDOP it lacks: fall back once more.
        ApplyQualityFallbacks(obs);
        MeasurementRow(report, state);
    }
    // Moving blockStart to this RP keeps the next point's back-reading from crossing into this
    // point's lines.
    cal.blockStart = pos.index;
    cal.dimension.clear();
}

void HandleGR(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString name = ReadRawField(state, pos, "PN");
    const QString n = ReadRawField(state, pos, "N ");
    const QString e = ReadRawField(state, pos, "E ");
    const QString el = ReadRawField(state, pos, "EL");
    const QString code = ReadRawField(state, pos, "--");
    // Opens the adjusted-coordinates table once per run of GR records; any other mode set in
    // between opens it again.
    if (report.mode != ModeAdjusted) {
        report.RpAddEmptyLine();
        report.mode = ModeAdjusted;
        report.RpAddLine(report.RpBold(TranslateMsg("msgRpAdjPt", "Wyrównane współrzędne punktów")));
        report.RpAddLine(report.RpTableBegin()
                         + report.RpRow(report.RpCell(TranslateMsg("msgNr", "Nr"), 13) + report.RpHdrGrid()
                                        + report.RpCell(TranslateMsg("msgCode", "Kod"), 0)));
    }
    report.RpAddLine(report.RpRow(report.RpCellText(name, 13) + report.RpCellsGrid(n, e, el) + report.RpCellText(code, 0)));

    // Only the first point of that name in sppointlist takes the adjusted values; if there is
    // none, the printed row is the only effect.
    const qsizetype at = FirstPointNamed(report.sppointlist, state.calibration, name);
    if (at < 0)
        return;
    tsppoint& p = report.sppointlist[static_cast<size_t>(at)];
    p.nr = name;
    p.kod = code;
    p.x = static_cast<double>(ParseFloat(n));
    p.y = static_cast<double>(ParseFloat(e));
    p.h = static_cast<double>(ParseFloat(el));
}

} // namespace trelvio
