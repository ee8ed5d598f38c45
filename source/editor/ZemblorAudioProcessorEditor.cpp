#include "ZemblorAudioProcessorEditor.h"

#include "CustomMessageDialog.h"
#include "Palette.h"
#include "ParentEditor.h"
#include "presets/Preferences.h"
#include "processor/ZemblorAudioProcessor.h"

ZemblorAudioProcessorEditor::ZemblorAudioProcessorEditor (ZemblorAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      lookScope (getSharedLookAndFeel()),
      content (p),
      board (p)
{
    if (&getLookAndFeel() != &lookScope->look)
        setLookAndFeel (&lookScope->look);

    content.onTimerTick = [this] { updateTooltipWindow(); };
    updateTooltipWindow();
    setWantsKeyboardFocus (true);
    content.onOptionsMenu = [this] (juce::Component& at) { showOptionsMenu (at); };

    addAndMakeVisible (content);
    setResizable (true, true);
    applyEditorScale();
}

ZemblorAudioProcessorEditor::~ZemblorAudioProcessorEditor()
{
    detachMenuBarKeys();
    juce::PopupMenu::dismissAllActiveMenus();
    trov::ui::hideOpenLabelEditors (*this);

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused == this || isParentOf (focused))
        juce::Component::unfocusAllComponents();

    tooltipWindow.reset();

    // Dialogs still open belong to the editor; last first, so the ones on top go first.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<CustomMessageDialog*> (getChildComponent (i)))
            delete dialog;

    // Does nothing when no look was set; the children hear of the change.
    setLookAndFeel (nullptr);
}

void ZemblorAudioProcessorEditor::applyEditorScale()
{
    // Read before any resizing call, since resized() overwrites board.uiScale.
    const float scale = juce::jlimit (minimumScale, maximumScale, board.uiScale);

    setResizeLimits (766, 372, 2044, 992);

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio ((double) designWidth / (double) designHeight);

    // Set directly, not through the constrainer: 60 % asks for 767 x 372, 160 % for 2045 x 992.
    setSize (juce::roundToInt (scale * (float) designWidth), juce::roundToInt (scale * (float) designHeight));
}

void ZemblorAudioProcessorEditor::updateTooltipWindow()
{
    const bool enabled = tooltipsEnabled.load();

    if (enabled && tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);
    else if (! enabled && tooltipWindow != nullptr)
        tooltipWindow.reset();
}

void ZemblorAudioProcessorEditor::detachMenuBarKeys()
{
    // Null once the target has been deleted, and after an earlier detach, so repeated calls are
    // harmless.
    if (auto* target = menuBarKeysTarget.getComponent())
        target->removeKeyListener (&menuBarKeys);

    menuBarKeysTarget = nullptr;
}

void ZemblorAudioProcessorEditor::parentHierarchyChanged()
{
    detachMenuBarKeys();
}

void ZemblorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (trov::ui::palette::background);
}

void ZemblorAudioProcessorEditor::resized()
{
    // The width alone sets the scale; the aspect ratio keeps the height in step.
    board.uiScale = (float) getWidth() / (float) designWidth;
    content.setTransform (juce::AffineTransform::scale (board.uiScale));
    content.setBounds (0, 0, designWidth, designHeight);

    // Dialogs cover the whole editor in its own pixels, unscaled.
    for (auto* child : getChildren())
        if (auto* dialog = dynamic_cast<CustomMessageDialog*> (child))
            dialog->setBounds (getLocalBounds());
}

bool ZemblorAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown();
    const bool ctrl = mods.isCtrlDown() || mods.isCommandDown();
    const bool alt = mods.isAltDown();

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! shift && ! ctrl && ! alt)
        return closeTopLayer();

    // The key code is lower-cased so that 'Z' and 'z' both match; the press counts as handled even
    // if no step was possible.
    if (ctrl && ! alt && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == 'z')
    {
        stepHistory (shift);
        return true;
    }

    return false;
}

bool ZemblorAudioProcessorEditor::closeTopLayer()
{
    if (content.draggedSlot >= 0)
        content.finishSlotDrag (true);
    else if (content.colourPanel.isVisible())
        content.hideColourPanel();
    else if (content.detailPanel.isVisible())
        content.detailPanel.close();
    else if (content.overlay.isVisible())
        content.closeAssignOverlay();
    else
        return false;

    return true;
}

void ZemblorAudioProcessorEditor::stepHistory (bool redo)
{
    // The history refuses while a parameter gesture or a transaction is open; the board
    // follows either way.
    if (redo)
        board.redo();
    else
        board.undo();

    content.refreshFromProcessor();
}
