/*
 * Tests the averaging of repeated positions. GenerateAvCoordReport groups each point with later
 * points that lie within the radius of it, the seed. It replaces each group by one averaged point
 * and writes member and mean rows to MemoAC, and a titled copy of them to ReportSL. The fixture
 * resets the workflow and starts every test with averaging on, a 0.05 radius, heights in the
 * distance and an unweighted mean. Each test fills sppointlist and then calls
 * GenerateAvCoordReport, which rewrites the list in place, so a test that runs it twice must load
 * the points again.
 */
#include "common/workflow.h"
#include "report/report.h"

#include <gtest/gtest.h>

using namespace trelvio;

namespace {

// Builds a test point: with no height given it gets kNoValue, and mp 0.01, mh 0.02 and an empty
// code unless set, so unweighted means of mp and mh stay at those defaults.
tsppoint pt(const char* nr, double x, double y, double h = kNoValue, double mp = 0.01, double mh = 0.02,
            const char* kod = "")
{
    tsppoint p;
    p.nr = QString::fromUtf8(nr);
    p.kod = QString::fromUtf8(kod);
    p.x = x;
    p.y = y;
    p.h = h;
    p.mp = mp;
    p.mh = mh;
    return p;
}

struct AvFixture : ::testing::Test {
    TZidUduReport report;
    void SetUp() override
    {
        ResetWorkflow();
        report.Options.CheckBoxAvCoord = true;
        // The radius is text with a decimal comma, read as 0.05; the tests place points just
        // inside it (0.04) or just outside it (0.051).
        report.Options.ValEditACRadius = QStringLiteral("0,05");
        report.Options.CheckBoxAvCoordUseH = true;
        report.Options.CheckBoxAvCoordUseRMS = false;
    }
    // Lists point numbers in their current order, so a test can see which points survived
    // averaging and where they stand.
    QStringList names() const
    {
        QStringList n;
        for (const tsppoint& p : report.sppointlist)
            n << p.nr;
        return n;
    }
};

} // namespace

// B and C lie within r of the seed A but 1.5 r from each other: one group of three, measured
// from A. Every line checked by hand (XY = H = 3): mean y = 6000.005 / 3, mean h = 100.010.
TEST_F(AvFixture, GroupOfThreeMeasuredFromTheSeedTextStyle)
{
    report.ReportSL = {QStringLiteral("body")};
    report.sppointlist = {pt("A", 1000.0, 2000.0, 100.0, 0.01, 0.02, "k1"), pt("far", 1500.0, 2500.0, 90.0),
                          pt("B", 1000.0, 2000.04, 100.01), pt("C", 1000.0, 1999.965, 100.02)};
    report.GenerateAvCoordReport();

    // Residuals are member minus mean: A's y gives 2000.000 − 2000.00167 = −0.002 and its h gives
    // 100.000 − 100.010 = −0.010; o.poz. is the plane length of odch.x and odch.y, so B gives
    // 0.038.
    const QStringList expected{
        QString(),
        QStringLiteral("Nr           x            y            h        odch.x odch.y o.poz. odch.h"),
        QStringLiteral("A            1000.000     2000.000     100.000   0.000 -0.002  0.002 -0.010 "),
        QStringLiteral("B            1000.000     2000.040     100.010   0.000  0.038  0.038  0.000 "),
        QStringLiteral("C            1000.000     1999.965     100.020   0.000 -0.037  0.037  0.010 "),
        QStringLiteral("A            1000.000     2000.002     100.010   (punkt uśredniony)"),
    };
    EXPECT_EQ(report.MemoAC, expected);
    EXPECT_EQ(report.ReportSL, QStringList({QStringLiteral("body"), QString(),
                                            QStringLiteral("Wykaz uśrednionych współrzędnych płaskich i wysokości")})
                                   + expected);

    // The group becomes one point with the seed's name and code, in the seed's place, and the
    // point outside the group keeps its place after it.
    ASSERT_EQ(report.sppointlist.size(), 2u);
    const tsppoint& a = report.sppointlist[0];
    EXPECT_EQ(a.nr, QStringLiteral("A"));
    EXPECT_EQ(a.kod, QStringLiteral("k1"));
    EXPECT_DOUBLE_EQ(a.x, 1000.0);
    EXPECT_NEAR(a.y, 6000.005 / 3, 1e-9);
    EXPECT_NEAR(a.h, 100.01, 1e-9);
    EXPECT_NEAR(a.mp, 0.01, 1e-12);
    EXPECT_NEAR(a.mh, 0.02, 1e-12);
    EXPECT_EQ(report.sppointlist[1].nr, QStringLiteral("far"));
}

TEST_F(AvFixture, HtmlTableOfAGroup)
{
    report.HtmlMode = true;
    // The two points are 0.02 apart in plan and neither has a height, so the h cells are blank;
    // the name's angle brackets must come out escaped.
    report.sppointlist = {pt("P<1>", 10.0, 20.0), pt("Q", 10.0, 20.02)};
    report.GenerateAvCoordReport();
    // Six rows: the break, the header, two member rows, the mean row and the closing tag.
    ASSERT_EQ(report.MemoAC.size(), 6);
    EXPECT_EQ(report.MemoAC[0], QStringLiteral("<br/>"));
    EXPECT_EQ(report.MemoAC[1],
              QStringLiteral("<table border=\"1\" CellSpacing=\"0\"><tr><td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;&nbsp;&nbsp;</td>"
                             "<td>x</td><td>y</td><td>h</td><td>odch.x</td><td>odch.y</td><td>o.poz.</td><td>odch.h</td></tr>"));
    EXPECT_EQ(report.MemoAC[2], QStringLiteral("<tr><td>P&lt;1&gt;</td><td>10.000</td><td>20.000</td><td>&nbsp;</td>"
                                               "<td>0.000</td><td>-0.010</td><td>0.010</td><td>&nbsp;</td></tr>"));
    EXPECT_EQ(report.MemoAC[4], QStringLiteral("<tr><td>P&lt;1&gt;</td><td>10.000</td><td>20.010</td><td>&nbsp;</td>"
                                               "<td colspan=\"4\">(punkt uśredniony)</td></tr>"));
    EXPECT_EQ(report.MemoAC[5], QStringLiteral("</table>"));
    // The title goes in directly, without a line break after it.
    EXPECT_TRUE(report.ReportSL.contains(
        QStringLiteral(" <strong>Wykaz uśrednionych współrzędnych płaskich i wysokości</strong>")));
    // Nothing of the group had a height.
    ASSERT_EQ(report.sppointlist.size(), 1u);
    EXPECT_EQ(report.sppointlist[0].h, kNoValue);
    EXPECT_EQ(report.sppointlist[0].mh, 0.0);
}

TEST_F(AvFixture, NoRepeatsLeavesEverythingAlone)
{
    report.ReportSL = {QStringLiteral("body")};
    // B is 0.051 from A, just past the radius, and has the same height; C is far from both, so no
    // group forms and neither memo gets a title.
    report.sppointlist = {pt("A", 0, 0, 1), pt("B", 0, 0.051, 1), pt("C", 5, 5)};
    report.GenerateAvCoordReport();
    EXPECT_TRUE(report.MemoAC.isEmpty());
    EXPECT_EQ(report.ReportSL, QStringList{QStringLiteral("body")});
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(report.sppointlist[1].y, 0.051);
}

TEST_F(AvFixture, DistancesFromTheSeedAndOnlyLaterPositions)
{
    // B joins A; C is 0.08 from A (0.04 from B, which is gone) and stays alone.
    report.sppointlist = {pt("A", 0, 0), pt("B", 0, 0.04), pt("C", 0, 0.08)};
    report.GenerateAvCoordReport();
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    EXPECT_NEAR(report.sppointlist[0].y, 0.02, 1e-12);

    // A point before a seed is not taken by it; the earlier point seeds its own group.
    report.sppointlist = {pt("X", 0, 0.10), pt("A", 0, 0), pt("B", 0, 0.06)};
    // X at y 0.10 is the seed; A is 0.10 from it and stays out, while B is 0.04 from it and joins,
    // giving y (0.10 + 0.06) / 2 = 0.08. A is then left alone because B is already taken.
    report.GenerateAvCoordReport();
    EXPECT_EQ(names(), (QStringList{"X", "A"}));
    EXPECT_NEAR(report.sppointlist[0].y, 0.08, 1e-12);
    EXPECT_EQ(report.sppointlist[1].y, 0.0);
}

TEST_F(AvFixture, ZeroRadiusGroupsOnlyIdenticalPositions)
{
    // With radius 0 only a distance of exactly zero groups points: A and C merge and B, 0.001
    // away, does not.
    report.Options.ValEditACRadius = QStringLiteral("0");
    report.sppointlist = {pt("A", 5, 5, 1), pt("B", 5, 5.001, 1), pt("C", 5, 5, 1), pt("D", 5, 5, 1.001)};
    report.GenerateAvCoordReport();
    // D differs in height only: with heights in the search it is not identical.
    EXPECT_EQ(names(), (QStringList{"A", "B", "D"}));
}

TEST_F(AvFixture, HeightSwitch)
{
    const std::vector<tsppoint> pts{pt("A", 0, 0, 10.0), pt("B", 0, 0.03, 10.05)};
    report.sppointlist = pts;
    report.GenerateAvCoordReport();
    EXPECT_EQ(report.sppointlist.size(), 2u);   // space distance 0.058 > 0.05

    report.Options.CheckBoxAvCoordUseH = false;
    report.sppointlist = pts;
    report.GenerateAvCoordReport();
    ASSERT_EQ(report.sppointlist.size(), 1u);   // plane distance 0.03
    // Heights are still averaged when they are left out of the search: (10.0 + 10.05) / 2.
    EXPECT_NEAR(report.sppointlist[0].h, 10.025, 1e-9);

    // With the switch on, a member without height is tested in plan and adds no height.
    report.Options.CheckBoxAvCoordUseH = true;
    // B has no height and joins A on its 0.03 plane distance. C is 0.01 away in plan but 0.2 away
    // in height, so it stays apart; the mean takes y (0 + 0.03) / 2 and A's height alone.
    report.sppointlist = {pt("A", 0, 0, 10.0), pt("B", 0, 0.03), pt("C", 0, 0.01, 10.2)};
    report.GenerateAvCoordReport();
    ASSERT_EQ(report.sppointlist.size(), 2u);
    EXPECT_EQ(report.sppointlist[0].h, 10.0);
    EXPECT_NEAR(report.sppointlist[0].y, 0.015, 1e-12);
}

TEST_F(AvFixture, WeightedAgainstUnweightedMean)
{
    const std::vector<tsppoint> pts{pt("A", 100.00, 0, 50.0, 0.01, 0.01), pt("B", 100.03, 0, 50.03, 0.02, 0.02)};
    report.Options.CheckBoxAvCoordUseH = false;
    report.sppointlist = pts;
    report.GenerateAvCoordReport();
    ASSERT_EQ(report.sppointlist.size(), 1u);
    EXPECT_NEAR(report.sppointlist[0].x, 100.015, 1e-9);
    EXPECT_NEAR(report.sppointlist[0].h, 50.015, 1e-9);
    EXPECT_NEAR(report.sppointlist[0].mp, 0.015, 1e-12);

    // With the RMS switch the weights are 1/mp²: 10000 and 2500. That gives x = 100 + 0.03 · 2500
    // / 12500 = 100.006, and h is worked the same way with mh.
    report.Options.CheckBoxAvCoordUseRMS = true;
    report.sppointlist = pts;
    report.GenerateAvCoordReport();
    ASSERT_EQ(report.sppointlist.size(), 1u);
    EXPECT_NEAR(report.sppointlist[0].x, 100.006, 1e-9);
    EXPECT_NEAR(report.sppointlist[0].h, 50.006, 1e-9);
    // (1/0.01 + 1/0.02) / (1/0.01² + 1/0.02²) = 150 / 12500
    EXPECT_NEAR(report.sppointlist[0].mp, 0.012, 1e-12);
    EXPECT_NEAR(report.sppointlist[0].mh, 0.012, 1e-12);
    // The last memo row is the mean row, printed with the weighted coordinate.
    EXPECT_TRUE(report.MemoAC.last().startsWith(QStringLiteral("A            100.006")));
}
