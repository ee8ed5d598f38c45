#pragma once

#include "DoubleClickStep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZemblorAudioProcessor;

namespace trov::ui
{
class ValueEntry;

// One parameter on a thin horizontal track (a slot's MIX): a press on the track jumps to
// the pointer and drags, a double-click returns to the row's default, and a press on the
// texts below opens a field for a typed value. A mark shows where the first modulation
// source has moved the value. The owner sets the tooltip and calls refresh on its timer.
class LineSlider : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    LineSlider (ZemblorAudioProcessor& processor, int parameterIndex, const juce::String& name);
    ~LineSlider() override;

    // Sets the parameter to the track position of x (clamped to the track).
    void setFromX (int x);
    // Reads the value, its text and its modulation; repaints on a change.
    void refresh();
    void setTrackColour (int argb);

    int getParameterIndex() const noexcept { return parameterIndex; }
    // The parameter's normalised value as last refreshed; -1 before the first refresh.
    float getPosition() const noexcept { return position; }
    // After modulation, -1 when no source acts.
    float getModulatedPosition() const noexcept { return modulatedPosition; }
    // The typed-value field while it is open, else null.
    ValueEntry* getValueEntry() const noexcept { return valueEntry.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    ZemblorAudioProcessor* processor;
    int parameterIndex;
    juce::String name, valueText;
    int trackColour;
    float position = -1.0f, modulatedPosition = -1.0f;
    int sourceMask = 0;
    bool dragging = false;
    std::unique_ptr<ValueEntry> valueEntry;
    DoubleClickStep doubleClickStep;

    void openValueEntry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LineSlider)
};
} // namespace trov::ui
