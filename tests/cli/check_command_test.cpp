// "trelvio-cli check": one line per raw line with its class, a summary, and an exit code that
// tells whether some line is not used.

#include "support/cli_runner.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Folder of the checked-in test inputs, fixed at build time.
const QString kData = QStringLiteral(TRELVIO_TEST_DATA);

using trelvio::testsupport::CliRun;

// Each test gets a fresh temporary folder holding the CLI's config and data homes. Runs therefore
// never share settings.
class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The coordinate-system catalogue of the test data, for the Landstar conversion.
        const QString transf = dir.filePath(QStringLiteral("data/Mirvane/Common/Transf"));
        ASSERT_TRUE(QDir().mkpath(transf));
        ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/input/proj.txt"), transf + QStringLiteral("/proj.txt")));
    }

    // "check" is always the first argument. XDG_DATA_HOME points at the folder that SetUp filled,
    // and TZ=UTC keeps any printed time independent of the machine's zone.
    CliRun check(const QStringList& args)
    {
        trelvio::testsupport::CliOptions options;
        options.configHome = dir.filePath(QStringLiteral("config"));
        options.env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        options.env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return trelvio::testsupport::RunCli(QStringList{QStringLiteral("check")} + args, options);
    }

    // EXPECT rather than ASSERT, so the path is still returned after a failed write and the later
    // check reports the real outcome.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(trelvio::testsupport::WriteTestFile(path, bytes)) << path.toStdString();
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(CheckCommandTest, ExitCodes)
{
    // Reported, read and commented-out lines only.
    const QString clean = write(QStringLiteral("clean.rw5"), "JB,NMjob,DT04-23-2025\n"
                                                             "--OC,OP1,N 1.0,E 2.0,EL3.0,--superseded\n");
    // Only reported and skipped lines give exit code 0. Each output line is the right-aligned line
    // number, the class, the record kind and a description.
    CliRun r = check({clean});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_GE(r.outLines().size(), 2);
    EXPECT_EQ(r.outLines()[0], QStringLiteral("    1  reported JB  job setup lines"));
    EXPECT_EQ(r.outLines()[1], QStringLiteral("    2  skipped  --  record commented out"));

    // A note line and an FD record are both not used. They make the summary count 2 and the exit
    // code 1.
    const QString noted = write(QStringLiteral("noted.rw5"), "JB,NMjob,DT04-23-2025\n--Stake Point: 10\nFD,OP1,FP2\n");
    r = check({noted});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    2  not-used --  note the report does not read")));
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    3  not-used FD  record kind the report does not show")));
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("  not-used  2")));

    // An unreadable raw file gives exit code 3, and the error names it.
    const QString missing = dir.filePath(QStringLiteral("missing.rw5"));
    r = check({missing});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.rw5"))) << r.err.toStdString();

    // No file, or an unknown option, is a usage error with exit code 2.
    EXPECT_EQ(check({}).code, 2);
    EXPECT_EQ(check({clean, QStringLiteral("--bogus")}).code, 2);
}

// Converted input is accounted for with the line numbers of the original file.
TEST_F(CheckCommandTest, OriginalLineNumbersOfConvertedInput)
{
    CliRun r = check({kData + QStringLiteral("/input/job.raw")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    7  reported GS  GNSS points table, point 1"))) << r.outLines().join('\n').toStdString();
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    9  read     GQ  GNSS observation or quality values for the next point")));
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("   20  not-used XYZ not converted: the conversion takes nothing from this line")));

    // In the CSV, row numbers stand in for line numbers, and the header line counts as the job
    // setup.
    r = check({kData + QStringLiteral("/input/landstar.csv")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();   // the date of rows 3 and 4 repeats row 2's
    EXPECT_EQ(r.outLines().value(0), QStringLiteral("    1  reported CS  job setup lines"));
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    3  reported GS  GNSS points table, point P2"))) << r.outLines().join('\n').toStdString();
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("    4  reported BP  base station table, point Base:P3")));
}

TEST_F(CheckCommandTest, HtmlToAFile)
{
    // Both the file name and the point name hold "<", ">" and "&", which the HTML must escape
    // everywhere.
    const QString raw = write(QStringLiteral("a<b>.rw5"), "EP,TM10:00:00,LA52.0,LN21.0,HT101.0,RH0.010,RV0.020,GM10\n"
                                                          "GS,PN<x>&y,N 5800000.0,E 7500000.0,EL100.0\n");
    const QString out = dir.filePath(QStringLiteral("account.html"));
    const CliRun r = check({raw, QStringLiteral("--html"), QStringLiteral("-o"), out});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>2</td><td>reported</td><td>GS</td><td>GNSS points table, point &lt;x&gt;&amp;y</td></tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b&gt;.rw5")));
    // No unescaped form of the point name may remain anywhere in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("<x>")));
    // The raw file is never the output.
    EXPECT_EQ(check({raw, QStringLiteral("-o"), raw}).code, 2);
}

} // namespace
