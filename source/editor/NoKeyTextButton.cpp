#include "NoKeyTextButton.h"

NoKeyTextButton::NoKeyTextButton()
{
    // JUCE's button turns keyboard focus on in its constructor.
    setWantsKeyboardFocus (false);
}
