#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// Job, equipment and correction-source state of one report body. Texts start empty; a
// remembered last value makes a repeated identical record print once.
struct JobSetupState {
    QString projectName;          // last JB NM
    QString jobDate;              // last JB DT, as written (MM-DD-YYYY)
    QString lastDate;             // dd-mm-yyyy; the date column of the point tables
    QString ellipsoid;            // last ES EM
    QString pjLine;               // last whole working lines of PJ, DT, HA, VA, CS
    QString dtLine;
    QString haLine;
    QString vaLine;
    QString csLine;
    bool wgs84Datum = true;       // false once a DT names a real datum transformation
    QString pendingAntennaHeight; // RX RA, printed by the next EQ
    QString receiverType;
    QString receiverSerial;
    QString l1Offset;             // L1 antenna offset in metres, as text (empty reads as 0)
    QString antennaType;          // last antenna comment's antenna
    QString correctionStream;     // correction stream name
    QString correctionFormat;     // last "--RTK Method:" format
    QString softwareName;         // controller software name
    QString geoidFile;            // last geoid separation file
    QString userCoordinateSystem; // last user-defined coordinate system

    double l1OffsetValue() const;
};

// Prints the date line when the date changed (dd-mm-yyyy); the date becomes the last date.
void EmitDateLine(TZidUduReport& report, BodyState& state, const QString& date);

// Record handlers, called by the walk in its order of tag tests.
void HandleJB(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleES(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandlePJ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleDT(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleHA(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleVA(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleCS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleEQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRX(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleJobComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

// Projection name of a PJ TP code; empty for unknown or unreadable codes.
QString ProjectionName(const QString& tp);

} // namespace trelvio
