/*
 * Parses preset text, a chain string of pedals with bracketed settings plus a board string of
 * key=value items, and compares the resulting settings or error message. Key and number helpers
 * are checked first, then whole presets, then one pedal's extra controls, and last the factory
 * tables. The tests share no state, and those that need a named pedal skip themselves when the
 * catalogue lacks it.
 */
#include "presets/ChainText.h"

#include <gtest/gtest.h>

using namespace trov;

namespace
{
FactoryBoardPreset preset (const char* chain, const char* board = "")
{
    return { "Test", "Mix", "Dynamics", chain, board };
}

// GTEST_SKIP returns from the enclosing function, so this must stand in the test body before the
// result of findPedalByName is dereferenced.
#define REQUIRE_MODEL(name)                                                   \
    if (findPedalByName (name) == nullptr)                                    \
        GTEST_SKIP() << "model " << name << " is not in the catalogue yet";
} // namespace

TEST (ChainText, KeysAndNumbers)
{
    EXPECT_EQ (normaliseSettingKey ("Low Cut"), "lowcut");
    EXPECT_EQ (normaliseSettingKey ("LOW_CUT"), "lowcut");
    EXPECT_EQ (normaliseSettingKey ("low-cut"), "lowcut");

    struct Case { const char* text; bool ok; float value; };
    // A suffix does not change the value: 1.2k gives 1.2, not 1200.
    for (auto c : { Case { "-6dB", true, -6.0f }, Case { "18%", true, 18.0f }, Case { "1.2k", true, 1.2f },
                    Case { "loud", false, 0 }, Case { "", false, 0 } })
    {
        float out = -99.0f;
        EXPECT_EQ (parseLeadingNumber (c.text, out), c.ok) << c.text;
        if (c.ok)
            EXPECT_FLOAT_EQ (out, c.value) << c.text;
    }
}

TEST (ChainText, BoardErrors)
{
    REQUIRE_MODEL ("Rodent");
    struct Case { const char* chain; const char* board; const char* message; };
    // Pedal names are case-sensitive, so "rodent" is unknown. The bare word off takes no value,
    // while gate needs one. The message quotes the item that failed: volume=3, not the valid d=50
    // before it.
    const Case cases[] = {
        { "Rodent > Rodent > Rodent > Rodent > Rodent > Rodent > Rodent", "", "Test: more pedals than slots" },
        { "Rodent > Mouse(d=5)", "", "Test: there is no pedal called \"Mouse\"" },
        { "rodent", "", "Test: there is no pedal called \"rodent\"" },
        { "Rodent(d=50 volume=3)", "", "Test: Rodent: \"volume=3\" is not a setting of this pedal" },
        { "Rodent(l=loud)", "", "Test: Rodent: \"l=loud\" is not a setting of this pedal" },
        { "Rodent(off=1)", "", "Test: Rodent: \"off=1\" is not a setting of this pedal" },
        { "Rodent", "gate", "Test: \"gate\"" },
        { "Rodent", "tempo=120", "Test: \"tempo=120\" is not a setting of the board" },
    };
    for (const auto& c : cases)
    {
        BoardSettings out;
        juce::String message;
        EXPECT_FALSE (parseBoardChain (preset (c.chain, c.board), out, message)) << c.chain;
        EXPECT_EQ (message, juce::String (c.message)) << c.chain;
    }
}

TEST (ChainText, BoardValues)
{
    REQUIRE_MODEL ("Rodent");
    BoardSettings out;
    juce::String message;
    // Percentages are divided by 100 and limited, so d=75 gives 0.75 and mix=150 gives 1. hp=off
    // and lp=OFF give 20 and 20000 Hz, while the bare OFF switches the slot off. gate=-120 stops
    // at -80 and in=30 at 24.
    ASSERT_TRUE (parseBoardChain (preset ("  Rodent (d=75 c=20 l=-4 mix=150 hp=off lp=OFF OFF)  ", "gate=-120 lowkeep=1.2k in=30, out=-3"),
                                  out, message)) << message;
    const auto& s = out.slots[0];
    EXPECT_EQ (s.type, findPedalByName ("Rodent")->id);
    EXPECT_FALSE (s.on);
    EXPECT_FLOAT_EQ (s.drive, 0.75f);
    EXPECT_FLOAT_EQ (s.character, 0.2f);
    EXPECT_FLOAT_EQ (s.levelDb, -4.0f);
    EXPECT_FLOAT_EQ (s.mix, 1.0f);
    EXPECT_FLOAT_EQ (s.hpHz, 20.0f);
    EXPECT_FLOAT_EQ (s.lpHz, 20000.0f);
    EXPECT_EQ (out.slots[1].type, 0);
    EXPECT_FLOAT_EQ (out.gateDb, -80.0f);
    EXPECT_FLOAT_EQ (out.lowKeepHz, 20.0f);
    EXPECT_FLOAT_EQ (out.inputDb, 24.0f);
    EXPECT_FLOAT_EQ (out.outputDb, -3.0f);

    BoardSettings defaults;
    // Empty text is a valid preset that leaves the slots empty and the board at its defaults.
    ASSERT_TRUE (parseBoardChain (preset ("", ""), defaults, message));
    EXPECT_EQ (defaults.slots[0].type, 0);
    EXPECT_FLOAT_EQ (defaults.inputDb, 0.0f);
    EXPECT_FLOAT_EQ (defaults.mix, 1.0f);
    EXPECT_FLOAT_EQ (defaults.lowKeepHz, 20.0f);
    EXPECT_FLOAT_EQ (defaults.gateDb, -80.0f);
}

TEST (ChainText, ExtraControlsByNameAndNumber)
{
    REQUIRE_MODEL ("Delay");
    const auto* delay = findPedalByName ("Delay");
    SlotParams slot = defaultSlotFor (*delay);
    juce::String message;
    // Extras are stored as normalised positions, so the checks go through toReal. The x numbers
    // count from 1: x2 is extras[1].
    ASSERT_TRUE (parsePedalSettings (*delay, "Low-Cut=200 x2=3k", slot, message)) << message;
    EXPECT_NEAR (delay->extras[0].spec.toReal (slot.extra[0]), 200.0f, 0.5f);
    EXPECT_NEAR (delay->extras[1].spec.toReal (slot.extra[1]), 3000.0f, 5.0f);
    EXPECT_FALSE (parsePedalSettings (*delay, "x5=1", slot, message));
}

TEST (FactoryPresets, TablesAndCategories)
{
    EXPECT_EQ (factoryBoardPresets().size(), 77u);
    // StringArray equality includes order, so reordering the categories fails here too.
    EXPECT_EQ (factoryUseCategories(), juce::StringArray ({ "Acid", "Bass", "Kicks", "Drums", "Leads & Synths", "Pads & Atmosphere",
                                                            "Guitar", "Vocals & FX", "Mix" }));
    EXPECT_EQ (factoryEffectCategories(), juce::StringArray ({ "Distortion", "Wah & Filter", "Delay", "Modulation", "Resonator", "Amp",
                                                               "Dynamics", "Stereo", "Reverb", "Glitch & Lo-fi" }));
    EXPECT_TRUE (factoryPresetsForPedal (0).empty());
}
