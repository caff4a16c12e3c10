#pragma once
// Update check without the transport: version-file names, the version comparison and its
// messages; and the plain information message the cloud commands show.

#include "common/prompts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace trelvio {

inline constexpr char kDefaultDownloadAddress[] = "https://www.mirvane.com";
inline constexpr char kUpdateFolder[] = "/download/upd/";

// Section [Update] of the settings file: DownloadAddress, TimeoutMs.
struct UpdateSettings {
    QString downloadAddress = QString::fromLatin1(kDefaultDownloadAddress);
    int timeoutMs = 30000;
};
UpdateSettings LoadUpdateSettings();

// The version-file names in the order they are tried.
QStringList UpdateFileNames(const QString& languageName);
QUrl UpdateFileUrl(const QUrl& downloadAddress, const QString& fileName);

// The program's version read from its title ("Trelvio v1.75" gives 1.75).
long double CurrentVersionFromTitle(const QString& title);

// The first three lines of a version file; "#13" in the note is a line break.
struct VersionFile {
    QString version;
    QString infoAddress;
    QString note;
};
VersionFile ParseVersionFile(const QByteArray& content);

enum class UpdateKind { UpToDate, NewerFree, NewerPaid, Unpublished };
struct UpdateVerdict {
    UpdateKind kind = UpdateKind::UpToDate;
    QString message;
    // Only for a newer version: asked with Yes/No, Yes opens infoAddress.
    bool askMore = false;
    QString infoAddress;
};
UpdateVerdict CompareWithVersionFile(const QString& title, const VersionFile& file);
// The message when no version file could be fetched.
QString UpdateServerUnreachableMessage();

// Shows the verdict; returns the address to open when the user asked to learn more and the
// address is a web address, else an empty URL.
QUrl PresentUpdateVerdict(const UpdateVerdict& verdict, UserPrompts& prompts);

// The address as a URL when it is http or https; an empty URL for anything else, so text
// from a server never starts a local program or opens a file.
QUrl WebAddressToOpen(const QString& address);

// The private temporary folder could not be made.
QString TempFolderMissingMessage();

// A plain message with an OK button.
void ShowInfoMessage(const QString& text);

} // namespace trelvio
