/*
 * Tests the plane geometry helpers. FitSimilarity2D fits a shift, scale and rotation that carry
 * each point's a,b onto its c,d. It writes residuals back into each point's resC and resD and
 * reports ok only when the input fixes the fit. Distance2D, Distance3D, PolarToRect and ArcTan2
 * are checked on cases with exact answers.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trelvio;

TEST(FitSimilarity2D, RecoversAKnownHelmertTransformation)
{
    // Target = shift + scale * rotation(30 degrees) of the source, exactly.
    const long double scale = 1.0001L, angle = 30.0L * 3.14159265358979323846L / 180.0L;
    // a and b are the scaled cosine and sine, about 0.866112 and 0.500050, so every target is an
    // exact image of its source and all residuals should vanish.
    const long double a = scale * std::cos(angle), b = scale * std::sin(angle);
    SimilarityPoint pts[4];
    const long double src[4][2] = {{0, 0}, {100, 0}, {100, 250}, {-40, 80}};
    for (int i = 0; i < 4; ++i) {
        pts[i].a = src[i][0];
        pts[i].b = src[i][1];
        pts[i].c = 5000 + a * src[i][0] - b * src[i][1];
        pts[i].d = 7000 + b * src[i][0] + a * src[i][1];
    }
    const SimilarityFit fit = FitSimilarity2D(4, pts);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(static_cast<double>(fit.scale), 1.0001, 1e-12);
    EXPECT_NEAR(static_cast<double>(fit.angle), 30.0, 1e-10);
    for (const auto& p : pts) {
        EXPECT_NEAR(static_cast<double>(p.resC), 0.0, 1e-9);
        EXPECT_NEAR(static_cast<double>(p.resD), 0.0, 1e-9);
    }
    EXPECT_NEAR(static_cast<double>(fit.rmsTotal), 0.0, 1e-9);
}

TEST(FitSimilarity2D, ResidualsOfAPerturbedPointAndDegenerateInput)
{
    // The first two points fix a pure shift of (+10, +20). The third should land on (10, 30) but
    // is given 30.03, so that 0.03 is spread over the residuals of all three points.
    SimilarityPoint pts[3] = {{0, 0, 10, 20}, {10, 0, 20, 20}, {0, 10, 10, 30.03L}};
    const SimilarityFit fit = FitSimilarity2D(3, pts);
    ASSERT_TRUE(fit.ok);
    long double sumC = 0, sumD = 0;
    for (const auto& p : pts) {
        sumC += p.resC;
        sumD += p.resD;
    }
    // Least squares about the centroid: residuals sum to zero and the rms matches them.
    EXPECT_NEAR(static_cast<double>(sumC), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(sumD), 0.0, 1e-12);
    long double ss = 0;
    for (const auto& p : pts)
        ss += p.resC * p.resC + p.resD * p.resD;
    EXPECT_NEAR(static_cast<double>(fit.rmsTotal), std::sqrt(static_cast<double>(ss) / 3), 1e-12);
    // The rms stays above 0.001 because no similarity can absorb the error.
    EXPECT_GT(fit.rmsTotal, 0.001L);

    // Two points moved by the same (5, 5) give unit scale and zero rotation: a = 1, b = 0.
    SimilarityPoint shift[2] = {{0, 0, 5, 5}, {1, 1, 6, 6}};
    const SimilarityFit s = FitSimilarity2D(2, shift);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(static_cast<double>(s.a), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.b), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.angle), 0.0, 1e-12);

    SimilarityPoint one[1] = {{1, 2, 3, 4}};
    // A single pair cannot determine the four parameters.
    EXPECT_FALSE(FitSimilarity2D(1, one).ok);
    SimilarityPoint same[2] = {{1, 1, 3, 4}, {1, 1, 5, 6}};
    // Two equal source points give no direction, so scale and rotation stay undetermined and the
    // fit fails.
    EXPECT_FALSE(FitSimilarity2D(2, same).ok);
}

TEST(PlaneGeometry, DistancesAndPolarSteps)
{
    EXPECT_DOUBLE_EQ(static_cast<double>(Distance2D(0, 0, 3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(Distance3D(0, 0, 0, 2, 3, 6)), 7.0);
    long double dx = 0, dy = 0;
    // Distance 10 at a quarter turn lands wholly on dy, 10, with dx 0.
    PolarToRect(10, 3.14159265358979323846L / 2, dx, dy);
    EXPECT_NEAR(static_cast<double>(dx), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(dy), 10.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(0, -1)), 3.14159265358979323846, 1e-15);
}
