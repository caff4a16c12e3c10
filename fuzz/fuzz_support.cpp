/*
 * Sets up one Qt application and a private scratch folder per fuzzing process, and turns fuzz
 * bytes into scratch files, text lines and parts. Init must run before any other helper, because
 * each helper builds its paths from Scratch(), which stays empty until then. LinesOf always reuses
 * the file "lines.txt", so each call overwrites the previous one.
 */
#include "fuzz/fuzz_support.h"

#include "common/files.h"
#include "common/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace trelvio::fuzz {

namespace {

QString& scratchPath()
{
    // Empty until Init fills it, so paths built before Init resolve relative to the working
    // directory.
    static QString path;
    return path;
}

} // namespace

void Init(int* argc, char*** argv)
{
    // The static pointer makes repeated calls return at once, leaving the first application and
    // scratch folder in place.
    static QCoreApplication* app = nullptr;
    if (app)
        return;
    // libFuzzer keeps argv alive for the whole run.
    app = new QCoreApplication(*argc, *argv);
    // Static, so the folder lives until the process exits; a run can't go on without it, hence the
    // abort.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/trelvio-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    scratchPath() = dir.path() + QLatin1Char('/');
    QDir().mkpath(scratchPath() + QStringLiteral("config"));
    QDir().mkpath(scratchPath() + QStringLiteral("runtime"));
    // Settings and temporary files of the engine stay inside the scratch folder.
    qputenv("XDG_CONFIG_HOME", (scratchPath() + QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (scratchPath() + QStringLiteral("runtime")).toLocal8Bit());
    SetPrompts(nullptr);
}

const QString& Scratch() { return scratchPath(); }

QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString WriteScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = Scratch() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    return path;
}

void RemoveScratch(const QString& name) { QFile::remove(Scratch() + name); }

QStringList LinesOf(const QByteArray& bytes)
{
    QStringList lines;
    if (!ReadTextLines(WriteScratch(QStringLiteral("lines.txt"), bytes), lines))
        std::abort();
    return lines;
}

std::vector<QByteArray> SplitParts(const QByteArray& bytes)
{
    std::vector<QByteArray> parts;
    qsizetype start = 0;
    while (true) {
        // Example: "a\n@@@@\nb" gives "a\n" and "b"; each part keeps its own final newline, and a
        // marker at the very start (with no newline before it) does not split. There is always at
        // least one part, so callers may index parts[0].
        qsizetype at = bytes.indexOf("\n@@@@\n", start);
        if (at < 0) {
            parts.push_back(bytes.mid(start));
            break;
        }
        parts.push_back(bytes.mid(start, at - start + 1));
        start = at + 6;
    }
    return parts;
}

} // namespace trelvio::fuzz
