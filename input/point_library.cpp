/*
 * Finds the point-file library at run time and loads it afresh for each call, unloading it before
 * returning so no handle outlives a call. FindPointLibrary picks the folder: the Tervia settings
 * value first, then the test override or the program folder. GetPointFormatFilter also serves as
 * the availability test used by CheckPointLibrary. ReadPointFile sets the text layout and routes
 * each point through a C callback to the caller's std::function.
 */
#include "input/point_library.h"

#include "common/files.h"
#include "common/language.h"
#include "common/prompts.h"
#include "input/pointlib/tervlink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>

namespace trelvio {

namespace {

const char kLibraryFile[] = "libtervlink.so";
constexpr int kFilterBufferSize = 1000;

using SetupTextImportFn = decltype(&::SetupTextImport);
using LoadPointBaseFn = decltype(&::LoadPointBase);
using ListPointFormatsFn = decltype(&::ListPointFormats);

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// The library file in folder, when it is there.
QString LibraryIn(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QLatin1String(kLibraryFile));
    return QFileInfo(path).isFile() ? path : QString();
}

// Bridges the library's C callback to the std::function passed through context; a point without a
// number is dropped and a null code becomes an empty string.
void ForwardPoint(const char* number, const char* code, double x, double y, double h,
                  void* context)
{
    const auto* onPoint = static_cast<const PointFileCallback*>(context);
    if (!onPoint || !number)
        return;
    (*onPoint)(QString::fromUtf8(number), code ? QString::fromUtf8(code) : QString(), x, y, h);
}

} // namespace

void SetPointLibraryFolderOverride(const QString& folder)
{
    FolderOverride() = folder;
}

QString FindPointLibrary()
{
    const QSettings tervia(QStringLiteral("Mirvane"), QStringLiteral("Tervia"));
    // A settings folder lacking the library falls through to the override, or to the program
    // folder when no override is set.
    QString path = LibraryIn(tervia.value(QStringLiteral("path")).toString());
    if (path.isEmpty())
        path = LibraryIn(FolderOverride().isEmpty() ? ProgramFolder() : FolderOverride());
    return path;
}

QString GetPointFormatFilter()
{
    const QString path = FindPointLibrary();
    if (path.isEmpty())
        return {};
    QLibrary lib(path);
    if (!lib.load())
        return {};
    QString filter;
    if (auto list = reinterpret_cast<ListPointFormatsFn>(lib.resolve("ListPointFormats"))) {
        char buffer[kFilterBufferSize] = {};
        list(buffer, kFilterBufferSize);
        // Forcing the last byte keeps fromUtf8 within the buffer even if the library wrote no
        // terminator.
        buffer[kFilterBufferSize - 1] = '\0';   // whatever the library did
        filter = QString::fromUtf8(buffer);
    }
    lib.unload();
    return filter;
}

bool CheckPointLibrary()
{
    if (!GetPointFormatFilter().isEmpty())
        return true;
    Prompts().showMessage(TranslateMsg(
        QStringLiteral("msgNoTervia"),
        QStringLiteral("Nie znalazłem programu Tervia. Program ten jest wymagany do korzystania "
                       "z baz współrzędnych punktów.")));
    return false;
}

bool ReadPointFile(const QString& path, const PointFileCallback& onPoint)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QString libPath = FindPointLibrary();
    if (libPath.isEmpty())
        return false;
    QLibrary lib(libPath);
    if (!lib.load())
        return false;
    auto setup = reinterpret_cast<SetupTextImportFn>(lib.resolve("SetupTextImport"));
    auto load = reinterpret_cast<LoadPointBaseFn>(lib.resolve("LoadPointBase"));
    bool done = false;
    if (setup && load) {
        setup(1, 1, " ", "NXYHK");
        const QByteArray encoded = QFile::encodeName(path);
        // The library returns -1 on failure, so a file with no points still counts as read.
        done = load(&ForwardPoint, encoded.constData(),
                    const_cast<PointFileCallback*>(&onPoint)) >= 0;
    }
    lib.unload();
    return done;
}

} // namespace trelvio
