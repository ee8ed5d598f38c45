#include "PhaserPedal.h"

#include "DspHelpers.h"
#include "StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double twoPi = 6.28318530717958647692;
constexpr int coefficientInterval = 8;

constexpr PhaserPedal::Variant phaserVariants[] = {
    { 4, 200.0f, 2000.0f, 0.3f, 0.1f, 0.05f, 6.0f, 0 },  // Phaser
    { 8, 120.0f, 3500.0f, 0.55f, 0.15f, 0.03f, 4.0f, 0 }, // Phase 8
    { 4, 80.0f, 900.0f, 0.0f, 0.25f, 0.3f, 8.0f, 1 },    // Vibe
    { 6, 150.0f, 3000.0f, 0.85f, 0.0f, 0.05f, 5.0f, 0 },  // Reso
};

// (t - 1) / (t + 1) with t = tan(theta) is tan(theta - pi/4); for break frequencies up to
// 0.45 rate that argument stays within +-pi/4, where a short odd polynomial gives tan to
// 1e-7 without range reduction or division.
inline float allpassCoefficient (float frequency, double rate) noexcept
{
    const float x = (float) (3.14159265358979323846 * (double) frequency / rate - 0.78539816339744830962);
    const float z = x * x;
    return x + x * z * (((((9.38540185543e-3f * z + 3.11992232697e-3f) * z + 2.44301354525e-2f) * z
                          + 5.34112807005e-2f) * z + 1.33387994085e-1f) * z + 3.33331568548e-1f);
}
} // namespace

const PhaserPedal::Variant& PhaserPedal::variant (int index) noexcept
{
    return phaserVariants[std::clamp (index, 0, 3)];
}

PhaserPedal::PhaserPedal (int variantIndex)
    : row (variant (variantIndex)), feedback (row.feedback), logRatio (std::log (row.maxFrequency / row.minFrequency))
{
}

void PhaserPedal::setExtraControls (const float* values)
{
    feedback = 0.95f * clamp01 (values[0]);
    shiftRatio = std::exp2 (2.0f * clamp01 (values[1]) - 1.0f);
    stereoScale = 2.0f * clamp01 (values[2]);
}

void PhaserPedal::prepare (double rate)
{
    sampleRate = rate;
    reset();
}

void PhaserPedal::reset()
{
    depth.coefficient = smoothingCoefficient (sampleRate);
    depth.first = true;
    rateFirst = true;
    lfoPhase = 0.0;
    updateCounter = 0;
    for (auto& channel : stages)
        for (auto& stage : channel)
            stage = {};
    feedbackMemory[0] = feedbackMemory[1] = 0.0f;
}

void PhaserPedal::updateCoefficients (double phase, float depthNow) noexcept
{
    const float rate = (float) sampleRate;
    const float top = 0.45f * rate;
    const double offset = (double) row.stereoPhase * (double) stereoScale;

    for (int c = 0; c < 2; ++c)
    {
        // With no offset the right channel's sweep is the left's; skip the repeat.
        if (c == 1 && offset == 0.0)
        {
            for (int k = 0; k < row.stages; ++k)
                stages[1][k].coefficient = stages[0][k].coefficient;
            break;
        }

        // phase < 1 and offset <= 0.5, so one subtraction takes the fractional part.
        double p = c * offset + phase;
        if (p >= 1.0)
            p -= 1.0;
        float s = 0.5f + 0.5f * std::sin ((float) (twoPi * p));
        if (row.lopsided)
            s *= s;
        const float pos = 0.5f + (s - 0.5f) * depthNow;
        const float f = row.minFrequency * shiftRatio * std::exp (pos * logRatio);

        if (row.lopsided)
        {
            for (int k = 0; k < row.stages; ++k)
                stages[c][k].coefficient = allpassCoefficient (std::min (phaserStageRatios[k] * f, top), sampleRate);
        }
        else
        {
            // Every stage shares one frequency.
            const float a = allpassCoefficient (std::min (f, top), sampleRate);
            for (int k = 0; k < row.stages; ++k)
                stages[c][k].coefficient = a;
        }
    }
}

void PhaserPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    drive = clamp01 (drive);
    character = clamp01 (character);

    const float targetRate = row.minRate * std::pow (row.maxRate / row.minRate, drive);
    smoothedRate = rateFirst ? targetRate : blockSmooth (smoothedRate, targetRate, numSamples, sampleRate, 0.05);
    rateFirst = false;
    depth.setTarget (character);

    const double increment = (double) smoothedRate / sampleRate;
    const int numStages = row.stages;

    // Both channels side by side: the chain through the stages and the feedback is serial,
    // so its latency is the phaser's cost, and the lanes pay it once for the two.
    StereoLanes coefficient[maxStages], previousInput[maxStages], previousOutput[maxStages];
    auto loadCoefficients = [&] {
        for (int k = 0; k < numStages; ++k)
            coefficient[k] = lanesOf (stages[0][k].coefficient, stages[1][k].coefficient);
    };
    loadCoefficients();
    for (int k = 0; k < numStages; ++k)
    {
        previousInput[k] = lanesOf (stages[0][k].previousInput, stages[1][k].previousInput);
        previousOutput[k] = lanesOf (stages[0][k].previousOutput, stages[1][k].previousOutput);
    }
    StereoLanes memory = lanesOf (feedbackMemory[0], feedbackMemory[1]);

    for (int i = 0; i < numSamples; ++i)
    {
        lfoPhase += increment;
        wrapPhase (lfoPhase);
        const float depthNow = depth.next();

        if (--updateCounter <= 0)
        {
            updateCounter = coefficientInterval;
            updateCoefficients (lfoPhase, depthNow);
            loadCoefficients();
        }

        const StereoLanes input = lanesOf (left[i], right[i]);
        StereoLanes x = input + feedback * memory;
        for (int k = 0; k < numStages; ++k)
        {
            // Grouped so that only one multiply-add waits on x.
            const StereoLanes y = coefficient[k] * x + (previousInput[k] - coefficient[k] * previousOutput[k]);
            previousInput[k] = x;
            previousOutput[k] = y;
            x = y;
        }
        memory = x;
        const StereoLanes out = 0.5f * (x + input);
        left[i] = out[0];
        right[i] = out[1];
    }

    for (int k = 0; k < numStages; ++k)
        for (int c = 0; c < 2; ++c)
        {
            stages[c][k].previousInput = previousInput[k][c];
            stages[c][k].previousOutput = previousOutput[k][c];
        }
    feedbackMemory[0] = memory[0];
    feedbackMemory[1] = memory[1];
}
} // namespace trov::dsp
