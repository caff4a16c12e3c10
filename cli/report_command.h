#pragma once
// The report options every generating command shares, and the generation itself.

#include "input/raw_input.h"
#include "report/report.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace trelvio {

enum ExitCode { ExitDone = 0, ExitQualityFailed = 1, ExitUsage = 2, ExitIo = 3 };

struct ReportArgs {
    QString raw;
    bool html = false;
    QString settings;
    QList<QPair<QString, QString>> sets;
    int templateSlot = -1;
    QString templateFile;
    QString loc;
    QString catalogue;
    QString antennaTable;
    QString output;
};

// Consumes args[i] (and its value) when it is a report option; returns false when it is not
// one. A report option with a missing or bad value sets error.
bool TakeReportOption(const QStringList& args, qsizetype& i, ReportArgs& a, QString& error);

// The arguments of a command on one raw file: report options and the raw path; ownFlag takes
// the command's own flags first. ExitDone, or ExitUsage with the message written to err.
int TakeRawCommandArgs(const QString& command, const QStringList& args, ReportArgs& a, QTextStream& err,
                       const std::function<bool(const QString&)>& ownFlag = {});

// Loads settings, options, template, antenna table and the raw file into the report object.
// Returns ExitDone, or ExitUsage/ExitIo with a one-line message written to err.
// loaded, when given, receives the loaded input (its source line numbers, unconverted lines).
int PrepareReport(const ReportArgs& a, TZidUduReport& report, QTextStream& err, RawInput* loaded = nullptr);
// One generation; a failed generation is ExitIo with its message.
int GenerateOrFail(TZidUduReport& report, QTextStream& err);
// PrepareReport, then GenerateOrFail.
int PrepareAndGenerate(const ReportArgs& a, TZidUduReport& report, QTextStream& err);

// Writes the report lines to a (or stdout): HTML in windows-1250, text in UTF-8.
int WriteReport(const ReportArgs& a, const TZidUduReport& report, QTextStream& out, QTextStream& err);

int RunReport(const QStringList& args, QTextStream& out, QTextStream& err);

// "trelvio-cli: " + message, one line.
void PrintError(QTextStream& err, const QString& message);

} // namespace trelvio
