#include "setup_helpers.h"

#include "common/datetime.h"
#include "report/body_state.h"
#include "report/calibration.h"
#include "report/report.h"

#include <gtest/gtest.h>

namespace trelvio {
namespace {

using setup_test::ExpectSameLines;
using setup_test::FixtureLines;
using setup_test::GenerateLines;
using setup_test::Lines;

// Geographic columns only, so the tables do not depend on the geocentric conversion.
void GeographicColumns(TZidUduReport& report)
{
    report.Options.RadioButtonCoGeo = true;
    report.Options.RadioButtonCoCarD = false;
    report.Options.RadioButtonCoCar = false;
}

TEST(CalibrationReport, GoldenTextAndHtml)
{
    const QStringList raw = FixtureLines("calibration.rw5");
    for (bool html : {false, true}) {
        SCOPED_TRACE(html ? "html" : "text");
        TZidUduReport report;
        GeographicColumns(report);
        ExpectSameLines(GenerateLines(report, raw, html), FixtureLines(html ? "calibration.html" : "calibration.txt"));
        EXPECT_TRUE(report.MemoCP.isEmpty());
    }
}

TEST(CalibrationReport, PositionColumnsFollowTheDatumFlag)
{
    const QStringList point = Lines({"CT,PN101,DM4", "EP,PN101,LA52.1530000000,LN21.0030000000,HT150.1234,GM4,TM10:15:30",
                                     "RP,PN101,N 1,E 2,EL3"});
    // Default options, WGS 84 datum: geocentric X, Y, Z of the observed position (GRS 80).
    QStringList lines = GenerateLines(point);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].left(68), QStringLiteral("Nr           Czas     Tryb   X            Y            Z            "));
    EXPECT_EQ(lines[2].mid(29, 39), QStringLiteral("3652300.069  1402596.155  5020567.939  "));
    // After a real datum transformation the same point shows B, L, H.
    lines = GenerateLines(QStringList{QStringLiteral("DT,DA513")} + point);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("Nr           Czas     Tryb   B           L           H ")))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last().mid(29, 31), QStringLiteral("52.2583333  21.0083333  150.123"));
}

TEST(CalibrationReport, SummaryRestartsAtACtNotFollowingAnRp)
{
    // No observation: only summary rows. The first summary is dropped by the CT after a comment.
    TZidUduReport report;
    const QStringList lines = GenerateLines(report, Lines({"CT,PNA,DM4,RH0.01", "RP,PNA,N 1,E 2,EL3", "--note",
                                                           "CT,PNB,DM2,RH0.02", "RP,PNB,N 4,E 5,EL6", "VA,GNg.ggf"}),
                                            false);
    ExpectSameLines(lines, Lines({"Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami",
                                  "Nr           Typ  x            y            h        o.poz.  o.pion.",
                                  "B            1D   4.000        5.000        6.000    0.020   ",
                                  "", "Wyrównanie pionowe", " Plik geoidy: g.ggf"}));
    // Without a following HA or VA the summary is never printed.
    const QStringList unflushed = GenerateLines(Lines({"CT,PNA,DM4", "RP,PNA,N 1,E 2,EL3"}));
    EXPECT_TRUE(unflushed.isEmpty()) << unflushed.join('\n').toStdString();
}

TEST(CalibrationReport, ObservationValuesComeFromThePointsOwnRecords)
{
    // Point B has no GQ of its own: the quality line of point A above its CT is not used.
    TZidUduReport report;
    GeographicColumns(report);
    const QStringList lines = GenerateLines(
        report,
        Lines({"CT,PNA,DM4", "EP,PNA,LA52.1000,LN21.1000,HT100,RH0.01,RV0.02,GM4,TM10:00:00", "GQ,PNA,PD2.0,SV20,NE7",
               "RP,PNA,N 1,E 2,EL3", "CT,PNB,DM4", "EP,PNB,LA52.2000,LN21.2000,HT101,RH0.03,RV0.04,GM4,TM10:05:00",
               "RP,PNB,N 4,E 5,EL6",
               // PDOP from HDOP and VDOP when the quality line has none.
               "CT,PNC,DM4", "EP,PNC,LA52.3000,LN21.3000,HT102,RH0.05,RV0.06,GM4,DH0.8,DV1.2,TM10:10:00",
               "GQ,PNC,SV9", "RP,PNC,N 7,E 8,EL9"}),
        false);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], QStringLiteral("A            10:00:00 Fix    52.1666667  21.1666667  100.000  7   20  2.0  "
                                       "0.010  0.020  "));
    EXPECT_EQ(lines[3], QStringLiteral("B            10:05:00 Fix    52.3333333  21.3333333  101.000  1            "
                                       "0.030  0.040  "));
    EXPECT_EQ(lines[4], QStringLiteral("C            10:10:00 Fix    52.5000000  21.5000000  102.000  1   9   1.4  "
                                       "0.050  0.060  "));
}

// The read-back reaches the first line after the CT, where the point's EP stands. Its TM is
// the controller's local time; the GQ below gives GPS time (no leap seconds applied: 18 s ahead
// in 2018), so the row shows the EP's time only when that first line is read back last.
TEST(CalibrationReport, ReadBackReachesTheFirstLineAfterTheCt)
{
    SetUtcBiasOverride(-120);   // Central European summer time
    TZidUduReport report;
    GeographicColumns(report);
    const QStringList lines = GenerateLines(
        report,
        Lines({"CT,PN101,DM4,RH0.0123,RV-0.0046",
               "EP,PN101,LA52.1530000000,LN21.0030000000,HT150.1234,RH0.010,RV0.015,GM4,DH0.8,DV1.2,TM12:15:30",
               "GQ,PN101,PD1.6,SV18,NE10,WE2000,ES36948", "RP,PN101,N 5790000.000,E 7500000.000,EL110.500"}),
        false);
    ResetUtcBiasOverride();
    // Week 2000 begins on 6 May 2018; 36948 s is 10:15:48, 12:15:48 in local time.
    ExpectSameLines(lines, Lines({"Data: 06-05-2018", "", "Pomiar punktów dostosowania",
                                  "Nr           Czas     Tryb   B           L           H        E   Sat PDOP Rms2D  Rms1D  ",
                                  "101          12:15:30 Fix    52.2583333  21.0083333  150.123  10  18  1.6  0.010  0.015  "}));
}

TEST(CalibrationReport, DimensionAndResidualCells)
{
    struct Case { const char* dm; const char* text; };
    for (const Case& c : {Case{"1", "0D"}, Case{"2", "1D"}, Case{"3", "2D"}, Case{"4", "3D"}, Case{"5", "3D"},
                          Case{"0", ""}, Case{"6", ""}, Case{"", ""}, Case{"x", ""}})
        EXPECT_EQ(CalibrationDimension(QLatin1String(c.dm)).toStdString(), c.text) << c.dm;

    TZidUduReport report;
    BodyState state;
    WalkPosition pos;
    pos.line = QStringLiteral("CT,PNX,DM5,RH0.0004,RV1e9");
    HandleCT(report, state, pos);
    EXPECT_EQ(state.calibration.vResidual, QString());
    pos.line = QStringLiteral("RP,PNX,N 1,E 2");
    HandleRP(report, state, pos);
    ASSERT_EQ(report.MemoCP.size(), 3);
    EXPECT_EQ(report.MemoCP[2], QStringLiteral("X            3D   1.000        2.000                 0.000   "));
    // The dimension belongs to one RP only.
    HandleRP(report, state, pos);
    EXPECT_EQ(report.MemoCP[3].mid(13, 5), QStringLiteral("     "));
}

TEST(AdjustedCoordinates, UpdateTheFirstPointOfTheName)
{
    TZidUduReport report;
    BodyState state;
    report.sppointlist = {{QStringLiteral("7"), QStringLiteral("old"), 1, 2, 3, 0.01, 0.02},
                          {QStringLiteral("8"), QString(), 4, 5, kNoValue, 0.03, 0.04},
                          {QStringLiteral("7"), QStringLiteral("again"), 6, 7, 8, 0.05, 0.06}};
    WalkPosition pos;
    pos.line = QStringLiteral("AP,PN7,N 100.5,E 200.25,EL10,--new");
    HandleGR(report, state, pos);
    const tsppoint& first = report.sppointlist[0];
    EXPECT_EQ(first.kod, QStringLiteral("new"));
    EXPECT_DOUBLE_EQ(first.x, 100.5);
    EXPECT_DOUBLE_EQ(first.y, 200.25);
    EXPECT_DOUBLE_EQ(first.h, 10);
    EXPECT_DOUBLE_EQ(first.mp, 0.01);
    EXPECT_DOUBLE_EQ(first.mh, 0.02);
    EXPECT_EQ(report.sppointlist[2].kod, QStringLiteral("again"));
    EXPECT_DOUBLE_EQ(report.sppointlist[2].x, 6);

    // Points measured after the first adjusted record are found too; unknown names change nothing.
    report.sppointlist.push_back({QStringLiteral("9"), QString(), 0, 0, 0, 0, 0});
    pos.line = QStringLiteral("GR,PN9,N 1,E 2,EL3");
    HandleGR(report, state, pos);
    EXPECT_DOUBLE_EQ(report.sppointlist[3].x, 1);
    pos.line = QStringLiteral("GR,PN10,N 1,E 2,EL3");
    HandleGR(report, state, pos);
    EXPECT_EQ(report.sppointlist.size(), 4u);
    // One header for a run of adjusted records.
    EXPECT_EQ(report.ReportSL.count(QStringLiteral("Wyrównane współrzędne punktów")), 1);
    EXPECT_EQ(report.ReportSL.size(), 2 + 3);
}

} // namespace
} // namespace trelvio
