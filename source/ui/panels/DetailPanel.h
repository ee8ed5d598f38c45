#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ZemblorAudioProcessor;

namespace trov
{
struct PedalInfo;
}

namespace trov::ui
{
class Knob;
class LineSlider;
class RangeSlider;
class ReductionBar;

// The details page of one slot: a centred page over the board with the pedal's name,
// category and description, its Drive, Character, Level and extra knobs, the HP/LP band,
// the MIX slider and, for pedals that report gain reduction, a reduction bar. The board's
// timer calls refresh; the page rebuilds itself when the slot's model changes.
class DetailPanel : public juce::Component
{
public:
    explicit DetailPanel (ZemblorAudioProcessor& processor);
    ~DetailPanel() override;

    // Shows the page for a slot (clamped to 0..5), rebuilt from the processor.
    void openForSlot (int slotIndex);
    // Follows the processor; nothing while hidden. Closes the page when the slot is empty.
    void refresh();
    // Hides the page and deletes its controls.
    void close();

    // The page inside the panel: at most 660 x 292, centred.
    juce::Rectangle<int> pageBounds() const;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    ZemblorAudioProcessor* processor = nullptr;
    int slot = -1;
    // The model the page was built for; -2 forces a rebuild.
    int shownType = -2;
    juce::OwnedArray<Knob> knobs;
    // The slot control (2, 3, 4, 8..11) of each knob, in the same order.
    std::vector<int> knobControls;
    std::unique_ptr<RangeSlider> band;
    std::unique_ptr<LineSlider> mix;
    std::unique_ptr<ReductionBar> reductionBar;
    juce::TextButton closeButton { "Close" };
    juce::String title, info;
    juce::uint32 pageColour;

private:
    void rebuild (const trov::PedalInfo& entry);
    void deleteControls();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPanel)
};
} // namespace trov::ui
