#include "ValueText.h"

#include "ParamSpecs.h"

namespace trov
{
juce::String valueToText (int index, float value)
{
    if (paramSpecAt (index).kind == ParamKind::floating)
        return juce::String (value, 2);

    return juce::String (juce::roundToInt (value));
}

float textToValue (int index, const juce::String& text)
{
    juce::ignoreUnused (index);
    return text.trim().getFloatValue();
}
} // namespace trov
