#pragma once
// Plane geometry: distances, polar steps and the four-parameter similarity (Helmert) fit.

namespace trelvio {

long double ArcTan2(long double y, long double x);
long double Distance2D(long double x1, long double y1, long double x2, long double y2);
long double Distance3D(long double x1, long double y1, long double z1,
                       long double x2, long double y2, long double z2);
// (distance * cos(angle), distance * sin(angle)): (dx, dy) for x-north, y-east and an azimuth.
void PolarToRect(long double distance, long double angle, long double& first, long double& second);

// One point of the similarity fit: source (A, B), target (C, D), residuals written by the fit.
struct SimilarityPoint {
    long double a = 0, b = 0, c = 0, d = 0;
    long double resC = 0, resD = 0;
};

struct SimilarityFit {
    bool ok = false;
    long double meanA = 0, meanB = 0, meanC = 0, meanD = 0;
    long double b = 0, a = 0;   // rotation-scale terms: C' = meanC + a*dA - b*dB
    long double angle = 0;      // degrees
    long double scale = 0;
    long double rmsC = 0, rmsD = 0, rmsTotal = 0;
};

// Helmert four-parameter least-squares fit about the centroids. Fewer than two points, or
// coinciding source points, give ok = false.
SimilarityFit FitSimilarity2D(int n, SimilarityPoint* points);

} // namespace trelvio
