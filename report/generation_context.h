#pragma once
// What one report's generation reads besides its raw lines and options: the file it reports,
// display precisions, the quality filter, who answers its questions and the coordinate-system
// slots it works with. Each report owns its own, so two reports in one process (the desktop
// program holding one open while another is prepared) never see each other's values.

#include "common/prompts.h"
#include "geodesy/coordinate_systems.h"
#include "report/quality_filter.h"

#include <QString>

#include <atomic>

namespace trelvio {

// Lets another thread follow and stop a generation. The raw-line walk publishes its place and
// looks at `cancel` once every kCheckEvery lines, so the cost stays out of the per-line work.
struct GenerationControl {
    static constexpr int kCheckEvery = 512;
    std::atomic<bool> cancel{false};
    std::atomic<int> linesWalked{0};   // raw lines the current walk has passed
    std::atomic<int> linesTotal{0};    // raw lines the current walk has in all
};

struct GenerationContext {
    QString RawFilePath;       // absolute path of the raw file; companions are found beside it
    bool CsvInput = false;     // lines converted from a Landstar CSV file (no CRD file then)
    int PrecisionXY = 3;       // decimals of grid coordinates
    int PrecisionH = 3;        // decimals of heights
    int PrecisionBL = 7;       // decimals of degrees
    QualityFilter Filter;      // points outside it are left out of this generation
    UserPrompts* Prompts = nullptr;   // not owned; nullptr: the process's prompts
    GeodesyState Geodesy;      // source/target slots the generation selects and converts with
    GenerationControl* Control = nullptr;   // not owned; nullptr: runs to its end unobserved
    bool AccountLines = false; // keep the account of every raw line (report.Lines)
    bool KeepSketch = true;    // collect the sketch even when the template has no "$SKETCH"
    // Collect the lists quality control and the Winkalk export read (QualityRows, MemoQuality,
    // MemoWinkalk); a run that only writes the report leaves them empty.
    bool KeepSideLists = true;
};

// How a generation ended. On failure the report keeps the document of its previous generation.
struct GenerationStatus {
    bool ok = true;
    QString message;   // names the file that could not be used
    bool cancelled = false;   // stopped through GenerationControl::cancel; not a fault
    explicit operator bool() const { return ok; }
};

} // namespace trelvio
