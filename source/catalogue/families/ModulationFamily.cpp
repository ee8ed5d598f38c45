/*
 * Sets up the moving-delay entries with a creator, a drive range and a description. The id is
 * first mapped to a variant, whose row supplies the rate range and feedback; an id without a
 * variant leaves the entry untouched. Variants of the voices type also get three extra controls.
 */
#include "../PedalFamilies.h"

#include "dsp/ModPedal.h"

#include <algorithm>
#include <memory>

namespace trov::families
{
namespace
{
// Ids 23..30 are variants 0..7, ids 35..38 variants 8..11; -1 for any other id.
int modVariantForId (int id)
{
    if (23 <= id && id <= 30)
        return id - 23;
    // Continues where the first block stops: 35 gives 8 and 38 gives 11.
    if (35 <= id && id <= 38)
        return id - 27;
    return -1;
}

// Relies on the caller having ruled out ids without a variant, so upper bounds are enough and the
// last text is for 35 to 38.
const char* modulationInfo (int id)
{
    if (id <= 26)
        return "A copy of the sound whose delay keeps moving.";
    if (id <= 30)
        return "A very short moving delay with feedback: a comb sweeping through the sound.";
    return "The pitch moves, and nothing else.";
}

// This is id 26, whose drive knob sets cents instead of a rate.
constexpr int detuneVariant = 3;
} // namespace

void fillModulation (PedalInfo& info)
{
    const int variantIndex = modVariantForId (info.id);
    if (variantIndex < 0)
        return;

    info.create = [variantIndex] { return std::make_unique<trov::dsp::ModPedal> (variantIndex); };

    const auto& row = trov::dsp::ModPedal::variant (variantIndex);
    info.driveSpec = variantIndex == detuneVariant ? ControlSpec::make (ControlSpec::Kind::linear, 3.0f, 40.0f, "ct", 0)
                                                   : ControlSpec::make (ControlSpec::Kind::frequency, row.rateMin, row.rateMax);

    if (row.type == trov::dsp::ModPedal::voices)
    {
        // Feedback from -0.95 to 0.95 maps onto 0 to 1 with zero in the middle: 0.475 gives 0.75,
        // which is 47.5 %.
        info.setExtraControl (0, "Feedback", ControlSpec::make (ControlSpec::Kind::linear, -95.0f, 95.0f, "%", 0),
                              std::clamp (0.5f + 0.5f * row.feedback / 0.95f, 0.0f, 1.0f),
                              "Feedback: how much of the moving copy goes round again. More makes it ring; "
                              "below zero it goes round upside down, which is hollower");
        // A third of the way from 50 to 200 is 100 %, the pedal's own delay.
        info.setExtraControl (1, "Delay", ControlSpec::make (ControlSpec::Kind::linear, 50.0f, 200.0f, "%", 0), 1.0f / 3.0f,
                              "Delay: how long the copy's delay is, against this pedal's own (100 %). "
                              "Shorter is tighter and brighter, longer is looser");
        info.setExtraControl (2, "Stereo", ControlSpec::make (ControlSpec::Kind::linear, 0.0f, 200.0f, "%", 0), 0.5f,
                              "Stereo: how far apart the two sides move, against this pedal's own (100 %). "
                              "0 % is the same on both sides");
    }

    info.info = modulationInfo (info.id);
}
} // namespace trov::families
