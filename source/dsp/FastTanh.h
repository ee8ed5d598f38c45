#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace trov::dsp
{
// tanh for the per-sample saturators, several times faster than the library's and
// within 2.5e-7 relative (and 6e-8 absolute) of it; exact 0 at 0 and odd, so silence stays
// silent and a bias offset cancels exactly. NaN gives +-1.
//
// tanh(a) = expm1(2a) / (expm1(2a) + 2), with expm1(y ln 2) = 2^n (2^f - 1) + (2^n - 1)
// for y = n + f, |f| <= 1/2, so small arguments keep their relative accuracy.
inline float fastTanh (float x) noexcept
{
    const float a = std::fabs (x);
    const float clamped = a < 9.0f ? a : 9.0f; // tanh(9) rounds to 1 in single precision
    const float y = clamped * 2.88539008f;     // 2 / ln 2

    // Round y to the nearest integer n by the 1.5 * 2^23 trick: the sum's low mantissa bits are n.
    const float shifted = y + 12582912.0f;
    std::uint32_t shiftedBits;
    std::memcpy (&shiftedBits, &shifted, sizeof shiftedBits);
    const float f = y - (shifted - 12582912.0f);

    // (2^f - 1) / f on [-1/2, 1/2], Chebyshev fit, 1.3e-8 relative; Estrin's scheme for a short chain.
    const float f2 = f * f;
    const float q = (0.693147188f + 0.240226508f * f) + f2 * ((0.0555035711f + 0.00961808256f * f)
                                                              + f2 * (0.00133908634f + 0.000154531629f * f));
    const float fractionMinusOne = f * q;

    // 2^n: n sits in the low bits of shiftedBits, and the rest shifts out.
    const std::uint32_t scaleBits = (shiftedBits << 23) + 0x3f800000u;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    const float expm1 = scale * fractionMinusOne + (scale - 1.0f);
    return std::copysign (expm1 / (expm1 + 2.0f), x);
}
} // namespace trov::dsp
