/*
 * Maps a coordinate-system name to projection and ellipsoid parameters by trying fixed rule tables
 * in a set order, then stores the result in the Source or Target slot of the current GeodesyState.
 * That state is the one a GeodesyScope installed on this thread, or else one process-wide
 * instance; scopes nest and restore their predecessor when destroyed. Catalogue look-ups first
 * find a folder holding "proj.txt" among the XDG data folders and folders near the program, cache
 * it in the state, and then scan the catalogue line by line.
 */
#include "geodesy/coordinate_systems.h"

#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace trelvio {

namespace {

struct ProjectionRule {
    const char* name;
    long double centralMeridian;
    long double scaleFactor;
    long double falseNorthing;
    long double falseEasting;
    // Other values overwrite the DatumKind that FillSystemParameters derived from the name;
    // kFromSuffix keeps it.
    std::int32_t datumKind;  // -1: taken from the name's suffix
};

// Example: Sexagesimal(21, 5, 0) = 21 + 5/60 = 21.0833... degrees.
constexpr long double Sexagesimal(int degrees, int minutes, int seconds)
{
    return degrees + minutes / 60.0L + seconds / 3600.0L;
}

constexpr int kFromSuffix = -1;

// Plain transverse Mercator systems, in the order names are tried (the UTM rule sits between
// the 2000 zones and "1965/5"; the stereographic systems follow it).
constexpr ProjectionRule kPlainBeforeUtm[] = {
    {"1992", 19.0L, 0.9993L, -5300000.0L, 500000.0L, kFromSuffix},
    {"2000/5", 15.0L, 0.999923L, 0.0L, 5500000.0L, kFromSuffix},
    {"2000/6", 18.0L, 0.999923L, 0.0L, 6500000.0L, kFromSuffix},
    {"2000/7", 21.0L, 0.999923L, 0.0L, 7500000.0L, kFromSuffix},
    {"2000/8", 24.0L, 0.999923L, 0.0L, 8500000.0L, kFromSuffix},
};

// "1965/5" uses the decimal central meridian as published, not 18°57'30" exactly.
constexpr ProjectionRule kZone1965_5{"1965/5", 18.95833333L, 0.999983L, -4700000.0L, 237000.0L,
                                     Datum1942};

struct StereographicRule {
    ProjectionRule projection;
    long double radius;   // Gaussian mean radius sqrt(M N) of Krasowski at the centre latitude
    long double originX;  // Krasowski meridian arc from the equator to the centre latitude
};

// Tried after "1965/5"; a match also sets the second, stereographic step from radius and originX.
constexpr StereographicRule kStereographic[] = {
    {{"1965/1", Sexagesimal(21, 5, 0), 0.9998L, 5467000.0L, 4637000.0L, Datum1942},
     6382390.1649837L, 5610467.5770417L},
    {{"1965/2", Sexagesimal(21, 30, 10), 0.9998L, 5806000.0L, 4603000.0L, Datum1942},
     6384119.4273046L, 5874939.874115L},
    {{"1965/3", Sexagesimal(17, 0, 30), 0.9998L, 5999000.0L, 3501000.0L, Datum1942},
     6384536.7935655L, 5939644.7701117L},
    {{"1965/4", Sexagesimal(16, 40, 20), 0.9998L, 5627000.0L, 3703000.0L, Datum1942},
     6383155.1651299L, 5726819.6678288L},
    {{"GUGiK-80", Sexagesimal(19, 10, 0), 0.9997142857L, 500000.0L, 500000.0L, Datum1942},
     6383515.6754446L, 5781989.9020447L},
};

constexpr ProjectionRule kPlainAfterStereographic[] = {
    {"1942/15", 15.0L, 1.0L, 0.0L, 5500000.0L, Datum1942},
    {"1942/18", 18.0L, 1.0L, 0.0L, 6500000.0L, Datum1942},
    {"1942/21", 21.0L, 1.0L, 0.0L, 7500000.0L, Datum1942},
    {"1942/24", 24.0L, 1.0L, 0.0L, 8500000.0L, Datum1942},
    {"1942/15(6)", 15.0L, 1.0L, 0.0L, 3500000.0L, Datum1942},
    {"1942/21(6)", 21.0L, 1.0L, 0.0L, 4500000.0L, Datum1942},
};

// StereoRadius and StereoOriginX are left as they were; only the stereographic branch of
// FillProjection sets them.
void ApplyRule(const ProjectionRule& rule, SystemParameters& params)
{
    params.CentralMeridian = rule.centralMeridian;
    params.ScaleFactor = rule.scaleFactor;
    params.FalseNorthing = rule.falseNorthing;
    params.FalseEasting = rule.falseEasting;
    params.Stereographic = false;
    if (rule.datumKind != kFromSuffix)
        params.DatumKind = rule.datumKind;
}

// Exact, case-sensitive comparison; an " ETRF89" suffix has already been removed by
// FillSystemParameters.
template <std::size_t N>
const ProjectionRule* FindRule(const ProjectionRule (&rules)[N], const QString& name)
{
    for (const ProjectionRule& rule : rules)
        if (name == QLatin1String(rule.name))
            return &rule;
    return nullptr;
}

// The zone of a UTM name: the one- or two-digit number 1..60 right before a final "N" or "S"
// ("WGS 84 / UTM zone 34N", "ETRS89 / UTM zone 34N"); 0 when the name carries none, which makes
// the name unknown. Reading the whole remainder as a number instead would take "ETRS89 / UTM
// zone 34N" for zone 8.9e35 and "UTM 34" for a southern zone.
struct UtmZone {
    int number = 0;
    bool south = false;
};

// Example: "ETRS89 / UTM zone 34N" ends in 'N'; the scan moves back over '4' and '3' and stops at
// the space, so digits = 2 and zone = 34. "UTM 034N" has three digits and is rejected. Only ASCII
// digits count.
UtmZone ReadUtmZone(const QString& name)
{
    const qsizetype n = name.size();
    if (n < 2 || (name.back() != QLatin1Char('N') && name.back() != QLatin1Char('S')))
        return {};
    qsizetype first = n - 1;
    while (first > 0 && name.at(first - 1).isDigit() && name.at(first - 1).unicode() < 128)
        --first;
    const qsizetype digits = n - 1 - first;
    if (digits < 1 || digits > 2)
        return {};
    const int zone = name.mid(first, digits).toInt();
    if (zone < 1 || zone > 60)
        return {};
    return {zone, name.back() == QLatin1Char('S')};
}

bool ApplyUtmRule(const QString& name, SystemParameters& params)
{
    const UtmZone zone = ReadUtmZone(name);
    if (zone.number == 0)
        return false;
    // Example: zone 34 gives 6 * 34 - 183 = 21 degrees.
    params.CentralMeridian = 6 * zone.number - 183;
    params.ScaleFactor = 0.9996L;
    // A northern zone keeps the FalseNorthing of 0 that FillSystemParameters set first.
    if (zone.south)
        params.FalseNorthing = 10000000.0L;
    params.FalseEasting = 500000.0L;
    params.Stereographic = false;
    params.DatumKind = DatumEtrf2000;
    return true;
}

void ApplyEllipsoid(SystemParameters& params)
{
    // Both ETRF kinds use GRS80; only Datum1942 uses Krasowski.
    const EllipsoidSeries& set = params.DatumKind == Datum1942 ? kKrasowskiSeries : kGrs80Series;
    params.SemiMajorAxis = set.SemiMajorAxis;
    params.Eccentricity = set.Eccentricity;
    params.RectifyingRadius = set.RectifyingRadius;
    params.Alpha = set.Alpha;
    params.NegBeta = set.NegBeta;
    params.Delta = set.Delta;
}

// The order decides which rule wins. Any name containing "UTM" is settled by the UTM rule alone,
// so a "UTM" name without a valid zone returns false and never reaches the later tables.
bool FillProjection(const QString& name, SystemParameters& params)
{
    if (const ProjectionRule* rule = FindRule(kPlainBeforeUtm, name)) {
        ApplyRule(*rule, params);
        return true;
    }
    if (name.contains(QLatin1String("UTM")))
        return ApplyUtmRule(name, params);
    if (name == QLatin1String(kZone1965_5.name)) {
        ApplyRule(kZone1965_5, params);
        return true;
    }
    for (const StereographicRule& rule : kStereographic) {
        if (name == QLatin1String(rule.projection.name)) {
            ApplyRule(rule.projection, params);
            params.Stereographic = true;
            params.StereoRadius = rule.radius;
            params.StereoOriginX = rule.originX;
            return true;
        }
    }
    if (const ProjectionRule* rule = FindRule(kPlainAfterStereographic, name)) {
        ApplyRule(*rule, params);
        return true;
    }
    return false;
}

bool SelectSystem(CoordinateSystemSlot& slot, const QString& name, bool apply1965Correction)
{
    // The name and the correction flag are stored even when the name is unknown and ok is false.
    const bool ok = FillSystemParameters(name, slot.Parameters);
    slot.SystemName = name;
    // The correction is kept only for names containing "1965", whatever the caller asked for.
    slot.Apply1965Correction = name.contains(QLatin1String("1965")) && apply1965Correction;
    return ok;
}

// Folders in search order: XDG_DATA_HOME (default ~/.local/share), each XDG_DATA_DIRS entry
// (default /usr/local/share, then /usr/share), then "Transf" beside the program, the program
// folder itself, and share/ next to the program's folder. LocateProjectionFolder takes the first
// one holding the catalogue.
QStringList CandidateFolders()
{
    const QString sub = QStringLiteral("/Mirvane/Common/Transf");
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    folders << dataHome + sub;
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + sub;
    const QString program = ProgramFolder();
    // Installed under any prefix: bin/ beside share/.
    folders << program + QStringLiteral("/Transf") << program << QDir::cleanPath(program + QStringLiteral("/../share") + sub);
    return folders;
}

QString CataloguePath()
{
    return Geodesy().ProjectionFolder + QLatin1Char('/') + QLatin1String(kCatalogueFileName);
}

QStringList ReadCatalogue()
{
    QStringList lines;
    QString error;
    if (!ReadTextLines(CataloguePath(), lines, &error))
        throw CatalogueFileError(error.toStdString());
    return lines;
}

} // namespace

bool FillSystemParameters(const QString& name, SystemParameters& params)
{
    // Reset first because the northern UTM rule doesn't write FalseNorthing.
    params.FalseNorthing = 0;
    QString copy = name;
    // Example: "2000/6 ETRF89" becomes "2000/6" with DatumEtrf89, and its rule (kFromSuffix) keeps
    // that kind. For names outside these prefixes DatumKind comes from the matched rule, or stays
    // as before on an unknown name.
    if (copy.startsWith(QLatin1String("2000/")) || copy.startsWith(QLatin1String("1992"))) {
        const QString etrf89 = QStringLiteral(" ETRF89");
        if (copy.contains(etrf89)) {
            params.DatumKind = DatumEtrf89;
            ReplaceAll(copy, etrf89, QString());
        } else {
            params.DatumKind = DatumEtrf2000;
        }
    }
    const bool ok = FillProjection(copy, params);
    // Runs even when no projection matched, so the ellipsoid always follows the current DatumKind.
    ApplyEllipsoid(params);
    return ok;
}

namespace {
GeodesyState& processGeodesy()
{
    // Function-local static, created on first use.
    static GeodesyState state;
    return state;
}
// Per thread, so a scope on one thread never redirects Geodesy() on another.
thread_local GeodesyState* tScopedGeodesy = nullptr;
} // namespace

GeodesyState& Geodesy()
{
    return tScopedGeodesy ? *tScopedGeodesy : processGeodesy();
}

void ResetGeodesy()
{
    // Resets whichever state is current, a scoped one if a GeodesyScope is active on this thread.
    Geodesy() = GeodesyState{};
}

GeodesyScope::GeodesyScope(GeodesyState& state) : previous_(tScopedGeodesy)
{
    // The enclosing state is the previous scope's, or the process-wide one when this scope is the
    // outermost.
    const GeodesyState& shared = previous_ ? *previous_ : processGeodesy();
    if (state.ProjectionFolder.isEmpty())
        state.ProjectionFolder = shared.ProjectionFolder;
    // The 1965 table is shared only when the folders agree and none is loaded, so a scope with its
    // own folder reads its own table.
    if (!state.Poly1965 && state.ProjectionFolder == shared.ProjectionFolder) {
        state.Poly1965 = shared.Poly1965;
        state.Poly1965Warning = shared.Poly1965Warning;
    }
    tScopedGeodesy = &state;
}

// Restores the enclosing state, so nested scopes must be destroyed in reverse order of creation.
GeodesyScope::~GeodesyScope() { tScopedGeodesy = previous_; }

bool SelectSourceSystem(const QString& name, bool apply1965Correction)
{
    return SelectSystem(Geodesy().Source, name, apply1965Correction);
}

bool SelectTargetSystem(const QString& name, bool apply1965Correction)
{
    return SelectSystem(Geodesy().Target, name, apply1965Correction);
}

bool LocateProjectionFolder()
{
    GeodesyState& state = Geodesy();
    // A cached folder is trusted without checking again that its catalogue still exists.
    if (!state.ProjectionFolder.isEmpty())
        return true;
    for (const QString& folder : CandidateFolders()) {
        if (QFileInfo(folder + QLatin1Char('/') + QLatin1String(kCatalogueFileName)).isFile()) {
            state.ProjectionFolder = folder;
            return true;
        }
    }
    // Reached again on each call while no folder is found, so the user is told each time.
    Prompts().showMessage(TranslateMsg(
        QStringLiteral("ProjectionsMsg2"),
        QStringLiteral("Nie znaleziono definicji układów współrzędnych. Prawdopodobnie "
                       "aplikacja nie została prawidłowo zainstalowana.")));
    return false;
}

QString RecognizeCoordinateSystem(double x, double y)
{
    if (!LocateProjectionFolder())
        return {};
    for (const QString& line : ReadCatalogue()) {
        // Lines starting with "#" are comments. field(n) is 1-based and reads a missing field as
        // 0.
        const QStringList fields = SplitTokens(line, 0, 1001);
        if (fields.isEmpty() || fields[0].startsWith(QLatin1Char('#')))
            continue;
        const auto field = [&fields](int n) {
            return n <= fields.size() ? ParseFloat(fields[n - 1]) : 0.0L;
        };
        // Open extent: a point lying exactly on a bound does not match. The first matching line in
        // file order wins.
        if (field(2) < x && x < field(4) && field(3) < y && y < field(5))
            return fields[0];
    }
    return {};
}

QString GetCoordinateSystemCode(const QString& name)
{
    // Answered before any catalogue access, so this name resolves even when no catalogue folder
    // exists.
    if (name == QLatin1String("Google Projection"))
        return QStringLiteral("900913");
    if (!LocateProjectionFolder())
        return {};
    for (const QString& line : ReadCatalogue()) {
        // The name is compared with token 1 and token 6 is returned, as GetToken numbers them.
        if (GetToken(line, 0, 1) == name)
            return GetToken(line, 0, 6);
    }
    return {};
}

} // namespace trelvio
