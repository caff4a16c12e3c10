#include "common/raw_lines.h"

#include "common/text.h"

#include <algorithm>
#include <cstring>

#include <string.h>   // memmem

namespace trelvio {

RawLines::RawLines(const QStringList& lines)
{
    *this = lines;
}

RawLines& RawLines::operator=(const QStringList& lines)
{
    clear();
    reserve(lines.size(), TotalUnits(lines));
    for (const QString& line : lines)
        append(line);
    text_.squeeze();
    return *this;
}

void RawLines::clear()
{
    text_ = QByteArray();
    ends_ = {};
    start_ = 0;
}

void RawLines::adoptPacked(QByteArray&& text, std::vector<std::uint32_t>&& ends)
{
    Q_ASSERT(text.size() <= kMaxBytes && (ends.empty() ? text.isEmpty() : ends.back() == text.size()));
    text_ = std::move(text);
    ends_ = std::move(ends);
    start_ = 0;
}

void RawLines::reserveFront(qsizetype bytes)
{
    Q_ASSERT(isEmpty() && text_.isEmpty() && bytes >= 0 && bytes <= kMaxBytes);
    text_.resize(bytes);
    start_ = static_cast<std::uint32_t>(bytes);
}

void RawLines::reserve(qsizetype lines, qsizetype bytes)
{
    ends_.reserve(static_cast<size_t>(lines));
    text_.reserve(bytes);
}

void RawLines::append(QStringView line)
{
    AppendUtf8(text_, line);
    endLine();
}

void RawLines::appendUtf8(QByteArrayView line)
{
    // Grown by resize, which reallocates in place where it can; append would copy the whole
    // text into a new block each time it grows, both held for a moment.
    const qsizetype start = text_.size();
    text_.resize(start + line.size());
    if (!line.isEmpty())
        std::memcpy(text_.data() + start, line.data(), static_cast<size_t>(line.size()));
    endLine();
}

void RawLines::prepend(QStringView line)
{
    const QByteArray bytes = line.toUtf8();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (size <= start_) {
        std::memcpy(text_.data() + start_ - size, bytes.constData(), size);
        ends_.insert(ends_.begin(), start_);
        start_ -= size;
        return;
    }
    // Into a buffer of the exact size: prepending in place would reserve room for more.
    QByteArray text;
    text.reserve(bytes.size() + text_.size() - start_);
    text.append(bytes).append(QByteArrayView(text_).sliced(start_));
    const std::uint32_t shift = size - start_;
    text_ = std::move(text);
    for (std::uint32_t& end : ends_)
        end += shift;
    ends_.insert(ends_.begin(), size);
    start_ = 0;
    Q_ASSERT(text_.size() <= kMaxBytes);
}

void RawLines::endLine()
{
    Q_ASSERT(text_.size() <= kMaxBytes);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

bool RawLines::contains(QByteArrayView text) const
{
    // memmem reads many bytes at a time: a search of a whole job for a word it lacks.
    return text.isEmpty()
           || memmem(text_.constData() + start_, static_cast<size_t>(text_.size() - start_), text.data(),
                     static_cast<size_t>(text.size()));
}

std::vector<qsizetype> RawLines::linesHolding(QByteArrayView text, qsizetype from) const
{
    std::vector<qsizetype> found;
    if (text.isEmpty())
        return found;
    const char* base = text_.constData();
    const char* end = base + text_.size();
    const char* at = base + start_;
    while (at < end) {
        const void* hit = memmem(at, static_cast<size_t>(end - at), text.data(), static_cast<size_t>(text.size()));
        if (!hit)
            break;
        const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(hit) - base);
        // The line the hit starts in: the first whose end lies beyond it.
        const auto line = std::upper_bound(ends_.begin(), ends_.end(), offset);
        if (line == ends_.end())
            break;
        const qsizetype i = line - ends_.begin();
        const std::uint32_t lineStart = i == 0 ? start_ : ends_[static_cast<size_t>(i - 1)];
        if (offset + static_cast<std::uint32_t>(text.size()) <= *line && offset >= lineStart + from) {
            found.push_back(i);
            at = base + *line;   // one hit per line is enough
        } else {
            at = static_cast<const char*>(hit) + 1;
        }
    }
    return found;
}

QString RawLines::join(QChar sep) const
{
    QString text;
    text.reserve(text_.size() + size());
    for (qsizetype i = 0; i < size(); ++i) {
        if (i > 0)
            text.append(sep);
        text.append(at(i));
    }
    return text;
}

} // namespace trelvio
