#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class ZemblorAudioProcessor;

namespace trov::ui
{
// The assign mode of one modulation source (0 the morph, n macro n): dims the board,
// names the source in a header with Done and Clear all, draws the source's range on every
// assignable control and turns drags on those controls into depths, one undo step each.
class AssignOverlay : public juce::Component
{
public:
    enum TargetKind { knob = 0, line = 1, low = 2, high = 3 };

    // One assignable control: the parameter and the component that shows it (a target
    // whose component is gone is dead).
    struct Target
    {
        int param = -1;
        juce::Component::SafePointer<juce::Component> component;
        int kind = knob;
    };

    explicit AssignOverlay (ZemblorAudioProcessor& processor);
    ~AssignOverlay() override;

    // Shows the overlay for a source (clamped to 0..8), ending an open drag.
    void showFor (int sourceIndex);
    // Ends an open drag, hides and forgets the targets.
    void close();
    // Collects the targets again (only drops dead ones while a drag is open).
    void refreshTargets();

    bool isDragging() const { return dragParam >= 0; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void (std::vector<Target>&)> collectTargets;
    std::function<juce::Component*()> highlightedComponent;
    std::function<void()> onDone;
    bool dimBoard = true;
    ZemblorAudioProcessor* processor = nullptr;
    int source = 0;
    std::vector<Target> targets;
    juce::TextButton doneButton { "Done" };
    juce::TextButton clearAllButton { "Clear all" };

private:
    int dragParam = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssignOverlay)
};
} // namespace trov::ui
