/*
 * Supplies slot defaults and read-only lists made from the factory tables. The lists are built on
 * first use and then stay unchanged, and the per-pedal and category queries walk them in table
 * order. Pedal rows name their model by text, which findPedalByName() turns into an id.
 */
#include "ChainText.h"

namespace trov
{
const ControlSpec frequencySpec = ControlSpec::make (ControlSpec::Kind::frequency, 20.0f, 20000.0f);

SlotParams emptyPresetSlot()
{
    SlotParams slot;
    slot.type = 0;
    slot.on = true;
    slot.drive = slot.character = 0.5f;
    slot.levelDb = 0.0f;
    // This and the low-pass value below are the ends of frequencySpec, the same values that
    // "hp=off" and "lp=off" give.
    slot.hpHz = 20.0f;
    slot.mix = 1.0f;
    slot.lpHz = 20000.0f;
    for (auto& e : slot.extra)
        e = 0.5f;
    return slot;
}

BoardSettings::BoardSettings()
{
    for (auto& slot : slots)
        slot = emptyPresetSlot();
}

// Type, mix and extras come from the model; drive, character, level and both filters keep the
// empty slot's values.
SlotParams defaultSlotFor (const PedalInfo& info)
{
    auto slot = emptyPresetSlot();
    slot.type = info.id;
    slot.mix = info.defaultMix;
    for (int i = 0; i < 4; ++i)
        slot.extra[i] = info.extras[i].defaultValue;
    return slot;
}

const std::vector<FactoryBoardPreset>& factoryBoardPresets()
{
    static const std::vector<FactoryBoardPreset> presets (std::begin (factoryBoardPresetTable), std::end (factoryBoardPresetTable));
    return presets;
}

const std::vector<FactoryPedalPreset>& factoryPedalPresets()
{
    static const std::vector<FactoryPedalPreset> presets = [] {
        std::vector<FactoryPedalPreset> list;
        // A row whose name matches no model is left out, so the list can be shorter than the
        // table.
        for (const auto& row : factoryPedalPresetTable)
            if (const auto* info = findPedalByName (row.pedalName))
                list.push_back ({ info->id, row.name, row.settings });
        return list;
    }();
    return presets;
}

// The pointers lead into the static list and stay valid because it does not change once built.
std::vector<const FactoryPedalPreset*> factoryPresetsForPedal (int pedalId)
{
    std::vector<const FactoryPedalPreset*> rows;
    for (const auto& preset : factoryPedalPresets())
        if (preset.pedalId == pedalId)
            rows.push_back (&preset);
    return rows;
}

juce::StringArray factoryUseCategories()
{
    juce::StringArray categories;
    for (const auto& preset : factoryBoardPresets())
        categories.addIfNotAlreadyThere (preset.useCategory);
    return categories;
}

juce::StringArray factoryEffectCategories()
{
    juce::StringArray categories;
    for (const auto& preset : factoryBoardPresets())
        categories.addIfNotAlreadyThere (preset.effectCategory);
    return categories;
}
} // namespace trov
