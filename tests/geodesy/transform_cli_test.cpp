// trelvio-cli transform, run as a program: output against cs2cs, exit codes and messages.

#include "support/cli_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <map>

namespace {

using trelvio::testsupport::CliRun;

// Runs the trelvio-cli "transform" command as a separate program through RunCli and checks its
// standard output, standard error and exit code. ReferenceRows reads cs2cs results and the main
// test groups them by source and target system. Each group is converted twice: once from
// command-line arguments and once as a batch on standard input, with ExpectResultLine checking
// both the text layout and the numbers. Other tests fix exit code 2 for usage errors, exit code 3
// for points that cannot be converted, and a single warning for the short 1965 correction table.
// Transform puts "transform" before the arguments and sets XDG_DATA_HOME only when a non-empty
// folder is given.
CliRun Transform(const QStringList& args, const QByteArray& input = {}, const QString& dataHome = {})
{
    trelvio::testsupport::CliOptions options;
    options.input = input;
    if (!dataHome.isEmpty())
        options.env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return trelvio::testsupport::RunCli(QStringList{"transform"} + args, options);
}

// The reference file splits its fields on blanks, so the one system whose real name contains
// blanks is written there as the single token UTM34N and mapped back here. Every other name passes
// through unchanged.
QString SystemName(const QString& tableName)
{
    return tableName == "UTM34N" ? QStringLiteral("WGS 84 / UTM zone 34N") : tableName;
}

// One reference line. X and Y stay as text so they reach the program exactly as written in the
// file. expected holds the four output fields in output order: two in metres, then two in degrees,
// as the tolerances in ExpectResultLine show.
struct Row {
    QString from, to;
    QString x, y;
    double expected[4];
};

std::vector<Row> ReferenceRows()
{
    std::vector<Row> rows;
    QFile file(QStringLiteral(TRELVIO_TEST_DATA "/geodesy/transform_reference.txt"));
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value. If the file does not open, no rows are read and the later check for 8 groups fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A valid line has 8 fields: from, to, x, y and four expected values. Any other count is
        // reported with the line text and skipped, so the remaining lines are still checked.
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(f.size(), 8) << line.toStdString();
        if (f.size() != 8)
            continue;
        rows.push_back({SystemName(f[0]), SystemName(f[1]), f[2], f[3],
                        {f[4].toDouble(), f[5].toDouble(), f[6].toDouble(), f[7].toDouble()}});
    }
    return rows;
}

void ExpectResultLine(const QString& line, const Row& row)
{
    // Metres with 4 decimals, degrees with 9, one blank between.
    static const QRegularExpression format(
        QStringLiteral("^-?\\d+\\.\\d{4} -?\\d+\\.\\d{4} -?\\d+\\.\\d{9} -?\\d+\\.\\d{9}$"));
    EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
    const QStringList f = line.split(' ');
    ASSERT_EQ(f.size(), 4);
    // The output's last decimal, 1e-4 m and 1e-9 degree, holds for the GRS80 systems and across
    // the 1942 datum (worst there 6e-5 m, 6e-10 degree: the published matrices are
    // antisymmetric only to 1e-12). From a stereographic source the published truncated
    // inverse series adds up to 2.1 mm (1.9e-8 degree) 150 km from the centre: 3 mm, 3e-8.
    const bool stereographic = (row.from.startsWith("1965/") && row.from != "1965/5")
                               || row.from == "GUGiK-80";
    const double metres = stereographic ? 3e-3 : 1e-4;
    const double degrees = stereographic ? 3e-8 : 1e-9;
    // The order matches the output fields: two metre values, then two degree values.
    const double tolerance[4] = {metres, metres, degrees, degrees};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(f[k].toDouble(), row.expected[k], tolerance[k])
            << row.from.toStdString() << " -> " << row.to.toStdString() << " "
            << row.x.toStdString() << " " << row.y.toStdString() << " field " << k + 1;
}

} // namespace

// transform_reference.txt: cs2cs results (see make_transform_reference.sh).
TEST(TransformCli, AgreesWithCs2csFromArgumentsAndFromStandardInput)
{
    // Keyed by the (from, to) pair, so each pair gets one group in sorted order. Within a group
    // the rows keep their file order, which is also the order of the batch input and output.
    std::map<std::pair<QString, QString>, std::vector<Row>> groups;
    for (const Row& row : ReferenceRows())
        groups[{row.from, row.to}].push_back(row);
    // Exactly eight system pairs. This also catches a reference file that is missing or cut short.
    ASSERT_EQ(groups.size(), 8u);
    for (const auto& [systems, rows] : groups) {
        const QStringList names{"--from", systems.first, "--to", systems.second};
        // Only the first row of each group goes through the argument path, as two trailing
        // arguments after the system names.
        const CliRun single = Transform(names + QStringList{rows[0].x, rows[0].y});
        EXPECT_EQ(single.code, 0) << single.err.toStdString();
        // The single result must end with a newline. trimmed removes it before the exact-format
        // regex is applied.
        ASSERT_TRUE(single.out.endsWith('\n'));
        ExpectResultLine(single.out.trimmed(), rows[0]);

        QByteArray input;
        for (const Row& row : rows)
            input += (row.x + "\t" + row.y + "\r\n").toUtf8();
        const CliRun batch = Transform(names, input);
        EXPECT_EQ(batch.code, 0) << batch.err.toStdString();
        // A batch in which every line converts must leave standard error empty.
        EXPECT_TRUE(batch.err.isEmpty());
        // One output line per input line, in the same order, so lines[k] pairs with rows[k].
        const QStringList lines = batch.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(rows.size()));
        for (std::size_t k = 0; k < rows.size(); ++k)
            ExpectResultLine(lines[k], rows[k]);
    }
}

TEST(TransformCli, UsageErrors)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each case must give exit code 2, a message containing the fragment, exactly one line on
    // standard error and nothing on standard output. System names must match whole: a trailing
    // extra word or a missing zone number is "unknown". One or three coordinates give "give both X
    // and Y". A non-numeric second value or an unknown option gives "unexpected argument".
    const Case cases[] = {
        {{}, "--from and --to"},
        {{"--from", "1992"}, "--from and --to"},
        {{"--from", "1992", "--to"}, "--to needs"},
        {{"--from", "1992", "--to", "Mars"}, "unknown coordinate system \"Mars\""},
        {{"--from", "1965/3 ETRF89", "--to", "1992"}, "unknown coordinate system"},
        {{"--from", "UTM 34", "--to", "1992"}, "unknown coordinate system \"UTM 34\""},
        {{"--from", "1992", "--to", "ETRS89 / UTM zone 34"}, "unknown coordinate system"},
        {{"--from", "1992", "--to", "2000/7", "500000"}, "give both X and Y"},
        {{"--from", "1992", "--to", "2000/7", "1", "2", "3"}, "give both X and Y"},
        {{"--from", "1992", "--to", "2000/7", "5e5", "north"}, "unexpected argument"},
        {{"--from", "1992", "--to", "2000/7", "--fast"}, "unexpected argument"},
    };
    for (const Case& c : cases) {
        const CliRun r = Transform(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(TransformCli, UnreadableLinesAreNamedAndTheRestConverted)
{
    const CliRun r = Transform({"--from", "1992", "--to", "2000/7"},
                            "500000 650000\n"
                            "500000\n"
                            "\n"
                            "abc 650000\n"
                            "500000;650000\n"
                            "500000 650000 12\n"
                            "1e300 -1e300\n"
                            "500000 90000000\n"
                            "500000 650000\n");
    // Any rejected line makes the exit code 3, while the good lines are still written.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out.count('\n'), 3);
    // A line such as 1e300 -1e300 must be reported, not printed as nan or inf text.
    EXPECT_FALSE(r.out.contains("nan", Qt::CaseInsensitive)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("inf", Qt::CaseInsensitive)) << r.out.toStdString();
    for (int line : {2, 4, 6, 7, 8})
        EXPECT_TRUE(r.err.contains(QStringLiteral("line %1:").arg(line))) << r.err.toStdString();
    for (int line : {1, 3, 5, 9})
        EXPECT_FALSE(r.err.contains(QStringLiteral("line %1:").arg(line))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("line 8: the point is outside the domain of the source system "
                               "\"1992\"")) << r.err.toStdString();
}

// A pair given as arguments whose result is not finite: named, exit 3, nothing printed.
TEST(TransformCli, PairWithoutAFiniteResultIsRefused)
{
    const CliRun r = Transform({"--from", "2000/7", "--to", "1992", "5800000", "1e200"});
    EXPECT_EQ(r.code, 3);
    // Unlike a batch, the argument path writes no partial output when its only point fails.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("outside the domain")) << r.err.toStdString();
}

// The shipped coefficient table holds only the leading terms: one warning, however many lines.
// A complete table in the user's catalogue folder is used silently.
TEST(TransformCli, CorrectionFlagReachesThe1965Slot)
{
    const QStringList args{"--from", "1992", "--to", "1965/1", "250000", "700000"};
    const CliRun plain = Transform(args);
    // The same point with the flag. Both runs must succeed so their results can be compared.
    const CliRun corrected = Transform(args + QStringList{"--correction-1965"});
    ASSERT_EQ(plain.code, 0);
    ASSERT_EQ(corrected.code, 0) << corrected.err.toStdString();
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.toStdString();
    // With the shipped table, standard error holds exactly one line, the warning below.
    EXPECT_EQ(corrected.err.count('\n'), 1) << corrected.err.toStdString();
    EXPECT_TRUE(corrected.err.contains("warning: the 1965 correction table holds only the leading "
                                       "coefficients")) << corrected.err.toStdString();
    const QStringList p = plain.out.split(' ');
    const QStringList c = corrected.out.split(' ');
    ASSERT_EQ(p.size(), 4);
    ASSERT_EQ(c.size(), 4);
    // The planar distance between the first two fields of the two runs must fall between 1 cm and
    // 1 m. The flag must change the 1965 result, but only by a correction-sized amount.
    const double shift = std::hypot(p[0].toDouble() - c[0].toDouble(), p[1].toDouble() - c[1].toDouble());
    EXPECT_GT(shift, 0.01);
    EXPECT_LT(shift, 1.0);
    EXPECT_EQ(p[2], c[2]);  // the geographic position is the same

    // The opposite direction with three input lines still gives one warning in total, so the
    // warning is per run, not per line.
    const CliRun batch = Transform({"--from", "1965/1", "--to", "1992", "--correction-1965"},
                                   "5467000 4637000\n5500000 4600000\n5400000 4700000\n");
    EXPECT_EQ(batch.code, 0);
    EXPECT_EQ(batch.out.count('\n'), 3);
    EXPECT_EQ(batch.err.count("warning"), 1) << batch.err.toStdString();

    // A temporary user data folder with the catalogue copied from the repository's data folder and
    // a generated coefficient table.
    QTemporaryDir home;
    const QString folder = home.filePath("Mirvane/Common/Transf");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::copy(QStringLiteral(TRELVIO_TEST_DATA "/../../data/proj.txt"), folder + "/proj.txt");
    QFile table(folder + "/poly1965.txt");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // Writes ten lines, one for each d from 1 to 2 and z from 1 to 5, all with the same remaining
    // fields.
    for (int d = 1; d <= 2; ++d)
        for (int z = 1; z <= 5; ++z)
            table.write(QStringLiteral("%1 %2 A 1 1 1e-3\n").arg(d).arg(z).toUtf8());
    table.close();
    // home is passed as XDG_DATA_HOME, so the program finds this table before the shipped one.
    const CliRun complete = Transform(args + QStringList{"--correction-1965"}, {}, home.path());
    EXPECT_EQ(complete.code, 0);
    // With the complete table, the flag raises no warning.
    EXPECT_TRUE(complete.err.isEmpty()) << complete.err.toStdString();
}
