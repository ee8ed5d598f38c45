/*
 * Measures the worst error of fastTanh, fastExp2 and fastLog2 over wide sweeps, taking the
 * double-precision standard functions as the exact curve. The worst values are gathered first and
 * compared with the bounds afterwards, so a sweep of millions of points reports at most one
 * failure per bound.
 */
#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>

using trov::dsp::fastTanh;

TEST (FastTanh, StaysWithinItsBoundOfTheExactCurve)
{
    // Every float step near zero, then a dense sweep through the knee and into saturation.
    double worstRelative = 0.0, worstAbsolute = 0.0;
    const auto check = [&] (float x)
    {
        const double exact = std::tanh ((double) x);
        const double error = std::fabs ((double) fastTanh (x) - exact);
        worstAbsolute = std::max (worstAbsolute, error);
        // At x = 0 the relative error would divide by zero, so that point counts only towards the
        // absolute bound.
        if (exact != 0.0)
            worstRelative = std::max (worstRelative, error / std::fabs (exact));
    };
    for (float x = 1e-30f; x < 1e-3f; x *= 1.001f)
        check (x);
    for (int i = -2000000; i <= 2000000; ++i)
        check ((float) i * 6e-6f);

    EXPECT_LT (worstRelative, 3.1e-7);
    EXPECT_LT (worstAbsolute, 1.1e-7);
}

TEST (FastTanh, IsOddExactAtZeroAndSaturates)
{
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    for (float x : { 1e-20f, 0.3f, 0.28f, 2.0f, 7.5f })
        EXPECT_EQ (fastTanh (-x), -fastTanh (x)) << x;
    for (float x : { 9.0f, 50.0f, 1e30f, INFINITY })
    {
        EXPECT_EQ (fastTanh (x), 1.0f) << x;
        EXPECT_EQ (fastTanh (-x), -1.0f) << x;
    }
    // NaN must come out as full scale, of either sign.
    EXPECT_EQ (std::fabs (fastTanh (std::nanf (""))), 1.0f);
}

TEST (FastExp2AndLog2, StayWithinTheirBounds)
{
    double worstExp = 0.0, worstLog = 0.0;
    // Runs from about -126 to 127, where the exact result is still a normal float.
    for (int i = -1260000; i <= 1270000; ++i)
    {
        const float x = (float) i * 1e-4f + 3.3e-6f;
        worstExp = std::max (worstExp, std::fabs ((double) trov::dsp::fastExp2 (x) / std::exp2 ((double) x) - 1.0));
    }
    // Multiplying gives each octave about the same number of points, from near the smallest normal
    // float to near the largest.
    for (float x = 1.2e-38f; x < 3e38f; x *= 1.0001f)
    {
        const double exact = std::log2 ((double) x);
        if (exact != 0.0)
            worstLog = std::max (worstLog, std::fabs ((double) trov::dsp::fastLog2 (x) - exact) / std::fabs (exact));
    }
    EXPECT_LT (worstExp, 1.2e-7);
    EXPECT_LT (worstLog, 2.6e-7);

    EXPECT_EQ (trov::dsp::fastExp2 (0.0f), 1.0f);
    EXPECT_EQ (trov::dsp::fastExp2 (10.0f), 1024.0f);
    EXPECT_EQ (trov::dsp::fastLog2 (1.0f), 0.0f);
    EXPECT_EQ (trov::dsp::fastLog2 (0.25f), -2.0f);
    EXPECT_GT (trov::dsp::fastExp2 (-1000.0f), 0.0f); // held at 2^-126
}
