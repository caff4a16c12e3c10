#include "input/xpad.h"

#include "common/datetime.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "input/converted_lines.h"
#include "input/input_numbers.h"

#include <QDate>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace trelvio {

namespace {

const QDate kDayZero(1899, 12, 30);

// Records are read from the lines' UTF-8 bytes: tags, keys and numbers are ASCII, so only the
// texts a point keeps are decoded.
std::string_view view(QByteArrayView bytes) { return {bytes.data(), static_cast<size_t>(bytes.size())}; }

bool isAscii(std::string_view text) { return IsAscii(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))); }

QString decoded(std::string_view text)
{
    // Nearly every name is ASCII: copied as Latin-1, which costs far less than the UTF-8 decoder.
    const auto n = static_cast<qsizetype>(text.size());
    return isAscii(text) ? QString::fromLatin1(text.data(), n) : QString::fromUtf8(text.data(), n);
}

// The text decoded and cut to limit UTF-16 units, as the point keeps it.
QString cut(std::string_view text, int limit)
{
    // ASCII has a byte per unit: only the bytes kept are copied.
    if (isAscii(text))
        return QString::fromLatin1(text.data(), std::min(static_cast<qsizetype>(text.size()), qsizetype(limit)));
    QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    out.truncate(limit);
    return out;
}

// Whether the decoded utf8 text equals text, decoding only when it holds more than ASCII.
bool sameText(const QString& text, std::string_view utf8)
{
    if (!isAscii(utf8))
        return text == decoded(utf8);
    if (text.size() != static_cast<qsizetype>(utf8.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() != static_cast<unsigned char>(utf8[static_cast<size_t>(i)]))
            return false;
    return true;
}

// A record line with the places of its commas, found once: every key of the record is looked
// up in it.
struct Record {
    explicit Record(std::string_view text) : line(text)
    {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == ',')
                commas.append(i);
    }
    std::string_view line;
    QVarLengthArray<size_t, 24> commas;
};

// The value of the first ",KEY" in the line, up to the next comma; empty when absent. Keys are
// ASCII letters (no commas), so the value ends at the comma after the key's own.
template <size_t N>
std::string_view field(const Record& record, const char (&key)[N])
{
    constexpr size_t k = N - 1;
    const std::string_view line = record.line;
    const qsizetype count = record.commas.size();
    for (qsizetype c = 0; c < count; ++c) {
        const size_t start = record.commas[c] + 1 + k;
        if (start > line.size())
            break;
        if (std::memcmp(line.data() + record.commas[c] + 1, key, k) != 0)
            continue;
        const size_t end = c + 1 < count ? record.commas[c + 1] : line.size();
        return line.substr(start, end - start);
    }
    return {};
}

template <size_t N>
long double number(const Record& record, const char (&key)[N])
{
    return ParseFloat(field(record, key));
}

// Base and solution names repeat on nearly every point of a job: a text whose bytes equal the
// previous one's shares its string, decoded once.
struct SharedText {
    QByteArray bytes;
    QString text;
};

void cutShared(std::string_view bytes, int limit, SharedText& previous, QString& target)
{
    if (view(previous.bytes) != bytes) {
        previous.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QString text = cut(bytes, limit);
        // Names that differ only past the limit cut to the same text.
        if (text != previous.text)
            previous.text = std::move(text);
    }
    target = previous.text;
}

std::uint8_t pointType(std::string_view tp)
{
    if (tp == "GPS_POINT")
        return MeasGpsPoint;
    if (tp == "GPS_BASE")
        return MeasGpsBase;
    return MeasOther;
}

// Up to n characters of text from position from (fewer, or none, past its end).
QStringView mid(QStringView text, qsizetype from, qsizetype n) { return text.mid(from, n); }
std::string_view mid(std::string_view text, size_t from, size_t n)
{
    return from >= text.size() ? std::string_view() : text.substr(from, n);
}

// Day count of a "GPS" record's UTC date ("DT", yyyy-mm-dd) and clock time ("US",
// hh:mm:ss). False when the characters do not form a valid date and time. Positions count
// characters: over bytes only for ASCII text.
template <typename Text>
bool gpsDateTime(Text dt, Text us, double& days)
{
    const int year = StrictInt(mid(dt, 0, 4));
    const int month = StrictInt(mid(dt, 5, 2));
    const int day = StrictInt(mid(dt, 8, 2));
    const int hour = StrictInt(mid(us, 0, 2));
    const int minute = StrictInt(mid(us, 3, 2));
    const int second = StrictInt(mid(us, 6, 2));
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    days = static_cast<double>(kDayZero.daysTo(QDate(year, month, day)))
           + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

bool gpsDateTime(const Record& record, double& days)
{
    const std::string_view dt = field(record, "DT");
    const std::string_view us = field(record, "US");
    if (isAscii(dt) && isAscii(us))
        return gpsDateTime(dt, us, days);
    return gpsDateTime<QStringView>(decoded(dt), decoded(us), days);
}

// hh:mm:ss of the time of day, rounded to the millisecond first so that a value computed a
// hair below a whole second still shows that second.
void appendClock(Utf8Line& line, double days)
{
    long long secs = 0;
    if (std::isfinite(days)) {
        const double fraction = days - std::floor(days);
        long long ms = std::llround(fraction * 86400000.0);
        if (ms >= 86400000)
            ms -= 86400000;
        secs = ms / 1000;
    }
    char text[16];
    line.append(text, ClockTo(text, static_cast<int>(secs)) - text);
}

QString typeKey(const QString& name, int type) { return QString::number(type) + QChar(0x1F) + name; }

std::unique_ptr<TMeasPoint> readPoint(const Record& record)
{
    auto p = std::make_unique<TMeasPoint>();
    p->name = cut(field(record, "NM"), TMeasPoint::kNameMax);
    p->code = cut(field(record, "CD"), TMeasPoint::kCodeMax);
    p->x = ToDouble(number(record, "NO"));
    p->y = ToDouble(number(record, "ET"));
    p->h = ToDouble(number(record, "EL"));
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    p->lat = ToDouble(number(record, "LT") * 180.0L / kPi);
    p->lon = ToDouble(number(record, "LN") * 180.0L / kPi);
    p->eh = ToDouble(number(record, "HT"));
    p->sourceType = pointType(field(record, "TP"));
    return p;
}

void readQuality(const Record& record, TMeasPoint& p, SharedText& previousFix)
{
    p.EP = StrictInt(field(record, "EP"));
    // Each count is a 32-bit number; their sum is formed wide so it cannot overflow, and a sum
    // no 32-bit field can hold reads as unreadable (0), like any other bad whole number.
    const long long sat = static_cast<long long>(StrictInt(field(record, "GP"))) + StrictInt(field(record, "GS"))
                          + StrictInt(field(record, "BD"));
    p.SAT = sat > std::numeric_limits<std::int32_t>::max() || sat < std::numeric_limits<std::int32_t>::min()
                ? 0
                : static_cast<std::int32_t>(sat);
    p.PDOP = ToDouble(number(record, "PD"));
    p.mp = ToFloat(number(record, "PH"));
    p.mh = ToFloat(number(record, "PV"));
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
    SharedText previousBase, previousFix;
    UtcBiasCache zone;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Record record(view(lines.bytes(i)));
        const std::string_view tag = record.line.substr(0, 3);
        if (tag == "JOB") {
            JBDT = decoded(field(record, "DT"));
            jobLine = static_cast<int>(i) + 1;
            JBNM = ReplacedAll(decoded(field(record, "NM")), QStringLiteral(".gfd"), QString());
        } else if (tag == "LCS") {
            CSNM = decoded(field(record, "NM"));
            lcsLine = static_cast<int>(i) + 1;
        } else if (tag == "GED") {
            VAGN = decoded(field(record, "NM"));
            gedLine = static_cast<int>(i) + 1;
        } else if (tag == "PNT") {
            current = &AddPoint(readPoint(record));
            current->pntLine = static_cast<int>(i) + 1;
        } else if (tag == "GPS") {
            current = nullptr;
            const std::string_view nr = field(record, "PT");
            if (nr.empty())
                continue;
            current = measuredPoint(nr);
            if (!current)
                continue;
            cutShared(field(record, "BS"), TMeasPoint::kBaseNameMax, previousBase, current->baseName);
            double utc = 0;
            if (!gpsDateTime(record, utc)) {
                if (error)
                    *error = QStringLiteral("%1:%2: invalid GPS date or time").arg(sourceName).arg(i + 1);
                return false;
            }
            current->time = UtcToLocal(utc, zone);
            current->hAnt = ToDouble(number(record, "AH"));
            current->gpsLine = static_cast<int>(i) + 1;
        } else if (tag == "QTY") {
            if (current) {
                readQuality(record, *current, previousFix);
                current->qtyLine = static_cast<int>(i) + 1;
            }
        }
    }
    return true;
}

TMeasPoint* TMeasData::measuredPoint(std::string_view nr)
{
    // A "GPS" record nearly always follows its own "PNT" record: that point is then the last
    // one of its name, found without indexing the job.
    if (!MeasPointList.empty()) {
        TMeasPoint& last = *MeasPointList.back();
        if (last.sourceType == MeasGpsPoint && sameText(last.name, nr))
            return &last;
    }
    return GetLastMPointByNrAndType(decoded(nr), MeasGpsPoint);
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

void appendGrid(Utf8Line& line, const TMeasPoint& p)
{
    AppendAll(line, ",N ", FixedText{3, p.x}, ",E ", FixedText{3, p.y}, ",EL", FixedText{3, p.h}, ",--", p.code);
}

} // namespace

void TMeasData::GenerateTdsRawLines(ConvertedLines& out)
{
    // Built as UTF-8: raw lines keep that, so the lines are stored without encoding them.
    Utf8Line line;
    const auto emit = [&](int sourceLine) {
        out.addUtf8(BytesOf(line), sourceLine);
        line.clear();
    };
    const QStringView date(JBDT);
    AppendAll(line, "JB,NM", JBNM, ",DT", date.mid(5, 2), "-", date.mid(8, 2), "-", date.mid(0, 4));
    emit(jobLine);
    AppendAll(line, "CS,CO3,ZGPolska,ZN", CSNM, ",DNWGS84");
    emit(lcsLine);
    AppendAll(line, "VA,PV3,GN", VAGN);
    emit(gedLine);

    // A GNSS point takes three lines (a fourth or more where the antenna or base changes) of
    // some 200 bytes in all; room unused is never touched, so it costs no memory.
    constexpr qsizetype kPointLines = 4, kPointBytes = 256;
    const auto points = static_cast<qsizetype>(MeasPointList.size());
    out.reserve(points * kPointLines, points * kPointBytes);
    const QHash<QString, TMeasPoint*> bases = basesByName(MeasPointList);
    QString lastBase;
    double lastAntenna = 1e20;
    for (const auto& item : MeasPointList) {
        TMeasPoint& p = *item;
        if (p.sourceType == MeasGpsBase)
            continue;
        if (p.sourceType != MeasGpsPoint) {
            AppendAll(line, "SP,PN", p.name);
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
                AppendAll(line, "RG,BT");
                appendClock(line, base->time);
                emit(base->pntLine);
                AppendAll(line, "BP,PN", base->name, ",LA", DmsText{base->lat}, ",LN", DmsText{base->lon}, ",HT",
                          FixedText{3, base->eh}, ",SG0");
                emit(base->pntLine);
            }
        }
        const int measured = p.gpsLine ? p.gpsLine : p.pntLine;
        if (p.hAnt != lastAntenna) {
            lastAntenna = p.hAnt;
            AppendAll(line, "AH,DCROVER,MA", FixedText{4, p.hAnt});
            emit(measured);
        }
        AppendAll(line, "EP,TM");
        appendClock(line, p.time);
        AppendAll(line, ",LA", DmsText{p.lat}, ",LN", DmsText{p.lon}, ",HT", FixedText{3, p.eh}, ",RH",
                  FixedText{6, p.mp}, ",RV", FixedText{6, p.mh}, ",DH,DV,GM",
                  QByteArrayView(IsFixedSolution(p.fixName) ? "10" : "0"), ",CL1");
        emit(measured);
        AppendAll(line, "GQ,DCROVER,SV", WholeText{p.SAT}, ",PD", FixedText{6, p.PDOP}, ",NE", WholeText{p.EP});
        emit(p.qtyLine ? p.qtyLine : p.pntLine);
        AppendAll(line, "GS,PN", p.name);
        appendGrid(line, p);
        emit(p.pntLine);
    }
}

} // namespace trelvio
