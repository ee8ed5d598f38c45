/*
 * Shows one slot's pedal as a page over a dimmed background, with controls built to suit the pedal
 * type. openForSlot selects the slot and calls refresh, which looks up the type, rebuilds the
 * controls when it has changed and then updates them; a slot without a known pedal closes the
 * panel. The controls live only while the page is open, since close deletes them, so code that
 * uses them has to cope with their absence. resized places them and paint draws around the
 * positions it set.
 */
#include "DetailPanel.h"

#include "catalogue/PedalInfo.h"
#include "editor/Palette.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/ReductionBar.h"

namespace trov::ui
{
namespace
{
constexpr const char* levelTooltipText =
    "Level: the slot's output, into the next slot. Use it to hit the next pedal harder or softer";
constexpr const char* bandTooltipText =
    "HP: a high-pass on this pedal's output, 12 dB per octave, up to 2 kHz. Takes the mud or the boom out of what the pedal adds. All the way down it is off";
constexpr const char* mixTooltipText =
    "MIX: this pedal against what came into its slot. 100 % is the pedal alone, 0 % is as if it were off. Reverbs, delays and resonators put out the effect alone, so this is how much of it you hear (choosing one sets it for you)";

// The pitch is measured from left edge to left edge, so neighbouring knobs are 24 px apart;
// groupGap is added once, before the fourth knob.
constexpr int knobWidth = 60, knobHeight = 84, knobPitch = 84, groupGap = 26;
} // namespace

DetailPanel::DetailPanel (ZemblorAudioProcessor& p)
    : processor (&p),
      pageColour (palette::accent.getARGB())
{
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
    setVisible (false);
}

DetailPanel::~DetailPanel() = default;

void DetailPanel::openForSlot (int slotIndex)
{
    slot = juce::jlimit (0, 5, slotIndex);
    // Forces a rebuild even when the new slot holds the same type as the last one, because the
    // controls are bound to the parameters of one slot. It also brings back controls that close
    // has deleted.
    shownType = -2;
    setVisible (true);
    toFront (false);
    refresh();
}

void DetailPanel::refresh()
{
    // A closed panel has no controls, so there is nothing to update; openForSlot makes the panel
    // visible before it calls this.
    if (! isVisible())
        return;

    const int type = processor->slotTypeOf (slot);
    const auto* entry = findPedalInfo (type);

    if (entry == nullptr)
    {
        close();
        return;
    }

    if (type != shownType)
    {
        shownType = type;
        rebuild (*entry);
    }

    for (auto* knob : knobs)
        knob->refresh();

    if (band != nullptr)
        band->refresh();

    if (mix != nullptr)
        mix->refresh();

    if (reductionBar != nullptr)
        reductionBar->update();
}

void DetailPanel::close()
{
    setVisible (false);
    deleteControls();
}

void DetailPanel::deleteControls()
{
    // knobControls runs parallel to knobs, so both are emptied together.
    knobs.clear();
    knobControls.clear();
    band.reset();
    mix.reset();
    reductionBar.reset();
}

void DetailPanel::rebuild (const PedalInfo& entry)
{
    deleteControls();

    pageColour = entry.colour;
    title = juce::String (slot + 1) + "   " + entry.name + "   " + juce::String (entry.category).toUpperCase();
    info = entry.info;

    // Each slot owns 12 consecutive parameters and the controls add their offset. For slot 2 the
    // base is 24: the first three knobs use 26 to 28, the band 29 and 31, the mix 30 and the
    // extras 32 to 35.
    const int base = slot * 12;
    const auto addKnob = [this, base] (int control, const juce::String& name, const juce::String& tooltip)
    {
        auto* knob = knobs.add (std::make_unique<Knob> (*processor, base + control, name));
        knob->setTooltipText (tooltip);
        knob->setKnobColour ((int) pageColour);
        addAndMakeVisible (knob);
        knobControls.push_back (control);
        return knob;
    };

    addKnob (2, entry.driveName, entry.driveTooltip);
    addKnob (3, entry.characterName, entry.characterTooltip);
    // A pedal's own level tooltip is used only together with its own name; a name without a
    // tooltip gets the general text.
    const bool ownLevel = entry.levelName != nullptr && entry.levelTooltip != nullptr;
    addKnob (4, entry.levelName != nullptr ? entry.levelName : "Level", ownLevel ? entry.levelTooltip : levelTooltipText);

    // An extra without a name is skipped but keeps its parameter: if only extras[2] is named, its
    // knob uses base + 10, not base + 8.
    for (int i = 0; i < 4; ++i)
        if (const auto& extra = entry.extras[i]; extra.name != nullptr)
            addKnob (8 + i, extra.name, extra.tooltip)->setDefaultValue (extra.defaultValue);

    band = std::make_unique<RangeSlider> (*processor, base + 5, base + 7);
    band->setTooltip (bandTooltipText);
    band->setTrackColour ((int) pageColour);
    addAndMakeVisible (*band);

    mix = std::make_unique<LineSlider> (*processor, base + 6, "MIX");
    mix->setTooltip (mixTooltipText);
    mix->setTrackColour ((int) pageColour);
    addAndMakeVisible (*mix);

    if (entry.showsReduction)
    {
        // The slot is captured by value, so this bar goes on reading the slot it was built for.
        reductionBar = std::make_unique<ReductionBar> ([p = processor, s = slot] { return p->slotReduction[(size_t) s].load(); }, true);
        addAndMakeVisible (*reductionBar);
    }

    // The panel's size has not changed, so JUCE would not call this by itself and the new controls
    // would have no bounds.
    resized();
    repaint();
}

juce::Rectangle<int> DetailPanel::pageBounds() const
{
    // The page is centred, at most 660 by 292, with 10 px free on each side when space is short. A
    // panel of 1000 by 600 puts it at (170, 154); one of 500 by 250 gives 480 by 230 at (10, 10).
    const int pw = juce::jmin (getWidth() - 20, 660);
    const int ph = juce::jmin (getHeight() - 20, 292);
    return { (getWidth() - pw) / 2, (getHeight() - ph) / 2, pw, ph };
}

void DetailPanel::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the controls go to those child components, so this sees only the page's bare
    // areas and the dimmed surround, where a press closes the panel.
    if (! pageBounds().contains (event.getPosition()))
        close();
}

void DetailPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 140));

    const auto page = pageBounds();
    const auto x = (float) page.getX(), y = (float) page.getY();
    const auto pw = (float) page.getWidth(), ph = (float) page.getHeight();
    const auto colour = juce::Colour (pageColour);

    g.setColour (palette::controlFill);
    g.fillRoundedRectangle (page.toFloat(), 10.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 204));
    g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (pw - 1.5f, 0.0f), juce::jmax (ph - 1.5f, 0.0f), 10.0f, 1.5f);

    g.setColour (palette::text);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (title, page.getX() + 28, page.getY() + 14, page.getWidth() - 120, 24, juce::Justification::centredLeft, true);

    g.setColour (palette::dimText);
    g.setFont (juce::Font (11.5f));
    g.drawFittedText (info, page.getX() + 28, page.getY() + 42, page.getWidth() - 56, 30, juce::Justification::topLeft, 2, 1.0f);

    // With at least one extra, a thin line separates the three standard knobs from the extras. The
    // gap there is 24 + 26 = 50 px and the line stands in its middle.
    if (knobs.size() >= 4)
    {
        const auto third = knobs[2]->getBounds(), fourth = knobs[3]->getBounds();
        g.setColour (palette::faintText.withAlpha ((juce::uint8) 102));
        g.fillRect ((third.getRight() + fourth.getX()) / 2, third.getY() + 8, 1, 68);
    }
}

void DetailPanel::resized()
{
    const auto page = pageBounds();
    const int x = page.getX(), y = page.getY(), pw = page.getWidth(), ph = page.getHeight();

    closeButton.setBounds (x + pw - 78, y + 14, 62, 24);

    const int k = knobs.size();
    const int rowWidth = knobPitch * k + (k > 3 ? groupGap : 0);
    // The added 12 is half the space between knobs, which makes up for the unused space after the
    // last one. With five knobs the row is 446 wide, so on a 660 px page it starts at 119 and ends
    // 119 before the right edge.
    int knobX = x + pw / 2 - rowWidth / 2 + 12;

    for (int i = 0; i < k; ++i)
    {
        if (i == 3)
            knobX += groupGap;

        knobs[i]->setBounds (knobX, y + 84, knobWidth, knobHeight);
        knobX += knobPitch;
    }

    // Splits the width inside the margins 6 to 4 between band and mix. At pw = 660, f is 362 and g
    // is 241: the band runs from 28 to 376 and the mix from 404 to 631, leaving 28 px between
    // them.
    const int f = (pw - 56) * 6 / 10, g = (pw - 56) * 4 / 10;

    if (band != nullptr)
        band->setBounds (x + 28, y + 196, f - 14, 30);

    if (mix != nullptr)
        mix->setBounds (x + 42 + f, y + 196, g - 14, 28);

    if (reductionBar != nullptr)
        reductionBar->setBounds (x + 28, y + ph - 46, pw - 56, 18);
}
} // namespace trov::ui
