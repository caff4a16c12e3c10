/*
 * Drives TPrintPreviewFrm as a user would, through its named tool buttons and menu actions located
 * with findChild, and checks the page count, status panel texts, enabled states and zoom. The
 * fixture fills the preview through ReportPagesGenerator with a lambda that reads the fixture's
 * lines on every generation, so a test can change the lines and call GeneratePages again. Page
 * size and orientation are set on the printer before the window is shown, and the expected lines
 * per page are measured from that printer afterwards. Exports and clipboard copies are read back
 * with the poppler tools and QFile to see which report lines landed on which page.
 */
#include "app/print_preview.h"
#include "print/pdf_report.h"
#include "print_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsView>
#include <QListWidget>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <stdexcept>

using namespace trelvio;
using namespace printtest;

namespace {

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The printer is set to A4 portrait before the callback is installed and the window shown,
        // so the first generation and the measured perPage use the same geometry.
        frm.Printer().setPageSize(QPageSize(QPageSize::A4));
        frm.Printer().setPageOrientation(QPageLayout::Portrait);
        // The lambda captures this and returns lines at call time, not a copy taken now. Because
        // lines is declared before frm, it is constructed before frm and destroyed after it.
        frm.GeneratePagesCallback = ReportPagesGenerator([this] { return lines; }, MonospacedReportFontFamily());
        frm.resize(1000, 800);
        frm.show();
        // Lets the shown window lay out and generate its pages before the tests read the page
        // count or view sizes.
        QApplication::processEvents();
        perPage = ExpectedLinesPerPage(frm.Printer(), MonospacedReportFontFamily());
    }

    QToolButton* button(const char* name) { return frm.findChild<QToolButton*>(QString::fromLatin1(name)); }
    QAction* action(const char* name) { return frm.findChild<QAction*>(QString::fromLatin1(name)); }
    // Fails with a null dereference, not a test message, if no button has that object name.
    void click(const char* name) { button(name)->click(); }
    // The zoom button's tooltip names the state that the next click will select.
    QString zoomHint() { return button("btnZoom")->toolTip(); }

    // Which of the four zoom menu items is checked, -1 for none.
    int checkedZoomItem()
    {
        const char* names[] = {"mnuOriginalSize", "mnuPageWidth", "mnuPageHeight", "mnuWholePage"};
        int checked = -1;
        for (int i = 0; i < 4; ++i)
            if (action(names[i])->isChecked())
                checked = checked == -1 ? i : -2;
        // Returns -2 when more than one item is checked, so a test expecting exactly one index
        // catches that case too.
        return checked;
    }

    // The first and prior buttons share one state, as do the next and last buttons.
    void expectNavigation(bool back, bool forward)
    {
        EXPECT_EQ(button("btnFirstPage")->isEnabled(), back);
        EXPECT_EQ(button("btnPriorPage")->isEnabled(), back);
        EXPECT_EQ(button("btnNextPage")->isEnabled(), forward);
        EXPECT_EQ(button("btnLastPage")->isEnabled(), forward);
    }

    // 300 lines give at least three A4 portrait pages, which the navigation test relies on.
    QStringList lines = NumberedLines(300);
    TPrintPreviewFrm frm;
    int perPage = 0;
};

} // namespace

TEST_F(PrintPreviewTest, ShowingRecordsThePagesAndNavigationFollowsThePage)
{
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Podgląd wydruku"));
    // Same count as the PDF test: full pages plus one.
    const int pages = 300 / perPage + 1;
    ASSERT_EQ(frm.PageCount(), pages);
    ASSERT_GE(pages, 3);
    // The thumbnail list holds one entry per page.
    EXPECT_EQ(frm.findChild<QListWidget*>(QStringLiteral("ThumbnailPreview1"))->count(), pages);
    EXPECT_FALSE(button("btnDirectPrint")->isVisible());

    // Status panel 1 shows the current page and the total. Navigation buttons are enabled only
    // where a page exists in that direction.
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona 1 z %1").arg(pages));
    expectNavigation(false, true);
    click("btnNextPage");
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona 2 z %1").arg(pages));
    expectNavigation(true, true);
    click("btnLastPage");
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona %1 z %1").arg(pages));
    expectNavigation(true, false);
    click("btnPriorPage");
    EXPECT_EQ(frm.CurrentPage(), pages - 1);
    click("btnFirstPage");
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona 1 z %1").arg(pages));
    expectNavigation(false, true);

    // Choosing a thumbnail shows its page.
    frm.findChild<QListWidget*>(QStringLiteral("ThumbnailPreview1"))->setCurrentRow(1);
    // Row 1 of the thumbnail list is page 2, because thumbnail rows count from 0 and pages from 1.
    EXPECT_EQ(frm.CurrentPage(), 2);
    // Panels 3 to 7 stay empty in the preview.
    for (int panel = 3; panel <= 7; ++panel)
        EXPECT_TRUE(frm.StatusPanelText(panel).isEmpty());
}

TEST_F(PrintPreviewTest, ZoomButtonCyclesThroughTheFittedStates)
{
    // The zoom text puts the percent sign before the number. The window opens at 100 % with
    // Original size checked.
    EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%100"));
    EXPECT_EQ(checkedZoomItem(), 0);
    EXPECT_EQ(zoomHint(), QStringLiteral("Dopasowanie do szerokości strony"));

    // Each step is one click of the zoom button: the state it selects, the menu item that becomes
    // checked, and the tooltip naming the following state.
    struct Step {
        TPrintPreviewFrm::ZoomState state;
        int checked;
        const char* hint;
    } steps[] = {
        {TPrintPreviewFrm::ZoomState::PageWidth, 1, "Dopasowanie do wysokości strony"},
        {TPrintPreviewFrm::ZoomState::PageHeight, 2, "Dopasowanie do całej strony"},
        {TPrintPreviewFrm::ZoomState::WholePage, 3, "Rozmiar oryginalny"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hint);
        click("btnZoom");
        EXPECT_EQ(frm.CurrentZoomState(), s.state);
        EXPECT_EQ(checkedZoomItem(), s.checked);
        EXPECT_EQ(zoomHint(), QString::fromUtf8(s.hint));
        // In the fitted states the status text follows the computed zoom, which in this window
        // size is never exactly 100.
        EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%") + QString::number(frm.Zoom()));
        EXPECT_NE(frm.Zoom(), 100);
    }
    // A fourth click after Whole page returns to 100 % and Original size.
    click("btnZoom");
    EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%100"));
    EXPECT_EQ(checkedZoomItem(), 0);

    // A zoom of its own is none of the four; the button then goes back to 100 %.
    click("btnZoomIn");
    // One Zoom-in click from 100 gives 110. A zoom chosen this way leaves all four menu items
    // unchecked, and the zoom button's hint points back to Original size.
    EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%110"));
    EXPECT_EQ(checkedZoomItem(), -1);
    EXPECT_EQ(zoomHint(), QStringLiteral("Rozmiar oryginalny"));
    click("btnZoom");
    EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%100"));

    // The zoom menu sets the state it names.
    action("mnuWholePage")->trigger();
    EXPECT_EQ(frm.CurrentZoomState(), TPrintPreviewFrm::ZoomState::WholePage);
    action("mnuOriginalSize")->trigger();
    EXPECT_EQ(frm.Zoom(), 100);
}

// Checks the fitted zooms against the view's viewport.
TEST_F(PrintPreviewTest, FittedZoomsFitThePageIntoTheView)
{
    const auto* view = frm.findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // The page size in inches times 96 gives the page's on-screen size at 100 %, so the size shown
    // at zoom z is that size times z / 100.
    const QSizeF page = frm.Printer().pageLayout().fullRect(QPageLayout::Inch).size() * 96.0;
    const QSize viewport = view->viewport()->size();

    frm.SetZoomState(TPrintPreviewFrm::ZoomState::PageHeight);
    const qreal shownHeight = page.height() * frm.Zoom() / 100.0;
    EXPECT_LE(shownHeight, viewport.height());
    // Page height must fit the viewport yet fill more than 90 % of it, so a fit that shrinks too
    // far also fails.
    EXPECT_GT(shownHeight, 0.9 * viewport.height());

    frm.SetZoomState(TPrintPreviewFrm::ZoomState::PageWidth);
    const qreal shownWidth = page.width() * frm.Zoom() / 100.0;
    // The extra pixel allows for rounding when fitting the width.
    EXPECT_LE(shownWidth, viewport.width() + 1);
    EXPECT_GT(shownWidth, 0.9 * viewport.width());

    frm.SetZoomState(TPrintPreviewFrm::ZoomState::WholePage);
    // Whole page must fit both dimensions.
    EXPECT_LE(page.height() * frm.Zoom() / 100.0, viewport.height() + 1);
    EXPECT_LE(page.width() * frm.Zoom() / 100.0, viewport.width() + 1);
}

TEST_F(PrintPreviewTest, ZoomButtonsStopAtTheLimits)
{
    // Starting one step above the minimum, a single Zoom-out click lands exactly on kZoomMin and
    // disables Zoom-out, while Zoom-in stays enabled.
    frm.SetZoom(TPrintPreviewFrm::kZoomMin + TPrintPreviewFrm::kZoomStep);
    EXPECT_TRUE(button("btnZoomOut")->isEnabled());
    click("btnZoomOut");
    EXPECT_EQ(frm.Zoom(), TPrintPreviewFrm::kZoomMin);
    EXPECT_FALSE(button("btnZoomOut")->isEnabled());
    EXPECT_TRUE(button("btnZoomIn")->isEnabled());

    frm.SetZoom(TPrintPreviewFrm::kZoomMax - TPrintPreviewFrm::kZoomStep);
    click("btnZoomIn");
    EXPECT_EQ(frm.Zoom(), TPrintPreviewFrm::kZoomMax);
    EXPECT_FALSE(button("btnZoomIn")->isEnabled());
    // At the maximum the status text reads %1000.
    EXPECT_EQ(frm.StatusPanelText(2), QStringLiteral("%1000"));
}

TEST_F(PrintPreviewTest, ThumbnailZoomStartsAt15AndStopsAt1)
{
    EXPECT_EQ(frm.ThumbnailZoom(), 15);
    auto* thumbs = frm.findChild<QListWidget*>(QStringLiteral("ThumbnailPreview1"));
    // Compares icon widths, since thumbnail zoom changes the list's icon size.
    const int width15 = thumbs->iconSize().width();
    action("mnuThumbnailsLarger")->trigger();
    EXPECT_EQ(frm.ThumbnailZoom(), 16);
    EXPECT_GT(thumbs->iconSize().width(), width15);
    // From 2, one Smaller step reaches the lower limit of 1, and the Smaller action is then
    // disabled.
    frm.SetThumbnailZoom(2);
    QAction* smaller = action("mnuThumbnailsSmaller");
    EXPECT_TRUE(smaller->isEnabled());
    smaller->trigger();
    EXPECT_EQ(frm.ThumbnailZoom(), 1);
    EXPECT_FALSE(smaller->isEnabled());
}

TEST_F(PrintPreviewTest, EachGenerationReadsTheCurrentLines)
{
    // Text appended to the report after it was shown (the quality report) is printed too.
    lines += NumberedLines(perPage);
    // Regenerating re-reads lines through the lambda. 300 + perPage lines give (300 + perPage) /
    // perPage + 1 pages.
    frm.GeneratePages();
    EXPECT_EQ(frm.PageCount(), (300 + perPage) / perPage + 1);

    lines.clear();
    // An empty report still gives one page, on which both directions of navigation are disabled.
    frm.GeneratePages();
    EXPECT_EQ(frm.PageCount(), 1);
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona 1 z 1"));
    expectNavigation(false, false);
}

TEST_F(PrintPreviewTest, FailingGeneratorKeepsThePagesRecordedSoFar)
{
    // BeginDoc and NewPage record two pages before the throw. The test expects GeneratePages to
    // let no exception out and to keep those two pages.
    frm.GeneratePagesCallback = [](TPageCanvas& canvas) {
        canvas.BeginDoc();
        canvas.NewPage();
        throw std::runtime_error("broken");
    };
    frm.GeneratePages();
    EXPECT_EQ(frm.PageCount(), 2);
    EXPECT_EQ(frm.StatusPanelText(1), QStringLiteral("Strona 1 z 2"));
}

TEST_F(PrintPreviewTest, ExportsAndCopiesTheCurrentPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page2.pdf");
    // ExportPage takes a 1-based page number. Page 2 holds report lines perPage to 2 * perPage -
    // 1, as 0-based indices.
    ASSERT_TRUE(frm.ExportPage(pdf, 2));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QStringList text = PdfTextLines(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.first(), lines[perPage]);
    EXPECT_EQ(text.last(), lines[2 * perPage - 1]);

    const QString svg = dir.filePath("page1.svg");
    // The .svg file name gives SVG output. Page 1 must hold the first line and not line perPage,
    // which is the first line of page 2.
    ASSERT_TRUE(frm.ExportPage(svg, 1));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(content.contains(lines.first()));
    EXPECT_FALSE(content.contains(lines[perPage]));

    // A page number past the last page makes ExportPage return false.
    EXPECT_FALSE(frm.ExportPage(dir.filePath("x.pdf"), frm.PageCount() + 1));

    frm.CopyPageToClipboard(1);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    // The copied image keeps the A4 proportions: height over width is about 297 / 210.
    EXPECT_NEAR(double(image.height()) / image.width(), 297.0 / 210.0, 0.01);
}
