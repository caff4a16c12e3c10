/*
 * Unit tests for the quality criteria and their checks. GetCriteria turns the dialog-style
 * QualityControls into thresholds and a description, and unticked criteria become limits no figure
 * can cross (1e20, or -1 satellites). QualityControlFindNext scans the rows that
 * TZidUduReport::AddQualityRow records and returns the first failing row at or after a start
 * index, along with its point name and a report line. GenerateQualityReport builds the "\r\n" text
 * and the list of failing points in row order, and RegenerateWithoutFailingPoints is checked to
 * reset the report's filter afterwards.
 */
#include "quality/quality_control.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include <gtest/gtest.h>

using namespace trelvio;

namespace {

QualityControls noneTicked()
{
    QualityControls c;
    // Unticks all four criteria, so GetCriteria yields the never-failing limits.
    c.CheckBoxRMS2D = c.CheckBoxRMS1D = c.CheckBoxPDOP = c.CheckBoxSAT = false;
    return c;
}

} // namespace

TEST(QualityCriteria, DefaultsGiveTheDescriptionAsTheEditsShowIt)
{
    const QualityCriteria c = GetCriteria(QualityControls{});
    // The description starts with a space and uses decimal commas with three decimals.
    EXPECT_EQ(c.Desc, QStringLiteral(" RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5"));
    EXPECT_DOUBLE_EQ(c.maxRH, 0.03);
    EXPECT_DOUBLE_EQ(c.maxRV, 0.05);
    EXPECT_DOUBLE_EQ(c.maxPD, 4.0);
    EXPECT_EQ(c.minSAT, 5);
}

TEST(QualityCriteria, UntickedCriteriaNeverFail)
{
    const QualityCriteria c = GetCriteria(noneTicked());
    EXPECT_TRUE(c.Desc.isEmpty());
    // Sentinel limits: figures are compared against 1e20, and no satellite count is below -1.
    EXPECT_EQ(c.maxPD, 1e20);
    EXPECT_EQ(c.maxRH, 1e20);
    EXPECT_EQ(c.maxRV, 1e20);
    EXPECT_EQ(c.minSAT, -1);

    QualityControls onlySat = noneTicked();
    onlySat.CheckBoxSAT = true;
    onlySat.SpinEditSAT = 7;
    EXPECT_EQ(GetCriteria(onlySat).Desc, QStringLiteral(" Liczba satelitów>=7"));
}

TEST(QualityCriteria, EditTextAfterLeavingTheField)
{
    EXPECT_EQ(ValEditText(0.03), QStringLiteral("0,030"));
    // ValEditText rounds to three decimals with a comma, so 12.3456 shows as 12,346. ClampSatCount
    // keeps counts within 1 to 999.
    EXPECT_EQ(ValEditText(12.3456), QStringLiteral("12,346"));
    EXPECT_EQ(ClampSatCount(0), 1);
    EXPECT_EQ(ClampSatCount(1200), 999);
}

namespace {

// The figures of one GNSS row as the report shows them; empty: the row leaves that cell empty.
struct RowTexts {
    const char* name;
    const char* pdop;
    const char* rms2d;
    const char* rms1d;
    const char* satellites;
    // AddQualityRow records the current ReportSL size as the row's report line count, so addRows
    // pads to reportLines first.
    int reportLines;   // report lines present when the row is recorded
};

void addRows(TZidUduReport& report, std::initializer_list<RowTexts> rows)
{
    for (const RowTexts& r : rows) {
        // Padding only grows the list. A row whose reportLines is below the current size keeps the
        // larger count.
        while (report.ReportSL.size() < r.reportLines)
            report.ReportSL.append(QString());
        report.AddQualityRow(QString::fromUtf8(r.name), QString::fromUtf8(r.pdop), QString::fromUtf8(r.rms2d),
                             QString::fromUtf8(r.rms1d), QString::fromUtf8(r.satellites));
    }
}

} // namespace

TEST(QualityFindNext, ThresholdsAndFields)
{
    struct Case {
        RowTexts row;
        bool fails;
    };
    // Defaults: PDOP 4, RMS2D 0.030, RMS1D 0.050, at least 5 satellites.
    const Case cases[] = {
        {{"P", "4.0", "0.030", "0.050", "5", 10}, false},   // exactly at every threshold
        {{"P", "4.1", "0.010", "0.010", "9", 10}, true},    // PDOP
        {{"P", "1.0", "0.031", "0.010", "9", 10}, true},    // RMS2D
        {{"P", "1.0", "0.010", "0.051", "9", 10}, true},    // RMS1D
        {{"P", "1.0", "0.010", "0.010", "4", 10}, true},    // satellites below
        {{"P", "1,5", "0,010", "0,010", "6", 10}, false},   // comma decimals
        {{"P", "abc", "x", "y", "6", 10}, false},           // unreadable numbers read as 0
        {{"P", "abc", "x", "y", "z", 10}, true},            // and 0 satellites are too few
        // An empty figure is not tested and moves nothing: the satellite count stays the
        // satellite count whichever cells before it are empty.
        {{"P", "", "0.010", "0.010", "9", 10}, false},
        {{"P", "", "", "", "9", 10}, false},
        {{"P", "", "0.010", "0.060", "9", 10}, true},
        {{"P", "", "0.010", "0.010", "4", 10}, true},
        {{"P", "1.0", "0.010", "0.010", "", 10}, false},
        {{"P", "", "", "", "", 10}, false},
    };
    // All cases use the default criteria. A figure exactly on its threshold passes, so only
    // strictly worse values fail.
    const QualityCriteria c = GetCriteria(QualityControls{});
    for (const Case& k : cases) {
        TZidUduReport report;
        addRows(report, {k.row});
        // pn and rp get sentinel values. A passing row must leave pn at "unchanged".
        QString pn = QStringLiteral("unchanged");
        int rp = -7;
        const int hit = QualityControlFindNext(report.QualityRows, 0, 0, c, pn, rp);
        // The recorded text line is attached to each failure message to show which case failed.
        const std::string what = report.MemoQuality.value(0).toStdString();
        EXPECT_EQ(hit, k.fails ? 0 : -1) << what;
        EXPECT_EQ(pn, k.fails ? QStringLiteral("P") : QStringLiteral("unchanged")) << what;
    }
}

TEST(QualityFindNext, UntickedCriteriaTestNothingEvenAbsurdFigures)
{
    TZidUduReport report;
    addRows(report, {{"P", "1e25", "1e30", "1e30", "0", 3}});
    QString pn;
    int rp = 0;
    // With every criterion unticked, even 1e30 and 0 satellites pass.
    EXPECT_EQ(QualityControlFindNext(report.QualityRows, 0, 0, GetCriteria(noneTicked()), pn, rp), -1);
}

TEST(QualityFindNext, StartLineAndReportLine)
{
    TZidUduReport report;
    addRows(report, {{"A", "1.0", "0.01", "0.01", "9", 12}, {"B", "9.0", "0.01", "0.01", "9", 15},
                     {"C", "1.0", "0.01", "0.01", "9", 18}, {"D", "1.0", "0.09", "0.01", "9", 20}});
    // The text list keeps today's form, one blank between cells, the line count last.
    EXPECT_EQ(report.MemoQuality.value(1), QStringLiteral("B 9.0 0.01 0.01 9 15"));
    const QualityCriteria c = GetCriteria(QualityControls{});
    QString pn;
    int rp = 0;
    // Row A passes, and row B fails on its PDOP of 9.0. With 3 as the second argument, rp comes
    // out as the row's 15 report lines + 3 - 2 = 16.
    EXPECT_EQ(QualityControlFindNext(report.QualityRows, 3, 0, c, pn, rp), 1);
    EXPECT_EQ(pn, QStringLiteral("B"));
    EXPECT_EQ(rp, 15 + 3 - 2);
    // Starting at index 2 skips B. C passes, and D fails on RMS2D 0.09, so rp = 20 + 0 - 2 = 18.
    EXPECT_EQ(QualityControlFindNext(report.QualityRows, 0, 2, c, pn, rp), 3);
    EXPECT_EQ(pn, QStringLiteral("D"));
    EXPECT_EQ(rp, 20 - 2);
    // A start index past the last row finds nothing and returns -1.
    EXPECT_EQ(QualityControlFindNext(report.QualityRows, 0, 4, c, pn, rp), -1);
}

TEST(QualityReportText, FailingPointsInReportOrder)
{
    TZidUduReport report;
    addRows(report, {{"P1", "1.2", "0.040", "0.010", "9", 5}, {"P2", "1.2", "0.010", "0.010", "9", 6},
                     {"P12", "1.2", "0.010", "0.010", "3", 7}});
    // P1 fails on RMS2D 0.040 and P12 on 3 satellites, while P2 passes. The list keeps row order,
    // and the text has no line end after the last name.
    const QualityReport r = GenerateQualityReport(report, QualityControls{});
    EXPECT_EQ(r.text, QStringLiteral("Raport z kontroli jakości\r\n=========================\r\n\r\n"
                                     "Kryteria kontroli jakości:\r\n"
                                     " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\r\n\r\n"
                                     "Punkty nie spełniające kryteriów:\r\n P1, P12"));
    EXPECT_EQ(r.failing, (QStringList{QStringLiteral("P1"), QStringLiteral("P12")}));
}

TEST(QualityReportText, NothingFailsOrNoReport)
{
    TZidUduReport report;
    QualityReport r = GenerateQualityReport(report, noneTicked());
    // With nothing ticked the empty description leaves a blank line, and with no rows the text
    // ends with the all-pass sentence.
    EXPECT_EQ(r.text, QStringLiteral("Raport z kontroli jakości\r\n=========================\r\n\r\n"
                                     "Kryteria kontroli jakości:\r\n\r\n\r\n"
                                     "Wszystkie punkty spełniają kryteria kontroli jakości."));
    EXPECT_TRUE(r.failing.isEmpty());

    // Even absurd figures fail nothing while all criteria are unticked.
    addRows(report, {{"P1", "9.9", "0.900", "0.900", "0", 5}});
    r = GenerateQualityReport(report, noneTicked());
    EXPECT_TRUE(r.failing.isEmpty());
}

TEST(QualityRegenerate, FilterIsOffAfterTheRegeneration)
{
    TZidUduReport report;
    QualityControls c;
    c.ValEditRMS2D = QStringLiteral("0,030");
    // Called on a report with no lines. Afterwards Context.Filter holds the never-failing limits
    // again, so the next generation keeps every point.
    RegenerateWithoutFailingPoints(report, c);
    const QualityFilter& f = report.Context.Filter;
    EXPECT_EQ(f.maxPD, 1e20);
    EXPECT_EQ(f.maxRH, 1e20);
    EXPECT_EQ(f.maxRV, 1e20);
    EXPECT_EQ(f.minSAT, -1);
}
