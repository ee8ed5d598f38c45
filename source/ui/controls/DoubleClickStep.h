#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZemblorAudioProcessor;

namespace trov::ui
{
// Keeps a double-click on a control that jumps to the pointer one undo step. JUCE delivers
// press, release, press, release and only then the double-click, so the first press has
// already jumped and recorded that jump when the double-click arrives. The control's
// second press neither jumps nor grabs (isSecondPress), and the double-click takes the
// first press's step back before it applies the default, but only while that step is
// still the latest one: nothing else may be undone in its place.
class DoubleClickStep
{
public:
    static bool isSecondPress (const juce::MouseEvent& event) noexcept { return event.getNumberOfClicks() >= 2; }

    // At a first press, before the control writes anything.
    void pressStarting (const ZemblorAudioProcessor& processor, const juce::MouseEvent& press);
    // Once that press's gesture has closed.
    void pressEnded (const ZemblorAudioProcessor& processor);
    // At the double-click: undoes the first press's step when it recorded one, nothing
    // has been recorded since, and the press belongs to this double-click.
    void takeBackFirstPress (ZemblorAudioProcessor& processor, const juce::MouseEvent& doubleClick);

private:
    int stepsAtPress = 0, stepsAfterPress = 0;
    bool pressOpen = false, pressRecordedStep = false;
    juce::Time pressTime;
};
} // namespace trov::ui
