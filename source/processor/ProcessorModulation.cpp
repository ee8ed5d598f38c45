// Macros, morph and ranges: the audio path's modulated values and the message thread's
// operations on the depth table and the morph ends.

#include "ZemblorAudioProcessor.h"

#include "../dsp/DspHelpers.h"

#include <algorithm>
#include <cmath>

using namespace trov::ParamIndex;
using trov::dsp::clamp01;

namespace
{
// Enough for single cells, but gives no order between them: while a whole table is being written,
// a reader can meet old and new cells side by side.
constexpr auto relaxed = std::memory_order_relaxed;

// The audio thread reads the tables without a lock.
static_assert (std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
} // namespace

//==============================================================================
float ZemblorAudioProcessor::modulatedValue (int index, float raw, const float* sources) const noexcept
{
    const int target = trov::targetOfParameter (index);

    // An unmodulated target returns its raw value untouched, with no rounding from a trip through
    // the normalised range. This relies on updateModulatedTargets having run after the last depth
    // change.
    if (target < 0 || ! targetModulated[(size_t) target].load (relaxed))
        return raw;

    const auto& range = paramRanges[(size_t) index];
    std::array<float, trov::modSourceCount> depths;

    for (size_t s = 0; s < depths.size(); ++s)
        depths[s] = modDepths[s][(size_t) target].load (relaxed);

    // Depths act on the normalised position, so in a skewed range they move along the control's
    // travel and not evenly in real units.
    const float v = range.convertTo0to1 (std::clamp (raw, range.start, range.end));
    return range.convertFrom0to1 (trov::modulateNormalised (v, depths, sources, absoluteMorph.load (relaxed)));
}

// The parameter's own position, before macros or morph. A raw value outside the range gives 0 or
// 1.
float ZemblorAudioProcessor::currentNormalisedValue (int index) const noexcept
{
    const auto& range = paramRanges[(size_t) std::clamp (index, 0, trov::paramCount - 1)];
    const float raw = currentRawValue (index);
    return clamp01 (range.convertTo0to1 (std::clamp (raw, range.start, range.end)));
}

float ZemblorAudioProcessor::modulatedNormalisedValue (int index) const
{
    // Gathers the source positions itself and then goes through modulatedValue, so the result
    // follows the same rules as that path, absolute morph included.
    float sources[trov::modSourceCount];

    for (int s = 0; s < trov::modSourceCount; ++s)
        sources[s] = currentRawValue (trov::parameterOfSource (s));

    const auto& range = paramRanges[(size_t) std::clamp (index, 0, trov::paramCount - 1)];
    const float value = modulatedValue (index, currentRawValue (index), sources);
    return clamp01 (range.convertTo0to1 (std::clamp (value, range.start, range.end)));
}

// The parameter's own position plus the share of the sources from 1 up. Source 0 is left out, so
// the morph code below can add the morph depth separately.
float ZemblorAudioProcessor::effectiveNormalisedValue (int index) const
{
    const int target = trov::targetOfParameter (index);

    if (target < 0)
        return 0.0f;

    float v = currentNormalisedValue (index);

    for (int m = 1; m < trov::modSourceCount; ++m)
        v += modDepths[(size_t) m][(size_t) target].load (relaxed) * currentRawValue (trov::parameterOfSource (m));

    // Clamped once, after the sum: 0.9 with shares of 0.3 and -0.4 gives 0.8, where clamping at
    // each step would give 0.6.
    return clamp01 (v);
}

//==============================================================================
float ZemblorAudioProcessor::getDepth (int source, int index) const
{
    const int target = trov::targetOfParameter (index);

    if (target < 0 || ! trov::isSource (source))
        return 0.0f;

    return modDepths[(size_t) source][(size_t) target].load (relaxed);
}

void ZemblorAudioProcessor::setDepth (int source, int index, float depth)
{
    const int target = trov::targetOfParameter (index);
    const auto stored = trov::storedDepth (depth);

    if (target < 0 || ! trov::isSource (source) || ! stored)
        return;

    // Opened after the checks, so a refused call touches no history, and before the store, so the
    // snapshot still holds the old depth. Inside storeMorphSnapshot it joins the step already
    // open.
    const HistoryTransaction transaction (*history);
    modDepths[(size_t) source][(size_t) target].store (*stored, relaxed);

    // A target that leaves the relative morph forgets its end values.
    if (source == trov::morphSource && *stored == 0.0f && ! absoluteMorph.load())
        for (auto& end : morphSnapshots)
            end[(size_t) target].store (-1.0f, relaxed);

    // Must follow the store: with a stale flag modulatedValue would ignore a new depth.
    updateModulatedTargets();
}

void ZemblorAudioProcessor::clearSource (int source)
{
    if (! trov::isSource (source))
        return;

    const HistoryTransaction transaction (*history);

    for (auto& depth : modDepths[(size_t) source])
        depth.store (0.0f, relaxed);

    updateModulatedTargets();

    if (source == trov::morphSource)
    {
        // Otherwise the next store of side B would still build on the A values kept in morphBase.
        awaitingMorphB = false;
        resetMorphEnds();
    }
}

// Bit s is set when source s has a non-zero depth: sources 0 and 2 give 1 + 4 = 5.
int ZemblorAudioProcessor::modulationSourceMask (int index) const
{
    const int target = trov::targetOfParameter (index);

    if (target < 0 || ! targetModulated[(size_t) target].load (relaxed))
        return 0;

    int mask = 0;

    for (int s = 0; s < trov::modSourceCount; ++s)
        if (modDepths[(size_t) s][(size_t) target].load (relaxed) != 0.0f)
            mask |= 1 << s;

    return mask;
}

int ZemblorAudioProcessor::countModulatedTargets (int source) const
{
    if (! trov::isSource (source))
        return 0;

    return (int) std::count_if (modDepths[(size_t) source].begin(), modDepths[(size_t) source].end(),
                                [] (const std::atomic<float>& depth) { return depth.load (relaxed) != 0.0f; });
}

// Rebuilds the flags from the whole table, because a target whose depth was cleared for one source
// may still be moved by another. Each flag is worked out locally and stored once, so a concurrent
// reader sees no passing false. Call it after any direct write to modDepths.
void ZemblorAudioProcessor::updateModulatedTargets()
{
    bool any = false;

    for (int t = 0; t < trov::modTargetCount; ++t)
    {
        bool modulated = false;

        for (const auto& row : modDepths)
            modulated = modulated || row[(size_t) t].load (relaxed) != 0.0f;

        targetModulated[(size_t) t].store (modulated, relaxed);
        any = any || modulated;
    }

    anyTargetModulated.store (any, relaxed);
}

// Ends are normalised values of 0 or more, so -1 marks a target without one; readers test the
// sign.
void ZemblorAudioProcessor::resetMorphEnds()
{
    for (auto& end : morphSnapshots)
        for (auto& entry : end)
            entry.store (-1.0f, relaxed);

    for (auto& captured : morphSnapshotSet)
        captured.store (false, relaxed);
}

void ZemblorAudioProcessor::resetModulation()
{
    writeModulationTables (trov::ModulationState {});
    awaitingMorphB = false;
    // Makes the present position the starting point, so followAbsoluteMorph sees no movement to
    // act on.
    lastMorph = currentRawValue (morph);
}

// Copies cell by cell, so the result is consistent only while nobody writes the tables. The
// working state in morphBase, lastMorph and awaitingMorphB is not part of it.
trov::ModulationState ZemblorAudioProcessor::readModulationTables() const
{
    trov::ModulationState state;

    for (size_t s = 0; s < modDepths.size(); ++s)
        for (size_t t = 0; t < (size_t) trov::modTargetCount; ++t)
            state.depths[s][t] = modDepths[s][t].load (relaxed);

    for (size_t e = 0; e < morphSnapshots.size(); ++e)
    {
        for (size_t t = 0; t < (size_t) trov::modTargetCount; ++t)
            state.ends[e][t] = morphSnapshots[e][t].load (relaxed);

        state.endCaptured[e] = morphSnapshotSet[e].load (relaxed);
    }

    state.absoluteMorph = absoluteMorph.load (relaxed);
    return state;
}

// Counterpart of readModulationTables. The modulated flags are not in the state and are derived
// again at the end. It opens no transaction and leaves lastMorph alone, so a caller that needs
// either must see to it.
void ZemblorAudioProcessor::writeModulationTables (const trov::ModulationState& state)
{
    for (size_t s = 0; s < modDepths.size(); ++s)
        for (size_t t = 0; t < (size_t) trov::modTargetCount; ++t)
            modDepths[s][t].store (state.depths[s][t], relaxed);

    for (size_t e = 0; e < morphSnapshots.size(); ++e)
    {
        for (size_t t = 0; t < (size_t) trov::modTargetCount; ++t)
            morphSnapshots[e][t].store (state.ends[e][t], relaxed);

        morphSnapshotSet[e].store (state.endCaptured[e], relaxed);
    }

    absoluteMorph.store (state.absoluteMorph, relaxed);
    updateModulatedTargets();
}

//==============================================================================
void ZemblorAudioProcessor::shiftParameter (int index, float offset)
{
    // Written as a negation so that NaN is refused too. A negligible offset leaves the parameter
    // as it is, without snapping it again.
    if (! (std::abs (offset) > 1.0e-6f))
        return;

    const auto& range = paramRanges[(size_t) index];
    // The offset is in normalised units and the result is snapped, so stepped parameters land only
    // near the goal: in a linear range 0 to 10 with step 1, 5 shifted by 0.12 reaches 6.2 and
    // becomes 6.
    setParameterValue (index, range.snapToLegalValue (range.convertFrom0to1 (clamp01 (currentNormalisedValue (index) + offset))));
}

void ZemblorAudioProcessor::setMorph (float value)
{
    if (! std::isfinite (value))
        return;

    // followAbsoluteMorph moves parameters without gestures; the open transaction puts those moves
    // into the same undo step as the morph itself.
    const HistoryTransaction transaction (*history);
    setParameterValue (morph, clamp01 (value));
    followAbsoluteMorph();
}

void ZemblorAudioProcessor::followAbsoluteMorph()
{
    const float m = clamp01 (currentRawValue (morph));
    const float previous = lastMorph;
    // Updated before the early returns, so movement in relative mode or toward a side not captured
    // is not made up for later.
    lastMorph = m;

    if (! absoluteMorph.load() || m == previous)
        return;

    const bool towardB = m > previous;
    const float remaining = towardB ? 1.0f - previous : previous;
    const float fraction = remaining > 1.0e-6f ? clamp01 (std::abs (m - previous) / remaining) : 1.0f;
    const size_t side = towardB ? 1 : 0;

    if (! morphSnapshotSet[side].load())
        return;

    for (int t = 0; t < trov::modTargetCount; ++t)
    {
        const float end = morphSnapshots[side][(size_t) t].load (relaxed);

        if (end < 0.0f)
            continue;

        const int p = trov::parameterOfTarget (t);
        const float g = effectiveNormalisedValue (p);
        const float delta = ((end - g) * fraction + g) - g;

        if (std::abs (delta) > 1.0e-7f)
        {
            // No gesture: a move made by the timer is no history step of its own.
            auto* parameter = paramObjects[(size_t) p];
            // The distance is measured with the macros' share included but added to the
            // parameter's own position, so that share stays on top.
            const float n = clamp01 (currentNormalisedValue (p) + delta);
            parameter->setValue (n);
            parameter->sendValueChangedMessageToListeners (n);
        }
    }
}

// Changes the morph mode while keeping each target at the value heard at the present morph
// position, within clamping and snapping. Switching on turns depths into end values; switching off
// turns the distance between the ends back into depths.
void ZemblorAudioProcessor::setAbsoluteMorph (bool on)
{
    if (on == absoluteMorph.load())
        return;

    const HistoryTransaction transaction (*history);
    const float m = clamp01 (currentRawValue (morph));
    auto& endA = morphSnapshots[0];
    auto& endB = morphSnapshots[1];

    if (on)
    {
        const bool aCaptured = morphSnapshotSet[0].load(), bCaptured = morphSnapshotSet[1].load();
        bool anyDepth = false;

        for (int t = 0; t < trov::modTargetCount; ++t)
        {
            const int p = trov::parameterOfTarget (t);
            const float e = effectiveNormalisedValue (p);
            const float d = modDepths[trov::morphSource][(size_t) t].load (relaxed);
            const float o = clamp01 (e + d);
            // Where the relative morph puts the target: e = 0.2 with depth 0.6 at m = 0.5 gives
            // 0.5. The ends become 0.2 and 0.8, and the parameter moves up by 0.3.
            const float heard = e + (o - e) * m;

            if (d != 0.0f)
            {
                endA[(size_t) t].store (e, relaxed);
                endB[(size_t) t].store (o, relaxed);
                anyDepth = true;
            }
            else
            {
                // A target without depth keeps an end captured earlier. A missing end gets the
                // present value, so moving toward it changes nothing until the target itself is
                // moved.
                if (! (aCaptured && endA[(size_t) t].load (relaxed) >= 0.0f))
                    endA[(size_t) t].store (heard, relaxed);

                if (! (bCaptured && endB[(size_t) t].load (relaxed) >= 0.0f))
                    endB[(size_t) t].store (heard, relaxed);
            }

            // The parameter now holds what was heard.
            shiftParameter (p, heard - e);
        }

        if (anyDepth)
            for (auto& captured : morphSnapshotSet)
                captured.store (true, relaxed);

        absoluteMorph.store (true);
    }
    else
    {
        absoluteMorph.store (false);
        const bool bothCaptured = morphSnapshotSet[0].load() && morphSnapshotSet[1].load();

        for (int t = 0; t < trov::modTargetCount; ++t)
        {
            const int p = trov::parameterOfTarget (t);
            const float e = effectiveNormalisedValue (p);
            const float a = endA[(size_t) t].load (relaxed), b = endB[(size_t) t].load (relaxed);
            // The reverse of switching on: ends 0.2 and 0.8 give a depth of 0.6, and at m = 0.5 a
            // target at 0.5 goes back to 0.2. If either end is missing the depth is 0 and the
            // target stays put.
            const float span = bothCaptured && a >= 0.0f && b >= 0.0f ? b - a : 0.0f;

            modDepths[trov::morphSource][(size_t) t].store (std::abs (span) < trov::minimumDepth ? 0.0f : span, relaxed);

            // Back to the A side, so that the relative morph at m sounds as before.
            shiftParameter (p, (e - m * span) - e);
        }

        // The depths were written directly and not through setDepth, so the flags are renewed
        // here, once for the whole table.
        updateModulatedTargets();
    }

    lastMorph = m;
    awaitingMorphB = false;
}

// Stores the present sound as end A (0) or B (1) and puts the morph there. Absolute mode only
// records values; relative mode rewrites each target's position as its A value and its morph depth
// as the distance to B.
void ZemblorAudioProcessor::storeMorphSnapshot (int side)
{
    if (side != 0 && side != 1)
        return;

    const HistoryTransaction transaction (*history);
    const auto sideIndex = (size_t) side;

    if (absoluteMorph.load())
    {
        for (int t = 0; t < trov::modTargetCount; ++t)
            morphSnapshots[sideIndex][(size_t) t].store (effectiveNormalisedValue (trov::parameterOfTarget (t)), relaxed);

        morphSnapshotSet[sideIndex].store (true);
        setParameterValue (morph, (float) side);
        // Matches the position just set, so the jump to the stored side does not make
        // followAbsoluteMorph move the targets.
        lastMorph = currentRawValue (morph);
        return;
    }

    const float m = clamp01 (currentRawValue (morph));
    const bool storingB = side == 1;

    for (int t = 0; t < trov::modTargetCount; ++t)
    {
        const int p = trov::parameterOfTarget (t);
        const float e = effectiveNormalisedValue (p);
        const float d = modDepths[trov::morphSource][(size_t) t].load (relaxed);
        const float o = clamp01 (e + d);
        const float now = e + (o - e) * m;

        float u, v;

        // B stored right after A measures from the A values kept then: A at 0.3, then the control
        // moved to 0.7, gives u = 0.3, v = 0.7 and a depth of 0.4. Storing A keeps the old far end
        // where a depth exists: e = 0.2, depth 0.6, m = 0.5 gives u = 0.5 and v = 0.8.
        if (storingB)
        {
            u = awaitingMorphB ? morphBase[(size_t) t] : e;
            v = now;
        }
        else
        {
            u = now;
            v = d != 0.0f ? o : now;
        }

        shiftParameter (p, u - e);
        setDepth (trov::morphSource, p, v - u);

        // After setDepth, so that its forgetting of the ends does not stay.
        morphBase[(size_t) t] = u;
        morphSnapshots[0][(size_t) t].store (u, relaxed);
        morphSnapshots[1][(size_t) t].store (v, relaxed);
    }

    morphSnapshotSet[sideIndex].store (true);

    // Storing B also settles A, since u was written for every target; storing A leaves B's flag as
    // it was.
    if (storingB)
        morphSnapshotSet[0].store (true);

    setParameterValue (morph, (float) side);
    awaitingMorphB = ! storingB;
    lastMorph = currentRawValue (morph);
}

//==============================================================================
juce::String ZemblorAudioProcessor::getMacroName (int index) const
{
    if (index < 0 || index >= trov::macroCount)
        return {};

    const auto& name = macroNames[(size_t) index];
    // An empty stored name stands for the default one.
    return name.isNotEmpty() ? name : trov::defaultMacroName (index);
}

void ZemblorAudioProcessor::setMacroName (int index, const juce::String& name)
{
    if (index < 0 || index >= trov::macroCount)
        return;

    // Opens no transaction, so a rename on its own records no undo step.
    macroNames[(size_t) index] = trov::normaliseMacroName (index, name);
    publishBoardLabels();
}
