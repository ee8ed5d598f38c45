#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace trov
{
// Modulation targets: control k = 2..11 of slot s is target s * 10 + k - 2; "Input",
// "Output", "Mix", "LowKeep" and "Gate" are targets 60..64. Sources: 0 is the morph,
// 1..8 the macros.
constexpr int modTargetCount = 65;
constexpr int modSourceCount = 9;
constexpr int morphSource = 0;
constexpr int macroCount = 8;
constexpr int morphEndCount = 2; // end A, end B

// A drawn range shorter than this is no range.
constexpr float minimumDepth = 0.003f;
// Longest custom macro name, in characters.
constexpr int maximumMacroNameLength = 14;

// The target of parameter index, or -1 when it is no target (slot Type and On, the
// switches, Oversampling, Morph, the macros, anything outside 0..89).
int targetOfParameter (int parameterIndex) noexcept;
// The parameter of a target, or -1 outside 0..64.
int parameterOfTarget (int target) noexcept;
// "Morph" for source 0, "Macro1".."Macro8" for 1..8; -1 outside 0..8.
int parameterOfSource (int source) noexcept;
// The source whose parameter is at index, or -1.
int sourceOfParameter (int parameterIndex) noexcept;

bool isSource (int source) noexcept;

// What the audio path makes of a target's normalised value v: the macros add their
// depths times their values, then the relative morph slides toward v plus its depth (not
// in absolute mode, where the parameters themselves carry the morph). Every sum is
// limited to 0..1.
float modulateNormalised (float v, const std::array<float, modSourceCount>& depths,
                          const float* sources, bool absoluteMorph) noexcept;

// A depth as the tables keep it: limited to -1..1, shorter than minimumDepth is 0;
// nothing for a value that is not finite.
std::optional<float> storedDepth (float depth) noexcept;

// "Macro 1".."Macro 8"; empty outside 0..7.
juce::String defaultMacroName (int index);
// A macro name as kept: trimmed, cut to 14 characters, empty when it is the default name.
juce::String normaliseMacroName (int index, const juce::String& name);

// A plain copy of the modulation tables: what an undo step and a state document carry.
struct ModulationState
{
    // Depths, end A and end B, then the flags "end A captured", "end B captured" and
    // "absolute morph": the layout of a history snapshot's tail.
    static constexpr size_t snapshotLength = (size_t) (modSourceCount + morphEndCount) * modTargetCount + 3;

    std::array<std::array<float, modTargetCount>, modSourceCount> depths {};
    // Normalised target values of the ends; a negative entry is not captured.
    std::array<std::array<float, modTargetCount>, morphEndCount> ends;
    std::array<bool, morphEndCount> endCaptured {};
    bool absoluteMorph = false;

    ModulationState();

    void appendTo (std::vector<float>& snapshot) const;
    // Overwrites the tables from a snapshot tail of any length: depths, then ends, as far
    // as the values go; the flags only when all three are there.
    void readFrom (const float* values, size_t count);
    // Depths limited to -1..1 and ends to 0..1; a value that is not finite becomes "none"
    // (depth 0, end not captured).
    void sanitise();

    bool targetModulated (int target) const noexcept;
};
} // namespace trov
