/*
 * Polls a getter for a reduction in dB, smooths its fall and draws it as a bar anchored at the
 * right edge. Timing comes from the caller: each update moves shownReduction by one step at most
 * downwards, and paint and the value text use only that field.
 */
#include "ReductionBar.h"

#include "../../editor/Palette.h"

#include <cmath>

namespace trov::ui
{
namespace
{
constexpr float repaintThresholdDb = 0.01f;
constexpr int labelWidth = 64;
constexpr int valueBoxWidth = 62;
constexpr float barHeight = 6.0f;
} // namespace

ReductionBar::ReductionBar (std::function<float()> reductionGetter, bool withLabel)
    : getReduction (std::move (reductionGetter)), showLabel (withLabel)
{
    // Presses reach the panel beneath (its drags start anywhere on it).
    setInterceptsMouseClicks (false, false);
}

ReductionBar::~ReductionBar() = default;

void ReductionBar::update()
{
    auto reduction = getReduction ? getReduction() : 0.0f;

    // Infinity would otherwise be limited to 99 dB and shown as a real reading.
    if (! std::isfinite (reduction))
        reduction = 0.0f;

    reduction = juce::jlimit (0.0f, largestShownDb, reduction);
    // From 6 dB with 2 dB reported, the next updates show 5.1, 4.2 and so on down to 2; a report
    // of 10 dB shows at once.
    const auto next = juce::jmax (shownReduction - fallPerUpdateDb, reduction);

    if (std::abs (next - shownReduction) > repaintThresholdDb)
    {
        shownReduction = next;
        repaint();
    }
}

juce::String ReductionBar::reductionText (float reductionDb)
{
    // Such values would round to "-0.0 dB".
    if (reductionDb < 0.05f)
        return "0.0 dB";

    return "-" + juce::String (reductionDb, 1) + " dB";
}

void ReductionBar::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto bar = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h);

    if (showLabel)
    {
        const auto label = juce::jmin (w, labelWidth);
        // The label takes its width first, then the value, and the bar gets the rest: 74 px at a
        // width of 200, none at 126 or less.
        const auto valueBox = juce::jmin (w - label, valueBoxWidth);

        g.setFont (juce::Font (11.0f));
        g.setColour (palette::dimText);
        g.drawText ("Reduction", juce::Rectangle<int> (0, 0, label, h), juce::Justification::centredLeft, false);
        g.setColour (palette::text.withAlpha (0.85f));
        g.drawText (reductionText (shownReduction), juce::Rectangle<int> (w - valueBox, 0, valueBox, h),
                    juce::Justification::centredRight, false);

        bar = { (float) label, ((float) h - barHeight) / 2.0f, (float) (w - label - valueBox), barHeight };
    }

    const auto corner = bar.getHeight() / 2.0f;
    g.setColour (palette::headerFill.withAlpha (0.8f));
    g.fillRoundedRectangle (bar, corner);

    const auto share = juce::jlimit (0.0f, 1.0f, shownReduction / fullScaleDb);
    const auto filledWidth = bar.getWidth() * share;

    if (filledWidth > 0.5f)
    {
        g.setColour (juce::Colour (0xffffa63d).interpolatedWith (juce::Colour (0xffff4d4d), share));
        // Moving only the left edge makes the bar grow leftwards: at 12 dB a 74 px bar is filled
        // over its right 37 px.
        g.fillRoundedRectangle (bar.withLeft (bar.getRight() - filledWidth), corner);
    }
}
} // namespace trov::ui
