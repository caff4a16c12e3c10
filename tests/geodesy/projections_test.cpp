// Projection, geodetic and datum conversions. Reference values come from PROJ's cs2cs (the
// command is given with each table); the rest are properties that hold whatever the values.

#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <map>
#include <vector>

using namespace trelvio;

namespace {

// 1e-5 m, and its equivalent in degrees (1e-10 degree is 11 micrometres of latitude): the
// 1992, 2000 and UTM projections agree with cs2cs to about 1.3e-6 m and 2e-11 degree.
constexpr double kGridTolerance = 1e-5;      // metres
constexpr double kDegreeTolerance = 1e-10;   // degrees

SystemParameters System(const QString& name)
{
    SystemParameters p;
    EXPECT_TRUE(FillSystemParameters(name, p)) << name.toStdString();
    return p;
}

const std::map<int, QString>& SystemsByEpsg()
{
    static const std::map<int, QString> systems{
        {2180, "1992"}, {2176, "2000/5"}, {2177, "2000/6"}, {2178, "2000/7"}, {2179, "2000/8"},
        {32633, "WGS 84 / UTM zone 33N"}, {32634, "WGS 84 / UTM zone 34N"},
        {32635, "WGS 84 / UTM zone 35N"}};
    return systems;
}

// The rows of a reference table in tests/data/geodesy, split at blanks; comments left out.
std::vector<QStringList> TableRows(const QString& name)
{
    std::vector<QStringList> rows;
    QFile file(QStringLiteral(TRELVIO_TEST_DATA "/geodesy/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.push_back(line.split(' ', Qt::SkipEmptyParts));
    }
    return rows;
}

class GeodesyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGeodesy(); }
    void TearDown() override { ResetGeodesy(); }
};

} // namespace

// tests/data/geodesy/proj_reference.txt: cs2cs over a 0.5 degree grid covering Poland, both
// directions, for 1992, the four 2000 zones and UTM 33N..35N.
TEST(ProjReference, AgreesWithCs2csBothWays)
{
    std::map<int, int> checked;
    double worstGrid = 0;
    double worstDegrees = 0;
    for (const QStringList& f : TableRows("proj_reference.txt")) {
        const QString line = f.join(' ');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        const int epsg = f[1].toInt();
        ASSERT_TRUE(SystemsByEpsg().count(epsg)) << line.toStdString();
        const SystemParameters system = System(SystemsByEpsg().at(epsg));
        const GeoPoint geo{f[2].toDouble(), f[3].toDouble()};
        const GridPoint grid{f[4].toDouble(), f[5].toDouble()};
        if (f[0] == "fwd") {
            const GridPoint p = GeographicToGrid(system, geo);
            EXPECT_NEAR(double(p.x), double(grid.x), kGridTolerance) << line.toStdString();
            EXPECT_NEAR(double(p.y), double(grid.y), kGridTolerance) << line.toStdString();
            worstGrid = std::max({worstGrid, std::fabs(double(p.x - grid.x)),
                                  std::fabs(double(p.y - grid.y))});
        } else {
            ASSERT_EQ(f[0], "inv");
            const GeoPoint g = GridToGeographic(system, grid);
            EXPECT_NEAR(double(g.latitude), double(geo.latitude), kDegreeTolerance)
                << line.toStdString();
            EXPECT_NEAR(double(g.longitude), double(geo.longitude), kDegreeTolerance)
                << line.toStdString();
            worstDegrees = std::max({worstDegrees, std::fabs(double(g.latitude - geo.latitude)),
                                     std::fabs(double(g.longitude - geo.longitude))});
        }
        ++checked[epsg];
    }
    // Every system of the table was exercised, with a real grid of points.
    EXPECT_EQ(checked.size(), SystemsByEpsg().size());
    for (const auto& [epsg, count] : checked)
        EXPECT_GE(count, 40) << epsg;
    RecordProperty("worst_grid_m", QString::number(worstGrid, 'g', 3).toStdString());
    RecordProperty("worst_degrees", QString::number(worstDegrees, 'g', 3).toStdString());
}

// tests/data/geodesy/krasowski_reference.txt: the Krasowski systems against cs2cs and cct (see
// make_krasowski_reference.sh), errors in metres on the ground (inverse rows: the latitude and
// longitude error times the radii of curvature). Tolerances, with the worst case measured on
// the table:
//  - 1942 zones and "1965/5", both ways: the same transverse Mercator as EPSG's; 1e-5 m
//    (worst 5.0e-6 m).
//  - stereographic systems forward ("fwd"): the program's own definition replayed in a PROJ
//    pipeline; 1e-5 m (worst 5.1e-6 m).
//  - stereographic systems inverse ("inv"): the program keeps the published truncated series
//    (northing to the third order), a few millimetres 200 km from the centre; 5 mm (worst
//    3.5 mm).
//  - stereographic systems against EPSG's double stereographic ("epsg"): the two definitions
//    differ by design; 6 mm (worst 5.0 mm).
TEST(ProjReference, KrasowskiSystemsAgreeWithCs2cs)
{
    std::map<QString, double> worst;  // by kind and family
    std::map<QString, int> checked;
    constexpr long double kRadius = 6378245.0L * M_PI / 180;  // metres per degree, near enough
    for (const QStringList& f : TableRows("krasowski_reference.txt")) {
        const QString line = f.join(' ');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        const SystemParameters system = System(f[1]);
        const GeoPoint geo{f[2].toDouble(), f[3].toDouble()};
        const GridPoint grid{f[4].toDouble(), f[5].toDouble()};
        double error = 0;
        if (f[0] == "inv") {
            const GeoPoint g = GridToGeographic(system, grid);
            error = double(std::hypot((g.latitude - geo.latitude) * kRadius,
                                      (g.longitude - geo.longitude) * kRadius
                                          * std::cos(geo.latitude * M_PI / 180)));
        } else {
            ASSERT_TRUE(f[0] == "fwd" || f[0] == "epsg") << line.toStdString();
            const GridPoint p = GeographicToGrid(system, geo);
            error = double(std::hypot(p.x - grid.x, p.y - grid.y));
        }
        const bool stereo = system.Stereographic;
        const double tolerance = !stereo || f[0] == "fwd" ? 1e-5 : f[0] == "inv" ? 5e-3 : 6e-3;
        EXPECT_LT(error, tolerance) << line.toStdString();
        const QString family = f[0] + (stereo ? " stereographic" : " transverse Mercator");
        worst[family] = std::max(worst[family], error);
        ++checked[f[1]];
    }
    EXPECT_EQ(checked.size(), 12u);
    for (const auto& [name, count] : checked)
        EXPECT_GE(count, 50) << name.toStdString();
    for (const auto& [family, error] : worst)
        RecordProperty(family.toStdString(), QString::number(error, 'g', 2).toStdString());
}

// Grid -> geographic -> grid in every system, near the middle of its area and ~100 km off it.
TEST(Projection, RoundTripsInEverySystem)
{
    struct Case {
        const char* system;
        double x, y;
    };
    const Case cases[] = {
        {"1992", 500000, 500000},          {"1992", 700000, 800000},
        {"2000/5", 5800000, 5500000},      {"2000/6", 5950000, 6580000},
        {"2000/7", 5500000, 7420000},      {"2000/8", 5700000, 8600000},
        {"WGS 84 / UTM zone 34N", 5800000, 400000},
        {"WGS 84 / UTM zone 33S", 5800000, 700000},
        {"1965/5", 1000000, 300000},       {"1942/15", 5900000, 5600000},
        {"1942/21(6)", 5600000, 4400000},  {"1965/1", 5467000, 4637000},
        {"1965/1", 5517000, 4687000},      {"1965/2", 5750000, 4650000},
        {"1965/3", 6050000, 3450000},      {"1965/4", 5600000, 3750000},
        {"GUGiK-80", 550000, 450000},
    };
    for (const Case& c : cases) {
        const SystemParameters s = System(c.system);
        const GridPoint back = GeographicToGrid(s, GridToGeographic(s, GridPoint{c.x, c.y}));
        EXPECT_NEAR(double(back.x), c.x, 5e-4) << c.system;
        EXPECT_NEAR(double(back.y), c.y, 5e-4) << c.system;
    }
}

// The stereographic inverse keeps the published truncation: about 160 km from the centre the
// round trip keeps the easting but the third-order northing series is off by 3 to 4 mm.
TEST(Projection, StereographicTruncationShowsFarFromCentre)
{
    const SystemParameters s = System("1965/1");
    const GridPoint start{5467000.0L + 160000, 4637000.0L + 160000};
    const GridPoint back = GeographicToGrid(s, GridToGeographic(s, start));
    EXPECT_LT(std::fabs(double(back.y - start.y)), 1e-3);
    EXPECT_GT(std::fabs(double(back.x - start.x)), 2e-3);
    EXPECT_LT(std::fabs(double(back.x - start.x)), 5e-3);
}

// The zone centre (FN, FE) of a stereographic system is its centre latitude and longitude.
TEST(Projection, StereographicCentresMapToTheirOrigin)
{
    struct Case {
        const char* system;
        double fn, fe;
        int latD, latM, latS, lonD, lonM, lonS;
    };
    const Case cases[] = {
        {"1965/1", 5467000, 4637000, 50, 37, 30, 21, 5, 0},
        {"1965/2", 5806000, 4603000, 53, 0, 7, 21, 30, 10},
        {"1965/3", 5999000, 3501000, 53, 35, 0, 17, 0, 30},
        {"1965/4", 5627000, 3703000, 51, 40, 15, 16, 40, 20},
        {"GUGiK-80", 500000, 500000, 52, 10, 0, 19, 10, 0},
    };
    for (const Case& c : cases) {
        const GeoPoint g = GridToGeographic(System(c.system), GridPoint{c.fn, c.fe});
        const double lat = c.latD + c.latM / 60.0 + c.latS / 3600.0;
        const double lon = c.lonD + c.lonM / 60.0 + c.lonS / 3600.0;
        // The origin northings are given to 0.1 mm: 1e-9 degree is about 0.1 mm.
        EXPECT_NEAR(double(g.latitude), lat, 1e-8) << c.system;
        EXPECT_NEAR(double(g.longitude), lon, 1e-12) << c.system;
    }
}

TEST(Projection, CentralMeridianIsExact)
{
    for (const char* name : {"1992", "2000/7", "1942/24"}) {
        const SystemParameters s = System(name);
        const GeoPoint g = GridToGeographic(s, GridPoint{s.FalseNorthing + 700000, s.FalseEasting});
        EXPECT_EQ(g.longitude, s.CentralMeridian) << name;
        EXPECT_EQ(GeographicToGrid(s, g).y, s.FalseEasting) << name;
    }
}

// The transverse Mercator covers the hemisphere around its central meridian and a stereographic
// system the hemisphere around its centre. Beyond them the formulas used to fold the point back
// inside (a point 120 degrees east came out as a point in the southern hemisphere); now there is
// no result at all, while points just inside keep their side of the meridian.
TEST(Projection, PointsOutsideTheDomainHaveNoResult)
{
    const SystemParameters tm = System("1992");
    const SystemParameters stereo = System("1965/1");
    const long double quarter = 10001965.7293L;  // GRS80 meridian quadrant, metres
    struct Case {
        const char* what;
        const SystemParameters& system;
        bool geographic;  // the input is latitude, longitude; otherwise northing, easting
        long double a, b;
    };
    const Case outside[] = {
        {"95 degrees east of the meridian", tm, true, 52, 19 + 95},
        {"120 degrees west", tm, true, 52, 19 - 120},
        {"latitude past the pole", tm, true, 91, 19},
        {"not a number", tm, true, NAN, 19},
        {"northing past the pole", tm, false, -5300000 + 1.1L * quarter * 0.9993L, 500000},
        {"southern hemisphere of the stereographic centre", stereo, true, -50, 21},
        {"beyond twice the sphere radius", stereo, false, 5467000 + 1.3e7L, 4637000},
        {"infinite easting", tm, false, 500000, INFINITY},
    };
    for (const Case& c : outside) {
        if (c.geographic) {
            const GridPoint p = GeographicToGrid(c.system, GeoPoint{c.a, c.b});
            EXPECT_TRUE(std::isnan(double(p.x)) && std::isnan(double(p.y))) << c.what;
        } else {
            const GeoPoint g = GridToGeographic(c.system, GridPoint{c.a, c.b});
            EXPECT_TRUE(std::isnan(double(g.latitude)) && std::isnan(double(g.longitude)))
                << c.what;
        }
    }
    // Just inside: far east stays east, and the inverse brings it back to its own side.
    const GridPoint east = GeographicToGrid(tm, GeoPoint{52, 19 + 85});
    ASSERT_TRUE(std::isfinite(double(east.x)) && std::isfinite(double(east.y)));
    EXPECT_GT(double(east.x), 0);
    const GeoPoint back = GridToGeographic(tm, east);
    EXPECT_GT(double(back.longitude), 19 + 80);
    EXPECT_GT(double(back.latitude), 45);
    // A longitude given a turn later is the same meridian.
    const GridPoint turned = GeographicToGrid(tm, GeoPoint{52, 19 + 10 + 360});
    const GridPoint plain = GeographicToGrid(tm, GeoPoint{52, 19 + 10});
    EXPECT_NEAR(double(turned.x), double(plain.x), 1e-6);
    EXPECT_NEAR(double(turned.y), double(plain.y), 1e-6);
    // The pole is inside: it lies on the central meridian at the scaled quadrant.
    const GridPoint pole = GeographicToGrid(tm, GeoPoint{90, 40});
    EXPECT_NEAR(double(pole.x), double(-5300000 + quarter * 0.9993L), 1e-3);
    EXPECT_NEAR(double(pole.y), 500000, 1e-6);
}

// The slot forms say whether there is a result; TransformCoordinates raises a domain error
// naming the system.
TEST_F(GeodesyTest, SlotConversionsReportPointsOutsideTheDomain)
{
    ASSERT_TRUE(SelectSourceSystem("1992", false));
    ASSERT_TRUE(SelectTargetSystem("2000/5", false));
    double lat = 0, lon = 0, x = 0, y = 0;
    EXPECT_TRUE(GridToGeographic(500000, 500000, lat, lon));
    EXPECT_FALSE(GridToGeographic(500000, NAN, lat, lon));
    EXPECT_TRUE(GeographicToGrid(52, 20, x, y));
    EXPECT_FALSE(GeographicToGrid(52, 15 + 100, x, y));
    // Inside the 2000/8 hemisphere (85 degrees east of 24) but 94 degrees from 15.
    ASSERT_TRUE(SelectSourceSystem("2000/8", false));
    const GridPoint far = GeographicToGrid(System("2000/8"), GeoPoint{52, 24 + 85});
    double tx = double(far.x), ty = double(far.y);
    try {
        TransformCoordinates(tx, ty);
        ADD_FAILURE() << "no error for " << tx << " " << ty;
    } catch (const ProjectionDomainError& e) {
        EXPECT_NE(std::string(e.what()).find("target system \"2000/5\""), std::string::npos)
            << e.what();
    }
}

// Geocentric coordinates on GRS80 and Krasowski from cs2cs (commands in the table file).
TEST(Geocentric, AgreesWithCs2csAndRoundTrips)
{
    struct Case {
        const char* system;
        double lat, lon, h, X, Y, Z;
    };
    const Case cases[] = {
#include "geodesy/geocentric_reference.inc"
    };
    for (const Case& c : cases) {
        const SystemParameters s = System(c.system);
        const CartesianPoint p = GeodeticToCartesian(s, GeodeticPoint{c.lat, c.lon, c.h});
        EXPECT_NEAR(double(p.X), c.X, 1e-4) << c.system << " " << c.lat;
        EXPECT_NEAR(double(p.Y), c.Y, 1e-4) << c.system << " " << c.lat;
        EXPECT_NEAR(double(p.Z), c.Z, 1e-4) << c.system << " " << c.lat;
        const GeodeticPoint g = CartesianToGeodetic(s, p);
        EXPECT_NEAR(double(g.latitude), c.lat, 1e-8 * 180 / M_PI);
        EXPECT_NEAR(double(g.longitude), c.lon, 1e-12);
        EXPECT_NEAR(double(g.height), c.h, 1e-4);
    }
}

TEST(Geocentric, NonFiniteInputEnds)
{
    const SystemParameters s = System("1992");
    const GeodeticPoint g = CartesianToGeodetic(s, CartesianPoint{NAN, 0, 0});
    EXPECT_TRUE(std::isnan(double(g.latitude)));
    const GeodeticPoint pole = CartesianToGeodetic(s, CartesianPoint{0, 0, 6356752.3141});
    EXPECT_NEAR(double(pole.latitude), 90, 1e-9);
}

// Across datum families against cs2cs with PROJ's own operations, whose Helmert parameters are
// rounded more coarsely than ours (hence 0.1 m):
//   echo "X Y" | cs2cs -d 4 EPSG:3330 EPSG:2180    (1942/18 -> 1992)
//   echo "X Y" | cs2cs -d 4 EPSG:2180 EPSG:2175    (1992 -> 1965/5; PROJ takes ETRF2000-PL as ETRS89)
// A missing or misdirected shift is off by tens of metres.
TEST_F(GeodesyTest, DatumPathsAgreeWithCs2cs)
{
    struct Case {
        const char* from;
        const char* to;
        double x, y, xRef, yRef;
    };
    const Case cases[] = {
        {"1942/18", "1992", 5800000, 6500000, 496275.4321, 431749.0133},
        {"1942/18", "1992", 5550000, 6420000, 247530.3515, 348404.2242},
        {"1942/18", "1992", 6050000, 6580000, 744951.1472, 515185.7043},
        {"1992 ETRF89", "1965/5", 250000, 450000, 853899.9466, 190069.9250},
        {"1992 ETRF89", "1965/5", 300000, 520000, 903973.4562, 260090.2245},
        {"1992", "1965/5", 200000, 380000, 803826.9462, 120049.7984},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectSourceSystem(c.from, false));
        ASSERT_TRUE(SelectTargetSystem(c.to, false));
        double x = c.x, y = c.y;
        EXPECT_TRUE(TransformCoordinates(x, y));
        EXPECT_NEAR(x, c.xRef, 0.1) << c.from << " -> " << c.to;
        EXPECT_NEAR(y, c.yRef, 0.1) << c.from << " -> " << c.to;
    }
}

// ETRF89 and ETRF2000 differ by a few centimetres; the two shifts undo each other.
TEST_F(GeodesyTest, Etrf89ToEtrf2000IsAFewCentimetres)
{
    ASSERT_TRUE(SelectSourceSystem("2000/6 ETRF89", false));
    ASSERT_TRUE(SelectTargetSystem("2000/6", false));
    double x = 5800000, y = 6520000;
    TransformCoordinates(x, y);
    const double moved = std::hypot(x - 5800000, y - 6520000);
    EXPECT_GT(moved, 0.01);
    EXPECT_LT(moved, 0.10);
    ASSERT_TRUE(SelectSourceSystem("2000/6", false));
    ASSERT_TRUE(SelectTargetSystem("2000/6 ETRF89", false));
    TransformCoordinates(x, y);
    EXPECT_NEAR(x, 5800000, 1e-4);
    EXPECT_NEAR(y, 6520000, 1e-4);
}

TEST(DatumShift, ForthAndBackReturnsThePoint)
{
    const CartesianPoint p{3664940.5, 1409153.6, 5009571.2};
    struct Case {
        std::int32_t from, to;
        double tolerance;  // the published parameter sets of the two directions are separate
    };
    for (const Case c : {Case{0, 1, 1e-4}, Case{1, 0, 1e-4}, Case{0, 2, 5e-3}, Case{2, 0, 5e-3},
                         Case{1, 2, 5e-3}, Case{2, 1, 5e-3}}) {
        const CartesianPoint shifted = ShiftDatum(p, c.from, c.to);
        const CartesianPoint back = ShiftDatum(shifted, c.to, c.from);
        EXPECT_NEAR(double(back.X), double(p.X), c.tolerance) << c.from << "->" << c.to;
        EXPECT_NEAR(double(back.Y), double(p.Y), c.tolerance) << c.from << "->" << c.to;
        EXPECT_NEAR(double(back.Z), double(p.Z), c.tolerance) << c.from << "->" << c.to;
        const double size = std::hypot(double(shifted.X - p.X), double(shifted.Y - p.Y),
                                       double(shifted.Z - p.Z));
        const bool to1942 = c.from == 2 || c.to == 2;
        EXPECT_GT(size, to1942 ? 100.0 : 0.01);
        EXPECT_LT(size, to1942 ? 200.0 : 0.1);
    }
    // The two-step paths go through ETRF2000.
    const CartesianPoint twoStep = ShiftDatum(p, 0, 2);
    const CartesianPoint manual = ShiftEtrf2000To1942(ShiftEtrf89ToEtrf2000(p));
    EXPECT_EQ(twoStep.X, manual.X);
    EXPECT_EQ(ShiftDatum(p, 1, 1).X, p.X);
}

// Same datum kind: no geocentric step, so the latitude left behind is the source's own.
TEST_F(GeodesyTest, EqualDatumKindsLeaveTheSourceLatitude)
{
    ASSERT_TRUE(SelectSourceSystem("WGS 84 / UTM zone 34N", false));
    ASSERT_TRUE(SelectTargetSystem("1992", false));
    double x = 5800000, y = 500000;
    TransformCoordinates(x, y);
    double lat = 0, lon = 0;
    GridToGeographic(5800000, 500000, lat, lon);
    EXPECT_EQ(Geodesy().LastLatitude, lat);
    EXPECT_EQ(Geodesy().LastLongitude, lon);
    EXPECT_DOUBLE_EQ(lon, 21.0);
}
