/*
 * Pins the pedal catalogue to a hand-written table. The main test walks pedalRegistry and the
 * table in step, so a model that is added, moved or renamed needs the same change at the same
 * place in the table. The other tests cover what the rest of the program relies on: ids and names
 * are unique, lookup by id returns the registry's own object, indexes and defaults outside their
 * range are limited, and create gives a new pedal on each call.
 */
#include "catalogue/PedalInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

// The whole catalogue as the product defines it, in registry order.
namespace
{
// Short aliases keep the table rows on one line. They take their values from ControlSpec::Kind
// through an implicit conversion to int, and the test later compares that enum with the int fields
// of the table. Both uses would need casts if ControlSpec::Kind became a scoped enum.
enum Kind : int
{
    P = ControlSpec::Kind::percent,
    L = ControlSpec::Kind::linear,
    F = ControlSpec::Kind::frequency,
    T = ControlSpec::Kind::time,
    N = ControlSpec::Kind::note,
    D = ControlSpec::Kind::division,
    C = ControlSpec::Kind::choice
};

// The table fills this struct by position, so the order of the fields is the order of the columns;
// moving a field means rewriting the rows.
struct Expected
{
    int id;
    const char* name;
    const char* category;
    float defaultMix;
    const char* driveName;
    const char* characterName;
    // Null where the model gives the level control no name of its own. In the table the four EQ
    // models set it, to "High".
    const char* levelName;
    std::uint32_t colour;
    // Names of the extra controls from position 0 on. A list shorter than four also states that
    // the remaining positions have no name: "Room" lists three, so its fourth must be null, while
    // "Hall" fills all four.
    std::vector<const char*> extras;
    bool showsReduction;
    int driveKind;
    int characterKind;
};

// The rows follow the registry and not the ids: "Distortions" holds 1, 17, 18 and 19 before
// "Extreme" starts with 4. The models of one category stand together, so a new model belongs
// beside its category even when its id is the highest, as with the Sync models 66 to 69 after "Dub
// Echo".
const std::vector<Expected> expectedCatalogue = {
    { 1, "Rodent", "Distortions", 1.0f, "Drive", "Slew", nullptr, 0xffd9a35f, {  }, false, P, P },
    { 17, "Warm", "Distortions", 1.0f, "Drive", "Tone", nullptr, 0xffd4a373, {  }, false, P, P },
    { 18, "Tape", "Distortions", 1.0f, "Drive", "Wear", nullptr, 0xffc9a66b, {  }, false, P, P },
    { 19, "Iron", "Distortions", 1.0f, "Drive", "Core", nullptr, 0xff8d99ae, {  }, false, P, P },
    { 4, "Chainsaw", "Extreme", 1.0f, "Drive", "Teeth", nullptr, 0xffe05252, {  }, false, P, P },
    { 2, "Fold", "Extreme", 1.0f, "Drive", "Folds", nullptr, 0xff4fd1c5, {  }, false, P, P },
    { 22, "Glitch", "Extreme", 1.0f, "Drive", "Gap", nullptr, 0xff06d6a0, {  }, false, P, P },
    { 12, "Tweed", "Amps", 1.0f, "Drive", "Tone", nullptr, 0xffe6c07b, { "Bass", "Mid", "Treble" }, false, P, P },
    { 13, "Chime", "Amps", 1.0f, "Drive", "Tone", nullptr, 0xff7fb7be, { "Bass", "Mid", "Treble" }, false, P, P },
    { 14, "Stack", "Amps", 1.0f, "Drive", "Tone", nullptr, 0xffc8a45d, { "Bass", "Mid", "Treble" }, false, P, P },
    { 15, "Lead", "Amps", 1.0f, "Drive", "Tone", nullptr, 0xffe76f51, { "Bass", "Mid", "Treble" }, false, P, P },
    { 16, "Modern", "Amps", 1.0f, "Drive", "Tone", nullptr, 0xffd62839, { "Bass", "Mid", "Treble" }, false, P, P },
    { 23, "Chorus", "Chorus", 1.0f, "Rate", "Depth", nullptr, 0xff5fa8d3, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 24, "Ensemble", "Chorus", 1.0f, "Rate", "Depth", nullptr, 0xff5fa8d3, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 25, "Dimension", "Chorus", 1.0f, "Rate", "Depth", nullptr, 0xff5fa8d3, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 26, "Detune", "Chorus", 1.0f, "Detune", "Spread", nullptr, 0xff5fa8d3, {  }, false, L, P },
    { 27, "Flanger", "Flanger", 1.0f, "Rate", "Depth", nullptr, 0xff9d7fe0, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 28, "Jet", "Flanger", 1.0f, "Rate", "Depth", nullptr, 0xff9d7fe0, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 29, "Zero", "Flanger", 1.0f, "Rate", "Depth", nullptr, 0xff9d7fe0, {  }, false, F, P },
    { 30, "Metal", "Flanger", 1.0f, "Rate", "Depth", nullptr, 0xff9d7fe0, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 31, "Phaser", "Phaser", 1.0f, "Rate", "Depth", nullptr, 0xffe07fb5, { "Feedback", "Shift", "Stereo" }, false, F, P },
    { 32, "Phase 8", "Phaser", 1.0f, "Rate", "Depth", nullptr, 0xffe07fb5, { "Feedback", "Shift", "Stereo" }, false, F, P },
    { 33, "Vibe", "Phaser", 1.0f, "Rate", "Depth", nullptr, 0xffe07fb5, { "Feedback", "Shift", "Stereo" }, false, F, P },
    { 34, "Reso", "Phaser", 1.0f, "Rate", "Depth", nullptr, 0xffe07fb5, { "Feedback", "Shift", "Stereo" }, false, F, P },
    { 62, "Wah", "Wah", 1.0f, "Pedal", "Env", nullptr, 0xffc9d16a, { "Q", "Attack", "Release" }, false, F, L },
    { 63, "Growl", "Wah", 1.0f, "Pedal", "Env", nullptr, 0xffc9d16a, { "Q", "Attack", "Release" }, false, F, L },
    { 64, "Acid Wah", "Wah", 1.0f, "Pedal", "Env", nullptr, 0xffc9d16a, { "Q", "Attack", "Release" }, false, F, L },
    { 65, "Talk", "Wah", 1.0f, "Pedal", "Env", nullptr, 0xffc9d16a, { "Q", "Attack", "Release" }, false, P, L },
    { 35, "Vibrato", "Vibrato", 1.0f, "Rate", "Depth", nullptr, 0xff6fd3c0, { "Feedback", "Delay", "Stereo" }, false, F, P },
    { 36, "Wow", "Vibrato", 1.0f, "Rate", "Depth", nullptr, 0xff6fd3c0, {  }, false, F, P },
    { 37, "Rotary", "Vibrato", 1.0f, "Speed", "Depth", nullptr, 0xff6fd3c0, {  }, false, F, P },
    { 38, "Warble", "Vibrato", 1.0f, "Rate", "Depth", nullptr, 0xff6fd3c0, {  }, false, F, P },
    { 39, "Resonator", "Resonator", 0.5f, "Note", "Decay", nullptr, 0xfff2a65a, { "Fine", "Damp" }, false, N, T },
    { 40, "Hollow", "Resonator", 0.5f, "Note", "Decay", nullptr, 0xfff2a65a, { "Fine", "Damp" }, false, N, T },
    { 41, "Chord", "Resonator", 0.5f, "Note", "Chord", nullptr, 0xfff2a65a, { "Decay", "Damp", "Scale", "Root" }, false, N, C },
    { 42, "Bell", "Resonator", 0.5f, "Note", "Decay", nullptr, 0xfff2a65a, { "Fine" }, false, N, T },
    { 43, "Comp", "Compressor", 1.0f, "Amount", "Release", nullptr, 0xff8ab17d, { "Ratio", "Attack", "Knee", "Makeup" }, true, L, T },
    { 44, "Squash", "Compressor", 1.0f, "Amount", "Release", nullptr, 0xff8ab17d, { "Ratio", "Attack", "Knee", "Makeup" }, true, L, T },
    { 45, "Glue", "Compressor", 1.0f, "Amount", "Release", nullptr, 0xff8ab17d, { "Ratio", "Attack", "Knee", "Makeup" }, true, L, T },
    { 46, "Opto", "Compressor", 1.0f, "Amount", "Release", nullptr, 0xff8ab17d, { "Ratio", "Attack", "Knee", "Makeup" }, true, L, T },
    { 47, "Limiter", "Limiter", 1.0f, "Gain", "Release", nullptr, 0xffd9a441, { "Ceiling" }, true, L, T },
    { 48, "Maximize", "Limiter", 1.0f, "Gain", "Release", nullptr, 0xffd9a441, { "Ceiling" }, true, L, T },
    { 49, "Clipper", "Limiter", 1.0f, "Gain", "Soft", nullptr, 0xffd9a441, { "Ceiling" }, true, L, P },
    { 50, "Vintage", "Limiter", 1.0f, "Gain", "Release", nullptr, 0xffd9a441, { "Ceiling" }, true, L, T },
    { 11, "EQ", "EQ", 1.0f, "Low", "Mid", "High", 0xff81b29a, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, false, L, L },
    { 51, "Bass EQ", "EQ", 1.0f, "Low", "Mid", "High", 0xff81b29a, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, false, L, L },
    { 52, "Mid EQ", "EQ", 1.0f, "Low", "Mid", "High", 0xff81b29a, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, false, L, L },
    { 53, "Air EQ", "EQ", 1.0f, "Low", "Mid", "High", 0xff81b29a, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, false, L, L },
    { 54, "Room", "Reverb", 0.3f, "Decay", "Tone", nullptr, 0xff7a9ff5, { "Pre-delay", "Low Cut", "Width" }, false, T, F },
    { 55, "Hall", "Reverb", 0.3f, "Decay", "Tone", nullptr, 0xff7a9ff5, { "Pre-delay", "Low Cut", "Width", "Mod" }, false, T, F },
    { 56, "Plate", "Reverb", 0.3f, "Decay", "Tone", nullptr, 0xff7a9ff5, { "Pre-delay", "Low Cut", "Width", "Mod" }, false, T, F },
    { 57, "Spring", "Reverb", 0.3f, "Decay", "Tone", nullptr, 0xff7a9ff5, { "Pre-delay", "Low Cut", "Width" }, false, T, F },
    { 58, "Delay", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, T, L },
    { 59, "Tape Echo", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, T, L },
    { 60, "Ping Pong", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, T, L },
    { 61, "Dub Echo", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, T, L },
    { 66, "Sync Delay", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, D, L },
    { 67, "Sync Tape", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, D, L },
    { 68, "Sync Ping", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, D, L },
    { 69, "Sync Dub", "Delay", 0.35f, "Time", "Feedback", nullptr, 0xffef8354, { "Low Cut", "High Cut", "Drive", "Wow" }, false, D, L },
    { 70, "Width", "Stereo", 1.0f, "Width", "Bass Mono", nullptr, 0xff4fd1c5, {  }, false, L, F },
    { 71, "Wide", "Stereo", 1.0f, "Width", "Focus", nullptr, 0xff4fd1c5, { "Tone" }, false, L, F },
    { 72, "Spreader", "Stereo", 1.0f, "Width", "Tilt", nullptr, 0xff4fd1c5, { "Low", "Mid", "High", "Low Split" }, false, L, L },
    { 73, "Haas", "Stereo", 1.0f, "Time", "Amount", nullptr, 0xff4fd1c5, { "Side", "Bass Mono", "Tone" }, false, T, P },
    { 3, "Push", "Utilities", 1.0f, "Drive", "Freq", nullptr, 0xffb8c0cc, {  }, false, P, P },
    { 10, "Filter", "Utilities", 1.0f, "Reso", "Cutoff", nullptr, 0xffe9c46a, {  }, false, P, P },
};

// Makes names comparable by content. EXPECT_EQ on two char pointers would compare addresses, and
// building a std::string from null is undefined, so null becomes a fixed word that matches another
// null.
std::string text (const char* s)
{
    return s != nullptr ? s : "(null)";
}
} // namespace

TEST (Catalogue, EveryModelAsDefined)
{
    const auto registry = pedalRegistry();
    // An ASSERT, because the loop indexes the table with the registry's size and would read past
    // its end if the registry were longer.
    ASSERT_EQ (registry.size(), expectedCatalogue.size());

    for (size_t i = 0; i < registry.size(); ++i)
    {
        const auto& info = *registry[i];
        const auto& want = expectedCatalogue[i];
        SCOPED_TRACE (want.name);
        EXPECT_EQ (info.id, want.id);
        EXPECT_EQ (text (info.name), text (want.name));
        EXPECT_EQ (text (info.category), text (want.category));
        EXPECT_FLOAT_EQ (info.defaultMix, want.defaultMix);
        EXPECT_EQ (text (info.driveName), text (want.driveName));
        EXPECT_EQ (text (info.characterName), text (want.characterName));
        EXPECT_EQ (text (info.levelName), text (want.levelName));
        // A level name and its tooltip come together: both are set or both are null.
        EXPECT_EQ (info.levelName == nullptr, info.levelTooltip == nullptr);
        EXPECT_EQ (info.colour, want.colour);
        EXPECT_EQ (info.showsReduction, want.showsReduction);
        EXPECT_EQ (info.driveSpec.kind, want.driveKind);
        EXPECT_EQ (info.characterSpec.kind, want.characterKind);

        for (int e = 0; e < 4; ++e)
        {
            const auto& extra = info.extras[e];
            const bool present = e < (int) want.extras.size();
            EXPECT_EQ (text (extra.name), present ? text (want.extras[(size_t) e]) : text (nullptr)) << "extra " << e;
            // Defaults are 0 to 1 positions, not real units, and the check includes positions
            // without a control.
            EXPECT_GE (extra.defaultValue, 0.0f);
            EXPECT_LE (extra.defaultValue, 1.0f);
            // A tooltip must begin with the control's name, a colon and a space, such as "Bass: ".
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // text has that prefix. Positions without a control are skipped, as they have no name
            // to build the prefix from.
            if (present)
                EXPECT_EQ (std::string (extra.tooltip).rfind (std::string (extra.name) + ": ", 0), 0u) << extra.tooltip;
        }
        EXPECT_EQ (std::string (info.driveTooltip).rfind (std::string (info.driveName) + ": ", 0), 0u) << info.driveTooltip;
        EXPECT_EQ (std::string (info.characterTooltip).rfind (std::string (info.characterName) + ": ", 0), 0u) << info.characterTooltip;
        if (info.levelName != nullptr)
            EXPECT_EQ (std::string (info.levelTooltip).rfind (std::string (info.levelName) + ": ", 0), 0u) << info.levelTooltip;
    }
}

TEST (Catalogue, RegistryIsBuiltOnce)
{
    const auto first = pedalRegistry();
    const auto second = pedalRegistry();
    // The elements are pointers, so equality means that both calls return the same PedalInfo
    // objects and not equal copies.
    EXPECT_EQ (first, second);

    std::set<int> ids;
    std::set<std::string> names;
    for (const auto* info : first)
    {
        EXPECT_TRUE (ids.insert (info->id).second) << info->id;
        // insert reports false in second when the entry is already there. Names must be unique as
        // well as ids, because typed text such as "Delay" selects a model by its name.
        EXPECT_TRUE (names.insert (info->name).second) << info->name;
        EXPECT_EQ (findPedalInfo (info->id), info);
    }
}

TEST (Catalogue, IdsWithoutModel)
{
    // 0 stands for an empty slot, 5 to 9, 20 and 21 are gaps between the ids in use, and 74 is the
    // first id past the highest model, 73. A new model that takes one of these ids must be removed
    // from this list.
    for (int id : { 0, 5, 6, 7, 8, 9, 20, 21, 74, 100, 127, -1, -40 })
        EXPECT_EQ (findPedalInfo (id), nullptr) << id;
    // The condition avoids reading a null pointer if model 66 is absent, which the table test
    // would report.
    if (const auto* syncDelay = findPedalInfo (66))
        EXPECT_STREQ (syncDelay->name, "Sync Delay");
}

TEST (Catalogue, ExtraControlIndexIsClamped)
{
    const auto registry = pedalRegistry();
    ASSERT_FALSE (registry.empty());
    const auto& info = *registry.front();
    // Comparing addresses shows that the index is limited to 0 and 3 and that extraControl returns
    // the stored element, not a copy.
    EXPECT_EQ (&info.extraControl (-1), &info.extras[0]);
    EXPECT_EQ (&info.extraControl (9), &info.extras[3]);
}

TEST (Catalogue, CreatorsMakeFreshObjects)
{
    for (const auto* info : pedalRegistry())
    {
        // Both objects stay alive until the comparison. If the first were destroyed before the
        // second was made, the allocator could hand out the same address again.
        auto a = info->create();
        auto b = info->create();
        ASSERT_NE (a, nullptr) << info->name;
        EXPECT_NE (a.get(), b.get()) << info->name;
    }
}

TEST (CatalogueRecords, ChoiceAndLogPosition)
{
    static const char* const twelve[12] = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l" };
    const auto spec = ControlSpec::choice (twelve, 12);
    EXPECT_EQ (spec.maxValue, 11.0f);
    EXPECT_EQ (spec.decimals, 1);
    // Values outside the range are limited: 10 lies below 30 and gives 0, 1000 lies above 600 and
    // gives 1. Inside it the position is logarithmic: 120 is 4 times the lower end and 600 is 20
    // times, so the result is ln 4 / ln 20, about 0.46.
    EXPECT_EQ (trov::logPosition (10.0f, 30.0f, 600.0f), 0.0f);
    EXPECT_EQ (trov::logPosition (1000.0f, 30.0f, 600.0f), 1.0f);
    EXPECT_FLOAT_EQ (trov::logPosition (120.0f, 30.0f, 600.0f), std::log (4.0f) / std::log (20.0f));

    PedalInfo info;
    // setExtraControl limits both the position and the default: -3 writes to position 0 with 1.5
    // lowered to 1, and 7 writes to position 3 with -1 raised to 0.
    info.setExtraControl (-3, "X", spec, 1.5f, "X: tip");
    EXPECT_STREQ (info.extras[0].name, "X");
    EXPECT_EQ (info.extras[0].defaultValue, 1.0f);
    info.setExtraControl (7, "Y", spec, -1.0f, "Y: tip");
    EXPECT_EQ (info.extras[3].defaultValue, 0.0f);
}
