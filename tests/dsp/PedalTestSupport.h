#pragma once

// Shared by the pedal tests: preparing a pedal the way the engine does, running signals
// through it in engine-sized chunks and measuring what comes out.

#include "dsp/Pedal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace pedaltest
{
constexpr double pi = 3.14159265358979323846;

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0) : left (n, 0.0f), right (n, 0.0f) {}
    size_t size() const { return left.size(); }
};

// The engine's sequence: pool sized from requiredMemory at 8 x base rate, then
// setExternalMemory, allocate, prepare and reset.
inline std::vector<float> preparePedal (trov::dsp::Pedal& pedal, double rate, double baseRate = 0.0)
{
    if (baseRate <= 0.0)
        baseRate = rate;
    const double maxRate = 8.0 * baseRate;
    std::vector<float> pool ((size_t) std::max (pedal.requiredMemory (maxRate), 0));
    pedal.setExternalMemory (pool.empty() ? nullptr : pool.data(), (int) pool.size());
    pedal.allocate (maxRate, 256);
    pedal.prepare (rate);
    pedal.reset();
    return pool;
}

// Runs the buffer through the pedal in chunks (32 samples by default, the engine's base chunk).
inline void run (trov::dsp::Pedal& pedal, Stereo& audio, float drive, float character, int chunk = 32,
                 const std::function<void (trov::dsp::Pedal&)>& beforeChunk = {})
{
    for (size_t start = 0; start < audio.size(); start += (size_t) chunk)
    {
        const int n = (int) std::min ((size_t) chunk, audio.size() - start);
        if (beforeChunk)
            beforeChunk (pedal);
        pedal.process (audio.left.data() + start, audio.right.data() + start, n, drive, character);
    }
}

inline Stereo sine (double rate, double frequency, float amplitude, double seconds)
{
    Stereo s ((size_t) (rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s.left[i] = s.right[i] = amplitude * (float) std::sin (2.0 * pi * frequency * (double) i / rate);
    return s;
}

inline Stereo noise (double rate, double seconds, float amplitude = 1.0f, unsigned seed = 1)
{
    Stereo s ((size_t) (rate * seconds));
    std::mt19937 gen (seed);
    std::uniform_real_distribution<float> d (-amplitude, amplitude);
    for (size_t i = 0; i < s.size(); ++i)
    {
        s.left[i] = d (gen);
        s.right[i] = d (gen);
    }
    return s;
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) std::max<size_t> (to - from, 1));
}

inline bool allFinite (const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;
    return true;
}

inline float peak (const Stereo& s)
{
    float p = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        p = std::max ({ p, std::fabs (s.left[i]), std::fabs (s.right[i]) });
    return p;
}

struct GainDb
{
    double left, right;
};

// Gain in dB of a sine at the frequency: runs `settle` seconds before measuring over
// `measure` seconds. beforeChunk lets a test set extra controls or tempo each chunk.
inline GainDb gainAt (trov::dsp::Pedal& pedal, double rate, double frequency, float amplitude, float drive,
                      float character, const std::function<void (trov::dsp::Pedal&)>& beforeChunk = {},
                      double settle = 0.3, double measure = 0.2)
{
    auto audio = sine (rate, frequency, amplitude, settle + measure);
    run (pedal, audio, drive, character, 32, beforeChunk);
    const size_t from = (size_t) (settle * rate);
    const double input = amplitude / std::sqrt (2.0);
    return { 20.0 * std::log10 (rms (audio.left, from, audio.size()) / input),
             20.0 * std::log10 (rms (audio.right, from, audio.size()) / input) };
}
} // namespace pedaltest
