/*
 * Checks report paging against a line count per page that the test measures itself from the
 * monospaced font on an A4 device, rather than one taken from the code under test. The PDF tests
 * write a real file with WriteReportPdf and read it back with the poppler tools from
 * print_fixture.h, comparing page counts and each page's first and last lines. The ReportPages
 * tests run GenerateReportPages against a TPageRecorder and count the recorded pages in both
 * orientations. The same rule holds throughout: a report always gets one page more than its full
 * pages, so an exact multiple of lines ends with an empty page.
 */
#include "print/page_generator.h"
#include "print/pdf_report.h"
#include "print_fixture.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace trelvio;
using namespace printtest;

namespace {

// The probe writer is used only for its page geometry. Its file lives in a temporary folder that
// is removed when the function returns.
int expectedA4LinesPerPage(QPageLayout::Orientation orientation)
{
    QTemporaryDir dir;
    QPdfWriter probe(dir.filePath("probe.pdf"));
    probe.setPageSize(QPageSize(QPageSize::A4));
    probe.setPageOrientation(orientation);
    // Portrait and landscape give different counts because the fixture uses a larger top margin
    // and 8-point text for landscape.
    return ExpectedLinesPerPage(probe, MonospacedReportFontFamily());
}

// Counts the pages GenerateReportPages records for the given number of numbered lines on A4 with
// 10 mm margins, so paging can be checked without writing a PDF.
int recordedPageCount(int lines, QPageLayout::Orientation orientation)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10));
    TPageRecorder recorder(layout, 1200);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A failed generation is reported and its page count is still returned.
    EXPECT_TRUE(GenerateReportPages(recorder, NumberedLines(lines), MonospacedReportFontFamily()));
    return static_cast<int>(recorder.Pages().size());
}

} // namespace

TEST(ReportPdf, ThreeHundredLinesOnA4PagesWithTheirFirstAndLastLines)
{
    const int perPage = expectedA4LinesPerPage(QPageLayout::Portrait);
    // The bounds keep the loop below meaningful: under 300 lines per page means at least two
    // pages, and over 50 rules out a broken measurement.
    ASSERT_GT(perPage, 50);
    ASSERT_LT(perPage, 300);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const QStringList lines = NumberedLines(300);
    QString error;
    ASSERT_TRUE(WriteReportPdf(pdf, lines, MonospacedReportFontFamily(), QStringLiteral("job"), &error)) << error.toStdString();

    const int pages = 300 / perPage + 1;
    ASSERT_EQ(PdfPageCount(pdf), pages);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const int first = (page - 1) * perPage;
        // qMin cuts the last page short. With 66 per page, page 5 ends at min(330, 300) - 1 = 299.
        const int last = qMin(page * perPage, 300) - 1;
        const QStringList text = PdfTextLines(pdf, page);
        if (first > last) { // 300 an exact multiple: the last page is empty
            EXPECT_TRUE(text.isEmpty());
            continue;
        }
        // PdfTextLines drops blank lines, so the count only matches if every report line has
        // visible text.
        ASSERT_EQ(text.size(), last - first + 1);
        EXPECT_EQ(text.first(), lines[first]);
        EXPECT_EQ(text.last(), lines[last]);
    }
}

TEST(ReportPdf, ExactMultipleOfLinesPerPageEndsWithAnEmptyPage)
{
    const int perPage = expectedA4LinesPerPage(QPageLayout::Portrait);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("two.pdf");
    const QStringList lines = NumberedLines(2 * perPage);
    ASSERT_TRUE(WriteReportPdf(pdf, lines, MonospacedReportFontFamily(), QStringLiteral("job"), nullptr));
    // Two full pages of lines still give a third page, which must hold no text.
    ASSERT_EQ(PdfPageCount(pdf), 3);
    EXPECT_EQ(PdfTextLines(pdf, 2).last(), lines.last());
    EXPECT_TRUE(PdfTextLines(pdf, 3).isEmpty());
}

TEST(ReportPdf, EmptyReportIsOneEmptyPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("empty.pdf");
    // PdfTextLines without a page number reads the whole file, so this checks that the single page
    // is empty.
    ASSERT_TRUE(WriteReportPdf(pdf, {}, MonospacedReportFontFamily(), QStringLiteral("job"), nullptr));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(PdfTextLines(pdf).isEmpty());
}

TEST(ReportPdf, UnwritablePathIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    // The missing subfolders make opening the file fail. The error message must contain the full
    // path.
    const QString pdf = dir.filePath("no/such/folder/x.pdf");
    QString error;
    EXPECT_FALSE(WriteReportPdf(pdf, NumberedLines(3), MonospacedReportFontFamily(), QStringLiteral("job"), &error));
    EXPECT_TRUE(error.contains(pdf));
}

// Page counts around the page boundary, in both orientations (landscape: larger top margin
// and 8-point text, so fewer lines on a shorter page).
TEST(ReportPages, PageCountAroundThePageBoundary)
{
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        const int perPage = expectedA4LinesPerPage(orientation);
        // No lines still gives one page, and a page that is exactly full already starts a new one,
        // so perPage lines make 2 pages.
        EXPECT_EQ(recordedPageCount(0, orientation), 1);
        EXPECT_EQ(recordedPageCount(1, orientation), 1);
        EXPECT_EQ(recordedPageCount(perPage - 1, orientation), 1);
        EXPECT_EQ(recordedPageCount(perPage, orientation), 2);
        EXPECT_EQ(recordedPageCount(perPage + 1, orientation), 2);
        EXPECT_EQ(recordedPageCount(2 * perPage, orientation), 3);
    }
    EXPECT_LT(expectedA4LinesPerPage(QPageLayout::Landscape), expectedA4LinesPerPage(QPageLayout::Portrait));
}

TEST(ReportPages, TextViewLines)
{
    // A single trailing newline adds no empty last line, while earlier empty lines are kept:
    // "a\n\nb\n\n" keeps the blank between a and b and one of the two blanks at the end.
    EXPECT_EQ(TextViewLines(QString()), QStringList());
    EXPECT_EQ(TextViewLines(QStringLiteral("a")), QStringList({"a"}));
    EXPECT_EQ(TextViewLines(QStringLiteral("a\n")), QStringList({"a"}));
    EXPECT_EQ(TextViewLines(QStringLiteral("a\n\nb\n\n")), QStringList({"a", "", "b", ""}));
}
