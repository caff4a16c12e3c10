#include "input/xpad.h"

#include "common/datetime.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "input/converted_lines.h"
#include "input/input_numbers.h"

#include <QDate>
#include <QVarLengthArray>

#include <cmath>
#include <cstring>
#include <limits>

namespace trelvio {

namespace {

const QDate kDayZero(1899, 12, 30);

QString cut(QStringView text, int limit) { return text.left(limit).toString(); }

// A record line with the places of its commas, found once: every key of the record is looked
// up in it.
struct Record {
    explicit Record(QStringView text) : line(text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u',')
                commas.append(i);
    }
    QStringView line;
    QVarLengthArray<qsizetype, 24> commas;
};

// The value of the first ",KEY" in the line, up to the next comma; empty when absent. Keys are
// ASCII and compared in place.
QStringView field(const Record& record, const char* key)
{
    const qsizetype k = static_cast<qsizetype>(std::strlen(key));
    const char16_t* d = record.line.utf16();
    const qsizetype n = record.line.size();
    for (qsizetype c = 0; c < record.commas.size(); ++c) {
        const qsizetype start = record.commas[c] + 1 + k;
        if (start > n)
            break;
        qsizetype i = 0;
        while (i < k && d[record.commas[c] + 1 + i] == static_cast<unsigned char>(key[i]))
            ++i;
        if (i < k)
            continue;
        // The value ends at the next comma at or after its start (a key may hold commas).
        qsizetype end = start;
        while (end < n && d[end] != u',')
            ++end;
        return record.line.mid(start, end - start);
    }
    return {};
}

// A cut text equal to the previous one shares its string: base and solution names repeat on
// nearly every point of a job.
void cutShared(QStringView text, int limit, QString& previous, QString& target)
{
    text = text.left(limit);
    if (text != previous)
        previous = text.toString();
    target = previous;
}

std::uint8_t pointType(QStringView tp)
{
    if (tp == QLatin1String("GPS_POINT"))
        return MeasGpsPoint;
    if (tp == QLatin1String("GPS_BASE"))
        return MeasGpsBase;
    return MeasOther;
}

// Day count of a "GPS" record's UTC date ("DT", yyyy-mm-dd) and clock time ("US",
// hh:mm:ss). False when the characters do not form a valid date and time.
bool gpsDateTime(QStringView dt, QStringView us, double& days)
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
void appendClock(QString& line, double days)
{
    if (!std::isfinite(days)) {
        line.append(u"00:00:00");
        return;
    }
    const double fraction = days - std::floor(days);
    long long ms = std::llround(fraction * 86400000.0);
    if (ms >= 86400000)
        ms -= 86400000;
    const long long secs = ms / 1000;
    const long long parts[3] = {secs / 3600, secs / 60 % 60, secs % 60};
    for (int i = 0; i < 3; ++i)
        AppendAll(line, i > 0 ? u":" : u"", parts[i] < 10 ? u"0" : u"", WholeText{parts[i]});
}

QString typeKey(const QString& name, int type) { return QString::number(type) + QChar(0x1F) + name; }

std::unique_ptr<TMeasPoint> readPoint(const Record& record)
{
    auto p = std::make_unique<TMeasPoint>();
    p->name = cut(field(record, "NM"), TMeasPoint::kNameMax);
    p->code = cut(field(record, "CD"), TMeasPoint::kCodeMax);
    p->x = ToDouble(ParseFloat(field(record, "NO")));
    p->y = ToDouble(ParseFloat(field(record, "ET")));
    p->h = ToDouble(ParseFloat(field(record, "EL")));
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    p->lat = ToDouble(ParseFloat(field(record, "LT")) * 180.0L / kPi);
    p->lon = ToDouble(ParseFloat(field(record, "LN")) * 180.0L / kPi);
    p->eh = ToDouble(ParseFloat(field(record, "HT")));
    p->sourceType = pointType(field(record, "TP"));
    return p;
}

void readQuality(const Record& record, TMeasPoint& p, QString& previousFix)
{
    p.EP = StrictInt(field(record, "EP"));
    // Each count is a 32-bit number; their sum is formed wide so it cannot overflow, and a sum
    // no 32-bit field can hold reads as unreadable (0), like any other bad whole number.
    const long long sat = static_cast<long long>(StrictInt(field(record, "GP"))) + StrictInt(field(record, "GS"))
                          + StrictInt(field(record, "BD"));
    p.SAT = sat > std::numeric_limits<std::int32_t>::max() || sat < std::numeric_limits<std::int32_t>::min()
                ? 0
                : static_cast<std::int32_t>(sat);
    p.PDOP = ToDouble(ParseFloat(field(record, "PD")));
    p.mp = ToFloat(ParseFloat(field(record, "PH")));
    p.mh = ToFloat(ParseFloat(field(record, "PV")));
    cutShared(field(record, "FQ"), TMeasPoint::kFixNameMax, previousFix, p.fixName);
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
    RawLines lines;
    if (!ReadTextLines(filePath, lines, error))
        return false;
    return ReadLinesXpad(lines, filePath, error);
}

bool TMeasData::ReadLinesXpad(const RawLines& lines, const QString& sourceName, QString* error)
{
    TMeasPoint* current = nullptr;
    QString previousBase, previousFix;
    UtcBiasCache zone;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.at(i);   // the fields below are views of it
        const QStringView line = text;
        const Record record(line);
        const QStringView tag = line.left(3);
        if (tag == QLatin1String("JOB")) {
            JBDT = field(record, "DT").toString();
            jobLine = static_cast<int>(i) + 1;
            JBNM = ReplacedAll(field(record, "NM").toString(), QStringLiteral(".gfd"), QString());
        } else if (tag == QLatin1String("LCS")) {
            CSNM = field(record, "NM").toString();
            lcsLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("GED")) {
            VAGN = field(record, "NM").toString();
            gedLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("PNT")) {
            current = &AddPoint(readPoint(record));
            current->pntLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("GPS")) {
            current = nullptr;
            const QStringView nr = field(record, "PT");
            if (nr.isEmpty())
                continue;
            current = measuredPoint(nr);
            if (!current)
                continue;
            cutShared(field(record, "BS"), TMeasPoint::kBaseNameMax, previousBase, current->baseName);
            double utc = 0;
            if (!gpsDateTime(field(record, "DT"), field(record, "US"), utc)) {
                if (error)
                    *error = QStringLiteral("%1:%2: invalid GPS date or time").arg(sourceName).arg(i + 1);
                return false;
            }
            current->time = UtcToLocal(utc, zone);
            current->hAnt = ToDouble(ParseFloat(field(record, "AH")));
            current->gpsLine = static_cast<int>(i) + 1;
        } else if (tag == QLatin1String("QTY")) {
            if (current) {
                readQuality(record, *current, previousFix);
                current->qtyLine = static_cast<int>(i) + 1;
            }
        }
    }
    return true;
}

TMeasPoint* TMeasData::measuredPoint(QStringView nr)
{
    // A "GPS" record nearly always follows its own "PNT" record: that point is then the last
    // one of its name, found without indexing the job.
    if (!MeasPointList.empty()) {
        TMeasPoint& last = *MeasPointList.back();
        if (last.sourceType == MeasGpsPoint && last.name == nr)
            return &last;
    }
    return GetLastMPointByNrAndType(nr.toString(), MeasGpsPoint);
}

void TMeasData::GenerateTdsRawLines(QStringList& rawLines, std::vector<int>* lineNumbers)
{
    rawLines.clear();
    if (lineNumbers)
        lineNumbers->clear();
    ConvertedLineList list(rawLines, lineNumbers);
    GenerateTdsRawLines(list);
}

namespace {

// First base point of each name, the only look-up writing needs (the job's full index would
// hold every point).
QHash<QString, TMeasPoint*> basesByName(const std::vector<std::unique_ptr<TMeasPoint>>& points)
{
    QHash<QString, TMeasPoint*> bases;
    for (const auto& p : points)
        if (p->sourceType == MeasGpsBase && !bases.contains(p->name))
            bases.insert(p->name, p.get());
    return bases;
}

void appendGrid(QString& line, const TMeasPoint& p)
{
    AppendAll(line, u",N ", FixedText{3, p.x}, u",E ", FixedText{3, p.y}, u",EL", FixedText{3, p.h}, u",--", p.code);
}

} // namespace

void TMeasData::GenerateTdsRawLines(ConvertedLines& out)
{
    QString line;
    const auto emit = [&](int sourceLine) {
        out.add(line, sourceLine);
        line.resize(0);
    };
    const QStringView date(JBDT);
    AppendAll(line, u"JB,NM", JBNM, u",DT", date.mid(5, 2), u"-", date.mid(8, 2), u"-", date.mid(0, 4));
    emit(jobLine);
    AppendAll(line, u"CS,CO3,ZGPolska,ZN", CSNM, u",DNWGS84");
    emit(lcsLine);
    AppendAll(line, u"VA,PV3,GN", VAGN);
    emit(gedLine);

    const QHash<QString, TMeasPoint*> bases = basesByName(MeasPointList);
    QString lastBase;
    double lastAntenna = 1e20;
    for (const auto& item : MeasPointList) {
        TMeasPoint& p = *item;
        if (p.sourceType == MeasGpsBase)
            continue;
        if (p.sourceType != MeasGpsPoint) {
            AppendAll(line, u"SP,PN", p.name);
            appendGrid(line, p);
            emit(p.pntLine);
            continue;
        }
        if (p.baseName != lastBase) {
            // A base not found is not looked for again until the base name changes.
            lastBase = p.baseName;
            if (TMeasPoint* base = bases.value(p.baseName)) {
                if (base->time == 0)
                    base->time = p.time;
                line.append(u"RG,BT");
                appendClock(line, base->time);
                emit(base->pntLine);
                AppendAll(line, u"BP,PN", base->name, u",LA", DmsText{base->lat}, u",LN", DmsText{base->lon}, u",HT",
                          FixedText{3, base->eh}, u",SG0");
                emit(base->pntLine);
            }
        }
        const int measured = p.gpsLine ? p.gpsLine : p.pntLine;
        if (p.hAnt != lastAntenna) {
            lastAntenna = p.hAnt;
            AppendAll(line, u"AH,DCROVER,MA", FixedText{4, p.hAnt});
            emit(measured);
        }
        line.append(u"EP,TM");
        appendClock(line, p.time);
        AppendAll(line, u",LA", DmsText{p.lat}, u",LN", DmsText{p.lon}, u",HT", FixedText{3, p.eh}, u",RH",
                  FixedText{6, p.mp}, u",RV", FixedText{6, p.mh}, u",DH,DV,GM",
                  IsFixedSolution(p.fixName) ? u"10" : u"0", u",CL1");
        emit(measured);
        AppendAll(line, u"GQ,DCROVER,SV", WholeText{p.SAT}, u",PD", FixedText{6, p.PDOP}, u",NE", WholeText{p.EP});
        emit(p.qtyLine ? p.qtyLine : p.pntLine);
        AppendAll(line, u"GS,PN", p.name);
        appendGrid(line, p);
        emit(p.pntLine);
    }
}

} // namespace trelvio
