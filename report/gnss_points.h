#pragma once
// GNSS point observations: the quality figures gathered before (and after) each stored
// point and the "Pomiary GNSS" table with its side collections.

#include "common/datetime.h"
#include "common/text_set.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <limits>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// The grid coordinates of a stored point as its row shows them.
struct GridValues {
    QString x, y, h;
};

// Texts the records fill and the next point row consumes; empty = no value.
struct ObservationState {
    QString pointName;           // name of the next GS without PN (a DE sets it)
    QString time;
    QString latitude;            // RW5 angle text
    QString longitude;           // RW5 angle text
    QString ellipsoidalHeight;
    QString rms2d;
    QString rmsNorth;
    QString rmsEast;
    QString rms1d;
    QString solution;
    QString hdop;
    QString vdop;
    QString pdop;
    QString satellites;
    QString epochs;
    QString elevationMask;
    QString blHorizontal;        // BL HP, used when a point has no RMS2D
    QString blVertical;          // BL VP, used when a point has no RMS1D
    QString fgToleranceEpochs;   // FieldGenius " Tolerance: " Obs
    QString fgToleranceSats;     // FieldGenius " Tolerance: " SVs

    // Lines already in MemoWinkalkBP, so each distinct base line goes in once.
    QSet<QString> winkalkBaseLines;
    // Buffers each point's row and grid texts are built in (kept: a heap block each per
    // point adds up on a big job).
    QString rowBuffer;
    GridValues grid;
    // HTML anchors already written, so a point measured twice gets distinct ones.
    TextSet anchors;
    // The suffix to try next for a name measured again: a name measured thousands of times
    // would otherwise try every suffix used before for each new measurement.
    QHash<QString, int> nextAnchorSuffix;
    // The zone's offset over the quarter hour of the last GPS time: consecutive GQ records
    // need no zone lookup each.
    UtcBiasCache gpsBias;
    // The date text of the day of the last GPS time (a Julian day): it changes once a day.
    qint64 gpsDay = std::numeric_limits<qint64>::min();
    QString gpsDayText;

    // Clears what one point consumed (step after each GS, reported or not).
    void ClearPointValues();
};

// EP fields into the observation state (every field set, also to empty).
void ReadObservationFields(BodyState& state, const QString& line);
// GQ fields: PDOP, satellites, epochs and, with a GPS week, the time and the date line.
void ReadQualityFields(TZidUduReport& report, BodyState& state, const QString& line);

// "HH:mm:ss" local <-> UTC; empty when the text is not a time. On a valid date the UTC
// offset of that day applies (daylight saving), otherwise the current one.
QString LocalTimeTextToUtc(const QString& text, const QDate& date = QDate());
QString UtcTimeTextToLocal(const QString& text, const QDate& date = QDate());

// Record handlers, called by the walk in its order of tag tests.
void HandleEP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleCV(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBL(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGnssComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
