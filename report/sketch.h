#pragma once
// The plan-view sketch of a job: what the walk collects for it (points by kind, bases,
// total-station setups with their backsights, GNSS vectors) and the SVG drawing made from it,
// in the grid of the report: x north up, y east to the right.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace trelvio {

struct SketchPoint {
    enum class Kind { Gnss, SideShot, Computed };
    Kind kind = Kind::Gnss;
    QString name;
    QString code;
    bool hasGrid = false;   // x, y known
    double x = 0;           // northing
    double y = 0;           // easting
    bool hasGeo = false;    // WGS 84 position of the GNSS record
    double lat = 0;         // degrees
    double lon = 0;
};

struct SketchBase {
    QString name;
    bool hasGeo = false;
    double lat = 0;
    double lon = 0;
    bool hasGrid = false;   // from the record, or placed from the GNSS points (CompleteSketch)
    double x = 0;
    double y = 0;
};

struct SketchStation {
    QString name;
    double x = 0;
    double y = 0;
    QString backsight;          // name of the backsight point; empty: none yet
    bool backsightKnown = false;
    double bx = 0;
    double by = 0;
};

// A GNSS point measured from a base: indexes into bases and points.
struct SketchVector {
    int base = 0;
    int point = 0;
};

struct SketchData {
    std::vector<SketchPoint> points;
    std::vector<SketchBase> bases;
    std::vector<SketchStation> stations;
    std::vector<SketchVector> vectors;
    int currentBase = -1;       // index of the base the next GNSS points are measured from
    // Off when nothing will draw this generation's sketch: the walk then collects nothing
    // (on a big job the points would hold tens of megabytes for no one).
    bool active = true;

    void clear() { *this = SketchData(); }
    // The walk's collectors add through these: nothing is kept while the sketch is inactive.
    void addPoint(SketchPoint p)
    {
        if (active)
            points.push_back(std::move(p));
    }
    void addStation(SketchStation s)
    {
        if (active)
            stations.push_back(std::move(s));
    }
    // A base the next GNSS points are measured from.
    void addBase(SketchBase b)
    {
        if (active)
            bases.push_back(std::move(b));
        currentBase = static_cast<int>(bases.size()) - 1;
    }
};

// Places bases without a grid position from their WGS 84 position, through a similarity fit
// of the GNSS points that have both (one point: a shift only).
void CompleteSketch(SketchData& data);

// Text as XML character data: markup escaped, characters XML 1.0 cannot carry dropped.
QString XmlText(const QString& s);

// The sketch as SVG lines. standalone: with the XML declaration, for a file of its own;
// otherwise the bare <svg> element, to be placed inline in an HTML page.
QStringList SketchSvg(const SketchData& data, const QString& title, bool standalone);

} // namespace trelvio
