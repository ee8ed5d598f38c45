#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ZemblorAudioProcessor;

namespace trov::ui
{
// The board's oversampling selector ("Off", "2x", "4x", "8x").
class ChoiceBox : public juce::ComboBox
{
public:
    explicit ChoiceBox (ZemblorAudioProcessor& processor);
    ~ChoiceBox() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceBox)
};
} // namespace trov::ui
