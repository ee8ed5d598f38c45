#pragma once

#include "DoubleClickStep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZemblorAudioProcessor;

namespace trov::ui
{
class ValueEntry;

// A slot's high-pass (left handle) and low-pass (right handle) on one logarithmic track
// from 20 Hz to 20 kHz; the band between them is what passes. Either handle or the band
// between them can be dragged, the handles stay a minimum distance apart, a handle at its
// end of the track switches its filter off, and a double-click opens the band fully. A
// press on the texts below opens a field for a typed frequency of the nearer end.
class RangeSlider : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    RangeSlider (ZemblorAudioProcessor& processor, int highPassIndex, int lowPassIndex);
    ~RangeSlider() override;

    // What a press on the track holds.
    enum Grab : int { none = 0, lowHandle = 1, highHandle = 2, band = 3 };

    // Writes the two ends (track positions) to the parameters; only the ends the current
    // grab holds, both when nothing is held, and only those whose value changes.
    void setBand (float low, float high);
    // Sets end 0 (HP) or 1 (LP) from typed text, kept the minimum distance from the other
    // end; false, and nothing changes, for text that names no frequency.
    bool setFromText (int end, const juce::String& text);
    // Opens the typed-value field of end 0 (HP) or 1 (LP) under the track.
    void showValueEntry (int end);
    // Ends the gestures the current grab opened.
    void endGestures();
    // The track position to which the first source moves the parameter, -1 for mask 0.
    float modulatedPosition (int parameterIndex, int mask) const;
    // Reads both ends, their texts and their modulation; repaints on a change.
    void refresh();
    void setTrackColour (int argb);

    int getHighPassIndex() const noexcept { return highPassIndex; }
    int getLowPassIndex() const noexcept { return lowPassIndex; }
    // Track positions (0..1) of the HP and LP handles as last refreshed.
    float getLowPosition() const noexcept { return lowPosition; }
    float getHighPosition() const noexcept { return highPosition; }
    float getModulatedLowPosition() const noexcept { return modulatedLow; }
    float getModulatedHighPosition() const noexcept { return modulatedHigh; }
    Grab getGrab() const noexcept { return (Grab) grab; }
    // The typed-value field while it is open, else null.
    ValueEntry* getValueEntry() const noexcept { return valueEntry.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    ZemblorAudioProcessor* processor;
    int highPassIndex, lowPassIndex;
    juce::String highPassText, lowPassText;
    int trackColour;
    float lowPosition = -1.0f, highPosition = -1.0f;
    float modulatedLow = -1.0f, modulatedHigh = -1.0f;
    int lowMask = 0, highMask = 0;
    int grab = none;
    float grabOffset = 0.0f;
    float bandWidth = 0.0f;
    std::unique_ptr<ValueEntry> valueEntry;
    DoubleClickStep doubleClickStep;

    Grab grabAt (int x) const;
    void dragTo (int x);
    void writeEnd (int parameterIndex, float frequency);
    void setGesture (int parameterIndex, bool starting);
    // Opens or ends the gestures of the filters the grab moves.
    void setGrabbedGestures (bool starting);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSlider)
};
} // namespace trov::ui
