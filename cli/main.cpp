// trelvio-cli: the headless front end of the report engine.

#include "cli/check.h"
#include "cli/convert.h"
#include "cli/export.h"
#include "cli/qc.h"
#include "cli/report_command.h"
#include "cli/report_pdf.h"
#include "cli/transform.h"
#include "cli/verify.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/workflow.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace trelvio;

namespace {

using Command = int (*)(const QStringList&, QTextStream&, QTextStream&);

struct CommandEntry {
    const char* name;
    Command run;
    const char* usage;
};

const CommandEntry kCommands[] = {
    {"report", RunReport,
     "report RAW [--html] [--settings INI] [--set NAME=VALUE]... [--template-slot N | --template FILE]\n"
     "                 [--loc FILE] [--catalogue FILE] [--antenna-table CSV] [-o OUT] [--pdf -o OUT.pdf]"},
    {"convert", RunConvert, "convert RAW"},
    {"transform", RunTransform, "transform --from SYSTEM --to SYSTEM [--correction-1965] [X Y]"},
    {"qc", RunQc, "qc RAW [--rms2d V] [--rms1d V] [--pdop V] [--sats N] [--drop-failing] [report options]"},
    {"export", RunExport, "export points|bases|vectors|kml RAW -o OUT [--layout 1..5] [report options]"},
    {"verify", RunVerify, "verify REPORT RAW [report options]   (0 matches, 1 differs: each difference named)"},
    {"check", RunCheck, "check RAW [--html] [-o OUT] [report options]"},
};

void printHelp(QTextStream& out)
{
    out << "Trelvio " << TRELVIO_VERSION << ": survey reports from GNSS and total-station raw files.\n\n"
        << "usage: trelvio-cli COMMAND ...\n";
    for (const CommandEntry& c : kCommands)
        out << "  trelvio-cli " << c.usage << '\n';
    out << "\nExit codes: 0 done, 1 quality control found failing points (verify: the seal differs;\n"
        << "check: some lines not used), 2 usage error, 3 input or output error.\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Blocks of a megabyte and more (a job's lines, the report's lists) get pages of their own
    // that go back to the system when freed. By default the allocator raises this bound after
    // the first big block is freed and serves the next ones from the heap, where freed space
    // still counts against the process: a big job then peaks a fifth higher.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const std::unique_ptr<QCoreApplication> app = NewCliApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Trelvio"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? ExitUsage : ExitDone;
    }
    const QString command = args.takeFirst();

    // What program start does before any work: the language file and the debug log.
    const LanguageChoice choice = ReadLanguageChoice(QCoreApplication::applicationDirPath());
    Workflow().LanguageName = choice.name;
    ApplyLanguageChoice(QCoreApplication::applicationDirPath(), choice);

    for (const CommandEntry& c : kCommands) {
        if (command != QLatin1String(c.name))
            continue;
        try {
            return c.run(args, out, err);
        } catch (const std::exception& e) {
            PrintError(err, QStringLiteral("%1: %2").arg(command, QString::fromLocal8Bit(e.what())));
            return ExitIo;
        }
    }
    PrintError(err, QStringLiteral("unknown command %1 (see trelvio-cli --help)").arg(command));
    return ExitUsage;
}
