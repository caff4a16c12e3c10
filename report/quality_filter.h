#pragma once
// The report quality filter: thresholds that leave GNSS points out of one generation.
// Quality control sets them in a report's context for a single regeneration and resets them
// afterwards; the no-limit values below are what every other generation uses.

namespace trelvio {

struct QualityFilter {
    double maxPD = 1e20;   // largest PDOP kept
    double maxRH = 1e20;   // largest horizontal RMS kept
    double maxRV = 1e20;   // largest vertical RMS kept
    int minSAT = -1;       // fewest satellites kept; -1 = no limit
};

} // namespace trelvio
