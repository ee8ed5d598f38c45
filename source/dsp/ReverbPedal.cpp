#include "ReverbPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

constexpr ReverbPedal::Variant variants[ReverbPedal::numVariants] = {
    // Room
    { 8, { 11.3f, 14.9f, 18.1f, 21.7f, 25.3f, 29.9f, 33.1f, 37.7f }, 0.2f, 2.0f,
      2, { 4.3f, 6.1f, 0.0f, 0.0f }, 0.6f, 0.0f, 0.0f, 0.0f, 2000.0f, 14000.0f, 80.0f, 0, 1.0f },
    // Hall
    { 8, { 41.3f, 47.9f, 53.3f, 61.1f, 67.7f, 74.3f, 83.9f, 96.7f }, 1.0f, 14.0f,
      3, { 7.9f, 11.3f, 5.1f, 0.0f }, 0.65f, 18.0f, 0.35f, 0.6f, 1500.0f, 12000.0f, 60.0f, 0, 1.1f },
    // Plate
    { 8, { 7.3f, 9.7f, 12.1f, 14.9f, 17.3f, 20.9f, 24.1f, 28.7f }, 0.4f, 7.0f,
      4, { 1.9f, 3.1f, 4.7f, 6.7f }, 0.7f, 0.0f, 0.12f, 1.1f, 3000.0f, 18000.0f, 120.0f, 0, 1.0f },
    // Spring
    { 3, { 33.7f, 41.9f, 53.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 0.8f, 5.0f,
      1, { 2.3f, 0.0f, 0.0f, 0.0f }, 0.5f, 0.0f, 0.0f, 0.0f, 2500.0f, 6000.0f, 150.0f, 1, 2.0f },
};

// The allpass corner of each spring line's dispersion chain.
constexpr float springDispersionFrequencies[ReverbPedal::springLines] = { 3200.0f, 2600.0f, 2100.0f };

// The right diffusers are 7 % longer than the left, so the two sides decorrelate.
constexpr double diffuserStretch[2] = { 0.001, 0.00107 };
constexpr double diffuserMargin = 0.0005;
constexpr double preDelaySeconds = 0.102;

double usableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
}

double networkLineSeconds (const ReverbPedal::Variant& row, int line) noexcept
{
    return 0.001 * (double) row.lineMs[line] + 0.004 * (double) row.modDepthMs + 0.001;
}

// Delays in whole samples, kept inside the line (a fallback line is only 8 long).
int wholeDelay (double samples, int atLeast, const LinePedal::Line& line) noexcept
{
    const double rounded = std::nearbyint (samples);
    const int delay = rounded < 1.0e9 ? (int) rounded : line.length - 1;
    return std::clamp (std::max (delay, atLeast), 1, line.length - 1);
}

// delay samples back, 1 being the sample written last; delay is within 1..length - 1.
inline float readWhole (const LinePedal::Line& line, int delay) noexcept
{
    int index = line.writePosition - delay;
    if (index < 0)
        index += line.length;
    return line.data[index];
}
} // namespace

const ReverbPedal::Variant& ReverbPedal::variant (int index) noexcept
{
    return variants[std::clamp (index, 0, numVariants - 1)];
}

ReverbPedal::ReverbPedal (int variantIndex)
    : row (&variant (variantIndex)), preDelayMs (row->preDelayMs), lowCut (row->lowCut)
{
}

void ReverbPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    preDelayMs = 100.0f * clamp01 (values[0]);
    lowCut = 20.0f * std::pow (50.0f, clamp01 (values[1]));
    width = clamp01 (values[2]);
    modScale = 2.0f * clamp01 (values[3]);
}

int ReverbPedal::requiredMemory (double maxRate)
{
    double seconds = 2.0 * preDelaySeconds;
    for (int i = 0; i < row->lineCount; ++i)
        seconds += networkLineSeconds (*row, i);
    for (int j = 0; j < row->diffuserCount; ++j)
        seconds += 2.0 * (diffuserStretch[1] * (double) row->diffuserMs[j] + diffuserMargin);

    const double floats = 576.0 + std::trunc (usableRate (maxRate) * seconds);
    return floats < 2.0e9 ? (int) floats : 2000000000;
}

LinePedal::Line ReverbPedal::carveLine (double seconds, int index)
{
    Line line = allocateLine (seconds);
    if (line.data == fallback)
    {
        line.data = shortLines[index];
        line.length = shortLineLength;
    }
    return line;
}

void ReverbPedal::prepareLines()
{
    const double rate = usableRate (sampleRate);
    int carved = 0;

    for (int i = 0; i < row->lineCount; ++i)
    {
        network[i] = carveLine (networkLineSeconds (*row, i), carved++);
        networkDelay[i] = wholeDelay (0.001 * (double) row->lineMs[i] * rate, 2, network[i]);
    }

    for (int c = 0; c < 2; ++c)
    {
        for (int j = 0; j < row->diffuserCount; ++j)
        {
            const double seconds = diffuserStretch[c] * (double) row->diffuserMs[j];
            diffusers[c][j] = carveLine (seconds + diffuserMargin, carved++);
            diffuserDelay[c][j] = wholeDelay (seconds * rate, 1, diffusers[c][j]);
        }
        preDelayLines[c] = carveLine (preDelaySeconds, carved++);
        onePoleCoefficient (lowCutFilters[c], lowCut, rate);
    }

    for (int k = 0; k < springLines; ++k)
    {
        const double f = std::min ((double) springDispersionFrequencies[k], 0.49 * rate);
        const double t = std::tan (pi * f / rate);
        springCoefficients[k] = (float) ((t - 1.0) / (t + 1.0));
    }
}

void ReverbPedal::clearLines()
{
    for (auto& line : network)
        line.writePosition = 0;
    for (auto& side : diffusers)
        for (auto& line : side)
            line.writePosition = 0;
    for (auto& line : preDelayLines)
        line.writePosition = 0;
    for (auto& line : shortLines)
        std::fill (std::begin (line), std::end (line), 0.0f);

    for (auto& filter : damping)
        filter.state = 0.0f;
    for (auto& filter : lowCutFilters)
        filter.state = 0.0f;
    decayToneFirst = true;
    smoothedPreDelayMs = -1.0;
    lowCutComputed = 0.0f;
    modPhase = 0.0;
    for (auto& chain : springState)
        for (auto& stage : chain)
            stage = {};
}

void ReverbPedal::updateDecayAndTone (int numSamples, float drive, float character, double rate) noexcept
{
    const float decayTarget = row->decayMin * std::pow (row->decayMax / row->decayMin, clamp01 (drive));
    const float toneTarget = row->toneMin * std::pow (row->toneMax / row->toneMin, clamp01 (character));
    if (decayToneFirst)
    {
        decay = decayTarget;
        tone = toneTarget;
        decayToneFirst = false;
    }
    else
    {
        decay = blockSmooth (decay, decayTarget, numSamples, rate, 0.02);
        tone = blockSmooth (tone, toneTarget, numSamples, rate, 0.02);
    }

    onePoleCoefficient (damping[0], tone, rate);
    float energy = 0.0f;
    for (int i = 0; i < row->lineCount; ++i)
    {
        damping[i].coefficient = damping[0].coefficient;
        // -60 dB after `decay` seconds of round trips through this line.
        decayGain[i] = std::pow (10.0f, -3.0f * 0.001f * row->lineMs[i] / decay);
        energy += 1.0f - decayGain[i] * decayGain[i];
    }
    norm = std::sqrt (energy / (float) row->lineCount) * row->gain;
}

inline float ReverbPedal::preDelayAndDiffuse (float x, int channel, bool throughPreDelay, double preDelaySamples) noexcept
{
    if (throughPreDelay)
    {
        auto& line = preDelayLines[channel];
        const float delayed = readCubic (line, preDelaySamples);
        writeLine (line, x);
        x = delayed;
    }

    const float g = row->diffusion;
    for (int j = 0; j < row->diffuserCount; ++j)
    {
        auto& line = diffusers[channel][j];
        const float held = readWhole (line, diffuserDelay[channel][j]);
        const float w = x - g * held;
        writeLine (line, w);
        x = g * w + held;
    }
    return x;
}

inline float ReverbPedal::disperse (float x, int line) noexcept
{
    const float a = springCoefficients[line];
    for (auto& stage : springState[line])
    {
        const float y = a * x + stage.previousInput - a * stage.previousOutput;
        stage.previousInput = x;
        stage.previousOutput = y;
        x = y;
    }
    return x;
}

void ReverbPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    if (! linesReady() || left == nullptr || right == nullptr || numSamples <= 0)
        return;
    clearPendingMemory();

    const double rate = usableRate (sampleRate);
    updateDecayAndTone (numSamples, drive, character, rate);

    if (lowCut != lowCutComputed)
    {
        lowCutComputed = lowCut;
        onePoleCoefficient (lowCutFilters[0], lowCut, rate);
        onePoleCoefficient (lowCutFilters[1], lowCut, rate);
    }
    if (smoothedPreDelayMs < 0.0)
        smoothedPreDelayMs = preDelayMs;

    const double preDelayGlide = 1.0 - std::exp (-1.0 / (0.04 * rate));
    const double samplesPerMs = 0.001 * rate;
    const double preDelaySnapMs = 0.001 / samplesPerMs;
    const double modStep = (double) row->modRate / rate;
    const double modSamples = (double) row->modDepthMs * (double) modScale * samplesPerMs;

    const int count = row->lineCount;
    const bool spring = row->spring != 0;
    const bool modulated = row->modDepthMs > 0.0f;
    const int secondModulated = count / 2;
    const float reflection = 2.0f / (float) count;
    const double targetPreDelay = preDelayMs;

    for (int n = 0; n < numSamples; ++n)
    {
        // The glide lands on its target within a thousandth of a sample instead of creeping.
        const double remaining = targetPreDelay - smoothedPreDelayMs;
        smoothedPreDelayMs = std::fabs (remaining) < preDelaySnapMs ? targetPreDelay : smoothedPreDelayMs + remaining * preDelayGlide;
        const bool throughPreDelay = smoothedPreDelayMs > 0.02 || targetPreDelay > 0.02;
        const double preDelaySamples = std::max (smoothedPreDelayMs * samplesPerMs, 2.0);
        const float inL = preDelayAndDiffuse (left[n], 0, throughPreDelay, preDelaySamples);
        const float inR = preDelayAndDiffuse (right[n], 1, throughPreDelay, preDelaySamples);

        modPhase += modStep;
        wrapPhase (modPhase);

        float y[maxLines] {};
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            float tap;
            if (modulated && (i == 0 || i == secondModulated))
            {
                // The two moving lines swing in opposite phase.
                double p = modPhase + (i != 0 ? 0.5 : 0.0);
                p -= std::floor (p);
                tap = readCubic (network[i], (double) networkDelay[i] + (std::sin (twoPi * p) + 1.0) * modSamples);
            }
            else
            {
                tap = readWhole (network[i], networkDelay[i]);
            }
            if (spring)
                tap = disperse (tap, i);
            y[i] = decayGain[i] * damping[i].lowPass (tap);
            sum += y[i];
        }

        const float total = reflection * sum;
        const float springInput = 0.5f * (inL + inR);
        for (int i = 0; i < count; ++i)
        {
            const float input = spring ? springInput : ((i & 1) == 0 ? inL : inR);
            writeLine (network[i + 1 < count ? i + 1 : 0], y[i] - total + input);
        }

        float a, b;
        if (spring)
        {
            a = y[0] + 0.5f * y[1] - 0.3f * y[2];
            b = y[2] + 0.5f * y[1] - 0.3f * y[0];
        }
        else
        {
            a = y[0] - y[2] + y[4] - y[6];
            b = y[1] - y[3] + y[5] - y[7];
        }
        a = (a - lowCutFilters[0].lowPass (a)) * norm;
        b = (b - lowCutFilters[1].lowPass (b)) * norm;

        const float mid = 0.5f * (a + b);
        const float side = 0.5f * (a - b) * width;
        left[n] = mid + side;
        right[n] = mid - side;
    }
}
} // namespace trov::dsp
