/*
 * Runs the check command: it reads the raw-file arguments, prepares a report and generates it with
 * line accounting switched on. It then builds one account row per raw line, using the file's own
 * line numbers for converted input, and adds rows for the file lines the conversion dropped. The
 * rows go out as text or HTML, to stdout or to the UTF-8 output file, and the exit code says
 * whether any line went unused.
 */
#include "cli/check.h"

#include "cli/report_command.h"
#include "common/files.h"
#include "input/raw_input.h"
#include "report/line_account.h"

#include <QFileInfo>

namespace trelvio {

namespace {

// Rows for the file's lines that a conversion turned into no RW5 line.
std::vector<LineAccountRow> unconvertedRows(const RawInput& input, const QString& rawPath)
{
    // Plain RW5 input drops no line, so the file is not read a second time.
    if (input.unconvertedLines.empty())
        return {};
    QStringList file;
    // The file is read again so the rows can quote the dropped lines as the file holds them; the
    // result of the read is not checked.
    ReadTextLines(rawPath, file);
    return UnconvertedLineRows(input.unconvertedLines, file, input.csvInput);
}

} // namespace

int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err)
{
    ReportArgs a;
    if (const int rc = TakeRawCommandArgs(QStringLiteral("check"), args, a, err); rc != ExitDone)
        return rc;

    TZidUduReport report;
    RawInput input;
    if (const int rc = PrepareReport(a, report, err, &input); rc != ExitDone)
        return rc;
    // Must be set after PrepareReport and before GenerateOrFail, so that the generation keeps the
    // per-line account that LineAccountRows reads.
    report.Context.AccountLines = true;
    if (const int rc = GenerateOrFail(report, err); rc != ExitDone)
        return rc;

    // The original line numbers of converted input.
    const QString rawPath = QFileInfo(a.raw).absoluteFilePath();
    // input.sourceLines maps each raw line back to its line in the file.
    const std::vector<LineAccountRow> rows = LineAccountRows(report, input.sourceLines, unconvertedRows(input, rawPath));

    const QStringList lines = a.html ? LineAccountHtml(rows, QStringLiteral("Line account of %1").arg(QFileInfo(a.raw).fileName()))
                                     : LineAccountText(rows);
    if (a.output.isEmpty()) {
        for (const QString& line : lines)
            out << line << '\n';
        out.flush();
    } else {
        QString error;
        if (!WriteTextLines(a.output, lines, TextEncoding::Utf8, QStringLiteral("\n"), &error)) {
            PrintError(err, error);
            return ExitIo;
        }
    }
    // Only NotUsed lines give exit 1; reported, read and skipped lines all count as done.
    return CountLineAccount(rows).count(LineClass::NotUsed) > 0 ? ExitSomeNotUsed : ExitDone;
}

} // namespace trelvio
