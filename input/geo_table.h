#pragma once
// Table of points with known coordinates, looked up by exact number.

#include <QString>

#include <memory>
#include <vector>

namespace trelvio {

struct TGeoPointGNSS {
    int id = 0;
    QString longName;
    QString name;   // at most 20 characters
    QString code;   // at most 10 characters
    double x = 0, y = 0, h = 0;
    double lat = 0, lon = 0, eh = 0;
    double time = 0;
    unsigned char sourceType = 0;
    bool selected = false;
    QString mdata;
    QString xdata;
};

enum class TGeoTableType { gttFile, gttMvGrid, gttDB, gttBinFile, gttBinFileGNSS, gttMemory };

class TGeoTable {
public:
    TGeoTableType GeoTableType = TGeoTableType::gttMemory;
    bool Active = false;
    int Index = 0;
    std::vector<TGeoPointGNSS> PointList;

    int Count() const { return Active ? static_cast<int>(PointList.size()) : -1; }
    void Clear() { PointList.clear(); Index = 0; }
};

} // namespace trelvio
