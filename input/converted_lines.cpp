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

void ConvertedRawLines::addUtf8(QByteArrayView line, int sourceLine)
{
    lines_.appendUtf8(line);
    if (numbers_)
        numbers_->push_back(sourceLine);
}

namespace {

// Number text is ASCII: written into a stack buffer, then appended to either kind of line.
void appendAscii(QString& line, const char* first, const char* last) { line.append(QLatin1String(first, last)); }
void appendAscii(Utf8Line& line, const char* first, const char* last) { line.append(first, last - first); }
void appendText(QString& line, const QString& text) { line.append(text); }
void appendText(Utf8Line& line, const QString& text) { AppendUtf8(line, text); }

// The buffers hold every number the converters write; the text forms are for the rest.
template <typename Line>
void appendFixed(Line& line, FixedText number)
{
    char buf[512];
    if (const char* end = FormatFixedTo(buf, buf + sizeof buf, number.decimals, number.value))
        appendAscii(line, buf, end);
    else
        appendText(line, FormatFixed(number.decimals, number.value));
}

template <typename Line>
void appendWhole(Line& line, WholeText number)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, number.value);
    appendAscii(line, buf, r.ptr);
}

template <typename Line>
void appendDms(Line& line, DmsText angle)
{
    char buf[64];
    if (const char* end = DegToDmsTo(buf, buf + sizeof buf, angle.degrees))
        appendAscii(line, buf, end);
    else
        appendText(line, DegToDmsText(angle.degrees));
}

} // namespace

void AppendPiece(QString& line, FixedText number) { appendFixed(line, number); }
void AppendPiece(QString& line, WholeText number) { appendWhole(line, number); }
void AppendPiece(QString& line, DmsText angle) { appendDms(line, angle); }
void AppendPiece(Utf8Line& line, FixedText number) { appendFixed(line, number); }
void AppendPiece(Utf8Line& line, WholeText number) { appendWhole(line, number); }
void AppendPiece(Utf8Line& line, DmsText angle) { appendDms(line, angle); }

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
