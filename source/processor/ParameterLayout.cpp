/*
 * Turns the parameter table into the JUCE parameter objects that the processor's value tree state
 * is built from. One pass walks the rows in index order, and the row's kind picks the JUCE class,
 * its range and its default. Float and integer parameters carry text functions that run later,
 * whenever a text is asked for, and find their row again through the captured index. Toggle and
 * choice parameters keep JUCE's own text handling.
 */
#include "ParameterLayout.h"

#include "ParamRange.h"
#include "ParamSpecs.h"
#include "ValueText.h"
#include "ZemblorAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace trov
{
namespace
{
// JUCE 7's integer parameter does not call itself discrete, so its VST3 wrapper reports no
// steps and a host would glide through every value between two automation points.
class DiscreteIntParameter final : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

    bool isDiscrete() const override { return true; }
};
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ZemblorAudioProcessor& processor)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    auto* owner = &processor;

    for (int i = 0; i < paramCount; ++i)
    {
        const auto& row = paramSpecs[i];
        // The 1 is JUCE's version hint, which takes part in how Audio Unit builds order and
        // identify parameters.
        const juce::ParameterID parameterId { row.id, 1 };
        const bool automatable = (row.flags & notAutomatable) == 0;

        switch (row.kind)
        {
            case ParamKind::floating:
            {
                // The lambdas outlive this loop, so index and processor pointer are captured by
                // value; a captured reference to i would dangle.
                auto attributes = juce::AudioParameterFloatAttributes()
                                      .withAutomatable (automatable)
                                      .withStringFromValueFunction ([owner, i] (float value, int) { return owner->parameterValueToText (i, value); })
                                      .withValueFromStringFunction ([owner, i] (const juce::String& text) { return owner->textToParameterValue (i, text); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (parameterId, row.name, makeParamRange (i),
                                                                         row.defaultValue, attributes));
                break;
            }

            case ParamKind::toggle:
                // The table holds floats, so a default of 1 means on and 0 means off.
                layout.add (std::make_unique<juce::AudioParameterBool> (parameterId, row.name, row.defaultValue > 0.5f,
                                                                        juce::AudioParameterBoolAttributes().withAutomatable (automatable)));
                break;

            case ParamKind::choice:
                // Without quote characters the text is cut at each bar: "A|B|C" gives the choices
                // 0, 1 and 2, and the default is an index into them. Reordering names therefore
                // changes what a stored index selects.
                layout.add (std::make_unique<juce::AudioParameterChoice> (parameterId, row.name,
                                                                          juce::StringArray::fromTokens (row.choices, "|", ""),
                                                                          (int) row.defaultValue,
                                                                          juce::AudioParameterChoiceAttributes().withAutomatable (automatable)));
                break;

            case ParamKind::integer:
            {
                auto attributes = juce::AudioParameterIntAttributes()
                                      .withAutomatable (automatable)
                                      .withStringFromValueFunction ([i] (int value, int) { return valueToText (i, (float) value); })
                                      .withValueFromStringFunction ([owner, i, row] (const juce::String& text)
                                                                    {
                                                                        // Within the range before rounding, so any typed number fits an int.
                                                                        const float value = owner->textToParameterValue (i, text);
                                                                        // With the default rounding mode halves go to the
                                                                        // even number: in a range of 1 to 8, a typed 2.5
                                                                        // becomes 2, 3.5 becomes 4 and 9.7 is first held to
                                                                        // 8.
                                                                        return (int) std::lrint (std::clamp (value, row.minValue, row.maxValue));
                                                                    });
                layout.add (std::make_unique<DiscreteIntParameter> (parameterId, row.name, (int) row.minValue, (int) row.maxValue,
                                                                  (int) row.defaultValue, attributes));
                break;
            }
        }
    }

    return layout;
}
} // namespace trov
