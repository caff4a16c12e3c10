#include "report/localization.h"

#include <gtest/gtest.h>

using namespace trelvio;

// Vertical points a few 1e-160 m apart pass the collinearity test in extended precision but
// leave denormal pivots in the double normal matrix: the fit must say "no plane" (n.d.)
// rather than let the matrix's division error end the report.
TEST(LocalizationRegression, VanishingPivotGivesNoVerticalPlane)
{
    const std::vector<SysRecord> records = ParseSysLines({
        QStringLiteral("header"),
        QStringLiteral("0,0,100,0,0,101,0,0,Y,Y,P1"),
        QStringLiteral("0,0,100,1e-160,0,101,0,0,Y,Y,P2"),
        QStringLiteral("0,0,100,0,1e-160,101,0,0,Y,Y,P3"),
    });
    ASSERT_EQ(records.size(), 3u);
    VerticalFit fit;
    ASSERT_NO_THROW(fit = FitVertical(records));
    EXPECT_FALSE(fit.ok);
}
