/*
 * Point and the part builders are plain helpers, and RecordingPrompts replaces user dialogs.
 * FakeHttpServer works only while the event loop runs: it buffers each socket's bytes on readyRead
 * and parses once the headers and Content-Length bytes have arrived. It then records the request,
 * writes the handler's answer and closes. Because nothing happens without event processing, tests
 * pair it with WaitFor on the same thread.
 */
#pragma once
// Shared by the integration tests: points, the expected multipart parts, prompts that record
// what was asked, and for the network tests a loopback HTTP server that records each request
// and answers from a handler, and a bounded wait that keeps the event loop running.

#include "common/prompts.h"
#include "report/report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

namespace testnet {

// Sets only the number, code and three coordinates; every other tsppoint field keeps its default.
inline trelvio::tsppoint Point(const char* nr, const char* kod, double x, double y, double h)
{
    trelvio::tsppoint p;
    p.nr = QString::fromUtf8(nr);
    p.kod = QString::fromUtf8(kod);
    p.x = x;
    p.y = y;
    p.h = h;
    return p;
}

// The multipart layout written out by hand, independent of the code under test.
inline const QByteArray kBoundary = "4156995752149yuapesyetfbirnngsj9571337130gnihstcxv252415857";
// The closing delimiter adds "--" after the boundary and ends the body.
inline const QByteArray kClosing = "--" + kBoundary + "--\r\n";

// Delimiter, headers, blank line, value and CR LF. The value is inserted exactly as given; nothing
// here applies the encoding the header names.
inline QByteArray TextPart(const char* name, const QByteArray& value)
{
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name
           + "\"\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
           + value + "\r\n";
}

// The form field is always named "file"; data goes in raw, and the send test passes Base64 text.
inline QByteArray FilePart(const char* fileName, const QByteArray& data)
{
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
           + fileName + "\"\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: binary\r\n\r\n"
           + data + "\r\n";
}

// Records what the user was told and asked; answers every question alike.
class RecordingPrompts : public trelvio::UserPrompts {
public:
    // By default every question is answered no.
    explicit RecordingPrompts(bool yes = false) : yes_(yes) {}
    void showMessage(const QString& text) override { shown << text; }
    bool askYesNo(const QString& text) override
    {
        asked << text;
        return yes_;
    }
    // Answers every file question with an empty path and records nothing.
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    // Messages shown and questions asked, in order.
    QStringList shown;
    QStringList asked;

private:
    bool yes_;
};

// Processes events until cond() holds or ms have passed; returns cond().
inline bool WaitFor(const std::function<bool()>& cond, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    // Each round processes events for at most 10 ms, so cond and the clock are rechecked often.
    // The cond call after the loop counts a success that lands on the last round.
    while (!cond() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}

struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;
};

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    bool never = false;   // keep the connection open and say nothing
};

class FakeHttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    // Listens on loopback at a port the system picks. If listening fails, listening() is false and
    // serverPort, and so baseUrl, gives port 0.
    explicit FakeHttpServer(Handler handler) : handler_(std::move(handler))
    {
        server_.listen(QHostAddress::LocalHost);
        // server_ is the context object, so the connection ends when the server is destroyed.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    bool listening() const { return server_.isListening(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Requests in parse order, including those answered with never.
    std::vector<HttpRequest> requests;

private:
    void accept()
    {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Shared by the lambda so that bytes from several readyRead calls build up one
            // request.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                HttpRequest request;
                if (parse(*buffer, request))
                    answer(socket, request);
            });
            // Each socket is freed once the peer or the server side disconnects.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static bool parse(QByteArray& buffer, HttpRequest& request)
    {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        // Lines split on LF keep their CR, which trimmed() removes below.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        // The request line gives method and path; the protocol version is ignored.
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        if (first.size() < 2)
            return false;
        request.method = first[0];
        request.path = first[1];
        // Starts at 1 to skip the request line; a repeated header name keeps its last value.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // colon > 0 skips lines with no name before the colon.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        // Without Content-Length the body is taken as empty.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The body has not fully arrived; the buffer is kept for the next read.
        if (buffer.size() < headEnd + 4 + length)
            return false;
        request.body = buffer.mid(headEnd + 4, length);
        // Drops the consumed bytes so that the buffer starts at whatever follows this request.
        buffer.remove(0, headEnd + 4 + length);
        return true;
    }

    void answer(QTcpSocket* socket, const HttpRequest& request)
    {
        requests.push_back(request);
        const HttpAnswer reply = handler_(request);
        // Recorded but never answered; the socket stays open until the client gives up.
        if (reply.never)
            return;
        // A fixed reason phrase, an exact Content-Length and Connection: close, so the client
        // reads the body and expects the close.
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                      "text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size())
                      + "\r\nConnection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    Handler handler_;
    QTcpServer server_;
};

} // namespace testnet
