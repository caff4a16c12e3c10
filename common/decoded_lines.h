#pragma once
// What a container of lines held as bytes and decoded when read (RawLines, ReportLines) needs to
// be read as a list: an iterator giving each line decoded, and the whole list. Lines has size()
// and at(i).

#include <QString>
#include <QStringList>

#include <iterator>

namespace trelvio {

template <typename Lines>
class DecodedLineIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QString;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = QString;
    DecodedLineIterator(const Lines* lines, qsizetype i) : lines_(lines), i_(i) {}
    QString operator*() const { return lines_->at(i_); }
    DecodedLineIterator& operator++()
    {
        ++i_;
        return *this;
    }
    bool operator==(const DecodedLineIterator& o) const { return i_ == o.i_; }
    bool operator!=(const DecodedLineIterator& o) const { return i_ != o.i_; }

private:
    const Lines* lines_;
    qsizetype i_;
};

template <typename Lines>
QStringList DecodedLineList(const Lines& lines)
{
    QStringList list;
    list.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        list.append(lines.at(i));
    return list;
}

} // namespace trelvio
