/*
 * Turns collected sketch data into an SVG plan. CompleteSketch fits the points that carry both a
 * WGS 84 and a grid position and uses that fit to give grid positions to bases and points known
 * only by WGS 84. SketchSvg draws only grid positions: it takes their extent, picks one scale that
 * fits the plan in 720 pixels, and writes SVG text lines in painting order, from vectors at the
 * bottom through marks, north arrow and scale bar to the legend. The anonymous-namespace helpers
 * format numbers and build single SVG elements.
 */
#include "report/sketch.h"

#include "common/geometry.h"
#include "common/language.h"
#include "common/text.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace trelvio {

namespace {

constexpr double kPi = 3.14159265358979323846;
// GRS 80: semi-major axis and first eccentricity squared (IUGG 1979 defining constants).
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.00669438002290;

// Metres north and east of (lat0, lon0) on the ellipsoid's local tangent plane, from the
// meridian and prime-vertical radii of curvature: enough for placing a base among its points.
void localPlane(double lat0, double lon0, double lat, double lon, double& north, double& east)
{
    const double phi = lat0 * kPi / 180;
    const double w = 1 - kE2 * std::sin(phi) * std::sin(phi);
    // Meridian radius M = a(1 − e²)/w^1.5 and prime-vertical radius N = a/√w, both at lat0, with w
    // = 1 − e²·sin²(lat0).
    const double meridian = kA * (1 - kE2) / std::pow(w, 1.5);
    const double primeVertical = kA / std::sqrt(w);
    // Degrees are turned into radians and multiplied by the radius; east also uses cos(lat0), so
    // at 52° a 0.001° step north is about 111 m.
    north = (lat - lat0) * kPi / 180 * meridian;
    east = (lon - lon0) * kPi / 180 * primeVertical * std::cos(phi);
}

} // namespace

void CompleteSketch(SketchData& data)
{
    std::vector<SimilarityPoint> refs;
    double lat0 = 0, lon0 = 0;
    for (const SketchPoint& p : data.points) {
        if (!p.hasGrid || !p.hasGeo)
            continue;
        // The first usable point is the plane's origin, so every reference and every later
        // placement shares one tangent plane.
        if (refs.empty()) {
            lat0 = p.lat;
            lon0 = p.lon;
        }
        SimilarityPoint s;
        double n = 0, e = 0;
        localPlane(lat0, lon0, p.lat, p.lon, n, e);
        // a, b hold the plane position (north, east) and c, d the grid position (x, y) that the
        // fit relates.
        s.a = n;
        s.b = e;
        s.c = p.x;
        s.d = p.y;
        refs.push_back(s);
    }
    if (refs.empty())
        return;

    // Rotation and scale only from points spread widely enough to show them; otherwise the
    // grid is taken as north-aligned at unit scale and only the shift is fitted.
    long double spread = 0, meanA = 0, meanB = 0, meanC = 0, meanD = 0;
    for (const SimilarityPoint& s : refs) {
        meanA += s.a;
        meanB += s.b;
        meanC += s.c;
        meanD += s.d;
    }
    const long double n = static_cast<long double>(refs.size());
    meanA /= n;
    meanB /= n;
    meanC /= n;
    meanD /= n;
    for (const SimilarityPoint& s : refs)
        spread += (s.a - meanA) * (s.a - meanA) + (s.b - meanB) * (s.b - meanB);
    // The spread is the RMS distance of the references from their centroid; e.g. two points 8 m
    // apart are each 4 m from the mean, a spread of 4, so no fit is tried.
    spread = std::sqrt(spread / n);
    SimilarityFit fit;
    if (spread >= 5)
        fit = FitSimilarity2D(static_cast<int>(refs.size()), refs.data());
    // A failed fit or a scale more than 10 % off unity is replaced by a shift between the two
    // centroids.
    if (!fit.ok || std::fabs(static_cast<double>(fit.scale) - 1) > 0.1) {
        fit = SimilarityFit{};
        fit.meanA = meanA;
        fit.meanB = meanB;
        fit.meanC = meanC;
        fit.meanD = meanD;
        // With a = 1 and b = 0, place reduces to x = meanC + (north − meanA) and y = meanD + (east
        // − meanB).
        fit.a = 1;
        fit.b = 0;
    }
    auto place = [&](double lat, double lon, double& x, double& y) {
        double north = 0, east = 0;
        localPlane(lat0, lon0, lat, lon, north, east);
        const long double dA = north - fit.meanA, dB = east - fit.meanB;
        x = static_cast<double>(fit.meanC + fit.a * dA - fit.b * dB);
        y = static_cast<double>(fit.meanD + fit.b * dA + fit.a * dB);
    };
    for (SketchBase& b : data.bases) {
        // Only positions still missing are filled; any grid position from the record is kept.
        if (!b.hasGrid && b.hasGeo) {
            place(b.lat, b.lon, b.x, b.y);
            b.hasGrid = true;
        }
    }
    for (SketchPoint& p : data.points) {
        if (!p.hasGrid && p.hasGeo) {
            place(p.lat, p.lon, p.x, p.y);
            p.hasGrid = true;
        }
    }
}

QString XmlText(const QString& s)
{
    QString clean;
    clean.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // C0 control characters other than tab, LF and CR, and U+FFFE and U+FFFF, cannot appear in
        // XML 1.0 and are dropped before escaping.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        clean.append(c);
    }
    return HtmlEscape(clean);
}

namespace {

const char* const kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#8c564b",
                                "#e377c2", "#17becf", "#bcbd22", "#ff7f0e", "#7f7f7f"};
constexpr int kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);
const char* const kNoCodeColour = "#444444";
const char* const kStationColour = "#b00000";
const char* const kBaseColour = "#ffd700";
constexpr int kMaxLegendCodes = 12;

QString n1(double v) { return QString::number(v, 'f', 1); }

// Grid extent of everything drawn.
struct Extent {
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    void add(double x, double y)
    {
        // Non-finite coordinates are ignored, so a NaN cannot spread into the extent and the
        // scale.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// Grid to drawing: x north up, y east to the right, one scale for both.
struct Mapping {
    double scale = 1;      // pixels per metre
    double left = 0, top = 0;
    double minY = 0, maxX = 0;
    double px(double y) const { return left + (y - minY) * scale; }
    // The grid's x grows northwards but SVG's y grows downwards, so rows count down from maxX; the
    // largest x lands at top.
    double py(double x) const { return top + (maxX - x) * scale; }
};

// 1, 2 or 5 times a power of ten, at most target.
double niceLength(double target)
{
    // Zero, negative and NaN targets all give 1.
    if (!(target > 0))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    // e.g. target 37: decade 10, 50 is too long, so 20; target 0.3: decade 0.1, so 0.2.
    for (double m : {5.0, 2.0, 1.0})
        if (m * decade <= target)
            return m * decade;
    return decade;
}

QString lengthText(double metres)
{
    // One metre or more is shown as a whole number, less with three significant digits.
    return (metres >= 1 ? QString::number(metres, 'f', 0) : QString::number(metres, 'g', 3)) + QStringLiteral(" m");
}

QString kindClass(SketchPoint::Kind k)
{
    switch (k) {
    case SketchPoint::Kind::Gnss: return QStringLiteral("gnss");
    case SketchPoint::Kind::SideShot: return QStringLiteral("shot");
    case SketchPoint::Kind::Computed: return QStringLiteral("computed");
    }
    return {};
}

// The mark of a point kind centred on (cx, cy).
QString markShape(SketchPoint::Kind k, double cx, double cy, const QString& fill)
{
    const QString paint = QStringLiteral(" fill=\"%1\" stroke=\"#000000\" stroke-width=\"0.5\"").arg(fill);
    switch (k) {
    case SketchPoint::Kind::Gnss:
        return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3.5\"%3/>").arg(n1(cx), n1(cy), paint);
    case SketchPoint::Kind::SideShot:
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"5\" height=\"5\"%3/>").arg(n1(cx - 2.5), n1(cy - 2.5), paint);
    case SketchPoint::Kind::Computed:
        // A diamond: top, right, bottom and left corners, each 4 units from the centre.
        return QStringLiteral("<polygon points=\"%1,%2 %3,%4 %1,%5 %6,%4\"%7/>")
            .arg(n1(cx), n1(cy - 4), n1(cx + 4), n1(cy), n1(cy + 4), n1(cx - 4), paint);
    }
    return {};
}

QString triangle(double cx, double cy, double size, const QString& paint)
{
    return QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%4\"%6/>")
        .arg(n1(cx), n1(cy - size), n1(cx + size * 0.87), n1(cy + size * 0.5), n1(cx - size * 0.87), paint);
}

QString label(double x, double y, const QString& text, double size, bool bold = false)
{
    return QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\"%4>%5</text>")
        .arg(n1(x), n1(y), n1(size), bold ? QStringLiteral(" font-weight=\"bold\"") : QString(), XmlText(text));
}

QString line(double x1, double y1, double x2, double y2, const char* colour, double width, const char* dash = nullptr)
{
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>")
        .arg(n1(x1), n1(y1), n1(x2), n1(y2), QLatin1String(colour), n1(width),
             dash ? QStringLiteral(" stroke-dasharray=\"%1\"").arg(QLatin1String(dash)) : QString());
}

} // namespace

QStringList SketchSvg(const SketchData& data, const QString& title, bool standalone)
{
    Extent ext;
    for (const SketchPoint& p : data.points)
        if (p.hasGrid)
            ext.add(p.x, p.y);
    for (const SketchBase& b : data.bases)
        if (b.hasGrid)
            ext.add(b.x, b.y);
    for (const SketchStation& s : data.stations) {
        ext.add(s.x, s.y);
        if (s.backsightKnown)
            ext.add(s.bx, s.by);
    }

    // Codes in name order, each with its colour.
    QMap<QString, QString> colours;
    for (const SketchPoint& p : data.points)
        if (p.hasGrid && !p.code.trimmed().isEmpty())
            colours.insert(p.code.trimmed(), QString());
    int next = 0;
    for (auto it = colours.begin(); it != colours.end(); ++it)
        it.value() = QLatin1String(kPalette[next++ % kPaletteSize]);
    auto colourOf = [&](const QString& code) {
        const QString c = code.trimmed();
        return c.isEmpty() ? QString::fromLatin1(kNoCodeColour) : colours.value(c);
    };

    constexpr double margin = 40;
    constexpr double maxPlan = 720;
    constexpr double minWidth = 420;
    double spanX = ext.maxX - ext.minX, spanY = ext.maxY - ext.minY;
    // A span under a metre is widened about its centre to one metre, e.g. 0.4 m becomes min − 0.3
    // to max + 0.3, so the scale below never divides by zero or draws a single point at an
    // enormous scale.
    if (spanX < 1) {
        ext.minX -= (1 - spanX) / 2;
        ext.maxX += (1 - spanX) / 2;
        spanX = 1;
    }
    if (spanY < 1) {
        ext.minY -= (1 - spanY) / 2;
        ext.maxY += (1 - spanY) / 2;
        spanY = 1;
    }
    Mapping map;
    // The smaller ratio keeps both sides within 720 pixels: spans of 200 m east and 100 m north
    // give 3.6 px/m, a 720 × 360 plan, a width of 800 and a left edge of 40.
    map.scale = std::min(maxPlan / spanY, maxPlan / spanX);
    const double planW = spanY * map.scale, planH = spanX * map.scale;
    const double width = std::max(planW + 2 * margin, minWidth);
    map.left = (width - planW) / 2;
    map.top = margin + 10;   // room for the north arrow above the plan
    map.minY = ext.minY;
    map.maxX = ext.maxX;

    // Legend entries: the kinds present, then the codes.
    struct LegendItem {
        QString shape;   // drawn at the item's origin by the caller
        QString text;
    };
    bool kinds[3] = {false, false, false};
    for (const SketchPoint& p : data.points)
        if (p.hasGrid)
            kinds[static_cast<int>(p.kind)] = true;
    const double legendTop = map.top + planH + 44;
    const double itemWidth = 170, rowHeight = 16;
    // How many 170-pixel items fit in the width less 20 pixels each side; 800 pixels give 4, and
    // at least 1.
    const int perRow = std::max(1, static_cast<int>((width - 2 * 20) / itemWidth));
    std::vector<std::pair<int, QString>> kindItems;   // kind index or 3 base, 4 station
    const char* kindKeys[][2] = {{"msgSketchGnss", "Punkty GNSS"},
                                 {"msgSketchShots", "Pikiety tachimetryczne"},
                                 {"msgSketchComputed", "Punkty obliczone"},
                                 {"msgSketchBase", "Stacja bazowa"},
                                 {"msgSketchStation", "Stanowisko tachimetryczne"}};
    for (int k = 0; k < 3; ++k)
        if (kinds[k])
            kindItems.push_back({k, TranslateMsg(QLatin1String(kindKeys[k][0]), QString::fromUtf8(kindKeys[k][1]))});
    if (std::any_of(data.bases.begin(), data.bases.end(), [](const SketchBase& b) { return b.hasGrid; }))
        kindItems.push_back({3, TranslateMsg(QLatin1String(kindKeys[3][0]), QString::fromUtf8(kindKeys[3][1]))});
    if (!data.stations.empty())
        kindItems.push_back({4, TranslateMsg(QLatin1String(kindKeys[4][0]), QString::fromUtf8(kindKeys[4][1]))});
    // At most kMaxLegendCodes codes plus one "..." entry when there are more; e.g. 3 kinds and 13
    // codes give 16 items, 4 rows at 4 per row.
    const int codeItems = std::min<int>(static_cast<int>(colours.size()), kMaxLegendCodes)
                          + (colours.size() > kMaxLegendCodes ? 1 : 0);
    const int items = static_cast<int>(kindItems.size()) + codeItems;
    const int rows = (items + perRow - 1) / perRow;
    const double height = legendTop + rows * rowHeight + 12;

    QStringList out;
    if (standalone)
        out << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" font-family=\"sans-serif\">")
               .arg(n1(width), n1(height));
    out << QStringLiteral("<title>") + XmlText(title) + QStringLiteral("</title>");
    out << QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>").arg(n1(width), n1(height));

    // With nothing placed only a notice is drawn; the size worked out above still sets the canvas.
    if (!ext.any) {
        out << label(margin, map.top, TranslateMsg(QStringLiteral("msgSketchEmpty"), QStringLiteral("Brak punktów do narysowania")), 12);
        out << QStringLiteral("</svg>");
        return out;
    }

    // Smaller labels once there are more than 150 points.
    const double fontSize = data.points.size() > 150 ? 7 : 9;

    // Vectors under everything else.
    for (const SketchVector& v : data.vectors) {
        // Vectors whose indexes fall outside bases or points, or whose ends have no grid position,
        // are skipped.
        if (v.base < 0 || v.base >= static_cast<int>(data.bases.size()) || v.point < 0
            || v.point >= static_cast<int>(data.points.size()))
            continue;
        const SketchBase& b = data.bases[static_cast<size_t>(v.base)];
        const SketchPoint& p = data.points[static_cast<size_t>(v.point)];
        if (!b.hasGrid || !p.hasGrid)
            continue;
        out << line(map.px(b.y), map.py(b.x), map.px(p.y), map.py(p.x), "#b8b8b8", 0.4);
    }
    for (const SketchStation& s : data.stations)
        if (s.backsightKnown)
            out << line(map.px(s.y), map.py(s.x), map.px(s.by), map.py(s.bx), kStationColour, 1.2, "8,3");

    for (const SketchPoint& p : data.points) {
        if (!p.hasGrid)
            continue;
        const double cx = map.px(p.y), cy = map.py(p.x);
        // Each point is a group whose title shows its name as a tooltip; the mark takes its code's
        // colour, or the no-code grey.
        out << QStringLiteral("<g class=\"pt %1\"><title>%2</title>").arg(kindClass(p.kind), XmlText(p.name))
                   + markShape(p.kind, cx, cy, colourOf(p.code)) + label(cx + 5, cy - 3, p.name, fontSize)
                   + QStringLiteral("</g>");
    }
    const QString basePaint = QStringLiteral(" fill=\"%1\" stroke=\"#000000\" stroke-width=\"1\"").arg(QLatin1String(kBaseColour));
    for (const SketchBase& b : data.bases) {
        if (!b.hasGrid)
            continue;
        const double cx = map.px(b.y), cy = map.py(b.x);
        out << QStringLiteral("<g class=\"base\"><title>%1</title>").arg(XmlText(b.name)) + triangle(cx, cy, 8, basePaint)
                   + label(cx + 10, cy + 4, b.name, fontSize + 2, true) + QStringLiteral("</g>");
    }
    const QString stationPaint =
        QStringLiteral(" fill=\"none\" stroke=\"%1\" stroke-width=\"1.5\"").arg(QLatin1String(kStationColour));
    for (const SketchStation& s : data.stations) {
        const double cx = map.px(s.y), cy = map.py(s.x);
        out << QStringLiteral("<g class=\"station\"><title>%1</title>").arg(XmlText(s.name))
                   + triangle(cx, cy, 9, stationPaint)
                   + QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"1.5\" fill=\"%3\"/>").arg(n1(cx), n1(cy), QLatin1String(kStationColour))
                   + label(cx + 10, cy + 4, s.name, fontSize + 2, true) + QStringLiteral("</g>");
    }

    // North arrow in the top right corner, above the plan.
    const double ax = width - 14, ay = 4;
    out << QStringLiteral("<g class=\"north\">") + line(ax, ay + 34, ax, ay + 8, "#000000", 1.5)
               + QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%4\" fill=\"#000000\"/>")
                     .arg(n1(ax), n1(ay + 2), n1(ax + 5), n1(ay + 14), n1(ax - 5))
               + QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\">N</text>")
                     .arg(n1(ax - 12), n1(ay + 12))
               + QStringLiteral("</g>");

    // Scale bar under the plan, about a quarter of its width.
    const double metres = niceLength(planW / map.scale / 4);
    const double barW = metres * map.scale;
    const double bx = map.left, by = map.top + planH + 18;
    // The bar is drawn in two halves, black then white, each half its length.
    out << QStringLiteral("<g class=\"scale\">")
               + QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"5\" fill=\"#000000\"/>").arg(n1(bx), n1(by), n1(barW / 2))
               + QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"5\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"0.8\"/>")
                     .arg(n1(bx + barW / 2), n1(by), n1(barW / 2))
               + label(bx - 3, by + 16, QStringLiteral("0"), 9) + label(bx + barW - 6, by + 16, lengthText(metres), 9)
               + QStringLiteral("</g>");

    // Legend.
    out << QStringLiteral("<g class=\"legend\">");
    int item = 0;
    auto itemOrigin = [&](int i, double& x, double& y) {
        // Items fill each row left to right from x = 20, then wrap to the next row, 16 pixels
        // lower.
        x = 20 + (i % perRow) * itemWidth;
        y = legendTop + (i / perRow) * rowHeight;
    };
    for (const auto& [kind, text] : kindItems) {
        double x = 0, y = 0;
        itemOrigin(item++, x, y);
        QString shape;
        if (kind < 3)
            shape = markShape(static_cast<SketchPoint::Kind>(kind), x + 5, y - 4, QString::fromLatin1(kNoCodeColour));
        else if (kind == 3)
            shape = triangle(x + 5, y - 3, 6, basePaint);
        else
            shape = triangle(x + 5, y - 3, 6, stationPaint);
        out << shape + label(x + 14, y, text, 9);
    }
    int shown = 0;
    // Codes come in the map's sorted order, the same order that assigned their colours.
    for (auto it = colours.cbegin(); it != colours.cend() && shown < kMaxLegendCodes; ++it, ++shown) {
        double x = 0, y = 0;
        itemOrigin(item++, x, y);
        out << QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"9\" height=\"9\" fill=\"%3\"/>").arg(n1(x + 1), n1(y - 8), it.value())
                   + label(x + 14, y, it.key(), 9);
    }
    if (colours.size() > kMaxLegendCodes) {
        double x = 0, y = 0;
        itemOrigin(item++, x, y);
        out << label(x + 14, y, QStringLiteral("..."), 9);
    }
    out << QStringLiteral("</g>");
    out << QStringLiteral("</svg>");
    return out;
}

} // namespace trelvio
