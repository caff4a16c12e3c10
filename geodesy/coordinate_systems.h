#pragma once
// The coordinate systems the program knows: their parameter sets, the two process-wide system
// slots (source and target) and the coordinate-system catalogue "proj.txt".
//
// Units everywhere in geodesy/: grid x = northing, y = easting, metres, always in the order
// (x, y); latitude and longitude in decimal degrees, north and east positive. Parameters and
// arithmetic are extended precision (long double); values handed to other modules are doubles.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace trelvio {

// Datum families. WGS 84 is treated as the same frame as ETRF2000.
enum DatumKindValue : std::int32_t {
    DatumEtrf89 = 0,
    DatumEtrf2000 = 1,
    Datum1942 = 2   // Krasowski ellipsoid
};

struct SystemParameters {
    std::int32_t DatumKind = DatumEtrf2000;
    bool Stereographic = false;       // second, stereographic step (1965 zones 1-4, GUGiK-80)
    long double CentralMeridian = 0;  // degrees
    long double ScaleFactor = 1;      // on the central meridian, or at the stereographic centre
    long double FalseNorthing = 0;
    long double FalseEasting = 0;
    long double StereoRadius = 0;     // sphere radius R of the stereographic step
    long double StereoOriginX = 0;    // northing of the stereographic centre in the first step
    long double SemiMajorAxis = 0;
    long double Eccentricity = 0;
    long double RectifyingRadius = 0;  // A
    std::array<long double, 4> Alpha{};    // Krüger forward series
    std::array<long double, 4> NegBeta{};  // Krüger inverse series, negated
    std::array<long double, 4> Delta{};    // conformal to geodetic latitude
};

// Ellipsoid constants with their fourth-order Krüger series coefficients in the third
// flattening, rounded to 13 significant digits (e and A further) as the national formulas
// publish them. Kept exactly as published so results match the reference implementations.
struct EllipsoidSeries {
    long double SemiMajorAxis;
    long double Eccentricity;
    long double RectifyingRadius;
    std::array<long double, 4> Alpha;
    std::array<long double, 4> NegBeta;
    std::array<long double, 4> Delta;
};

// GRS80: a = 6378137, 1/f = 298.257222101.
inline constexpr EllipsoidSeries kGrs80Series{
    6378137.0L,
    0.0818191910428L,
    6367449.14577L,
    {8.377318247344e-4L, 7.608527788826e-7L, 1.197638019173e-9L, 2.44337624251e-12L},
    {-8.377321681641e-4L, -5.905869626083e-8L, -1.673488904988e-10L, -2.167737805597e-13L},
    {3.356551485597e-3L, 6.571873148459e-6L, 1.764656426454e-8L, 5.40048218776e-11L}};

// Krasowski 1940: a = 6378245, 1/f = 298.3.
inline constexpr EllipsoidSeries kKrasowskiSeries{
    6378245.0L,
    0.0818133340169L,
    6367558.49687L,
    {8.376117571403e-4L, 7.606346141534e-7L, 1.197122824063e-9L, 2.441972616146e-12L},
    {-8.376121004223e-4L, -5.904168570212e-8L, -1.672768339465e-10L, -2.16649252299e-13L},
    {3.356069601754e-3L, 6.569986331658e-6L, 1.763896519657e-8L, 5.39737981693e-11L}};

// Sets the projection of the named system and then the ellipsoid of its datum kind. On an
// unknown name returns false: FalseNorthing is 0, the ellipsoid follows DatumKind and every
// other projection field keeps its previous value, so such parameters must not be used.
bool FillSystemParameters(const QString& name, SystemParameters& params);

struct CoordinateSystemSlot {
    SystemParameters Parameters;
    QString SystemName;               // exactly as selected, suffixes included
    bool Apply1965Correction = false;
};

struct Poly1965Table;

// Process-wide state of the coordinate module. Window thread only; no locking.
struct GeodesyState {
    CoordinateSystemSlot Source;   // read by conversions that start from grid or source ellipsoid
    CoordinateSystemSlot Target;   // read by conversions that end in grid or on target ellipsoid
    QString ProjectionFolder;      // catalogue folder, empty until found
    double LastLatitude = 0;       // left by the last TransformCoordinates, target datum
    double LastLongitude = 0;
    // 1965 coefficient table, read once from the catalogue folder on first use.
    std::shared_ptr<const Poly1965Table> Poly1965;
    QString Poly1965Warning;       // why the built-in coefficients are used, when they are
    bool Poly1965Warned = false;   // the incomplete-table warning was given
};

// The state conversions read and write: the one a GeodesyScope installed on this thread, else
// the process-wide one (the transform command and tests use that).
GeodesyState& Geodesy();
// Back to the start-up state (tests).
void ResetGeodesy();

// Makes Geodesy() on this thread the given state for the scope's life, so a report's or an
// export's system selections stay its own. The catalogue folder and the 1965 table found by
// the process-wide state are shared with it.
class GeodesyScope {
public:
    explicit GeodesyScope(GeodesyState& state);
    ~GeodesyScope();
    GeodesyScope(const GeodesyScope&) = delete;
    GeodesyScope& operator=(const GeodesyScope&) = delete;

private:
    GeodesyState* previous_;
};

bool SelectSourceSystem(const QString& name, bool apply1965Correction);
bool SelectTargetSystem(const QString& name, bool apply1965Correction);

// Catalogue file name inside the catalogue folder.
inline constexpr char kCatalogueFileName[] = "proj.txt";

// Raised when the catalogue folder is known but its "proj.txt" can't be read.
class CatalogueFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds the catalogue folder once and caches it; tells the user when there is none.
bool LocateProjectionFolder();
// First catalogue system whose open extent holds the point, or empty.
QString RecognizeCoordinateSystem(double x, double y);
// EPSG code of a catalogue system, or empty.
QString GetCoordinateSystemCode(const QString& name);

} // namespace trelvio
