#include "Meter.h"

#include "../../editor/Palette.h"

#include <cmath>

namespace trov::ui
{
namespace
{
constexpr float repaintThresholdDb = 0.05f;
} // namespace

Meter::Meter (std::function<float()> levelGetter, float rangeDb)
    : getLevel (std::move (levelGetter)),
      // A range that is no positive number would divide by zero or by nothing.
      range (std::isfinite (rangeDb) && rangeDb > 0.0f ? rangeDb : 1.0f)
{
}

Meter::~Meter() = default;

void Meter::update()
{
    auto level = getLevel ? getLevel() : silenceDb;

    // A level that is no number would pin the meter for good: shown - 1.5 stays infinite.
    if (! std::isfinite (level))
        level = silenceDb;

    const auto next = juce::jmax (shownLevel - fallPerUpdateDb, level);

    if (std::abs (next - shownLevel) > repaintThresholdDb)
    {
        shownLevel = next;
        repaint();
    }
}

void Meter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    constexpr float corner = 2.0f;

    g.setColour (palette::trackFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    const auto filled = juce::jlimit (0.0f, 1.0f, (shownLevel + range) / range);
    const auto top = (1.0f - filled) * h;
    g.setColour (shownLevel > hotAboveDb ? palette::meterHot : palette::green);
    g.fillRoundedRectangle (0.0f, top, w, juce::jmax (h - top, 0.0f), corner);
}
} // namespace trov::ui
