#include "input/input_numbers.h"

#include <limits>

namespace trelvio {

namespace {

inline char16_t unit(QChar c) { return c.unicode(); }
// Bytes go through unsigned char, so those above 127 become 128–255 and never read as digits.
inline char16_t unit(char c) { return static_cast<unsigned char>(c); }

template <typename Text>
std::int32_t strictInt(Text text)
{
    const auto n = static_cast<qsizetype>(text.size());
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (unit(text[i]) == u'+' || unit(text[i]) == u'-')) {
        negative = unit(text[i]) == u'-';
        ++i;
    }
    // Empty text or a lone sign reads as 0.
    if (i == n)
        return 0;
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = unit(text[i]);
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
        // The bound 2^31 admits "-2147483648" while stopping any long digit run before long long
        // could overflow.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    // "2147483648" passes the loop but is rejected here since it is positive.
    if (value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t StrictInt(QStringView text) { return strictInt(text); }
std::int32_t StrictInt(std::string_view text) { return strictInt(text); }

double ToDouble(long double value)
{
    constexpr long double kMax = std::numeric_limits<double>::max();
    // NaN fails both comparisons and is cast unchanged.
    if (value > kMax)
        return std::numeric_limits<double>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<double>::infinity();
    return static_cast<double>(value);
}

float ToFloat(long double value)
{
    constexpr long double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace trelvio
