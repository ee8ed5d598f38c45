#include "PresetTestSignal.h"
#include "presets/ChainText.h"
#include "processor/BoardEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace trov;

namespace
{
constexpr double testRate = 48000.0;
constexpr float testLevelDb = -12.0f; // RMS of the test signal
constexpr double testSeconds = 3.0;

// The board a factory load leaves: the parsed slots and board values, limiter and DC blocker on.
BlockParams blockParamsFor (const BoardSettings& board)
{
    BlockParams params;
    for (int i = 0; i < 6; ++i)
        params.slots[i] = board.slots[i];
    params.inputDb = board.inputDb;
    params.outputDb = board.outputDb;
    params.mix = board.mix;
    params.lowKeepHz = board.lowKeepHz;
    params.gateDb = board.gateDb;
    params.limiter = true;
    params.dcBlock = true;
    params.oversampling = 2;
    params.bpm = 120.0;
    return params;
}

struct Rendered
{
    double levelChangeDb;
    bool finite;
};

// Three presets are quoted as they are and come out louder: "Clip To Zero" adds 7 dB of gain
// to bring a mix up to full scale, and "Megaphone" and "Drone Maker" end in a clipper and a
// compressor with automatic makeup. Every other preset stays within 3 dB.
double allowedRiseDb (const char* name)
{
    struct Allowance { const char* name; double db; };
    static constexpr Allowance louder[] = { { "Clip To Zero", 7.0 }, { "Megaphone", 4.5 }, { "Drone Maker", 4.5 } };
    for (const auto& a : louder)
        if (std::strcmp (a.name, name) == 0)
            return a.db;
    return 3.0;
}

Rendered render (BoardEngine& engine, const BlockParams& params, const std::vector<float>& input)
{
    engine.reset();
    std::vector<float> left (input), right (input);
    for (size_t start = 0; start < input.size(); start += 32)
    {
        const int n = (int) std::min<size_t> (32, input.size() - start);
        engine.process (left.data() + start, right.data() + start, n, params);
    }

    double inSum = 0.0, outSum = 0.0;
    bool finite = true;
    for (size_t i = 0; i < input.size(); ++i)
    {
        finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
        inSum += 2.0 * (double) input[i] * input[i];
        outSum += (double) left[i] * left[i] + (double) right[i] * right[i];
    }
    return { 10.0 * std::log10 (std::max (outSum, 1e-30) / inSum), finite };
}
} // namespace

// Every board preset on a few bars of bass, chords and drums at -12 dBFS RMS: finite, not
// silent, and no more than about 3 dB louder than what went in.
TEST (FactoryPresetLevels, EveryBoardPresetKeepsASensibleLevel)
{
    const auto input = presettest::musicalTestSignal (testRate, testSeconds, testLevelDb);
    BoardEngine engine;
    engine.prepare (testRate, 2);

    std::printf ("level change of each factory board preset, -12 dBFS RMS in:\n");
    for (const auto& preset : factoryBoardPresets())
    {
        BoardSettings board;
        juce::String message;
        ASSERT_TRUE (parseBoardChain (preset, board, message)) << message;

        const auto result = render (engine, blockParamsFor (board), input);
        std::printf ("  %-22s %+6.1f dB\n", preset.name, result.levelChangeDb);

        const double allowed = allowedRiseDb (preset.name);
        EXPECT_TRUE (result.finite) << preset.name;
        EXPECT_LE (result.levelChangeDb, allowed) << preset.name;
        EXPECT_GT (result.levelChangeDb, -15.0) << preset.name << " is nearly silent";
    }
}
