#include "common/numbers.h"
#include "common/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <stdexcept>

namespace trelvio {

namespace {

// Exact powers of ten 10^-20 .. 10^20 as the compiler rounds the literals, never computed.
constexpr double kPow10[41] = {
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
    1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,
    1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,
    1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20};

double pow10(int d) { return kPow10[d + 20]; }

// 10^0 .. 10^18, each exact in extended precision.
constexpr long double kExactPow10L[19] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                           1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                           1e14L, 1e15L, 1e16L, 1e17L, 1e18L};

// Fixed-point text of value into [first, last): "Nan", "+Inf", "-Inf" for non-finite values,
// never "-0". Returns the end of the text, or nullptr when it does not fit.
template <typename Real>
char* fixedChars(char* first, char* last, int decimals, Real value)
{
    auto copy = [&](std::string_view text) -> char* {
        if (static_cast<size_t>(last - first) < text.size())
            return nullptr;
        return std::copy(text.begin(), text.end(), first);
    };
    if (std::isnan(value))
        return copy("Nan");
    if (std::isinf(value))
        return copy(value > 0 ? "+Inf" : "-Inf");
    const auto result = std::to_chars(first, last, value, std::chars_format::fixed, std::max(decimals, 0));
    if (result.ec != std::errc())
        return nullptr;
    if (*first == '-' && std::all_of(first + 1, result.ptr, [](char c) { return c == '0' || c == '.'; })) {
        std::copy(first + 1, result.ptr, first);
        return result.ptr - 1;
    }
    return result.ptr;
}

template <typename Real>
QString fixedText(int decimals, Real value)
{
    // Room for any long double written with up to 20 decimals.
    char buf[5000];
    const char* end = fixedChars(buf, buf + sizeof buf, decimals, value);
    return end ? QString::fromLatin1(buf, end - buf) : QStringLiteral("Nan");
}

inline char16_t code(QChar c) { return c.unicode(); }
inline char16_t code(char c) { return static_cast<unsigned char>(c); }

// The nearest whole number, an exact tie going to the even neighbour, whatever rounding mode
// the caller left set.
double nearestTiesToEven(double x)
{
    const int oldMode = std::fegetround();
    if (oldMode == FE_TONEAREST)
        return std::nearbyint(x);
    std::fesetround(FE_TONEAREST);
    x = std::nearbyint(x);
    std::fesetround(oldMode);
    return x;
}

} // namespace

double RoundToDigits(double value, int d)
{
    if (d < -20 || d > 20)
        throw std::invalid_argument("RoundToDigits: digit count out of range");
    double product = value * pow10(-d);
    // Beyond 2^64 a double is whole at this scale already; scaling it back from an overflowed
    // product would turn a finite 1e308 into infinity.
    if (!(std::fabs(product) < 18446744073709551616.0))
        return value;
    return nearestTiesToEven(product) * pow10(d);
}

QString FormatFixed(int decimals, double value)
{
    char buf[5000];
    const char* end = FormatFixedTo(buf, buf + sizeof buf, decimals, value);
    return end ? QString::fromLatin1(buf, end - buf) : QStringLiteral("Nan");
}

void AssignFixed(QString& target, int decimals, double value)
{
    char buf[64];
    const char* end = FormatFixedTo(buf, buf + sizeof buf, decimals, value);
    if (!end) {
        target = FormatFixed(decimals, value);   // a text too long for the buffer
        return;
    }
    AssignText(target, QLatin1StringView(buf, end - buf));
}

namespace {

// Text of k / 10^decimals for a whole k (|k| < 10^15, decimals at most 20): the digits of k
// with the point put in, written from the last digit back in one pass.
char* scaledIntegerChars(char* first, char* last, int decimals, long long k)
{
    char text[48];
    char* const end = text + sizeof text;
    char* p = end;
    unsigned long long rest = k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    for (int i = 0; i < decimals; ++i, rest /= 10)
        *--p = static_cast<char>('0' + rest % 10);
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (k < 0)
        *--p = '-';
    const auto size = end - p;
    if (last - first < size)
        return nullptr;
    std::memcpy(first, p, static_cast<size_t>(size));
    return first + size;
}

} // namespace

char* FormatFixedTo(char* first, char* last, int decimals, double value)
{
    if (!std::isfinite(value))
        return fixedChars(first, last, decimals, value);
    if (decimals >= 0 && decimals <= 20) {
        // The rounding step scales by 10^decimals and rounds to a whole k (ties to even). Below
        // 2^50 units of the last decimal the rounded double k * 10^-decimals lies far closer to
        // k / 10^decimals than half a unit, so its exact decimal expansion rounds to k: the
        // digits of k are the text, without the general (slow) conversion.
        const double product = value * pow10(decimals);
        if (std::fabs(product) < 1e15)
            return scaledIntegerChars(first, last, decimals, static_cast<long long>(nearestTiesToEven(product)));
    }
    return fixedChars(first, last, decimals, RoundToDigits(value, -decimals));
}

QString FormatFixedNoRound(int decimals, long double value)
{
    return fixedText(decimals, value);
}

namespace {

// The number in cleaned text [-]digits[.digits][e[-]digits], read from its longest valid
// prefix; what follows (a second minus sign, a second exponent) is ignored.
long double parseCleaned(const char* p, size_t n)
{
    size_t j = 0;
    int digitCount = 0;
    unsigned long long digitsValue = 0;
    int fraction = -1;
    auto digits = [&](size_t& k, bool mantissa) {
        const size_t start = k;
        while (k < n && p[k] >= '0' && p[k] <= '9') {
            if (mantissa) {
                if (++digitCount <= 18)
                    digitsValue = digitsValue * 10 + static_cast<unsigned>(p[k] - '0');
                if (fraction >= 0)
                    ++fraction;
            }
            ++k;
        }
        return k > start;
    };
    const bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++j;
    bool mantissa = digits(j, true);
    if (j < n && p[j] == '.') {
        ++j;
        fraction = 0;
        mantissa = digits(j, true) || mantissa;
    }
    if (!mantissa)
        return 0;
    size_t end = j;
    bool exponent = false;
    if (j < n && p[j] == 'e') {
        size_t k = j + 1;
        if (k < n && p[k] == '-')
            ++k;
        if (digits(k, false)) {
            end = k;
            exponent = true;
        }
    }
    if (!exponent && digitCount <= 18) {
        // The digits as an integer divided by an exact power of ten: correctly rounded, the
        // same value the general parser gives, at a fraction of its cost.
        long double v = static_cast<long double>(digitsValue);
        if (fraction > 0)
            v /= kExactPow10L[fraction];
        return negative ? -v : v;
    }
    // from_chars ignores the C locale, which Qt sets from the environment (a Polish locale
    // would make strtold stop at the ".").
    long double value = 0;
    const auto result = std::from_chars(p, p + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (std::string_view(p, end).find("e-") != std::string_view::npos)
            return 0;   // underflow
        return negative ? -std::numeric_limits<long double>::infinity()
                        : std::numeric_limits<long double>::infinity();
    }
    return value;
}

template <typename Text>
long double parseFloatImpl(const Text& text)
{
    // One pass: keep digits, minus signs and exponent marks, "." and "," both as the separator
    // (only the first one kept), and drop exponent marks at the start.
    char small[64];
    std::string large;
    char* kept = small;
    if (text.size() >= static_cast<qsizetype>(sizeof small)) {
        large.resize(static_cast<size_t>(text.size()));
        kept = large.data();
    }
    size_t n = 0;
    bool separatorSeen = false;
    for (auto c : text) {
        const char16_t u = code(c);
        if (u >= '0' && u <= '9') {
            kept[n++] = static_cast<char>(u);
        } else if (u == '-') {
            kept[n++] = '-';
        } else if (u == 'E' || u == 'e') {
            if (n > 0)
                kept[n++] = 'e';
        } else if (u == ',' || u == '.') {
            if (!separatorSeen)
                kept[n++] = '.';
            separatorSeen = true;
        }
    }
    return n == 0 ? 0 : parseCleaned(kept, n);
}

} // namespace

long double ParseFloat(const QString& text) { return parseFloatImpl(QStringView(text)); }
long double ParseFloat(QStringView text) { return parseFloatImpl(text); }
long double ParseFloat(std::string_view text) { return parseFloatImpl(text); }

long double DigitsAsFraction(QStringView digits)
{
    // With the leading "0" ParseFloat counts, 17 digits stay within its exact path: the same
    // integer divided by the same power of ten.
    std::uint64_t value = 0;
    bool plain = digits.size() <= 17;
    for (qsizetype i = 0; plain && i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        plain = c >= u'0' && c <= u'9';
        value = value * 10 + (c - u'0');
    }
    if (plain)
        return static_cast<long double>(value) / kExactPow10L[digits.size()];
    QVarLengthArray<char16_t, 64> decimal(digits.size() + 2);
    decimal[0] = u'0';
    decimal[1] = u'.';
    for (qsizetype k = 0; k < digits.size(); ++k)   // unit by unit: a library copy costs more
        decimal[k + 2] = digits[k].unicode();
    return ParseFloat(QStringView(decimal.constData(), decimal.size()));
}

namespace {

template <typename Text>
bool isNumberImpl(const Text& s)
{
    // "," counts as the decimal separator.
    const qsizetype n = static_cast<qsizetype>(s.size());
    auto at = [&](qsizetype i) { return code(s[i]); };
    qsizetype i = 0;
    while (i < n && at(i) == u' ')
        ++i;
    if (i < n && (at(i) == u'+' || at(i) == u'-'))
        ++i;
    auto digits = [&]() {
        const qsizetype start = i;
        while (i < n && at(i) >= u'0' && at(i) <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < n && (at(i) == u'.' || at(i) == u',')) {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        if (i < n && (at(i) == u'+' || at(i) == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

} // namespace

bool IsNumber(const QString& text) { return isNumberImpl(text); }
bool IsNumber(std::string_view text) { return isNumberImpl(text); }

char* TwoDigitsTo(char* out, int value)
{
    if (value >= 0 && value < 10)
        *out++ = '0';
    return std::to_chars(out, out + 11, value).ptr;
}

char* ClockTo(char* out, int secondOfDay)
{
    out = TwoDigitsTo(out, secondOfDay / 3600);
    *out++ = ':';
    out = TwoDigitsTo(out, secondOfDay / 60 % 60);
    *out++ = ':';
    return TwoDigitsTo(out, secondOfDay % 60);
}

char* DegToDmsTo(char* first, char* last, double degrees)
{
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e15 || last - first < 48)
        return nullptr;
    const bool negative = degrees < 0;
    double whole = std::trunc(degrees);
    const double absolute = std::fabs(degrees);
    const double m = (absolute - std::trunc(absolute)) * 60.0;
    int minutes = static_cast<int>(std::trunc(m));
    const double s = (m - std::trunc(m)) * 60.0;
    int seconds = static_cast<int>(std::trunc(s));
    char fraction[32];
    const char* fractionEnd = FormatFixedTo(fraction, fraction + sizeof fraction, 9, s - std::trunc(s));
    if (fraction[0] == '1') {
        // The seconds' fraction rounded up to a whole second: carry it.
        fractionEnd = std::copy_n("0.000000000", 11, fraction);
        if (++seconds == 60) {
            seconds = 0;
            if (++minutes == 60) {
                minutes = 0;
                whole += negative ? -1 : 1;
            }
        }
    }
    char* p = first;
    if (negative && whole == 0)
        p = std::copy_n("-0", 2, p);
    else
        p = std::to_chars(p, first + 24, static_cast<long long>(whole)).ptr;
    *p++ = '.';
    p = TwoDigitsTo(p, minutes);
    p = TwoDigitsTo(p, seconds);
    return std::copy(static_cast<const char*>(fraction) + 2, fractionEnd, p);
}

QString DegToDmsText(double degrees)
{
    char buf[64];
    if (const char* end = DegToDmsTo(buf, buf + sizeof buf, degrees))
        return QString::fromLatin1(buf, end - buf);
    if (!std::isfinite(degrees))
        return FormatFixed(0, degrees);
    const bool negative = degrees < 0;
    double whole = std::trunc(degrees);
    const double absolute = std::fabs(degrees);
    double m = (absolute - std::trunc(absolute)) * 60.0;
    int minutes = static_cast<int>(std::trunc(m));
    double s = (m - std::trunc(m)) * 60.0;
    int seconds = static_cast<int>(std::trunc(s));
    QString fraction = FormatFixed(9, s - std::trunc(s));
    if (fraction.startsWith(QLatin1String("1."))) {
        fraction = QStringLiteral("0.000000000");
        if (++seconds == 60) {
            seconds = 0;
            if (++minutes == 60) {
                minutes = 0;
                whole += negative ? -1 : 1;
            }
        }
    }
    // Printed, not converted: a degree count beyond the range of long long stays a number.
    QString wholeText = FormatFixedNoRound(0, whole);
    if (negative && whole == 0)
        wholeText = QStringLiteral("-0");
    return wholeText + QLatin1Char('.') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'))
           + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')) + fraction.mid(2);
}

} // namespace trelvio
