/*
 * Turns a pedal id into display text, including ids the catalogue does not know.
 */
#include "PedalDisplayName.h"

#include "PedalInfo.h"

namespace trov
{
juce::String pedalDisplayName (int id)
{
    if (id == 0)
        return "Empty";
    if (const auto* info = findPedalInfo (id))
        return info->name;
    return "Pedal " + juce::String (id) + " (not in this version)";
}
} // namespace trov
