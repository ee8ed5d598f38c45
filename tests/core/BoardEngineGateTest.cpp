#include "EngineTestSupport.h"

using namespace enginetest;

namespace
{
struct GateCase
{
    double rate;
    int index;
};

class EngineGate : public testing::TestWithParam<GateCase>
{
protected:
    // Renders `seconds` of a constant level through the engine and returns the output.
    Stereo run (float level, double seconds)
    {
        Stereo audio ((size_t) (seconds * GetParam().rate) / chunkSize * chunkSize, level);
        render (*engine, audio, params);
        return audio;
    }

    void SetUp() override
    {
        engine = preparedEngine (GetParam().rate, GetParam().index);
        latency = (size_t) engine->latencyFor (GetParam().index);
        params = boardAt (GetParam().index);
        params.gateDb = -40.0f; // opens at 0.01, closes below gain (-46 dB), about 0.005
    }

    std::unique_ptr<trov::BoardEngine> engine;
    size_t latency = 0;
    BlockParams params;
};
} // namespace

// The detector hears the clean input delayed like the processed signal, so the gate's
// timing is the same at every oversampling choice, counted at the output.
TEST_P (EngineGate, OpensHoldsAndClosesOnTheCleanInput)
{
    const double rate = GetParam().rate;
    const double attack = 1.0 - std::exp (-1.0 / (rate * 0.001));
    const double release = 1.0 - std::exp (-1.0 / (rate * 0.06));
    const size_t hold = (size_t) (rate * 0.03);

    // Silence closes the gate at once (nothing holds it open).
    run (0.0f, 1.0);
    EXPECT_FALSE (engine->gateOpen);

    // Opens on the first sample at the open threshold, then rises with 1 ms.
    const float loud = 0.02f;
    const auto opening = run (loud, 0.3);
    EXPECT_TRUE (engine->gateOpen);
    for (size_t k : { 0, 47, 239 })
    {
        const double expectedGain = 1.0 - std::pow (1.0 - attack, (double) k + 1.0);
        EXPECT_NEAR (opening.left[latency + k] / loud, expectedGain, 1.0e-4) << "sample " << k;
    }
    EXPECT_EQ (opening.left.back(), loud);

    // Between the thresholds nothing changes, however long: the hold counts only below
    // the close threshold.
    const float between = 0.007f;
    const auto middle = run (between, 0.5);
    for (size_t i = latency; i < middle.size(); ++i)
        ASSERT_EQ (middle.left[i], between) << i;
    EXPECT_TRUE (engine->gateOpen);

    // Below the close threshold: the envelope decays with 10 ms, then the gate holds for 30 ms.
    const float quiet = 0.003f;
    const auto closing = run (quiet, 0.5);
    const double decay = std::exp (-1.0 / (rate * 0.01));
    const double closeThreshold = std::pow (10.0, -46.0 / 20.0);
    size_t firstBelow = 0;
    while (between * std::pow (decay, (double) firstBelow + 1.0) >= closeThreshold)
        ++firstBelow;
    const size_t closesAt = latency + firstBelow + hold - 1;

    for (size_t i = 0; i + 3 < closesAt; ++i)
        ASSERT_EQ (closing.left[i], i < latency ? between : quiet) << i;
    for (size_t i = closesAt + 2; i < closing.size(); ++i)
        ASSERT_LT (closing.left[i], quiet) << i;
    const size_t releaseTime = (size_t) (0.06 * rate);
    EXPECT_NEAR (closing.left[closesAt + releaseTime] / quiet, std::pow (1.0 - release, (double) releaseTime + 1.0), 0.01);
    EXPECT_FALSE (engine->gateOpen);

    // Switching the gate off lets the signal back in with the 1 ms attack.
    params.gateDb = -80.0f;
    const auto released = run (quiet, 0.1);
    EXPECT_TRUE (engine->gateOpen);
    EXPECT_GT (released.left[(size_t) (0.005 * rate)], 0.99f * quiet);
    EXPECT_EQ (released.left.back(), quiet);
}

INSTANTIATE_TEST_SUITE_P (RatesAndOversampling, EngineGate,
                          testing::Values (GateCase { 48000.0, 0 }, GateCase { 48000.0, 2 }, GateCase { 44100.0, 0 },
                                           GateCase { 44100.0, 3 }),
                          [] (const auto& info) {
                              return std::to_string ((int) info.param.rate) + "Hz_index" + std::to_string (info.param.index);
                          });
