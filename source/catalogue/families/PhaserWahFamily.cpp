/*
 * Fills the phaser entries, ids 31 to 34, and the wah entries, ids 62 to 65. Each helper subtracts
 * the first id of its block to get a variant from 0 to 3, which the creator keeps by value. The
 * variant's row supplies the drive range and some of the defaults, and the remaining defaults are
 * the same for the whole block.
 */
#include "../PedalFamilies.h"

#include "../../dsp/PhaserPedal.h"
#include "../../dsp/WahPedal.h"

#include <algorithm>
#include <memory>

namespace trov::families
{
namespace
{
using Kind = ControlSpec::Kind;

void fillPhaser (PedalInfo& info)
{
    const int variant = info.id - 31;
    const auto& row = dsp::PhaserPedal::variant (variant);

    info.create = [variant] { return std::make_unique<dsp::PhaserPedal> (variant); };
    info.driveSpec = ControlSpec::make (Kind::frequency, row.minRate, row.maxRate);
    // The knob ends at 95 %, so the row's feedback is divided by 0.95: 0.38 gives position 0.4,
    // which is 38 %. The clamp holds larger values at the top.
    info.setExtraControl (0, "Feedback", ControlSpec::make (Kind::linear, 0.0f, 95.0f, "%", 0),
                          std::clamp (row.feedback / 0.95f, 0.0f, 1.0f),
                          "Feedback: how sharp the notches and the peaks between them are");
    // The middle is 0 semitones, so the sweep starts unshifted.
    info.setExtraControl (1, "Shift", ControlSpec::make (Kind::linear, -12.0f, 12.0f, "st", 1), 0.5f,
                          "Shift: the whole sweep up or down, by up to an octave");
    info.setExtraControl (2, "Stereo", ControlSpec::make (Kind::linear, 0.0f, 200.0f, "%", 0), 0.5f,
                          "Stereo: how far apart the two sides sweep, against this pedal's own (100 %)");
    info.info = "Notches that sweep through the sound.";
}

void fillWah (PedalInfo& info)
{
    const int variant = info.id - 62;
    const auto& row = dsp::WahPedal::variant (variant);

    info.create = [variant] { return std::make_unique<dsp::WahPedal> (variant); };
    // Talk's Pedal moves formants, not one frequency: it keeps the plain percent knob.
    if (row.mode != dsp::WahPedal::Mode::talk)
        info.driveSpec = ControlSpec::make (Kind::frequency, row.minFrequency, row.maxFrequency);
    // Runs both ways around zero, so the middle of the knob is 0 %.
    info.characterSpec = ControlSpec::make (Kind::linear, -100.0f, 100.0f, "%", 0);
    // The span is 16 - 1 = 15: a row Q of 4 starts at 3 / 15 = 0.2.
    info.setExtraControl (0, "Q", ControlSpec::make (Kind::linear, 1.0f, 16.0f, "", 1), (row.q - 1.0f) / 15.0f,
                          "Q: how sharp the peak is");
    // Value and limits are all in seconds here, so the default is 4 ms; Release below starts at
    // 140 ms in the same way.
    info.setExtraControl (1, "Attack", ControlSpec::make (Kind::time, 0.001f, 0.05f), logPosition (0.004f, 0.001f, 0.05f),
                          "Attack: how fast the envelope opens the wah when a note starts");
    info.setExtraControl (2, "Release", ControlSpec::make (Kind::time, 0.02f, 1.0f), logPosition (0.14f, 0.02f, 1.0f),
                          "Release: how fast it comes back as the note dies");
    info.info = "A resonant filter moved by the Pedal knob and by the playing (Env).";
}
} // namespace

void fillPhaserWah (PedalInfo& info)
{
    if (info.idInRange (31, 34))
        fillPhaser (info);
    else if (info.idInRange (62, 65))
        fillWah (info);
}
} // namespace trov::families
