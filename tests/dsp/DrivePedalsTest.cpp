/*
 * Checks four drive pedals in two ways: shared contract checks run over a table of models, and
 * their measured gain is compared with a formula built from filters and gains. The formulas hold
 * only for very small signals, where the saturation curves are straight lines. Separate tests then
 * cover what those formulas leave out, namely the slew limiter of Rodent and the level-dependent
 * treble of Tape. The last test checks the catalogue entries.
 */
#include "FilterResponses.h"
#include "PedalContractChecks.h"
#include "PedalTestSupport.h"

#include "dsp/DspHelpers.h"
#include "dsp/Filters.h"
#include "dsp/IronPedal.h"
#include "dsp/RodentPedal.h"
#include "dsp/TapePedal.h"
#include "dsp/WarmPedal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pedaltest;
using trov::dsp::Pedal;

namespace
{
// Returns the base class pointer, so factories for different pedals have the same function type
// and fit in one table.
template <typename PedalClass>
std::unique_ptr<Pedal> make() { return std::make_unique<PedalClass>(); }

// A row added here runs through all seven DriveModel checks below.
const ModelCase driveModels[] = {
    { "Rodent", make<trov::dsp::RodentPedal>, 0.42f, 1000.0, 1.0e-4f, 0.0f },
    { "Warm", make<trov::dsp::WarmPedal>, 4.0f, 1000.0, 1.0e-3f, 1.0f },
    { "Tape", make<trov::dsp::TapePedal>, 4.0f, 1000.0, 1.0e-3f, 0.0f },
    { "Iron", make<trov::dsp::IronPedal>, 4.0f, 40.0, 1.0e-3f, 1.0f },
};
} // namespace

class DriveModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P (DriveModel, SilenceStaysSilent) { expectSilenceStaysSilent (GetParam()); }
TEST_P (DriveModel, FiniteAndBoundedAtEveryRate) { expectFiniteAndBoundedAtEveryRate (GetParam()); }
TEST_P (DriveModel, SafeBeforePrepare) { expectSafeBeforePrepare (GetParam()); }
TEST_P (DriveModel, NonFiniteKnobsAreClamped) { expectNonFiniteKnobsClamped (GetParam()); }
TEST_P (DriveModel, ResetRestoresFreshState) { expectResetRestoresFreshState (GetParam()); }
TEST_P (DriveModel, ReprepareMatchesFresh) { expectReprepareMatchesFresh (GetParam()); }
TEST_P (DriveModel, DriveGlides) { expectDriveGlides (GetParam()); }

// GoogleTest needs the names from caseName to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (Drive, DriveModel, ::testing::ValuesIn (driveModels), caseName);

namespace
{
// Small-signal responses: every saturation is linear near zero, so each model reduces to
// its filters and gains.
Complex rodentResponse (double f, float d, float, double rate)
{
    // Gain runs from 6 to 60 dB and bandwidth shrinks as it rises: at full drive the gain is 1000,
    // so 2000000 / 1000 leaves 2 kHz, while at drive 0 the 20 kHz limit applies. The character
    // value is unnamed because Slew has no effect at small levels.
    const double gain = dbToGain (6.0 + 54.0 * d);
    const double bandwidth = std::clamp (2000000.0 / gain, 2000.0, 20000.0);
    // The mean of two neighbouring samples is itself a gentle low-pass: at 7500 Hz and 48 kHz it
    // costs about 1.1 dB, too much to leave out.
    const Complex clipAverage = 0.5 * (1.0 + unitDelay (f, rate)); // the antialiased clip near zero
    return 0.42 * gain * onePoleHigh (f, 55.0, rate) * onePoleLow (f, bandwidth, rate) * clipAverage
         * onePoleLow (f, 7500.0, rate);
}

// A clean path at 0.5 is added to the band-limited driven path, and both pass the tone filter.
// They are summed as complex values because their phases differ, so adding magnitudes would be
// wrong.
Complex warmResponse (double f, float d, float c, double rate)
{
    const double gain = dbToGain (6.0 + 36.0 * d);
    const double tone = 900.0 * std::pow (10.0, c);
    return 0.55 * onePoleLow (f, tone, rate)
         * (0.5 + gain * onePoleHigh (f, 250.0, rate) * onePoleLow (f, 5500.0, rate));
}

Complex tapeResponse (double f, float d, float c, double rate)
{
    trov::dsp::Biquad bump;
    trov::dsp::designBiquad (bump, trov::dsp::peak, 75.0, 0.9, 2.0, rate);
    const double gain = dbToGain (24.0 * d);
    // At small levels the envelope is negligible and Wear alone sets the treble corner.
    const double treble = 18000.0 * std::pow (2500.0 / 18000.0, 0.65 * c);
    // Dividing by the root of the gain leaves half of it in dB, so 24 dB of drive is heard as 12
    // dB.
    return biquadResponse (bump, f, rate) * onePoleLow (f, treble, rate) * gain / std::sqrt (gain);
}

Complex ironResponse (double f, float d, float c, double rate)
{
    const double gain = dbToGain (26.0 * d);
    // Three equal one-pole filters in a row form the low band, and the high band is whatever
    // remains. At drive 0 the two add up to exactly 1, so the signal passes unchanged.
    const Complex low = std::pow (onePoleLow (f, 60.0 * std::pow (500.0 / 60.0, c), rate), 3);
    return 1.0 - low + std::sqrt (gain) * low;
}

struct SmallSignalCase
{
    const char* model;
    std::function<std::unique_ptr<Pedal>()> create;
    Complex (*response) (double frequency, float drive, float character, double rate);
    double rate, frequency;
    // The amplitude must stay small after the gain as well, or the curve bends and the formula no
    // longer applies.
    float amplitude, drive, character;
};

// Rows at 60 dB use 1.0e-5, which reaches only 0.01 after a gain of 1000. Frequencies sit on or
// near filter corners where possible, because a misplaced corner shows most clearly there.
const SmallSignalCase smallSignalCases[] = {
    { "Rodent mid band", make<trov::dsp::RodentPedal>, rodentResponse, 48000.0, 1000.0, 1.0e-3f, 0.0f, 0.0f },
    { "Rodent input corner", make<trov::dsp::RodentPedal>, rodentResponse, 48000.0, 55.0, 1.0e-3f, 0.0f, 0.0f },
    { "Rodent tone corner", make<trov::dsp::RodentPedal>, rodentResponse, 48000.0, 7500.0, 1.0e-3f, 0.0f, 0.0f },
    { "Rodent 60 dB, 2 kHz bandwidth", make<trov::dsp::RodentPedal>, rodentResponse, 48000.0, 2000.0, 1.0e-5f, 1.0f, 0.0f },
    { "Rodent 60 dB at 192 kHz", make<trov::dsp::RodentPedal>, rodentResponse, 192000.0, 2000.0, 1.0e-5f, 1.0f, 0.0f },
    { "Warm 6 dB at Drive 0", make<trov::dsp::WarmPedal>, warmResponse, 48000.0, 1000.0, 1.0e-3f, 0.0f, 1.0f },
    { "Warm tone corner", make<trov::dsp::WarmPedal>, warmResponse, 48000.0, 900.0, 1.0e-3f, 0.0f, 0.0f },
    { "Warm full drive", make<trov::dsp::WarmPedal>, warmResponse, 48000.0, 3000.0, 1.0e-4f, 1.0f, 0.5f },
    { "Warm lows at 96 kHz", make<trov::dsp::WarmPedal>, warmResponse, 96000.0, 100.0, 1.0e-4f, 0.5f, 1.0f },
    { "Tape bump", make<trov::dsp::TapePedal>, tapeResponse, 48000.0, 75.0, 1.0e-4f, 0.0f, 0.0f },
    { "Tape worn corner", make<trov::dsp::TapePedal>, tapeResponse, 48000.0, 5000.0, 1.0e-4f, 0.0f, 1.0f },
    { "Tape 12 dB net at full drive", make<trov::dsp::TapePedal>, tapeResponse, 48000.0, 1000.0, 1.0e-4f, 1.0f, 0.0f },
    { "Tape treble at 192 kHz", make<trov::dsp::TapePedal>, tapeResponse, 192000.0, 15000.0, 1.0e-4f, 0.0f, 0.0f },
    { "Iron above the core", make<trov::dsp::IronPedal>, ironResponse, 48000.0, 1000.0, 1.0e-4f, 1.0f, 0.0f },
    { "Iron below the core", make<trov::dsp::IronPedal>, ironResponse, 48000.0, 20.0, 1.0e-4f, 1.0f, 1.0f },
    { "Iron at the core", make<trov::dsp::IronPedal>, ironResponse, 48000.0, 500.0, 1.0e-4f, 1.0f, 1.0f },
    { "Iron at 192 kHz", make<trov::dsp::IronPedal>, ironResponse, 192000.0, 100.0, 1.0e-4f, 1.0f, 0.5f },
};
} // namespace

TEST (DrivePedals, SmallSignalGainsFollowTheirFilters)
{
    for (const auto& c : smallSignalCases)
    {
        auto pedal = c.create();
        preparePedal (*pedal, c.rate);
        const auto measured = gainAt (*pedal, c.rate, c.frequency, c.amplitude, c.drive, c.character);
        const double expected = toDb (c.response (c.frequency, c.drive, c.character, c.rate));
        // A tolerance of 0.005 dB is about 0.06 percent, tight enough to expose a slightly shifted
        // corner.
        EXPECT_NEAR (measured.left, expected, 0.005) << c.model;
        EXPECT_NEAR (measured.right, expected, 0.005) << c.model;
    }
}

// The arguments are the output, the previous input, the new input and the largest step. An input
// that passes the output late in the sample gets the split treatment; one going from 0.2 to -1
// passes it early and gets the full step.
TEST (RodentPedal, SlewLimiterStepRules)
{
    using trov::dsp::RodentPedal;
    // The input crossed the output within the sample: only the part past the crossing counts.
    EXPECT_EQ (RodentPedal::slewStep (0.0f, 1.0f, -1.0f, 0.5f), 0.0f);
    EXPECT_EQ (RodentPedal::slewStep (0.0f, -1.0f, 1.0f, 0.5f), 0.0f);
    // Going from 2 to -1 the input passes 0 after two thirds of the sample. Rising for 2/3 and
    // falling for 1/3 of a 0.5 step nets 0.5 / 3; a crossing halfway nets 0.
    EXPECT_FLOAT_EQ (RodentPedal::slewStep (0.0f, 2.0f, -1.0f, 0.5f), 0.5f / 3.0f);
    // Otherwise a plain limit towards the input, which is held to +-8.
    EXPECT_EQ (RodentPedal::slewStep (0.0f, 0.2f, -1.0f, 0.5f), -0.5f);
    EXPECT_EQ (RodentPedal::slewStep (0.0f, 0.0f, 0.25f, 0.5f), 0.25f);
    // The target is 8, not 100, and it is only 0.5 away, so the step of 1 does not limit the move.
    EXPECT_EQ (RodentPedal::slewStep (7.5f, 7.5f, 100.0f, 1.0f), 8.0f);
}

// A quarter period of 5 kHz is 2.4 samples at 48 kHz, and 2.4 * 0.025 gives the 0.06 peak. The
// same limits at 192 kHz require the step per sample to shrink as the rate grows.
TEST (RodentPedal, SlewKnobTamesLoudTreble)
{
    // At Slew 1 the limiter moves 0.025 per sample at 48 kHz, so a clipped 5 kHz tone
    // collapses to a triangle of about 0.06; at Slew 0 (1.875 per sample) it stays clipped.
    for (double rate : { 48000.0, 192000.0 })
    {
        trov::dsp::RodentPedal fast, slow;
        preparePedal (fast, rate);
        preparePedal (slow, rate);
        auto a = sine (rate, 5000.0, 0.5f, 0.1);
        // run overwrites its buffer, so the second pedal needs its own copy of the input.
        auto b = a;
        run (fast, a, 0.5f, 0.0f);
        run (slow, b, 0.5f, 1.0f);
        const size_t from = a.size() / 2;
        const double dB = 20.0 * std::log10 (rms (b.left, from, b.size()) / rms (a.left, from, a.size()));
        EXPECT_LT (dB, -20.0) << rate;
        EXPECT_GT (dB, -40.0) << rate;
    }
}

TEST (TapePedal, TrebleFallsWithLevel)
{
    // A steady level sets the envelope, and so the treble corner; a small 10 kHz probe on top
    // of it hears that corner and the slope of the curve at the operating point.
    const double rate = 48000.0, probe = 10000.0;
    const float probeAmplitude = 1.0e-3f;
    for (float level : { 0.0f, 0.5f, 2.0f })
    {
        trov::dsp::TapePedal pedal;
        preparePedal (pedal, rate);
        auto audio = sine (rate, probe, probeAmplitude, 0.5);
        for (size_t i = 0; i < audio.size(); ++i)
        {
            audio.left[i] += level;
            audio.right[i] += level;
        }
        run (pedal, audio, 0.0f, 0.0f);

        // Skips the first 0.3 s so the envelope and filters have settled on the steady level.
        const size_t from = (size_t) (0.3 * rate);
        double mean = 0.0;
        for (size_t i = from; i < audio.size(); ++i)
            mean += audio.left[i];
        mean /= (double) (audio.size() - from);
        std::vector<float> probeOut (audio.left.begin() + (long) from, audio.left.end());
        // Removes the constant level, which would otherwise swamp the tiny probe in the RMS.
        for (auto& v : probeOut)
            v -= (float) mean;
        const double measured = 20.0 * std::log10 (rms (probeOut, 0, probeOut.size()) / (probeAmplitude / std::sqrt (2.0)));

        // Level after the curve x / sqrt(1 + x^2), which then drives the treble corner; slope is
        // the derivative of that curve and so the gain the probe sees. For level 2 they are about
        // 0.894 and 0.089, and the corner drops from 18 kHz to about 7.4 kHz.
        const double s = level / std::sqrt (1.0 + (double) level * level); // the bump passes DC unchanged
        const double slope = std::pow (1.0 + (double) level * level, -1.5);
        const double corner = 18000.0 * std::pow (2500.0 / 18000.0, 0.5 * s);
        trov::dsp::Biquad bump;
        trov::dsp::designBiquad (bump, trov::dsp::peak, 75.0, 0.9, 2.0, rate);
        const double expected = toDb (biquadResponse (bump, probe, rate) * slope * onePoleLow (probe, corner, rate));
        EXPECT_NEAR (measured, expected, 0.02) << "level " << level;
    }
}

// Each row ties an id to its texts and to the concrete class, so an entry that creates a different
// pedal can be told apart even when its labels are right.
TEST (DriveCatalogue, ModelsAreRegisteredWithTheirDefaults)
{
    const CatalogueCase entries[] = {
        { 1, "Rodent", "Distortions", "Drive", "Slew", typeid (trov::dsp::RodentPedal) },
        { 17, "Warm", "Distortions", "Drive", "Tone", typeid (trov::dsp::WarmPedal) },
        { 18, "Tape", "Distortions", "Drive", "Wear", typeid (trov::dsp::TapePedal) },
        { 19, "Iron", "Distortions", "Drive", "Core", typeid (trov::dsp::IronPedal) },
    };
    for (const auto& e : entries)
        expectRegisteredWithDefaults (e);
}
