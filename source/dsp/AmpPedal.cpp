/*
 * Runs a guitar amp model whose sound is set by the copied Voice. Each call to process sets the
 * smoothed stage gain and the tone shelf, sends the audio through processSamples in blocks, and
 * applies the tone stack last. The filters keep their state in members between blocks, so the
 * blocks join without a break. setExtraControls only stores decibel values; the tone filters are
 * redesigned in the next process call. Call prepare first for the sample rate, then reset, which
 * also marks the tone filters for a new design.
 */
#include "AmpPedal.h"
#include "FastMath.h"
#include "StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
// Field order: input HP, pre peak (f, dB, Q), stages, drive min/max dB, bias, coupling HP,
// stage LP, mid 1 (f, dB), mid 2 (f, dB), power drive, sag, speaker HP, speaker peak (f, dB),
// speaker LP, output gain.
const AmpPedal::Voice AmpPedal::tweed { 60, 700, 3, 0.7f, 2, 4, 38, 0.28f, 30, 6000,
                                        500, 0, 100, 0, 1.7f, 0.6f, 90, 2500, 3, 4500, 0.5f };
// Drive limits are totals for the whole preamp: 36 dB over two stages is 18 dB in each at full
// Drive.
const AmpPedal::Voice AmpPedal::chime { 100, 2200, 5, 0.8f, 2, 4, 36, 0.15f, 60, 9000,
                                        500, 0, 100, 0, 1.3f, 0.3f, 100, 3200, 5, 6000, 0.5f };
const AmpPedal::Voice AmpPedal::stack { 110, 900, 6, 0.7f, 3, 14, 54, 0.2f, 70, 7000,
                                        500, 0, 110, 2, 1.5f, 0.25f, 100, 2800, 4, 5000, 0.45f };
const AmpPedal::Voice AmpPedal::lead { 150, 750, 9, 0.9f, 4, 24, 68, 0.1f, 90, 6500,
                                       500, 0, 110, 2, 1.2f, 0.15f, 95, 2400, 3, 5200, 0.42f };
// This is the only voice that uses the first mid peak, a 9 dB cut at 650 Hz. The others leave it
// at 0 dB, where a peak filter is flat.
const AmpPedal::Voice AmpPedal::modern { 180, 1400, 4, 0.8f, 4, 30, 74, 0.05f, 100, 7500,
                                         650, -9, 110, 6, 1.1f, 0.1f, 80, 3500, 5, 5500, 0.4f };

AmpPedal::AmpPedal (const Voice* voiceToCopy)
    : voice (voiceToCopy != nullptr ? *voiceToCopy : tweed)
{
    // The stage filters are arrays of four and the stage gain divides by the count.
    voice.stageCount = std::clamp (voice.stageCount, 1, maxStages);
}

// Designs what depends on the sample rate and the voice alone. The character shelf and the tone
// stack also depend on knobs, so they are designed during process.
void AmpPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = smoothingCoefficient (rate);

    for (int c = 0; c < 2; ++c)
    {
        onePoleCoefficient (inputHighPass[c], voice.inputHighPassHz, rate);
        for (int j = 0; j < maxStages; ++j)
        {
            onePoleCoefficient (coupling[j][c], voice.couplingHz, rate);
            onePoleCoefficient (stageLowPass[j][c], voice.stageLowPassHz, rate);
        }
    }

    designBiquad (voicing[preStagePeak], peak, voice.preFrequency, voice.preQ, voice.preGainDb, rate);
    designBiquad (voicing[firstMidPeak], peak, voice.mid1Frequency, 0.8, voice.mid1GainDb, rate);
    designBiquad (voicing[secondMidPeak], peak, voice.mid2Frequency, 1.0, voice.mid2GainDb, rate);
    designBiquad (voicing[speakerHighPass], highPass, voice.speakerHighPassHz, 0.9, 0.0, rate);
    designBiquad (voicing[speakerPeak], peak, voice.speakerPeakFrequency, 1.2, voice.speakerPeakGainDb, rate);
    designBiquad (voicing[speakerLowPass], lowPass, voice.speakerLowPassHz, 0.9, 0.0, rate);
    // Two second-order low-passes in a row make the speaker fall off twice as steeply. For the
    // Tweed they sit at 4500 and 5175 Hz.
    designBiquad (voicing[secondSpeakerLowPass], lowPass, 1.15 * voice.speakerLowPassHz, 0.6, 0.0, rate);

    // These are per-sample steps for time constants of 10 ms and 120 ms. At 48 kHz they come to
    // about 0.0021 and 0.00017.
    sagAttack = (float) (1.0 - std::exp (-1.0 / (0.01 * rate)));
    sagRelease = (float) (1.0 - std::exp (-1.0 / (0.12 * rate)));
    // The shelf stays within 9 dB either way, so 100 can't match a real setting and forces a
    // design at the new rate.
    characterDesigned = 100.0f;
}

void AmpPedal::reset()
{
    bassFilter.clearState();
    midFilter.clearState();
    trebleFilter.clearState();
    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[c].state = 0.0f;
        for (int j = 0; j < maxStages; ++j)
            coupling[j][c].state = stageLowPass[j][c].state = 0.0f;
        sagEnvelope[c] = 0.0f;
    }
    for (auto& section : voicing)
        section.clearState();

    // As 100 dB is outside the 12 dB range of the tone controls, the next block designs all three
    // filters again.
    bassDesigned = midDesigned = trebleDesigned = 100.0f;
    // After a reset the gain and the character start at their targets instead of gliding from old
    // values.
    gain.first = true;
    characterFirst = true;
    characterDesigned = 100.0f;
}

void AmpPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    // The engine sends 0..1; anything else (NaN included) must not reach a coefficient.
    const auto toDb = [] (float v) { return (2.0f * clamp01 (finiteOr (v, 0.5f)) - 1.0f) * 12.0f; };
    // Position 0.5 is flat and 0.75 is +6 dB; a NaN is read as 0.5 and so also ends up flat.
    bassDb = toDb (values[0]);
    midDb = toDb (values[1]);
    trebleDb = toDb (values[2]);
}

// Maps the knob to -9 to +9 dB, so 0.75 asks for +4.5 dB. The value moves one step per process
// call, scaled by the length of that call, and the first call after a reset jumps straight to the
// target.
void AmpPedal::updateCharacterShelf (float character, int numSamples)
{
    float e = (2.0f * character - 1.0f) * 9.0f;
    if (! characterFirst)
        e = blockSmooth (characterDb, e, numSamples, sampleRate, 0.005);
    characterDb = e;
    characterFirst = false;

    // Designing a filter is costly, so it is skipped while the shelf has moved by no more than
    // 0.001 dB.
    if (std::fabs (e - characterDesigned) > 0.001f)
    {
        characterDesigned = e;
        designBiquad (voicing[characterShelf], highShelf, 1800.0, 0.7071, e, sampleRate);
    }
}

// Every section is a filter or a memoryless curve fed forward from the one before, so the
// block runs section by section: each loop then carries only its own filter states from
// sample to sample, with both channels in one vector, instead of one long chain per sample.
void AmpPedal::processSamples (float* left, float* right, int numSamples)
{
    // The smoother may advance only once per sample, yet each stage needs the same gain, so the
    // values are worked out first and read again by every stage.
    float stageGains[blockCapacity]; // shared by both channels
    for (int i = 0; i < numSamples; ++i)
        stageGains[i] = gain.next();

    StereoLanes block[blockCapacity];

    {
        LanePole high (inputHighPass);
        LaneBiquad pre (voicing[preStagePeak]);
        for (int i = 0; i < numSamples; ++i)
            block[i] = pre.process (high.highPass (lanesOf (left[i], right[i])));
        // The sections run on local copies of the filters. Without storing them back, the next
        // block would start from old state and click.
        high.storeTo (inputHighPass);
        pre.storeTo (voicing[preStagePeak]);
    }

    const float bias = voice.bias;
    const float biasOffset = fastTanh (bias); // keeps silence silent
    for (int j = 0; j < voice.stageCount; ++j)
    {
        // The bias makes the tanh lopsided, which adds a constant offset to a loud signal. The
        // next stage's coupling high-pass removes it before it is amplified again.
        LanePole couplingPole (coupling[j]), lowPole (stageLowPass[j]);
        for (int i = 0; i < numSamples; ++i)
            block[i] = lowPole.lowPass (fastTanh (stageGains[i] * couplingPole.highPass (block[i]) + bias) - biasOffset);
        couplingPole.storeTo (coupling[j]);
        lowPole.storeTo (stageLowPass[j]);
    }

    {
        LaneBiquad mid1 (voicing[firstMidPeak]), mid2 (voicing[secondMidPeak]), shelf (voicing[characterShelf]);
        for (int i = 0; i < numSamples; ++i)
            block[i] = shelf.process (mid2.process (mid1.process (block[i])));
        mid1.storeTo (voicing[firstMidPeak]);
        mid2.storeTo (voicing[secondMidPeak]);
        shelf.storeTo (voicing[characterShelf]);
    }

    {
        const float powerDrive = voice.powerDrive, sag = voice.sag, outputGain = voice.outputGain;
        const StereoLanes attack = lanesOf (sagAttack, sagAttack), release = lanesOf (sagRelease, sagRelease);
        StereoLanes envelope = lanesOf (sagEnvelope[0], sagEnvelope[1]);
        LaneBiquad high (voicing[speakerHighPass]), body (voicing[speakerPeak]);
        LaneBiquad low1 (voicing[speakerLowPass]), low2 (voicing[secondSpeakerLowPass]);

        for (int i = 0; i < numSamples; ++i)
        {
            const StereoLanes u = block[i];
            const StereoLanes a = absOf (u);
            // Each channel picks its own rate: the fast attack while its level is above the
            // envelope, the slow release otherwise.
            envelope += (a - envelope) * selectLanes (a > envelope, attack, release);
            // A loud signal raises the envelope and lowers the drive into the tanh. For the Tweed
            // the drive is 1.7 after silence and 1.7 / 1.6, about 1.06, at an envelope of 1.
            const StereoLanes p = fastTanh (u * powerDrive / (envelope * sag + 1.0f));
            const StereoLanes out = low2.process (low1.process (body.process (high.process (p)))) * outputGain;
            left[i] = out[0];
            right[i] = out[1];
        }

        sagEnvelope[0] = envelope[0];
        sagEnvelope[1] = envelope[1];
        high.storeTo (voicing[speakerHighPass]);
        body.storeTo (voicing[speakerPeak]);
        low1.storeTo (voicing[speakerLowPass]);
        low2.storeTo (voicing[secondSpeakerLowPass]);
    }
}

void AmpPedal::applyToneStack (float* left, float* right, int numSamples)
{
    // An exact comparison is enough, since the stored value changes only when setExtraControls
    // writes a new one.
    if (bassDb != bassDesigned)
    {
        bassDesigned = bassDb;
        designBiquad (bassFilter, lowShelf, 110.0, 0.7071, bassDb, sampleRate);
    }
    if (midDb != midDesigned)
    {
        midDesigned = midDb;
        designBiquad (midFilter, peak, 650.0, 0.7071, midDb, sampleRate);
    }
    if (trebleDb != trebleDesigned)
    {
        trebleDesigned = trebleDb;
        designBiquad (trebleFilter, highShelf, 3800.0, 0.7071, trebleDb, sampleRate);
    }

    // With all three bands this close to flat the filters are skipped, and their state stays as it
    // was.
    constexpr float flat = 0.01f;
    if (std::fabs (bassDb) <= flat && std::fabs (midDb) <= flat && std::fabs (trebleDb) <= flat)
        return;

    Biquad bass = bassFilter, mid = midFilter, treble = trebleFilter;
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = treble.process (mid.process (bass.process (left[i], 0), 0), 0);
        right[i] = treble.process (mid.process (bass.process (right[i], 1), 1), 1);
    }
    bassFilter = bass;
    midFilter = mid;
    trebleFilter = treble;
}

void AmpPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    const float d = clamp01 (drive);
    const float c = clamp01 (character);

    // The total gain is shared equally in decibels. Lead at Drive 0.5 has 24 + 44 * 0.5 = 46 dB,
    // so each of its four stages gets 11.5 dB, a factor of about 3.8.
    const float stageDb = (voice.driveMinDb + (voice.driveMaxDb - voice.driveMinDb) * d) / (float) voice.stageCount;
    gain.setTarget (decibelsToGain (stageDb));
    updateCharacterShelf (c, numSamples);

    // The work arrays hold 256 samples, so a call with 600 runs as 256, 256 and 88.
    for (int start = 0; start < numSamples; start += blockCapacity)
        processSamples (left + start, right + start, std::min (blockCapacity, numSamples - start));

    applyToneStack (left, right, numSamples);
}
} // namespace trov::dsp
