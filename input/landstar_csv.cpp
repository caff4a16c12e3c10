#include "input/landstar_csv.h"

#include "common/geometry.h"
#include "common/numbers.h"
#include "input/converted_lines.h"
#include "input/input_numbers.h"

#include <array>

namespace trelvio {

namespace {

enum Column {
    ColName, ColX, ColY, ColHeight, ColCode, ColLat, ColLon, ColEllHeight, ColHeightPrec, ColRms,
    ColXPrec, ColYPrec, ColPdop, ColEpochs, ColSatsUsed, ColSatsGpsGlonass, ColSolution, ColTime,
    ColAntenna, ColBaseX, ColBaseY, ColBaseH, ColMask, ColumnCount
};

constexpr std::array<const char*, ColumnCount> kColumnNames = {
    "Name", "X", "Y", "Height", "Code", "84Lat", "84Lon", "84Height", "Height precision", "RMS",
    "X precision", "Y precision", "PDOP", "Number Of Epoch", "Satellites used\\Satellites Tracked",
    "(Number Of Satellite)GPS/GLONASS", "Ambiguity Solution Type", "Time", "Antenna Height", "2BaseX",
    "2BaseY", "2BaseH", "Elevation mask"};

constexpr int kMaxFields = 40;
// Base positions closer than this are the same base. Field coordinates carry millimetres, so a
// decimal difference of exactly 0.02 must not count as more because of binary rounding.
constexpr long double kSameBase = 0.02L + 1e-9L;

// One CSV line cut into fields: quotes group (and are dropped), empty fields vanish, blanks
// are kept, a comma inside quotes reads as a tab. A field is a view into the line, or into
// `quoted` when quotes had to be dropped from it.
struct Fields {
    std::array<QStringView, kMaxFields> at;
    int count = 0;
    QString quoted;

    QStringView operator[](int i) const { return at[static_cast<size_t>(i)]; }
};

bool isSeparator(char16_t c) { return c == u',' || c <= 30 || c == u'|'; }

// A separator or a quote: where a plain field's run of ordinary characters ends.
bool endsPlainRun(char16_t c) { return isSeparator(c) || c == u'"'; }

void splitFields(QStringView line, Fields& f)
{
    f.count = 0;
    f.quoted.resize(0);
    // Room for the whole line up front: the views into it must never move.
    f.quoted.reserve(line.size());
    qsizetype start = 0;      // of the current field in the line
    qsizetype copied = -1;    // of the current field in `quoted`, -1 while it is a plain view
    bool inQuotes = false;
    const char16_t* d = line.utf16();
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (copied < 0 && !inQuotes) {
            // The ordinary characters of a plain field need nothing done: passed in one run.
            while (i < n && !endsPlainRun(d[i]))
                ++i;
            if (i == n)
                break;
        }
        const char16_t c = d[i];
        if (c == u'"') {
            if (copied < 0) {
                copied = f.quoted.size();
                f.quoted.append(line.mid(start, i - start));
            }
            inQuotes = !inQuotes;
            continue;
        }
        const bool separator = !inQuotes && isSeparator(c);
        if (!separator) {
            if (copied >= 0)
                f.quoted.append(QChar(c == u',' ? u'\t' : c));
            continue;
        }
        const QStringView field = copied >= 0 ? QStringView(f.quoted).mid(copied) : line.mid(start, i - start);
        if (!field.isEmpty()) {
            f.at[static_cast<size_t>(f.count++)] = field;
            if (f.count >= kMaxFields)
                return;
        }
        start = i + 1;
        copied = -1;
    }
    const QStringView last = copied >= 0 ? QStringView(f.quoted).mid(copied) : line.mid(start);
    if (!last.isEmpty())
        f.at[static_cast<size_t>(f.count++)] = last;
}

// 1-based column positions of the header row, 0 for an absent name.
struct ColumnMap {
    std::array<int, ColumnCount> pos{};
    bool has(Column c) const { return pos[c] > 0; }
};

ColumnMap mapColumns(const Fields& header)
{
    ColumnMap map;
    for (int c = 0; c < ColumnCount; ++c) {
        const QLatin1String name(kColumnNames[static_cast<size_t>(c)]);
        for (int i = 0; i < header.count; ++i) {
            if (header[i].trimmed() == name) {
                map.pos[static_cast<size_t>(c)] = i + 1;
                break;
            }
        }
    }
    return map;
}

struct Row {
    const ColumnMap& map;
    const Fields& fields;
    // Empty for an absent column and for the "?" placeholder.
    QStringView value(Column c) const
    {
        const int p = map.pos[c];
        if (p <= 0 || p > fields.count)
            return {};
        const QStringView v = fields[p - 1];
        return v == u"?" ? QStringView() : v;
    }
};

// The text without its "E" and "N" characters (the hemisphere letters of a coordinate).
void appendWithoutEastNorth(QString& line, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'E' || text[i] == u'N') {
            line.append(text.mid(from, i - from));
            from = i + 1;
        }
    }
    line.append(text.mid(from));
}

// Up to three parts of the date "2019Y05M14": "Y" and "M" separate like blanks and control
// characters do; empty parts vanish.
std::array<QStringView, 3> dateParts(QStringView date)
{
    std::array<QStringView, 3> parts;
    size_t n = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= date.size() && n < parts.size(); ++i) {
        const char16_t c = i < date.size() ? date[i].unicode() : u' ';
        if (c == u'Y' || c == u'M' || c == u' ' || c == u'|' || c <= 30) {
            if (i > start)
                parts[n++] = date.mid(start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

// "2019Y05M14D10H23M05S": the date record ("JB,DT05-14-2019", empty when the "D" stands
// before position 7) and the time text "10:23:05".
void decodeTime(QStringView stamp, QString& dateRecord, QString& timeText)
{
    dateRecord.resize(0);
    timeText.resize(0);
    const qsizetype d = stamp.indexOf(u'D');
    if (d < 6)
        return;
    for (const QChar c : stamp.mid(d + 1)) {
        if (c != u'S')
            timeText.append(c == u'H' || c == u'M' ? QChar(u':') : c);
    }
    const std::array<QStringView, 3> parts = dateParts(stamp.left(d));
    AppendAll(dateRecord, u"JB,DT", parts[1], u"-", parts[2], u"-", parts[0]);
}

void appendSatellites(QString& line, const Row& row)
{
    if (row.map.has(ColSatsUsed)) {
        const QStringView v = row.value(ColSatsUsed);
        const qsizetype slash = v.indexOf(u'\\');
        line.append(slash >= 1 ? v.left(slash) : v);
    } else if (row.map.has(ColSatsGpsGlonass)) {
        const QStringView v = row.value(ColSatsGpsGlonass);
        const qsizetype slash = v.indexOf(u'\\');
        if (slash < 1)
            line.append(v);
        else
            AppendAll(line, WholeText{static_cast<long long>(StrictInt(v.left(slash))) + StrictInt(v.mid(slash + 1))});
    }
}

struct Converter {
    Converter(LandstarSystems& s, ConvertedLines& o) : systems(s), out(o) {}

    LandstarSystems& systems;
    ConvertedLines& out;
    QString systemName;             // empty: not tried yet; "*": no system holds the point
    long double prevBaseX = 0, prevBaseY = 0;
    int sourceLine = 0;             // of the row being converted
    QString line, dateRecord, timeText;   // buffers reused row after row

    bool convertRow(const Row& row, QString& error);
    bool recognize(long double x, long double y, QString& error);
    void writeBase(const Row& row, long double x, long double y, QStringView ellHeight);
    void emit() { out.add(line, sourceLine); line.resize(0); }
};

bool Converter::recognize(long double x, long double y, QString& error)
{
    if (!systemName.isEmpty() || !(x > 10000 && y > 10000))
        return true;
    QString name;
    if (!systems.recognize(ToDouble(x), ToDouble(y), name, error))
        return false;
    if (name.isEmpty()) {
        systemName = QStringLiteral("*");
    } else {
        systemName = name;
        systems.selectSource(name);
    }
    return true;
}

void Converter::writeBase(const Row& row, long double x, long double y, QStringView ellHeight)
{
    const long double baseX = x - ParseFloat(row.value(ColBaseX));
    const long double baseY = y - ParseFloat(row.value(ColBaseY));
    if (!(Distance2D(baseX, baseY, prevBaseX, prevBaseY) > kSameBase))
        return;
    const double baseHeight = ToDouble(ParseFloat(ellHeight) - ParseFloat(row.value(ColBaseH)));
    double lat = 0, lon = 0;
    systems.gridToWgs84(ToDouble(baseX), ToDouble(baseY), baseHeight, lat, lon);
    AppendAll(line, u"EP,TM", timeText);
    emit();
    AppendAll(line, u"BP,PNBase:", row.value(ColName), u",LA", DmsText{lat}, u",LN", DmsText{lon}, u",HT",
              FixedText{8, baseHeight}, u",E ", FixedText{3, ToDouble(baseY)}, u",N ", FixedText{3, ToDouble(baseX)});
    emit();
    prevBaseX = baseX;
    prevBaseY = baseY;
}

bool Converter::convertRow(const Row& row, QString& error)
{
    decodeTime(row.value(ColTime), dateRecord, timeText);
    if (!dateRecord.isEmpty())
        out.add(dateRecord, sourceLine);

    const QStringView ellHeight = row.value(ColEllHeight);
    const long double x = ParseFloat(row.value(ColX));
    const long double y = ParseFloat(row.value(ColY));
    if (!recognize(x, y, error))
        return false;

    AppendAll(line, u"AH,DCROVER,MA", row.value(ColAntenna));
    emit();
    if (row.map.has(ColMask)) {
        AppendAll(line, u"RG,EM", FixedText{0, ToDouble(ParseFloat(row.value(ColMask)))});
        emit();
    }
    if (row.map.has(ColBaseX) && !row.value(ColBaseX).isEmpty() && !systemName.isEmpty()
        && systemName != QLatin1String("*"))
        writeBase(row, x, y, ellHeight);

    AppendAll(line, u"EP,TM", timeText, u",LA");
    appendWithoutEastNorth(line, row.value(ColLat));
    line.append(u",LN");
    appendWithoutEastNorth(line, row.value(ColLon));
    AppendAll(line, u",HT", ellHeight);
    if (row.map.has(ColXPrec) && row.map.has(ColYPrec))
        AppendAll(line, u",RN", row.value(ColXPrec), u",RE", row.value(ColYPrec));
    else
        AppendAll(line, u",RH", row.value(ColRms));
    AppendAll(line, u",RV", row.value(ColHeightPrec), u",GM", IsFixedSolution(row.value(ColSolution)) ? u"10" : u"0");
    emit();

    line.append(u"GQ,SV");
    appendSatellites(line, row);
    AppendAll(line, u",PD", row.value(ColPdop), u",NE", row.value(ColEpochs));
    emit();
    AppendAll(line, u"GS,PN", row.value(ColName), u",N ", row.value(ColX), u",E ", row.value(ColY), u",EL",
              row.value(ColHeight), u",--", row.value(ColCode));
    emit();
    return true;
}

} // namespace

QStringList SplitLandstarFields(const QString& line)
{
    Fields fields;
    splitFields(line, fields);
    QStringList out;
    out.reserve(fields.count);
    for (int i = 0; i < fields.count; ++i)
        out.append(fields[i].toString());
    return out;
}

bool ConvertLandstarCsv(const RawLines& sourceLines, ConvertedLines& rawLines, QString& systemLine,
                        QString* error, LandstarSystems* systems)
{
    systemLine.clear();
    LandstarSystems& sys = systems ? *systems : DefaultLandstarSystems();
    QString message;
    const auto fail = [&]() {
        if (error)
            *error = message;
        return false;
    };
    if (!sys.prepare(message))
        return fail();
    if (sourceLines.isEmpty())
        return true;

    // The fields are views of the decoded line: it lives as long as they are read.
    const QString headerLine = sourceLines.at(0);
    Fields header;
    splitFields(headerLine, header);
    const ColumnMap map = mapColumns(header);
    Converter conv(sys, rawLines);
    // A row makes some six lines of about 35 bytes (more where the base or antenna changes):
    // room for them at once, rather than the lines and their offsets copied as they grow.
    constexpr qsizetype kRowLines = 6, kRowBytes = 224;
    rawLines.reserve((sourceLines.size() - 1) * kRowLines, (sourceLines.size() - 1) * kRowBytes);
    Fields fields;
    for (qsizetype i = 1; i < sourceLines.size(); ++i) {
        const QString line = sourceLines.at(i);
        splitFields(line, fields);
        if (fields.count < header.count)
            continue;
        conv.sourceLine = static_cast<int>(i) + 1;
        if (!conv.convertRow(Row{map, fields}, message))
            return fail();
    }

    // No system name (nothing recognised, or "*") has no code; the catalogue is not asked.
    QString code;
    if (!conv.systemName.isEmpty() && conv.systemName != QLatin1String("*")
        && !sys.systemCode(conv.systemName, code, message))
        return fail();
    systemLine = QStringLiteral("CS,CO3,ZGEPSG:") + code + QStringLiteral(",ZN") + conv.systemName
                 + QStringLiteral(",DNWGS84");
    return true;
}

bool ConvertLandstarCsv(const QStringList& sourceLines, QStringList& rawLines, QString* error,
                        LandstarSystems* systems, std::vector<int>* lineNumbers)
{
    rawLines.clear();
    if (lineNumbers)
        lineNumbers->clear();
    ConvertedLineList list(rawLines, lineNumbers);
    QString systemLine;
    const bool ok = ConvertLandstarCsv(sourceLines, list, systemLine, error, systems);
    if (!systemLine.isEmpty()) {
        rawLines.prepend(systemLine);
        if (lineNumbers)
            lineNumbers->insert(lineNumbers->begin(), 1);
    }
    return ok;
}

} // namespace trelvio
