// System parameters by name, the two slots, the catalogue folder search and recognition.

#include "common/files.h"
#include "support/recording_prompts.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace trelvio;

namespace {

using trelvio::testsupport::RecordingPrompts;

class CoordinateSystems : public ::testing::Test {
protected:
    // Geodesy state is global, so it is reset before and after each test to keep one test's
    // selected systems and found folder out of the next; prompts go to the recorder so tests can
    // check that no message was shown.
    void SetUp() override
    {
        ResetGeodesy();
        SetPrompts(&prompts);
    }
    void TearDown() override
    {
        // The recorder is unhooked before the reset and before this fixture member is destroyed.
        SetPrompts(nullptr);
        ResetGeodesy();
    }
    RecordingPrompts prompts;
};

void WriteFile(const QString& path, const QByteArray& text)
{
    // Creates missing parent folders first; a failed ASSERT here only returns from this helper,
    // not from the calling test.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString ShippedDataFolder()
{
    // TRELVIO_TEST_DATA is a string literal joined to the suffix at compile time; the shipped data
    // folder is taken two levels above it.
    return QDir(QStringLiteral(TRELVIO_TEST_DATA "/../../data")).absolutePath();
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Records both whether the variable exists and its value, since an unset variable and an empty
    // one are restored differently.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                           value_(qgetenv(name)) {}
    ~EnvGuard()
    {
        // Puts the old value back, or removes the variable if it was unset, so the XDG changes a
        // test makes never outlive it.
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }
private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

} // namespace

TEST_F(CoordinateSystems, EveryNamedSystemGetsItsProjection)
{
    struct Case {
        const char* name;
        long double meridian, scale, fn, fe;
        bool stereo;
        int kind;
    };
    // DatumKind 0 goes to names ending in ETRF89, 1 to the other 1992, 2000 and UTM names, 2 to
    // the 1965, GUGiK-80 and 1942 names. For 2000 zones the meridian is 3 times the zone and the
    // false easting is zone times 1000000 plus 500000, so 2000/7 gives 21 and 7500000. UTM zone 34
    // gives 6 × 34 − 183 = 21, and S adds a false northing of 10000000.
    const Case cases[] = {
        {"1992", 19, 0.9993L, -5300000, 500000, false, 1},
        {"1992 ETRF89", 19, 0.9993L, -5300000, 500000, false, 0},
        {"2000/5", 15, 0.999923L, 0, 5500000, false, 1},
        {"2000/6", 18, 0.999923L, 0, 6500000, false, 1},
        {"2000/7 ETRF89", 21, 0.999923L, 0, 7500000, false, 0},
        {"2000/8", 24, 0.999923L, 0, 8500000, false, 1},
        {"WGS 84 / UTM zone 34N", 21, 0.9996L, 0, 500000, false, 1},
        {"WGS 84 / UTM zone 34S", 21, 0.9996L, 10000000, 500000, false, 1},
        {"WGS 84 / UTM zone 33N", 15, 0.9996L, 0, 500000, false, 1},
        {"1965/5", 18.95833333L, 0.999983L, -4700000, 237000, false, 2},
        {"1965/1", 21 + 5 / 60.0L, 0.9998L, 5467000, 4637000, true, 2},
        {"1965/2", 21 + 30 / 60.0L + 10 / 3600.0L, 0.9998L, 5806000, 4603000, true, 2},
        {"1965/3", 17 + 30 / 3600.0L, 0.9998L, 5999000, 3501000, true, 2},
        {"1965/4", 16 + 40 / 60.0L + 20 / 3600.0L, 0.9998L, 5627000, 3703000, true, 2},
        {"GUGiK-80", 19 + 10 / 60.0L, 0.9997142857L, 500000, 500000, true, 2},
        {"1942/15", 15, 1, 0, 5500000, false, 2},
        {"1942/18", 18, 1, 0, 6500000, false, 2},
        {"1942/21", 21, 1, 0, 7500000, false, 2},
        {"1942/24", 24, 1, 0, 8500000, false, 2},
        {"1942/15(6)", 15, 1, 0, 3500000, false, 2},
        {"1942/21(6)", 21, 1, 0, 4500000, false, 2},
    };
    for (const Case& c : cases) {
        SystemParameters p;
        p.FalseNorthing = 123;  // every rule must set it
        ASSERT_TRUE(FillSystemParameters(c.name, p)) << c.name;
        // Values are compared exactly, so meridians given in degrees, minutes and seconds are
        // written as the same long double sums.
        EXPECT_EQ(p.CentralMeridian, c.meridian) << c.name;
        EXPECT_EQ(p.ScaleFactor, c.scale) << c.name;
        EXPECT_EQ(p.FalseNorthing, c.fn) << c.name;
        EXPECT_EQ(p.FalseEasting, c.fe) << c.name;
        EXPECT_EQ(p.Stereographic, c.stereo) << c.name;
        EXPECT_EQ(p.DatumKind, c.kind) << c.name;
        // Kind 2 systems take a semi-major axis of 6378245 and all others 6378137, the two
        // ellipsoids checked in the series test below.
        EXPECT_EQ(p.SemiMajorAxis, c.kind == 2 ? 6378245.0L : 6378137.0L) << c.name;
    }
}

TEST_F(CoordinateSystems, UnknownNamesFailAndKeepTheProjection)
{
    SystemParameters p;
    ASSERT_TRUE(FillSystemParameters("1965/4", p));
    // Names are matched exactly: a wrong suffix, lower case, an unknown zone or an empty name all
    // fail.
    for (const char* name : {"1965/3 ETRF89", "1992x", "2000/9", "gugik-80", "1965/6", ""}) {
        SystemParameters q = p;
        q.FalseNorthing = 5;
        EXPECT_FALSE(FillSystemParameters(name, q)) << name;
        // A failure still zeroes the false northing, but it leaves the meridian and stereographic
        // radius of the earlier 1965/4 projection.
        EXPECT_EQ(q.FalseNorthing, 0) << name;
        EXPECT_EQ(q.CentralMeridian, p.CentralMeridian) << name;
        EXPECT_EQ(q.StereoRadius, p.StereoRadius) << name;
    }
    // A 2000 or 1992 prefix still decides the datum kind, and the ellipsoid follows it.
    SystemParameters q = p;
    EXPECT_FALSE(FillSystemParameters("2000/9 ETRF89", q));
    EXPECT_EQ(q.DatumKind, DatumEtrf89);
    EXPECT_EQ(q.SemiMajorAxis, 6378137.0L);
    // The UTM rule needs the capital letters, so a lower-case utm fails.
    EXPECT_FALSE(FillSystemParameters("WGS 84 / utm zone 34N", q));
}

// Any name with "UTM" in capitals takes the UTM rule, whatever its datum prefix; the zone is the
// one- or two-digit number 1..60 right before a final N or S, and any other UTM name is unknown.
TEST_F(CoordinateSystems, UtmZoneIsTheNumberBeforeTheHemisphere)
{
    struct Case {
        const char* name;
        bool known;
        long double meridian, fn;
    };
    // Zone 1S gives meridian 6 × 1 − 183 = −177 with false northing 10000000, and zone 60 gives
    // 177; a leading zero, a space or lower case before the hemisphere, zone 0 or 61, or two
    // hemisphere letters make the name unknown.
    const Case cases[] = {
        {"ETRS89 / UTM zone 34N", true, 21, 0},
        {"WGS 84 / UTM zone 1S", true, -177, 10000000},
        {"WGS 84 / UTM zone 60N", true, 177, 0},
        {"UTM 34N", true, 21, 0},
        {"1965 UTM zone 35S", true, 27, 10000000},
        {"UTM 34", false, 0, 0},
        {"my UTM", false, 0, 0},
        {"WGS 84 / UTM zone 34n", false, 0, 0},
        {"WGS 84 / UTM zone 34 N", false, 0, 0},
        {"WGS 84 / UTM zone 0N", false, 0, 0},
        {"WGS 84 / UTM zone 61N", false, 0, 0},
        {"WGS 84 / UTM zone 034N", false, 0, 0},
        {"WGS 84 / UTM zone 34NS", false, 0, 0},
        {"WGS 84 / UTM zone N", false, 0, 0},
    };
    for (const Case& c : cases) {
        SystemParameters p;
        ASSERT_TRUE(FillSystemParameters("1965/4", p));
        // Preloading 1965/4 and a false northing of 5 shows what a failed name leaves behind.
        p.FalseNorthing = 5;
        EXPECT_EQ(FillSystemParameters(c.name, p), c.known) << c.name;
        if (!c.known) {
            // On failure the meridian stays the 1965/4 one, written as the same exact sum as in
            // the first test.
            EXPECT_EQ(p.CentralMeridian, 16 + 40 / 60.0L + 20 / 3600.0L) << c.name;
            continue;
        }
        EXPECT_EQ(p.CentralMeridian, c.meridian) << c.name;
        EXPECT_EQ(p.FalseNorthing, c.fn) << c.name;
        EXPECT_EQ(p.FalseEasting, 500000) << c.name;
        EXPECT_EQ(p.ScaleFactor, 0.9996L) << c.name;
        EXPECT_FALSE(p.Stereographic) << c.name;
        // Every known UTM name gets DatumEtrf2000, even one with a 1965 or ETRS89 prefix.
        EXPECT_EQ(p.DatumKind, DatumEtrf2000) << c.name;
    }
}

// The stored series constants are the fourth-order Krüger coefficients in the third flattening
// n = f / (2 - f), rounded to 13 significant digits (e and A to 12).
TEST_F(CoordinateSystems, EllipsoidConstantsAreTheKruegerSeries)
{
    for (const auto& [set, a, inverseF] :
         {std::tuple{kGrs80Series, 6378137.0L, 298.257222101L},
          std::tuple{kKrasowskiSeries, 6378245.0L, 298.3L}}) {
        // Each series is rebuilt from a and 1/f alone, so the stored constants are checked against
        // the formulas rather than against copies of themselves.
        const long double f = 1 / inverseF;
        const long double n = f / (2 - f);
        const long double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
        const long double alpha[4] = {n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180,
                                      13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440,
                                      61 * n3 / 240 - 103 * n4 / 140, 49561 * n4 / 161280};
        const long double beta[4] = {n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360,
                                     n2 / 48 + n3 / 15 - 437 * n4 / 1440,
                                     17 * n3 / 480 - 37 * n4 / 840, 4397 * n4 / 161280};
        const long double delta[4] = {2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45,
                                      7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45,
                                      56 * n3 / 15 - 136 * n4 / 35, 4279 * n4 / 630};
        // The tolerance is relative; rounding to 13 significant digits moves a value by at most
        // 5e-13 of itself, so 6e-13 leaves a small margin.
        const auto near = [](long double value, long double expected, long double relative) {
            return std::fabs(value - expected) <= relative * std::fabs(expected);
        };
        EXPECT_EQ(set.SemiMajorAxis, a);
        EXPECT_TRUE(near(set.Eccentricity, std::sqrt(f * (2 - f)), 1e-12L));
        EXPECT_TRUE(near(set.RectifyingRadius, a / (1 + n) * (1 + n2 / 4 + n4 / 64), 1e-12L));
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(near(set.Alpha[j], alpha[j], 6e-13L)) << "alpha " << j + 1;
            // NegBeta holds the beta coefficients with their sign flipped, so it is negated before
            // the comparison.
            EXPECT_TRUE(near(-set.NegBeta[j], beta[j], 6e-13L)) << "beta " << j + 1;
            EXPECT_TRUE(near(set.Delta[j], delta[j], 6e-13L)) << "delta " << j + 1;
        }
    }
}

TEST_F(CoordinateSystems, SlotsKeepNameAndCorrectionFlag)
{
    // The second argument asks for the 1965 correction; the source slot takes its name and
    // parameters from the chosen system.
    EXPECT_TRUE(SelectSourceSystem("2000/7 ETRF89", false));
    EXPECT_EQ(Geodesy().Source.SystemName, "2000/7 ETRF89");
    EXPECT_EQ(Geodesy().Source.Parameters.DatumKind, DatumEtrf89);
    EXPECT_EQ(Geodesy().Source.Parameters.FalseEasting, 7500000);

    EXPECT_TRUE(SelectTargetSystem("1965/2", true));
    EXPECT_TRUE(Geodesy().Target.Apply1965Correction);
    // The flag follows the request for the 1965/2 zone, but GUGiK-80 turns it off even when
    // requested, and 1965/5 leaves it off when not requested.
    EXPECT_TRUE(SelectTargetSystem("GUGiK-80", true));
    EXPECT_FALSE(Geodesy().Target.Apply1965Correction);
    EXPECT_TRUE(SelectTargetSystem("1965/5", false));
    EXPECT_FALSE(Geodesy().Target.Apply1965Correction);

    // A failed selection still records the name; the other slot is never touched.
    EXPECT_FALSE(SelectTargetSystem("1965/9", true));
    EXPECT_EQ(Geodesy().Target.SystemName, "1965/9");
    EXPECT_TRUE(Geodesy().Target.Apply1965Correction);
    EXPECT_EQ(Geodesy().Source.SystemName, "2000/7 ETRF89");
}

TEST_F(CoordinateSystems, FolderSearchFollowsTheOrder)
{
    // The guards restore both XDG variables when the test ends, since the test points them into
    // its temporary folder.
    EnvGuard home("XDG_DATA_HOME");
    EnvGuard dirs("XDG_DATA_DIRS");
    QTemporaryDir tmp;
    const QString sub = QStringLiteral("/Mirvane/Common/Transf");
    qputenv("XDG_DATA_HOME", tmp.filePath("home").toUtf8());
    // Two data folders joined by a colon, searched only after XDG_DATA_HOME.
    qputenv("XDG_DATA_DIRS", (tmp.filePath("d1") + ":" + tmp.filePath("d2")).toUtf8());

    // Nothing in the XDG folders: the program folder's Transf (the build puts data/ there).
    ASSERT_TRUE(LocateProjectionFolder());
    EXPECT_EQ(Geodesy().ProjectionFolder, ProgramFolder() + "/Transf");

    WriteFile(tmp.filePath("d2") + sub + "/proj.txt", "A 0 0 1 1 1\n");
    // ResetGeodesy clears the cached folder, so the search runs again and sees the new file.
    ResetGeodesy();
    ASSERT_TRUE(LocateProjectionFolder());
    EXPECT_EQ(Geodesy().ProjectionFolder, tmp.filePath("d2") + sub);

    WriteFile(tmp.filePath("d1") + sub + "/proj.txt", "A 0 0 1 1 1\n");
    WriteFile(tmp.filePath("home") + sub + "/proj.txt", "A 0 0 1 1 1\n");
    ResetGeodesy();
    ASSERT_TRUE(LocateProjectionFolder());
    // With proj.txt in home, d1 and d2, the home folder wins.
    EXPECT_EQ(Geodesy().ProjectionFolder, tmp.filePath("home") + sub);

    // Found once, the folder is not checked again.
    QFile::remove(tmp.filePath("home") + sub + "/proj.txt");
    EXPECT_TRUE(LocateProjectionFolder());
    EXPECT_EQ(Geodesy().ProjectionFolder, tmp.filePath("home") + sub);
    // None of these searches may show a message, including the fallback to the program folder.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CoordinateSystems, RecognitionUsesOpenExtentsAndTheFirstLine)
{
    QTemporaryDir tmp;
    // Each line holds a name, x and y minimum, x and y maximum and a code. Blank lines and lines
    // starting with # are skipped for recognition, a quoted name may contain blanks, and a tab or
    // | also separates fields.
    WriteFile(tmp.filePath("proj.txt"),
              "# name xmin ymin xmax ymax epsg\n"
              "\n"
              "#hidden 0 0 1000 1000 111\n"
              "First 100 200 300 400 1001\n"
              "\"Second one\"\t150|250 500 600 1002\n");
    Geodesy().ProjectionFolder = tmp.path();
    struct Case {
        double x, y;
        const char* expected;
    };
    // Extents are open, so a coordinate equal to a bound is outside: (100, 300) lies on First's
    // xmin and matches nothing. When extents overlap, the earlier line wins.
    const Case cases[] = {
        {200, 300, "First"},        // inside both: the earlier line
        {100, 300, ""},             // on First's lower x bound, outside Second
        {300.0001, 300, "Second one"},
        {300, 300, "Second one"},   // on First's upper bound, inside Second
        {400, 250, ""},             // on Second's lower y bound
        {499.999, 599.999, "Second one"},
        {500, 599, ""},
        {10, 10, ""},               // only in the comment line's extent
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecognizeCoordinateSystem(c.x, c.y), c.expected) << c.x << " " << c.y;

    // Code look-ups compare names case-sensitively, so "first" finds nothing.
    EXPECT_EQ(GetCoordinateSystemCode("Second one"), "1002");
    EXPECT_EQ(GetCoordinateSystemCode("first"), "");
    EXPECT_EQ(GetCoordinateSystemCode("#hidden"), "111");  // comments count for look-ups
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CoordinateSystems, CatalogueProblems)
{
    // "Google Projection" needs no catalogue and no message.
    EXPECT_EQ(GetCoordinateSystemCode("Google Projection"), "900913");
    EXPECT_TRUE(prompts.messages.isEmpty());

    QTemporaryDir tmp;
    // A folder without proj.txt makes both recognition and code look-up throw CatalogueFileError
    // instead of returning an empty name.
    Geodesy().ProjectionFolder = tmp.path();  // set, but without proj.txt
    EXPECT_THROW(RecognizeCoordinateSystem(1, 1), CatalogueFileError);
    EXPECT_THROW(GetCoordinateSystemCode("1992"), CatalogueFileError);
}

// Polish places in the shipped catalogue: 2000 coordinates name their zone, 1992 coordinates
// name 1992, 1965/5 coordinates inside its zone name 1965/5.
TEST_F(CoordinateSystems, ShippedCatalogueRecognisesPolishCoordinates)
{
    // Each place is projected with the program's own transformation and must be recognised as the
    // system it was projected into.
    Geodesy().ProjectionFolder = ShippedDataFolder();
    struct Place {
        const char* name;
        double lat, lon;
    };
    const Place places[] = {
        {"Swinoujscie", 53.91, 14.25}, {"Slubice", 52.35, 14.56},   {"Zgorzelec", 51.15, 15.01},
        {"Kolobrzeg", 54.18, 15.58},   {"Ustka", 54.58, 16.86},     {"Leba", 54.76, 17.56},
        {"Hel", 54.61, 18.80},         {"Rozewie", 54.83, 18.34},   {"Gdansk", 54.35, 18.65},
        {"Wroclaw", 51.11, 17.03},     {"Cieszyn", 49.75, 18.63},   {"Zakopane", 49.30, 19.95},
        {"Krakow", 50.06, 19.94},      {"Warszawa", 52.23, 21.01},  {"Suwalki", 54.10, 22.93},
        {"Bialystok", 53.13, 23.16},   {"Terespol", 52.08, 23.62},  {"Przemysl", 49.78, 22.77},
        {"Ustrzyki", 49.10, 22.65},    {"Poznan", 52.41, 16.93},    {"Szczecin", 53.43, 14.55},
        {"Braniewo", 54.38, 19.82},    {"Hrubieszow", 50.80, 23.89},
    };
    SystemParameters cs92, zone5;
    ASSERT_TRUE(FillSystemParameters("1992", cs92));
    ASSERT_TRUE(FillSystemParameters("1965/5", zone5));
    for (const Place& p : places) {
        const GeoPoint geo{p.lat, p.lon};
        // The zone comes from longitude bands at 16.5, 19.5 and 22.5 degrees: Warszawa at 21.01
        // falls in 2000/7, and Szczecin at 14.55 in 2000/5.
        const int zone = p.lon < 16.5 ? 5 : p.lon < 19.5 ? 6 : p.lon < 22.5 ? 7 : 8;
        const QString name2000 = QStringLiteral("2000/%1").arg(zone);
        SystemParameters cs2000;
        ASSERT_TRUE(FillSystemParameters(name2000, cs2000));
        const GridPoint g2000 = GeographicToGrid(cs2000, geo);
        EXPECT_EQ(RecognizeCoordinateSystem(double(g2000.x), double(g2000.y)), name2000) << p.name;
        const GridPoint g92 = GeographicToGrid(cs92, geo);
        EXPECT_EQ(RecognizeCoordinateSystem(double(g92.x), double(g92.y)), "1992") << p.name;
    }
    // These three points are projected with the 1965/5 parameters and must be recognised as that
    // zone.
    for (const GeoPoint geo : {GeoPoint{49.45, 18.9}, GeoPoint{50.26, 19.02}, GeoPoint{51.2, 19.5}}) {
        const GridPoint g = GeographicToGrid(zone5, geo);
        EXPECT_EQ(RecognizeCoordinateSystem(double(g.x), double(g.y)), "1965/5")
            << double(geo.latitude);
    }
    // Code look-ups by name against the shipped catalogue.
    EXPECT_EQ(GetCoordinateSystemCode("2000/7"), "2178");
    EXPECT_EQ(GetCoordinateSystemCode("1992"), "2180");
    EXPECT_EQ(GetCoordinateSystemCode("1965/1"), "3120");
    EXPECT_EQ(GetCoordinateSystemCode("WGS 84 / UTM zone 35N"), "32635");
    // Every catalogue name is a system the program can select.
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(ShippedDataFolder() + "/proj.txt", lines));
    int systems = 0;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A quoted name is the text between the first two quotes; otherwise the name is the first
        // space-separated word.
        const QString name = line.startsWith('"') ? line.section('"', 1, 1) : line.section(' ', 0, 0);
        SystemParameters p;
        EXPECT_TRUE(FillSystemParameters(name, p)) << name.toStdString();
        ++systems;
    }
    // Twenty selectable systems are expected, so a catalogue that loses lines also fails here.
    EXPECT_EQ(systems, 20);
}
