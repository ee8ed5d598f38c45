#pragma once

#include <cmath>

namespace trov::dsp
{
// tanh in single precision as a rational function of odd degree 13 over even degree 6,
// held at +-7.9053 where it has reached 1 within float precision. Its error against the
// exact tanh stays below 4e-7 absolute and relative over the whole float range (about 6
// units in the last place; the library's tanhf is within 2), at about a quarter of the
// cost. NaN stays NaN and +-infinity gives +-1.
inline float fastTanh (float x) noexcept
{
    if (std::fabs (x) < 0.0004f)
        return x; // tanh x = x - x^3/3: the cubic term is below half a unit in the last place

    const float limit = 7.90531110763549805f;
    const float v = x < -limit ? -limit : (x > limit ? limit : x);
    const float v2 = v * v;

    float p = -2.76076847742355e-16f;
    p = p * v2 + 2.00018790482477e-13f;
    p = p * v2 - 8.60467152213735e-11f;
    p = p * v2 + 5.12229709037114e-08f;
    p = p * v2 + 1.48572235717979e-05f;
    p = p * v2 + 6.37261928875436e-04f;
    p = p * v2 + 4.89352455891786e-03f;

    float q = 1.19825839466702e-06f;
    q = q * v2 + 1.18534705686654e-04f;
    q = q * v2 + 2.26843463243900e-03f;
    q = q * v2 + 4.89352518554385e-03f;

    return v * p / q;
}
} // namespace trov::dsp
