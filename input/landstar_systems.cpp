#include "input/landstar_csv.h"

#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"

#include <exception>

namespace trelvio {

namespace {

// The program's coordinate module. Its catalogue reads throw when the catalogue file is
// missing or unreadable; that becomes a failed call here so nothing escapes the converter.
class ProgramSystems : public LandstarSystems {
public:
    bool prepare(QString&) override
    {
        if (!LocateProjectionFolder())
            Geodesy().ProjectionFolder = ProgramFolder();
        SelectSourceSystem(QStringLiteral("1992"), false);
        SelectTargetSystem(QStringLiteral("1992"), false);
        return true;
    }
    bool recognize(double x, double y, QString& name, QString& error) override
    {
        return guarded(error, [&] { name = RecognizeCoordinateSystem(x, y); });
    }
    bool selectSource(const QString& name) override { return SelectSourceSystem(name, false); }
    void gridToGeographic(double x, double y, double& lat, double& lon) override
    {
        GridToGeographic(x, y, lat, lon);
    }
    bool systemCode(const QString& name, QString& code, QString& error) override
    {
        return guarded(error, [&] { code = GetCoordinateSystemCode(name); });
    }

private:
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
