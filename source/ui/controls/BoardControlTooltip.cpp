/*
 * Turns a parameter index into the help text shown for its control. The controls from Input to
 * Morph take theirs from a table and the macros share one string, while any other index falls
 * through to the name in its specification row. The table is read by its offset from
 * ParamIndex::input, so the order of its texts has to follow the order of the parameters.
 */
#include "BoardControlTooltip.h"

#include "processor/ParamSpecs.h"

namespace trov::ui
{
namespace
{
// Shared by every index from macro1 to the last parameter, so it must not speak of one particular
// macro.
constexpr const char* macroText = "A macro: one knob that moves every control assigned to it, each over its own range, on top "
                                  "of where that control's knob stands. The + beside it shows and changes the ranges; click "
                                  "the name to change it";

// Indexes 72 (Input) to 81 (Morph).
constexpr const char* boardTexts[] = {
    "Input: the level going into the first slot. Turn it up to drive the pedals harder",
    "Output: the level leaving the board, after Mix",
    "Mix: 0 % is the untouched input, 100 % is the board only. In between, both, in step with each other",
    "Low Keep: everything below this frequency goes round the pedals and stays clean, so kicks and basslines keep "
    "their weight however hard the board is driven. All the way down: off",
    "Gate: shuts the board between notes. It listens to the clean input, so even pedals that hiss or howl go silent "
    "when the input does. Set it just above the noise. All the way down: off",
    "Limiter: a safety net on the output, just under 0 dB. It leaves anything quieter untouched and adds no latency. "
    "The button glows while it is holding the level down. Off: nothing stops the peaks",
    "Oversampling for the whole board: higher means less aliasing from the distortion, more CPU and a little more "
    "latency (reported to the host). Not automatable",
    "DC blocker: takes out any constant offset the pedals leave in the sound (lopsided distortion does that). It "
    "gives headroom back and keeps the limiter even-handed. It only works below about 5 Hz. Off: the pedals' output "
    "as it is",
    "Bypass: the whole board out of the path. It fades (no click), and the sound stays exactly in time, because the "
    "board's latency is kept. Your host's own bypass for this plug-in does the same",
    "Morph: slides every control assigned to it from where its knob stands (A) to the other end of its range (B). "
    "Set A here and Set B here take the two ends from the board as it sounds; Assign shows and changes the ranges",
};
} // namespace

juce::String boardControlTooltip (int parameterIndex)
{
    // Both ends are inclusive and the offset picks the row: with input at 72, index 75 reads row
    // 3, the Low Keep text. The table needs exactly one row for each index in this range.
    if (parameterIndex >= ParamIndex::input && parameterIndex <= ParamIndex::morph)
        return boardTexts[parameterIndex - ParamIndex::input];

    if (parameterIndex >= ParamIndex::macro1 && parameterIndex < paramCount)
        return macroText;

    // An index outside the parameters ends up here too, and paramSpecAt clamps it to a valid row.
    return paramSpecAt (parameterIndex).name;
}
} // namespace trov::ui
