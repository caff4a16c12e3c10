#pragma once
// Record and token text helpers. Positions are 1-based; a failed search gives 0.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvio {

// Value of the field ",KEY..." of a comma-separated record line (first occurrence), or empty.
QString GetField(const QString& line, const QString& key);

// SplitTokens flags.
enum TokenFlags : unsigned char {
    TokBlankIsChar = 1,      // a blank is an ordinary character
    TokHighIsSeparator = 2,  // every character above code 124 separates
    TokKeepEmpty = 4,        // every separator closes a token, even an empty one
    TokNoQuotes = 8          // double quotes do not protect separators
};

QStringList SplitTokens(const QString& text, unsigned char flags, int capacity);
QString GetToken(const QString& text, unsigned char flags, int n);
int CountTokens(const QString& text, unsigned char flags);

// Replaces every occurrence, repeatedly, leftmost first (see the two-stage marker rule when
// the replacement contains the search text). Works in place.
void ReplaceAll(QString& text, const QString& search, const QString& replacement);
// Convenience form returning the result.
QString ReplacedAll(QString text, const QString& search, const QString& replacement);

int PosOutsideParens(const QString& sub, const QString& text);
bool SplitOutsideParens(const QString& text, const QString& sub, QString& left, QString& right);
QStringList TextToLines(const QString& text, const QString& separator, bool parensAware);

bool GetParamValue(const QString& text, const QString& key, QString& value);
bool GetParamValueSep(const QString& text, const QString& key, const QString& separator,
                      bool lenient, QString& value, QString& groupText);

// Pads with blanks to |width| (positive: left-aligned, negative: right-aligned); never cuts.
QString PadText(const QString& text, int width);

// Escapes &, <, >, " for text that lands in HTML or XML.
QString HtmlEscape(const QString& text);
// Whether text holds one of those characters (most texts hold none).
bool HasHtmlMarkup(QStringView text);
// The same appended to out.
void AppendHtmlEscaped(QString& out, QStringView text);

// Whether every unit or byte is ASCII; nearly every field file line is. The bits of all of
// them are gathered in one pass the compiler vectorises.
inline bool IsAscii(QStringView text)
{
    char16_t any = 0;
    for (const QChar c : text)
        any |= c.unicode();
    return any < 0x80;
}
inline bool IsAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The text without blanks at its ends, as QStringView::trimmed gives it; the library call only
// when an end is blank (values read for every point mostly have none).
inline QStringView TrimmedView(QStringView text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace()) ? text.trimmed() : text;
}
inline QLatin1StringView TrimmedView(QLatin1StringView text)
{
    return !text.isEmpty() && (QChar(text.front()).isSpace() || QChar(text.back()).isSpace()) ? text.trimmed() : text;
}

// ASCII text appended to a byte buffer (one with size, resize and data), a byte per unit (the
// same bytes in UTF-8 and windows-1250), checked in the same pass: a text that proves not to be
// ASCII leaves out as it was, and the result is false. Report lines are written this way,
// nearly all of them ASCII.
template <typename Bytes>
bool AppendIfAscii(Bytes& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    char16_t any = 0;
    for (const QChar c : text) {
        any |= c.unicode();
        *p++ = static_cast<char>(c.unicode());
    }
    if (any < 0x80)
        return true;
    out.resize(start);
    return false;
}

// The text in UTF-8 appended to out; ASCII text is copied unit by unit, without an encoder or
// a temporary.
void AppendUtf8(QByteArray& out, QStringView text);
// The same into another byte buffer (one with size, resize, data and append of bytes, such as
// a QVarLengthArray<char, N> a line is built in).
template <typename Bytes>
void AppendUtf8(Bytes& out, QStringView text)
{
    if (AppendIfAscii(out, text))
        return;
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), bytes.size());
}

// Whether text begins with the ASCII prefix, compared in place: record and comment prefixes
// are tested on every line of a job, and most differ within their first three characters.
template <std::size_t N>
bool StartsWithAscii(QStringView text, const char (&prefix)[N])
{
    constexpr qsizetype n = N - 1;
    if (text.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (text[i].unicode() != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// Calls block(k) for blocks of Size units from k that cover [0, n), n at least Size: the last
// block overlaps the one before where Size does not divide n, so no unit is left to a loop.
template <qsizetype Size, typename Block>
void CoverInBlocks(qsizetype n, Block block)
{
    qsizetype k = 0;
    for (; k + Size <= n; k += Size)
        block(k);
    if (k < n)
        block(n - Size);
}

// The units of all the texts: the likely UTF-8 size of lines that are ASCII almost throughout,
// for the room a container of lines makes before taking them.
inline qsizetype TotalUnits(const QStringList& texts)
{
    qsizetype units = 0;
    for (const QString& text : texts)
        units += text.size();
    return units;
}

// Units copied to d, or bytes widened to units at d, in blocks with the last block overlapping
// the one before; returns the end. Values and cells are a few to a few dozen units, where the
// compiler's loops spend most of their time on the units left over after their blocks. The
// source must not overlap d.
inline char16_t* CopyUnits(char16_t* d, QStringView s)
{
    const char16_t* from = s.utf16();
    const qsizetype n = s.size();
#if defined(__SSE2__)
    const auto copy8 = [&](qsizetype k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    };
    if (n >= 8) {
        CoverInBlocks<8>(n, copy8);
        return d + n;
    }
#endif
    if (n >= 4) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 4, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + n - 4, &tail, 8);
        return d + n;
    }
    for (qsizetype k = 0; k < n; ++k)
        d[k] = from[k];
    return d + n;
}
inline char16_t* CopyUnits(char16_t* d, QLatin1StringView s)
{
    const char* from = s.data();
    const qsizetype n = s.size();
#if defined(__SSE2__)
    const auto widen8 = [&](qsizetype k) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    };
    if (n >= 8) {
        CoverInBlocks<8>(n, widen8);
        return d + n;
    }
#endif
    for (qsizetype k = 0; k < n; ++k)
        d[k] = static_cast<unsigned char>(from[k]);
    return d + n;
}

// Sets the size of a text, in place when it owns its buffer and the buffer has room: what
// QString::resize does then, without the library call, which costs more than most of the
// changes it makes here (a value or cell a few units long, many of them for every point).
// Units the text grows by are the caller's to write.
inline void SetTextSize(QString& text, qsizetype size)
{
    // The room after the text's start: capacity() also counts what lies before it once the
    // start was cut off (remove(0, n) moves the start, not the units).
    if (text.isDetached() && size <= text.size() + text.data_ptr().freeSpaceAtEnd()) {
        QString::DataPointer& d = text.data_ptr();
        d.size = size;
        d.data()[size] = u'\0';
        return;
    }
    text.resize(size);
}

// Room for n more units at the end of text, for the caller to write; where they go. Rows and
// cells are built this way: an append call costs more than the few units most of them add.
inline char16_t* GrowText(QString& text, qsizetype n)
{
    const qsizetype at = text.size();
    SetTextSize(text, at + n);
    return reinterpret_cast<char16_t*>(text.data()) + at;
}
// part appended in place; it must not be a part of text (whose buffer may move).
inline void AppendInPlace(QString& text, QStringView part)
{
    CopyUnits(GrowText(text, part.size()), part);
}
inline void AppendInPlace(QString& text, QLatin1StringView part)
{
    CopyUnits(GrowText(text, part.size()), part);
}

// Sets target to text in target's own buffer when it has one with room: a value read over and
// over into the same state then takes no heap block each time. The common case, a value that
// fits, is inlined: values are set a dozen times for every point.
void AssignTextElsewhere(QString& target, QStringView text);
inline void AssignText(QString& target, QStringView text)
{
    QString::DataPointer& d = target.data_ptr();
    const qsizetype n = text.size();
    const auto buffer = reinterpret_cast<std::uintptr_t>(d.data());
    const auto from = reinterpret_cast<std::uintptr_t>(text.utf16());
    const qsizetype room = d.size + d.freeSpaceAtEnd();
    // A text that is a part of the target's own would be overwritten as it is read.
    const bool apart = from >= buffer + 2 * static_cast<std::uintptr_t>(room) || buffer >= from + 2 * static_cast<std::uintptr_t>(n);
    if (n == 0 || !target.isDetached() || n > room || !apart) {
        AssignTextElsewhere(target, text);
        return;
    }
    d.size = n;
    d.data()[n] = u'\0';
    CopyUnits(d.data(), text);
}
void AssignText(QString& target, QLatin1StringView text);
// Sets target to the valid UTF-8 text, an ASCII one widened in target's own buffer when it has
// one (a line decoded after line into the same text takes no heap block each time).
void AssignUtf8(QString& target, QByteArrayView utf8);
// Empties target, keeping its buffer when it is its own (for the next AssignText).
void ClearText(QString& target);

} // namespace trelvio
