#pragma once

#include "PedalInfo.h"

// Each family fills, for the ids it owns, the entry's creator and its family block
// (value formats, extra controls, meter flag, description). An entry left without a
// creator is a model this build does not have, and the registry drops it.
namespace trov::families
{
void fillDrive (PedalInfo& info);       // 1, 17, 18, 19
void fillExtreme (PedalInfo& info);     // 4, 2, 22, 3, 10
void fillAmps (PedalInfo& info);        // 12..16
void fillDynamics (PedalInfo& info);    // 11, 43..53
void fillModulation (PedalInfo& info);  // 23..30, 35..38
void fillPhaserWah (PedalInfo& info);   // 31..34, 62..65
void fillResonator (PedalInfo& info);   // 39..42
void fillReverb (PedalInfo& info);      // 54..57
void fillDelay (PedalInfo& info);       // 58..61, 66..69
void fillStereo (PedalInfo& info);      // 70..73

// Knob help texts of the first, second and third control.
void fillKnobHelpTexts (PedalInfo& info);
} // namespace trov::families
