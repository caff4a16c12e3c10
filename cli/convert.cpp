/*
 * Runs the convert command: it takes one input path and an optional -o file, loads the input
 * through the loader the report uses, and writes the resulting lines to the output file or to
 * stdout. A load warning goes to the error stream even when loading succeeds. Load and write
 * failures return 3 and usage problems return 2.
 */
#include "cli/convert.h"

#include "common/files.h"
#include "input/raw_input.h"

namespace trelvio {

namespace {

constexpr int kDone = 0;
constexpr int kUsage = 2;
constexpr int kFileError = 3;

int usage(QTextStream& err, const QString& problem)
{
    if (!problem.isEmpty())
        err << "convert: " << problem << '\n';
    err << "usage: trelvio-cli convert RAW [-o OUT]\n"
           "  prints the RW5 lines the report engine reads (Landstar CSV and X-PAD jobs converted)\n";
    err.flush();
    return kUsage;
}

} // namespace

int RunConvert(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString input, output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return usage(err, {});
        if (a == QLatin1String("-o")) {
            // A trailing "-o" has no file name after it.
            if (++i >= args.size())
                return usage(err, QStringLiteral("-o needs a file name"));
            output = args.at(i);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(err, QStringLiteral("unknown option %1").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return usage(err, QStringLiteral("one input file only"));
        }
    }
    if (input.isEmpty())
        return usage(err, QStringLiteral("no input file"));

    // Converted as the report loads it, held as compact raw lines.
    RawInput raw;
    const bool ok = LoadRawInput(input, raw);
    // The warning is printed before ok is checked, so it also appears when loading fails.
    if (!raw.warning.isEmpty())
        err << "warning: " << raw.warning << '\n';
    if (!ok) {
        err << raw.error << '\n';
        err.flush();
        return kFileError;
    }
    if (!output.isEmpty()) {
        QString message;
        if (!WriteRawLines(output, raw.lines, &message)) {
            err << message << '\n';
            err.flush();
            return kFileError;
        }
    } else {
        for (const QString& line : raw.lines)
            out << line << '\n';
        out.flush();
    }
    // Flushed on success as well, so that a warning is not lost at exit.
    err.flush();
    return kDone;
}

} // namespace trelvio
