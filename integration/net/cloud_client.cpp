/*
 * Runs two multi-step cloud commands, fetching the shared raw file and uploading the points, as
 * chains of asynchronous callbacks on one network manager. Each command starts with begin, which
 * sets busy_ and checks the server address and client key. Each step's callback starts the next
 * step. Every path ends in end, endWithInfo or endWithFailure, which clear busy_ and emit finished
 * last. An HTTP error from any post goes straight to endWithFailure. While busy_ is set, a second
 * command is refused.
 */
#include "integration/net/cloud_client.h"

#include "common/files.h"
#include "common/language.h"
#include "integration/net/connectivity.h"
#include "integration/net/http.h"
#include "integration/points_file.h"
#include "integration/updates.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSaveFile>

namespace trelvio {

namespace {

// A fixed name inside the temporary folder; each download deletes it and writes it again, so only
// the latest fetched file is kept there.
const char kDownloadedRawFile[] = "CloudData.raw";

QString Sent(bool ok) { return ok ? QStringLiteral("Wysłano!") : QStringLiteral("Nie wysłano!"); }

} // namespace

CloudClient::CloudClient(QObject* parent) : CloudClient(LoadCloudSettings(), parent) {}

CloudClient::CloudClient(CloudSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), manager_(new QNetworkAccessManager(this))
{
}

CloudClient::~CloudClient() = default;

// busy_ is set before the checks because the failure paths go through end, which clears it again
// and still emits finished.
bool CloudClient::begin(QUrl* server)
{
    busy_ = true;
    QString error;
    *server = CheckServerAddress(settings_.serverAddress, &error);
    if (server->isEmpty()) {
        endWithFailure(error);
        return false;
    }
    if (settings_.clientKey.isEmpty()) {
        endWithInfo(TranslateMsg("msgCloudNoClientKey",
                                 "Brak klucza ClientKey w sekcji [Cloud] pliku ustawień."));
        return false;
    }
    return true;
}

void CloudClient::end()
{
    busy_ = false;
    Q_EMIT finished();
}

void CloudClient::endWithInfo(const QString& text)
{
    Q_EMIT infoMessage(text);
    end();
}

void CloudClient::endWithFailure(const QString& message)
{
    Q_EMIT failed(message);
    end();
}

void CloudClient::post(const QUrl& server, const CloudRequest& request,
                       std::function<void(const QByteArray&)> onBody)
{
    // Every cloud request is a multipart POST to the request's path on the server. The path also
    // names the request in error messages, and any transport error ends the command through
    // failed.
    QNetworkRequest http(EndpointUrl(server, request.path));
    http.setHeader(QNetworkRequest::ContentTypeHeader, MultipartContentType());
    http.setRawHeader("User-Agent", kCloudUserAgent);
    StartHttpRequest(*manager_, HttpMethod::Post, http, request.body, settings_.timeoutMs,
                     request.path, std::move(onBody),
                     [this](const QString& message) { endWithFailure(message); });
}

void CloudClient::requestToken(const QUrl& server, std::function<void(const QString&)> onInfo)
{
    post(server, CloudInfoRequest(settings_.clientKey),
         [onInfo = std::move(onInfo)](const QByteArray& body) { onInfo(DecodeText(body)); });
}

// Returns false only when a command is already running. True means the command either started or
// has already ended with its own message.
bool CloudClient::openRawFileFromCloud()
{
    if (busy_)
        return false;
    QUrl server;
    if (!begin(&server))
        return true;   // ended with its message
    // The steps run in order: connectivity check, then a token request whose reply also lists the
    // offered content, then the download. Each negative answer ends the command with an
    // information message.
    IsInternetConnected(server, settings_.timeoutMs, this, [this, server](bool connected) {
        if (!connected) {
            endWithInfo(TranslateMsg("msgNoInternet", "Brak połączenia z internetem"));
            return;
        }
        requestToken(server, [this, server](const QString& info) {
            const QString token = CloudTokenFromInfo(info);
            if (token.isEmpty())
                endWithInfo(TranslateMsg("msgCloudAccountNotExist", "Konto usługi Cloud nie istnieje."));
            else if (!CloudInfoOffers(info, QString::fromLatin1(kSharedRawName)))
                endWithInfo(TranslateMsg("msgNoMatchingContentInCloud",
                                         "Brak odpowiedniej zawartości w Cloud."));
            else
                download(server, token);
        });
    });
    return true;
}

void CloudClient::download(const QUrl& server, const QString& token)
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty()) {
        endWithFailure(TempFolderMissingMessage());
        return;
    }
    const QString localPath = folder + QLatin1String(kDownloadedRawFile);
    // The earlier download is removed before the request, so no file from a previous command
    // remains at the path.
    QFile::remove(localPath);
    post(server, CloudDownloadRequest(token, QString::fromLatin1(kSharedRawName)),
         [this, localPath](const QByteArray& body) {
             if (IsCloudRefusal(body)) {   // the service keeps the file: nothing to open
                 end();
                 return;
             }
             // QSaveFile writes to a temporary file and replaces localPath only on commit, so a
             // failed write leaves no partial file at the path.
             QSaveFile file(localPath);
             if (!file.open(QIODevice::WriteOnly) || file.write(NormalizeLineEnds(body)) < 0
                 || !file.commit()) {
                 endWithFailure(TranslateMsg("msgCannotWriteFile", "Nie można zapisać pliku %1: %2")
                                    .arg(localPath, file.errorString()));
                 return;
             }
             Q_EMIT rawFileReady(localPath);
             end();
         });
}

// Same return rule as openRawFileFromCloud. The steps are a token request and then the upload of
// the bytes built below. An empty token reports the not-sent text.
bool CloudClient::sendPointsToCloud(const std::vector<tsppoint>& points, int precXY, int precH)
{
    if (busy_)
        return false;
    QUrl server;
    if (!begin(&server))
        return true;
    // The points are taken now: the report may be regenerated while the requests run.
    const QByteArray content = PointsFileBytes(points, precXY, precH);
    requestToken(server, [this, server, content](const QString& info) {
        const QString token = CloudTokenFromInfo(info);
        if (token.isEmpty())
            endWithInfo(Sent(false));
        else
            upload(server, token, content);
    });
    return true;
}

void CloudClient::upload(const QUrl& server, const QString& token, const QByteArray& content)
{
    // The file part is built from memory, so no points file is left in a temporary folder
    // whatever becomes of the request.
    const MultipartFile part{QString::fromLatin1(kSharedPointsName), content};
    post(server, CloudUploadRequest(token, part), [this](const QByteArray& body) {
        // The reply body decides the text, sent or not sent. Both end the command as information,
        // not through failed.
        endWithInfo(Sent(IsUploadAccepted(DecodeText(body))));
    });
}

} // namespace trelvio
