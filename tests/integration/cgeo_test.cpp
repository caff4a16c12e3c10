/*
 * Tests the link to a C-GEO host. It checks that plugin mode is detected from the program path and
 * arguments. It checks that points and reports are formatted into messages and framed as two
 * little-endian 32-bit words (dwData, then data length) before the data bytes. It checks that
 * these frames reach a host over a QLocalSocket. FakeCgeoHost listens under a unique local name
 * and collects everything received. Le32 and Utf16Le build the expected bytes by hand,
 * independently of the code under test.
 */
#include "integration/cgeo.h"
#include "integration/net/cgeo_sender.h"

#include "common/workflow.h"

#include "integration_support.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

using namespace trelvio;
using testnet::Point;

namespace {

QByteArray Le32(quint32 v)
{
    // Writes the low byte first; for example, 29 gives the bytes 1D 00 00 00.
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char(v >> 24)};
    return QByteArray(bytes, 4);
}

QByteArray Utf16Le(const QString& text)
{
    QByteArray out;
    // QChar iterates UTF-16 code units, so each unit is written low byte then high byte, and a
    // character outside the BMP becomes two units.
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

TEST(CgeoStartup, PluginModeNeedsTheFolderAndTwoArguments)
{
    const QString plugin = QStringLiteral("/opt/C-GEO/Wtyczki/trelvio");
    struct Case {
        QString path;
        QStringList args;
        bool plugin;
        QString host;
    } cases[] = {
        {plugin, {"a", "b"}, true, ""},
        {plugin, {"a", "b", "c", "cgeo-4711"}, true, "cgeo-4711"},
        {QStringLiteral("/home/u/cgeo/WTYCZKI/trelvio"), {"a", "b"}, true, ""},
        {plugin, {"job.raw"}, false, ""},                                    // one argument
        {QStringLiteral("/opt/CGEO/bin/trelvio"), {"a", "b", "c", "d"}, false, ""},  // no WTYCZKI
        {QStringLiteral("/opt/geo/wtyczki/trelvio"), {"a", "b"}, false, ""},          // no C-GEO
    };
    // Plugin mode needs a path that names both C-GEO (or cgeo) and WTYCZKI in any letter case,
    // plus at least two arguments. The fourth argument, when present, becomes the host name.
    for (const Case& c : cases) {
        const CgeoStartup s = DetectCgeoPluginMode(c.path, c.args);
        EXPECT_EQ(s.pluginMode, c.plugin) << c.path.toStdString() << " " << c.args.size();
        EXPECT_EQ(s.hostName, c.host) << c.path.toStdString();
    }
}

TEST(CgeoStartup, StartKeepsTheHostAndSetsTheWorkflowFlag)
{
    // Starting sets the global workflow flag and the host name in the shared C-GEO state.
    StartCgeoPluginMode(QStringLiteral("/opt/C-GEO/Wtyczki/trelvio"), {"a", "b", "c", "host-1"});
    EXPECT_TRUE(Workflow().CgeoPluginMode);
    EXPECT_EQ(CgeoState().hostName, "host-1");
    // The second start, outside plugin mode, must clear both, which also leaves the global state
    // reset for other tests.
    StartCgeoPluginMode(QStringLiteral("/usr/bin/trelvio"), {"job.raw"});
    EXPECT_FALSE(Workflow().CgeoPluginMode);
    EXPECT_TRUE(CgeoState().hostName.isEmpty());
}

TEST(CgeoMessages, PointTextAndBytes)
{
    // Coordinates and height are rounded to five decimals, so 5723456.123456 gives .12346. A
    // height of 1e20 is written as an empty field.
    EXPECT_EQ(CgeoPointText(Point("12", "sł", 5723456.123456, -6.5, 101.000004)),
              QString::fromUtf8("!12\tsł\t5723456.12346\t-6.50000\t101.00000"));
    // No height: an empty last field, the TAB before it stays.
    EXPECT_EQ(CgeoPointText(Point("P1", "", 1, 2, 1e20)), "!P1\t\t1.00000\t2.00000\t");

    const CgeoMessage m = CgeoPointMessage(Point("A", "b", 0, 0, 0));
    EXPECT_EQ(m.dwData, 0u);
    // 28 characters plus a NUL terminator make 29 bytes. Point messages use dwData 0.
    EXPECT_EQ(m.data, QByteArray("!A\tb\t0.00000\t0.00000\t0.00000\0", 29));
    EXPECT_EQ(EncodeCgeoFrame(m), Le32(0) + Le32(29) + m.data);
}

TEST(CgeoMessages, ReportFromPlainTextAndFromHtml)
{
    const QStringList memo = {QStringLiteral("Punkt  A<1>"), QStringLiteral("x")};
    // Plain-text lines are HTML-escaped, runs of spaces become &nbsp;, each line ends in <br>, and
    // the lines are wrapped in a fixed HTML page after the title and a TAB.
    EXPECT_EQ(CgeoReportText(memo, false),
              "Raport z pomiaru GNSS\t<html><head></head><body><p><font color=\"#000000\" "
              "size=\"6pt\" face=\"Courier New\">Punkt&nbsp;&nbsp;A&lt;1&gt;<br>x<br>"
              "</font></p></body></html>");
    const QStringList html = {QStringLiteral("<html><body>A  B</body></html>")};
    // HTML input is passed through unchanged, with CR LF after each line.
    EXPECT_EQ(CgeoReportText(html, true),
              "Raport z pomiaru GNSS\t<html><body>A  B</body></html>\r\n");

    const CgeoMessage m = CgeoReportMessage({QStringLiteral("ż")}, true);
    EXPECT_EQ(m.dwData, 5u);
    // Report messages use dwData 5 and are sent as UTF-16LE with a two-byte NUL terminator.
    EXPECT_EQ(m.data, Utf16Le(QString::fromUtf8("Raport z pomiaru GNSS\tż\r\n")) + QByteArray(2, '\0'));
}

// A host in the test: records every byte it receives until the sender disconnects.
class FakeCgeoHost {
public:
    FakeCgeoHost()
    {
        // A fresh UUID in the server name keeps concurrent test runs from sharing a host.
        name = QStringLiteral("trelvio-test-") + QUuid::createUuid().toString(QUuid::Id128);
        server.listen(name);
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
            QLocalSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { received += s->readAll(); });
            // Data still buffered at disconnect is read before counting the session. The tests
            // wait on this count to know that a send has finished.
            QObject::connect(s, &QLocalSocket::disconnected, s, [this, s] {
                received += s->readAll();
                ++sessions;
                s->deleteLater();
            });
        });
    }
    QLocalServer server;
    QString name;
    QByteArray received;
    int sessions = 0;
};

TEST(CgeoSender, HostReceivesOneFramePerPointThenTheReport)
{
    FakeCgeoHost host;
    ASSERT_TRUE(host.server.isListening());
    const std::vector<tsppoint> points = {Point("1", "pal", 10, 20, 30), Point("2", "", 1, 2, 1e20)};
    const CgeoSender sender(host.name);
    QString error;
    ASSERT_TRUE(sender.sendPoints(points, &error)) << error.toStdString();
    // All the point frames arrive on a single connection, so one finished session means the whole
    // list was sent.
    ASSERT_TRUE(testnet::WaitFor([&] { return host.sessions == 1; }));

    const QByteArray p1("!1\tpal\t10.00000\t20.00000\t30.00000\0", 34);
    const QByteArray p2("!2\t\t1.00000\t2.00000\t\0", 21);
    EXPECT_EQ(host.received, Le32(0) + Le32(34) + p1 + Le32(0) + Le32(21) + p2);

    // Cleared so the report's bytes are compared alone. The report arrives on a second connection.
    host.received.clear();
    ASSERT_TRUE(sender.sendReport({QStringLiteral("a b")}, false, &error)) << error.toStdString();
    ASSERT_TRUE(testnet::WaitFor([&] { return host.sessions == 2; }));
    const QByteArray text = Utf16Le(
        "Raport z pomiaru GNSS\t<html><head></head><body><p><font color=\"#000000\" size=\"6pt\" "
        "face=\"Courier New\">a&nbsp;b<br></font></p></body></html>") + QByteArray(2, '\0');
    EXPECT_EQ(host.received, Le32(5) + Le32(quint32(text.size())) + text);
}

TEST(CgeoSender, NoHostGivesAClearErrorAndNothingIsSentForNoPoints)
{
    const std::vector<tsppoint> points = {Point("1", "", 1, 2, 3)};
    QString error;
    EXPECT_FALSE(CgeoSender(QStringLiteral("trelvio-test-nobody-listens")).sendPoints(points, &error));
    // The error names both C-GEO and the host name that could not be reached.
    EXPECT_TRUE(error.contains("C-GEO")) << error.toStdString();
    EXPECT_TRUE(error.contains("trelvio-test-nobody-listens")) << error.toStdString();

    error.clear();
    EXPECT_FALSE(CgeoSender(QString()).sendReport({QStringLiteral("r")}, false, &error));
    EXPECT_FALSE(error.isEmpty());

    // An empty point list sends nothing, so it needs no host.
    EXPECT_TRUE(CgeoSender(QStringLiteral("trelvio-test-nobody-listens")).sendPoints({}, &error));
}
