/*
 * Holds the constants that turn the one modulated-delay class into twelve different effects,
 * together with the lookup that reads them. Each row names an algorithm and gives its delays,
 * rates, mix and feedback, so an effect is retuned here without touching any processing code.
 * Position in the table is the only key, which means that moving a row changes what an existing
 * index selects.
 */
#include "ModPedal.h"

#include <algorithm>

namespace trov::dsp
{
namespace
{
using V = ModPedal::Variant;

// type, voices, exponential, delayMs, depthMs, rateMin, rateMax, depthRateLimit,
// feedback, dry, wet, spread, cross, secondLfoMix, triangle
constexpr V variants[ModPedal::numVariants] = {
    { ModPedal::voices, 1, false, 12.0f, 5.0f, 0.1f, 6.0f, 1.0f, 0.0f, 0.71f, 0.71f, 0.25f, 0.0f, 0.0f, false },      // Chorus
    { ModPedal::voices, 3, false, 9.0f, 3.5f, 0.15f, 3.0f, 0.8f, 0.0f, 0.6f, 0.75f, 0.167f, 0.0f, 0.25f, false },    // Ensemble
    { ModPedal::voices, 1, false, 8.0f, 1.4f, 0.2f, 1.5f, 0.6f, 0.0f, 0.8f, 0.55f, 0.5f, -0.3f, 0.0f, true },        // Dimension
    { ModPedal::detune, 1, false, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.71f, 0.71f, 0.0f, 0.0f, 0.0f, false },      // Detune
    { ModPedal::voices, 1, true, 0.4f, 7.0f, 0.05f, 5.0f, 0.0f, 0.55f, 0.71f, 0.6f, 0.1f, 0.0f, 0.0f, false },       // Flanger
    { ModPedal::voices, 1, true, 0.15f, 4.0f, 0.03f, 2.0f, 0.0f, 0.88f, 0.5f, 0.35f, 0.0f, 0.0f, 0.0f, false },      // Jet
    { ModPedal::throughZero, 1, false, 3.0f, 0.0f, 0.05f, 3.0f, 0.0f, 0.0f, 0.6f, 0.6f, 0.05f, 0.0f, 0.0f, false },  // Zero
    { ModPedal::voices, 1, true, 0.8f, 12.0f, 0.02f, 8.0f, 0.0f, -0.9f, 0.5f, 0.35f, 0.25f, 0.0f, 0.0f, true },      // Metal
    { ModPedal::voices, 1, false, 4.0f, 3.0f, 0.5f, 10.0f, 3.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false },        // Vibrato
    { ModPedal::wow, 1, false, 12.0f, 6.0f, 0.2f, 4.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false },           // Wow
    { ModPedal::rotary, 1, false, 0.9f, 0.55f, 0.7f, 7.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f, 0.0f, false },       // Rotary
    { ModPedal::warble, 1, false, 8.0f, 5.0f, 0.5f, 12.0f, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false },        // Warble
};
} // namespace

const ModPedal::Variant& ModPedal::variant (int index) noexcept
{
    // The clamp turns -1 into row 0 and 12 into row 11, so no index reads outside the table. The
    // rows are constants with static storage, so a pointer to one stays valid for the whole run.
    return variants[std::clamp (index, 0, numVariants - 1)];
}
} // namespace trov::dsp
