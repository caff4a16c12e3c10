#pragma once
// `report --pdf`: the text report as a paginated PDF, written without a display.

#include "cli/report_command.h"

#include <QCoreApplication>

#include <memory>

namespace trelvio {

// The application object for this run: a display-less GUI application when the command line
// asks for a PDF (laying out text needs the GUI font machinery), a core application otherwise.
std::unique_ptr<QCoreApplication> NewCliApplication(int& argc, char** argv);

// Writes the generated text report to a.output as a PDF.
int WriteReportPdfFile(const ReportArgs& a, const TZidUduReport& report, QTextStream& err);

} // namespace trelvio
