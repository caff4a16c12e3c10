// libtervlink: point coordinate files for Trelvio (interface in tervlink.h).

#include "tervlink.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// kMaxLine is the unread run without a newline that starts skipping; kChunk is both the read size
// and the consumed prefix past which buffers are trimmed.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr qint64 kChunk = 64 * 1024;
constexpr size_t kMaxLayout = 32;

struct TextLayout {
    bool skipInvalid = true;
    bool mergeSeparators = true;
    QChar separator = QLatin1Char(' ');   // ' ' = blanks and tabs
    QString fields = QStringLiteral("NXYHK");
};

// One layout for the whole library, changed only by SetupTextImport; ReadPoints copies it at the
// start of each file.
TextLayout& Layout()
{
    static TextLayout layout;
    return layout;
}

const char kFilter[] = "Pliki tekstowe NXYHK (*.txt;*.xyz)|*.txt;*.xyz|"
                       "Pliki CSV NXYHK (*.csv)|*.csv";

// Strict number: blanks, sign, digits, optional fraction ("." or ","), optional exponent.
bool ParseNumber(QString text, double& value)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // Commas become points only after the line was split, so '12,5' reads as 12.5 without ever
    // joining two fields.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;   // keeps out "inf", "nan", hex
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Lines of a file, decoded: a BOM decides (UTF-8, UTF-16); otherwise each line is UTF-8 when
// it is valid UTF-8, else windows-1250.
class LineReader {
public:
    explicit LineReader(QFile& file) : file_(file) {}

    // False at the end. bad = the line was too long or held a NUL and must be skipped.
    bool next(QString& line, bool& bad)
    {
        if (!started_)
            start();
        if (utf16_)
            return nextUtf16(line, bad);
        return nextBytes(line, bad);
    }

private:
    void start()
    {
        started_ = true;
        // peek leaves the bytes in the file, so without a BOM they are read again as part of the
        // first line; only a recognised BOM is read away.
        const QByteArray head = file_.peek(3);
        if (head.startsWith("\xEF\xBB\xBF")) {
            file_.read(3);
        } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
            // UTF-16 is decoded chunk by chunk through one stateful decoder that carries a unit
            // split across chunks; the byte path instead decodes each finished line on its own,
            // which lets every line choose UTF-8 or windows-1250.
            utf16_ = true;
            decoder_ = QStringDecoder(head.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                  : QStringDecoder::Utf16BE);
            file_.read(2);
        }
    }

    bool fill()
    {
        if (eof_)
            return false;
        const QByteArray chunk = file_.read(kChunk);
        if (chunk.isEmpty()) {
            eof_ = true;
            return false;
        }
        if (utf16_)
            text_ += decoder_.decode(chunk);
        else
            bytes_ += chunk;
        return true;
    }

    bool nextBytes(QString& line, bool& bad)
    {
        bad = false;
        for (;;) {
            const qsizetype nl = bytes_.indexOf('\n', pos_);
            if (nl >= 0 || eof_) {
                const qsizetype end = nl >= 0 ? nl : bytes_.size();
                // At the end with nothing unread the input is exhausted, except while skipping:
                // then one bad line still stands for the dropped tail of an over-long last line.
                if (end == pos_ && nl < 0 && !skipping_)
                    return false;   // nothing left
                const QByteArray raw = bytes_.mid(pos_, end - pos_);
                pos_ = nl >= 0 ? nl + 1 : bytes_.size();
                compact();
                if (skipping_) {
                    skipping_ = false;
                    bad = true;
                    line.clear();
                    return true;
                }
                bad = raw.contains('\0');
                line = bad ? QString() : decode(raw);
                return true;
            }
            // Checked only while no newline is buffered, so all unread bytes belong to one line;
            // once they pass kMaxLine they are dropped, and skipping_ makes the next newline, or
            // the end, close them as a single bad line.
            if (bytes_.size() - pos_ > kMaxLine) {
                // Too long: drop what we have and the rest of the line as it comes.
                skipping_ = true;
                bytes_.clear();
                pos_ = 0;
            }
            if (!fill())
                eof_ = true;
        }
    }

    bool nextUtf16(QString& line, bool& bad)
    {
        bad = false;
        for (;;) {
            const qsizetype nl = text_.indexOf(QLatin1Char('\n'), tpos_);
            if (nl >= 0 || eof_) {
                const qsizetype end = nl >= 0 ? nl : text_.size();
                if (end == tpos_ && nl < 0 && !skipping_)
                    return false;
                line = text_.mid(tpos_, end - tpos_);
                tpos_ = nl >= 0 ? nl + 1 : text_.size();
                if (tpos_ > kChunk) {
                    text_.remove(0, tpos_);
                    tpos_ = 0;
                }
                if (skipping_) {
                    skipping_ = false;
                    bad = true;
                    line.clear();
                    return true;
                }
                bad = line.contains(QChar(0));
                return true;
            }
            if (text_.size() - tpos_ > kMaxLine) {
                skipping_ = true;
                text_.clear();
                tpos_ = 0;
            }
            if (!fill())
                eof_ = true;
        }
    }

    void compact()
    {
        // The consumed prefix is removed only once it passes kChunk bytes, so the remaining bytes
        // move once per chunk consumed rather than after every line.
        if (pos_ > kChunk) {
            bytes_.remove(0, pos_);
            pos_ = 0;
        }
    }

    static QString decode(const QByteArray& raw)
    {
        // A stateless decoder made per line keeps an error from carrying into the next line; any
        // invalid UTF-8 sends the whole line to windows-1250, and Latin-1 is the last resort when
        // that codec is not available.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(raw);
        if (!utf8.hasError())
            return s;
        QStringDecoder cp1250("windows-1250");
        if (cp1250.isValid())
            return cp1250.decode(raw);
        return QString::fromLatin1(raw);
    }

    QFile& file_;
    bool started_ = false;
    bool utf16_ = false;
    bool eof_ = false;
    bool skipping_ = false;
    QStringDecoder decoder_;
    QByteArray bytes_;
    qsizetype pos_ = 0;
    QString text_;
    qsizetype tpos_ = 0;
};

// Splits a CSV line on sep; double-quoted fields may hold sep, "" is a quote.
QStringList SplitCsv(const QString& line, QChar sep)
{
    QStringList out;
    QString field;
    bool quoted = false;
    // A quote starts quoting anywhere in a field and is not kept: e.g. a;"b;c";d split on ';'
    // gives a, b;c and d.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == sep) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so a trailing separator yields a final empty field and an
    // unclosed quote keeps the rest of the line.
    out << field;
    return out;
}

QStringList SplitText(const QString& line, const TextLayout& layout)
{
    const auto parts = layout.mergeSeparators ? Qt::SkipEmptyParts : Qt::KeepEmptyParts;
    // The blank separator splits on each single blank or tab, so merging decides whether runs of
    // them yield empty fields.
    if (layout.separator == QLatin1Char(' '))
        return line.split(QRegularExpression(QStringLiteral("[ \t]")), parts);
    return line.split(layout.separator, parts);
}

struct Point {
    QString nr, code;
    double x = 0, y = 0, h = 0;
};

// Maps the fields onto the layout letters; false when the line is not a point.
bool ToPoint(const QStringList& fields, const QString& letters, bool skipInvalid, Point& p)
{
    bool haveX = false, haveY = false;
    // Walks the letters, not the fields: surplus fields are ignored and missing ones read as
    // empty, e.g. letters NXYHK over '7 100 200' give H 0 and an empty code; '-' matches no
    // branch, so its field is skipped.
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const QString value = i < fields.size() ? fields[i].trimmed() : QString();
        const char letter = letters[i].toLatin1();
        double* target = letter == 'X' ? &p.x : letter == 'Y' ? &p.y : letter == 'H' ? &p.h
                                                                                     : nullptr;
        if (letter == 'N') {
            p.nr = value;
        } else if (letter == 'K') {
            p.code = value;
        } else if (target) {
            if (value.isEmpty()) {
                if (letter != 'H')
                    return false;   // no coordinates, no point
                continue;           // missing height reads as 0
            }
            if (!ParseNumber(value, *target)) {
                // Without skipping, an unreadable X or Y becomes 0 but still counts as present, so
                // the line yields a point.
                if (skipInvalid)
                    return false;
                *target = 0;
            }
            haveX = haveX || letter == 'X';
            haveY = haveY || letter == 'Y';
        }
    }
    return !p.nr.isEmpty() && haveX && haveY;
}

int ReadPoints(TervPointCallback callback, const char* path, void* context)
{
    QFile file(QFile::decodeName(path));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;
    const bool csv = QFileInfo(file.fileName()).suffix().compare(QLatin1String("csv"),
                                                                 Qt::CaseInsensitive) == 0;
    // Copied once, so a SetupTextImport call from inside the callback leaves the rest of this file
    // read with the same layout.
    const TextLayout layout = Layout();
    const QString csvLetters = QStringLiteral("NXYHK");
    QChar csvSep;
    LineReader reader(file);
    QString line;
    bool bad = false;
    int count = 0;
    while (reader.next(line, bad)) {
        if (bad)
            continue;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields;
        if (csv) {
            // The first kept line fixes the separator for the whole file, header or not: any ';'
            // in it chooses ';', otherwise ','.
            if (csvSep.isNull())
                csvSep = trimmed.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
            fields = SplitCsv(trimmed, csvSep);
        } else {
            fields = SplitText(trimmed, layout);
        }
        Point p;
        // CSV always skips unreadable numbers, so a header row such as Nr;X;Y is dropped whatever
        // skipInvalid holds.
        if (!ToPoint(fields, csv ? csvLetters : layout.fields, csv || layout.skipInvalid, p))
            continue;
        if (csv && csvSep == QLatin1Char(',') && fields.size() > 5)
            continue;   // "1,5" decimals in a comma file: the columns cannot be trusted
        // The byte arrays live until the end of the iteration, so the callback's pointers are
        // valid only during the call; with a null callback the points are still counted.
        const QByteArray nr = p.nr.toUtf8();
        const QByteArray code = p.code.toUtf8();
        if (callback)
            callback(nr.constData(), code.constData(), p.x, p.y, p.h, context);
        ++count;
    }
    return count;
}

} // namespace

extern "C" {

// All checks run before Layout is touched, so a rejected call keeps the previous layout; lowercase
// letters are accepted and stored upper-cased.
TERVLINK_API int SetupTextImport(unsigned char skipInvalid, unsigned char mergeSeparators,
                                 const char* separator, const char* layout)
{
    try {
        if (!separator || !layout)
            return 0;
        const size_t n = strnlen(layout, kMaxLayout + 1);
        if (n == 0 || n > kMaxLayout || std::strlen(separator) != 1)
            return 0;
        const QString letters = QString::fromLatin1(layout, static_cast<qsizetype>(n)).toUpper();
        for (QChar c : letters)
            if (!QStringLiteral("NXYHK-").contains(c))
                return 0;
        if (!letters.contains(QLatin1Char('N')) || !letters.contains(QLatin1Char('X')) ||
            !letters.contains(QLatin1Char('Y')))
            return 0;
        TextLayout& l = Layout();
        l.skipInvalid = skipInvalid != 0;
        l.mergeSeparators = mergeSeparators != 0;
        l.separator = QLatin1Char(separator[0]);
        l.fields = letters;
        return 1;
    } catch (...) {
        return 0;
    }
}

// Any exception from the reading is turned into -1, so none crosses the C boundary into the
// loading program.
TERVLINK_API int LoadPointBase(TervPointCallback callback, const char* path, void* context)
{
    if (!path)
        return -1;
    try {
        return ReadPoints(callback, path, context);
    } catch (...) {
        return -1;
    }
}

TERVLINK_API int ListPointFormats(char* buffer, int size)
{
    const int length = static_cast<int>(sizeof(kFilter) - 1);
    if (!buffer || size <= 0)
        return length;
    // A too-small buffer, e.g. size equal to length with no room for the NUL, gets an empty text
    // rather than a cut-off filter; a null buffer or non-positive size just asks for the length.
    if (length + 1 > size) {
        buffer[0] = '\0';
        return length;
    }
    std::memcpy(buffer, kFilter, sizeof(kFilter));
    return length;
}

} // extern "C"
