/*
 * Fills the compressor, limiter and EQ entries. The id picks one of three helpers, which turns it
 * into a variant or mode number, stores that in the creator and sets knob ranges, extra controls
 * and description. The compressor and EQ convert values from their variant's row into knob
 * positions from 0 to 1, while the limiter's default is fixed.
 */
#include "../PedalFamilies.h"
#include "../../dsp/CompressorPedal.h"
#include "../../dsp/EqPedal.h"
#include "../../dsp/LimiterPedal.h"

#include <memory>

namespace trov::families
{
namespace
{
using Kind = ControlSpec::Kind;
using dsp::CompressorPedal;
using dsp::EqPedal;
using dsp::LimiterPedal;

void fillCompressor (PedalInfo& info)
{
    // Needs an id from 43 to 46, which fillDynamics ensures; the variants are then 0 to 3.
    const int variant = info.id - 43;
    info.create = [variant] { return std::make_unique<CompressorPedal> (variant); };

    const auto& row = CompressorPedal::variant (variant);
    info.driveSpec = ControlSpec::make (Kind::linear, 0.0f, -36.0f, "dB", 1); // the maximum lies below the minimum
    info.characterSpec = ControlSpec::make (Kind::time, 0.03f, 1.0f);
    // The position is the distance from the minimum over the span, 20 - 1.5 = 18.5. A ratio of 4
    // gives 2.5 / 18.5, about 0.14.
    info.setExtraControl (0, "Ratio", ControlSpec::make (Kind::linear, 1.5f, 20.0f, ": 1", 1), (row.ratio - 1.5f) / 18.5f,
                          "Ratio: how much of what is over the threshold is taken away. 2 : 1 is gentle, 20 : 1 is nearly a limiter");
    // The range is in seconds but the row is in ms, so logPosition gets the same limits in ms: 0.1
    // to 100.
    info.setExtraControl (1, "Attack", ControlSpec::make (Kind::time, 0.0001f, 0.1f), logPosition (row.attackMs, 0.1f, 100.0f),
                          "Attack: how fast it clamps down. Slower lets the front of each note through");
    info.setExtraControl (2, "Knee", ControlSpec::make (Kind::linear, 0.0f, 18.0f, "dB", 1), row.kneeDb / 18.0f,
                          "Knee: how gradually it starts to compress around the threshold");
    // The middle of -12 to 12 is 0 dB, so nothing is added by default.
    info.setExtraControl (3, "Makeup", ControlSpec::make (Kind::linear, -12.0f, 12.0f, "dB", 1), 0.5f,
                          "Makeup: more or less level, on top of what the pedal makes up by itself");
    info.showsReduction = true;
    info.info = "Loud is turned down, and the whole is turned up to make up for it. The meter shows by how much.";
}

void fillLimiter (PedalInfo& info)
{
    const int mode = info.id - 47;
    info.create = [mode] { return std::make_unique<LimiterPedal> (mode); };

    const bool clipper = mode == LimiterPedal::clip;
    info.driveSpec = ControlSpec::make (Kind::linear, 0.0f, 24.0f, "dB", 1);
    // The clip mode has no time to set, so its character knob keeps the spec it had.
    if (! clipper)
        info.characterSpec = ControlSpec::make (Kind::time, 0.01f, 0.8f);
    // 11 / 12 of the way from -12 to 0 is -1 dB.
    info.setExtraControl (0, "Ceiling", ControlSpec::make (Kind::linear, -12.0f, 0.0f, "dB", 1), 11.0f / 12.0f,
                          "Ceiling: the level nothing gets past");
    info.showsReduction = true;
    info.info = clipper ? "Whatever is over the ceiling is cut off. The meter shows how much of the peaks is cut."
                        : "The sound pushed against a ceiling. The meter shows by how much it is held down.";
}

void fillEq (PedalInfo& info)
{
    // Id 11 stands apart from the other EQs: it becomes variant 0, and 51 to 53 become 1 to 3.
    const int variant = info.id == 11 ? 0 : info.id - 50;
    info.create = [variant] { return std::make_unique<EqPedal> (variant); };

    const auto& row = EqPedal::variant (variant);
    // Symmetric around zero, so the middle of either knob is 0 dB whatever the row's gain range.
    const auto band = ControlSpec::make (Kind::linear, -row.gainRange, row.gainRange, "dB", 1);
    info.driveSpec = band;
    info.characterSpec = band;
    // Bass EQ's 900 Hz High lies below the shared range, so its default is the range's bottom.
    info.setExtraControl (0, "Low Freq", ControlSpec::make (Kind::frequency, 30.0f, 600.0f),
                          logPosition (row.lowFrequency, 30.0f, 600.0f), "Low Freq: where the Low band is");
    info.setExtraControl (1, "Mid Freq", ControlSpec::make (Kind::frequency, 200.0f, 6000.0f),
                          logPosition (row.midFrequency, 200.0f, 6000.0f), "Mid Freq: where the Mid band is");
    // The span is 6 - 0.3 = 5.7, so a Q of 1 sits at 0.7 / 5.7, about 0.12.
    info.setExtraControl (2, "Mid Q", ControlSpec::make (Kind::linear, 0.3f, 6.0f, "", 2), (row.midQ - 0.3f) / 5.7f,
                          "Mid Q: how narrow the Mid band is");
    info.setExtraControl (3, "High Freq", ControlSpec::make (Kind::frequency, 1500.0f, 16000.0f),
                          logPosition (row.highFrequency, 1500.0f, 16000.0f), "High Freq: where the High band is");
    info.info = "Three bands. Type a note for a frequency if you like (A2).";
}
} // namespace

void fillDynamics (PedalInfo& info)
{
    if (info.idInRange (43, 46))
        fillCompressor (info);
    else if (info.idInRange (47, 50))
        fillLimiter (info);
    else if (info.id == 11 || info.idInRange (51, 53))
        fillEq (info);
}
} // namespace trov::families
