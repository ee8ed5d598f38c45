/*
 * Maps the x of a press or drag to a parameter's normalised 0..1 value and draws that value as a
 * glowing fill with a white line at its end. A press opens a change gesture, each drag step writes
 * through setFromX, and the release closes the gesture. Painting uses only shownValue and
 * shownAbsolute, which update copies from the processor, so a change made elsewhere appears at the
 * next update.
 */
#include "MorphStrip.h"

#include "BoardControlTooltip.h"
#include "BoardParameter.h"
#include "../../editor/Palette.h"

namespace trov::ui
{
namespace
{
juce::RangedAudioParameter* morphParameter (ZemblorAudioProcessor& processor)
{
    return boardParameter (processor, ParamIndex::morph);
}
} // namespace

MorphStrip::MorphStrip (ZemblorAudioProcessor& processorToUse) : processor (&processorToUse)
{
    setTitle ("Morph");
    setTooltip (boardControlTooltip (ParamIndex::morph) + ".  Double-click: back to A");
}

MorphStrip::~MorphStrip()
{
    // A strip destroyed in mid-drag gets no mouseUp, so the gesture that mouseDown opened is
    // closed here; the host would otherwise go on treating the parameter as held.
    if (dragging)
        if (auto* parameter = morphParameter (*processor))
            parameter->endChangeGesture();

    onRightClick = nullptr;
}

void MorphStrip::setFromX (int x)
{
    if (auto* parameter = morphParameter (*processor))
    {
        // The 6 px margins match those in paint. At width 112 the travel is 100 px, so x = 31
        // gives 0.25 and x = 3 is limited to 0. The jmax keeps a strip of 12 px or less from
        // dividing by zero.
        const auto value = juce::jlimit (0.0f, 1.0f, (float) (x - 6) / (float) juce::jmax (getWidth() - 12, 1));
        parameter->setValueNotifyingHost (value);
        processor->followAbsoluteMorph();
    }

    update();
}

void MorphStrip::update()
{
    auto* parameter = morphParameter (*processor);
    // Without a parameter the last value stays. The initial -1 lies outside 0..1, so the first
    // value read causes a repaint.
    const auto value = parameter != nullptr ? parameter->getValue() : shownValue;
    const auto absolute = processor->absoluteMorph.load();

    if (value != shownValue || absolute != shownAbsolute)
    {
        shownValue = value;
        shownAbsolute = absolute;
        repaint();
    }
}

void MorphStrip::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    auto* parameter = morphParameter (*processor);

    if (parameter == nullptr || DoubleClickStep::isSecondPress (event))
        return;

    // Comes before setFromX, while the parameter still holds its value from before the press.
    doubleClickStep.pressStarting (*processor, event);
    dragging = true;
    parameter->beginChangeGesture();
    setFromX (event.x);
}

void MorphStrip::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging)
        setFromX (event.x);
}

void MorphStrip::mouseUp (const juce::MouseEvent&)
{
    // A press that was refused or went to the hook opened no gesture, so there is none to end.
    if (! dragging)
        return;

    dragging = false;

    if (auto* parameter = morphParameter (*processor))
        parameter->endChangeGesture();

    doubleClickStep.pressEnded (*processor);
}

void MorphStrip::mouseDoubleClick (const juce::MouseEvent& event)
{
    // A right double-click belongs to the hook, which already had both presses.
    if (! isEnabled() || (event.mods.isRightButtonDown() && onRightClick))
        return;

    doubleClickStep.takeBackFirstPress (*processor, event);
    processor->setMorph (0.0f);
    update();
}

void MorphStrip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto x = 6.0f + (w - 12.0f) * juce::jlimit (0.0f, 1.0f, shownValue);
    const auto body = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    constexpr float corner = 5.0f;
    const auto morphColour = sourceColours (0);

    g.setColour (palette::knobFill);
    g.fillRoundedRectangle (body, corner);

    {
        // Keeps the glow inside the rounded body; the clip ends with this block, before the line
        // and outline are drawn.
        juce::Graphics::ScopedSaveState clip (g);
        juce::Path bodyShape;
        bodyShape.addRoundedRectangle (body, corner);
        g.reduceClipRegion (bodyShape);

        g.setGradientFill (juce::ColourGradient (morphColour.withAlpha (0.02f), 0.5f, 0.0f,
                                                 morphColour.withAlpha (0.22f), x, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, x - 0.5f, h - 1.0f));
        g.setColour (morphColour.withAlpha (0.14f));
        g.fillRect (juce::Rectangle<float> (x - 9.0f, 0.5f, 18.0f, h - 1.0f));
        g.setColour (morphColour.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (x - 4.0f, 0.5f, 8.0f, h - 1.0f));
    }

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (x - 1.75f, 2.5f, 3.5f, h - 5.0f, 1.75f);

    g.setColour (shownAbsolute ? morphColour.withAlpha (0.55f) : palette::outline);
    g.drawRoundedRectangle (body, corner, 1.0f);
}
} // namespace trov::ui
