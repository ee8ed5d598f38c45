#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace trov::ui
{
// A vertical level meter in dB: it rises at once to what the getter reports and falls
// 1.5 dB per update. Full at 0 dB, empty at minus the range; hot above -0.5 dB.
class Meter : public juce::Component,
              public juce::SettableTooltipClient
{
public:
    Meter (std::function<float()> levelGetter, float rangeDb);
    ~Meter() override;

    static constexpr float silenceDb = -120.0f;
    static constexpr float fallPerUpdateDb = 1.5f;
    static constexpr float hotAboveDb = -0.5f;

    // Reads the getter (the owner's timer calls this); repaints on a visible change.
    void update();

    float getShownLevel() const noexcept { return shownLevel; }
    float getRange() const noexcept { return range; }

    void paint (juce::Graphics& g) override;

private:
    std::function<float()> getLevel;
    float range;
    float shownLevel = silenceDb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};
} // namespace trov::ui
