// Total-station geometry on records in the order controllers write them: OC, then its LS,
// then BK with notes before the backsight measurement, then the shots.

#include "export/points_export.h"
#include "report/report.h"
#include "report/total_station.h"
#include "setup_helpers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

using setup_test::ExpectSameLines;
using setup_test::Lines;

QStringList generate(TZidUduReport& report, const QStringList& raw)
{
    return setup_test::GenerateLines(report, raw, false);
}

QStringList generate(const QStringList& raw) { return setup_test::GenerateLines(raw); }

QStringList tsFixture(const char* name)
{
    QStringList lines;
    EXPECT_TRUE(ReadTextLines(QStringLiteral(TRELVIO_TEST_DATA "/report/ts/") + QLatin1String(name), lines)) << name;
    return lines;
}

QStringList fromBlock(const QStringList& lines, const char* title)
{
    const qsizetype at = lines.indexOf(QString::fromUtf8(title));
    return at < 0 ? QStringList() : lines.mid(at);
}

const tsppoint* lastPoint(const TZidUduReport& report, const char* nr)
{
    for (auto it = report.sppointlist.crbegin(); it != report.sppointlist.crend(); ++it) {
        if (it->nr == QLatin1String(nr))
            return &*it;
    }
    return nullptr;
}

void expectPoint(const TZidUduReport& report, const char* nr, double x, double y, double h)
{
    const tsppoint* p = lastPoint(report, nr);
    ASSERT_NE(p, nullptr) << nr;
    EXPECT_NEAR(p->x, x, 1e-6) << nr;
    EXPECT_NEAR(p->y, y, 1e-6) << nr;
    if (h == kNoValue)
        EXPECT_EQ(p->h, kNoValue) << nr;
    else
        EXPECT_NEAR(p->h, h, 1e-6) << nr;
}

// Degree angles (MO AU0), the setup's heights from the LS after the OC, the backsight found
// past date notes, a commented-out measurement and a rod change, commented-out setup, shot
// and rod records left alone. Station 1 (5000, 2000, 100), HI 1.6; backsight 2 at
// (5030, 2040, 102.2927): azimuth 53°07'48.37", distance 50.000. Reference values: python3
// by hand (DDD.MMSS to degrees, hd = SD sin ZE, dh = SD cos ZE): backsight hd 50.0030003,
// dh 1.9887605 with rod 1.3 -> residuals +0.003, -0.004 (the fixture's own "--Delta" note).
TEST(StationGeometry, DegreeSetupInFieldOrder)
{
    TZidUduReport report;
    ExpectSameLines(fromBlock(generate(report, tsFixture("degrees.rw5")), "Stanowisko tachimetryczne"), Lines({
        "Stanowisko tachimetryczne",
        "Nr           x            y            h        Wys. instrumentu",
        "1            5000.000     2000.000     100.000  1.600",
        "",
        "Nawiązanie tachimetryczne",
        // The controller's own check (its "--Delta" note) stands beside our residuals.
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion. rej.o.poz.  rej.o.pion.",
        "2            5030.000     2040.000     102.293  10.00000     87.43210     50.043       1.300    0.003  -0.004       0.003      -0.004 ",
        "",
        "Pomiary tachimetryczne",
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  Kod",
        "10           4983.896     2011.860     100.300  100.30000    90.00000     20.000       1.300   a",
        "11           4990.765     1987.570     99.621   190.15300    92.30450     15.500       1.300   b",
    }));
    ASSERT_EQ(report.sppointlist.size(), 2u);
    expectPoint(report, "10", 4983.895890804993, 2011.859918508796, 100.3);
    expectPoint(report, "11", 4990.764889478864, 1987.570155183525, 99.62052115503886);
}

// The MO record's AU field decides the unit of AR, ZE, BC and BS. One shot of AR 100.0000,
// ZE 100.0000, SD 10 from (0, 0, 0), HI and rod 0, oriented by BS 0 - BC 0.
// Degrees: hd = 10 sin 100° = 9.848078, x = hd cos 100° = -1.710101, y = hd sin 100° =
// 9.698463, h = 10 cos 100° = -1.736482. Grads: 100 g = 90°: (0, 10, 0).
TEST(StationGeometry, AngleUnitFromTheMoRecord)
{
    struct Case {
        const char* mo;
        double x, y, h;
    };
    const Case cases[] = {
        {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0", -1.7101007166, 9.6984631039, -1.7364817767},
        {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU1", 0, 10, 0},
        {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU2", 0, 10, 0},
        {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0", 0, 10, 0},
        {"--MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0", 0, 10, 0},   // commented out
        {"--no MO record", 0, 10, 0},
    };
    for (const Case& c : cases) {
        TZidUduReport report;
        generate(report, {QString::fromLatin1(c.mo), QStringLiteral("OC,OP1,N 0.0000,E 0.0000,EL0.0000"),
                               QStringLiteral("LS,HI0.0000,HR0.0000"), QStringLiteral("BK,OP1,BP9,BS0.0000,BC0.0000"),
                               QStringLiteral("SS,OP1,FP5,AR100.0000,ZE100.0000,SD10.0000,--x")});
        SCOPED_TRACE(c.mo);
        expectPoint(report, "5", c.x, c.y, c.h);
    }
}

// Which line is the backsight measurement, and the rod height in force at it. Station
// (1000, 1000, 100), HI 1.5, rod 2.0; backsight 200 at (1100, 1000, 99.49). A measurement of
// SD 100.004 at ZE 100 g gives o.poz. 0.004 and o.pion. 0 - rod - (99.49 - 101.5).
TEST(StationGeometry, BacksightMeasurementIsTheShotToTheBacksightPoint)
{
    const QString known = QStringLiteral("2            1100.000     1000.000     99.490   ");
    const char* const hdrResiduals =
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion.";
    const char* const hdrPlain = "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  ";
    struct Case {
        const char* what;
        QStringList after;   // lines after the BK
        const char* header;
        const char* row;     // after the backsight point's coordinates
    };
    const Case cases[] = {
        {"BD behind date notes", {"--DT04-23-2025", "--TM20:44:00", "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrResiduals, "0.00000      100.00000    100.004      2.000    0.004  0.010 "},
        {"a BD whatever its FP", {"BD,OP1,AR0.0000,ZE100.0000,SD100.0040"},
         hdrResiduals, "0.00000      100.00000    100.004      2.000    0.004  0.010 "},
        {"rod changed before the measurement", {"LS,HI1.5000,HR1.5000", "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrResiduals, "0.00000      100.00000    100.004      1.500    0.004  0.510 "},
        {"GNSS antenna height is not the rod", {"LS,HR1.0000", "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrResiduals, "0.00000      100.00000    100.004      2.000    0.004  0.010 "},
        {"shots to other points skipped", {"SS,OP1,FP7,AR50.0000,ZE100.0000,SD12.0000", "BR,OP1,FP8,AR0.0000,ZE99.0000,SD3.0000",
                                           "SS,OP1,FP2,AR0.0000,ZE100.0000,SD99.9980"},
         hdrResiduals, "0.00000      100.00000    99.998       2.000   -0.002  0.010 "},
        {"BR to the backsight point", {"BR,OP1,FP2,AR200.0000,ZE300.0000,SD100.0010"},
         hdrResiduals, "0.00000      300.00000    100.001      2.000    0.001  0.010 "},
        {"commented-out measurement is a note", {"--BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrPlain, "0.00000                                2.000   "},
        {"only a date note before the next setup", {"--DT04-23-2025", "OC,OP3,N 0.0000,E 0.0000,EL0.0000",
                                                    "BD,OP3,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrPlain, "0.00000                                2.000   "},
        {"not past the next backsight", {"BK,OP1,BP2,BC0.0000", "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.0040"},
         hdrPlain, "0.00000                                2.000   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList raw = {QStringLiteral("SP,PN2,N 1100.0000,E 1000.0000,EL99.4900"),
                           QStringLiteral("OC,OP1,N 1000.0000,E 1000.0000,EL100.0000"),
                           QStringLiteral("LS,HI1.5000,HR2.0000"), QStringLiteral("BK,OP1,BP2,BC0.0000")};
        raw += c.after;
        const QStringList out = fromBlock(generate(raw), "Nawiązanie tachimetryczne");
        ASSERT_GE(out.size(), 3);
        EXPECT_EQ(out[1], QString::fromUtf8(c.header));
        EXPECT_EQ(out[2], known + QString::fromUtf8(c.row));
    }
}

// Backsight points from the job itself: a GNSS point, then a side shot of the first setup
// as the second setup's backsight; the second setup's heights come from the LS after its OC
// and a note (the LS before the first OC is superseded by the one after it).
// Station 30 (1000, 1010, 99.5), HI 1.7, rod 1.2, backsight 31 (1050, 1000):
// azimuth atan2(-10, 50); shot 40 at AR 100 g, SD 10 -> (1001.9611614, 1019.8058068), h 100.0
// (python3 by hand); backsight SD sqrt(50² + 10²) = 50.990195 -> o.poz. 0.000, o.pion. 0.500.
TEST(StationGeometry, BacksightPointsMeasuredEarlierInTheJob)
{
    TZidUduReport report;
    const QStringList out = generate(report, tsFixture("mixed.rw5"));
    ExpectSameLines(fromBlock(out, "Stanowisko tachimetryczne").mid(0, 7), Lines({
        "Stanowisko tachimetryczne",
        "Nr           x            y            h        Wys. instrumentu",
        "100          1000.000     1000.000     100.000  1.500",
        "",
        "Nawiązanie tachimetryczne",
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion.",
        "20           1100.000     1000.000     99.490   0.00000      100.00000    100.004      2.000    0.004  0.010 ",
    }));
    const qsizetype second = out.lastIndexOf(QStringLiteral("Stanowisko tachimetryczne"));
    ASSERT_GT(second, 0);
    ExpectSameLines(out.mid(second), Lines({
        "Stanowisko tachimetryczne",
        "Nr           x            y            h        Wys. instrumentu",
        "30           1000.000     1010.000     99.500   1.700",
        "",
        "Nawiązanie tachimetryczne",
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  o.poz. o.pion.",
        "31           1050.000     1000.000     99.500   0.00000      100.00000    50.990       1.200    0.000  0.500 ",
        "",
        "Pomiary tachimetryczne",
        "Nr           x            y            h        Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  Kod",
        "31           1050.000     1000.000     100.000  0.00000      100.00000    50.990       1.200   peg",
        "40           1001.961     1019.806     100.000  100.00000    100.00000    10.000       1.200   kerb",
    }));
    expectPoint(report, "30", 1000, 1010, 99.5);
    expectPoint(report, "40", 1001.9611613513819, 1019.8058067569092, 100.0);
}

// A total-station-only job whose backsight is known only by its keyed azimuth: oriented by
// BS - BC, its shots reach the coordinate list and the export. Station (500, 500, 10), HI 1.5,
// rod 1.5; BS 100 g, BC 50 g: orientation 50 g. Shot AR 50 g, ZE 100 g, SD 20 -> azimuth
// 100 g: (500, 520, 10).
TEST(StationGeometry, TotalStationOnlyJobOrientedByBacksightAzimuth)
{
    const QStringList raw = {
        QStringLiteral("JB,NMtsonly,DT04-23-2025,TM08:00:00"),
        QStringLiteral("OC,OP1,N 500.0000,E 500.0000,EL10.0000"),
        QStringLiteral("LS,HI1.5000,HR1.5000"),
        QStringLiteral("BK,OP1,BP2,BS100.0000,BC50.0000"),
        QStringLiteral("SS,OP1,FP2,AR50.0000,ZE100.0000,SD40.0000,--bs"),
        QStringLiteral("SS,OP1,FP3,AR50.0000,ZE100.0000,SD20.0000,--pole"),
    };
    TZidUduReport report;
    report.Options.CheckBoxPtLstRMS = false;
    report.MemoReportTemplate = {QStringLiteral("$WYKAZ_WSP")};
    ExpectSameLines(generate(report, raw), Lines({
        "",
        "Nr           x            y            h        Kod",
        "2            500.000      540.000      10.000   bs",
        "3            500.000      520.000      10.000   pole",
    }));
    const QStringList exported = MeasuredPointLines(report.sppointlist, 2, 3, 3);
    ASSERT_EQ(exported.size(), 2);
    EXPECT_TRUE(exported[1].startsWith(QLatin1String("3 500.000 520.000 10.000"))) << exported[1].toStdString();

    // The BK table shows no coordinates and no residuals for the unknown backsight point.
    const QStringList body = fromBlock(generate(raw), "Nawiązanie tachimetryczne");
    ASSERT_GE(body.size(), 3);
    EXPECT_EQ(body[1], QStringLiteral("Nr           Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  "));
    EXPECT_EQ(body[2], QStringLiteral("2            50.00000     100.00000    40.000       1.500   "));
}

TEST(StationGeometry, CommentedOutStationRecordsStayComments)
{
    struct Case {
        const char* line;
        bool staysComment;
    };
    const Case cases[] = {
        {"--OC,OP1,N 0,E 0,EL0", true}, {"--LS,HI1.5,HR2.0", true}, {"--BK,OP1,BP2,BC0", true},
        {"--BD,OP1,FP2,ZE90,SD5", true}, {"--BR,OP1,FP2,ZE90,SD5", true}, {"--FD,OP1,FP2,ZE90,SD5", true},
        {"--FR,OP1,FP2,ZE90,SD5", true}, {"--SS,OP1,FP2,AR0,ZE90,SD5", true}, {"--SP,PN2,N 0,E 0,EL0", true},
        {"--JB,NMold,DT01-01-2020", true}, {"--MO,AD0,AU0", true},
        {"--GS,PN2,N 0,E 0,EL0", false}, {"--GT,PN2,EW2000,ET0", false}, {"--EP,PN2,LA0", false},
        {"--DT04-23-2025", false}, {"SS,OP1,FP2", false}, {"--Note, with a comma", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaysCommentedOut(QString::fromLatin1(c.line)), c.staysComment) << c.line;

    // A traverse with a direction set: the commented-out set lines add no shots and leave the
    // catalogue point where the live record put it.
    TZidUduReport report;
    generate(report, {QStringLiteral("SP,PN2,N 100.0000,E 0.0000,EL0.0000"),
                           QStringLiteral("--SP,PN2,N 107.0000,E 3.0000,EL0.0000"),
                           QStringLiteral("OC,OP1,N 0.0000,E 0.0000,EL0.0000"),
                           QStringLiteral("LS,HI0.0000,HR0.0000"),
                           QStringLiteral("BK,OP1,BP2,BC0.0000"),
                           QStringLiteral("SS,OP1,FP5,AR100.0000,ZE100.0000,SD10.0000"),
                           QStringLiteral("--SS,OP1,FP5,AR100.0010,ZE100.0000,SD10.0010"),
                           QStringLiteral("--SS,OP1,FP5,AR100.0005,ZE100.0000,SD10.0005")});
    ASSERT_EQ(report.sppointlist.size(), 1u);
    expectPoint(report, "5", 0, 10, 0);
    EXPECT_EQ(report.StoredPointsTable.Count(), 1);
}

// Side shots follow the rod, GNSS points follow the rover antenna.
TEST(StationGeometry, NoHeightStatesOfRodAndAntenna)
{
    const QStringList setup = {QStringLiteral("OC,OP1,N 0.0000,E 0.0000,EL10.0000"),
                               QStringLiteral("LS,HI1.0000,HR1.0000"), QStringLiteral("BK,OP1,BP9,BS0.0000,BC0.0000")};
    {
        // Antenna 99 stays in force across a side shot with a real rod.
        QStringList raw = {QStringLiteral("AH,DCROVER,MA99.0000"), QStringLiteral("GS,PN1,N 5.0000,E 5.0000,EL7.0000")};
        raw += setup;
        raw += {QStringLiteral("SS,OP1,FP2,AR0.0000,ZE100.0000,SD5.0000"),
                QStringLiteral("GS,PN3,N 6.0000,E 6.0000,EL8.0000")};
        TZidUduReport report;
        generate(report, raw);
        expectPoint(report, "1", 5, 5, kNoValue);
        expectPoint(report, "2", 5, 0, 10);
        expectPoint(report, "3", 6, 6, kNoValue);
    }
    {
        // A rod of 99 leaves the next GNSS point its height.
        QStringList raw = {QStringLiteral("AH,DCROVER,MA2.0000")};
        raw += setup;
        raw += {QStringLiteral("LS,HI1.0000,HR99.0000"), QStringLiteral("SS,OP1,FP2,AR0.0000,ZE100.0000,SD5.0000"),
                QStringLiteral("GS,PN3,N 6.0000,E 6.0000,EL8.0000")};
        TZidUduReport report;
        const QStringList out = generate(report, raw);
        expectPoint(report, "2", 5, 0, kNoValue);
        expectPoint(report, "3", 6, 6, 8);
        EXPECT_TRUE(out.contains(QStringLiteral(
            "2            5.000        0.000                 0.00000      100.00000    5.000                ")))
            << out.join(QLatin1Char('\n')).toStdString();
    }
}

// A GNSS backsight point measured without antenna height: its coordinates orient the
// station and give o.poz.; its height cell and o.pion. stay empty.
TEST(StationGeometry, BacksightPointWithoutHeight)
{
    const QStringList body = fromBlock(generate({QStringLiteral("AH,DCROVER,MA99.0000"),
                                                 QStringLiteral("GS,PN20,N 1100.0000,E 1000.0000,EL99.4900"),
                                                 QStringLiteral("OC,OP1,N 1000.0000,E 1000.0000,EL100.0000"),
                                                 QStringLiteral("LS,HI1.5000,HR2.0000"),
                                                 QStringLiteral("BK,OP1,BP20,BC0.0000"),
                                                 QStringLiteral("BD,OP1,FP20,AR0.0000,ZE100.0000,SD100.0040")}),
                                       "Nawiązanie tachimetryczne");
    ASSERT_GE(body.size(), 3);
    EXPECT_EQ(body[2], QStringLiteral("20           1100.000     1000.000              0.00000      100.00000    100.004      "
                                      "2.000    0.004        "));
}

// A DE names the GS after it that carries no PN: PN + the control-point suffix.
TEST(StationGeometry, DeNamesTheFollowingUnnamedGnssPoint)
{
    TZidUduReport report;
    report.Options.EditCtrlPtSuffix = QStringLiteral("k");
    generate(report, {QStringLiteral("DE,PN12,N 100.0000,E 200.0000,EL10.0000"),
                           QStringLiteral("EP,TM10:00:00,RH0.010,RV0.020"),
                           QStringLiteral("GS,N 100.0100,E 200.0200,EL10.0300,--chk"),
                           QStringLiteral("GS,N 101.0000,E 201.0000,EL11.0000,--next"),
                           QStringLiteral("DE,PN13,N 0.0000,E 0.0000,EL0.0000"),
                           QStringLiteral("GS,PN14,N 1.0000,E 2.0000,EL3.0000")});
    ASSERT_EQ(report.sppointlist.size(), 3u);
    EXPECT_EQ(report.sppointlist[0].nr, QStringLiteral("12k"));
    EXPECT_NEAR(report.sppointlist[0].x, 100.01, 1e-9);
    EXPECT_EQ(report.sppointlist[1].nr, QString());   // the name serves one point only
    EXPECT_EQ(report.sppointlist[2].nr, QStringLiteral("14"));
    EXPECT_TRUE(report.StoredPointsTable.NrExists(QStringLiteral("12")));
}

} // namespace
} // namespace trelvio
