#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZemblorAudioProcessor;

namespace trov::ui
{
// A text button that switches a toggle parameter (Limiter, DC Block, Bypass). The owner
// gives it its colours.
class ToggleText : public juce::TextButton
{
public:
    ToggleText (ZemblorAudioProcessor& processor, int parameterIndex, const juce::String& text);
    ~ToggleText() override;

private:
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleText)
};
} // namespace trov::ui
