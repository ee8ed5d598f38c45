/*
 * Runs two-channel delay effects in place: each modulated read of a delay line gives the wet
 * signal, and a variant row picks the algorithm and its constants. The lines are carved and the
 * running state cleared before process() does any work; after that, each call moves the rates,
 * sets the depth target and passes the block to one algorithm. The algorithms share the phases,
 * the depth smoother and the main lines. Each works in stretches of up to 256 samples, first
 * buffering the modulation, then running one channel at a time through its lines.
 */
#include "ModPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// These two lengths, for two channels, add up to 2 * (64 + 8) = 144 ms, the figure
// requiredMemory() multiplies out. Changing either one means changing that sum too.
constexpr double mainLineSeconds = 0.064;
constexpr double shortLineSeconds = 0.008;
constexpr float rotaryCrossoverHz = 800.0f;
// Full travel of the feedback control in either polarity. Staying below 1 keeps a single
// recirculated tap from growing; softLimit() is applied as well because several voices can add up.
constexpr float feedbackLimit = 0.95f;
constexpr float feedbackSoftLimit = 4.0f;
constexpr int maxVoices = ModPedal::maxVoiceCount;

// Floor rather than truncation, so a negative x also lands in 0..1: -0.25 gives 0.75.
inline double fraction (double x) noexcept { return x - std::floor (x); }

// sin and cos of 2*pi*phase for a phase that moves by a fixed increment, stepped by
// rotation instead of a sine per sample. Re-anchored from the exact phase every
// anchorInterval samples, the rounding stays near 1e-13: far below float resolution.
struct Rotor
{
    double sine = 0.0, cosine = 1.0;
    double stepSine = 0.0, stepCosine = 1.0;

    // Loads the angle of the given phase and the step of one increment. The state stands at the
    // phase before the first sample, so callers advance the phase and rotate once before they
    // read.
    void anchor (double phase, double increment) noexcept
    {
        sine = std::sin (twoPi * phase);
        cosine = std::cos (twoPi * phase);
        stepSine = std::sin (twoPi * increment);
        stepCosine = std::cos (twoPi * increment);
    }

    void rotate() noexcept
    {
        // Angle addition: the new sine is held in s because the cosine line still needs the old
        // one. From phase 0 with increment 0.25, sine 0 and cosine 1 become 1 and 0.
        const double s = sine * stepCosine + cosine * stepSine;
        cosine = cosine * stepCosine - sine * stepSine;
        sine = s;
    }

    // sin (2*pi*(phase + offset)) from the offset's sine and cosine.
    double sineShifted (double offsetSine, double offsetCosine) const noexcept
    {
        return sine * offsetCosine + cosine * offsetSine;
    }

    // The matching cos (2*pi*(phase + offset)); it leaves the rotor as it is, so one rotor serves
    // any number of offsets.
    double cosineShifted (double offsetSine, double offsetCosine) const noexcept
    {
        return cosine * offsetCosine - sine * offsetSine;
    }
};

// Samples per stretch: the rotors are re-anchored and the per-sample modulation is
// buffered for this many samples at a time.
constexpr int anchorInterval = 256;

// Phases persist between blocks, so they are wrapped as they go: a sum left to grow would lose
// precision over a long run.
inline void advance (double& phase, double increment) noexcept
{
    phase += increment;
    wrapPhase (phase);
}
} // namespace

// Keeps a pointer to the variant row, not a copy, so the row must outlive the pedal. Feedback and
// its target both start at the row's value and stay there until extra controls arrive.
ModPedal::ModPedal (int variantIndex)
    : row (&variant (variantIndex)),
      feedback (row->feedback),
      feedbackTarget (row->feedback)
{
}

// Pool size in floats for all four lines at the highest rate: 48000 gives 128 + 6912 = 7040. A
// zero, negative or NaN rate gives the bare 128.
int ModPedal::requiredMemory (double maxRate)
{
    // 128 + floor(0.144 * rate) in integers: in double, 0.144 * 384000 comes out as
    // 55295.99..., one float short.
    if (! (maxRate > 0.0))
        return 128;
    // The cap keeps the result inside an int: 1e10 * 144 / 1000 is 1.44e9, below the limit of
    // about 2.15e9. The product itself needs the long long.
    const long long rate = (long long) std::min (maxRate, 1.0e10);
    return (int) (128 + rate * 144 / 1000);
}

// Reads three floats, each clamped to 0..1. Feedback is bipolar: 0 gives -0.95, 0.5 gives none and
// 1 gives +0.95. This sets only a target, which processVoices() glides towards.
void ModPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;

    // A non-finite value leaves that control where it was, so it never reaches a delay
    // read position or the feedback gain.
    if (std::isfinite (values[0]))
        feedbackTarget = (2.0f * clamp01 (values[0]) - 1.0f) * feedbackLimit;
    // Scales the base delay of the voices from 0.5 to 2; a control value of 1/3 leaves the row's
    // own delay.
    if (std::isfinite (values[1]))
        delayScale = 0.5f + 1.5f * clamp01 (values[1]);
    // Scales the row's channel offset from 0 to 2, with 0.5 as the neutral setting.
    if (std::isfinite (values[2]))
        spreadScale = 2.0f * clamp01 (values[2]);
    // Set even if all three values were rejected; the target then still holds the last accepted
    // feedback, or the row's own.
    extrasSet = true;
}

// Carves all four lines for every variant, whichever it uses, in the order main then short for the
// left, then the same for the right. Also redoes what depends on the rate; the voice offsets do
// not, so they are kept.
void ModPedal::prepareLines()
{
    // Phase increments and read positions divide by the rate: keep a nonsense rate out.
    if (! (sampleRate >= 1.0 && sampleRate <= 1.0e8))
        sampleRate = 48000.0;

    for (int c = 0; c < 2; ++c)
    {
        mainLine[c] = allocateLine (mainLineSeconds);
        shortLine[c] = allocateLine (shortLineSeconds);
        onePoleCoefficient (rotaryCrossover[c], rotaryCrossoverHz, sampleRate);
    }
    depthSmoother.coefficient = smoothingCoefficient (sampleRate);
    // Noise frequencies are positive, so -1 never matches one and forces a new filter design at
    // the new rate.
    noiseFilterFrequency = -1.0f;
}

// Puts the modulation back to a repeatable start: phases at zero, the same random sequence, and
// smoothers that jump to their next target. It rewinds the lines without zeroing their samples;
// that is left to clearPendingMemory().
void ModPedal::clearLines()
{
    depthSmoother.first = true;
    rateFirst = true;
    mainPhase = secondPhase = flutterPhase = 0.0;
    lastWet[0] = lastWet[1] = 0.0f;
    if (extrasSet)
        feedback = feedbackTarget;
    // With the counter at 0, the first sample takes it to -1 and draws a new target at once, so
    // the sequence starts from the seed on sample one.
    randomState = randomSeed;
    randomTarget = 0.0f;
    holdCounter = 0;
    noiseFilter.state = 0.0f;
    upPhase = downPhase = 0.0;
    rotaryCrossover[0].state = rotaryCrossover[1].state = 0.0f;
    for (int c = 0; c < 2; ++c)
        mainLine[c].writePosition = shortLine[c].writePosition = 0;
}

// Moves the rates once per block, so they hold still while a block runs. The first block after a
// clear takes its rate directly instead of gliding up from an old one.
void ModPedal::updateRates (float targetRate, int numSamples) noexcept
{
    if (rateFirst)
    {
        lfoRate = targetRate;
        drumRate = 0.85f * targetRate;
        rateFirst = false;
        return;
    }

    // Horn and drum get different smoothing values, so after a speed change they approach their
    // new rates separately, as two rotors of different weight would.
    if (row->type == rotary)
    {
        drumRate = blockSmooth (drumRate, 0.85f * targetRate, numSamples, sampleRate, 2.5);
        lfoRate = blockSmooth (lfoRate, targetRate, numSamples, sampleRate, 1.2);
    }
    else
    {
        lfoRate = blockSmooth (lfoRate, targetRate, numSamples, sampleRate, 0.05);
    }
}

void ModPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    // Before the lines are carved, or with nothing to process, the audio is left as it was and no
    // state moves.
    if (! linesReady() || left == nullptr || right == nullptr || numSamples <= 0)
        return;

    // Has to come before any read, or old contents of the line memory would be heard.
    clearPendingMemory();
    drive = clamp01 (drive);
    character = clamp01 (character);

    // Geometric sweep, so equal knob travel gives equal rate ratios: from 0.1 to 10 Hz, half way
    // is 1 Hz. A row without a maximum runs at 1, which also keeps the divisions by lfoRate below
    // away from zero.
    const float targetRate = row->rateMax > 0.0f ? row->rateMin * std::pow (row->rateMax / row->rateMin, drive) : 1.0f;
    updateRates (targetRate, numSamples);
    depthSmoother.setTarget (character);

    const double increment = (double) lfoRate / sampleRate;
    // Above the limit, depth falls as rate rises. The pitch swing of a moving delay grows with
    // depth times rate, so it stops growing there: a limit of 2 at a rate of 4 halves the depth.
    const float depthScale = row->depthRateLimit > 0.0f ? std::min (1.0f, row->depthRateLimit / lfoRate) : 1.0f;

    // The detune variant takes the knob itself as its amount instead of a rate, and the rotary one
    // works out its own two increments.
    switch (row->type)
    {
        case voices: processVoices (left, right, numSamples, increment, depthScale); break;
        case detune: processDetune (left, right, numSamples, drive); break;
        case throughZero: processThroughZero (left, right, numSamples, increment); break;
        case wow:
        case warble: processWowWarble (left, right, numSamples, increment, depthScale); break;
        case rotary: processRotary (left, right, numSamples); break;
        default: break;
    }
}

void ModPedal::processVoices (float* left, float* right, int numSamples, double increment, float depthScale) noexcept
{
    const Variant& v = *row;
    const double samplesPerMs = 0.001 * sampleRate;
    // Exponent for a sweep from delayMs (w = -1) to depthMs (w = 1) in equal ratios; both must be
    // above zero. From 1 to 4 ms at full depth, w = 0 lands on 2 ms.
    const float logRatio = v.exponential ? std::log (v.depthMs / v.delayMs) : 0.0f;
    const int numVoices = std::clamp (v.voices, 1, maxVoices);
    // Voices at different delays add roughly by power, so dividing by the root of their number
    // holds the level: four voices are scaled by 0.5.
    const float norm = 1.0f / std::sqrt ((float) numVoices);
    if (extrasSet)
        feedback = blockSmooth (feedback, feedbackTarget, numSamples, sampleRate, 0.02);
    const double spreadPhase = (double) (v.spread * spreadScale);
    const float baseDelay = v.delayMs * delayScale;
    const float secondMix = v.secondLfoMix;
    // 5.83 is not a whole multiple, so the two LFOs together repeat only after 100 cycles of the
    // main one.
    const double secondIncrement = 5.83 * increment;

    // Each voice's LFO is the main phase shifted by a constant offset, so the sines come
    // from one rotating phasor and each offset's sine and cosine (worked out again only
    // when the spread moves).
    if (! (spreadPhase == offsetSpread))
    {
        // The test above is a negated equality, so a NaN stored here also counts as changed.
        offsetSpread = spreadPhase;
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < numVoices; ++k)
            {
                auto& o = voiceOffsets[c][k];
                // Voices are spaced evenly over one cycle and the right channel is shifted by the
                // spread: four voices start at 0, 0.25, 0.5 and 0.75 on the left.
                o.cycles = (double) k / numVoices + c * spreadPhase;
                o.sine = std::sin (twoPi * o.cycles);
                o.cosine = std::cos (twoPi * o.cycles);
                const double second = 0.37 * k + 0.21 * c;
                o.secondSine = std::sin (twoPi * second);
                o.secondCosine = std::cos (twoPi * second);
            }
    }
    const auto& offsets = voiceOffsets;

    // Two passes per stretch of samples: first the shared modulation (smoothed depth,
    // phases) gives every tap's read position, then each channel runs its line. The
    // order of every operation on a channel's state is the same as sample by sample.
    double readPosition[2][maxVoices][anchorInterval];
    float wet[2][anchorInterval];
    float* io[2] = { left, right };
    Rotor mainRotor, secondRotor;

    for (int start = 0; start < numSamples; start += anchorInterval)
    {
        const int count = std::min (anchorInterval, numSamples - start);
        mainRotor.anchor (mainPhase, increment);
        secondRotor.anchor (secondPhase, secondIncrement);

        for (int i = 0; i < count; ++i)
        {
            const float depth = depthSmoother.next() * depthScale;
            // Each phase and its rotor must step together, once per sample. The triangle reads the
            // phase and the sine reads the rotor, and the next stretch anchors the rotor from the
            // phase.
            advance (mainPhase, increment);
            advance (secondPhase, secondIncrement);
            mainRotor.rotate();
            secondRotor.rotate();

            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < numVoices; ++k)
                {
                    const auto& o = offsets[c][k];
                    float w = v.triangle ? lfoWave (o.cycles + mainPhase, true) : (float) mainRotor.sineShifted (o.sine, o.cosine);
                    if (secondMix > 0.0f)
                        w = (1.0f - secondMix) * w + secondMix * (float) secondRotor.sineShifted (o.secondSine, o.secondCosine);

                    // The linear form sets voices 1.9 ms apart. For voice 2 with base 8 ms, depth
                    // 0.5, depthMs 3 and w = -1, it gives 3.8 + 8 - 1.5 = 10.3 ms.
                    const float delayMs = v.exponential ? baseDelay * std::exp ((0.5f * w + 0.5f) * depth * logRatio)
                                                        : 1.9f * (float) k + baseDelay + depth * v.depthMs * w;
                    readPosition[c][k][i] = delayMs * samplesPerMs;
                }
        }

        for (int c = 0; c < 2; ++c)
        {
            Line& line = mainLine[c];
            const float* input = io[c] + start;
            float last = lastWet[c];
            for (int i = 0; i < count; ++i)
            {
                float sum = 0.0f;
                for (int k = 0; k < numVoices; ++k)
                    sum += readCubic (line, readPosition[c][k][i]);
                const float value = sum * norm;
                // Written after all voices have read, as the line's read distance expects. The
                // feedback is this channel's wet sum from the sample before.
                writeLine (line, input[i] + feedback * softLimit (last, feedbackSoftLimit));
                last = value;
                wet[c][i] = value;
            }
            // Carried over so the feedback runs on without a break into the next stretch or block.
            lastWet[c] = last;
        }

        for (int i = 0; i < count; ++i)
        {
            // Both inputs are taken before either output is stored, and both wet signals are
            // already complete, so the crossfeed is symmetric.
            const float inL = left[start + i], inR = right[start + i];
            left[start + i] = (wet[0][i] + v.cross * wet[1][i]) * v.wet + inL * v.dry;
            right[start + i] = (wet[1][i] + v.cross * wet[0][i]) * v.wet + inR * v.dry;
        }
    }
}

void ModPedal::processDetune (float* left, float* right, int numSamples, float drive) noexcept
{
    const Variant& v = *row;
    const double samplesPerMs = 0.001 * sampleRate;
    // 3 cents at drive 0 up to 40 at full drive.
    const double cents = 37.0 * drive + 3.0;
    const double window = v.delayMs * samplesPerMs;
    // A read point must drift by (ratio - 1) samples per sample to shift pitch, so one pass over
    // the window takes window / (ratio - 1) samples. At 40 cents with a 1440-sample window that is
    // about 61600. The window must not be zero.
    const double upIncrement = (std::pow (2.0, cents / 1200.0) - 1.0) / window;
    const double downIncrement = (1.0 - std::pow (2.0, -cents / 1200.0)) / window;

    // Both channels read at the same positions with the same weights.
    struct Taps
    {
        double upPosition[2], downPosition[2];
        float upWeight[2], downWeight[2];
        float balance; // s: how much of the up pair the left channel takes
    };
    Taps taps[anchorInterval];
    float* io[2] = { left, right };
    Rotor upRotor, downRotor;

    for (int start = 0; start < numSamples; start += anchorInterval)
    {
        const int count = std::min (anchorInterval, numSamples - start);
        // sin(pi * p) squared weighs tap 0; tap 1 sits half a cycle on, so its weight is
        // cos(pi * p) squared. A rotor at half the phase gives both.
        upRotor.anchor (0.5 * upPhase, 0.5 * upIncrement);
        downRotor.anchor (0.5 * downPhase, 0.5 * downIncrement);

        for (int i = 0; i < count; ++i)
        {
            Taps& t = taps[i];
            // From 0.5, where both channels carry the same mix, to 1, where each carries a single
            // shift.
            t.balance = 0.5f + 0.5f * depthSmoother.next();
            advance (upPhase, upIncrement);
            advance (downPhase, downIncrement);
            upRotor.rotate();
            downRotor.rotate();

            const float upSine = (float) upRotor.sine, upCosine = (float) upRotor.cosine;
            const float downSine = (float) downRotor.sine, downCosine = (float) downRotor.cosine;
            // The rotor runs at half phase, so when the phase wraps from 1 to 0 its sine and
            // cosine change sign; squaring removes that. Each pair of weights adds up to 1.
            t.upWeight[0] = upSine * upSine;
            t.upWeight[1] = upCosine * upCosine;
            t.downWeight[0] = downSine * downSine;
            t.downWeight[1] = downCosine * downCosine;
            for (int j = 0; j < 2; ++j)
            {
                // A shrinking delay raises the pitch, a growing one lowers it. Each tap jumps by a
                // whole window where its weight is zero, so the jump is not heard. At up phase
                // 0.25 and window 1440 the taps sit at 1082 and 362, weighted equally. The added 2
                // is the shortest distance tapAt() allows.
                t.upPosition[j] = (1.0 - fraction (upPhase + 0.5 * j)) * window + 2.0;
                t.downPosition[j] = fraction (downPhase + 0.5 * j) * window + 2.0;
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            Line& line = mainLine[c];
            float* x = io[c] + start;
            for (int i = 0; i < count; ++i)
            {
                const Taps& t = taps[i];
                float up = 0.0f, down = 0.0f;
                for (int j = 0; j < 2; ++j)
                {
                    up += t.upWeight[j] * readCubic (line, t.upPosition[j]);
                    down += t.downWeight[j] * readCubic (line, t.downPosition[j]);
                }
                const float input = x[i];
                writeLine (line, input);
                // At full Spread the left is shifted up and the right down.
                const float shifted = c == 0 ? t.balance * up + (1.0f - t.balance) * down
                                             : t.balance * down + (1.0f - t.balance) * up;
                x[i] = shifted * v.wet + input * v.dry;
            }
        }
    }
}

void ModPedal::processThroughZero (float* left, float* right, int numSamples, double increment) noexcept
{
    const Variant& v = *row;
    const double length = v.delayMs * (0.001 * sampleRate);
    // The left channel follows the LFO directly and the right one is offset by the row's spread,
    // without the spread control.
    const double offsetSine[2] = { 0.0, std::sin (twoPi * v.spread) };
    const double offsetCosine[2] = { 1.0, std::cos (twoPi * v.spread) };

    double movingPosition[2][anchorInterval];
    float* io[2] = { left, right };
    Rotor rotor;

    for (int start = 0; start < numSamples; start += anchorInterval)
    {
        const int count = std::min (anchorInterval, numSamples - start);
        rotor.anchor (mainPhase, increment);

        for (int i = 0; i < count; ++i)
        {
            // 0.98 keeps the moving tap behind the write point: with a length of 240 samples it
            // sweeps from 4.8 to 475.2.
            const float depth = 0.98f * depthSmoother.next();
            advance (mainPhase, increment);
            rotor.rotate();
            for (int c = 0; c < 2; ++c)
            {
                const float w = (float) rotor.sineShifted (offsetSine[c], offsetCosine[c]);
                movingPosition[c][i] = (depth * w + 1.0f) * length;
            }
        }

        // The fixed tap is the reference the moving one passes through.
        for (int c = 0; c < 2; ++c)
        {
            Line& line = mainLine[c];
            float* x = io[c] + start;
            for (int i = 0; i < count; ++i)
            {
                const float moving = readCubic (line, movingPosition[c][i]);
                // The dry gain applies to this delayed tap, not to the input. The moving tap can
                // therefore run both ahead of it and behind it, and meets it where the LFO crosses
                // zero.
                const float fixed = readCubic (line, length);
                writeLine (line, x[i]);
                x[i] = moving * v.wet + fixed * v.dry;
            }
        }
    }
}

// One xorshift step. Zero would map to itself for ever, so the seed must be non-zero.
float ModPedal::nextRandomTarget() noexcept
{
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // Drops the low 8 bits so the value fits a float's 24-bit precision, then maps it to -1 up to
    // just below 1.
    return (float) (randomState >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}

void ModPedal::processWowWarble (float* left, float* right, int numSamples, double increment, float depthScale) noexcept
{
    const Variant& v = *row;
    const bool isWow = v.type == wow;
    const double samplesPerMs = 0.001 * sampleRate;

    // tan() only when the rate has moved: the coefficient is a pure function of it.
    const float noiseFrequency = (isWow ? 2.0f : 3.0f) * lfoRate;
    if (noiseFrequency != noiseFilterFrequency)
    {
        onePoleCoefficient (noiseFilter, noiseFrequency, sampleRate);
        noiseFilterFrequency = noiseFrequency;
    }
    // Wow draws two random targets per LFO cycle and warble one: at 48 kHz, wow at 0.5 Hz holds
    // each for 48000 samples and warble at 4 Hz for 12000.
    const double holdSamples = isWow ? sampleRate / (2.0 * lfoRate) : sampleRate / lfoRate;
    // Limited before the cast, since converting a double too large for int is undefined. A new
    // hold length applies from the next draw, not to the count already running.
    const int hold = std::max (1, (int) std::min (holdSamples, 1.0e9));
    // The flutter stays at 7.3 Hz whatever the rate knob says.
    const double flutterIncrement = 7.3 / sampleRate;

    // One delay serves both channels.
    double position[anchorInterval];
    float* io[2] = { left, right };
    Rotor mainRotor, flutterRotor;

    for (int start = 0; start < numSamples; start += anchorInterval)
    {
        const int count = std::min (anchorInterval, numSamples - start);
        // Warble is driven by the noise alone, so it skips the sines.
        if (isWow)
        {
            mainRotor.anchor (mainPhase, increment);
            flutterRotor.anchor (flutterPhase, flutterIncrement);
        }

        for (int i = 0; i < count; ++i)
        {
            const float character = depthSmoother.next();
            if (--holdCounter <= 0)
            {
                holdCounter = hold;
                randomTarget = nextRandomTarget();
            }
            // Smooths the random steps; used raw, each new target would make the read position
            // jump and click.
            const float y = noiseFilter.lowPass (randomTarget);
            advance (mainPhase, increment);
            advance (flutterPhase, flutterIncrement);

            float m = y;
            if (isWow)
            {
                mainRotor.rotate();
                flutterRotor.rotate();
                // The three parts can reach 0.65 + 0.35 + 0.06 = 1.06, so the swing may go
                // slightly past depthMs.
                m = 0.65f * (float) mainRotor.sine + 0.35f * y + 0.06f * (float) flutterRotor.sine;
            }
            position[i] = (double) (character * v.depthMs * depthScale * m + v.delayMs) * samplesPerMs;
        }

        for (int c = 0; c < 2; ++c)
        {
            Line& line = mainLine[c];
            float* x = io[c] + start;
            for (int i = 0; i < count; ++i)
            {
                const float input = x[i];
                const float tap = readCubic (line, position[i]);
                writeLine (line, input);
                x[i] = tap * v.wet + input * v.dry;
            }
        }
    }
}

// The horn uses mainPhase and the drum secondPhase, each with its own rate, so they drift against
// each other. There is no dry path: the output is the two rotors alone.
void ModPedal::processRotary (float* left, float* right, int numSamples) noexcept
{
    const Variant& v = *row;
    const double samplesPerMs = 0.001 * sampleRate;
    const double hornIncrement = (double) lfoRate / sampleRate;
    const double drumIncrement = (double) drumRate / sampleRate;
    // Horn angle 2*pi*(offset + horn phase), drum angle -2*pi*(offset + drum phase).
    const double offsetSine[2] = { 0.0, std::sin (twoPi * v.spread) };
    const double offsetCosine[2] = { 1.0, std::cos (twoPi * v.spread) };

    struct Rotation
    {
        double hornPosition, drumPosition;
        float hornGain, drumGain;
    };
    Rotation rotation[2][anchorInterval];
    float* io[2] = { left, right };
    Rotor horn, drum;

    for (int start = 0; start < numSamples; start += anchorInterval)
    {
        const int count = std::min (anchorInterval, numSamples - start);
        horn.anchor (mainPhase, hornIncrement);
        drum.anchor (secondPhase, drumIncrement);

        for (int i = 0; i < count; ++i)
        {
            const float s = depthSmoother.next();
            advance (mainPhase, hornIncrement);
            advance (secondPhase, drumIncrement);
            horn.rotate();
            drum.rotate();

            for (int c = 0; c < 2; ++c)
            {
                const float sinA = (float) horn.sineShifted (offsetSine[c], offsetCosine[c]);
                const float cosA = (float) horn.cosineShifted (offsetSine[c], offsetCosine[c]);
                // Negated so that the drum turns against the horn; its cosine is the same in
                // either direction.
                const float sinB = (float) -drum.sineShifted (offsetSine[c], offsetCosine[c]);
                const float cosB = (float) drum.cosineShifted (offsetSine[c], offsetCosine[c]);
                Rotation& r = rotation[c][i];
                // Delay follows the sine and level the cosine, a quarter turn apart, so the horn
                // is loudest or quietest where its pitch shift is strongest. At full depth its
                // gain runs from 0.55 to 1.45.
                r.hornPosition = (s * v.depthMs * sinA + v.delayMs) * samplesPerMs;
                r.hornGain = 1.0f + 0.45f * s * cosA;
                // Stays between 1.25 and 1.95 ms, well inside the 8 ms short line.
                r.drumPosition = (0.35f * s * sinB + 1.6f) * samplesPerMs;
                r.drumGain = 1.0f + 0.3f * s * cosB;
            }
        }

        // The highs go to the horn's line, the lows to the drum's short line.
        for (int c = 0; c < 2; ++c)
        {
            Line& hornLine = mainLine[c];
            Line& drumLine = shortLine[c];
            OnePole& crossover = rotaryCrossover[c];
            float* x = io[c] + start;
            for (int i = 0; i < count; ++i)
            {
                const Rotation& r = rotation[c][i];
                const float input = x[i];
                const float low = crossover.lowPass (input);
                // Taking the highs as the remainder means the two bands add back up to the input.
                const float high = input - low;
                const float hornOut = readCubic (hornLine, r.hornPosition) * r.hornGain;
                const float drumOut = readCubic (drumLine, r.drumPosition) * r.drumGain;
                writeLine (hornLine, high);
                writeLine (drumLine, low);
                x[i] = hornOut + drumOut;
            }
        }
    }
}
} // namespace trov::dsp
