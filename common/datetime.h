#pragma once
// Date-time values as day counts from 1899-12-30 (time of day in the fraction), and the
// local/UTC conversion with the zone's bias.

#include <QDateTime>
#include <QString>

namespace trelvio {

double DateTimeToDays(const QDateTime& dt);
QDateTime DaysToDateTime(double days);

// Minutes to add to local time to get UTC (Central European Summer Time: -120).
int GetUtcBiasMinutes();
// Overrides the bias for tests and for a user-chosen zone; std::nullopt-like reset with
// ResetUtcBiasOverride.
void SetUtcBiasOverride(int minutes);
void ResetUtcBiasOverride();

// A value that holds a date converts with the bias in force at that instant (daylight
// saving of its own day); a bare time of day (below one day) with the current bias.
double LocalToUtc(double t);
double UtcToLocal(double t);

// The local zone's offset over one quarter hour of UTC time, for UtcToLocal of a whole job's
// times with a zone lookup per quarter hour instead of one per time. Zone changes fall on
// whole quarter hours, and a quarter whose two ends differ is never cached. One per job, so
// a change of zone between jobs is always seen.
struct UtcBiasCache {
    double quarter = -1;
    int minutes = 0;
    bool constant = false;
};
double UtcToLocal(double t, UtcBiasCache& cache);

// The system's short date text of a day count (the "$DATAR" form).
QString ShortDateText(double days);
// "HH:mm:ss" of the time part of a day count.
QString SystemTimeText(double days);

} // namespace trelvio
