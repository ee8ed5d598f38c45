#pragma once

#include "PopupSlider.h"
#include "ValueEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class ZemblorAudioProcessor;

namespace trov::ui
{
// A titled rotary control for one parameter: the dial, its value text underneath (click it
// to type a value), and a dot with an arc where the first modulation source has moved it.
class Knob : public juce::Component
{
public:
    // 60 x 84; the title line is the top 14 px, the value line the bottom 14 px.
    Knob (ZemblorAudioProcessor& processor, int parameterIndex, const juce::String& title);
    ~Knob() override;

    // The dial's circle and travel in knob coordinates (angles in radians, clockwise from
    // 12 o'clock), as drawn by the look; the assign overlay draws ranges on it.
    struct DialGeometry
    {
        float centreX, centreY, radius, startAngle, endAngle;
    };

    DialGeometry dialGeometry() const;

    // Each setter repaints only when something changed: the owners call them every tick.
    void setTooltipText (const juce::String& text);
    void setKnobColour (int argb);
    void setLabel (const juce::String& text);
    // The value (in real units) a double-click or an alt-click returns to.
    void setDefaultValue (float value);

    // Follows the parameter's value text and its modulation; repaints on a change.
    void refresh();

    int getParameterIndex() const noexcept { return parameterIndex; }
    const juce::String& getLabel() const noexcept { return title; }
    ValueEntry* getValueEntry() const noexcept { return valueEntry.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    static constexpr int lineHeight = 14;

    // A click on the title line.
    std::function<void()> onTitleClick;

private:
    ZemblorAudioProcessor* processor;
    int parameterIndex;
    juce::String title;
    juce::String valueText;

public:
    // A right click on the knob outside its dial (the dial has its own hook).
    std::function<void()> onRightClick;

private:
    int sourceMask = 0;
    float modulatedValue = -1.0f;
    bool dragging = false;

public:
    // The dial; its bounds are the knob's hit area for the assign overlay.
    PopupSlider slider;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<ValueEntry> valueEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace trov::ui
