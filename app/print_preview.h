#pragma once
// The print preview window of text reports: shows the recorded pages with thumbnails, zooms,
// prints a page range and exports a page. It knows nothing of the main window: the caller sets
// GeneratePagesCallback (and the job title) before showing it.

#include "print/page_canvas.h"
#include "print/page_generator.h"

#include <QDialog>
#include <QPrinter>

#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPrintPreviewWidget;
class QToolBar;
class QToolButton;

namespace trelvio {

class TPrintPreviewFrm : public QDialog {
public:
    enum class ZoomState { Other, PageWidth, PageHeight, WholePage };

    static constexpr int kZoomMin = 10;
    static constexpr int kZoomMax = 1000;
    static constexpr int kZoomStep = 10;

    explicit TPrintPreviewFrm(QWidget* parent = nullptr);
    ~TPrintPreviewFrm() override;

    // The page generator run at every activation; errors it raises are swallowed.
    TGeneratePages GeneratePagesCallback;
    // The page inside the printer's margins, taken before each generation; every page gets
    // its frame.
    QRect PageBoundsAfterMargin;

    void SetJobTitle(const QString& title);
    QPrinter& Printer() { return printer_; }

    // Records the pages anew from GeneratePagesCallback and shows them.
    void GeneratePages();

    const std::vector<QPicture>& Pages() const { return pages_; }
    int PageCount() const;
    int CurrentPage() const;
    void SetCurrentPage(int page);

    int Zoom() const;
    ZoomState CurrentZoomState() const { return zoomState_; }
    void SetZoom(int percent);
    void SetZoomState(ZoomState state);
    // btnZoom: 100 % -> page width -> page height -> whole page -> 100 %.
    void CycleZoom();

    int ThumbnailZoom() const { return thumbnailZoom_; }
    void SetThumbnailZoom(int zoom);

    // Saves page (1-based) as PDF, or as SVG when the path ends in ".svg".
    bool ExportPage(const QString& path, int page) const;
    void CopyPageToClipboard(int page) const;
    // Prints pages from..to (1-based, inclusive) on the printer.
    void PrintPages(int from, int to);

    // The text of status panel 1..7.
    QString StatusPanelText(int panel) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildToolBar(QToolBar* bar);
    void buildZoomMenu();
    void buildThumbnails();
    void buildPageMenu();
    void paintPages(QPrinter& printer, int from, int to) const;
    void rebuildThumbnails();
    void updatePageState();
    void updateZoomState();
    int fitPageHeightZoom() const;
    void printerSetup();
    void printWithDialog();
    void exportWithDialog();

    QPrinter printer_{QPrinter::HighResolution};
    QPrintPreviewWidget* preview_ = nullptr;
    QListWidget* thumbnails_ = nullptr;
    QMenu* thumbnailMenu_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    QMenu* pageMenu_ = nullptr;
    QActionGroup* zoomGroup_ = nullptr;
    QAction* zoomActions_[4] = {};
    QAction* thumbSmaller_ = nullptr;
    QToolButton* btnPrinterSetup_ = nullptr;
    QToolButton* btnPrint_ = nullptr;
    QToolButton* btnDirectPrint_ = nullptr;
    QToolButton* btnZoomOut_ = nullptr;
    QToolButton* btnZoomIn_ = nullptr;
    QToolButton* btnZoom_ = nullptr;
    QToolButton* btnFirstPage_ = nullptr;
    QToolButton* btnPriorPage_ = nullptr;
    QToolButton* btnNextPage_ = nullptr;
    QToolButton* btnLastPage_ = nullptr;
    QLabel* panels_[7] = {};

    std::vector<QPicture> pages_;
    int recordedResolution_ = 1200;
    QSize recordedPageSize_;
    ZoomState zoomState_ = ZoomState::Other;
    int thumbnailZoom_ = 15;
    bool generating_ = false;
};

} // namespace trelvio
