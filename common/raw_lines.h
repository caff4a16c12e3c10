#pragma once
// The lines of a raw file held compactly: one UTF-8 buffer and the offset of each line. A
// QStringList of the same lines takes about three times the file's size (UTF-16 plus a heap
// block per line); a job of 100 000 points would hold some 70 MB that way for its whole report.
// A line is decoded when it is read. The lines hold up to kMaxBytes of text in all (far beyond
// any field file; ReadTextLines refuses a bigger file).

#include "common/decoded_lines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace trelvio {

class RawLines {
public:
    static constexpr qsizetype kMaxBytes = 0xFFFFFFFF;

    RawLines() = default;
    // Implicit: a list of lines stands wherever raw lines are expected.
    RawLines(const QStringList& lines);   // NOLINT(google-explicit-constructor)
    RawLines& operator=(const QStringList& lines);

    qsizetype size() const { return static_cast<qsizetype>(ends_.size()); }
    bool isEmpty() const { return ends_.empty(); }
    void clear();
    void reserve(qsizetype lines, qsizetype bytes);
    // The bytes held, with the room kept before the first line: what reserve's bytes count.
    qsizetype byteSize() const { return text_.size(); }

    // Line i decoded; i must be in range.
    QString at(qsizetype i) const { return QString::fromUtf8(bytes(i)); }
    QString operator[](qsizetype i) const { return at(i); }
    // The UTF-8 bytes of line i, valid until the lines change.
    QByteArrayView bytes(qsizetype i) const
    {
        const qsizetype from = i == 0 ? qsizetype(start_) : qsizetype(ends_[static_cast<size_t>(i - 1)]);
        return QByteArrayView(text_.constData() + from, qsizetype(ends_[static_cast<size_t>(i)]) - from);
    }
    // Whether the text of all lines, one after the other, holds the UTF-8 text.
    bool contains(QByteArrayView text) const;
    // The lines, ascending, that hold the UTF-8 text at or after their byte `from`; found in the
    // whole text at once, which is far faster than line by line when few lines hold it.
    std::vector<qsizetype> linesHolding(QByteArrayView text, qsizetype from = 0) const;
    // Whether line i begins with the ASCII text prefix, read without decoding the line.
    bool startsWith(qsizetype i, QByteArrayView prefix) const
    {
        // Compared in place: whole jobs are sorted by record prefixes a few bytes long, where a
        // library compare call costs more than the compare.
        const QByteArrayView line = bytes(i);
        if (line.size() < prefix.size())
            return false;
        for (qsizetype k = 0; k < prefix.size(); ++k)
            if (line[k] != prefix[k])
                return false;
        return true;
    }

    void append(QStringView line);
    // Line bytes known to be valid UTF-8 (as decoding and encoding the line would give them).
    void appendUtf8(QByteArrayView line);
    // Replaces the lines by valid UTF-8 lines already packed one after another in text (its
    // size their total), ends[i] the end of line i: the buffer is taken over, not copied.
    void adoptPacked(QByteArray&& text, std::vector<std::uint32_t>&& ends);
    // A line put before all others, for the odd line known only at the end: into the room
    // reserveFront kept while it fits, else every line moves.
    void prepend(QStringView line);
    // Room before the first line for a line prepended later; the lines must still be empty.
    void reserveFront(qsizetype bytes);

    QStringList toStringList() const { return DecodedLineList(*this); }
    // All lines in one text, sep between them.
    QString join(QChar sep) const;

    using const_iterator = DecodedLineIterator<RawLines>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    QByteArray text_;               // every line's bytes, one after another, no separators
    std::uint32_t start_ = 0;       // where the first line begins in text_ (room kept before it)
    std::vector<std::uint32_t> ends_;   // end offset of each line in text_
    void endLine();
};

} // namespace trelvio
