#include "cli/report_pdf.h"

#include "print/page_generator.h"
#include "print/pdf_report.h"

#include <cstring>

namespace trelvio {

std::unique_ptr<QCoreApplication> NewCliApplication(int& argc, char** argv)
{
    bool pdf = false;
    for (int i = 2; i < argc; ++i)
        pdf = pdf || std::strcmp(argv[i], "--pdf") == 0;
    if (argc > 1 && std::strcmp(argv[1], "report") == 0 && pdf)
        return NewOffscreenGuiApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

int WriteReportPdfFile(const ReportArgs& a, const TZidUduReport& report, QTextStream& err)
{
    QString error;
    if (!WriteReportPdf(a.output, report.ReportSL, MonospacedReportFontFamily(),
                        PrintJobTitle(report.Context.RawFilePath), &error)) {
        PrintError(err, error);
        return ExitIo;
    }
    return ExitDone;
}

} // namespace trelvio
