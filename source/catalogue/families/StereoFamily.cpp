#include "../PedalFamilies.h"

namespace trov::families
{
// This family's models are not built yet: their entries get no creator.
void fillStereo (PedalInfo&) {}
} // namespace trov::families
