#include "input/input_numbers.h"

#include <limits>

namespace trelvio {

std::int32_t StrictInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

double ToDouble(long double value)
{
    constexpr long double kMax = std::numeric_limits<double>::max();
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
