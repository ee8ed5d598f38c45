/*
 * Builds control descriptions and converts knob positions 0..1 to real values or to the nearest
 * step. toReal() and snap() clamp first and share the same index and rounding helpers, so a
 * snapped position and its real value agree on the step. logPosition() goes the opposite way for
 * logarithmic ranges.
 */
#include "ControlSpec.h"

#include <cmath>

namespace trov
{
// Lengths in quarter notes, rising. A position selects by index / 11, so inserting an entry moves
// the others.
const TempoDivision tempoDivisions[numTempoDivisions] = {
    { "1/32", 0.125f },     { "1/16T", 1.0f / 6.0f }, { "1/16", 0.25f }, { "1/8T", 1.0f / 3.0f },
    { "1/16D", 0.375f },    { "1/8", 0.5f },          { "1/4T", 2.0f / 3.0f }, { "1/8D", 0.75f },
    { "1/4", 1.0f },        { "1/2T", 4.0f / 3.0f },  { "1/4D", 1.5f },  { "1/2", 2.0f },
};

ControlSpec ControlSpec::make (int kind, float minValue, float maxValue, const char* unit, int decimals)
{
    ControlSpec spec;
    spec.kind = kind;
    spec.minValue = minValue;
    spec.maxValue = maxValue;
    spec.unit = unit != nullptr ? unit : "";
    spec.decimals = decimals;
    return spec;
}

// Keeps the pointer to the names, so the array must outlive the spec.
ControlSpec ControlSpec::choice (const char* const* names, int count)
{
    ControlSpec spec;
    spec.kind = Kind::choice;
    spec.minValue = 0.0f;
    spec.maxValue = (float) (count - 1);
    spec.unit = "";
    spec.decimals = 1;
    spec.choices = names;
    spec.numChoices = count;
    return spec;
}

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2. Non-finite input
// gives 0, and large values stop at the int limits before the cast.
int roundedToEven (double x)
{
    if (! std::isfinite (x))
        return 0;
    const double r = std::nearbyint (x);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return (int) r;
}

int divisionIndex (float v)
{
    const int i = roundedToEven ((double) v * 11.0);
    return i < 0 ? 0 : (i > 11 ? 11 : i);
}

int choiceIndex (float v, int count)
{
    if (count < 1)
        return 0;
    const int i = roundedToEven ((double) (count - 1) * v);
    return i < 0 ? 0 : (i > count - 1 ? count - 1 : i);
}

namespace
{
// NaN fails the first comparison and becomes 0.
float clampUnit (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
} // namespace

float ControlSpec::toReal (float v) const
{
    v = clampUnit (v);
    switch (kind)
    {
        case Kind::percent: return v * 100.0f;
        case Kind::linear: return minValue + (maxValue - minValue) * v;
        case Kind::frequency:
        // Equal turns multiply by equal factors: 20..20000 at 0.5 gives about 632. Both limits
        // must be above zero.
        case Kind::time: return minValue * std::pow (maxValue / minValue, v);
        case Kind::note: return (float) roundedToEven ((double) ((maxValue - minValue) * v)) + minValue;
        case Kind::division: return tempoDivisions[divisionIndex (v)].beats;
        case Kind::choice: return (float) choiceIndex (v, numChoices);
        default: return v;
    }
}

float ControlSpec::snap (float v) const
{
    v = clampUnit (v);
    switch (kind)
    {
        case Kind::note:
        {
            // Over 60 semitones, 0.51 becomes 31 / 60.
            const float span = maxValue - minValue;
            return span != 0.0f ? (float) roundedToEven ((double) (span * v)) / span : 0.0f;
        }
        case Kind::division: return (float) divisionIndex (v) / 11.0f;
        case Kind::choice: return numChoices > 1 ? (float) choiceIndex (v, numChoices) / (float) (numChoices - 1) : 0.0f;
        default: return v;
    }
}

float logPosition (float value, float lo, float hi)
{
    const float p = std::log (value / lo) / std::log (hi / lo);
    return p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
}
} // namespace trov
