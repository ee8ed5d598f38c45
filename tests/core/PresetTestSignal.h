/*
 * Builds the whole signal in memory, sample by sample, from voices whose phases and noise state
 * carry over from one sample to the next. The rhythm is derived from time alone and repeats every
 * two seconds, which is eight eighths. A second pass measures the finished mix and scales it, so
 * the requested level applies to the sum of the voices. The noise generator starts from the same
 * constant on each call, so equal arguments give equal samples.
 */
#pragma once

// A few bars of music for judging presets by numbers: a decaying sawtooth bass line, a strummed
// A minor chord, a pitch-swept kick, a snare and off-beat hats, at 120 BPM, mono, scaled to a
// given RMS level.

#include <cmath>
#include <cstdint>
#include <vector>

namespace presettest
{
inline std::vector<float> musicalTestSignal (double rate, double seconds, float rmsDb)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double eighth = 0.25; // seconds at 120 BPM
    static constexpr double bassNotes[] = { 55.0, 55.0, 65.41, 55.0, 82.41, 73.42, 55.0, 49.0 };
    static constexpr double chordNotes[] = { 220.0, 261.63, 329.63 };

    const auto n = (size_t) (rate * seconds);
    std::vector<float> out (n, 0.0f);
    // The state must not be zero, because the shifts and exclusive-ors below would then return
    // zero for ever.
    std::uint32_t noiseState = 0x2545F491u;
    auto noise = [&noiseState] {
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        // The top 24 bits map onto -1 up to just below 1: 0 gives -1 and 8388608 gives 0.
        return (double) (noiseState >> 8) * (2.0 / 16777216.0) - 1.0;
    };

    double bassPhase = 0.0, kickPhase = 0.0, previousNoise = 0.0;
    double chordPhases[3] {};
    for (size_t i = 0; i < n; ++i)
    {
        const double t = (double) i / rate;
        const auto step = (size_t) (t / eighth);
        const double inEighth = t - (double) step * eighth;
        const double inBeat = std::fmod (t, 2.0 * eighth);
        const double inBar = std::fmod (t, 8.0 * eighth);

        bassPhase += bassNotes[step % 8] / rate;
        bassPhase -= std::floor (bassPhase);
        const double bass = (2.0 * bassPhase - 1.0) * std::exp (-inEighth / 0.5);

        const double kickFrequency = 45.0 + 110.0 * std::exp (-inBeat / 0.03);
        // The phase is accumulated because the frequency falls from 155 Hz towards 45 Hz within
        // each beat.
        kickPhase += kickFrequency / rate;
        kickPhase -= std::floor (kickPhase);
        const double kick = std::sin (2.0 * pi * kickPhase) * std::exp (-inBeat / 0.18);

        double chord = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            chordPhases[k] += chordNotes[k] * (1.0 + 0.002 * k) / rate;
            chordPhases[k] -= std::floor (chordPhases[k]);
            chord += 2.0 * chordPhases[k] - 1.0;
        }
        chord *= std::exp (-inBeat / 0.35) / 3.0;

        const double white = noise();
        const double bright = white - previousNoise; // a first difference: hats have no body
        previousNoise = white;
        const bool offBeat = (step % 2) == 1;
        const double hat = offBeat ? bright * std::exp (-inEighth / 0.03) : 0.0;

        // Adding a whole bar keeps the fmod argument positive. Hits fall at 0.5 s and 1.5 s: inBar
        // 0.5 gives 2.0 mod 1.0, which is 0.
        const double snareTime = std::fmod (inBar - 2.0 * eighth + 8.0 * eighth, 4.0 * eighth);
        const double snare = (0.7 * white + 0.5 * std::sin (2.0 * pi * 185.0 * snareTime)) * std::exp (-snareTime / 0.1);

        out[i] = (float) (0.6 * bass + 0.4 * chord + 0.35 * kick + 0.3 * snare + 0.2 * hat);
    }

    double sum = 0.0;
    for (float x : out)
        sum += (double) x * x;
    // The max avoids 0 / 0 for an empty signal. An rmsDb of -20 asks for an RMS of 0.1.
    const double scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sum / (double) std::max<size_t> (n, 1));
    for (float& x : out)
        x = (float) (x * scale);
    return out;
}
} // namespace presettest
