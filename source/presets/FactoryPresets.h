#pragma once

#include "catalogue/PedalInfo.h"
#include "processor/BoardParams.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace trov
{
struct FactoryBoardPreset
{
    const char* name;
    const char* useCategory;
    const char* effectCategory;
    const char* chain;
    const char* boardSettings;
};

struct FactoryPedalPresetRow
{
    const char* pedalName;
    const char* name;
    const char* settings;
};

struct FactoryPedalPreset
{
    int pedalId;
    const char* name;
    const char* settings;
};

// A whole board as a factory preset describes it, in real units (slot controls normalised).
struct BoardSettings
{
    SlotParams slots[6];
    float inputDb = 0.0f;
    float outputDb = 0.0f;
    float mix = 1.0f;
    float lowKeepHz = 20.0f;
    float gateDb = -80.0f;

    BoardSettings();
};

constexpr int numFactoryBoardPresets = 77;
constexpr int numFactoryPedalPresetRows = 198;
extern const FactoryBoardPreset factoryBoardPresetTable[numFactoryBoardPresets];
extern const FactoryPedalPresetRow factoryPedalPresetTable[numFactoryPedalPresetRows];

const std::vector<FactoryBoardPreset>& factoryBoardPresets();
const std::vector<FactoryPedalPreset>& factoryPedalPresets();
std::vector<const FactoryPedalPreset*> factoryPresetsForPedal (int pedalId);
juce::StringArray factoryUseCategories();
juce::StringArray factoryEffectCategories();

// Frequency format of the "hp" and "lp" settings: 20 Hz to 20 kHz.
extern const ControlSpec frequencySpec;

// An empty slot with the board preset defaults, and a model's default slot.
SlotParams emptyPresetSlot();
SlotParams defaultSlotFor (const PedalInfo& info);
} // namespace trov
