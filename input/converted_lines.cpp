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

void ConvertedRawLines::reserve(qsizetype lines, qsizetype bytes)
{
    lines_.reserve(lines_.size() + lines, lines_.byteSize() + bytes);
    if (numbers_)
        numbers_->reserve(numbers_->size() + static_cast<size_t>(lines));
}

namespace {

// Number text is ASCII, written by write(first, last) (its end, or nullptr when it does not
// fit room bytes): through a stack buffer into a UTF-16 line, straight into a UTF-8 one.
template <qsizetype Room, typename Write>
bool appendWritten(QString& line, Write write)
{
    char buf[Room];
    const char* end = write(buf, buf + Room);
    if (end)
        line.append(QLatin1String(buf, end));
    return end != nullptr;
}

template <qsizetype Room, typename Write>
bool appendWritten(Utf8Line& line, Write write)
{
    const qsizetype at = line.size();
    line.resize(at + Room);
    const char* end = write(line.data() + at, line.data() + at + Room);
    line.resize(end ? end - line.data() : at);
    return end != nullptr;
}

void appendText(QString& line, const QString& text) { line.append(text); }
void appendText(Utf8Line& line, const QString& text) { AppendUtf8(line, text); }

// The room holds every number the converters write; the text forms are for the rest.
template <typename Line>
void appendFixed(Line& line, FixedText number)
{
    const auto write = [&](char* first, char* last) { return FormatFixedTo(first, last, number.decimals, number.value); };
    if (!appendWritten<512>(line, write))
        appendText(line, FormatFixed(number.decimals, number.value));
}

template <typename Line>
void appendWhole(Line& line, WholeText number)
{
    // 24 characters hold any long long.
    appendWritten<24>(line, [&](char* first, char* last) { return std::to_chars(first, last, number.value).ptr; });
}

template <typename Line>
void appendDms(Line& line, DmsText angle)
{
    if (!appendWritten<64>(line, [&](char* first, char* last) { return DegToDmsTo(first, last, angle.degrees); }))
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
