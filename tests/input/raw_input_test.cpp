#include "input/raw_input.h"

#include "common/datetime.h"
#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "input/qt_printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

const QString kData = QStringLiteral(TRELVIO_TEST_DATA "/input/");

class RawInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetUtcBiasOverride(-120);
        // The catalogue of the test data comes first in the search, whatever is installed.
        const QString transf = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Mirvane/Common/Transf");
        ASSERT_TRUE(QDir().mkpath(transf));
        QFile::remove(transf + QStringLiteral("/proj.txt"));
        ASSERT_TRUE(QFile::copy(kData + QStringLiteral("proj.txt"), transf + QStringLiteral("/proj.txt")));
        ResetGeodesy();
    }
    void TearDown() override
    {
        ResetUtcBiasOverride();
        ResetGeodesy();
    }

    QString copy(const QString& fixture, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kData + fixture, path));
        return path;
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    static QStringList fileLines(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(ReadTextLines(path, lines));
        return lines;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RawInputTest, XpadJobOnlyWithRawExtension)
{
    for (const char* name : {"job.raw", "JOB.RAW", "job.Raw"}) {
        RawInput in;
        ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("job.raw"), QString::fromLatin1(name)), in)) << name;
        EXPECT_TRUE(in.xpadInput) << name;
        EXPECT_FALSE(in.csvInput);
        ASSERT_FALSE(in.lines.isEmpty());
        EXPECT_EQ(in.lines.first(), QStringLiteral("JB,NMKrakow,DT05-14-2019"));
        EXPECT_EQ(in.lines.filter(QStringLiteral("GS,PN")).size(), 4);
    }
    // The same job named ".rw5" (or anything else) is read as lines, unchanged.
    for (const char* name : {"job.rw5", "job.txt", "job"}) {
        RawInput in;
        const QString path = copy(QStringLiteral("job.raw"), QString::fromLatin1(name));
        ASSERT_TRUE(LoadRawInput(path, in)) << name;
        EXPECT_FALSE(in.xpadInput);
        EXPECT_EQ(in.lines, fileLines(kData + QStringLiteral("job.raw"))) << name;
    }
}

TEST_F(RawInputTest, PlainRawFilesAndFallback)
{
    struct Case {
        const char* name;
        QByteArray content;
        QStringList lines;
        bool warned;
    };
    const Case cases[] = {
        {"plain.raw", "JB,NMx,DT05-14-2019\r\nGS,PN1,N 1,E 2,EL3\r\n", {"JB,NMx,DT05-14-2019", "GS,PN1,N 1,E 2,EL3"}, false},
        {"empty.raw", "", {}, false},
        {"job-lower.raw", "job,NMx\n", {"job,NMx"}, false},
        {"spaced.raw", " JOB,NMx\n", {" JOB,NMx"}, false},
        // An X-PAD job that cannot be converted is read as plain lines.
        {"bad.raw", "JOB,NMx\nPNT,NMp,TPGPS_POINT\nGPS,PTp,DT2019-02-30,US10:00:00\n",
         {"JOB,NMx", "PNT,NMp,TPGPS_POINT", "GPS,PTp,DT2019-02-30,US10:00:00"}, true},
    };
    for (const Case& c : cases) {
        RawInput in;
        const QString path = write(QString::fromLatin1(c.name), c.content);
        ASSERT_TRUE(LoadRawInput(path, in)) << c.name;
        EXPECT_EQ(in.lines, c.lines) << c.name;
        EXPECT_FALSE(in.xpadInput || in.csvInput) << c.name;
        EXPECT_EQ(!in.warning.isEmpty(), c.warned) << c.name;
        if (c.warned) {
            EXPECT_TRUE(in.warning.contains(path + QStringLiteral(":3:"))) << in.warning.toStdString();
        }
    }
    // A byte-order mark does not hide the job's first line.
    RawInput bom;
    ASSERT_TRUE(LoadRawInput(write(QStringLiteral("bom.raw"), "\xEF\xBB\xBFJOB,NMx,DT2020-01-02\n"), bom));
    EXPECT_TRUE(bom.xpadInput);
    EXPECT_EQ(bom.lines.first(), QStringLiteral("JB,NMx,DT01-02-2020"));
}

TEST_F(RawInputTest, CsvGoesThroughLandstarConversion)
{
    for (const char* name : {"points.csv", "POINTS.CSV"}) {
        RawInput in;
        ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("landstar.csv"), QString::fromLatin1(name)), in)) << name;
        EXPECT_TRUE(in.csvInput);
        ASSERT_FALSE(in.lines.isEmpty());
        EXPECT_EQ(in.lines.first(), QStringLiteral("CS,CO3,ZGEPSG:2177,ZN2000/6,DNWGS84"));
        EXPECT_EQ(in.lines.filter(QStringLiteral("GS,PN")).size(), 3);
    }
}

TEST_F(RawInputTest, UnreadableFilesNameThePath)
{
    for (const char* name : {"missing.raw", "missing.csv", "missing.rw5"}) {
        RawInput in;
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_FALSE(LoadRawInput(path, in)) << name;
        EXPECT_TRUE(in.error.contains(path)) << in.error.toStdString();
        EXPECT_TRUE(in.lines.isEmpty());
    }
    RawInput folder;
    EXPECT_FALSE(LoadRawInput(dir.path(), folder));
    EXPECT_FALSE(folder.error.isEmpty());
}

TEST_F(RawInputTest, MissingCatalogueFileNamesBothFiles)
{
    // The catalogue folder is known but its file has gone: the conversion stops with a message.
    QTemporaryDir emptyFolder;
    Geodesy().ProjectionFolder = emptyFolder.path();
    RawInput in;
    const QString csv = copy(QStringLiteral("landstar.csv"), QStringLiteral("points.csv"));
    EXPECT_FALSE(LoadRawInput(csv, in));
    EXPECT_TRUE(in.csvInput);
    EXPECT_TRUE(in.error.startsWith(csv + QStringLiteral(": "))) << in.error.toStdString();
    EXPECT_TRUE(in.error.contains(QStringLiteral("proj.txt"))) << in.error.toStdString();
    // What was written before the failure stays: the first row's date record.
    EXPECT_EQ(in.lines, QStringList{QStringLiteral("JB,DT05-14-2019")});
}
