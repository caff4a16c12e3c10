/*
 * Shows a report in a print preview dialog whose pages are recorded once into pictures and then
 * replayed for the screen, the printer, the thumbnails, PDF or SVG export and the clipboard.
 * Showing or activating the window calls GeneratePages, which runs GeneratePagesCallback on a
 * TPageRecorder sized to the printer's page layout. It stores the pages with their resolution and
 * pixel size, and the preview widget's paintRequested then replays them through paintPages.
 * updatePageState keeps the page buttons, thumbnail list and first status panel in step.
 * updateZoomState does the same for the zoom controls and second panel, around a four-state zoom
 * mode that the fit button cycles through.
 */
#include "app/print_preview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSvgGenerator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace trelvio {

namespace {

// Screen resolution that zoom 100 % stands for (the preview widget's own convention).
constexpr qreal kScreenDpi = 96.0;

// Makes an auto-raised tool button on the bar; without an icon it shows text only, with one the
// text sits beside the icon.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint,
                        const QIcon& icon = QIcon())
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// Prefers the desktop theme's icon and falls back to the style's standard pixmap when the theme
// has none.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

} // namespace

// Builds the toolbar, a splitter with the thumbnails on the left and the preview on the right, and
// seven status panels. It then connects the preview so each repaint replays the recorded pages.
// Pages are recorded only when the window is shown or activated, not here.
TPrintPreviewFrm::TPrintPreviewFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintPreviewFrm"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    resize(900, 700);
    // Pages are painted in paper coordinates; the margins only mark the page bounds.
    printer_.setFullPage(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(bar);

    auto* splitter = new QSplitter(this);
    thumbnails_ = new QListWidget(splitter);
    thumbnails_->setObjectName(QStringLiteral("ThumbnailPreview1"));
    // The preview widget draws into printer_ itself, so page setup changes made on printer_ reach
    // it.
    preview_ = new QPrintPreviewWidget(&printer_, splitter);
    preview_->setObjectName(QStringLiteral("PrintPreview1"));
    splitter->addWidget(thumbnails_);
    splitter->addWidget(preview_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 730});
    layout->addWidget(splitter, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Panels 1 to 6 are at least 90 pixels wide and centred, and panel 7 takes the rest of the
    // bar. Panel 1 holds the page count and panel 2 the zoom.
    for (int i = 0; i < 7; ++i) {
        panels_[i] = new QLabel(status);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i < 6 ? 90 : 0);
        if (i < 6)
            panels_[i]->setAlignment(Qt::AlignCenter);
        status->addWidget(panels_[i], i < 6 ? 0 : 1);
    }
    layout->addWidget(status);

    buildToolBar(bar);
    buildThumbnails();
    buildPageMenu();

    // Each repaint asks for all pages; paintPages clamps the range.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPages(*printer, 1, static_cast<int>(pages_.size())); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] {
        updatePageState();
        updateZoomState();
    });

    // Starts at 100 % in the Other state, which updateZoomState shows as the checked original-size
    // item.
    SetZoom(100);
}

TPrintPreviewFrm::~TPrintPreviewFrm() = default;

// Adds the printer, zoom and page buttons in toolbar order. The prior and next handlers may ask
// for page 0 or one past the end, which SetCurrentPage clamps.
void TPrintPreviewFrm::buildToolBar(QToolBar* bar)
{
    const QStyle* st = style();
    btnPrinterSetup_ = toolButton(bar, "btnPrinterSetup", QStringLiteral("Ustawienia"),
                                  QStringLiteral("Ustawienia drukarki..."),
                                  themed("document-page-setup", QStyle::SP_FileDialogDetailedView, st));
    btnPrint_ = toolButton(bar, "btnPrint", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"),
                           QIcon::fromTheme(QStringLiteral("document-print")));
    btnDirectPrint_ = toolButton(bar, "btnDirectPrint", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    // QToolBar shows widgets through actions: hide the button's action, not only the button.
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == btnDirectPrint_)
            a->setVisible(false);
    bar->addSeparator();
    btnZoomOut_ = toolButton(bar, "btnZoomOut", QStringLiteral("−"), QStringLiteral("Pomniejsz"),
                             QIcon::fromTheme(QStringLiteral("zoom-out")));
    btnZoomIn_ = toolButton(bar, "btnZoomIn", QStringLiteral("+"), QStringLiteral("Powiększ"),
                            QIcon::fromTheme(QStringLiteral("zoom-in")));
    btnZoom_ = toolButton(bar, "btnZoom", QStringLiteral("Dopasuj"), QStringLiteral("Dopasuj"),
                          QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    buildZoomMenu();
    bar->addSeparator();
    btnFirstPage_ = toolButton(bar, "btnFirstPage", QString(), QStringLiteral("Pierwsza strona"),
                               themed("go-first", QStyle::SP_MediaSkipBackward, st));
    btnPriorPage_ = toolButton(bar, "btnPriorPage", QString(), QStringLiteral("Poprzednia strona"),
                               themed("go-previous", QStyle::SP_MediaSeekBackward, st));
    btnNextPage_ = toolButton(bar, "btnNextPage", QString(), QStringLiteral("Następna strona"),
                              themed("go-next", QStyle::SP_MediaSeekForward, st));
    btnLastPage_ = toolButton(bar, "btnLastPage", QString(), QStringLiteral("Ostatnia strona"),
                              themed("go-last", QStyle::SP_MediaSkipForward, st));
    // The navigation buttons have empty text, so they are switched from text-beside-icon to icon
    // only.
    for (QToolButton* b : {btnFirstPage_, btnPriorPage_, btnNextPage_, btnLastPage_})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    connect(btnPrinterSetup_, &QToolButton::clicked, this, [this] { printerSetup(); });
    connect(btnPrint_, &QToolButton::clicked, this, [this] { printWithDialog(); });
    // Zoom out and zoom in move by kZoomStep percent; SetZoom clamps the result and switches to
    // the Other state.
    connect(btnZoomOut_, &QToolButton::clicked, this, [this] { SetZoom(Zoom() - kZoomStep); });
    connect(btnZoomIn_, &QToolButton::clicked, this, [this] { SetZoom(Zoom() + kZoomStep); });
    connect(btnZoom_, &QToolButton::clicked, this, [this] { CycleZoom(); });
    connect(btnFirstPage_, &QToolButton::clicked, this, [this] { SetCurrentPage(1); });
    connect(btnPriorPage_, &QToolButton::clicked, this, [this] { SetCurrentPage(CurrentPage() - 1); });
    connect(btnNextPage_, &QToolButton::clicked, this, [this] { SetCurrentPage(CurrentPage() + 1); });
    connect(btnLastPage_, &QToolButton::clicked, this, [this] { SetCurrentPage(PageCount()); });
}

// The order of the items matters: indexes 0 to 3 are the ones updateZoomState checks for original
// size, page width, page height and whole page.
void TPrintPreviewFrm::buildZoomMenu()
{
    zoomMenu_ = new QMenu(this);
    zoomMenu_->setObjectName(QStringLiteral("ZoomMenu"));
    zoomGroup_ = new QActionGroup(this);
    // "Other" zooms check none of the four.
    zoomGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct {
        const char* name;
        const char* text;
    } items[4] = {{"mnuOriginalSize", "Rozmiar oryginalny"},
                  {"mnuPageWidth", "Szerokość strony"},
                  {"mnuPageHeight", "Wysokość strony"},
                  {"mnuWholePage", "Cała strona"}};
    for (int i = 0; i < 4; ++i) {
        QAction* a = zoomMenu_->addAction(QString::fromUtf8(items[i].text));
        a->setObjectName(QString::fromLatin1(items[i].name));
        a->setCheckable(true);
        zoomGroup_->addAction(a);
        zoomActions_[i] = a;
    }
    // Original size is a plain 100 % zoom, so it ends in the Other state rather than in a fit
    // state.
    connect(zoomActions_[0], &QAction::triggered, this, [this] { SetZoom(100); });
    connect(zoomActions_[1], &QAction::triggered, this, [this] { SetZoomState(ZoomState::PageWidth); });
    connect(zoomActions_[2], &QAction::triggered, this, [this] { SetZoomState(ZoomState::PageHeight); });
    connect(zoomActions_[3], &QAction::triggered, this, [this] { SetZoomState(ZoomState::WholePage); });
    btnZoom_->setMenu(zoomMenu_);
    // With MenuButtonPopup, a click on the button runs CycleZoom and the arrow opens the menu.
    btnZoom_->setPopupMode(QToolButton::MenuButtonPopup);
}

// Shows the thumbnails in one column; picking one moves the preview to that page, and a right
// click offers smaller or larger thumbnails.
void TPrintPreviewFrm::buildThumbnails()
{
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::TopToBottom);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setResizeMode(QListView::Adjust);
    thumbnails_->setSpacing(6);
    connect(thumbnails_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, from an emptied list, is ignored, and a row that already matches the current
        // page causes no second move.
        if (row >= 0 && row + 1 != CurrentPage())
            SetCurrentPage(row + 1);
    });

    thumbnailMenu_ = new QMenu(this);
    thumbnailMenu_->setObjectName(QStringLiteral("ThumbnailMenu"));
    thumbSmaller_ = thumbnailMenu_->addAction(QStringLiteral("Pomniejsz miniatury"));
    thumbSmaller_->setObjectName(QStringLiteral("mnuThumbnailsSmaller"));
    QAction* larger = thumbnailMenu_->addAction(QStringLiteral("Powiększ miniatury"));
    larger->setObjectName(QStringLiteral("mnuThumbnailsLarger"));
    // Each step changes thumbnailZoom_ by one; it is the percentage of the 96 dpi screen density
    // used to render thumbnails, and SetThumbnailZoom keeps it at least 1.
    connect(thumbSmaller_, &QAction::triggered, this, [this] { SetThumbnailZoom(thumbnailZoom_ - 1); });
    connect(larger, &QAction::triggered, this, [this] { SetThumbnailZoom(thumbnailZoom_ + 1); });
    thumbnails_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(thumbnails_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        thumbnailMenu_->popup(thumbnails_->viewport()->mapToGlobal(pos));
    });
}

void TPrintPreviewFrm::buildPageMenu()
{
    pageMenu_ = new QMenu(this);
    pageMenu_->setObjectName(QStringLiteral("PageMenu"));
    // The page menu exports the current page or copies it to the clipboard as an image.
    QAction* exportPage = pageMenu_->addAction(QStringLiteral("Eksportuj stronę..."));
    exportPage->setObjectName(QStringLiteral("mnuExportPage"));
    QAction* copyPage = pageMenu_->addAction(QStringLiteral("Kopiuj do schowka"));
    copyPage->setObjectName(QStringLiteral("mnuCopyPage"));
    connect(exportPage, &QAction::triggered, this, [this] { exportWithDialog(); });
    connect(copyPage, &QAction::triggered, this, [this] { CopyPageToClipboard(CurrentPage()); });
    // The pages are shown by the preview's graphics view, which receives the right clicks.
    QWidget* view = preview_->findChild<QGraphicsView*>();
    // If the preview has no graphics view child, the menu is attached to the preview widget
    // itself.
    if (!view)
        view = preview_;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { pageMenu_->popup(view->mapToGlobal(pos)); });
}

void TPrintPreviewFrm::SetJobTitle(const QString& title)
{
    // The name goes to the printer job and becomes the title of exported PDF and SVG files.
    printer_.setDocName(title);
}

// ---- generation --------------------------------------------------------------------------

bool TPrintPreviewFrm::event(QEvent* e)
{
    // Each activation records the pages again, so a report that changed while the window was in
    // the background shows when the user returns to it.
    if (e->type() == QEvent::WindowActivate)
        GeneratePages();
    return QDialog::event(e);
}

void TPrintPreviewFrm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GeneratePages();
}

void TPrintPreviewFrm::GeneratePages()
{
    // Guards against re-entry: processEvents in OnNewPage can deliver a window activation, which
    // would start a second recording inside the first.
    if (generating_)
        return;
    generating_ = true;
    const QPageLayout layout = printer_.pageLayout();
    // The resolution and full page size in pixels are kept with the pages. Replay, thumbnails and
    // export must scale from the units the pages were recorded in, even after the printer settings
    // change.
    recordedResolution_ = printer_.resolution();
    TPageRecorder recorder(layout, recordedResolution_);
    PageBoundsAfterMargin = recorder.PageBoundsAfterMargin();
    recordedPageSize_ = layout.fullRectPixels(recordedResolution_).size();
    // Each new page gets the frame of the area inside the margins before the report draws on it.
    recorder.OnNewPage = [this](QPainter& painter) {
        DrawPageFrame(painter, PageBoundsAfterMargin);
        // Long reports: keep the window answering while the pages are recorded.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // A failing callback is not reported; Finish still runs, and the pages recorded so far are
    // shown.
    try {
        if (GeneratePagesCallback)
            GeneratePagesCallback(recorder);
    } catch (...) {
        // Show what was recorded up to the failure.
    }
    recorder.Finish();
    pages_ = recorder.Pages();
    generating_ = false;

    // updatePreview makes the widget emit paintRequested, which replays the new pages; the
    // thumbnails, page state and zoom state follow.
    preview_->updatePreview();
    rebuildThumbnails();
    updatePageState();
    updateZoomState();
}

// Replays pages from to to, counted from 1, onto printer, clamping the range. Asking for 0 to 10
// with 3 recorded pages prints 1 to 3; with no pages, to becomes 0, nothing is printed and no
// painter is started.
void TPrintPreviewFrm::paintPages(QPrinter& printer, int from, int to) const
{
    from = qMax(from, 1);
    to = qMin(to, static_cast<int>(pages_.size()));
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The pages were recorded in paper coordinates. Shifting by the paint rect's top-left puts
    // that origin on the paper corner when the device's paint rect is inset by margins.
    painter.translate(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    for (int page = from; page <= to; ++page) {
        // newPage goes between pages, never before the first, so there is no blank leading sheet.
        if (page > from)
            printer.newPage();
        DrawRecordedPage(painter, pages_[page - 1], recordedResolution_);
    }
    painter.end();
}

void TPrintPreviewFrm::PrintPages(int from, int to)
{
    paintPages(printer_, from, to);
}

// ---- pages -------------------------------------------------------------------------------

int TPrintPreviewFrm::PageCount() const
{
    return static_cast<int>(pages_.size());
}

int TPrintPreviewFrm::CurrentPage() const
{
    // Returns 0 when there are no pages; the buttons and the first panel rely on that.
    return pages_.empty() ? 0 : preview_->currentPage();
}

void TPrintPreviewFrm::SetCurrentPage(int page)
{
    if (pages_.empty())
        return;
    // Out-of-range requests are clamped: 0 becomes 1, and PageCount()+1 becomes the last page.
    preview_->setCurrentPage(qBound(1, page, PageCount()));
    updatePageState();
}

void TPrintPreviewFrm::updatePageState()
{
    const int current = CurrentPage();
    const int count = PageCount();
    // The panel reads, for example, "Strona 2 z 5". With no pages it reads "Strona 0 z 0", and all
    // four buttons are disabled.
    panels_[0]->setText(QStringLiteral("Strona %1 z %2").arg(current).arg(count));
    btnFirstPage_->setEnabled(current > 1);
    btnPriorPage_->setEnabled(current > 1);
    btnNextPage_->setEnabled(current < count);
    btnLastPage_->setEnabled(current < count);
    if (current >= 1 && thumbnails_->currentRow() != current - 1) {
        // Signals are blocked so that moving the selection does not call back into SetCurrentPage.
        const QSignalBlocker block(thumbnails_);
        thumbnails_->setCurrentRow(current - 1);
    }
}

void TPrintPreviewFrm::rebuildThumbnails()
{
    // Renders every page at thumbnailZoom_ percent of 96 dpi; with thumbnailZoom_ 20 the
    // thumbnails use 19.2 dpi. The blocker keeps clearing and refilling the list from moving the
    // preview page.
    const QSignalBlocker block(thumbnails_);
    thumbnails_->clear();
    const qreal dpi = kScreenDpi * thumbnailZoom_ / 100.0;
    QSize iconSize;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const QImage image = RenderPageImage(pages_[i], recordedResolution_, recordedPageSize_, dpi);
        iconSize = image.size();
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1));
        thumbnails_->addItem(item);
    }
    // The icon size comes from the last rendered page; with no pages it is left as it was.
    if (iconSize.isValid())
        thumbnails_->setIconSize(iconSize);
    if (CurrentPage() >= 1)
        thumbnails_->setCurrentRow(CurrentPage() - 1);
    // Matches the floor in SetThumbnailZoom, which never goes below 1.
    thumbSmaller_->setEnabled(thumbnailZoom_ > 1);
}

void TPrintPreviewFrm::SetThumbnailZoom(int zoom)
{
    thumbnailZoom_ = qMax(1, zoom);
    rebuildThumbnails();
}

// ---- zoom --------------------------------------------------------------------------------

int TPrintPreviewFrm::Zoom() const
{
    // Converts the widget's factor to a whole percent; for example, 0.755 gives 76.
    return qRound(preview_->zoomFactor() * 100);
}

void TPrintPreviewFrm::SetZoom(int percent)
{
    // Any explicit percentage leaves the fit modes, and the value is clamped to kZoomMin..kZoomMax
    // first.
    zoomState_ = ZoomState::Other;
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(qBound(kZoomMin, percent, kZoomMax) / 100.0);
    updateZoomState();
}

int TPrintPreviewFrm::fitPageHeightZoom() const
{
    // The preview widget fits to the width or into the view, but not to the height alone.
    const auto* view = preview_->findChild<QGraphicsView*>();
    const int viewHeight = view ? view->viewport()->height() : preview_->height();
    const qreal pageHeight = printer_.pageLayout().fullRect(QPageLayout::Inch).height() * kScreenDpi;
    constexpr int kSceneMargin = 12; // the gap the preview keeps around a page, and its shadow
    // Gives the percentage at which a page's full height fits the visible area. With a 700 pixel
    // viewport and a page 11.69 inches tall, about 1122 pixels at 96 dpi, it gives 100 * (700 -
    // 24) / 1122, rounded to 60.
    return qRound(100.0 * (viewHeight - 2 * kSceneMargin) / pageHeight);
}

void TPrintPreviewFrm::SetZoomState(ZoomState state)
{
    switch (state) {
    case ZoomState::PageWidth:
        preview_->fitToWidth();
        break;
    case ZoomState::WholePage:
        preview_->fitInView();
        break;
    case ZoomState::PageHeight:
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // qMax keeps the factor at least 1 % when the view is shorter than its margins.
        preview_->setZoomFactor(qMax(1, fitPageHeightZoom()) / 100.0);
        break;
    case ZoomState::Other:
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        break;
    }
    zoomState_ = state;
    updateZoomState();
}

void TPrintPreviewFrm::CycleZoom()
{
    // The fit button steps from page width to page height, then whole page, then 100 %, and from
    // 100 % back to page width; any other zoom first returns to 100 %.
    switch (zoomState_) {
    case ZoomState::PageWidth:
        SetZoomState(ZoomState::PageHeight);
        break;
    case ZoomState::PageHeight:
        SetZoomState(ZoomState::WholePage);
        break;
    case ZoomState::WholePage:
        SetZoom(100);
        break;
    case ZoomState::Other:
        if (Zoom() == 100)
            SetZoomState(ZoomState::PageWidth);
        else
            SetZoom(100);
        break;
    }
}

void TPrintPreviewFrm::updateZoomState()
{
    // Runs after every zoom change and each preview change; the second panel shows "%" followed by
    // the number, for example "%75". The button's tooltip names what the next CycleZoom click will
    // do. Only the menu item for the current state is checked, and none is when the zoom is a
    // custom value other than 100.
    const int zoom = Zoom();
    panels_[1]->setText(QStringLiteral("%") + QString::number(zoom));
    btnZoomOut_->setEnabled(zoom > kZoomMin);
    btnZoomIn_->setEnabled(zoom < kZoomMax);

    int checked = -1;
    QString hint = QStringLiteral("Rozmiar oryginalny");
    switch (zoomState_) {
    case ZoomState::PageWidth:
        checked = 1;
        hint = QStringLiteral("Dopasowanie do wysokości strony");
        break;
    case ZoomState::PageHeight:
        checked = 2;
        hint = QStringLiteral("Dopasowanie do całej strony");
        break;
    case ZoomState::WholePage:
        checked = 3;
        break;
    case ZoomState::Other:
        if (zoom == 100) {
            checked = 0;
            hint = QStringLiteral("Dopasowanie do szerokości strony");
        }
        break;
    }
    for (int i = 0; i < 4; ++i)
        zoomActions_[i]->setChecked(i == checked);
    btnZoom_->setToolTip(hint);
}

QString TPrintPreviewFrm::StatusPanelText(int panel) const
{
    // Panels are numbered 1 to 7; any other number gives an empty string.
    return panel >= 1 && panel <= 7 ? panels_[panel - 1]->text() : QString();
}

// ---- printer, export, clipboard ----------------------------------------------------------

void TPrintPreviewFrm::printerSetup()
{
    QPageSetupDialog dialog(&printer_, this);
    // Accepting the page setup records the pages again, since paper size and margins change the
    // layout.
    if (dialog.exec() == QDialog::Accepted)
        GeneratePages();
}

void TPrintPreviewFrm::printWithDialog()
{
    if (pages_.empty())
        return;
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, PageCount());
    dialog.setFromTo(1, PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A page range with a positive first page prints just that range; anything else prints every
    // page.
    const bool range = printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0;
    paintPages(printer_, range ? printer_.fromPage() : 1, range ? printer_.toPage() : PageCount());
}

bool TPrintPreviewFrm::ExportPage(const QString& path, int page) const
{
    // Any path not ending in .svg, case ignored, is written as PDF. A page number outside
    // 1..PageCount() writes nothing and returns false, as does a painter that cannot start.
    if (page < 1 || page > PageCount())
        return false;
    const QPicture& picture = pages_[page - 1];
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        // The SVG size and view box are the recorded page in recorded pixels, so one SVG unit is
        // one recorded pixel.
        svg.setResolution(recordedResolution_);
        svg.setSize(recordedPageSize_);
        svg.setViewBox(QRect(QPoint(0, 0), recordedPageSize_));
        svg.setTitle(printer_.docName());
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        DrawRecordedPage(painter, picture, recordedResolution_);
        return painter.end();
    }
    QPdfWriter pdf(path);
    pdf.setTitle(printer_.docName());
    pdf.setCreator(QStringLiteral("Trelvio"));
    pdf.setResolution(recordedResolution_);
    QPageLayout layout = printer_.pageLayout();
    // Full page mode with the recorded resolution lets the page replay from the paper corner
    // without margin offsets.
    layout.setMode(QPageLayout::FullPageMode);
    pdf.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    DrawRecordedPage(painter, picture, recordedResolution_);
    // painter.end() reports whether the file was finished.
    return painter.end();
}

void TPrintPreviewFrm::exportWithDialog()
{
    // Does nothing when there are no pages.
    if (CurrentPage() < 1)
        return;
    QString selected;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz stronę jako"), QString(),
                                                QStringLiteral("PDF (*.pdf);;SVG (*.svg)"), &selected);
    if (path.isEmpty())
        return;
    // A name without a suffix gets one from the chosen filter: "page" with the SVG filter becomes
    // "page.svg". A name that already has a suffix keeps it, and ExportPage picks the format from
    // that suffix.
    const QString ext = selected.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg") : QStringLiteral(".pdf");
    if (QFileInfo(path).suffix().isEmpty())
        path += ext;
    if (!ExportPage(path, CurrentPage()))
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot create file \"%1\".").arg(path));
}

void TPrintPreviewFrm::CopyPageToClipboard(int page) const
{
    if (page < 1 || page > PageCount())
        return;
    // The clipboard image is rendered at 150 dpi, independent of both the screen zoom and the
    // printer resolution.
    constexpr qreal kClipboardDpi = 150.0;
    QApplication::clipboard()->setImage(
        RenderPageImage(pages_[page - 1], recordedResolution_, recordedPageSize_, kClipboardDpi));
}

} // namespace trelvio
