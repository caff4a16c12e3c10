#include "input/landstar_csv.h"

#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"

#include <exception>

namespace trelvio {

namespace {

// The program's coordinate module, on slots of the converter's own (a conversion leaves the
// report's and the transform command's selections alone). Its catalogue reads throw when the
// catalogue file is missing or unreadable; that becomes a failed call here so nothing escapes
// the converter.
class ProgramSystems : public LandstarSystems {
public:
    bool prepare(QString&) override
    {
        state_ = GeodesyState{};
        GeodesyScope scope(state_);
        if (!LocateProjectionFolder())
            Geodesy().ProjectionFolder = ProgramFolder();
        SelectSourceSystem(QStringLiteral("1992"), false);
        SelectTargetSystem(QStringLiteral("1992"), false);
        return true;
    }
    bool recognize(double x, double y, QString& name, QString& error) override
    {
        GeodesyScope scope(state_);
        return guarded(error, [&] { name = RecognizeCoordinateSystem(x, y); });
    }
    bool selectSource(const QString& name) override
    {
        GeodesyScope scope(state_);
        return SelectSourceSystem(name, false);
    }
    void gridToWgs84(double x, double y, double ellipsoidalHeight, double& lat, double& lon) override
    {
        GeodesyScope scope(state_);
        const SystemParameters& source = Geodesy().Source.Parameters;
        GeoPoint geo = GridToGeographic(source, GridPoint{x, y});
        if (source.DatumKind == Datum1942) {
            // The record declares WGS 84, which the coordinate module holds as ETRF2000 on
            // GRS80; latitude and longitude on the Krasowski datum lie tens of metres off.
            SystemParameters wgs84;
            wgs84.DatumKind = DatumEtrf2000;
            wgs84.SemiMajorAxis = kGrs80Series.SemiMajorAxis;
            wgs84.Eccentricity = kGrs80Series.Eccentricity;
            const CartesianPoint shifted = ShiftDatum(
                GeodeticToCartesian(source, GeodeticPoint{geo.latitude, geo.longitude, ellipsoidalHeight}),
                Datum1942, DatumEtrf2000);
            const GeodeticPoint g = CartesianToGeodetic(wgs84, shifted);
            geo = {g.latitude, g.longitude};
        }
        lat = static_cast<double>(geo.latitude);
        lon = static_cast<double>(geo.longitude);
    }
    bool systemCode(const QString& name, QString& code, QString& error) override
    {
        GeodesyScope scope(state_);
        return guarded(error, [&] { code = GetCoordinateSystemCode(name); });
    }

private:
    GeodesyState state_;
    template <typename F>
    static bool guarded(QString& error, F&& work)
    {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("coordinate-system catalogue could not be read");
        }
        return false;
    }
};

} // namespace

LandstarSystems& DefaultLandstarSystems()
{
    static ProgramSystems systems;
    return systems;
}

} // namespace trelvio
