// The account of every raw line: what one body did with each line, on a job in the order a
// SurvPC controller writes it (GNSS with its averaged notes, then a total-station setup with
// the controller's own backsight check, a stake-out note and records the report does not show).

#include "report/line_account.h"
#include "report/report.h"
#include "setup_helpers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

using setup_test::ExpectSameLines;
using setup_test::Lines;

QStringList accountFixture(const char* name)
{
    QStringList lines;
    EXPECT_TRUE(ReadTextLines(QStringLiteral(TRELVIO_TEST_DATA "/report/line_account/") + QLatin1String(name), lines))
        << name;
    return lines;
}

void generateWithAccount(TZidUduReport& report, const QStringList& raw)
{
    report.Context.AccountLines = true;
    setup_test::GenerateLines(report, raw, false);
}

TEST(LineAccount, EveryLineOfAMixedJob)
{
    using C = LineClass;
    using R = LineReason;
    struct Expected {
        int line;   // from 1
        C cls;
        R reason;
        const char* name;
    };
    const Expected table[] = {
        {1, C::Reported, R::JobSetup, ""},                 // project name and date printed
        {2, C::Read, R::AngleUnit, ""},                    // MO AU0: angles in degrees
        {3, C::Read, R::JobValues, ""},                    // software name, printed with the receiver
        {4, C::NotUsed, R::Note, ""},                      // --CRD: Alphanumeric
        {5, C::Reported, R::BaseStation, "0"},             // printed before the first point
        {6, C::Read, R::Heights, ""},                      // rover height as typed, for the LS below
        {7, C::Reported, R::AntennaHeight, ""},            // its line printed before the first point
        {8, C::Read, R::ObservationValues, ""},            // GPS: the observation
        {9, C::Reported, R::GnssPoint, "9000"},            // --GS read as the record
        {10, C::Read, R::PointNote, "9000"},               // GT: time
        {11, C::Read, R::PointNote, "9000"},               // Valid Readings: epochs
        {12, C::NotUsed, R::Note, ""},                     // Nor Min/Max: nothing the report reads
        {13, C::Read, R::PointNote, "9000"},               // HRMS Avg: RMS2D
        {14, C::NotUsed, R::Repeated, ""},                 // --DT: the job date again
        {15, C::NotUsed, R::NoteNotNeeded, "9000"},        // --TM: the time came from GT
        {16, C::Read, R::KnownPoint, "CP1"},
        {17, C::Read, R::KnownPoint, "CP2"},
        {18, C::Skipped, R::CommentedOut, ""},             // a superseded setup
        {19, C::Reported, R::Station, "CP1"},
        {20, C::Read, R::Heights, ""},
        {21, C::Reported, R::Backsight, "CP2"},
        {22, C::Reported, R::Backsight, "CP2"},            // BD: the backsight measurement
        {23, C::Read, R::BacksightCheck, "CP2"},           // --Calculated
        {24, C::Read, R::BacksightCheck, "CP2"},           // --Measured
        {25, C::Reported, R::Backsight, "CP2"},            // --Delta, shown beside our residuals
        {26, C::Reported, R::SideShot, "10"},
        {27, C::NotUsed, R::Note, ""},                     // stake-out note
        {28, C::NotUsed, R::NotShown, ""},                 // FD: face-right set
        {29, C::Skipped, R::Blank, ""},
        {30, C::NotUsed, R::Ignored, ""},                  // EE
    };
    TZidUduReport report;
    generateWithAccount(report, accountFixture("mixed.rw5"));
    const LineAccount& a = report.Lines;
    ASSERT_EQ(a.marks.size(), std::size(table));
    for (const Expected& e : table) {
        SCOPED_TRACE(e.line);
        const LineMark& m = a.marks[static_cast<size_t>(e.line - 1)];
        EXPECT_EQ(LineClassWord(m.cls), LineClassWord(e.cls));
        EXPECT_EQ(LineReasonText(m.reason), LineReasonText(e.reason));
        EXPECT_EQ(m.name >= 0 ? a.names[m.name] : QString(), QString::fromUtf8(e.name));
    }
    EXPECT_TRUE(a.marks[8].revived);    // --GS
    EXPECT_TRUE(a.marks[13].revived);   // --DT
    EXPECT_FALSE(a.marks[17].revived);  // --OC stays a comment

    const LineAccountCounts counts = CountLineAccount(LineAccountRows(report, {}));
    EXPECT_EQ(counts.total, 30);
    EXPECT_EQ(counts.count(C::Reported), 9);
    EXPECT_EQ(counts.count(C::Read), 12);
    EXPECT_EQ(counts.count(C::Skipped), 2);
    EXPECT_EQ(counts.count(C::NotUsed), 7);
}

// A point left out is not used, with the reason: deleted further down, or failing the filter.
// A base replaced before any point (unused bases skipped) is not used either.
TEST(LineAccount, PointsAndBasesLeftOut)
{
    TZidUduReport report;
    report.Context.Filter.maxRH = 0.02;
    generateWithAccount(report, {
        QStringLiteral("BP,PNA,LA52.000000000,LN21.000000000,EL100.0"),
        QStringLiteral("BP,PNB,LA52.100000000,LN21.100000000,EL100.0"),
        QStringLiteral("EP,TM10:00:00,LA52.0001,LN21.0001,HT101.0,RH0.010,RV0.020,GM10"),
        QStringLiteral("GS,PN1,N 5800000.0,E 7500000.0,EL100.0"),
        QStringLiteral("EP,TM10:01:00,LA52.0001,LN21.0001,HT101.0,RH0.030,RV0.020,GM10"),
        QStringLiteral("GS,PN2,N 5800001.0,E 7500001.0,EL100.0"),
        QStringLiteral("EP,TM10:02:00,LA52.0001,LN21.0001,HT101.0,RH0.010,RV0.020,GM10"),
        QStringLiteral("GS,PN3,N 5800002.0,E 7500002.0,EL100.0"),
        QStringLiteral("DP,PN3"),
    });
    const LineAccount& a = report.Lines;
    ASSERT_EQ(a.marks.size(), 9u);
    auto is = [&](int line, LineClass c, LineReason r) {
        SCOPED_TRACE(line);
        EXPECT_EQ(LineClassWord(a.marks[static_cast<size_t>(line - 1)].cls), LineClassWord(c));
        EXPECT_EQ(LineReasonText(a.marks[static_cast<size_t>(line - 1)].reason), LineReasonText(r));
    };
    is(1, LineClass::NotUsed, LineReason::BaseNotShown);
    is(2, LineClass::Reported, LineReason::BaseStation);
    is(4, LineClass::Reported, LineReason::GnssPoint);
    is(6, LineClass::NotUsed, LineReason::Filtered);
    is(8, LineClass::NotUsed, LineReason::DeletedPoint);
    is(9, LineClass::Read, LineReason::Deletion);
}

TEST(LineAccount, SummaryLineOption)
{
    const QStringList raw = accountFixture("mixed.rw5");
    {
        TZidUduReport report;
        const QStringList lines = setup_test::GenerateLines(report, raw, false);
        EXPECT_FALSE(report.Lines.active);
        EXPECT_TRUE(report.Lines.marks.empty());
        EXPECT_TRUE(lines.filter(QStringLiteral("zob. check")).isEmpty());
    }
    TZidUduReport report;
    report.Options.CheckBoxLineSummary = true;
    const QStringList lines = setup_test::GenerateLines(report, raw, false);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("Wczytano 30 wierszy, nieużyte: 7 (zob. check)"));
    EXPECT_EQ(lines[lines.size() - 2], QString());
}

// Without a "--Delta" note the controller's check is its measured minus calculated figures;
// both notes are then the values shown. Without any note the table is as it always was.
TEST(LineAccount, BacksightCheckFromCalculatedAndMeasured)
{
    const QStringList head = {
        QStringLiteral("MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0"),
        QStringLiteral("SP,PN1,N 5000.0000,E 2000.0000,EL100.0000,--STN"),
        QStringLiteral("SP,PN2,N 5030.0000,E 2040.0000,EL102.2927,--BS"),
        QStringLiteral("OC,OP1,N 5000.0000,E 2000.0000,EL100.0000,--STN"),
        QStringLiteral("LS,HI1.6000,HR1.3000"),
        QStringLiteral("BK,OP1,BP2,BS53.0748,BC10.0000"),
        QStringLiteral("BD,OP1,FP2,AR10.0000,ZE87.4321,SD50.042530,--BS"),
    };
    const QStringList notes = {
        QStringLiteral("--Calculated: AR0M-000'00\", HD50.000, Z102.293"),
        QStringLiteral("--Measured: AR0M-000'00\", HD50.0034, Z102.2886"),
    };
    auto backsightRows = [](const QStringList& lines) {
        const qsizetype at = lines.indexOf(QString::fromUtf8("Nawiązanie tachimetryczne"));
        return at < 0 ? QStringList() : lines.mid(at + 1, 2);
    };
    TZidUduReport report;
    report.Context.AccountLines = true;
    ExpectSameLines(backsightRows(setup_test::GenerateLines(report, head + notes, false)), Lines({
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion. rej.o.poz.  rej.o.pion.",
        // 50.0034 - 50.000 and 102.2886 - 102.293, in our decimals.
        "2            5030.000     2040.000     102.293  10.00000     87.43210     50.043       1.300    0.003  -0.004       0.003      -0.004 ",
    }));
    EXPECT_EQ(report.Lines.marks[7].cls, LineClass::Reported);
    EXPECT_EQ(report.Lines.marks[8].cls, LineClass::Reported);

    ExpectSameLines(backsightRows(setup_test::GenerateLines(head)), Lines({
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion.",
        "2            5030.000     2040.000     102.293  10.00000     87.43210     50.043       1.300    0.003 -0.004 ",
    }));
}

TEST(LineAccount, TextAndHtmlOutput)
{
    TZidUduReport report;
    generateWithAccount(report, {QStringLiteral("JB,NMjob,DT04-23-2025"),
                                 QStringLiteral("EP,TM10:00:00,LA52.0,LN21.0,HT101.0,RH0.010,RV0.020,GM10"),
                                 QStringLiteral("GS,PN<a&b>,N 5800000.0,E 7500000.0,EL100.0")});
    // Converted input: each line names the line of the original file it came from; a line of
    // the file that gave none is merged in at its place.
    LineAccountRow leftover;
    leftover.sourceLine = 3;
    leftover.cls = LineClass::NotUsed;
    leftover.kind = QStringLiteral("QTY");
    leftover.reason = QStringLiteral("not converted");
    const std::vector<LineAccountRow> rows = LineAccountRows(report, {2, 4, 4}, {leftover});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].sourceLine, 2);
    EXPECT_EQ(rows[1].sourceLine, 3);
    EXPECT_EQ(rows[2].kind, QStringLiteral("EP"));
    EXPECT_EQ(rows[3].kind, QStringLiteral("GS"));

    const QStringList text = LineAccountText(rows);
    EXPECT_EQ(text[0], QStringLiteral("    2  reported JB  job setup lines"));
    EXPECT_EQ(text[1], QStringLiteral("    3  not-used QTY not converted"));
    EXPECT_EQ(text[3], QStringLiteral("    4  reported GS  GNSS points table, point <a&b>"));
    EXPECT_TRUE(text.contains(QStringLiteral("  not-used  1")));
    EXPECT_TRUE(text.contains(QStringLiteral("  GS     1 reported")));

    const QString html = LineAccountHtml(rows, QStringLiteral("Line account of x<y>.rw5")).join(QLatin1Char('\n'));
    EXPECT_TRUE(html.contains(QStringLiteral("point &lt;a&amp;b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("x&lt;y&gt;.rw5")));
    EXPECT_FALSE(html.contains(QStringLiteral("<a&b>")));
}

} // namespace
} // namespace trelvio
