#include "EngineTestSupport.h"

#include "dsp/Filters.h"

#include <algorithm>
#include <cctype>
#include <string>

using namespace enginetest;

namespace
{
constexpr double rate = 48000.0;
constexpr size_t length = 38400;   // 0.8 s
constexpr size_t changeAt = 19200; // a chunk boundary
constexpr size_t window = 120;     // 2.5 ms

// A low sine (cosine on the right) that starts softly, so nothing but the change under
// test makes energy far above it.
Stereo lowTone()
{
    auto tone = sines (length, rate, { 110.0 }, 0.3f);
    for (size_t i = 0; i < 2400; ++i)
    {
        const float ramp = (float) i / 2400.0f;
        tone.left[i] *= ramp;
        tone.right[i] *= ramp;
    }
    return tone;
}

// Largest RMS above 10 kHz (two high-pass sections, both channels) over windows
// starting in [from, to).
struct HighBand
{
    std::vector<float> energy;

    explicit HighBand (const Stereo& audio) : energy (audio.size())
    {
        trov::dsp::Biquad sections[2];
        for (auto& section : sections)
            trov::dsp::designBiquad (section, trov::dsp::highPass, 10000.0, 0.7071, 0.0, rate);
        for (size_t i = 0; i < audio.size(); ++i)
        {
            const float l = sections[1].process (sections[0].process (audio.left[i], 0), 0);
            const float r = sections[1].process (sections[0].process (audio.right[i], 1), 1);
            energy[i] = 0.5f * (l * l + r * r);
        }
    }

    double loudest (size_t from, size_t to) const
    {
        double best = 0.0;
        for (size_t start = from; start + window <= to; start += window / 2)
        {
            double sum = 0.0;
            for (size_t i = start; i < start + window; ++i)
                sum += energy[i];
            best = std::max (best, std::sqrt (sum / (double) window));
        }
        return best;
    }
};

struct SmoothedChange
{
    const char* what;
    int firstModel;  // slot 1's model before the change
    int oversampling;
    std::function<void (BlockParams&)> before, change;
};

std::ostream& operator<< (std::ostream& os, const SmoothedChange& c) { return os << c.what; }

class BoardEngineClicks : public testing::TestWithParam<SmoothedChange>
{
};
} // namespace

// Every one of these changes is faded by the engine. Feeding a low tone, the band above
// 10 kHz right after the change must stay within 6 dB of the louder steady state on
// either side of it (or below -80 dBFS): a skipped ramp or a crossfade over a signal that
// is not there yet shows as a burst tens of dB above that.
TEST_P (BoardEngineClicks, SmoothedChangeMakesNoHighFrequencyBurst)
{
    const auto& c = GetParam();
    for (int id : { 1, 11, 36, 53 })
        ENGINE_REQUIRE_MODEL (modelById (id), "model with id " << id);

    auto engine = preparedEngine (rate, c.oversampling);
    auto params = boardAt (c.oversampling);
    params.limiter = true;
    params.dcBlock = true;
    params.slots[0].type = c.firstModel;
    c.before (params);

    auto audio = lowTone();
    render (*engine, audio, params, [&] (size_t start, BlockParams& p) {
        if (start == changeAt)
            c.change (p);
    });

    const HighBand high (audio);
    const size_t heard = changeAt + (size_t) engine->latencyFor (c.oversampling);
    const double steady = std::max ({ high.loudest (heard - 14400, heard - window), high.loudest (length - 9600, length),
                                      1.0e-4 });
    const double burst = high.loudest (heard - window, heard + 9600);
    EXPECT_LT (20.0 * std::log10 (burst / steady), 6.0);
}

INSTANTIATE_TEST_SUITE_P (
    SmoothedChanges, BoardEngineClicks,
    testing::Values (
        // The first slot on after a bypassed board: the chain restarts with a reset
        // oversampler, which must fill before the chain fades in.
        SmoothedChange { "first slot on at 8x", 11, 3, [] (BlockParams& p) { p.slots[0].on = false; },
                      [] (BlockParams& p) { p.slots[0].on = true; } },
        // A modulated delay starts from empty lines: its first echo must not arrive as an edge.
        SmoothedChange { "switch to a vibrato delay", 1, 2, [] (BlockParams&) {},
                      [] (BlockParams& p) { p.slots[0].type = 36; } },
        // Leaving the Low Keep split for the plain path turns its phase shift off.
        SmoothedChange { "Low Keep off", 11, 2, [] (BlockParams& p) { p.lowKeepHz = 150.0f; },
                      [] (BlockParams& p) { p.lowKeepHz = 20.0f; } },
        // The EQ takes Level itself, the Rodent from the board: the new model must start at
        // its own level, not glide down from the old one's.
        SmoothedChange { "switch to a model with board level", 11, 2, [] (BlockParams& p) { p.slots[0].levelDb = -20.0f; },
                      [] (BlockParams& p) { p.slots[0].type = 1; } },
        // The EQ glides its band gains: a redesign per call would step them by several dB.
        SmoothedChange { "EQ High from -24 to +12 dB", 11, 2, [] (BlockParams& p) { p.slots[0].levelDb = -24.0f; },
                         [] (BlockParams& p) { p.slots[0].levelDb = 12.0f; } },
        SmoothedChange { "Air EQ Mid from cut to boost", 53, 2, [] (BlockParams& p) { p.slots[0].character = 0.0f; },
                         [] (BlockParams& p) { p.slots[0].character = 1.0f; } }),
    [] (const testing::TestParamInfo<SmoothedChange>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != 0; ++c)
            if (std::isalnum ((unsigned char) *c))
                name += *c;
        return name;
    });
