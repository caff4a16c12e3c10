/*
 * Delivers a batch of messages to a host program over a named local socket, one encoded frame per
 * message, and reads no reply. send does the whole exchange synchronously: it connects, writes and
 * flushes each frame, then disconnects, with timeoutMs_ bounding each wait. sendPoints and
 * sendReport only build the message list before calling send.
 */
#include "integration/net/cgeo_sender.h"

#include "common/language.h"

#include <QLocalSocket>

namespace trelvio {

namespace {

QString HostUnreachable(const QString& hostName, const QString& reason)
{
    return TranslateMsg("msgCgeoNotReachable",
                        "Nie można przekazać danych do programu C-GEO (%1): %2")
        .arg(hostName, reason);
}

} // namespace

bool CgeoSender::send(const std::vector<CgeoMessage>& messages, QString* error) const
{
    // Each failure path fills the message only when the caller passed an error pointer, and
    // returns false.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // An empty batch succeeds without opening a connection.
    if (messages.empty())
        return true;
    if (hostName_.isEmpty())
        return fail(TranslateMsg("msgCgeoNoHost",
                                 "Program C-GEO nie przekazał nazwy połączenia przy uruchomieniu."));
    QLocalSocket socket;
    socket.connectToServer(hostName_, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs_))
        return fail(HostUnreachable(hostName_, socket.errorString()));
    for (const CgeoMessage& message : messages) {
        socket.write(EncodeCgeoFrame(message));
        // write only queues the frame, so each frame is flushed completely before the next is
        // queued; a wait that stalls past timeoutMs_ fails the whole send.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(timeoutMs_))
                return fail(HostUnreachable(hostName_, socket.errorString()));
        }
    }
    socket.disconnectFromServer();
    // Wait only when the disconnect did not complete at once.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs_);
    return true;
}

bool CgeoSender::sendPoints(const std::vector<tsppoint>& points, QString* error) const
{
    return send(CgeoPointMessages(points), error);
}

bool CgeoSender::sendReport(const QStringList& memoLines, bool htmlShown, QString* error) const
{
    return send({CgeoReportMessage(memoLines, htmlShown)}, error);
}

} // namespace trelvio
