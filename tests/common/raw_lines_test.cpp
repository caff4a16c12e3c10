#include "common/raw_lines.h"

#include <gtest/gtest.h>

using namespace trelvio;

// Every line comes back as it went in, whatever it holds: ASCII records, Polish letters, a
// character outside the basic plane, empty lines, a line of blanks.
TEST(RawLinesTest, LinesComeBackAsTheyWentIn)
{
    const QStringList lines = {
        QStringLiteral("JB,NMKraków,DT05-14-2019"),
        QString(),
        QStringLiteral("--Wysokość anteny: 1.800"),
        QStringLiteral("GS,PN1,N 5785000.0000,E 7500000.0000,EL110.0000,--kod \U0001F600"),
        QStringLiteral("   "),
        QStringLiteral("DP,PN1"),
    };
    const RawLines raw = lines;
    ASSERT_EQ(raw.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(raw[i], lines[i]) << i;
        EXPECT_EQ(raw.bytes(i), lines[i].toUtf8()) << i;
    }
    EXPECT_EQ(raw.toStringList(), lines);
    QStringList iterated;
    for (const QString& line : raw)
        iterated.append(line);
    EXPECT_EQ(iterated, lines);

    EXPECT_TRUE(raw.startsWith(5, "DP,PN"));
    EXPECT_FALSE(raw.startsWith(0, "DP,PN"));
    EXPECT_FALSE(raw.startsWith(1, "DP"));
}

TEST(RawLinesTest, AssigningReplacesTheLines)
{
    RawLines raw = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    raw = QStringList{QStringLiteral("ąę")};
    ASSERT_EQ(raw.size(), 1);
    EXPECT_EQ(raw.at(0), QStringLiteral("ąę"));
    raw = QStringList{};
    EXPECT_TRUE(raw.isEmpty());
    EXPECT_EQ(raw.begin(), raw.end());
}
