/*
 * Checks the plain-text point exports. MeasuredPointLines formats measured points in one of five
 * column layouts with chosen decimal places, and ExportMeasuredPoints writes those lines to a
 * file. MeasuredPointFileTypes lists the matching dialog filters, and the Winkalk exports copy the
 * report's prepared text lines into base and vector files. twoPoints supplies one fully filled
 * point and one without height or code, so each layout is checked for both.
 */
#include "export/points_export.h"
#include "export/winkalk_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

std::vector<tsppoint> twoPoints()
{
    tsppoint a;
    a.nr = QStringLiteral("P1");
    a.kod = QStringLiteral("kod1");
    a.x = 5000.12345;
    a.y = 6000.98765;
    a.h = 123.4;
    a.mp = 0.0123;
    a.mh = 0.0234;
    tsppoint b;   // no height, the engine's minimum errors, no code
    b.nr = QStringLiteral("P2");
    b.x = 1.0;
    b.y = 2.0;
    b.mp = 0.001;
    b.mh = 0.001;
    return {a, b};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A fixed marker instead of empty bytes keeps a missing file from passing a check that expects
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(PointsExport, FiveLayoutsWithAndWithoutHeight)
{
    struct Case {
        int layout;
        const char* withH;
        const char* withoutH;
    };
    // For the point without height, layout 1 leaves an empty height after a trailing space,
    // layouts 2 to 4 write 0.000, and layout 5 leaves the tab field empty; its height error shows
    // as 0.0000 in layouts 3 and 4 and empty in layout 5, while its position error 0.001 is still
    // written.
    const Case cases[] = {
        {1, "P1 5000.123 6000.988 123.400", "P2 1.000 2.000 "},
        {2, "P1 5000.123 6000.988 123.400 kod1", "P2 1.000 2.000 0.000 "},
        {3, "P1 5000.123 6000.988 123.400 0.0123 0.0234", "P2 1.000 2.000 0.000 0.0010 0.0000"},
        {4, "P1 5000.123 6000.988 123.400 0.0123 0.0234 kod1", "P2 1.000 2.000 0.000 0.0010 0.0000 "},
        {5, "P1\t5000.123\t6000.988\t123.400\t0.0123\t0.0234\tkod1", "P2\t1.000\t2.000\t\t0.0010\t\t"},
        {0, "P1 5000.123 6000.988 123.400", "P2 1.000 2.000 "},   // unknown index: layout 1
        {6, "P1 5000.123 6000.988 123.400", "P2 1.000 2.000 "},
    };
    for (const Case& c : cases) {
        // The last two arguments are decimal places; the next test shows how each one is applied.
        const QStringList lines = MeasuredPointLines(twoPoints(), c.layout, 3, 3);
        ASSERT_EQ(lines.size(), 2) << c.layout;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.withH)) << c.layout;
        EXPECT_EQ(lines[1], QString::fromUtf8(c.withoutH)) << c.layout;
    }
}

TEST(PointsExport, PrecisionsSetTheDecimals)
{
    // With precisions 2 and 1, coordinates get 2 decimals and height 1, the position error gets
    // 2+1 = 3 decimals (0.012) and the height error 1+1 = 2 (0.02), just as 3 and 3 give four
    // decimals for both errors above.
    const QStringList lines = MeasuredPointLines(twoPoints(), 4, 2, 1);
    EXPECT_EQ(lines[0], QStringLiteral("P1 5000.12 6000.99 123.4 0.012 0.02 kod1"));
}

TEST(PointsExport, FileHasCrLfLinesAndIsCreatedEmptyWithoutPoints)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pts.txt"));
    // In the file each line ends in CR LF, although MeasuredPointLines returns lines without
    // endings.
    ASSERT_TRUE(ExportMeasuredPoints(path, twoPoints(), 5, 3, 3));
    EXPECT_EQ(readAll(path), QByteArray("P1\t5000.123\t6000.988\t123.400\t0.0123\t0.0234\tkod1\r\n"
                                        "P2\t1.000\t2.000\t\t0.0010\t\t\r\n"));
    // Exporting nothing over an existing file still succeeds, keeps the file and truncates it to
    // zero bytes.
    ASSERT_TRUE(ExportMeasuredPoints(path, {}, 1, 3, 3));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readAll(path), QByteArray());
}

TEST(PointsExport, UnwritableFileNamesTheFile)
{
    QString error;
    const QString path = QStringLiteral("/nonexistent-folder/pts.txt");
    EXPECT_FALSE(ExportMeasuredPoints(path, twoPoints(), 1, 3, 3, &error));
    // The error text must include the full path that could not be opened.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
}

TEST(PointsExport, DialogFileTypes)
{
    const QStringList t = MeasuredPointFileTypes();
    // Entries use description|pattern form and are indexed from 0, so entry 1 matches layout 2 and
    // entry 4 matches layout 5.
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[1], QStringLiteral("Pliki tekstowe Nr X Y H Kod (*.txt)|*.txt"));
    EXPECT_EQ(t[4], QStringLiteral("Pliki tekstowe z tabulacją Nr X Y H Mp Mh Kod (*.txt)|*.txt"));
}

TEST(WinkalkExport, CollectionsAsFilledAndRepeatable)
{
    TZidUduReport report;
    report.MemoWinkalkBP = {QStringLiteral("B1 5800000.000 7500000.000"), QStringLiteral("B2 5800100.000 7500100.000")};
    report.MemoWinkalk = {QStringLiteral("B1 P1 10.000 -5.000 0.007 0.007"),
                          QStringLiteral("B1 P2 11.000 -6.000 0.008 0.006")};
    QTemporaryDir dir;
    const QString bases = dir.filePath(QStringLiteral("b.txt"));
    const QString vectors = dir.filePath(QStringLiteral("v.txt"));
    // Both files receive the report's stored lines unchanged, each ended by CR LF.
    ASSERT_TRUE(ExportBaseStations(report, bases));
    ASSERT_TRUE(ExportWinkalkVectors(report, vectors));
    EXPECT_EQ(readAll(bases), QByteArray("B1 5800000.000 7500000.000\r\nB2 5800100.000 7500100.000\r\n"));
    EXPECT_EQ(readAll(vectors), QByteArray("B1 P1 10.000 -5.000 0.007 0.007\r\nB1 P2 11.000 -6.000 0.008 0.006\r\n"));
    const QByteArray first = readAll(vectors);
    // A second export must overwrite rather than append, so it gives the same bytes.
    ASSERT_TRUE(ExportWinkalkVectors(report, vectors));
    EXPECT_EQ(readAll(vectors), first);

    TZidUduReport empty;
    // An empty report still succeeds and empties the bases file written earlier.
    ASSERT_TRUE(ExportBaseStations(empty, bases));
    EXPECT_EQ(readAll(bases), QByteArray());
}
