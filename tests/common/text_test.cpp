#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A kept text set again and again: whatever it starts as (null, a literal, raw data, shared
// with another text, its own buffer with and without room), it ends holding exactly the new
// value, terminated, and a text that shared its buffer keeps its own value.
TEST(KeptText, AssignClearAndSizeNeverWriteThroughASharedBuffer)
{
    static const char16_t raw[] = u"raw data";
    const auto starts = [] {
        QString own = QStringLiteral("own");
        own.reserve(64);
        return std::vector<std::pair<const char*, QString>>{
            {"null", QString()},
            {"literal", QStringLiteral("literal")},
            {"raw", QString::fromRawData(reinterpret_cast<const QChar*>(raw), 8)},
            {"own with room", own},
            {"own, full", QString(QStringLiteral("abcdef")).left(6)},
            {"own, its start cut off", [] {   // room at the end only after the cut part
                QString cut = QStringLiteral("abcdefgh");
                cut.remove(0, 6);
                return cut;
            }()},
        };
    };
    const QString values[] = {QString(), QStringLiteral("x"), QStringLiteral("abcdef"), QString(200, u'y'),
                              QStringLiteral("abcdefghijklmnopq"), QStringLiteral("zażółć gęślą jaźń")};
    const qsizetype kinds = qsizetype(starts().size());
    for (const QString& value : values) {
        for (qsizetype k = 0; k < kinds; ++k) {
            for (const bool shared : {false, true}) {
                auto [what, target] = std::move(starts()[size_t(k)]);   // the only owner of its buffer
                const QString sharer = shared ? target : QString();
                const QString before = sharer;
                AssignText(target, value);
                EXPECT_EQ(target, value) << what << shared;
                EXPECT_EQ(target.utf16()[target.size()], 0) << what << shared;
                EXPECT_EQ(sharer, before) << what << shared;
                ClearText(target);
                EXPECT_TRUE(target.isEmpty()) << what << shared;
                EXPECT_EQ(sharer, before) << what << shared;

                auto [what8, target8] = std::move(starts()[size_t(k)]);
                const QString sharer8 = shared ? target8 : QString();
                const QString before8 = sharer8;
                AssignUtf8(target8, value.toUtf8());
                EXPECT_EQ(target8, value) << what8 << shared;
                EXPECT_EQ(target8.utf16()[target8.size()], 0) << what8 << shared;
                EXPECT_EQ(sharer8, before8) << what8 << shared;
            }
        }
    }
    // A part of its own text, read before its buffer is written.
    QString self = QStringLiteral("0123456789abcdefghij");
    AssignText(self, QStringView(self).mid(3, 12));
    EXPECT_EQ(self, QStringLiteral("3456789abcde"));
    AssignText(self, QStringView(self).mid(1, 4));
    EXPECT_EQ(self, QStringLiteral("4567"));
    // Grown to the very end of its buffer, in place, terminator and all.
    QString full;
    full.reserve(8);
    const QChar* buffer = full.constData();
    SetTextSize(full, full.capacity());
    EXPECT_EQ(full.constData(), buffer);
    EXPECT_EQ(full.utf16()[full.size()], 0);

    // Growing by units the caller writes, then shrinking.
    for (qsizetype k = 0; k < kinds; ++k) {
        for (const bool shared : {false, true}) {
            auto [what, target] = std::move(starts()[size_t(k)]);
            const QString text(target.constData(), target.size());   // a copy of its own
            const QString sharer = shared ? target : QString();
            const qsizetype size = target.size();
            const QChar* buffer = target.constData();
            SetTextSize(target, size + 3);
            if (!shared && std::string_view(what) == "own with room") {
                EXPECT_EQ(target.constData(), buffer);   // in place
            }
            for (qsizetype i = size; i < size + 3; ++i)
                target[i] = u'z';
            EXPECT_EQ(target, text + QStringLiteral("zzz")) << what << shared;
            EXPECT_EQ(sharer, shared ? text : QString()) << what;
            SetTextSize(target, 1);
            EXPECT_EQ(target, (text + QStringLiteral("zzz")).left(1)) << what << shared;
            EXPECT_EQ(target.utf16()[1], 0) << what << shared;
        }
    }
}

// A line read into one kept text after another, of every length around the block size, ASCII
// or with a character of two bytes anywhere: as the library decodes it.
TEST(KeptText, AssignUtf8ReadsAsTheLibraryDecodes)
{
    QString kept;
    for (int n = 0; n <= 40; ++n) {
        for (int other = -1; other < n; ++other) {
            std::string text;
            for (int i = 0; i < n; ++i)
                text += i == other ? std::string("\xC5\xBC") : std::string(1, static_cast<char>('a' + (i * 7) % 26));
            AssignUtf8(kept, QByteArrayView(text.data(), qsizetype(text.size())));
            ASSERT_EQ(kept, QString::fromUtf8(text.data(), qsizetype(text.size()))) << n << " " << other;
            ASSERT_EQ(kept.utf16()[kept.size()], 0);
        }
    }
}

// Copies in blocks of every length up to several blocks write exactly the units asked for:
// units as they are, bytes widened (those past 0x7F too).
TEST(CopyUnits, CopiesAndWidensEveryLengthExactly)
{
    constexpr qsizetype kMax = 40, kRoom = 48;
    std::u16string units;
    std::string bytes;
    for (qsizetype i = 0; i < kMax; ++i) {
        units += static_cast<char16_t>(i % 3 == 0 ? 0x0100 + i : u'a' + i % 26);
        bytes += static_cast<char>(i % 5 == 0 ? 0xE0 + i % 16 : 'A' + i % 26);
    }
    for (qsizetype n = 0; n <= kMax; ++n) {
        std::u16string out(kRoom, u'#');
        EXPECT_EQ(CopyUnits(out.data(), QStringView(units.data(), n)), out.data() + n);
        EXPECT_EQ(out, units.substr(0, size_t(n)) + std::u16string(size_t(kRoom - n), u'#')) << n;

        std::u16string widened(kRoom, u'#');
        EXPECT_EQ(CopyUnits(widened.data(), QLatin1StringView(bytes.data(), n)), widened.data() + n);
        std::u16string expected(size_t(kRoom), u'#');
        for (qsizetype i = 0; i < n; ++i)
            expected[size_t(i)] = static_cast<unsigned char>(bytes[size_t(i)]);
        EXPECT_EQ(widened, expected) << n;
    }
}

// The in-place trim gives what the library's trim gives, blanks of any kind at either end.
TEST(TrimmedView, AsTheLibraryTrims)
{
    for (const QString& text : {QString(), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral(" a "),
                                QStringLiteral("\ta b\n"), QStringLiteral("a "), QStringLiteral(" a"),
                                QStringLiteral("\u00A0x\u3000"), QStringLiteral("x\u00A0"), QStringLiteral("  \t ")}) {
        EXPECT_EQ(TrimmedView(QStringView(text)), QStringView(text).trimmed()) << text.toStdString();
        const QByteArray latin1 = text.toLatin1();
        if (QString::fromLatin1(latin1) == text) {
            EXPECT_EQ(TrimmedView(QLatin1StringView(latin1)), QLatin1StringView(latin1).trimmed()) << text.toStdString();
        }
    }
}
