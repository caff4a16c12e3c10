#include "common/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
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

QString withoutNegativeZero(QString s)
{
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    return s;
}

QString fixedText(int decimals, long double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
    if (decimals < 0)
        decimals = 0;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
    return withoutNegativeZero(QString::fromLatin1(buf));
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
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    product = std::nearbyint(product);
    std::fesetround(oldMode);
    return product * pow10(d);
}

QString FormatFixed(int decimals, double value)
{
    if (std::isnan(value) || std::isinf(value))
        return fixedText(decimals, value);
    return fixedText(decimals, RoundToDigits(value, -decimals));
}

QString FormatFixedNoRound(int decimals, long double value)
{
    return fixedText(decimals, value);
}

long double ParseFloat(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    QString kept;
    kept.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || u == ',' || u == '-' || u == 'E' || u == 'e')
            kept.append(c);
    }
    while (!kept.isEmpty() && (kept[0] == QLatin1Char('E') || kept[0] == QLatin1Char('e')))
        kept.remove(0, 1);
    if (kept.isEmpty())
        return 0;
    const qsizetype comma = kept.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        QString tail = kept.mid(comma + 1);
        tail.remove(QLatin1Char(','));
        kept = kept.left(comma) + QLatin1Char('.') + tail;
    }
    // Parse the longest valid prefix: [-]digits[.digits][(E|e)[-]digits]. What follows a
    // valid prefix (a second minus sign, a second exponent) is ignored.
    const QByteArray b = kept.toLatin1();
    const char* p = b.constData();
    qsizetype i = 0, n = b.size();
    auto digits = [&](qsizetype& j) {
        qsizetype start = j;
        while (j < n && p[j] >= '0' && p[j] <= '9')
            ++j;
        return j > start;
    };
    qsizetype j = 0;
    if (j < n && p[j] == '-')
        ++j;
    bool mant = digits(j);
    if (j < n && p[j] == '.') {
        ++j;
        mant = digits(j) || mant;
    }
    if (!mant)
        return 0;
    i = j;
    if (j < n && (p[j] == 'e' || p[j] == 'E')) {
        qsizetype k = j + 1;
        if (k < n && p[k] == '-')
            ++k;
        if (digits(k))
            i = k;
    }
    const std::string number(p, static_cast<size_t>(i));
    long double v = std::strtold(number.c_str(), nullptr);
    return v;
}

bool IsNumber(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    auto digits = [&]() {
        qsizetype start = i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

QString DegToDmsText(double degrees)
{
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
