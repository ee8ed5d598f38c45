#pragma once

namespace trov::dsp
{
// Topology-preserving (trapezoidal) one-pole, one channel.
struct OnePole
{
    float state = 0.0f;
    float coefficient = 0.0f;

    // Returns the low-pass output; the high-pass output is x minus it.
    inline float lowPass (float x) noexcept
    {
        const float v = (x - state) * coefficient;
        const float y = v + state;
        state = y + v;
        return y;
    }
};

enum BiquadType
{
    lowPass = 0,
    highPass = 1,
    peak = 2,
    lowShelf = 3,
    highShelf = 4
};

// Transposed direct form II; one set of coefficients, one state per channel.
// An undesigned biquad passes the signal unchanged.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1[2] {};
    float s2[2] {};

    inline float process (float x, int channel) noexcept
    {
        const float y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return y;
    }

    void clearState() noexcept
    {
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
    }
};

// Trapezoidal state-variable filter; one set of coefficients, two channels.
struct Svf
{
    float ic1[2] {};
    float ic2[2] {};
    float g = 0.1f, k = 1.414f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;

    struct Outputs
    {
        float low, band;
    };

    inline Outputs process (float x, int channel) noexcept
    {
        const float d = x - ic2[channel];
        const float band = a1 * ic1[channel] + a2 * d;
        const float low = ic2[channel] + a2 * ic1[channel] + a3 * d;
        ic1[channel] = 2.0f * band - ic1[channel];
        ic2[channel] = 2.0f * low - ic2[channel];
        return { low, band };
    }

    // High-pass output for the same step: x - k * band - low.
    inline float highOf (float x, Outputs o) const noexcept { return x - k * o.band - o.low; }

    void clearState() noexcept
    {
        ic1[0] = ic1[1] = ic2[0] = ic2[1] = 0.0f;
    }
};

// Per-parameter smoother with a 5 ms time constant that jumps on its first target.
struct Smoother
{
    float current = 0.0f;
    float coefficient = 1.0f;
    bool first = true;
    float target = 0.0f;

    inline void setTarget (float value) noexcept
    {
        if (first)
        {
            current = value;
            first = false;
        }
        target = value;
    }

    inline float next() noexcept
    {
        current += (target - current) * coefficient;
        return current;
    }
};

void onePoleCoefficient (OnePole& filter, float frequency, double rate);
void designBiquad (Biquad& filter, int type, double frequency, double q, double gainDb, double rate);
void svfCoefficients (Svf& filter, float frequency, float k, double rate);
} // namespace trov::dsp
