#include "catalogue/PedalInfo.h"
#include "dsp/AmpPedal.h"
#include "dsp/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>

using trov::dsp::AmpPedal;
using namespace pedaltest;

namespace
{
struct NamedVoice
{
    const char* name;
    const AmpPedal::Voice* voice;
};

const NamedVoice allVoices[] = {
    { "Tweed", &AmpPedal::tweed }, { "Chime", &AmpPedal::chime },   { "Stack", &AmpPedal::stack },
    { "Lead", &AmpPedal::lead },   { "Modern", &AmpPedal::modern },
};

using Extras = std::array<float, 4>;
constexpr Extras neutral { 0.5f, 0.5f, 0.5f, 0.5f };

// Amplitude of the component at `frequency` of the left channel from `from` on, over a
// whole number of its periods: harmonics of the amp's curves do not disturb it.
double fundamental (const std::vector<float>& x, size_t from, double rate, double frequency)
{
    const double periodSamples = rate / frequency;
    const size_t periods = (size_t) ((double) (x.size() - from) / periodSamples);
    const size_t n = (size_t) std::llround ((double) periods * periodSamples);
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i)
        sum += (double) x[from + i] * std::polar (1.0, -2.0 * pi * frequency * (double) i / rate);
    return 2.0 * std::abs (sum) / (double) n;
}

double fundamentalOut (const AmpPedal::Voice& voice, double frequency, float amplitude, float drive, float tone,
                       const Extras& extras, double rate = 48000.0)
{
    AmpPedal amp (&voice);
    preparePedal (amp, rate);
    auto audio = sine (rate, frequency, amplitude, 0.5);
    run (amp, audio, drive, tone, 32, [&] (trov::dsp::Pedal& p) { p.setExtraControls (extras.data()); });
    return fundamental (audio.left, (size_t) (0.3 * rate), rate, frequency);
}

double dbRatio (double a, double b)
{
    return 20.0 * std::log10 (a / b);
}

Stereo render (AmpPedal& amp, Stereo audio, float drive, float tone, const Extras& extras, int chunk = 32)
{
    run (amp, audio, drive, tone, chunk, [&] (trov::dsp::Pedal& p) { p.setExtraControls (extras.data()); });
    return audio;
}
} // namespace

TEST (AmpPedal, SilenceStaysSilentWithEveryControlAtItsEnds)
{
    for (const auto& [name, voice] : allVoices)
        for (float drive : { 0.0f, 1.0f })
            for (const Extras& extras : { Extras { 0, 0, 0, 0 }, Extras { 1, 1, 1, 1 } })
            {
                AmpPedal amp (voice);
                preparePedal (amp, 96000.0);
                // A loud passage first, then reset: the biased stages must cancel to exactly 0.
                render (amp, noise (96000.0, 0.05), drive, 1.0f, extras);
                amp.reset();
                const auto out = render (amp, Stereo (4096), drive, 1.0f, extras);
                EXPECT_EQ (peak (out), 0.0f) << name << " drive " << drive << " extras " << extras[0];
            }
}

TEST (AmpPedal, DriveSpreadsItsGainOverTheStages)
{
    // In the small-signal limit every stage has the same slope at both ends of Drive, so the
    // whole amp moves by exactly the voice's preamp range.
    for (const auto& [name, voice] : allVoices)
    {
        // Small enough to stay linear at Drive 1, large enough for single precision at Drive 0.
        const float amplitude = 3e-3f * std::pow (10.0f, -voice->driveMaxDb / 20.0f);
        const double low = fundamentalOut (*voice, 1000.0, amplitude, 0.0f, 0.5f, neutral);
        const double high = fundamentalOut (*voice, 1000.0, amplitude, 1.0f, 0.5f, neutral);
        EXPECT_NEAR (dbRatio (high, low), voice->driveMaxDb - voice->driveMinDb, 0.1) << name;
    }
}

TEST (AmpPedal, ToneStackMovesItsBandBySetGain)
{
    // Shelves give half their gain at their corner, the peak all of it at its centre.
    struct Case
    {
        int control;
        float value;
        double frequency, expectedDb;
    };
    const Case cases[] = {
        { 0, 1.0f, 110.0, 6.0 },    { 0, 0.0f, 110.0, -6.0 },    { 0, 0.6f, 110.0, 1.2 },
        { 1, 1.0f, 650.0, 12.0 },   { 1, 0.25f, 650.0, -6.0 },   { 2, 1.0f, 3800.0, 6.0 },
        { 2, 0.25f, 3800.0, -3.0 }, { 2, 1.0f, 100.0, 0.0 },     { 0, 0.0f, 3800.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        Extras extras = neutral;
        extras[(size_t) c.control] = c.value;
        // The tone stack follows the nonlinear part, so the level and drive do not matter.
        const double moved = fundamentalOut (AmpPedal::stack, c.frequency, 0.3f, 0.4f, 0.5f, extras);
        const double flat = fundamentalOut (AmpPedal::stack, c.frequency, 0.3f, 0.4f, 0.5f, neutral);
        EXPECT_NEAR (dbRatio (moved, flat), c.expectedDb, 0.05) << "control " << c.control << " at " << c.value;
    }
}

TEST (AmpPedal, ToneKnobTiltsTheTopAroundItsCentre)
{
    const float amplitude = 1e-4f; // small enough for the power stage to stay linear
    const double centre = fundamentalOut (AmpPedal::tweed, 1800.0, amplitude, 0.0f, 0.5f, neutral);
    EXPECT_NEAR (dbRatio (fundamentalOut (AmpPedal::tweed, 1800.0, amplitude, 0.0f, 1.0f, neutral), centre), 4.5, 0.05);
    EXPECT_NEAR (dbRatio (fundamentalOut (AmpPedal::tweed, 1800.0, amplitude, 0.0f, 0.0f, neutral), centre), -4.5, 0.05);
}

TEST (AmpPedal, NeutralToneStackLeavesTheSignalUntouched)
{
    AmpPedal withExtras (&AmpPedal::lead), without (&AmpPedal::lead);
    preparePedal (withExtras, 48000.0);
    preparePedal (without, 48000.0);
    const auto input = noise (48000.0, 0.1, 0.5f);
    auto plain = input;
    run (without, plain, 0.7f, 0.3f);
    const auto neutralOut = render (withExtras, input, 0.7f, 0.3f, neutral);
    EXPECT_EQ (neutralOut.left, plain.left);
    EXPECT_EQ (neutralOut.right, plain.right);
}

TEST (AmpPedal, ChunkSizeDoesNotChangeTheOutputForSteadyControls)
{
    // 1000 samples in one call runs past the internal block; the result must not depend on it.
    const Extras extras { 0.8f, 0.3f, 0.6f, 0.5f };
    const auto input = noise (48000.0, 0.1, 0.8f);
    Stereo first;
    for (int chunk : { 32, 256, 1000 })
    {
        AmpPedal amp (&AmpPedal::modern);
        preparePedal (amp, 48000.0);
        const auto out = render (amp, input, 0.6f, 0.7f, extras, chunk);
        if (chunk == 32)
            first = out;
        else
            EXPECT_EQ (out.left, first.left) << chunk;
    }
}

TEST (AmpPedal, FullScaleNoiseStaysFiniteAtEveryRate)
{
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0,
                             352800.0, 384000.0, 705600.0, 768000.0, 1411200.0, 1536000.0 };
    for (double rate : rates)
        for (const auto& [name, voice] : allVoices)
            for (const Extras& extras : { Extras { 1, 1, 1, 1 }, Extras { 0, 0, 0, 0 } })
            {
                AmpPedal amp (voice);
                preparePedal (amp, rate);
                const auto out = render (amp, noise (rate, 0.03, 1.0f), 1.0f, 1.0f, extras, 256);
                ASSERT_TRUE (allFinite (out)) << name << " at " << rate;
                // tanh bounds the power stage; the speaker and a +12 dB tone stack lift it at most a little above.
                EXPECT_LT (peak (out), 8.0f) << name << " at " << rate;
            }
}

TEST (AmpPedal, OddInputsStaySafe)
{
    // Before prepare, a voice with a stage count outside 1..4, a null voice, NaN extras and knobs.
    AmpPedal unprepared (&AmpPedal::stack);
    auto audio = noise (48000.0, 0.01);
    run (unprepared, audio, 0.5f, 0.5f);
    EXPECT_TRUE (allFinite (audio));

    AmpPedal::Voice tooMany = AmpPedal::lead;
    tooMany.stageCount = 9;
    AmpPedal clamped (&tooMany), lead (&AmpPedal::lead);
    AmpPedal nullVoice (nullptr), tweed (&AmpPedal::tweed);
    for (AmpPedal* amp : { &clamped, &lead, &nullVoice, &tweed })
        preparePedal (*amp, 48000.0);
    const auto input = noise (48000.0, 0.05, 0.5f);
    EXPECT_EQ (render (clamped, input, 0.5f, 0.5f, neutral).left, render (lead, input, 0.5f, 0.5f, neutral).left);
    EXPECT_EQ (render (nullVoice, input, 0.5f, 0.5f, neutral).left, render (tweed, input, 0.5f, 0.5f, neutral).left);

    AmpPedal::Voice none = AmpPedal::chime;
    none.stageCount = 0;
    AmpPedal noStages (&none);
    preparePedal (noStages, 48000.0);
    const float nan = std::nanf ("");
    EXPECT_TRUE (allFinite (render (noStages, input, nan, nan, Extras { nan, nan, nan, nan })));
}

TEST (AmpsFamily, EveryAmpHasTheToneStackControls)
{
    for (int id = 12; id <= 16; ++id)
    {
        const auto* info = findPedalInfo (id);
        ASSERT_NE (info, nullptr) << id;
        const char* names[] = { "Bass", "Mid", "Treble" };
        for (int i = 0; i < 3; ++i)
        {
            const auto& extra = info->extraControl (i);
            ASSERT_NE (extra.name, nullptr) << id;
            EXPECT_STREQ (extra.name, names[i]);
            EXPECT_EQ (extra.spec.kind, ControlSpec::Kind::linear);
            EXPECT_EQ (extra.spec.minValue, -12.0f);
            EXPECT_EQ (extra.spec.maxValue, 12.0f);
            EXPECT_EQ (extra.defaultValue, 0.5f);
        }
        EXPECT_EQ (info->extraControl (3).name, nullptr);
        EXPECT_FALSE (info->showsReduction);
    }

    // Each creator builds its own voice: the five models sound different.
    const auto input = noise (48000.0, 0.02, 0.3f);
    std::vector<std::vector<float>> outputs;
    for (int id = 12; id <= 16; ++id)
    {
        auto pedal = findPedalInfo (id)->create();
        preparePedal (*pedal, 48000.0);
        auto audio = input;
        run (*pedal, audio, 0.5f, 0.5f);
        for (const auto& other : outputs)
            EXPECT_NE (audio.left, other) << id;
        outputs.push_back (audio.left);
    }
}
