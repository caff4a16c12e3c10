#pragma once
// The raw record walk: record tags and fields, the source kinds a file reveals, the
// per-line rewriting and the dispatch of each line to its section.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// A point deleted by a "DP,PN" line at raw index `line`.
struct dppt {
    QString nr;
    int line = 0;
};

struct WalkState {
    // Source kinds; once set they stay set for the rest of the walk.
    bool fieldGenius = false;   // a line mentions "FieldGenius"
    bool surveyPro = false;     // a Survey Pro conversion (".Survey to .Raw ")
    bool polishV4 = false;      // Polish controller version 4
    bool landstarCsv = false;   // the input came from a Landstar CSV file

    std::vector<dppt> deletedPoints;
    // Point name -> the largest raw index that deletes it: "deleted further down" in O(1).
    QHash<QString, int> lastDeletion;
    // One bit per short fingerprint of a deleted name: a name whose bit is clear is deleted
    // nowhere, told without hashing it in full (every stored point asks).
    std::vector<std::uint64_t> deletionBits;

    // The raw indexes, ascending, of the lines that carry the rover's base ID label after their
    // first character. Built once per body; few jobs have any.
    std::vector<int> baseIdLines;
    // The first of them at or after index, or -1.
    int NextBaseIdLine(int index) const;
};

// Thrown out of the walk when the generation's control asks it to stop.
struct GenerationCancelled {};

// Tag of a record line: the text before a comma among the first three characters, else
// the first two characters.
QString RecordTag(const QString& line);

// Field value as the engine reads it: missing heights below -999 read as "0.00"; in
// FieldGenius files decimal-degree LA and LN become RW5 angle texts.
QString ReadRawField(const QString& line, const QString& key, bool fieldGenius);
QString ReadRawField(const BodyState& state, const QString& line, const QString& key);
// The same for a literal key, without building a key string on every read.
QString ReadRawField(const QString& line, QLatin1StringView key, bool fieldGenius);
QString ReadRawField(const BodyState& state, const QString& line, QLatin1StringView key);
// The same into a text kept from read to read: its buffer is used again when it has room.
void ReadRawFieldInto(QString& target, const BodyState& state, const QString& line, QLatin1StringView key);
// Keys read together from the lines of one record kind, prepared once: each key's first two
// characters and a small table from those to the keys, so that a field start is matched with
// one look-up. Up to kMax keys of two characters or more.
class FieldKeys {
public:
    static constexpr qsizetype kMax = 16;
    template <std::size_t N>
    explicit FieldKeys(const QLatin1StringView (&keys)[N]) : FieldKeys(keys, static_cast<qsizetype>(N))
    {
        static_assert(N <= kMax);
    }
    qsizetype size() const { return count_; }
    QLatin1StringView operator[](qsizetype k) const { return keys_[k]; }
    // The texts of the keys in one pass over the line's fields: values[k] (size() of them) is
    // the key's text as the line holds it, as ReadRawField finds it (empty when the line lacks
    // it), before any height or angle reading. The views hold the line. With fromStart, the
    // line's start is a field start too (a note read as fields, as if a comma led it).
    void read(QStringView line, QStringView* values, bool fromStart = false) const;

private:
    FieldKeys(const QLatin1StringView* keys, qsizetype count);
    static constexpr std::uint32_t kSlots = 2 * kMax;   // probes stay short
    static std::uint32_t slotOf(std::uint32_t head) { return (head * 0x9E3779B1u) >> 27; }
    // The head's slot, or the empty slot where it would go.
    std::uint32_t slotFor(std::uint32_t head) const
    {
        std::uint32_t slot = slotOf(head);
        while (slots_[slot].count != 0 && slots_[slot].head != head)
            slot = (slot + 1) % kSlots;
        return slot;
    }
    // A slot per distinct head: the keys that begin with it (one key may begin another), as
    // a run of byHead_ in key order; count 0 for an empty slot.
    struct Slot {
        std::uint32_t head = 0;
        std::uint8_t first = 0, count = 0;
    };
    QLatin1StringView keys_[kMax];
    Slot slots_[kSlots];
    std::uint8_t byHead_[kMax] = {};
    qsizetype count_ = 0;
};

// Sets target to such a text as ReadRawFieldInto would read it.
void AssignRawField(QString& target, const BodyState& state, QLatin1StringView key, QStringView value);
// Field of the working line the walk stands on.
QString ReadRawField(const BodyState& state, const WalkPosition& pos, const char* key);

// ParseFloat of a field value, with a fast path for plain decimal numbers (the common case).
double RawNumber(QStringView text);

// Degrees from an angle with symbols such as S 12° 30' 36.0"; 0 when malformed.
long double DmsSymbolsToDeg(const QString& text);

// Solution type name of a GM code.
QString SolutionName(QStringView gmCode);

// True when the raw line at index is deleted by a "DP,PN" line further down the file.
bool IsDeletedFurtherDown(const WalkState& walk, const QString& name, int index);

// Name given by the first "Base ID read at rover: " label after raw index `index`, or empty.
QString BaseIdReadAtRover(const TZidUduReport& report, const BodyState& state, int index);
// The same, marking the label line as read in the line account.
QString BaseIdReadAtRover(TZidUduReport& report, const BodyState& state, int index);

} // namespace trelvio
