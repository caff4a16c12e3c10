#include "geodesy/projections.h"

#include "geodesy/poly1965.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace trelvio {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kDegree = kPi / 180.0L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

long double Square(long double v)
{
    return v * v;
}

struct SinCosValue {
    long double sin, cos;
};

// Sine and cosine with the argument first reduced by quarter turns. The extended library
// functions take a slow exact reduction path for every argument beyond pi/4; the arguments
// here stay within a few radians, where this reduction loses nothing at double precision.
SinCosValue SinCos(long double x)
{
    constexpr long double kQuarter = kPi / 2;
    const long double q = x / kQuarter;
    // An angle beyond any count of quarter turns (a hostile file's 1e300 degrees) or not a
    // number at all: the library functions take it as it is.
    if (!(std::fabs(q) < 1e18L))
        return {std::sin(x), std::cos(x)};
    const long long k = static_cast<long long>(q < 0 ? q - 0.5L : q + 0.5L);
    const long double r = x - static_cast<long double>(k) * kQuarter;
    const long double s = std::sin(r);
    const long double c = std::cos(r);
    switch (k & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

// Undoes the stereographic step: w = z - z^3/(12R^2) + z^5/(80R^4) - z^7/(448R^6), z = X + iY,
// truncated as the national formulas publish it (northing to third order, easting with the
// fifth-order terms and one seventh-order term). Kept term for term so results match them.
GridPoint StereographicToMercator(const SystemParameters& s, long double X, long double Y)
{
    const long double R2 = Square(s.StereoRadius);
    const long double R4 = R2 * R2;
    const long double R6 = R4 * R2;
    const long double X2 = X * X;
    const long double Y2 = Y * Y;
    GridPoint p;
    p.x = s.StereoOriginX + X - X2 * X / (12 * R2) + X * Y2 / (4 * R2);
    p.y = Y - X2 * Y / (4 * R2) + Y2 * Y / (12 * R2) + X2 * X2 * Y / (16 * R4)
          - X2 * Y2 * Y / (8 * R4) + Y2 * Y2 * Y / (80 * R4) - X2 * X2 * X2 * Y / (64 * R6);
    return p;
}

// The stereographic step is w = 2R tan(z / 2R) of the transverse Mercator image z. Its domain
// is the hemisphere around the centre, |w| < 2R, where the inverse series converges; a point
// beyond it has no result (the series would fold it back inside).
bool InStereographicDomain(const SystemParameters& s, long double X, long double Y)
{
    return X * X + Y * Y < 4 * Square(s.StereoRadius);
}

// Stereographic projection of the sphere of radius R, read from its transverse Mercator image.
GridPoint MercatorToStereographic(const SystemParameters& s, long double X, long double Y)
{
    const long double R = s.StereoRadius;
    const long double u = (X - s.StereoOriginX) / R;
    const long double v = Y / R;
    const long double D = std::cos(u) + std::cosh(v);
    const GridPoint w{2 * R * std::sin(u) / D, 2 * R * std::sinh(v) / D};
    if (!InStereographicDomain(s, w.x, w.y))
        return {kNaN, kNaN};
    return w;
}

// sin(2j a), cos(2j a), sinh(2j b), cosh(2j b) for j = 1..4: the Krüger series terms. Built from
// one sine/cosine pair and one exponential by angle addition and powers, which agrees with the
// direct functions far below double precision and costs a fraction of sixteen library calls.
struct SeriesTerms {
    std::array<long double, 4> sin, cos, sinh, cosh;
};

SeriesTerms KruegerTerms(long double a, long double b)
{
    SeriesTerms t{};
    const SinCosValue twice = SinCos(2 * a);
    const long double s1 = twice.sin;
    const long double c1 = twice.cos;
    const long double e1 = std::exp(2 * b);
    long double s = s1, c = c1, e = e1;
    for (int j = 0; j < 4; ++j) {
        t.sin[j] = s;
        t.cos[j] = c;
        t.sinh[j] = (e - 1 / e) / 2;
        t.cosh[j] = (e + 1 / e) / 2;
        const long double next = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = next;
        e *= e1;
    }
    return t;
}

[[noreturn]] void ThrowOutsideDomain(const char* slot, const QString& name)
{
    throw ProjectionDomainError(std::string("the point is outside the domain of the ") + slot
                                + " system \"" + name.toStdString() + "\"");
}

int Zone1965FromName(const QString& name)
{
    const QChar c = name.size() >= 6 ? name.at(5) : QChar();
    if (c < QLatin1Char('1') || c > QLatin1Char('5'))
        throw std::invalid_argument("no 1965 zone number in the system name \""
                                    + name.toStdString() + "\"");
    return c.unicode() - '0';
}

} // namespace

GeoPoint GridToGeographic(const SystemParameters& s, GridPoint grid)
{
    long double X = (grid.x - s.FalseNorthing) / s.ScaleFactor;
    long double Y = (grid.y - s.FalseEasting) / s.ScaleFactor;
    if (s.Stereographic) {
        if (!InStereographicDomain(s, X, Y))
            return {kNaN, kNaN};
        const GridPoint m = StereographicToMercator(s, X, Y);
        X = m.x;
        Y = m.y;
    }
    const long double xi = X / s.RectifyingRadius;
    const long double eta = Y / s.RectifyingRadius;
    const SeriesTerms t = KruegerTerms(xi, eta);
    long double xi1 = xi;
    long double eta1 = eta;
    for (int j = 0; j < 4; ++j) {
        xi1 += s.NegBeta[j] * t.sin[j] * t.cosh[j];
        eta1 += s.NegBeta[j] * t.cos[j] * t.sinh[j];
    }
    // g = gd(eta1) = 2 atan(exp(eta1)) - pi/2, whose sine is tanh(eta1) and cosine sech(eta1).
    const long double E = std::exp(eta1);
    const SinCosValue sg{(E - 1 / E) / (E + 1 / E), 2 / (E + 1 / E)};
    const SinCosValue sx = SinCos(xi1);
    const long double chi = std::asin(sg.cos * sx.sin);  // conformal latitude
    const SeriesTerms c = KruegerTerms(chi, 0);
    long double phi = chi;
    for (int j = 0; j < 4; ++j)
        phi += s.Delta[j] * c.sin[j];
    // Delta lambda = atan(tan g / cos xi1): the image of the hemisphere around the central
    // meridian has cos xi1 > 0; beyond it the one-argument arc tangent would fold the point
    // back into that hemisphere, so it has no result.
    if (!(sx.cos > 0))
        return {kNaN, kNaN};
    const long double dLambda = std::atan2(sg.sin, sg.cos * sx.cos);
    return {phi * 180 / kPi, dLambda * 180 / kPi + s.CentralMeridian};
}

GridPoint GeographicToGrid(const SystemParameters& s, GeoPoint geo)
{
    const long double phi = geo.latitude * kDegree;
    long double dLambda = geo.longitude * kDegree - s.CentralMeridian * kDegree;
    if (std::fabs(dLambda) > kPi)
        dLambda = std::remainder(dLambda, 2 * kPi);
    // The transverse Mercator covers the hemisphere around its central meridian; beyond it the
    // formulas fold the point back (a latitude past the pole likewise).
    if (!(std::fabs(phi) <= kPi / 2 && std::fabs(dLambda) < kPi / 2))
        return {kNaN, kNaN};
    const long double e = s.Eccentricity;
    const SinCosValue sp = SinCos(phi);
    const long double es = e * sp.sin;
    // Conformal latitude chi through T = tan(chi/2 + pi/4) = tan(phi/2 + pi/4) ((1-es)/(1+es))^(e/2),
    // with tan(phi/2 + pi/4) = (1 + sin phi) / cos phi; then sin chi = (T^2-1)/(T^2+1) and
    // cos chi = 2T/(T^2+1), with no further trigonometric call.
    // At a pole T is 0 or infinite, and chi is the pole itself.
    SinCosValue sc{phi > 0 ? 1.0L : -1.0L, 0};
    if (sp.cos > 0) {
        const long double T =
            (1 + sp.sin) / sp.cos * std::exp(e / 2 * std::log((1 - es) / (1 + es)));
        sc = {(T * T - 1) / (T * T + 1), 2 * T / (T * T + 1)};
    }
    const SinCosValue sl = SinCos(dLambda);
    const long double cosChiSinL = sc.cos * sl.sin;
    const long double xi1 = std::atan2(sc.sin, sc.cos * sl.cos);
    const long double eta1 = std::log((1 + cosChiSinL) / (1 - cosChiSinL)) / 2;
    const SeriesTerms t = KruegerTerms(xi1, eta1);
    long double xi = xi1;
    long double eta = eta1;
    for (int j = 0; j < 4; ++j) {
        xi += s.Alpha[j] * t.sin[j] * t.cosh[j];
        eta += s.Alpha[j] * t.cos[j] * t.sinh[j];
    }
    GridPoint p{s.RectifyingRadius * xi, s.RectifyingRadius * eta};
    if (s.Stereographic)
        p = MercatorToStereographic(s, p.x, p.y);
    return {p.x * s.ScaleFactor + s.FalseNorthing, p.y * s.ScaleFactor + s.FalseEasting};
}

CartesianPoint GeodeticToCartesian(const SystemParameters& s, GeodeticPoint point)
{
    const long double phi = point.latitude * kDegree;
    const long double lambda = point.longitude * kDegree;
    const long double e2 = Square(s.Eccentricity);
    // Latitudes above 45 degrees (all of Poland) would take the library's slow reduction; an
    // angle of many turns (only a hostile file's) keeps the library's exact one.
    const auto sinCos = [](long double x) {
        return std::fabs(x) <= 8 * kPi ? SinCos(x) : SinCosValue{std::sin(x), std::cos(x)};
    };
    const SinCosValue p = sinCos(phi), l = sinCos(lambda);
    const long double N = s.SemiMajorAxis / std::sqrt(1 - e2 * Square(p.sin));
    return {(N + point.height) * p.cos * l.cos, (N + point.height) * p.cos * l.sin,
            (N * (1 - e2) + point.height) * p.sin};
}

GeodeticPoint CartesianToGeodetic(const SystemParameters& s, CartesianPoint point)
{
    // A bound on the iteration keeps non-finite or polar-axis input from looping for ever;
    // ordinary points converge in a handful of steps.
    constexpr int kMaxIterations = 100;
    const long double a = s.SemiMajorAxis;
    const long double e2 = Square(s.Eccentricity);
    const auto radius = [&](long double phi) {
        return static_cast<double>(a / std::sqrt(1 - e2 * Square(std::sin(phi))));
    };
    const double p = static_cast<double>(std::sqrt(Square(point.X) + Square(point.Y)));
    long double phi = std::atan2(point.Z, static_cast<long double>(p));
    double N = radius(phi);
    long double h = p / std::cos(phi) - N;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double previousPhi = static_cast<double>(phi);
        const double previousH = static_cast<double>(h);
        N = radius(phi);
        phi = std::atan2(point.Z + e2 * N * std::sin(phi), static_cast<long double>(p));
        h = p / std::cos(phi) - N;
        if (std::fabs(phi - previousPhi) < 1e-8L && std::fabs(h - previousH) < 1e-4L)
            break;
    }
    return {phi * 180 / kPi, std::atan2(point.Y, point.X) * 180 / kPi, h};
}

namespace {

// Row r of M times v, accumulated in the published order of the terms.
long double Row(const Matrix3& m, int r, long double x, long double y, long double z)
{
    return m[r][0] * x + m[r][1] * y + m[r][2] * z;
}

CartesianPoint Apply(const CentredSimilarity& s, CartesianPoint p)
{
    const long double dX = p.X - s.Centre.X;
    const long double dY = p.Y - s.Centre.Y;
    const long double dZ = p.Z - s.Centre.Z;
    return {p.X + s.Translation.X + Row(s.Matrix, 0, dX, dY, dZ),
            p.Y + s.Translation.Y + Row(s.Matrix, 1, dX, dY, dZ),
            p.Z + s.Translation.Z + Row(s.Matrix, 2, dX, dY, dZ)};
}

} // namespace

CartesianPoint ShiftEtrf89ToEtrf2000(CartesianPoint p)
{
    return Apply(kEtrf89ToEtrf2000, p);
}

CartesianPoint ShiftEtrf2000ToEtrf89(CartesianPoint p)
{
    return Apply(kEtrf2000ToEtrf89, p);
}

CartesianPoint Shift1942ToEtrf2000(CartesianPoint p)
{
    const OrderedHelmert& h = k1942ToEtrf2000;
    const long double X1 = p.X + h.Translation.X;
    const long double Y1 = p.Y + h.Translation.Y;
    const long double Z1 = p.Z + h.Translation.Z;
    return {X1 + Row(h.Matrix, 0, X1, Y1, Z1), Y1 + Row(h.Matrix, 1, X1, Y1, Z1),
            Z1 + Row(h.Matrix, 2, X1, Y1, Z1)};
}

CartesianPoint ShiftEtrf2000To1942(CartesianPoint p)
{
    const OrderedHelmert& h = kEtrf2000To1942;
    return {p.X + Row(h.Matrix, 0, p.X, p.Y, p.Z) + h.Translation.X,
            p.Y + Row(h.Matrix, 1, p.X, p.Y, p.Z) + h.Translation.Y,
            p.Z + Row(h.Matrix, 2, p.X, p.Y, p.Z) + h.Translation.Z};
}

CartesianPoint ShiftDatum(CartesianPoint p, std::int32_t fromKind, std::int32_t toKind)
{
    if (fromKind == toKind)
        return p;
    // Every path goes through ETRF2000.
    if (fromKind == DatumEtrf89)
        p = ShiftEtrf89ToEtrf2000(p);
    else if (fromKind == Datum1942)
        p = Shift1942ToEtrf2000(p);
    if (toKind == DatumEtrf89)
        p = ShiftEtrf2000ToEtrf89(p);
    else if (toKind == Datum1942)
        p = ShiftEtrf2000To1942(p);
    return p;
}

bool GridToGeographic(double x, double y, double& latitude, double& longitude)
{
    const GeoPoint g = GridToGeographic(Geodesy().Source.Parameters, GridPoint{x, y});
    latitude = static_cast<double>(g.latitude);
    longitude = static_cast<double>(g.longitude);
    return std::isfinite(latitude) && std::isfinite(longitude);
}

bool GeographicToGrid(double latitude, double longitude, double& x, double& y)
{
    const GridPoint p = GeographicToGrid(Geodesy().Target.Parameters, GeoPoint{latitude, longitude});
    x = static_cast<double>(p.x);
    y = static_cast<double>(p.y);
    return std::isfinite(x) && std::isfinite(y);
}

void GeodeticToCartesian(double latitude, double longitude, double h, double& X, double& Y,
                         double& Z)
{
    const CartesianPoint c =
        GeodeticToCartesian(Geodesy().Source.Parameters, GeodeticPoint{latitude, longitude, h});
    X = static_cast<double>(c.X);
    Y = static_cast<double>(c.Y);
    Z = static_cast<double>(c.Z);
}

void CartesianToGeodetic(double X, double Y, double Z, double& latitude, double& longitude,
                         double& h)
{
    const GeodeticPoint g =
        CartesianToGeodetic(Geodesy().Target.Parameters, CartesianPoint{X, Y, Z});
    latitude = static_cast<double>(g.latitude);
    longitude = static_cast<double>(g.longitude);
    h = static_cast<double>(g.height);
}

bool TransformCoordinates(double& x, double& y)
{
    GeodesyState& state = Geodesy();
    const CoordinateSystemSlot& source = state.Source;
    const CoordinateSystemSlot& target = state.Target;
    GridPoint grid{x, y};
    if (source.Apply1965Correction || target.Apply1965Correction)
        Warn1965TableOnce();
    if (source.Apply1965Correction)
        grid = Apply1965Polynomial(grid, Zone1965FromName(source.SystemName), 2);
    GeoPoint geo = GridToGeographic(source.Parameters, grid);
    if (!std::isfinite(geo.latitude) || !std::isfinite(geo.longitude))
        ThrowOutsideDomain("source", source.SystemName);
    const std::int32_t fromKind = source.Parameters.DatumKind;
    const std::int32_t toKind = target.Parameters.DatumKind;
    if (fromKind != toKind) {
        const CartesianPoint c = ShiftDatum(
            GeodeticToCartesian(source.Parameters, GeodeticPoint{geo.latitude, geo.longitude, 0}),
            fromKind, toKind);
        const GeodeticPoint g = CartesianToGeodetic(target.Parameters, c);
        geo = {g.latitude, g.longitude};
    }
    state.LastLatitude = static_cast<double>(geo.latitude);
    state.LastLongitude = static_cast<double>(geo.longitude);
    grid = GeographicToGrid(target.Parameters, geo);
    if (target.Apply1965Correction)
        grid = Apply1965Polynomial(grid, Zone1965FromName(target.SystemName), 1);
    x = static_cast<double>(grid.x);
    y = static_cast<double>(grid.y);
    if (!std::isfinite(x) || !std::isfinite(y))
        ThrowOutsideDomain("target", target.SystemName);
    return true;
}

} // namespace trelvio
