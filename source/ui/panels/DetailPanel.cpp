#include "DetailPanel.h"

#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
DetailPanel::DetailPanel (ZemblorAudioProcessor& p)
    : processor (&p)
{
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
    setVisible (false);
}

DetailPanel::~DetailPanel() = default;

void DetailPanel::openForSlot (int slotIndex)
{
    slot = juce::jlimit (0, 5, slotIndex);
    shownType = -2;
    setVisible (true);
    toFront (false);
    refresh();
}

void DetailPanel::refresh() {}

void DetailPanel::close()
{
    setVisible (false);
}

juce::Rectangle<int> DetailPanel::pageBounds() const
{
    const int pw = juce::jmin (getWidth() - 20, 660);
    const int ph = juce::jmin (getHeight() - 20, 292);
    return { (getWidth() - pw) / 2, (getHeight() - ph) / 2, pw, ph };
}

void DetailPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! pageBounds().contains (event.getPosition()))
        close();
}

void DetailPanel::paint (juce::Graphics&) {}

void DetailPanel::resized()
{
    const auto page = pageBounds();
    closeButton.setBounds (page.getRight() - 78, page.getY() + 14, 62, 24);
}
} // namespace trov::ui
