#pragma once

#include "FastMath.h"
#include "Filters.h"

#include <bit>
#include <cstdint>

namespace trov::dsp
{
// Left and right side by side in one vector (the upper two lanes idle at 0), so that a pedal
// whose channels share every coefficient runs both with one instruction stream. Each lane does
// exactly the arithmetic of the scalar forms. GCC and Clang use their vector extension;
// other compilers (MSVC) get a plain four-float record with the same operations, which
// ZEMBLOR_PLAIN_STEREO_LANES forces so that GCC builds can test it.
#if (defined(__GNUC__) || defined(__clang__)) && ! ZEMBLOR_PLAIN_STEREO_LANES
using StereoLanes = float __attribute__ ((vector_size (16)));
using StereoLaneBits = std::uint32_t __attribute__ ((vector_size (16)));

inline StereoLanes lanesOf (float left, float right) noexcept
{
    return StereoLanes { left, right, 0.0f, 0.0f };
}

inline StereoLanes absOf (StereoLanes x) noexcept
{
    // Clears only the sign bit of each lane, so no branch is needed: -0.5 becomes 0.5 and -0.0
    // becomes +0.0.
    return std::bit_cast<StereoLanes> (std::bit_cast<StereoLaneBits> (x) & 0x7fffffffu);
}

// Per lane: a where the mask is set, else b.
inline StereoLanes selectLanes (decltype (StereoLanes {} > StereoLanes {}) mask, StereoLanes a, StereoLanes b) noexcept
{
    return mask ? a : b;
}

// fastTanh on both lanes.
inline StereoLanes fastTanh (StereoLanes x) noexcept
{
    return fastmath::tanhOf<StereoLanes, StereoLaneBits> (x);
}
#else
struct StereoLanes
{
    float lane[4] {};

    float& operator[] (int i) noexcept { return lane[i]; }
    float operator[] (int i) const noexcept { return lane[i]; }

    // Applies op lane by lane, idle lanes included. Dividing by a vector made with lanesOf gives
    // 0/0, a NaN, in lanes 2 and 3; it cannot reach the audio, as no operator here mixes lanes.
    template <typename Op>
    static StereoLanes each (const StereoLanes& a, const StereoLanes& b, Op op) noexcept
    {
        StereoLanes r;
        for (int i = 0; i < 4; ++i)
            r.lane[i] = op (a.lane[i], b.lane[i]);
        return r;
    }
    // Fills all four lanes, as the vector extension does when a scalar meets a vector.
    static StereoLanes splat (float v) noexcept { return { { v, v, v, v } }; }

    friend StereoLanes operator+ (StereoLanes a, StereoLanes b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend StereoLanes operator- (StereoLanes a, StereoLanes b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend StereoLanes operator* (StereoLanes a, StereoLanes b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend StereoLanes operator/ (StereoLanes a, StereoLanes b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
    friend StereoLanes operator+ (StereoLanes a, float b) noexcept { return a + splat (b); }
    friend StereoLanes operator- (StereoLanes a, float b) noexcept { return a - splat (b); }
    friend StereoLanes operator* (StereoLanes a, float b) noexcept { return a * splat (b); }
    friend StereoLanes operator/ (StereoLanes a, float b) noexcept { return a / splat (b); }
    friend StereoLanes operator+ (float a, StereoLanes b) noexcept { return splat (a) + b; }
    friend StereoLanes operator- (float a, StereoLanes b) noexcept { return splat (a) - b; }
    friend StereoLanes operator* (float a, StereoLanes b) noexcept { return splat (a) * b; }
    friend StereoLanes operator/ (float a, StereoLanes b) noexcept { return splat (a) / b; }
    StereoLanes& operator+= (StereoLanes b) noexcept { return *this = *this + b; }
    StereoLanes& operator-= (StereoLanes b) noexcept { return *this = *this - b; }
    StereoLanes& operator*= (StereoLanes b) noexcept { return *this = *this * b; }

    struct Mask
    {
        bool lane[4];
    };
    // A NaN on either side compares false, so selectLanes then takes b in that lane.
    friend Mask operator> (StereoLanes a, StereoLanes b) noexcept
    {
        return { { a.lane[0] > b.lane[0], a.lane[1] > b.lane[1], a.lane[2] > b.lane[2], a.lane[3] > b.lane[3] } };
    }
};

inline StereoLanes lanesOf (float left, float right) noexcept
{
    return { { left, right, 0.0f, 0.0f } };
}

inline StereoLanes absOf (StereoLanes x) noexcept
{
    for (auto& v : x.lane)
        v = std::bit_cast<float> (std::bit_cast<std::uint32_t> (v) & 0x7fffffffu);
    return x;
}

inline StereoLanes selectLanes (StereoLanes::Mask mask, StereoLanes a, StereoLanes b) noexcept
{
    for (int i = 0; i < 4; ++i)
        if (! mask.lane[i])
            a.lane[i] = b.lane[i];
    return a;
}

inline StereoLanes fastTanh (StereoLanes x) noexcept
{
    // v is a float and StereoLanes has no conversion from float, so this picks the scalar overload
    // instead of calling itself.
    for (auto& v : x.lane)
        v = fastTanh (v);
    return x;
}
#endif

// The one-pole step of both channels of an OnePole pair.
struct LanePole
{
    StereoLanes state, coefficient;

    // The coefficients are copied as well, so a redesign of the scalar filters has no effect on a
    // LanePole that already exists.
    explicit LanePole (const OnePole (&channels)[2])
        : state (lanesOf (channels[0].state, channels[1].state)),
          coefficient (lanesOf (channels[0].coefficient, channels[1].coefficient))
    {
    }

    StereoLanes lowPass (StereoLanes x) noexcept
    {
        // With coefficient 0.25, state 0 and a steady input of 1, v is 0.25, y is 0.25 and the
        // state becomes 0.5; the next sample gives y = 0.625 and state 0.75, closing in on 1.
        const StereoLanes v = (x - state) * coefficient;
        const StereoLanes y = v + state;
        state = y + v;
        return y;
    }

    // Advances the same state as lowPass, so call just one of the two per sample.
    StereoLanes highPass (StereoLanes x) noexcept { return x - lowPass (x); }

    void storeTo (OnePole (&channels)[2]) const noexcept
    {
        channels[0].state = state[0];
        channels[1].state = state[1];
    }
};

// The biquad step of both channels of a Biquad.
struct LaneBiquad
{
    // Scalars, because both channels share one design; only the state is kept per lane.
    float b0, b1, b2, a1, a2;
    StereoLanes s1, s2;

    explicit LaneBiquad (const Biquad& f)
        : b0 (f.b0), b1 (f.b1), b2 (f.b2), a1 (f.a1), a2 (f.a2),
          s1 (lanesOf (f.s1[0], f.s1[1])), s2 (lanesOf (f.s2[0], f.s2[1]))
    {
    }

    StereoLanes process (StereoLanes x) noexcept
    {
        const StereoLanes y = b0 * x + s1;
        // Has to run before s2 is overwritten, since it needs the s2 left by the previous sample.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void storeTo (Biquad& f) const noexcept
    {
        f.s1[0] = s1[0];
        f.s1[1] = s1[1];
        f.s2[0] = s2[0];
        f.s2[1] = s2[1];
    }
};
} // namespace trov::dsp
