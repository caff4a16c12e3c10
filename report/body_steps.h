#pragma once
// The steps of one report body, each implemented in the file of its section.

#include <QString>
#include <QStringList>

namespace trelvio {

class TZidUduReport;
struct BodyState;

// Deleted-point list ("DP,PN" lines), built before the walk.       raw_records.cpp
void BuildDeletedPointList(TZidUduReport& report, BodyState& state);
// Reads every raw line once, preprocesses it and dispatches it.    raw_records.cpp
void WalkRawLines(TZidUduReport& report, BodyState& state);
// Result coordinates from the companion ".crd" file.               coordinate_list.cpp
void ReadCrdResults(TZidUduReport& report, BodyState& state);
// Localization table from ".sys", ".inf" and ".loc".               localization.cpp
void GenerateLocalizationSection(TZidUduReport& report, BodyState& state);
// Report lines of the coordinate list that replaces "$WYKAZ_WSP".  coordinate_list.cpp
QStringList CoordinateListLines(TZidUduReport& report);
// A correction stream name that denotes a network (RTN) service.   job_setup.cpp
bool IsNetworkStream(const QString& streamName);

} // namespace trelvio
