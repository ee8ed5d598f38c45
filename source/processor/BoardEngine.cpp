/*
 * Runs a stereo chunk through a row of pedal slots, at the host rate or oversampled, and finishes
 * it with gate, board mix, output gain and limiter. prepare builds an oversampler and delay sizes
 * for each index above 0 and must come first; process returns at once until it has. Within a
 * chunk, selectSlots sets the fade targets, runSlot and fadeChain move the fades, and delayed
 * copies of the input stay aligned with the chain so that blends do not comb. Model and
 * oversampling changes happen while the affected signal is silent. The fades, filter states and
 * delay lines persist between calls, and a non-finite sample noted by the probe mutes the chunk
 * and resets them.
 */
#include "BoardEngine.h"

#include "ExtraControlValues.h"
#include "FiniteProbe.h"
#include "PeakScan.h"
#include "../dsp/DspHelpers.h"
#include "../dsp/StereoLanes.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace trov
{
namespace
{
// The on/off limits sit just inside the ends they guard and are compared strictly: a low keep of
// 20 Hz counts as off and 21 Hz as on, a gate at -80 dB is off. A NaN setting fails these
// comparisons, so it also reads as off.
constexpr float lowKeepMinimumHz = 20.5f;
constexpr float gateOffDb = -79.9f;
constexpr float slotFilterOnAboveHz = 20.5f;
constexpr float slotFilterOnBelowHz = 19990.0f;
constexpr float svfDamping = 1.4142135f;
// An exponential glide only creeps up on its target. Within this distance the gate and limiter
// gains are set to the target exactly, which lets tests such as gain < 1 turn false and the stage
// be skipped.
constexpr float snapDistance = 1.0e-5f;

// -0.3 dBFS.
const float limiterCeiling = std::pow (10.0f, -0.015f);

// Lands exactly on the target and never passes it: from 0.98 towards 1 with a step of 0.05 the
// result is 1, not 1.03. The callers compare fades with == and rely on this.
inline float moveToward (float value, float target, float step) noexcept
{
    return value < target ? std::min (value + step, target) : std::max (value - step, target);
}

// Steps of a ramp of the given length in seconds, the way juce::SmoothedValue counts them.
inline int rampSteps (double rate, float seconds) noexcept
{
    // The float length is widened before the multiplication, so 0.02f at 48000 Hz gives 959.99998
    // and floors to 959 steps, not 960.
    return (int) std::floor ((double) seconds * rate);
}

// One level for both channels, so the gate and the limiter move left and right by the same gain
// and the stereo image stays put.
inline float absMax (float a, float b) noexcept
{
    return std::max (std::fabs (a), std::fabs (b));
}
} // namespace

BoardEngine::BoardEngine()
{
    const auto registry = pedalRegistry();
    pedalIds.reserve (registry.size());
    pedalInfos.reserve (registry.size());
    takesLevel.reserve (registry.size());
    for (auto& slot : slots)
    {
        slot.pedals.reserve (registry.size());
        slot.linePedals.reserve (registry.size());
    }

    for (const auto* info : registry)
    {
        if (info == nullptr || ! info->create)
            continue;

        // A model joins the board only when every slot got its own instance.
        std::unique_ptr<dsp::Pedal> created[numSlots];
        // One failed creation drops the model for the whole board; the instances already made are
        // freed with the array.
        bool complete = true;
        for (auto& pedal : created)
        {
            pedal = info->create();
            complete = complete && pedal != nullptr;
        }
        if (! complete)
            continue;

        // These lists and each slot's pedals and linePedals share one position per model, so they
        // must grow together. That position, not the type id, is what slot.active holds.
        pedalIds.push_back (info->id);
        pedalInfos.push_back (info);
        takesLevel.push_back (info->levelName != nullptr);
        for (int s = 0; s < numSlots; ++s)
        {
            // The cast has to come before the move, which leaves created[s] empty. Models that are
            // no line pedal store null here, and that null is the test used later.
            slots[s].linePedals.push_back (dynamic_cast<dsp::LinePedal*> (created[s].get()));
            slots[s].pedals.push_back (std::move (created[s]));
        }
    }

    // Type ids are small numbers: a table answers indexOfPedal without a search.
    int largestId = -1;
    for (int id : pedalIds)
        largestId = std::max (largestId, id);
    // With ids 3, 1 and 7 the table has 8 entries: entry 3 holds 0, entry 1 holds 1, entry 7 holds
    // 2 and the rest -1. With no models it is empty. For a repeated id the first position stays;
    // negative ids are not entered.
    positionOfType.assign ((size_t) (largestId + 1), -1);
    for (size_t position = 0; position < pedalIds.size(); ++position)
        if (const int id = pedalIds[position]; id >= 0 && positionOfType[(size_t) id] < 0)
            positionOfType[(size_t) id] = (int) position;
}

BoardEngine::~BoardEngine() = default;

// Does the sizing for the highest oversampling index whatever index is chosen, so that
// switchOversampling later only changes lengths and rates within memory that is already there.
void BoardEngine::prepare (double newSampleRate, int newOversamplingIndex)
{
    // Zero, negative, infinite and NaN rates fall back to 48000, because every step and
    // coefficient below divides by the rate.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 48000.0;
    // The most samples process takes per call. The oversamplers below are initialised for the same
    // 32, so the two numbers must change together.
    blockSize = 32;
    oversamplingIndex = std::clamp (newOversamplingIndex, 0, maxOversamplingIndex);
    latency[0] = padSamples[0] = 0;

    int largestLatency = 0;
    for (int o = 1; o <= maxOversamplingIndex; ++o)
    {
        const double factor = (double) (1 << o);
        auto make = [o] (bool integerLatency) {
            auto os = std::make_unique<Oversampler> (2, (size_t) o, Oversampler::filterHalfBandFIREquiripple, true,
                                                     integerLatency);
            // The integer-latency form only knows its latency once initialised.
            os->initProcessing (32);
            return os;
        };

        auto os = make (false);
        const double reported = (double) os->getLatencyInSamples();
        // The latency is rounded up to whole host samples and the difference is made up at the
        // oversampled rate. A reported 3.25 samples at factor 4 gives a latency of 4 and a pad of
        // 0.75 * 4 = 3. The small subtraction keeps a value such as 60.0000001 at 60 instead of
        // 61.
        latency[o] = (int) std::ceil (reported - 1.0e-6);
        const double pad = ((double) latency[o] - reported) * factor;
        padSamples[o] = (int) std::nearbyint (pad);

        if (std::abs (pad - (double) padSamples[o]) > 0.001)
        {
            // A whole number of oversampled samples cannot top this latency up.
            os = make (true);
            latency[o] = (int) std::nearbyint ((double) os->getLatencyInSamples());
            padSamples[o] = 0;
        }

        oversamplers[o] = std::move (os);
        largestLatency = std::max (largestLatency, latency[o]);
    }

    const auto chunk = (size_t) blockSize;
    const auto oversampledChunk = chunk << maxOversamplingIndex;
    // runSlot keeps its dry input at the oversampled rate, so these two need the enlarged size: 32
    // samples at factor 8 are 256. The buffers below are used only on host-rate chunks.
    slotInputLeft.assign (oversampledChunk, 0.0f);
    slotInputRight.assign (oversampledChunk, 0.0f);
    for (auto* buffer : { &dryLeft, &dryRight, &preLeft, &preRight, &lowLeft, &lowRight, &aliasedRight })
        buffer->assign (chunk, 0.0f);

    dryDelay.allocate (std::max (largestLatency, 1));
    preChainDelay.allocate (std::max (largestLatency, 1));
    lowDelay.allocate (std::max (largestLatency, 1));
    // The pad makes up less than one host sample, so it cannot be longer than the factor itself.
    padDelay.allocate (1 << maxOversamplingIndex);

    const double maxRate = sampleRate * (double) (1 << maxOversamplingIndex);
    const int maxBlock = blockSize << maxOversamplingIndex;
    for (auto& slot : slots)
    {
        int needed = 0;
        for (auto& pedal : slot.pedals)
            needed = std::max (needed, pedal->requiredMemory (maxRate));
        // All models of a slot share one pool as large as the hungriest of them needs. That works
        // because a slot runs one model at a time; a model that becomes active cannot count on
        // finding its old contents, which is why selectSlots resets it.
        slot.memory.assign ((size_t) needed, 0.0f);
        float* pool = slot.memory.empty() ? nullptr : slot.memory.data();
        for (auto& pedal : slot.pedals)
        {
            pedal->setExternalMemory (pool, needed);
            pedal->allocate (maxRate, maxBlock);
        }
    }

    // The blocker runs after downsampling, so its 5 Hz pole is designed for the host rate and does
    // not change with the oversampling index.
    for (auto& filter : dcFilter)
        dsp::onePoleCoefficient (filter, 5.0f, sampleRate);

    const int boardSteps = rampSteps (sampleRate, 0.02f);
    inputGain.reset (boardSteps);
    outputGain.reset (boardSteps);
    boardMix.reset (boardSteps);

    const float rate = (float) sampleRate;
    // Linear fades move by a fixed step per host sample: 15 ms at 48000 Hz is 720 samples, so the
    // step is 1/720.
    chainFadeStep = 1.0f / (rate * 0.015f);
    dcFadeStep = 1.0f / (rate * 0.02f);
    switchFadeStep = 1.0f / (rate * 0.005f);
    gateReleaseMultiplier = std::exp (-1.0f / (rate * 0.01f));
    gateHoldSamples = (int) (rate * 0.03f);
    // One-pole coefficients: the gain covers about 63 percent of the remaining distance in the
    // stated time, here 1 ms to open, 60 ms to close and 80 ms for the limiter to let go.
    gateAttack = 1.0f - std::exp (-1.0f / (rate * 0.001f));
    gateRelease = 1.0f - std::exp (-1.0f / (rate * 0.06f));
    limiterRelease = 1.0f - std::exp (-1.0f / (rate * 0.08f));

    prepared = true;
    // Comes after the latencies, pads and pedal memory are set, since it reads the first two and
    // prepares pedals that use the third. reset then jumps the ramps whose lengths were just
    // given.
    preparePedals();
    reset();
}

// Sets everything that depends on the current oversampling index, so oversamplingIndex must be
// written before the call. Both prepare and switchOversampling go through here.
void BoardEngine::preparePedals() noexcept
{
    const int delayLength = latency[oversamplingIndex];
    dryDelay.setLength (delayLength);
    preChainDelay.setLength (delayLength);
    lowDelay.setLength (delayLength);
    padDelay.setLength (padSamples[oversamplingIndex]);

    const int factor = 1 << oversamplingIndex;
    const double oversampledRate = sampleRate * (double) factor;
    const int slotSteps = rampSteps (oversampledRate, 0.02f);
    // Slot fades advance once per oversampled sample, so the factor divides the step: 15 ms at
    // 48000 Hz and factor 4 is 1/2880 per sample.
    slotFadeStep = 1.0f / ((float) sampleRate * 0.015f * (float) factor);
    slotFilterFadeStep = 1.0f / ((float) oversampledRate * 0.02f);
    // slotFilterFollow caches by chunk length alone, yet its result depends on the rate too: 32
    // samples at factor 2 and 16 at factor 4 both make 64. An impossible length forces a fresh
    // value after a switch.
    slotFollowLength = -1;

    for (auto& slot : slots)
    {
        slot.level.reset (slotSteps);
        slot.mix.reset (slotSteps);
        // Designed frequencies are never below 5 Hz, so -1 matches none and the next run computes
        // the coefficients for the new rate.
        slot.hpDesignedHz = slot.lpDesignedHz = -1.0f;
        for (auto& pedal : slot.pedals)
        {
            pedal->prepare (oversampledRate);
            pedal->reset();
        }
    }
}

// Clears signal history but keeps the oversampling index, the allocations and the filter designs.
// With no slot active and the chain fade at 0, the next process call takes the same path as a
// first start, warm-up included.
void BoardEngine::reset() noexcept
{
    for (auto& os : oversamplers)
        if (os != nullptr)
            os->reset();

    for (auto& slot : slots)
    {
        slot.active = -1;
        slot.fade = slot.fadeTarget = 0.0f;
        slot.level.jumpToTarget();
        slot.mix.jumpToTarget();
        slot.highPass.clearState();
        slot.lowPass.clearState();
        slot.hpFade = slot.lpFade = 0.0f;
        slot.firstUse = true;
        slot.peak = 0.0f;
        for (auto& pedal : slot.pedals)
            pedal->reset();
    }

    chainFade = chainTarget = 0.0f;
    chainWarmup = slotFadeHold = 0;
    dryDelay.clear();
    preChainDelay.clear();
    padDelay.clear();
    lowDelay.clear();
    for (auto& section : crossover)
        section.clearState();
    crossoverReady = false;
    lowKeepFade = 0.0f;
    gateEnvelope = 0.0f;
    gateGain = 1.0f;
    gateHold = 0;
    // The gate starts open at full gain, so the first sound after a reset is not cut by the
    // opening glide.
    gateOpen = true;
    limiterGain = 1.0f;
    for (auto& filter : dcFilter)
        filter.state = 0.0f;
    inputGain.jumpToTarget();
    outputGain.jumpToTarget();
    boardMix.jumpToTarget();
    dcFade = 0.0f;
    limiterReductionDb = 0.0f;
    switchFade = 1.0f;
    // A switch under way is forgotten here; process finds it again by comparing the requested
    // index with the current one.
    switching = false;
    silenceCounter = 0;
    inputPeak = outputPeak = 0.0f;
}

int BoardEngine::latencyFor (int index) const noexcept
{
    // In host samples, covering the oversampler and its pad together. Out-of-range indexes are
    // clamped just as process clamps them, so both agree on the index meant.
    return latency[std::clamp (index, 0, maxOversamplingIndex)];
}

// Called only once switchFade has reached 0: pedals are re-prepared and delay lengths jump, which
// would click in an audible signal. Dropping the active models makes selectSlots start them anew
// at the new rate.
void BoardEngine::switchOversampling (int index) noexcept
{
    oversamplingIndex = index;
    if (auto* os = oversamplers[index].get())
        os->reset();
    preparePedals();
    for (auto& slot : slots)
    {
        slot.active = -1;
        slot.fade = slot.fadeTarget = 0.0f;
    }
    chainFade = chainTarget = 0.0f;
    // The output stays at zero for as many samples as the delay lines of the new length need to
    // fill with fresh input. Only then does switchFade rise again.
    silenceCounter = latency[index];
    switching = false;
}

// Advances each slot's model choice once per chunk and sets its targets; the fades themselves move
// in runSlot. The result tells whether any slot is audible or about to be.
bool BoardEngine::selectSlots (const BlockParams& params) noexcept
{
    const bool haveModels = ! pedalIds.empty();
    bool chainWanted = false;
    // One budget for all slots in the chunk, spent in slot order. A later slot whose share is gone
    // stays at fade target 0 and goes on in a following chunk.
    int clearBudget = lineClearBudgetPerChunk;

    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = slots[s];
        const auto& settings = params.slots[s];

        const int wanted = settings.on && haveModels ? indexOfPedal (settings.type) : -1;

        // An empty slot that stays empty: its ramps are jumped to their targets when a
        // model starts in it, so until then they need no attention.
        if (wanted < 0 && slot.active < 0)
        {
            slot.fadeTarget = 0.0f;
            continue;
        }

        if (wanted != slot.active)
        {
            // The old model fades out first; the new one starts fresh once it is silent.
            slot.fadeTarget = 0.0f;
            if (slot.fade <= 0.0f)
            {
                slot.active = wanted;
                slot.firstUse = true;
                if (wanted >= 0)
                    slot.pedals[(size_t) wanted]->reset();
            }
        }
        // Not an else: after the swap above, the new model can get its fade target in the same
        // chunk. For a slot just switched off both are -1, ready is false and the target stays 0.
        if (wanted == slot.active)
        {
            // A new line pedal's memory is zeroed a portion per chunk before it starts, so six
            // slots switching to long delays at once never zero tens of megabytes in one block.
            bool ready = slot.active >= 0;
            if (ready && slot.fade <= 0.0f)
                if (auto* lines = slot.linePedals[(size_t) slot.active]; lines != nullptr && lines->hasPendingClear())
                {
                    clearBudget -= lines->clearPendingMemoryPart (clearBudget);
                    ready = ! lines->hasPendingClear();
                }
            slot.fadeTarget = ready ? 1.0f : 0.0f;
        }

        float levelGain = slot.levelDecibels.of (settings.levelDb);
        // A model with its own level control receives the decibels itself, and the board's gain
        // goes to 1 so that the level is not applied twice.
        if (slot.active >= 0 && takesLevel[(size_t) slot.active])
        {
            slot.pedals[(size_t) slot.active]->setLevel (dsp::finiteOr (settings.levelDb, 0.0f));
            levelGain = 1.0f;
        }
        slot.level.setTarget (levelGain);
        slot.mix.setTarget (dsp::clamp01 (settings.mix));

        // A slot fading out still counts, which keeps the chain running until its last sample has
        // faded.
        if (slot.active >= 0 && (slot.fade > 0.0f || slot.fadeTarget > 0.0f))
            chainWanted = true;
    }
    return chainWanted;
}

// Splits the chunk in place: the high band stays in left and right for the pedals, the low band
// goes to lowLeft and lowRight and is added back after the chain. Two Butterworth sections in a
// row per band form a fourth-order Linkwitz-Riley crossover, whose bands sum to a flat level.
void BoardEngine::splitLowKeep (float* left, float* right, int n, float frequency, bool on) noexcept
{
    // Changes of up to 0.25 Hz are ignored to save redesigns. A redesign of a running split keeps
    // the filter states; clearing them there would click.
    if (! crossoverReady || (on && std::fabs (frequency - lowKeepFrequency) > 0.25f))
    {
        lowKeepFrequency = frequency;
        const double q = 1.0 / std::sqrt (2.0);
        for (int k = 0; k < 4; ++k)
            dsp::designBiquad (crossover[k], k < 2 ? dsp::lowPass : dsp::highPass, frequency, q, 0.0, sampleRate);
        if (! crossoverReady)
        {
            for (auto& section : crossover)
                section.clearState();
            lowDelay.clear();
            // Starting from cleared states is smooth; only leaving the split needs a fade.
            lowKeepFade = 1.0f;
        }
    }

    // Both channels side by side through the four sections.
    dsp::LaneBiquad lowFirst (crossover[0]), lowSecond (crossover[1]), highFirst (crossover[2]), highSecond (crossover[3]);
    float* const lowL = lowLeft.data();
    float* const lowR = lowRight.data();
    const float fadeTarget = on ? 1.0f : 0.0f;
    const float fadeStart = lowKeepFade;
    const bool fading = fadeStart != fadeTarget;
    if (! fading)
        for (int i = 0; i < n; ++i)
        {
            const auto x = dsp::lanesOf (left[i], right[i]);
            const auto low = lowSecond.process (lowFirst.process (x));
            const auto high = highSecond.process (highFirst.process (x));
            lowL[i] = low[0];
            lowR[i] = low[1];
            left[i] = high[0];
            right[i] = high[1];
        }
    else
    {
        // The split and the plain chunk are blended; the low band's share is applied
        // after its delay, so once the fade is out nothing of it is left in the line.
        float fade = fadeStart;
        for (int i = 0; i < n; ++i)
        {
            fade = moveToward (fade, fadeTarget, chainFadeStep);
            const auto x = dsp::lanesOf (left[i], right[i]);
            const auto low = lowSecond.process (lowFirst.process (x));
            const auto high = highSecond.process (highFirst.process (x));
            const auto blended = x + (high - x) * fade;
            lowL[i] = low[0];
            lowR[i] = low[1];
            left[i] = blended[0];
            right[i] = blended[1];
        }
    }
    lowFirst.storeTo (crossover[0]);
    lowSecond.storeTo (crossover[1]);
    highFirst.storeTo (crossover[2]);
    highSecond.storeTo (crossover[3]);
    // The line is as long as the chain's latency, so the low band meets the high band in step when
    // process adds them.
    lowDelay.process (lowLeft.data(), lowRight.data(), n);

    if (fading)
    {
        // Replays the fade of the loop above from the same start and with the same steps.
        // lowKeepFade is therefore stored only now; storing it earlier would shift this pass.
        float fade = fadeStart;
        for (int i = 0; i < n; ++i)
        {
            fade = moveToward (fade, fadeTarget, chainFadeStep);
            lowLeft[(size_t) i] *= fade;
            lowRight[(size_t) i] *= fade;
        }
        lowKeepFade = fade;
    }
}

void BoardEngine::runSlot (Slot& slot, const SlotParams& settings, double bpm, float* left, float* right, int n,
                           float& runningPeak, FiniteProbe& probe) noexcept
{
    // An idle slot passes its input on. Its ramps still advance by the chunk, and its meter shows
    // the level arriving from the slot before.
    if (slot.active < 0 || (slot.fade <= 0.0f && slot.fadeTarget <= 0.0f))
    {
        slot.level.skip (n);
        slot.mix.skip (n);
        slot.reduction = 0.0f;
        slot.peak = runningPeak;
        return;
    }

    // The slot's input is kept for its dry share; a slot fully wet and faded in has none.
    const bool fullyWet = ! slot.firstUse && ! slot.mix.isRamping() && slot.mix.target >= 1.0f
                       && slot.fade >= 1.0f && slot.fadeTarget >= 1.0f;
    // When the copy is skipped, these buffers hold an older chunk. The blends below read them only
    // where w is under 1, which a fully wet slot does not produce.
    if (! fullyWet)
    {
        std::copy (left, left + n, slotInputLeft.data());
        std::copy (right, right + n, slotInputRight.data());
    }

    if (slot.linePedals[(size_t) slot.active] != nullptr && (slot.fade != 1.0f || slot.fadeTarget != 1.0f))
    {
        // A line pedal starts from empty lines: fed the input at full level, its first
        // delayed samples would arrive as a hard edge under the rising fade.
        float fade = slot.fade;
        // Works on a local copy of the fade: slot.fade must keep its old value, because the blend
        // further down runs through the same movement again. A change to one loop's hold or step
        // belongs in the other too.
        for (int i = 0; i < n; ++i)
        {
            if (i >= slotFadeHold)
                fade = moveToward (fade, slot.fadeTarget, slotFadeStep);
            left[i] *= fade;
            right[i] *= fade;
        }
    }

    auto& pedal = *slot.pedals[(size_t) slot.active];
    float extras[4];
    resolveExtraControls (settings, *pedalInfos[(size_t) slot.active], extras);
    pedal.setExtraControls (extras);
    pedal.setTempo (bpm);
    pedal.process (left, right, n, settings.drive, settings.character);
    const float reduction = pedal.getReduction();
    slot.reduction = std::isfinite (reduction) ? reduction : 0.0f;

    const double oversampledRate = sampleRate * (double) (1 << oversamplingIndex);
    const float hpTarget = std::clamp (dsp::finiteOr (settings.hpHz, 0.0f), 20.0f, 20000.0f);
    const float lpTarget = std::clamp (dsp::finiteOr (settings.lpHz, 1.0e6f), 20.0f, 20000.0f);
    // The switches look at the raw setting, the targets at the cleaned one. A NaN fails both
    // comparisons, so the filter is off while its frequency rests at 20 or 20000 Hz.
    const bool hpOn = settings.hpHz > slotFilterOnAboveHz;
    const bool lpOn = settings.lpHz < slotFilterOnBelowHz;
    if (slot.firstUse)
    {
        // The first chunk of a model takes frequencies and filter fades at once, so nothing glides
        // in from the settings of the model before it.
        slot.firstUse = false;
        slot.hpFrequency = hpTarget;
        slot.lpFrequency = lpTarget;
        slot.highPass.clearState();
        slot.lowPass.clearState();
        slot.hpFade = hpOn ? 1.0f : 0.0f;
        slot.lpFade = lpOn ? 1.0f : 0.0f;
        // The slot is silent here: a level the previous model needed (board gain for one,
        // the pedal's own Level for another) must not glide into the new model.
        slot.level.jumpToTarget();
        slot.mix.jumpToTarget();
    }
    else
    {
        const float follow = slotFilterFollow (n);
        slot.hpFrequency += (hpTarget - slot.hpFrequency) * follow;
        slot.lpFrequency += (lpTarget - slot.lpFrequency) * follow;
    }

    // Keeps the design below half the sample rate. At 32000 Hz without oversampling the limit is
    // 15360 Hz, under the 20000 Hz the target may ask for.
    const float maxFilterHz = (float) (0.48 * oversampledRate);
    // A filter switched off keeps running until its fade is out. After that its state is cleared,
    // so switching it on later does not replay old signal.
    const bool hpRuns = hpOn || slot.hpFade > 0.0f;
    const bool lpRuns = lpOn || slot.lpFade > 0.0f;
    // Coefficients follow the gliding frequency; once it has arrived they stand.
    auto design = [&] (dsp::Svf& filter, float& designedHz, float frequency) {
        const float hz = std::clamp (frequency, 5.0f, maxFilterHz);
        if (hz != designedHz)
        {
            dsp::svfCoefficients (filter, hz, svfDamping, oversampledRate);
            designedHz = hz;
        }
    };
    if (hpRuns)
        design (slot.highPass, slot.hpDesignedHz, slot.hpFrequency);
    else
        slot.highPass.clearState();
    if (lpRuns)
        design (slot.lowPass, slot.lpDesignedHz, slot.lpFrequency);
    else
        slot.lowPass.clearState();

    const float* inLeft = slotInputLeft.data();
    const float* inRight = slotInputRight.data();
    const float fadeTarget = slot.fadeTarget;
    const float hpFadeTarget = hpOn ? 1.0f : 0.0f;
    const float lpFadeTarget = lpOn ? 1.0f : 0.0f;
    auto& hp = slot.highPass;
    auto& lp = slot.lowPass;

    // The exact comparisons are sound because moveToward lands on its target. The early return has
    // ruled out a fade resting at 0, so a steady slot is fully faded in.
    const bool steady = ! slot.level.isRamping() && ! slot.mix.isRamping() && slot.fade == fadeTarget
                     && (! hpRuns || slot.hpFade == hpFadeTarget) && (! lpRuns || slot.lpFade == lpFadeTarget);
    if (steady)
    {
        // Nothing moves within the chunk: the same arithmetic as below, pass by pass.
        const float g = slot.level.target;
        const float w = slot.mix.target * slot.fade;
        if (g != 1.0f)
            for (int i = 0; i < n; ++i)
            {
                left[i] *= g;
                right[i] *= g;
            }
        if (hpRuns)
        {
            const float hpFade = slot.hpFade;
            for (int i = 0; i < n; ++i)
            {
                const auto ol = hp.process (left[i], 0);
                const auto orr = hp.process (right[i], 1);
                left[i] += (hp.highOf (left[i], ol) - left[i]) * hpFade;
                right[i] += (hp.highOf (right[i], orr) - right[i]) * hpFade;
            }
        }
        if (lpRuns)
        {
            const float lpFade = slot.lpFade;
            for (int i = 0; i < n; ++i)
            {
                left[i] += (lp.process (left[i], 0).low - left[i]) * lpFade;
                right[i] += (lp.process (right[i], 1).low - right[i]) * lpFade;
            }
        }
        if (w < 1.0f)
            for (int i = 0; i < n; ++i)
            {
                left[i] = inLeft[i] + (left[i] - inLeft[i]) * w;
                right[i] = inRight[i] + (right[i] - inRight[i]) * w;
            }
    }
    else
    {
        float fade = slot.fade;
        float hpFade = slot.hpFade;
        float lpFade = slot.lpFade;
        for (int i = 0; i < n; ++i)
        {
            const float g = slot.level.next();
            const float m = slot.mix.next();
            if (i >= slotFadeHold)
                fade = moveToward (fade, fadeTarget, slotFadeStep);

            float l = left[i] * g;
            float r = right[i] * g;
            if (hpRuns)
            {
                hpFade = moveToward (hpFade, hpFadeTarget, slotFilterFadeStep);
                const auto ol = hp.process (l, 0);
                const auto orr = hp.process (r, 1);
                l += (hp.highOf (l, ol) - l) * hpFade;
                r += (hp.highOf (r, orr) - r) * hpFade;
            }
            if (lpRuns)
            {
                lpFade = moveToward (lpFade, lpFadeTarget, slotFilterFadeStep);
                l += (lp.process (l, 0).low - l) * lpFade;
                r += (lp.process (r, 1).low - r) * lpFade;
            }

            // Mix and fade share one blend, so a slot at fade 0 is exactly its input. Level and
            // filters act on the wet part only: at mix 0.5 half of the untouched input remains.
            const float w = m * fade;
            if (w < 1.0f)
            {
                l = inLeft[i] + (l - inLeft[i]) * w;
                r = inRight[i] + (r - inRight[i]) * w;
            }
            left[i] = l;
            right[i] = r;
        }
        slot.fade = fade;
        slot.hpFade = hpFade;
        slot.lpFade = lpFade;
    }

    const auto scanned = scanPeak (left, right, n);
    probe.note (scanned.finite);
    slot.peak = scanned.peak;
    // Becomes the input level of the next slot and the meter reading of any idle slots that
    // follow.
    runningPeak = scanned.peak;
}

float BoardEngine::slotFilterFollow (int n) noexcept
{
    if (n != slotFollowLength)
    {
        const double oversampledRate = sampleRate * (double) (1 << oversamplingIndex);
        // Makes the glide independent of the chunk length, with a 20 ms time constant. At 48000 Hz
        // 32 samples give about 0.0328, and two chunks of 16 at 0.0165 each cover the same
        // distance.
        slotFollow = (float) (1.0 - std::exp (-(double) n / (oversampledRate * 0.02)));
        slotFollowLength = n;
    }
    return slotFollow;
}

void BoardEngine::applyDcBlocker (float* left, float* right, int n, bool enabled) noexcept
{
    if (dcFade <= 0.0f && ! enabled)
    {
        dcFilter[0].state = dcFilter[1].state = 0.0f;
        return;
    }

    // Both channels side by side; the fade only moves in the chunks after a switch.
    dsp::LanePole pole (dcFilter);
    const float target = enabled ? 1.0f : 0.0f;
    // Only a fade resting at 1 gets here, since resting at 0 returned above. Subtracting the
    // low-passed signal leaves the part above 5 Hz.
    if (dcFade == target)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto x = dsp::lanesOf (left[i], right[i]);
            const auto y = x - pole.lowPass (x);
            left[i] = y[0];
            right[i] = y[1];
        }
    }
    else
    {
        float fade = dcFade;
        for (int i = 0; i < n; ++i)
        {
            fade = moveToward (fade, target, dcFadeStep);
            const auto x = dsp::lanesOf (left[i], right[i]);
            const auto y = x - pole.lowPass (x) * fade;
            left[i] = y[0];
            right[i] = y[1];
        }
        dcFade = fade;
    }
    pole.storeTo (dcFilter);
}

void BoardEngine::applyGate (float* left, float* right, int n, float thresholdDb) noexcept
{
    if (thresholdDb > gateOffDb)
    {
        const float openThreshold = gateOpenDecibels.of (thresholdDb);
        // Closing 6 dB lower than opening keeps a level near the threshold from making the gate
        // flutter: at -40 dB it opens, and below -46 dB it starts to close.
        const float closeThreshold = gateCloseDecibels.of (thresholdDb - 6.0f);
        const float* dl = dryLeft.data();
        const float* dr = dryRight.data();
        for (int i = 0; i < n; ++i)
        {
            // The detector hears the clean input; the gain acts on the processed signal.
            gateEnvelope = std::max (absMax (dl[i], dr[i]), gateEnvelope * gateReleaseMultiplier);
            if (gateEnvelope >= openThreshold)
            {
                gateOpen = true;
                gateHold = gateHoldSamples;
            }
            else if (gateEnvelope < closeThreshold && gateOpen)
            {
                // The hold counts only samples below the closing level, 30 ms of them or 1440 at
                // 48000 Hz. Between the two thresholds it neither runs nor refills; reaching the
                // opening level refills it.
                if (--gateHold < 1)
                    gateOpen = false;
            }

            const float target = gateOpen ? 1.0f : 0.0f;
            gateGain += (target - gateGain) * (target > gateGain ? gateAttack : gateRelease);
            if (std::fabs (target - gateGain) < snapDistance)
                gateGain = target;
            left[i] *= gateGain;
            right[i] *= gateGain;
        }
        return;
    }

    // With the gate switched off, a closed gate glides open instead of jumping; once the gain is
    // exactly 1 this stage costs nothing.
    if (gateGain < 1.0f || ! gateOpen)
    {
        gateOpen = true;
        for (int i = 0; i < n; ++i)
        {
            gateGain += (1.0f - gateGain) * gateAttack;
            if (std::fabs (1.0f - gateGain) < snapDistance)
                gateGain = 1.0f;
            left[i] *= gateGain;
            right[i] *= gateGain;
        }
    }
}

void BoardEngine::mixAndGainOutput (float* left, float* right, int n) noexcept
{
    const float* dl = dryLeft.data();
    const float* dr = dryRight.data();

    // Every quantity that can move within a chunk must be tested here, since the passes below
    // treat them all as constant.
    if (! boardMix.isRamping() && ! outputGain.isRamping() && silenceCounter < 1 && ! switching && switchFade >= 1.0f)
    {
        // Settled: one pass per stage that is not at its identity.
        const float mix = boardMix.target;
        const float out = outputGain.target;
        if (mix <= 0.0f)
        {
            std::copy (dl, dl + n, left);
            std::copy (dr, dr + n, right);
        }
        else if (mix < 1.0f)
            for (int i = 0; i < n; ++i)
            {
                left[i] = dl[i] + (left[i] - dl[i]) * mix;
                right[i] = dr[i] + (right[i] - dr[i]) * mix;
            }
        if (out != 1.0f)
            for (int i = 0; i < n; ++i)
            {
                left[i] *= out;
                right[i] *= out;
            }
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        const float mix = boardMix.next();
        const float out = outputGain.next();
        float l = left[i];
        float r = right[i];
        if (mix <= 0.0f)
        {
            l = dl[i];
            r = dr[i];
        }
        else if (mix < 1.0f)
        {
            l = dl[i] + (l - dl[i]) * mix;
            r = dr[i] + (r - dr[i]) * mix;
        }

        // Silence goes before the fade: switchFade waits at 0 until the counter has run out, while
        // the mix and output ramps keep advancing.
        if (silenceCounter >= 1)
        {
            --silenceCounter;
            l = r = 0.0f;
        }
        else
        {
            l *= out;
            r *= out;
            if (switching)
            {
                // Stays at 0 until the next process call sees it and switches the oversampling.
                // From 1 this takes 5 ms, about 240 samples at 48000 Hz.
                switchFade = std::max (switchFade - switchFadeStep, 0.0f);
                l *= switchFade;
                r *= switchFade;
            }
            else if (switchFade < 1.0f)
            {
                switchFade = std::min (switchFade + switchFadeStep, 1.0f);
                l *= switchFade;
                r *= switchFade;
            }
        }
        left[i] = l;
        right[i] = r;
    }
}

// Returns the lowest gain of the chunk for the meter. With the limiter off the wanted gain is 1,
// so a reduction still in force is released gradually.
float BoardEngine::applyLimiter (float* left, float* right, int n, bool limiterOn) noexcept
{
    float smallestGain = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        float l = left[i];
        float r = right[i];
        float wanted = 1.0f;
        if (limiterOn)
        {
            const float level = absMax (l, r);
            if (level > limiterCeiling)
                wanted = limiterCeiling / level;
        }
        // Drops at once, on the very sample that is too loud: a level of 2 against the ceiling of
        // about 0.966 gives a gain of 0.483.
        if (wanted < limiterGain)
        {
            limiterGain = wanted;
        }
        else
        {
            // Close under 1 a release step rounds away to nothing long before the snap
            // distance: a step that no longer moves the gain lands it on the wanted gain.
            const float next = limiterGain + (wanted - limiterGain) * limiterRelease;
            limiterGain = next == limiterGain || std::fabs (wanted - next) < snapDistance ? wanted : next;
        }
        if (limiterGain < 1.0f)
        {
            l *= limiterGain;
            r *= limiterGain;
            if (limiterOn)
            {
                // Rounding in the division and product above could leave a sample a hair over the
                // ceiling; the clamp makes the limit exact.
                l = std::clamp (l, -limiterCeiling, limiterCeiling);
                r = std::clamp (r, -limiterCeiling, limiterCeiling);
            }
        }
        smallestGain = std::min (smallestGain, limiterGain);
        left[i] = l;
        right[i] = r;
    }
    return smallestGain;
}

void BoardEngine::applyOutputStage (float* left, float* right, int n, const BlockParams& params,
                                    FiniteProbe& probe) noexcept
{
    outputGain.setTarget (outputDecibels.of (params.outputDb));
    mixAndGainOutput (left, right, n);

    // Checked before the limiter: its peak detector and clamp could turn a NaN into a
    // finite sample. A chunk under the ceiling leaves a limiter at rest untouched.
    auto scanned = scanPeak (left, right, n);
    probe.note (scanned.finite);
    float smallestGain = 1.0f;
    const bool limiterOn = params.limiter;
    // Written as a negation so that a NaN peak enters too. The test on the gain keeps the stage
    // running until a release has finished, even with the limiter switched off.
    if (limiterGain < 1.0f || (limiterOn && ! (scanned.peak <= limiterCeiling)))
    {
        smallestGain = applyLimiter (left, right, n, limiterOn);
        scanned = scanPeak (left, right, n);
        probe.note (scanned.finite);
    }

    outputPeak = scanned.peak;
    if (smallestGain >= 1.0f)
        limiterReductionDb = 0.0f;
    else if (smallestGain <= 1.0e-6f)
        limiterReductionDb = 120.0f;
    else
        limiterReductionDb = -20.0f * std::log10 (smallestGain);
}

void BoardEngine::applyInputGain (float* left, float* right, int n, float inputDb, FiniteProbe& probe) noexcept
{
    inputGain.setTarget (inputDecibels.of (inputDb));
    if (inputGain.isRamping())
        for (int i = 0; i < n; ++i)
        {
            const float g = inputGain.next();
            left[i] *= g;
            right[i] *= g;
        }
    else if (const float g = inputGain.target; g != 1.0f)
        for (int i = 0; i < n; ++i)
        {
            left[i] *= g;
            right[i] *= g;
        }

    const auto scanned = scanPeak (left, right, n);
    probe.note (scanned.finite);
    // Measured after the gain. While the chain is off, process shows this value as the peak of
    // every slot.
    inputPeak = scanned.peak;
}

void BoardEngine::fadeChain (float* left, float* right, int n) noexcept
{
    // Fully in and settled: the chain's output is the board's.
    if (chainWarmup <= 0 && chainFade >= 1.0f && chainTarget >= 1.0f)
        return;

    const float* pl = preLeft.data();
    const float* pr = preRight.data();
    for (int i = 0; i < n; ++i)
    {
        // During the warm-up the fade stands still, normally at 0, so the delayed pre-chain copy
        // is heard instead of the ringing oversampler.
        if (chainWarmup > 0)
            --chainWarmup;
        else
            chainFade = moveToward (chainFade, chainTarget, chainFadeStep);
        if (chainFade < 1.0f)
        {
            left[i] = pl[i] + (left[i] - pl[i]) * chainFade;
            right[i] = pr[i] + (right[i] - pr[i]) * chainFade;
        }
    }
}

void BoardEngine::process (float* left, float* right, int numSamples, const BlockParams& params) noexcept
{
    // Callers pass longer buffers in pieces of at most blockSize; samples beyond that are not
    // touched by this call.
    const int n = std::min (numSamples, blockSize);
    if (n < 1 || left == nullptr || right == nullptr || ! prepared)
        return;

    // One buffer for both channels (a mono caller): the right channel works on a copy,
    // so the in-place stages do not run twice over the same samples.
    if (left == right)
    {
        std::copy (left, left + n, aliasedRight.data());
        right = aliasedRight.data();
    }

    const int requestedIndex = std::clamp (params.oversampling, 0, maxOversamplingIndex);
    // Once begun, a switch runs to silence even if the old index is requested again. The index
    // used is the one requested at the moment the fade has reached 0.
    if (! switching && requestedIndex != oversamplingIndex)
        switching = true;
    if (switching && switchFade <= 0.0f)
        switchOversampling (requestedIndex);

    const int factor = 1 << oversamplingIndex;
    FiniteProbe probe;

    // The dry copy feeds the gate's detector and the board mix; without a delay to keep
    // filled, a chunk that needs neither skips it.
    boardMix.setTarget (dsp::clamp01 (params.mix));
    // The condition has to cover each reader of the dry buffers, or the gate or the mix would use
    // an older chunk. The copy is taken before the input gain, so a board mix of 0 bypasses that
    // gain as well.
    if (dryDelay.length > 0 || params.gateDb > gateOffDb || boardMix.isRamping() || boardMix.target < 1.0f)
    {
        std::copy (left, left + n, dryLeft.data());
        std::copy (right, right + n, dryRight.data());
        dryDelay.process (dryLeft.data(), dryRight.data(), n);
    }

    applyInputGain (left, right, n, params.inputDb, probe);

    const bool chainWanted = selectSlots (params);

    // The pre-chain copy is what the chain fades against, and the output while it is off;
    // without a delay, a chain fully in or fully out needs no copy.
    const bool chainWasOff = chainFade <= 0.0f && chainTarget <= 0.0f;
    const bool chainSettled = chainWanted ? chainFade >= 1.0f && chainWarmup <= 0 : chainWasOff;
    if (preChainDelay.length > 0 || ! chainSettled)
    {
        std::copy (left, left + n, preLeft.data());
        std::copy (right, right + n, preRight.data());
        preChainDelay.process (preLeft.data(), preRight.data(), n);
    }

    Oversampler* const oversampler = oversamplers[oversamplingIndex].get();
    if (chainWasOff && chainWanted)
    {
        if (oversampler != nullptr)
            oversampler->reset();
        padDelay.clear();
        // A reset oversampler rings on the chunk's abrupt start until its filters have
        // seen twice its latency; the chain fades in only after that.
        chainWarmup = oversampler != nullptr ? 2 * latency[oversamplingIndex] : 0;
        // The same span in oversampled samples: a latency of 60 at factor 4 gives a warm-up of 120
        // and a hold of 480. Slot fades wait for it, so pedals do not fade in on the ringing.
        slotFadeHold = chainWarmup * factor;
    }
    if (chainWasOff)
    {
        // Nothing of the chain is audible yet, so the split is set up afresh and the DC blocker
        // takes its setting without a fade.
        crossoverReady = false;
        dcFilter[0].state = dcFilter[1].state = 0.0f;
        dcFade = params.dcBlock ? 1.0f : 0.0f;
    }

    chainTarget = chainWanted ? 1.0f : 0.0f;
    if (chainFade <= 0.0f && chainTarget <= 0.0f)
    {
        // The chain is fully off: the input passes on, delayed to keep the latency.
        for (auto& slot : slots)
        {
            slot.peak = inputPeak;
            slot.reduction = 0.0f;
            slot.level.skip (n * factor);
        }
        // Without a delay the copy already holds these very samples.
        if (preChainDelay.length > 0)
        {
            std::copy (preLeft.data(), preLeft.data() + n, left);
            std::copy (preRight.data(), preRight.data() + n, right);
        }
    }
    else
    {
        const bool lowKeepOn = params.lowKeepHz > lowKeepMinimumHz;
        const bool lowKeepRuns = lowKeepOn || (crossoverReady && lowKeepFade > 0.0f);
        if (lowKeepRuns)
            splitLowKeep (left, right, n, lowKeepOn ? params.lowKeepHz : lowKeepFrequency, lowKeepOn);
        // Turns false once the split has faded out, so switching low keep on again starts from
        // cleared filters. During that fade the old frequency is passed in, which prevents a
        // redesign.
        crossoverReady = lowKeepOn || (lowKeepRuns && lowKeepFade > 0.0f);

        // The block keeps a pointer to this array, so it stays on the host-rate chunk
        // while `chain` moves to the oversampled buffers.
        float* chunkChannels[2] = { left, right };
        juce::dsp::AudioBlock<float> block (chunkChannels, 2, (size_t) n);
        float* chain[2] = { left, right };
        int chainLength = n;
        if (oversampler != nullptr)
        {
            // These pointers lead into the oversampler's own buffer, which processSamplesDown
            // reads back. The slots must therefore work in place.
            auto up = oversampler->processSamplesUp (block);
            chain[0] = up.getChannelPointer (0);
            chain[1] = up.getChannelPointer (1);
            chainLength = (int) up.getNumSamples();
        }

        float runningPeak = scanPeak (chain[0], chain[1], chainLength).peak;

        const double bpm = std::isfinite (params.bpm) ? params.bpm : 120.0;
        for (int s = 0; s < numSlots; ++s)
            runSlot (slots[s], params.slots[s], bpm, chain[0], chain[1], chainLength, runningPeak, probe);
        // Lowered once, after all slots have run, so that every slot sees the same hold within a
        // chunk.
        slotFadeHold = std::max (slotFadeHold - chainLength, 0);

        if (oversampler != nullptr)
        {
            // Must come before downsampling: only at the oversampled rate can a fraction of a host
            // sample be added to reach a whole latency.
            padDelay.process (chain[0], chain[1], chainLength);
            oversampler->processSamplesDown (block);
        }

        applyDcBlocker (left, right, n, params.dcBlock);

        // Added after the DC blocker, so the low band passes around both the pedals and the
        // blocker. It comes before fadeChain, whose pre-chain copy still contains the full band.
        if (lowKeepRuns)
            for (int i = 0; i < n; ++i)
            {
                left[i] += lowLeft[(size_t) i];
                right[i] += lowRight[(size_t) i];
            }

        fadeChain (left, right, n);
    }

    applyGate (left, right, n, params.gateDb);
    applyOutputStage (left, right, n, params, probe);

    if (! probe.allFinite())
    {
        // A NaN left in a filter or delay line would keep feeding back into later chunks. Muting
        // this chunk and resetting stops that; the models then start again through the usual
        // warm-up and fades.
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        reset();
    }
}
} // namespace trov
