/*
 * Keeps one look alive for as long as someone holds the shared pointer, and registers it as JUCE's
 * default for that span.
 */
#include "SharedLook.h"

namespace trov::ui
{
DefaultLookAndFeelScope::DefaultLookAndFeelScope()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

DefaultLookAndFeelScope::~DefaultLookAndFeelScope()
{
    // Runs before the look member is destroyed, so JUCE is not left with a pointer to it.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace trov::ui

std::shared_ptr<trov::ui::DefaultLookAndFeelScope> getSharedLookAndFeel()
{
    // No strong reference here: the look must die with the last editor.
    struct Shared
    {
        juce::SpinLock lock;
        std::weak_ptr<trov::ui::DefaultLookAndFeelScope> scope;
    };

    static Shared shared;

    // Held through creation, so two first callers cannot each build a look.
    const juce::SpinLock::ScopedLockType guard (shared.lock);

    if (auto living = shared.scope.lock())
        return living;

    auto created = std::make_shared<trov::ui::DefaultLookAndFeelScope>();
    shared.scope = created;
    return created;
}
