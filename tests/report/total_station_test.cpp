/*
 * Tests the total-station part of the report generator. Raw survey lines go into a TZidUduReport,
 * GenerateReport runs, and the resulting lines are compared with fixture files or searched for
 * expected headings. The tests also check the parsed points in sppointlist and the
 * StoredPointsTable catalogue. Helpers load fixtures from the test data folder, reset the shared
 * workflow state before each generation, and look up points by number. The last three tests call
 * the free functions that classify computed-point lines, describe them and name offset methods.
 */
#include "common/files.h"
#include "common/workflow.h"
#include "report/body_state.h"
#include "report/report.h"
#include "report/total_station.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

// Resolves a fixture name under the report/ts folder of the test data directory given at build
// time.
QString tsPath(const char* name) { return QStringLiteral(TRELVIO_TEST_DATA "/report/ts/") + QLatin1String(name); }

QStringList fixtureLines(const char* name)
{
    QStringList lines;
    // EXPECT rather than ASSERT, so a fixture that cannot be read records a failure and yields an
    // empty list; the later comparison then fails on size.
    EXPECT_TRUE(ReadTextLines(tsPath(name), lines)) << name;
    return lines;
}

// Every report test goes through this helper, so each generation sees the same preparation.
QStringList generate(TZidUduReport& report, const QStringList& raw, bool html)
{
    // Clears the shared workflow state, so each run starts alike even when one report object is
    // generated twice, as in CalculationOptionOffSuppressesComputedPoints.
    ResetWorkflow();
    report.RawFileSL = raw;
    report.HtmlMode = html;
    report.GenerateReport();
    QStringList out = report.ReportSL.toStringList();
    if (html && !out.isEmpty())
        out.removeFirst();   // the HTML head
    return out;
}

void expectSameLines(const QStringList& actual, const QStringList& expected)
{
    // Compares only up to the shorter length, so indexing stays in range. ASSERT stops at the
    // first differing line and reports it 1-based. Inside this void helper it only returns from
    // the helper, not from the test.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    // A length mismatch prints the whole actual output, so the extra or missing lines can be seen.
    EXPECT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
}

// The pointer refers into report.sppointlist and stays valid only while that list is unchanged.
// The first point with the number wins, and nullptr means none matched.
const tsppoint* findPoint(const TZidUduReport& report, const char* nr)
{
    for (const tsppoint& p : report.sppointlist) {
        if (p.nr == QLatin1String(nr))
            return &p;
    }
    return nullptr;
}

// An oriented station (backsight 0.004 m long and 0.010 m high), side shots with rod 2.0 and
// 99, a trilateration point, offset values, adjustments, then a station whose backsight is
// unknown and has no azimuth.
TEST(TotalStationReport, StationBacksightAndSideShotTables)
{
    TZidUduReport report;
    expectSameLines(generate(report, fixtureLines("station.rw5"), false), fixtureLines("station.txt"));

    // The later lookups rely on this count, so an extra or lost point fails here first.
    ASSERT_EQ(report.sppointlist.size(), 4u);
    const tsppoint* p1 = findPoint(report, "1");
    ASSERT_NE(p1, nullptr);
    EXPECT_NEAR(p1->x, 1000.0, 1e-9);
    EXPECT_NEAR(p1->y, 1010.0, 1e-9);
    EXPECT_NEAR(p1->h, 99.5, 1e-9);
    EXPECT_EQ(p1->kod, QStringLiteral("fence"));
    // EXPECT_DOUBLE_EQ compares within a few ulps, so 0.001 must come through parsing unchanged.
    EXPECT_DOUBLE_EQ(p1->mp, 0.001);
    // Rod height 99: the shot has no height; the computed point after it has none either,
    // as its EL is empty.
    const tsppoint* p2 = findPoint(report, "2");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->h, kNoValue);
    const tsppoint* p50 = findPoint(report, "50");
    ASSERT_NE(p50, nullptr);
    EXPECT_EQ(p50->h, kNoValue);
    EXPECT_NEAR(p50->x, 1005.123, 1e-9);
    // The unoriented station's shots give no points.
    EXPECT_EQ(findPoint(report, "3"), nullptr);
    EXPECT_EQ(findPoint(report, "999"), nullptr);

    // Stored points without a computation comment only feed the catalogue.
    EXPECT_TRUE(report.StoredPointsTable.NrExists(QStringLiteral("100")));
    EXPECT_TRUE(report.StoredPointsTable.NrExists(QStringLiteral("200")));
    EXPECT_FALSE(report.StoredPointsTable.NrExists(QStringLiteral("50")));
}

// Pending base block before the offset title, auxiliary observations (differences to the
// base), a line offset, DE points (the first one stays), escaping of raw text in HTML.
TEST(TotalStationReport, OffsetPointsAndCatalogueInHtml)
{
    TZidUduReport report;
    expectSameLines(generate(report, fixtureLines("offset.rw5"), true), fixtureLines("offset.html"));
    ASSERT_EQ(report.sppointlist.size(), 2u);   // the auxiliary observations add nothing
    EXPECT_EQ(report.sppointlist[0].nr, QStringLiteral("9"));
    EXPECT_EQ(report.sppointlist[0].kod, QStringLiteral("a&b"));
    EXPECT_EQ(report.StoredPointsTable.Count(), 1);
}

TEST(TotalStationReport, SideShotAfterGnssTableGetsItsOwnHeader)
{
    // A side shot, then a GNSS record, then two more side shots. The side-shot heading must appear
    // again after the GNSS row.
    const QStringList raw = {
        QStringLiteral("LS,HI1.500,HR2.000"),
        QStringLiteral("OC,OP1,N 0.000,E 0.000,EL0.000"),
        QStringLiteral("SS,OP1,FP2,AR0.00000,ZE100.00000,SD5.000,--a"),
        QStringLiteral("GS,PN3,N 10.000,E 10.000,EL1.000,--g"),
        QStringLiteral("SS,OP1,FP4,AR0.00000,ZE100.00000,SD6.000,--b"),
        QStringLiteral("SS,OP1,FP5,AR0.00000,ZE100.00000,SD7.000,--c"),
    };
    TZidUduReport report;
    const QStringList out = generate(report, raw, false);
    EXPECT_EQ(out.count(QStringLiteral("Pomiary tachimetryczne")), 2);
    const qsizetype second = out.lastIndexOf(QStringLiteral("Pomiary tachimetryczne"));
    ASSERT_GT(second, 0);
    // Guarantees that indices second + 2 and second + 3 exist before they are read.
    ASSERT_LT(second + 3, out.size());
    // Offset 2 skips the heading and the line after it, so the first data row after the repeated
    // heading is point 4.
    EXPECT_TRUE(out[second + 2].startsWith(QLatin1String("4 ")));
    EXPECT_TRUE(out[second + 3].startsWith(QLatin1String("5 ")));
}

TEST(TotalStationReport, CalculationOptionOffSuppressesComputedPoints)
{
    // These lines hold only computed-point material, so the whole output depends on
    // CheckBoxCalcPts.
    const QStringList raw = {
        QStringLiteral("--Offset GPS by Intersection"),
        QStringLiteral("--Trilateration: PN1 HD5.000 Right"),
        QStringLiteral("SP,PN7,N 1.000,E 2.000,EL3.000,--c"),
        QStringLiteral("OF,HD12.500"),
        QStringLiteral("--Adjustments: Azi Ref North Vertical Offset: 0.1"),
    };
    TZidUduReport report;
    report.Options.CheckBoxCalcPts = false;
    EXPECT_TRUE(generate(report, raw, false).isEmpty());
    EXPECT_TRUE(report.sppointlist.empty());
    EXPECT_EQ(report.StoredPointsTable.Count(), 0);

    // The same report object is reused; generate resets the workflow and replaces RawFileSL before
    // the second run.
    report.Options.CheckBoxCalcPts = true;
    const QStringList out = generate(report, raw, false);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.first(), QStringLiteral("Obliczenie punktu, metoda: wcięcie liniowe"));
    EXPECT_TRUE(out.contains(QStringLiteral("Pomierzono kąt względem północy (azymut)")));
    EXPECT_TRUE(out.contains(QStringLiteral("Różnica wysokości: 0.1")));
    ASSERT_EQ(report.sppointlist.size(), 1u);
}

TEST(ComputedPoints, KindFromNeighbouringLines)
{
    struct Case {
        const char* prev;
        const char* next;
        ComputedKind kind;
    };
    // Each case gives the line before and the line after. The cases show that both the English and
    // the Polish trilateration prefix are accepted. A missing space after the colon, or extra
    // letters after OLINE, yields None.
    const Case cases[] = {
        {"--Trilateration: PN1", "", ComputedKind::Trilateration},
        {"--Trilateracja: PN1", "--OLINE, PT1:1", ComputedKind::Trilateration},   // previous line first
        {"", "--OTWODIST, PT1:1", ComputedKind::TwoDistance},
        {"", "--OLINE, PT1:1", ComputedKind::LineOffset},
        {"--OrthogonalMetodOffset: P1 1", "", ComputedKind::RectangularOffset},
        {"--LineIntersectionOffset: P1 1", "", ComputedKind::LineIntersection},
        {"--Trilateration:PN1", "--OLINEX", ComputedKind::None},
        {"SP,PN1", "SS,FP2", ComputedKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputedPointKind(QString::fromLatin1(c.prev), QString::fromLatin1(c.next)), c.kind)
            << c.prev << " / " << c.next;
}

TEST(ComputedPoints, Descriptions)
{
    struct Case {
        ComputedKind kind;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        // Fraction zeros go; the zeros of whole numbers (point 10, distance 20) stay.
        {ComputedKind::Trilateration, "--Trilateracja: PN10 HD20 Right PN200 HD12.3400 Left", "--: Nr=10 Odl.=20 Prawo Nr=200 Odl.=12.34 Lewo"},
        {ComputedKind::TwoDistance, "--OTWODIST, PT1:1, PT2:2, RIGHT, DIST1:10.000, DIST2:12.500",
         "Nr1=1, Nr2=2, Prawo, Odl.1=10.000, Odl.2=12.500"},
        {ComputedKind::LineOffset, "--OLINE, PT1:1, PT2:2, ALONG:5.000, ACROSS:1.250, VERT:0.300",
         "Nr1=1, Nr2=2, Przedłużenie=5.000, Domiar=1.250, Przewyższenie=0.300"},
        {ComputedKind::RectangularOffset, "--OrthogonalMetodOffset: P1 A P2 B D1 3.000 D2 -1.500",
         "Nr1= A Nr2= B Odl.= 3.000 Domiar= -1.500"},
        {ComputedKind::LineIntersection, "--LineIntersectionOffset: P1 A P2 B P3 C P4 D D1 0.5 D2 0",
         "Nr1= A Nr2= B Nr3= C Nr4= D Domiar 1-2= 0.5 Domiar 3-4= 0"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        // The same line is passed as both arguments.
        EXPECT_EQ(ComputedPointDescription(c.kind, line, line), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST(ComputedPoints, OffsetMethodNames)
{
    EXPECT_EQ(OffsetMethodText(QStringLiteral("--Offset GPS by 2 Point - Left")), QStringLiteral("domiar w lewo"));
    EXPECT_EQ(OffsetMethodText(QStringLiteral("--Offset GPS by 2 Point - Right")), QStringLiteral("domiar w prawo"));
    EXPECT_EQ(OffsetMethodText(QStringLiteral("--Offset GPS by 2 Point - Straight")), QStringLiteral("punkt na prostej"));
    EXPECT_EQ(OffsetMethodText(QStringLiteral("--Offset GPS by Distance/Angle")), QStringLiteral("kąt/odległość"));
    // An unknown method comes back as the text after "--Offset GPS by ", here "Other".
    EXPECT_EQ(OffsetMethodText(QStringLiteral("--Offset GPS by Other")), QStringLiteral("Other"));
}

} // namespace
} // namespace trelvio
