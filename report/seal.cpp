/*
 * Builds and reads the report's seal line. AppendSeal digests the report lines already written
 * with ReportTextDigest, digests the raw file and each path in InputFilesRead with FileSha256, and
 * appends one line of blank-separated tokens that also carries a settings digest the caller took
 * earlier with SealSettingsDigest. ParseSealLine splits such a line back into its parts, so a
 * checker can recompute each digest and compare. Both sides share kSealMark and the token shapes
 * key=value and kind:name=digest.
 */
#include "report/seal.h"

#include "common/files.h"
#include "common/language.h"
#include "common/options.h"
#include "common/text.h"
#include "common/workflow.h"
#include "report/report.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace trelvio {

QString Sha256Hex(const QByteArray& bytes)
{
    // toHex gives lowercase digits, so the result is always 64 characters, the form that
    // ParseSealLine's patterns require.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString FileSha256(const QString& path)
{
    QFile file(path);
    // An empty path or a file that cannot be opened gives an empty string, which AppendSeal writes
    // as "-".
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash reads the file from the device to its end, so a file is never held whole in memory;
    // a read error gives an empty result.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

namespace {

// Options that change nothing in the report's text: where it is saved, whether the window
// refreshes, which slot the template came from (its text counts), the seal itself and the
// style (written once as html=).
bool shapesReport(const OptionDescriptor& d)
{
    static const QStringList kOutside = {QStringLiteral("RadioButtonTxtSaveDef"), QStringLiteral("CheckBoxAutoRefresh"),
                                         QStringLiteral("EditReportTemplate"),    QStringLiteral("CheckBoxSeal"),
                                         QStringLiteral("RadioButtonTxtMode"),    QStringLiteral("RadioButtonHtmlMode")};
    // An option counts unless its name is one of kOutside's six entries.
    return !kOutside.contains(QLatin1String(d.name));
}

QString encodedName(const QString& name)
{
    // QUrl::toPercentEncoding keeps only letters, digits and -._~, so blanks, '=' and ':' become
    // %XX; the seal's tokens can then be split at blanks and ParseSealLine's [^=]* name group
    // stops at the real '='.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

QString SealSettingsText(const TZidUduReport& report)
{
    QStringList lines;
    // The format tag comes first and every later line has a fixed place, so the same settings
    // always give the same text and the same digest.
    lines << QStringLiteral("trelvio-settings/1");
    lines << QStringLiteral("html=") + (report.HtmlMode ? QStringLiteral("1") : QStringLiteral("0"));
    lines << QStringLiteral("language=") + Workflow().LanguageName;
    for (const OptionDescriptor& d : OptionTable())
        if (shapesReport(d))
            lines << QStringLiteral("option.") + QLatin1String(d.name) + QLatin1Char('=') + OptionValueText(report.Options, d);
    for (const QString& t : report.MemoReportTemplate)
        lines << QStringLiteral("template=") + t;
    for (const auto& c : report.AntennaCorrections)
        lines << QStringLiteral("antenna=") + c.height + QLatin1Char(';') + c.fromPoint + QLatin1Char(';') + c.toPoint;
    const QualityFilter& f = report.Context.Filter;
    // The filter's four limits in one line, separated by ';'.
    lines << QStringLiteral("filter=%1;%2;%3;%4").arg(f.maxPD).arg(f.maxRH).arg(f.maxRV).arg(f.minSAT);
    // Joined with LF and no final line end; the digest covers exactly this text.
    return lines.join(QLatin1Char('\n'));
}

QString SealSettingsDigest(const TZidUduReport& report)
{
    return Sha256Hex(SealSettingsText(report).toUtf8());
}

QString ReportTextDigest(const QStringList& lines, bool html)
{
    QString text = lines.join(QLatin1Char('\n'));
    // A line that itself holds CRLF is hashed as if it held LF, so the file's own line ends do not
    // change the digest.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (html) {
        // In HTML style the text goes through windows-1250 and back, so a character that code page
        // cannot hold is hashed as the saved file holds it. When the codec is missing the text is
        // hashed unchanged.
        QStringDecoder cp1250("windows-1250");
        if (cp1250.isValid())
            text = cp1250.decode(EncodeText(text, TextEncoding::Windows1250));
    }
    return Sha256Hex(text.toUtf8());
}

void AppendSeal(TZidUduReport& report, const QString& settingsDigest)
{
    // Taken before the seal line is appended, so the report digest covers only the lines above the
    // seal.
    const QString reportDigest = ReportTextDigest(report.ReportSL.toStringList(), report.HtmlMode);
    QStringList tokens;
    tokens << QLatin1String(kSealMark) << QStringLiteral("version=") + QStringLiteral(TRELVIO_VERSION);
    const QString raw = report.Context.RawFilePath;
    // The raw token always comes first, as ParseSealLine requires; with no raw path the name part
    // is empty and the digest is "-".
    tokens << QStringLiteral("raw:") + encodedName(QFileInfo(raw).fileName()) + QLatin1Char('=')
                  + (raw.isEmpty() ? QStringLiteral("-") : FileSha256(raw));
    for (const QString& path : report.InputFilesRead) {
        const QFileInfo info(path);
        const QString digest = FileSha256(path);
        // The kind is the file's lowercase suffix, e.g. job.SYS gives sys:job.sys=.
        tokens << info.suffix().toLower() + QLatin1Char(':') + encodedName(info.fileName()) + QLatin1Char('=')
                      + (digest.isEmpty() ? QStringLiteral("-") : digest);
    }
    tokens << QStringLiteral("settings=") + settingsDigest << QStringLiteral("report=") + reportDigest;
    const QString caption = TranslateMsg(QStringLiteral("msgSeal"), QStringLiteral("Pieczęć Trelvio"));
    const QString text = report.RpText(caption) + QStringLiteral(": ") + tokens.join(QLatin1Char(' '));
    if (report.HtmlMode)
        report.ReportSL.append(QStringLiteral("<p class=\"trelvio-seal\"><small>") + text + QStringLiteral("</small></p>"));
    else
        report.ReportSL.append(text);
}

std::optional<ParsedSeal> ParseSealLine(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1String(kSealMark));
    if (at < 0)
        return std::nullopt;
    // Everything before the mark, such as the caption, is dropped.
    QString rest = line.mid(at);
    const qsizetype tag = rest.indexOf(QLatin1Char('<'));
    if (tag >= 0)
        rest.truncate(tag);
    const QStringList tokens = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression fileToken(QStringLiteral("^([a-z0-9]+):([^=]*)=([0-9a-f]{64}|-)$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    ParsedSeal seal;
    // Token 0 is the mark itself.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QString& t = tokens[i];
        if (t.startsWith(QLatin1String("version="))) {
            seal.version = t.mid(8);
        } else if (t.startsWith(QLatin1String("settings="))) {
            seal.settings = t.mid(9);
        } else if (t.startsWith(QLatin1String("report="))) {
            seal.report = t.mid(7);
        } else if (const QRegularExpressionMatch m = fileToken.match(t); m.hasMatch()) {
            seal.files.push_back({m.captured(1), QUrl::fromPercentEncoding(m.captured(2).toLatin1()), m.captured(3)});
        } else {
            // Any token of unknown shape rejects the whole line.
            return std::nullopt;
        }
    }
    // Valid only with both digests as 64 hex digits and at least one file token whose first one is
    // raw; the version is not checked.
    if (!hex.match(seal.settings).hasMatch() || !hex.match(seal.report).hasMatch() || seal.files.empty()
        || seal.files.front().kind != QLatin1String("raw"))
        return std::nullopt;
    return seal;
}

} // namespace trelvio
