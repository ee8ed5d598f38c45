#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZemblorAudioProcessor;

namespace trov::ui
{
// A slot's on/off switch: a round foot pedal with an LED that glows in the pedal's colour
// while the slot is on and holds a pedal. 76 x 96.
class Footswitch : public juce::ToggleButton
{
public:
    Footswitch (ZemblorAudioProcessor& processor, int parameterIndex);
    ~Footswitch() override;

    // Repaints only when the colour or the flag changed.
    void setPedalColour (int argb, bool hasPedal);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    int ledColour;
    bool hasPedal = false;
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Footswitch)
};
} // namespace trov::ui
