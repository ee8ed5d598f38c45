#include "catalogue/PedalFamilies.h"
#include "catalogue/PedalModelRows.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An entry as the registry starts it from its row, with the help texts filled in; this
// works for every model, built or not.
PedalInfo entryFor (const trov::PedalModelRow& row)
{
    PedalInfo info;
    info.id = row.id;
    info.name = row.name;
    info.driveName = row.driveName;
    info.characterName = row.characterName;
    info.levelName = row.levelName;
    trov::families::fillKnobHelpTexts (info);
    return info;
}

PedalInfo entryFor (int id)
{
    for (const auto& row : trov::pedalModelRows)
        if (row.id == id)
            return entryFor (row);
    ADD_FAILURE() << "no row for id " << id;
    return {};
}

bool startsWithLabel (const char* text, const char* label)
{
    const std::string prefix = std::string (label) + ": ";
    return text != nullptr && std::string (text).rfind (prefix, 0) == 0 && std::string (text).size() > prefix.size();
}

bool plainAscii (const char* text)
{
    for (const char* c = text; *c != 0; ++c)
        if ((unsigned char) *c < 32 || (unsigned char) *c > 126)
            return false;
    return true;
}
} // namespace

TEST (KnobHelpTexts, EveryTextStartsWithItsKnobLabel)
{
    for (const auto& row : trov::pedalModelRows)
    {
        const auto info = entryFor (row);
        EXPECT_TRUE (startsWithLabel (info.driveTooltip, info.driveName)) << row.name << ": " << info.driveTooltip;
        EXPECT_TRUE (startsWithLabel (info.characterTooltip, info.characterName)) << row.name << ": " << info.characterTooltip;
        EXPECT_TRUE (plainAscii (info.driveTooltip) && plainAscii (info.characterTooltip)) << row.name;

        // Only the models that take the Level knob as a third control have a text for it.
        EXPECT_EQ (info.levelTooltip != nullptr, info.levelName != nullptr) << row.name;
        if (info.levelName != nullptr)
        {
            EXPECT_TRUE (startsWithLabel (info.levelTooltip, info.levelName)) << row.name;
            EXPECT_TRUE (plainAscii (info.levelTooltip)) << row.name;
        }
    }
}

TEST (KnobHelpTexts, LabelsOtherThanDrive)
{
    EXPECT_EQ (std::string (entryFor (26).driveTooltip).substr (0, 8), "Detune: ");
    EXPECT_EQ (std::string (entryFor (10).driveTooltip).substr (0, 6), "Reso: ");
    EXPECT_EQ (std::string (entryFor (41).characterTooltip).substr (0, 7), "Chord: ");
}

TEST (KnobHelpTexts, EqHighBandNamesItsOwnFrequency)
{
    struct Case
    {
        int id;
        const char* frequency;
    };
    for (const auto& c : { Case { 11, "above about 5 kHz" }, Case { 51, "around 900 Hz" }, Case { 52, "around 3.2 kHz" },
                           Case { 53, "above about 11 kHz" } })
    {
        const auto info = entryFor (c.id);
        ASSERT_NE (info.levelTooltip, nullptr) << c.id;
        EXPECT_NE (std::string (info.levelTooltip).find (c.frequency), std::string::npos) << info.levelTooltip;
    }
}

TEST (KnobHelpTexts, SharedTextsAreTheSame)
{
    struct Case
    {
        int id, sharesWith;
        bool firstKnob;
    };
    const Case cases[] = {
        { 13, 12, false }, // Chime's Tone as Tweed's
        { 31, 29, true },  // Phaser's Rate as Zero's
        { 65, 62, false }, // Talk's Env as Wah's
        { 42, 39, true },  // Bell's Note as Resonator's
        { 46, 43, true },  // Opto's Amount as Comp's
        { 49, 47, true },  // Clipper's Gain as Limiter's
        { 57, 54, false }, // Spring's Tone as Room's
        { 69, 66, true },  // Sync Dub's Time as Sync Delay's
        { 69, 61, false }, // Sync Dub's Feedback as Dub Echo's
    };
    for (const auto& c : cases)
    {
        const auto a = entryFor (c.id), b = entryFor (c.sharesWith);
        EXPECT_STREQ (c.firstKnob ? a.driveTooltip : a.characterTooltip, c.firstKnob ? b.driveTooltip : b.characterTooltip)
            << c.id << " and " << c.sharesWith;
    }
    EXPECT_STRNE (entryFor (40).characterTooltip, entryFor (39).characterTooltip);
}

TEST (KnobHelpTexts, UnknownIdKeepsItsTexts)
{
    PedalInfo info;
    info.id = 5;
    info.driveTooltip = "x";
    trov::families::fillKnobHelpTexts (info);
    EXPECT_STREQ (info.driveTooltip, "x");
    EXPECT_EQ (info.levelTooltip, nullptr);
}

TEST (KnobHelpTexts, RegistryEntriesCarryThem)
{
    const auto* chord = findPedalInfo (41);
    ASSERT_NE (chord, nullptr);
    EXPECT_STREQ (chord->driveTooltip, entryFor (41).driveTooltip);
}
