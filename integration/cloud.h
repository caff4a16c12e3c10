#pragma once
// Cloud exchange without the transport: settings, the multipart request bodies and the
// reading of the server's answers. integration/net sends them.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <vector>

namespace trelvio {

inline constexpr char kCloudApp[] = "oqnhlca3";
inline constexpr char kMultipartBoundary[] =
    "4156995752149yuapesyetfbirnngsj9571337130gnihstcxv252415857";
inline constexpr char kCloudUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
inline constexpr char kCloudInfoPath[] = "/cloud/info.php";
inline constexpr char kCloudUploadPath[] = "/cloud/upload.php";
inline constexpr char kCloudDownloadPath[] = "/cloud/download.php";
inline constexpr char kSharedRawName[] = "!!!_shared_report_raw";
inline constexpr char kSharedPointsName[] = "!!!_shared_points_txt";
inline constexpr char kCloudRefusal[] = "!!!%%%";

inline constexpr char kDefaultCloudServer[] = "https://cloud.mirvane.com";
inline constexpr int kDefaultNetTimeoutMs = 30000;

// Section [Cloud] of the settings file: ServerAddress, ClientKey, TimeoutMs.
struct CloudSettings {
    QString serverAddress = QString::fromLatin1(kDefaultCloudServer);
    QString clientKey;
    int timeoutMs = kDefaultNetTimeoutMs;
};
CloudSettings LoadCloudSettings();
// A timeout value from the settings file: a positive number of milliseconds, else the default.
int ReadTimeoutSetting(const QString& section);

// "localhost", 127.x.x.x or ::1.
bool IsLoopbackHost(const QString& host);
// The server address as a URL: https, or plain http to a loopback host only. Empty (and
// error set) otherwise.
QUrl CheckServerAddress(const QString& address, QString* error);
// base + path, keeping a path the base already has ("https://h/x" + "/cloud/info.php").
QUrl EndpointUrl(const QUrl& base, const QString& path);

struct MultipartField {
    QString name;
    QString value;
};
struct MultipartFile {
    QString fileName;   // without folder
    QByteArray content;
};

// The form body: one part per field, then the file part when given, then the closing line.
QByteArray BuildMultipartBody(const std::vector<MultipartField>& fields,
                              const MultipartFile* file = nullptr);
// The file part's data: each line (CR LF, LF or CR ends one) with CR LF appended, Base64
// encoded, a CR LF after every 76 characters of a line's encoding.
QByteArray EncodeFileLines(const QByteArray& content);
QByteArray MultipartContentType();

// One prepared POST.
struct CloudRequest {
    QString path;
    QByteArray body;
};
CloudRequest CloudInfoRequest(const QString& clientKey);
CloudRequest CloudUploadRequest(const QString& token, const MultipartFile& file);
CloudRequest CloudDownloadRequest(const QString& token, const QString& fileName);

// The "token" item of an information answer ("a=1|token=xyz|..."); empty when absent.
QString CloudTokenFromInfo(const QString& info);
// Whether the information answer mentions the shared file.
bool CloudInfoOffers(const QString& info, const QString& sharedName);
// A download answer that begins with "!!!%%%" is the server's refusal.
bool IsCloudRefusal(const QByteArray& answer);
// The downloaded text with every line ended by CR LF.
QByteArray NormalizeLineEnds(const QByteArray& text);
bool IsUploadAccepted(const QString& answer);

} // namespace trelvio
