#pragma once

#include <QHash>
#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// Calibration measurements of one report body.
struct CalibrationState {
    QString pointName;       // CT PN
    QString dimension;       // "0D".."3D" or empty
    QString hResidual;       // CT RH
    QString vResidual;       // CT RV (empty when it marks no value)
    int summaryState = 0;    // 0: the next RP starts a new summary; 2: a summary is being collected
    int blockStart = -1;     // raw index of the last CT or RP: an RP looks back no further

    // Adjusted coordinates find the first measured point of a name through this index of
    // sppointlist, extended as the list grows during the walk.
    QHash<QString, qsizetype> firstPointByName;
    qsizetype indexedPoints = 0;
};

// Dimension text of a CT DM code.
QString CalibrationDimension(const QString& dm);

// Prints the collected calibration summary (before HA and VA output); nothing when none.
void FlushCalibrationSummary(TZidUduReport& report, BodyState& state);

// Record handlers, called by the walk in its order of tag tests.
void HandleCT(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
// GR and AP: adjusted coordinates.
void HandleGR(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
