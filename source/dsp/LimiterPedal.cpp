/*
 * Amplifies the input, then holds its peaks at the ceiling, either by shaping the waveform or by a
 * gain shared by both channels, so the stereo image stays put. process() turns the knobs into
 * targets and coefficients once per block and hands over to the clip loop or the limiter loop.
 * Both report their lowest gain through minGain, which becomes the reduction in dB. limitGain
 * carries the limiter's gain from one block to the next until prepare() or reset() returns it to
 * 1.
 */
#include "LimiterPedal.h"
#include "FastMath.h"
#include "StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
LimiterPedal::LimiterPedal (int modeNumber)
    : mode (modeNumber >= limit && modeNumber <= vintage ? modeNumber : limit)
{
}

void LimiterPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = softness.coefficient = smoothingCoefficient (rate);
    gain.first = softness.first = true;
    limitGain = 1.0f;
    reductionDb = 0.0f;
}

void LimiterPedal::reset()
{
    gain.first = softness.first = true;
    limitGain = 1.0f;
    reductionDb = 0.0f;
}

void LimiterPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    // At least -12 dB, so the divisions by the ceiling stay safe; NaN gives -12 dB.
    ceiling = decibelsToGain (-12.0f * (1.0f - clamp01 (values[0])));
}

void LimiterPedal::processClip (float* left, float* right, int numSamples, float t, float& minGain)
{
    // A hard clip at the ceiling that Soft blends into a tanh clip.
    const auto blend = [t] (float v, float curve, float soft)
    {
        const float hard = std::clamp (v, -1.0f, 1.0f);
        return t * (hard + (curve - hard) * soft);
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        const float s = softness.next();
        const float a = g * left[i], b = g * right[i];
        const float p = std::max (std::fabs (a), std::fabs (b));
        if (p > t)
            minGain = std::min (minGain, t / p);
        // Dividing by the ceiling puts the clip point at 1, so one curve serves each ceiling;
        // blend() multiplies it back.
        const StereoLanes v = lanesOf (a, b) / t;
        const StereoLanes curve = fastTanh (v);
        left[i] = blend (v[0], curve[0], s);
        right[i] = blend (v[1], curve[1], s);
    }
}

void LimiterPedal::processLimit (float* left, float* right, int numSamples, float t, float release, float& minGain)
{
    const float attack = (float) (1.0 - std::exp (-1.0 / (0.0015 * sampleRate))); // vintage only, 1.5 ms
    const float saturation = 1.4f * t;

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        softness.next();
        float a = g * left[i], b = g * right[i];

        // The maximizer rounds the peaks off first; its share of the reduction is u.
        float u = 1.0f;
        if (mode == maximize)
        {
            const float before = std::max (std::fabs (a), std::fabs (b));
            // The rounding levels off near 1.4 times the ceiling, so the gain stage below still
            // has peaks to reduce.
            const StereoLanes rounded = saturation * fastTanh (lanesOf (a, b) / saturation);
            a = rounded[0];
            b = rounded[1];
            if (before > t)
                u = std::max (std::fabs (a), std::fabs (b)) / before;
        }

        const float p = std::max (std::fabs (a), std::fabs (b));
        float w = p > t ? t / p : 1.0f;
        // A falling gain is taken at once, which lands this very peak on the ceiling. Vintage only
        // moves part of the way, so its overshoot is left to the tanh at the output.
        if (w < limitGain)
        {
            if (mode == vintage)
                w = limitGain + (w - limitGain) * attack;
        }
        else
        {
            w = limitGain + (w - limitGain) * release;
            // The release approaches 1 in ever smaller steps; the snap ends it at exactly unity.
            if (1.0f - w < 1e-6f)
                w = 1.0f;
        }
        limitGain = w;

        a *= w;
        b *= w;
        // With a ceiling of 1 and a peak of 2, u is about 0.624 and w about 0.801, which together
        // give 0.5.
        minGain = std::min (minGain, w * u);

        if (mode == vintage)
        {
            const StereoLanes out = t * fastTanh (lanesOf (a, b) / t);
            left[i] = out[0];
            right[i] = out[1];
        }
        else
        {
            left[i] = std::clamp (a, -t, t);
            right[i] = std::clamp (b, -t, t);
        }
    }
}

void LimiterPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    reductionDb = 0.0f;
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (24.0f * clamp01 (drive)));
    softness.setTarget (c);

    // 10 ms at 0, about 89 ms at 0.5 and 800 ms at 1.
    float releaseMs = 10.0f * std::pow (80.0f, c);
    if (mode == maximize)
        releaseMs *= 0.3f;
    const float release = msToCoefficient (releaseMs, sampleRate);

    const float t = ceiling;
    float minGain = 1.0f;
    if (mode == clip)
        processClip (left, right, numSamples, t, minGain);
    else
        processLimit (left, right, numSamples, t, release, minGain);

    // A lowest gain of 0.5 reads as about 6 dB; the floor of 0.0001 caps the reading at 80 dB.
    reductionDb = 0.0f - 20.0f * std::log10 (std::max (minGain, 0.0001f)); // never -0
}
} // namespace trov::dsp
