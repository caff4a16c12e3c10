#include "quality/quality_control.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include <gtest/gtest.h>

using namespace trelvio;

namespace {

QualityControls noneTicked()
{
    QualityControls c;
    c.CheckBoxRMS2D = c.CheckBoxRMS1D = c.CheckBoxPDOP = c.CheckBoxSAT = false;
    return c;
}

} // namespace

TEST(QualityCriteria, DefaultsGiveTheDescriptionAsTheEditsShowIt)
{
    const QualityCriteria c = GetCriteria(QualityControls{});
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
    EXPECT_EQ(ValEditText(12.3456), QStringLiteral("12,346"));
    EXPECT_EQ(ClampSatCount(0), 1);
    EXPECT_EQ(ClampSatCount(1200), 999);
}

TEST(QualityFindNext, ThresholdsAndFields)
{
    struct Case {
        const char* line;
        bool fails;
    };
    // Defaults: PDOP 4, RMS2D 0.030, RMS1D 0.050, at least 5 satellites.
    const Case cases[] = {
        {"P 4.0 0.030 0.050 5 10", false},     // exactly at every threshold
        {"P 4.1 0.010 0.010 9 10", true},      // PDOP
        {"P 1.0 0.031 0.010 9 10", true},      // RMS2D
        {"P 1.0 0.010 0.051 9 10", true},      // RMS1D
        {"P 1.0 0.010 0.010 4 10", true},      // satellites below
        {"P 1,5 0,010 0,010 6 10", false},     // comma decimals
        {"P abc x y 6 10", false},             // unreadable numbers read as 0
        {"P 1.0 0.010 0.010", true},           // no satellite field: 0 < 5
        {"P   1.0\t0.010  0.010  6  10", false},  // runs of separators
    };
    const QualityCriteria c = GetCriteria(QualityControls{});
    for (const Case& k : cases) {
        QString pn = QStringLiteral("unchanged");
        int rp = -7;
        const int hit = QualityControlFindNext({QString::fromUtf8(k.line)}, 0, 0, c, pn, rp);
        EXPECT_EQ(hit, k.fails ? 0 : -1) << k.line;
        if (k.fails)
            EXPECT_EQ(pn, QStringLiteral("P")) << k.line;
        else
            EXPECT_EQ(pn, QStringLiteral("unchanged")) << k.line;
    }
}

TEST(QualityFindNext, StartLineAndReportLine)
{
    const QStringList q{QStringLiteral("A 1.0 0.01 0.01 9 12"), QStringLiteral("B 9.0 0.01 0.01 9 15"),
                        QStringLiteral("C 1.0 0.01 0.01 9 18"), QStringLiteral("D 1.0 0.09 0.01 9 x")};
    const QualityCriteria c = GetCriteria(QualityControls{});
    QString pn;
    int rp = 0;
    EXPECT_EQ(QualityControlFindNext(q, 3, 0, c, pn, rp), 1);
    EXPECT_EQ(pn, QStringLiteral("B"));
    EXPECT_EQ(rp, 15 + 3 - 2);
    EXPECT_EQ(QualityControlFindNext(q, 0, 2, c, pn, rp), 3);
    EXPECT_EQ(pn, QStringLiteral("D"));
    EXPECT_EQ(rp, -2);   // a line count that is not a number reads as 0
    EXPECT_EQ(QualityControlFindNext(q, 0, 4, c, pn, rp), -1);
}

TEST(QualityReportText, FailingPointsInReportOrder)
{
    TZidUduReport report;
    report.MemoQuality = {QStringLiteral("P1 1.2 0.040 0.010 9 5"), QStringLiteral("P2 1.2 0.010 0.010 9 6"),
                          QStringLiteral("P12 1.2 0.010 0.010 3 7")};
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
    EXPECT_EQ(r.text, QStringLiteral("Raport z kontroli jakości\r\n=========================\r\n\r\n"
                                     "Kryteria kontroli jakości:\r\n\r\n\r\n"
                                     "Wszystkie punkty spełniają kryteria kontroli jakości."));
    EXPECT_TRUE(r.failing.isEmpty());

    report.MemoQuality = {QStringLiteral("P1 9.9 0.900 0.900 0 5")};
    r = GenerateQualityReport(report, noneTicked());
    EXPECT_TRUE(r.failing.isEmpty());
}

TEST(QualityRegenerate, FilterIsOffAfterTheRegeneration)
{
    TZidUduReport report;
    QualityControls c;
    c.ValEditRMS2D = QStringLiteral("0,030");
    RegenerateWithoutFailingPoints(report, c);
    const QualityFilter& f = report.Context.Filter;
    EXPECT_EQ(f.maxPD, 1e20);
    EXPECT_EQ(f.maxRH, 1e20);
    EXPECT_EQ(f.maxRV, 1e20);
    EXPECT_EQ(f.minSAT, -1);
}
