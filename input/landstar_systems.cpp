#include "input/landstar_csv.h"

namespace trelvio {

namespace {

// Stand-in until the coordinate module is linked in: no system is ever recognised.
class ProgramSystems : public LandstarSystems {
public:
    bool prepare(QString&) override { return true; }
    bool recognize(double, double, QString& name, QString&) override
    {
        name.clear();
        return true;
    }
    bool selectSource(const QString&) override { return false; }
    void gridToGeographic(double, double, double& lat, double& lon) override { lat = lon = 0; }
    bool systemCode(const QString&, QString& code, QString&) override
    {
        code.clear();
        return true;
    }
};

} // namespace

LandstarSystems& DefaultLandstarSystems()
{
    static ProgramSystems systems;
    return systems;
}

} // namespace trelvio
