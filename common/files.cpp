#include "common/files.h"

#include "common/datetime.h"
#include "common/huge_pages.h"
#include "common/text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

namespace trelvio {

QString FileNameNoExt(const QString& path)
{
    QString name = path;
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    const QString ext = name.mid(dot);
    // Cut before the first occurrence of the extension text ("report.txt" -> "report").
    return name.left(name.indexOf(ext));
}

QString PathNoExt(const QString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(slash + 1) + FileNameNoExt(path);
}

QString UpperExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

namespace {

// Splits text into lines at CR LF, LF or CR.
void splitLines(QStringView text, QStringList& lines)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start).toString());
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start).toString());
}

enum class LineDecoding { Utf8Strict, Utf8Lenient, Windows1250 };

// CR LF, LF or CR end a line of an 8-bit text (line ends are ASCII in UTF-8 and windows-1250
// alike).
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The line ends (CR, LF) among sixteen bytes from p, one bit each: a whole job is split this
// way, without a library call for every line.
unsigned lineEndMask(const char* p)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(ends));
#else
    unsigned mask = 0;
    for (int k = 0; k < 16; ++k)
        mask |= unsigned(isLineEnd(p[k])) << k;
    return mask;
#endif
}

// The positions of a text's line-end bytes, in order.
class LineEnds {
public:
    explicit LineEnds(QByteArrayView bytes) : d_(bytes.data()), n_(bytes.size()) {}
    // The first line end at or after from, or the text's size.
    qsizetype next(qsizetype from)
    {
        if (from >= block_ + 16 || from < block_)
            load(from & ~qsizetype(15));
        std::uint32_t mask = mask_ & (~0u << (from - block_));
        while (mask == 0) {
            if (block_ + 16 >= n_)
                return n_;
            load(block_ + 16);
            mask = mask_;
        }
        return block_ + __builtin_ctz(mask);
    }

private:
    void load(qsizetype block)
    {
        block_ = block;
        if (block + 16 <= n_) {
            mask_ = lineEndMask(d_ + block);
            return;
        }
        mask_ = 0;   // the last bytes, one by one
        for (qsizetype k = block; k < n_; ++k)
            mask_ |= std::uint32_t(isLineEnd(d_[k])) << (k - block);
    }
    const char* d_;
    qsizetype n_;
    qsizetype block_ = -16;
    std::uint32_t mask_ = 0;
};

// An upper bound of a text's line count (a CR LF counts twice), for reserving.
qsizetype countByteLines(QByteArrayView bytes)
{
    qsizetype count = 1;
    LineEnds ends(bytes);
    for (qsizetype at = ends.next(0); at < bytes.size(); at = ends.next(at + 1))
        ++count;
    return count;
}

// Calls take(line) for every line, in order, until it returns false; false then.
template <typename Take>
bool forEachByteLine(QByteArrayView bytes, Take take)
{
    const char* d = bytes.data();
    const qsizetype n = bytes.size();
    LineEnds ends(bytes);
    qsizetype start = 0;
    while (start < n) {
        const qsizetype end = ends.next(start);
        if (!take(QByteArrayView(d + start, end - start)))
            return false;
        start = end + (end + 1 < n && d[end] == '\r' && d[end + 1] == '\n' ? 2 : 1);
    }
    return true;
}

// The byte lines of an 8-bit text, each decoded on its own: the same lines as decoding the
// whole text and splitting it, without the whole decoded text beside the bytes and the lines.
// False when strict UTF-8 meets a malformed line.
bool splitDecodedLines(QByteArrayView bytes, QStringList& lines, LineDecoding how)
{
    lines.reserve(countByteLines(bytes));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder cp1250("windows-1250");
    return forEachByteLine(bytes, [&](QByteArrayView line) {
        switch (how) {
        case LineDecoding::Utf8Strict:
            lines.append(utf8.decode(line));
            return !utf8.hasError();
        case LineDecoding::Utf8Lenient:
            lines.append(QString::fromUtf8(line));
            return true;
        case LineDecoding::Windows1250:
            lines.append(cp1250.isValid() ? QString(cp1250.decode(line)) : QString::fromLatin1(line));
            return true;
        }
        return true;
    });
}

bool readFileBytes(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    // Read in one call into a buffer of the file's size, with huge pages for a big one.
    const qint64 size = file.size();
    if (size <= 0 || size > RawLines::kMaxBytes) {
        bytes = file.readAll();   // a device or pipe (no size known), or too big to hold whole
        return true;
    }
    bytes = QByteArray(size, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), size);
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0)
        return failed();
    bytes.truncate(got);
    // A file still being written may have grown since its size was taken.
    if (!file.atEnd())
        bytes += file.readAll();
    return true;
}

// The lines of a text file's bytes: a byte-order mark decides the encoding, else valid UTF-8
// is UTF-8 and anything else windows-1250.
void decodeLines(const QByteArray& bytes, QStringList& lines)
{
    lines.clear();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        splitLines(DecodeText(bytes), lines);
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // A BOM decides: UTF-8 as it comes, malformed sequences replaced.
        splitDecodedLines(QByteArrayView(bytes.constData() + 3, bytes.size() - 3), lines, LineDecoding::Utf8Lenient);
        return;
    }
    if (!splitDecodedLines(bytes, lines, LineDecoding::Utf8Strict)) {
        lines.clear();
        splitDecodedLines(bytes, lines, LineDecoding::Windows1250);
    }
}

// Whether every line of an 8-bit text is valid UTF-8 (a line end never falls inside a
// character, so lines are checked one by one); ASCII lines need no decoder.
bool validUtf8Lines(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return forEachByteLine(bytes, [&](QByteArrayView line) {
        if (IsAscii(line))
            return true;
        const QString decoded = utf8.decode(line);   // the decoder runs when its result is taken
        return !utf8.hasError();
    });
}

// The lines of a valid UTF-8 text as raw lines, packed one after another in the text's own
// buffer: the job is held once, not once as read and again as lines.
void packUtf8Lines(QByteArray& bytes, RawLines& lines)
{
    std::vector<std::uint32_t> ends;
    ends.reserve(static_cast<size_t>(countByteLines(bytes)));
    char* packed = bytes.data();
    std::uint32_t end = 0;
    forEachByteLine(bytes, [&](QByteArrayView line) {
        // The packed text never overtakes the line being read.
        std::memmove(packed + end, line.data(), static_cast<size_t>(line.size()));
        end += static_cast<std::uint32_t>(line.size());
        ends.push_back(end);
        return true;
    });
    bytes.truncate(end);
    lines.adoptPacked(std::move(bytes), std::move(ends));
}

} // namespace

bool ReadTextLines(const QString& path, QStringList& lines, QString* error)
{
    lines.clear();
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    decodeLines(bytes, lines);
    return true;
}

bool ReadTextLines(const QString& path, RawLines& lines, QString* error)
{
    lines.clear();
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    // No byte of any encoding read here takes more than three in UTF-8: room for all of it.
    if (bytes.size() > RawLines::kMaxBytes / 3) {
        if (error)
            *error = QStringLiteral("cannot read %1: the file is too large (%2 bytes)").arg(path).arg(bytes.size());
        return false;
    }
    const bool bom = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF");
    // An ASCII text (most are) is checked once as a whole, not line by line.
    if (!bom && (IsAscii(QByteArrayView(bytes)) || validUtf8Lines(bytes))) {
        packUtf8Lines(bytes, lines);
        return true;
    }
    // A byte-order mark or a text that is not UTF-8 (windows-1250): decoded as a list, then
    // kept in UTF-8.
    QStringList list;
    if (bom)
        decodeLines(bytes, list);
    else
        splitDecodedLines(bytes, list, LineDecoding::Windows1250);
    lines = list;
    return true;
}

namespace {

// Byte of each UTF-16 unit windows-1250 holds, kNoByte for the rest. Built by decoding every
// byte once, so the table agrees with how the page is read back.
constexpr std::uint16_t kNoByte = 0xFFFF;

const std::vector<std::uint16_t>& windows1250Bytes()
{
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(0x10000, kNoByte);
        QStringDecoder dec("windows-1250");
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString decoded = dec.isValid() ? dec.decode(QByteArrayView(&byte, 1)) : QString();
            // Bytes the page leaves undefined decode to the replacement character; they hold
            // nothing, and U+FFFD must not map back to one of them.
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                t[decoded[0].unicode()] = static_cast<std::uint16_t>(b);
        }
        if (!dec.isValid())
            for (int b = 0; b < 128; ++b)
                t[static_cast<size_t>(b)] = static_cast<std::uint16_t>(b);
        return t;
    }();
    return table;
}

// windows-1250 with every character the page cannot hold written as a numeric character
// reference ("&#248;" for ø): a browser shows the character, where the converter's 0x1A
// substitute would show a box. Only HTML is written in this page.
// The text in windows-1250 appended to out; characters the page lacks as &#NNN;.
void appendWindows1250(QByteArray& out, QStringView text)
{
    // ASCII (nearly every report line) is itself in the page.
    if (AppendIfAscii(out, text))
        return;
    const std::vector<std::uint16_t>& table = windows1250Bytes();
    // One byte per unit while the page holds them all, written in place.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const std::uint16_t byte = table[text[i].unicode()];
        if (byte == kNoByte)
            break;
        *p++ = static_cast<char>(byte);
    }
    out.resize(p - out.data());
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const std::uint16_t byte = table[unit];
        if (byte != kNoByte) {
            out.append(static_cast<char>(byte));
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, text[++i].unicode());
        else if (QChar::isSurrogate(unit))
            codePoint = QChar::ReplacementCharacter;   // half a pair names no character
        out.append("&#").append(QByteArray::number(static_cast<quint32>(codePoint))).append(';');
    }
}

void appendEncoded(QByteArray& out, QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1250)
        appendWindows1250(out, text);
    else
        AppendUtf8(out, text);
}

// Writes count lines, each appended by appendLine(block, i), through a block that goes out
// whenever it fills: big files are never held a second time as one text and once more as its
// bytes, nor written a line at a time. Never a half-written file.
template <typename AppendLine>
bool writeInBlocks(const QString& path, qsizetype count, AppendLine appendLine, QString* error)
{
    constexpr qsizetype kBlock = 1 << 16;
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    QByteArray block;
    block.reserve(kBlock + 4096);
    for (qsizetype i = 0; ok && i < count; ++i) {
        appendLine(block, i);
        if (block.size() >= kBlock) {
            ok = file.write(block) == block.size();
            block.resize(0);
        }
    }
    if (ok && !block.isEmpty())
        ok = file.write(block) == block.size();
    if (!ok || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    QByteArray out;
    out.reserve(text.size());
    appendEncoded(out, text, encoding);
    return out;
}

bool WriteTextLines(const QString& path, const QStringList& lines, TextEncoding encoding,
                    const QString& lineEnd, QString* error)
{
    return writeInBlocks(
        path, lines.size(),
        [&](QByteArray& block, qsizetype i) {
            appendEncoded(block, lines[i], encoding);
            appendEncoded(block, lineEnd, encoding);
        },
        error);
}

bool WriteUtf8Lines(const QString& path, qsizetype count, const std::function<QByteArrayView(qsizetype)>& line,
                    TextEncoding encoding, const QString& lineEnd, QString* error)
{
    QByteArray end;
    appendEncoded(end, lineEnd, encoding);
    return writeInBlocks(
        path, count,
        [&](QByteArray& block, qsizetype i) {
            const QByteArrayView bytes = line(i);
            // UTF-8 as it is; ASCII is windows-1250 too; other lines are decoded for the page.
            if (encoding == TextEncoding::Utf8 || IsAscii(bytes))
                block.append(bytes);
            else
                appendWindows1250(block, QString::fromUtf8(bytes));
            block.append(end);
        },
        error);
}

bool WriteRawLines(const QString& path, const RawLines& lines, QString* error)
{
    return WriteUtf8Lines(
        path, lines.size(), [&lines](qsizetype i) { return lines.bytes(i); }, TextEncoding::Utf8,
        QStringLiteral("\n"), error);
}

bool SaveTextToFile(const QString& fileName, const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return WriteTextLines(fileName, lines, TextEncoding::Utf8);
}

namespace {

bool makePrivateFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return false;
    // Refuse a folder someone else made for us, or a link planted in its place.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return true;
}

} // namespace

QString GetTempFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        QDir().mkpath(runtime);
        const QString folder = runtime + QStringLiteral("/trelvio");
        if (makePrivateFolder(folder))
            return folder + QLatin1Char('/');
    }
    const QString folder = QStringLiteral("/tmp/trelvio-%1").arg(::getuid());
    if (makePrivateFolder(folder))
        return folder + QLatin1Char('/');
    return {};
}

QString MakeTempFileName()
{
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const char* c : {" ", "-", ":", "/", "\\", "."})
        stamp.remove(QLatin1String(c));
    return GetTempFolder() + stamp + QString::number(QRandomGenerator::global()->bounded(9999));
}

bool GetFileTimes(const QString& path, double& created, double& lastAccess, double& lastWrite)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo info(path);
    auto local = [](const QDateTime& t) { return DateTimeToDays(t.toLocalTime()); };
    QDateTime birth = info.birthTime();
    if (!birth.isValid())
        birth = info.metadataChangeTime();
    if (birth.isValid())
        created = local(birth);
    if (info.lastRead().isValid())
        lastAccess = local(info.lastRead());
    if (info.lastModified().isValid())
        lastWrite = local(info.lastModified());
    return true;
}

QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace trelvio
