#pragma once
// The surface a page generator paints on: begin the document, paint, begin a new page, end the
// document. One form writes straight to a paged device (printer, PDF file); the other records
// every page as a picture (our metafile), which the preview shows, prints and exports.

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>

#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace trelvio {

class TPageCanvas {
public:
    virtual ~TPageCanvas() = default;

    // Starts the document on its first page; false when the device cannot be painted on.
    virtual bool BeginDoc() = 0;
    // Ends the current page and begins the next one.
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual QPainter& Painter() = 0;

    // Paper size, orientation and margins of the pages.
    virtual QPageLayout PageLayout() const = 0;
    // Device units per inch.
    virtual int Resolution() const = 0;

    // Full page height in device units.
    int PageHeight() const;
    // The page inside its margins, in device units from the paper's top-left corner.
    QRect PageBoundsAfterMargin() const;

    // Called with the painter each time a page has begun (the first page too).
    std::function<void(QPainter&)> OnNewPage;

protected:
    void PageBegun();
};

// Paints on a printer or a PDF writer, with the origin at the paper's top-left corner.
class TPagedDeviceCanvas : public TPageCanvas {
public:
    explicit TPagedDeviceCanvas(QPagedPaintDevice& device);
    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    QPainter& Painter() override { return painter_; }
    QPageLayout PageLayout() const override;
    int Resolution() const override;

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
};

// Records each page as a picture in the units of the given resolution.
class TPageRecorder : public TPageCanvas {
public:
    TPageRecorder(const QPageLayout& layout, int resolution);
    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    QPainter& Painter() override { return painter_; }
    QPageLayout PageLayout() const override { return layout_; }
    int Resolution() const override { return resolution_; }

    const std::vector<QPicture>& Pages() const { return pages_; }
    // Ends recording early (after a failed generation), keeping the pages recorded so far.
    void Finish();

private:
    void startPage();
    QPageLayout layout_;
    int resolution_;
    std::vector<QPicture> pages_;
    QPainter painter_;
};

// Plays a recorded page on painter, scaled so that recordedResolution units of the page fill one
// inch of the painter's device, times zoom.
void DrawRecordedPage(QPainter& painter, const QPicture& page, int recordedResolution, qreal zoom = 1.0);

// The page on a white image of dpi dots per inch; pageSize is the page in recorded units.
QImage RenderPageImage(const QPicture& page, int recordedResolution, QSize pageSize, qreal dpi);

// A thin black frame with a clear inside.
void DrawPageFrame(QPainter& painter, const QRect& bounds);

} // namespace trelvio
