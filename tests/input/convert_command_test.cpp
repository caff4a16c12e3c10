// The "convert" command of trelvio-cli, run as a separate program.

#include "common/files.h"
#include "input/qt_printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include "support/cli_runner.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs trelvio-cli's "convert" and "report" commands as separate programs and checks their output
// lines, exit codes and messages. Every run gets a fixed TZ and an XDG_DATA_HOME pointing to a
// temporary folder that holds the test catalogue. A CSV input must produce records in a fixed
// order, with the system record first; the base latitude is parsed from its DDD.MMSS text and
// compared with a PROJ value. A raw job's time follows TZ, and an .rw5 file is written back line
// for line. kData ends with a slash so fixture names append directly.
const QString kData = QStringLiteral(TRELVIO_TEST_DATA "/input/");

using trelvio::testsupport::CliRun;

// A data folder whose coordinate-system catalogue comes before the installed one.
QString dataHome()
{
    // Static, so the folder is made once per test program and removed at exit. The lambda runs
    // only on the first call, and made records whether both mkpath and the copy succeeded. Each
    // later call checks that result again.
    static QTemporaryDir home;
    static const bool made = [] {
        const QString transf = home.filePath(QStringLiteral("Mirvane/Common/Transf"));
        return QDir().mkpath(transf) && QFile::copy(kData + QStringLiteral("proj.txt"), transf + QStringLiteral("/proj.txt"));
    }();
    EXPECT_TRUE(made);
    return home.path();
}

CliRun cli(const QString& command, const QStringList& args, const QByteArray& tz)
{
    trelvio::testsupport::CliOptions options;
    // TZ is given as bytes and converted as Latin-1. Every run gets it together with the shared
    // data folder.
    options.env.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
    options.env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    return trelvio::testsupport::RunCli(QStringList{command} + args, options);
}

CliRun convert(const QStringList& args, const QByteArray& tz = "UTC")
{
    return cli(QStringLiteral("convert"), args, tz);
}

// The report line of a point: its name at the start, its grid coordinates inside.
bool hasRow(const QStringList& report, const QString& name, const QString& x, const QString& y)
{
    // The name must be followed by a blank, so point "1" does not match a line for "10". X and Y
    // must appear separated by exactly two blanks.
    for (const QString& l : report)
        if (l.startsWith(name + QLatin1Char(' ')) && l.contains(x + QStringLiteral("  ") + y))
            return true;
    return false;
}

QStringList tags(const QStringList& lines)
{
    // The first two characters of each line are its record tag, so whole record sequences can be
    // compared.
    QStringList out;
    for (const QString& l : lines)
        out << l.left(2);
    return out;
}

} // namespace

TEST(ConvertCommand, LandstarRecordOrder)
{
    const CliRun r = convert({kData + QStringLiteral("landstar.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // P1 starts a base, P2 shares it, P3 starts another; the system record comes first.
    const QStringList expected = {
        QStringLiteral("CS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"), QStringLiteral("EP"), QStringLiteral("BP"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"), QStringLiteral("EP"), QStringLiteral("BP"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
    };
    // The whole tag sequence must match, which fixes both the count and the order of records.
    EXPECT_EQ(tags(r.outLines()), expected) << r.outLines().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(r.outLines().isEmpty());
    EXPECT_TRUE(r.outLines().first().startsWith(QStringLiteral("CS,CO3,ZGEPSG:2177,ZN2000/6"))) << r.outLines().first().toStdString();
    // P1's base (5800000, 6500000) lies on the zone's central meridian; PROJ puts it at
    // 52.333449373070 N for EPSG:2177.
    const QStringList bases = r.outLines().filter(QStringLiteral("BP,PNBase:P1,"));
    ASSERT_EQ(bases.size(), 1);
    const QString base = bases.first();
    EXPECT_TRUE(base.endsWith(QStringLiteral(",LN18.0000000000000,HT134.12000000,E 6500000.000,N 5800000.000")))
        << base.toStdString();
    // The third comma field without its two-letter prefix, the latitude as degrees, then a dot,
    // then minutes, seconds and decimal seconds.
    const QString la = base.section(QLatin1Char(','), 2, 2).mid(2);   // DDD.MMSSsssssssss
    const int dot = la.indexOf(QLatin1Char('.'));
    // Degrees plus two minute digits divided by 60 plus the remaining seconds divided by 3600. For
    // example, "52.1530" gives 52 + 15/60 + 30/3600 = 52.2583333.
    const double degrees = la.left(dot).toDouble() + la.mid(dot + 1, 2).toDouble() / 60
                           + (la.mid(dot + 3, 2) + QLatin1Char('.') + la.mid(dot + 5)).toDouble() / 3600;
    EXPECT_NEAR(degrees, 52.333449373070, 1e-9) << la.toStdString();
}

TEST(ConvertCommand, XpadJobAndTheSameContentAsRw5)
{
    QTemporaryDir dir;
    const QString rw5 = dir.filePath(QStringLiteral("job.rw5"));
    // The same content under an .rw5 name, to show that an .rw5 input is not rewritten.
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("job.raw"), rw5));

    // A computer on UTC+2 all year round.
    const CliRun job = convert({kData + QStringLiteral("job.raw")}, "Etc/GMT-2");
    ASSERT_EQ(job.code, 0) << job.err.toStdString();
    ASSERT_GE(job.outLines().size(), 4);
    EXPECT_EQ(job.outLines().at(0), QStringLiteral("JB,NMKrakow,DT05-14-2019"));
    EXPECT_EQ(job.outLines().filter(QStringLiteral("GS,PN")).size(), 4);
    EXPECT_EQ(job.outLines().at(3), QStringLiteral("RG,BT10:15:30"));   // 08:15:30 UTC

    const CliRun plain = convert({rw5});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    QStringList original;
    ASSERT_TRUE(trelvio::ReadTextLines(rw5, original));
    // Converting the .rw5 copy writes exactly the file's own lines.
    EXPECT_EQ(plain.outLines(), original);
}

TEST(ConvertCommand, UsageAndFileErrors)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.raw"));
    struct Case {
        QStringList args;
        int exitCode;
        QString inErr;
    };
    // No file or two files give the usage message with exit code 2, and an unknown option is named
    // in the message. A missing .raw or .csv file gives exit code 3, and its full path appears in
    // the message.
    const Case cases[] = {
        {{}, 2, QStringLiteral("usage")},
        {{QStringLiteral("a.raw"), QStringLiteral("b.raw")}, 2, QStringLiteral("usage")},
        {{QStringLiteral("--bogus"), QStringLiteral("a.raw")}, 2, QStringLiteral("--bogus")},
        {{missing}, 3, missing},
        {{dir.filePath(QStringLiteral("gone.csv"))}, 3, dir.filePath(QStringLiteral("gone.csv"))},
    };
    for (const Case& c : cases) {
        const CliRun r = convert(c.args);
        EXPECT_EQ(r.code, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(c.inErr)) << r.err.toStdString();
        // No failing case may write anything to standard output.
        EXPECT_TRUE(r.outLines().isEmpty());
    }
}

TEST(InputReport, ConvertedFilesReportTheirGnssPoints)
{
    // The same TZ as in the convert test, so the report's times are read the same way.
    const CliRun job = cli(QStringLiteral("report"), {kData + QStringLiteral("job.raw")}, "Etc/GMT-2");
    ASSERT_EQ(job.code, 0) << job.err.toStdString();
    const QString text = job.outLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(hasRow(job.outLines(), QStringLiteral("1"), QStringLiteral("5544100.123"), QStringLiteral("7431200.456"))) << text.toStdString();
    EXPECT_TRUE(hasRow(job.outLines(), QStringLiteral("2"), QStringLiteral("5544200.000"), QStringLiteral("7431300.000")));
    EXPECT_TRUE(hasRow(job.outLines(), QStringLiteral("3"), QStringLiteral("5545100.000"), QStringLiteral("7432100.000")));
    EXPECT_TRUE(hasRow(job.outLines(), QStringLiteral("4"), QStringLiteral("5544300.000"), QStringLiteral("7431400.000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Krakow")));

    const CliRun csv = cli(QStringLiteral("report"), {kData + QStringLiteral("landstar.csv")}, "UTC");
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    EXPECT_TRUE(hasRow(csv.outLines(), QStringLiteral("P1"), QStringLiteral("5800100.000"), QStringLiteral("6500200.000")))
        << csv.outLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(hasRow(csv.outLines(), QStringLiteral("P2"), QStringLiteral("5800200.000"), QStringLiteral("6500300.000")));
    EXPECT_TRUE(hasRow(csv.outLines(), QStringLiteral("P3"), QStringLiteral("5810000.000"), QStringLiteral("6510000.000")));
    // One report line for each base started, P1 and P3. P2 uses P1's base, so it adds no line.
    EXPECT_EQ(csv.outLines().filter(QRegularExpression(QStringLiteral("^Base:P[13] "))).size(), 2);
}
