#pragma once

#include <juce_core/juce_core.h>

namespace trov
{
// JUCE parameter class of a row.
enum class ParamKind : int
{
    floating = 0, // juce::AudioParameterFloat
    toggle = 1,   // juce::AudioParameterBool
    choice = 2,   // juce::AudioParameterChoice
    integer = 3   // juce::AudioParameterInt
};

// Value text format of a row. Toggle and choice rows use plain, which their JUCE
// classes never consult.
enum class TextKind : int
{
    plain = 0,
    percent = 1,
    decibels = 2,
    pedalName = 3,
    frequencyOffAtMinimum = 4,
    decibelsOffAtMinimum = 5,
    frequencyOffAtMaximum = 6,
    extraPercent = 7
};

// One host parameter of the board.
struct ParamSpec
{
    const char* id;        // also the JUCE parameter id and the state key
    const char* name;
    ParamKind kind;
    float minValue;        // real units
    float maxValue;
    float defaultValue;
    float centre;          // value at mid-travel; 0 = linear range
    TextKind textKind;
    const char* choices;   // "|"-separated names, "" unless a choice row
    int group;             // 0..5 slots, 6 board, 7 Oversampling
    int flags;
};

// Bit of ParamSpec::flags: the host may not automate the parameter.
constexpr int notAutomatable = 2;

constexpr int paramCount = 90;
constexpr int slotCount = 6;
constexpr int paramsPerSlot = 12;

// Parameter indexes. Slot s control k is s * paramsPerSlot + k.
namespace ParamIndex
{
    constexpr int slotType = 0, slotOn = 1, slotDrive = 2, slotChar = 3, slotLevel = 4, slotHp = 5,
                  slotMix = 6, slotLp = 7, slotExtra1 = 8;

    constexpr int input = 72, output = 73, mix = 74, lowKeep = 75, gate = 76, limiter = 77,
                  oversampling = 78, dcBlock = 79, bypass = 80, morph = 81, macro1 = 82;

    constexpr int slotParam (int slot, int control) noexcept { return slot * paramsPerSlot + control; }
} // namespace ParamIndex

// The 90 rows: six slots of twelve, then the board.
extern const ParamSpec paramSpecs[paramCount];

// The row at index, clamped to 0..89.
const ParamSpec& paramSpecAt (int index) noexcept;

// The index of the row whose id equals id exactly (case-sensitive), or -1.
int paramIndexForId (const juce::String& id);
} // namespace trov

using trov::ParamKind;
using trov::ParamSpec;
using trov::TextKind;
using trov::paramSpecAt;
using trov::paramSpecs;
using trov::paramIndexForId;
