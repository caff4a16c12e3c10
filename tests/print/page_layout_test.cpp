#include "print/page_layout.h"

#include <gtest/gtest.h>

using namespace trelvio;

// Reference values worked by hand: 8 % / 5 % of the page height, an exact half going to the
// even neighbour (10.5 -> 10, 3.5 -> 4).
TEST(PageLayout, ValuesByPageHeightAndOrientation)
{
    struct Case {
        const char* what;
        int height;
        QPageLayout::Orientation orientation;
        int left, top, bottom, points;
    } cases[] = {
        {"A4 portrait in mm", 297, QPageLayout::Portrait, 24, 15, 15, 6},        // 23.76, 14.85
        {"A4 landscape in mm", 210, QPageLayout::Landscape, 17, 17, 10, 8},      // 16.8, 16.8, 10.5
        {"A4 portrait, 1200 dpi", 14031, QPageLayout::Portrait, 1122, 702, 702, 6},  // 1122.48, 701.55
        {"A4 landscape, 1200 dpi", 9921, QPageLayout::Landscape, 794, 794, 496, 8}, // 793.68, 496.05
        {"ties to even upwards", 70, QPageLayout::Portrait, 6, 4, 4, 6},          // 5.6, 3.5
        {"ties to even downwards", 50, QPageLayout::Portrait, 4, 2, 2, 6},        // 4.0, 2.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPageLayoutValues v = ComputePageLayout(c.height, c.orientation);
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.top, c.top);
        EXPECT_EQ(v.bottom, c.bottom);
        EXPECT_EQ(v.fontPoints, c.points);
    }
}

TEST(PageLayout, LinesPerPageIsTheWholePartAndAtLeastOne)
{
    const TPageLayoutValues a4 = ComputePageLayout(297, QPageLayout::Portrait);
    EXPECT_EQ(LinesPerPage(297, a4, 4), 66);  // 267 / 4 = 66.75
    EXPECT_EQ(LinesPerPage(297, a4, 3), 89);  // 267 / 3
    // A page with no room for a line still takes one line per page rather than none.
    EXPECT_EQ(LinesPerPage(297, a4, 400), 1);
    EXPECT_EQ(LinesPerPage(297, a4, 0), 1);
}
