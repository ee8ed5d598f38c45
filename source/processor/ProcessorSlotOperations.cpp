// The processor's undo history and the slot operations built on it: stepping a slot
// through the models, choosing a model, moving and swapping slots. Each operation is one
// undo step and does nothing (opens no transaction) for a slot outside 0..5.

#include "ZemblorAudioProcessor.h"

#include "../catalogue/PedalInfo.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace trov::ParamIndex;

namespace
{
bool isSlot (int slot) noexcept
{
    return slot >= 0 && slot < trov::slotCount;
}

int roundedType (float raw) noexcept
{
    // The clamp keeps the cast within the range of int, outside which its result is undefined. A
    // value that is not finite counts as type 0.
    return std::isfinite (raw) ? (int) std::nearbyint (std::clamp (raw, -1.0e6f, 1.0e6f)) : 0;
}
} // namespace

void ZemblorAudioProcessor::createHistory()
{
    // Needs paramObjects to be filled, and must run before any operation that opens a transaction,
    // since those dereference history. The two hooks put the modulation state into the snapshots
    // next to the parameter values. They capture this, so the history must not outlive the
    // processor.
    juce::Array<juce::AudioProcessorParameter*> watched;

    for (auto* parameter : paramObjects)
        watched.add (parameter);

    history = std::make_unique<trov::ParamHistory> (std::move (watched));
    history->captureExtra = [this] (std::vector<float>& snapshot) { captureModulationState (snapshot); };
    history->restoreExtra = [this] (const float* values, size_t count) { restoreModulationState (values, count); };
}

bool ZemblorAudioProcessor::undo()
{
    return history->undo();
}

bool ZemblorAudioProcessor::redo()
{
    return history->redo();
}

float ZemblorAudioProcessor::realValue (int index) const
{
    return trov::realParameterValue (*paramObjects[(size_t) index]);
}

int ZemblorAudioProcessor::slotTypeOf (int slot) const
{
    return roundedType (rawValues[(size_t) slotParam (slot, slotType)]->load());
}

void ZemblorAudioProcessor::stepSlotType (int slot, int direction)
{
    const auto models = pedalRegistry();

    if (models.empty() || ! isSlot (slot))
        return;

    // An empty slot, or a type the catalogue does not list, starts from either end.
    const int count = (int) models.size();
    const int current = slotTypeOf (slot);
    int index = direction > 0 ? 0 : count - 1;

    for (int position = count; --position >= 0;)
    {
        if (models[(size_t) position]->id == current)
        {
            // Wraps at both ends. The remainder of a negative number is negative in C++, hence the
            // added count: with 10 models, position 0 and direction -1 give (-1 + 10) % 10 = 9.
            index = ((position + direction % count) % count + count) % count;
            break;
        }
    }

    setSlotTypeWithDefaults (slot, models[(size_t) index]->id);
}

void ZemblorAudioProcessor::setSlotTypeWithDefaults (int slot, int typeId)
{
    if (! isSlot (slot))
        return;

    // setSlotType opens a transaction of its own inside this one, so the type, its extras and the
    // mix belong to one step.
    const HistoryTransaction transaction (*history);
    setSlotType (slot, typeId);

    // An id the catalogue does not know leaves the mix as it is.
    if (const auto* info = findPedalInfo (typeId))
        setParameterValue (slotParam (slot, slotMix), info->defaultMix);
}

void ZemblorAudioProcessor::setSlotType (int slot, int typeId)
{
    if (! isSlot (slot))
        return;

    const HistoryTransaction transaction (*history);
    const int typeIndex = slotParam (slot, slotType);

    // Compare with the type the parameter will really hold, so that an id beyond its range
    // does not wipe a slot whose type stays.
    const int newType = roundedType (paramRanges[(size_t) typeIndex].snapToLegalValue ((float) typeId));

    // Has to come before the type is written, or slotTypeOf would already return the new type and
    // the old preset name and modulation would stay.
    if (newType != slotTypeOf (slot))
    {
        slotPresetNames[(size_t) slot] = {};
        clearSlotModulation (slot);
    }

    setParameterValue (typeIndex, (float) typeId);

    // Runs even when the type stays the same, so choosing the present model again resets its four
    // extra controls.
    if (const auto* info = findPedalInfo (typeId))
        for (int x = 0; x < 4; ++x)
            setParameterValue (slotParam (slot, slotExtra1 + x), info->extraControl (x).defaultValue);
}

void ZemblorAudioProcessor::moveSlot (int from, int to)
{
    if (from == to || ! isSlot (from) || ! isSlot (to))
        return;

    // Rotates the slots from one place to the other by one step: moving slot 0 to 2 turns A B C
    // into B C A.
    const HistoryTransaction transaction (*history);
    const int step = from < to ? 1 : -1;

    for (int control = 0; control < trov::paramsPerSlot; ++control)
    {
        const float moving = realValue (slotParam (from, control));

        // Each slot copies its neighbour before that neighbour is overwritten, so only the first
        // value needs saving.
        for (int g = from; g != to; g += step)
            setParameterValue (slotParam (g, control), realValue (slotParam (g + step, control)));

        setParameterValue (slotParam (to, control), moving);
    }

    auto movingName = std::move (slotPresetNames[(size_t) from]);

    for (int g = from; g != to; g += step)
        slotPresetNames[(size_t) g] = std::move (slotPresetNames[(size_t) (g + step)]);

    slotPresetNames[(size_t) to] = std::move (movingName);

    // Swapping neighbours in turn gives the same rotation: A B C becomes B A C, then B C A.
    for (int g = from; g != to; g += step)
        swapSlotModulation (g, g + step);
}

void ZemblorAudioProcessor::swapSlots (int a, int b)
{
    if (a == b || ! isSlot (a) || ! isSlot (b))
        return;

    const HistoryTransaction transaction (*history);

    for (int control = 0; control < trov::paramsPerSlot; ++control)
    {
        // Both values are read before either is written, or the second slot would get its own
        // value back.
        const float valueOfA = realValue (slotParam (a, control));
        const float valueOfB = realValue (slotParam (b, control));
        setParameterValue (slotParam (a, control), valueOfB);
        setParameterValue (slotParam (b, control), valueOfA);
    }

    std::swap (slotPresetNames[(size_t) a], slotPresetNames[(size_t) b]);
    // The modulation has to change places too, or the depths would act on the other slot's
    // controls.
    swapSlotModulation (a, b);
}
