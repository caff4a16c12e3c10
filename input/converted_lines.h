#pragma once
// Where the Landstar CSV and X-PAD converters put their RW5 lines, and the small pieces they
// build those lines with. A line is built in one reused buffer and handed over as a view, so
// a 100 000-point job costs no temporaries per field and can go straight to a file instead of
// being held as a list. A line may be built as UTF-16 text or straight as UTF-8 bytes: raw
// lines keep UTF-8, so a line built that way is stored without encoding it.

#include "common/raw_lines.h"
#include "common/text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

namespace trelvio {

class ConvertedLines {
public:
    virtual ~ConvertedLines() = default;
    // One RW5 line (without line end) and the source line number (from 1) it came from.
    virtual void add(QStringView line, int sourceLine) = 0;
    // The same line as UTF-8 bytes (as AppendUtf8 writes text).
    virtual void addUtf8(QByteArrayView line, int sourceLine) { add(QString::fromUtf8(line), sourceLine); }
    // Room for about that many more lines and UTF-8 bytes, so a big job's lines are not
    // copied each time their store grows.
    virtual void reserve(qsizetype /*lines*/, qsizetype /*bytes*/) {}
};

// Collects the lines into a list, each string sized exactly, and their source line numbers
// when numbers is given.
class ConvertedLineList : public ConvertedLines {
public:
    ConvertedLineList(QStringList& lines, std::vector<int>* numbers) : lines_(lines), numbers_(numbers) {}
    void add(QStringView line, int sourceLine) override;

private:
    QStringList& lines_;
    std::vector<int>* numbers_;
};

// Collects the lines as raw lines (one UTF-8 buffer), and their source line numbers when
// numbers is given.
class ConvertedRawLines : public ConvertedLines {
public:
    ConvertedRawLines(RawLines& lines, std::vector<int>* numbers) : lines_(lines), numbers_(numbers) {}
    void add(QStringView line, int sourceLine) override;
    void addUtf8(QByteArrayView line, int sourceLine) override;
    void reserve(qsizetype lines, qsizetype bytes) override;

private:
    RawLines& lines_;
    std::vector<int>* numbers_;
};

// Number pieces of a line: FormatFixed's text, DegToDmsText's text, a whole number.
struct FixedText {
    int decimals;
    double value;
};
struct DmsText {
    double degrees;
};
struct WholeText {
    long long value;
};

// Each piece appended without a temporary string, to a UTF-16 line or a UTF-8 one.
inline void AppendPiece(QString& line, QStringView text) { line.append(text); }
void AppendPiece(QString& line, FixedText number);
void AppendPiece(QString& line, DmsText angle);
void AppendPiece(QString& line, WholeText number);

// A line built as UTF-8 bytes, in room kept from one line to the next: a piece is copied
// straight in (a QByteArray checks for sharing and overlap on every append).
using Utf8Line = QVarLengthArray<char, 256>;
inline QByteArrayView BytesOf(const Utf8Line& line) { return {line.data(), line.size()}; }

inline void AppendPiece(Utf8Line& line, QStringView text) { AppendUtf8(line, text); }
// ASCII: "..." literals (their length known without a search) and other ASCII bytes.
template <qsizetype N>
void AppendPiece(Utf8Line& line, const char (&text)[N])
{
    line.append(text, N - 1);
}
inline void AppendPiece(Utf8Line& line, QByteArrayView text) { line.append(text.data(), text.size()); }
void AppendPiece(Utf8Line& line, FixedText number);
void AppendPiece(Utf8Line& line, DmsText angle);
void AppendPiece(Utf8Line& line, WholeText number);

// Appends every piece (texts, literals, number pieces) to the line.
template <typename Line, typename... Pieces>
void AppendAll(Line& line, const Pieces&... pieces)
{
    (AppendPiece(line, pieces), ...);
}

// The solution type names a fixed solution: its upper-case form contains "FIX".
bool IsFixedSolution(QStringView type);

} // namespace trelvio
