/*
 * Looks up messages in the active language file, holds the program's single language object, and
 * reads which language to use from Languages.ini. Each translation reopens and parses the language
 * file, so an edited file takes effect on the next message. ApplyLanguageChoice takes the choice
 * that ReadLanguageChoice returns and switches LanguageFile only when the named .lng file exists
 * in the folder.
 */
#include "common/language.h"

#include "common/settings.h"
#include "common/text.h"

#include <QFileInfo>

namespace trelvio {

namespace {

// A value wholly enclosed in double quotes loses them.
QString unquote(const QString& v)
{
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString TLanguage::TranslateUserMessage2(const QString& key, const QString& def) const
{
    // The sentinel default tells a missing key from a present one. A key whose value is this very
    // text also falls back to def.
    static const QString marker = QStringLiteral("!@#@!@#@");
    QString text = marker;
    if (!LanguageFile.isEmpty()) {
        // Read at each call so the text follows the file on disk.
        IniFile file(LanguageFile);
        if (file.load())
            text = file.readString(QStringLiteral("Messages"), key, marker);
    }
    if (text == marker)
        text = def;
    else
        text = unquote(text);
    // A key that is present but empty, or holds only a pair of quotes, still yields def.
    if (text.isEmpty())
        text = def;
    // Example: "A#13#10B" becomes "A", CR, LF, "B".
    ReplaceAll(text, QStringLiteral("#13"), QStringLiteral("\r"));
    ReplaceAll(text, QStringLiteral("#10"), QStringLiteral("\n"));
    return text;
}

TLanguage& Language()
{
    static TLanguage language;
    return language;
}

QString TranslateMsg(const QString& key, const QString& def)
{
    const QString text = Language().TranslateUserMessage2(key, def);
    return text.isEmpty() ? QStringLiteral("???") : text;
}

QString TranslateMsg(const char* key, const char* def)
{
    // Keys are plain ASCII, while defaults are UTF-8 so that the Polish diacritics in them
    // survive.
    return TranslateMsg(QString::fromLatin1(key), QString::fromUtf8(def));
}

LanguageChoice ReadLanguageChoice(const QString& folder)
{
    LanguageChoice choice;
    IniFile ini(folder + QStringLiteral("/Languages.ini"));
    if (!ini.load())
        return choice;
    choice.name = unquote(ini.readString(QStringLiteral("Language"), QStringLiteral("Name"), choice.name));
    choice.helpFile = unquote(ini.readString(QStringLiteral("Language"), QStringLiteral("HelpFile"), choice.helpFile));
    return choice;
}

void ApplyLanguageChoice(const QString& folder, const LanguageChoice& choice)
{
    const QString file = folder + QLatin1Char('/') + choice.name + QStringLiteral(".lng");
    if (QFileInfo::exists(file))
        Language().LanguageFile = file;
}

} // namespace trelvio
