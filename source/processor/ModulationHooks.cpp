// The history's and the slot operations' calls into the modulation state: a snapshot's
// tail (depths, morph ends and their flags) and the modulation columns of slots.

#include "ZemblorAudioProcessor.h"

#include <utility>

namespace
{
bool isSlot (int slot) noexcept
{
    return slot >= 0 && slot < trov::slotCount;
}

constexpr int targetsPerSlot = 10;
} // namespace

void ZemblorAudioProcessor::captureModulationState (std::vector<float>& snapshot) const
{
    readModulationTables().appendTo (snapshot);
}

void ZemblorAudioProcessor::restoreModulationState (const float* values, size_t count)
{
    auto state = readModulationTables();
    state.readFrom (values, count);
    state.sanitise();
    writeModulationTables (state);

    awaitingMorphB = false;
    // So that the timer does not walk the targets after an undo.
    lastMorph = currentRawValue (trov::ParamIndex::morph);
}

void ZemblorAudioProcessor::swapSlotModulation (int a, int b)
{
    if (! isSlot (a) || ! isSlot (b) || a == b)
        return;

    auto state = readModulationTables();

    for (int j = 0; j < targetsPerSlot; ++j)
    {
        const auto ta = (size_t) (a * targetsPerSlot + j), tb = (size_t) (b * targetsPerSlot + j);

        for (auto& row : state.depths)
            std::swap (row[ta], row[tb]);

        for (auto& end : state.ends)
            std::swap (end[ta], end[tb]);
    }

    writeModulationTables (state);
    awaitingMorphB = false;
}

void ZemblorAudioProcessor::clearSlotModulation (int slot)
{
    if (! isSlot (slot))
        return;

    for (auto& row : modDepths)
        for (int j = 0; j < targetsPerSlot; ++j)
            row[(size_t) (slot * targetsPerSlot + j)].store (0.0f, std::memory_order_relaxed);

    updateModulatedTargets();
    awaitingMorphB = false;
    clearSlotSnapshots (slot);
}

void ZemblorAudioProcessor::clearSlotSnapshots (int slot)
{
    if (! isSlot (slot))
        return;

    for (auto& end : morphSnapshots)
        for (int j = 0; j < targetsPerSlot; ++j)
            end[(size_t) (slot * targetsPerSlot + j)].store (-1.0f, std::memory_order_relaxed);
}
