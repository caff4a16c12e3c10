#pragma once
// The report quality filter: thresholds that leave GNSS points out of one generation.
// Quality control sets them in a report's context for a single regeneration and resets them
// afterwards; the no-limit values below are what every other generation uses.

#include <QString>

#include <optional>

namespace trelvio {

struct QualityFilter {
    double maxPD = 1e20;   // largest PDOP kept
    double maxRH = 1e20;   // largest horizontal RMS kept
    double maxRV = 1e20;   // largest vertical RMS kept
    int minSAT = -1;       // fewest satellites kept; -1 = no limit

    bool limitsAnything() const { return maxPD < 1e20 || maxRH < 1e20 || maxRV < 1e20 || minSAT >= 0; }
};

// A quality figure as read from its text; empty text: the point has no such figure.
std::optional<double> QualityFigure(const QString& text);

// Whether a point with these figures fails the filter. A limit left at its no-limit value, and a
// figure the point lacks, check nothing: a point with an absurd figure (PDOP 1e25 from a damaged
// file) stays in a report that quality control did not filter.
inline bool FailsQualityFilter(const QualityFilter& f, std::optional<double> pdop, std::optional<double> rms2d,
                               std::optional<double> rms1d, std::optional<double> satellites)
{
    const auto above = [](const std::optional<double>& value, double limit) {
        return limit < 1e20 && value && *value > limit;
    };
    return above(pdop, f.maxPD) || above(rms2d, f.maxRH) || above(rms1d, f.maxRV)
           || (f.minSAT >= 0 && satellites && *satellites < f.minSAT);
}

} // namespace trelvio
