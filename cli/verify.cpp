/*
 * Checks a sealed report against the files and settings it was made from. RunVerify reads the
 * command words and loads the report's lines with readReport. It then finds the last line holding
 * the seal mark and compares the seal's digests of the text above it, of the raw file, of each
 * companion file and of the settings with freshly computed ones. Every mismatch is collected and
 * printed, so one run names all differences rather than stopping at the first.
 */
#include "cli/verify.h"

#include "cli/report_command.h"
#include "common/files.h"
#include "report/seal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace trelvio {

namespace {

// The report's lines as written: HTML in windows-1250, text in UTF-8.
bool readReport(const QString& path, QStringList& lines, bool& html, QTextStream& err)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        PrintError(err, QStringLiteral("cannot read report %1").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The HTML test looks only at the first six bytes after trimming whitespace, case folded;
    // anything else goes through DecodeText.
    html = bytes.trimmed().left(6).toLower() == "<html>";
    QString text;
    if (html) {
        QStringDecoder cp1250("windows-1250");
        // Without a windows-1250 codec the bytes are read as Latin-1.
        text = cp1250.isValid() ? cp1250.decode(bytes) : QString::fromLatin1(bytes);
    } else {
        text = DecodeText(bytes);
    }
    // CR LF must be replaced before a lone CR, or each CR LF would split into a line plus an empty
    // one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    return true;
}

} // namespace

int RunVerify(const QStringList& args, QTextStream& out, QTextStream& err)
{
    ReportArgs a;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString error;
        // -o is refused here, before TakeReportOption can take it.
        if (args[i] == QLatin1String("-o")) {
            PrintError(err, QStringLiteral("verify: writes nothing, -o does not apply"));
            return ExitUsage;
        }
        // TakeReportOption may move i past an option's value; a true return with a message means a
        // bad option.
        if (TakeReportOption(args, i, a, error)) {
            if (!error.isEmpty()) {
                PrintError(err, error);
                return ExitUsage;
            }
            continue;
        }
        // Any unrecognised dash word, or a third positional word, is a usage error.
        if (args[i].startsWith(QLatin1Char('-')) || files.size() == 2) {
            PrintError(err, QStringLiteral("verify: unexpected argument %1").arg(args[i]));
            return ExitUsage;
        }
        files << args[i];
    }
    if (files.size() != 2) {
        PrintError(err, QStringLiteral("verify: give the report and its raw file: verify REPORT RAW"));
        return ExitUsage;
    }
    const QString reportPath = files[0];
    a.raw = files[1];

    QStringList lines;
    bool html = false;
    if (!readReport(reportPath, lines, html, err))
        return ExitIo;
    const QString rawDigest = FileSha256(a.raw);
    if (rawDigest.isEmpty()) {
        PrintError(err, QStringLiteral("cannot read raw file %1").arg(a.raw));
        return ExitIo;
    }

    // The scan runs backwards, so the last line containing the mark is taken as the seal.
    qsizetype at = lines.size() - 1;
    while (at >= 0 && !lines[at].contains(QLatin1String(kSealMark)))
        --at;
    if (at < 0) {
        out << reportPath << " holds no seal" << Qt::endl;
        return ExitQualityFailed;
    }
    const std::optional<ParsedSeal> seal = ParseSealLine(lines[at]);
    if (!seal) {
        out << "the seal of " << reportPath << " is damaged" << Qt::endl;
        return ExitQualityFailed;
    }

    QStringList differences;
    // Only the lines above the seal line enter the text digest, so lines after it change nothing.
    if (ReportTextDigest(lines.mid(0, at), false) != seal->report)
        differences << QStringLiteral("report text differs");
    // The first seal entry is the raw file; the later entries are companions.
    const SealFile& raw = seal->files.front();
    if (raw.digest != rawDigest)
        differences << QStringLiteral("raw file %1 differs").arg(raw.name);
    const QDir folder = QFileInfo(a.raw).absoluteDir();
    for (size_t i = 1; i < seal->files.size(); ++i) {
        const SealFile& f = seal->files[i];
        // A "loc" entry is read from the loc option's path when one is given; every other
        // companion is looked up by its sealed name in the raw file's folder.
        const QString path = f.kind == QLatin1String("loc") && !a.loc.isEmpty() ? a.loc : folder.filePath(f.name);
        const QString digest = FileSha256(path);
        // A file sealed with digest "-" matches when it still cannot be read.
        if (digest == f.digest || (digest.isEmpty() && f.digest == QLatin1String("-")))
            continue;
        differences << (digest.isEmpty() ? QStringLiteral("%1 is missing").arg(f.name) : QStringLiteral("%1 differs").arg(f.name));
    }

    // The settings as the report command would take them, in the style of the report.
    TZidUduReport report;
    // When settings cannot be built, PrepareReport's exit code is returned unchanged.
    if (const int rc = PrepareReport(a, report, err); rc != ExitDone)
        return rc;
    // HTML mode comes from the report itself, since it enters the settings digest.
    report.HtmlMode = html;
    if (SealSettingsDigest(report) != seal->settings) {
        QString what = QStringLiteral("settings differ");
        // A version mismatch alone is not a difference; it only annotates differing settings.
        if (seal->version != QLatin1String(TRELVIO_VERSION))
            what += QStringLiteral(" (sealed by Trelvio %1, this is %2)").arg(seal->version, QStringLiteral(TRELVIO_VERSION));
        differences << what;
    }

    if (differences.isEmpty()) {
        out << "matches" << Qt::endl;
        return ExitDone;
    }
    for (const QString& d : differences)
        out << d << Qt::endl;
    return ExitQualityFailed;
}

} // namespace trelvio
