/*
 * Derives the report's margins, font size and lines per page from the page height alone, with
 * percentages rounded in integer arithmetic.
 */
#include "print/page_layout.h"

#include <cstdlib>

namespace trelvio {

int PercentRounded(int value, int percent)
{
    // Integer arithmetic: 8 % of 297 must give 24 whatever 0.08 is in binary.
    const long long scaled = static_cast<long long>(value) * percent;
    long long q = scaled / 100;
    const long long r = scaled % 100;
    const long long twice = 2 * std::llabs(r);
    const int sign = scaled < 0 ? -1 : 1;
    // 297 at 8 % is 2376, so q is 23 and the remainder 76 rounds up to 24; 30 at 5 % is 150, an
    // exact half with odd q 1, giving 2.
    if (twice > 100 || (twice == 100 && (q % 2) != 0))
        q += sign;
    return static_cast<int>(q);
}

TPageLayoutValues ComputePageLayout(int pageHeight, QPageLayout::Orientation orientation)
{
    const bool landscape = orientation == QPageLayout::Landscape;
    TPageLayoutValues v;
    v.left = PercentRounded(pageHeight, 8);
    v.top = PercentRounded(pageHeight, landscape ? 8 : 5);
    v.bottom = PercentRounded(pageHeight, 5);
    v.fontPoints = landscape ? 8 : 6;
    return v;
}

int LinesPerPage(int pageHeight, const TPageLayoutValues& values, int lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    const int lines = (pageHeight - values.top - values.bottom) / lineHeight;
    return lines > 0 ? lines : 1;
}

} // namespace trelvio
