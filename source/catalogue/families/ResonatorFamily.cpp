/*
 * Fills the catalogue entry for ids 39 to 42, turning the id into a ResonatorPedal mode and
 * describing the controls that suit it. Id 41 takes its own branch and returns early, because its
 * second main knob picks a chord kind instead of a decay time. The other three share the setup at
 * the end. An id outside the range leaves info untouched.
 */
#include "../ChoiceNames.h"
#include "../PedalFamilies.h"
#include "../../dsp/ResonatorPedal.h"

namespace trov::families
{
// Resonator, Hollow, Chord and Bell: ResonatorPedal modes 0 to 3 in id order.
void fillResonator (PedalInfo& info)
{
    if (! info.idInRange (39, 42))
        return;

    // Id 39 becomes mode 0 and id 42 mode 3, so the ids must stay consecutive and in mode order.
    const int mode = info.id - 39;
    // The mode is captured by value, so the factory doesn't depend on info still being there when
    // it is called.
    info.create = [mode] { return std::make_unique<trov::dsp::ResonatorPedal> (mode); };

    using Kind = ControlSpec::Kind;
    const auto decaySpec = ControlSpec::make (Kind::time, 0.05f, 8.0f);
    const auto dampSpec = ControlSpec::make (Kind::frequency, 1500.0f, 16000.0f);
    const float dampDefault = logPosition (7000.0f, 1500.0f, 16000.0f);
    const char* dampTooltip = "Damp: how bright the ring stays. Lower and the top dies first, like a string played "
                              "with the flesh of the finger";

    info.driveSpec = ControlSpec::make (Kind::note, 24.0f, 84.0f);

    // The chord kind occupies the character knob, so Decay moves to extra slot 0 and Damp follows
    // in slot 1. The return below matters: falling through would overwrite the character spec,
    // slot 0 and the info text.
    if (info.id == 41)
    {
        info.characterSpec = ControlSpec::choice (chordKindNames, numChordKinds);
        info.setExtraControl (0, "Decay", decaySpec, 0.5f,
                              "Decay: how long the chord rings, from a short thud to eight seconds");
        info.setExtraControl (1, "Damp", dampSpec, dampDefault, dampTooltip);
        info.setExtraControl (2, "Scale", ControlSpec::choice (scaleNames, numScales), 0.0f,
                              "Scale: Off, or the scale the chords are taken from. With a scale, every chord fits "
                              "the key as the Note moves: in C Major, a chord on D comes out minor, on G major, on "
                              "B diminished");
        info.setExtraControl (3, "Root", ControlSpec::choice (rootNames, numRoots), 0.0f,
                              "Root: the key note of the Scale (C Major, A Minor, D Phrygian)");
        info.info = "The sound is made to ring as a chord. Choose its kind, and a scale and root to keep every "
                    "chord in key.";
        return;
    }

    info.characterSpec = decaySpec;
    // Defaults are knob positions, not values: 0.5 on -50 to 50 is 0 ct.
    info.setExtraControl (0, "Fine", ControlSpec::make (Kind::linear, -50.0f, 50.0f, "ct", 0), 0.5f,
                          "Fine: tune the ring by up to half a semitone either way");
    // Id 42 gets no Damp control, so slot 1 is not set for it here.
    if (info.id != 42)
        info.setExtraControl (1, "Damp", dampSpec, dampDefault, dampTooltip);
    info.info = "The sound is made to ring at a note. Type the note (A3, C#2) or a frequency.";
}
} // namespace trov::families
