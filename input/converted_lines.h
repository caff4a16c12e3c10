#pragma once
// Where the Landstar CSV and X-PAD converters put their RW5 lines, and the small pieces they
// build those lines with. A line is built in one reused buffer and handed over as a view, so
// a 100 000-point job costs no temporaries per field and can go straight to a file instead of
// being held as a list.

#include "common/raw_lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace trelvio {

class ConvertedLines {
public:
    virtual ~ConvertedLines() = default;
    // One RW5 line (without line end) and the source line number (from 1) it came from.
    virtual void add(QStringView line, int sourceLine) = 0;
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

// Each piece appended without a temporary string.
inline void AppendPiece(QString& line, QStringView text) { line.append(text); }
void AppendPiece(QString& line, FixedText number);
void AppendPiece(QString& line, DmsText angle);
void AppendPiece(QString& line, WholeText number);

// Appends every piece (texts, u"..." literals, number pieces) to the line.
template <typename... Pieces>
void AppendAll(QString& line, const Pieces&... pieces)
{
    (AppendPiece(line, pieces), ...);
}

// The solution type names a fixed solution: its upper-case form contains "FIX".
bool IsFixedSolution(QStringView type);

} // namespace trelvio
