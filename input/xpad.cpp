#include "input/xpad.h"

#include "common/datetime.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "input/input_numbers.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace trelvio {

namespace {

const QDate kDayZero(1899, 12, 30);

QString cut(const QString& text, int limit) { return text.left(limit); }

QString field(const QString& line, const char* key) { return GetField(line, QLatin1String(key)); }

std::uint8_t pointType(const QString& tp)
{
    if (tp == QLatin1String("GPS_POINT"))
        return MeasGpsPoint;
    if (tp == QLatin1String("GPS_BASE"))
        return MeasGpsBase;
    return MeasOther;
}

// Day count of a "GPS" record's UTC date ("DT", yyyy-mm-dd) and clock time ("US",
// hh:mm:ss). False when the characters do not form a valid date and time.
bool gpsDateTime(const QString& dt, const QString& us, double& days)
{
    const int year = StrictInt(dt.mid(0, 4));
    const int month = StrictInt(dt.mid(5, 2));
    const int day = StrictInt(dt.mid(8, 2));
    const int hour = StrictInt(us.mid(0, 2));
    const int minute = StrictInt(us.mid(3, 2));
    const int second = StrictInt(us.mid(6, 2));
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    days = static_cast<double>(kDayZero.daysTo(QDate(year, month, day)))
           + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

// hh:mm:ss of the time of day, rounded to the millisecond first so that a value computed a
// hair below a whole second still shows that second.
QString timeText(double days)
{
    if (!std::isfinite(days))
        return QStringLiteral("00:00:00");
    const double fraction = days - std::floor(days);
    long long ms = std::llround(fraction * 86400000.0);
    if (ms >= 86400000)
        ms -= 86400000;
    const long long secs = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString typeKey(const QString& name, int type) { return QString::number(type) + QChar(0x1F) + name; }

std::unique_ptr<TMeasPoint> readPoint(const QString& line)
{
    auto p = std::make_unique<TMeasPoint>();
    p->name = cut(field(line, "NM"), TMeasPoint::kNameMax);
    p->code = cut(field(line, "CD"), TMeasPoint::kCodeMax);
    p->x = ToDouble(ParseFloat(field(line, "NO")));
    p->y = ToDouble(ParseFloat(field(line, "ET")));
    p->h = ToDouble(ParseFloat(field(line, "EL")));
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    p->lat = ToDouble(ParseFloat(field(line, "LT")) * 180.0L / kPi);
    p->lon = ToDouble(ParseFloat(field(line, "LN")) * 180.0L / kPi);
    p->eh = ToDouble(ParseFloat(field(line, "HT")));
    p->sourceType = pointType(field(line, "TP"));
    return p;
}

void readQuality(const QString& line, TMeasPoint& p)
{
    p.EP = StrictInt(field(line, "EP"));
    // Each count is a 32-bit number; their sum is formed wide so it cannot overflow, and a sum
    // no 32-bit field can hold reads as unreadable (0), like any other bad whole number.
    const long long sat = static_cast<long long>(StrictInt(field(line, "GP"))) + StrictInt(field(line, "GS"))
                          + StrictInt(field(line, "BD"));
    p.SAT = sat > std::numeric_limits<std::int32_t>::max() || sat < std::numeric_limits<std::int32_t>::min()
                ? 0
                : static_cast<std::int32_t>(sat);
    p.PDOP = ToDouble(ParseFloat(field(line, "PD")));
    p.mp = ToFloat(ParseFloat(field(line, "PH")));
    p.mh = ToFloat(ParseFloat(field(line, "PV")));
    p.fixName = cut(field(line, "FQ"), TMeasPoint::kFixNameMax);
}

} // namespace

TMeasPoint& TMeasData::AddPoint(std::unique_ptr<TMeasPoint> point)
{
    MeasPointList.push_back(std::move(point));
    return *MeasPointList.back();
}

void TMeasData::indexNewPoints()
{
    if (indexed_ > static_cast<qsizetype>(MeasPointList.size())) {
        // The list was cut down from outside: start the index again.
        firstByName_.clear();
        firstByNameType_.clear();
        lastByNameType_.clear();
        indexed_ = 0;
    }
    for (; indexed_ < static_cast<qsizetype>(MeasPointList.size()); ++indexed_) {
        const TMeasPoint& p = *MeasPointList[static_cast<size_t>(indexed_)];
        // The first point of a name keeps its place; later namesakes are not indexed.
        if (!firstByName_.contains(p.name))
            firstByName_.insert(p.name, indexed_);
        const QString key = typeKey(p.name, p.sourceType);
        if (!firstByNameType_.contains(key))
            firstByNameType_.insert(key, indexed_);
        lastByNameType_.insert(key, indexed_);
    }
}

PMeasPoint TMeasData::GetMPointByNrAndType(const QString& nr, int pttype)
{
    indexNewPoints();
    const auto& index = pttype == MeasAnyType ? firstByName_ : firstByNameType_;
    const QString key = pttype == MeasAnyType ? nr : typeKey(nr, pttype);
    const auto it = index.constFind(key);
    if (it == index.cend())
        return nullptr;
    return MeasPointList[static_cast<size_t>(*it)].get();
}

PMeasPoint TMeasData::GetLastMPointByNrAndType(const QString& nr, int pttype)
{
    indexNewPoints();
    const auto it = lastByNameType_.constFind(typeKey(nr, pttype));
    return it == lastByNameType_.cend() ? nullptr : MeasPointList[static_cast<size_t>(*it)].get();
}

bool TMeasData::ReadFileXpad(const QString& filePath, QString* error)
{
    QStringList lines;
    if (!ReadTextLines(filePath, lines, error))
        return false;
    return ReadLinesXpad(lines, filePath, error);
}

bool TMeasData::ReadLinesXpad(const QStringList& lines, const QString& sourceName, QString* error)
{
    TMeasPoint* current = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QStringView tag = QStringView(line).left(3);
        if (tag == QLatin1String("JOB")) {
            JBDT = field(line, "DT");
            jobLine = static_cast<int>(i) + 1;
            JBNM = ReplacedAll(field(line, "NM"), QStringLiteral(".gfd"), QString());
        } else if (tag == QLatin1String("LCS")) {
            CSNM = field(line, "NM");
            lcsLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("GED")) {
            VAGN = field(line, "NM");
            gedLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("PNT")) {
            current = &AddPoint(readPoint(line));
            current->pntLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("GPS")) {
            current = nullptr;
            const QString nr = field(line, "PT");
            if (nr.isEmpty())
                continue;
            current = GetLastMPointByNrAndType(nr, MeasGpsPoint);
            if (!current)
                continue;
            current->baseName = cut(field(line, "BS"), TMeasPoint::kBaseNameMax);
            double utc = 0;
            if (!gpsDateTime(field(line, "DT"), field(line, "US"), utc)) {
                if (error)
                    *error = QStringLiteral("%1:%2: invalid GPS date or time").arg(sourceName).arg(i + 1);
                return false;
            }
            current->time = UtcToLocal(utc);
            current->hAnt = ToDouble(ParseFloat(field(line, "AH")));
            current->gpsLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("QTY")) {
            if (current) {
                readQuality(line, *current);
                current->qtyLine = static_cast<int>(i) + 1;
            }
        }
    }
    return true;
}

void TMeasData::GenerateTdsRawLines(QStringList& rawLines, std::vector<int>* lineNumbers)
{
    // Lines appended since the last call came from the job file's line `from`.
    const auto from = [&](int line) {
        if (lineNumbers)
            lineNumbers->resize(static_cast<size_t>(rawLines.size()), line);
    };
    if (lineNumbers)
        lineNumbers->clear();
    rawLines.clear();
    rawLines.append(QStringLiteral("JB,NM") + JBNM + QStringLiteral(",DT") + JBDT.mid(5, 2) + QLatin1Char('-')
                    + JBDT.mid(8, 2) + QLatin1Char('-') + JBDT.mid(0, 4));
    from(jobLine);
    rawLines.append(QStringLiteral("CS,CO3,ZGPolska,ZN") + CSNM + QStringLiteral(",DNWGS84"));
    from(lcsLine);
    rawLines.append(QStringLiteral("VA,PV3,GN") + VAGN);
    from(gedLine);

    QString lastBase;
    double lastAntenna = 1e20;
    for (const auto& item : MeasPointList) {
        TMeasPoint& p = *item;
        if (p.sourceType == MeasGpsBase)
            continue;
        const QString grid = QStringLiteral(",N ") + FormatFixed(3, p.x) + QStringLiteral(",E ") + FormatFixed(3, p.y)
                             + QStringLiteral(",EL") + FormatFixed(3, p.h) + QStringLiteral(",--") + p.code;
        if (p.sourceType != MeasGpsPoint) {
            rawLines.append(QStringLiteral("SP,PN") + p.name + grid);
            from(p.pntLine);
            continue;
        }
        if (p.baseName != lastBase) {
            // A base not found is not looked for again until the base name changes.
            lastBase = p.baseName;
            if (TMeasPoint* base = GetMPointByNrAndType(p.baseName, MeasGpsBase)) {
                if (base->time == 0)
                    base->time = p.time;
                rawLines.append(QStringLiteral("RG,BT") + timeText(base->time));
                rawLines.append(QStringLiteral("BP,PN") + base->name + QStringLiteral(",LA") + DegToDmsText(base->lat)
                                + QStringLiteral(",LN") + DegToDmsText(base->lon) + QStringLiteral(",HT")
                                + FormatFixed(3, base->eh) + QStringLiteral(",SG0"));
                from(base->pntLine);
            }
        }
        if (p.hAnt != lastAntenna) {
            lastAntenna = p.hAnt;
            rawLines.append(QStringLiteral("AH,DCROVER,MA") + FormatFixed(4, p.hAnt));
            from(p.gpsLine ? p.gpsLine : p.pntLine);
        }
        const QString solution = p.fixName.toUpper().contains(QLatin1String("FIX")) ? QStringLiteral("10")
                                                                                     : QStringLiteral("0");
        rawLines.append(QStringLiteral("EP,TM") + timeText(p.time) + QStringLiteral(",LA") + DegToDmsText(p.lat)
                        + QStringLiteral(",LN") + DegToDmsText(p.lon) + QStringLiteral(",HT") + FormatFixed(3, p.eh)
                        + QStringLiteral(",RH") + FormatFixed(6, p.mp) + QStringLiteral(",RV") + FormatFixed(6, p.mh)
                        + QStringLiteral(",DH,DV,GM") + solution + QStringLiteral(",CL1"));
        from(p.gpsLine ? p.gpsLine : p.pntLine);
        rawLines.append(QStringLiteral("GQ,DCROVER,SV") + QString::number(p.SAT) + QStringLiteral(",PD")
                        + FormatFixed(6, p.PDOP) + QStringLiteral(",NE") + QString::number(p.EP));
        from(p.qtyLine ? p.qtyLine : p.pntLine);
        rawLines.append(QStringLiteral("GS,PN") + p.name + grid);
        from(p.pntLine);
    }
}

} // namespace trelvio
