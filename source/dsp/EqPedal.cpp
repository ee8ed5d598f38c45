/*
 * Runs stereo audio through a low, a mid and a high biquad in series. The setters store targets
 * and frequencies without touching a filter; process moves the gains towards their targets in dB,
 * has designBands recompute the bands whose settings changed, then filters. The Designed members
 * record what each band's coefficients were built from. Gains glide, while new frequencies and a
 * new Mid Q take effect whole at the next process call.
 */
#include "EqPedal.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
// EQ, Bass EQ, Mid EQ, Air EQ.
const EqPedal::Variant variants[EqPedal::numVariants] = {
    { 120.0f, 1000.0f, 0.7f, 5000.0f, false, false, 12.0f },
    { 55.0f, 220.0f, 1.0f, 900.0f, false, true, 12.0f },
    { 350.0f, 1100.0f, 1.4f, 3200.0f, true, true, 12.0f },
    { 250.0f, 3500.0f, 0.9f, 11000.0f, false, false, 12.0f },
};

constexpr float gainThresholdDb = 0.001f;
constexpr int glideStep = 8; // samples per gain step while a band glides
} // namespace

const EqPedal::Variant& EqPedal::variant (int index) noexcept
{
    return variants[std::clamp (index, 0, numVariants - 1)];
}

// The other initialisers read through row, so row must stay declared ahead of them in the class.
EqPedal::EqPedal (int variantIndex)
    : row (&variant (variantIndex)),
      lowFrequency (row->lowFrequency),
      midFrequency (row->midFrequency),
      midQ (row->midQ),
      highFrequency (row->highFrequency)
{
}

void EqPedal::prepare (double rate)
{
    sampleRate = rate;
    // designBands does not compare the rate, so a new one needs this forced redesign: 100 dB lies
    // far outside the -24..12 dB the gains can reach.
    lowGainDesigned = midGainDesigned = highGainDesigned = 100.0f;
}

void EqPedal::reset()
{
    // Makes the next process call jump to its targets instead of gliding from the gains held
    // before the reset.
    smoothFirst = true;
    lowBand.clearState();
    midBand.clearState();
    highBand.clearState();
    lowGainDesigned = midGainDesigned = highGainDesigned = 100.0f;
}

void EqPedal::setLevel (float dB)
{
    highTarget = std::clamp (finiteOr (dB, 0.0f), -24.0f, 12.0f);
}

void EqPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    // The engine sends 0..1; anything else (NaN included) must not reach a coefficient.
    lowFrequency = 30.0f * std::pow (20.0f, clamp01 (values[0]));
    // Exponential, so equal knob travel gives equal musical intervals: 200 Hz at 0, about 1095 Hz
    // at 0.5, 6000 Hz at 1.
    midFrequency = 200.0f * std::pow (30.0f, clamp01 (values[1]));
    midQ = 0.3f + 5.7f * clamp01 (values[2]);
    highFrequency = 1500.0f * std::pow (16000.0f / 1500.0f, clamp01 (values[3]));
}

void EqPedal::designBands()
{
    // Compares with the gain last designed, not the last step's, so a slow drift adds up until it
    // passes the threshold and is never lost.
    if (std::fabs (lowGainDb - lowGainDesigned) > gainThresholdDb || lowFrequency != lowFrequencyDesigned)
    {
        lowGainDesigned = lowGainDb;
        lowFrequencyDesigned = lowFrequency;
        if (row->lowIsPeak)
            designBiquad (lowBand, peak, lowFrequency, 1.0, lowGainDb, sampleRate);
        else
            designBiquad (lowBand, lowShelf, lowFrequency, 0.7071, lowGainDb, sampleRate);
    }

    if (std::fabs (midGainDb - midGainDesigned) > gainThresholdDb || midFrequency != midFrequencyDesigned
        || midQ != midQDesigned)
    {
        midGainDesigned = midGainDb;
        midFrequencyDesigned = midFrequency;
        midQDesigned = midQ;
        designBiquad (midBand, peak, midFrequency, midQ, midGainDb, sampleRate);
    }

    if (std::fabs (highGainDb - highGainDesigned) > gainThresholdDb || highFrequency != highFrequencyDesigned)
    {
        highGainDesigned = highGainDb;
        highFrequencyDesigned = highFrequency;
        // Takes effect at low rates: 16 kHz becomes 14.4 kHz at a rate of 32 kHz. The record above
        // keeps the uncapped value, as a capped one would differ from highFrequency and force a
        // redesign on each call.
        const double frequency = std::min (0.45 * sampleRate, (double) highFrequency);
        if (row->highIsPeak)
            designBiquad (highBand, peak, frequency, 1.0, highGainDb, sampleRate);
        else
            designBiquad (highBand, highShelf, frequency, 0.7071, highGainDb, sampleRate);
    }
}

void EqPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    // The knob's centre is flat: with a 12 dB range, 0 gives -12 dB, 0.5 gives 0 dB and 0.75 gives
    // +6 dB.
    const float lowTarget = (2.0f * clamp01 (drive) - 1.0f) * row->gainRange;
    const float midTarget = (2.0f * clamp01 (character) - 1.0f) * row->gainRange;

    if (smoothFirst)
    {
        lowGainDb = lowTarget;
        midGainDb = midTarget;
        highGainDb = highTarget;
        smoothFirst = false;
        designBands();
        filterBlock (left, right, numSamples);
        return;
    }

    // While a band glides its gain moves in short steps: one redesign per call would move
    // it by several dB at once, and the filter states ring on such a coefficient jump.
    const bool gliding = std::fabs (lowGainDb - lowTarget) > gainThresholdDb
                      || std::fabs (midGainDb - midTarget) > gainThresholdDb
                      || std::fabs (highGainDb - highTarget) > gainThresholdDb;
    // Decided once per call. With steady gains the whole block is one step, and designBands
    // usually finds nothing to do.
    const int step = gliding ? glideStep : numSamples;
    for (int start = 0; start < numSamples; start += step)
    {
        // The last step may be shorter: 100 samples make twelve steps of 8 and one of 4.
        // blockSmooth takes n into account, so the glide's speed stays the same.
        const int n = std::min (step, numSamples - start);
        lowGainDb = blockSmooth (lowGainDb, lowTarget, n, sampleRate, 0.005);
        midGainDb = blockSmooth (midGainDb, midTarget, n, sampleRate, 0.005);
        highGainDb = blockSmooth (highGainDb, highTarget, n, sampleRate, 0.005);
        designBands();
        filterBlock (left + start, right + start, n);
    }
}

void EqPedal::filterBlock (float* left, float* right, int numSamples) noexcept
{
    // Local copies keep the states in registers: the buffers could alias the members.
    Biquad low = lowBand, mid = midBand, high = highBand;
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = high.process (mid.process (low.process (left[i], 0), 0), 0);
        right[i] = high.process (mid.process (low.process (right[i], 1), 1), 1);
    }
    // Hands the filter states on to the next step; without this each step would restart from old
    // states and click.
    lowBand = low;
    midBand = mid;
    highBand = high;
}
} // namespace trov::dsp
