/*
 * Reads the [Cloud] settings, checks the server address and builds the bodies of the cloud POST
 * requests, along with helpers that read the server's answers. Each request builder pairs an
 * endpoint path with a body from BuildMultipartBody. That body holds one text part per field and,
 * for an upload, a file part whose content EncodeFileLines turns into Base64 line by line.
 * ForEachLine is the line splitter behind both the file encoding and NormalizeLineEnds.
 * EndpointUrl joins a base address that CheckServerAddress has accepted with a request path.
 */
#include "integration/cloud.h"

#include "common/files.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/text.h"

namespace trelvio {

namespace {

const QString kSection = QStringLiteral("Cloud");

QByteArray Ansi(const QString& text) { return EncodeText(text, TextEncoding::Utf8); }

QByteArray PartHeader(const QByteArray& disposition, const char* transferEncoding)
{
    // Each part opens with the boundary line and its headers, and the blank line after the headers
    // separates them from the part's data.
    return "--" + QByteArray(kMultipartBoundary) + "\r\n" + "Content-Disposition: form-data; name="
           + disposition + "\r\n" + "Content-Type: text/plain\r\n"
           + "Content-Transfer-Encoding: " + transferEncoding + "\r\n\r\n";
}

QByteArray Quoted(const QString& text) { return '"' + Ansi(text) + '"'; }

// Lines as a text file holds them: CR LF, LF or CR ends a line; a last line needs no end.
template <typename Fn>
void ForEachLine(const QByteArray& text, Fn&& onLine)
{
    // "a\r\nb\rc" gives the lines a, b and c. "a\n\nb" gives a, an empty line and b. A text ending
    // in a break yields no empty last line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        onLine(text.mid(start, i - start));
        // Skipping the LF here keeps CR LF from counting as two breaks and from producing an empty
        // line.
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        onLine(text.mid(start));
}

bool IsLoopbackIpv4(const QString& host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return false;
    }
    return parts.first().toInt() == 127;
}

} // namespace

int ReadTimeoutSetting(const QString& section)
{
    bool ok = false;
    const int ms = IniReadString(section, QStringLiteral("TimeoutMs"), QString()).toInt(&ok);
    // A missing, non-numeric, zero or negative value falls back to the default.
    return ok && ms > 0 ? ms : kDefaultNetTimeoutMs;
}

CloudSettings LoadCloudSettings()
{
    CloudSettings settings;
    settings.serverAddress = IniReadString(kSection, QStringLiteral("ServerAddress"),
                                           QString::fromLatin1(kDefaultCloudServer));
    settings.clientKey = IniReadString(kSection, QStringLiteral("ClientKey"), QString());
    settings.timeoutMs = ReadTimeoutSetting(kSection);
    return settings;
}

bool IsLoopbackHost(const QString& host)
{
    // Lower-casing lets "LocalHost" match. The two IPv6 forms are compared as literal text.
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("::1")
           || h == QLatin1String("0:0:0:0:0:0:0:1") || IsLoopbackIpv4(h);
}

QUrl CheckServerAddress(const QString& address, QString* error)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool localPlain = scheme == QLatin1String("http") && IsLoopbackHost(url.host());
    if (url.isValid() && !url.host().isEmpty() && (secure || localPlain))
        return url;
    if (error)
        *error = TranslateMsg("msgCloudAddressRefused",
                              "Adres serwera \"%1\" nie jest dozwolony: wymagany jest adres https "
                              "(http tylko dla adresu lokalnego).")
                     .arg(address);
    return {};
}

QUrl EndpointUrl(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

QByteArray EncodeFileLines(const QByteArray& content)
{
    constexpr qsizetype kLineWidth = 76;
    QByteArray out;
    ForEachLine(content, [&out](const QByteArray& line) {
        // Each line is encoded on its own with CR LF added: "abc" becomes "abc\r\n", five bytes,
        // and so eight Base64 characters.
        const QByteArray encoded = (line + "\r\n").toBase64();
        for (qsizetype i = 0; i < encoded.size(); i += kLineWidth) {
            const QByteArray chunk = encoded.mid(i, kLineWidth);
            out += chunk;
            // Only full 76-character chunks get CR LF, so the shorter rest of one line's encoding
            // runs straight into the next line's encoding.
            if (chunk.size() == kLineWidth)
                out += "\r\n";
        }
    });
    return out;
}

QByteArray BuildMultipartBody(const std::vector<MultipartField>& fields, const MultipartFile* file)
{
    QByteArray body;
    for (const MultipartField& field : fields)
        body += PartHeader(Quoted(field.name), "quoted-printable") + Ansi(field.value) + "\r\n";
    if (file) {
        body += PartHeader(Quoted(QStringLiteral("file")) + "; filename=" + Quoted(file->fileName),
                           "binary");
        body += EncodeFileLines(file->content) + "\r\n";
    }
    // The closing boundary carries two trailing dashes, which ends the form.
    body += "--" + QByteArray(kMultipartBoundary) + "--\r\n";
    return body;
}

QByteArray MultipartContentType()
{
    return "multipart/form-data; boundary=" + QByteArray(kMultipartBoundary);
}

CloudRequest CloudInfoRequest(const QString& clientKey)
{
    return {QString::fromLatin1(kCloudInfoPath),
            BuildMultipartBody({{QStringLiteral("app"), QString::fromLatin1(kCloudApp)},
                                {QStringLiteral("key"), clientKey}})};
}

CloudRequest CloudUploadRequest(const QString& token, const MultipartFile& file)
{
    return {QString::fromLatin1(kCloudUploadPath),
            BuildMultipartBody({{QStringLiteral("token"), token}}, &file)};
}

CloudRequest CloudDownloadRequest(const QString& token, const QString& fileName)
{
    return {QString::fromLatin1(kCloudDownloadPath),
            BuildMultipartBody({{QStringLiteral("token"), token},
                                {QStringLiteral("filename"), fileName}})};
}

QString CloudTokenFromInfo(const QString& info)
{
    QString value;
    QString group;
    // Only the value is used; the group output is dropped.
    GetParamValueSep(info, QStringLiteral("token"), QStringLiteral("|"), false, value, group);
    return value;
}

bool CloudInfoOffers(const QString& info, const QString& sharedName)
{
    // A plain case-sensitive substring test, so a name that occurs inside other text also counts.
    return info.contains(sharedName);
}

bool IsCloudRefusal(const QByteArray& answer)
{
    return answer.startsWith(kCloudRefusal);
}

QByteArray NormalizeLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    // The extra sixteenth of room leaves space for the CR bytes that lines ended only by LF gain.
    ForEachLine(text, [&out](const QByteArray& line) { out += line + "\r\n"; });
    return out;
}

bool IsUploadAccepted(const QString& answer)
{
    // Only the exact text "ok" counts; a trailing blank or line break makes the answer a refusal.
    return answer == QLatin1String("ok");
}

} // namespace trelvio
