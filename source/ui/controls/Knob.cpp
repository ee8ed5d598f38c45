/*
 * Wraps a rotary slider with a title, a value line and a modulation mark for one parameter. The
 * attachment carries drags to the parameter and parameter changes back to the dial, while refresh
 * caches the value text, source mask and modulated position that the paint methods draw from.
 * Presses on the dial go to the slider, so mouseDown sees those on the area around it. The
 * destructor works in a fixed order, because both the knob and the attachment can close an open
 * gesture.
 */
#include "Knob.h"

#include "BoardControlTooltip.h"
#include "BoardParameter.h"
#include "editor/LookAndFeel.h"
#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

#include <bit>
#include <cmath>

namespace trov::ui
{
Knob::Knob (ZemblorAudioProcessor& p, int index, const juce::String& titleText)
    : processor (&p), parameterIndex (index), title (titleText)
{
    const auto& row = paramSpecAt (index);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setPopupMenuEnabled (false);
    slider.setTitle (row.name);
    setTooltipText (boardControlTooltip (index));
    slider.getProperties().set ("colour", (int) palette::accent.getARGB());

    // paramSpecAt clamps the index: only a knob of a parameter the processor has attaches
    // (an index outside the table would otherwise drive the last row's parameter).
    if (boardParameter (p, index) != nullptr && p.parameters.getParameter (row.id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (p.parameters, row.id, slider);

    // Set after the attachment, which puts a double-click value of its own on the slider.
    slider.setDoubleClickReturnValue (true, row.defaultValue, juce::ModifierKeys::altModifier);
    // The flag tells the destructor whether a gesture is still open.
    slider.onDragStart = [this] { dragging = true; };
    slider.onDragEnd = [this] { dragging = false; };

    addAndMakeVisible (slider);
    setSize (60, 84);
}

Knob::~Knob()
{
    // The attachment opened the parameter's gesture at the drag's start; end it here, once.
    if (auto* parameter = boardParameter (*processor, parameterIndex); dragging && parameter != nullptr)
        parameter->endChangeGesture();

    // The slider is a member and outlives this body, so its late drag end must not call back into
    // a knob that is being destroyed.
    slider.onDragEnd = nullptr;
    valueEntry.reset();
    // Before the dial goes: a slider destroyed mid-drag reports the drag's end, which a
    // live attachment would turn into a second end of the gesture.
    attachment.reset();
}

Knob::DialGeometry Knob::dialGeometry() const
{
    // The slider has no text box, so JUCE gives the look its whole area.
    const auto circle = dialCircleIn (slider.getBounds().toFloat());
    const auto rotary = slider.getRotaryParameters();
    return { circle.centreX, circle.centreY, circle.radius, rotary.startAngleRadians, rotary.endAngleRadians };
}

void Knob::setTooltipText (const juce::String& text)
{
    slider.setTooltip (text + ".  Double-click: back to where it starts. Click the value under it to type one");
}

void Knob::setKnobColour (int argb)
{
    auto& properties = slider.getProperties();

    if (! properties.contains ("colour") || (int) properties["colour"] != argb)
    {
        properties.set ("colour", argb);
        slider.repaint();
    }
}

void Knob::setLabel (const juce::String& text)
{
    if (title != text)
    {
        title = text;
        repaint();
    }
}

void Knob::setDefaultValue (float value)
{
    slider.setDoubleClickReturnValue (true, value, juce::ModifierKeys::altModifier);
}

void Knob::refresh()
{
    auto* parameter = boardParameter (*processor, parameterIndex);

    if (parameter == nullptr)
        return;

    const auto text = parameter->getCurrentValueAsText();
    const int mask = processor->modulationSourceMask (parameterIndex);
    // -1 stands for "no source". It lies below the normalised range, so a value modulated down to
    // 0 still counts as modulated and gets its mark.
    const float modulated = mask != 0 ? processor->modulatedNormalisedValue (parameterIndex) : -1.0f;

    // The mask is compared as well as the position, because a change of source changes the mark's
    // colour even where the mark stays put.
    if (text != valueText || mask != sourceMask || modulationMovedVisibly (modulated, modulatedValue))
    {
        valueText = text;
        sourceMask = mask;
        modulatedValue = modulated;
        repaint();
    }
}

void Knob::mouseDown (const juce::MouseEvent& event)
{
    // Tested before isEnabled, so a disabled knob still answers a right click.
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    if (! isEnabled())
        return;

    // At a height of 84, the value line starts at y = 70; the field opened over it is 2 px taller
    // and starts at 68.
    if (event.y >= getHeight() - lineHeight)
    {
        // The typed text may come back after the knob is gone, and the safe pointer is null by
        // then.
        juce::Component::SafePointer<Knob> safeThis (this);
        showValueEntry (valueEntry, *this, { 0, getHeight() - 16, getWidth(), 16 }, valueText,
                        [safeThis] (const juce::String& typed)
                        {
                            if (safeThis != nullptr)
                                safeThis->processor->setParameterFromText (safeThis->parameterIndex, typed);
                        });
        return;
    }

    if (event.y < lineHeight && onTitleClick)
        onTitleClick();
}

void Knob::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    g.setFont (juce::Font (11.5f));

    g.setColour (enabled ? palette::dimText : palette::faintText);
    g.drawFittedText (title, { -4, 0, getWidth() + 8, lineHeight }, juce::Justification::centred, 1, 0.8f);

    g.setColour (enabled ? palette::text.withAlpha (0.85f) : palette::faintText);
    g.drawFittedText (valueText, { -6, getHeight() - lineHeight, getWidth() + 12, lineHeight },
                      juce::Justification::centred, 1, 0.75f);
}

// The mark lies on top of the dial. The dial is a child and is painted after paint, so a mark
// drawn there would be covered.
void Knob::paintOverChildren (juce::Graphics& g)
{
    auto* parameter = boardParameter (*processor, parameterIndex);

    if (sourceMask == 0 || modulatedValue < 0.0f || parameter == nullptr)
        return;

    // The lowest set bit is the first source: a mask of 6 (binary 110) gives source 1. The mask
    // cannot be 0 here, for which the count would be 32 and no source index.
    const auto colour = sourceColours (std::countr_zero ((unsigned int) sourceMask));
    const auto dial = dialGeometry();
    const float travel = dial.endAngle - dial.startAngle;
    const float value = juce::jlimit (0.0f, 1.0f, parameter->getValue());
    // Both angles are measured along the dial's travel: over 5 radians, a value of 0.4 and a
    // modulated value of 0.6 lie 2 and 3 radians past the start.
    const float a = dial.startAngle + travel * value;
    const float m = dial.startAngle + travel * juce::jlimit (0.0f, 1.0f, modulatedValue);

    // For a smaller shift the dot alone marks the place. Modulation can pull either way, so the
    // arc runs from the smaller angle to the larger.
    if (std::abs (m - a) > 0.01f)
    {
        juce::Path arc;
        arc.addCentredArc (dial.centreX, dial.centreY, dial.radius, dial.radius, 0.0f, std::min (a, m), std::max (a, m), true);
        g.setColour (colour.withAlpha (0.9f));
        g.strokePath (arc, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Angles run clockwise from 12 o'clock while y grows downwards, hence the sine for x and the
    // subtracted cosine for y: angle 0 puts the dot straight above the centre.
    const float dotX = dial.centreX + std::sin (m) * dial.radius;
    const float dotY = dial.centreY - std::cos (m) * dial.radius;
    const auto dot = juce::Rectangle<float> (5.2f, 5.2f).withCentre ({ dotX, dotY });
    g.setColour (colour);
    g.fillEllipse (dot);
    g.setColour (palette::knobFill);
    g.drawEllipse (dot, 0.8f);
}

void Knob::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 60 x 84 this is min (56, 60) + 4 = 60, which fills the width. A knob 50 wide gets d = 54
    // and x = -2, so the dial hangs 2 px over each side. Taking the floor keeps odd negative
    // differences rounding to the left: -1.5 becomes -2.
    const int d = std::min (std::max (h - 2 * lineHeight, 0), w) + 4;
    slider.setBounds ((int) std::floor ((w - d) / 2.0), lineHeight, d, std::max (h - 2 * lineHeight, 0));
}
} // namespace trov::ui
