#pragma once
// Total-station setups, backsight checks, side shots, points computed on the controller and
// the catalogue of known points that the backsight check reads.

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// Setup of the current station: filled by OC and LS (with HI), oriented by BK.
struct StationState {
    bool degrees = false;         // MO AU0: angles are DDD.MMSS degrees, otherwise grads
    double x = 0;                 // station northing
    double y = 0;                 // station easting
    double h = 0;                 // station height
    double sightHeight = 0;       // station height + instrument height
    QString instrumentHeightText; // LS HI
    QString rodHeightText;        // LS HR
    double rodHeight = 0;
    double fullCircle = 400;      // grads
    long double orientation = 0;  // radians, added to a horizontal circle reading
    bool oriented = false;        // orientation known: backsight point known, or BS azimuth
};

// True for a record that a "--" in front of it keeps commented out: controllers comment out
// superseded setups and observations and write set means that way.
bool StaysCommentedOut(const QString& line);

// Kind of a stored point, from the comment lines around it.
enum class ComputedKind { None, Trilateration, TwoDistance, LineOffset, RectangularOffset, LineIntersection };

// The computation that produced an SP record, decided by the previous working line and the
// next raw line.
ComputedKind ComputedPointKind(const QString& prevLine, const QString& nextLine);
// Readable description of the measured data of a computed point, from its comment line.
QString ComputedPointDescription(ComputedKind kind, const QString& prevLine, const QString& nextLine);
// Method name of a "--Offset GPS by " comment, in the report's language.
QString OffsetMethodText(const QString& commentLine);

// Record handlers, called by the walk in its order of tag tests.
void HandleMO(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleStationLS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleOC(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBK(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleSS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleSP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleDE(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleOF(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleStationComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
