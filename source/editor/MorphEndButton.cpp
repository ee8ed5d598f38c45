/*
 * Sends each mouse press either to the normal button click or to one of two hooks, and paints a
 * fading flash over the button. mouseDown decides and keeps the choice in specialClick, which
 * mouseDrag and mouseUp read so that the whole press goes one way. The flash strength links
 * timerCallback, which lowers it, with paintButton, which draws it.
 */
#include "MorphEndButton.h"

namespace trov::ui
{
namespace
{
// Limits the value before the cast, so nothing outside 0..1 can wrap round in the byte; 0.75 gives
// 191.
juce::uint8 alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}
} // namespace

MorphEndButton::MorphEndButton (const juce::String& text) : juce::TextButton (text) {}

MorphEndButton::~MorphEndButton() = default;

void MorphEndButton::mouseDown (const juce::MouseEvent& event)
{
    const auto mods = event.mods;
    // Alt wins over ctrl and shift, but the right button wins over alt: alt with the right button
    // is a right-click.
    const bool altClick = mods.isAltDown() && ! mods.isRightButtonDown();
    const bool rightClick = ! altClick && (mods.isRightButtonDown() || mods.isCtrlDown() || mods.isShiftDown());

    if (! altClick && ! rightClick)
    {
        specialClick = false;
        juce::TextButton::mouseDown (event);
        return;
    }

    // Set before the enabled test, so the release of a special press on a disabled button is
    // swallowed too.
    specialClick = true;

    if (! isEnabled())
        return;

    if (altClick && onAltClick)
        onAltClick();
    else if (rightClick && onRightClick)
        onRightClick();
}

void MorphEndButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! specialClick)
        juce::TextButton::mouseDrag (event);
}

void MorphEndButton::mouseUp (const juce::MouseEvent& event)
{
    if (specialClick)
    {
        specialClick = false;
        return;
    }

    juce::TextButton::mouseUp (event);
}

void MorphEndButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::TextButton::paintButton (g, highlighted, down);

    if (flash <= 0.0f)
        return;

    const auto area = juce::Rectangle<float> (1.0f, 1.0f, (float) std::max (getWidth() - 2, 0), (float) std::max (getHeight() - 2, 0));
    g.setColour (juce::Colours::white.withAlpha (alphaByte (flash * 0.75f)));
    g.fillRoundedRectangle (area, 4.0f);

    g.setColour (juce::Colours::black.withAlpha (alphaByte (flash * 0.8f)));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

void MorphEndButton::timerCallback()
{
    // From 1, sixteen ticks leave 0.04 and the seventeenth is held at 0, which stops the timer.
    flash = std::max (flash - 0.06f, 0.0f);
    repaint();

    if (! (flash > 0.0f))
        stopTimer();
}
} // namespace trov::ui
