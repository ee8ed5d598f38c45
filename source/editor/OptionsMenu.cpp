// The editor's options menu: window size, tooltips, colours and the maker's web page.

#include "ExternalOpener.h"
#include "ZemblorAudioProcessorEditor.h"
#include "presets/Preferences.h"
#include "processor/ZemblorAudioProcessor.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<int, 6> sizePercents { 75, 90, 100, 115, 130, 150 };
} // namespace

juce::String ZemblorAudioProcessorEditor::companyWebsite()
{
    return ZEMBLOR_COMPANY_WEBSITE;
}

juce::PopupMenu ZemblorAudioProcessorEditor::buildOptionsMenu()
{
    const juce::Component::SafePointer<ZemblorAudioProcessorEditor> editor (this);
    juce::PopupMenu menu;
    menu.addSectionHeader (juce::String ("Zemblor ") + ZEMBLOR_VERSION);

    juce::PopupMenu sizes;

    for (const int percent : sizePercents)
    {
        // The scale follows the window's width in whole pixels and may miss a percentage slightly,
        // so anything less than one point away is ticked: 1.149 ticks 115 %, while 1.2 ticks
        // nothing.
        const bool ticked = std::abs (board.uiScale * 100.0f - (float) percent) < 1.0f;
        sizes.addItem (juce::String (percent) + " %", true, ticked, [editor, percent]
                       {
                           if (editor == nullptr)
                               return;

                           editor->board.uiScale = (float) percent / 100.0f;
                           // Limits the scale and resizes the window; resized() then stores the
                           // scale that the real width gives.
                           editor->applyEditorScale();
                       });
    }

    menu.addSubMenu ("Size", sizes);

    // The action flips the flag as it is when chosen, not as it was ticked. It needs no editor: an
    // open one follows through updateTooltipWindow at its content's next timer tick.
    menu.addItem ("Tooltips", true, tooltipsEnabled.load(), []
                  {
                      const bool enabled = ! tooltipsEnabled.load();
                      tooltipsEnabled = enabled;
                      auto preferences = openPreferences();
                      preferences->setValue ("tooltips", enabled);
                      // Writes the file now instead of leaving the change to a later save.
                      preferences->saveIfNeeded();
                  });

    menu.addItem ("Colours...", [editor]
                  {
                      if (editor != nullptr)
                          editor->content.showColourPanel();
                  });

    menu.addSeparator();

    const auto website = companyWebsite();
    // The item shows just the domain, while its action opens the full address.
    menu.addItem (juce::URL (website).getDomain(), [website]
                  { trov::ui::openExternally ({ trov::ui::ExternalTarget::Kind::webPage, website }); });

    return menu;
}

void ZemblorAudioProcessorEditor::showOptionsMenu (juce::Component& at)
{
    // With the editor as parent, the menu opens inside it instead of in a desktop window of its
    // own.
    buildOptionsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&at).withParentComponent (this));
}
