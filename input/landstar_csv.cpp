#include "input/landstar_csv.h"

#include "common/geometry.h"
#include "common/numbers.h"
#include "common/text.h"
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

// 1-based column positions of the header row, 0 for an absent name.
struct ColumnMap {
    std::array<int, ColumnCount> pos{};
    bool has(Column c) const { return pos[c] > 0; }
};

ColumnMap mapColumns(const QStringList& header)
{
    ColumnMap map;
    for (int c = 0; c < ColumnCount; ++c) {
        const QLatin1String name(kColumnNames[static_cast<size_t>(c)]);
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (header.at(i).trimmed() == name) {
                map.pos[static_cast<size_t>(c)] = static_cast<int>(i + 1);
                break;
            }
        }
    }
    return map;
}

struct Row {
    const ColumnMap& map;
    const QStringList& fields;
    // Empty for an absent column and for the "?" placeholder.
    QString value(Column c) const
    {
        const int p = map.pos[c];
        if (p <= 0 || p > fields.size())
            return {};
        const QString& v = fields.at(p - 1);
        return v == QLatin1String("?") ? QString() : v;
    }
};

QString withoutEastNorth(QString text)
{
    text.remove(QLatin1Char('E'));
    text.remove(QLatin1Char('N'));
    return text;
}

// "2019Y05M14D10H23M05S": the date record ("JB,DT05-14-2019", empty when the "D" stands
// before position 7) and the time text "10:23:05".
void decodeTime(const QString& stamp, QString& dateRecord, QString& timeText)
{
    dateRecord.clear();
    timeText.clear();
    const qsizetype d = stamp.indexOf(QLatin1Char('D'));
    if (d < 6)
        return;
    timeText = stamp.mid(d + 1);
    timeText.replace(QLatin1Char('H'), QLatin1Char(':'));
    timeText.replace(QLatin1Char('M'), QLatin1Char(':'));
    timeText.remove(QLatin1Char('S'));
    QString date = stamp.left(d);
    date.replace(QLatin1Char('Y'), QLatin1Char('\t'));
    date.replace(QLatin1Char('M'), QLatin1Char('\t'));
    const QStringList parts = SplitTokens(date, 0, 3);
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    dateRecord = QStringLiteral("JB,DT") + part(1) + QLatin1Char('-') + part(2) + QLatin1Char('-') + part(0);
}

QString satellites(const Row& row)
{
    if (row.map.has(ColSatsUsed)) {
        const QString v = row.value(ColSatsUsed);
        const qsizetype slash = v.indexOf(QLatin1Char('\\'));
        return slash >= 1 ? v.left(slash) : v;
    }
    if (row.map.has(ColSatsGpsGlonass)) {
        const QString v = row.value(ColSatsGpsGlonass);
        const qsizetype slash = v.indexOf(QLatin1Char('\\'));
        if (slash < 1)
            return v;
        const long long sum = static_cast<long long>(StrictInt(QStringView(v).left(slash)))
                              + StrictInt(QStringView(v).mid(slash + 1));
        return QString::number(sum);
    }
    return {};
}

struct Converter {
    LandstarSystems& systems;
    QStringList& out;
    QString systemName;             // empty: not tried yet; "*": no system holds the point
    long double prevBaseX = 0, prevBaseY = 0;

    bool convertRow(const Row& row, QString& error);
    bool recognize(long double x, long double y, QString& error);
    void writeBase(const Row& row, long double x, long double y, const QString& timeText,
                   const QString& ellHeight);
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

void Converter::writeBase(const Row& row, long double x, long double y, const QString& timeText,
                          const QString& ellHeight)
{
    const long double baseX = x - ParseFloat(row.value(ColBaseX));
    const long double baseY = y - ParseFloat(row.value(ColBaseY));
    if (!(Distance2D(baseX, baseY, prevBaseX, prevBaseY) > kSameBase))
        return;
    const double baseHeight = ToDouble(ParseFloat(ellHeight) - ParseFloat(row.value(ColBaseH)));
    double lat = 0, lon = 0;
    systems.gridToWgs84(ToDouble(baseX), ToDouble(baseY), baseHeight, lat, lon);
    out.append(QStringLiteral("EP,TM") + timeText);
    out.append(QStringLiteral("BP,PNBase:") + row.value(ColName) + QStringLiteral(",LA") + DegToDmsText(lat)
               + QStringLiteral(",LN") + DegToDmsText(lon) + QStringLiteral(",HT") + FormatFixed(8, baseHeight)
               + QStringLiteral(",E ") + FormatFixed(3, ToDouble(baseY)) + QStringLiteral(",N ")
               + FormatFixed(3, ToDouble(baseX)));
    prevBaseX = baseX;
    prevBaseY = baseY;
}

bool Converter::convertRow(const Row& row, QString& error)
{
    QString dateRecord, timeText;
    decodeTime(row.value(ColTime), dateRecord, timeText);
    if (!dateRecord.isEmpty())
        out.append(dateRecord);

    const QString lat = withoutEastNorth(row.value(ColLat));
    const QString lon = withoutEastNorth(row.value(ColLon));
    const QString ellHeight = row.value(ColEllHeight);
    const long double x = ParseFloat(row.value(ColX));
    const long double y = ParseFloat(row.value(ColY));
    if (!recognize(x, y, error))
        return false;

    out.append(QStringLiteral("AH,DCROVER,MA") + row.value(ColAntenna));
    if (row.map.has(ColMask))
        out.append(QStringLiteral("RG,EM") + FormatFixed(0, ToDouble(ParseFloat(row.value(ColMask)))));
    if (row.map.has(ColBaseX) && !row.value(ColBaseX).isEmpty() && !systemName.isEmpty()
        && systemName != QLatin1String("*"))
        writeBase(row, x, y, timeText, ellHeight);

    QString epoch = QStringLiteral("EP,TM") + timeText + QStringLiteral(",LA") + lat + QStringLiteral(",LN") + lon
                    + QStringLiteral(",HT") + ellHeight;
    if (row.map.has(ColXPrec) && row.map.has(ColYPrec))
        epoch += QStringLiteral(",RN") + row.value(ColXPrec) + QStringLiteral(",RE") + row.value(ColYPrec);
    else
        epoch += QStringLiteral(",RH") + row.value(ColRms);
    const bool fixed = row.value(ColSolution).toUpper().contains(QLatin1String("FIX"));
    epoch += QStringLiteral(",RV") + row.value(ColHeightPrec) + QStringLiteral(",GM")
             + (fixed ? QStringLiteral("10") : QStringLiteral("0"));
    out.append(epoch);

    out.append(QStringLiteral("GQ,SV") + satellites(row) + QStringLiteral(",PD") + row.value(ColPdop)
               + QStringLiteral(",NE") + row.value(ColEpochs));
    out.append(QStringLiteral("GS,PN") + row.value(ColName) + QStringLiteral(",N ") + row.value(ColX)
               + QStringLiteral(",E ") + row.value(ColY) + QStringLiteral(",EL") + row.value(ColHeight)
               + QStringLiteral(",--") + row.value(ColCode));
    return true;
}

} // namespace

QStringList SplitLandstarFields(const QString& line)
{
    QString text = line;
    ReplaceAll(text, QStringLiteral(","), QStringLiteral("\t"));
    return SplitTokens(text, TokBlankIsChar, kMaxFields);
}

bool ConvertLandstarCsv(const QStringList& sourceLines, QStringList& rawLines, QString* error,
                        LandstarSystems* systems, std::vector<int>* lineNumbers)
{
    if (lineNumbers)
        lineNumbers->clear();
    LandstarSystems& sys = systems ? *systems : DefaultLandstarSystems();
    QString message;
    const auto fail = [&]() {
        if (error)
            *error = message;
        return false;
    };
    rawLines.clear();
    if (!sys.prepare(message))
        return fail();
    if (sourceLines.isEmpty())
        return true;

    const QStringList header = SplitLandstarFields(sourceLines.first());
    const ColumnMap map = mapColumns(header);
    Converter conv{sys, rawLines, {}};
    for (qsizetype i = 1; i < sourceLines.size(); ++i) {
        const QStringList fields = SplitLandstarFields(sourceLines.at(i));
        if (fields.size() < header.size())
            continue;
        if (!conv.convertRow(Row{map, fields}, message))
            return fail();
        if (lineNumbers)
            lineNumbers->resize(static_cast<size_t>(rawLines.size()), static_cast<int>(i) + 1);
    }

    // No system name (nothing recognised, or "*") has no code; the catalogue is not asked.
    QString code;
    if (!conv.systemName.isEmpty() && conv.systemName != QLatin1String("*")
        && !sys.systemCode(conv.systemName, code, message))
        return fail();
    rawLines.prepend(QStringLiteral("CS,CO3,ZGEPSG:") + code + QStringLiteral(",ZN") + conv.systemName
                     + QStringLiteral(",DNWGS84"));
    if (lineNumbers)
        lineNumbers->insert(lineNumbers->begin(), 1);
    return true;
}

} // namespace trelvio
