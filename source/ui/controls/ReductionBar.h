#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace trov::ui
{
// A horizontal gain-reduction bar that grows from the right, full at 24 dB; optionally
// with the label "Reduction" and the value in dB. It rises at once and falls 0.9 dB per
// update. Clicks pass through it to whatever lies beneath.
class ReductionBar : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    ReductionBar (std::function<float()> reductionGetter, bool showLabel);
    ~ReductionBar() override;

    static constexpr float fullScaleDb = 24.0f;
    static constexpr float largestShownDb = 99.0f;
    static constexpr float fallPerUpdateDb = 0.9f;

    // Reads the getter (positive dB; the owner's timer calls this); repaints on a change.
    void update();

    float getShownReduction() const noexcept { return shownReduction; }
    // The value box's text for a reduction: "0.0 dB" below 0.05 dB, else "-3.2 dB" and so on.
    static juce::String reductionText (float reductionDb);

    void paint (juce::Graphics& g) override;

private:
    std::function<float()> getReduction;
    bool showLabel;
    float shownReduction = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReductionBar)
};
} // namespace trov::ui
