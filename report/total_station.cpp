/*
 * Turns the total-station records of a raw survey file into report tables. Handlers take one
 * walked line together with the shared BodyState, append rows to the report and mark raw lines as
 * reported, read or not used. The station state carries a setup from call to call: MO picks the
 * angle unit, and OC sets the coordinates, heights and a 400-unit circle and clears the
 * orientation. BK then orients the setup from a known or keyed backsight, and SS computes
 * coordinates only once the setup is oriented. report.mode records which table is open, so a
 * header is written only when the mode changes. Side shots and computed points go into
 * report.sppointlist, where later backsights look them up by name.
 */
#include "report/total_station.h"

#include "common/geometry.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "report/body_state.h"
#include "report/report.h"

#include <cmath>

namespace trelvio {

namespace {

// Kept as long double so the angle conversions below keep extended precision.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

QString nrText() { return TranslateMsg("msgNr", "Nr"); }

// An AR, ZE, BC or BS text in radians: DDD.MMSS degrees after MO AU0, grads over the
// station's full circle otherwise.
long double angleRadians(const StationState& st, const QString& text)
{
    if (st.degrees)
        return DmsTextToDeg(text) * kPi / 180;
    // Worked example: with degrees set, "90.3000" is 90°30' = 90.5°, about 1.5795 rad. In grads,
    // "100" over a full circle of 400 gives 100·2π/400 = π/2.
    return ParseFloat(text) * 2 * kPi / st.fullCircle;
}

// ---- links to the state other sections keep ----------------------------------------------

QString rawField(const BodyState& state, const QString& line, const QString& key)
{
    // Pass-through, so every handler here reads keyed fields the same way the other sections do.
    return ReadRawField(state, line, key);
}

// An LS with HI sets the instrument and rod heights; one without is a GNSS antenna height.
bool isStationLS(const BodyState& state, const QString& line)
{
    return RecordTag(line) == QLatin1String("LS") && !rawField(state, line, QStringLiteral("HI")).isEmpty();
}

// Reference into the GNSS antenna state. Computed points take their no-height setting from it,
// while side shots go by the rod height instead.
bool& noHeightFlag(BodyState& state) { return state.antenna.noHeight; }

// Known point lookup: the catalogue first, then the latest point of that name measured or
// computed earlier in the job (GNSS points, side shots, computed points). False when neither
// holds the name.
bool findKnownPoint(TZidUduReport& report, const QString& name, double& x, double& y, double& h)
{
    QString code;
    // The catalogue is checked first, so a catalogue point shadows any later measured point with
    // the same name.
    if (report.StoredPointsTable.GetCXYHbyNr(name, code, x, y, h))
        return true;
    // Walks the list backwards so that, of several points sharing a name, the most recently added
    // one wins.
    for (auto it = report.sppointlist.crbegin(); it != report.sppointlist.crend(); ++it) {
        if (it->nr == name) {
            x = it->x;
            y = it->y;
            h = it->h;
            return true;
        }
    }
    return false;
}

void addStoredPoint(TZidUduReport& report, const QString& name, const QString& n, const QString& e,
                    const QString& el)
{
    report.StoredPointsTable.AddPoint(name, QString(), static_cast<double>(ParseFloat(n)),
                                      static_cast<double>(ParseFloat(e)), static_cast<double>(ParseFloat(el)));
}

// ---- cells -------------------------------------------------------------------------------

QString numberCell(const TZidUduReport& report, double value, int decimals, int width)
{
    return report.RpCell(FormatFixed(decimals, value), width);
}

QString textNumberCell(const TZidUduReport& report, const QString& text, int decimals, int width)
{
    // Formats the field text as read, so an empty field gives an empty cell rather than a zero.
    return report.RpCell(ReformatNumber(text, 0, decimals), width);
}

// Trailing zeros of decimal fractions followed by a blank are dropped ("25.4300 " reads
// "25.43 "); the zeros of whole numbers and names stay.
QString dropFractionZeros(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Only zeros that stand right before a blank are examined, so a number at the very end of the
    // text keeps its zeros.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // At a blank that follows a '0', z marks where the run of zeros starts and d where the
        // digits before it start. The text is cut back to z only if a '.' with a digit before it
        // precedes those digits. Trace of "25.4300 ": z lands after "3", d after ".", and "2"
        // precedes the dot, so the output becomes "25.43 ". For "100 " there is no dot, so nothing
        // is cut.
        if (c == QLatin1Char(' ') && !out.isEmpty() && out.back() == QLatin1Char('0')) {
            qsizetype z = out.size();
            while (z > 0 && out[z - 1] == QLatin1Char('0'))
                --z;
            qsizetype d = z;
            while (d > 0 && out[d - 1].isDigit())
                --d;
            if (d > 0 && out[d - 1] == QLatin1Char('.') && d - 1 > 0 && out[d - 2].isDigit())
                out.truncate(z);
        }
        out.append(c);
    }
    return out;
}

} // namespace

// ---- MO, LS with HI, OC ------------------------------------------------------------------

bool StaysCommentedOut(const QString& line)
{
    // Built once on first use; these are the record tags that are still recognised when the line
    // is prefixed with "--".
    static const QStringList tags = {QStringLiteral("OC"), QStringLiteral("LS"), QStringLiteral("BK"),
                                     QStringLiteral("BD"), QStringLiteral("BR"), QStringLiteral("FD"),
                                     QStringLiteral("FR"), QStringLiteral("SS"), QStringLiteral("SP"),
                                     QStringLiteral("JB"), QStringLiteral("MO")};
    // Matches lines of the form "--" + two-letter tag + ',' at index 4, for example "--SS,...". A
    // longer or shorter tag never matches.
    return line.startsWith(QLatin1String("--")) && line.size() > 4 && line[4] == QLatin1Char(',')
           && tags.contains(line.mid(2, 2));
}

// Degrees are used only when AU is exactly "0". An MO with any other AU, or with none, switches
// the setup back to grads.
void HandleMO(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString au = rawField(state, pos.line, QStringLiteral("AU"));
    const bool before = state.station.degrees;
    state.station.degrees = au == QLatin1String("0");
    // The line is marked only if it carried an AU or changed the unit. For example, an MO without
    // AU that arrives while grads are already in force stays unmarked.
    if (!au.isEmpty() || before != state.station.degrees)
        MarkLine(report, pos.index, LineClass::Read, LineReason::AngleUnit);
}

namespace {

// The sight height is HI plus the station height st.h, so st.h must be set before this runs. For
// example, HI 1.550 at h 100.000 gives 101.550. HR stays both as text, for display, and as a
// number, for the height arithmetic.
void readInstrumentHeights(StationState& st, const BodyState& state, const QString& line)
{
    st.instrumentHeightText = rawField(state, line, QStringLiteral("HI"));
    st.rodHeightText = rawField(state, line, QStringLiteral("HR"));
    st.rodHeight = static_cast<double>(ParseFloat(st.rodHeightText));
    st.sightHeight = static_cast<double>(ParseFloat(st.instrumentHeightText)) + st.h;
}

// Controllers write a setup as OC, then its LS (HI, HR), with notes between: the heights of
// that LS belong to this setup.
void readSetupHeights(const TZidUduReport& report, BodyState& state, int ocIndex)
{
    const RawLines& raw = report.RawFileSL;
    // Notes ("--" lines) are skipped. Only the first real record after the OC is considered.
    for (int j = ocIndex + 1; j < raw.size(); ++j) {
        if (raw[j].startsWith(QLatin1String("--")))
            continue;
        if (isStationLS(state, raw[j]))
            readInstrumentHeights(state.station, state, raw[j]);
        // Stops at the first real record whether or not it was a station LS. With no such LS, the
        // previous setup's HI and HR texts stay in force.
        return;
    }
}

} // namespace

void HandleStationLS(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    // Also runs for the LS that HandleOC already read ahead. With st.h unchanged, reading it again
    // yields the same heights.
    readInstrumentHeights(state.station, state, pos.line);
}

void HandleOC(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    StationState& st = state.station;
    const QString op = rawField(state, pos.line, QStringLiteral("OP"));
    // Field keys are two characters wide, so N and E carry a trailing blank.
    const QString n = rawField(state, pos.line, QStringLiteral("N "));
    const QString e = rawField(state, pos.line, QStringLiteral("E "));
    const QString el = rawField(state, pos.line, QStringLiteral("EL"));

    report.RpAddEmptyLine();
    report.RpAddLine(report.RpBold(TranslateMsg("msgRpTS", "Stanowisko tachimetryczne")));
    report.RpAddLine(report.RpTableBegin()
                     + report.RpRow(report.RpCell(nrText(), 13) + report.RpHdrGrid()
                                    + report.RpCell(TranslateMsg("msgTSH", "Wys. instrumentu"), 0)));

    // The coordinates are set before the look-ahead, because readInstrumentHeights derives the
    // sight height from st.h.
    st.x = static_cast<double>(ParseFloat(n));
    st.y = static_cast<double>(ParseFloat(e));
    st.h = static_cast<double>(ParseFloat(el));
    readSetupHeights(report, state, pos.index);
    // Shows the HI text found by the look-ahead, or the one kept from the previous setup when no
    // LS followed.
    report.RpAddLine(report.RpRow(report.RpCellText(op, 13) + report.RpCellsGrid(n, e, el)
                                  + textNumberCell(report, st.instrumentHeightText, report.PrecH(), 0))
                     + report.RpTableEnd());

    // Recomputed here so the sight height follows the new station height even when no LS followed
    // the OC.
    st.sightHeight = static_cast<double>(ParseFloat(st.instrumentHeightText)) + st.h;
    // HandleBK later fills in the backsight of the last sketched station, so this entry must come
    // before the setup's BK.
    report.Sketch.addStation({op, st.x, st.y, QString(), false, 0, 0});
    // Each setup starts in a 400-unit circle and unoriented. Side shots taken before a BK are
    // reported without coordinates.
    st.fullCircle = 400;
    st.oriented = false;
    MarkLine(report, pos.index, LineClass::Reported, LineReason::Station, op);
}

// ---- BK ----------------------------------------------------------------------------------

namespace {

// The measurement of the backsight and the rod height in force at it.
struct BacksightShot {
    // Stays false with index -1 when the next OC or BK, or the end of the file, comes before a
    // matching measurement.
    bool found = false;
    int index = -1;   // raw index of the measurement
    QString ze;
    QString sd;
    // Starts as the rod height in force at the BK and is replaced by any station LS met before the
    // measurement.
    QString rodHeightText;
    double rodHeight = 0;
};

// The first measurement after the BK that observes the backsight point (a BD, or an SS or BR
// whose FP is the BP) before the next setup or backsight; notes and height changes may stand
// between.
BacksightShot findBacksightShot(const TZidUduReport& report, const BodyState& state, int bkIndex, const QString& bp)
{
    BacksightShot shot;
    shot.rodHeightText = state.station.rodHeightText;
    shot.rodHeight = state.station.rodHeight;
    const RawLines& raw = report.RawFileSL;
    for (int j = bkIndex + 1; j < raw.size(); ++j) {
        const QString& line = raw[j];
        if (line.startsWith(QLatin1String("--")))
            continue;
        const QString tag = RecordTag(line);
        // A new setup or backsight ends the search, so a shot belonging to a later BK is never
        // taken.
        if (tag == QLatin1String("OC") || tag == QLatin1String("BK"))
            break;
        if (isStationLS(state, line)) {
            shot.rodHeightText = rawField(state, line, QStringLiteral("HR"));
            shot.rodHeight = static_cast<double>(ParseFloat(shot.rodHeightText));
            continue;
        }
        const bool observesBp = (tag == QLatin1String("SS") || tag == QLatin1String("BR"))
                                && rawField(state, line, QStringLiteral("FP")) == bp;
        // Any BD is taken whatever point it names. An SS or BR counts only when its FP equals the
        // BP.
        if (tag == QLatin1String("BD") || observesBp) {
            shot.found = true;
            shot.index = j;
            shot.ze = rawField(state, line, QStringLiteral("ZE"));
            shot.sd = rawField(state, line, QStringLiteral("SD"));
            break;
        }
    }
    return shot;
}

// The controller's own check of a backsight, in its notes after the measurement:
// "--Calculated: AR..., HD48.195, Z-2.443", "--Measured: ...", "--Delta: AR..., HD-0.010, Z-0.005".
struct ControllerCheck {
    QString hd;        // horizontal distance: measured - calculated
    QString z;         // elevation of the backsight point: measured - calculated
    // Each entry pairs a note line with whether its values were the ones reported. HandleBK marks
    // shown notes as reported and the others as read.
    std::vector<std::pair<int, bool>> lines;   // note index, its values shown
    bool found() const { return !hd.isEmpty() || !z.isEmpty(); }
};

// HD and Z of a check note ("AR..., HD48.195, Z-2.443").
void checkValues(const QString& note, QString& hd, QString& z)
{
    // Without a ':' indexOf gives -1, so the whole note is split. For example "--Delta: AR10.0000,
    // HD-0.010, Z-0.005" yields hd "-0.010" and z "-0.005". A later item of the same key
    // overwrites an earlier one.
    const QString body = note.mid(note.indexOf(QLatin1Char(':')) + 1);
    for (const QString& part : body.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        // The ZE test keeps a zenith item from being read as Z.
        if (item.startsWith(QLatin1String("HD")))
            hd = item.mid(2);
        else if (item.startsWith(QLatin1Char('Z')) && !item.startsWith(QLatin1String("ZE")))
            z = item.mid(1);
    }
}

// Notes between the BK and its measurement and right after the measurement.
ControllerCheck findControllerCheck(const RawLines& raw, int bkIndex, int shotIndex)
{
    QString calcHd, calcZ, measHd, measZ, deltaHd, deltaZ;
    int calcLine = -1, measLine = -1, deltaLine = -1;
    // Real records up to the shot are stepped over, and the first real record after it ends the
    // scan. With no shot (index -1), only the notes directly after the BK count.
    for (int j = bkIndex + 1; j < raw.size(); ++j) {
        const QString& line = raw[j];
        if (!line.startsWith(QLatin1String("--"))) {
            if (j <= shotIndex)
                continue;   // height changes and the measurement itself
            break;
        }
        // Of repeated notes of one kind, the last one wins, both its values and its line.
        if (line.startsWith(QLatin1String("--Calculated:"))) {
            checkValues(line, calcHd, calcZ);
            calcLine = j;
        } else if (line.startsWith(QLatin1String("--Measured:"))) {
            checkValues(line, measHd, measZ);
            measLine = j;
        } else if (line.startsWith(QLatin1String("--Delta:"))) {
            checkValues(line, deltaHd, deltaZ);
            deltaLine = j;
        }
    }
    ControllerCheck check;
    // The controller's delta note takes precedence over any difference we could compute.
    if (deltaLine >= 0) {
        check.hd = deltaHd;
        check.z = deltaZ;
    } else if (calcLine >= 0 && measLine >= 0) {
        // Without its delta note the difference of the two notes is the controller's check.
        auto difference = [](const QString& measured, const QString& calculated) {
            if (measured.isEmpty() || calculated.isEmpty())
                return QString();
            // For example, measured HD48.185 and calculated HD48.195 give "-0.0100". A value
            // missing from either note leaves that figure empty.
            return FormatFixed(4, static_cast<double>(ParseFloat(measured) - ParseFloat(calculated)));
        };
        check.hd = difference(measHd, calcHd);
        check.z = difference(measZ, calcZ);
    }
    if (check.found()) {
        // Calculated and measured notes are shown only when their difference was used. When a
        // delta note exists, they are marked as read only.
        for (int line : {calcLine, measLine})
            if (line >= 0)
                check.lines.emplace_back(line, deltaLine < 0);
        if (deltaLine >= 0)
            check.lines.emplace_back(deltaLine, true);
    }
    return check;
}

} // namespace

void HandleBK(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    StationState& st = state.station;
    const QString bp = rawField(state, pos.line, QStringLiteral("BP"));
    const QString bc = rawField(state, pos.line, QStringLiteral("BC"));
    const QString bs = rawField(state, pos.line, QStringLiteral("BS"));
    const BacksightShot shot = findBacksightShot(report, state, pos.index, bp);
    const ControllerCheck check = findControllerCheck(report.RawFileSL, pos.index, shot.index);

    double bx = 0, by = 0, bh = 0;
    bool bpKnown = false;
    bool residuals = false;
    long double hres = 0, vres = 0;
    // Without a BC the orientation is left as it was: unoriented after an OC, or as set by an
    // earlier BK of the same setup.
    if (!bc.isEmpty()) {
        bpKnown = findKnownPoint(report, bp, bx, by, bh);
        if (bpKnown) {
            // The orientation is the bearing from the station to the known point minus the circle
            // reading BC. A later reading AR then maps to AR + orientation, so a shot at the
            // backsight itself (AR = BC) gets the computed bearing back.
            st.orientation = ArcTan2(by - st.y, bx - st.x) - angleRadians(st, bc);
            st.oriented = true;
            // Residuals need both known coordinates and an actual measurement of the backsight.
            residuals = shot.found;
        } else if (!bs.isEmpty()) {
            // An unknown backsight point with its azimuth keyed in on the controller.
            st.orientation = angleRadians(st, bs) - angleRadians(st, bc);
            st.oriented = true;
        }
    }
    if (residuals) {
        long double dh = 0, hd = 0;
        PolarToRect(ParseFloat(shot.sd), angleRadians(st, shot.ze), dh, hd);
        // A face-right reading (zenith past the half circle) gives a negative horizontal
        // distance; the residual compares lengths.
        hres = std::fabs(hd) - Distance2D(st.x, st.y, bx, by);
        // The measured height of the backsight minus its known height. Example: sight height
        // 101.600, dh 0.500, rod 1.800 gives 100.300; against a known 100.310 the residual is
        // -0.010.
        vres = dh - shot.rodHeight - (bh - st.sightHeight);
    }
    // A catalogue or list point may lack a height. Its height cell and vertical residual are then
    // left blank.
    const bool bpHeight = bpKnown && HasValue(bh);
    // Guarded because a BK may come before any OC has added a sketch station.
    if (!report.Sketch.stations.empty()) {
        SketchStation& sketched = report.Sketch.stations.back();
        sketched.backsight = bp;
        sketched.backsightKnown = bpKnown;
        sketched.bx = bx;
        sketched.by = by;
    }

    report.RpAddEmptyLine();
    report.RpAddLine(report.RpBold(TranslateMsg("msgRpBK", "Nawiązanie tachimetryczne")));
    QString hdr = report.RpCell(nrText(), 13);
    if (bpKnown)
        hdr += report.RpHdrGrid();
    hdr += report.RpCell(TranslateMsg("msgTSHA", "Kąt poziomy"), 13) + report.RpCell(TranslateMsg("msgTSVA", "Kąt pionowy"), 13)
           + report.RpCell(TranslateMsg("msgTSSD", "Odl. skośna"), 13) + report.RpCell(TranslateMsg("msgTSI", "H.tycz"), 8);
    if (residuals)
        hdr += report.RpCell(TranslateMsg("msgHdev", "o.poz."), 7)
               + report.RpCell(TranslateMsg("msgVdev", "o.pion."), check.found() ? 8 : 0);
    if (check.found())
        hdr += report.RpCell(TranslateMsg("msgCtrlHdev", "rej.o.poz."), 12)
               + report.RpCell(TranslateMsg("msgCtrlVdev", "rej.o.pion."), 0);
    report.RpAddLine(report.RpTableBegin() + report.RpRow(hdr));

    QString row = report.RpCellText(bp, 13);
    if (bpKnown) {
        row += numberCell(report, bx, report.PrecXY(), report.PrecXY() + 10)
               + numberCell(report, by, report.PrecXY(), report.PrecXY() + 10)
               + (bpHeight ? numberCell(report, bh, report.PrecH(), report.PrecH() + 6)
                           : report.RpCell(QString(), report.PrecH() + 6));
    }
    // ZE, SD and the rod height come from the found measurement, so they are empty when none was
    // found.
    row += textNumberCell(report, bc, 5, 13) + textNumberCell(report, shot.ze, 5, 13)
           + textNumberCell(report, shot.sd, report.PrecXY(), report.PrecXY() + 10)
           + textNumberCell(report, shot.rodHeightText, 3, 8);
    if (residuals) {
        const int vresWidth = check.found() ? -8 : -7;
        row += numberCell(report, static_cast<double>(hres), report.PrecXY(), -7)
               + (bpHeight ? numberCell(report, static_cast<double>(vres), report.PrecH(), vresWidth)
                           : report.RpCell(QString(), vresWidth));
    }
    if (check.found()) {
        // The controller's figures beside ours, in the same decimals.
        row += textNumberCell(report, check.hd, report.PrecXY(), -12) + textNumberCell(report, check.z, report.PrecH(), -12);
    }
    report.RpAddLine(report.RpRow(row) + report.RpTableEnd());

    // The BK, its measurement and the controller's check notes are all marked, so none of them
    // shows up as unhandled.
    MarkLine(report, pos.index, LineClass::Reported, LineReason::Backsight, bp);
    if (shot.found)
        MarkLine(report, shot.index, LineClass::Reported, LineReason::Backsight, bp);
    for (const auto& [line, shown] : check.lines)
        MarkLine(report, line, shown ? LineClass::Reported : LineClass::Read,
                 shown ? LineReason::Backsight : LineReason::BacksightCheck, bp);
}

// ---- SS ----------------------------------------------------------------------------------

void HandleSS(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    StationState& st = state.station;
    const bool withCode = report.Options.CheckBoxCode;
    // A side shot under another section's open table (GNSS points between the shots of one
    // setup) gets its own header again; the calibration table shares the side-shot state.
    if (report.mode != ModeCalibration) {
        report.RpAddEmptyLine();
        report.RpAddLine(report.RpBold(TranslateMsg("msgRpSS", "Pomiary tachimetryczne")));
        QString hdr = report.RpCell(nrText(), 13);
        // Coordinate columns appear only if the setup was oriented when the table was opened.
        if (st.oriented)
            hdr += report.RpHdrGrid();
        hdr += report.RpCell(TranslateMsg("msgTSHA", "Kąt poziomy"), 13) + report.RpCell(TranslateMsg("msgTSVA", "Kąt pionowy"), 13)
               + report.RpCell(TranslateMsg("msgTSSD", "Odl. skośna"), 13) + report.RpCell(TranslateMsg("msgTSI", "H.tycz"), 8);
        if (withCode)
            hdr += report.RpCell(TranslateMsg("msgCode", "Kod"), 0);
        report.RpAddLine(report.RpTableBegin() + report.RpRow(hdr));
        report.mode = ModeCalibration;
    }

    const QString fp = rawField(state, pos.line, QStringLiteral("FP"));
    // The "--" field holds the point code.
    const QString code = rawField(state, pos.line, QStringLiteral("--"));
    const QString ar = rawField(state, pos.line, QStringLiteral("AR"));
    const QString ze = rawField(state, pos.line, QStringLiteral("ZE"));
    const QString sd = rawField(state, pos.line, QStringLiteral("SD"));
    // The rod decides a side shot's height; the GNSS antenna state is left alone.
    const bool noHeight = st.rodHeight >= 99;

    QString row = report.RpCellText(fp, 13);
    if (st.oriented) {
        long double dh = 0, hd = 0, dx = 0, dy = 0;
        // The slope distance is first split by the zenith angle into a height difference and a
        // horizontal distance. The horizontal distance is then split by the oriented direction
        // into offsets from the station.
        PolarToRect(ParseFloat(sd), angleRadians(st, ze), dh, hd);
        PolarToRect(hd, angleRadians(st, ar) + st.orientation, dx, dy);
        const double x = static_cast<double>(st.x + dx);
        const double y = static_cast<double>(st.y + dy);
        // Height = sight height + dh − rod height. For example, 101.500 + (−0.800) − 1.300 =
        // 99.400.
        const double h = noHeight ? kNoValue : static_cast<double>(st.sightHeight + dh - st.rodHeight);
        row += numberCell(report, x, report.PrecXY(), report.PrecXY() + 10)
               + numberCell(report, y, report.PrecXY(), report.PrecXY() + 10)
               + (noHeight ? report.RpCell(QStringLiteral(" "), report.PrecH() + 6)
                           : numberCell(report, h, report.PrecH(), report.PrecH() + 6));
        // Listed so that a later BK or computation can use this shot by name through
        // findKnownPoint.
        report.sppointlist.push_back(tsppoint{fp, code, x, y, h, 0.001, 0.001});
        report.Sketch.addPoint({SketchPoint::Kind::SideShot, fp, code, true, x, y, false, 0, 0});
    }
    row += textNumberCell(report, ar, 5, 13) + textNumberCell(report, ze, 5, 13)
           + textNumberCell(report, sd, report.PrecXY(), report.PrecXY() + 10)
           + (noHeight ? report.RpCell(QStringLiteral(" "), 8) : numberCell(report, st.rodHeight, 3, 8));
    if (withCode)
        row += report.RpCellText(code, 0);
    report.RpAddLine(report.RpRow(row));
    MarkLine(report, pos.index, LineClass::Reported, LineReason::SideShot, fp);
}

// ---- SP ----------------------------------------------------------------------------------

ComputedKind ComputedPointKind(const QString& prevLine, const QString& nextLine)
{
    // The previous line is tested first, so a trilateration note wins over a two-distance or line
    // note on the next line.
    if (prevLine.startsWith(QLatin1String("--Trilateration: ")) || prevLine.startsWith(QLatin1String("--Trilateracja: ")))
        return ComputedKind::Trilateration;
    if (nextLine.startsWith(QLatin1String("--OTWODIST, ")))
        return ComputedKind::TwoDistance;
    if (nextLine.startsWith(QLatin1String("--OLINE, ")))
        return ComputedKind::LineOffset;
    if (prevLine.startsWith(QLatin1String("--OrthogonalMetodOffset: ")))
        return ComputedKind::RectangularOffset;
    if (prevLine.startsWith(QLatin1String("--LineIntersectionOffset: ")))
        return ComputedKind::LineIntersection;
    return ComputedKind::None;
}

// Rewrites the controller's note into labelled, translated text. Each rep replaces every
// occurrence, so the order of the calls matters.
QString ComputedPointDescription(ComputedKind kind, const QString& prevLine, const QString& nextLine)
{
    const QString nr = nrText();
    const QString dist = TranslateMsg("msgDistance1", "Odl.");
    const QString right = TranslateMsg("msgRight", "Prawo");
    const QString left = TranslateMsg("msgLeft", "Lewo");
    const QString offset = TranslateMsg("msgOffset", "Domiar");
    QString s;
    auto rep = [&s](const char* search, const QString& replacement) {
        ReplaceAll(s, QString::fromLatin1(search), replacement);
    };
    switch (kind) {
    case ComputedKind::None:
        break;
    case ComputedKind::Trilateration:
        s = prevLine;
        // The Polish label is normalised first so that one removal strips both spellings.
        rep("Trilateracja", QStringLiteral("Trilateration"));
        rep("Trilateration", QString());
        rep("PN", nr + QLatin1Char('='));
        rep("HD", dist + QLatin1Char('='));
        s = dropFractionZeros(s);
        rep("Right", right);
        rep("Left", left);
        break;
    case ComputedKind::TwoDistance:
        s = nextLine;
        rep("--OTWODIST, ", QString());
        rep("PT1:", nr + QStringLiteral("1="));
        rep("PT2:", nr + QStringLiteral("2="));
        rep("RIGHT", right);
        rep("LEFT", left);
        rep("DIST1:", dist + QStringLiteral("1="));
        rep("DIST2:", dist + QStringLiteral("2="));
        break;
    case ComputedKind::LineOffset:
        s = nextLine;
        rep("--OLINE, ", QString());
        rep("PT1:", nr + QStringLiteral("1="));
        rep("PT2:", nr + QStringLiteral("2="));
        rep("ALONG:", TranslateMsg("msgExtension", "Przedłużenie") + QLatin1Char('='));
        // Zero-valued ACROSS and VERT items are dropped before the generic labels are applied. For
        // example, "ALONG:12.500, ACROSS:0.000, VERT:0.250" keeps only the extension and height
        // items.
        rep(", ACROSS:0.000", QString());
        rep("ACROSS:", offset + QLatin1Char('='));
        rep(", VERT:0.000", QString());
        rep("VERT:", TranslateMsg("msgVerticalDistance", "Przewyższenie") + QLatin1Char('='));
        break;
    case ComputedKind::RectangularOffset:
        s = prevLine;
        rep("--OrthogonalMetodOffset: ", QString());
        rep("P1", nr + QStringLiteral("1="));
        rep("P2", nr + QStringLiteral("2="));
        rep("D1", dist + QLatin1Char('='));
        rep("D2", offset + QLatin1Char('='));
        break;
    case ComputedKind::LineIntersection:
        s = prevLine;
        rep("--LineIntersectionOffset: ", QString());
        rep("P1", nr + QStringLiteral("1="));
        rep("P2", nr + QStringLiteral("2="));
        rep("P3", nr + QStringLiteral("3="));
        rep("P4", nr + QStringLiteral("4="));
        rep("D1", offset + QStringLiteral(" 1-2="));
        rep("D2", offset + QStringLiteral(" 3-4="));
        break;
    }
    return s;
}

void HandleSP(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString pn = rawField(state, pos.line, QStringLiteral("PN"));
    const QString n = rawField(state, pos.line, QStringLiteral("N "));
    const QString e = rawField(state, pos.line, QStringLiteral("E "));
    const QString el = rawField(state, pos.line, QStringLiteral("EL"));
    const ComputedKind kind = ComputedPointKind(pos.prevLine, pos.nextLine);
    // An SP without a computation note is a known point. It goes only into the catalogue, and its
    // line is marked as read.
    if (kind == ComputedKind::None) {
        addStoredPoint(report, pn, n, e, el);
        MarkLine(report, pos.index, LineClass::Read, LineReason::KnownPoint, pn);
        return;
    }
    if (!report.Options.CheckBoxCalcPts) {
        MarkLine(report, pos.index, LineClass::NotUsed, LineReason::OptionOff, pn);
        return;
    }

    // Two kinds share each table, so switching, for example, from trilateration to a two-distance
    // point keeps the table open.
    int tableMode = ModeIntersected;
    QString title;
    if (kind == ComputedKind::Trilateration || kind == ComputedKind::TwoDistance) {
        tableMode = ModeIntersected;
        title = TranslateMsg("msgTrilateration", "Punkty wcięte");
    } else if (kind == ComputedKind::LineOffset || kind == ComputedKind::RectangularOffset) {
        tableMode = ModeRectOffsets;
        title = TranslateMsg("msgOffsetFrom2PointsAndDistanceOffset", "Domiary prostokątne");
    } else {
        tableMode = ModeLineIntersection;
        title = TranslateMsg("msgOffsetFromIntersectionOfLines", "Przecięcie odcinków");
    }
    if (report.mode != tableMode) {
        report.RpAddEmptyLine();
        report.mode = tableMode;
        report.RpAddLine(report.RpBold(title));
        report.RpAddLine(report.RpTableBegin()
                         + report.RpRow(report.RpCell(nrText(), 13) + report.RpHdrGrid()
                                        + report.RpCell(TranslateMsg("msgMeasData", "Dane pomiarowe"), 42)
                                        + report.RpCell(TranslateMsg("msgCode", "Kod"), 0)));
    }

    const QString code = rawField(state, pos.line, QStringLiteral("--"));
    const QString description = ComputedPointDescription(kind, pos.prevLine, pos.nextLine);
    report.RpAddLine(report.RpRow(report.RpCellText(pn, 13) + report.RpCellsGrid(n, e, el)
                                  + report.RpCellText(description, 42) + report.RpCellText(code, 0)));
    // An empty EL is a point without height, not a point at height 0.
    const double h = (noHeightFlag(state) || el.isEmpty()) ? kNoValue : static_cast<double>(ParseFloat(el));
    // Listed so later backsights and computations can find the point by name.
    report.sppointlist.push_back(tsppoint{pn, code, static_cast<double>(ParseFloat(n)),
                                          static_cast<double>(ParseFloat(e)), h, 0.001, 0.001});
    report.Sketch.addPoint({SketchPoint::Kind::Computed, pn, code, true, report.sppointlist.back().x,
                            report.sppointlist.back().y, false, 0, 0});
    MarkLine(report, pos.index, LineClass::Reported, LineReason::ComputedPoint, pn);
    const bool describedBelow = kind == ComputedKind::TwoDistance || kind == ComputedKind::LineOffset;
    // Marks the note that ComputedPointKind matched: the next line for two-distance and line
    // points, the previous line otherwise.
    MarkLine(report, describedBelow ? pos.index + 1 : pos.index - 1, LineClass::Reported, LineReason::ComputedNote, pn);
}

// ---- DE, OF ------------------------------------------------------------------------------

void HandleDE(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString pn = rawField(state, pos.line, QStringLiteral("PN"));
    // A DE without PN changes nothing.
    if (pn.isEmpty())
        return;
    // The observation name gets the configured suffix even when the point is already catalogued.
    state.obs.pointName = pn + report.Options.EditCtrlPtSuffix;
    // An existing catalogue entry is kept; DE never overwrites it.
    if (report.StoredPointsTable.NrExists(pn))
        return;
    addStoredPoint(report, pn, rawField(state, pos.line, QStringLiteral("N ")),
                   rawField(state, pos.line, QStringLiteral("E ")), rawField(state, pos.line, QStringLiteral("EL")));
}

void HandleOF(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxCalcPts)
        return;
    struct Item {
        const char* key;
        const char* msgKey;
        const char* def;
    };
    // HD, AZ and CE are reported in this fixed order. Each one present closes the open table and
    // adds its own labelled line.
    static const Item items[] = {
        {"HD", "msgDistance", "Odległość"},
        {"AZ", "msgAngleDeg", "Kąt (stopnie)"},
        {"CE", "msgChangeElevation", "Zmiana wysokości"},
    };
    for (const Item& item : items) {
        const QString value = rawField(state, pos.line, QString::fromLatin1(item.key));
        if (value.isEmpty())
            continue;
        report.RpFinishTable();
        report.RpAddLine(TranslateMsg(item.msgKey, item.def) + QStringLiteral(": ") + report.RpText(value));
    }
}

// ---- comments ----------------------------------------------------------------------------

QString OffsetMethodText(const QString& commentLine)
{
    // Drops the first 16 characters, which is the length of "--Offset GPS by ", the only prefix
    // HandleStationComment passes here.
    QString method = commentLine.mid(16);
    ReplaceAll(method, QStringLiteral("Intersection"), TranslateMsg("msgIntersection", "wcięcie liniowe"));
    ReplaceAll(method, QStringLiteral("2 Point - Straight"), TranslateMsg("msg2PointStraight", "punkt na prostej"));
    ReplaceAll(method, QStringLiteral("2 Point - Left"), TranslateMsg("msg2PointLeft", "domiar w lewo"));
    ReplaceAll(method, QStringLiteral("2 Point - Right"), TranslateMsg("msg2PointRight", "domiar w prawo"));
    ReplaceAll(method, QStringLiteral("Distance/Angle"), TranslateMsg("msgDistanceAngle", "kąt/odległość"));
    return method;
}

namespace {

void offsetMethodComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    FlushPendingBase(report);
    FlushPendingAntennaLine(report, state);
    report.RpAddEmptyLine();
    report.RpAddLine(report.RpBold(TranslateMsg("msgPtCalcMet", "Obliczenie punktu, metoda:") + QLatin1Char(' ')
                                   + report.RpText(OffsetMethodText(pos.line))));
}

void auxiliaryObservationComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    QString line = pos.line;
    // The note is rewritten to start as an EP record so that ReadObservationFields parses it into
    // state.obs.
    ReplaceAll(line, QStringLiteral("--Offset GPS,PN"), QStringLiteral("EP,PN"));
    ReadObservationFields(state, line);
    const ReportOptions& o = report.Options;
    const bool datum = state.job.wgs84Datum;
    // BLH columns appear for the geographic option, or for a Cartesian option when the job datum
    // is not WGS84. Geocentric columns need a Cartesian option together with WGS84. They are
    // absolute unless the differences option is chosen and the base has geocentric coordinates.
    const bool blh = o.RadioButtonCoGeo || (!datum && (o.RadioButtonCoCar || o.RadioButtonCoCarD));
    const bool geocentric = (o.RadioButtonCoCar || o.RadioButtonCoCarD) && datum;
    const bool absolute = o.RadioButtonCoCar || !state.base.hasGeocentric;
    // The header is written once; further auxiliary points under the same mode reuse the table.
    if (report.mode != ModeGnssOffset) {
        report.mode = ModeGnssOffset;
        QString hdr;
        if (blh)
            hdr += report.RpHdrBLH();
        if (geocentric)
            hdr += absolute ? report.RpHdrXYZ() : report.RpHdrDXYZ();
        hdr += report.RpCell(QString(), 0);
        report.RpAddLine(report.RpTableBegin() + report.RpRow(hdr));
    }
    const ObservationState& obs = state.obs;
    QString row;
    if (blh)
        row += report.RpCellsBLH(obs.latitude, obs.longitude, obs.ellipsoidalHeight);
    if (geocentric) {
        double x = 0, y = 0, z = 0;
        GeodeticToCartesian(static_cast<double>(DmsTextToDeg(obs.latitude)),
                            static_cast<double>(DmsTextToDeg(obs.longitude)),
                            static_cast<double>(ParseFloat(obs.ellipsoidalHeight)), x, y, z);
        const int d = report.PrecXY();
        if (absolute) {
            row += report.RpCellsXYZ(FormatFixed(d, x), FormatFixed(d, y), FormatFixed(d, z));
        } else {
            // Differences from the base's geocentric position, for example for the
            // Cartesian-differences option with a known base.
            row += report.RpCellsDXYZ(FormatFixed(d, x - state.base.geoX), FormatFixed(d, y - state.base.geoY),
                                      FormatFixed(d, z - state.base.geoZ));
        }
    }
    QString text = TranslateMsg("msgAssistPt", "pomierzony punkt pomocniczy dla punktu %s");
    text.replace(QLatin1String("%s"), report.RpText(rawField(state, line, QStringLiteral("PN"))));
    row += report.RpCell(QStringLiteral("- ") + text, 0);
    report.RpAddLine(report.RpRow(row));
}

void adjustmentsComment(TZidUduReport& report, const WalkPosition& pos)
{
    const QString& line = pos.line;
    if (line.contains(QLatin1String(" Azi Ref North ")))
        report.RpAddLine(TranslateMsg("msgMeasAziRefNorth", "Pomierzono kąt względem północy (azymut)"));
    if (line.contains(QLatin1String(" Azi Ref Pt "))) {
        QString s = line;
        // Turned into a ';'-separated key=value list for GetParamValue. Because every blank
        // becomes ';', the point name runs only up to its first blank.
        ReplaceAll(s, QStringLiteral(" Azi Ref Pt "), QStringLiteral(";AziRefPt="));
        ReplaceAll(s, QStringLiteral(" "), QStringLiteral(";"));
        QString name;
        GetParamValue(s, QStringLiteral("AziRefPt"), name);
        QString text = TranslateMsg("msgMeasAziRefPt", "Pomierzono kąt względem punktu %s");
        text.replace(QLatin1String("%s"), report.RpText(name));
        report.RpFinishTable();
        report.RpAddLine(text);
    }
    if (line.contains(QLatin1String("Vertical Offset: "))) {
        QString s = line;
        ReplaceAll(s, QStringLiteral("Vertical Offset: "), QStringLiteral(";VertOffs="));
        QString value;
        GetParamValue(s, QStringLiteral("VertOffs"), value);
        if (!value.isEmpty()) {
            report.RpFinishTable();
            report.RpAddLine(TranslateMsg("msgVertOffs", "Różnica wysokości") + QStringLiteral(": ") + report.RpText(value));
        }
    }
}

} // namespace

void HandleStationComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString& line = pos.line;
    // Only these three notes count as point computations. Other comments pass through without
    // being marked.
    const bool computation = StartsWithAscii(line, "--Offset GPS by ")
                             || StartsWithAscii(line, "--Offset GPS,PN")
                             || StartsWithAscii(line, "--Adjustments: ");
    // With computed points switched off, the computation notes are marked as not used and nothing
    // is written.
    if (!report.Options.CheckBoxCalcPts) {
        if (computation)
            MarkLine(report, pos.index, LineClass::NotUsed, LineReason::OptionOff);
        return;
    }
    const qsizetype before = report.ReportSL.size();
    if (StartsWithAscii(line, "--Offset GPS by "))
        offsetMethodComment(report, state, pos);
    else if (StartsWithAscii(line, "--Offset GPS,PN"))
        auxiliaryObservationComment(report, state, pos);
    else if (StartsWithAscii(line, "--Adjustments: "))
        adjustmentsComment(report, pos);
    // The note is marked only if the report actually grew. For example, an Adjustments note with
    // none of the three phrases, or with an empty vertical offset, stays unmarked.
    if (computation && report.ReportSL.size() > before)
        MarkLine(report, pos.index, LineClass::Reported, LineReason::PointComputation);
}

} // namespace trelvio
