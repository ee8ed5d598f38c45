#pragma once

#include "BoardStatusText.h"
#include "ColourPanel.h"
#include "MorphEndButton.h"
#include "Palette.h"
#include "ui/controls/ChoiceBox.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Meter.h"
#include "ui/controls/MorphStrip.h"
#include "ui/controls/ToggleText.h"
#include "ui/controls/ValueEntry.h"
#include "ui/panels/AssignOverlay.h"
#include "ui/panels/DetailPanel.h"
#include "ui/panels/SlotPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ZemblorAudioProcessor;

// The whole board as one component, always 1278 x 620 in its own coordinates (the editor
// scales it): six slot panels with the meters between them, the board knobs and switches,
// the morph row and the macros, the top bar, the input and output meters, and three
// hidden layers (details page, assign overlay, colour panel). A 33 ms timer polls the
// processor and the palette and brings every control up to date; panels are reordered by
// dragging them along the board.
class ZemblorContent : public juce::Component,
                       public juce::Timer
{
public:
    explicit ZemblorContent (ZemblorAudioProcessor& processor);
    ~ZemblorContent() override;

    static constexpr int designWidth = 1278;
    static constexpr int designHeight = 620;
    static constexpr int slotPitch = 210;

    // The home bounds of slot panel i.
    static juce::Rectangle<int> slotBounds (int index);
    // A meter's level in dB for a linear peak: -120 at 1e-6 or below.
    static float meterLevel (float peak);

    // Brings the top bar, the macros and the morph controls in line with the processor at
    // once (after every action that changes it, and on every tick).
    void refreshFromProcessor();
    // Re-colours the board after a palette change (in this editor or another).
    void applyPalette();

    void showColourPanel();
    void hideColourPanel();

    // Stores the board as end A (0) or B (1) and flashes that end's button.
    void storeMorphEnd (int end);

    // Slot drag reorder: the panels report, the board lifts, slides and drops.
    void beginSlotDrag (trov::ui::SlotPanel& panel, int x);
    void continueSlotDrag (trov::ui::SlotPanel& panel, int x);
    void finishSlotDrag (bool cancelled);
    void layoutSlotPanels (bool animate);

    // The menus and layers of the top bar, the macros, the morph row and the panels.
    void togglePresetsMenu();
    void browsePreset (int step);
    void openSlotDetails (int slot);
    void toggleAssignOverlay (int source);
    void closeAssignOverlay();
    void collectAssignTargets (std::vector<trov::ui::AssignOverlay::Target>& targets);
    juce::PopupMenu buildMacroMenu (int macro);
    juce::PopupMenu buildMorphMenu (int end);
    void beginMacroRename (int macro);
    void showMenuAt (juce::PopupMenu menu, juce::Component& at);

    // The presets menu and the preset files (each failure shown in a dialog).
    enum class FactoryField { use, effect };
    void showPresetsMenu();
    juce::PopupMenu buildPresetsMenu();
    juce::PopupMenu buildFactorySubmenus (FactoryField field);
    void savePresetAs();
    void choosePresetToLoad();
    void finishPresetSave (const juce::File& chosen);
    void finishPresetLoad (const juce::File& chosen);
    // For tests: the file choosers use JUCE's own dialog inside the editor instead of the
    // system's; the program and the plug-in always use the system's.
    bool useOwnFileDialogs = false;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void timerCallback() override;

    std::function<void (juce::Component&)> onOptionsMenu;
    std::function<void()> onTimerTick;

    ZemblorAudioProcessor& processor;
    juce::OwnedArray<trov::ui::SlotPanel> slotPanels;
    juce::OwnedArray<trov::ui::Meter> slotMeters;
    trov::ui::Knob inputKnob, lowKeepKnob, gateKnob, mixKnob, outputKnob;
    trov::ui::ToggleText limiterToggle, dcBlockToggle, bypassToggle;
    trov::ui::DetailPanel detailPanel;
    trov::ui::MorphStrip morphStrip;
    trov::ui::MorphEndButton morphA { "A" }, morphB { "B" };
    juce::TextButton assignButton { "Assign" }, absoluteButton { "Absolute" };
    juce::OwnedArray<trov::ui::Knob> macroKnobs;
    juce::OwnedArray<juce::TextButton> macroAssignButtons;
    trov::ui::AssignOverlay overlay;
    std::unique_ptr<trov::ui::ValueEntry> macroNameEntry;
    trov::ui::MorphStatus shownMorphStatus { -1 }; // no count yet, so the first tick paints it
    bool presetsMenuOpen = false;
    int presetsMenuClosedAt = 0;
    trov::ui::Meter inputMeter, outputMeter;
    trov::ui::ColourPanel colourPanel;
    juce::TextButton optionsButton { "Options" }, undoButton { "Undo" }, redoButton { "Redo" }, presetsButton { "Presets" },
        prevPresetButton { "<" }, nextPresetButton { ">" };
    juce::Label presetLabel;
    trov::ui::ChoiceBox oversamplingBox;
    juce::Label oversamplingLabel;
    std::unique_ptr<juce::FileChooser> presetFileChooser;
    int lastLatency = -1;
    int paletteCountSeen = 0, paletteSaveCountdown = 0;
    int draggedSlot = -1, dropSlot = -1, grabOffset = 0;
    trov::ui::PaletteSnapshot paletteSnapshot;

private:
    void saveOverPreset (const juce::File& file);
    void loadFactoryPresetItem (int row);
    void loadPresetItem (const juce::File& file);
    void showPresetMessage (const juce::String& title, const juce::String& message);
    // finish gets the chosen file (empty when cancelled), and only while the board exists.
    void launchPresetChooser (const juce::String& title, const juce::File& start, int flags,
                              std::function<void (const juce::File&)> finish);
    // The overlay is showing that source.
    bool overlayShows (int source) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZemblorContent)
};
