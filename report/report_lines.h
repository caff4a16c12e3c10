#pragma once
// The report's lines held compactly: their UTF-8 text in one buffer, each line a span of it.
// A big job's report is mostly point rows; held as a QStringList each row was a heap block of
// UTF-16, twice the bytes, and filling and writing those blocks took a tenth of a text
// report's time. A line is decoded when it is read.
//
// Lines are edited seldom (the final passes change a few): a replaced or inserted line's text
// goes at the end of the buffer and its span points there.

#include "common/decoded_lines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

class ReportLines {
public:
    ReportLines() = default;
    // Implicit: a list of lines stands wherever report lines are expected.
    ReportLines(const QStringList& lines);   // NOLINT(google-explicit-constructor)
    ReportLines& operator=(const QStringList& lines);

    qsizetype size() const { return static_cast<qsizetype>(spans_.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return spans_.empty(); }
    void clear();
    // Room for lines more lines of bytes more UTF-8 bytes in all.
    void reserve(qsizetype lines, qsizetype bytes = 0);

    // Line i decoded; i must be in range.
    QString at(qsizetype i) const { return QString::fromUtf8(bytes(i)); }
    QString operator[](qsizetype i) const { return at(i); }
    // Line i, or an empty text when i is out of range.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : QString(); }
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }
    // The UTF-8 bytes of line i, valid until the lines change.
    QByteArrayView bytes(qsizetype i) const
    {
        const Span& s = spans_[static_cast<size_t>(i)];
        return QByteArrayView(text_.constData() + s.offset, s.size);
    }

    void append(const QString& line) { spans_.push_back(store(line)); }
    void append(const QStringList& lines);
    ReportLines& operator<<(const QString& line)
    {
        append(line);
        return *this;
    }
    void insert(qsizetype i, const QString& line);
    // The lines put in before line i, in their order.
    void insert(qsizetype i, const QStringList& lines);
    void removeAt(qsizetype i);
    void replace(qsizetype i, const QString& line) { spans_[static_cast<size_t>(i)] = store(line); }

    QStringList mid(qsizetype pos, qsizetype length = -1) const;
    QString join(QChar sep) const;
    // Whether a line reads text, where the first such line is (from line from on), how many do.
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    qsizetype indexOf(const QString& text, qsizetype from = 0) const;
    qsizetype count(const QString& text) const;
    QStringList toStringList() const { return DecodedLineList(*this); }

    using const_iterator = DecodedLineIterator<ReportLines>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const ReportLines& a, const ReportLines& b);
    friend bool operator==(const ReportLines& a, const QStringList& b) { return a == ReportLines(b); }
    friend bool operator==(const QStringList& a, const ReportLines& b) { return ReportLines(a) == b; }
    friend bool operator!=(const ReportLines& a, const ReportLines& b) { return !(a == b); }
    friend bool operator!=(const ReportLines& a, const QStringList& b) { return !(a == b); }
    friend bool operator!=(const QStringList& a, const ReportLines& b) { return !(a == b); }

private:
    struct Span {
        qsizetype offset;
        qsizetype size;
    };
    // The line's UTF-8 put at the end of the buffer; its span.
    Span store(QStringView line);

    QByteArray text_;          // every line's bytes; replaced lines leave theirs behind
    std::vector<Span> spans_;  // line i is spans_[i]
};

} // namespace trelvio
