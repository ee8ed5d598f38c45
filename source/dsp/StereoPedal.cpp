/*
 * Runs one of four stereo effects, chosen at construction. Setters only store values; at the start
 * of each block, process redesigns the filters whose frequency has changed and hands the buffers
 * to the routine for the mode. prepareLines computes what depends on the sample rate alone, so it
 * has to run before audio and again when the rate changes. clearLines empties the filter states
 * and also forgets the designed frequencies, which makes the next block design them afresh. The
 * modes share the width smoother and the glide flag, each giving the smoother its own range.
 */
#include "StereoPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;
// The square root of 2, which is 1/Q for a Butterworth section. Each section is 3 dB down at its
// corner, so two in series are 6 dB down.
constexpr float butterworthDamping = 1.4142135f;
constexpr float upperSplit = 2500.0f;
// The longest Haas time is 0.0005 * 80 = 0.04 s, so this leaves 4 ms to spare.
constexpr double haasMaxSeconds = 0.044;
// Frequencies at the ends of their ranges switch a stage off rather than filter inaudibly.
constexpr float crossoverOff = 20.5f;
// Tone tops out at 20000 Hz and the bass crossovers start at 20 Hz, so both limits sit just inside
// the end stops and rounding in pow cannot miss them.
constexpr float toneOff = 19990.0f;
} // namespace

void StereoPedal::AllpassCascades::design (double rate) noexcept
{
    // Stage frequencies f, 4f, 16f ... up to 0.42 rate, at most eight.
    auto designLane = [this, rate] (int lane, double lowest) {
        int count = 0;
        // At 48 kHz the limit is 20160 Hz: from 2.5 Hz the last stage is 10240 Hz, seven in all,
        // while from 5 Hz it is 5120 Hz, giving six.
        for (double f = lowest; f <= 0.42 * rate && count < maxStages; f *= 4.0)
        {
            // The 0.42 limit keeps the tangent positive and finite, so the coefficient stays
            // between -1 and 1 and the stage is stable. At a quarter of the rate t is 1 and the
            // coefficient 0, a plain one-sample delay.
            const double t = std::tan (pi * f / rate);
            coefficient[count++][lane] = (float) ((t - 1.0) / (t + 1.0));
        }
        // Overwrites what an earlier design at a higher rate may have left in these stages.
        for (int k = count; k < maxStages; ++k)
            coefficient[k][lane] = 0.0f;
        return count;
    };
    // Left and right get the same frequencies, so the phase between them is unchanged; the side
    // starts an octave higher, so its phase differs from theirs.
    directStages = designLane (0, 2.5);
    designLane (1, 2.5);
    sideStages = designLane (2, 5.0);
    designLane (3, 5.0); // unused lane, kept like the side so it stays quiet and finite
}

void StereoPedal::AllpassCascades::clear() noexcept
{
    for (int k = 0; k < maxStages; ++k)
        for (int lane = 0; lane < lanes; ++lane)
            previousInput[k][lane] = previousOutput[k][lane] = 0.0f;
}

StereoPedal::StereoPedal (int modeToUse) : mode (modeToUse)
{
}

int StereoPedal::requiredMemory (double maxRate)
{
    // Written as a negated comparison so that NaN also takes this exit. The upper bound keeps the
    // conversion to int below in range.
    if (! (maxRate > 0.0) || maxRate > 1.0e9)
        return 64;
    // At 48 kHz this is 64 + 2112 = 2176.
    return 64 + (int) std::floor (haasMaxSeconds * maxRate);
}

void StereoPedal::setExtraControls (const float* values)
{
    // All four values are read in every mode, so the array must hold at least four.
    const float x0 = clamp01 (values[0]), x1 = clamp01 (values[1]), x2 = clamp01 (values[2]), x3 = clamp01 (values[3]);
    switch (mode)
    {
        case Mode::wide:
            // Equal knob steps give equal frequency ratios: 0 is 1000 Hz, 0.5 about 4472 Hz and 1
            // is 20000 Hz.
            tone = 1000.0f * std::pow (20.0f, x0);
            break;
        case Mode::spread:
            low = x0;
            mid = x1;
            high = x2;
            split = 80.0f * std::pow (10.0f, x3);
            break;
        case Mode::haas:
            delayRight = x0 >= 0.5f;
            bassMono = 20.0f * std::pow (25.0f, x1);
            tone = 1000.0f * std::pow (20.0f, x2);
            break;
        default: break;
    }
}

void StereoPedal::prepareLines()
{
    haasLine = allocateLine (haasMaxSeconds);
    cascades.design (sampleRate);
    svfCoefficients (upperLow, upperSplit, butterworthDamping, sampleRate);
    svfCoefficients (upperHigh, upperSplit, butterworthDamping, sampleRate);
    width.coefficient = smoothingCoefficient (sampleRate);
    // The share of the remaining distance covered per sample, for a 60 ms time constant; about
    // 0.00035 at 48 kHz.
    timeGlide = (float) (1.0 - std::exp (-1.0 / (0.06 * sampleRate)));
}

void StereoPedal::clearLines()
{
    haasLine.writePosition = 0;
    cascades.clear();
    splitLow.clearState();
    splitHigh.clearState();
    upperLow.clearState();
    upperHigh.clearState();
    crossover.state = toneLowPass.state = haasBass.state = 0.0f;
    width.first = true;
    glideFirst = true;
    // No control can produce 0 Hz, so each comparison in updateChangedCoefficients fails to match
    // and the next block redesigns.
    designedSplit = designedTone = designedBassMono = 0.0f;
}

void StereoPedal::updateChangedCoefficients() noexcept
{
    if (tone != designedTone)
    {
        onePoleCoefficient (toneLowPass, std::min (tone, 20000.0f), sampleRate);
        designedTone = tone;
    }
    if (bassMono != designedBassMono)
    {
        onePoleCoefficient (haasBass, bassMono, sampleRate);
        designedBassMono = bassMono;
    }
    if (split != designedSplit)
    {
        svfCoefficients (splitLow, split, butterworthDamping, sampleRate);
        svfCoefficients (splitHigh, split, butterworthDamping, sampleRate);
        designedSplit = split;
    }
}

void StereoPedal::smoothCrossover (float target, int numSamples) noexcept
{
    // Runs once per block, so the corner moves in block steps; the first block after a clear
    // starts on the target.
    crossoverFrequency = glideFirst ? target : blockSmooth (crossoverFrequency, target, numSamples, sampleRate, 0.02);
    glideFirst = false;
    onePoleCoefficient (crossover, crossoverFrequency, sampleRate);
}

void StereoPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    if (! linesReady() || mode < Mode::width || mode > Mode::haas)
        return;

    clearPendingMemory();
    updateChangedCoefficients();
    drive = clamp01 (drive);
    character = clamp01 (character);

    switch (mode)
    {
        case Mode::width: processWidth (left, right, numSamples, drive, character); break;
        case Mode::haas: processHaas (left, right, numSamples, drive, character); break;
        default: processWideOrSpread (left, right, numSamples, drive, character); break;
    }
}

void StereoPedal::processWidth (float* left, float* right, int numSamples, float drive, float character) noexcept
{
    // Drive 0 gives mono, 0.5 leaves the width as it was and 1 doubles the side signal.
    width.setTarget (2.0f * drive);
    smoothCrossover (20.0f * std::pow (25.0f, character), numSamples);
    const bool monoLows = crossoverFrequency > crossoverOff;

    for (int i = 0; i < numSamples; ++i)
    {
        const float w = width.next();
        float side = (left[i] - right[i]) * 0.5f * w;
        const float middle = (left[i] + right[i]) * 0.5f;
        // Taking the low-pass output away leaves a high-passed side, so the lows end up equal in
        // both channels.
        if (monoLows)
            side -= crossover.lowPass (side);
        left[i] = middle + side;
        right[i] = middle - side;
    }
}

void StereoPedal::processHaas (float* left, float* right, int numSamples, float drive, float character) noexcept
{
    width.setTarget (character);
    // Runs from 0.5 ms to 40 ms, with about 4.5 ms at the middle of the knob.
    const float targetTime = 0.0005f * std::pow (80.0f, drive);
    if (glideFirst)
        haasTime = targetTime;
    glideFirst = false;

    float* held = delayRight ? right : left;
    const bool splitBass = bassMono > crossoverOff;
    const bool filterTap = tone < toneOff;

    for (int i = 0; i < numSamples; ++i)
    {
        // Moving the delay a little on each sample avoids the jump a sudden change of read
        // position would cause.
        haasTime += (targetTime - haasTime) * timeGlide;
        const float x = held[i];
        const float bass = splitBass ? haasBass.lowPass (x) : 0.0f;
        // Only the part above the bass corner is delayed, so the lows of both channels stay in
        // time.
        const float h = x - bass;
        float tap = readCubic (haasLine, sampleRate * (double) haasTime);
        writeLine (haasLine, h);
        if (filterTap)
            tap = toneLowPass.lowPass (tap);
        const float amount = width.next();
        // bass + h is x; written as x so that Amount 0 returns the input exactly.
        held[i] = x + amount * (tap - h);
    }
}

void StereoPedal::processWideOrSpread (float* left, float* right, int numSamples, float drive, float character) noexcept
{
    width.setTarget (1.5f * drive);

    const bool spread = mode == Mode::spread;
    // Tilts the bands around the centre, where all three keep their full level. Character 0.25
    // gives t = -0.5: high is halved, low is untouched and mid is scaled by 0.75.
    const float t = 2.0f * character - 1.0f;
    const float highGain = (1.0f + std::min (t, 0.0f)) * high;
    const float lowGain = (1.0f - std::max (t, 0.0f)) * low;
    const float midGain = (1.0f - 0.5f * std::fabs (t)) * mid;

    if (! spread)
        smoothCrossover (20.0f * std::pow (50.0f, character), numSamples);
    const bool filterSide = tone < toneOff;

    for (int i = 0; i < numSamples; ++i)
    {
        // The side cascade is fed the mid signal, so even a mono input gains width.
        const auto passed = cascades.process (left[i], right[i], (left[i] + right[i]) * 0.5f);
        float s = passed.side;
        if (spread)
        {
            // Fourth-order bands: each split is two Butterworth sections in series.
            const auto first = splitLow.process (s, 0);
            const float lowBand = splitHigh.process (first.low, 0).low;
            // Needs the same input that produced first, as the high output is worked out from the
            // two together.
            const float firstHigh = splitLow.highOf (s, first);
            const auto second = splitHigh.process (firstHigh, 1);
            const float upper = splitHigh.highOf (firstHigh, second);

            // Split reaches 800 Hz at most, so the 2500 Hz edge lies above it and the mid band
            // keeps a positive width.
            const auto third = upperLow.process (upper, 0);
            const float midBand = upperHigh.process (third.low, 0).low;
            const float thirdHigh = upperLow.highOf (upper, third);
            const auto fourth = upperHigh.process (thirdHigh, 1);
            const float highBand = upperHigh.highOf (thirdHigh, fourth);

            s = highBand * highGain + lowBand * lowGain + midBand * midGain;
        }
        else
        {
            s -= crossover.lowPass (s);
            if (filterSide)
                s = toneLowPass.lowPass (s);
        }

        const float w = width.next();
        // Added on the left and subtracted on the right, so s cancels when the channels are summed
        // to mono.
        left[i] = passed.left + s * w;
        right[i] = passed.right - s * w;
    }
}
} // namespace trov::dsp
