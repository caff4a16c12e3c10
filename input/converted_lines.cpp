#include "input/converted_lines.h"

#include "common/numbers.h"

#include <charconv>
#include <cmath>

namespace trelvio {

void ConvertedLineList::add(QStringView line, int sourceLine)
{
    lines_.append(line.toString());
    if (numbers_)
        numbers_->push_back(sourceLine);
}

void ConvertedRawLines::add(QStringView line, int sourceLine)
{
    lines_.append(line);
    if (numbers_)
        numbers_->push_back(sourceLine);
}

void AppendPiece(QString& line, FixedText number)
{
    char buf[512];
    if (const char* end = FormatFixedTo(buf, buf + sizeof buf, number.decimals, number.value))
        line.append(QLatin1String(buf, end));
    else
        line.append(FormatFixed(number.decimals, number.value));
}

void AppendPiece(QString& line, WholeText number)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, number.value);
    line.append(QLatin1String(buf, r.ptr));
}

namespace {

// Two digits at least, zero-padded.
char* twoDigits(char* p, int value)
{
    if (value >= 0 && value < 10)
        *p++ = '0';
    return std::to_chars(p, p + 12, value).ptr;
}

} // namespace

void AppendPiece(QString& line, DmsText angle)
{
    const double degrees = angle.degrees;
    // Beyond whole degrees a long long holds, the general text form takes over.
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e15) {
        line.append(DegToDmsText(degrees));
        return;
    }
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
    char buf[64];
    char* p = buf;
    if (negative && whole == 0)
        p = std::copy_n("-0", 2, p);
    else
        p = std::to_chars(p, buf + 24, static_cast<long long>(whole)).ptr;
    *p++ = '.';
    p = twoDigits(p, minutes);
    p = twoDigits(p, seconds);
    p = std::copy(static_cast<const char*>(fraction) + 2, fractionEnd, p);
    line.append(QLatin1String(buf, p));
}

bool IsFixedSolution(QStringView type)
{
    for (const QChar c : type) {
        // Upper-casing outside ASCII can change the length or make "FIX" out of a ligature.
        if (c.unicode() >= 0x80)
            return type.toString().toUpper().contains(QLatin1String("FIX"));
    }
    return type.contains(u"FIX", Qt::CaseInsensitive);
}

} // namespace trelvio
