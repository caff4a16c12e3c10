// Groups of repeated measurements within a search radius of a seed point: one table per group
// with every measurement's deviation from the (optionally weighted) mean, and the group
// replaced by one averaged point in the point list.

#include "report/report.h"

#include "common/geometry.h"
#include "common/language.h"
#include "common/numbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace trelvio {

namespace {

// Errors are never 0 in points the engine stored; a zero that slips in from elsewhere would
// make the weight infinite, so it weighs as the engine's minimum.
long double weightError(double e)
{
    return e > 0 ? static_cast<long double>(e) : 0.001L;
}

struct CellKey {
    qint64 cx;
    qint64 cy;
    bool operator==(const CellKey& o) const { return cx == o.cx && cy == o.cy; }
};

// Hash for QHash lookups of grid cells, combining both cell indices.
size_t qHash(const CellKey& k, size_t seed = 0)
{
    return ::qHash(qMakePair(k.cx, k.cy), seed);
}

// Candidates of a seed: every later point whose plane distance may be within the radius.
// A square grid with cells no smaller than the radius keeps the search near linear; the
// 3x3 cells around the seed hold every point within the radius.
class CandidateIndex {
public:
    // A cell size of at least 0.001 keeps the division finite for a zero or negative radius. A
    // single point that cannot be mapped to a cell turns the grid off, and after() then returns
    // every later position.
    CandidateIndex(const std::vector<tsppoint>& pts, double radius)
        : pts_(pts), cell_(std::max(radius, 0.001))
    {
        for (const tsppoint& p : pts) {
            if (!cellOf(p)) {
                useGrid_ = false;
                return;
            }
        }
        for (int i = 0; i < static_cast<int>(pts.size()); ++i)
            cells_[*cellOf(pts[i])].push_back(i);
    }

    // Later positions (ascending) that may lie within the radius of position s.
    std::vector<int> after(int s) const
    {
        // Without the grid, every later position is a candidate and the distance test does all the
        // filtering.
        std::vector<int> out;
        if (!useGrid_) {
            for (int j = s + 1; j < static_cast<int>(pts_.size()); ++j)
                out.push_back(j);
            return out;
        }
        const CellKey c = *cellOf(pts_[s]);
        // A plane filter also suffices for 3D distances, since a 3D distance is never shorter than
        // the plane one.
        for (qint64 dx = -1; dx <= 1; ++dx) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.constFind(CellKey{c.cx + dx, c.cy + dy});
                if (it == cells_.cend())
                    continue;
                for (int j : *it)
                    if (j > s)
                        out.push_back(j);
            }
        }
        // Sorting restores list order, so groups and their table rows come out as the linear scan
        // would give them.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::optional<CellKey> cellOf(const tsppoint& p) const
    {
        const double fx = std::floor(p.x / cell_);
        const double fy = std::floor(p.y / cell_);
        // Limiting the cell index to 1e15 keeps it, and its neighbours, inside qint64.
        if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e15 || std::fabs(fy) > 1e15)
            return std::nullopt;
        return CellKey{static_cast<qint64>(fx), static_cast<qint64>(fy)};
    }

    const std::vector<tsppoint>& pts_;
    double cell_;
    bool useGrid_ = true;
    QHash<CellKey, std::vector<int>> cells_;
};

} // namespace

void TZidUduReport::GenerateAvCoordReport()
{
    MemoAC.clear();
    // The radius text is parsed once; the same value sizes the grid cells and bounds every
    // distance test.
    const double r = static_cast<double>(ParseFloat(Options.ValEditACRadius));
    const bool useH = Options.CheckBoxAvCoordUseH;
    const bool weighted = Options.CheckBoxAvCoordUseRMS;
    const int xy = PrecXY();
    const int hp = PrecH();

    // The grid is built from the copy's original positions; only the current seed is later moved,
    // and it is never a candidate again, so the cells stay right for every later lookup.
    std::vector<tsppoint> work = sppointlist;
    std::vector<bool> removed(work.size(), false);
    const CandidateIndex index(work, r);

    // Points are taken in list order; the first one not yet absorbed into a group seeds the next
    // group.
    for (int s = 0; s < static_cast<int>(work.size()); ++s) {
        if (removed[s])
            continue;
        const tsppoint seed = work[s];
        const bool seedHasH = HasValue(seed.h);

        // Weighted sums use inverse-square errors: mp 0.01 and 0.02 weigh 10000 and 2500, so X is
        // 0.8 of the first x plus 0.2 of the second, and MP is (100 + 50) / 12500 = 0.012.
        long double SX = 0, SY = 0, SMP = 0, WXY = 0, SH = 0, SMH = 0, WH = 0;
        int nH = 0;
        auto addPoint = [&](const tsppoint& p) {
            if (weighted) {
                const long double mp = weightError(p.mp);
                SX += p.x / (mp * mp);
                SY += p.y / (mp * mp);
                SMP += 1 / mp;
                WXY += 1 / (mp * mp);
            } else {
                SX += p.x;
                SY += p.y;
                SMP += p.mp;
            }
            // Only points with a height contribute to the height sums; nH counts them, so the
            // height mean can use fewer points than the plane one.
            if (HasValue(p.h)) {
                if (weighted) {
                    const long double mh = weightError(p.mh);
                    SH += p.h / (mh * mh);
                    SMH += 1 / mh;
                    WH += 1 / (mh * mh);
                } else {
                    SH += p.h;
                    SMH += p.mh;
                }
                ++nH;
            }
        };
        addPoint(seed);

        std::vector<int> members{s};
        for (int j : index.after(s)) {
            if (removed[j])
                continue;
            const tsppoint& p = work[j];
            // Always from the seed's own position, never from the running mean.
            const long double d = (useH && seedHasH && HasValue(p.h))
                                      ? Distance3D(seed.x, seed.y, seed.h, p.x, p.y, p.h)
                                      : Distance2D(seed.x, seed.y, p.x, p.y);
            // The radius is inclusive; a negative radius never admits any point, since distances
            // are not negative.
            if (d <= r) {
                members.push_back(j);
                addPoint(p);
            }
        }
        const int n = static_cast<int>(members.size());
        // A lone point forms no group: it gets no table and stays in the list unchanged.
        if (n == 1)
            continue;

        // H stays kNoValue when no member has a height, which blanks the summary's height and
        // stores kNoValue as the averaged point's height.
        long double X, Y, MP, H = kNoValue, MH = 0;
        if (weighted) {
            X = SX / WXY;
            Y = SY / WXY;
            MP = SMP / WXY;
            if (nH > 0) {
                H = SH / WH;
                MH = SMH / WH;
            }
        } else {
            X = SX / n;
            Y = SY / n;
            MP = SMP / n;
            if (nH > 0) {
                H = SH / nH;
                MH = SMH / nH;
            }
        }

        MemoAC.append(HtmlMode ? QStringLiteral("<br/>") : QString());
        MemoAC.append(RpTableBegin()
                      + RpRow(RpCell(TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr")), 13) + RpHdrGrid()
                              + RpCell(TranslateMsg(QStringLiteral("msgDevX"), QStringLiteral("odch.x")), 7)
                              + RpCell(TranslateMsg(QStringLiteral("msgDevY"), QStringLiteral("odch.y")), 7)
                              + RpCell(TranslateMsg(QStringLiteral("msgHdev"), QStringLiteral("o.poz.")), 7)
                              + RpCell(TranslateMsg(QStringLiteral("msgDevH"), QStringLiteral("odch.h")), 0)));
        for (int j : members) {
            const tsppoint& p = work[j];
            // Deviations are from the group mean, not from the seed; the horizontal one is the
            // plane distance from dx and dy.
            const double dx = static_cast<double>(p.x - X);
            const double dy = static_cast<double>(p.y - Y);
            QString hText, dhText;
            if (HasValue(p.h)) {
                hText = FormatFixed(hp, p.h);
                dhText = FormatFixed(hp, static_cast<double>(p.h - H));
            }
            MemoAC.append(RpRow(RpCellText(p.nr, 13)
                                + RpCellsGrid(FormatFixed(xy, p.x), FormatFixed(xy, p.y), hText)
                                + RpCell(FormatFixed(xy, dx), -7) + RpCell(FormatFixed(xy, dy), -7)
                                + RpCell(FormatFixed(xy, std::sqrt(dx * dx + dy * dy)), -7)
                                + RpCell(dhText, -7)));
            // Every member but the seed is dropped from later grouping and from the final list;
            // the seed's slot takes the averaged values.
            if (j != s)
                removed[j] = true;
        }
        const QString avText = TranslateMsg(QStringLiteral("msgAvPt"), QStringLiteral("punkt uśredniony"));
        const QString summary = RpCellText(seed.nr, 13)
                                + RpCellsGrid(FormatFixed(xy, static_cast<double>(X)),
                                              FormatFixed(xy, static_cast<double>(Y)),
                                              HasValue(static_cast<double>(H)) ? FormatFixed(hp, static_cast<double>(H))
                                                                               : QString());
        if (HtmlMode)
            MemoAC.append(RpRow(summary + QStringLiteral("<td colspan=\"4\">(") + avText + QStringLiteral(")</td>")));
        else
            MemoAC.append(summary + QStringLiteral(" (") + avText + QStringLiteral(")"));
        if (HtmlMode)
            MemoAC.append(RpTableEnd());

        // The seed keeps its number and other fields; only the coordinates and errors become the
        // averaged ones.
        tsppoint& avg = work[s];
        avg.x = static_cast<double>(X);
        avg.y = static_cast<double>(Y);
        avg.h = static_cast<double>(H);
        avg.mp = static_cast<double>(MP);
        avg.mh = static_cast<double>(MH);
    }

    // Keeps the surviving points in their original order.
    std::vector<tsppoint> kept;
    kept.reserve(work.size());
    for (size_t i = 0; i < work.size(); ++i)
        if (!removed[i])
            kept.push_back(std::move(work[i]));
    sppointlist = std::move(kept);

    // MemoAC gains lines only when a group forms, so without groups the section and its heading
    // are left out.
    if (!MemoAC.isEmpty()) {
        RpAddEmptyLine();
        ReportSL.append(RpBold(TranslateMsg(QStringLiteral("msgRpAvPt"),
                                            QStringLiteral("Wykaz uśrednionych współrzędnych płaskich i wysokości"))));
        ReportSL.append(MemoAC);
    }
}

} // namespace trelvio
