/*
 * Finds the language choice, the help file and the language file at start-up. Each is searched for
 * by name through an ordered list of folders, and the first folder that holds it wins. The results
 * are stored in the shared workflow and language state.
 */
#include "app/startup.h"

#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"

#include <QDir>
#include <QFileInfo>

namespace trelvio {

QStringList LanguageChoiceFolders()
{
    return {ProgramFolder(), QFileInfo(GetIniFilePath()).absolutePath()};
}

QStringList LanguageFileFolders()
{
    const QString program = ProgramFolder();
    // cleanPath folds the "/.." step, so the stored path has no parent step in it.
    return {program, program + QStringLiteral("/Transf"),
            QDir::cleanPath(program + QStringLiteral("/../share/Mirvane/Common/Transf"))};
}

QString FindInFolders(const QStringList& folders, const QString& fileName)
{
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void ChooseLanguage()
{
    const QString ini = FindInFolders(LanguageChoiceFolders(), QStringLiteral("Languages.ini"));
    // Without a Languages.ini in any folder, the default-constructed choice is used.
    const LanguageChoice choice = ini.isEmpty() ? LanguageChoice{} : ReadLanguageChoice(QFileInfo(ini).absolutePath());
    WorkflowState& w = Workflow();
    w.LanguageName = choice.name;
    const QString help = FindInFolders(LanguageFileFolders(), choice.helpFile);
    // When no folder holds the help file, the path still names it in the program folder.
    w.HelpFilePath = help.isEmpty() ? ProgramFolder() + QLatin1Char('/') + choice.helpFile : help;
    const QString lng = FindInFolders(LanguageFileFolders(), choice.name + QStringLiteral(".lng"));
    // Only a language file that exists replaces the current one; otherwise the earlier setting
    // stays.
    if (!lng.isEmpty())
        Language().LanguageFile = lng;
}

} // namespace trelvio
