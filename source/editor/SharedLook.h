#pragma once

#include "LookAndFeel.h"

#include <memory>

namespace trov::ui
{
// Holds the process-wide look and makes it JUCE's default while it lives, so pop-up
// menus, file choosers, dialogs and the standalone window draw with it too.
struct DefaultLookAndFeelScope
{
    DefaultLookAndFeelScope();
    ~DefaultLookAndFeelScope();

    LookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE (DefaultLookAndFeelScope)
};
} // namespace trov::ui

// The look shared by every open editor: made by the first that asks, destroyed with the
// last that holds it, made afresh by the next.
std::shared_ptr<trov::ui::DefaultLookAndFeelScope> getSharedLookAndFeel();
