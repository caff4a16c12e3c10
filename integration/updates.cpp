/*
 * Holds the update check without its transport: it reads the [Update] settings and builds the
 * version-file names and URLs. It parses a fetched version file and compares its version with the
 * one taken from the program title. The verdict is shown through UserPrompts, and the address it
 * carries passes through WebAddressToOpen before being returned. It also holds the shared messages
 * for an unreachable server and a missing temporary folder.
 */
#include "integration/updates.h"

#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/settings.h"
#include "integration/cloud.h"

#include <cmath>

namespace trelvio {

namespace {

const QString kUpdateSection = QStringLiteral("Update");
const QString kLineBreak = QStringLiteral("\n");

} // namespace

UpdateSettings LoadUpdateSettings()
{
    UpdateSettings settings;
    settings.downloadAddress = IniReadString(kUpdateSection, QStringLiteral("DownloadAddress"),
                                             QString::fromLatin1(kDefaultDownloadAddress));
    settings.timeoutMs = ReadTimeoutSetting(kUpdateSection);
    return settings;
}

QStringList UpdateFileNames(const QString& languageName)
{
    const QString app = QString::fromLatin1(kCloudApp);
    // Most specific first: with app name A and language name L, the order is A.L.upd, then
    // A.English.upd, then A.upd.
    return {app + QLatin1Char('.') + languageName + QLatin1String(".upd"),
            app + QLatin1String(".English.upd"), app + QLatin1String(".upd")};
}

QUrl UpdateFileUrl(const QUrl& downloadAddress, const QString& fileName)
{
    return EndpointUrl(downloadAddress, QLatin1String(kUpdateFolder) + fileName);
}

long double CurrentVersionFromTitle(const QString& title)
{
    QString text = title;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A blank at index 0 or 1 leaves the title whole; otherwise everything up to and including the
    // first blank is dropped, and the rest is parsed.
    if (blank >= 2)   // first blank after the second character (0-based index 2 or later)
        text.remove(0, blank + 1);
    return ParseFloat(text);
}

VersionFile ParseVersionFile(const QByteArray& content)
{
    QStringList lines;
    const QString text = DecodeText(content);
    // Only the first three lines are kept. A trailing CR is stripped so CR LF and LF files parse
    // alike, and missing lines become empty strings.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        lines.append(l);
        if (lines.size() == 3)
            break;
    }
    while (lines.size() < 3)
        lines.append(QString());
    // Only the address is trimmed; the version goes to ParseFloat as written, and the note keeps
    // its blanks.
    VersionFile file{lines[0], lines[1].trimmed(), lines[2]};
    file.note.replace(QLatin1String("#13"), kLineBreak);
    return file;
}

UpdateVerdict CompareWithVersionFile(const QString& title, const VersionFile& file)
{
    const long double remote = ParseFloat(file.version);
    const long double current = CurrentVersionFromTitle(title);
    UpdateVerdict verdict;
    // The versions compare as parsed floats, so only exact equality counts as up to date.
    if (remote == current) {
        verdict.kind = UpdateKind::UpToDate;
        verdict.message =
            TranslateMsg("updmsg1", "Masz zainstalowaną najnowszą wersję programu.");
    } else if (remote < current) {
        verdict.kind = UpdateKind::Unpublished;
        verdict.message =
            TranslateMsg("updmsg2", "Używasz najnowszej, jeszcze niepublikowanej wersji!");
    } else {
        // Same integer part means free: 1.75 to 1.80 is free, while 1.75 to 2.00 is paid.
        const bool freeUpdate = std::trunc(remote) == std::trunc(current);
        verdict.kind = freeUpdate ? UpdateKind::NewerFree : UpdateKind::NewerPaid;
        QString text =
            freeUpdate ? TranslateMsg("updmsg3", "Jest dostępna bezpłatna aktualizacja programu do wersji %s")
                 : TranslateMsg("updmsg4", "Jest dostępna płatna aktualizacja programu do wersji %s");
        // %s is replaced literally rather than through arg, so the translated texts keep their %s
        // placeholder.
        text.replace(QLatin1String("%s"), file.version);
        if (!file.note.isEmpty())
            text += kLineBreak + kLineBreak + file.note;
        text += kLineBreak + kLineBreak
                + TranslateMsg("updmsg5", "Czy chcesz dowiedzieć się więcej?");
        verdict.message = text;
        verdict.askMore = true;
        verdict.infoAddress = file.infoAddress;
    }
    return verdict;
}

QString UpdateServerUnreachableMessage()
{
    return TranslateMsg("updmsg6", "Nie mogę połączyć się z serwerem");
}

QUrl PresentUpdateVerdict(const UpdateVerdict& verdict, UserPrompts& prompts)
{
    if (!verdict.askMore) {
        prompts.showMessage(verdict.message);
        return {};
    }
    if (!prompts.askYesNo(verdict.message))
        return {};
    return WebAddressToOpen(verdict.infoAddress);
}

QUrl WebAddressToOpen(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QString TempFolderMissingMessage()
{
    return TranslateMsg("msgNoTempFolder", "Nie można utworzyć prywatnego folderu plików tymczasowych.");
}

void ShowInfoMessage(const QString& text)
{
    Prompts().showMessage(text);
}

} // namespace trelvio
