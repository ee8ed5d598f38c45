#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace trov::ui
{
// What the editor hands to the system: a web page for the browser or a folder for the
// file manager.
struct ExternalTarget
{
    enum class Kind { webPage, folder };

    Kind kind = Kind::webPage;
    // The address of a web page, the full path of a folder.
    juce::String location;
};

// Every hand-over to the browser or the file manager goes through this one function, so
// that tests can see what would open without starting either. By default it launches the
// browser or reveals the folder.
std::function<void (const ExternalTarget&)>& externalOpener();

void openExternally (const ExternalTarget& target);
} // namespace trov::ui
