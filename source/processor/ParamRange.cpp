/*
 * Turns a parameter table row into the range that converts between real and normalised values.
 */
#include "ParamRange.h"

#include "ParamSpecs.h"

#include <cmath>

namespace trov
{
juce::NormalisableRange<float> makeParamRange (int index)
{
    const auto& row = paramSpecAt (index);

    if (row.kind != ParamKind::floating)
        return { row.minValue, row.maxValue, 1.0f, 1.0f, false };

    float skew = 1.0f;

    // A centre at either limit would break the logarithms. LowKeep's 100 in 20..300 gives a skew
    // of about 0.55.
    if (row.centre > 0.0f && row.minValue < row.centre && row.centre < row.maxValue)
        skew = std::log (0.5f) / std::log ((row.centre - row.minValue) / (row.maxValue - row.minValue));

    return { row.minValue, row.maxValue, 0.0f, skew, false };
}
} // namespace trov
