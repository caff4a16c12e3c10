#pragma once
// Grid <-> geographic <-> geocentric conversions and the datum shifts between the national
// datum families. The projection is transverse Mercator computed with the fourth-order Krüger
// series; stereographic systems add a second step on the Gaussian sphere of their centre.
//
// The pure functions take a parameter set; the slot functions read the process-wide source or
// target slot (Geodesy()) as their direction names.

#include "geodesy/coordinate_systems.h"

#include <array>
#include <stdexcept>

namespace trelvio {

struct GridPoint {
    long double x = 0;  // northing
    long double y = 0;  // easting
};

struct GeoPoint {
    long double latitude = 0;   // degrees
    long double longitude = 0;  // degrees
};

struct CartesianPoint {
    long double X = 0;
    long double Y = 0;
    long double Z = 0;
};

struct GeodeticPoint {
    long double latitude = 0;
    long double longitude = 0;
    long double height = 0;
};

// Pure forms. The transverse Mercator covers the hemisphere around its central meridian
// (|longitude - central meridian| < 90 degrees, latitudes to the poles), a stereographic system
// the hemisphere around its centre; a point outside, or input that is not finite, gives NaN
// coordinates rather than a point folded back into the domain.
GeoPoint GridToGeographic(const SystemParameters& system, GridPoint grid);
GridPoint GeographicToGrid(const SystemParameters& system, GeoPoint geo);
CartesianPoint GeodeticToCartesian(const SystemParameters& system, GeodeticPoint point);
// Iterates to 1e-8 rad in latitude and 1e-4 m in height.
GeodeticPoint CartesianToGeodetic(const SystemParameters& system, CartesianPoint point);

// Datum-shift parameter sets, geocentric metres. Each direction is published as its own set
// (the matrices of the two directions are not exact negatives of each other), and each is
// applied exactly in its published form, so the values below are kept digit for digit.
using Matrix3 = std::array<std::array<long double, 3>, 3>;

// X' = X + Translation + Matrix (X - Centre): a similarity about the centroid C of the Polish
// network. Source: the national PL-ETRF89 <-> PL-ETRF2000 transformation for Poland (GUGiK),
// one set per direction with its own centroid; translations of 3 to 5 cm, scale -0.05102 ppm,
// rotations of 0.0015" to 0.0127". EPSG has no counterpart: it takes ETRF2000-PL and ETRS89 as
// one frame (EPSG:9703 is a null transformation).
struct CentredSimilarity {
    CartesianPoint Centre;
    CartesianPoint Translation;
    Matrix3 Matrix;
};

inline constexpr CentredSimilarity kEtrf89ToEtrf2000{
    {3696570.6591L, 1297521.5905L, 5011111.1273L},
    {-0.0322L, -0.0347L, -0.0507L},
    {{{-5.102e-8L, -7.46e-9L, 4.804e-8L},
      {7.46e-9L, -5.102e-8L, 6.152e-8L},
      {-4.804e-8L, -6.152e-8L, -5.102e-8L}}}};

inline constexpr CentredSimilarity kEtrf2000ToEtrf89{
    {3696570.6268L, 1297521.5559L, 5011111.0767L},
    {0.0322L, 0.0347L, 0.0507L},
    {{{5.102e-8L, 7.46e-9L, -4.804e-8L},
      {-7.46e-9L, 5.102e-8L, -6.152e-8L},
      {4.804e-8L, 6.152e-8L, 5.102e-8L}}}};

// The 1942 (Krasowski) <-> ETRF seven-parameter set of GUGiK for Poland: translations
// 33.4297, -146.5746, -76.2865 m, rotations -0.35867", -0.05283", 0.84354" (position vector),
// scale -0.84078 ppm, written out as the rotation-and-scale matrix. EPSG:1644 ("Pulkovo
// 1942(58) to ETRS89 (1)") is the same set rounded to 0.1 m, 0.001" and 0.01 ppm. Towards
// ETRF the translation comes first: X' = X1 + Matrix X1 with X1 = X + Translation; back
// from ETRF it comes last: X' = X + Matrix X + Translation. The program applies the set
// between 1942 and ETRF2000, which differs from ETRF89 by centimetres.
struct OrderedHelmert {
    CartesianPoint Translation;
    Matrix3 Matrix;
};

inline constexpr OrderedHelmert k1942ToEtrf2000{
    {33.4297L, -146.5746L, -76.2865L},
    {{{-8.4078048e-7L, -4.08959962e-6L, -2.5614575e-7L},
      {4.08960007e-6L, -8.4078196e-7L, 1.73888389e-6L},
      {2.5613864e-7L, -1.73888494e-6L, -8.4077363e-7L}}}};

inline constexpr OrderedHelmert kEtrf2000To1942{
    {-33.4297L, 146.5746L, 76.2865L},
    {{{8.407644e-7L, 4.08960694e-6L, 2.5613907e-7L},
      {-4.0896065e-6L, 8.4076292e-7L, -1.73888787e-6L},
      {-2.5614618e-7L, 1.73888682e-6L, 8.4077125e-7L}}}};

// Similarity transformations between the datum families, geocentric metres.
CartesianPoint ShiftEtrf89ToEtrf2000(CartesianPoint p);
CartesianPoint ShiftEtrf2000ToEtrf89(CartesianPoint p);
CartesianPoint Shift1942ToEtrf2000(CartesianPoint p);
CartesianPoint ShiftEtrf2000To1942(CartesianPoint p);
// The shift path from one datum kind to another (nothing when they are equal).
CartesianPoint ShiftDatum(CartesianPoint p, std::int32_t fromKind, std::int32_t toKind);

// Slot forms: source grid -> source ellipsoid, target ellipsoid -> target grid,
// geodetic on the source ellipsoid -> cartesian, cartesian -> geodetic on the target ellipsoid.
// The two projections return false (and NaN) for a point outside the projection's domain.
bool GridToGeographic(double x, double y, double& latitude, double& longitude);
bool GeographicToGrid(double latitude, double longitude, double& x, double& y);
void GeodeticToCartesian(double latitude, double longitude, double h, double& X, double& Y,
                         double& Z);
void CartesianToGeodetic(double X, double Y, double Z, double& latitude, double& longitude,
                         double& h);

// A point with no finite result in a conversion: outside the projection's domain, or not a
// number to begin with.
class ProjectionDomainError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Source grid to target grid, with the datum shift and, where a slot asks for it, the 1965
// correction. Leaves the target-datum latitude and longitude in Geodesy().LastLatitude and
// LastLongitude. Returns true; throws ProjectionDomainError when the point has no finite
// result in the source or the target system, and std::invalid_argument when a slot asks for
// the 1965 correction but its name carries no zone digit 1..5 in the sixth character.
bool TransformCoordinates(double& x, double& y);

} // namespace trelvio
