/*
 * Checks fastTanh against the double-precision std::tanh over sampled float bit patterns, then its
 * symmetry, its limits and its handling of NaN.
 */
#include "dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using trov::dsp::fastTanh;

TEST (FastTanh, WithinItsErrorBoundOverTheFloatRange)
{
    // Every 97th positive float up to 20 (the function is odd, checked separately).
    double worstAbsolute = 0.0, worstRelative = 0.0;
    // Positive floats sort in the order of their bit patterns, so a fixed stride samples tiny and
    // large magnitudes alike. Starting at 1, the smallest denormal, keeps exact above zero for the
    // division below.
    for (std::uint32_t bits = 1; bits < 0x41a00000u; bits += 97)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        const double exact = std::tanh ((double) x);
        const double error = std::fabs ((double) fastTanh (x) - exact);
        worstAbsolute = std::max (worstAbsolute, error);
        worstRelative = std::max (worstRelative, error / exact);
    }
    EXPECT_LT (worstAbsolute, 4.0e-7);
    EXPECT_LT (worstRelative, 4.0e-7);
}

TEST (FastTanh, OddAndBoundedWithNanKept)
{
    for (float x : { 1.0e-6f, 0.0004f, 0.3f, 1.0f, 3.0f, 7.9f, 8.0f, 100.0f })
        EXPECT_EQ (fastTanh (-x), -fastTanh (x)) << x;
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_NEAR (fastTanh (std::numeric_limits<float>::infinity()), 1.0f, 4.0e-7f);
    EXPECT_NEAR (fastTanh (-std::numeric_limits<float>::infinity()), -1.0f, 4.0e-7f);
    // A large input may fall short of 1 but must not pass it.
    EXPECT_LE (std::fabs (fastTanh (1.0e30f)), 1.0f);
    EXPECT_TRUE (std::isnan (fastTanh (std::numeric_limits<float>::quiet_NaN())));
}
