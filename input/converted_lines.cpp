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

void AppendPiece(QString& line, DmsText angle)
{
    char buf[64];
    if (const char* end = DegToDmsTo(buf, buf + sizeof buf, angle.degrees))
        line.append(QLatin1String(buf, end));
    else
        line.append(DegToDmsText(angle.degrees));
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
