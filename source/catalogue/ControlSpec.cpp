#include "ControlSpec.h"

#include <cmath>

namespace trov
{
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

float logPosition (float value, float lo, float hi)
{
    const float p = std::log (value / lo) / std::log (hi / lo);
    return p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
}
} // namespace trov
