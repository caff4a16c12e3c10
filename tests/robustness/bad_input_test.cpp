// Hostile inputs through the command line: every file gives a report or a one-line error that
// names it, never a crash, and no input file is touched.

#include "support/cli_runner.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace {

const QString kBad = QStringLiteral(TRELVIO_TEST_DATA "/bad");

using trelvio::testsupport::CliRun;

CliRun runCli(const QStringList& args, const QString& configHome, int timeoutMs = 120000)
{
    trelvio::testsupport::CliOptions options;
    options.configHome = configHome;
    options.timeoutMs = timeoutMs;
    return trelvio::testsupport::RunCli(args, options);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(trelvio::testsupport::WriteTestFile(path, bytes)) << path.toStdString();
}

// Hash of every file in the folder, by name.
std::map<QString, QByteArray> folderHashes(const QString& folder)
{
    std::map<QString, QByteArray> hashes;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
        hashes[fi.fileName()] = QCryptographicHash::hash(readAll(fi.filePath()), QCryptographicHash::Sha256);
    return hashes;
}

class BadInputTest : public ::testing::Test {
protected:
    // Copies a corpus file and its companions (same base name) into the work folder.
    QString stage(const QString& fileName)
    {
        const QString base = QFileInfo(fileName).completeBaseName();
        for (const QFileInfo& fi : QDir(kBad).entryInfoList({base + QStringLiteral(".*")}, QDir::Files))
            QFile::copy(fi.filePath(), work.filePath(fi.fileName()));
        return work.filePath(fileName);
    }

    // The file's report in text or HTML style; checks the outcome rule and that no input
    // file changed.
    CliRun report(const QString& path, bool html = false)
    {
        const auto before = folderHashes(work.path());
        QStringList args{QStringLiteral("report"), path};
        if (html)
            args << QStringLiteral("--html");
        const CliRun r = runCli(args, cfg.path());
        EXPECT_FALSE(r.crashed) << path.toStdString() << "\n" << r.errBytes.toStdString();
        const QString err = QString::fromUtf8(r.errBytes).trimmed();
        if (r.code == 0) {
            EXPECT_FALSE(r.outBytes.isEmpty()) << path.toStdString();
            // Warnings (a conversion given up) are one line naming the file, too.
            if (!err.isEmpty()) {
                EXPECT_FALSE(err.contains(QLatin1Char('\n'))) << err.toStdString();
                EXPECT_TRUE(err.contains(QFileInfo(path).fileName())) << err.toStdString();
            }
        } else {
            EXPECT_EQ(r.code, 3) << path.toStdString() << "\n" << r.errBytes.toStdString();
            EXPECT_FALSE(err.isEmpty());
            EXPECT_FALSE(err.contains(QLatin1Char('\n'))) << err.toStdString();
            EXPECT_TRUE(err.contains(QFileInfo(path).fileName())) << err.toStdString();
        }
        EXPECT_EQ(folderHashes(work.path()), before) << "an input file changed: " << path.toStdString();
        return r;
    }

    QTemporaryDir work;
    QTemporaryDir cfg;
};

// Every file of the corpus, in both styles: the outcome rule, with what each one must show.
TEST_F(BadInputTest, EveryCorpusFileGivesAReportAndStaysUnchanged)
{
    struct Case {
        const char* file;
        int exitCode;
        std::vector<const char*> textMustContain;
    };
    const std::vector<Case> cases = {
        {"empty.rw5", 0, {"RAPORT Z POMIARÓW GNSS"}},
        {"bom_only.rw5", 0, {"RAPORT Z POMIARÓW GNSS"}},
        // NULs inside a name and a number: the name keeps them, the number reads around them.
        {"nul_bytes.rw5", 0, {"5787390.954  7500767.714  110.233", "granica"}},
        {"cr_only.rw5", 0, {"101          09:15:02 Fix", "granica"}},
        // Not valid UTF-8 as a whole, so the file reads as windows-1250.
        {"mixed_encoding.rw5", 0, {"Łódź żółw"}},
        // Point 0 has RMS and PDOP of 1e308: without quality control it is still reported.
        {"huge_numbers.rw5", 0, {"Nazwa projektu: BAD", "0            09:15:02 Fix"}},
        // FieldGenius angles of 1e300 and -1e19 degrees turn into angle texts digit for digit.
        {"fieldgenius_huge.rw5", 0, {"5787390.954  7500767.714  110.233", "5787391.954  7500768.714  110.233  "}},
        // The cut second record is dropped: point 102 keeps its raw coordinates.
        {"cut_record.rw5", 0,
         {"101          09:15:02 Fix    -579.713   254.156    349.938    5787000.500  7500000.250  100.125",
          "102                                                           5787403.318  7500782.896  110.326"}},
        // 103 bytes hold no header, hence no record.
        {"short_header.rw5", 0, {"101          09:15:02 Fix    -579.713   254.156    349.938    5787390.954  7500767.714  110.233"}},
        {"crd_nan.rw5", 0, {"granica"}},   // pinned in DamagedCrdRecordKeepsRawCoordinates
        // Without its "Localization Points" record the file is read from its start.
        {"no_loc_points.rw5", 0, {"P1           2D", "P2           ", "P3           "}},
        {"bad_date.raw", 0, {"RAPORT Z POMIARÓW GNSS"}},
        {"wide.csv", 0, {"P1           10:23:05 Fix"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = stage(QString::fromUtf8(c.file));
        const CliRun text = report(path);
        EXPECT_EQ(text.code, c.exitCode) << text.errBytes.toStdString();
        const QString out = QString::fromUtf8(text.outBytes);
        for (const char* s : c.textMustContain)
            EXPECT_TRUE(out.contains(QString::fromUtf8(s))) << s << "\n" << out.toStdString();
        const CliRun html = report(path, true);
        EXPECT_EQ(html.code, c.exitCode) << html.errBytes.toStdString();
        EXPECT_TRUE(html.outBytes.startsWith("<html>")) << html.outBytes.left(200).toStdString();
    }
}

// A BOM alone is an empty file; CR alone ends lines as LF does.
TEST_F(BadInputTest, BomOnlyReadsAsEmptyAndCrOnlyAsLf)
{
    EXPECT_EQ(report(stage(QStringLiteral("bom_only.rw5"))).outBytes, report(stage(QStringLiteral("empty.rw5"))).outBytes);

    const QString cr = stage(QStringLiteral("cr_only.rw5"));
    QByteArray lf = readAll(cr);
    lf.replace('\r', '\n');
    const QString lfPath = work.filePath(QStringLiteral("cr_as_lf.rw5"));
    writeFile(lfPath, lf);
    const CliRun a = report(cr), b = report(lfPath);
    EXPECT_EQ(a.outBytes, b.outBytes);
    EXPECT_TRUE(a.outBytes.contains("granica"));
}

// The X-PAD job with an impossible date is read as plain raw lines, with a warning naming it.
TEST_F(BadInputTest, XpadImpossibleDateFallsBackToRawLinesWithAWarning)
{
    const CliRun r = report(stage(QStringLiteral("bad_date.raw")));
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.errBytes.contains("bad_date.raw:5:")) << r.errBytes.toStdString();
    // Plain lines: no record of the job reaches the report ("JOB" has the tag "JO").
    EXPECT_FALSE(r.outBytes.contains("Krakow"));
}

// FieldGenius angles of 1e300 and -1e19 degrees reach the projection: its reduction by
// quarter turns cannot count them (an undefined conversion that the sanitizers report), so
// they go to the library functions whole. The sane point beside them is unharmed.
TEST_F(BadInputTest, FieldGeniusAnglesBeyondAnyTurnCount)
{
    const CliRun r = runCli({QStringLiteral("report"), stage(QStringLiteral("fieldgenius_huge.rw5")), QStringLiteral("--set"),
                             QStringLiteral("RadioButtonCoGeo=1")},
                            cfg.path());
    ASSERT_EQ(r.code, 0) << r.errBytes.toStdString();
    EXPECT_TRUE(r.errBytes.isEmpty()) << r.errBytes.toStdString();
    EXPECT_TRUE(r.outBytes.contains("09:16:02 Fix    52.5000000  -21.2500000 142.812")) << r.outBytes.toStdString();
}

// CRD records whose values are NaN, infinite or overflow to infinity hold no result: the raw
// coordinates are reported, not 0.000 made up from the unreadable text.
TEST_F(BadInputTest, DamagedCrdRecordKeepsRawCoordinates)
{
    const CliRun r = report(stage(QStringLiteral("crd_nan.rw5")));
    ASSERT_EQ(r.code, 0) << r.errBytes.toStdString();
    EXPECT_TRUE(r.outBytes.contains("101          09:15:02 Fix    -579.713   254.156    349.938    5787390.954  7500767.714  110.233"))
        << r.outBytes.toStdString();
    EXPECT_TRUE(r.outBytes.contains("102                                                           5787403.318  7500782.896  110.326"));
    EXPECT_FALSE(r.outBytes.contains("0.000        0.000        0.000"));
}

// A missing or unreadable raw file: exit 3 and one line naming it.
TEST_F(BadInputTest, MissingAndUnreadableFilesGiveOneLineNamingThem)
{
    report(work.filePath(QStringLiteral("absent.rw5")));
    const QString folder = work.filePath(QStringLiteral("folder.rw5"));
    QDir().mkpath(folder);
    const CliRun r = report(folder);
    EXPECT_EQ(r.code, 3);
}

// Ten megabytes on one line: a description, and a line without any separator.
TEST_F(BadInputTest, TenMegabyteSingleLine)
{
    const QByteArray big(10 * 1024 * 1024, 'x');
    const QString described = work.filePath(QStringLiteral("long_description.rw5"));
    writeFile(described, "GS,PN1,N 5787390.954,E 7500767.714,EL110.233,--" + big + "\n");
    const CliRun a = report(described);
    EXPECT_EQ(a.code, 0);
    EXPECT_TRUE(a.outBytes.contains("5787390.954  7500767.714  110.233"));
    EXPECT_TRUE(a.outBytes.contains(big.left(1000)));

    const QString bare = work.filePath(QStringLiteral("one_line.rw5"));
    writeFile(bare, big);
    EXPECT_EQ(report(bare).code, 0);
    const QString csv = work.filePath(QStringLiteral("one_line.csv"));
    writeFile(csv, QByteArray(10 * 1024 * 1024, ','));
    EXPECT_EQ(report(csv).code, 0);
}

// Two thousand horizontal points, twice the room of the original fit: all of them take part,
// so points related by an exact similarity all fit to 0.000.
TEST_F(BadInputTest, TwoThousandHorizontalLocalizationPointsAllTakePart)
{
    QByteArray sys = "Source E,Source N,Source H,Target E,Target N,Target H,Scale,Rotation,Hor,Ver,Name\n";
    for (int i = 0; i < 2000; ++i) {
        const double a = 1000 + (i % 50) * 37.0, b = 2000 + (i / 50) * 41.0;   // source N, E
        const double c = 5000 + 0.8 * a - 0.6 * b, d = 6000 + 0.6 * a + 0.8 * b; // target N, E
        sys += QStringLiteral("%1,%2,100.0,%3,%4,101.0,1.0,0.0,Y,N,P%5\n")
                   .arg(b, 0, 'f', 4).arg(a, 0, 'f', 4).arg(d, 0, 'f', 4).arg(c, 0, 'f', 4).arg(i + 1)
                   .toLatin1();
    }
    const QString raw = work.filePath(QStringLiteral("many.rw5"));
    writeFile(raw, "GS,PN1,N 5787390.954,E 7500767.714,EL110.233,--a\n");
    writeFile(work.filePath(QStringLiteral("many.sys")), sys);
    writeFile(work.filePath(QStringLiteral("many.inf")), "loc_name_rtk=many.loc\n");
    writeFile(work.filePath(QStringLiteral("many.loc")), "<record id=\"Localization Points\">\n</record>\n");
    const CliRun r = report(raw);
    ASSERT_EQ(r.code, 0) << r.errBytes.toStdString();
    const QList<QByteArray> lines = r.outBytes.split('\n');
    int rows = 0, fitted = 0;
    for (const QByteArray& line : lines) {
        if (!line.startsWith('P') || line.startsWith("Pomiary"))
            continue;
        ++rows;
        fitted += line.trimmed().endsWith("0.000   n.d.") ? 1 : 0;
    }
    EXPECT_EQ(rows, 2000);
    EXPECT_EQ(fitted, 2000);
    EXPECT_TRUE(r.outBytes.contains("P2000        "));
}

} // namespace
