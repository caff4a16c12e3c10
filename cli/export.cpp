/*
 * Runs the export command: the first word picks points, bases, vectors or kml, and the other words
 * give the raw file, report options and, for points only, --layout. Every argument is checked
 * before any work is done; then the report is generated in memory and its collections go to the
 * matching exporter, which writes the -o file. Usage problems return ExitUsage before any
 * generation, and a failed export returns ExitIo.
 */
#include "cli/export.h"

#include "cli/report_command.h"
#include "common/workflow.h"
#include "export/kml_export.h"
#include "export/points_export.h"
#include "export/winkalk_export.h"

namespace trelvio {

int RunExport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Q_UNUSED(out);
    if (args.isEmpty()) {
        PrintError(err, QStringLiteral("export: say what to export: points, bases, vectors or kml"));
        return ExitUsage;
    }
    // The kind is checked first, so a bad kind is reported even when no raw file is given.
    const QString what = args[0];
    if (what != QLatin1String("points") && what != QLatin1String("bases") && what != QLatin1String("vectors")
        && what != QLatin1String("kml")) {
        PrintError(err, QStringLiteral("export: unknown kind %1 (points, bases, vectors or kml)").arg(what));
        return ExitUsage;
    }

    ReportArgs a;
    // Layout 1 is used for points when --layout is not given.
    int layout = 1;
    bool layoutGiven = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString error;
        const QString& arg = args[i];
        if (arg == QLatin1String("--layout")) {
            bool ok = false;
            // A trailing "--layout" leaves ok false, and so does a word that is not a number;
            // "--layout 7" parses but fails the 1 to 5 range.
            layout = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || layout < 1 || layout > 5) {
                PrintError(err, QStringLiteral("--layout expects a number from 1 to 5"));
                return ExitUsage;
            }
            layoutGiven = true;
            // Skips the number word that was just read.
            ++i;
            continue;
        }
        // When the word is taken as a report option, a non-empty error means its value was bad,
        // which is a usage error.
        if (TakeReportOption(args, i, a, error)) {
            if (!error.isEmpty()) {
                PrintError(err, error);
                return ExitUsage;
            }
            continue;
        }
        // Any other word that starts with '-', or a second file word, is rejected; the first file
        // word becomes the raw file.
        if (arg.startsWith(QLatin1Char('-')) || !a.raw.isEmpty()) {
            PrintError(err, QStringLiteral("export: unexpected argument %1").arg(arg));
            return ExitUsage;
        }
        a.raw = arg;
    }
    if (a.raw.isEmpty()) {
        PrintError(err, QStringLiteral("export: no raw file given"));
        return ExitUsage;
    }
    if (a.output.isEmpty()) {
        PrintError(err, QStringLiteral("export: -o OUT is required"));
        return ExitUsage;
    }
    // Checked after the loop because only points uses the layout; for other kinds, giving --layout
    // is an error.
    if (layoutGiven && what != QLatin1String("points")) {
        PrintError(err, QStringLiteral("export: --layout applies to points only"));
        return ExitUsage;
    }

    TZidUduReport report;
    if (const int rc = PrepareAndGenerate(a, report, err); rc != ExitDone)
        return rc;

    QString error;
    bool ok = false;
    if (what == QLatin1String("points")) {
        ok = ExportMeasuredPoints(a.output, report.sppointlist, layout, report.PrecXY(), report.PrecH(), &error);
    } else if (what == QLatin1String("bases")) {
        ok = ExportBaseStations(report, a.output, &error);
    } else if (what == QLatin1String("vectors")) {
        ok = ExportWinkalkVectors(report, a.output, &error);
    } else {
        int leftOut = 0;
        ok = ExportKML(report, a.output, &error, &leftOut);
        // ExportKML can fail without a message; that case is treated as no recognised coordinate
        // system, with nothing written.
        if (!ok && error.isEmpty())
            error = QStringLiteral("%1: no recognised coordinate system, no KML written").arg(a.raw);
        // The KML was written, but some points had no latitude and longitude of their own; this
        // only warns, and the exit code stays 0.
        if (ok && leftOut > 0)
            PrintError(err, QStringLiteral("warning: %1: no recognised coordinate system; %2 point(s) without their "
                                           "own latitude and longitude (total-station, computed, catalogue) left out of the KML")
                                .arg(a.raw)
                                .arg(leftOut));
    }
    if (!ok) {
        PrintError(err, error);
        return ExitIo;
    }
    return ExitDone;
}

} // namespace trelvio
