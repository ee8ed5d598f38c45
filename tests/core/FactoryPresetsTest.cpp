/*
 * Checks the factory preset tables by running their text through the parser, with no processor or
 * audio involved. The first tests look at the tables as a whole: unique names, catalogue order,
 * three presets per model, and settings that differ from each other and from the default. The last
 * two compare chosen rows with literal numbers, so a change to a table, the parser or a model's
 * knob range shows up there. Helpers look up a row by name and parse it into a record, and others
 * turn a stored knob position into the model's own units. A lookup that fails records a test
 * failure and returns a fallback, so the rest of the test still runs.
 */
#include "catalogue/PedalModelRows.h"
#include "presets/ChainText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace trov;

namespace
{
// The return is a reference, so a missing name still has to yield some preset. The first one
// stands in after the failure has been recorded, and later mismatches in the same test may only
// follow from that.
const FactoryBoardPreset& boardPreset (const char* name)
{
    for (const auto& preset : factoryBoardPresets())
        if (std::strcmp (preset.name, name) == 0)
            return preset;
    ADD_FAILURE() << "no board preset " << name;
    return factoryBoardPresets().front();
}

// The parse check doesn't stop the test: if it fails, the board is returned as far as the parser
// filled it, so read the first failure before the value mismatches after it.
BoardSettings parsedBoard (const char* name)
{
    BoardSettings board;
    juce::String message;
    EXPECT_TRUE (parseBoardChain (boardPreset (name), board, message)) << message;
    return board;
}

// Searches only among the presets of the given model, so different models may use the same preset
// name. An unknown model or preset records a failure and gives a default SlotParams.
SlotParams parsedPedalPreset (const char* model, const char* name)
{
    const auto* info = findPedalByName (model);
    if (info == nullptr)
    {
        ADD_FAILURE() << "no model " << model;
        return {};
    }
    for (const auto* preset : factoryPresetsForPedal (info->id))
        if (std::strcmp (preset->name, name) == 0)
        {
            // The parser gets a slot that already holds the model's defaults, and writes the
            // preset's settings into it.
            auto slot = defaultSlotFor (*info);
            juce::String message;
            EXPECT_TRUE (parsePedalSettings (*info, preset->settings, slot, message)) << message;
            return slot;
        }
    ADD_FAILURE() << "no preset " << model << " / " << name;
    return {};
}

const PedalInfo& model (const char* name)
{
    // Static because the function returns a reference, which must stay valid after the call when
    // the model isn't found.
    static const PedalInfo none;
    const auto* info = findPedalByName (name);
    EXPECT_NE (info, nullptr) << name;
    return info != nullptr ? *info : none;
}

// Slots store a knob as a position, and the model's spec turns it into real units. The same
// position therefore means different things on different models, and the slot must hold a known
// model for the lookup to work.
float realDrive (const SlotParams& slot) { return findPedalInfo (slot.type)->driveSpec.toReal (slot.drive); }
float realCharacter (const SlotParams& slot) { return findPedalInfo (slot.type)->characterSpec.toReal (slot.character); }
// The index i runs from 0 to 3, and what an extra means depends on the model.
float realExtra (const SlotParams& slot, int i) { return findPedalInfo (slot.type)->extras[i].spec.toReal (slot.extra[i]); }

// Compares floats exactly, which suits records made by the same parser from the same defaults. The
// type is left out, so use it only for two slots of one model.
bool sameSettings (const SlotParams& a, const SlotParams& b)
{
    if (a.on != b.on || a.drive != b.drive || a.character != b.character || a.levelDb != b.levelDb || a.hpHz != b.hpHz
        || a.mix != b.mix || a.lpHz != b.lpHz)
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.extra[i] != b.extra[i])
            return false;
    return true;
}
} // namespace

// Splits each chain itself and compares the parts with the parsed slots, so a pedal that is
// dropped, moved or added by the parser is noticed.
TEST (FactoryPresetTables, EveryBoardPresetParsesIntoItsChain)
{
    ASSERT_EQ (factoryBoardPresets().size(), (size_t) numFactoryBoardPresets);
    std::set<std::string> names;
    for (const auto& preset : factoryBoardPresets())
    {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE (names.insert (preset.name).second) << "two presets called " << preset.name;
        EXPECT_GT (std::strlen (preset.chain), 0u) << preset.name << " has no chain";

        BoardSettings board;
        juce::String message;
        EXPECT_TRUE (parseBoardChain (preset, board, message)) << message;
        // Checked apart from the return value, so that a parse that succeeds but still leaves a
        // message also fails here.
        EXPECT_TRUE (message.isEmpty()) << preset.name << ": " << message;

        // The slots hold the chain's models in order, with nothing after the last one.
        juce::StringArray parts;
        // With an empty third argument no character counts as a quote. A chain "A > B" splits into
        // "A " and " B", which trim turns into "A" and "B". Slots 0 and 1 must then hold those
        // models, and slots 2 to 5 must be empty.
        parts.addTokens (preset.chain, ">", "");
        parts.trim();
        parts.removeEmptyStrings();
        for (int i = 0; i < 6; ++i)
        {
            if (i < parts.size())
            {
                const auto* info = findPedalInfo (board.slots[i].type);
                // Has to be an ASSERT, as the next line reads through the pointer.
                ASSERT_NE (info, nullptr) << preset.name << " slot " << i;
                // A part may carry settings after the model's name, so only its beginning is
                // compared.
                EXPECT_TRUE (parts[i].startsWith (info->name)) << preset.name << " slot " << i;
            }
            else
                EXPECT_EQ (board.slots[i].type, 0) << preset.name << " slot " << i;
        }
    }
}

// Adding a model to the catalogue means adding three rows to the preset table at the matching
// place, or this test fails.
TEST (FactoryPresetTables, ThreePedalPresetsPerModelInCatalogueOrder)
{
    for (int i = 0; i < numFactoryPedalPresetRows; ++i)
    {
        const auto& row = factoryPedalPresetTable[i];
        // Integer division ties rows to models: rows 0 to 2 belong to model row 0, rows 3 to 5 to
        // model row 1, and so on.
        EXPECT_STREQ (row.pedalName, pedalModelRows[i / 3].name) << "row " << i << " " << row.name;
        EXPECT_NE (findPedalByName (row.pedalName), nullptr) << row.pedalName;
    }
    // Equal sizes show that the list built from the table drops no row and adds none.
    EXPECT_EQ (factoryPedalPresets().size(), (size_t) numFactoryPedalPresetRows);

    for (const auto& entry : pedalModelRows)
    {
        const auto presets = factoryPresetsForPedal (entry.id);
        // Stops the test before the lines below index a list that is too short.
        ASSERT_EQ (presets.size(), 3u) << entry.name;
        EXPECT_STRNE (presets[0]->name, presets[1]->name) << entry.name;
        EXPECT_STRNE (presets[1]->name, presets[2]->name) << entry.name;
        EXPECT_STRNE (presets[0]->name, presets[2]->name) << entry.name;
    }
}

// Compares the parsed records and not the text, so two presets that are worded differently but
// give the same knob positions are still caught.
TEST (FactoryPresetTables, EveryPedalPresetIsItsOwnSettingOfItsModel)
{
    for (const auto* info : pedalRegistry())
    {
        std::vector<SlotParams> settings;
        for (const auto* preset : factoryPresetsForPedal (info->id))
        {
            EXPECT_GT (std::strlen (preset->settings), 0u) << info->name << " / " << preset->name;
            // Starts afresh for each preset, so nothing carries over from the one before.
            auto slot = defaultSlotFor (*info);
            juce::String message;
            EXPECT_TRUE (parsePedalSettings (*info, preset->settings, slot, message)) << message;
            EXPECT_TRUE (message.isEmpty()) << message;
            EXPECT_TRUE (slot.on) << info->name << " / " << preset->name;
            EXPECT_FALSE (sameSettings (slot, defaultSlotFor (*info))) << info->name << " / " << preset->name << " is the default";
            settings.push_back (slot);
        }
        ASSERT_EQ (settings.size(), 3u) << info->name;
        // The three pairs are checked one by one, since exact float comparison gives no ordering
        // to sort or put in a set.
        EXPECT_FALSE (sameSettings (settings[0], settings[1])) << info->name;
        EXPECT_FALSE (sameSettings (settings[1], settings[2])) << info->name;
        EXPECT_FALSE (sameSettings (settings[0], settings[2])) << info->name;
    }
}

// Values the slot stores directly are mostly compared with EXPECT_FLOAT_EQ, which allows only a
// few rounding steps. Values that pass through a model's spec use EXPECT_NEAR with a tolerance
// suited to their size.
TEST (FactoryPresetTables, QuotedBoardRowsGiveTheirValues)
{
    {
        const auto board = parsedBoard ("Chainsaw Line");
        EXPECT_FLOAT_EQ (board.lowKeepHz, 110.0f);
        EXPECT_FLOAT_EQ (board.gateDb, -50.0f);
        EXPECT_EQ (board.slots[0].type, model ("Push").id);
        // Drive and Character are compared here as stored positions, so 0.55 is 55 % of the knob's
        // travel.
        EXPECT_FLOAT_EQ (board.slots[0].drive, 0.55f);
        EXPECT_FLOAT_EQ (board.slots[0].character, 0.6f);
        const auto& saw = board.slots[1];
        EXPECT_EQ (saw.type, model ("Chainsaw").id);
        EXPECT_FLOAT_EQ (saw.drive, 0.8f);
        EXPECT_FLOAT_EQ (saw.character, 0.75f);
        EXPECT_FLOAT_EQ (saw.levelDb, -8.0f);
        EXPECT_NEAR (saw.lpHz, 7000.0f, 1.0f);
        // The chain has two pedals, so the third slot must be empty.
        EXPECT_EQ (board.slots[2].type, 0);
    }
    {
        const auto board = parsedBoard ("Screaming Lead");
        const auto& lead = board.slots[1];
        EXPECT_NEAR (realExtra (lead, 1), 3.0f, 1e-4f); // Mid
        EXPECT_FLOAT_EQ (lead.levelDb, -5.0f);
        const auto& echo = board.slots[2];
        EXPECT_EQ (echo.type, model ("Sync Delay").id);
        // Sync Delay uses Drive to pick a note length. Checking both the index and the label
        // catches a reordered division table as well as a wrong position.
        EXPECT_EQ (divisionIndex (echo.drive), 7);
        EXPECT_STREQ (tempoDivisions[divisionIndex (echo.drive)].label, "1/8D");
        EXPECT_NEAR (realCharacter (echo), 40.0f, 1e-3f);
        EXPECT_FLOAT_EQ (echo.mix, 0.22f);
        EXPECT_NEAR (realDrive (board.slots[3]), 1.6f, 1e-4f);
        EXPECT_NEAR (realCharacter (board.slots[3]), 9000.0f, 1.0f);
    }
    {
        const auto board = parsedBoard ("Drone Maker");
        const auto& chord = board.slots[0];
        // Note numbers count semitones with twelve to the octave: C2 is 36, so D2 is 36 + 2 = 38.
        EXPECT_NEAR (realDrive (chord), 38.0f, 1e-4f); // D2
        EXPECT_EQ (choiceIndex (chord.character, 11), 5); // Minor
        EXPECT_NEAR (realExtra (chord, 0), 7.0f, 1e-3f);
        // Character and this extra both offer 11 choices and both have a Minor, but at index 5 in
        // one list and 2 in the other, so the two lists can't be swapped.
        EXPECT_EQ (choiceIndex (chord.extra[2], 11), 2); // Minor
        // The key is one of twelve notes counted from C at 0, so D is 2, the same as 38 modulo 12.
        EXPECT_EQ (choiceIndex (chord.extra[3], 12), 2); // D
        EXPECT_FLOAT_EQ (chord.mix, 0.6f);
        EXPECT_NEAR (realDrive (board.slots[1]), 9.0f, 1e-3f);
        EXPECT_NEAR (realDrive (board.slots[2]), -18.0f, 1e-4f);
        EXPECT_NEAR (realCharacter (board.slots[2]), 0.5f, 1e-5f);
    }
    {
        const auto board = parsedBoard ("Gated Room");
        EXPECT_FLOAT_EQ (board.gateDb, -38.0f);
        EXPECT_NEAR (realExtra (board.slots[0], 1), 200.0f, 0.1f); // Low Cut
        EXPECT_FLOAT_EQ (board.slots[0].mix, 0.35f);
        EXPECT_NEAR (realDrive (board.slots[1]), -24.0f, 1e-4f);
    }
    {
        const auto board = parsedBoard ("Megaphone");
        const auto& eq = board.slots[0];
        // On this model Drive and Character stand for -12 and 9 once converted, while levelDb
        // needs no conversion because the slot already stores it in dB.
        EXPECT_NEAR (realDrive (eq), -12.0f, 1e-4f);
        EXPECT_NEAR (realCharacter (eq), 9.0f, 1e-4f);
        EXPECT_FLOAT_EQ (eq.levelDb, -12.0f);
        EXPECT_NEAR (realExtra (eq, 1), 1600.0f, 0.5f); // Mid Freq
        EXPECT_NEAR (realDrive (board.slots[2]), 6.0f, 1e-4f);
    }
    {
        const auto board = parsedBoard ("Clip To Zero");
        EXPECT_NEAR (realExtra (board.slots[1], 0), -0.3f, 1e-4f); // Ceiling
        EXPECT_NEAR (realCharacter (board.slots[1]), 0.1f, 1e-5f);
    }
    {
        const auto board = parsedBoard ("Mono Check");
        EXPECT_EQ (board.slots[0].type, model ("Width").id);
        // Zero is a real setting here, not a missing one: the knobs' usual starting point is the
        // middle, so this shows that a written 0 is kept.
        EXPECT_FLOAT_EQ (board.slots[0].drive, 0.0f);
        EXPECT_FLOAT_EQ (board.slots[0].character, 0.0f);
    }
}

// Does for single pedal presets what the test above does for boards, on models whose knobs cover
// very different units.
TEST (FactoryPresetTables, QuotedPedalRowsGiveTheirValues)
{
    const auto chord = parsedPedalPreset ("Chord", "In Key Sevenths");
    // D3 lies one octave above the D2 of the drone preset: 38 + 12 = 50.
    EXPECT_NEAR (realDrive (chord), 50.0f, 1e-4f); // D3
    EXPECT_EQ (choiceIndex (chord.character, 11), 7); // Min7
    EXPECT_NEAR (realExtra (chord, 0), 6.0f, 1e-3f);
    EXPECT_EQ (choiceIndex (chord.extra[2], 11), 2);
    EXPECT_EQ (choiceIndex (chord.extra[3], 12), 2);
    EXPECT_FLOAT_EQ (chord.mix, 0.4f);

    const auto wah = parsedPedalPreset ("Wah", "Auto Down");
    EXPECT_NEAR (realDrive (wah), 2000.0f, 0.5f);
    // The converted range reaches below zero although the stored position doesn't.
    EXPECT_NEAR (realCharacter (wah), -80.0f, 1e-3f);

    const auto tape = parsedPedalPreset ("Tape Echo", "Worn");
    EXPECT_NEAR (realDrive (tape), 0.45f, 1e-5f);
    EXPECT_NEAR (realCharacter (tape), 60.0f, 1e-3f);
    EXPECT_NEAR (realExtra (tape, 3), 0.8f, 1e-5f);  // Wow
    EXPECT_NEAR (realExtra (tape, 1), 3000.0f, 0.5f); // High Cut

    const auto rodent = parsedPedalPreset ("Rodent", "Dull Roar");
    // Read as positions without conversion, unlike the tape values above.
    EXPECT_FLOAT_EQ (rodent.drive, 0.85f);
    EXPECT_FLOAT_EQ (rodent.character, 0.2f);
    EXPECT_FLOAT_EQ (rodent.levelDb, -4.0f);
    EXPECT_NEAR (rodent.lpHz, 5000.0f, 1.0f);

    const auto brick = parsedPedalPreset ("Maximize", "Brick");
    EXPECT_NEAR (realDrive (brick), 18.0f, 1e-4f);
    // The value is small, so the tolerance is too: the 0.5 allowed for the wah's 2000 would let
    // nearly any setting through here.
    EXPECT_NEAR (realCharacter (brick), 0.03f, 1e-6f);
    EXPECT_NEAR (realExtra (brick, 0), -0.5f, 1e-4f);
}
