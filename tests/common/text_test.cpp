#include "common/text.h"

#include <gtest/gtest.h>

using namespace trelvio;

TEST(GetField, FirstOccurrenceUpToTheNextComma)
{
    const QString line = QStringLiteral("GPS,PN12,LA52.1234,LN21.0045");
    EXPECT_EQ(GetField(line, "LA"), "52.1234");
    EXPECT_EQ(GetField(line, "LN"), "21.0045");
    EXPECT_EQ(GetField(line, "HT"), "");
    EXPECT_EQ(GetField(line, "GP"), "");   // the tag is never matched
    EXPECT_EQ(GetField(QStringLiteral("GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence"), "N "), "5790123.456");
    EXPECT_EQ(GetField(QStringLiteral("GS,PN7,--fence"), "--"), "fence");
}

TEST(SplitTokens, SeparatorsFlagsAndQuotes)
{
    struct Case {
        const char* text;
        unsigned char flags;
        QStringList expected;
    } cases[] = {
        {"a  b|c", 0, {"a", "b", "c"}},
        {"a  b|c", TokKeepEmpty, {"a", "", "b", "c"}},
        {"\"x y\" z", 0, {"x y", "z"}},
        {"a b ", TokKeepEmpty, {"a", "b"}},
        {"a b\n", 0, {"a", "b"}},
        {"a b", TokBlankIsChar, {"a b"}},
        {"\"a|b\"", TokNoQuotes, {"a", "b"}},
        {"a\x1f" "b", 0, {"a\x1f" "b"}},   // code 31 is not a separator
        {"", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTokens(QString::fromLatin1(c.text), c.flags, 1001), c.expected) << c.text;
    EXPECT_EQ(SplitTokens(QStringLiteral("za\u017C\u00F3\u0142\u0107"), TokHighIsSeparator, 1001),
              QStringList({"za"}));
    EXPECT_EQ(SplitTokens(QStringLiteral("a b c d"), 0, 2), QStringList({"a", "b"}));
    EXPECT_EQ(GetToken(QStringLiteral("a b"), 0, 3), "");
    EXPECT_EQ(GetToken(QStringLiteral("a b"), 0, 0), "");
    EXPECT_EQ(GetToken(QStringLiteral("a b"), 0, 2), "b");
    EXPECT_EQ(CountTokens(QStringLiteral("  a  b  "), 0), 2);
}

TEST(ReplaceAll, RepeatsUntilNoneLeft)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"    ", "  ", " ", " "},
        {"aabb", "ab", "", ""},
        {"banana", "a", "aa", "baanaanaa"},
        {"abc", "", "x", "abc"},
        {"a,b,,c", ",", "\n", "a\nb\n\nc"},
        {"#13#10", "#10", "\n", "#13\n"},
    };
    for (const Case& c : cases) {
        QString t = QString::fromLatin1(c.text);
        ReplaceAll(t, QString::fromLatin1(c.search), QString::fromLatin1(c.replacement));
        EXPECT_EQ(t, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST(Parens, PositionsAndSplitsAtDepthZero)
{
    EXPECT_EQ(PosOutsideParens(";", "a(b;c);d"), 7);
    EXPECT_EQ(PosOutsideParens(";", "(a;b)"), 0);
    QString left, right;
    ASSERT_TRUE(SplitOutsideParens("k(x;y)=1;z", ";", left, right));
    EXPECT_EQ(left, "k(x;y)=1");
    EXPECT_EQ(right, "z");
    EXPECT_FALSE(SplitOutsideParens("abc", ";", left, right));
    EXPECT_EQ(TextToLines("a;(b;c);d", ";", true), QStringList({"a", "(b;c)", "d"}));
    EXPECT_EQ(TextToLines("a;b", ";", false), QStringList({"a", "b"}));
    EXPECT_TRUE(TextToLines("", ";", false).isEmpty());
}

TEST(GetParamValue, KeyValueItems)
{
    QString value, group;
    EXPECT_TRUE(GetParamValue("valuename=Lat;value=52.12;/;", "value", value));
    EXPECT_EQ(value, "52.12");
    EXPECT_TRUE(GetParamValue("a=1;b=2", "a", value));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(GetParamValue("a=1;b=2", "c", value));
    EXPECT_FALSE(GetParamValue("a=1", "", value));
    // Lenient: a key opening a group is found too.
    EXPECT_TRUE(GetParamValue("g(a=5);b=2", "a", value));
    EXPECT_EQ(value, "5");
    // Strict: a key inside a group is skipped; the one outside wins.
    EXPECT_TRUE(GetParamValueSep("g(a=5);a=6", "a", ";", false, value, group));
    EXPECT_EQ(value, "6");
    // A parenthesised group before "=": a separator inside it ends the search.
    EXPECT_FALSE(GetParamValueSep("x=1;k(u;v)=9", "k", ";", false, value, group));
    EXPECT_TRUE(GetParamValueSep("x=1;k(uv)=9", "k", ";", false, value, group));
    EXPECT_EQ(group, "uv");
    EXPECT_EQ(value, "9");
    // Unbalanced rest gives an empty value.
    EXPECT_TRUE(GetParamValue("a=(1", "a", value));
    EXPECT_EQ(value, "");
}

TEST(PadText, PadsNeverCuts)
{
    EXPECT_EQ(PadText("ab", 4), "ab  ");
    EXPECT_EQ(PadText("ab", -4), "  ab");
    EXPECT_EQ(PadText("abcdef", 4), "abcdef");
    EXPECT_EQ(PadText("", 0), "");
}

TEST(HtmlEscape, EscapesMarkupCharacters)
{
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
    EXPECT_EQ(HtmlEscape("PN'1 ż"), "PN'1 ż");
}
