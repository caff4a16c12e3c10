/*
 * Drives CloudClient end to end against a loopback fake server, for its two commands: opening the
 * shared raw file and sending points. Each test builds a CloudServer whose handler answers by
 * request path and points CloudSettings at it. It hooks an Outcome to the client's signals, starts
 * one command and spins the event loop until finished fires. It then compares the recorded infos,
 * raw files and failures with the request paths and multipart bodies the server saw. Expected
 * bodies are built from TextPart, FilePart and kClosing, so the wire format is checked
 * independently of the client.
 */
#include "integration/net/cloud_client.h"

#include "common/files.h"
#include "integration/cloud.h"

#include "integration_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTimer>

using namespace trelvio;
using testnet::FakeHttpServer;
using testnet::HttpAnswer;
using testnet::HttpRequest;
using testnet::FilePart;
using testnet::kClosing;
using testnet::Point;
using testnet::TextPart;

namespace {

// The token that the fake info answer hands back. The tests check that it reaches later request
// bodies but never a failure message.
const char kToken[] = "s3cr3t-T0KEN";

// What one command said, in order.
struct Outcome {
    // Each list grows in signal order, so comparing whole lists also checks count and order.
    QStringList infos;
    QStringList rawFiles;
    QStringList failures;
    // Counts finished signals; wait returns as soon as it is above zero.
    int finished = 0;

    // Must run before a command starts, since emissions made before these connections exist are
    // not recorded.
    void watch(CloudClient& client)
    {
        QObject::connect(&client, &CloudClient::infoMessage, [this](const QString& t) { infos << t; });
        QObject::connect(&client, &CloudClient::rawFileReady, [this](const QString& p) { rawFiles << p; });
        QObject::connect(&client, &CloudClient::failed, [this](const QString& m) { failures << m; });
        QObject::connect(&client, &CloudClient::finished, [this] { ++finished; });
    }
    // Returns false if finished never fires within ms. The 5000 ms default is longer than the 3000
    // ms client timeout from Settings, so a hung request still ends as a failure first.
    bool wait(int ms = 5000) { return testnet::WaitFor([this] { return finished > 0; }, ms); }
};

// Points the client at the fake server's loopback base URL with a fixed key, which reappears in
// the expected info body as "KEY-1".
CloudSettings Settings(const FakeHttpServer& server, int timeoutMs = 3000)
{
    CloudSettings s;
    s.serverAddress = server.baseUrl();
    s.clientKey = QStringLiteral("KEY-1");
    s.timeoutMs = timeoutMs;
    return s;
}

// A server that answers the information request with info and serves download and upload.
struct CloudServer {
    // info and download are served with status 200 on their paths and are set by each test before
    // the command starts.
    QByteArray info;
    QByteArray download;
    // Defaults to 200 "ok", the answer the send test treats as success.
    HttpAnswer upload{200, "ok"};
    // The handler reads the fields through this at request time, so values set after construction
    // are what gets served; any other path gets 404.
    FakeHttpServer http{[this](const HttpRequest& r) -> HttpAnswer {
        if (r.path == "/cloud/info.php")
            return {200, info};
        if (r.path == "/cloud/download.php")
            return {200, download};
        if (r.path == "/cloud/upload.php")
            return upload;
        return {404, "no"};
    }};
    // Request paths in arrival order, which lets a test check both which requests went out and
    // their sequence.
    QByteArrayList paths() const
    {
        QByteArrayList out;
        for (const HttpRequest& r : http.requests)
            out << r.path;
        return out;
    }
};

} // namespace

TEST(CloudClient, OpenRawFileDownloadsTheSharedFileWithCrLf)
{
    CloudServer server;
    // The info answer is key=value pairs joined by '|'; the files entry names the shared raw file
    // the client looks for.
    server.info = QByteArray("user=jan|token=") + kToken + "|files=!!!_shared_report_raw";
    server.download = "JB,NMjob\nOC,OP1\nGPS,PN2";
    ASSERT_TRUE(server.http.listening());
    CloudClient client(Settings(server.http));
    Outcome out;
    out.watch(client);
    ASSERT_TRUE(client.openRawFileFromCloud());
    EXPECT_FALSE(client.openRawFileFromCloud());   // one command at a time
    ASSERT_TRUE(out.wait());

    EXPECT_TRUE(out.infos.isEmpty());
    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join(" ").toStdString();
    ASSERT_EQ(out.rawFiles.size(), 1);
    EXPECT_EQ(out.rawFiles[0], GetTempFolder() + "CloudData.raw");
    QFile file(out.rawFiles[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("JB,NMjob\r\nOC,OP1\r\nGPS,PN2\r\n"));

    // Info comes first; the download follows only after a token and a matching file name were
    // found in the info answer.
    ASSERT_EQ(server.paths(), QByteArrayList({"/cloud/info.php", "/cloud/download.php"}));
    const HttpRequest& info = server.http.requests[0];
    EXPECT_EQ(info.method, "POST");
    EXPECT_EQ(info.headers.value("content-type"), "multipart/form-data; boundary=" + testnet::kBoundary);
    EXPECT_EQ(info.headers.value("user-agent"),
              "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    // The info body carries the app field and the client key from the settings, in that order.
    EXPECT_EQ(info.body, TextPart("app", "oqnhlca3") + TextPart("key", "KEY-1") + kClosing);
    // The download body carries the token and the file name, both taken from the info answer.
    EXPECT_EQ(server.http.requests[1].body, TextPart("token", kToken)
                                                + TextPart("filename", "!!!_shared_report_raw")
                                                + kClosing);
}

TEST(CloudClient, OpenRawFileStopsWithTheMessageOfEachCase)
{
    struct Case {
        const char* name;
        QByteArray info;
        QByteArray download;
        QString message;          // empty: no message
        // Paths expected on the server, showing where each case stopped.
        QByteArrayList paths;
    } cases[] = {
        {"no token", "user=jan|files=!!!_shared_report_raw", "", "Konto usługi Cloud nie istnieje.",
         {"/cloud/info.php"}},
        {"empty token", "token=|files=!!!_shared_report_raw", "", "Konto usługi Cloud nie istnieje.",
         {"/cloud/info.php"}},
        {"no shared file", "token=abc|files=!!!_shared_points_txt", "",
         "Brak odpowiedniej zawartości w Cloud.", {"/cloud/info.php"}},
        {"refused", "token=abc|files=!!!_shared_report_raw", "!!!%%%file_not_found", "",
         {"/cloud/info.php", "/cloud/download.php"}},
    };
    // Missing or empty tokens stop after info with the no-account message. A files list without
    // the raw entry stops with the no-content message. A download answer of the refusal marker
    // ends silently, with no file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(GetTempFolder() + "CloudData.raw");
        CloudServer server;
        server.info = c.info;
        server.download = c.download;
        CloudClient client(Settings(server.http));
        Outcome out;
        out.watch(client);
        client.openRawFileFromCloud();
        ASSERT_TRUE(out.wait());
        // The refusal case expects no info message at all, not an empty one.
        EXPECT_EQ(out.infos, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(out.rawFiles.isEmpty());
        EXPECT_TRUE(out.failures.isEmpty());
        EXPECT_EQ(server.paths(), c.paths);
        EXPECT_FALSE(QFileInfo::exists(GetTempFolder() + "CloudData.raw"));
    }
}

TEST(CloudClient, SendPointsUploadsTheFileAndReportsTheAnswer)
{
    // The second height, 1e20, checks that large values are written in full fixed notation, as the
    // expected lines below show.
    const std::vector<tsppoint> points = {Point("1", "k", 10, 20, 30), Point("2", "k", 1, 2, 1e20)};
    struct Case {
        const char* name;
        QByteArray info;
        HttpAnswer upload;
        QString message;
        int requests;
    } cases[] = {
        {"ok", QByteArray("token=") + kToken, {200, "ok"}, "Wysłano!", 2},
        {"other answer", QByteArray("token=") + kToken, {200, "quota"}, "Nie wysłano!", 2},
        {"no token", "user=jan", {200, "ok"}, "Nie wysłano!", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudServer server;
        server.info = c.info;
        server.upload = c.upload;
        CloudClient client(Settings(server.http));
        Outcome out;
        out.watch(client);
        // Judging by the expected lines, 2 sets the decimals of x and y and 1 those of h: 10
        // becomes 10.00 and 30 becomes 30.0.
        client.sendPointsToCloud(points, 2, 1);
        ASSERT_TRUE(out.wait());
        EXPECT_EQ(out.infos, QStringList{c.message});
        EXPECT_TRUE(out.failures.isEmpty());
        // Without a token the command stops after info, so only one request arrives.
        ASSERT_EQ(static_cast<int>(server.http.requests.size()), c.requests);
        // The temporary upload file is not left behind in any case.
        EXPECT_FALSE(QFileInfo::exists(GetTempFolder() + "!!!_shared_points_txt"));
        if (c.requests < 2)
            continue;
        // "1 10.00 20.00 30.0 k" and "2 1.00 2.00 100000000000000000000.0 k", each with CR LF,
        // Base64 from python3.
        const HttpRequest& upload = server.http.requests[1];
        EXPECT_EQ(upload.path, "/cloud/upload.php");
        EXPECT_EQ(upload.body, TextPart("token", kToken)
                                   + FilePart("!!!_shared_points_txt",
                                              "MSAxMC4wMCAyMC4wMCAzMC4wIGsNCg=="
                                              "MiAxLjAwIDIuMDAgMTAwMDAwMDAwMDAwMDAwMDAwMDAwLjAgaw0K")
                                   + kClosing);
    }
}

TEST(CloudClient, HttpFailureNamesTheRequestAndNeverTheToken)
{
    CloudServer server;
    server.info = QByteArray("token=") + kToken;
    server.upload = {500, "boom"};
    CloudClient client(Settings(server.http));
    Outcome out;
    out.watch(client);
    // The two precision arguments do not matter here; only the failure path is checked.
    client.sendPointsToCloud({Point("1", "k", 1, 2, 3)}, 3, 3);
    ASSERT_TRUE(out.wait());
    EXPECT_TRUE(out.infos.isEmpty());   // the error ends the command
    ASSERT_EQ(out.failures.size(), 1);
    // The failure message names the request path so the user can tell which step failed.
    EXPECT_TRUE(out.failures[0].contains("/cloud/upload.php")) << out.failures[0].toStdString();
    // The token was in the upload body but must not leak into the message.
    EXPECT_FALSE(out.failures[0].contains(kToken));
    EXPECT_FALSE(QFileInfo::exists(GetTempFolder() + "!!!_shared_points_txt"));
}

TEST(CloudClient, ServerThatNeverAnswersTimesOutWhileEventsKeepFlowing)
{
    // never makes the server record the request but keep the socket open with no reply, so only
    // the client's timeout can end the command.
    FakeHttpServer silent([](const HttpRequest&) { return HttpAnswer{200, "", true}; });
    const int timeoutMs = 300;
    CloudClient client(Settings(silent, timeoutMs));
    Outcome out;
    out.watch(client);

    int ticks = 0;   // stands in for the window's repaints
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 20 ms timer runs alongside the command. If the client blocked the event loop while
    // waiting, ticks would stay near zero; 300 ms allows about 15 ticks, and the test asks for 5.
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    client.openRawFileFromCloud();
    ASSERT_TRUE(out.wait(5000));
    const qint64 elapsed = clock.elapsed();

    ASSERT_EQ(out.failures.size(), 1);
    EXPECT_TRUE(out.failures[0].contains("/cloud/info.php")) << out.failures[0].toStdString();
    // The 300 ms timeout appears in the message in seconds, as 0.3.
    EXPECT_TRUE(out.failures[0].contains("0.3")) << out.failures[0].toStdString();
    // 50 ms of slack below the timeout and 1500 ms above it, for slow machines.
    EXPECT_GE(elapsed, timeoutMs - 50);
    EXPECT_LT(elapsed, timeoutMs + 1500);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(out.rawFiles.isEmpty());
}

TEST(CloudClient, UnreachableServerMeansNoConnection)
{
    int port = 0;
    {
        // Binds an ephemeral loopback port only to learn a free number; once the probe closes, a
        // connection there is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }   // closed again: nothing listens there now
    CloudSettings s;
    s.serverAddress = QStringLiteral("http://127.0.0.1:%1").arg(port);
    s.clientKey = QStringLiteral("K");
    s.timeoutMs = 1000;
    CloudClient client(s);
    Outcome out;
    out.watch(client);
    client.openRawFileFromCloud();
    ASSERT_TRUE(out.wait());
    // A refused connection is reported as an info message, not as a failure.
    EXPECT_EQ(out.infos, QStringList{QString::fromUtf8("Brak połączenia z internetem")});
    EXPECT_TRUE(out.failures.isEmpty());
}

TEST(CloudClient, RefusedAddressAndMissingKeyEndBeforeAnyRequest)
{
    CloudServer server;
    CloudSettings plain = Settings(server.http);
    // A plain http address that the command refuses before sending anything.
    plain.serverAddress = QStringLiteral("http://cloud.example.com");
    CloudSettings noKey = Settings(server.http);
    // Same fake server, but with an empty key.
    noKey.clientKey.clear();

    for (const CloudSettings& s : {plain, noKey}) {
        CloudClient client(s);
        Outcome out;
        out.watch(client);
        // An empty point list; both settings end the command before the points matter.
        client.sendPointsToCloud({}, 3, 3);
        ASSERT_TRUE(out.wait(1000));
        // Exactly one message, either info or failure, for each case.
        EXPECT_EQ(out.infos.size() + out.failures.size(), 1);
        // The client is free again after finishing, so a new command could start.
        EXPECT_FALSE(client.isBusy());
    }
    // The no-key settings point at this server, so an empty log shows that nothing was sent.
    EXPECT_TRUE(server.http.requests.empty());
}
