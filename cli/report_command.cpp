/*
 * Holds the argument handling and the pipeline shared by commands that work on one raw file.
 * TakeReportOption and TakeRawCommandArgs fill a ReportArgs, and PrepareReport turns it into a
 * loaded TZidUduReport. PrepareReport guards -o against the raw file and its companions, then
 * loads options, template, antenna table and raw input. GenerateOrFail runs the generation and
 * WriteReport writes the lines and any sketch, so the calls go prepare, generate, write. A single
 * process-wide CliPrompts object, registered with SetPrompts on first use, is shared by every
 * preparation. Each step reports its failure as a one-line message and an ExitCode.
 */
#include "cli/report_command.h"

#include "cli/cli_prompts.h"
#include "cli/report_pdf.h"
#include "common/files.h"
#include "common/options.h"
#include "common/settings.h"
#include "common/workflow.h"
#include "input/raw_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <sys/stat.h>

namespace trelvio {

void PrintError(QTextStream& err, const QString& message)
{
    err << "trelvio-cli: " << message << Qt::endl;
}

namespace {

// On a missing value it sets error and leaves i unchanged; otherwise it advances i onto the value.
bool needValue(const QStringList& args, qsizetype& i, QString& value, QString& error)
{
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(args[i]);
        return false;
    }
    value = args[++i];
    return true;
}

// Only checks that the path is a regular file that opens for reading; the file closes when f
// leaves scope and nothing is read.
bool readableFile(const QString& path, const QString& what, QTextStream& err)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        PrintError(err, QStringLiteral("cannot read %1 %2").arg(what, path));
        return false;
    }
    return true;
}

// Rows "height;from;to" of the antenna-height correction table.
bool loadAntennaTable(const QString& path, TZidUduReport& report, QTextStream& err)
{
    QStringList lines;
    QString error;
    if (!ReadTextLines(path, lines, &error)) {
        PrintError(err, error);
        return false;
    }
    // Cleared only after the file was read. Rows before a malformed line stay in the table, but
    // the caller then returns ExitIo.
    report.AntennaCorrections.clear();
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char(';'));
        if (cells.size() != 3) {
            // n counts blank lines too, so n + 1 is the 1-based line number in the file.
            PrintError(err, QStringLiteral("%1 line %2: expected height;from;to").arg(path).arg(n + 1));
            return false;
        }
        // Cells are trimmed, so "1.5 ; a ; b" gives "1.5", "a" and "b". Empty cells are accepted:
        // ";;" gives three empty ones.
        report.AntennaCorrections.push_back({cells[0].trimmed(), cells[1].trimmed(), cells[2].trimmed()});
    }
    return true;
}

// Created on the first call with that call's err stream and registered through SetPrompts. Later
// calls return the same object whatever stream they pass, and it lives until the process ends.
CliPrompts* cliPrompts(QTextStream& err)
{
    static CliPrompts* prompts = nullptr;
    if (!prompts) {
        prompts = new CliPrompts(err);
        SetPrompts(prompts);
    }
    return prompts;
}

// The file a write to path lands in: symbolic links followed (also one whose target does not
// exist yet), "." and ".." resolved.
QString writeTarget(const QString& path)
{
    // Follows at most 40 links. An existing path is returned canonical, which resolves every link
    // in it.
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (info.exists())
            return info.canonicalFilePath();
        // A missing path that is not a link ends the walk; a dangling link continues with its
        // target.
        if (!info.isSymLink())
            break;
        current = info.symLinkTarget();
    }
    // For a file that does not exist, the parent folder is canonicalised and the name appended. If
    // the folder is missing too, its canonical form is empty and the cleaned absolute path is used
    // instead, e.g. "/a/missing/../r.txt" becomes "/a/r.txt".
    const QFileInfo info(current);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}

// Compares device and inode, so hard links and different spellings of one file match. It is false
// when either path cannot be stat'ed, for example when it does not exist.
bool sameExistingFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isCompanionSuffix(const QString& suffix)
{
    // The suffix is lowercased before the lookup, so "CRD" and "Crd" count as companions too.
    static const QStringList kCompanions = {QStringLiteral("crd"), QStringLiteral("loc"), QStringLiteral("sys"),
                                            QStringLiteral("inf")};
    return kCompanions.contains(suffix.toLower());
}

// The raw file, or the companion file of it, that writing the output would replace; empty when
// the output is none of them. Companions are the files of the raw file's base name with a
// ".crd", ".loc", ".sys" or ".inf" extension in any case, beside the raw path as given and
// beside the file a link there points to.
QString fieldFileOverwrittenBy(const QString& output, const QString& raw)
{
    const QString target = writeTarget(output);
    const QFileInfo targetInfo(target);
    // Both the raw path as given and the file it resolves to are checked, so companions are found
    // beside a link and beside its target.
    const QStringList rawForms = {QFileInfo(raw).absoluteFilePath(), writeTarget(raw)};
    for (const QString& form : rawForms) {
        if (target == writeTarget(form) || sameExistingFile(output, form))
            return raw;
        const QFileInfo rawInfo(form);
        const QString folder = writeTarget(rawInfo.absolutePath());
        const QString base = rawInfo.completeBaseName();
        // Matches a companion name even when that file does not exist yet, since both folder and
        // target are resolved paths.
        if (targetInfo.absolutePath() == folder && targetInfo.completeBaseName() == base
            && isCompanionSuffix(targetInfo.suffix()))
            return target;
        // Existing companions may themselves be links (or hard links) to the output.
        const QFileInfoList present = QDir(folder).entryInfoList({base + QStringLiteral(".*")}, QDir::Files);
        for (const QFileInfo& companion : present) {
            if (companion.completeBaseName() == base && isCompanionSuffix(companion.suffix())
                && (writeTarget(companion.filePath()) == target || sameExistingFile(output, companion.filePath())))
                return companion.filePath();
        }
    }
    return {};
}

// The sketch of a text report: beside the output, named after it; beside the raw file when the
// report goes to stdout.
QString sketchPathFor(const QString& output, const QString& raw)
{
    // Raw is already absolute when PrepareReport calls this.
    const QString beside = output.isEmpty() ? raw : QFileInfo(output).absoluteFilePath();
    const QString svg = PathNoExt(beside) + QStringLiteral(".svg");
    // If stripping the extension and adding ".svg" gives back the same path, as for an output
    // "/tmp/r.svg", ".svg" is appended instead ("/tmp/r.svg.svg"), so the sketch never takes the
    // report's file.
    return svg == beside ? beside + QStringLiteral(".svg") : svg;
}

// Writes the sketch a "$SKETCH" line of a text report asked for; never over a field file.
int writeSketch(const TZidUduReport& report, QTextStream& err)
{
    if (report.SketchSvgLines.isEmpty())
        return ExitDone;
    const QString raw = report.Context.RawFilePath;
    // The sketch path gets the same field-file guard as -o, checked against report.SketchFile just
    // before writing.
    if (const QString field = fieldFileOverwrittenBy(report.SketchFile, raw); !field.isEmpty()) {
        PrintError(err, QStringLiteral("the sketch %1 would replace %2; not written").arg(report.SketchFile, field));
        return ExitIo;
    }
    QString error;
    if (!WriteTextLines(report.SketchFile, report.SketchSvgLines, TextEncoding::Utf8, QStringLiteral("\n"), &error)) {
        PrintError(err, error);
        return ExitIo;
    }
    return ExitDone;
}

} // namespace

// Returns true for every option it knows, even with a bad value; the caller must then check error.
// The --set name is checked with FindOption here, which lets PrepareReport dereference FindOption
// without a null check.
bool TakeReportOption(const QStringList& args, qsizetype& i, ReportArgs& a, QString& error)
{
    const QString& arg = args[i];
    QString v;
    if (arg == QLatin1String("--html")) {
        a.html = true;
    } else if (arg == QLatin1String("--settings")) {
        if (needValue(args, i, v, error))
            a.settings = v;
    } else if (arg == QLatin1String("--set")) {
        if (needValue(args, i, v, error)) {
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            // eq is -1 when there is no '=' and 0 for an empty name such as "=5"; both are
            // refused. "NAME=" gives an empty value, which is accepted here.
            if (eq <= 0)
                error = QStringLiteral("--set expects NAME=VALUE, got \"%1\"").arg(v);
            else if (!FindOption(v.left(eq)))
                error = QStringLiteral("--set: unknown option %1").arg(v.left(eq));
            else
                a.sets.append({v.left(eq), v.mid(eq + 1)});
        }
    } else if (arg == QLatin1String("--template-slot")) {
        if (needValue(args, i, v, error)) {
            bool ok = false;
            // templateSlot keeps the parsed value even when error is set; the usage error stops
            // the run before it is used.
            a.templateSlot = v.toInt(&ok);
            if (!ok || a.templateSlot < 1 || a.templateSlot > 100)
                error = QStringLiteral("--template-slot expects a number from 1 to 100");
        }
    } else if (arg == QLatin1String("--template")) {
        if (needValue(args, i, v, error))
            a.templateFile = v;
    } else if (arg == QLatin1String("--loc")) {
        if (needValue(args, i, v, error))
            a.loc = v;
    } else if (arg == QLatin1String("--catalogue")) {
        if (needValue(args, i, v, error))
            a.catalogue = v;
    } else if (arg == QLatin1String("--antenna-table")) {
        if (needValue(args, i, v, error))
            a.antennaTable = v;
    } else if (arg == QLatin1String("-o")) {
        if (needValue(args, i, v, error))
            a.output = v;
    } else {
        // i is untouched, so the caller can try the word as something else.
        return false;
    }
    return true;
}

int PrepareReport(const ReportArgs& a, TZidUduReport& report, QTextStream& err, RawInput* loaded)
{
    // Checked before anything is loaded, so a refused -o returns at once.
    if (!a.output.isEmpty() && !a.raw.isEmpty()) {
        const QString field = fieldFileOverwrittenBy(a.output, a.raw);
        if (!field.isEmpty()) {
            // fieldFileOverwrittenBy returns the raw path unchanged for the raw file itself, which
            // is what this comparison tells apart.
            PrintError(err, field == a.raw
                                ? QStringLiteral("-o %1 is the raw file %2; it is never overwritten").arg(a.output, a.raw)
                                : QStringLiteral("-o %1 is %2, a companion file of the raw file; it is never overwritten")
                                      .arg(a.output, field));
            return ExitUsage;
        }
    }
    CliPrompts* prompts = cliPrompts(err);
    if (!a.settings.isEmpty()) {
        if (!QFileInfo(a.settings).isFile()) {
            PrintError(err, QStringLiteral("cannot read settings file %1").arg(a.settings));
            return ExitIo;
        }
        // The settings override is set before LoadConfig below.
        SetIniFilePathOverride(QFileInfo(a.settings).absoluteFilePath());
    }
    ReportOptions& o = report.Options;
    // Resets to defaults, so options from an earlier preparation of the same report object do not
    // carry over.
    o = ReportOptions{};
    LoadConfig(o, Workflow().LanguageName == QLatin1String("Polski"));
    if (a.templateSlot > 0) {
        o.EditReportTemplate = a.templateSlot;
        LoadTemplate(o, a.templateSlot);
    }
    // Applied after the slot, so the lines of --template replace a template loaded by
    // --template-slot.
    if (!a.templateFile.isEmpty()) {
        QStringList lines;
        QString error;
        if (!ReadTextLines(a.templateFile, lines, &error)) {
            PrintError(err, error);
            return ExitIo;
        }
        o.MemoReportTemplate = lines;
    }
    // --set values are applied after the configuration and templates, so they override both.
    // FindOption was already checked to be non-null.
    for (const auto& [name, value] : a.sets) {
        if (!SetOptionFromText(o, *FindOption(name), value)) {
            PrintError(err, QStringLiteral("--set %1: unusable value \"%2\"").arg(name, value));
            return ExitUsage;
        }
    }
    // --html is applied last, so it overrides a mode given by --set or by the settings.
    if (a.html) {
        o.RadioButtonHtmlMode = true;
        o.RadioButtonTxtMode = false;
    }
    if (!a.antennaTable.isEmpty() && !loadAntennaTable(a.antennaTable, report, err))
        return ExitIo;
    if (!a.loc.isEmpty() && !readableFile(a.loc, QStringLiteral("localization file"), err))
        return ExitIo;
    if (!a.catalogue.isEmpty() && !readableFile(a.catalogue, QStringLiteral("catalogue file"), err))
        return ExitIo;
    // Cleared when --loc is absent, because the shared prompts object keeps the value from any
    // earlier call.
    prompts->locFile = a.loc.isEmpty() ? QString() : QFileInfo(a.loc).absoluteFilePath();
    report.Context.Prompts = prompts;

    const QString raw = QFileInfo(a.raw).absoluteFilePath();
    if (!QFileInfo(raw).isFile()) {
        PrintError(err, QStringLiteral("cannot read %1: no such file").arg(a.raw));
        return ExitIo;
    }
    RawInput input;
    if (!LoadRawInput(raw, input)) {
        PrintError(err, input.error.isEmpty() ? QStringLiteral("cannot read %1").arg(a.raw) : input.error);
        return ExitIo;
    }
    // A warning is printed but does not stop the run.
    if (!input.warning.isEmpty())
        PrintError(err, input.warning);

    PrepareGeneration(report, raw, input.lines, input.csvInput);
    report.SketchPath = sketchPathFor(a.output, raw);
    report.PointsFilePath = a.catalogue.isEmpty() ? QString() : QFileInfo(a.catalogue).absoluteFilePath();
    // The input is moved out only after PrepareGeneration has been given its lines.
    if (loaded)
        *loaded = std::move(input);
    return ExitDone;
}

int GenerateOrFail(TZidUduReport& report, QTextStream& err)
{
    if (const GenerationStatus status = report.GenerateReport(); !status) {
        PrintError(err, status.message);
        return ExitIo;
    }
    return ExitDone;
}

int PrepareAndGenerate(const ReportArgs& a, TZidUduReport& report, QTextStream& err)
{
    if (const int rc = PrepareReport(a, report, err); rc != ExitDone)
        return rc;
    return GenerateOrFail(report, err);
}

int WriteReport(const ReportArgs& a, const TZidUduReport& report, QTextStream& out, QTextStream& err)
{
    if (a.output.isEmpty()) {
        if (report.HtmlMode) {
            // Raw bytes, so the page's windows-1250 head tells the truth on stdout too.
            out.flush();
            QFile stdoutFile;
            // If stdout cannot be opened, this returns ExitIo without a message.
            if (!stdoutFile.open(stdout, QIODevice::WriteOnly))
                return ExitIo;
            for (const QString& line : report.ReportSL)
                stdoutFile.write(EncodeText(line + QStringLiteral("\r\n"), TextEncoding::Windows1250));
            stdoutFile.flush();
        } else {
            for (const QString& line : report.ReportSL)
                out << line << '\n';
            out.flush();
        }
        // The sketch is written after the report on both the stdout path and the file path.
        return writeSketch(report, err);
    }
    QString error;
    // Gives WriteUtf8Lines the byte form of line i on demand.
    const auto line = [&report](qsizetype i) { return report.ReportSL.bytes(i); };
    // An HTML report in its page's encoding with CR LF, a text report in UTF-8 with LF.
    const bool html = report.HtmlMode;
    const bool ok = WriteUtf8Lines(a.output, report.ReportSL.size(), line,
                                   html ? TextEncoding::Windows1250 : TextEncoding::Utf8,
                                   html ? QStringLiteral("\r\n") : QStringLiteral("\n"), &error);
    if (!ok) {
        PrintError(err, error);
        return ExitIo;
    }
    return writeSketch(report, err);
}

int TakeRawCommandArgs(const QString& command, const QStringList& args, ReportArgs& a, QTextStream& err,
                       const std::function<bool(const QString&)>& ownFlag)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString error;
        // ownFlag sees each word first and can only consume that one word, since i is not advanced
        // for it.
        if (ownFlag && ownFlag(args[i]))
            continue;
        if (TakeReportOption(args, i, a, error)) {
            if (!error.isEmpty()) {
                PrintError(err, error);
                return ExitUsage;
            }
            continue;
        }
        if (args[i].startsWith(QLatin1Char('-')) || !a.raw.isEmpty()) {
            PrintError(err, QStringLiteral("%1: unexpected argument %2").arg(command, args[i]));
            return ExitUsage;
        }
        a.raw = args[i];
    }
    if (a.raw.isEmpty()) {
        PrintError(err, QStringLiteral("%1: no raw file given").arg(command));
        return ExitUsage;
    }
    return ExitDone;
}

int RunReport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    ReportArgs a;
    bool pdf = false;
    const auto takePdf = [&pdf](const QString& arg) {
        if (arg != QLatin1String("--pdf"))
            return false;
        pdf = true;
        return true;
    };
    if (const int rc = TakeRawCommandArgs(QStringLiteral("report"), args, a, err, takePdf); rc != ExitDone)
        return rc;
    // The PDF is printed from the text report into a file, so it needs -o and cannot be combined
    // with --html.
    if (pdf && (a.output.isEmpty() || a.html)) {
        PrintError(err, QStringLiteral("report: --pdf prints the text report and needs -o OUT.pdf"));
        return ExitUsage;
    }
    // The report is written and the process ends: its document is left to the end of the
    // process rather than freed string by string (a tenth of the run on a big job). Held
    // here, it is still reachable, so leak checkers do not count it.
    static TZidUduReport* leftToExit = nullptr;
    // When RunReport runs again in the same process, the previous report is freed, so only the
    // last one is kept until exit.
    delete leftToExit;
    leftToExit = new TZidUduReport;
    TZidUduReport& report = *leftToExit;
    if (const int rc = PrepareReport(a, report, err); rc != ExitDone)
        return rc;
    if (pdf)
        report.HtmlMode = false; // the printout is the text report, whatever the settings say
    // Only the template's "$SKETCH" line draws the sketch here, and nothing reads the lists
    // of quality control and the Winkalk export.
    report.Context.KeepSketch = false;
    report.Context.KeepSideLists = false;
    if (const int rc = GenerateOrFail(report, err); rc != ExitDone)
        return rc;
    return pdf ? WriteReportPdfFile(a, report, err) : WriteReport(a, report, out, err);
}

} // namespace trelvio
