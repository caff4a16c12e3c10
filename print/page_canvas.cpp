/*
 * Implements the two page canvases and the helpers that play recorded pages back. A generator
 * calls BeginDoc, paints through Painter, calls NewPage between pages and EndDoc at the end. Each
 * page start runs PageBegun, which hands the painter to OnNewPage. The paged-device canvas paints
 * straight onto the device, while the recorder paints each page into its own QPicture, which
 * DrawRecordedPage and RenderPageImage later scale from recorded units.
 */
#include "print/page_canvas.h"

#include <QPagedPaintDevice>

namespace trelvio {

int TPageCanvas::PageHeight() const
{
    return PageLayout().fullRectPixels(Resolution()).height();
}

QRect TPageCanvas::PageBoundsAfterMargin() const
{
    const QPageLayout layout = PageLayout();
    return layout.fullRectPixels(Resolution()).marginsRemoved(layout.marginsPixels(Resolution()));
}

void TPageCanvas::PageBegun()
{
    // OnNewPage may be unset; when set it draws before the page's content, so its output lies
    // under the text.
    if (OnNewPage)
        OnNewPage(Painter());
}

// ---- paged device ------------------------------------------------------------------------

TPagedDeviceCanvas::TPagedDeviceCanvas(QPagedPaintDevice& device) : device_(device) {}

QPageLayout TPagedDeviceCanvas::PageLayout() const
{
    return device_.pageLayout();
}

int TPagedDeviceCanvas::Resolution() const
{
    return device_.logicalDpiY();
}

bool TPagedDeviceCanvas::BeginDoc()
{
    if (!painter_.begin(&device_))
        return false;
    // Whatever the layout mode, draw in paper coordinates: the layout values are measured
    // from the paper's edges.
    painter_.translate(-device_.pageLayout().paintRectPixels(Resolution()).topLeft());
    PageBegun();
    return true;
}

void TPagedDeviceCanvas::NewPage()
{
    device_.newPage();
    PageBegun();
}

void TPagedDeviceCanvas::EndDoc()
{
    if (painter_.isActive())
        painter_.end();
}

// ---- recorder ----------------------------------------------------------------------------

TPageRecorder::TPageRecorder(const QPageLayout& layout, int resolution)
    : layout_(layout), resolution_(resolution > 0 ? resolution : 1200)
{
}

void TPageRecorder::startPage()
{
    // The painter is ended before every call, which has to hold because emplace_back may move the
    // earlier pictures.
    pages_.emplace_back();
    pages_.back().setBoundingRect(layout_.fullRectPixels(resolution_));
    painter_.begin(&pages_.back());
    PageBegun();
}

bool TPageRecorder::BeginDoc()
{
    // Ends a painter left active by an earlier run before clearing the pictures it paints into.
    Finish();
    pages_.clear();
    startPage();
    return true;
}

void TPageRecorder::NewPage()
{
    painter_.end();
    startPage();
}

void TPageRecorder::EndDoc()
{
    Finish();
}

void TPageRecorder::Finish()
{
    if (painter_.isActive())
        painter_.end();
}

// ---- drawing helpers ---------------------------------------------------------------------

void DrawRecordedPage(QPainter& painter, const QPicture& page, int recordedResolution, qreal zoom)
{
    // A picture plays back scaled by the ratio of the target's resolution to its own, so undo
    // that and scale from the recording's units instead.
    const QPaintDevice* device = painter.device();
    // Device pixels per recorded unit: a 96-dpi screen at zoom 1 playing a 1200-unit recording
    // gives 0.08.
    const qreal toDeviceX = zoom * device->logicalDpiX() / recordedResolution;
    const qreal toDeviceY = zoom * device->logicalDpiY() / recordedResolution;
    painter.save();
    painter.scale(toDeviceX * page.logicalDpiX() / device->logicalDpiX(),
                  toDeviceY * page.logicalDpiY() / device->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

QImage RenderPageImage(const QPicture& page, int recordedResolution, QSize pageSize, qreal dpi)
{
    const qreal scale = dpi / recordedResolution;
    // A 9921 by 14031 page recorded at 1200 and rendered at 96 dpi becomes 794 by 1122 pixels,
    // never under 1 by 1.
    QImage image(qMax(1, qRound(pageSize.width() * scale)), qMax(1, qRound(pageSize.height() * scale)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawRecordedPage(painter, page, recordedResolution);
    return image;
}

void DrawPageFrame(QPainter& painter, const QRect& bounds)
{
    painter.save();
    // A zero-width pen draws a one-pixel line whatever the painter's scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds);
    painter.restore();
}

} // namespace trelvio
