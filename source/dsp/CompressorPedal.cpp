/*
 * Computes one gain per sample from the louder channel and applies it to both. Each sample runs
 * through a detector, a static curve in decibels and an attack/release envelope, whose reduction
 * plus make-up becomes the gain. The table row fixes the detector, release style and saturation,
 * while setExtraControls can replace its ratio, knee and attack. Detector and envelope state
 * carries over between blocks; prepare sets the rate-dependent filter and smoothing coefficients,
 * so it comes before process.
 */
#include "CompressorPedal.h"
#include "FastMath.h"
#include "StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
// Comp, Squash, Glue, Opto.
const CompressorPedal::Variant variants[CompressorPedal::numVariants] = {
    { 4.0f, 6.0f, 5.0f, 0.0f, 0.0f, false, false },
    { 20.0f, 2.0f, 0.3f, 0.0f, 0.0f, false, true },
    { 2.0f, 10.0f, 30.0f, 100.0f, 10.0f, false, false },
    { 3.0f, 12.0f, 10.0f, 0.0f, 20.0f, true, false },
};
// 20 log10 (x) and 10^(dB/20) (silence at -96 dB or less) in their fast forms: two per
// sample would otherwise be most of the pedal's cost.
inline float gainToDecibels (float x) noexcept
{
    return 6.02059991f * fastLog2 (x);
}

inline float fastDecibelsToGain (float dB) noexcept
{
    // The factor is log2(10) / 20, so -6.02 dB becomes 2^-1 = 0.5.
    return dB <= -96.0f ? 0.0f : fastExp2 (dB * 0.166096405f);
}
} // namespace

const CompressorPedal::Variant& CompressorPedal::variant (int index) noexcept
{
    return variants[std::clamp (index, 0, numVariants - 1)];
}

CompressorPedal::CompressorPedal (int variantIndex)
    : row (&variant (variantIndex)), ratio (row->ratio), kneeDb (row->kneeDb), attackMs (row->attackMs)
{
}

void CompressorPedal::prepare (double rate)
{
    sampleRate = rate;
    threshold.coefficient = smoothingCoefficient (rate);
    for (auto& filter : sidechainHighPass)
    {
        // A row with 0 Hz still gets a valid 10 Hz coefficient, though process then bypasses the
        // filter.
        onePoleCoefficient (filter, std::max (row->sidechainHighPass, 10.0f), rate);
        filter.state = 0.0f;
    }
    meanSquare = envelopeDb = reductionDb = 0.0f;
    threshold.first = true;
}

void CompressorPedal::reset()
{
    sidechainHighPass[0].state = sidechainHighPass[1].state = 0.0f;
    meanSquare = envelopeDb = reductionDb = 0.0f;
    threshold.first = true;
}

void CompressorPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    // The engine sends 0..1; outside it a ratio below 1 would expand without bound.
    ratio = 1.5f + 18.5f * clamp01 (values[0]);
    // Exponential from 0.1 ms to 100 ms; a knob at 0.5 gives about 3.16 ms.
    attackMs = 0.1f * std::pow (1000.0f, clamp01 (values[1]));
    const float knee = 18.0f * clamp01 (values[2]);
    // The floor keeps the knee parabola in process from dividing by zero.
    kneeDb = knee > 0.01f ? knee : 0.01f;
    makeupDb = (2.0f * clamp01 (values[3]) - 1.0f) * 12.0f;
}

void CompressorPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    // Cleared before the early return, so getReduction reports 0 after a call that processes
    // nothing.
    reductionDb = 0.0f;
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    threshold.setTarget (-36.0f * clamp01 (drive));

    const float attack = attackCoefficient.of (attackMs, sampleRate);
    const float releaseKnob = clamp01 (character);
    if (releaseKnob != releaseKnobUsed)
    {
        releaseKnobUsed = releaseKnob;
        // Exponential from 30 ms to 1 s; halfway gives about 173 ms.
        releaseMs = 30.0f * std::pow (1000.0f / 30.0f, releaseKnob);
    }
    const float release = releaseCoefficient.of (releaseMs, sampleRate);
    const bool rmsDetector = row->rmsMs > 0.0f;
    const float rms = rmsDetector ? rmsCoefficient.of (row->rmsMs, sampleRate) : 0.0f;
    const bool filteredDetector = row->sidechainHighPass > 0.0f;

    const float halfKnee = kneeDb / 2.0f;
    // The share of the overshoot removed: at ratio 4 it is 0.75, so 8 dB over loses 6 dB.
    const float slope = 1.0f - 1.0f / ratio;
    const float knee = kneeDb;
    const float makeup = makeupDb;
    const bool opto = row->optoRelease;
    const bool grit = row->grit;
    float peakReduction = 0.0f;

    // Local copies keep the running values in registers: the buffers could alias the members.
    Smoother w = threshold;
    OnePole highL = sidechainHighPass[0], highR = sidechainHighPass[1];
    float square = meanSquare;
    float envelope = envelopeDb;

    for (int i = 0; i < numSamples; ++i)
    {
        const float thresholdDb = w.next();
        const float l = left[i], r = right[i];

        float dl = l, dr = r;
        if (filteredDetector)
        {
            // Only the detector hears the high-passed signal; the gain is applied to the
            // unfiltered l and r.
            dl = l - highL.lowPass (l);
            dr = r - highR.lowPass (r);
        }
        const float p = std::max (std::fabs (dl), std::fabs (dr));

        float level = p;
        if (rmsDetector)
        {
            square += (p * p - square) * rms;
            if (square < 1e-20f)
                square = 0.0f;
            level = std::sqrt (square);
        }

        // The offset keeps the logarithm finite in silence, at about -180 dB.
        const float over = gainToDecibels (level + 1e-9f) - thresholdDb;
        // The static curve: nothing below the knee, a parabola through it, the ratio above it.
        const float inKnee = (over + halfKnee) * (over + halfKnee) / (2.0f * knee) * slope;
        // The pieces meet at the knee's edges: with a 6 dB knee and slope 0.75, 3 dB over gives
        // 2.25 dB either way.
        const float wanted = over >= halfKnee ? over * slope : (over > -halfKnee ? inKnee : 0.0f);

        const bool rising = wanted > envelope;
        float releasing = release;
        // The release coefficient is scaled by 0.4 near no reduction, 1.1 at 2 dB, and 2.5 from 6
        // dB up.
        if (opto)
            releasing = release * std::clamp (0.4f + 0.35f * envelope, 0.4f, 2.5f);
        // Capping the release step at 1 stops the envelope from overshooting its target.
        envelope += (wanted - envelope) * (rising ? attack : std::min (releasing, 1.0f));
        if (! rising && envelope < 1e-6f)
            envelope = 0.0f;

        // The last term is the automatic make-up that grows as the threshold falls.
        const float g = fastDecibelsToGain (makeup - envelope - 0.55f * thresholdDb * slope);
        if (grit)
        {
            // 1.25 * 0.8 = 1 keeps quiet signals at unity gain, while peaks level off at 1.25.
            const StereoLanes out = 1.25f * fastTanh (0.8f * lanesOf (l * g, r * g));
            left[i] = out[0];
            right[i] = out[1];
        }
        else
        {
            left[i] = l * g;
            right[i] = r * g;
        }

        peakReduction = std::max (peakReduction, envelope);
    }

    // The locals must be written back, or the next block would restart from stale state.
    threshold = w;
    sidechainHighPass[0] = highL;
    sidechainHighPass[1] = highR;
    meanSquare = square;
    envelopeDb = envelope;
    reductionDb = peakReduction;
}
} // namespace trov::dsp
