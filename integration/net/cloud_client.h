#pragma once
// The two cloud commands of the main window, asynchronous on the window thread: each request
// runs on a QNetworkAccessManager and the window keeps processing events while it waits.

#include "integration/cloud.h"
#include "report/report.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QNetworkAccessManager;

namespace trelvio {

class CloudClient : public QObject {
    Q_OBJECT
public:
    // Settings from the [Cloud] section of the settings file.
    explicit CloudClient(QObject* parent = nullptr);
    explicit CloudClient(CloudSettings settings, QObject* parent = nullptr);
    ~CloudClient() override;

    const CloudSettings& settings() const { return settings_; }
    bool isBusy() const { return busy_; }

    // Fetches the shared raw file into the private temporary folder: rawFileReady(path) when
    // it came. Ignored (false) while a command runs.
    bool openRawFileFromCloud();
    // Uploads the points as the shared points file; infoMessage says whether it went.
    bool sendPointsToCloud(const std::vector<tsppoint>& points, int precXY, int precH);

Q_SIGNALS:
    // A plain message for the user (ShowInfoMessage).
    void infoMessage(const QString& text);
    // The downloaded raw file, to be opened like a file the user chose.
    void rawFileReady(const QString& path);
    // A refused server address, a network or HTTP error or a timeout, naming the request.
    void failed(const QString& message);
    // Always the last signal of a command.
    void finished();

private:
    // Marks the command running and checks the address and the key; false when it ended.
    bool begin(QUrl* server);
    void end();
    void endWithInfo(const QString& text);
    void endWithFailure(const QString& message);
    void post(const QUrl& server, const CloudRequest& request,
              std::function<void(const QByteArray&)> onBody);
    void requestToken(const QUrl& server, std::function<void(const QString& info)> onInfo);
    void download(const QUrl& server, const QString& token);
    void upload(const QUrl& server, const QString& token, const QByteArray& pointsFile);

    CloudSettings settings_;
    QNetworkAccessManager* manager_;
    bool busy_ = false;
};

} // namespace trelvio
