/*
 * Plane and space distances, polar-to-rectangular steps and a least-squares four-parameter
 * similarity fit. FitSimilarity2D makes three passes over the same points. The first takes the
 * centroids, the second builds the rotation-scale terms from sums of centred products, and the
 * third writes each point's residuals back into it and gathers their RMS. Every value is long
 * double, so the fit keeps extended precision throughout.
 */
#include "common/geometry.h"

#include <cmath>

namespace trelvio {

long double ArcTan2(long double y, long double x) { return std::atan2(y, x); }

long double Distance2D(long double x1, long double y1, long double x2, long double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

long double Distance3D(long double x1, long double y1, long double z1,
                       long double x2, long double y2, long double z2)
{
    const long double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void PolarToRect(long double distance, long double angle, long double& first, long double& second)
{
    first = distance * std::cos(angle);
    second = distance * std::sin(angle);
}

SimilarityFit FitSimilarity2D(int n, SimilarityPoint* points)
{
    SimilarityFit fit;
    if (n < 2 || points == nullptr)
        return fit;
    for (int i = 0; i < n; ++i) {
        fit.meanA += points[i].a;
        fit.meanB += points[i].b;
        fit.meanC += points[i].c;
        fit.meanD += points[i].d;
    }
    fit.meanA /= n;
    fit.meanB /= n;
    fit.meanC /= n;
    fit.meanD /= n;
    // s sums the squared centred source distances. sa and sb are the cross sums whose ratios to s
    // give a = scale·cos(angle) and b = scale·sin(angle). Example: a target that is the source
    // turned 90° has dC = -dB and dD = dA, so sa = 0 and sb = s, giving a = 0, b = 1, scale 1 and
    // angle 90.
    long double s = 0, sa = 0, sb = 0;
    for (int i = 0; i < n; ++i) {
        const long double dA = points[i].a - fit.meanA, dB = points[i].b - fit.meanB;
        const long double dC = points[i].c - fit.meanC, dD = points[i].d - fit.meanD;
        s += dA * dA + dB * dB;
        sa += dA * dC + dB * dD;
        sb += dA * dD - dB * dC;
    }
    if (s == 0)   // all source points coincide: no rotation or scale can be fitted
        return SimilarityFit{};
    fit.a = sa / s;
    fit.b = sb / s;
    fit.scale = std::sqrt(fit.a * fit.a + fit.b * fit.b);
    // ArcTan2 gives radians in (-π, π], so the angle lies in (-180, 180] degrees.
    fit.angle = ArcTan2(fit.b, fit.a) * 180.0L / 3.14159265358979323846264338327950288L;
    long double sumC = 0, sumD = 0;
    for (int i = 0; i < n; ++i) {
        const long double dA = points[i].a - fit.meanA, dB = points[i].b - fit.meanB;
        const long double cFit = fit.meanC + fit.a * dA - fit.b * dB;
        const long double dFit = fit.meanD + fit.b * dA + fit.a * dB;
        // Residuals are observed minus fitted, stored in the caller's points and so visible after
        // the call.
        points[i].resC = points[i].c - cFit;
        points[i].resD = points[i].d - dFit;
        sumC += points[i].resC * points[i].resC;
        sumD += points[i].resD * points[i].resD;
    }
    fit.rmsC = std::sqrt(sumC / n);
    fit.rmsD = std::sqrt(sumD / n);
    // Dividing by n rather than 2n makes rmsTotal² equal rmsC² + rmsD².
    fit.rmsTotal = std::sqrt((sumC + sumD) / n);
    fit.ok = true;
    return fit;
}

} // namespace trelvio
