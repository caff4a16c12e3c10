#pragma once
// Where the text of a printed report goes on a page: margins, font size and lines per page,
// all in the page device's own units.

#include <QPageLayout>

namespace trelvio {

struct TPageLayoutValues {
    int left = 0;        // left edge of the text
    int top = 0;         // top margin
    int bottom = 0;      // bottom margin
    int fontPoints = 0;  // report font size
};

// Layout values for a page of height pageHeight (device units) and the given orientation.
TPageLayoutValues ComputePageLayout(int pageHeight, QPageLayout::Orientation orientation);

// Whole lines of height lineHeight between the top and bottom margins; at least 1, so a page
// too small for one line still takes one (and the text is never lost to an endless page).
int LinesPerPage(int pageHeight, const TPageLayoutValues& values, int lineHeight);

// percent % of value, rounded to the nearest whole unit, an exact half to the even neighbour.
int PercentRounded(int value, int percent);

} // namespace trelvio
