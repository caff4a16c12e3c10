#include "common/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trelvio {

QString GetField(const QString& line, const QString& key)
{
    const qsizetype at = line.indexOf(QLatin1Char(',') + key);
    if (at < 0)
        return {};
    const qsizetype start = at + 1 + key.size();
    const qsizetype end = line.indexOf(QLatin1Char(','), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QStringList SplitTokens(const QString& text, unsigned char flags, int capacity)
{
    QStringList tokens;
    QString current;
    bool quoted = false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && !(flags & TokNoQuotes)) {
            current.append(ch);
            continue;
        }
        const bool separator = c <= 30 || c == u'|' || (c == u' ' && !(flags & TokBlankIsChar))
                               || (c > 124 && (flags & TokHighIsSeparator));
        if (!separator) {
            current.append(ch);
            continue;
        }
        if (!current.isEmpty() || (flags & TokKeepEmpty)) {
            tokens.append(current);
            current.clear();
            if (tokens.size() >= capacity)
                return tokens;
        }
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

QString GetToken(const QString& text, unsigned char flags, int n)
{
    const QStringList tokens = SplitTokens(text, flags, 1001);
    if (n < 1 || n > tokens.size())
        return {};
    return tokens.at(n - 1);
}

int CountTokens(const QString& text, unsigned char flags)
{
    return static_cast<int>(SplitTokens(text, flags, 1001).size());
}

namespace {

// First occurrence of a non-empty search at or after from: a plain scan, cheaper than the
// general search on the short texts this is used on.
qsizetype findFrom(const QString& text, const QString& search, qsizetype from)
{
    const QChar* d = text.constData();
    const QChar* s = search.constData();
    const qsizetype k = search.size();
    for (qsizetype last = text.size() - k; from <= last; ++from) {
        if (d[from] != s[0])
            continue;
        qsizetype i = 1;
        while (i < k && d[from + i] == s[i])
            ++i;
        if (i == k)
            return from;
    }
    return -1;
}

// Replaces the leftmost occurrence again and again. Scanning resumes a search length before
// the replacement so occurrences formed with the left neighbours are still found, without
// rescanning the whole text on every step.
void replaceRepeatedly(QString& text, const QString& search, const QString& replacement)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = findFrom(text, search, from);
        if (at < 0)
            return;
        text.replace(at, search.size(), replacement);
        from = qMax<qsizetype>(0, at - search.size() + 1);
    }
}

} // namespace

void ReplaceAll(QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return;
    if (replacement.contains(search)) {
        static const QString marker = QStringLiteral("!@##$#@#$#$#@");
        replaceRepeatedly(text, search, marker);
        replaceRepeatedly(text, marker, replacement);
        return;
    }
    replaceRepeatedly(text, search, replacement);
}

QString ReplacedAll(QString text, const QString& search, const QString& replacement)
{
    ReplaceAll(text, search, replacement);
    return text;
}

int PosOutsideParens(const QString& sub, const QString& text)
{
    int depth = 0;
    const qsizetype last = text.size() - sub.size();
    for (qsizetype i = 0; i <= last; ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')'))
            --depth;
        if (depth == 0 && QStringView(text).mid(i, sub.size()) == sub)
            return static_cast<int>(i + 1);
    }
    return 0;
}

bool SplitOutsideParens(const QString& text, const QString& sub, QString& left, QString& right)
{
    const int pos = PosOutsideParens(sub, text);
    if (pos == 0)
        return false;
    left = text.left(pos - 1);
    right = text.mid(pos - 1 + sub.size());
    return true;
}

QStringList TextToLines(const QString& text, const QString& separator, bool parensAware)
{
    QString s = text;
    if (parensAware) {
        if (!separator.isEmpty()) {
            for (;;) {
                const int pos = PosOutsideParens(separator, s);
                if (pos == 0)
                    break;
                s.replace(pos - 1, separator.size(), QLatin1Char('\n'));
            }
        }
    } else {
        ReplaceAll(s, separator, QStringLiteral("\n"));
    }
    if (s.isEmpty())
        return {};
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = s.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

// Value after "=" at index start: up to a separator at depth 0 or the ")" closing a group
// opened before the "="; empty when the rest does not balance.
QString readValue(const QString& text, qsizetype start, const QString& separator)
{
    int depth = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (depth == 0 && QStringView(text).mid(i, separator.size()) == separator)
            return text.mid(start, i - start);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')')) {
            if (depth == 0)
                return text.mid(start, i - start);
            --depth;
        }
    }
    return depth == 0 ? text.mid(start) : QString();
}

int depthBefore(const QString& text, qsizetype end)
{
    int depth = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')'))
            --depth;
    }
    return depth;
}

} // namespace

bool GetParamValueSep(const QString& text, const QString& key, const QString& separator,
                      bool lenient, QString& value, QString& groupText)
{
    value.clear();
    groupText.clear();
    if (key.isEmpty())
        return false;
    QString s = separator + text;
    for (;;) {
        qsizetype at = s.indexOf(separator + key + QLatin1Char('='));
        qsizetype keyLen = separator.size() + key.size() + 1;
        if (at < 0 && lenient) {
            at = s.indexOf(QLatin1Char('(') + key + QLatin1Char('='));
            keyLen = 1 + key.size() + 1;
        }
        if (at < 0)
            break;
        if (!lenient && depthBefore(s, at) != 0) {
            // Inside a group: blank out this key and look again.
            const qsizetype keyStart = at + (keyLen - key.size() - 1);
            for (qsizetype i = 0; i < key.size(); ++i)
                s[keyStart + i] = QLatin1Char('^');
            continue;
        }
        value = readValue(s, at + keyLen, separator);
        return true;
    }
    for (const QString& opener : {separator + key + QLatin1Char('('), QLatin1Char('(') + key + QLatin1Char('(')}) {
        const qsizetype at = s.indexOf(opener);
        if (at < 0)
            continue;
        int depth = 1;
        for (qsizetype i = at + opener.size(); i < s.size(); ++i) {
            const QChar c = s[i];
            if (QStringView(s).mid(i, separator.size()) == separator)
                return false;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0) {
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('=')) {
                    value = readValue(s, i + 2, separator);
                    return true;
                }
                return false;
            }
            groupText.append(c);
        }
        return false;
    }
    return false;
}

bool GetParamValue(const QString& text, const QString& key, QString& value)
{
    QString group;
    return GetParamValueSep(text, key, QStringLiteral(";"), true, value, group);
}

QString PadText(const QString& text, int width)
{
    const qsizetype w = width < 0 ? -static_cast<qsizetype>(width) : width;
    if (text.size() >= w)
        return text;
    QString out;
    out.reserve(w);
    if (width > 0)
        out.append(text).resize(w, QLatin1Char(' '));
    else
        out.fill(QLatin1Char(' '), w - text.size()).append(text);
    return out;
}

// What AssignText does not do in place: an empty text, a target that shares its buffer or
// lacks room, a text that is a part of the target's own.
void AssignTextElsewhere(QString& target, QStringView text)
{
    if (text.isEmpty())
        ClearText(target);
    else
        target = text.toString();
}

void AssignText(QString& target, QLatin1StringView text)
{
    if (text.isEmpty()) {
        ClearText(target);
        return;
    }
    if (!target.isDetached()) {
        target = QString(text);
        return;
    }
    SetTextSize(target, text.size());
    CopyUnits(reinterpret_cast<char16_t*>(target.data()), text);
}

namespace {

// The n bytes from s widened to units at d, checked for ASCII in the same pass; false when a
// byte is not ASCII (d then holds nothing of use). Sixteen bytes at a time: a line of a job is
// some 30 to 90 bytes, where the compiler's loop spent most of its time on the bytes left over
// after its blocks.
bool widenAscii(const char* s, qsizetype n, char16_t* d)
{
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i any = zero;
        const auto widen16 = [&](qsizetype k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
            any = _mm_or_si128(any, bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k + 8), _mm_unpackhi_epi8(bytes, zero));
        };
        CoverInBlocks<16>(n, widen16);
        return _mm_movemask_epi8(any) == 0;
    }
#endif
    unsigned char any = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        any |= c;
        d[k] = c;
    }
    return any < 0x80;
}

} // namespace

void AssignUtf8(QString& target, QByteArrayView utf8)
{
    if (target.isDetached()) {
        SetTextSize(target, utf8.size());
        if (widenAscii(utf8.data(), utf8.size(), reinterpret_cast<char16_t*>(target.data())))
            return;
    }
    target = QString::fromUtf8(utf8);
}

void ClearText(QString& target)
{
    if (target.isEmpty())
        return;
    if (target.isDetached())
        SetTextSize(target, 0);
    else
        target.clear();
}

void AppendUtf8(QByteArray& out, QStringView text)
{
    AppendUtf8<QByteArray>(out, text);
}

QString HtmlEscape(const QString& text)
{
    // Most texts hold no markup: they come back shared, not copied.
    if (!HasHtmlMarkup(text))
        return text;
    QString out;
    AppendHtmlEscaped(out, text);
    return out;
}

bool HasHtmlMarkup(QStringView text)
{
    // The four characters are below 64: one bit each, one test per unit.
    constexpr std::uint64_t kMarkup = 1ULL << '&' | 1ULL << '<' | 1ULL << '>' | 1ULL << '"';
    for (const QChar c : text)
        if (c.unicode() < 64 && (kMarkup >> c.unicode() & 1) != 0)
            return true;
    return false;
}

void AppendHtmlEscaped(QString& out, QStringView text)
{
    // Runs without markup go in whole: most texts are one such run.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView entity;
        switch (text[i].unicode()) {
        case u'&': entity = QLatin1StringView("&amp;"); break;
        case u'<': entity = QLatin1StringView("&lt;"); break;
        case u'>': entity = QLatin1StringView("&gt;"); break;
        case u'"': entity = QLatin1StringView("&quot;"); break;
        default: continue;
        }
        AppendInPlace(out, text.mid(run, i - run));
        AppendInPlace(out, entity);
        run = i + 1;
    }
    AppendInPlace(out, text.mid(run));
}

} // namespace trelvio
