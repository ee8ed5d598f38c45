/*
 * Builds the pedal catalogue by joining each row of the model table with a category and default
 * mix chosen by id, then letting the family fillers add creators and control formats. The finished
 * table is a function-local static that both lookups share, so the pointers they return refer to
 * the same entries. Building happens on whichever lookup comes first.
 */
#include "PedalFamilies.h"
#include "PedalModelRows.h"

#include <algorithm>

namespace trov
{
namespace
{
const char* categoryForId (int id)
{
    struct Range { int lo, hi; const char* category; };
    static constexpr Range ranges[] = {
        { 12, 16, "Amps" },       { 23, 26, "Chorus" },     { 27, 30, "Flanger" },  { 31, 34, "Phaser" },
        { 35, 38, "Vibrato" },    { 39, 42, "Resonator" },  { 43, 46, "Compressor" }, { 47, 50, "Limiter" },
        { 11, 11, "EQ" },         { 51, 53, "EQ" },         { 54, 57, "Reverb" },   { 58, 61, "Delay" },
        { 66, 69, "Delay" },      { 70, 73, "Stereo" },     { 62, 65, "Wah" },      { 3, 3, "Utilities" },
        { 10, 10, "Utilities" },  { 2, 2, "Extreme" },      { 4, 4, "Extreme" },    { 22, 22, "Extreme" },
    };
    // The ranges don't overlap, so their order is free; an id in none of them, such as 17, falls
    // through to the last return.
    for (const auto& r : ranges)
        if (r.lo <= id && id <= r.hi)
            return r.category;
    return "Distortions";
}

float defaultMixForId (int id)
{
    if (54 <= id && id <= 57) return 0.3f;
    if ((58 <= id && id <= 61) || (66 <= id && id <= 69)) return 0.35f;
    if (39 <= id && id <= 42) return 0.5f;
    return 1.0f;
}

void fillFamily (PedalInfo& info)
{
    using namespace families;
    fillDrive (info);
    fillExtreme (info);
    fillAmps (info);
    fillDynamics (info);
    fillModulation (info);
    fillPhaserWah (info);
    fillResonator (info);
    fillReverb (info);
    fillDelay (info);
    fillStereo (info);
}

std::vector<PedalInfo> buildPedalRegistry()
{
    std::vector<PedalInfo> entries;
    entries.reserve (numPedalModelRows);

    for (const auto& row : pedalModelRows)
    {
        // A fresh entry per row keeps one model's creator or extra controls from leaking into the
        // next.
        PedalInfo info;
        info.id = row.id;
        info.name = row.name;
        info.driveName = row.driveName;
        info.characterName = row.characterName;
        info.levelName = row.levelName;
        info.colour = row.colour;
        info.category = categoryForId (row.id);
        info.defaultMix = defaultMixForId (row.id);
        // Needs the id set above, since the fillers choose by it.
        fillFamily (info);
        families::fillKnobHelpTexts (info);

        // Dropped rows make the registry shorter than the row table, so positions in the two can
        // differ.
        if (info.create)
            entries.push_back (std::move (info));
    }
    return entries;
}

const std::vector<PedalInfo>& catalogue()
{
    // Initialised once even with concurrent first callers; being const, it never reallocates,
    // which keeps entry pointers valid.
    static const std::vector<PedalInfo> table = buildPedalRegistry();
    return table;
}
} // namespace

const ExtraControl& PedalInfo::extraControl (int index) const noexcept
{
    return extras[std::clamp (index, 0, 3)];
}

void PedalInfo::setExtraControl (int index, const char* controlName, ControlSpec spec, float defaultValue, const char* tooltip)
{
    auto& extra = extras[std::clamp (index, 0, 3)];
    extra.name = controlName;
    extra.spec = spec;
    // Written as a comparison so that NaN becomes 0, where std::clamp would let it through; 1.5
    // becomes 1.
    extra.defaultValue = defaultValue > 0.0f ? std::min (defaultValue, 1.0f) : 0.0f;
    extra.tooltip = tooltip != nullptr ? tooltip : "";
}

std::vector<const PedalInfo*> pedalRegistry()
{
    const auto& table = catalogue();
    std::vector<const PedalInfo*> pointers;
    pointers.reserve (table.size());
    for (const auto& entry : table)
        pointers.push_back (&entry);
    return pointers;
}

const PedalInfo* findPedalInfo (int id)
{
    // The table itself: the board looks models up while it paints.
    for (const auto& entry : catalogue())
        if (entry.id == id)
            return &entry;
    return nullptr;
}
} // namespace trov
