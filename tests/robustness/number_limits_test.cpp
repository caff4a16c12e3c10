// Numbers at the edge of their types, as hostile files deliver them.

#include "common/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace trelvio {
namespace {

// Degree counts beyond the range of long long (a FieldGenius longitude of 1e300) are printed
// digit for digit instead of being converted.
TEST(NumberLimits, DegToDmsTextBeyondLongLongRange)
{
    EXPECT_EQ(DegToDmsText(-1e19), QStringLiteral("-10000000000000000000.0000000000000"));
    EXPECT_EQ(DegToDmsText(1e300), FormatFixed(0, 1e300) + QStringLiteral(".0000000000000"));
    EXPECT_TRUE(DegToDmsText(1e300).startsWith(QStringLiteral("1000000000000000052504760255204420248704468")));
    // Ordinary angles keep their form.
    EXPECT_EQ(DegToDmsText(52.5), QStringLiteral("52.3000000000000"));
    EXPECT_EQ(DegToDmsText(-0.5), QStringLiteral("-0.3000000000000"));
}

// A finite value whose scaled product overflows is printed as the number it is, not as "+Inf",
// and reads back as itself.
TEST(NumberLimits, FormatFixedOfHugeFiniteValues)
{
    const QString big = FormatFixed(3, 1e308);
    EXPECT_TRUE(big.startsWith(QStringLiteral("1000000000000000010979063629440455417404923"))) << big.toStdString();
    EXPECT_TRUE(big.endsWith(QStringLiteral(".000")));
    EXPECT_EQ(big.size(), 309 + 4);
    EXPECT_EQ(static_cast<double>(ParseFloat(big)), 1e308);
    EXPECT_TRUE(FormatFixed(2, -1e300).startsWith(QStringLiteral("-1000000000000000052504760255204420248704468")));
    // Infinity and NaN keep their texts; ordinary values their rounding.
    EXPECT_EQ(FormatFixed(3, std::numeric_limits<double>::infinity()), QStringLiteral("+Inf"));
    EXPECT_EQ(FormatFixed(3, std::numeric_limits<double>::quiet_NaN()), QStringLiteral("Nan"));
    EXPECT_EQ(FormatFixed(0, 12.5), QStringLiteral("12"));
    EXPECT_EQ(FormatFixed(3, 1e17), QStringLiteral("100000000000000000.000"));
}

} // namespace
} // namespace trelvio
