/*
 * Runs the qc command: it reads quality thresholds and the shared report options from the
 * arguments, generates the report of the raw file, then runs quality control over it. Without
 * --drop-failing it prints the quality report or writes it to -o. With --drop-failing it
 * regenerates the report without the failing points, when there are any, and writes that report
 * instead. A failing point gives ExitQualityFailed in both modes, unless a usage, read or write
 * error returned earlier.
 */
#include "cli/qc.h"

#include "cli/report_command.h"
#include "common/files.h"
#include "common/numbers.h"
#include "quality/quality_control.h"

namespace trelvio {

namespace {

// Consumes the option and its numeric value, advancing i to the value so the caller's loop resumes
// after it. On a missing or non-numeric value it sets error and leaves i, tick and text unchanged.
bool takeThreshold(const QStringList& args, qsizetype& i, bool& tick, QString& text, QString& error)
{
    if (i + 1 >= args.size() || !IsNumber(args[i + 1])) {
        error = QStringLiteral("%1 expects a number").arg(args[i]);
        return false;
    }
    tick = true;
    text = ValEditText(static_cast<double>(ParseFloat(args[++i])));
    return true;
}

} // namespace

int RunQc(const QStringList& args, QTextStream& out, QTextStream& err)
{
    ReportArgs a;
    QualityControls controls;
    // An omitted criterion is unticked.
    controls.CheckBoxRMS2D = controls.CheckBoxRMS1D = controls.CheckBoxPDOP = controls.CheckBoxSAT = false;
    bool dropFailing = false;

    for (qsizetype i = 0; i < args.size(); ++i) {
        QString error;
        const QString& arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("--rms2d")) {
            ok = takeThreshold(args, i, controls.CheckBoxRMS2D, controls.ValEditRMS2D, error);
        } else if (arg == QLatin1String("--rms1d")) {
            ok = takeThreshold(args, i, controls.CheckBoxRMS1D, controls.ValEditRMS1D, error);
        } else if (arg == QLatin1String("--pdop")) {
            ok = takeThreshold(args, i, controls.CheckBoxPDOP, controls.ValEditPDOP, error);
        } else if (arg == QLatin1String("--sats")) {
            bool isInt = false;
            // A missing next word leaves isInt false, so "--sats" at the end of the line is
            // refused, and so is "--sats 4.5", because toInt fails on it.
            const int n = i + 1 < args.size() ? args[i + 1].toInt(&isInt) : 0;
            if (!isInt) {
                error = QStringLiteral("--sats expects a whole number");
                ok = false;
            } else {
                ++i;
                controls.CheckBoxSAT = true;
                controls.SpinEditSAT = ClampSatCount(n);
            }
        } else if (arg == QLatin1String("--drop-failing")) {
            dropFailing = true;
        } else if (TakeReportOption(args, i, a, error)) {
            ok = error.isEmpty();
        } else if (arg.startsWith(QLatin1Char('-')) || !a.raw.isEmpty()) {
            error = QStringLiteral("qc: unexpected argument %1").arg(arg);
            ok = false;
        } else {
            a.raw = arg;
        }
        if (!ok) {
            PrintError(err, error);
            return ExitUsage;
        }
    }
    if (a.raw.isEmpty()) {
        PrintError(err, QStringLiteral("qc: no raw file given"));
        return ExitUsage;
    }

    TZidUduReport report;
    if (const int rc = PrepareAndGenerate(a, report, err); rc != ExitDone)
        return rc;
    const QualityReport q = GenerateQualityReport(report, controls);
    // The verdict comes from the first quality report, before any dropping, so --drop-failing
    // still exits with ExitQualityFailed when points failed.
    const int verdict = q.failing.isEmpty() ? ExitDone : ExitQualityFailed;

    if (dropFailing) {
        if (!q.failing.isEmpty()) {
            // Regenerates only when something failed; otherwise the report from the first
            // generation is written unchanged.
            if (const GenerationStatus status = RegenerateWithoutFailingPoints(report, controls); !status) {
                PrintError(err, status.message);
                return ExitIo;
            }
        }
        const int rc = WriteReport(a, report, out, err);
        // A write error code takes precedence over the quality verdict.
        return rc != ExitDone ? rc : verdict;
    }

    QString text = q.text;
    // Normalises CR LF to LF, so stdout and the file both get LF line ends, and splitting on '\n'
    // yields the lines without stray '\r'.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (a.output.isEmpty()) {
        out << text << '\n';
        out.flush();
    } else {
        QString error;
        if (!WriteTextLines(a.output, text.split(QLatin1Char('\n')), TextEncoding::Utf8, QStringLiteral("\n"), &error)) {
            PrintError(err, error);
            return ExitIo;
        }
    }
    return verdict;
}

} // namespace trelvio
