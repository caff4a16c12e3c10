#include "common/raw_lines.h"

#include "common/files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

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

// A line known only at the end goes first, into the room kept for it or, when it is longer,
// with every line moved; either way each line reads as before and a search sees them all.
TEST(RawLinesTest, PrependedLineComesFirstWithOrWithoutRoom)
{
    for (const qsizetype room : {qsizetype(0), qsizetype(4), qsizetype(64)}) {
        SCOPED_TRACE(room);
        RawLines raw;
        raw.reserveFront(room);
        raw.append(u"GS,PN1");
        raw.append(u"żółw");
        raw.prepend(u"CS,ZN2000/7");
        EXPECT_EQ(raw.toStringList(), (QStringList{"CS,ZN2000/7", "GS,PN1", QStringLiteral("żółw")}));
        EXPECT_TRUE(raw.contains("ZN2000/7GS,PN1"));
        raw.prepend(u"JB");
        EXPECT_EQ(raw.at(0), QStringLiteral("JB"));
        EXPECT_EQ(raw.at(1), QStringLiteral("CS,ZN2000/7"));
        EXPECT_EQ(raw.size(), 4);
    }
}

// The lines holding a text are those a line-by-line search finds: a hit before the column
// asked for, a hit across two lines and a second hit in a line do not count; a line with an
// early hit and a later one does; room kept before the first line is no line.
TEST(RawLinesTest, LinesHoldingTextAsLineByLineSearchFindsThem)
{
    const QStringList lines = {
        QStringLiteral("Base ID read at rover: 1"),   // at the line's start
        QStringLiteral("--Base ID read"),             // the label runs on into the next line
        QStringLiteral(" at rover: x"),
        QString(),
        QStringLiteral("--Base ID read at rover: B1 Base ID read at rover: B2"),
        QStringLiteral("Base ID read at rover: Base ID read at rover: ż"),
        QStringLiteral("GS,PN1"),
    };
    for (const qsizetype room : {qsizetype(0), qsizetype(32)}) {
        SCOPED_TRACE(room);
        RawLines raw;
        raw.reserveFront(room);
        for (const QString& line : lines)
            raw.append(line);
        for (const qsizetype from : {qsizetype(0), qsizetype(1)}) {
            std::vector<qsizetype> expected;
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].toUtf8().indexOf("Base ID read at rover: ", from) >= 0)
                    expected.push_back(i);
            EXPECT_EQ(raw.linesHolding("Base ID read at rover: ", from), expected) << from;
        }
        EXPECT_EQ(raw.linesHolding("GS,PN1"), std::vector<qsizetype>{6});
        EXPECT_TRUE(raw.linesHolding("no such text").empty());
    }
}

// Line ends anywhere in a block of the splitter, or across two, split as a byte-by-byte reading
// does: CR LF, CR and LF each end a line, a last line end adds no empty line.
TEST(RawLinesTest, LineEndsAnywhereSplitAsByteByByte)
{
    const auto byteByByte = [](const QByteArray& bytes) {
        QStringList lines;
        QString line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') {
                line += QLatin1Char(bytes[i]);
                continue;
            }
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines << line;
            line.clear();
        }
        if (!line.isEmpty())
            lines << line;
        return lines;
    };
    std::mt19937 random(4);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lines.raw"));
    for (int round = 0; round < 400; ++round) {
        // Some texts without any CR, which take the LF-only split.
        const char* alphabet = round % 3 == 0 ? "abcdefg\n" : "abcd\n\r";
        QByteArray bytes;
        for (int k = 0, n = int(random() % 100); k < n; ++k)
            bytes += alphabet[random() % 7];
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        RawLines raw;
        QStringList list;
        ASSERT_TRUE(ReadTextLines(path, raw));
        ASSERT_TRUE(ReadTextLines(path, list));
        const QStringList expected = byteByByte(bytes);
        ASSERT_EQ(raw.toStringList(), expected) << bytes.toStdString();
        ASSERT_EQ(list, expected) << bytes.toStdString();
    }
}

// Reading a file into raw lines gives the lines of the list reading: line ends of any kind,
// UTF-8 kept, windows-1250 decoded, a byte-order mark deciding.
TEST(RawLinesTest, FileReadsAsTheListReadsIt)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"line ends", QByteArray("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {"empty last line", QByteArray("x\n\n"), {"x", ""}},
        {"LF only", QByteArray("a\nb\n\nc"), {"a", "b", "", "c"}},
        {"CR only", QByteArray("a\rb\r\rc\r"), {"a", "b", "", "c"}},
        {"one UTF-8 line among ASCII", QByteArray("JB\nGS,PN\xC5\xBC\nEP\n"), {"JB", QStringLiteral("GS,PNż"), "EP"}},
        {"windows-1250 in the last line", QByteArray("JB\nEP\nzn\xB9k"), {"JB", "EP", QStringLiteral("znąk")}},
        {"UTF-8", QByteArray("GS,PN\xC5\xBC\xC3\xB3\xC5\x82w\nEP"), {QStringLiteral("GS,PNżółw"), "EP"}},
        {"windows-1250", QByteArray("za\xBF\xF3\xB3\xE6\nok"), {QStringLiteral("zażółć"), "ok"}},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBFJB,NMx\nbad\xFF"), {"JB,NMx", QStringLiteral("bad\uFFFD")}},
        {"UTF-16 mark", QByteArray("\xFF\xFE" "a\0\n\0b\0", 8), {"a", "b"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QStringList list;
        RawLines raw;
        ASSERT_TRUE(ReadTextLines(path, list));
        ASSERT_TRUE(ReadTextLines(path, raw));
        EXPECT_EQ(list, c.lines);
        EXPECT_EQ(raw.toStringList(), c.lines);
    }
    RawLines missing;
    QString error;
    EXPECT_FALSE(ReadTextLines(dir.filePath(QStringLiteral("none")), missing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none"))) << error.toStdString();
}
