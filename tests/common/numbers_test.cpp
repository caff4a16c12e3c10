#include "common/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string_view>
#include <stdexcept>

using namespace trelvio;

TEST(FormatFixed, RoundsTiesToEvenWithPointSeparatorAndNoNegativeZero)
{
    struct Case {
        int decimals;
        double value;
        const char* expected;
    } cases[] = {
        {3, -0.0004, "0.000"},
        {0, 12.5, "12"},
        {0, 13.5, "14"},
        {2, 1234567.891, "1234567.89"},
        {3, 2.0625, "2.062"},
        {3, 2.0635, "2.064"},   // 2.0635 is stored just above the tie
        {2, -1.005, "-1.00"},   // stored just below -1.005
        {4, 0.0, "0.0000"},
        {1, -0.04, "0.0"},
        {3, 6305692.8417, "6305692.842"},
        {0, -2.5, "-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.decimals, c.value), QString::fromLatin1(c.expected))
            << c.decimals << " " << c.value;
}

// Put into a kept text, the value reads as FormatFixed writes it: ordinary values, values
// whose text is too long for the short buffer (the library path), non-finite values, and a
// kept text that another text shares.
TEST(FormatFixed, AssignFixedGivesFormatFixedText)
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    QString kept;
    for (int n = 0; n < 20000; ++n) {
        const int decimals = n % 10;
        const double value = unit(random) * std::pow(10.0, n % 12);
        AssignFixed(kept, decimals, value);
        ASSERT_EQ(kept, FormatFixed(decimals, value)) << value;
    }
    for (const double value : {1e60, -1e300, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), -0.0}) {
        const QString sharer = kept;
        AssignFixed(kept, 3, value);
        EXPECT_EQ(kept, FormatFixed(3, value)) << value;
        EXPECT_NE(sharer, kept);
    }
}

TEST(FormatFixed, NonFiniteValuesAndDigitRange)
{
    EXPECT_EQ(FormatFixed(3, std::numeric_limits<double>::infinity()), "+Inf");
    EXPECT_EQ(FormatFixed(3, -std::numeric_limits<double>::infinity()), "-Inf");
    EXPECT_EQ(FormatFixed(3, std::numeric_limits<double>::quiet_NaN()), "Nan");
    EXPECT_THROW(RoundToDigits(1.0, 21), std::invalid_argument);
    EXPECT_DOUBLE_EQ(RoundToDigits(1234.5, 2), 1200.0);
    // Beyond 2^64 the product is left unrounded rather than overflowing.
    EXPECT_EQ(FormatFixed(2, 1e300).left(6), "100000");
}

TEST(ParseFloat, AcceptsTheNotationsOfFieldFiles)
{
    struct Case {
        const char* text;
        long double expected;
    } cases[] = {
        {"", 0},           {"abc", 0},      {"12,5 m", 12.5L},  {"N52.1", 52.1L},
        {"1.234,5", 1.2345L}, {"-0,75", -0.75L}, {"1e3", 1000},  {"E5", 5},
        {"+7", 7},         {"\"3.25\"", 3.25L}, {"1-2", 1},     {"1e3e4", 1000},
        {"-", 0},          {",", 0},        {"2.0591m", 2.0591L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(ParseFloat(QString::fromLatin1(c.text))), static_cast<double>(c.expected), 1e-12)
            << c.text;
}

TEST(ParseFloat, HugeAndOverlongInputStayFinite)
{
    EXPECT_EQ(ParseFloat(QStringLiteral("99999999999999999999")), 99999999999999999999.0L);
    const long double big = ParseFloat(QStringLiteral("1e308"));
    EXPECT_GT(big, 1e307L);
    EXPECT_EQ(ParseFloat(QString(100000, QLatin1Char('1'))) > 0, true);
}

// The fractional seconds of an angle read as ParseFloat reads "0." and the same text, to the
// last bit: random digit runs of every length around the exact path's 17 digits, and texts
// that are not plain digits.
TEST(ParseFloat, DigitsAsFractionReadsAsZeroPointDigits)
{
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int n = 0; n < 100000; ++n) {
        QString digits;
        const int length = n % 25;
        for (int k = 0; k < length; ++k)
            digits.append(QChar(u'0' + digit(random)));
        ASSERT_EQ(DigitsAsFraction(digits), ParseFloat(QStringLiteral("0.") + digits)) << digits.toStdString();
    }
    for (const char* text : {"", "5", "036000000", "12a", " 5", "1.5", "1e3", "-4", "00000000000000000009"})
        EXPECT_EQ(DigitsAsFraction(QString::fromLatin1(text)), ParseFloat(QStringLiteral("0.") + QString::fromLatin1(text)))
            << text;
}

TEST(IsNumber, StrictDecimalTest)
{
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"", false},   {"3,5", true},  {"  -2.5e-3", true}, {"+4", true}, {"1.", false},
        {".5", false}, {"1e", false},  {"12a", false},      {" ", false}, {"7 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(DegToDmsText, PacksDegreesMinutesSeconds)
{
    EXPECT_EQ(DegToDmsText(52.5), "52.3000000000000");
    // 21.0125 is stored just below 21°00'45": the rounding carries into the seconds.
    EXPECT_EQ(DegToDmsText(21.0125), "21.0045000000000");
    EXPECT_EQ(DegToDmsText(-70.25), "-70.1500000000000");
    // The sign of a value between -1 and 0 is kept.
    EXPECT_EQ(DegToDmsText(-0.5), "-0.3000000000000");
    EXPECT_EQ(DegToDmsText(21.99999999999999), "22.0000000000000");
}

// The C library's conversions are the independent oracle for the fast paths: for every
// value, the text must be the correctly rounded one and the parse the correctly rounded value.
TEST(NumberConversions, AgreeWithTheCLibraryOnManyValues)
{
    std::setlocale(LC_NUMERIC, "C");
    std::mt19937_64 rng(20261212);
    std::uniform_real_distribution<double> magnitude(-9, 16);
    std::uniform_int_distribution<int> decimalsDist(0, 9);
    char oracle[512];
    for (int i = 0; i < 200000; ++i) {
        const double value = (rng() & 1 ? -1 : 1) * std::pow(10.0, magnitude(rng)) * (1 + (rng() % 1000) / 1000.0);
        const int decimals = decimalsDist(rng);
        std::snprintf(oracle, sizeof oracle, "%.*f", decimals, RoundToDigits(value, -decimals));
        QString expected = QString::fromLatin1(oracle);
        if (expected.startsWith('-') && expected.count('0') + expected.count('.') + 1 == expected.size())
            expected.remove(0, 1);
        ASSERT_EQ(FormatFixed(decimals, value), expected) << value << " " << decimals;

        std::snprintf(oracle, sizeof oracle, "%.*g", 1 + static_cast<int>(rng() % 19), value);
        ASSERT_EQ(ParseFloat(QString::fromLatin1(oracle)), std::strtold(oracle, nullptr)) << oracle;
        ASSERT_EQ(ParseFloat(std::string_view(oracle)), std::strtold(oracle, nullptr)) << oracle;
    }
}
