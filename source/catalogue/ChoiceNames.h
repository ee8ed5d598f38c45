#pragma once

namespace trov
{
// Names of the resonator's choice controls, in the order the pedal indexes them.
constexpr int numChordKinds = 11;
constexpr int numScales = 11;
constexpr int numRoots = 12;

extern const char* const chordKindNames[numChordKinds];
extern const char* const scaleNames[numScales];
extern const char* const rootNames[numRoots];
} // namespace trov
