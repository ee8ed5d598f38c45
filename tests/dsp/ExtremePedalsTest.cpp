/*
 * Checks five pedals, Chainsaw, Fold, Glitch, Push and Filter, in two ways. A parameterised suite
 * applies the shared pedal checks to each model, and separate tests compare the output with
 * formulas, exact sample values or a double-precision rewrite of the processing. For small signals
 * the pedals act as linear filters, so the expected gain is the product of their stages'
 * responses. The Glitch tests depend on the order allocate, prepare, reset: its delay rings get
 * their size in allocate, prepare sets the running rate, and reset clears them.
 */
#include "FilterResponses.h"
#include "PedalContractChecks.h"
#include "PedalTestSupport.h"

#include "dsp/ChainsawPedal.h"
#include "dsp/DspHelpers.h"
#include "dsp/FilterPedal.h"
#include "dsp/Filters.h"
#include "dsp/FoldPedal.h"
#include "dsp/GlitchPedal.h"
#include "dsp/PushPedal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pedaltest;
using trov::dsp::GlitchPedal;
using trov::dsp::Pedal;

namespace
{
// Returning the base class pointer gives the instantiations one common signature, so different
// pedals can sit in the same table.
template <typename PedalClass>
std::unique_ptr<Pedal> make() { return std::make_unique<PedalClass>(); }


const ModelCase extremeModels[] = {
    { "Chainsaw", make<trov::dsp::ChainsawPedal>, 4.0f, 1000.0, 1.0e-5f, 0.0f },
    { "Fold", make<trov::dsp::FoldPedal>, 1.0f, 1000.0, 1.0e-5f, 0.0f },
    { "Glitch", make<GlitchPedal>, 0.5f, 1000.0, 0.01f, 0.0f },
    { "Push", make<trov::dsp::PushPedal>, 64.0f, 1000.0, 0.1f, 0.5f },
    { "Filter", make<trov::dsp::FilterPedal>, 64.0f, 1040.0, 0.01f, 0.5f },
};
} // namespace

// The fixture holds no state of its own. The tests pass the table row to the shared checks, so
// adding a pedal to extremeModels runs it through all of them: seven tests for five models make
// 35.
class ExtremeModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P (ExtremeModel, SilenceStaysSilent) { expectSilenceStaysSilent (GetParam()); }
TEST_P (ExtremeModel, FiniteAndBoundedAtEveryRate) { expectFiniteAndBoundedAtEveryRate (GetParam()); }
TEST_P (ExtremeModel, SafeBeforePrepare) { expectSafeBeforePrepare (GetParam()); }
TEST_P (ExtremeModel, NonFiniteKnobsAreClamped) { expectNonFiniteKnobsClamped (GetParam()); }
TEST_P (ExtremeModel, ResetRestoresFreshState) { expectResetRestoresFreshState (GetParam()); }
TEST_P (ExtremeModel, ReprepareMatchesFresh) { expectReprepareMatchesFresh (GetParam()); }
TEST_P (ExtremeModel, DriveGlides) { expectDriveGlides (GetParam()); }

INSTANTIATE_TEST_SUITE_P (Extreme, ExtremeModel, ::testing::ValuesIn (extremeModels), caseName);

namespace
{
// Small-signal responses: tanh, the clip and the sine folds are linear near zero.
Complex peakResponse (double f, double frequency, double q, double gainDb, double rate)
{
    // The coefficients come from the same designBiquad the library provides, so the comparisons
    // test a pedal's choice of frequency, Q and gain and the order of its stages, not the design
    // formula itself.
    trov::dsp::Biquad b;
    trov::dsp::designBiquad (b, trov::dsp::peak, frequency, q, gainDb, rate);
    return biquadResponse (b, f, rate);
}

Complex chainsawResponse (double f, float d, float t, double rate)
{
    // Drive sets 20 to 56 dB of gain. With t at 0 the four peaks have 0 dB and drop out. With t at
    // 1 they reach full strength and the output scale falls from 0.42 to 0.42 / 3.2 = 0.13125, so
    // a boost of 17 dB does not raise the level by as much.
    const double gain = dbToGain (20.0 + 36.0 * d);
    const Complex teeth = peakResponse (f, 95.0, 0.9, 13.0 * t, rate) * peakResponse (f, 420.0, 1.0, -7.0 * t, rate)
                        * peakResponse (f, 1150.0, 1.3, 17.0 * t, rate) * peakResponse (f, 3100.0, 1.0, 9.0 * t, rate);
    // tanh (0.25 g h) and the clip of 4 v: a gain of g in all.
    return gain * onePoleHigh (f, 90.0, rate) * onePoleLow (f, 9000.0, rate) * teeth * onePoleLow (f, 9500.0, rate)
         * (0.42 / (1.0 + 2.2 * t));
}

Complex foldResponse (double f, float d, float c, double rate)
{
    // Character 0.3 gives 2.5 folds: two whole ones and half of a third. The slope is then pi/2 x
    // pi x (1 + 2.1416 x 0.5) = 10.22, and the output half makes it 5.11, about 14.2 dB.
    const double folds = 1.0f + 5.0f * c;
    const int whole = std::clamp ((int) folds, 1, 6);
    const double fraction = folds - whole;
    double slope = 0.5 * pi * dbToGain (30.0 * d) * std::pow (pi, whole - 1); // sin (pi y) is pi y near 0
    // A part fold blends y with sin (pi y), whose slope near zero is pi, so the blend's slope runs
    // from 1 to pi. At six folds there is no further fold to blend in.
    if (fraction > 0.0 && whole < 6)
        slope *= 1.0 + (pi - 1.0) * fraction;
    return 0.5 * slope * onePoleHigh (f, 15.0, rate);
}

Complex pushResponse (double f, float d, float c, double rate)
{
    // Drive raises both the overall gain and the peak, so at full Drive the centre gets 12 + 18 =
    // 30 dB, and at zero both parts are 0 dB. The centre moves logarithmically from 150 to 5000 Hz
    // and passes about 866 Hz at one half.
    return dbToGain (12.0 * d) * peakResponse (f, 150.0 * std::pow (5000.0 / 150.0, c), 1.4, 18.0 * d, rate);
}

Complex filterResponse (double f, float d, float c, double rate)
{
    // Drive moves Q logarithmically from 0.7071, a Butterworth response, to 10. The cutoff goes
    // from 60 Hz through about 1039 Hz at one half to 18000 Hz, which at the 30 kHz rate in the
    // table lies above half the rate. That row expects it to be held at 0.48 x 30000 = 14400 Hz.
    const double q = 0.7071 * std::pow (10.0 / 0.7071, d);
    return svfLow (f, 60.0 * std::pow (300.0, c), 1.0 / q, rate);
}

struct SmallSignalCase
{
    const char* model;
    std::function<std::unique_ptr<Pedal>()> create;
    Complex (*response) (double frequency, float drive, float character, double rate);
    double rate, frequency;
    float amplitude, drive, character;
};

// Amplitudes shrink as the gain grows, because the formulas hold only while the nonlinear stages
// stay near zero. Six folds have a slope of pi/2 x pi^5, about 481, so an input of 1e-7 still
// reaches the last sine at only some 5e-5.
const SmallSignalCase smallSignalCases[] = {
    { "Chainsaw 20 dB, scale 0.42", make<trov::dsp::ChainsawPedal>, chainsawResponse, 48000.0, 1000.0, 1.0e-5f, 0.0f, 0.0f },
    { "Chainsaw teeth boost, scale 0.13125", make<trov::dsp::ChainsawPedal>, chainsawResponse, 48000.0, 1150.0, 1.0e-6f, 1.0f, 1.0f },
    { "Chainsaw teeth cut", make<trov::dsp::ChainsawPedal>, chainsawResponse, 48000.0, 420.0, 1.0e-5f, 0.0f, 1.0f },
    { "Chainsaw at 192 kHz", make<trov::dsp::ChainsawPedal>, chainsawResponse, 192000.0, 3100.0, 1.0e-6f, 0.5f, 0.5f },
    { "Fold one fold", make<trov::dsp::FoldPedal>, foldResponse, 48000.0, 1000.0, 1.0e-3f, 0.0f, 0.0f },
    { "Fold 30 dB", make<trov::dsp::FoldPedal>, foldResponse, 48000.0, 1000.0, 1.0e-5f, 1.0f, 0.0f },
    { "Fold six folds", make<trov::dsp::FoldPedal>, foldResponse, 48000.0, 1000.0, 1.0e-7f, 0.0f, 1.0f },
    { "Fold 2.5 folds", make<trov::dsp::FoldPedal>, foldResponse, 48000.0, 1000.0, 1.0e-5f, 0.0f, 0.3f },
    { "Fold DC block corner", make<trov::dsp::FoldPedal>, foldResponse, 48000.0, 15.0, 1.0e-3f, 0.0f, 0.0f },
    { "Push peak at 150 Hz", make<trov::dsp::PushPedal>, pushResponse, 48000.0, 150.0, 1.0e-3f, 1.0f, 0.0f },
    { "Push peak at 5 kHz", make<trov::dsp::PushPedal>, pushResponse, 48000.0, 5000.0, 1.0e-3f, 1.0f, 1.0f },
    { "Push half way", make<trov::dsp::PushPedal>, pushResponse, 48000.0, 865.0, 1.0e-3f, 0.5f, 0.5f },
    { "Push peak width", make<trov::dsp::PushPedal>, pushResponse, 48000.0, 400.0, 1.0e-3f, 1.0f, 0.5f },
    { "Push at 8 x 192 kHz", make<trov::dsp::PushPedal>, pushResponse, 1536000.0, 865.0, 1.0e-3f, 1.0f, 0.5f },
    { "Filter Butterworth corner", make<trov::dsp::FilterPedal>, filterResponse, 48000.0, 1040.0, 1.0e-3f, 0.0f, 0.5f },
    { "Filter full resonance", make<trov::dsp::FilterPedal>, filterResponse, 48000.0, 1040.0, 1.0e-3f, 1.0f, 0.5f },
    { "Filter resonant slope", make<trov::dsp::FilterPedal>, filterResponse, 48000.0, 1500.0, 1.0e-3f, 1.0f, 0.5f },
    { "Filter pass band", make<trov::dsp::FilterPedal>, filterResponse, 48000.0, 200.0, 1.0e-3f, 0.0f, 0.5f },
    { "Filter cutoff held at 0.48 of the rate", make<trov::dsp::FilterPedal>, filterResponse, 30000.0, 14400.0, 1.0e-3f, 0.0f, 1.0f },
    { "Filter at 192 kHz", make<trov::dsp::FilterPedal>, filterResponse, 192000.0, 10000.0, 1.0e-3f, 0.5f, 1.0f },
};
} // namespace

TEST (ExtremePedals, SmallSignalGainsFollowTheirFilters)
{
    for (const auto& c : smallSignalCases)
    {
        auto pedal = c.create();
        preparePedal (*pedal, c.rate, std::min (c.rate, 192000.0));
        const auto measured = gainAt (*pedal, c.rate, c.frequency, c.amplitude, c.drive, c.character);
        const double expected = toDb (c.response (c.frequency, c.drive, c.character, c.rate));
        // The tolerance of 0.005 dB is about 0.06 % in amplitude, so an input too loud for the
        // linear model fails here even when the pedal is right.
        EXPECT_NEAR (measured.left, expected, 0.005) << c.model;
        EXPECT_NEAR (measured.right, expected, 0.005) << c.model;
    }
}

TEST (FoldPedal, OneFoldIsAHalfLevelSine)
{
    // A full-scale sine at Folds 0 and Drive 0 becomes 0.5 sin (pi/2 x): a peak of 0.5.
    trov::dsp::FoldPedal pedal;
    preparePedal (pedal, 48000.0);
    auto audio = sine (48000.0, 1000.0, 1.0f, 0.2);
    run (pedal, audio, 0.0f, 0.0f);
    // Keeps the last 100 ms of the 200. The 15 Hz high-pass has a time constant of about 10.6 ms,
    // so its starting transient has died away by then and cannot add to the peak.
    Stereo settled (audio.size() / 2);
    std::copy (audio.left.end() - (long) settled.size(), audio.left.end(), settled.left.begin());
    std::copy (audio.right.end() - (long) settled.size(), audio.right.end(), settled.right.begin());
    EXPECT_NEAR (peak (settled), 0.5f, 0.005f);
}

TEST (FoldPedal, LoudFoldsFollowTheSineChain)
{
    // The folds written out in double precision, with the 15 Hz high-pass as a trapezoidal
    // one-pole. Six chained sines multiply float rounding by up to pi^5, so the pedal strays
    // by up to about 1e-5 where the chain is steepest.
    const double rate = 48000.0;
    for (float drive : { 0.0f, 0.5f })
        for (float folds : { 0.0f, 0.3f, 0.5f, 1.0f })
        {
            trov::dsp::FoldPedal pedal;
            preparePedal (pedal, rate);
            auto audio = sine (rate, 220.0, 0.9f, 0.05);
            // run overwrites the audio, so the reference needs its own copy of the input.
            const auto input = audio.left;
            run (pedal, audio, drive, folds);

            const double gain = (double) trov::dsp::decibelsToGain (30.0f * drive);
            // The four settings give 1, 2.5, 3.5 and 6 folds, which covers whole and part folds
            // and the upper end, where the fraction must be 0.
            const double amount = 1.0f + 5.0f * folds;
            const int whole = std::clamp ((int) amount, 1, 6);
            const double fraction = whole < 6 ? amount - whole : 0.0;
            const double g = std::tan (pi * 15.0 / rate), coefficient = g / (1.0 + g);
            double state = 0.0, worst = 0.0;
            for (size_t i = 0; i < input.size(); ++i)
            {
                double y = std::sin (0.5 * pi * gain * input[i]);
                for (int k = 1; k < whole; ++k)
                    y = std::sin (pi * y);
                y += (std::sin (pi * y) - y) * fraction;
                // One step of the trapezoidal one-pole: low is the low-passed value and the state
                // advances by twice v. Subtracting low from y leaves the high-pass, which removes
                // any DC, and the final 0.5 is the pedal's output level.
                const double v = (y - state) * coefficient, low = v + state;
                state = low + v;
                worst = std::max (worst, std::fabs (0.5 * (y - low) - audio.left[i]));
            }
            EXPECT_LT (worst, 1.0e-4) << "drive " << drive << " folds " << folds;
        }
}

TEST (FoldPedal, ChunkSizeDoesNotMatterWhileFoldsMoves)
{
    // Samples are folded in batches; a glide of Folds across whole numbers must come out the
    // same whether the engine calls once per sample or once per 32.
    auto render = [] (int chunk)
    {
        trov::dsp::FoldPedal pedal;
        preparePedal (pedal, 48000.0);
        auto audio = noise (48000.0, 0.04, 0.8f, 13);
        // The same pedal renders both halves with no reset between them. Folds therefore starts
        // the second half at 1.25 and glides towards 5.75, crossing 2, 3, 4 and 5 on the way.
        const size_t half = audio.size() / 2;
        Stereo first (half), second (audio.size() - half);
        std::copy (audio.left.begin(), audio.left.begin() + (long) half, first.left.begin());
        std::copy (audio.right.begin(), audio.right.begin() + (long) half, first.right.begin());
        std::copy (audio.left.begin() + (long) half, audio.left.end(), second.left.begin());
        std::copy (audio.right.begin() + (long) half, audio.right.end(), second.right.begin());
        run (pedal, first, 0.4f, 0.05f, chunk);
        run (pedal, second, 0.4f, 0.95f, chunk);
        first.left.insert (first.left.end(), second.left.begin(), second.left.end());
        return first.left;
    };
    // Exact equality is intended: a batch that kept using the fold count from its first sample
    // would differ from the run with one sample per call.
    EXPECT_EQ (render (1), render (32));
}

TEST (PushPedal, DriveZeroPassesBitExact)
{
    for (double rate : { 44100.0, 192000.0, 1536000.0 })
        for (float frequency : { 0.0f, 0.37f, 1.0f })
        {
            trov::dsp::PushPedal pedal;
            preparePedal (pedal, rate, std::min (rate, 192000.0));
            // A level of 4 goes well past full scale, so the exact comparison also shows that
            // nothing clips at Drive 0.
            const auto input = noise (rate, 0.01, 4.0f, 11);
            auto audio = input;
            run (pedal, audio, 0.0f, frequency);
            EXPECT_EQ (audio.left, input.left) << rate << " Hz, Freq " << frequency;
            EXPECT_EQ (audio.right, input.right) << rate << " Hz, Freq " << frequency;
        }
}

TEST (GlitchPedal, RingSizeFollowsTheHighestRate)
{
    GlitchPedal unallocated;
    EXPECT_EQ (unallocated.ringSize(), 0);

    struct Case { double maxRate; int size; };
    // The ring must hold 3 ms at the highest rate plus 12 samples, rounded up to a power of two so
    // that positions can wrap with a mask. At 48 kHz that is 144 + 12 = 156, hence 256. A NaN rate
    // must fall back to the minimum and not turn into an arbitrary size.
    const Case cases[] = {
        { 1000.0, 16 },       // 12 + 3 samples still takes the minimum of 16
        { 48000.0, 256 },     // 12 + 144 = 156
        { 352800.0, 2048 },   // 12 + 1058 = 1070
        { 384000.0, 2048 },   // 12 + 1152 = 1164
        { 1536000.0, 8192 },  // 12 + 4608 = 4620
        { std::numeric_limits<double>::quiet_NaN(), 16 },
    };
    for (const auto& c : cases)
    {
        GlitchPedal pedal;
        pedal.allocate (c.maxRate, 256);
        EXPECT_EQ (pedal.ringSize(), c.size) << c.maxRate;
    }
}

namespace
{
// The delay as heard: after a warm-up and a reset, an impulse comes out at once (against
// the zeros of the cleared ring) and again when its delayed copy meets the silence after it.
std::vector<float> glitchImpulseResponse (GlitchPedal& pedal, float gap, size_t length)
{
    // Fills the rings and leaves Gap at 0.5. If reset kept the old samples, or let the next run
    // glide away from that Gap, extra or misplaced impulses would appear in the response.
    auto warmUp = noise (48000.0, 0.01, 1.0f, 9);
    run (pedal, warmUp, 1.0f, 0.5f);
    pedal.reset();
    Stereo impulse (length);
    impulse.left[0] = 0.5f;
    run (pedal, impulse, 0.0f, gap);
    // EXPECT is needed here, because the ASSERT macros only work in functions that return void.
    for (float r : impulse.right)
        EXPECT_EQ (r, 0.0f) << "the right ring must stay silent";
    return impulse.left;
}

void expectImpulsesAt (const std::vector<float>& out, int delay)
{
    const float expected = 1024.0f / 2047.0f * 0.5f; // 0.5 * 2047 = 1023.5, rounded to even
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Sample 0 is the impulse against an empty ring, and sample delay is silence against the
        // stored impulse. Both give the same value, since combine treats its two inputs alike when
        // one of them is zero.
        const bool impulse = i == 0 || i == (size_t) delay;
        ASSERT_EQ (out[i], impulse ? expected : 0.0f) << "sample " << i << ", delay " << delay;
    }
}
} // namespace

TEST (GlitchPedal, DelayPerRateAndGap)
{
    struct Case { double rate; float gap; int delay; };
    // The delay runs logarithmically from 0.02 ms to 3 ms. At Gap 0.5 and 384 kHz it is the
    // geometric mean of 7.68 and 1152 samples, 94.06, which rounds to 94.
    const Case cases[] = {
        { 44100.0, 0.0f, 1 },       // 0.882 samples, never below one
        { 44100.0, 1.0f, 132 },     // 132.3
        { 48000.0, 0.0f, 1 },       // 0.96
        { 48000.0, 1.0f, 144 },
        { 125000.0, 0.0f, 3 },      // 2.5, half away from zero
        { 192000.0, 0.0f, 4 },      // 3.84
        { 384000.0, 0.5f, 94 },     // 94.06
        { 1411200.0, 1.0f, 4234 },  // 4233.6
        { 1536000.0, 1.0f, 4608 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (GlitchPedal::gapDelay (c.gap, c.rate), c.delay) << c.rate << " Hz, Gap " << c.gap;
        GlitchPedal pedal;
        preparePedal (pedal, c.rate, std::min (c.rate, 192000.0));
        // The 64 samples after the expected echo must be silent, which shows that the output is
        // not fed back into the ring to make a third impulse.
        expectImpulsesAt (glitchImpulseResponse (pedal, c.gap, (size_t) c.delay + 64), c.delay);
    }
}

TEST (GlitchPedal, DelayIsHeldInsideTheRing)
{
    // Rings sized for 48 kHz (256 floats, mask 255) but run at 192 kHz, where Gap 1 asks for
    // 576: the delay stops at mask - 2.
    GlitchPedal pedal;
    // Allocate and prepare are called directly so that they can be given different rates. The 600
    // samples rendered are enough to show an echo at 576 if the delay were not held at 255 - 2 =
    // 253.
    pedal.allocate (48000.0, 256);
    pedal.prepare (192000.0);
    pedal.reset();
    expectImpulsesAt (glitchImpulseResponse (pedal, 1.0f, 600), 253);
}

TEST (GlitchPedal, CombinesElevenBitMagnitudes)
{
    // Equal inputs have the same 11-bit magnitude, and a number xor itself is 0, so they cancel
    // whatever their level.
    EXPECT_EQ (GlitchPedal::combine (0.37f, 0.37f), 0.0f);
    EXPECT_EQ (GlitchPedal::combine (-0.8f, -0.8f), 0.0f);
    // Against silence it is half the input on a grid of 1/2047.
    EXPECT_EQ (GlitchPedal::combine (0.0f, 0.3f), 614.0f / 2047.0f * 0.5f);   // 614.1
    EXPECT_EQ (GlitchPedal::combine (0.0f, -0.3f), -614.0f / 2047.0f * 0.5f);
    EXPECT_EQ (GlitchPedal::combine (0.3f, 0.0f), 614.0f / 2047.0f * 0.5f);
    EXPECT_EQ (GlitchPedal::combine (0.0f, 0.5f / 2047.0f), 0.0f); // half a step rounds to even
    // 614 xor 1433; opposite signs negate.
    EXPECT_EQ (GlitchPedal::combine (0.3f, 0.7f), (float) (614 ^ 1433) / 2047.0f * 0.5f);
    EXPECT_EQ (GlitchPedal::combine (-0.3f, 0.7f), -(float) (614 ^ 1433) / 2047.0f * 0.5f);
    EXPECT_EQ (GlitchPedal::combine (-0.3f, -0.7f), (float) (614 ^ 1433) / 2047.0f * 0.5f);
    // The sign is applied after the xor, so equal magnitudes still cancel when their signs differ.
    EXPECT_EQ (GlitchPedal::combine (1.0f, -1.0f), 0.0f);
}

TEST (GlitchPedal, UntouchedUntilAllocated)
{
    GlitchPedal pedal;
    // prepare and reset run without allocate, so there is no ring to read or write. The pedal must
    // then return its input bit for bit, even with Drive and Gap at full.
    pedal.prepare (48000.0);
    pedal.reset();
    const auto input = noise (48000.0, 0.01);
    auto audio = input;
    run (pedal, audio, 1.0f, 1.0f);
    EXPECT_EQ (audio.left, input.left);
    EXPECT_EQ (audio.right, input.right);
}

TEST (GlitchPedal, NonFiniteInputNeverReachesTheRings)
{
    GlitchPedal pedal;
    preparePedal (pedal, 48000.0);
    auto audio = noise (48000.0, 0.01);
    // A bad value stored in a ring would come back one delay later, so the whole block is checked,
    // not just the three samples. The peak limit of 0.5 is the most combine can produce.
    audio.left[10] = std::numeric_limits<float>::quiet_NaN();
    audio.right[20] = std::numeric_limits<float>::infinity();
    audio.left[30] = -std::numeric_limits<float>::infinity();
    run (pedal, audio, 0.5f, 0.2f);
    EXPECT_TRUE (allFinite (audio));
    EXPECT_LE (peak (audio), 0.5f);
}

TEST (ExtremeCatalogue, ModelsAreRegisteredWithTheirDefaults)
{
    // Push and Filter are tested here but are listed under Utilities. The two control names follow
    // the order of the run arguments, so Filter's Reso is the drive value and Cutoff the character
    // value, as in filterResponse.
    const CatalogueCase entries[] = {
        { 4, "Chainsaw", "Extreme", "Drive", "Teeth", typeid (trov::dsp::ChainsawPedal) },
        { 2, "Fold", "Extreme", "Drive", "Folds", typeid (trov::dsp::FoldPedal) },
        { 22, "Glitch", "Extreme", "Drive", "Gap", typeid (GlitchPedal) },
        { 3, "Push", "Utilities", "Drive", "Freq", typeid (trov::dsp::PushPedal) },
        { 10, "Filter", "Utilities", "Reso", "Cutoff", typeid (trov::dsp::FilterPedal) },
    };
    for (const auto& e : entries)
        expectRegisteredWithDefaults (e);
}
