/*
 * Holds the labels for the resonator's chord, scale and root choices. A choice's index picks its
 * entry, so moving one gives existing settings another label.
 */
#include "ChoiceNames.h"

namespace trov
{
const char* const chordKindNames[numChordKinds] = {
    "Octave", "Fifth", "Sus2", "Sus4", "Major", "Minor", "Maj7", "Min7", "Dom7", "Dim", "Aug",
};

const char* const scaleNames[numScales] = {
    "Off",        "Major",   "Minor",          "Dorian",            "Phrygian",      "Lydian",
    "Mixolydian", "Locrian", "Harmonic Minor", "Phrygian Dominant", "Melodic Minor",
};

const char* const rootNames[numRoots] = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};
} // namespace trov
