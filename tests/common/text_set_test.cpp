#include "common/text_set.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <set>

using namespace trelvio;

namespace {

// Names as a job has them, many measured again: short numbers, prefixed names, Polish letters,
// a character outside the basic plane, texts of every length around the hash's 16-byte blocks,
// the empty name, and texts that differ only past a block or in their last unit.
QStringList sampleNames(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QStringList prefixes = {QString(), QStringLiteral("P"), QStringLiteral("pkt_"), QStringLiteral("Ząb"),
                                  QStringLiteral("\U0001F600"), QStringLiteral("12345678")};
    QStringList names = {QString(), QStringLiteral("a"), QStringLiteral("a\u0000"), QStringLiteral("abcdefgh"),
                         QStringLiteral("abcdefgi"), QStringLiteral("abcdefghABCDEFGH1"), QStringLiteral("abcdefghABCDEFGH2")};
    while (names.size() < count) {
        const QString prefix = prefixes[random.bounded(int(prefixes.size()))];
        names.append(prefix + QString::number(random.bounded(count / 2)));
    }
    return names;
}

} // namespace

// Inserting reports whether the text was new, exactly as an ordered set of the same texts does,
// whichever way the table goes: the usual bound, a table that falls back to the library set at
// once (no probing allowed), one that falls back part way, and two sets with the same key.
TEST(TextSetTest, InsertAndContainsAgreeWithAnOrderedSet)
{
    struct Case {
        const char* what;
        int maxProbe;
        bool fallsBack;
    };
    const Case cases[] = {
        {"usual bound", TextSet::kMaxProbe, false},
        {"no probing", 0, true},
        {"two probes", 2, true},
    };
    const QStringList names = sampleNames(20000, 7);
    for (const Case& c : cases) {
        TextSet set(0x0123456789abcdefULL, c.maxProbe);
        std::set<QString> expected;
        for (const QString& name : names) {
            const bool isNew = expected.insert(name).second;
            ASSERT_EQ(set.insert(name), isNew) << c.what << " " << name.toStdString();
            ASSERT_TRUE(set.contains(name)) << c.what;
        }
        EXPECT_EQ(set.size(), qsizetype(expected.size())) << c.what;
        EXPECT_EQ(set.fellBack(), c.fallsBack) << c.what;
        for (const QString& name : names)
            EXPECT_TRUE(set.contains(name)) << c.what;
        for (const QString& absent : {QStringLiteral("absent"), QStringLiteral("P-1"), QStringLiteral("abcdefghABCDEFGH")})
            EXPECT_EQ(set.contains(absent), expected.count(absent) == 1) << c.what;
    }
}

// Reserving before the inserts, growing during them and clearing give the same answers; a
// cleared set starts empty on the hashed table again.
TEST(TextSetTest, ReserveGrowAndClear)
{
    const QStringList names = sampleNames(5000, 11);
    TextSet reserved;
    reserved.reserve(names.size(), 8 * names.size());
    TextSet grown;
    for (const QString& name : names)
        ASSERT_EQ(reserved.insert(name), grown.insert(name)) << name.toStdString();
    EXPECT_EQ(reserved.size(), grown.size());

    TextSet fallen(1, 0);
    for (const QString& name : names)
        fallen.insert(name);
    ASSERT_TRUE(fallen.fellBack());
    fallen.clear();
    EXPECT_EQ(fallen.size(), 0);
    EXPECT_FALSE(fallen.fellBack());
    EXPECT_FALSE(fallen.contains(names.first()));
    EXPECT_TRUE(fallen.insert(names.first()));
    EXPECT_FALSE(fallen.insert(names.first()));
}
