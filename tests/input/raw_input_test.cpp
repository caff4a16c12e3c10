#include "input/raw_input.h"

#include "common/datetime.h"
#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "input/qt_printing.h"
#include "support/test_files.h"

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
        EXPECT_TRUE(trelvio::testsupport::WriteTestFile(path, bytes)) << path.toStdString();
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

// Source line of the first converted line that starts with prefix, -1 when none does.
int sourceOfLine(const RawInput& in, const QString& prefix)
{
    for (qsizetype i = 0; i < in.lines.size(); ++i)
        if (in.lines[i].startsWith(prefix))
            return in.sourceLines[static_cast<size_t>(i)];
    return -1;
}

} // namespace

TEST_F(RawInputTest, XpadJobOnlyWithRawExtension)
{
    for (const char* name : {"job.raw", "JOB.RAW", "job.Raw"}) {
        RawInput in;
        ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("job.raw"), QString::fromLatin1(name)), in)) << name;
        EXPECT_TRUE(in.xpadInput) << name;
        EXPECT_FALSE(in.csvInput);
        ASSERT_FALSE(in.lines.isEmpty());
        EXPECT_EQ(in.lines.at(0), QStringLiteral("JB,NMKrakow,DT05-14-2019"));
        EXPECT_EQ(in.lines.toStringList().filter(QStringLiteral("GS,PN")).size(), 4);
    }
    // The same job named ".rw5" (or anything else) is read as lines, unchanged.
    for (const char* name : {"job.rw5", "job.txt", "job"}) {
        RawInput in;
        const QString path = copy(QStringLiteral("job.raw"), QString::fromLatin1(name));
        ASSERT_TRUE(LoadRawInput(path, in)) << name;
        EXPECT_FALSE(in.xpadInput);
        EXPECT_EQ(in.lines.toStringList(), fileLines(kData + QStringLiteral("job.raw"))) << name;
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
        EXPECT_EQ(in.lines.toStringList(), c.lines) << c.name;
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
    EXPECT_EQ(bom.lines.at(0), QStringLiteral("JB,NMx,DT01-02-2020"));
}

TEST_F(RawInputTest, CsvGoesThroughLandstarConversion)
{
    for (const char* name : {"points.csv", "POINTS.CSV"}) {
        RawInput in;
        ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("landstar.csv"), QString::fromLatin1(name)), in)) << name;
        EXPECT_TRUE(in.csvInput);
        ASSERT_FALSE(in.lines.isEmpty());
        EXPECT_EQ(in.lines.at(0), QStringLiteral("CS,CO3,ZGEPSG:2177,ZN2000/6,DNWGS84"));
        EXPECT_EQ(in.lines.toStringList().filter(QStringLiteral("GS,PN")).size(), 3);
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
    EXPECT_EQ(in.lines.toStringList(), QStringList{QStringLiteral("JB,DT05-14-2019")});
}

// Converted input names, for each RW5 line, the line of the file it came from: a point's GS
// its PNT record, its EP and AH the GPS record, its GQ the QTY record; a base's RG and BP the
// base's PNT. The base's QTY and the unknown record give no line. Plain files carry none.
TEST_F(RawInputTest, ConvertedLinesKnowTheirSourceLine)
{
    RawInput xpad;
    ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("job.raw"), QStringLiteral("job.raw")), xpad));
    ASSERT_EQ(xpad.sourceLines.size(), static_cast<size_t>(xpad.lines.size()));
    auto sourceOf = [&](const QString& rw5) {
        const qsizetype at = xpad.lines.toStringList().indexOf(rw5);
        return at < 0 ? -1 : xpad.sourceLines[static_cast<size_t>(at)];
    };
    EXPECT_EQ(sourceOf(QStringLiteral("JB,NMKrakow,DT05-14-2019")), 1);
    EXPECT_EQ(sourceOf(QStringLiteral("VA,PV3,GNPL-geoid-2011")), 3);
    EXPECT_EQ(sourceOf(QStringLiteral("AH,DCROVER,MA1.8000")), 8);
    EXPECT_EQ(sourceOf(QStringLiteral("GS,PN3,N 5545100.000,E 7432100.000,EL214.000,--")), 13);
    EXPECT_EQ(sourceOf(QStringLiteral("SP,PNK1,N 5544400.500,E 7431500.250,EL216.000,--keyed")), 19);
    EXPECT_EQ(sourceOfLine(xpad, QStringLiteral("GQ,DCROVER,SV14,")), 12);
    EXPECT_EQ(sourceOfLine(xpad, QStringLiteral("BP,PNB,")), 6);
    EXPECT_EQ(xpad.unconvertedLines, (std::vector<int>{5, 20}));

    RawInput csv;
    ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("landstar.csv"), QStringLiteral("job.csv")), csv));
    ASSERT_EQ(csv.sourceLines.size(), static_cast<size_t>(csv.lines.size()));
    EXPECT_EQ(csv.sourceLines.front(), 1);   // the system record, from the header row
    EXPECT_EQ(sourceOfLine(csv, QStringLiteral("GS,PNP2,")), 3);
    EXPECT_EQ(sourceOfLine(csv, QStringLiteral("BP,PNBase:P3,")), 4);
    EXPECT_TRUE(csv.unconvertedLines.empty());

    RawInput plain;
    ASSERT_TRUE(LoadRawInput(copy(QStringLiteral("job.rw5"), QStringLiteral("plain.rw5")), plain));
    EXPECT_TRUE(plain.sourceLines.empty());
    EXPECT_TRUE(plain.unconvertedLines.empty());
}
