/*
 * Runs the qc command line end to end on a fixture survey file and checks its text output and exit
 * codes: 0 when every point passes, 1 when some fail, 2 for usage errors and 3 for an unreadable
 * input file. Thresholds are passed as options. An omitted option leaves that criterion unticked
 * and out of the criteria line. With --drop-failing the command prints the regenerated report
 * table without the failing points, while a separate report run still lists all of them. The
 * in-process test repeats this on TZidUduReport with GenerateQualityReport and
 * RegenerateWithoutFailingPoints, and shows that the next GenerateReport restores all six rows.
 */
#include "common/files.h"
#include "common/workflow.h"
#include "quality/quality_control.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include "support/cli_runner.h"

#include <gtest/gtest.h>

using namespace trelvio;

namespace {

// TRELVIO_TEST_DATA is a string literal macro supplied from outside this file, joined to the
// relative path at compile time.
const QString kFixture = QStringLiteral(TRELVIO_TEST_DATA "/quality/qc.rw5");

using testsupport::CliRun;

CliRun runCli(const QStringList& args) { return testsupport::RunCli(args); }

// Rows of the GNSS table in text style begin with the point name padded to 13.
bool hasRow(const QString& report, const QString& name)
{
    // Padding the name to 12 and adding a space makes the prefix exact. "P1" pads to "P1" plus ten
    // spaces, which a row for P14 does not start with.
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.startsWith(name.leftJustified(12) + QLatin1Char(' ')))
            return true;
    return false;
}

QStringList defaultLikeArgs()
{
    // These thresholds match the default criteria, so the failing list matches the in-process
    // test.
    return {QStringLiteral("qc"), kFixture, QStringLiteral("--rms2d"), QStringLiteral("0.03"), QStringLiteral("--rms1d"),
            QStringLiteral("0.05"), QStringLiteral("--pdop"), QStringLiteral("4"), QStringLiteral("--sats"), QStringLiteral("5")};
}

} // namespace

// P2 (RMS2D 0.045), P3 (PDOP 5.2), P14 (4 satellites) and P5 (RMS1D 0.051) fail; P4 sits
// exactly on every threshold and passes.
TEST(QcCommand, ListsTheFailingPointsInReportOrder)
{
    const CliRun r = runCli(defaultLikeArgs());
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The command prints with "\n" line ends, unlike the "\r\n" in GenerateQualityReport's text.
    // The thresholds are shown with decimal commas.
    EXPECT_EQ(r.out, QStringLiteral("Raport z kontroli jakości\n=========================\n\n"
                                    "Kryteria kontroli jakości:\n"
                                    " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\n\n"
                                    "Punkty nie spełniające kryteriów:\n P2, P3, P14, P5\n"));
}

TEST(QcCommand, DropFailingLeavesThemOutForOneRegeneration)
{
    QStringList args = defaultLikeArgs();
    args << QStringLiteral("--drop-failing");
    const CliRun dropped = runCli(args);
    // Exit code 1 still signals failing points, even though the dropped report no longer shows
    // them.
    EXPECT_EQ(dropped.code, 1) << dropped.err.toStdString();
    for (const char* kept : {"P1", "P4"})
        EXPECT_TRUE(hasRow(dropped.out, QString::fromUtf8(kept))) << kept << "\n" << dropped.out.toStdString();
    for (const char* gone : {"P2", "P3", "P14", "P5"})
        EXPECT_FALSE(hasRow(dropped.out, QString::fromUtf8(gone))) << gone;

    // A separate run without the filter lists all six points.
    const CliRun plain = runCli({QStringLiteral("report"), kFixture});
    EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
    for (const char* all : {"P1", "P2", "P3", "P4", "P14", "P5"})
        EXPECT_TRUE(hasRow(plain.out, QString::fromUtf8(all))) << all;
}

// Rows without a PDOP (no PD in their GQ record): the empty figure is not tested and the
// later figures keep their places, so the list and the regeneration agree. Q2 has 4
// satellites, Q3 an RMS1D of 0.060; Q1 and Q4 pass.
TEST(QcCommand, EmptyPdopKeepsTheOtherFiguresInPlace)
{
    const QString fixture = QStringLiteral(TRELVIO_TEST_DATA "/quality/no_pdop.rw5");
    QStringList args = defaultLikeArgs();
    // Index 1 is the input file in defaultLikeArgs.
    args[1] = fixture;
    const CliRun listed = runCli(args);
    EXPECT_EQ(listed.code, 1) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.endsWith(QStringLiteral("Punkty nie spełniające kryteriów:\n Q2, Q3\n")))
        << listed.out.toStdString();

    args << QStringLiteral("--drop-failing");
    const CliRun dropped = runCli(args);
    EXPECT_EQ(dropped.code, 1) << dropped.err.toStdString();
    for (const char* kept : {"Q1", "Q4"})
        EXPECT_TRUE(hasRow(dropped.out, QString::fromUtf8(kept))) << kept << "\n" << dropped.out.toStdString();
    for (const char* gone : {"Q2", "Q3"})
        EXPECT_FALSE(hasRow(dropped.out, QString::fromUtf8(gone))) << gone;
}

TEST(QcCommand, OmittedCriteriaAreUnticked)
{
    // Only --sats is given, so only the satellite criterion is ticked and only P14 fails.
    const CliRun r = runCli({QStringLiteral("qc"), kFixture, QStringLiteral("--sats"), QStringLiteral("5")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Kryteria kontroli jakości:\n Liczba satelitów>=5\n")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Punkty nie spełniające kryteriów:\n P14\n")));

    const CliRun none = runCli({QStringLiteral("qc"), kFixture});
    // With no thresholds nothing is ticked, so nothing fails and the exit code is 0.
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.out.endsWith(QStringLiteral("Wszystkie punkty spełniają kryteria kontroli jakości.\n")));
}

TEST(QcCommand, UsageAndInputErrors)
{
    // Code 2 covers a missing file argument, an unreadable number, an option with no value and an
    // unknown option.
    EXPECT_EQ(runCli({QStringLiteral("qc")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("qc"), kFixture, QStringLiteral("--rms2d"), QStringLiteral("abc")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("qc"), kFixture, QStringLiteral("--sats")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("qc"), kFixture, QStringLiteral("--bogus")}).code, 2);
    const CliRun missing = runCli({QStringLiteral("qc"), QStringLiteral("/nonexistent/x.rw5")});
    EXPECT_EQ(missing.code, 3);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/x.rw5")));
    // The error names the file and takes exactly one line.
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1);
}

// In one process: the regeneration without failing points, then an ordinary one.
TEST(QcInProcess, FilterLastsOneRegeneration)
{
    TZidUduReport report;
    ASSERT_TRUE(ReadTextLines(kFixture, report.RawFileSL));
    report.Context.RawFilePath = kFixture;
    report.GenerateReport();
    // The fixture yields six quality rows: P1, P2, P3, P4, P14 and P5.
    ASSERT_EQ(report.MemoQuality.size(), 6);

    QualityControls c;
    c.ValEditRMS2D = QStringLiteral("0,030");
    const QualityReport q = GenerateQualityReport(report, c);
    EXPECT_EQ(q.failing, (QStringList{"P2", "P3", "P14", "P5"}));

    // Regeneration leaves only the passing points in sppointlist, and a quality check on the
    // result finds nothing failing.
    RegenerateWithoutFailingPoints(report, c);
    QStringList names;
    for (const tsppoint& p : report.sppointlist)
        names << p.nr;
    EXPECT_EQ(names, (QStringList{"P1", "P4"}));
    EXPECT_TRUE(GenerateQualityReport(report, c).failing.isEmpty());

    // An ordinary GenerateReport afterwards brings back all six points, so the filter is not kept.
    report.GenerateReport();
    EXPECT_EQ(report.sppointlist.size(), 6u);
}
