// The report PDF writer as a module the command-line program loads only for "report --pdf":
// the program itself then links QtCore alone and starts without the GUI libraries (a few
// megabytes less on every run).

#include "print/pdf_module.h"

#include "print/page_generator.h"
#include "print/pdf_report.h"

#include <QCoreApplication>

using namespace trelvio;

extern "C" Q_DECL_EXPORT QCoreApplication* trelvio_pdf_application(int* argc, char** argv)
{
    return NewOffscreenGuiApplication(*argc, argv).release();
}

extern "C" Q_DECL_EXPORT bool trelvio_pdf_write(const QString* path, const QStringList* lines, const QString* rawPath,
                                                QString* error)
{
    return WriteReportPdf(*path, *lines, MonospacedReportFontFamily(), PrintJobTitle(*rawPath), error);
}
