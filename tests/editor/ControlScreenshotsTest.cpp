#include "BoardTestHarness.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/Meter.h"
#include "ui/controls/MorphStrip.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/ReductionBar.h"

namespace
{
using namespace boardtest;
namespace ParamIndex = trov::ParamIndex;
namespace palette = trov::ui::palette;

// A sheet on the panel colour onto which components are painted one state at a time (they
// read one processor, so each state is set, painted, and the next set), written at twice
// the board's size so a person can see the details.
class Sheet
{
public:
    Sheet (int width, int height) : image (juce::Image::RGB, width * zoom, height * zoom, true), g (image)
    {
        g.fillAll (palette::panelFill);
        g.addTransform (juce::AffineTransform::scale ((float) zoom));
    }

    void paint (juce::Component& component, int x, int y)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        component.paintEntireComponent (g, false);
    }

    // The colour at a point of the sheet in board pixels (the middle of its zoomed square).
    juce::Colour at (float x, float y) const
    {
        return image.getPixelAt (juce::roundToInt (x * zoom) + zoom / 2, juce::roundToInt (y * zoom) + zoom / 2);
    }

    void write (const juce::String& name) const { editortest::writeScreenshotFile (image, name); }

    static constexpr int zoom = 2;

private:
    juce::Image image;
    juce::Graphics g;
};

class ControlScreenshotsTest : public BoardWindowTest
{
};
} // namespace

TEST_F (ControlScreenshotsTest, SlidersLineRange)
{
    auto& processor = window->processor;
    trov::ui::LineSlider mix (processor, ParamIndex::slotMix, "MIX");
    trov::ui::RangeSlider band (processor, ParamIndex::slotHp, ParamIndex::slotLp);
    window->place (band, { 28, 234, 172, 30 });
    window->place (mix, { 28, 268, 172, 28 });

    processor.setParameterValue (ParamIndex::slotMix, 0.6f);
    processor.setParameterValue (ParamIndex::slotHp, 120.0f);
    processor.setParameterValue (ParamIndex::slotLp, 6000.0f);

    // Rows: enabled, disabled, and with the marks of Macro 3 (MIX), Macro 2 (HP) and the morph (LP).
    Sheet sheet (196, 3 * 70);
    const auto paintRow = [&] (int row)
    {
        mix.refresh();
        band.refresh();
        sheet.paint (band, 12, row * 70 + 4);
        sheet.paint (mix, 12, row * 70 + 38);
    };

    paintRow (0);
    mix.setEnabled (false);
    band.setEnabled (false);
    paintRow (1);
    mix.setEnabled (true);
    band.setEnabled (true);

    processor.setDepth (3, ParamIndex::slotMix, -0.4f);
    processor.setParameterValue (ParamIndex::macro1 + 2, 1.0f);
    processor.setDepth (2, ParamIndex::slotHp, 0.2f);
    processor.setParameterValue (ParamIndex::macro1 + 1, 1.0f);
    processor.setDepth (0, ParamIndex::slotLp, -0.15f);
    processor.setParameterValue (ParamIndex::morph, 1.0f);
    paintRow (2);
    sheet.write ("sliders-line-range");

    // The MIX handle at 60 % of its track, white tinted with the accent; faint when disabled.
    const auto handleX = 12.0f + 7.0f + 158.0f * 0.6f;
    EXPECT_TRUE (closeColour (sheet.at (handleX, 38 + 8), juce::Colours::white.interpolatedWith (palette::accent, 0.25f), 12));
    EXPECT_TRUE (closeColour (sheet.at (handleX, 70 + 38 + 8), palette::faintText, 12));
    // Macro 3's mark on MIX at 20 %.
    EXPECT_TRUE (closeColour (sheet.at (12.0f + 7.0f + 158.0f * 0.2f, 140 + 38 + 3), trov::ui::sourceColours (3), 12));
}

TEST_F (ControlScreenshotsTest, MorphStrip)
{
    auto& processor = window->processor;
    trov::ui::MorphStrip strip (processor);
    window->place (strip, { 62, 452, 290, 38 });

    // Rows: relative at 0, 0.5 and 1, then absolute at the same places.
    Sheet sheet (310, 6 * 46);
    int row = 0;

    for (const bool absolute : { false, true })
    {
        processor.setAbsoluteMorph (absolute);

        for (const auto value : { 0.0f, 0.5f, 1.0f })
        {
            processor.setMorph (value);
            strip.update();
            sheet.paint (strip, 10, row++ * 46 + 4);
        }
    }

    sheet.write ("morph-strip");

    // The handle at half way on the second row; the outline in the Morph colour when absolute.
    EXPECT_TRUE (closeColour (sheet.at (10 + 145, 46 + 4 + 19), juce::Colours::white));
    EXPECT_TRUE (closeColour (sheet.at (10 + 200, 4 + 0.25f), palette::outline, 12));
    EXPECT_FALSE (closeColour (sheet.at (10 + 200, 3 * 46 + 4 + 0.25f), palette::outline, 12));
}

TEST_F (ControlScreenshotsTest, Meters)
{
    Sheet sheet (300, 100);

    int column = 0;

    for (const auto level : { -60.0f, -10.0f, 0.0f })
    {
        trov::ui::Meter meter ([level] { return level; }, 48.0f);
        window->place (meter, { 110, 536, 8, 56 });
        meter.update();
        sheet.paint (meter, 12 + 20 * column++, 12);
    }

    int row = 0;

    for (const auto reduction : { 0.0f, 3.2f, 30.0f })
    {
        trov::ui::ReductionBar bar ([reduction] { return reduction; }, true);
        window->place (bar, { 400, 300, 220, 20 });
        bar.update();
        sheet.paint (bar, 76, 10 + 24 * row++);
    }

    trov::ui::ReductionBar slotBar ([] { return 9.0f; }, false);
    window->place (slotBar, { 67, 126, 112, 4 });
    slotBar.update();
    sheet.paint (slotBar, 76, 88);
    sheet.write ("meters");

    // Empty at -60, the top green at -10 (f = 38/48), full and hot at 0.
    EXPECT_TRUE (closeColour (sheet.at (12 + 4, 12 + 30), palette::trackFill));
    EXPECT_TRUE (closeColour (sheet.at (32 + 4, 12 + 56 * (1.0f - 38.0f / 48.0f) + 3), palette::green));
    EXPECT_TRUE (closeColour (sheet.at (52 + 4, 12 + 3), palette::meterHot));
}
