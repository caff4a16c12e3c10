#pragma once
// Base stations and the rover antenna height: the "Stacja bazowa GNSS" block printed before
// the points measured from a base, antenna-height changes and the correction table.

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct BaseState {
    bool seen = false;         // any BP met in this body
    QString name;              // PN of the last reported base
    QString laText, lnText;    // its RW5 angle texts
    long double latitude = 0;  // decimal degrees
    long double longitude = 0;
    QString heightText;        // HT, else EL
    QString nText, eText;      // grid position; filled from geodesy for Winkalk if missing
    QString time;              // time shown in the block of the last reported base
    QString pendingTime;       // RG BT not yet taken by a reported base
    bool hasGeocentric = false;   // geoX..geoZ hold the last reported base's position
    double geoX = 0, geoY = 0, geoZ = 0;
    bool winkalkWritten = false;   // this base's line went to MemoWinkalkBP
};

struct AntennaState {
    QString height = QStringLiteral("0");   // current rover antenna height text
    bool noHeight = false;                  // current height is 99: points have no height
    QString pendingLine;                    // height-change line not yet printed

    // Correction-table walk over report.AntennaCorrections (rows numbered from 1).
    QString nextStartName;
    bool waiting = true;        // waiting for a range to start
    int row = 1;
    double delta = 0;           // recorded minus corrected height while a range is active
    QString savedHeight;        // recorded height to restore after the range
};

// The only way the current antenna height changes.
void SetAntennaHeight(TZidUduReport& report, BodyState& state, const QString& value);

// Correction-table walk: start of the body, before and after each reported GNSS point.
void StartAntennaCorrections(const TZidUduReport& report, BodyState& state);
void AntennaCorrectionBeforePoint(TZidUduReport& report, BodyState& state, const QString& name);
void AntennaCorrectionAfterPoint(TZidUduReport& report, BodyState& state, const QString& name);

// Pending base block and antenna-height line, printed before the next reported point.
void FlushPendingBase(TZidUduReport& report);
void FlushPendingAntennaLine(TZidUduReport& report, BodyState& state);

// Record handlers, called by the walk in its order of tag tests.
void HandleBP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleAH(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleLS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRG(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBaseComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
