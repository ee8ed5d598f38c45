#include "PedalFamilies.h"

namespace trov::families
{
// Knob help texts are filled in with the full catalogue.
void fillKnobHelpTexts (PedalInfo&) {}
} // namespace trov::families
