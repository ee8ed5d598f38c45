#include "WahPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr int coefficientInterval = 8;

// The talk row's frequencies are placeholders: its formants have their own mapping.
constexpr WahPedal::Variant wahVariants[] = {
    { WahPedal::Mode::bandPass, 420.0f, 2300.0f, 5.0f, 2.5f },   // Wah
    { WahPedal::Mode::bandPass, 220.0f, 1300.0f, 8.0f, 2.8f },   // Growl
    { WahPedal::Mode::acidLowPass, 140.0f, 6000.0f, 9.0f, 0.6f }, // Acid Wah
    { WahPedal::Mode::talk, 0.0f, 1.0f, 10.0f, 1.4f },           // Talk
};

// Envelope levels outside -40..-6 dB clamp the sweep anyway; only between them is the
// logarithm needed.
constexpr float levelFloor = 0.01f;  // -40 dB
constexpr float levelCeiling = 0.50118723f; // -6 dB

inline float envelopeSweep (float envelope) noexcept
{
    if (envelope <= levelFloor)
        return 0.0f;
    if (envelope >= levelCeiling)
        return 1.0f;
    // 20 log10(e) through log2, which is several times cheaper per sample than log10.
    const float level = 6.0205999f * std::log2 (envelope);
    return std::clamp ((level + 40.0f) / 34.0f, 0.0f, 1.0f);
}
// softLimit (x, 1.5) with tanh written as 1 - 2 / (e^2a + 1): it runs on most samples of
// a loud acid line, and expf costs a fraction of tanhf. The difference is within one
// rounding step of the output, since the tanh term is added to the 1.5 threshold.
inline float acidLimit (float x) noexcept
{
    constexpr float threshold = 1.5f;
    const float a = std::fabs (x);
    if (a <= threshold)
        return x;
    const float over = std::exp (2.0f * (a - threshold));
    return std::copysign (threshold + (1.0f - 2.0f / (over + 1.0f)), x);
}
} // namespace

const WahPedal::Variant& WahPedal::variant (int index) noexcept
{
    return wahVariants[std::clamp (index, 0, 3)];
}

WahPedal::WahPedal (int variantIndex)
    : row (variant (variantIndex)), q (row.q)
{
}

void WahPedal::setExtraControls (const float* values)
{
    q = 1.0f + 15.0f * clamp01 (values[0]);
    attackMs = std::pow (50.0f, clamp01 (values[1]));
    releaseMs = 20.0f * std::pow (50.0f, clamp01 (values[2]));
}

void WahPedal::prepare (double rate)
{
    sampleRate = rate;
    reset();
}

void WahPedal::reset()
{
    filter.clearState();
    formant2.clearState();
    envelope = 0.0f;
    updateCounter = 0;
    first = true;
    coefficientsValid = false;
}

void WahPedal::updateCoefficients (float b) noexcept
{
    // A settled sweep asks for the coefficients it already has.
    if (coefficientsValid && b == coefficientPosition && q == coefficientQ)
        return;
    coefficientsValid = true;
    coefficientPosition = b;
    coefficientQ = q;

    const float k = 1.0f / q;
    if (row.mode == Mode::talk)
    {
        // F1 rises from 320 to 800 Hz and falls to 300 Hz; F2 rises from 850 through 1200 to 2400 Hz.
        float f1, f2;
        if (b < 0.5f)
        {
            f1 = 320.0f + 960.0f * b;
            f2 = 850.0f + 700.0f * b;
        }
        else
        {
            const float u = 2.0f * b - 1.0f;
            f1 = 800.0f - 500.0f * u;
            f2 = 1200.0f + 1200.0f * u;
        }
        svfCoefficients (filter, f1, k, sampleRate);
        svfCoefficients (formant2, f2, k, sampleRate);
        return;
    }

    const float f = row.minFrequency * std::pow (row.maxFrequency / row.minFrequency, b);
    svfCoefficients (filter, f, k, sampleRate);
}

void WahPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float pedal = clamp01 (drive);
    const float e = 2.0f * clamp01 (character) - 1.0f;
    const float amount = std::fabs (e) <= 0.04f ? 0.0f : (e - std::copysign (0.04f, e)) / 0.96f;

    const float attack = msToCoefficient (attackMs, sampleRate);
    const float release = msToCoefficient (releaseMs, sampleRate);
    const float glide = (float) (1.0 - std::exp (-1.0 / (0.012 * sampleRate)));
    const float k = 1.0f / q;
    const int mode = row.mode;
    const float outputGain = row.outputGain;

    if (first)
    {
        position = pedal;
        first = false;
    }

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const float peak = std::max (std::fabs (left[i]), std::fabs (right[i]));
        envelope += (peak - envelope) * (peak > envelope ? attack : release);
        // Silence (and anything non-finite) settles the follower at exactly zero.
        if (! (envelope >= 1.0e-9f))
            envelope = 0.0f;

        const float target = clamp01 (envelopeSweep (envelope) * amount + pedal);
        position += (target - position) * glide;

        if (--updateCounter <= 0)
        {
            updateCounter = coefficientInterval;
            updateCoefficients (clamp01 (position));
        }

        for (int c = 0; c < 2; ++c)
        {
            const float x = channels[c][i];
            const auto o = filter.process (x, c);
            float y;
            if (mode == Mode::talk)
                y = 2.0f * k * (o.band + 0.7f * formant2.process (x, c).band);
            else if (mode == Mode::acidLowPass)
                y = acidLimit (o.low);
            else
                y = k * o.band + 0.1f * o.low;
            channels[c][i] = y * outputGain;
        }
    }
}
} // namespace trov::dsp
