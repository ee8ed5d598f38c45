/*
 * Pins the edge behaviour of the filter designers, the smoother, the helper functions and the
 * delay-line carving. Limits are tested by comparing an out-of-range input with the limit itself,
 * so no coefficient value has to be written out. The LinePedal tests drive a small subclass that
 * carves the lines each test asks for, then compare addresses and lengths with the pool.
 */
#include "dsp/DspHelpers.h"
#include "dsp/Filters.h"
#include "dsp/LinePedal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trov::dsp;

TEST (DesignBiquad, ClampsFrequencyAndQ)
{
    Biquad atZero, atFive;
    designBiquad (atZero, lowPass, 0.0, 0.707, 0.0, 48000.0);
    designBiquad (atFive, lowPass, 5.0, 0.707, 0.0, 48000.0);
    EXPECT_EQ (atZero.b0, atFive.b0);
    EXPECT_EQ (atZero.a1, atFive.a1);

    Biquad high, limit;
    designBiquad (high, highPass, 40000.0, 0.707, 0.0, 48000.0);
    designBiquad (limit, highPass, 0.49 * 48000.0, 0.707, 0.0, 48000.0);
    EXPECT_EQ (high.b1, limit.b1);

    Biquad qZero, qMin;
    // a2 of a peak filter depends on Q, so equal values show that 0 was raised to 0.05.
    designBiquad (qZero, peak, 1000.0, 0.0, 6.0, 48000.0);
    designBiquad (qMin, peak, 1000.0, 0.05, 6.0, 48000.0);
    EXPECT_EQ (qZero.a2, qMin.a2);
}

TEST (DesignBiquad, UnknownTypeLeavesCoefficients)
{
    Biquad filter;
    designBiquad (filter, 7, 1000.0, 0.7, 0.0, 48000.0);
    EXPECT_EQ (filter.b0, 1.0f);
    EXPECT_EQ (filter.a1, 0.0f);
}

TEST (DesignBiquad, ZeroGainShelvesAndPeakPassUnchanged)
{
    // At 0 dB the numerator must equal the denominator, so the two cancel and the response is 1 at
    // each frequency.
    for (int type : { peak, lowShelf, highShelf })
    {
        Biquad f;
        designBiquad (f, type, 800.0, 0.9, 0.0, 44100.0);
        EXPECT_NEAR (f.b0, 1.0f, 1e-6f) << type;
        EXPECT_NEAR (f.b1, f.a1, 1e-6f) << type;
        EXPECT_NEAR (f.b2, f.a2, 1e-6f) << type;
    }
}

TEST (FilterCoefficients, LowerLimits)
{
    OnePole half, one;
    onePoleCoefficient (half, 0.5f, 48000.0);
    onePoleCoefficient (one, 1.0f, 48000.0);
    EXPECT_EQ (half.coefficient, one.coefficient);

    // 23040 Hz is 0.48 of the 48 kHz rate, the upper limit here, against 0.49 for the biquads.
    Svf above, limit;
    svfCoefficients (above, 30000.0f, 1.0f, 48000.0);
    svfCoefficients (limit, 23040.0f, 1.0f, 48000.0);
    EXPECT_EQ (above.g, limit.g);
}

TEST (Smoother, JumpsOnFirstTargetThenGlides)
{
    Smoother s;
    s.coefficient = smoothingCoefficient (48000.0);
    s.setTarget (0.8f);
    EXPECT_EQ (s.current, 0.8f);
    s.setTarget (0.0f);
    const float after = s.next();
    EXPECT_GT (after, 0.0f);
    EXPECT_LT (after, 0.8f);
    // Setting first again makes the next target a jump, as on a fresh smoother.
    s.first = true;
    s.setTarget (0.3f);
    EXPECT_EQ (s.current, 0.3f);
}

TEST (DspHelpers, EdgeValues)
{
    EXPECT_EQ (decibelsToGain (-96.0f), 0.0f);
    EXPECT_EQ (decibelsToGain (0.0f), 1.0f);
    EXPECT_EQ (msToCoefficient (0.0f, 48000.0), msToCoefficient (0.01f, 48000.0));
    EXPECT_EQ (softLimit (0.5f, 1.0f), 0.5f);
    // The excess over the limit of 1 is 3 - 1 = 2, so the result is -(1 + tanh 2), about -1.96.
    EXPECT_FLOAT_EQ (softLimit (-3.0f, 1.0f), -(1.0f + std::tanh (2.0f)));
    EXPECT_NEAR (lfoWave (0.25, true), 0.0f, 1e-7f);
    EXPECT_NEAR (lfoWave (1.25, false), 1.0f, 1e-7f);
    EXPECT_EQ (lfoWave (0.0, true), 1.0f);
    EXPECT_EQ (lfoWave (0.5, true), -1.0f);
    // Inside the clip range of 1 the integral is x^2 / 2, here 0.125; beyond it |x| - 0.5, here
    // 2.5. Both give 0.5 at 1, so they join without a step.
    EXPECT_EQ (clipAntiderivative (0.5f), 0.125f);
    EXPECT_EQ (clipAntiderivative (-3.0f), 2.5f);
    EXPECT_EQ (clamp01 (std::nanf ("")), 0.0f);
}

namespace
{
// A line pedal with a configurable set of lines, for the carving rules.
struct TestLinePedal : LinePedal
{
    std::vector<double> lineSeconds;
    std::vector<Line> lines;
    int cleared = 0;

    void prepareLines() override
    {
        // A repeated prepare must replace the old lines. Order matters, since each line that fits
        // is carved after the ones before it.
        lines.clear();
        for (double s : lineSeconds)
            lines.push_back (allocateLine (s));
    }
    void clearLines() override { ++cleared; }
    int requiredMemory (double) override { return 0; }
    void process (float*, float*, int, float, float) override { clearPendingMemory(); }

    float* fallbackData() { return fallback; }
};
} // namespace

TEST (LinePedal, CarvesLinesAndFallsBack)
{
    TestLinePedal pedal;
    // At 48 kHz the second line needs 4800 + 8 floats, more than the pedal has left after the
    // first.
    pedal.lineSeconds = { 0.0, 0.1 };
    pedal.allocate (48000.0 * 8, 256);
    pedal.prepare (48000.0);
    ASSERT_EQ (pedal.lines.size(), 2u);
    EXPECT_EQ (pedal.lines[0].length, 8); // a line of 0 s still takes 8 floats
    // requiredMemory of 0 with no lent pool gives 16 floats of its own: the 0.1 s line falls back
    EXPECT_EQ (pedal.lines[1].data, pedal.fallbackData());
    EXPECT_EQ (pedal.lines[1].length, 8);
    EXPECT_EQ (pedal.getLineMemoryUsed(), 8);

    // Filled with ones so that cleared floats can be told from untouched ones.
    std::vector<float> pool (100, 1.0f);
    TestLinePedal lent;
    lent.lineSeconds = { 0.1, 0.0, 0.0002 }; // 0.0002 s is 9.6 samples: 10 + 8
    lent.setExternalMemory (pool.data(), (int) pool.size());
    lent.allocate (48000.0 * 8, 256);
    lent.prepare (48000.0);
    EXPECT_EQ (lent.lines[0].length, 8);
    EXPECT_EQ (lent.lines[0].data, lent.fallbackData());
    EXPECT_EQ (lent.lines[1].data, pool.data());       // later lines that fit are still carved
    EXPECT_EQ (lent.lines[2].data, pool.data() + 8);
    EXPECT_EQ (lent.lines[2].length, 18);

    lent.process (nullptr, nullptr, 0, 0, 0);
    // The two carved lines take 8 + 18 = 26 floats; the first line fell back and takes none of the
    // pool.
    for (int i = 0; i < 26; ++i)
        ASSERT_EQ (pool[(size_t) i], 0.0f) << i;
    EXPECT_EQ (pool[26], 1.0f); // only the used region is cleared
}

TEST (LinePedal, LineLengthAtRate)
{
    TestLinePedal pedal;
    pedal.lineSeconds = { 0.1 };
    std::vector<float> pool (5000);
    pedal.setExternalMemory (pool.data(), (int) pool.size());
    // Lent memory is enough for prepare here, without a call to allocate; 0.1 s gives 4800 + 8
    // floats.
    pedal.prepare (48000.0);
    EXPECT_EQ (pedal.lines[0].length, 4808);
    EXPECT_TRUE (pedal.linesReady());

    TestLinePedal unprepared;
    EXPECT_FALSE (unprepared.linesReady());
}

TEST (ReadCubic, ReadsWholeSampleDelays)
{
    float data[16] {};
    LinePedal::Line line { data, 16, 0 };
    for (int i = 0; i < 10; ++i)
        writeLine (line, (float) i);
    // the sample written last (9) is 1 sample back; d is clamped to at least 2
    EXPECT_EQ (readCubic (line, 2.0), 8.0f);
    EXPECT_EQ (readCubic (line, 5.0), 5.0f);
    EXPECT_EQ (readCubic (line, 0.5), 8.0f);
    // Halfway between 7 and 6: on a straight ramp cubic interpolation gives the linear value.
    EXPECT_NEAR (readCubic (line, 3.5), 6.5f, 1e-6f);
}
