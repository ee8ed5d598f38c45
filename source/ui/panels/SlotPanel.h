#pragma once

#include "ui/controls/Footswitch.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/ReductionBar.h"
#include "ui/controls/ValueEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZemblorAudioProcessor;

namespace trov::ui
{
// One slot of the board: the pedal's name (a button for the pedal menu, and a handle to
// drag the pedal along the board), previous and next pedal, the pedal preset with its
// arrows and menu, Drive, Character and Level, the HP/LP band, MIX, a reduction strip for
// pedals that report one, the details button and the footswitch. The panel's slot never
// changes: moved pedals arrive as parameter values and show on the next refresh. It only
// detects drags; lifting and dropping are the board's.
class SlotPanel : public juce::Component
{
    // Declared before the children, which are built on them.
    ZemblorAudioProcessor* processor = nullptr;
    int slot = 0;

public:
    // The pedal name; a drag on it moves the panel, a click opens the pedal menu.
    class NameButton : public juce::TextButton
    {
    public:
        explicit NameButton (SlotPanel& owner);
        ~NameButton() override;

        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        SlotPanel& panel;
    };

    SlotPanel (ZemblorAudioProcessor& processor, int slot);
    ~SlotPanel() override;

    static constexpr int panelWidth = 196;
    static constexpr int panelHeight = 354;

    // x is the mouse position in the parent's coordinates.
    std::function<void (SlotPanel&, int)> onDragStart;
    std::function<void (SlotPanel&, int)> onDrag;
    std::function<void (SlotPanel&)> onDragEnd;
    // Title and text of a failed pedal preset operation.
    std::function<void (const juce::String&, const juce::String&)> onMessage;
    std::function<void (int)> onDetails;

    int getSlot() const noexcept { return slot; }

    // Brings the panel in line with the processor (the board's tick).
    void refresh();
    // Takes the pedal colours from the palette again, leaving an open name field alone.
    void reapplyPedalColours();
    // Set by the board while this panel is being dragged.
    void setLifted (bool shouldBeLifted);
    bool isLifted() const noexcept { return lifted; }
    bool isDragging() const noexcept { return dragging; }

    // The menus as they would open now, for showing and for reading.
    juce::PopupMenu buildPedalMenu();
    juce::PopupMenu buildPresetMenu();
    void showPedalMenu();
    void showPresetMenu();
    void stepPreset (int direction);
    void showPresetNameEntry (bool rename);

    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    NameButton nameButton { *this };
    Knob driveKnob, characterKnob, levelKnob;
    RangeSlider bandSlider;
    LineSlider mixSlider;
    ReductionBar reductionBar;
    juce::TextButton detailsButton { "..." };
    juce::TextButton previousPedalButton { "<" }, nextPedalButton { ">" };
    juce::TextButton previousPedalPresetButton { "<" }, nextPedalPresetButton { ">" };
    juce::TextButton pedalPresetButton;
    std::unique_ptr<ValueEntry> nameEntry;
    Footswitch footswitch;

private:
    // What a menu item or the name field acts on: the model and the user preset file the
    // slot held when it opened. The action does nothing once the slot holds anything else.
    struct PresetTarget
    {
        int type = 0;
        juce::String file;
        juce::String name;
    };

    PresetTarget currentPresetTarget() const;
    bool stillHolds (const PresetTarget& target) const;
    void applyPedalInfo();
    bool handleDrag (const juce::MouseEvent& event);
    void endDrag();
    void showMenu (juce::PopupMenu menu);
    void commitPresetName (bool rename, const PresetTarget& target, const juce::String& text);
    void reportPresetFailure (const juce::String& title, const juce::String& message);

    juce::String shownPresetName;
    int shownType = -1;
    bool shownOn = true;
    juce::Colour pedalColour;
    bool dragging = false;
    bool lifted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotPanel)
};

// The panel a menu action's pointer still points at, or null once it is gone.
SlotPanel* asSlotPanel (const juce::Component::SafePointer<juce::Component>& pointer);
} // namespace trov::ui
