#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>

namespace trov::ui
{
// The circle a rotary knob's arcs are drawn on, inside the area of its slider: the look
// draws the dial on it, and the knob's own marks and the assign overlay follow it.
struct DialCircle
{
    float centreX, centreY, radius;
};

DialCircle dialCircleIn (juce::Rectangle<float> area) noexcept;

// The look all editors share: the embedded Inter faces for every default font, JUCE's
// colour scheme taken from the palette, and the drawing of buttons, combo boxes,
// horizontal sliders and rotary knobs.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    // Copies the current palette into JUCE's colour ids; again after every palette change.
    void applyColourScheme();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    // [0] Inter Regular, [1] Inter Bold.
    std::array<juce::Typeface::Ptr, 2> typefaces;
};

// A range symmetric around zero (such as -1..1): its sliders and knobs fill from the middle.
bool isBipolarRange (const juce::Slider& slider);
} // namespace trov::ui
