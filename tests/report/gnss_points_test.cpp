/*
 * Tests the GNSS point section that a report builds from raw survey records. The GnssReportTest
 * fixture runs raw lines or a fixture file through the report and returns its lines. Against these
 * the tests check golden files, row cells, the quality lines in MemoQuality, the point list, the
 * vector and base collections, and UTC/local time conversion. Rows are looked up by point name, or
 * read by header position with cellUnder where cells may be empty. Zone-dependent tests set a UTC
 * bias override, or in ZoneTimes the TZ variable, and put it back afterwards.
 */
#include "gnss_report_fixture.h"

#include "report/body_state.h"
#include "report/gnss_points.h"

#include <QRegularExpression>

#include <cstdlib>
#include <ctime>

using namespace trelvio;
using trelvio::testing::GnssReportTest;

namespace {

// Adds lookups of a point's row by name to the shared fixture.
struct GnssPoints : GnssReportTest {
    // Quality line of a point: name, PDOP, RMS2D, RMS1D, satellites, report line count.
    QStringList quality(int i) const { return report.MemoQuality.value(i).split(QLatin1Char(' ')); }
    // Index of the row of point name in the text report, or -1.
    static int rowIndex(const QStringList& lines, const QString& name)
    {
        // The name must be followed by a blank, so "1" doesn't find the row of "10"; the first
        // match wins.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(name + QLatin1Char(' ')))
                return i;
        return -1;
    }
    // The row of point name in the text report.
    QStringList row(const QStringList& lines, const QString& name) const
    {
        // Uses the same match as rowIndex; an absent name gives an empty list, which fails any
        // comparison with expected cells.
        for (const QString& l : lines)
            if (l.startsWith(name + QLatin1Char(' ')))
                return cells(l);
        return {};
    }
};

// Options that keep rows short: no WGS columns, no code.
void plainColumns(TZidUduReport& r)
{
    r.Options.CheckBoxDisplayWGS = false;
    r.Options.CheckBoxCode = false;
}

} // namespace

TEST_F(GnssPoints, GoldenTextReport)
{
    expectGolden(run(fixture(QStringLiteral("survce_points.rw5"))), QStringLiteral("survce_points.txt"));
}

// The point code "kerb & <gate>" may reach the HTML only in escaped form.
TEST_F(GnssPoints, GoldenHtmlReportEscapesRawText)
{
    const QStringList html = run(fixture(QStringLiteral("survce_points.rw5")), true);
    expectGolden(html, QStringLiteral("survce_points.html"));
    EXPECT_EQ(find(html, QStringLiteral("<gate>")), -1);
}

TEST_F(GnssPoints, SideCollectionsOfReportedPoints)
{
    const QStringList lines = run(fixture(QStringLiteral("survce_points.rw5")));
    ASSERT_EQ(report.sppointlist.size(), 2u);
    const tsppoint& p = report.sppointlist[1];
    EXPECT_EQ(p.nr, QStringLiteral("102"));
    EXPECT_EQ(p.kod, QStringLiteral("kerb & <gate>"));
    EXPECT_DOUBLE_EQ(p.x, 5780125.0);
    EXPECT_DOUBLE_EQ(p.y, 7500458.0);
    EXPECT_DOUBLE_EQ(p.h, 86.5);
    EXPECT_DOUBLE_EQ(p.mp, 0.01);
    EXPECT_DOUBLE_EQ(p.mh, 0.015);
    // RMS2D from RN/RE keeps 4 decimals in the state, PDOP from DH/DV keeps 3.
    EXPECT_EQ(report.MemoQuality.value(1),
              QStringLiteral("102 1.442 0.0100 0.015 21 ") + QString::number(lines.size()));
    // section keeps the first five fields and drops the report line count at the end.
    EXPECT_EQ(report.MemoQuality.value(0).section(QLatin1Char(' '), 0, 4), QStringLiteral("101 1.870 0.012 0.019 18"));
}

// PN1 is deleted before it is measured, so its measurement is reported. PN2's first measurement is
// deleted by the later DP record and skipped, leaving only the copy measured after it.
TEST_F(GnssPoints, DeletedFurtherDownIsSkippedDeletedAboveIsReported)
{
    plainColumns(report);
    run({QStringLiteral("DP,PN1"), QStringLiteral("GS,PN1,N 10.0,E 20.0,EL1.0"),
         QStringLiteral("GS,PN2,N 11.0,E 21.0,EL1.0"), QStringLiteral("DP,PN2"),
         QStringLiteral("GS,PN2,N 12.0,E 22.0,EL1.0")});
    ASSERT_EQ(report.sppointlist.size(), 2u);
    EXPECT_EQ(report.sppointlist[0].nr, QStringLiteral("1"));
    EXPECT_EQ(report.sppointlist[1].nr, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(report.sppointlist[1].x, 12.0);   // the copy after the deletion
}

// PDOP comes from DH and DV as sqrt(0.8² + 1.2²) = 1.442, printed as 1.4. RMS2D comes from RN and
// RE as sqrt(0.006² + 0.008²) = 0.010. GM3 shows as Float and GM10 as Fix. Point 3 shows GQ's 7
// satellites rather than CV's 9, and PD2.25 prints as 2.2.
TEST_F(GnssPoints, QualityFromRecordsBeforeThePoint)
{
    plainColumns(report);
    const QStringList lines = run({
        QStringLiteral("EP,TM10:25:00.4,LA52.1,LN21.1,HT100,RN0.006,RE0.008,RV0.015,GM3,DH0.8,DV1.2"),
        QStringLiteral("GQ,NE5,SV21"),
        QStringLiteral("GS,PN1,N 10.0,E 20.0,EL1.0"),
        // a second point right after: satellites and epochs stay, RMS and PDOP are gone
        QStringLiteral("GS,PN2,N 10.0,E 20.0,EL1.0"),
        QStringLiteral("EP,RH0.02,RV0.03,GM10"),
        QStringLiteral("BL,HP0.5,VP0.6"),
        QStringLiteral("CV,SV9"),
        QStringLiteral("GQ,PD2.25,SV7,NE3"),
        QStringLiteral("GS,PN3,N 10.0,E 20.0,EL1.0"),
        QStringLiteral("BL,HP0.5,VP0.6"),
        QStringLiteral("GS,PN4,N 10.0,E 20.0,EL1.0"),
    });
    // Nr Czas Tryb x y h E Sat PDOP Rms2D Rms1D
    EXPECT_EQ(row(lines, QStringLiteral("1")),
              (QStringList{"1", "10:25:00", "Float", "10.000", "20.000", "1.000", "5", "21", "1.4", "0.010", "0.015"}));
    // Point 2 keeps only epochs and satellites, with no time, mode, PDOP or RMS.
    EXPECT_EQ(row(lines, QStringLiteral("2")),
              (QStringList{"2", "10.000", "20.000", "1.000", "5", "21"}));
    EXPECT_EQ(row(lines, QStringLiteral("3")),
              (QStringList{"3", "Fix", "10.000", "20.000", "1.000", "3", "7", "2.2", "0.020", "0.030"}));
    // BL precisions stand in for a missing RMS
    EXPECT_EQ(row(lines, QStringLiteral("4")),
              (QStringList{"4", "10.000", "20.000", "1.000", "3", "7", "0.500", "0.600"}));
}

// UTC is local time plus the bias in minutes. With bias -120, 86399.5 s into week 2000 is
// 23:59:59.5 UTC on 06-05-2018. That is 01:59:59 local on the next day, so the date line moves
// with it.
TEST_F(GnssPoints, GpsWeekGivesUtcDateAndLocalTime)
{
    SetUtcBiasOverride(0);
    plainColumns(report);
    const QStringList lines = run({QStringLiteral("GQ,PD1.0,SV9,NE1,WE2000,ES0"), QStringLiteral("GS,PN1,N 1,E 2,EL3")});
    EXPECT_EQ(lines.value(0), QStringLiteral("Data: 06-05-2018"));
    EXPECT_EQ(row(lines, QStringLiteral("1")).value(1), QStringLiteral("00:00:00"));

    SetUtcBiasOverride(-120);
    const QStringList local = run({QStringLiteral("GQ,WE2000,ES86399.5"), QStringLiteral("GS,PN1,N 1,E 2,EL3")});
    EXPECT_EQ(local.value(0), QStringLiteral("Data: 07-05-2018"));
    EXPECT_EQ(row(local, QStringLiteral("1")).value(1), QStringLiteral("01:59:59"));
}

// GPS times over midnight: a date line where the day changes, none for a repeat of the day.
TEST_F(GnssPoints, GpsTimesOverMidnightGiveOneDateLinePerDay)
{
    // 86390 s is 23:59:50, 86410 s is 00:00:10 on the next day, and 86420 s stays on that day.
    // Only two date lines appear, and the second comes before point 2's row.
    SetUtcBiasOverride(0);
    plainColumns(report);
    const QStringList lines = run({QStringLiteral("GQ,WE2000,ES86390"), QStringLiteral("GS,PN1,N 1,E 2,EL3"),
                                   QStringLiteral("GQ,WE2000,ES86410"), QStringLiteral("GS,PN2,N 1,E 2,EL3"),
                                   QStringLiteral("GQ,WE2000,ES86420"), QStringLiteral("GS,PN3,N 1,E 2,EL3")});
    EXPECT_EQ(lines.filter(QStringLiteral("Data:")),
              (QStringList{QStringLiteral("Data: 06-05-2018"), QStringLiteral("Data: 07-05-2018")}));
    EXPECT_LT(lines.indexOf(QStringLiteral("Data: 07-05-2018")), lines.indexOf(QRegularExpression(QStringLiteral("2 .*"))));
    EXPECT_EQ(row(lines, QStringLiteral("1")).value(1), QStringLiteral("23:59:50"));
    EXPECT_EQ(row(lines, QStringLiteral("2")).value(1), QStringLiteral("00:00:10"));
    EXPECT_EQ(row(lines, QStringLiteral("3")).value(1), QStringLiteral("00:00:20"));
}

// Point 1 exceeds maxRH by 0.001 and is left out. Point 2 then has no PDOP or RMS, only GQ's 12
// satellites, so the rejected point's quality does not carry over. RH0.020 equals the limit and
// passes.
TEST_F(GnssPoints, QualityFilterLeavesPointOutAndClearsItsState)
{
    plainColumns(report);
    report.Context.Filter.maxRH = 0.02;
    run({QStringLiteral("EP,RH0.021,RV0.01,GM4"), QStringLiteral("GQ,PD1.2,SV12,NE1"), QStringLiteral("GS,PN1,N 1,E 2,EL3"),
         QStringLiteral("GS,PN2,N 1,E 2,EL3"), QStringLiteral("EP,RH0.020,GM4"), QStringLiteral("GS,PN3,N 1,E 2,EL3")});
    ASSERT_EQ(report.MemoQuality.size(), 2);
    EXPECT_EQ(quality(0).mid(0, 5), (QStringList{"2", "", "", "", "12"}));
    EXPECT_EQ(quality(1).mid(0, 3), (QStringList{"3", "", "0.020"}));

    // Point 1 has too few satellites and point 2 too high a PDOP. Point 3 sits exactly on both
    // limits and is the only one kept.
    report.Context.Filter = QualityFilter{};
    report.Context.Filter.minSAT = 13;
    report.Context.Filter.maxPD = 3;
    run({QStringLiteral("GQ,PD1.2,SV12,NE1"), QStringLiteral("GS,PN1,N 1,E 2,EL3"), QStringLiteral("GQ,PD3.1,SV14"),
         QStringLiteral("GS,PN2,N 1,E 2,EL3"), QStringLiteral("GQ,PD3.0,SV13"), QStringLiteral("GS,PN3,N 1,E 2,EL3")});
    ASSERT_EQ(report.MemoQuality.size(), 1);
    EXPECT_EQ(quality(0).value(0), QStringLiteral("3"));
}

// Comment, G0 and DZ records after a GS record are read for that point. PDOP 1.66 prints as 1.7,
// and DZ0.0456 becomes the note DZ=0.046 after the code. Point 2's RMS2D is sqrt(0.003² + 0.004²)
// = 0.005. Point 3 has no satellite or epoch comment and shows point 2's 11 satellites and 5
// epochs.
TEST_F(GnssPoints, CommentScanAfterThePoint)
{
    plainColumns(report);
    report.Options.CheckBoxCode = true;
    const QStringList lines = run({
        QStringLiteral("GS,PN1,N 1,E 2,EL3,--pole"),
        QStringLiteral("--HRMS Avg: 0.012 m"),
        QStringLiteral("--VRMS Avg: 0.018"),
        QStringLiteral("--STATUS: RTK Fixed"),
        QStringLiteral("--Number of Satellites Avg: 15 (GPS+GLO)"),
        QStringLiteral("--Readings: 12"),
        QStringLiteral("G0,21.05.2022 09:15:30 GPS 5 sat fix"),
        QStringLiteral("DZ,DZ0.0456"),
        QStringLiteral("--PDOP Avg: 1.66"),
        QStringLiteral("GS,PN2,N 1,E 2,EL3"),
        QStringLiteral("--Fixed Readings"),
        QStringLiteral("--NRMS: 0.003, ERMS: 0.004, SATS: 11"),
        QStringLiteral("--,,5 odczytów"),
        QStringLiteral("--TM08:00:01"),
        QStringLiteral("GS,PN3,N 1,E 2,EL3"),
        QStringLiteral("--HSDV:0.011, VSDV:0.016, STATUS:FIXED"),
        QStringLiteral("EP,RH0.5"),
        QStringLiteral("--HSDV:0.9"),   // belongs to the next point, never read for point 3
    });
    // Nr Czas Tryb x y h E Sat PDOP Rms2D Rms1D Kod
    // the G0 time is UTC: 09:15:30 + 2 h; "RTK Fixed" is "Fix"
    EXPECT_EQ(row(lines, QStringLiteral("1")), (QStringList{"1", "11:15:30", "Fix", "1.000", "2.000", "3.000", "12",
                                                            "15", "1.7", "0.012", "0.018", "pole", "DZ=0.046"}));
    // RMS2D from the north and east RMS, epochs from " odczyt"
    EXPECT_EQ(row(lines, QStringLiteral("2")), (QStringList{"2", "08:00:01", "Fix", "1.000", "2.000", "3.000", "5",
                                                            "11", "0.005"}));
    EXPECT_EQ(row(lines, QStringLiteral("3")), (QStringList{"3", "Fix", "1.000", "2.000", "3.000", "5", "11", "0.011",
                                                            "0.016"}));
}

// LA and LN hold degrees and minutes, so 52.3000000 is 52°30' and prints as 52.5000000, and
// 21.1500000 prints as 21.2500000.
TEST_F(GnssPoints, GeographicColumnsWhenTheDatumIsNotWgs84)
{
    report.Options.CheckBoxCode = false;
    const QStringList lines = run({QStringLiteral("DT,DA513,RD6378137"),
                                   QStringLiteral("EP,LA52.3000000,LN21.1500000,HT101.8"),
                                   QStringLiteral("GS,PN1,N 1,E 2,EL3")});
    const int hdr = find(lines, QStringLiteral("Pomiary GNSS"));
    ASSERT_GE(hdr, 0);
    // The column header is the line after the section title.
    const QStringList header = cells(lines.value(hdr + 1));
    EXPECT_EQ(header.mid(0, 9), (QStringList{"Nr", "Czas", "Tryb", "B", "L", "H", "x", "y", "h"}));
    EXPECT_FALSE(header.contains(QStringLiteral("dX")) || header.contains(QStringLiteral("X")));
    // the recorded height belongs to the antenna (height "0" here)
    EXPECT_EQ(row(lines, QStringLiteral("1")).mid(1, 3), (QStringList{"52.5000000", "21.2500000", "101.800"}));
}

// The JB date is month-day-year and prints as 18-05-2022. The GMT 22:30:00 is two hours before
// local 00:30:00. With no epoch count recorded, E shows the SpinEditDefECount value of 3. Columns
// with no data, such as Tryb and PDOP, give no cell in the split row.
TEST_F(GnssPoints, OptionalColumnsFollowTheirOptions)
{
    report.Options.CheckBoxDisplayWGS = false;
    report.Options.CheckBoxDate = true;
    report.Options.CheckBoxGMT = true;
    report.Options.CheckBoxAH = true;
    report.Options.CheckBoxDisplayElevationMask = true;
    report.Options.RadioButtonRMS = false;
    report.Options.SpinEditDefECount = 3;
    const QStringList lines = run({QStringLiteral("JB,DT05-18-2022"), QStringLiteral("AH,DCROVER,MA1.555"),
                                   QStringLiteral("RG,EM15"), QStringLiteral("EP,TM00:30:00"),
                                   QStringLiteral("GS,PN1,N 1,E 2,EL3,--c")});
    const int hdr = find(lines, QStringLiteral("Nr "));
    EXPECT_EQ(cells(lines.value(hdr)), (QStringList{"Nr", "Data", "Czas", "GMT", "Tryb", "x", "y", "h", "E", "Sat",
                                                    "PDOP", "mp", "mh", "H.ant", "EMA", "Kod"}));
    EXPECT_EQ(cells(lines.value(hdr + 1)), (QStringList{"1", "18-05-2022", "00:30:00", "22:30:00", "1.000", "2.000",
                                                        "3.000", "3", "1.555", "15", "c"}));
    EXPECT_EQ(find(lines, QStringLiteral("Wysokość anteny")), -1);   // the column replaces the line
}

TEST(GnssTimeTexts, LocalAndUtc)
{
    // A bias of -60 puts UTC one hour behind local time, and both directions wrap at midnight.
    SetUtcBiasOverride(-60);
    EXPECT_EQ(LocalTimeTextToUtc(QStringLiteral("00:30:00")), QStringLiteral("23:30:00"));
    EXPECT_EQ(UtcTimeTextToLocal(QStringLiteral("23:30:00")), QStringLiteral("00:30:00"));
    // A time without seconds is accepted and printed with them. Text that is not a time, and an
    // empty text, give an empty result.
    EXPECT_EQ(LocalTimeTextToUtc(QStringLiteral("12:00")), QStringLiteral("11:00:00"));
    EXPECT_EQ(LocalTimeTextToUtc(QStringLiteral("noon")), QString());
    EXPECT_EQ(LocalTimeTextToUtc(QString()), QString());
    // Clears the override so later tests don't inherit the bias.
    ResetUtcBiasOverride();
}

// Each vector is the point's grid position minus its base's: 5785010 - 5785000 = 10 and 7500020 -
// 7500000 = 20, with RN and RE as the errors. Point 2's RH0.014 is split over both axes as
// 0.014/√2 ≈ 0.010. Point 3 minus the projected B3 gives 0.100 and -0.200. Points 3 and 4 have no
// RMS and get empty error fields. B1 appears twice but is listed once among the bases, and the PN
// prefix is dropped from base names.
TEST_F(GnssPoints, WinkalkVectorsInA2000Zone)
{
    plainColumns(report);
    report.Options.CheckBoxBPinu = false;
    run({"BP,PNB1,LA52.1200000,LN21.0000000,EL120,N 5785000.000,E 7500000.000",
         "EP,RN0.003,RE0.004",
         "GS,PN1,N 5785010.0,E 7500020.0,EL100",
         "EP,RH0.014",
         "GS,PN2,N 5784990.0,E 7499980.0,EL100",
         // no grid position: projected from its latitude and longitude (52.2, 21 1/60 in 2000/7,
         // 5785152.0403 7501139.4378 by PROJ)
         "BP,PNB3,LA52.1200000,LN21.0100000,EL120",
         "GS,PN3,N 5785152.140,E 7501139.238,EL100",
         "BP,PNB1,LA52.1200000,LN21.0000000,EL120,N 5785000.000,E 7500000.000",
         "GS,PN4,N 5785000.0,E 7500000.0,EL100"});
    EXPECT_TRUE(report.RecognizedCS.contains(QLatin1String("2000"))) << report.RecognizedCS.toStdString();
    EXPECT_EQ(report.MemoWinkalk, (QStringList{"B1 1 10.000 20.000 0.003 0.004", "B1 2 -10.000 -20.000 0.010 0.010",
                                               "B3 3 0.100 -0.200  ", "B1 4 0.000 0.000  "}));
    EXPECT_EQ(report.MemoWinkalkBP, (QStringList{"B1 5785000.000 7500000.000", "B3 5785152.040 7501139.438"}));
    ASSERT_EQ(report.WinkalkBases.size(), 2u);
    EXPECT_EQ(report.WinkalkBases[1].name, QStringLiteral("B3"));
    EXPECT_EQ(report.WinkalkBases[1].x, 5785152.040);
    EXPECT_EQ(report.WinkalkBases[1].y, 7501139.438);
}

// No system is recognised here ("*") and no vectors are kept, yet the point still gets its quality
// line.
TEST_F(GnssPoints, NoWinkalkVectorsOutsideA2000Zone)
{
    plainColumns(report);
    run({"BP,PNB1,LA56.5341868,LN14.5802844,EL234", "EP,RH0.01", "GS,PN1,N 6305692.8417,E 498017.1303,EL199"});
    EXPECT_EQ(report.RecognizedCS, QStringLiteral("*"));
    EXPECT_TRUE(report.MemoWinkalk.isEmpty());
    EXPECT_TRUE(report.MemoWinkalkBP.isEmpty());
    EXPECT_EQ(report.MemoQuality.size(), 1);
}

namespace {

// Cell at a header's column in a text-style table: rows and header share the cell widths.
QString cellUnder(const QString& header, const QString& row, const QString& title)
{
    const qsizetype at = header.indexOf(QRegularExpression(QStringLiteral("(^| )") + title + QStringLiteral(" ")));
    if (at < 0)
        return QStringLiteral("<no column>");
    const qsizetype start = at == 0 ? 0 : at + 1;
    qsizetype end = header.indexOf(QRegularExpression(QStringLiteral(" [^ ]")), start);
    end = end < 0 ? row.size() : end + 1;
    return row.mid(start, end - start).trimmed();
}

} // namespace

// Exactly one base section is expected, and the first cell two lines below its title reads 0. The
// header is the line above point 101's row. dX, dY and dZ must match the reference within 0.0011,
// and E must read 10 from either readings comment.
TEST_F(GnssPoints, VectorRecordsGiveOneBaseAndDifferencesToIt)
{
    // SurvPC order: GPS observation, commented grid record, G0-G3 with base and vector in G1.
    // The vector runs antenna to antenna; the row is the ground point (rover HR 2.0000 + L1
    // 0.0701 below the antenna). Reference dX dY dZ by python3 (GRS80, closed form, from the
    // file's texts): 101: 118.8155 -45.4547 -81.6357; 102: -61.6845 29.7953 39.4893.
    const QStringList lines = run(fixture(QStringLiteral("vector_records.rw5")));
    EXPECT_EQ(count(lines, QStringLiteral("Stacja bazowa GNSS")), 1);
    EXPECT_EQ(cells(lines.value(find(lines, QStringLiteral("Stacja bazowa GNSS")) + 2)).value(0), QStringLiteral("0"));

    struct Expected {
        const char* name;
        double d[3];
    };
    const Expected points[] = {{"101", {118.8155, -45.4547, -81.6357}}, {"102", {-61.6845, 29.7953, 39.4893}}};
    const int first = rowIndex(lines, QStringLiteral("101"));
    ASSERT_GE(first, 1);
    const QString header = lines[first - 1];
    for (const Expected& p : points) {
        const QString row = lines.value(rowIndex(lines, QString::fromLatin1(p.name)));
        const char* titles[] = {"dX", "dY", "dZ"};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(cellUnder(header, row, QLatin1String(titles[k])).toDouble(), p.d[k], 0.0011)
                << p.name << " " << titles[k];
        // "--Valid Readings: XY: 10 Z: 10" and "--Valid Readings: 10 of 10"
        EXPECT_EQ(cellUnder(header, row, QStringLiteral("E")), QStringLiteral("10")) << p.name;
    }
}

// With plainColumns and no time or mode, the cells are Nr x y h E, so the fifth cell is the epoch
// count.
TEST_F(GnssPoints, EpochsFromReadingsComments)
{
    plainColumns(report);
    const std::pair<const char*, const char*> cases[] = {
        {"--Valid Readings: XY: 10 Z: 10", "10"},
        {"--Valid Readings: 10 of 10", "10"},
        {"--Readings: 12", "12"},
        {"--Valid Readings: XY: 7", "7"},
    };
    for (const auto& [comment, epochs] : cases) {
        const QStringList lines = run({"GS,PN1,N 1,E 2,EL3", QString::fromUtf8(comment)});
        EXPECT_EQ(row(lines, QStringLiteral("1")).value(4), QString::fromUtf8(epochs)) << comment;
    }
}

// Each case puts the same point after a different base. Only a base that has a position, with
// CheckBoxBP set, yields dX dY dZ. Otherwise absolute X Y Z appear, and the first cell is the
// point's own X.
TEST_F(GnssPoints, GeocentricDifferencesNeedAComputedBase)
{
    report.Options.CheckBoxCode = false;
    // 2 m straight up from the base: GRS80 up vector at 52N 21E times 2 (python3):
    // 1.14954 0.44127 1.57602; the point alone: X 3673689.436
    const QStringList point = {"EP,LA52.0000000,LN21.0000000,HT152.000", "GS,PN1,N 5000,E 6000,EL100"};
    struct Case {
        const char* name;
        QStringList head;
        bool checkBoxBP;
        QStringList titles;
        double first;   // first geocentric cell
    };
    const Case cases[] = {
        {"base shown", {"BP,PNB1,LA52.0000000,LN21.0000000,HT150.000"}, true, {"dX", "dY", "dZ"}, 1.149},
        // the base row shows B, L, H only, yet its position serves the differences
        {"base taken under another datum",
         {"DT,DA513,RD6377397.155", "BP,PNB1,LA52.0000000,LN21.0000000,HT150.000", "DT,DA517"},
         true,
         {"dX", "dY", "dZ"},
         1.149},
        {"base stations hidden: no base position", {"BP,PNB1,LA52.0000000,LN21.0000000,HT150.000"}, false,
         {"X", "Y", "Z"}, 3673689.436},
        {"base without position", {"BP,PNB1,HT150.000"}, true, {"X", "Y", "Z"}, 3673689.436},
    };
    for (const Case& c : cases) {
        report.Options.CheckBoxBP = c.checkBoxBP;
        const QStringList lines = run(c.head + point);
        const int r = rowIndex(lines, QStringLiteral("1"));
        ASSERT_GE(r, 1) << c.name;
        const QString header = lines[r - 1];
        // After Nr, Czas and Tryb come the three geocentric titles.
        EXPECT_EQ(cells(header).mid(3, 3), c.titles) << c.name;
        EXPECT_NEAR(cellUnder(header, lines[r], c.titles[0]).toDouble(), c.first, 0.0011) << c.name;
    }
}

// Point 1's WGS height is 152.000 - 1.5 = 150.500. After MA99, point 2 keeps its latitude, but H,
// X, Y, Z and the grid h are empty. Each row is read against the line directly above it.
TEST_F(GnssPoints, AntennaHeight99LeavesWgsHeightAndGeocentricCellsEmpty)
{
    report.Options.CheckBoxCode = false;
    report.Options.RadioButtonCoGeo = true;
    const QStringList lines = run({"AH,DCROVER,MA1.5", "EP,LA52.0000000,LN21.0000000,HT152.000",
                                   "GS,PN1,N 5000,E 6000,EL100", "AH,DCROVER,MA99",
                                   "EP,LA52.0000000,LN21.0000000,HT152.000", "GS,PN2,N 5000,E 6000,EL100"});
    const int r1 = rowIndex(lines, QStringLiteral("1"));
    const int r2 = rowIndex(lines, QStringLiteral("2"));
    ASSERT_GE(r1, 1);
    ASSERT_GE(r2, 1);
    const QString header = lines[r1 - 1];
    EXPECT_EQ(cellUnder(header, lines[r1], QStringLiteral("H")), QStringLiteral("150.500"));
    EXPECT_EQ(cellUnder(header, lines[r2], QStringLiteral("B")), QStringLiteral("52.0000000"));
    for (const char* title : {"H", "X", "Y", "Z", "h"})
        EXPECT_EQ(cellUnder(lines[r2 - 1], lines[r2], QLatin1String(title)), QString()) << title;
}

// Both the EQ record and the antenna comment supply the 0.0701 L1 offset, whether or not the
// receiver section is printed. H therefore stays 149.930 in all four runs.
TEST_F(GnssPoints, ReceiverSectionOptionOnlyControlsPrinting)
{
    report.Options.CheckBoxCode = false;
    report.Options.RadioButtonCoGeo = true;
    // 152.000 - 2.000 antenna - 0.0701 L1 offset = 149.9299
    const QStringList tail = {"AH,DCROVER,MA2.000", "EP,LA52.0000000,LN21.0000000,HT152.000",
                              "GS,PN1,N 5000,E 6000,EL100"};
    const QStringList sources[] = {
        QStringList{"EQ,RS123,RXR10,VO0.0701*x,ATAnt"} + tail,
        QStringList{"--Antenna Type: [ANT1],L10.0701m,L20.0629m"} + tail,
    };
    for (const QStringList& raw : sources) {
        for (bool printed : {true, false}) {
            report.Options.CheckBoxEQ = printed;
            const QStringList lines = run(raw);
            EXPECT_EQ(find(lines, QStringLiteral("Odbiornik GPS")) >= 0, printed) << raw.first().toStdString();
            const int r = rowIndex(lines, QStringLiteral("1"));
            ASSERT_GE(r, 1);
            EXPECT_EQ(cellUnder(lines[r - 1], lines[r], QStringLiteral("H")), QStringLiteral("149.930"))
                << raw.first().toStdString() << " printed=" << printed;
        }
    }
}

// Southern and western values keep their sign, and the cells repeat the recorded numbers.
TEST_F(GnssPoints, SouthernFieldGeniusLatitude)
{
    report.Options.CheckBoxCode = false;
    report.Options.RadioButtonCoGeo = true;
    const QStringList lines = run({"--FieldGenius 9", "EP,LA-33.5,LN-70.25,HT10", "GS,PN1,N 1,E 2,EL3"});
    const int r = rowIndex(lines, QStringLiteral("1"));
    ASSERT_GE(r, 1);
    EXPECT_EQ(cellUnder(lines[r - 1], lines[r], QStringLiteral("B")), QStringLiteral("-33.5000000"));
    EXPECT_EQ(cellUnder(lines[r - 1], lines[r], QStringLiteral("L")), QStringLiteral("-70.2500000"));
}

// Trace: 7 takes "7", and 7-2 is free so it takes "7-2". The next 7 finds 7-2 taken and takes
// "7-3", then "7-4". 7-5 takes its bare name, the next 7 goes on to "7-6", and 7-3, already used,
// becomes "7-3-2".
TEST_F(GnssPoints, RepeatedPointGetsDistinctHtmlAnchors)
{
    // A name that is another's suffixed anchor takes it when it comes first, and is skipped
    // when it comes after; a suffixed anchor measured again gets a suffix of its own.
    const QStringList html = run({"GS,PN7,N 1,E 2,EL3", "GS,PN7-2,N 1,E 2,EL3", "GS,PN7,N 1,E 2,EL3",
                                  "GS,PN7,N 1,E 2,EL3", "GS,PN7-5,N 1,E 2,EL3", "GS,PN7,N 1,E 2,EL3",
                                  "GS,PN7-3,N 1,E 2,EL3"},
                                 true);
    QStringList anchors;
    // Collects every anchor name in document order.
    const QRegularExpression re(QStringLiteral("<a name=\"([^\"]*)\">"));
    for (const QString& l : html)
        for (auto it = re.globalMatch(l); it.hasNext();)
            anchors << it.next().captured(1);
    // the first measurement keeps the bare name, so "#7" still finds the point
    EXPECT_EQ(anchors, (QStringList{"7", "7-2", "7-3", "7-4", "7-5", "7-6", "7-3-2"}));
}

// The name cell of an HTML row: markup in the name escaped in the anchor and in the text, the
// text's trailing blanks dropped as every cell's are, the anchor's kept.
TEST_F(GnssPoints, HtmlNameCellEscapesTheNameAndItsAnchor)
{
    // The name ends in a blank, so the repeat's suffix comes after that blank.
    const QStringList html = run({"GS,PN<a&\"b> ,N 1,E 2,EL3", "GS,PN<a&\"b> ,N 1,E 2,EL3"}, true);
    QStringList cells;
    const QRegularExpression re(QStringLiteral("<tr><td>(<a name=.*?</td>)"));
    for (const QString& l : html)
        for (auto it = re.globalMatch(l); it.hasNext();)
            cells << it.next().captured(1);
    EXPECT_EQ(cells, (QStringList{"<a name=\"&lt;a&amp;&quot;b&gt; \"></a>&lt;a&amp;&quot;b&gt;</td>",
                                  "<a name=\"&lt;a&amp;&quot;b&gt; -2\"></a>&lt;a&amp;&quot;b&gt;</td>"}));
}

namespace {

// Runs the tests under a named zone; the zone in force before comes back afterwards.
struct ZoneTimes : GnssPoints {
    QByteArray savedZone;
    bool hadZone = false;
    void SetUp() override
    {
        GnssPoints::SetUp();
        // Clears any bias override so that times follow the TZ zone.
        ResetUtcBiasOverride();
        hadZone = qEnvironmentVariableIsSet("TZ");
        savedZone = qgetenv("TZ");
        setenv("TZ", "Europe/Warsaw", 1);
        // tzset makes the C library reread TZ; without it the previous zone could stay in effect.
        tzset();
    }
    void TearDown() override
    {
        if (hadZone)
            setenv("TZ", savedZone.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
        GnssPoints::TearDown();
    }
};

} // namespace

// Warsaw is UTC+2 in summer and UTC+1 in winter. Each case must use the offset of its own date,
// whether the time comes from a GPS week, a job date with a local EP time, or a G0 UTC time.
TEST_F(ZoneTimes, LocalTimesUseTheOffsetOfTheirOwnDate)
{
    report.Options.CheckBoxDisplayWGS = false;
    report.Options.CheckBoxCode = false;
    report.Options.CheckBoxGMT = true;
    struct Case {
        const char* name;
        QStringList raw;
        const char* time;
        const char* gmt;
    };
    const Case cases[] = {
        // GPS week 2000 starts 2018-05-06, week 2035 2019-01-06 (00:00, no leap seconds)
        {"GPS week, summer", {"GQ,WE2000,ES0", "GS,PN1,N 1,E 2,EL3"}, "02:00:00", "00:00:00"},
        {"GPS week, winter", {"GQ,WE2035,ES0", "GS,PN1,N 1,E 2,EL3"}, "01:00:00", "00:00:00"},
        {"local time on a summer job date", {"JB,DT07-15-2022", "EP,TM12:00:00", "GS,PN1,N 1,E 2,EL3"}, "12:00:00",
         "10:00:00"},
        {"local time on a winter job date", {"JB,DT01-15-2022", "EP,TM12:00:00", "GS,PN1,N 1,E 2,EL3"}, "12:00:00",
         "11:00:00"},
        {"G0 UTC time, summer", {"JB,DT07-15-2022", "GS,PN1,N 1,E 2,EL3", "G0,2022/07/15 12:00:00,(Average) - Base ID read at rover: 0"}, "14:00:00", "12:00:00"},
        {"G0 UTC time, winter", {"JB,DT01-15-2022", "GS,PN1,N 1,E 2,EL3", "G0,2022/01/15 12:00:00,(Average) - Base ID read at rover: 0"}, "13:00:00", "12:00:00"},
    };
    for (const Case& c : cases) {
        const QStringList r = row(run(c.raw), QStringLiteral("1"));
        // Cell 1 is the local time and cell 2 the GMT time, since no mode or WGS columns come
        // before them.
        EXPECT_EQ(r.value(1), QString::fromLatin1(c.time)) << c.name;
        EXPECT_EQ(r.value(2), QString::fromLatin1(c.gmt)) << c.name;
    }
}
