/*
 * Checks the LookAndFeel class: the typefaces it hands out, the colours it takes from the palette,
 * and what it paints for buttons, sliders and knobs. The drawing tests call one draw method
 * through render(), which paints into a blank image, and compare single pixels with pixelIs().
 * Palette and typefaces are shared by the whole process: a look installs its typefaces while it
 * lives, and copies palette colours when it is built or when applyColourScheme() runs. The order
 * of palette changes and look creation therefore matters in these tests.
 */
#include "EditorTestSupport.h"

#include "editor/Logo.h"
#include "editor/LookAndFeel.h"
#include "editor/SharedLook.h"
#include "editor/SharedTypefaces.h"

namespace
{
using namespace trov::ui;

class LookTest : public editortest::CleanPreferences
{
protected:
    // Renders one drawing call into a transparent image of the given size.
    template <typename Draw>
    static juce::Image render (int width, int height, Draw&& draw)
    {
        // The image starts cleared, so a pixel that the call did not paint reads as transparent
        // black. Several tests rely on that to show where nothing was drawn.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }
};

// Compares channel by channel, alpha included, so a colour of the right hue but the wrong opacity
// does not match. The small default tolerance absorbs rounding from blending.
bool nearlyEqual (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    const auto actual = image.getPixelAt (x, y);

    if (nearlyEqual (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

// Family and weight as one name. JUCE's Linux typefaces read the family and the style
// ("Inter", "Bold"); its Windows ones load fonts from memory through GDI, which gives the
// full name ("Inter Bold") and no style.
juce::String fullName (const juce::Typeface& typeface)
{
    // With an empty style the joined name ends in a space, which trim() removes so that both
    // platforms give the same text.
    return (typeface.getName() + " " + typeface.getStyle()).trim();
}
} // namespace

TEST_F (LookTest, EveryDefaultFontIsInterInItsWeight)
{
    LookAndFeel look;
    ASSERT_NE (look.typefaces[0], nullptr);
    ASSERT_NE (look.typefaces[1], nullptr);
    EXPECT_EQ (fullName (*look.typefaces[0]), "Inter Regular");
    EXPECT_EQ (fullName (*look.typefaces[1]), "Inter Bold");
    // Measures the same text at the same height in both faces. Asking for at least 3 % more width
    // catches a bold slot that really holds the regular face.
    EXPECT_GT (juce::Font (look.typefaces[1]).withHeight (20.0f).getStringWidthFloat ("Wet Mix"),
               juce::Font (look.typefaces[0]).withHeight (20.0f).getStringWidthFloat ("Wet Mix") * 1.03f)
        << "the bold face draws heavier, wider strokes";

    EXPECT_EQ (look.getTypefaceForFont (juce::Font (14.0f)), look.typefaces[0]);
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)), look.typefaces[1]);
    // Italic is ignored and only the weight picks the face, so bold italic gives the plain bold
    // one.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold | juce::Font::italic)), look.typefaces[1]);

    // A font that names its own family keeps it.
    EXPECT_NE (look.getTypefaceForFont (juce::Font ("DejaVu Sans Mono", 14.0f, juce::Font::plain)), look.typefaces[0]);

    // The shared look makes every default font of the process Inter, even when the system
    // face was cached for it before the look existed.
    juce::Font (13.0f).getStringWidthFloat ("cache the face");
    {
        // The shared look is the process default only while this scope object lives, so everything
        // that depends on it is checked inside the braces.
        auto scope = getSharedLookAndFeel();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &scope->look);
        EXPECT_EQ (juce::Font (13.0f).getTypefacePtr(), scope->look.typefaces[0]);
        EXPECT_EQ (juce::Font (13.0f, juce::Font::bold).getTypefacePtr(), scope->look.typefaces[1]);
        EXPECT_EQ (fullName (*juce::Font (13.0f).getTypefacePtr()), "Inter Regular");
    }
    // With the scope gone the default is some other look again. The local look above still exists,
    // but it was never made the default.
    EXPECT_EQ (dynamic_cast<LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (LookTest, TheLogoFontUsesTheInstalledFacesAndFallsBackWithoutThem)
{
    // The fallback can be reached only while no look has installed its faces, so this has to hold
    // before the first block, and that block has to run before a look is built.
    ASSERT_EQ (sharedTypefaces().regular, nullptr);
    {
        const auto fallback = makeLogoFont (12.0f, true);
        EXPECT_EQ (fallback.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_TRUE (fallback.isBold());
        EXPECT_FLOAT_EQ (fallback.getHeight(), 12.0f);
        EXPECT_FLOAT_EQ (fallback.getExtraKerningFactor(), 0.42f);
    }

    {
        LookAndFeel look;
        EXPECT_EQ (sharedTypefaces().regular, look.typefaces[0]);
        EXPECT_EQ (sharedTypefaces().bold, look.typefaces[1]);

        // Height and extra kerning match the fallback's 12 and 0.42, so only the face differs
        // between the two cases.
        const auto bold = makeLogoFont (12.0f, true);
        EXPECT_EQ (bold.getTypefacePtr(), look.typefaces[1]);
        EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);
        EXPECT_FLOAT_EQ (bold.getExtraKerningFactor(), 0.42f);
        EXPECT_EQ (makeLogoFont (10.0f, false).getTypefacePtr(), look.typefaces[0]);
    }

    // The look's destructor empties the shared pair.
    EXPECT_EQ (sharedTypefaces().regular, nullptr);
    EXPECT_EQ (sharedTypefaces().bold, nullptr);
}

TEST_F (LookTest, TheColourSchemeFollowsThePalette)
{
    // Comes before the look is built, because the constructor reads the palette as it is at that
    // moment.
    recomputePalette (juce::Colour (0xfff0f0f0u), juce::Colour (0xffe8e8e8u)); // a light theme
    LookAndFeel look;
    using namespace palette;

    // The pairs copy the colours here, after the recompute, so they hold the light theme's values.
    // The alphas are out of 255: 89 is about 0.35, 102 is 0.4 and 128 is about 0.5.
    const std::pair<int, juce::Colour> scheme[] {
        { juce::ResizableWindow::backgroundColourId, background },
        { juce::Slider::rotarySliderFillColourId, accent },
        { juce::Slider::thumbColourId, text },
        { juce::Slider::trackColourId, accent },
        { juce::Slider::backgroundColourId, trackFill },
        { juce::TextButton::buttonColourId, controlFill },
        { juce::TextButton::textColourOffId, text },
        { juce::TextButton::buttonOnColourId, accent },
        { juce::TextButton::textColourOnId, textOnAccent },
        { juce::ComboBox::backgroundColourId, controlFill },
        { juce::ComboBox::textColourId, text },
        { juce::ComboBox::outlineColourId, outline },
        { juce::ComboBox::arrowColourId, dimText },
        { juce::PopupMenu::backgroundColourId, menuFill },
        { juce::PopupMenu::textColourId, text },
        { juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 89) },
        { juce::PopupMenu::highlightedTextColourId, text },
        { juce::PopupMenu::headerTextColourId, dimText },
        { juce::TooltipWindow::backgroundColourId, tooltipFill },
        { juce::TooltipWindow::textColourId, text },
        { juce::TooltipWindow::outlineColourId, outline },
        { juce::Label::textColourId, text },
        { juce::ScrollBar::thumbColourId, dimText.withAlpha ((juce::uint8) 128) },
        { juce::ColourSelector::labelTextColourId, text },
        { juce::Slider::textBoxTextColourId, text },
        { juce::Slider::textBoxBackgroundColourId, panelFill },
        { juce::Slider::textBoxOutlineColourId, outline },
        { juce::Slider::textBoxHighlightColourId, accent.withAlpha ((juce::uint8) 102) },
    };

    for (const auto& [id, colour] : scheme)
        EXPECT_EQ (look.findColour (id), colour) << std::hex << id;

    // A fixed value, unlike the table: if the recompute had done nothing, both sides of the table
    // would still agree, but this dark text colour would not appear.
    EXPECT_EQ (look.findColour (juce::Label::textColourId).getARGB(), 0xff15181du);

    // After a palette change the owner re-applies the scheme.
    recomputePalette (palette::defaultBackground, palette::defaultPanel);
    // Without this call the look would keep the light theme's colours, since it holds copies and
    // does not follow the palette by itself.
    look.applyColourScheme();
    EXPECT_EQ (look.findColour (juce::Label::textColourId).getARGB(), 0xffe6e9eeu);
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff1d2128u);
}

TEST_F (LookTest, AToggledButtonDrawsItsOnColourWhateverColourItIsPassed)
{
    LookAndFeel look;
    juce::TextButton button ("b");
    button.setLookAndFeel (&look);
    button.setSize (60, 24);

    // Passes red every time, a colour that no check expects, so a method that painted its argument
    // would fail at once.
    const auto draw = [&] (bool highlighted, bool down)
    { return render (60, 24, [&] (juce::Graphics& g) { look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down); }); };

    EXPECT_TRUE (pixelIs (draw (false, false), 30, 12, palette::controlFill));
    // x = 0 is on the button's edge, where the outline blends with its surroundings, hence the
    // wide tolerance of 40.
    EXPECT_TRUE (pixelIs (draw (false, false), 0, 12, palette::outline, 40));

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (draw (false, false), 30, 12, palette::accent));
    EXPECT_TRUE (pixelIs (draw (true, false), 30, 12, palette::accent.brighter (0.12f)));
    // The two states add up: the highlight brightens the accent by 0.12 first, and the press
    // brightens that result by another 0.2.
    EXPECT_TRUE (pixelIs (draw (true, true), 30, 12, palette::accent.brighter (0.12f).brighter (0.2f)));

    // A colour set on the button wins over the scheme.
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3366ccu));
    EXPECT_TRUE (pixelIs (draw (false, false), 30, 12, juce::Colour (0xff3366ccu)));

    button.setEnabled (false);
    // Disabling keeps the colour and lowers only its alpha, to 102 of 255 or 0.4. The image behind
    // is transparent, so the pixel shows that alpha directly.
    EXPECT_TRUE (pixelIs (draw (false, false), 30, 12, juce::Colour (0xff3366ccu).withAlpha ((juce::uint8) 102)));

    // JUCE asserts when a look is destroyed while a component still refers to it, so the button
    // lets go of it first.
    button.setLookAndFeel (nullptr);
}

TEST_F (LookTest, HorizontalSlidersFillFromTheMiddleOnlyForASymmetricRange)
{
    LookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&look);

    // The thumb position is given in pixels and does not come from the slider's value. The middle
    // is therefore x = 100 for every range, and the slider supplies only its range, colours and
    // enabled state.
    const auto draw = [&] (float position)
    {
        return render (200, 20, [&] (juce::Graphics& g)
                       { look.drawLinearSlider (g, 0, 0, 200, 20, position, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider); });
    };

    struct Case
    {
        double minimum, maximum;
        bool bipolar;
    };

    // -1 to 2 crosses zero but is not symmetric, so it counts as unipolar and fills from the left
    // end.
    for (const auto& c : { Case { -1.0, 1.0, true }, Case { -1.0, 2.0, false }, Case { 0.0, 1.0, false }, Case { -5.0, 5.0, true } })
    {
        SCOPED_TRACE (juce::String (c.minimum) + ".." + juce::String (c.maximum));
        slider.setRange (c.minimum, c.maximum);
        EXPECT_EQ (isBipolarRange (slider), c.bipolar);

        const auto image = draw (150.0f);
        EXPECT_TRUE (pixelIs (image, 120, 10, palette::accent));            // between middle and thumb
        EXPECT_TRUE (pixelIs (image, 150, 10, palette::text));              // the thumb
        EXPECT_TRUE (pixelIs (image, 180, 10, palette::trackFill));         // beyond the thumb
        // This pixel tells the two modes apart. With the thumb at 150 a unipolar fill runs from
        // the left end and covers x = 40, while a bipolar one covers only 100 to 150.
        EXPECT_TRUE (pixelIs (image, 40, 10, c.bipolar ? palette::trackFill : palette::accent));
        EXPECT_TRUE (pixelIs (image, 40, 4, juce::Colours::transparentBlack)); // above the 4 px track
    }

    // A thumb left of the middle fills from the thumb to the middle.
    slider.setRange (-1.0, 1.0);
    const auto left = draw (50.0f);
    EXPECT_TRUE (pixelIs (left, 80, 10, palette::accent));
    EXPECT_TRUE (pixelIs (left, 130, 10, palette::trackFill));

    slider.setEnabled (false);
    // A disabled fill is the accent at alpha 76, about 0.3, laid over the track, so the expected
    // colour is the blend of both.
    EXPECT_TRUE (pixelIs (draw (150.0f), 120, 10, palette::trackFill.overlaidWith (palette::accent.withAlpha ((juce::uint8) 76)), 3));

    slider.setLookAndFeel (nullptr);
}

TEST_F (LookTest, KnobsDrawTheirOwnColourTheAccentOrGreyWhenDisabled)
{
    LookAndFeel look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setRange (0.0, 1.0);

    // JUCE measures these angles clockwise from the top. 1.25 pi is the lower left and 2.75 pi the
    // lower right, a sweep of 270 degrees whose middle, 2 pi, points straight up.
    constexpr float start = juce::MathConstants<float>::pi * 1.25f;
    constexpr float end = juce::MathConstants<float>::pi * 2.75f;

    // 66 x 66: centre (33, 33), arc radius 27, body radius 22.5. At position 1 the value arc
    // covers the whole track; the point straight above the centre lies on it.
    const auto draw = [&] (float position)
    { return render (66, 66, [&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, 66, 66, position, start, end, knob); }); };

    EXPECT_TRUE (pixelIs (draw (1.0f), 33, 6, palette::accent, 6));
    EXPECT_TRUE (pixelIs (draw (0.0f), 33, 6, palette::trackFill, 6));
    EXPECT_TRUE (pixelIs (draw (1.0f), 33, 40, palette::knobFill));   // body, below the pointer
    EXPECT_TRUE (pixelIs (draw (0.5f), 33, 20, palette::text, 40));    // pointer straight up

    // A knob's own colour travels as a component property. It is stored as a 64-bit integer
    // because 0xff5fe0b8 does not fit a signed 32-bit one.
    knob.getProperties().set ("colour", (juce::int64) 0xff5fe0b8);
    EXPECT_TRUE (pixelIs (draw (1.0f), 33, 6, juce::Colour (0xff5fe0b8u), 6));

    knob.setEnabled (false);
    // The knob's own colour loses its saturation and drops to alpha 0.4, then lies over the track,
    // so a disabled knob looks grey whatever its colour.
    const auto grey = juce::Colour (0xff5fe0b8u).withSaturation (0.0f).withAlpha ((juce::uint8) 102);
    EXPECT_TRUE (pixelIs (draw (1.0f), 33, 6, palette::trackFill.overlaidWith (grey), 6));
    EXPECT_TRUE (pixelIs (draw (0.5f), 33, 20, palette::faintText, 40));

    // At its middle a unipolar knob's arc passes the left of the track; a bipolar one's
    // starts at the top, so the left stays bare.
    knob.setEnabled (true);
    knob.getProperties().remove ("colour");
    EXPECT_TRUE (pixelIs (draw (0.5f), 6, 33, palette::accent, 6));
    knob.setRange (-1.0, 1.0);
    EXPECT_TRUE (pixelIs (draw (0.5f), 6, 33, palette::trackFill, 6));
    // At 0.75 the bipolar arc runs from the top to 67.5 degrees. The point (52, 14) is 19 px right
    // of and 19 px above the centre, so at 45 degrees and a radius of about 27 it lies on that
    // arc.
    EXPECT_TRUE (pixelIs (draw (0.75f), 52, 14, palette::accent, 6));

    // Too small for a body: arcs only, nothing drawn outside.
    for (const int size : { 0, 4, 14 })
    {
        // Drawn at (1, 1) in an image 2 px larger, which leaves a free border of 1 px. Pixel (0,
        // 0) belongs to that border and must stay exactly transparent, hence the tolerance of 0.
        const auto tiny = render (size + 2, size + 2, [&] (juce::Graphics& g)
                                  { look.drawRotarySlider (g, 1, 1, size, size, 0.3f, start, end, knob); });
        EXPECT_TRUE (pixelIs (tiny, 0, 0, juce::Colours::transparentBlack, 0)) << size;
    }

    knob.setLookAndFeel (nullptr);
}
