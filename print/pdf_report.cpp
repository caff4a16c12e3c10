/*
 * Writes a text report to a PDF file through the same page generator the preview uses, and
 * provides the monospaced family and a display-less GUI application the caller needs for it.
 * WriteReportPdf sets up an A4 portrait writer in full-page mode and wraps it in a paged-device
 * canvas. A margin frame is drawn at every page start, before the lines.
 */
#include "print/pdf_report.h"

#include "print/page_generator.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

namespace trelvio {

namespace {
const char kDejaVuMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

QString MonospacedReportFontFamily()
{
    // Computed on the first call only; later calls return the same family without touching the
    // font database again.
    static const QString family = [] {
        if (QFileInfo::exists(QString::fromLatin1(kDejaVuMono))) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kDejaVuMono));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

bool WriteReportPdf(const QString& path, const QStringList& lines, const QString& fontFamily,
                    const QString& title, QString* error)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Trelvio"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    // Paint in paper coordinates; the default margins stay as the page bounds the frame marks.
    QPageLayout layout = writer.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(layout);

    TPagedDeviceCanvas canvas(writer);
    // Taken before BeginDoc from the writer's layout; the lambda copies it, so every page's frame
    // uses the same rectangle.
    const QRect bounds = canvas.PageBoundsAfterMargin();
    canvas.OnNewPage = [bounds](QPainter& painter) { DrawPageFrame(painter, bounds); };
    if (!GenerateReportPages(canvas, lines, fontFamily)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

std::unique_ptr<QCoreApplication> NewOffscreenGuiApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace trelvio
