/*
 * Opens web pages and folders through one replaceable function kept in a static, which
 * openExternally looks up on every call.
 */
#include "ExternalOpener.h"

namespace trov::ui
{
std::function<void (const ExternalTarget&)>& externalOpener()
{
    static std::function<void (const ExternalTarget&)> opener = [] (const ExternalTarget& target)
    {
        if (target.kind == ExternalTarget::Kind::webPage)
            juce::URL (target.location).launchInDefaultBrowser();
        else
            juce::File (target.location).revealToUser();
    };

    // Returned by reference, so assigning to the result replaces the opener for later calls.
    return opener;
}

void openExternally (const ExternalTarget& target)
{
    // An emptied opener means nothing opens; calling it would throw std::bad_function_call.
    if (auto& opener = externalOpener())
        opener (target);
}
} // namespace trov::ui
