/*
 * Gives the editor's JUCE widgets their fonts, colours and shapes. The constructor loads the two
 * embedded faces, shares them with the rest of the editor and copies the palette into JUCE's
 * colour ids; the destructor withdraws the shared faces again. The drawing methods take some
 * colours from those ids, so a widget can override them, and others straight from the palette.
 * Sliders and dials share isBipolarRange, which decides whether the fill grows from the middle or
 * from the start.
 */
#include "LookAndFeel.h"

#include "EmbeddedFonts.h"
#include "Palette.h"
#include "ParentEditor.h"
#include "SharedTypefaces.h"

#include <algorithm>
#include <cmath>

namespace trov::ui
{
namespace
{
juce::Typeface::Ptr makeTypeface (EmbeddedFont font)
{
    return juce::Typeface::createSystemTypefaceFor (font.data, font.size);
}

// The frame of buttons and combo boxes: half a pixel in so the 1 px outline is crisp.
juce::Rectangle<float> frameArea (int width, int height)
{
    // A 100 x 24 button gets a frame from 0.5 to 99.5 across and 0.5 to 23.5 down. The max keeps a
    // component of zero size from producing a negative one.
    return { 0.5f, 0.5f, (float) std::max (width - 1, 0), (float) std::max (height - 1, 0) };
}

constexpr float frameCorner = 5.0f;
} // namespace

LookAndFeel::LookAndFeel()
{
    typefaces[0] = makeTypeface (interRegularTtf());
    typefaces[1] = makeTypeface (interBoldTtf());
    installTypefaces (typefaces[0], typefaces[1]);

    // Fonts made before this look existed may have cached the system face.
    juce::Typeface::clearTypefaceCache();

    applyColourScheme();
}

LookAndFeel::~LookAndFeel()
{
    // The shared pointers and JUCE's cache are emptied before the look drops its own references,
    // so later fonts do not pick up faces from a look that is gone.
    installTypefaces (nullptr, nullptr);
    juce::Typeface::clearTypefaceCache();
    typefaces = {};
}

// The ids hold copies of the palette's values, so a palette change reaches widgets that read the
// ids only after this has run again.
void LookAndFeel::applyColourScheme()
{
    using namespace palette;

    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::Slider::rotarySliderFillColourId, accent);
    setColour (juce::Slider::thumbColourId, text);
    setColour (juce::Slider::trackColourId, accent);
    setColour (juce::Slider::backgroundColourId, trackFill);
    setColour (juce::TextButton::buttonColourId, controlFill);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::buttonOnColourId, accent);
    setColour (juce::TextButton::textColourOnId, textOnAccent);
    setColour (juce::ComboBox::backgroundColourId, controlFill);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::arrowColourId, dimText);
    setColour (juce::PopupMenu::backgroundColourId, menuFill);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 89));
    setColour (juce::PopupMenu::highlightedTextColourId, text);
    setColour (juce::PopupMenu::headerTextColourId, dimText);
    setColour (juce::TooltipWindow::backgroundColourId, tooltipFill);
    setColour (juce::TooltipWindow::textColourId, text);
    setColour (juce::TooltipWindow::outlineColourId, outline);
    setColour (juce::Label::textColourId, text);
    setColour (juce::ScrollBar::thumbColourId, dimText.withAlpha ((juce::uint8) 128));
    setColour (juce::ColourSelector::labelTextColourId, text);
    setColour (juce::Slider::textBoxTextColourId, text);
    setColour (juce::Slider::textBoxBackgroundColourId, panelFill);
    setColour (juce::Slider::textBoxOutlineColourId, outline);
    setColour (juce::Slider::textBoxHighlightColourId, accent.withAlpha ((juce::uint8) 102));
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only fonts that use JUCE's default sans-serif name get the embedded faces; a font that names
    // another family goes to the base class. Any style containing "Bold", such as "Bold Italic",
    // takes the bold face, and every other style takes the regular one.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        const auto& face = font.getTypefaceStyle().contains ("Bold") ? typefaces[1] : typefaces[0];

        // If the face could not be created, the base class picks one instead.
        if (face != nullptr)
            return face;
    }

    return juce::LookAndFeel::getTypefaceForFont (font);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20 px button gets 12 px text; from 22.5 px upwards the height stays at 13.5.
    return juce::Font (std::min (0.6f * (float) buttonHeight, 13.5f));
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f);
}

juce::Component* LookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* parent = options.getParentComponent())
        return parent;

    // A menu of a component inside an editor opens inside that editor, scaled with it,
    // rather than as a window of its own.
    if (auto* target = options.getTargetComponent())
        return findParentEditor (target);

    // With neither a parent nor a target component, the menu opens as a desktop window of its own.
    return nullptr;
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto area = frameArea (button.getWidth(), button.getHeight());
    const bool on = button.getToggleState();

    // Looked up through the button so that a colour set on the button wins over the scheme.
    auto base = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    if (! button.isEnabled())
        base = base.withAlpha ((juce::uint8) 102);

    // Hover and press add up, so a button held down under the mouse is brightened twice. The
    // outline of a button that is on is derived from this final colour and follows along.
    if (highlighted)
        base = base.brighter (0.12f);

    if (down)
        base = base.brighter (0.2f);

    g.setColour (base);
    g.fillRoundedRectangle (area, frameCorner);

    g.setColour (on ? base.brighter (0.2f) : palette::outline);
    g.drawRoundedRectangle (area, frameCorner, 1.0f);
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto area = frameArea (width, height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withAlpha ((juce::uint8) (box.isEnabled() ? 255 : 128)));
    g.fillRoundedRectangle (area, frameCorner);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, frameCorner, 1.0f);

    const float w = (float) width;
    const float midY = (float) height * 0.5f;
    juce::Path arrow;
    // The arrow is 8 px wide and 5 px high and keeps 8 px from the right edge, whatever the width
    // of the box.
    arrow.addTriangle (w - 16.0f, midY - 2.0f, w - 8.0f, midY - 2.0f, w - 12.0f, midY + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

// True only for ranges that are symmetric about zero: -12 to 12 qualifies, -60 to 12 and 0 to 1 do
// not. The tolerance absorbs rounding in the range ends. With such a range zero lies at the middle
// of the travel, as long as the slider is not skewed.
bool isBipolarRange (const juce::Slider& slider)
{
    const auto range = slider.getRange();
    return range.getStart() < 0.0 && range.getEnd() > 0.0 && std::abs (range.getStart() + range.getEnd()) < 1.0e-6;
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the plain horizontal style is drawn here; vertical, bar and multi-thumb sliders keep
    // the stock V4 drawing.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const float left = (float) x;
    const float cy = (float) y + (float) height * 0.5f;

    g.setColour (palette::trackFill);
    g.fillRoundedRectangle (left, cy - 2.0f, (float) width, 4.0f, 2.0f);

    const float start = isBipolarRange (slider) ? left + (float) width * 0.5f : left;

    auto fill = slider.findColour (juce::Slider::trackColourId);

    if (! slider.isEnabled())
        fill = fill.withAlpha ((juce::uint8) 76);

    g.setColour (fill);
    // The min and abs let the fill run either way from its start. On a bipolar track 100 px wide
    // starting at 0, a thumb at 30 fills from 30 to 50, and a thumb at 80 fills from 50 to 80.
    g.fillRoundedRectangle (std::min (sliderPos, start), cy - 2.0f, std::abs (sliderPos - start), 4.0f, 2.0f);

    g.setColour (palette::text);
    g.fillEllipse (sliderPos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}

// Leaves 3 px around the area and another 3 px inside the radius, which gives the arc's thick
// stroke room. A 60 x 60 area yields centre 30, 30 and radius 24. A shorter side of 12 px or less
// yields a radius of zero or below, which callers must check before drawing.
DialCircle dialCircleIn (juce::Rectangle<float> area) noexcept
{
    const float w = std::max (area.getWidth() - 6.0f, 0.0f);
    const float h = std::max (area.getHeight() - 6.0f, 0.0f);
    return { area.getX() + 3.0f + w * 0.5f, area.getY() + 3.0f + h * 0.5f, std::min (w, h) * 0.5f - 3.0f };
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    const auto dial = dialCircleIn (juce::Rectangle<int> (x, y, width, height).toFloat());
    const float cx = dial.centreX;
    const float cy = dial.centreY;
    const float r = dial.radius;

    // A board knob carries its own arc colour as a component property.
    const auto& colourProperty = slider.getProperties()["colour"];
    // An opaque ARGB value exceeds a signed 32-bit int, so the property is read as int64 and then
    // narrowed, which keeps all 32 bits.
    auto arcColour = colourProperty.isVoid() ? palette::accent
                                             : juce::Colour ((juce::uint32) (juce::int64) colourProperty);

    // sliderPos is the knob's position as a proportion from 0 to 1, so 0.5 lands midway between
    // the two end angles.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    if (r <= 0.0f)
        return;

    const juce::PathStrokeType stroke (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (palette::trackFill);
    g.strokePath (track, stroke);

    // A bipolar knob grows its arc from the middle angle, so at zero no coloured sweep shows;
    // other knobs grow it from the start angle.
    const float from = isBipolarRange (slider) ? (rotaryStartAngle + rotaryEndAngle) * 0.5f : rotaryStartAngle;

    if (! slider.isEnabled())
        arcColour = arcColour.withSaturation (0.0f).withAlpha ((juce::uint8) 102);

    juce::Path value;
    // The smaller angle goes first, so a value below the middle draws the short arc back to it.
    value.addCentredArc (cx, cy, r, r, 0.0f, std::min (angle, from), std::max (angle, from), true);
    g.setColour (arcColour);
    g.strokePath (value, stroke);

    // A knob too small for a body shows its arcs only.
    const float rb = r - 4.5f;

    if (rb <= 0.0f)
        return;

    const auto body = juce::Rectangle<float> (2.0f * rb, 2.0f * rb).withCentre ({ cx, cy });
    g.setColour (palette::knobFill);
    g.fillEllipse (body);
    g.setColour (palette::outline);
    g.drawEllipse (body, 1.0f);

    // Angles count clockwise from twelve o'clock, as in JUCE's arcs, and y grows downwards; hence
    // sine for x and minus cosine for y. Angle 0 points straight up and a quarter turn points
    // right.
    const auto pointAt = [&] (float distance)
    { return juce::Point<float> (cx + distance * std::sin (angle), cy - distance * std::cos (angle)); };

    g.setColour (slider.isEnabled() ? palette::text : palette::faintText);
    // The pointer runs from a quarter of the body's radius to 2 px inside its rim: with an arc
    // radius of 24 the body radius is 19.5, and the line goes from 4.875 to 17.5.
    g.drawLine (juce::Line<float> (pointAt (0.25f * rb), pointAt (rb - 2.0f)), 2.0f);
}
} // namespace trov::ui
