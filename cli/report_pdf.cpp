#include "cli/report_pdf.h"

#include "print/pdf_module.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace trelvio {

namespace {

QLibrary& pdfModule()
{
    static QLibrary module;
    return module;
}

// The PDF module lies beside the program in the build tree and in ../lib/trelvio once
// installed. Found from the program's own file: it is asked for before the application
// object (which knows the program's folder) exists.
bool loadPdfModule(QString& error)
{
    QLibrary& module = pdfModule();
    if (module.isLoaded())
        return true;
    const QString folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString name = QStringLiteral("lib%1.so").arg(QLatin1String(kTrelvioPdfModule));
    for (const QString& file : {folder + QLatin1Char('/') + name, folder + QStringLiteral("/../lib/trelvio/") + name}) {
        if (!QFileInfo::exists(file))
            continue;
        module.setFileName(file);
        if (module.load())
            return true;
        error = module.errorString();
        return false;
    }
    error = QStringLiteral("the PDF writer %1 is not installed beside %2").arg(name, folder);
    return false;
}

template <typename Function>
Function pdfFunction(const char* symbol, QString& error)
{
    if (!loadPdfModule(error))
        return nullptr;
    const auto function = reinterpret_cast<Function>(pdfModule().resolve(symbol));
    if (!function)
        error = pdfModule().errorString();
    return function;
}

} // namespace

std::unique_ptr<QCoreApplication> NewCliApplication(int& argc, char** argv)
{
    bool pdf = false;
    for (int i = 2; i < argc; ++i)
        pdf = pdf || std::strcmp(argv[i], "--pdf") == 0;
    QString error;
    if (argc > 1 && std::strcmp(argv[1], "report") == 0 && pdf) {
        // Without the module the run goes on as a core application and the PDF writing
        // reports why it cannot be done.
        if (const auto make = pdfFunction<TrelvioPdfApplication>(kTrelvioPdfApplication, error))
            return std::unique_ptr<QCoreApplication>(make(&argc, argv));
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int WriteReportPdfFile(const ReportArgs& a, const TZidUduReport& report, QTextStream& err)
{
    QString error;
    const auto write = pdfFunction<TrelvioPdfWrite>(kTrelvioPdfWrite, error);
    if (!write) {
        PrintError(err, QStringLiteral("cannot write %1: %2").arg(a.output, error));
        return ExitIo;
    }
    const QStringList lines = report.ReportSL.toStringList();
    if (!write(&a.output, &lines, &report.Context.RawFilePath, &error)) {
        PrintError(err, error);
        return ExitIo;
    }
    return ExitDone;
}

} // namespace trelvio
