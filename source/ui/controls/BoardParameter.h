#pragma once

#include "../../processor/ZemblorAudioProcessor.h"

#include <cmath>

namespace trov::ui
{
// The processor's parameter at index, or null for an index outside 0..89 (the array
// checks nothing) and for a parameter the tree lacks.
inline juce::RangedAudioParameter* boardParameter (ZemblorAudioProcessor& processor, int index) noexcept
{
    return juce::isPositiveAndBelow (index, trov::paramCount) ? processor.paramObjects[(size_t) index] : nullptr;
}

// The parameter's current value in real units, or nothing where boardParameter has none.
inline std::optional<float> boardRawValue (const ZemblorAudioProcessor& processor, int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, trov::paramCount) || processor.rawValues[(size_t) index] == nullptr)
        return std::nullopt;

    return processor.rawValues[(size_t) index]->load();
}

// A modulated position moved far enough to be drawn again.
inline bool modulationMovedVisibly (float a, float b) noexcept
{
    return std::abs (a - b) > 0.0005f;
}
} // namespace trov::ui
