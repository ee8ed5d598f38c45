/*
 * Draws a round foot switch with an LED above it and ties its toggle state to one parameter. The
 * attachment carries clicks to the parameter and parameter changes back to the button. The LED's
 * colour and the pedal flag are not parameters: the owner supplies them through setPedalColour.
 */
#include "Footswitch.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
Footswitch::Footswitch (ZemblorAudioProcessor& processor, int parameterIndex)
    : ledColour ((int) palette::ledRed.getARGB()),
      attachment (processor.parameters, paramSpecAt (parameterIndex).id, *this)
{
    setTitle (paramSpecAt (parameterIndex).name);
    setClickingTogglesState (true);
    setSize (76, 96);
}

Footswitch::~Footswitch() = default;

void Footswitch::setPedalColour (int argb, bool pedal)
{
    if (argb != ledColour || pedal != hasPedal)
    {
        ledColour = argb;
        hasPedal = pedal;
        repaint();
    }
}

void Footswitch::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float cx = w / 2.0f;
    const bool on = getToggleState();
    const auto led = juce::Colour ((juce::uint32) ledColour);
    const juce::Rectangle<float> ledBounds (cx - 5.0f, 4.0f, 10.0f, 10.0f);

    // The halo goes down first, then the LED is filled over its middle after the branch, in
    // whichever colour the branch left set.
    if (on && hasPedal)
    {
        g.setColour (led.withAlpha (0.25f));
        g.fillEllipse (cx - 9.0f, 0.0f, 18.0f, 18.0f);
        g.setColour (led.brighter (0.3f));
    }
    else
    {
        g.setColour (palette::trackFill);
    }

    g.fillEllipse (ledBounds);
    g.setColour (palette::outline);
    g.drawEllipse (ledBounds, 1.0f);

    // The top 22 px are kept for the LED. At 76 x 96 that leaves 74 px of height, so r = 74 / 2 -
    // 2 = 35 and the centre lies at y = 59.
    const float r = std::min (h - 22.0f, w) / 2.0f - 2.0f;
    const float cy = (h - 22.0f) / 2.0f + 22.0f;
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre ({ cx, cy });
    g.setColour (palette::trackFill);
    g.fillEllipse (body);
    g.setColour (palette::outline.brighter (0.2f));
    g.drawEllipse (body, 1.5f);

    // A pressed cap loses 2 px of radius, 26 instead of 28 at the default size, so it looks pushed
    // in.
    const float v = down ? r - 9.0f : r - 7.0f;

    // A very small switch has no room for a cap and shows just the body.
    if (v <= 0.0f)
        return;

    auto cap = palette::dimText.interpolatedWith (palette::knobFill, on ? 0.35f : 0.6f);

    if (highlighted)
        cap = cap.brighter (0.15f);

    if (! isEnabled())
        cap = cap.withAlpha (0.4f);

    const auto capBounds = juce::Rectangle<float> (2.0f * v, 2.0f * v).withCentre ({ cx, cy });
    g.setGradientFill (juce::ColourGradient (cap.brighter (0.25f), cx, cy - v, cap.darker (0.25f), cx, cy + v, false));
    g.fillEllipse (capBounds);
    g.setColour (palette::background.withAlpha (0.6f));
    g.drawEllipse (capBounds, 1.0f);
}
} // namespace trov::ui
