#pragma once
// Grid <-> geographic <-> geocentric conversions and the datum shifts between the national
// datum families. The projection is transverse Mercator computed with the fourth-order Krüger
// series; stereographic systems add a second step on the Gaussian sphere of their centre.
//
// The pure functions take a parameter set; the slot functions read the process-wide source or
// target slot (Geodesy()) as their direction names.

#include "geodesy/coordinate_systems.h"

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
