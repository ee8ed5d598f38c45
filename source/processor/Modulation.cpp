/*
 * Maps parameters to modulation targets and sources, computes modulated values, and converts the
 * modulation tables to and from flat snapshots. The index functions depend on the row order in
 * ParamSpecs.cpp. appendTo and readFrom must walk the tables in the same order, and sanitise is
 * meant to follow readFrom, which stores values unchecked.
 */
#include "Modulation.h"

#include "ParamSpecs.h"
#include "../dsp/DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov
{
using dsp::clamp01;

int targetOfParameter (int p) noexcept
{
    if (p >= 0 && p < slotCount * paramsPerSlot)
    {
        const int k = p % paramsPerSlot;
        // Slot 2 Drive is parameter 14: 14 % 12 is 2, so the target is 1 * 10 + 2 - 2 = 10.
        return k >= ParamIndex::slotDrive ? (p / paramsPerSlot) * 10 + k - ParamIndex::slotDrive : -1;
    }

    if (p >= ParamIndex::input && p <= ParamIndex::gate)
        return p - 12;

    return -1;
}

int parameterOfTarget (int t) noexcept
{
    if (t < 0 || t >= modTargetCount)
        return -1;

    // Each slot has two parameters that are no targets, hence 2 * (t / 10) + 2: target 10 gives
    // 14, target 59 gives 71.
    return t < 60 ? t + 2 * (t / 10) + 2 : t + 12;
}

int parameterOfSource (int source) noexcept
{
    return isSource (source) ? ParamIndex::morph + source : -1;
}

int sourceOfParameter (int parameterIndex) noexcept
{
    const int source = parameterIndex - ParamIndex::morph;
    return isSource (source) ? source : -1;
}

bool isSource (int source) noexcept
{
    return source >= 0 && source < modSourceCount;
}

float modulateNormalised (float v, const std::array<float, modSourceCount>& depths, const float* sources,
                          bool absoluteMorph) noexcept
{
    float sum = v;

    for (int m = 1; m < modSourceCount; ++m)
        sum += depths[(size_t) m] * sources[m];

    // Limiting only after the whole sum lets opposite macros cancel: 0.8 + 0.5 - 0.5 stays 0.8.
    v = clamp01 (sum);

    const float morphDepth = depths[morphSource];

    // The end point is limited before the slide: v 0.7 with depth 0.5 heads for 1.0, so morph 0.5
    // gives 0.85.
    if (morphDepth != 0.0f && ! absoluteMorph)
        v = v + (clamp01 (v + morphDepth) - v) * clamp01 (sources[morphSource]);

    return clamp01 (v);
}

std::optional<float> storedDepth (float depth) noexcept
{
    if (! std::isfinite (depth))
        return {};

    const float d = std::clamp (depth, -1.0f, 1.0f);
    return std::abs (d) < minimumDepth ? 0.0f : d;
}

juce::String defaultMacroName (int index)
{
    if (index < 0 || index >= macroCount)
        return {};

    return "Macro " + juce::String (index + 1);
}

juce::String normaliseMacroName (int index, const juce::String& name)
{
    const auto n = name.trim().substring (0, maximumMacroNameLength);
    return n == defaultMacroName (index) ? juce::String() : n;
}

ModulationState::ModulationState()
{
    // Zero would read as a captured value of 0, so empty entries need a negative number.
    for (auto& end : ends)
        end.fill (-1.0f);
}

void ModulationState::appendTo (std::vector<float>& snapshot) const
{
    snapshot.reserve (snapshot.size() + snapshotLength);

    for (const auto& row : depths)
        snapshot.insert (snapshot.end(), row.begin(), row.end());

    for (const auto& end : ends)
        snapshot.insert (snapshot.end(), end.begin(), end.end());

    snapshot.push_back (endCaptured[0] ? 1.0f : 0.0f);
    snapshot.push_back (endCaptured[1] ? 1.0f : 0.0f);
    snapshot.push_back (absoluteMorph ? 1.0f : 0.0f);
}

void ModulationState::readFrom (const float* values, size_t count)
{
    size_t i = 0;

    // A short snapshot leaves the remaining entries as they were.
    for (auto& row : depths)
        for (auto& depth : row)
            if (i < count)
                depth = values[i++];

    for (auto& end : ends)
        for (auto& entry : end)
            if (i < count)
                entry = values[i++];

    if (count - i >= 3)
    {
        endCaptured[0] = values[i] > 0.5f;
        endCaptured[1] = values[i + 1] > 0.5f;
        absoluteMorph = values[i + 2] > 0.5f;
    }
}

void ModulationState::sanitise()
{
    // The finite test is needed because std::clamp passes NaN through.
    for (auto& row : depths)
        for (auto& depth : row)
            depth = std::isfinite (depth) ? std::clamp (depth, -1.0f, 1.0f) : 0.0f;

    for (auto& end : ends)
        for (auto& entry : end)
            entry = std::isfinite (entry) && entry >= 0.0f ? std::min (entry, 1.0f) : -1.0f;
}

bool ModulationState::targetModulated (int target) const noexcept
{
    for (const auto& row : depths)
        if (row[(size_t) target] != 0.0f)
            return true;

    return false;
}
} // namespace trov
