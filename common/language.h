#pragma once
// Message translation: the active language file's [Messages] section replaces the built-in
// Polish texts, which every caller passes as the default.

#include <QString>

namespace trelvio {

class TLanguage {
public:
    QString LanguageFile;
    QString Separator = QStringLiteral(";");
    bool UseProperties = false;
    bool CreateEmptyMessagesKeys = false;

    // The message for key, or def when the file, section or key is missing or the value empty;
    // "#13" and "#10" become CR and LF.
    QString TranslateUserMessage2(const QString& key, const QString& def) const;
};

// The program's one language object.
TLanguage& Language();

// TranslateUserMessage2 on the program's language object; "???" for an empty result.
QString TranslateMsg(const QString& key, const QString& def);
// The same for a key and a UTF-8 default written at the call.
QString TranslateMsg(const char* key, const char* def);

// Reads "Languages.ini" in folder: sets the language name and help file, and the language
// file when "<Name>.lng" exists there. Errors leave the defaults.
struct LanguageChoice {
    QString name = QStringLiteral("Polski");
    QString helpFile = QStringLiteral("Manual_PL.txt");
};
LanguageChoice ReadLanguageChoice(const QString& folder);
void ApplyLanguageChoice(const QString& folder, const LanguageChoice& choice);

} // namespace trelvio
