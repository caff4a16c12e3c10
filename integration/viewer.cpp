/*
 * Hands the points to an external viewer program expected beside the point-file library.
 * ShowPointsInViewer locates the viewer, writes the points file into the private temporary folder
 * and starts the viewer detached, collecting the outcome in a ViewerHandOver. Without a viewer it
 * only asks the user, and may return an information address. The caller can supply the program
 * starter; otherwise QProcess starts it.
 */
#include "integration/viewer.h"

#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "input/point_library.h"
#include "integration/points_file.h"
#include "integration/updates.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace trelvio {

QString FindViewerProgram()
{
    const QString library = FindPointLibrary();
    if (library.isEmpty())
        return {};
    return QFileInfo(library).absolutePath() + QLatin1Char('/') + QLatin1String(kViewerProgram);
}

ViewerHandOver ShowPointsInViewer(const std::vector<tsppoint>& points, int precXY, int precH,
                                  UserPrompts& prompts, const ProgramStarter& start)
{
    ViewerHandOver result;
    const QString viewer = FindViewerProgram();
    if (viewer.isEmpty()) {
        const QString question = QStringLiteral(
            "Do wyświetlenia i zapisania wynikowych współrzędnych wymagana jest bezpłatna wersja "
            "programu Tervia.\nCzy chcesz dowiedzieć się więcej na temat Tervia?");
        // The address comes from the settings file and still passes WebAddressToOpen, so a value
        // that is not a web address leaves openAddress empty.
        if (prompts.askYesNo(question))
            result.openAddress = WebAddressToOpen(
                IniReadString(QStringLiteral("Update"), QStringLiteral("ViewerInfoAddress"),
                              QString::fromLatin1(kDefaultViewerInfoAddress)));
        return result;
    }
    const QString folder = GetTempFolder();
    if (folder.isEmpty()) {
        result.error = TempFolderMissingMessage();
        return result;
    }
    QString file = folder + QLatin1String(kViewerPointsFile);
    QFile::remove(file);
    if (QFileInfo::exists(file))   // a viewer may still hold the last one
        file = MakeTempFileName() + QLatin1String(".txt");
    if (!WritePointsFile(file, points, precXY, precH, &result.error))
        return result;
    // pointsFile is set before the start, so it names the written file even when starting fails
    // and error is set.
    result.pointsFile = file;
    const bool started = start ? start(viewer, {file}) : QProcess::startDetached(viewer, {file});
    if (!started)
        result.error = TranslateMsg("msgCannotStartProgram", "Nie można uruchomić programu %1")
                           .arg(viewer);
    return result;
}

} // namespace trelvio
