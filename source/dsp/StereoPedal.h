#pragma once

#include "Filters.h"
#include "LinePedal.h"

#include <algorithm>
#include <cstring>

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
    // The three first-order allpass cascades, at f, 4f, 16f ... each: A for the left
    // channel and B for the right (both from 2.5 Hz) and C for the side signal (from 5 Hz).
    // They run side by side as lanes 0, 1 and 2 of one four-wide step per stage; each lane
    // computes exactly what a cascade of its own would, bit for bit.
    struct AllpassCascades
    {
        static constexpr int maxStages = 8;
        static constexpr int lanes = 4; // left, right, side, unused
        alignas (16) float coefficient[maxStages][lanes] {};
        alignas (16) float previousInput[maxStages][lanes] {};
        alignas (16) float previousOutput[maxStages][lanes] {};
        int directStages = 0; // A and B
        int sideStages = 0;   // C, never more than A and at most one fewer

        void design (double rate) noexcept;
        void clear() noexcept;

        struct Outputs
        {
            float left, right, side;
        };

        inline Outputs process (float left, float right, float side) noexcept
        {
            const int shared = std::min (directStages, sideStages);
            alignas (16) float x[lanes];
#if defined(__GNUC__)
            // The vectoriser leaves the lane loop scalar, so the four lanes are spelled out as
            // one vector: the same IEEE operations in the same order as step(), lane by lane.
            using Float4 = float __attribute__ ((vector_size (16)));
            Float4 v = { left, right, side, 0.0f };
            for (int k = 0; k < shared; ++k)
            {
                Float4 a, x1, y1;
                std::memcpy (&a, coefficient[k], sizeof (a));
                std::memcpy (&x1, previousInput[k], sizeof (x1));
                std::memcpy (&y1, previousOutput[k], sizeof (y1));
                const Float4 y = a * v + x1 - a * y1;
                std::memcpy (previousInput[k], &v, sizeof (v));
                std::memcpy (previousOutput[k], &y, sizeof (y));
                v = y;
            }
            std::memcpy (x, &v, sizeof (v));
#else
            x[0] = left;
            x[1] = right;
            x[2] = side;
            x[3] = 0.0f;
            for (int k = 0; k < shared; ++k)
                for (int lane = 0; lane < lanes; ++lane)
                    x[lane] = step (k, lane, x[lane]);
#endif
            for (int k = shared; k < directStages; ++k)
            {
                x[0] = step (k, 0, x[0]);
                x[1] = step (k, 1, x[1]);
            }
            for (int k = shared; k < sideStages; ++k)
                x[2] = step (k, 2, x[2]);
            return { x[0], x[1], x[2] };
        }

    private:
        // Each stage: y = a x + x1 - a y1.
        inline float step (int k, int lane, float x) noexcept
        {
            const float a = coefficient[k][lane];
            const float y = a * x + previousInput[k][lane] - a * previousOutput[k][lane];
            previousInput[k][lane] = x;
            previousOutput[k][lane] = y;
            return y;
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

    AllpassCascades cascades;
    // Each band edge is two Butterworth sections in series: the first takes the signal in
    // slot 0, the second its low-pass output in slot 0 and its high-pass output in slot 1.
    Svf splitLow, splitHigh;       // at the Low Split frequency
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
