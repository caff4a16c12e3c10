#include "common/datetime.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <optional>

namespace trelvio {

namespace {

const QDate kEpoch(1899, 12, 30);
std::optional<int> gBiasOverride;

} // namespace

double DateTimeToDays(const QDateTime& dt)
{
    const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

QDateTime DaysToDateTime(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::floor(days);
    const qint64 ms = std::llround((days - whole) * 86400000.0);
    // Calendar arithmetic in UTC: a local-time value would shift the clock time by an hour
    // when the added milliseconds cross a daylight-saving change.
    QDateTime dt(kEpoch.addDays(static_cast<qint64>(whole)), QTime(0, 0), QTimeZone::utc());
    return dt.addMSecs(ms);
}

int GetUtcBiasMinutes()
{
    if (gBiasOverride)
        return *gBiasOverride;
    // The zone's current offset, daylight saving included; UTC = local + bias.
    return -QDateTime::currentDateTime().offsetFromUtc() / 60;
}

void SetUtcBiasOverride(int minutes) { gBiasOverride = minutes; }
void ResetUtcBiasOverride() { gBiasOverride.reset(); }

namespace {

double wrapNonNegative(double t)
{
    // Whole days are added until the value is not negative; done in one step so a huge
    // negative value cannot stall the loop.
    if (t < 0 && std::isfinite(t))
        t += std::ceil(-t);
    return t;
}

// Minutes to add to local time to get UTC at the instant t, read as local time or as UTC.
// A bare time of day has no instant: the current bias stands in.
int biasAt(double t, bool tIsUtc)
{
    if (gBiasOverride || !(t >= 1))
        return GetUtcBiasMinutes();
    const QDateTime wall = DaysToDateTime(t);
    if (!wall.isValid())
        return GetUtcBiasMinutes();
    if (tIsUtc)
        return -wall.toLocalTime().offsetFromUtc() / 60;
    // The same wall-clock reading in the local zone; a time skipped by the spring change
    // reads with the offset Qt moves it to.
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    return local.isValid() ? -local.offsetFromUtc() / 60 : GetUtcBiasMinutes();
}

} // namespace

double LocalToUtc(double t) { return wrapNonNegative(t + biasAt(t, false) / 1440.0); }
double UtcToLocal(double t) { return wrapNonNegative(t - biasAt(t, true) / 1440.0); }

double UtcToLocal(double t, UtcBiasCache& cache)
{
    if (gBiasOverride || !(t >= 1 && t < 2.9e6))
        return UtcToLocal(t);
    const double quarter = std::floor(t * 96);
    if (quarter != cache.quarter) {
        cache.quarter = quarter;
        cache.minutes = biasAt(quarter / 96, true);
        cache.constant = cache.minutes == biasAt((quarter + 1) / 96, true);
    }
    // The same expression UtcToLocal computes (no wrapping: the result stays positive).
    return cache.constant ? t - cache.minutes / 1440.0 : UtcToLocal(t);
}

QString ShortDateText(double days)
{
    const QDateTime dt = DaysToDateTime(days);
    if (!dt.isValid())
        return {};
    return QLocale::system().toString(dt.date(), QLocale::ShortFormat);
}

QString SystemTimeText(double days)
{
    const QDateTime dt = DaysToDateTime(days);
    if (!dt.isValid())
        return {};
    return dt.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace trelvio
