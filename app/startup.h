#pragma once
// Start-up choices of the desktop program: the language file and the help file.

#include <QString>
#include <QStringList>

namespace trelvio {

// Folders searched for "Languages.ini": the program folder, then the settings file's folder
// (the program folder of an installed program is not the user's to write).
QStringList LanguageChoiceFolders();
// Folders searched for "<language>.lng" and the help file: the program folder, then the data
// folders beside it (the build tree's Transf, the installed share folder).
QStringList LanguageFileFolders();

// Reads "Languages.ini", sets the language name, the help file path and the language file.
// Errors leave the built-in Polish texts.
void ChooseLanguage();

// The file name in the first of folders that holds it, or empty.
QString FindInFolders(const QStringList& folders, const QString& fileName);

} // namespace trelvio
