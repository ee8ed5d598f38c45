/*
 * Turns a stereo block, in place, into its reverberated sound: pre-delay, a chain of diffusing
 * allpasses, a feedback network of delay lines with damping in the loop, then a low cut and a
 * width control. A constant row picked at construction gives the delay times and ranges.
 * prepareLines() carves the delay lines and derives the rate-dependent values, and process() must
 * find the lines ready before it does any work. For each block process() brings the knob-driven
 * coefficients up to date and picks one of three forms of render(). That loop works on local
 * copies of the running state and stores them back at the end, so the tail continues across
 * blocks.
 */
#include "ReverbPedal.h"

#include "DspHelpers.h"
#include "SineRotor.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// process() picks the loop from the spring flag and the modulation depth, not from lineCount. A
// spring row therefore needs exactly springLines lines and any other row all maxLines; unused
// entries are padded with zeros.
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
// Spare length in seconds, 24 samples at 48 kHz, so that a diffuser delay rounded to whole samples
// still ends short of its line.
constexpr double diffuserMargin = 0.0005;
// The control reaches 100 ms; the other 2 ms leave the cubic read room beyond the longest delay.
constexpr double preDelaySeconds = 0.102;

// The rate is used as a divisor and to size lines, so zero, negative, infinite and NaN rates are
// replaced by 48 kHz.
double usableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
}

// The modulated read goes up to twice the scaled depth past the nominal delay, and modScale can
// double the depth, hence four depths of room plus 1 ms. A 41.3 ms line with a depth of 0.35 ms
// gets 43.7 ms.
double networkLineSeconds (const ReverbPedal::Variant& row, int line) noexcept
{
    return 0.001 * (double) row.lineMs[line] + 0.004 * (double) row.modDepthMs + 0.001;
}

// Delays in whole samples, kept inside the line (a fallback line is only 8 long).
int wholeDelay (double samples, int atLeast, const LinePedal::Line& line) noexcept
{
    // A value of 1e9 or more, or NaN, fails the comparison and takes the longest delay, which
    // avoids an out-of-range conversion to int.
    const double rounded = std::nearbyint (samples);
    const int delay = rounded < 1.0e9 ? (int) rounded : line.length - 1;
    // A delay of 0 or of the full length would both point at the slot about to be written, so the
    // range is 1 to length - 1. On a line of 8 samples a wanted delay of 542 becomes 7.
    return std::clamp (std::max (delay, atLeast), 1, line.length - 1);
}

// An index into a line, brought back inside it from up to one length below.
inline int wrappedIndex (const LinePedal::Line& line, int index) noexcept
{
    return index < 0 ? index + line.length : index;
}

// Moves a line's write position on by count samples, at most up to its end.
inline void advance (LinePedal::Line& line, int count) noexcept
{
    // Callers cut their runs at the line's end, so the position can reach the length but not pass
    // it, and going back to zero loses no samples.
    line.writePosition += count;
    if (line.writePosition >= line.length)
        line.writePosition = 0;
}

// The line as it stands `samples` writes later within a run that does not wrap.
inline LinePedal::Line movedBy (LinePedal::Line line, int samples) noexcept
{
    // The line is passed by value: only the copy's position moves, while its data pointer still
    // refers to the same samples.
    line.writePosition += samples;
    return line;
}
} // namespace

const ReverbPedal::Variant& ReverbPedal::variant (int index) noexcept
{
    return variants[std::clamp (index, 0, numVariants - 1)];
}

// preDelayMs and lowCut are read through row, so row has to be declared before them in the class.
// They hold the row's values until setExtraControls() replaces them.
ReverbPedal::ReverbPedal (int variantIndex)
    : row (&variant (variantIndex)), preDelayMs (row->preDelayMs), lowCut (row->lowCut)
{
}

// The four values set the pre-delay (0 to 100 ms), low cut, stereo width and modulation depth. The
// last runs from 0 to 2, so 0.5 gives the row's own depth. A null pointer leaves the settings as
// they are.
void ReverbPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;
    preDelayMs = 100.0f * clamp01 (values[0]);
    // Equal knob steps multiply the frequency equally, from 20 Hz to 1000 Hz; the middle gives
    // about 141 Hz. The filters follow when process() sees that lowCut differs from
    // lowCutComputed.
    lowCut = 20.0f * std::pow (50.0f, clamp01 (values[1]));
    width = clamp01 (values[2]);
    modScale = 2.0f * clamp01 (values[3]);
}

// This sum has to cover everything prepareLines() carves, so a change to a line length there must
// be made here too. Both sides' diffusers are counted at the longer right-hand stretch.
int ReverbPedal::requiredMemory (double maxRate)
{
    double seconds = 2.0 * preDelaySeconds;
    for (int i = 0; i < row->lineCount; ++i)
        seconds += networkLineSeconds (*row, i);
    for (int j = 0; j < row->diffuserCount; ++j)
        seconds += 2.0 * (diffuserStretch[1] * (double) row->diffuserMs[j] + diffuserMargin);

    const double floats = 576.0 + std::trunc (usableRate (maxRate) * seconds);
    // Capped while still a double, because a very high rate could give a count that does not fit
    // an int.
    return floats < 2.0e9 ? (int) floats : 2000000000;
}

// Lines that all received the common fallback buffer would overwrite each other's samples. Each is
// given its own short buffer instead, so the index must differ for every line carved in one pass.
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

// Everything here depends on the sample rate or on where the lines lie in memory, so it has to run
// again when either changes. The running carved count gives each line its own index for
// carveLine().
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
        // The tangent grows without bound at half the sample rate, so the corner stops just below
        // it. At 48 kHz a corner of 3200 Hz gives t = 0.213 and a coefficient of about -0.65.
        const double f = std::min ((double) springDispersionFrequencies[k], 0.49 * rate);
        const double t = std::tan (pi * f / rate);
        springCoefficients[k] = (float) ((t - 1.0) / (t + 1.0));
    }
    // Made from the same cycles per sample as settings.modStep in process(), so that the sine
    // rotor and the stored phase advance at one speed.
    modulationStep = SineStep::of ((double) row->modRate / rate);
}

// Rewinds the lines and clears the filter states, but zeroes only the short buffers; the samples
// of the carved lines are not touched here.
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
    // These three values make the next block start afresh: decay and tone jump to their targets, a
    // negative pre-delay is replaced by the setting, and a zero cut-off forces the low-cut filters
    // to be set again.
    decayToneFirst = true;
    smoothedPreDelayMs = -1.0;
    lowCutComputed = 0.0f;
    modPhase = 0.0;
    for (auto& chain : springState)
        for (auto& stage : chain)
            stage = {};
}

// Works in three steps: knobs to targets, targets to gliding values, gliding values to loop gains,
// damping and output level. Each step is skipped when its inputs have not moved.
void ReverbPedal::updateDecayAndTone (int numSamples, float drive, float character, double rate) noexcept
{
    // The knobs arrive every block and mostly stand still; the glides settle, and then the
    // network's coefficients stand too: the powers only when something moves.
    if (! (drive == decayKnob))
    {
        // The sweep is geometric, so equal knob steps lengthen the decay by equal factors. Between
        // 1 s and 14 s the middle of the knob gives about 3.7 s.
        decayKnob = drive;
        decayTarget = row->decayMin * std::pow (row->decayMax / row->decayMin, clamp01 (drive));
    }
    if (! (character == toneKnob))
    {
        toneKnob = character;
        toneTarget = row->toneMin * std::pow (row->toneMax / row->toneMin, clamp01 (character));
    }
    if (decayToneFirst)
    {
        decay = decayTarget;
        tone = toneTarget;
        decayToneFirst = false;
    }
    else
    {
        if (numSamples != followLength || rate != followRate)
        {
            followLength = numSamples;
            followRate = rate;
            // The share of the remaining distance covered in one block, with a 20 ms time
            // constant. A block of 480 samples at 48 kHz covers 1 - exp(-0.5), about 39 %.
            follow = (float) (1.0 - std::exp (-(double) numSamples / (rate * 0.02)));
        }
        // As blockSmooth, with its coefficient kept.
        decay = decay + (decayTarget - decay) * follow;
        tone = tone + (toneTarget - tone) * follow;
    }

    // The comparison is with the values last used, not with the targets, so a glide that float
    // rounding stops just short of its target also ends the recalculation.
    if (decay == designedDecay && tone == designedTone && rate == designedRate)
        return;
    designedDecay = decay;
    designedTone = tone;
    designedRate = rate;

    onePoleCoefficient (damping[0], tone, rate);
    float energy = 0.0f;
    for (int i = 0; i < row->lineCount; ++i)
    {
        damping[i].coefficient = damping[0].coefficient;
        // -60 dB after `decay` seconds of round trips through this line.
        decayGain[i] = std::pow (10.0f, -3.0f * 0.001f * row->lineMs[i] / decay);
        energy += 1.0f - decayGain[i] * decayGain[i];
    }
    // A loop with gain g builds up energy in proportion to 1 / (1 - g * g), so the output is
    // scaled by the root of the mean of 1 - g * g to keep long tails from growing louder. For a
    // 41.3 ms line that root is 0.66 at a decay of 1 s and 0.20 at 14 s.
    norm = std::sqrt (energy / (float) row->lineCount) * row->gain;
}

// Returns with the audio untouched when the lines are not ready, a channel is null or the block is
// empty. clearPendingMemory() must come before render() reads any line.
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

    CallSettings settings;
    // The pre-delay glides per sample with a 40 ms time constant, because a jump of the read
    // position would click.
    settings.preDelayGlide = 1.0 - std::exp (-1.0 / (0.04 * rate));
    settings.samplesPerMs = 0.001 * rate;
    settings.preDelaySnapMs = 0.001 / settings.samplesPerMs;
    settings.modStep = (double) row->modRate / rate;
    // Peak swing in samples: a depth of 0.35 ms at 48 kHz and a scale of 1 gives 16.8. A scale of
    // 0 still uses the modulated loop, with no swing.
    settings.modSamples = (double) row->modDepthMs * (double) modScale * settings.samplesPerMs;

    if (row->spring != 0)
        render<springLines, true, false> (left, right, numSamples, settings);
    else if (row->modDepthMs > 0.0f)
        render<maxLines, false, true> (left, right, numSamples, settings);
    else
        render<maxLines, false, false> (left, right, numSamples, settings);
}

// The sample loop for one shape of network. The running state is copied into locals for
// the call: stores into the lines could otherwise alias the members and force reloads.
template <int count, bool spring, bool modulated>
void ReverbPedal::render (float* left, float* right, int numSamples, const CallSettings& settings) noexcept
{
    static_assert (count <= maxLines && (! spring || count == springLines));

    Line lines[count];
    int delays[count];
    float gains[count];
    float dampingStates[count];
    for (int i = 0; i < count; ++i)
    {
        // The copied lines share their samples with the members, so only the write positions need
        // storing back after the loop.
        lines[i] = network[i];
        delays[i] = networkDelay[i];
        gains[i] = decayGain[i];
        dampingStates[i] = damping[i].state;
    }
    const float dampingCoefficient = damping[0].coefficient;

    const int diffuserCount = row->diffuserCount;
    const float diffusion = row->diffusion;
    Line diffuserLines[2][maxDiffusers];
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < diffuserCount; ++j)
            diffuserLines[c][j] = diffusers[c][j];
    Line preDelay[2] = { preDelayLines[0], preDelayLines[1] };

    AllpassStage stages[spring ? springLines : 1][springStages];
    float allpass[spring ? springLines : 1] {};
    if constexpr (spring)
        for (int k = 0; k < springLines; ++k)
        {
            allpass[k] = springCoefficients[k];
            for (int m = 0; m < springStages; ++m)
                stages[k][m] = springState[k][m];
        }

    OnePole lowCutL = lowCutFilters[0], lowCutR = lowCutFilters[1];
    const float gainOut = norm;
    const float sideGain = 0.5f * width;
    const double targetPreDelay = preDelayMs;
    double preDelayNow = smoothedPreDelayMs;
    double phase = modPhase;
    SineRotor swingSine;
    // The rotor starts from the stored phase on each call, so only the phase has to carry over
    // between blocks and rotor rounding errors cannot build up across them.
    if constexpr (modulated)
        swingSine.start (phase, modulationStep);
    // Subtracting 2 / count times the sum from every line is a reflection, which keeps the total
    // energy. With three lines, (1, 0, 0) becomes (1/3, -2/3, -2/3), whose squares still add up to
    // 1. The loop therefore loses energy only through the decay gains and damping.
    constexpr float reflection = 2.0f / (float) count;

    // The work runs stage by stage over a stretch of samples: the pre-delay and diffusers of
    // each channel, then the network, then the output filter. Each stage only needs its own
    // state and the previous stage's output for the same sample, so the order changes no
    // result, while the long serial chain of one sample no longer holds up the next.
    constexpr int stretch = 256;
    float diffusedLeft[stretch], diffusedRight[stretch], outA[stretch], outB[stretch];
    double preDelaySamples[stretch];
    bool throughPreDelay[stretch];

    for (int start = 0; start < numSamples; start += stretch)
    {
        const int length = std::min (stretch, numSamples - start);
        float* const blockLeft = left + start;
        float* const blockRight = right + start;

        // With the pre-delay arrived, every sample of the stretch reads the same tap.
        const bool preDelaySteady = preDelayNow == targetPreDelay;
        for (int n = 0; n < length; ++n)
        {
            // The glide lands on its target within a thousandth of a sample instead of creeping.
            const double remaining = targetPreDelay - preDelayNow;
            preDelayNow = std::fabs (remaining) < settings.preDelaySnapMs ? targetPreDelay : preDelayNow + remaining * settings.preDelayGlide;
            // The line is bypassed only when both the current and the wanted pre-delay are at most
            // 0.02 ms, so a pre-delay of zero does not pick up the two-sample minimum below.
            throughPreDelay[n] = preDelayNow > 0.02 || targetPreDelay > 0.02;
            // The read precedes the write, so the newest stored sample is one back; a delay of at
            // least two leaves the cubic a newer neighbour.
            preDelaySamples[n] = std::max (preDelayNow * settings.samplesPerMs, 2.0);
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            const float* input = channel == 0 ? blockLeft : blockRight;
            float* const x = channel == 0 ? diffusedLeft : diffusedRight;
            auto& delayLine = preDelay[channel];
            // In a steady stretch every entry is the same, so the first one decides for all
            // samples.
            if (preDelaySteady && ! throughPreDelay[0])
                std::copy (input, input + length, x);
            else if (preDelaySteady)
            {
                const LineTap tap = tapAt (delayLine, preDelaySamples[0]);
                for (int n = 0; n < length; ++n)
                {
                    x[n] = readCubic (delayLine, tap);
                    writeLine (delayLine, input[n]);
                }
            }
            else
                for (int n = 0; n < length; ++n)
                {
                    x[n] = input[n];
                    if (throughPreDelay[n])
                    {
                        const float delayed = readCubic (delayLine, preDelaySamples[n]);
                        writeLine (delayLine, x[n]);
                        x[n] = delayed;
                    }
                }
            for (int j = 0; j < diffuserCount; ++j)
            {
                auto& line = diffuserLines[channel][j];
                const int delay = diffuserDelay[channel][j];
                // In runs over which neither the read nor the write position wraps.
                for (int n = 0; n < length;)
                {
                    const int readStart = wrappedIndex (line, line.writePosition - delay);
                    // The run ends at whichever comes first: the stretch, the write position's
                    // wrap or the read position's wrap. With length 100, delay 90 and write
                    // position 20 the read starts at 30, so at most 70 samples pass before a wrap.
                    const int run = std::min ({ length - n, line.length - line.writePosition, line.length - readStart });
                    const float* held = line.data + readStart;
                    float* written = line.data + line.writePosition;
                    float* const stage = x + n;
                    // The samples must go in order: when the run is longer than the delay, held[k]
                    // reads what this same loop wrote earlier.
                    for (int k = 0; k < run; ++k)
                    {
                        const float h = held[k];
                        // An allpass: it spreads a click in time without colouring the spectrum.
                        // With a diffusion of 0.7, an impulse of 1 gives 0.7 at once and 0.51 one
                        // delay later.
                        const float w = stage[k] - diffusion * h;
                        written[k] = w;
                        stage[k] = diffusion * w + h;
                    }
                    n += run;
                    advance (line, run);
                }
            }
        }

        // The network in runs over which no line's read or write position wraps, so each
        // sample reads and writes at fixed offsets from the run's start.
        for (int n = 0; n < length;)
        {
            int run = length - n;
            int readStart[count];
            for (int i = 0; i < count; ++i)
            {
                readStart[i] = wrappedIndex (lines[i], lines[i].writePosition - delays[i]);
                // All lines move together, so the line nearest to a wrap limits the run for the
                // whole network.
                run = std::min ({ run, lines[i].length - lines[i].writePosition, lines[i].length - readStart[i] });
            }
            for (int k = 0; k < run; ++k)
            {
                const float inL = diffusedLeft[n + k];
                const float inR = diffusedRight[n + k];

                float taps[count];
                // Every tap is read before anything is written for this sample, because each
                // line's output goes into a different line.
                for (int i = 0; i < count; ++i)
                    taps[i] = lines[i].data[readStart[i] + k];

                phase += settings.modStep;
                wrapPhase (phase);
                if constexpr (modulated)
                {
                    // The two moving lines swing in opposite phase: sin(2 pi (p + 0.5)) = -sin(2 pi p).
                    const double swing = swingSine.advance() * settings.modSamples;
                    // The reads centre on the delay plus modSamples, so they range from the plain
                    // delay to two swings beyond it and never come closer than the whole-sample
                    // delay.
                    constexpr int second = count / 2;
                    taps[0] = readCubic (movedBy (lines[0], k), (double) delays[0] + settings.modSamples + swing);
                    taps[second] = readCubic (movedBy (lines[second], k), (double) delays[second] + settings.modSamples - swing);
                }

                float y[count];
                float sum = 0.0f;
                for (int i = 0; i < count; ++i)
                {
                    float tap = taps[i];
                    if constexpr (spring)
                    {
                        const float a = allpass[i];
                        for (auto& stage : stages[i])
                        {
                            // A first-order allpass delays low tones more than high ones without
                            // changing their level; repeated along the chain it smears a click
                            // into a chirp. At a coefficient of -0.65 one stage holds the lowest
                            // tones back about 4.7 samples and the highest about 0.2.
                            const float out = a * tap + stage.previousInput - a * stage.previousOutput;
                            stage.previousInput = tap;
                            stage.previousOutput = out;
                            tap = out;
                        }
                    }
                    // A trapezoidal one-pole low-pass: v is half the change of the state. It
                    // passes steady signals at full level, so the lows decay at the rate set by
                    // the loop gain and the highs die away faster.
                    const float v = (tap - dampingStates[i]) * dampingCoefficient;
                    const float low = v + dampingStates[i];
                    dampingStates[i] = low + v;
                    y[i] = gains[i] * low;
                    sum += y[i];
                }

                const float total = reflection * sum;
                auto write = [&] (int i, float value) noexcept {
                    auto& line = lines[(i + 1) % count];
                    line.data[line.writePosition + k] = value;
                };
                if constexpr (spring)
                {
                    // The springs are driven in mono; the stereo image comes from the two outputs
                    // mixing the lines in mirrored proportions.
                    const float input = 0.5f * (inL + inR);
                    for (int i = 0; i < count; ++i)
                        write (i, y[i] - total + input);
                    outA[n + k] = y[0] + 0.5f * y[1] - 0.3f * y[2];
                    outB[n + k] = y[2] + 0.5f * y[1] - 0.3f * y[0];
                }
                else
                {
                    // Even lines hand the left input to the next line, odd ones the right.
                    for (int i = 0; i < count; ++i)
                        write (i, y[i] - total + ((i & 1) == 0 ? inL : inR));
                    outA[n + k] = y[0] - y[2] + y[4] - y[6];
                    outB[n + k] = y[1] - y[3] + y[5] - y[7];
                }
            }
            for (auto& line : lines)
                advance (line, run);
            n += run;
        }

        for (int n = 0; n < length; ++n)
        {
            // Taking the low-passed part away from the signal leaves a high-pass, which forms the
            // low cut.
            const float a = (outA[n] - lowCutL.lowPass (outA[n])) * gainOut;
            const float b = (outB[n] - lowCutR.lowPass (outB[n])) * gainOut;
            const float mid = 0.5f * (a + b);
            const float side = (a - b) * sideGain;
            // At width 1 this gives a and b back unchanged, and at width 0 both channels carry
            // their mean. Only the reverberated sound is written, so the dry input is gone from
            // the buffers.
            blockLeft[n] = mid + side;
            blockRight[n] = mid - side;
        }
    }

    // Without this write-back the next block would resume from old positions and filter states,
    // and the tail would break at the block boundary.
    for (int i = 0; i < count; ++i)
    {
        network[i].writePosition = lines[i].writePosition;
        damping[i].state = dampingStates[i];
    }
    for (int c = 0; c < 2; ++c)
    {
        for (int j = 0; j < diffuserCount; ++j)
            diffusers[c][j].writePosition = diffuserLines[c][j].writePosition;
        preDelayLines[c].writePosition = preDelay[c].writePosition;
    }
    if constexpr (spring)
        for (int k = 0; k < springLines; ++k)
            for (int m = 0; m < springStages; ++m)
                springState[k][m] = stages[k][m];
    lowCutFilters[0].state = lowCutL.state;
    lowCutFilters[1].state = lowCutR.state;
    smoothedPreDelayMs = preDelayNow;
    modPhase = phase;
}
} // namespace trov::dsp
