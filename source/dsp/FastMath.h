#pragma once

#include <bit>
#include <cstdint>

// Faster forms of the transcendental functions that the pedals evaluate per sample.
// Each keeps within a few units in the last place of single precision (bounds below, checked
// by the tests), far under anything a pedal's output can show.
namespace trov::dsp
{
namespace fastmath
{
// y = n + f with n an integer and |f| <= 1/2, for |y| < 2^22: returns f, scale = 2^n
// (n within -126..127). The 1.5 * 2^23 sum rounds y and leaves n in its low mantissa bits.
template <typename Value, typename Bits>
inline Value splitExponent (Value y, Value& scale) noexcept
{
    const Value shifted = y + 12582912.0f;
    const Value f = y - (shifted - 12582912.0f);
    scale = std::bit_cast<Value> ((std::bit_cast<Bits> (shifted) << 23) + 0x3f800000u); // the rest shifts out
    return f;
}

// 2^f - 1 for |f| <= 1/2: f times a Chebyshev fit of (2^f - 1)/f, 1.3e-8 relative;
// Estrin's scheme keeps the dependency chain short.
template <typename Value>
inline Value exp2MinusOne (Value f) noexcept
{
    const Value f2 = f * f;
    const Value q = (0.693147188f + 0.240226508f * f)
                  + f2 * ((0.0555035711f + 0.00961808256f * f) + f2 * (0.00133908634f + 0.000154531629f * f));
    return f * q;
}

// tanh(a) = expm1(2a) / (expm1(2a) + 2), with expm1(y ln 2) = 2^n (2^f - 1) + (2^n - 1)
// for y = n + f, so small arguments keep their relative accuracy. Value is float or a
// vector of floats (with Bits the matching unsigned type): every lane does the same.
template <typename Value, typename Bits>
inline Value tanhOf (Value x) noexcept
{
    constexpr std::uint32_t signBit = 0x80000000u;
    const Value a = std::bit_cast<Value> (std::bit_cast<Bits> (x) & ~signBit);
    const Value held = a < 9.0f ? a : 9.0f; // tanh(9) rounds to 1; NaN is held too
    Value scale;
    const Value f = splitExponent<Value, Bits> (held * 2.88539008f, scale); // 2a / ln 2
    const Value expm1 = scale * exp2MinusOne (f) + (scale - 1.0f);
    const Value magnitude = expm1 / (expm1 + 2.0f); // never negative
    return std::bit_cast<Value> (std::bit_cast<Bits> (magnitude) | (std::bit_cast<Bits> (x) & signBit));
}
} // namespace fastmath

// 2^x within 1.2e-7 relative; x is held to -126..127 (NaN gives 2^-126).
inline float fastExp2 (float x) noexcept
{
    const float held = x > -126.0f ? (x < 127.0f ? x : 127.0f) : -126.0f;
    float scale;
    const float f = fastmath::splitExponent<float, std::uint32_t> (held, scale);
    return scale + scale * fastmath::exp2MinusOne (f);
}

// log2 of a positive normal x, within 2.6e-7 relative (1.3e-7 absolute between 1/2 and 2).
inline float fastLog2 (float x) noexcept
{
    // x = 2^e m with m in [sqrt(1/2), sqrt(2)); log2 m = s P(s^2), s = (m - 1)/(m + 1).
    const auto bits = std::bit_cast<std::uint32_t> (x);
    const std::int32_t e = (std::int32_t) (bits - 0x3f3504f3u) >> 23;
    const float m = std::bit_cast<float> (bits - ((std::uint32_t) e << 23));
    const float s = (m - 1.0f) / (m + 1.0f);
    const float t = s * s;
    const float p = (2.88539008f + 0.961798839f * t) + (t * t) * (0.576715186f + 0.431717697f * t);
    return (float) e + s * p;
}

// tanh within 3.1e-7 relative and 1.1e-7 absolute; exact 0 at 0 and odd, so silence stays
// silent and a bias offset cancels exactly. NaN gives +-1.
inline float fastTanh (float x) noexcept
{
    return fastmath::tanhOf<float, std::uint32_t> (x);
}
} // namespace trov::dsp
