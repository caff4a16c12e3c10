// Concatenations build each string in one allocation (point rows add up on big files).
#define QT_USE_QSTRINGBUILDER

#include "report/gnss_points.h"

#include "common/datetime.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "report/quality_filter.h"
#include "report/body_state.h"
#include "report/report.h"

#include <QDate>
#include <QStringMatcher>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include <string.h>   // memmem

namespace trelvio {

namespace {

// GPS time origin, 6 January 1980, as a day count.
constexpr double kGpsEpochDays = 29226;

QString field(const BodyState& state, const QString& line, const char* key)
{
    return ReadRawField(state, line, QLatin1String(key));
}

double num(const QString& text) { return RawNumber(text); }

// A number text rounded for a cell; empty stays empty.
QString cellNumber(const QString& text, int decimals)
{
    return text.isEmpty() ? text : FormatFixed(decimals, num(text));
}

// The horizontal error of its north and east parts, into target.
void assignHypot4(QString& target, const QString& a, const QString& b)
{
    AssignFixed(target, 4, std::sqrt(num(a) * num(a) + num(b) * num(b)));
}

// Day count split into date and time of day, in plain calendar arithmetic (no time zone
// rules apply to the values, which are already local or UTC as the caller decided).
bool splitDays(double days, QDate& date, int& msOfDay)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return false;
    double whole = std::floor(days);
    long long ms = std::llround((days - whole) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        whole += 1;
    }
    date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    msOfDay = static_cast<int>(ms);
    return date.isValid();
}

// "HH:mm:ss" of a day count.
QString timeText(double days)
{
    QDate date;
    int ms = 0;
    if (!splitDays(days, date, ms))
        return {};
    char text[16];
    return QString::fromLatin1(text, ClockTo(text, ms / 1000) - text);
}

// "dd-mm-yyyy" of a date.
QString dateText(const QDate& date)
{
    char text[48];
    char* p = TwoDigitsTo(text, date.day());
    *p++ = '-';
    p = TwoDigitsTo(p, date.month());
    *p++ = '-';
    p = std::to_chars(p, text + sizeof text, date.year()).ptr;
    return QString::fromLatin1(text, p - text);
}

// Sets the time and the date line from a GPS week and a time of week in days.
void applyGpsTime(TZidUduReport& report, BodyState& state, double week, double dayOfWeek)
{
    ObservationState& obs = state.obs;
    const double local = UtcToLocal(kGpsEpochDays + 7 * week + dayOfWeek, obs.gpsBias);
    QDate date;
    int ms = 0;
    if (!splitDays(local, date, ms)) {
        obs.time = QString();
        return;
    }
    char clock[16];
    AssignText(obs.time, QLatin1StringView(clock, ClockTo(clock, ms / 1000) - clock));
    if (date.toJulianDay() != obs.gpsDay) {
        obs.gpsDay = date.toJulianDay();
        obs.gpsDayText = dateText(date);
    }
    EmitDateLine(report, state, obs.gpsDayText);
}

// A time text as a day count; on a valid date the value holds that date, so the conversion
// takes the UTC offset of that day.
double timeTextToDays(const QString& text, const QDate& date, bool& ok)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    ok = time.isValid();
    if (!ok)
        return 0;
    const double dayPart = time.msecsSinceStartOfDay() / 86400000.0;
    return date.isValid() ? QDate(1899, 12, 30).daysTo(date) + dayPart : dayPart;
}

// The day the point tables show ("dd-mm-yyyy"); invalid when no date was read yet.
QDate jobDate(const BodyState& state)
{
    return QDate::fromString(state.job.lastDate, QStringLiteral("dd-MM-yyyy"));
}

// The date before the time in a G0 line ("2024/09/30" or "21.05.2022"), else the job date.
QDate g0Date(const QString& token, const BodyState& state)
{
    for (const char* format : {"yyyy/MM/dd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(token, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return jobDate(state);
}

} // namespace

void ObservationState::ClearPointValues()
{
    // Emptied, not freed: the next point's values go into the same buffers.
    for (QString* value : {&pointName, &pdop, &hdop, &vdop, &blHorizontal, &blVertical, &time, &latitude, &longitude,
                           &ellipsoidalHeight, &solution, &rms2d, &rms1d, &rmsNorth, &rmsEast})
        ClearText(*value);
}

QString LocalTimeTextToUtc(const QString& text, const QDate& date)
{
    bool ok = false;
    const double t = timeTextToDays(text, date, ok);
    return ok ? timeText(LocalToUtc(t)) : QString();
}

QString UtcTimeTextToLocal(const QString& text, const QDate& date)
{
    bool ok = false;
    const double t = timeTextToDays(text, date, ok);
    return ok ? timeText(UtcToLocal(t)) : QString();
}

void ReadObservationFields(BodyState& state, const QString& line)
{
    ObservationState& obs = state.obs;
    enum { TM, LA, LN, HT, EL, RH, RN, RE, RV, DH, DV, GM, kCount };
    static const FieldKeys kKeys({QLatin1StringView("TM"), QLatin1StringView("LA"), QLatin1StringView("LN"),
                                  QLatin1StringView("HT"), QLatin1StringView("EL"), QLatin1StringView("RH"),
                                  QLatin1StringView("RN"), QLatin1StringView("RE"), QLatin1StringView("RV"),
                                  QLatin1StringView("DH"), QLatin1StringView("DV"), QLatin1StringView("GM")});
    QStringView values[kCount];
    kKeys.read(line, values);
    const auto read = [&](QString& target, int key) { AssignRawField(target, state, kKeys[key], values[key]); };
    read(obs.time, TM);
    const qsizetype dot = obs.time.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        obs.time.truncate(dot);
    read(obs.latitude, LA);
    read(obs.longitude, LN);
    read(obs.ellipsoidalHeight, HT);
    if (obs.ellipsoidalHeight.isEmpty())
        read(obs.ellipsoidalHeight, EL);
    read(obs.rms2d, RH);
    read(obs.rmsNorth, RN);
    read(obs.rmsEast, RE);
    read(obs.rms1d, RV);
    read(obs.hdop, DH);
    read(obs.vdop, DV);
    const QStringView gm = values[GM];
    if (!gm.isEmpty() && (obs.solution.isEmpty() || gm == QLatin1String("4") || gm == QLatin1String("10")))
        obs.solution = SolutionName(gm);
    if (obs.rms2d.isEmpty() && !obs.rmsNorth.isEmpty() && !obs.rmsEast.isEmpty())
        assignHypot4(obs.rms2d, obs.rmsNorth, obs.rmsEast);
}

void ReadQualityFields(TZidUduReport& report, BodyState& state, const QString& line)
{
    ObservationState& obs = state.obs;
    enum { PD, SV, NE, WE, ES, kCount };
    static const FieldKeys kKeys({QLatin1StringView("PD"), QLatin1StringView("SV"), QLatin1StringView("NE"),
                                  QLatin1StringView("WE"), QLatin1StringView("ES")});
    QStringView values[kCount];
    kKeys.read(line, values);
    AssignRawField(obs.pdop, state, kKeys[PD], values[PD]);
    AssignRawField(obs.satellites, state, kKeys[SV], values[SV]);
    AssignRawField(obs.epochs, state, kKeys[NE], values[NE]);
    if (!values[WE].isEmpty())
        applyGpsTime(report, state, RawNumber(values[WE]), RawNumber(values[ES]) / 86400);
}

void HandleEP(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    ReadObservationFields(state, pos.line);
}

void HandleGQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    ReadQualityFields(report, state, pos.line);
}

void HandleCV(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    ReadRawFieldInto(state.obs.satellites, state, pos.line, QLatin1String("SV"));
}

void HandleBL(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    ReadRawFieldInto(state.obs.blHorizontal, state, pos.line, QLatin1String("HP"));
    ReadRawFieldInto(state.obs.blVertical, state, pos.line, QLatin1String("VP"));
}

void HandleGnssComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

namespace {

// First blank-separated token of a trimmed value.
QString firstToken(const QString& value)
{
    const QString t = value.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// The trimmed text after label up to the first blank.
QString textAfter(const QString& line, const QString& label)
{
    return firstToken(line.mid(line.indexOf(label) + label.size()));
}

// The count after "Readings:": "10 of 10", or per component "XY: 10 Z: 10" (the horizontal
// count, the first one written).
QString readingsCount(const QString& line)
{
    const QString label = QStringLiteral("Readings:");
    const QStringList tokens =
        line.mid(line.indexOf(label) + label.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& t : tokens)
        if (!t.endsWith(QLatin1Char(':')))
            return t;
    return {};
}

// A note made readable as keyed fields: every "--" a comma, then no blank after a comma and no
// comma after a comma (what replacing "--" by "," and then ", " and ",," by "," until none is
// left gives), in one pass over the line.
void cleanNote(QString& s)
{
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    const qsizetype n = s.size();
    qsizetype w = 0;
    for (qsizetype r = 0; r < n;) {
        char16_t c = d[r];
        // Letters, digits, points and colons, most of a note, come after all that is changed.
        if (c > u'-') {
            d[w++] = c;
            ++r;
            continue;
        }
        if (c == u'-' && r + 1 < n && d[r + 1] == u'-') {
            c = u',';
            r += 2;
        } else {
            ++r;
        }
        if ((c == u',' || c == u' ') && w > 0 && d[w - 1] == u',')
            continue;
        d[w++] = c;
    }
    SetTextSize(s, w);
}

// Whether a raw line is a record the note scan stops at, told from its first bytes: two letters
// or digits and a comma, then a character the clean-up cannot take away, and none of the
// records the scan reads (G0-G3, DZ).
bool endsNotes(QByteArrayView line)
{
    const auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (line.size() < 4 || !alnum(line[0]) || !alnum(line[1]) || line[2] != ',')
        return false;
    if (line[3] == ',' || line[3] == ' ' || line[3] == '-')
        return false;
    if (line[0] == 'G' && line[1] >= '0' && line[1] <= '3')
        return false;
    return !(line[0] == 'D' && line[1] == 'Z');
}

bool holdsByte(QByteArrayView bytes, char c)
{
    return std::memchr(bytes.data(), c, static_cast<size_t>(bytes.size())) != nullptr;
}

// The C library's search: the Qt one hashes a short text through, several times slower here.
template <std::size_t N>
bool holdsText(QByteArrayView bytes, const char (&text)[N])
{
    return memmem(bytes.data(), static_cast<size_t>(bytes.size()), text, N - 1) != nullptr;
}

bool setIfEmpty(QString& target, QStringView value)
{
    if (!target.isEmpty() || value.isEmpty())
        return false;
    AssignText(target, value);
    return true;
}

// First blank-separated token of a trimmed value, a view of it.
QStringView firstTokenOf(QStringView value)
{
    // A dozen keys are read from every note, most of them absent, and the values present are
    // a few units: read in place, without the library's trim and search calls.
    value = TrimmedView(value);
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value[i] == u' ')
            return value.left(i);
    return value;
}

// Averaged quality comments that some controllers write after the stored point, read up to
// the next record.
void scanComments(TZidUduReport& report, BodyState& state, int index, QString& extra, const QString& name)
{
    const auto took = [&](int line) { MarkLine(report, line, LineClass::Read, LineReason::PointNote, name); };
    static const std::pair<const char*, const char*> kAverages[] = {
        {"--HRMS Avg:", "HRMS:"}, {"--VRMS Avg:", "VRMS:"}, {"--ERMS Avg:", "ERMS:"},
        {"--NRMS Avg:", "NRMS:"}, {"--HSDV Avg:", "HSDV:"}, {"--VSDV Avg:", "VSDV:"},
        {"--HSIG Avg:", "HSIG:"}, {"--VSIG Avg:", "VSIG:"}, {"--PDOP Avg:", "PDOP:"}};
    // Every comment line is searched for these marks: matchers built once.
    static const QStringMatcher kSatsAvg(QStringLiteral("Number of Satellites Avg:"));
    static const QStringMatcher kFixedReadings(QStringLiteral("Fixed Readings"));
    static const QStringMatcher kReadings(QStringLiteral("Readings:"));
    static const QStringMatcher kOdczyt(QStringLiteral(" odczyt"));
    ObservationState& obs = state.obs;
    const RawLines& raw = report.RawFileSL;
    QString s;   // each note in turn, in one buffer
    for (int j = index + 1; j < raw.size(); ++j) {
        const QByteArrayView bytes = raw.bytes(j);
        if (endsNotes(bytes))
            break;
        AssignUtf8(s, bytes);
        // The marks are searched for only in a note whose bytes hold them: the clean-up only
        // takes away what follows a comma, and no mark holds a comma, so it makes none appear.
        // Most notes have no "g", which all marks but " odczyt" have, and no "z", which it has.
        const bool g = holdsByte(bytes, 'g');
        const bool avg = g && holdsText(bytes, " Avg:");
        if (avg)
            for (const auto& [from, to] : kAverages)
                s.replace(QLatin1String(from), QLatin1String(to));
        const bool readings = g && holdsText(bytes, "Readings");
        const bool odczyt = holdsByte(bytes, 'z') && holdsText(bytes, " odczyt");
        cleanNote(s);
        if (s.size() <= 3)
            continue;

        if (s[0] == QLatin1Char('G') && s[1] >= QLatin1Char('0') && s[1] <= QLatin1Char('3')
            && (s[2] == QLatin1Char(',') || s[2] == QLatin1Char(' '))) {
            if (s[1] == QLatin1Char('0') && CountTokens(s, 0) > 5) {
                QString blanks = s;
                blanks.replace(QLatin1Char(','), QLatin1Char(' '));
                const QString token = GetToken(blanks, 0, 3);
                if (token.contains(QLatin1Char(':')) && obs.time.isEmpty()) {
                    obs.time = UtcTimeTextToLocal(token, g0Date(GetToken(blanks, 0, 2), state));
                    took(j);
                }
            }
            continue;
        }
        if (StartsWithAscii(s, "DZ,")) {
            extra = QString(extra + QStringLiteral(" DZ=") + cellNumber(field(state, s, "DZ"), 3)).trimmed();
            took(j);
            continue;
        }
        if (StartsWithAscii(s, ",GT,")) {
            applyGpsTime(report, state, num(field(state, s, "EW")), num(field(state, s, "ET")) / 86400000);
            took(j);
            continue;
        }
        if (StartsWithAscii(s, "GPS,") || s[2] == QLatin1Char(','))
            break;

        enum { ERMS, NRMS, HRMS, HSDV, HSIG, CEP, VRMS, VSDV, VSIG, SEP, STATUS, SATS, PDOP, TM, kCount };
        static const FieldKeys kKeys({QLatin1StringView("ERMS:"), QLatin1StringView("NRMS:"),
                                      QLatin1StringView("HRMS:"), QLatin1StringView("HSDV:"),
                                      QLatin1StringView("HSIG:"), QLatin1StringView("CEP:"),
                                      QLatin1StringView("VRMS:"), QLatin1StringView("VSDV:"),
                                      QLatin1StringView("VSIG:"), QLatin1StringView("SEP:"),
                                      QLatin1StringView("STATUS:"), QLatin1StringView("SATS:"),
                                      QLatin1StringView("PDOP:"), QLatin1StringView("TM")});
        QStringView values[kCount];
        kKeys.read(s, values, true);   // the note's first field counts as one
        const auto key = [&](int k) { return firstTokenOf(values[k]); };
        // used: a value went into the state; known: the line carries a value the scan reads.
        bool used = false, known = false;
        const auto offer = [&](QString& target, QStringView value) {
            known = known || !value.isEmpty();
            used = setIfEmpty(target, value) || used;
        };
        offer(obs.rmsEast, key(ERMS));
        offer(obs.rmsNorth, key(NRMS));
        for (const int k : {HRMS, HSDV, HSIG, CEP})
            offer(obs.rms2d, key(k));
        for (const int k : {VRMS, VSDV, VSIG, SEP})
            offer(obs.rms1d, key(k));
        offer(obs.solution, TrimmedView(values[STATUS]));
        const QStringView sats = key(SATS);
        if (!sats.isEmpty()) {
            AssignText(obs.satellites, sats);
            used = true;
        }
        offer(obs.pdop, key(PDOP));
        offer(obs.time, TrimmedView(values[TM]));

        if (avg && kSatsAvg.indexIn(s) >= 0) {
            obs.satellites = textAfter(s, QStringLiteral("Number of Satellites Avg:"));
            used = true;
        }
        if (readings && kFixedReadings.indexIn(s) >= 0)
            offer(obs.solution, u"Fix");
        if (readings && kReadings.indexIn(s) >= 0) {
            const QString e = readingsCount(s);
            if (!e.isEmpty()) {
                obs.epochs = e;
                used = true;
            }
        } else if (odczyt && kOdczyt.indexIn(s) >= 0) {
            QString t = s;
            while (t.startsWith(QLatin1Char(',')))
                t.remove(0, 1);
            const QString e = GetToken(t, 0, 1);
            bool ok = false;
            const int count = e.toInt(&ok);
            if (ok && count > 0) {
                obs.epochs = e;
                used = true;
            }
        }
        if (used)
            took(j);
        else if (known)
            MarkLine(report, j, LineClass::NotUsed, LineReason::NoteNotNeeded, name);
    }
}

QString normalizeSolution(QString s)
{
    if (s == QLatin1String("RTK X"))
        s = QStringLiteral("RTK-X");
    else if (s == QLatin1String("StarFire Dual GNSS") || s == QLatin1String("StarFire Dual"))
        s = QStringLiteral("SFdual");
    else if (s == QLatin1String("RTK Fixed"))
        s = QStringLiteral("Fix");
    // UTF-16 texts: the Latin-1 replace converts its own texts on every call. The status most
    // notes give is the word alone, which needs no search.
    static const QString fixedWord = QStringLiteral("FIXED"), fixWord = QStringLiteral("Fix");
    if (s == fixedWord)
        return fixWord;
    if (s.size() > fixedWord.size())
        s.replace(fixedWord, fixWord);
    return s;
}

bool failsFilter(const QualityFilter& f, const ObservationState& obs)
{
    // Most generations filter nothing: no figure needs reading then.
    return f.limitsAnything()
           && FailsQualityFilter(f, QualityFigure(obs.pdop), QualityFigure(obs.rms2d), QualityFigure(obs.rms1d),
                                 QualityFigure(obs.satellites));
}

bool showsBLH(const TZidUduReport& report, const BodyState& state)
{
    return report.Options.RadioButtonCoGeo || !state.job.wgs84Datum;
}

bool showsGeocentric(const TZidUduReport& report, const BodyState& state)
{
    return state.job.wgs84Datum && (report.Options.RadioButtonCoCar || report.Options.RadioButtonCoCarD);
}

// Differences need a base position that was really computed; without one the point's own
// geocentric position is shown under X, Y, Z.
bool showsAbsoluteXYZ(const TZidUduReport& report, const BodyState& state)
{
    return report.Options.RadioButtonCoCar || !state.base.hasGeocentric;
}

QString wgsHeader(const TZidUduReport& report, const BodyState& state)
{
    QString s;
    if (showsBLH(report, state))
        s += report.RpHdrBLH();
    if (showsGeocentric(report, state))
        s += showsAbsoluteXYZ(report, state) ? report.RpHdrXYZ() : report.RpHdrDXYZ();
    return s;
}

void appendWgsCells(QString& row, const TZidUduReport& report, const BodyState& state, bool noHeight)
{
    const ObservationState& obs = state.obs;
    // Each angle read once for both the B, L cells and the geocentric position.
    const auto degrees = [](const QString& angle) {
        return angle.isEmpty() ? std::optional<double>() : static_cast<double>(DmsTextToDeg(angle));
    };
    const std::optional<double> lat = degrees(obs.latitude), lon = degrees(obs.longitude);
    if (showsBLH(report, state))
        report.RpAppendCellsBLH(row, lat, lon, obs.ellipsoidalHeight);
    if (!showsGeocentric(report, state))
        return;
    const bool absolute = showsAbsoluteXYZ(report, state);
    // The cells of RpCellsXYZ / RpCellsDXYZ, formatted from the values directly.
    const int d = report.PrecXY();
    const int w = d + (absolute ? 10 : 8);
    // Without a position (or, antenna 99, without its height) there is nothing to convert:
    // empty cells, not the geocentre.
    if (!lat || !lon || noHeight) {
        for (int k = 0; k < 3; ++k)
            report.RpAppendCell(row, QStringView(), w);
        return;
    }
    double X = 0, Y = 0, Z = 0;
    GeodeticToCartesian(*lat, *lon, num(obs.ellipsoidalHeight), X, Y, Z);
    if (!absolute) {
        X -= state.base.geoX;
        Y -= state.base.geoY;
        Z -= state.base.geoZ;
    }
    for (const double v : {X, Y, Z})
        report.RpAppendFixedCell(row, v, d, w);
}

void addHeader(TZidUduReport& report, const BodyState& state)
{
    const ReportOptions& o = report.Options;
    report.RpAddEmptyLine();
    report.mode = ModeGnssPoints;
    report.RpAddLine(report.RpBold(TranslateMsg(QStringLiteral("msgRpMeasPt"), QStringLiteral("Pomiary GNSS"))));
    QString h = report.RpCell(TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr")), 13);
    if (o.CheckBoxDate)
        h += report.RpCell(TranslateMsg(QStringLiteral("msgDate"), QStringLiteral("Data")), 11);
    h += report.RpCell(TranslateMsg(QStringLiteral("msgTime"), QStringLiteral("Czas")), 9);
    if (o.CheckBoxGMT)
        h += report.RpCell(QStringLiteral("GMT"), 9);
    h += report.RpCell(TranslateMsg(QStringLiteral("msgMode"), QStringLiteral("Tryb")), 7);
    if (o.CheckBoxDisplayWGS)
        h += wgsHeader(report, state);
    h += report.RpHdrGrid() + report.RpHdrQuality();
    if (o.CheckBoxAH)
        h += report.RpCell(TranslateMsg(QStringLiteral("msgAntH"), QStringLiteral("H.ant")), 6);
    if (o.CheckBoxDisplayElevationMask)
        h += report.RpCell(TranslateMsg(QStringLiteral("msgEMA"), QStringLiteral("EMA")), 4);
    if (o.CheckBoxCode)
        h += report.RpCell(TranslateMsg(QStringLiteral("msgCode"), QStringLiteral("Kod")), 0);
    report.RpAddLine(report.RpTableBegin() + report.RpRow(h));
}

// Plain RW5 heights belong to the antenna; the other sources already give the ground point.
// With no antenna height (99) the ground height is unknown: the cell stays empty.
void reduceEllipsoidalHeight(const TZidUduReport& report, BodyState& state, bool noHeight)
{
    const WalkState& w = state.walk;
    const bool groundSource = w.fieldGenius || w.landstarCsv || w.polishV4 || w.surveyPro;
    QString& h = state.obs.ellipsoidalHeight;
    if (noHeight)
        h.clear();
    if (h.isEmpty())
        return;
    const double antenna = num(state.antenna.height) + state.job.l1OffsetValue();
    if (report.Options.CheckBoxReduceELH && !groundSource)
        AssignFixed(h, 4, num(h) - antenna);
    else if (!report.Options.CheckBoxReduceELH && groundSource)
        AssignFixed(h, 4, num(h) + antenna);
}

// The fields of a GS line, read in one pass.
struct StoredPointFields {
    enum { PN, Code, N, E, EL, kCount };
    static const FieldKeys& keys()
    {
        static const FieldKeys k({QLatin1StringView("PN"), QLatin1StringView("--"), QLatin1StringView("N "),
                                  QLatin1StringView("E "), QLatin1StringView("EL")});
        return k;
    }
    QStringView values[kCount];
    explicit StoredPointFields(const QString& line) { keys().read(line, values); }
    QString text(const BodyState& state, int key) const
    {
        QString t;
        AssignRawField(t, state, keys()[key], values[key]);
        return t;
    }
};

// The point's grid texts, read into the state's kept buffers.
const GridValues& gridValues(const TZidUduReport& report, BodyState& state, const StoredPointFields& fields,
                             const QString& name)
{
    using F = StoredPointFields;
    GridValues& g = state.obs.grid;
    for (const auto& [text, key] : {std::pair{&g.x, F::N}, std::pair{&g.y, F::E}, std::pair{&g.h, F::EL}})
        AssignRawField(*text, state, F::keys()[key], fields.values[key]);
    CrdGridTexts(report, state.crd, name, g.x, g.y, g.h);
    if (state.antenna.delta != 0 && !g.h.isEmpty())
        AssignFixed(g.h, report.PrecH(), num(g.h) + state.antenna.delta);
    return g;
}

double errorValue(const QString& text)
{
    const double v = num(text);
    return v == 0 ? 0.001 : v;
}

void addWinkalkVector(TZidUduReport& report, BodyState& state, const QString& name, double x, double y)
{
    BaseState& base = state.base;
    ObservationState& obs = state.obs;
    if (report.RecognizedCS.isEmpty()) {
        const QString cs = RecognizeCoordinateSystem(x, y);
        if (cs.contains(QLatin1String("2000"))) {
            SelectSourceSystem(cs, false);
            SelectTargetSystem(cs, false);
            report.RecognizedCS = cs;
        } else {
            report.RecognizedCS = QStringLiteral("*");
        }
    }
    if (report.RecognizedCS == QLatin1String("*"))
        return;
    if (base.nText.isEmpty() || base.eText.isEmpty()) {
        double bx = 0, by = 0;
        GeographicToGrid(static_cast<double>(base.latitude), static_cast<double>(base.longitude), bx, by);
        base.nText = FormatFixed(3, bx);
        base.eText = FormatFixed(3, by);
    }
    if ((obs.rmsNorth.isEmpty() || obs.rmsEast.isEmpty()) && !obs.rms2d.isEmpty()) {
        AssignFixed(obs.rmsNorth, 3, num(obs.rms2d) / std::sqrt(2.0));
        AssignText(obs.rmsEast, obs.rmsNorth);
    }
    const QString sp = QStringLiteral(" ");
    if (report.Context.KeepSideLists)
        report.MemoWinkalk.append(base.name + sp + name + sp + FormatFixed(3, x - num(base.nText)) + sp
                                  + FormatFixed(3, y - num(base.eText)) + sp + obs.rmsNorth + sp + obs.rmsEast);
    if (!base.winkalkWritten) {
        base.winkalkWritten = true;
        const QString bx = FormatFixed(3, num(base.nText)), by = FormatFixed(3, num(base.eText));
        const QString line = base.name + sp + bx + sp + by;
        if (!obs.winkalkBaseLines.contains(line)) {
            obs.winkalkBaseLines.insert(line);
            report.MemoWinkalkBP.append(line);
            report.WinkalkBases.push_back(WinkalkBase{base.name, num(bx), num(by)});
        }
    }
}

// The point for the plan sketch, with its WGS 84 position and its vector from the base.
void addSketchPoint(TZidUduReport& report, const BodyState& state, const QString& name, const QString& code,
                    const GridValues& g)
{
    if (!report.Sketch.active)
        return;   // nothing to work out, and no vector to a point that is not kept
    const ObservationState& obs = state.obs;
    SketchPoint p{SketchPoint::Kind::Gnss, name, code, !g.x.isEmpty() && !g.y.isEmpty(), num(g.x), num(g.y),
                  !obs.latitude.isEmpty() && !obs.longitude.isEmpty(), 0, 0};
    if (p.hasGeo) {
        p.lat = static_cast<double>(DmsTextToDeg(obs.latitude));
        p.lon = static_cast<double>(DmsTextToDeg(obs.longitude));
    }
    SketchData& sketch = report.Sketch;
    sketch.addPoint(std::move(p));
    if (sketch.currentBase >= 0 && name != state.base.name)
        sketch.vectors.push_back({sketch.currentBase, static_cast<int>(sketch.points.size()) - 1});
}

// Anchor of a point row: its name the first time, so "#name" finds the first measurement;
// a repeated measurement gets "name-2", "name-3" ... (never a name already used).
QString uniqueAnchor(ObservationState& obs, const QString& name)
{
    if (obs.anchors.insert(name))
        return name;
    int& n = obs.nextAnchorSuffix[name];
    for (n = std::max(n, 2);; ++n) {
        QString anchor = name + QLatin1Char('-') + QString::number(n);
        if (obs.anchors.insert(anchor)) {
            ++n;
            return anchor;
        }
    }
}

void reportPoint(TZidUduReport& report, BodyState& state, const StoredPointFields& fields, const QString& name,
                 const QString& code, const QString& extra)
{
    const ReportOptions& o = report.Options;
    ObservationState& obs = state.obs;
    const bool noHeight = state.antenna.noHeight;

    FlushPendingBase(report);
    AntennaCorrectionBeforePoint(report, state, name);
    FlushPendingAntennaLine(report, state);
    if (report.mode != ModeGnssPoints)
        addHeader(report, state);
    reduceEllipsoidalHeight(report, state, noHeight);

    const GridValues& g = gridValues(report, state, fields, name);
    QString epochs = obs.epochs;
    if (epochs.isEmpty())
        epochs = state.walk.fieldGenius ? obs.fgToleranceEpochs : QString::number(o.SpinEditDefECount);
    QString sats = obs.satellites;
    if (sats.isEmpty() && state.walk.fieldGenius)
        sats = obs.fgToleranceSats;

    // One row per point adds up on a big job: the cells (those of RpRow, RpCellsGrid and the
    // quality cells) go straight into a buffer kept from point to point, and the report keeps
    // the row's UTF-8.
    QString& r = obs.rowBuffer;
    ClearText(r);
    // Asked only when short: the library's reserve takes a new block even at the size it has.
    const qsizetype room = report.HtmlMode ? 512 : 256;
    if (r.capacity() < room)
        r.reserve(room);
    if (report.HtmlMode) {
        // The name cell with its anchor, as a cell of that text reads: written in place.
        AppendInPlace(r, QLatin1StringView("<tr><td><a name=\""));
        AppendHtmlEscaped(r, uniqueAnchor(obs, name));
        AppendInPlace(r, QLatin1StringView("\"></a>"));
        AppendHtmlEscaped(r, name);
        while (r.back().isSpace())   // the cell's trailing blanks go; "</a>" ends in none
            r.chop(1);
        AppendInPlace(r, QLatin1StringView("</td>"));
    } else {
        report.RpAppendCell(r, QStringView(name), 13);
    }
    if (o.CheckBoxDate)
        report.RpAppendCellText(r, state.job.lastDate, 11);
    report.RpAppendCellText(r, obs.time, 9);
    if (o.CheckBoxGMT)
        report.RpAppendCell(r, QStringView(LocalTimeTextToUtc(obs.time, jobDate(state))), 9);
    report.RpAppendCellText(r, obs.solution, 7);
    if (o.CheckBoxDisplayWGS)
        appendWgsCells(r, report, state, noHeight);
    report.RpAppendNumberCell(r, g.x, report.PrecXY(), report.PrecXY() + 10);
    report.RpAppendNumberCell(r, g.y, report.PrecXY(), report.PrecXY() + 10);
    report.RpAppendNumberCell(r, noHeight ? QString() : g.h, report.PrecH(), report.PrecH() + 6);
    report.RpAppendNumberCell(r, epochs, 0, 4);
    report.RpAppendNumberCell(r, sats, 0, 4);
    report.RpAppendNumberCell(r, obs.pdop, 1, 5);
    report.RpAppendNumberCell(r, obs.rms2d, 3, 7);
    report.RpAppendNumberCell(r, obs.rms1d, 3, 7);
    if (o.CheckBoxAH)
        report.RpAppendNumberCell(r, noHeight ? QString() : state.antenna.height, 3, 6);
    if (o.CheckBoxDisplayElevationMask)
        report.RpAppendCellText(r, obs.elevationMask, 4);
    if (o.CheckBoxCode) {
        if (extra.isEmpty())
            report.RpAppendCellText(r, code.trimmed(), 0);
        else
            report.RpAppendCellText(r, QString(code + QLatin1Char(' ') + extra).trimmed(), 0);
    }
    if (report.HtmlMode)
        AppendInPlace(r, QLatin1StringView("</tr>"));
    report.RpAddLine(r);

    const double x = num(g.x), y = num(g.y);
    report.sppointlist.push_back(
        tsppoint{name, code, x, y, noHeight ? kNoValue : num(g.h), errorValue(obs.rms2d), errorValue(obs.rms1d)});
    addSketchPoint(report, state, name, code, g);
    report.AddQualityRow(name, obs.pdop, obs.rms2d, obs.rms1d, obs.satellites);
    if (state.job.wgs84Datum && state.base.seen)
        addWinkalkVector(report, state, name, x, y);
    AntennaCorrectionAfterPoint(report, state, name);
}

} // namespace

void HandleGS(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    ObservationState& obs = state.obs;
    const StoredPointFields fields(pos.line);
    const QString pn = fields.text(state, StoredPointFields::PN);
    const QString name = pn.isEmpty() ? obs.pointName : pn;
    if (report.HtmlMode)
        obs.anchors.prefetch(name);   // taken when the row is written
    const QString code = fields.text(state, StoredPointFields::Code);
    QString extra;

    if (!IsDeletedFurtherDown(state.walk, name, pos.index)) {
        if (obs.pdop.isEmpty() && !obs.hdop.isEmpty() && !obs.vdop.isEmpty())
            AssignFixed(obs.pdop, 3, std::hypot(num(obs.hdop), num(obs.vdop)));
        setIfEmpty(obs.rms1d, obs.blVertical);
        setIfEmpty(obs.rms2d, obs.blHorizontal);
        if (obs.solution.isEmpty() && obs.pdop.isEmpty() && obs.rms2d.isEmpty() && obs.rms1d.isEmpty()
            && obs.time.isEmpty())
            scanComments(report, state, pos.index, extra, name);
        obs.solution = normalizeSolution(obs.solution);
        if (obs.latitude.isEmpty() && obs.longitude.isEmpty() && obs.ellipsoidalHeight.isEmpty()
            && name == state.base.name) {
            obs.latitude = state.base.laText;
            obs.longitude = state.base.lnText;
            obs.ellipsoidalHeight = state.base.heightText;
        }
        if (obs.rms2d.isEmpty() && !obs.rmsNorth.isEmpty() && !obs.rmsEast.isEmpty())
            assignHypot4(obs.rms2d, obs.rmsNorth, obs.rmsEast);
        if (!failsFilter(report.Context.Filter, obs)) {
            MarkLine(report, pos.index, LineClass::Reported, LineReason::GnssPoint, name);
            reportPoint(report, state, fields, name, code, extra);
        } else {
            MarkLine(report, pos.index, LineClass::NotUsed, LineReason::Filtered, name);
        }
    } else {
        MarkLine(report, pos.index, LineClass::NotUsed, LineReason::DeletedPoint, name);
    }
    obs.ClearPointValues();
}

} // namespace trelvio
