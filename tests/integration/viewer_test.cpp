#include "integration/viewer.h"

#include "common/files.h"
#include "input/point_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

class AnswerPrompts : public UserPrompts {
public:
    explicit AnswerPrompts(bool yes) : yes_(yes) {}
    void showMessage(const QString&) override {}
    bool askYesNo(const QString& text) override
    {
        asked << text;
        return yes_;
    }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList asked;

private:
    bool yes_;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPointLibraryFolderOverride(folder.path());
        QFile::remove(pointsFile());
    }
    void TearDown() override { SetPointLibraryFolderOverride(QString()); }
    void installLibrary()
    {
        QFile lib(folder.filePath("libtervlink.so"));
        ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
    }
    static QString pointsFile() { return GetTempFolder() + "TrelvioXYH.txt"; }

    QTemporaryDir folder;
};

std::vector<tsppoint> Points()
{
    tsppoint a;
    a.nr = QStringLiteral("1");
    a.kod = QStringLiteral("pal");
    a.x = 5723456.1236;
    a.y = 6543210.5;
    a.h = 101.25;
    tsppoint b;
    b.nr = QStringLiteral("2");
    b.x = 1;
    b.y = 2;   // h stays 1e20: no height
    return {a, b};
}

} // namespace

TEST_F(ViewerTest, WithoutTheLibraryAsksAboutTheViewerAndWritesNothing)
{
    EXPECT_TRUE(FindViewerProgram().isEmpty());
    for (bool yes : {false, true}) {
        AnswerPrompts prompts(yes);
        bool started = false;
        const ViewerHandOver r = ShowPointsInViewer(Points(), 3, 3, prompts,
                                                    [&](const QString&, const QStringList&) {
                                                        return started = true;
                                                    });
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked[0].startsWith(QString::fromUtf8(
            "Do wyświetlenia i zapisania wynikowych współrzędnych wymagana jest bezpłatna wersja "
            "programu Tervia.")));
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

    AnswerPrompts prompts(false);
    QString program;
    QStringList args;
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
