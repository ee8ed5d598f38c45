#include "DelayPedal.h"

#include "DspHelpers.h"
#include "SineRotor.h"
#include "StereoLanes.h"
#include "catalogue/ControlSpec.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
// synced, pingPong, feedbackMax, highCut, lowCut, drive, wow
constexpr DelayPedal::Variant variants[DelayPedal::numVariants] = {
    { false, false, 0.93f, 0.0f, 0.0f, 0.0f, 0.0f },       // Delay
    { false, false, 0.95f, 4500.0f, 120.0f, 1.0f, 0.35f }, // Tape Echo
    { false, true, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f },         // Ping Pong
    { false, false, 1.15f, 2200.0f, 250.0f, 1.6f, 0.0f },  // Dub Echo
    { true, false, 0.93f, 0.0f, 0.0f, 0.0f, 0.0f },        // Sync Delay
    { true, false, 0.95f, 4500.0f, 120.0f, 1.0f, 0.35f },  // Sync Tape
    { true, true, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f },          // Sync Ping
    { true, false, 1.15f, 2200.0f, 250.0f, 1.6f, 0.0f },   // Sync Dub
};

constexpr double wowHz = 0.8;
constexpr double maxSeconds = 2.0;
constexpr double lineSeconds = 2.01;

// A rate that cannot be used (never prepared sensibly) must not turn delays into NaN indexes.
double usableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
}

// tanh without the library's slow single-precision path: an odd series near zero, where
// 1 - 2 / (1 + e^2x) would cancel, and that form above. Its error is below 9e-8 absolute
// and 2.5e-7 relative over the whole line, as close as std::tanh itself comes in float.
inline float saturate (float x) noexcept
{
    const float a = std::fabs (x);
    if (a < 0.3f)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f + x2 * (62.0f / 2835.0f)))));
    }
    return std::copysign (1.0f - 2.0f / (1.0f + std::exp (2.0f * a)), x);
}
// saturate on both lanes: the series where both lie near zero (the usual case), else lane by lane.
inline StereoLanes saturateBoth (StereoLanes x) noexcept
{
    const StereoLanes a = absOf (x);
    if (a[0] < 0.3f && a[1] < 0.3f)
    {
        const StereoLanes x2 = x * x;
        return x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f + x2 * (62.0f / 2835.0f)))));
    }
    return lanesOf (saturate (x[0]), saturate (x[1]));
}

inline StereoLanes softLimitBoth (StereoLanes x, float threshold) noexcept
{
    const StereoLanes a = absOf (x);
    if (a[0] <= threshold && a[1] <= threshold)
        return x;
    return lanesOf (softLimit (x[0], threshold), softLimit (x[1], threshold));
}
} // namespace

const DelayPedal::Variant& DelayPedal::variant (int index) noexcept
{
    return variants[std::clamp (index, 0, numVariants - 1)];
}

double DelayPedal::targetSeconds (const Variant& row, float timeKnob, double bpm) noexcept
{
    const float knob = clamp01 (timeKnob);
    if (! row.synced)
        return (double) (0.03f * std::pow (33.333336f, knob));

    // NaN and absurd tempos end up at one of the ends before anything is divided by them.
    const double tempo = bpm >= 20.0 ? (bpm <= 999.0 ? bpm : 999.0) : 20.0;
    const int index = std::clamp ((int) std::nearbyint (knob * 11.0f), 0, numTempoDivisions - 1);
    double seconds = (double) tempoDivisions[index].beats * 60.0 / tempo;
    while (seconds > maxSeconds)
        seconds *= 0.5;
    return seconds;
}

DelayPedal::DelayPedal (int variantIndex)
    : row (&variant (variantIndex)),
      lowCut (row->lowCut > 0.0f ? row->lowCut : 20.0f),
      highCut (row->highCut > 0.0f ? row->highCut : 20000.0f),
      drive (row->drive),
      wow (row->wow)
{
}

void DelayPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    // The knobs arrive every block and mostly stand still: the powers only when they move.
    if (const float knob = clamp01 (values[0]); knob != lowCutKnob)
    {
        lowCutKnob = knob;
        lowCut = 20.0f * std::pow (100.0f, knob);
    }
    if (const float knob = clamp01 (values[1]); knob != highCutKnob)
    {
        highCutKnob = knob;
        highCut = 500.0f * std::pow (40.0f, knob);
    }
    drive = 2.0f * clamp01 (values[2]);
    wow = clamp01 (values[3]);
}

void DelayPedal::setTempo (double newBpm)
{
    // A NaN tempo has no nearer end to clamp to: keep the last one.
    if (! std::isnan (newBpm))
        bpm = newBpm;
}

int DelayPedal::requiredMemory (double maxRate)
{
    // 4.02 written as 402 / 100 so that round rates give the exact count.
    const double floats = 64.0 + std::floor (402.0 * usableRate (maxRate) / 100.0);
    return floats < 2.0e9 ? (int) floats : 2000000000;
}

void DelayPedal::prepareLines()
{
    lines[0] = allocateLine (lineSeconds);
    lines[1] = allocateLine (lineSeconds);
    const double rate = usableRate (sampleRate);
    feedback.coefficient = smoothingCoefficient (rate);
    wowSteps[0] = SineStep::of (wowHz / rate);
    wowSteps[1] = SineStep::of (4.0 * wowHz / rate);
}

void DelayPedal::clearLines()
{
    for (int c = 0; c < 2; ++c)
    {
        lines[c].writePosition = 0;
        highCutFilters[c].state = 0.0f;
        lowCutFilters[c].state = 0.0f;
    }
    feedback.first = true;
    timeFirst = true;
    lowCutComputed = highCutComputed = 0.0f;
    wowPhase = 0.0;
}

void DelayPedal::process (float* left, float* right, int numSamples, float timeKnob, float character)
{
    if (! linesReady() || left == nullptr || right == nullptr || numSamples <= 0)
        return;
    clearPendingMemory();

    const double rate = usableRate (sampleRate);
    if (timeKnob != targetKnob || bpm != targetBpm || ! (targetTime >= 0.0))
    {
        targetKnob = timeKnob;
        targetBpm = bpm;
        targetTime = targetSeconds (*row, timeKnob, bpm);
    }
    const double target = targetTime;
    if (timeFirst)
    {
        time = target;
        timeFirst = false;
    }
    feedback.setTarget (clamp01 (character) * row->feedbackMax);

    if (lowCut != lowCutComputed || highCut != highCutComputed)
    {
        lowCutComputed = lowCut;
        highCutComputed = highCut;
        for (int c = 0; c < 2; ++c)
        {
            onePoleCoefficient (lowCutFilters[c], std::max (lowCut, 10.0f), rate);
            onePoleCoefficient (highCutFilters[c], std::min (highCut, 20000.0f), rate);
        }
    }
    const bool lowCutOn = lowCut > 20.5f;
    const bool highCutOn = highCut < 19990.0f;

    if (rate != glideRate)
    {
        glideRate = rate;
        glideCoefficient = 1.0 - std::exp (-1.0 / (0.2 * rate));
    }
    const double glide = glideCoefficient;
    // The exponential glide only approaches its target; within a thousandth of a sample it
    // lands on it, so a new time is reached exactly.
    const double snap = 0.001 / rate;
    const double wowSamples = (double) wow * 0.001 * rate;
    const double wowStep = wowHz / rate;
    const bool wowOn = wow > 0.0f;
    const bool saturating = drive > 0.02f;
    const float repeatDrive = drive;
    const bool crossing = row->pingPong;

    // The running state in locals for the call: stores into the lines could otherwise alias
    // the members and force them to be reloaded every sample.
    Line lineL = lines[0], lineR = lines[1];
    LanePole high (highCutFilters), low (lowCutFilters);
    Smoother feedbackGain = feedback;
    double timeNow = time;
    double phase = wowPhase;
    // sin(2 pi phase) and sin(2 pi frac(4 phase)) of the phase after each step.
    SineRotor slowWow, fastWow;
    if (wowOn)
    {
        slowWow.start (phase, wowSteps[0]);
        fastWow.start (4.0 * phase, wowSteps[1]);
    }

    // The repeats of both channels are conditioned side by side.
    auto condition = [&high, &low, highCutOn, lowCutOn, saturating, repeatDrive] (StereoLanes x) noexcept {
        if (highCutOn)
            x = high.lowPass (x);
        if (lowCutOn)
            x = low.highPass (x);
        if (saturating)
            return saturateBoth (repeatDrive * x) / repeatDrive;
        return softLimitBoth (x, 2.0f);
    };

    // With the time arrived and no wow, every sample of the call reads the same tap.
    const bool steady = timeNow == target && ! wowOn;
    const LineTap steadyTapL = tapAt (lineL, rate * target);
    const LineTap steadyTapR = tapAt (lineR, rate * target);

    // A steady tap further back than a stretch is read for the whole stretch first.
    constexpr int stretch = 256;
    float stretchTaps[2][stretch];
    int stretchStart = 0, stretchEnd = 0;
    bool stretchRead = false;

    for (int i = 0; i < numSamples; ++i)
    {
        if (steady && i == stretchEnd)
        {
            const int length = std::min (stretch, numSamples - i);
            stretchRead = steadyTapL.whole > length && steadyTapR.whole > length;
            if (stretchRead)
            {
                readCubicRun (lineL, steadyTapL, stretchTaps[0], length);
                readCubicRun (lineR, steadyTapR, stretchTaps[1], length);
            }
            stretchStart = i;
            stretchEnd = i + length;
        }

        float tapL, tapR;
        if (stretchRead)
        {
            tapL = stretchTaps[0][i - stretchStart];
            tapR = stretchTaps[1][i - stretchStart];
        }
        else if (steady)
        {
            tapL = readCubic (lineL, steadyTapL);
            tapR = readCubic (lineR, steadyTapR);
        }
        else
        {
            const double remaining = target - timeNow;
            timeNow = std::fabs (remaining) < snap ? target : timeNow + remaining * glide;

            double d = rate * timeNow;
            if (wowOn)
            {
                // 0.8 Hz plus a 3.2 Hz component.
                phase += wowStep;
                wrapPhase (phase);
                d += (slowWow.advance() + 0.3 * fastWow.advance()) * wowSamples;
            }

            tapL = readCubic (lineL, d);
            tapR = readCubic (lineR, d);
        }
        const StereoLanes repeats = condition (lanesOf (tapL, tapR));
        const float fbL = repeats[0];
        const float fbR = repeats[1];
        const float m = feedbackGain.next();

        const float inL = left[i], inR = right[i];
        if (crossing)
        {
            // The mono sum enters on the left; each echo then crosses to the other line.
            writeLine (lineL, 0.5f * (inL + inR) + m * fbR);
            writeLine (lineR, fbL);
        }
        else
        {
            writeLine (lineL, inL + m * fbL);
            writeLine (lineR, inR + m * fbR);
        }
        left[i] = tapL;
        right[i] = tapR;
    }

    lines[0].writePosition = lineL.writePosition;
    lines[1].writePosition = lineR.writePosition;
    high.storeTo (highCutFilters);
    low.storeTo (lowCutFilters);
    feedback = feedbackGain;
    time = timeNow;
    wowPhase = phase;
}
} // namespace trov::dsp
