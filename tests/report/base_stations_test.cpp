/*
 * Tests the GNSS report's base-station blocks and antenna-height lines built from raw records.
 * Each test feeds raw lines through the fixture's run and searches the output by its Polish
 * titles. SetUp turns off the WGS and code columns so that point rows keep fixed text columns.
 * printedBases and heights read those blocks and rows back, rowIndex finds a point's row, and gs
 * builds a point record with a fixed position and an optional elevation. The cases cover when a
 * repeated or renamed base starts a new block, which bases are printed, naming from rover
 * comments, and how recorded heights and a correction table shift point heights.
 */
#include "gnss_report_fixture.h"

using namespace trelvio;
using trelvio::testing::GnssReportTest;

namespace {

struct BaseStations : GnssReportTest {
    void SetUp() override
    {
        GnssReportTest::SetUp();
        report.Options.CheckBoxDisplayWGS = false;
        report.Options.CheckBoxCode = false;
    }
    // Names in the base blocks printed, in order.
    QStringList printedBases(const QStringList& lines) const
    {
        QStringList names;
        // Walks every base title. The base's data row is two lines below it, past the header, and
        // its first cell is the base name.
        for (int i = find(lines, QStringLiteral("Stacja bazowa GNSS")); i >= 0;
             i = find(lines, QStringLiteral("Stacja bazowa GNSS"), i + 1))
            names << cells(lines.value(i + 2)).value(0);
        return names;
    }
    // h cell of every point row (text style, no WGS columns: Nr x y h ...; cells by position).
    QStringList heights(const QStringList& lines) const
    {
        QStringList hs;
        const int hdr = find(lines, QStringLiteral("Pomiary GNSS"));
        // Point rows start two lines after the points title; a row is kept only if it begins with
        // a digit, which skips blank, indented and text lines, so only numerically named points
        // are read.
        for (int i = hdr + 2; hdr >= 0 && i < lines.size(); ++i) {
            const QString& l = lines[i];
            if (l.isEmpty() || l.startsWith(QLatin1Char(' ')) || !l.at(0).isDigit())
                continue;
            // The h cell starts at character 55, the sum of the widths of the columns before it,
            // and is 8 wide; trimming turns a point without height into an empty string.
            hs << l.mid(13 + 9 + 7 + 13 + 13, 8).trimmed();
        }
        return hs;
    }
    // Index of the row of point name, or -1.
    static int rowIndex(const QStringList& lines, const QString& name)
    {
        // Matching the name plus a space keeps point 1 from matching the rows of 10 and later.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(name + QLatin1Char(' ')))
                return i;
        return -1;
    }
    static QString gs(const QString& name, const QString& el = QStringLiteral("100.000"))
    {
        // Every point gets the same N, E and an elevation of 100.000 unless given, so any change
        // in the h cell comes from antenna-height handling.
        return QStringLiteral("GS,PN") + name + QStringLiteral(",N 5000.0,E 6000.0,EL") + el;
    }
};

} // namespace

TEST_F(BaseStations, SameBaseTests)
{
    struct Case {
        const char* name;
        QStringList raw;
        QStringList bases;
    };
    // With this option off, every base that has a point after it gets a block (see the next test),
    // so each case counts blocks rather than only the base in force.
    report.Options.CheckBoxBPinu = false;
    // Coordinates are degrees, minutes and seconds written as one number, so nearness is judged as
    // an angle: 52.1200000 and 52.1159999990 are 0.004 apart as plain numbers but 0.00001 seconds
    // apart as angles, and count as one base.
    const Case cases[] = {
        {"same name, 0.00003 apart: one base",
         {"BP,PNB1,LA52.1000000,LN21.1000000,EL100", "BP,PNB1,LA52.1000300,LN21.1000000,EL100", gs("1")},
         {"B1"}},
        {"same name, 0.0001 apart: a new block",
         {"BP,PNB1,LA52.1000000,LN21.1000000,EL100", "BP,PNB1,LA52.1001000,LN21.1000000,EL100", gs("1")},
         {"B1", "B1"}},
        {"new name within 5e-7 in a plain file: the old base stays",
         {"BP,PNB1,LA52.1000000,LN21.1000000,EL100", "BP,PNB2,LA52.1000004,LN21.1000000,EL100", gs("B1")},
         {"B1"}},
        {"new name 0.00003 apart in a plain file: a new base",
         {"BP,PNB1,LA52.1000000,LN21.1000000,EL100", "BP,PNB2,LA52.1000300,LN21.1000000,EL100", gs("1")},
         {"B1", "B2"}},
        {"same name, 0.00005 (half a second) apart: one base",
         {"BP,PNB1,LA52.1000000,LN21.1000000,EL100", "BP,PNB1,LA52.1000500,LN21.1000000,EL100", gs("1")},
         {"B1"}},
        // 52 12 00 and 52 11 59.99999: as plain numbers 0.004 apart, as angles 0.00001"
        {"same name across a whole minute: one base",
         {"BP,PNB1,LA52.1200000000,LN21.0000000,EL100", "BP,PNB1,LA52.1159999990,LN20.5959999990,EL100", gs("1")},
         {"B1"}},
        {"new name within 5e-7 in a FieldGenius file: a new base",
         {"--FieldGenius 7", "BP,PNB1,LA52.1,LN21.1,EL100", "BP,PNB2,LA52.1000004,LN21.1,EL100", gs("1")},
         {"B1", "B2"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = run(c.raw);
        // The case name labels any failing comparison.
        EXPECT_EQ(printedBases(lines), c.bases) << c.name;
    }
}

TEST_F(BaseStations, UnusedBasesAndTheBlockBeforeThePoint)
{
    const QStringList raw = {"BP,PNA,LA52.1,LN21.1,EL100", "BP,PNB,LA52.2,LN21.1,EL100", "BP,PNC,LA52.3,LN21.1,EL100",
                             gs("1"), gs("2"), "BP,PND,LA52.4,LN21.1,EL100"};
    // With the fixture's options only C, the base in force when points 1 and 2 are measured, gets
    // a block.
    EXPECT_EQ(printedBases(run(raw)), QStringList{"C"});
    report.Options.CheckBoxBPinu = false;
    const QStringList lines = run(raw);
    EXPECT_EQ(printedBases(lines), (QStringList{"A", "B", "C"}));   // D has no point after it
    // Base blocks come before the points title, and all points share one points section.
    EXPECT_LT(find(lines, QStringLiteral("Stacja bazowa GNSS")), find(lines, QStringLiteral("Pomiary GNSS")));
    EXPECT_EQ(count(lines, QStringLiteral("Pomiary GNSS")), 1);
}

TEST_F(BaseStations, BaseWithoutNameTakesTheRoverBaseId)
{
    // A base record without a name takes the ID from a comment line starting with "--" that
    // contains "Base ID read at rover:", even when that line follows the point. The plain line
    // with XX is not such a comment and is not used.
    const QStringList lines = run({"BP,LA52.1,LN21.1,EL100", gs("1"), "Base ID read at rover: XX", "--RTK Base ID read at rover: REF1",
                                   "BP,LA52.2,LN21.1,EL100", gs("2"), "--something Base ID read at rover: REF2"});
    EXPECT_EQ(printedBases(lines), (QStringList{"REF1", "REF2"}));
}

TEST_F(BaseStations, BaseRowWithGeocentricAndGeographicColumns)
{
    report.Options.RadioButtonCoGeo = true;
    const QStringList lines = run({"RG,BT11:22:33", "BP,PNB1,LA52.0000000,LN21.0000000,HT150.000,EL1", gs("1")});
    const int t = find(lines, QStringLiteral("Stacja bazowa GNSS"));
    ASSERT_GE(t, 0);
    // Geographic and geocentric values share one row, so the header has both sets.
    EXPECT_EQ(cells(lines.value(t + 1)), (QStringList{"Nr", "Czas", "B", "L", "H", "X", "Y", "Z"}));
    // GRS80: N = 6391435.268, X = (N+h)cos(52)cos(21), Y = (N+h)cos(52)sin(21), Z = (N(1-e2)+h)sin(52)
    EXPECT_EQ(cells(lines.value(t + 2)), (QStringList{"B1", "11:22:33", "52.0000000", "21.0000000", "150.000",
                                                      "3673688.286", "1410196.809", "5002921.547"}));
}

TEST_F(BaseStations, AntennaHeightRecords)
{
    const QStringList lines = run({"AH,DCBASE,MA1.7", gs("1"), "AH,DCROVER,MA1.5", gs("2"), "AH,DC2,MA1.5000", gs("3"),
                                   "--Entered Rover HR: 2.0000 m, Vertical", "LS,HR2.0591", gs("4"), "LS,HR1.2",
                                   gs("5"), "AH,DCROVER,MA99", gs("6"), "LS,HI1.5,HR1.3", gs("7")});
    // one line per change, just before the next point; DC BASE and an equal height change nothing
    EXPECT_EQ(count(lines, QStringLiteral("Wysokość anteny")), 4);
    // The 1.500 line stands four lines above point 2's row, so it is printed in the lines just
    // before that point.
    EXPECT_EQ(find(lines, QStringLiteral("Wysokość anteny: 1.500")) + 4, rowIndex(lines, QStringLiteral("2")));
    EXPECT_GT(find(lines, QStringLiteral("Wysokość anteny: 2.000")), rowIndex(lines, QStringLiteral("3")));
    EXPECT_GE(find(lines, QStringLiteral("Wysokość anteny: 1.200")), 0);
    EXPECT_GE(find(lines, QStringLiteral("Wysokość anteny: 99.000")), 0);
    // height 99: no height for the points that follow, also after a total-station LS
    ASSERT_EQ(report.sppointlist.size(), 7u);
    // Point 5 keeps its elevation of 100 after the 1.2 height; from the height of 99 onwards the
    // points lose their height.
    EXPECT_DOUBLE_EQ(report.sppointlist[4].h, 100.0);
    EXPECT_EQ(report.sppointlist[5].h, kNoValue);
    EXPECT_EQ(report.sppointlist[6].h, kNoValue);
    EXPECT_EQ(heights(lines), (QStringList{"100.000", "100.000", "100.000", "100.000", "100.000", "", ""}));
}

TEST_F(BaseStations, CorrectionRangeShiftsHeightsAndRestoresTheRecordedHeight)
{
    // A row is height, first point, last point; "1,8" reads as 1.8. Points 5 to 9 use 1.8 instead
    // of the recorded 2.000, so their h moves by 2.000 − 1.8 = 0.2 to 100.200, and point 10 is
    // back at 100.000.
    report.AntennaCorrections = {{"1,8", "5", "9"}};
    QStringList raw = {"AH,DCROVER,MA2.000"};
    for (int i = 3; i <= 10; ++i)
        raw << gs(QString::number(i));
    const QStringList lines = run(raw);
    EXPECT_EQ(heights(lines), (QStringList{"100.000", "100.000", "100.200", "100.200", "100.200", "100.200",
                                           "100.200", "100.000"}));
    const int corrected = find(lines, QStringLiteral("Wysokość anteny: 1.800"));
    // The search starts at point 9's row, so it finds the line that restores the recorded height
    // after the range.
    const int restored = find(lines, QStringLiteral("Wysokość anteny: 2.000"), rowIndex(lines, QStringLiteral("9")));
    ASSERT_GE(corrected, 0);
    ASSERT_GE(restored, 0);
    EXPECT_LT(corrected, rowIndex(lines, QStringLiteral("5")));
    EXPECT_GT(corrected, rowIndex(lines, QStringLiteral("4")));
    EXPECT_LT(restored, rowIndex(lines, QStringLiteral("10")));
    // The list starts at point 3, so index 2 is point 5, inside the range.
    EXPECT_DOUBLE_EQ(report.sppointlist[2].h, 100.2);
}

TEST_F(BaseStations, CorrectionTableRows)
{
    struct Case {
        const char* name;
        std::vector<TZidUduReport::AntennaCorrection> rows;
        QStringList heights;
    };
    // Point 2 alone gets 1.9, shifting by 0.1. A first row without height voids the table. An
    // unknown first point "X" stops the rows after it. With two rows, point 1 moves by 0.1 and
    // points 3 and 4 move by 0.5. A correction equal to the recorded height shifts nothing.
    const Case cases[] = {
        {"single point", {{"1.9", "2", ""}}, {"100.000", "100.100", "100.000", "100.000"}},
        {"row 1 without height: table ignored", {{"", "2", "3"}, {"1.5", "3", ""}}, {"100.000", "100.000", "100.000", "100.000"}},
        {"unknown start stops later rows", {{"1.9", "X", ""}, {"1.5", "3", ""}}, {"100.000", "100.000", "100.000", "100.000"}},
        {"two rows in order", {{"1.9", "1", ""}, {"1.5", "3", "4"}}, {"100.100", "100.000", "100.500", "100.500"}},
        {"same height as recorded", {{"2", "1", "4"}}, {"100.000", "100.000", "100.000", "100.000"}},
    };
    for (const Case& c : cases) {
        report.AntennaCorrections = c.rows;
        const QStringList lines = run({"AH,DCROVER,MA2.0", gs("1"), gs("2"), gs("3"), gs("4")});
        EXPECT_EQ(heights(lines), c.heights) << c.name;
    }
}

TEST_F(BaseStations, RecordedHeightChangeInsideARange)
{
    // The range keeps its corrected height; the shift follows the newly recorded height and
    // that height applies again after the range.
    report.AntennaCorrections = {{"1.8", "1", "3"}};
    const QStringList lines = run({"AH,DCROVER,MA2.0", gs("1"), "AH,DCROVER,MA2.5", gs("2"), gs("3"), gs("4")});
    // Point 1 moves by 2.0 − 1.8 = 0.2; after the new recording of 2.5, points 2 and 3 move by 2.5
    // − 1.8 = 0.7, and point 4 is back at 100.000 under 2.5.
    EXPECT_EQ(heights(lines), (QStringList{"100.200", "100.700", "100.700", "100.000"}));
    const int after = find(lines, QStringLiteral("Wysokość anteny: 2.500"));
    EXPECT_GT(after, rowIndex(lines, QStringLiteral("3")));
    EXPECT_LT(after, rowIndex(lines, QStringLiteral("4")));
}

TEST_F(BaseStations, EachBaseShowsItsOwnTime)
{
    // The lines the Landstar conversion writes for three rows, each from a new base: the base's
    // own epoch time, then the base record. Only the first base has an RG BT record of its own.
    auto row = [](const char* time, const char* base, const char* lat, const char* name) {
        const QString t = QString::fromLatin1(time);
        return QStringList{"JB,DT05-14-2019",
                           "AH,DCROVER,MA1.8",
                           "EP,TM" + t,
                           QStringLiteral("BP,PNBase:%1,LA%2,LN21.0000000,HT150.0000,E 7500000.000,N 5785000.000")
                               .arg(QLatin1String(base), QLatin1String(lat)),
                           "EP,TM" + t + ",LA52.1200000,LN21.0000000,HT152.0,RH0.01,RV0.02,GM10",
                           "GQ,SV12,PD1.5,NE5",
                           QStringLiteral("GS,PN%1,N 5000.0,E 6000.0,EL100.0,--").arg(QLatin1String(name))};
    };
    // The leading RG BT record gives the first base its time (09:00:00 rather than its EP's
    // 10:00:00); the other bases take the time of their own EP records.
    const QStringList raw = QStringList{"RG,BT09:00:00"} + row("10:00:00", "1", "52.1200000", "1")
                            + row("11:30:00", "2", "52.1300000", "2") + row("12:45:10", "3", "52.1400000", "3");
    const QStringList lines = run(raw);
    QStringList times;
    for (int i = find(lines, QStringLiteral("Stacja bazowa GNSS")); i >= 0;
         i = find(lines, QStringLiteral("Stacja bazowa GNSS"), i + 1))
        times << cells(lines.value(i + 2)).value(1);
    EXPECT_EQ(times, (QStringList{"09:00:00", "11:30:00", "12:45:10"}));
}
