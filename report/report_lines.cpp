/*
 * Keeps report lines as UTF-8 text packed into one growing buffer, with a list of spans (offset,
 * length) giving each line's place in it, in line order. New text is always written at the
 * buffer's end; inserting only places the new span at the wanted index, and removing drops the
 * span while its bytes stay in the buffer until clear. Searches and equality compare each line's
 * bytes with the UTF-8 form of the wanted text, without building a QString per line.
 */
#include "report/report_lines.h"

#include "common/huge_pages.h"
#include "common/text.h"

#include <algorithm>

namespace trelvio {

ReportLines::ReportLines(const QStringList& lines)
{
    *this = lines;
}

ReportLines& ReportLines::operator=(const QStringList& lines)
{
    clear();
    append(lines);
    return *this;
}

void ReportLines::clear()
{
    text_.clear();
    spans_.clear();
}

void ReportLines::reserve(qsizetype lines, qsizetype bytes)
{
    // lines adds to the spans already held; the buffer grows, and is advised for huge pages, only
    // when bytes would not fit in its current capacity.
    spans_.reserve(spans_.size() + static_cast<size_t>(lines));
    if (bytes > 0 && text_.capacity() < text_.size() + bytes) {
        text_.reserve(text_.size() + bytes);
        AdviseHugePages(text_.data(), text_.capacity());
    }
}

ReportLines::Span ReportLines::store(QStringView line)
{
    // The span records where the bytes landed: a three-letter ASCII line appended to a 10-byte
    // buffer gives Span{10, 3}.
    const qsizetype offset = text_.size();
    AppendUtf8(text_, line);
    return Span{offset, text_.size() - offset};
}

void ReportLines::append(const QStringList& lines)
{
    reserve(lines.size(), TotalUnits(lines));
    for (const QString& line : lines)
        append(line);
}

void ReportLines::insert(qsizetype i, const QString& line)
{
    const Span s = store(line);
    // i must lie within 0..size(); the bytes still go to the buffer's end, whatever i is.
    spans_.insert(spans_.begin() + i, s);
}

void ReportLines::insert(qsizetype i, const QStringList& lines)
{
    // All spans in one move: a list of thousands of lines put in one by one moved the rest of
    // the report for each.
    std::vector<Span> added;
    added.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines)
        added.push_back(store(line));
    spans_.insert(spans_.begin() + i, added.begin(), added.end());
}

void ReportLines::removeAt(qsizetype i)
{
    spans_.erase(spans_.begin() + i);
}

QStringList ReportLines::mid(qsizetype pos, qsizetype length) const
{
    const qsizetype from = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype to = length < 0 ? size() : std::clamp<qsizetype>(pos + length, from, size());
    QStringList lines;
    lines.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        lines.append(at(i));
    return lines;
}

QString ReportLines::join(QChar sep) const
{
    return toStringList().join(sep);
}

qsizetype ReportLines::indexOf(const QString& text, qsizetype from) const
{
    const QByteArray wanted = text.toUtf8();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i)
        if (bytes(i) == QByteArrayView(wanted))
            return i;
    return -1;
}

qsizetype ReportLines::count(const QString& text) const
{
    const QByteArray wanted = text.toUtf8();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size(); ++i)
        n += bytes(i) == QByteArrayView(wanted);
    return n;
}

bool operator==(const ReportLines& a, const ReportLines& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.bytes(i) != b.bytes(i))
            return false;
    return true;
}

} // namespace trelvio
