// Concatenations build each string in one allocation (point rows add up on big files).
#define QT_USE_QSTRINGBUILDER

#include "report/raw_records.h"

#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

#include <QStringMatcher>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace trelvio {

namespace {

const QString kBaseIdLabel = QStringLiteral("Base ID read at rover: ");

template <std::size_t N>
bool startsWith(const QString& s, const char (&prefix)[N]) { return StartsWithAscii(s, prefix); }

// Tells a watching thread how far the walk is, and leaves the walk when it was asked to stop.
void checkControl(GenerationControl* control, int index)
{
    if (!control)
        return;
    control->linesWalked.store(index, std::memory_order_relaxed);
    if (control->cancel.load(std::memory_order_relaxed))
        throw GenerationCancelled{};
}

} // namespace

QString RecordTag(const QString& line)
{
    const qsizetype c = line.indexOf(QLatin1Char(',')) + 1;
    if (c >= 1 && c <= 3)
        return line.left(c - 1);
    return line.left(2);
}

namespace {

// The record tags of a walk, each made once: a file holds a few dozen tags over hundreds of
// thousands of lines.
class TagCache {
public:
    QString of(const QString& line)
    {
        const QStringView tag = tagView(line);
        if (tag.size() != 2)
            return RecordTag(line);
        const std::uint32_t code = std::uint32_t(tag[0].unicode()) << 16 | tag[1].unicode();
        Slot& slot = slots_[(code * 2654435761u) >> (32 - kBits)];
        if (slot.code != code || slot.tag.isNull()) {
            slot.code = code;
            slot.tag = tag.toString();
        }
        return slot.tag;
    }

private:
    static QStringView tagView(const QString& line)
    {
        // A comma among the first three units ends the tag; only those are looked at.
        const qsizetype n = std::min<qsizetype>(line.size(), 3);
        for (qsizetype c = 0; c < n; ++c)
            if (line[c] == u',')
                return QStringView(line).left(c);
        return QStringView(line).left(2);
    }
    static constexpr int kBits = 6;
    struct Slot {
        std::uint32_t code = 0;
        QString tag;
    };
    std::array<Slot, 1 << kBits> slots_;
};

bool keyMatches(const QChar* at, QLatin1StringView key)
{
    for (qsizetype i = 0; i < key.size(); ++i)
        if (at[i].unicode() != static_cast<unsigned char>(key[i].toLatin1()))
            return false;
    return true;
}

bool keyMatches(const QChar* at, QStringView key)
{
    for (qsizetype i = 0; i < key.size(); ++i)
        if (at[i] != key[i])
            return false;
    return true;
}

// Where the keyed fields of a line start: after every comma (the record tag before the first
// comma is no field). Sections read many keys of the same line in a row, so the starts of
// the last line are kept; the line itself is held, so its buffer cannot be freed and reused
// for other text while it is remembered.
struct FieldStarts {
    QString line;
    QVarLengthArray<qsizetype, 32> starts;
};

const FieldStarts& fieldStarts(const QString& line)
{
    thread_local FieldStarts cache;
    if (cache.line.constData() == line.constData() && cache.line.size() == line.size())
        return cache;
    cache.line = line;
    cache.starts.clear();
    const QChar* d = line.constData();
    for (qsizetype i = 0, n = line.size(); i < n; ++i)
        if (d[i] == QLatin1Char(','))
            cache.starts.append(i + 1);
    return cache;
}

// The text after the first ",KEY" up to the next comma, a view of the line.
template <typename Key>
QStringView fieldView(const QString& line, Key key)
{
    const FieldStarts& fields = fieldStarts(line);
    const QChar* d = line.constData();
    const qsizetype n = line.size();
    const qsizetype k = key.size();
    for (const qsizetype at : fields.starts) {
        if (at + k > n)
            break;
        if (!keyMatches(d + at, key))
            continue;
        const qsizetype start = at + k;
        // The value ends at the next comma at or after its start (a key may hold commas).
        qsizetype end = start;
        while (end < n && d[end] != QLatin1Char(','))
            ++end;
        return QStringView(line).sliced(start, end - start);
    }
    return {};
}

template <typename Key>
bool isKey(Key key, char a, char b)
{
    return key.size() == 2 && QChar(key[0]) == QLatin1Char(a) && QChar(key[1]) == QLatin1Char(b);
}

// Whether a value reads as other than its text: a missing height, or a FieldGenius angle.
template <typename Key>
bool readsOtherwise(Key key, QStringView value, bool fieldGenius)
{
    if (value.isEmpty())
        return false;
    if (isKey(key, 'E', 'L'))   // a text without a minus sign reads as no negative number
        return value.contains(u'-') && ParseFloat(value) < -999;
    return fieldGenius && (isKey(key, 'L', 'N') || isKey(key, 'L', 'A'));
}

// A field's text as the engine reads it.
template <typename Key>
QString readValue(Key key, QStringView value, bool fieldGenius)
{
    if (!readsOtherwise(key, value, fieldGenius))
        return value.toString();
    if (isKey(key, 'E', 'L'))
        return QStringLiteral("0.00");
    // FieldGenius writes decimal degrees; the engine reads RW5 angle texts.
    return DegToDmsText(static_cast<double>(ParseFloat(value)));
}

template <typename Key>
QString readRawField(const QString& line, Key key, bool fieldGenius)
{
    return readValue(key, fieldView(line, key), fieldGenius);
}

} // namespace

QString ReadRawField(const QString& line, QLatin1StringView key, bool fieldGenius)
{
    return readRawField(line, key, fieldGenius);
}

QString ReadRawField(const QString& line, const QString& key, bool fieldGenius)
{
    return readRawField(line, QStringView(key), fieldGenius);
}

void ReadRawFieldInto(QString& target, const BodyState& state, const QString& line, QLatin1StringView key)
{
    AssignRawField(target, state, key, fieldView(line, key));
}

namespace {

// The first comma at or after from, or n. Eight units at a time where the processor can: the
// walk looks for commas in every record it reads.
qsizetype nextComma(const char16_t* d, qsizetype from, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi16(u',');
    for (; from + 8 <= n; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + from));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(units, comma));
        if (found != 0)
            return from + (__builtin_ctz(static_cast<unsigned>(found)) >> 1);
    }
#endif
    while (from < n && d[from] != u',')
        ++from;
    return from;
}

} // namespace

FieldKeys::FieldKeys(const QLatin1StringView* keys, qsizetype count) : count_(count)
{
    static_assert(kSlots == 32, "slotOf gives five bits");
    const auto headOf = [](QLatin1StringView key) {
        return std::uint32_t(static_cast<unsigned char>(key[0].toLatin1())) << 16
               | static_cast<unsigned char>(key[1].toLatin1());
    };
    std::uint8_t filled = 0;
    for (qsizetype k = 0; k < count; ++k) {
        Q_ASSERT(keys[k].size() >= 2);
        keys_[k] = keys[k];
        const std::uint32_t head = headOf(keys[k]);
        const std::uint32_t slot = slotFor(head);
        if (slots_[slot].count != 0)
            continue;   // its head's run was laid out with the head's first key
        // The run of this head: the key and every later key of the same head, in order.
        Slot& s = slots_[slot];
        s.head = head;
        s.first = filled;
        for (qsizetype j = k; j < count; ++j)
            if (headOf(keys[j]) == head)
                byHead_[filled++] = static_cast<std::uint8_t>(j);
        s.count = static_cast<std::uint8_t>(filled - s.first);
    }
}

void FieldKeys::read(QStringView line, QStringView* values, bool fromStart) const
{
    std::fill(values, values + count_, QStringView());
    const char16_t* d = line.utf16();
    const qsizetype n = line.size();
    qsizetype left = count_;
    // One pass over the commas: a key's value runs to the next comma, the next field's start.
    qsizetype open = -1, openStart = 0;   // the key whose value runs on, and where it starts
    // A leading field start is taken as a comma just before the line.
    for (qsizetype comma = fromStart ? -1 : nextComma(d, 0, n); comma < n; comma = nextComma(d, comma + 1, n)) {
        if (open >= 0) {
            values[open] = QStringView(d + openStart, comma - openStart);
            open = -1;
        }
        const qsizetype at = comma + 1;
        if (left == 0)
            break;
        if (at + 1 >= n)
            continue;   // no key fits
        const Slot& run = slots_[slotFor(std::uint32_t(d[at]) << 16 | d[at + 1])];   // count 0: no key begins so
        // Every key of this head.
        for (std::uint32_t r = run.first; r < std::uint32_t(run.first) + run.count; ++r) {
            const qsizetype k = byHead_[r];
            const QLatin1StringView key = keys_[k];
            // Only a key's first field counts; a start too near the end holds no key.
            if (!values[k].isNull() || at + key.size() > n || !keyMatches(reinterpret_cast<const QChar*>(d) + at, key))
                continue;
            const qsizetype start = at + key.size();
            --left;
            if (open < 0) {
                open = k;
                openStart = start;
                // Found: never null from here on, even when it stays empty.
                values[k] = QStringView(d + start, qsizetype(0));
                continue;
            }
            // A second key at the same start (one key begins another): its value found now.
            qsizetype end = start;
            while (end < n && d[end] != u',')
                ++end;
            values[k] = QStringView(d + start, end - start);
        }
    }
    if (open >= 0)
        values[open] = QStringView(d + openStart, n - openStart);
}

void AssignRawField(QString& target, const BodyState& state, QLatin1StringView key, QStringView value)
{
    if (readsOtherwise(key, value, state.walk.fieldGenius))
        target = readValue(key, value, state.walk.fieldGenius);
    else
        AssignText(target, value);
}

QString ReadRawField(const BodyState& state, const QString& line, const QString& key)
{
    return ReadRawField(line, key, state.walk.fieldGenius);
}

QString ReadRawField(const BodyState& state, const QString& line, QLatin1StringView key)
{
    return ReadRawField(line, key, state.walk.fieldGenius);
}

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A "-12.345" text of at most 15 digits: its digits as a whole number and an exact power of
// ten make one correctly rounded division, the value from_chars gives (Clinger's fast path).
bool plainDecimal(QStringView text, double& value)
{
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = n > 0 && d[0] == u'-' ? 1 : 0;
    const bool negative = i == 1;
    // Read through, counts checked at the end: a number of more digits wraps the unsigned sum,
    // which is then not used.
    std::uint64_t digitsValue = 0;
    qsizetype digits = 0, digitsBeforeDot = -1;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(d[i]) - u'0';
        if (digit <= 9) {
            digitsValue = digitsValue * 10 + digit;
            ++digits;
        } else if (d[i] == u'.' && digitsBeforeDot < 0) {
            digitsBeforeDot = digits;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    const qsizetype fractionDigits = digitsBeforeDot < 0 ? 0 : digits - digitsBeforeDot;
    const double v = static_cast<double>(digitsValue) / kExactPowersOfTen[fractionDigits];
    value = negative ? -v : v;
    return true;
}

} // namespace

double RawNumber(QStringView text)
{
    double value = 0;
    if (plainDecimal(text, value))
        return value;
    // Longer digits and exponents go to from_chars; anything else (decimal comma, units, a plus
    // sign, stray characters) takes the lenient reading.
    char buf[40];
    const qsizetype n = text.size();
    bool plain = n > 0 && n < static_cast<qsizetype>(sizeof buf);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = text[i].unicode();
        plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E';
        buf[i] = static_cast<char>(c);
    }
    if (plain) {
        double v = 0;
        const auto [end, ec] = std::from_chars(buf, buf + n, v);
        if (ec == std::errc() && end == buf + n)
            return v;
    }
    return static_cast<double>(ParseFloat(text));
}

long double DmsSymbolsToDeg(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    if (!s.isEmpty() && QStringLiteral("NSEW").contains(s[0])) {
        negative = s[0] == QLatin1Char('S') || s[0] == QLatin1Char('W');
        s.remove(0, 1);
    }
    for (QChar c : {QChar(0x00B0), QChar(0x00C2), QChar('\'')})
        s.replace(c, QLatin1Char(' '));
    s.remove(QLatin1Char('"'));
    const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return 0;
    const long double deg = ParseFloat(parts[0]) + ParseFloat(parts[1]) / 60 + ParseFloat(parts[2]) / 3600;
    return negative ? -deg : deg;
}

QString SolutionName(QStringView gmCode)
{
    bool ok = false;
    const int code = gmCode.trimmed().toInt(&ok);
    switch (ok ? code : 0) {
    case 1: return QStringLiteral("User");
    case 2: return QStringLiteral("Auto");
    case 3: return QStringLiteral("Float");
    case 4:
    case 10: return QStringLiteral("Fix");
    case 5: return QStringLiteral("Copied");
    case 6: return QStringLiteral("Code");
    case 7: return QStringLiteral("WASS");
    default: return QStringLiteral("Unk.");
    }
}

namespace {

constexpr std::uint32_t kDeletionBits = 1u << 16;

// A 16-bit fingerprint of a name (FNV-1a over its units, folded): only sorts names for the
// bit table, the name table decides.
std::uint32_t nameFingerprint(const QString& name)
{
    std::uint32_t h = 2166136261u;
    for (const QChar c : name)
        h = (h ^ c.unicode()) * 16777619u;
    return (h ^ (h >> 16)) & (kDeletionBits - 1);
}

} // namespace

bool IsDeletedFurtherDown(const WalkState& walk, const QString& name, int index)
{
    if (walk.lastDeletion.isEmpty())
        return false;
    if (!walk.deletionBits.empty()) {
        const std::uint32_t f = nameFingerprint(name);
        if (!(walk.deletionBits[f / 64] >> (f % 64) & 1))
            return false;
    }
    const auto it = walk.lastDeletion.constFind(name);
    return it != walk.lastDeletion.constEnd() && it.value() > index;
}

int WalkState::NextBaseIdLine(int index) const
{
    const auto it = std::lower_bound(baseIdLines.begin(), baseIdLines.end(), index);
    return it == baseIdLines.end() ? -1 : *it;
}

QString BaseIdReadAtRover(const TZidUduReport& report, const BodyState& state, int index)
{
    const int next = index + 1 >= 0 ? state.walk.NextBaseIdLine(index + 1) : -1;
    if (next < 0)
        return {};
    const QString& line = report.RawFileSL[next];
    const qsizetype at = line.indexOf(kBaseIdLabel, 1);
    return line.mid(at + kBaseIdLabel.size());
}

QString BaseIdReadAtRover(TZidUduReport& report, const BodyState& state, int index)
{
    const QString name = BaseIdReadAtRover(std::as_const(report), state, index);
    if (!name.isEmpty())
        MarkLine(report, state.walk.NextBaseIdLine(index + 1), LineClass::Read, LineReason::BaseValues, name);
    return name;
}

void BuildDeletedPointList(TZidUduReport& report, BodyState& state)
{
    WalkState& walk = state.walk;
    walk.deletedPoints.clear();
    walk.lastDeletion.clear();
    walk.deletionBits.clear();
    const RawLines& raw = report.RawFileSL;
    for (int i = 0; i < raw.size(); ++i) {
        if (!raw.startsWith(i, "DP,PN"))
            continue;
        const QString name = raw[i].mid(5);
        walk.deletedPoints.push_back({name, i});
        walk.lastDeletion[name] = i;   // lines ascend, so the last one is the largest
        if (walk.deletionBits.empty())
            walk.deletionBits.assign(kDeletionBits / 64, 0);
        const std::uint32_t f = nameFingerprint(name);
        walk.deletionBits[f / 64] |= std::uint64_t(1) << (f % 64);
    }
}

namespace {

void buildBaseIdIndex(const RawLines& raw, WalkState& walk)
{
    walk.baseIdLines.clear();
    // The label after the line's first character; it is ASCII, so it is searched in the bytes.
    for (const qsizetype i : raw.linesHolding(kBaseIdLabel.toLatin1(), 1))
        walk.baseIdLines.push_back(static_cast<int>(i));
}

// A GNSS offset observation above the line (through its comments) cancels the base synthesis.
bool synthesisCancelled(const RawLines& raw, int index)
{
    for (int j = index - 1; j >= 2; --j) {
        const QString& above = raw[j];
        if (startsWith(above, "--Offset GPS,") || startsWith(above, "OF,"))
            return true;
        if (!startsWith(above, "--"))
            break;
    }
    return false;
}

// The base of a vector is written only as the vector's start: the base position is the
// observed position minus the DX, DY, DZ vector. Base name and vector stand in the G1 line
// that the controllers write three lines below the observation.
QString synthesizeBase(BodyState& state, const QString& line, const QString& vectorLine)
{
    ReadObservationFields(state, line);
    const ObservationState& obs = state.obs;
    double X = 0, Y = 0, Z = 0;
    GeodeticToCartesian(static_cast<double>(DmsTextToDeg(obs.latitude)),
                        static_cast<double>(DmsTextToDeg(obs.longitude)),
                        static_cast<double>(ParseFloat(obs.ellipsoidalHeight)), X, Y, Z);
    X -= static_cast<double>(ParseFloat(ReadRawField(state, vectorLine, QStringLiteral("DX"))));
    Y -= static_cast<double>(ParseFloat(ReadRawField(state, vectorLine, QStringLiteral("DY"))));
    Z -= static_cast<double>(ParseFloat(ReadRawField(state, vectorLine, QStringLiteral("DZ"))));
    double lat = 0, lon = 0, h = 0;
    CartesianToGeodetic(X, Y, Z, lat, lon, h);
    return QStringLiteral("BP,PN") + ReadRawField(state, vectorLine, QStringLiteral("BP")) + QStringLiteral(",LA")
           + DegToDmsText(lat) + QStringLiteral(",LN") + DegToDmsText(lon) + QStringLiteral(",EL")
           + FormatFixed(4, h);
}

// FieldGenius statistics and tolerance comments: key=value pairs separated by ";".
QString fgParam(const QString& work, const char* key)
{
    QString value;
    GetParamValue(work, QLatin1String(key), value);
    return value;
}

// True when the line is one of the two comments.
bool readFieldGeniusComment(BodyState& state, QString& line)
{
    ObservationState& obs = state.obs;
    bool read = false;
    if (line.contains(QLatin1String(" Statistics"))) {
        read = true;
        QString work = line;
        work.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char(' '), QLatin1Char(';'));
        if (line.contains(QLatin1String(" Obs=")))
            obs.epochs = fgParam(work, "Obs");
        const QString original = line;
        if (line.contains(QLatin1String("RefLat="))) {
            const QString refId = fgParam(work, "RefID");
            const QString refLat = fgParam(work, "RefLat");
            if (refId != state.base.name && ParseFloat(refLat) != 0) {
                line = QStringLiteral("BP,PN") + refId + QStringLiteral(",LA")
                       + FormatFixed(9, static_cast<double>(DmsSymbolsToDeg(refLat))) + QStringLiteral(",LN")
                       + FormatFixed(9, static_cast<double>(DmsSymbolsToDeg(fgParam(work, "RefLon"))))
                       + QStringLiteral(",HT") + fgParam(work, "RefHgt") + QLatin1Char(',') + original;
            }
        }
        if (original.contains(QLatin1String("SVMin=")))
            obs.satellites = fgParam(work, "SVMin");
        if (original.contains(QLatin1String("Solution=")))
            obs.solution = fgParam(work, "Solution");
    }
    if (line.contains(QLatin1String(" Tolerance: "))) {
        QString work = line;
        work.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char(' '), QLatin1Char(';'));
        obs.epochs = obs.fgToleranceEpochs = fgParam(work, "Obs");
        obs.satellites = obs.fgToleranceSats = fgParam(work, "SVs");
        read = true;
    }
    return read;
}

constexpr unsigned tagCode(const char (&t)[3]) { return static_cast<unsigned>(t[0]) << 16 | static_cast<unsigned>(t[1]); }

void dispatch(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    const QString& t = pos.tag;
    const unsigned code = t.size() == 2 ? static_cast<unsigned>(t[0].unicode()) << 16 | t[1].unicode() : 0;
    auto is = [&](const char (&tag)[3]) { return code == tagCode(tag); };
    if (is("JB")) HandleJB(report, state, pos);
    else if (is("ES")) HandleES(report, state, pos);
    else if (is("PJ")) HandlePJ(report, state, pos);
    else if (is("DT")) HandleDT(report, state, pos);
    else if (is("HA")) HandleHA(report, state, pos);
    else if (is("VA")) HandleVA(report, state, pos);
    else if (is("CS")) HandleCS(report, state, pos);
    else if (is("EE")) {}
    else if (is("EP")) HandleEP(report, state, pos);
    else if (is("RX")) HandleRX(report, state, pos);
    else if (is("EQ")) HandleEQ(report, state, pos);
    else if (is("AH")) HandleAH(report, state, pos);
    else if (is("MO")) HandleMO(report, state, pos);
    else if (is("LS")) HandleLS(report, state, pos);
    else if (is("OC")) HandleOC(report, state, pos);
    else if (is("BK")) HandleBK(report, state, pos);
    else if (is("SS")) HandleSS(report, state, pos);
    else if (is("BL")) HandleBL(report, state, pos);
    else if (is("OF")) HandleOF(report, state, pos);
    else if (is("GP")) {}
    else if (is("SP")) HandleSP(report, state, pos);
    else if (is("DE")) HandleDE(report, state, pos);
    else if (is("GS") || is("GK")) {
        // Survey Pro conversions write GK beside the GS of the same point.
        if (is("GS") || !state.walk.surveyPro)
            HandleGS(report, state, pos);
        else
            MarkLine(report, pos.index, LineClass::NotUsed, LineReason::SurveyProGK);
    }
    else if (is("CT")) HandleCT(report, state, pos);
    else if (is("RP")) HandleRP(report, state, pos);
    else if (is("GR") || is("AP")) HandleGR(report, state, pos);
    else if (is("GQ")) HandleGQ(report, state, pos);
    else if (is("CV")) HandleCV(report, state, pos);
    else if (is("BP")) HandleBP(report, state, pos);
    else if (is("RG")) HandleRG(report, state, pos);
    else if (is("--")) {
        HandleJobComment(report, state, pos);
        HandleGnssComment(report, state, pos);
        HandleBaseComment(report, state, pos);
        HandleStationComment(report, state, pos);
    }
}

// Reason of a line whose dispatch printed report lines that no section marked.
LineReason printedReason(const QString& tag)
{
    static const QHash<QString, LineReason> reasons = {
        {QStringLiteral("AH"), LineReason::AntennaHeight}, {QStringLiteral("LS"), LineReason::AntennaHeight},
        {QStringLiteral("CT"), LineReason::Calibration},   {QStringLiteral("RP"), LineReason::Calibration},
        {QStringLiteral("GR"), LineReason::Calibration},   {QStringLiteral("AP"), LineReason::Calibration},
        {QStringLiteral("OF"), LineReason::PointComputation}, {QStringLiteral("OC"), LineReason::Station},
        {QStringLiteral("BK"), LineReason::Backsight},     {QStringLiteral("SS"), LineReason::SideShot},
        {QStringLiteral("SP"), LineReason::ComputedPoint}, {QStringLiteral("BP"), LineReason::BaseStation}};
    return reasons.value(tag, LineReason::JobSetup);
}

// Class of a dispatched line that no section marked, by its record kind.
void classifyByKind(TZidUduReport& report, const WalkPosition& pos)
{
    static const QHash<QString, LineReason> readKinds = {
        {QStringLiteral("EP"), LineReason::ObservationValues}, {QStringLiteral("GQ"), LineReason::ObservationValues},
        {QStringLiteral("CV"), LineReason::ObservationValues}, {QStringLiteral("BL"), LineReason::ObservationValues},
        {QStringLiteral("RG"), LineReason::ObservationValues}, {QStringLiteral("RX"), LineReason::Heights},
        {QStringLiteral("AH"), LineReason::Heights},           {QStringLiteral("LS"), LineReason::Heights},
        {QStringLiteral("CT"), LineReason::CalibrationValues}, {QStringLiteral("RP"), LineReason::CalibrationValues},
        {QStringLiteral("DE"), LineReason::KnownPoint}};
    static const QStringList setupKinds = {QStringLiteral("JB"), QStringLiteral("ES"), QStringLiteral("PJ"),
                                           QStringLiteral("DT"), QStringLiteral("HA"), QStringLiteral("VA"),
                                           QStringLiteral("CS"), QStringLiteral("EQ"), QStringLiteral("BP")};
    const QString& tag = pos.tag;
    auto mark = [&](LineClass c, LineReason r) { report.Lines.Mark(pos.index, c, r); };
    if (tag == QLatin1String("--")) {
        if (pos.line.size() > 5 && pos.line[4] == QLatin1Char(','))
            mark(LineClass::Skipped, LineReason::CommentedOut);
        else
            mark(LineClass::NotUsed, LineReason::Note);
    } else if (const auto it = readKinds.constFind(tag); it != readKinds.constEnd()) {
        mark(LineClass::Read, it.value());
    } else if (setupKinds.contains(tag)) {
        mark(LineClass::NotUsed, LineReason::Repeated);
    } else if (tag == QLatin1String("DP") && pos.line.startsWith(QLatin1String("DP,PN"))) {
        report.Lines.Mark(pos.index, LineClass::Read, LineReason::Deletion, pos.line.mid(5));
    } else if (tag == QLatin1String("EE") || tag == QLatin1String("GP")) {
        mark(LineClass::NotUsed, LineReason::Ignored);
    } else if (tag.isEmpty()) {
        mark(LineClass::NotUsed, LineReason::NoTag);
    } else if (tag == QLatin1String("OF") && !report.Options.CheckBoxCalcPts) {
        mark(LineClass::NotUsed, LineReason::OptionOff);
    } else {
        mark(LineClass::NotUsed, LineReason::NotShown);
    }
}

// Account of a dispatched line: its record kind, whether it printed, else its kind's class.
void accountDispatched(TZidUduReport& report, const WalkPosition& pos, qsizetype reportLinesBefore, bool revived)
{
    LineAccount& a = report.Lines;
    if (pos.index < 0 || pos.index >= static_cast<int>(a.marks.size()))
        return;
    LineMark& m = a.marks[static_cast<size_t>(pos.index)];
    m.tag[0] = pos.tag.size() > 0 ? pos.tag[0].unicode() : 0;
    m.tag[1] = pos.tag.size() > 1 ? pos.tag[1].unicode() : 0;
    m.revived = m.revived || revived;
    if (report.ReportSL.size() > reportLinesBefore)
        a.Mark(pos.index, LineClass::Reported, printedReason(pos.tag));
    if (m.cls == LineClass::Unset)
        classifyByKind(report, pos);
}

// A base made from an observation and its vector line: the vector line is read for a base the
// report keeps; a base it does not keep leaves the observation to its second reading.
void accountSynthesizedBase(LineAccount& a, int index, int vectorIndex)
{
    LineMark& m = a.marks[static_cast<size_t>(index)];
    if (m.cls == LineClass::NotUsed) {
        m = LineMark{};
        return;
    }
    a.Mark(vectorIndex, LineClass::Read, LineReason::BaseValues);
}

// Decodes lines into the buffers of lines the walk has left behind: a job has hundreds of
// thousands of lines, each a heap block and a decoder call otherwise.
class LineDecoder {
public:
    QString decode(QByteArrayView bytes)
    {
        QString out = std::exchange(spare_, QString());
        AssignUtf8(out, bytes);
        return out;
    }
    // A line the walk needs no more: its buffer serves the next one, unless something shares it.
    void recycle(QString& line)
    {
        if (line.isDetached())
            spare_ = std::move(line);
    }

private:
    QString spare_;
};

} // namespace

void WalkRawLines(TZidUduReport& report, BodyState& state)
{
    WalkState& walk = state.walk;
    walk.fieldGenius = walk.surveyPro = walk.polishV4 = false;
    walk.landstarCsv = report.Context.CsvInput;
    state.obs.elevationMask = report.Options.EditDefElevationMaskAngle;
    state.antenna.height = QStringLiteral("0");
    state.antenna.noHeight = false;
    StartAntennaCorrections(report, state);

    const RawLines& raw = report.RawFileSL;
    const int n = static_cast<int>(raw.size());
    GenerationControl* control = report.Context.Control;
    if (control)
        control->linesTotal.store(n, std::memory_order_relaxed);
    buildBaseIdIndex(raw, walk);

    LineAccount& account = report.Lines;
    const bool accounting = account.active;
    // A mark the file's text holds nowhere is in none of its lines (the walk's changes to a
    // line only take text away or put record tags in). The text has no line ends, so a
    // mark found across two lines only costs the line-by-line search.
    const struct {
        bool fieldGenius, surveyPro, polishV4;
    } marks{raw.contains("FieldGenius"), raw.contains(".Survey to .Raw "), raw.contains("wersja programu: 4.")};

    // The lines move through pos (next -> line -> previous) rather than being copied: a copy of
    // a shared string costs an atomic count, several per line over the whole file.
    WalkPosition pos;
    QString prevLine;
    TagCache tags;
    // The index of the line pos.nextLine holds: decoded once for both of its turns.
    int nextIndex = -1;
    LineDecoder decoder;
    bool readAgain = false;
    for (int i = 0; i < n;) {
        if (i % GenerationControl::kCheckEvery == 0 && !readAgain)
            checkControl(control, i);
        const bool secondRead = readAgain;
        readAgain = false;
        QString line;
        if (nextIndex == i) {
            line = std::move(pos.nextLine);
            nextIndex = -1;
        } else {
            line = decoder.decode(raw.bytes(i));
        }
        bool revived = false;
        if (accounting)
            account.current = i;

        if (line.size() > 5) {
            if (!walk.surveyPro) {
                if (startsWith(line, "--") && line[4] == QLatin1Char(',') && !StaysCommentedOut(line)) {
                    line.remove(0, 2);   // a commented-out record is read as the record
                    revived = true;
                }
                if (startsWith(line, "--DT")) {
                    line = QStringLiteral("JB,DT") + line.mid(4);
                    revived = true;
                }
            }
            if (startsWith(line, "GPS,")) {
                line = QStringLiteral("EP") + line.mid(3);
                if (!secondRead && i <= n - 5 && startsWith(raw[i + 3], "G1,BP")
                    && !state.job.softwareName.toUpper().contains(QLatin1String("BETA"))
                    && !synthesisCancelled(raw, i)) {
                    line = synthesizeBase(state, line, raw[i + 3]);
                    readAgain = true;
                }
            }
        }

        // Every line is searched for the three marks, unless the file holds a mark nowhere.
        static const QStringMatcher fieldGeniusMark(QStringLiteral("FieldGenius"));
        static const QStringMatcher surveyProMark(QStringLiteral(".Survey to .Raw "));
        static const QStringMatcher polishV4Mark(QStringLiteral("wersja programu: 4."));
        if (!walk.fieldGenius && marks.fieldGenius && fieldGeniusMark.indexIn(line) >= 0)
            walk.fieldGenius = true;
        if (!walk.surveyPro && marks.surveyPro && surveyProMark.indexIn(line) >= 0)
            walk.surveyPro = true;
        if (!walk.polishV4 && marks.polishV4 && polishV4Mark.indexIn(line) >= 0)
            walk.polishV4 = true;

        if (walk.fieldGenius && readFieldGeniusComment(state, line))
            MarkLine(report, i, LineClass::Read, LineReason::ObservationValues);

        const bool dispatched = line.size() >= 4;
        if (dispatched) {
            pos.index = i;
            pos.prevTag = std::move(pos.tag);
            pos.tag = tags.of(line);
            pos.line = std::move(line);
            decoder.recycle(pos.prevLine);
            pos.prevLine = std::move(prevLine);
            if (i + 1 >= n) {
                pos.nextLine = decoder.decode(raw.bytes(i));
            } else if (nextIndex != i + 1) {
                pos.nextLine = decoder.decode(raw.bytes(i + 1));
                nextIndex = i + 1;
            }
            const qsizetype reportLinesBefore = accounting ? report.ReportSL.size() : 0;
            dispatch(report, state, pos);
            if (accounting) {
                accountDispatched(report, pos, reportLinesBefore, revived);
                if (readAgain)
                    accountSynthesizedBase(account, i, i + 3);
            }
        } else if (accounting) {
            const bool blank = line.trimmed().isEmpty();
            account.Mark(i, blank ? LineClass::Skipped : LineClass::NotUsed, blank ? LineReason::Blank : LineReason::TooShort);
        }
        if (!dispatched)
            decoder.recycle(prevLine);
        prevLine = dispatched ? std::move(pos.line) : std::move(line);
        if (!readAgain)
            ++i;
    }
}

QString ReadRawField(const BodyState& state, const WalkPosition& pos, const char* key)
{
    return ReadRawField(state, pos.line, QLatin1String(key));
}

} // namespace trelvio
