#include "AssignOverlay.h"

#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
AssignOverlay::AssignOverlay (ZemblorAudioProcessor& p)
    : processor (&p)
{
    doneButton.setTooltip ("Back to the board (Esc)");
    clearAllButton.setTooltip ("Takes away every range of the one being assigned");
    doneButton.onClick = [this] { if (onDone) onDone(); };
    clearAllButton.onClick = [this] { processor->clearSource (source); repaint(); };
    addAndMakeVisible (doneButton);
    addAndMakeVisible (clearAllButton);
    setVisible (false);
}

AssignOverlay::~AssignOverlay() = default;

void AssignOverlay::showFor (int sourceIndex)
{
    source = juce::jlimit (0, 8, sourceIndex);
    setVisible (true);
    toFront (false);
    refreshTargets();
    repaint();
}

void AssignOverlay::close()
{
    setVisible (false);
    targets.clear();
}

void AssignOverlay::refreshTargets()
{
    targets.clear();
    if (collectTargets && isVisible())
        collectTargets (targets);
}

void AssignOverlay::paint (juce::Graphics&) {}

void AssignOverlay::resized()
{
    doneButton.setBounds (getWidth() - 90, 12, 74, 26);
    clearAllButton.setBounds (doneButton.getX() - 84, 12, 76, 26);
}
} // namespace trov::ui
