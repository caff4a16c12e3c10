#include "report/base_stations.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "report/body_state.h"
#include "report/report.h"

#include <cmath>

namespace trelvio {

namespace {

QString field(const BodyState& state, const QString& line, const char* key)
{
    return ReadRawField(state, line, QLatin1String(key));
}

double num(const QString& text) { return RawNumber(text); }

// Cell (column, row) of the correction table; rows from 1, empty past the last row.
QString correctionCell(const TZidUduReport& report, int column, int row)
{
    const auto& rows = report.AntennaCorrections;
    if (row < 1 || row > static_cast<int>(rows.size()))
        return {};
    const auto& r = rows[static_cast<size_t>(row) - 1];
    switch (column) {
    case 1: return r.height.trimmed();
    case 2: return r.fromPoint;
    case 3: return r.toPoint;
    default: return {};
    }
}

// The grid always has its header row besides the data rows.
int correctionRowCount(const TZidUduReport& report)
{
    return static_cast<int>(report.AntennaCorrections.size()) + 1;
}

bool rangeActive(const AntennaState& a) { return !a.waiting; }

} // namespace

// ---- antenna height ------------------------------------------------------------------------

void SetAntennaHeight(TZidUduReport& report, BodyState& state, const QString& value)
{
    AntennaState& a = state.antenna;
    if (rangeActive(a)) {
        // Inside a correction range the corrected height stays in force; a new recorded
        // height is kept for the end of the range and the shift follows it.
        if (IsNumber(value)) {
            a.savedHeight = value;
            a.delta = num(a.savedHeight) - num(a.height);
        }
        return;
    }
    if (!IsNumber(value) || value == a.height || num(value) == num(a.height))
        return;
    a.height = value;
    a.noHeight = num(value) == 99;
    if (report.Options.CheckBoxAH)
        return;   // the height shows in the H.ant column instead
    a.pendingLine = TranslateMsg(QStringLiteral("msgRXRA"), QStringLiteral("Wysokość anteny")) + QStringLiteral(": ")
                    + FormatFixed(3, num(value));
    report.Lines.pendingAntenna = report.Lines.current;
    if (report.mode == ModeGnssPoints) {
        report.RpAddEmptyLine();
        report.RpAddLine(a.pendingLine);
        a.pendingLine.clear();
    }
}

void StartAntennaCorrections(const TZidUduReport& report, BodyState& state)
{
    AntennaState& a = state.antenna;
    a.nextStartName = correctionCell(report, 1, 1).isEmpty() ? QString() : correctionCell(report, 2, 1);
    a.waiting = true;
    a.row = 1;
    a.delta = 0;
    a.savedHeight.clear();
}

void AntennaCorrectionBeforePoint(TZidUduReport& report, BodyState& state, const QString& name)
{
    AntennaState& a = state.antenna;
    if (a.nextStartName.isEmpty() || name != a.nextStartName || !a.waiting)
        return;
    // The shift is measured from the height in force right before each range.
    a.savedHeight = a.height;
    a.delta = 0;
    SetAntennaHeight(report, state, FormatFixed(3, num(correctionCell(report, 1, a.row))));
    a.delta = num(a.savedHeight) - num(a.height);
    const QString end = correctionCell(report, 3, a.row);
    if (!end.isEmpty())
        a.nextStartName = end;
    a.waiting = false;
}

void AntennaCorrectionAfterPoint(TZidUduReport& report, BodyState& state, const QString& name)
{
    AntennaState& a = state.antenna;
    if (a.nextStartName.isEmpty() || name != a.nextStartName || a.waiting)
        return;
    a.delta = 0;
    a.waiting = true;
    report.mode = ModeNone;
    SetAntennaHeight(report, state, a.savedHeight);   // its line stays pending
    report.mode = ModeGnssPoints;
    if (a.row < correctionRowCount(report)) {
        ++a.row;
        a.nextStartName = correctionCell(report, 2, a.row);
    } else {
        a.nextStartName.clear();
    }
}

void FlushPendingBase(TZidUduReport& report)
{
    if (report.MemoBP.isEmpty())
        return;
    report.RpAddEmptyLine();
    report.ReportSL.append(report.MemoBP);
    report.MemoBP.clear();
    report.Lines.SettlePendingBases(true);
}

void FlushPendingAntennaLine(TZidUduReport& report, BodyState& state)
{
    if (state.antenna.pendingLine.isEmpty())
        return;
    report.RpAddEmptyLine();
    report.RpAddLine(state.antenna.pendingLine);
    state.antenna.pendingLine.clear();
    MarkLine(report, report.Lines.pendingAntenna, LineClass::Reported, LineReason::AntennaHeight);
    report.Lines.pendingAntenna = -1;
}

// ---- records -------------------------------------------------------------------------------

namespace {

// Rounding room when a limit in seconds is met exactly (0.5" is 5e-5 in the packed text).
constexpr double kArcSecondSlack = 1e-9;

// A packed DDD.MMSSsss angle in seconds of arc, read from its number, so that a short text
// reads as written ("52.1" is 52 degrees 10 minutes). The small lift keeps a minute whose
// binary value falls just below it (52.12 is 52.1199999...).
double packedAngleSeconds(const QString& text)
{
    const double v = num(text);
    const double a = std::fabs(v);
    const double degrees = std::trunc(a);
    const double r = (a - degrees) * 100;
    const double minutes = std::trunc(r + 1e-9);
    const double seconds = degrees * 3600 + minutes * 60 + (r - minutes) * 100;
    return v < 0 ? -seconds : seconds;
}

double arcSecondsApart(const QString& a, const QString& b)
{
    return std::fabs(packedAngleSeconds(a) - packedAngleSeconds(b));
}

void addBaseBlock(TZidUduReport& report, BodyState& state)
{
    const ReportOptions& o = report.Options;
    BaseState& base = state.base;
    const bool blh = o.RadioButtonCoGeo || (!state.job.wgs84Datum && (o.RadioButtonCoCar || o.RadioButtonCoCarD));
    const bool xyz = (o.RadioButtonCoCar || o.RadioButtonCoCarD) && state.job.wgs84Datum;

    QString h = report.RpCell(TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr")), 13);
    QString r = report.RpCellText(base.name, 13);
    if (o.CheckBoxDate) {
        h += report.RpCell(TranslateMsg(QStringLiteral("msgDate"), QStringLiteral("Data")), 11);
        r += report.RpCellText(state.job.lastDate, 11);
    }
    h += report.RpCell(TranslateMsg(QStringLiteral("msgTime"), QStringLiteral("Czas")), 9);
    r += report.RpCellText(base.time, 9);
    if (blh) {
        h += report.RpHdrBLH();
        r += report.RpCellsBLH(base.laText, base.lnText, base.heightText);
    }
    if (xyz) {
        h += report.RpHdrXYZ();
        QString x, y, z;
        if (base.hasGeocentric) {
            const int d = report.PrecXY();
            x = FormatFixed(d, base.geoX);
            y = FormatFixed(d, base.geoY);
            z = FormatFixed(d, base.geoZ);
        }
        r += report.RpCellsXYZ(x, y, z);
    }
    report.MemoBP.append(report.RpBold(TranslateMsg(QStringLiteral("msgRpBaseSt"), QStringLiteral("Stacja bazowa GNSS"))));
    report.MemoBP.append(report.RpTableBegin() + report.RpRow(h));
    report.MemoBP.append(report.RpRow(r) + report.RpTableEnd());
}

} // namespace

void HandleBP(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    BaseState& base = state.base;
    base.seen = true;
    QString name = field(state, pos.line, "PN");
    const QString la = field(state, pos.line, "LA");
    const QString ln = field(state, pos.line, "LN");
    if (name.isEmpty())
        name = BaseIdReadAtRover(report, state, pos.index);

    // Compared as angles, in seconds of arc: the packed DDD.MMSS texts differ by 0.004 across
    // a whole minute even for positions a millimetre apart (a base recomputed from a vector).
    const double dLa = arcSecondsApart(la, base.laText);
    const double dLn = arcSecondsApart(ln, base.lnText);
    const bool sameNamedBase = name == base.name && dLa <= 0.5 + kArcSecondSlack && dLn <= 0.5 + kArcSecondSlack;
    const bool samePosition = !state.walk.fieldGenius && !state.walk.surveyPro && dLa <= 0.005 + kArcSecondSlack
                              && dLn <= 0.005 + kArcSecondSlack;
    if (!sameNamedBase && !samePosition && report.Options.CheckBoxBP) {
        base.winkalkWritten = false;
        base.heightText = field(state, pos.line, "HT");
        if (base.heightText.isEmpty())
            base.heightText = field(state, pos.line, "EL");
        base.nText = field(state, pos.line, "N ");
        base.eText = field(state, pos.line, "E ");
        base.name = name;
        base.laText = la;
        base.lnText = ln;
        base.latitude = DmsTextToDeg(la);
        base.longitude = DmsTextToDeg(ln);
        // The points' dX, dY, dZ need the base position whatever columns the base row shows.
        base.hasGeocentric = !la.isEmpty() && !ln.isEmpty();
        base.geoX = base.geoY = base.geoZ = 0;
        if (base.hasGeocentric)
            GeodeticToCartesian(static_cast<double>(base.latitude), static_cast<double>(base.longitude),
                                num(base.heightText), base.geoX, base.geoY, base.geoZ);
        // Each base shows its own time: the RG BT written for it, else the observation time
        // current when it is reported.
        base.time = base.pendingTime.isEmpty() ? state.obs.time : base.pendingTime;
        base.pendingTime.clear();
        if (report.Options.CheckBoxBPinu) {
            report.MemoBP.clear();
            report.Lines.SettlePendingBases(false);
        }
        addBaseBlock(report, state);
        report.Sketch.addBase({name, base.hasGeocentric, static_cast<double>(base.latitude),
                               static_cast<double>(base.longitude), !base.nText.isEmpty() && !base.eText.isEmpty(),
                               num(base.nText), num(base.eText)});
        // Reported once its block is printed (before the next point); until then it is not.
        MarkLine(report, pos.index, LineClass::NotUsed, LineReason::BaseNotShown, name);
        if (report.Lines.active)
            report.Lines.pendingBases.push_back(pos.index);
    } else {
        MarkLine(report, pos.index, LineClass::NotUsed,
                 report.Options.CheckBoxBP ? LineReason::BaseNotShown : LineReason::OptionOff, name);
    }
    state.obs.time.clear();
    state.obs.solution.clear();
}

void HandleAH(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString device = field(state, pos.line, "DC");
    if (device == QLatin1String("ROVER") || device == QLatin1String("2"))
        SetAntennaHeight(report, state, field(state, pos.line, "MA"));
}

void HandleLS(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!field(state, pos.line, "HI").isEmpty()) {
        HandleStationLS(report, state, pos);
        return;
    }
    QString value;
    if (pos.prevLine.contains(QLatin1String("HR: "))) {
        // "--Entered Rover HR: 2.0000 m, Vertical": the height as typed, without the offset.
        QString s = pos.prevLine;
        s.replace(QLatin1String("HR: "), QLatin1String(",HR"));
        s = s.simplified();
        s.replace(QLatin1Char(' '), QLatin1Char(','));
        value = field(state, s, "HR");
        MarkLine(report, pos.index - 1, LineClass::Read, LineReason::Heights);
    } else {
        value = FormatFixed(4, num(field(state, pos.line, "HR")) - state.job.l1OffsetValue());
    }
    SetAntennaHeight(report, state, value);
}

void HandleRG(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    const QString mask = field(state, pos.line, "EM");
    if (!mask.isEmpty())
        state.obs.elevationMask = mask;
    const QString baseTime = field(state, pos.line, "BT");
    if (!baseTime.isEmpty())
        state.base.pendingTime = baseTime;
}

void HandleBaseComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
