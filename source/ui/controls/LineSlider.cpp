/*
 * Shows and edits one parameter on a horizontal track. It uses no slider attachment, so it opens
 * and closes the parameter's change gesture itself: a press begins it, drags write inside it and
 * the release ends it. Painting uses the fields cached by refresh, so a change made elsewhere
 * shows up at the next refresh. DoubleClickStep is told when the first press starts and ends,
 * which lets a double-click take that press's jump back.
 */
#include "LineSlider.h"

#include "BoardParameter.h"
#include "SliderTrack.h"
#include "ValueEntry.h"
#include "../../editor/Palette.h"

#include <cmath>

namespace trov::ui
{
LineSlider::LineSlider (ZemblorAudioProcessor& processorToUse, int index, const juce::String& nameToShow)
    : processor (&processorToUse),
      parameterIndex (index),
      name (nameToShow),
      trackColour ((int) palette::accent.getARGB())
{
    setTitle (paramSpecAt (index).name);
    setSize (120, 28);
}

LineSlider::~LineSlider()
{
    // A slider removed in the middle of a drag gets no mouseUp, so the open gesture has to be
    // closed here.
    if (dragging)
        if (auto* parameter = boardParameter (*processor, parameterIndex))
            parameter->endChangeGesture();

    valueEntry.reset();
}

void LineSlider::setFromX (int x)
{
    if (auto* parameter = boardParameter (*processor, parameterIndex))
        parameter->setValueNotifyingHost (sliderTrack::xToPosition ((float) x, getWidth()));

    // Reads the value back instead of keeping the one worked out from x, since the parameter may
    // snap it to a step.
    refresh();
}

void LineSlider::refresh()
{
    auto* parameter = boardParameter (*processor, parameterIndex);

    if (parameter == nullptr)
        return;

    const auto newPosition = parameter->getValue();
    const auto newText = parameter->getCurrentValueAsText();
    const auto newMask = processor->modulationSourceMask (parameterIndex);
    const auto newModulated = newMask != 0 ? processor->modulatedNormalisedValue (parameterIndex) : -1.0f;

    // The position starts at -1, which no parameter reports, so the first refresh that finds the
    // parameter repaints.
    if (newPosition != position || newText != valueText || newMask != sourceMask
        || modulationMovedVisibly (newModulated, modulatedPosition))
    {
        position = newPosition;
        valueText = newText;
        sourceMask = newMask;
        modulatedPosition = newModulated;
        repaint();
    }
}

void LineSlider::setTrackColour (int argb)
{
    if (argb != trackColour)
    {
        trackColour = argb;
        repaint();
    }
}

void LineSlider::openValueEntry()
{
    // Brings valueText up to date first, because the field opens with it.
    refresh();
    juce::Component::SafePointer<LineSlider> self (this);
    // The field is 68 px wide and centred: on a slider 120 wide it covers x = 26 to 94.
    trov::ui::showValueEntry (valueEntry, *this, { getWidth() / 2 - 34, 13, 68, 15 }, valueText,
                              [self] (const juce::String& text)
                              {
                                  if (self == nullptr)
                                      return;

                                  self->processor->setParameterFromText (self->parameterIndex, text);
                                  self->refresh();
                              });
}

void LineSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    if (event.y >= sliderTrack::lineSliderTrackHeight)
    {
        openValueEntry();
        return;
    }

    // The dragging flag stays false on this path, so the drag and release that follow the second
    // press do nothing either.
    if (DoubleClickStep::isSecondPress (event))
        return;

    auto* parameter = boardParameter (*processor, parameterIndex);

    if (parameter == nullptr)
        return;

    // The order matters: the steps are counted before anything is written, and the gesture is open
    // before the first jump, so the jump belongs to it.
    doubleClickStep.pressStarting (*processor, event);
    dragging = true;
    parameter->beginChangeGesture();
    setFromX (event.x);
}

void LineSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging)
        setFromX (event.x);
}

void LineSlider::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;

    if (auto* parameter = boardParameter (*processor, parameterIndex))
        parameter->endChangeGesture();

    // Counted after the gesture's end; any earlier, the step recorded for this press could be
    // missed.
    doubleClickStep.pressEnded (*processor);
}

void LineSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEnabled() || event.y >= sliderTrack::lineSliderTrackHeight || boardParameter (*processor, parameterIndex) == nullptr)
        return;

    // The undo comes before the default is written. The other way round, the new step would change
    // the count, and the first press's jump would stay in the history.
    doubleClickStep.takeBackFirstPress (*processor, event);
    processor->setParameterValue (parameterIndex, paramSpecAt (parameterIndex).defaultValue);
    refresh();
}

void LineSlider::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto enabled = isEnabled();
    // Before the first refresh the position is -1, and the clamp puts the handle at the left end.
    const auto valueX = sliderTrack::positionToX (juce::jlimit (0.0f, 1.0f, position), width);
    const auto inset = (float) sliderTrack::inset;

    // The full-width track goes down first and the part up to the value is drawn over it; a
    // disabled slider shows only the first.
    drawSliderFill (g, inset, (float) (width - sliderTrack::inset), sliderTrack::centreY, trackColour, false);

    if (enabled)
        drawSliderFill (g, inset, valueX, sliderTrack::centreY, trackColour, true);

    drawSliderHandle (g, valueX, sliderTrack::centreY, trackColour, enabled);

    // Negative means no source, so a value modulated to 0 is still marked. Only the upper end
    // needs a limit after this test.
    if (modulatedPosition >= 0.0f)
        drawSourceMark (g, sliderTrack::positionToX (juce::jmin (modulatedPosition, 1.0f), width), sliderTrack::centreY, sourceMask);

    g.setFont (juce::Font (10.0f));
    g.setColour (enabled ? palette::dimText : palette::faintText);
    g.drawText (name, juce::Rectangle<int> (7, 14, 60, 14), juce::Justification::centredLeft, false);
    g.setColour (enabled ? palette::text.withAlpha (0.75f) : palette::faintText);
    g.drawText (valueText, juce::Rectangle<int> (width - 87, 14, 80, 14), juce::Justification::centredRight, false);
}
} // namespace trov::ui
