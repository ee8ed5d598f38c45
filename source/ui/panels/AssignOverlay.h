#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

class ZemblorAudioProcessor;

namespace trov::ui
{
// The assign mode of one modulation source (0 the morph, n macro n): dims the board,
// names the source in a header with Done and Clear all, draws the source's range on every
// assignable control and turns drags on those controls into depths, one undo step each.
//
// A press, its drag and its release are one history transaction. The transaction stays
// open for the double-click time after the release, so that a double-click (which JUCE
// delivers as two clicks, then mouseDoubleClick) is one step: whatever the first click set
// and the removal of the range, undone together.
class AssignOverlay : public juce::Component,
                      private juce::Timer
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
    // A drag's transaction is open (during the drag and for a double-click time after it).
    bool holdsTransaction() const { return transactionOpen; }

    // "Morph" or "Macro n" (with its name), "|", the help text and the count of ranges.
    juce::String headerText() const;
    // Where a range label of that text goes: centred on x below topY, kept 4 px inside.
    juce::Rectangle<float> rangeLabelBox (const juce::String& text, float centreX, float topY) const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // How long a released drag keeps its step open for a second click: the double-click
    // time (JUCE decides a double-click on the events' own times; a loaded test machine
    // may take longer than that between two events it sends at once).
    int holdMilliseconds = juce::MouseEvent::getDoubleClickTimeout();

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
    // A target's place in overlay coordinates.
    struct Geometry
    {
        juce::Rectangle<int> hitArea;
        // Knobs: the dial.
        juce::Point<float> centre;
        float radius = 0.0f, startAngle = 0.0f, endAngle = 0.0f;
        // Tracks: the ends and the height of the track.
        float trackStart = 0.0f, trackEnd = 0.0f, trackY = 0.0f;
    };

    std::optional<Geometry> targetGeometry (const Target& target) const;
    const Target* targetAt (juce::Point<int> point);
    const Target* findTarget (int param) const;

    float baseValue (int param) const;
    float trackPosition (const Target& target, float value) const;
    juce::String valueText (int param, float normalised) const;

    void beginDrag (int param, juce::Point<int> mouse);
    void dragTo (juce::Point<int> mouse);
    // Ends the drag and closes its transaction.
    void endDrag();
    // Ends the drag but keeps its transaction for a possible second click.
    void releaseDrag();
    void closeTransaction();
    void timerCallback() override;

    void drawRangeLabel (juce::Graphics& g, const juce::String& text, float centreX, float topY, juce::Colour colour) const;

    int dragParam = -1;
    int hoverParam = -1;
    Target dragTarget;
    juce::Point<int> dragStart;
    float dragStartDepth = 0.0f;

    bool transactionOpen = false;
    // The target whose released drag still holds the transaction, -1 when none.
    int heldParam = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssignOverlay)
};
} // namespace trov::ui
