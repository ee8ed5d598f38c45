#pragma once

// Shared by the board engine tests: an engine on the heap, signals, chunked rendering the
// way the processor feeds the engine, and lookups of models the catalogue may not hold yet.

#include "processor/BoardEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace enginetest
{
constexpr double pi = 3.14159265358979323846;
constexpr int chunkSize = 32;

// Whole-sample latencies of JUCE's half-band equiripple oversamplers for Off, 2x, 4x, 8x.
constexpr int expectedLatency[4] = { 0, 49, 60, 65 };

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0, float value = 0.0f) : left (n, value), right (n, value) {}
    size_t size() const { return left.size(); }
};

inline std::unique_ptr<trov::BoardEngine> preparedEngine (double rate, int oversampling)
{
    auto engine = std::make_unique<trov::BoardEngine>();
    engine->prepare (rate, oversampling);
    return engine;
}

inline BlockParams boardAt (int oversampling)
{
    BlockParams params;
    params.oversampling = oversampling;
    return params;
}

inline Stereo noise (size_t n, float amplitude, unsigned seed = 7)
{
    Stereo s (n);
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> d (-amplitude, amplitude);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = d (generator);
        s.right[i] = d (generator);
    }
    return s;
}

inline Stereo sines (size_t n, double rate, std::initializer_list<double> frequencies, float amplitude)
{
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        double v = 0.0;
        for (double f : frequencies)
            v += std::sin (2.0 * pi * f * (double) i / rate);
        s.left[i] = amplitude * (float) v;
        s.right[i] = amplitude * (float) std::cos (2.0 * pi * frequencies.begin()[0] * (double) i / rate);
    }
    return s;
}

// Called before each chunk with its first sample index; may change the parameters.
using ChunkHook = std::function<void (size_t start, BlockParams& params)>;

// Processes the buffer in place in chunks of at most 32 samples.
inline void render (trov::BoardEngine& engine, Stereo& audio, BlockParams params, const ChunkHook& hook = {})
{
    for (size_t start = 0; start < audio.size(); start += chunkSize)
    {
        if (hook)
            hook (start, params);
        const int n = (int) std::min<size_t> (chunkSize, audio.size() - start);
        engine.process (audio.left.data() + start, audio.right.data() + start, n, params);
    }
}

inline const PedalInfo* modelById (int id)
{
    for (const auto* info : pedalRegistry())
        if (info->id == id)
            return info;
    return nullptr;
}

// The first catalogue model passing the test, or null.
inline const PedalInfo* firstModel (const std::function<bool (const PedalInfo&)>& wanted = {})
{
    for (const auto* info : pedalRegistry())
        if (! wanted || wanted (*info))
            return info;
    return nullptr;
}

// Prefers "Rodent" (id 1), else any model that passes the test.
inline const PedalInfo* preferredModel (const std::function<bool (const PedalInfo&)>& wanted = {})
{
    if (const auto* rodent = modelById (1); rodent != nullptr && (! wanted || wanted (*rodent)))
        return rodent;
    return firstModel (wanted);
}

inline bool leavesLevelToBoard (const PedalInfo& info)
{
    return info.levelName == nullptr;
}

// A test run once per model of the registry, named after the model.
class EveryModel : public testing::TestWithParam<int>
{
protected:
    const PedalInfo& model() const { return *pedalRegistry()[(size_t) GetParam()]; }
};

inline std::string modelCaseName (const testing::TestParamInfo<int>& param)
{
    std::string name;
    for (const char* c = pedalRegistry()[(size_t) param.param]->name; *c != 0; ++c)
        if (std::isalnum ((unsigned char) *c))
            name += *c;
    return name;
}

inline auto everyModelIndex()
{
    return testing::Range (0, (int) pedalRegistry().size());
}
} // namespace enginetest

#define ENGINE_REQUIRE_MODEL(info, what) \
    if ((info) == nullptr) \
        GTEST_SKIP() << "the pedal catalogue holds no " << what << " yet"
