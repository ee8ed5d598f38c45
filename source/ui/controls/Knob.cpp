#include "Knob.h"

#include "BoardControlTooltip.h"
#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

#include <cmath>

namespace trov::ui
{
namespace
{
int lowestSetBit (int mask)
{
    for (int bit = 0; bit < 31; ++bit)
        if ((mask & (1 << bit)) != 0)
            return bit;

    return 0;
}

bool isParameterIndex (int index) { return index >= 0 && index < paramCount; }
} // namespace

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

    if (p.parameters.getParameter (row.id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (p.parameters, row.id, slider);

    slider.setDoubleClickReturnValue (true, row.defaultValue, juce::ModifierKeys::altModifier);
    slider.onDragStart = [this] { dragging = true; };
    slider.onDragEnd = [this] { dragging = false; };

    addAndMakeVisible (slider);
    setSize (60, 84);
}

Knob::~Knob()
{
    // The attachment opened the parameter's gesture at the drag's start; end it here, once.
    if (dragging && isParameterIndex (parameterIndex))
        processor->paramObjects[(size_t) parameterIndex]->endChangeGesture();

    dragging = false;
    slider.onDragEnd = nullptr;
    valueEntry.reset();
    // Before the dial goes: a slider destroyed mid-drag reports the drag's end, which a
    // live attachment would turn into a second end of the gesture.
    attachment.reset();
}

Knob::DialGeometry Knob::dialGeometry() const
{
    const auto bounds = slider.getBounds().toFloat();
    const float d = std::max (bounds.getWidth() - 6.0f, 0.0f);
    const float e = std::max (bounds.getHeight() - 6.0f, 0.0f);
    const auto rotary = slider.getRotaryParameters();

    return { bounds.getX() + 3.0f + d * 0.5f,
             bounds.getY() + 3.0f + e * 0.5f,
             std::min (d, e) * 0.5f - 3.0f,
             rotary.startAngleRadians,
             rotary.endAngleRadians };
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
    if (! isParameterIndex (parameterIndex))
        return;

    const auto text = processor->paramObjects[(size_t) parameterIndex]->getCurrentValueAsText();
    const int mask = processor->modulationSourceMask (parameterIndex);
    const float modulated = mask != 0 ? processor->modulatedNormalisedValue (parameterIndex) : -1.0f;

    if (text != valueText || mask != sourceMask || std::abs (modulated - modulatedValue) > 0.0005f)
    {
        valueText = text;
        sourceMask = mask;
        modulatedValue = modulated;
        repaint();
    }
}

void Knob::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    if (! isEnabled())
        return;

    if (event.y >= getHeight() - lineHeight)
    {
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

void Knob::paintOverChildren (juce::Graphics& g)
{
    if (sourceMask == 0 || modulatedValue < 0.0f || ! isParameterIndex (parameterIndex))
        return;

    const auto colour = sourceColours (lowestSetBit (sourceMask));
    const auto dial = dialGeometry();
    const float travel = dial.endAngle - dial.startAngle;
    const float value = juce::jlimit (0.0f, 1.0f, processor->paramObjects[(size_t) parameterIndex]->getValue());
    const float a = dial.startAngle + travel * value;
    const float m = dial.startAngle + travel * juce::jlimit (0.0f, 1.0f, modulatedValue);

    if (std::abs (m - a) > 0.01f)
    {
        juce::Path arc;
        arc.addCentredArc (dial.centreX, dial.centreY, dial.radius, dial.radius, 0.0f, std::min (a, m), std::max (a, m), true);
        g.setColour (colour.withAlpha (0.9f));
        g.strokePath (arc, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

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
    const int d = std::min (std::max (h - 2 * lineHeight, 0), w) + 4;
    slider.setBounds ((int) std::floor ((w - d) / 2.0), lineHeight, d, std::max (h - 2 * lineHeight, 0));
}
} // namespace trov::ui
