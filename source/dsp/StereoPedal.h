#pragma once

#include "Filters.h"
#include "LinePedal.h"

namespace trov::dsp
{
// Mid/side width with mono lows, a decorrelated side signal added to both channels
// (whole or in three bands), or one channel held back a few milliseconds.
class StereoPedal : public LinePedal
{
public:
    struct Mode
    {
        enum : int
        {
            width = 0,
            wide = 1,
            spread = 2,
            haas = 3
        };
    };

    // Stored as given; a mode outside 0..3 leaves the audio untouched.
    explicit StereoPedal (int mode);

    int requiredMemory (double maxRate) override;
    void setExtraControls (const float* values) override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

    void prepareLines() override;
    void clearLines() override;

private:
    // First-order allpasses at f, 4f, 16f ...: decorrelates without colouring.
    struct AllpassCascade
    {
        static constexpr int maxStages = 8;
        float coefficient[maxStages] {};
        float previousInput[maxStages] {};
        float previousOutput[maxStages] {};
        int stages = 0;

        void design (double lowestFrequency, double rate) noexcept;
        void clear() noexcept;
        inline float process (float x) noexcept
        {
            for (int k = 0; k < stages; ++k)
            {
                const float a = coefficient[k];
                const float y = a * x + previousInput[k] - a * previousOutput[k];
                previousInput[k] = x;
                previousOutput[k] = y;
                x = y;
            }
            return x;
        }
    };

    void updateChangedCoefficients() noexcept;
    void smoothCrossover (float target, int numSamples) noexcept;
    void processWidth (float* left, float* right, int numSamples, float drive, float character) noexcept;
    void processHaas (float* left, float* right, int numSamples, float drive, float character) noexcept;
    void processWideOrSpread (float* left, float* right, int numSamples, float drive, float character) noexcept;

    int mode;
    float low = 0.2f, mid = 0.6f, high = 1.0f;
    float split = 250.0f;
    float tone = 20000.0f;
    float bassMono = 120.0f;
    bool delayRight = true;

    AllpassCascade cascadeLeft, cascadeRight, cascadeSide;
    Svf splitLow, splitHigh;       // at `split`; slot 0 and 1 carry the two signals of each stage
    Svf upperLow, upperHigh;       // fixed at 2500 Hz
    OnePole crossover;             // Width's bass mono, Wide's focus
    OnePole toneLowPass;
    OnePole haasBass;
    Smoother width;                // Haas uses it for the amount
    float crossoverFrequency = 100.0f;
    float haasTime = 0.005f;
    bool glideFirst = true;
    float timeGlide = 0.0f;

    float designedSplit = 0.0f, designedTone = 0.0f, designedBassMono = 0.0f;
    Line haasLine;
};
} // namespace trov::dsp
