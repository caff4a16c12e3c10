#pragma once
// Everything one report body needs while it walks the raw lines, reset at the start of each
// body by constructing a fresh value. Each section keeps its own part in its own struct.

#include "report/base_stations.h"
#include "report/calibration.h"
#include "report/coordinate_list.h"
#include "report/gnss_points.h"
#include "report/job_setup.h"
#include "report/raw_records.h"
#include "report/total_station.h"

#include <QString>

namespace trelvio {

// Companion files of the raw file: its path without extension + ".sys", ".inf", ".crd".
struct BodyPaths {
    QString sys;
    QString inf;
    QString crd;
};

// Where the walk stands: the working line after preprocessing and its neighbours.
struct WalkPosition {
    int index = 0;          // index of the raw line in RawFileSL
    QString line;           // working copy after preprocessing
    QString tag;            // RecordTag(line)
    QString prevLine;       // previous working line, as it stood after its preprocessing
    QString prevTag;        // tag of the previous line
    QString nextLine;       // next raw line (the line itself for the last one)
};

struct BodyState {
    BodyPaths paths;
    WalkState walk;               // source flags, deleted points, indexes of the walk
    JobSetupState job;            // job setup sections and correction source
    ObservationState obs;         // GNSS observation being collected
    BaseState base;               // base stations
    AntennaState antenna;         // antenna heights and the correction-table walk
    CrdState crd;                 // CRD result coordinates
    CalibrationState calibration; // calibration measurements
    StationState station;         // total-station setup
};

} // namespace trelvio
