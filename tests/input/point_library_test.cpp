/*
 * Tests reading point catalogues through the built point library, finding that library, and
 * importing points into a TGeoTable. The fixture clears the stored "path" setting, points the
 * library lookup at the build folder and routes prompts to a recorder. TearDown undoes all three,
 * so every test starts with no setting and no override. Read wraps ReadPointFile's callback into a
 * vector, so tests compare whole point lists. Most tests check both the points read and the
 * messages the recorder caught.
 */
#include "support/recording_prompts.h"
#include "input/geo_table.h"
#include "input/point_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <vector>

using namespace trelvio;

namespace {

// One point as the reader's callback hands it over, so a test can compare all five values at once.
struct ReadPoint {
    QString nr, code;
    double x, y, h;
};

using trelvio::testsupport::RecordingPrompts;

// The built library sits beside the command-line program.
QString BuiltLibraryFolder()
{
    // TRELVIO_CLI_PATH is set at build time; the folder of that program is where SetUp expects
    // libtervlink.so to be.
    return QFileInfo(QStringLiteral(TRELVIO_CLI_PATH)).absolutePath();
}

QString Catalogue(const char* name)
{
    return QStringLiteral(TRELVIO_TEST_DATA "/input/catalogue/") + QLatin1String(name);
}

// Points come back in callback order. ok, when given, gets ReadPointFile's own result, so a
// missing file shows as false and not merely as an empty vector.
std::vector<ReadPoint> Read(const QString& path, bool* ok = nullptr)
{
    std::vector<ReadPoint> points;
    const bool done = ReadPointFile(path, [&](const QString& nr, const QString& code, double x,
                                              double y, double h) {
        points.push_back({nr, code, x, y, h});
    });
    if (ok)
        *ok = done;
    return points;
}

class PointLibrary : public ::testing::Test {
protected:
    // The setting is removed before the override is set because the lookup searches the setting
    // first, as FoundThroughTheTerviaSettingFirst shows. A value left behind by another run could
    // otherwise pick a different library.
    void SetUp() override
    {
        QSettings(QStringLiteral("Mirvane"), QStringLiteral("Tervia")).remove(QStringLiteral("path"));
        SetPointLibraryFolderOverride(BuiltLibraryFolder());
        SetPrompts(&prompts);
        ASSERT_TRUE(QFileInfo::exists(BuiltLibraryFolder() + QStringLiteral("/libtervlink.so")));
    }
    void TearDown() override
    {
        // Reverses SetUp so the next test sees no prompt sink, no folder override and no stored
        // path.
        SetPrompts(nullptr);
        SetPointLibraryFolderOverride(QString());
        QSettings(QStringLiteral("Mirvane"), QStringLiteral("Tervia")).remove(QStringLiteral("path"));
    }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    RecordingPrompts prompts;
    QTemporaryDir tmp;
};

} // namespace

TEST_F(PointLibrary, ListsTextAndCsvFormats)
{
    const QString filter = GetPointFormatFilter();
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The filter alternates description and pattern, so an odd count of parts means a broken pair.
    ASSERT_EQ(parts.size() % 2, 0) << filter.toStdString();
    EXPECT_TRUE(parts.contains(QStringLiteral("*.txt;*.xyz")));
    EXPECT_TRUE(parts.contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(CheckPointLibrary());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(PointLibrary, ReadsTextAndCsvCatalogues)
{
    struct Expected {
        const char* file;
        std::vector<ReadPoint> points;
    } cases[] = {
        {"points.txt",
         {{"1001", "pal", 5000, 6000, 100},
          {"1002", "", 5100.5, 6100.25, 0},
          {"1003", "", 5200.125, 6200.375, 0},
          {"1004", QString::fromUtf8("słup"), 5300.5, 6300.5, 101.5}}},
        {"points.csv",
         {{"2001", "a;b", 5000.01, 6000.02, 100.03}, {"2002", "", 5001.5, 6001.5, 0}}},
        // "5000,10" in a comma file would shift the columns: that line is left out.
        {"comma.csv", {{"3001", "pt", 5000.1, 6000.2, 99.9}}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.file);
        bool ok = false;
        const auto got = Read(Catalogue(c.file), &ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].nr, c.points[i].nr);
            EXPECT_EQ(got[i].code, c.points[i].code);
            EXPECT_DOUBLE_EQ(got[i].x, c.points[i].x);
            EXPECT_DOUBLE_EQ(got[i].y, c.points[i].y);
            EXPECT_DOUBLE_EQ(got[i].h, c.points[i].h);
        }
    }
}

TEST_F(PointLibrary, SurvivesHostileFiles)
{
    const QString path = tmp.filePath(QStringLiteral("hostile.txt"));
    QByteArray bytes(300 * 1024, 'A');   // one line far over any sane length
    bytes += " 1 2 3\n";
    bytes += "5 1 2 3 k\n";
    bytes += QByteArray("6 1 2 3 k\0x\n", 12);   // a NUL would cut the code short
    bytes += "7 inf 2 3\n8 nan 2 3\n9 1e400 2 3\n10 0x10 2 3\n";
    bytes += "12 1 2 3 \xA3\xB9ka\n";   // windows-1250
    bytes += QByteArray(70 * 1024, ' ') + "\n";
    bytes += "11 -1.5e2 +2 3";            // no line end
    WriteFile(path, bytes);
    const auto got = Read(path);
    // Of the ten lines only 5, 12 and 11 give points. The over-long line, the line cut by a NUL,
    // the inf, nan, overflowing and hex numbers, and the blank line give none.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].nr, QStringLiteral("5"));
    EXPECT_EQ(got[1].nr, QStringLiteral("12"));
    EXPECT_EQ(got[1].code, QString::fromUtf8("Łąka"));
    EXPECT_EQ(got[2].nr, QStringLiteral("11"));
    EXPECT_EQ(got[2].x, -150);

    const QString utf16 = tmp.filePath(QStringLiteral("utf16.txt"));
    const QString text = QString::fromUtf8("Ż1 10.5 20.5 30.5 żółw\r\n");
    // UTF-16LE with a byte-order mark, built by copying the QString's code units. The reader must
    // spot the encoding from the mark to keep the accented number and code.
    QByteArray le("\xFF\xFE");
    le.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFile(utf16, le);
    const auto wide = Read(utf16);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].nr, QString::fromUtf8("Ż1"));
    EXPECT_EQ(wide[0].code, QString::fromUtf8("żółw"));

    // The explicit length of 10 keeps the leading NUL in the file. A file that is just binary
    // bytes yields no points.
    WriteFile(tmp.filePath(QStringLiteral("binary.csv")), QByteArray("\0\x01\x02;;;\xFF\xFE\n", 10));
    EXPECT_TRUE(Read(tmp.filePath(QStringLiteral("binary.csv"))).empty());
}

TEST_F(PointLibrary, MissingFileReadsNothing)
{
    bool ok = true;
    EXPECT_TRUE(Read(tmp.filePath(QStringLiteral("none.txt")), &ok).empty());
    EXPECT_FALSE(ok);
    // A folder path fails the same way as a missing file: empty result and false.
    EXPECT_TRUE(Read(tmp.path(), &ok).empty());   // a folder is no point file
    EXPECT_FALSE(ok);
}

TEST_F(PointLibrary, FoundThroughTheTerviaSettingFirst)
{
    // An empty temporary folder as program folder and no setting yet leaves the lookup with
    // nothing to find.
    SetPointLibraryFolderOverride(tmp.path());   // empty program folder
    EXPECT_TRUE(FindPointLibrary().isEmpty());
    QSettings(QStringLiteral("Mirvane"), QStringLiteral("Tervia"))
        .setValue(QStringLiteral("path"), BuiltLibraryFolder());
    EXPECT_EQ(FindPointLibrary(), QDir(BuiltLibraryFolder()).filePath(QStringLiteral("libtervlink.so")));
    // A setting naming a folder without the library falls back to the program folder.
    QSettings(QStringLiteral("Mirvane"), QStringLiteral("Tervia"))
        .setValue(QStringLiteral("path"), tmp.path());
    // With the setting naming a folder that lacks the library, the result comes from the program
    // folder override.
    SetPointLibraryFolderOverride(BuiltLibraryFolder());
    EXPECT_FALSE(FindPointLibrary().isEmpty());
}

TEST_F(PointLibrary, TableImportsThroughTheBuiltLibrary)
{
    TGeoTable t;
    t.Active = true;
    t.AddPoint(QStringLiteral("S1"), QStringLiteral("stored"), 1, 2, 3);
    ASSERT_TRUE(t.ImportFile(Catalogue("points.txt")));
    // One stored point plus the four from points.txt gives 5. For 1004, the fifth row, the table
    // reports Index 5.
    ASSERT_EQ(t.Count(), 5);   // appended after the stored point
    QString code;
    double x, y, h;
    ASSERT_TRUE(t.GetCXYHbyNr(QStringLiteral("1004"), code, x, y, h));
    EXPECT_EQ(t.Index, 5);
    EXPECT_EQ(code, QString::fromUtf8("słup"));
    EXPECT_EQ(x, 5300.5);
    // A path that does not exist adds nothing and still succeeds.
    EXPECT_TRUE(t.ImportFile(tmp.filePath(QStringLiteral("none.txt"))));
    EXPECT_EQ(t.Count(), 5);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(PointLibrary, AbsentLibraryIsReportedNotAvailable)
{
    SetPointLibraryFolderOverride(tmp.path());
    EXPECT_TRUE(FindPointLibrary().isEmpty());
    EXPECT_TRUE(GetPointFormatFilter().isEmpty());
    EXPECT_TRUE(Read(Catalogue("points.txt")).empty());

    TGeoTable t;
    t.Active = true;
    t.AddPoint(QStringLiteral("S1"), {}, 1, 2, 3);
    // Without the library the import fails, leaves the stored point alone and shows exactly one
    // message.
    EXPECT_FALSE(t.ImportFile(Catalogue("points.txt")));
    EXPECT_EQ(t.Count(), 1);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0],
              QString::fromUtf8("Nie znalazłem programu Tervia. Program ten jest wymagany do "
                                "korzystania z baz współrzędnych punktów."));

    // A file that merely carries the library's name is no library.
    QFile fake(tmp.filePath(QStringLiteral("libtervlink.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    // A file that cannot be loaded fails the check even with the right name, and adds a second
    // message.
    EXPECT_FALSE(CheckPointLibrary());
    EXPECT_EQ(prompts.messages.size(), 2);
}
