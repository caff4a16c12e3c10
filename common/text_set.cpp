/*
 * Keeps a grow-only set of UTF-16 texts. Each text is hashed with the keyed mix in hashOf, and
 * find walks a linear probe sequence in slots_, comparing the 32-bit tag before the stored text.
 * Each slot indexes entries_, which hold the hash and the text's offset and length in the shared
 * texts_ buffer. insert doubles the table before it would pass half full, and grow re-places
 * entries by their stored hashes. Once a probe sequence passes maxProbe_, fallBack moves every
 * text into a QSet, and all calls use it until clear.
 */
#include "common/text_set.h"

#include <QRandomGenerator>

#include <bit>
#include <cstring>

namespace trelvio {

namespace {

// The folded 128-bit product (the mixing step of wyhash and its kin): every bit of both
// factors reaches the result.
__extension__ typedef unsigned __int128 Product;

// Multiplies in 128 bits and XORs the high half into the low one, so nothing is lost to overflow:
// fold(2^32, 2^32) is 2^64, which gives 0 ^ 1 = 1 instead of a 64-bit product's 0.
inline std::uint64_t fold(std::uint64_t a, std::uint64_t b)
{
    const Product p = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

// memcpy reads eight bytes in machine order at any alignment of the UTF-16 data.
inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr std::uint64_t kOdd1 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t kOdd2 = 0xe7037ed1a0b428dbULL;

} // namespace

// Each default-built set draws its own key, so slot positions differ from one set to the next.
TextSet::TextSet() : TextSet(QRandomGenerator::system()->generate64(), kMaxProbe) {}

TextSet::TextSet(std::uint64_t key, int maxProbe) : key_(key), maxProbe_(maxProbe) {}

// After a fallback only the QSet is reserved. Otherwise the table is sized to the power of two at
// or above 2 × (count_ + texts) + 2: with 0 stored and 100 coming, 202 rounds to 256, and 100
// inserts stay within insert's half-full check (200 ≤ 256).
void TextSet::reserve(qsizetype texts, qsizetype units)
{
    if (fellBack_) {
        fallback_.reserve(count_ + texts);
        return;
    }
    texts_.reserve(texts_.size() + units);
    entries_.reserve(entries_.size() + static_cast<std::size_t>(texts));
    const auto needed = static_cast<qsizetype>(std::bit_ceil(static_cast<std::size_t>(2 * (count_ + texts) + 2)));
    if (needed > static_cast<qsizetype>(slots_.size()))
        grow(needed);
}

std::uint64_t TextSet::hashOf(QStringView text) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.utf16());
    // Counts two bytes per UTF-16 unit; this length enters the state before any data.
    std::size_t bytes = static_cast<std::size_t>(text.size()) * 2;
    const std::uint64_t k1 = key_ ^ kOdd1;
    const std::uint64_t k2 = (key_ >> 1) ^ kOdd2;
    std::uint64_t h = fold(key_ ^ bytes, k2);
    // Consumes 16 bytes per round: a 9-unit text (18 bytes) takes one round and leaves 2 bytes for
    // the tail.
    for (; bytes >= 16; bytes -= 16, p += 16)
        h = fold(load8(p) ^ k1, load8(p + 8) ^ h);
    // The rest, zero-padded; the length went in first, so padding never aliases a longer text.
    unsigned char tail[16] = {};
    if (bytes > 0)   // an empty name may have no units at all to copy from
        std::memcpy(tail, p, bytes);
    h = fold(load8(tail) ^ k1, load8(tail + 8) ^ h);
    h = fold(h ^ k2, k1);
    return h;
}

QStringView TextSet::textAt(const Entry& entry) const
{
    return QStringView(texts_.constData() + entry.offset, entry.length);
}

qsizetype TextSet::find(QStringView text, std::uint64_t hash) const
{
    // The mask needs slots_.size() to be a power of two; callers make sure the table is not empty.
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    // Looks at no more than maxProbe_ + 1 slots. An empty slot ends the search because texts are
    // never removed. The tag filters most occupied slots before the full hash and text compare.
    for (int probe = 0; probe <= maxProbe_; ++probe, i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.tag == 0)
            return static_cast<qsizetype>(i);
        if (s.tag == tag) {
            const Entry& e = entries_[s.entry];
            if (e.hash == hash && textAt(e) == text)
                return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

// slots must be a power of two larger than entries_.size(), so each entry finds an empty slot and
// the inner loop ends.
void TextSet::grow(qsizetype slots)
{
    slots_.assign(static_cast<std::size_t>(slots), Slot{});
    const std::size_t mask = slots_.size() - 1;
    bool beyondBound = false;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        // The texts are distinct: each goes to the first empty slot of its sequence.
        const std::uint64_t hash = entries_[k].hash;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        // The flag is set when the slot at probe maxProbe_ is still taken, which puts the entry
        // beyond find's reach. Placing goes on, since fallBack reads entries_ and not slots_.
        for (int probe = 0; slots_[i].tag != 0; ++probe, i = (i + 1) & mask)
            beyondBound = beyondBound || probe >= maxProbe_;
        slots_[i] = Slot{tagOf(hash), static_cast<std::uint32_t>(k)};
    }
    // A text placed past the bound could not be found again.
    if (beyondBound)
        fallBack();
}

void TextSet::fallBack()
{
    // Leaves one spare place for the insert that may have caused the fallback. Freeing the table,
    // entries and buffer afterwards leaves only the QSet.
    fallback_.reserve(count_ + 1);
    for (const Entry& e : entries_)
        fallback_.insert(textAt(e).toString());
    fellBack_ = true;
    slots_ = {};
    entries_ = {};
    texts_ = QString();
}

bool TextSet::insert(QStringView text)
{
    // At 16 slots with 8 texts, the ninth insert gives 18 > 16 and doubles the table to 32. The
    // first insert creates 16 slots. grow may itself fall back, which the next check sees.
    if (!fellBack_ && 2 * (count_ + 1) > static_cast<qsizetype>(slots_.size()))
        grow(slots_.empty() ? 16 : 2 * static_cast<qsizetype>(slots_.size()));
    if (!fellBack_) {
        const std::uint64_t hash = hashOf(text);
        // A non-negative index is either the slot of an equal text (a duplicate) or the empty slot
        // where this text belongs.
        const qsizetype at = find(text, hash);
        if (at >= 0) {
            Slot& s = slots_[static_cast<std::size_t>(at)];
            if (s.tag != 0)
                return false;
            // The new entry's index and offset are the sizes of entries_ and texts_ before they
            // grow.
            s = Slot{tagOf(hash), static_cast<std::uint32_t>(entries_.size())};
            entries_.push_back(
                Entry{hash, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())});
            texts_.append(text);
            ++count_;
            return true;
        }
        // The probe sequence is full with no empty slot, so the text goes into the QSet below.
        fallBack();
    }
    const qsizetype before = fallback_.size();
    fallback_.insert(text.toString());
    // count_ follows the QSet, so the result tells whether the text was new.
    count_ = fallback_.size();
    return count_ != before;
}

void TextSet::prefetch(QStringView text) const
{
    // Does nothing before the first insert, or after a fallback, which frees the table.
    if (!slots_.empty())
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hashOf(text)) & (slots_.size() - 1)]);
}

bool TextSet::contains(QStringView text) const
{
    if (fellBack_)
        return fallback_.contains(text.toString());
    if (slots_.empty())
        return false;
    const qsizetype at = find(text, hashOf(text));
    // Past the bound nothing was ever stored: an insert would have fallen back.
    return at >= 0 && slots_[static_cast<std::size_t>(at)].tag != 0;
}

// key_ and maxProbe_ stay, and a set that fell back goes back to the table.
void TextSet::clear()
{
    slots_.clear();
    entries_.clear();
    texts_.clear();
    fallback_.clear();
    count_ = 0;
    fellBack_ = false;
}

} // namespace trelvio
