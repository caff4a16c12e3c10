/*
 * Tests handing points to an external viewer, with the point-library folder redirected to a
 * temporary directory per test. The fixture sets that override, clears any stale points file and
 * clears the override again afterwards. installLibrary drops an empty library file there, which is
 * what lets FindViewerProgram report a viewer beside it. ShowPointsInViewer is given a launcher
 * lambda in place of a real process start, so tests record the program and arguments or force a
 * failure.
 */
#include "integration/viewer.h"

#include "common/files.h"
#include "input/point_library.h"

#include "integration_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace trelvio;
using testnet::RecordingPrompts;

namespace {

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared again in TearDown, so other tests see the default folder.
        SetPointLibraryFolderOverride(folder.path());
        // Removes a points file from an earlier run so the existence checks speak for this test
        // alone.
        QFile::remove(pointsFile());
    }
    void TearDown() override { SetPointLibraryFolderOverride(QString()); }
    void installLibrary()
    {
        // Only the file's presence matters; an empty file suffices.
        QFile lib(folder.filePath("libtervlink.so"));
        ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    }
    static QString pointsFile() { return GetTempFolder() + "TrelvioXYH.txt"; }

    QTemporaryDir folder;
};

// The second point has no height.
std::vector<tsppoint> Points()
{
    return {testnet::Point("1", "pal", 5723456.1236, 6543210.5, 101.25),
            testnet::Point("2", "", 1, 2, kNoValue)};
}

} // namespace

TEST_F(ViewerTest, WithoutTheLibraryAsksAboutTheViewerAndWritesNothing)
{
    EXPECT_TRUE(FindViewerProgram().isEmpty());
    // The prompt must appear whichever way it is answered.
    for (bool yes : {false, true}) {
        RecordingPrompts prompts(yes);
        bool started = false;
        const ViewerHandOver r = ShowPointsInViewer(Points(), 3, 3, prompts,
                                                    [&](const QString&, const QStringList&) {
                                                        // The assignment yields true, and it also marks that
                                                        // the launcher was called.
                                                        return started = true;
                                                    });
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked[0].startsWith(QString::fromUtf8(
            "Do wyświetlenia i zapisania wynikowych współrzędnych wymagana jest bezpłatna wersja "
            "programu Tervia.")));
        // A yes returns an https address to open; a no returns an empty URL.
        EXPECT_EQ(r.openAddress.scheme(), yes ? "https" : "");
        EXPECT_FALSE(started);
        EXPECT_TRUE(r.pointsFile.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pointsFile()));
    }
}

TEST_F(ViewerTest, WritesThePointsFileAndStartsTheViewerBesideTheLibrary)
{
    installLibrary();
    const QString viewer = QDir(folder.path()).filePath("tervia");
    EXPECT_EQ(FindViewerProgram(), viewer);

    RecordingPrompts prompts(false);
    QString program;
    QStringList args;
    // 3 and 2 decimals: 5723456.1236 becomes 5723456.124, and 101.25 stays 101.25.
    const ViewerHandOver r = ShowPointsInViewer(Points(), 3, 2, prompts,
                                                [&](const QString& p, const QStringList& a) {
                                                    program = p;
                                                    args = a;
                                                    return true;
                                                });
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.pointsFile, pointsFile());
    EXPECT_EQ(program, viewer);
    EXPECT_EQ(args, QStringList{pointsFile()});
    QFile file(pointsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1 5723456.124 6543210.500 101.25 pal\r\n"
                                         "2 1.000 2.000 100000000000000000000.00 \r\n"));

    const ViewerHandOver failed = ShowPointsInViewer(
        Points(), 3, 2, prompts, [](const QString&, const QStringList&) { return false; });
    EXPECT_TRUE(failed.error.contains(viewer)) << failed.error.toStdString();
}
