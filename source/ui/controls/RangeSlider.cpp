/*
 * Turns presses and drags on one track into writes to two frequency parameters, and reads them
 * back for display. mouseDown chooses what is held, opens the gestures for it and calls dragTo,
 * which keeps the ends apart and passes both to setBand. That writes the held ends and calls
 * refresh, which fills the cached positions, texts and marks that paint draws and the next drag
 * step starts from. The grab decides both which ends are written and which gestures are closed, so
 * it must not change while gestures are open.
 */
#include "RangeSlider.h"

#include "BoardParameter.h"
#include "SliderTrack.h"
#include "ValueEntry.h"
#include "../../editor/Palette.h"

#include <cmath>

namespace trov::ui
{
RangeSlider::RangeSlider (ZemblorAudioProcessor& processorToUse, int highPass, int lowPass)
    : processor (&processorToUse),
      highPassIndex (highPass),
      lowPassIndex (lowPass),
      trackColour ((int) palette::accent.getARGB())
{
    setTitle ("HP and LP");
    setSize (120, 30);
    // A press before the owner's first refresh must grab from the real ends, not from -1.
    refresh();
}

RangeSlider::~RangeSlider()
{
    endGestures();
    valueEntry.reset();
}

void RangeSlider::writeEnd (int parameterIndex, float frequency)
{
    auto* parameter = boardParameter (*processor, parameterIndex);

    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // Snapping comes first, so that the comparison below uses the value the parameter would really
    // take; a small move within one step then writes nothing.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (frequency));

    // An unchanged end is not written: the host must not see an edit of a control nobody moved.
    if (normalised != parameter->getValue())
        parameter->setValueNotifyingHost (normalised);
}

void RangeSlider::setBand (float low, float high)
{
    // Each test excludes the opposite handle, so that both none and band write two ends. With one
    // handle held, the other end is left alone: its position went through a logarithm and might
    // not convert back to exactly the same frequency.
    if (grab != highHandle)
        writeEnd (highPassIndex, sliderTrack::lowHandleFrequency (low));

    if (grab != lowHandle)
        writeEnd (lowPassIndex, sliderTrack::highHandleFrequency (high));

    refresh();
}

bool RangeSlider::setFromText (int end, const juce::String& text)
{
    if (text.trim().isEmpty())
        return false;

    const auto isHighPass = end == 0;
    const auto index = isHighPass ? highPassIndex : lowPassIndex;
    const auto otherValue = boardRawValue (*processor, isHighPass ? lowPassIndex : highPassIndex);
    const auto typed = processor->parseParameterText (index, text);

    // Everything that can fail is checked before the write, so a refused text leaves both ends as
    // they were.
    if (! typed.has_value() || ! otherValue.has_value() || boardParameter (*processor, index) == nullptr)
        return false;

    const auto frequency = juce::jlimit (sliderTrack::lowestFrequency, sliderTrack::highestFrequency, *typed);
    const auto other = frequencyToSliderPosition (*otherValue);
    const auto typedPosition = frequencyToSliderPosition (frequency);
    const auto distance = sliderTrack::minimumHandleDistance;

    // The typed end gives way, never the other one. With LP at about 632 Hz (position 0.5), 2 kHz
    // typed for HP (position 0.667) is held at 0.5 minus the minimum distance. If LP is nearer to
    // the left end than that distance, HP stops at 0.
    const auto position = isHighPass ? juce::jmin (juce::jmax (other - distance, 0.0f), typedPosition)
                                     : juce::jmax (juce::jmin (other + distance, 1.0f), typedPosition);

    processor->setParameterValue (index, isHighPass ? sliderTrack::lowHandleFrequency (position)
                                                    : sliderTrack::highHandleFrequency (position));
    refresh();
    return true;
}

void RangeSlider::showValueEntry (int end)
{
    // Brings the texts up to date, since the field opens with one of them.
    refresh();
    const auto bounds = end == 0 ? juce::Rectangle<int> (7, 15, 70, 15) : juce::Rectangle<int> (getWidth() - 77, 15, 70, 15);
    // The callback may run after the slider is gone; the pointer is then null and the text is
    // dropped.
    juce::Component::SafePointer<RangeSlider> self (this);

    trov::ui::showValueEntry (valueEntry, *this, bounds, end == 0 ? highPassText : lowPassText,
                              [self, end] (const juce::String& text)
                              {
                                  if (self != nullptr)
                                      self->setFromText (end, text);
                              });
}

void RangeSlider::setGesture (int parameterIndex, bool starting)
{
    if (auto* parameter = boardParameter (*processor, parameterIndex))
    {
        if (starting)
            parameter->beginChangeGesture();
        else
            parameter->endChangeGesture();
    }
}

void RangeSlider::setGrabbedGestures (bool starting)
{
    if (grab == lowHandle || grab == band)
        setGesture (highPassIndex, starting);

    if (grab == highHandle || grab == band)
        setGesture (lowPassIndex, starting);
}

void RangeSlider::endGestures()
{
    // Must come before grab is cleared, because grab tells which gestures are open. With nothing
    // held it does nothing, so the destructor and mouseDown can call it at any time.
    setGrabbedGestures (false);
    grab = none;
}

float RangeSlider::modulatedPosition (int parameterIndex, int mask) const
{
    auto* parameter = boardParameter (*processor, parameterIndex);

    // Paint draws a mark only for positions from 0 up, so -1 hides it.
    if (mask == 0 || parameter == nullptr)
        return -1.0f;

    const auto& range = parameter->getNormalisableRange();
    const auto normalised = juce::jlimit (0.0f, 1.0f, processor->modulatedNormalisedValue (parameterIndex));
    // The detour through the frequency is needed because the parameter's own range need not follow
    // the track's logarithmic curve.
    return frequencyToSliderPosition (range.snapToLegalValue (range.convertFrom0to1 (normalised)));
}

void RangeSlider::refresh()
{
    const auto lowValue = boardRawValue (*processor, highPassIndex);
    const auto highValue = boardRawValue (*processor, lowPassIndex);
    auto* highPass = boardParameter (*processor, highPassIndex);
    auto* lowPass = boardParameter (*processor, lowPassIndex);

    // A missing parameter keeps its last position, while its text becomes empty and its mask 0.
    const auto newLow = lowValue.has_value() ? frequencyToSliderPosition (*lowValue) : lowPosition;
    const auto newHigh = highValue.has_value() ? frequencyToSliderPosition (*highValue) : highPosition;
    const auto newLowText = highPass != nullptr ? highPass->getCurrentValueAsText() : juce::String();
    const auto newHighText = lowPass != nullptr ? lowPass->getCurrentValueAsText() : juce::String();
    const auto newLowMask = highPass != nullptr ? processor->modulationSourceMask (highPassIndex) : 0;
    const auto newHighMask = lowPass != nullptr ? processor->modulationSourceMask (lowPassIndex) : 0;
    const auto newModulatedLow = modulatedPosition (highPassIndex, newLowMask);
    const auto newModulatedHigh = modulatedPosition (lowPassIndex, newHighMask);

    // New values are stored only together with a repaint. A slow modulation is therefore compared
    // with the mark last drawn, not with the previous reading.
    if (newLow != lowPosition || newHigh != highPosition || newLowText != highPassText || newHighText != lowPassText
        || newLowMask != lowMask || newHighMask != highMask || modulationMovedVisibly (newModulatedLow, modulatedLow)
        || modulationMovedVisibly (newModulatedHigh, modulatedHigh))
    {
        lowPosition = newLow;
        highPosition = newHigh;
        highPassText = newLowText;
        lowPassText = newHighText;
        lowMask = newLowMask;
        highMask = newHighMask;
        modulatedLow = newModulatedLow;
        modulatedHigh = newModulatedHigh;
        repaint();
    }
}

void RangeSlider::setTrackColour (int argb)
{
    if (argb != trackColour)
    {
        trackColour = argb;
        repaint();
    }
}

RangeSlider::Grab RangeSlider::grabAt (int x) const
{
    const auto span = (float) (getWidth() - 2 * sliderTrack::inset);
    const auto low = juce::roundToInt (span * lowPosition);
    const auto high = juce::roundToInt (span * highPosition);
    const auto px = x - sliderTrack::inset;

    // With the handles at 40 and 100 px, a press up to 45 takes the low one, 46 to 94 the band,
    // and 95 or more the high one. Presses beyond the handles count as theirs.
    if (px > low + 5)
        return px < high - 5 ? band : highHandle;

    // Handles so close that the press lies within 5 px of both: the nearer one, HP on a tie.
    if (px > high - 5 && std::abs (px - high) < std::abs (px - low))
        return highHandle;

    return lowHandle;
}

void RangeSlider::dragTo (int x)
{
    const auto t = sliderTrack::unclampedPosition ((float) x, getWidth());
    const auto distance = sliderTrack::minimumHandleDistance;

    switch (grab)
    {
        case lowHandle:
            // If the high handle is nearer to the left end than the minimum distance, this goes
            // below 0, which lowHandleFrequency turns into the lowest frequency. The high handle's
            // case mirrors it past 1.
            setBand (t < 0.0f ? 0.0f : juce::jmin (highPosition - distance, t), highPosition);
            break;

        case highHandle:
            setBand (lowPosition, t < lowPosition + distance ? lowPosition + distance : juce::jmin (t, 1.0f));
            break;

        case band:
        {
            // The place where the low handle would be if the pointer kept its hold on the band.
            // For a band 0.3 wide held 0.1 from its low end, a pointer at 0.9 gives 0.8, limited
            // to 0.7, so the band stops at 0.7..1.0 with its width kept.
            const auto s = t - grabOffset;
            const auto low = s < 0.0f ? 0.0f : juce::jmin (1.0f - bandWidth, s);
            setBand (low, low + bandWidth);
            break;
        }

        default:
            break;
    }
}

void RangeSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // The text row is handled before any grab, so a press there opens no gesture. The left half
    // edits HP, the right half LP.
    if (event.y >= sliderTrack::rangeSliderTrackHeight)
    {
        showValueEntry (event.x < getWidth() / 2 ? 0 : 1);
        return;
    }

    if (DoubleClickStep::isSecondPress (event))
        return;

    // A grab whose release never arrived is closed before it is overwritten, and the refresh lets
    // grabAt measure from the current positions.
    endGestures();
    refresh();
    doubleClickStep.pressStarting (*processor, event);

    grab = grabAt (event.x);
    grabOffset = sliderTrack::unclampedPosition ((float) event.x, getWidth()) - lowPosition;
    bandWidth = highPosition - lowPosition;
    // Needs the new grab, and must come before dragTo makes the first write. That first step moves
    // a handle to the pointer, but leaves a band where it is, as grabOffset cancels out.
    setGrabbedGestures (true);

    dragTo (event.x);
}

void RangeSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (grab != none)
        dragTo (event.x);
}

void RangeSlider::mouseUp (const juce::MouseEvent&)
{
    if (grab == none)
        return;

    endGestures();
    doubleClickStep.pressEnded (*processor);
}

void RangeSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEnabled() || event.y >= sliderTrack::rangeSliderTrackHeight)
        return;

    doubleClickStep.takeBackFirstPress (*processor, event);
    // Leaves grab at none, so setBand below writes both ends. The gestures are then opened one by
    // one, because setGrabbedGestures does nothing without a grab.
    endGestures();

    setGesture (highPassIndex, true);
    setGesture (lowPassIndex, true);
    setBand (0.0f, 1.0f);
    setGesture (highPassIndex, false);
    setGesture (lowPassIndex, false);
}

void RangeSlider::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto enabled = isEnabled();
    const auto span = (float) (width - 2 * sliderTrack::inset);
    const auto inset = (float) sliderTrack::inset;
    const auto xOf = [&] (float position) { return inset + (float) juce::roundToInt (span * position); };
    // Ends not yet read are at -1 and are drawn as fully open: low at the left, high at the right.
    const auto lowX = xOf (juce::jmax (lowPosition, 0.0f));
    const auto highX = xOf (highPosition < 0.0f ? 1.0f : highPosition);

    drawSliderFill (g, inset, (float) (width - sliderTrack::inset), sliderTrack::centreY, trackColour, false);

    if (enabled)
        drawSliderFill (g, juce::jmin (lowX, highX), juce::jmax (lowX, highX), sliderTrack::centreY, trackColour, true);

    drawSliderHandle (g, lowX, sliderTrack::centreY, trackColour, enabled);
    drawSliderHandle (g, highX, sliderTrack::centreY, trackColour, enabled);

    if (modulatedLow >= 0.0f)
        drawSourceMark (g, xOf (modulatedLow), sliderTrack::centreY, lowMask);

    if (modulatedHigh >= 0.0f)
        drawSourceMark (g, xOf (modulatedHigh), sliderTrack::centreY, highMask);

    const auto half = width / 2;
    g.setFont (juce::Font (10.0f));
    g.setColour (enabled ? palette::dimText : palette::faintText);
    g.drawText ("HP", juce::Rectangle<int> (7, 16, 18, 14), juce::Justification::centredLeft, false);
    g.drawText ("LP", juce::Rectangle<int> (width - 23, 16, 16, 14), juce::Justification::centredRight, false);
    g.setColour (enabled ? palette::text.withAlpha (0.75f) : palette::faintText);
    g.drawText (highPassText, juce::Rectangle<int> (26, 16, half - 26, 14), juce::Justification::centredLeft, false);
    g.drawText (lowPassText, juce::Rectangle<int> (half, 16, half - 26, 14), juce::Justification::centredRight, false);
}
} // namespace trov::ui
