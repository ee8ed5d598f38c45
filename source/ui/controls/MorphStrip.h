#pragma once

#include "DoubleClickStep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZemblorAudioProcessor;

namespace trov::ui
{
// The strip between the morph's A and B buttons: shows "Morph" and sets it from a press
// or a drag; a double-click returns to A. Its outline takes the Morph colour while the
// morph is absolute. The owner calls update on its timer.
class MorphStrip : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    explicit MorphStrip (ZemblorAudioProcessor& processor);
    ~MorphStrip() override;

    // A right click on the strip (the board's morph menu). Without it a right press acts
    // as a left one.
    std::function<void()> onRightClick;

    // Sets Morph from x and lets absolute mode's targets follow at once.
    void setFromX (int x);
    // Repaints when Morph or the absolute mode changed since the last paint.
    void update();

    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    ZemblorAudioProcessor* processor;
    float shownValue = -1.0f;
    bool dragging = false;
    bool shownAbsolute = false;
    DoubleClickStep doubleClickStep;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphStrip)
};
} // namespace trov::ui
