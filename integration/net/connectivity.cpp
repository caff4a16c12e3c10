/*
 * Answers asynchronously whether the configured server can be reached. IsInternetConnected asks
 * Qt's reachability backend through SystemConnectivity. When that answer is Unknown, or the host
 * is loopback, it falls back to ProbeServer, which opens a plain TCP connection guarded by its own
 * timer. Either way the callback runs later from the event loop, never inside the call.
 */
#include "integration/net/connectivity.h"

#include "integration/cloud.h"

#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace trelvio {

namespace {

void ProbeServer(const QUrl& server, int timeoutMs, QObject* context,
                 std::function<void(bool)> done)
{
    auto* socket = new QTcpSocket(context);
    socket->setProxy(QNetworkProxy::NoProxy);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    // The callback sits in a shared slot that all three lambdas copy. The first signal to fire
    // takes it and empties it, so connected, error and timeout together still call done once.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto end = [socket, finish](bool connected) {
        if (!*finish)
            return;
        auto callback = std::move(*finish);
        *finish = nullptr;
        // Deleting the socket also deletes the timer, which is its child.
        socket->abort();
        socket->deleteLater();
        callback(connected);
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [end] { end(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [end] { end(false); });
    QObject::connect(timer, &QTimer::timeout, socket, [end] { end(false); });
    const int defaultPort = server.scheme().toLower() == QLatin1String("http") ? 80 : 443;
    timer->start(timeoutMs);
    socket->connectToHost(server.host(), static_cast<quint16>(server.port(defaultPort)));
}

} // namespace

Connectivity SystemConnectivity()
{
    // The backend is loaded on first use; when none can report reachability, the answer is
    // Unknown.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return Connectivity::Unknown;
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return Connectivity::Disconnected;
    case QNetworkInformation::Reachability::Local:
    // Any reachability above Disconnected counts as connected, Local and Site included.
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return Connectivity::Connected;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Connectivity::Unknown;
}

void IsInternetConnected(const QUrl& server, int timeoutMs, QObject* context,
                         std::function<void(bool connected)> done)
{
    const Connectivity system =
        IsLoopbackHost(server.host()) ? Connectivity::Unknown : SystemConnectivity();
    if (system == Connectivity::Unknown) {
        ProbeServer(server, timeoutMs, context, std::move(done));
        return;
    }
    // A zero-delay timer defers even a known answer, so done never runs before IsInternetConnected
    // returns, as with the probe. It is not called if context is destroyed first.
    QTimer::singleShot(0, context, [done = std::move(done), system] {
        done(system == Connectivity::Connected);
    });
}

} // namespace trelvio
