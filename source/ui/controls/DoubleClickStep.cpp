/*
 * Compares the undo history's step count around a press to learn whether the press recorded a
 * step, and undoes that step when a double-click follows.
 */
#include "DoubleClickStep.h"

#include "../../processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
namespace
{
int recordedSteps (const ZemblorAudioProcessor& processor)
{
    return processor.history != nullptr ? processor.history->recordedStepCount() : 0;
}
} // namespace

void DoubleClickStep::pressStarting (const ZemblorAudioProcessor& processor, const juce::MouseEvent& press)
{
    stepsAtPress = recordedSteps (processor);
    pressTime = press.eventTime;
    pressOpen = true;
    pressRecordedStep = false;
}

void DoubleClickStep::pressEnded (const ZemblorAudioProcessor& processor)
{
    // With no press open, the result of the last one is kept.
    if (! pressOpen)
        return;

    pressOpen = false;
    stepsAfterPress = recordedSteps (processor);
    // 5 steps before and 6 after mean the press recorded one; 5 and 5 leave nothing to take back.
    pressRecordedStep = stepsAfterPress == stepsAtPress + 1;
}

void DoubleClickStep::takeBackFirstPress (ZemblorAudioProcessor& processor, const juce::MouseEvent& doubleClick)
{
    // The second press of a double-click follows the first within the double-click time;
    // an older press is not this double-click's.
    const auto sincePress = doubleClick.mouseDownTime - pressTime;
    const auto belongsToThisDoubleClick = sincePress.inMilliseconds() >= 0
                                       && sincePress.inMilliseconds() < juce::MouseEvent::getDoubleClickTimeout();

    // With 6 steps at the release and 7 now, undo would hit a newer step, so nothing happens.
    if (pressRecordedStep && belongsToThisDoubleClick && recordedSteps (processor) == stepsAfterPress)
        processor.undo();

    pressRecordedStep = false;
}
} // namespace trov::ui
