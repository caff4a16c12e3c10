#pragma once
// A set of texts that only grows, for the name of every point of a job: the texts one after
// another in one buffer and an open-addressed table of their hashes. QSet<QString> costs a heap
// block and Qt's seeded string hash for each name, a tenth of an HTML report's time on a big
// job.
//
// The hash is keyed with a random 64-bit key per set, so a file cannot be made to collide on
// purpose without knowing it; and should a probe sequence still grow long (a key guessed, or a
// weakness of the mix), the set moves its texts into a QSet and goes on there, so no input
// makes an insert cost more than kMaxProbe compares before that.

#include <QSet>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace trelvio {

class TextSet {
public:
    static constexpr int kMaxProbe = 64;

    TextSet();
    // A chosen key and probe bound: for tests, which need the same key twice or the fallback.
    TextSet(std::uint64_t key, int maxProbe);

    // Room for texts more texts of units UTF-16 units in all, without growing.
    void reserve(qsizetype texts, qsizetype units);
    // Adds the text; false when it was already in the set.
    bool insert(QStringView text);
    bool contains(QStringView text) const;
    // Starts bringing the slot the text would take into the cache, for an insert a little
    // later: a set of a whole job's names misses the cache on nearly every insert otherwise.
    void prefetch(QStringView text) const;
    qsizetype size() const { return count_; }
    void clear();
    // Whether the texts moved to the fallback set (a probe sequence grew beyond the bound).
    bool fellBack() const { return fellBack_; }

private:
    // The table holds 8-byte slots (half a table of 100 000 names fits a core's cache, where
    // 16-byte slots missed it on nearly every insert); the texts' places follow in order.
    struct Slot {
        std::uint32_t tag = 0;     // the hash's high half, never 0; 0: empty
        std::uint32_t entry = 0;   // index into entries_
    };
    struct Entry {
        std::uint64_t hash;
        std::uint32_t offset;
        std::uint32_t length;
    };
    static std::uint32_t tagOf(std::uint64_t hash)
    {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        return tag == 0 ? 1 : tag;
    }
    std::uint64_t hashOf(QStringView text) const;
    // Index of the slot holding text, or of the empty slot where it belongs; -1 past the bound.
    qsizetype find(QStringView text, std::uint64_t hash) const;
    QStringView textAt(const Entry& entry) const;
    void grow(qsizetype slots);
    void fallBack();

    std::uint64_t key_;
    int maxProbe_;
    std::vector<Slot> slots_;      // a power of two in size, at most half full
    std::vector<Entry> entries_;   // one per text, in the order they came
    QString texts_;                // every text, one after another
    qsizetype count_ = 0;
    bool fellBack_ = false;
    QSet<QString> fallback_;
};

} // namespace trelvio
