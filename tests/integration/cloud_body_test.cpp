/*
 * Tests how cloud requests are built, how server answers are read, and how the server address and
 * settings are checked. The requests are multipart bodies for the info, download and upload
 * endpoints. The points file is formatted and its lines are Base64-encoded. Answers yield a token,
 * an offered file, a refusal or an acceptance, and downloaded text has its line ends normalized.
 * The settings come from the Cloud section of the ini file. The testnet helpers TextPart,
 * FilePart, kClosing and kBoundary build the expected bodies, so the fields must appear in the
 * order shown and end with the closing line.
 */
#include "integration/cloud.h"
#include "integration/points_file.h"

#include "common/settings.h"

#include "integration_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace trelvio;

using testnet::FilePart;
using testnet::kClosing;
using testnet::Point;
using testnet::TextPart;

TEST(CloudBody, TextFieldsInOrderThenTheClosingLine)
{
    EXPECT_EQ(CloudInfoRequest(QStringLiteral("K-1")).body,
              TextPart("app", "oqnhlca3") + TextPart("key", "K-1") + kClosing);
    EXPECT_EQ(CloudInfoRequest(QStringLiteral("K-1")).path, "/cloud/info.php");
    const CloudRequest download = CloudDownloadRequest(QStringLiteral("t0k"), "!!!_shared_report_raw");
    EXPECT_EQ(download.path, "/cloud/download.php");
    EXPECT_EQ(download.body,
              TextPart("token", "t0k") + TextPart("filename", "!!!_shared_report_raw") + kClosing);
    EXPECT_EQ(MultipartContentType(), "multipart/form-data; boundary=" + testnet::kBoundary);
}

// Base64 reference values from python3: base64.b64encode(line + b"\r\n").
TEST(CloudBody, ThreePointLinesUploadAsThreeBase64Blocks)
{
    const std::vector<tsppoint> points = {Point("1", "pole", 5723456.1234, 6543210.5, 101.25),
                                          Point("2", "", 1, 2, 1e20),
                                          Point("PN-3", "słup", -0.0004, -12.3456, 0)};
    // Northings and eastings get three decimals and heights get two. Each line is "name N E H
    // code" followed by CR LF. 1e20 is printed in full, -0.0004 rounds to 0.000 without a sign,
    // and the code stays in UTF-8.
    const QByteArray file = PointsFileBytes(points, 3, 2);
    EXPECT_EQ(file, QByteArray("1 5723456.123 6543210.500 101.25 pole\r\n"
                               "2 1.000 2.000 100000000000000000000.00 \r\n"
                               "PN-3 0.000 -12.346 0.00 s\xc5\x82up\r\n"));
    const CloudRequest upload =
        CloudUploadRequest(QStringLiteral("tok"), {QStringLiteral("!!!_shared_points_txt"), file});
    EXPECT_EQ(upload.path, "/cloud/upload.php");
    // Each line is Base64-encoded separately and the blocks are joined. That is why the padding
    // "=" of the second block appears in the middle of the string.
    EXPECT_EQ(upload.body, TextPart("token", "tok")
                               + FilePart("!!!_shared_points_txt",
                                          "MSA1NzIzNDU2LjEyMyA2NTQzMjEwLjUwMCAxMDEuMjUgcG9sZQ0K"
                                          "MiAxLjAwMCAyLjAwMCAxMDAwMDAwMDAwMDAwMDAwMDAwMDAuMDAgDQo="
                                          "UE4tMyAwLjAwMCAtMTIuMzQ2IDAuMDAgc8WCdXANCg==")
                               + kClosing);
}

TEST(CloudBody, EmptyPointListSendsAFilePartWithoutBlocks)
{
    // No points give an empty file, and the file part is still sent with empty content.
    const QByteArray file = PointsFileBytes({}, 3, 3);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(CloudUploadRequest(QStringLiteral("tok"), {QStringLiteral("f"), file}).body,
              TextPart("token", "tok") + FilePart("f", "") + kClosing);
}

TEST(CloudBody, LongLinesBreakAfterEvery76Characters)
{
    // 55 bytes + CR LF = 57 bytes = exactly 76 Base64 characters; 60 + 2 bytes = 84 characters.
    const QByteArray exact(55, 'a');
    const QByteArray longer(60, 'b');
    const QByteArray exact64 = (exact + "\r\n").toBase64();
    const QByteArray longer64 = (longer + "\r\n").toBase64();
    ASSERT_EQ(exact64.size(), 76);
    ASSERT_EQ(longer64.size(), 84);
    // LF, CR and CR LF all end a line; each line is sent with CR LF.
    EXPECT_EQ(EncodeFileLines(exact + "\n" + longer + "\r"),
              exact64 + "\r\n" + longer64.left(76) + "\r\n" + longer64.mid(76));
    // "x" plus CR LF is three bytes, which encode to four characters with no padding.
    EXPECT_EQ(EncodeFileLines("x"), QByteArray("eA0K"));
}

TEST(CloudAnswers, TokenRefusalAndUploadAnswer)
{
    struct Case {
        const char* info;
        const char* token;
    } cases[] = {
        {"user=jan|token=ab12cd|files=!!!_shared_report_raw", "ab12cd"},
        {"token=first|x=1", "first"},
        {"user=jan|files=none", ""},
        {"user=jan|token=|x=1", ""},
        {"mytoken=zz|x=1", ""},   // only the whole item name counts
        {"", ""},
    };
    // The answer is a list of name=value items separated by "|". The first item named exactly
    // "token" gives the token, and an empty value gives an empty token.
    for (const Case& c : cases)
        EXPECT_EQ(CloudTokenFromInfo(QString::fromLatin1(c.info)), QString::fromLatin1(c.token))
            << c.info;

    // The file name must be one of the ";"-separated entries of an item's value.
    EXPECT_TRUE(CloudInfoOffers("a=1|list=x;!!!_shared_report_raw;y", "!!!_shared_report_raw"));
    EXPECT_FALSE(CloudInfoOffers("token=x|list=!!!_shared_points_txt", "!!!_shared_report_raw"));
    // A refusal is recognised only when the "!!!%%%" marker begins the answer.
    EXPECT_TRUE(IsCloudRefusal("!!!%%%no_file"));
    EXPECT_FALSE(IsCloudRefusal("RW5 content !!!%%%"));
    EXPECT_TRUE(IsUploadAccepted("ok"));
    // Only the exact lower-case "ok", with no spaces or newline, counts as accepted.
    for (const char* answer : {"OK", "ok\n", " ok", "", "error"})
        EXPECT_FALSE(IsUploadAccepted(QString::fromLatin1(answer))) << answer;
}

TEST(CloudAnswers, DownloadedTextGetsCrLfAfterEveryLine)
{
    // Every line, the last one included, ends with CR LF. Lone LF and lone CR are converted, and
    // empty lines are kept.
    EXPECT_EQ(NormalizeLineEnds("JB,NMa\nOC,OP1\n"), QByteArray("JB,NMa\r\nOC,OP1\r\n"));
    EXPECT_EQ(NormalizeLineEnds("a\rb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(NormalizeLineEnds("a\r\n\r\nb\r\n"), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_EQ(NormalizeLineEnds(""), QByteArray());
}

TEST(CloudSettings, AddressMustBeHttpsOrLoopback)
{
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"https://cloud.example.com", true},
        {"https://cloud.example.com:8443/base/", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.9.0.1", true},
        {"http://localhost:81", true},
        {"http://[::1]:9000", true},
        {"http://cloud.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://10.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"file:///tmp/x", false},
        {"cloud.example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        QString error;
        const QUrl url = CheckServerAddress(QString::fromLatin1(c.address), &error);
        // Each address yields either a URL or an error text, never both.
        EXPECT_EQ(!url.isEmpty(), c.accepted) << c.address;
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.address;
    }
    // The endpoint path is added after the base path, so "/base/" is kept.
    EXPECT_EQ(EndpointUrl(QUrl("https://h:1/base/"), "/cloud/info.php").toString(),
              "https://h:1/base/cloud/info.php");
}

TEST(CloudSettings, ReadFromTheCloudSectionWithHttpsDefaultAndNoKey)
{
    QTemporaryDir dir;
    // Points the settings at an ini file in a temporary folder, so the defaults are read from an
    // empty file.
    SetIniFilePathOverride(dir.filePath("trelvio.ini"));
    const CloudSettings defaults = LoadCloudSettings();
    EXPECT_TRUE(defaults.serverAddress.startsWith("https://"));
    EXPECT_TRUE(defaults.clientKey.isEmpty());
    EXPECT_EQ(defaults.timeoutMs, 30000);

    IniWriteString("Cloud", "ServerAddress", "http://127.0.0.1:9");
    IniWriteString("Cloud", "ClientKey", "abc");
    IniWriteString("Cloud", "TimeoutMs", "300");
    const CloudSettings set = LoadCloudSettings();
    EXPECT_EQ(set.serverAddress, "http://127.0.0.1:9");
    EXPECT_EQ(set.clientKey, "abc");
    EXPECT_EQ(set.timeoutMs, 300);
    IniWriteString("Cloud", "TimeoutMs", "-5");
    // A negative timeout falls back to the default of 30000 ms.
    EXPECT_EQ(LoadCloudSettings().timeoutMs, 30000);
    // Clears the override so later tests use the normal ini location.
    SetIniFilePathOverride(QString());
}
