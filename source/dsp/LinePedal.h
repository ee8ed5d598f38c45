#pragma once

#include "Pedal.h"

#include <algorithm>
#include <vector>

namespace trov::dsp
{
// Base of the pedals with delay lines. Lines are carved from a pool the engine lends
// (shared by all pedals of one slot, since only one runs at a time) or, when none was
// lent, from memory of the pedal's own sized in allocate().
class LinePedal : public Pedal
{
public:
    struct Line
    {
        float* data = nullptr;
        int length = 4;
        int writePosition = 0;
    };

    void setExternalMemory (float* memory, int size) override;
    void allocate (double maxRate, int maxBlock) override;
    void prepare (double rate) override;
    void reset() override;

    // Carves every line for the current rate, in a fixed order of the subclass.
    virtual void prepareLines() = 0;
    // Zeroes write positions, filter states and running values; sets smoother first flags.
    virtual void clearLines() = 0;

    int getLineMemoryUsed() const noexcept { return lineMemoryUsed; }

    // The used memory still waits to be zeroed before the next output. A host can clear it
    // in portions ahead of the first process() so no single block pays for megabytes of
    // zeroing; what the pedal outputs is the same either way.
    bool hasPendingClear() const noexcept { return clearPending && lineMemory != nullptr && lineMemoryUsed > clearedSoFar; }
    // Zeroes up to maxFloats more of the pending region; returns how many it zeroed.
    int clearPendingMemoryPart (int maxFloats) noexcept;
    // Lines hold a valid buffer (pool or fallback) only once prepare() has carved them;
    // before that process() must leave the audio untouched.
    bool linesReady() const noexcept { return linesPrepared; }

protected:
    Line allocateLine (double seconds);
    // Every line pedal calls this first thing in process().
    void clearPendingMemory();

    double sampleRate = 48000.0;
    float* lineMemory = nullptr;
    int lineMemorySize = 0;
    int lineMemoryUsed = 0;
    bool externalMemory = false;
    bool clearPending = true;
    std::vector<float> ownMemory;
    float fallback[8] {};
    bool linesPrepared = false;
    int clearedSoFar = 0; // floats of the pending region already zeroed
};

// Where a read d samples back lands: the whole samples back and the fraction towards the
// older sample, with d kept inside the line.
struct LineTap
{
    int whole;
    float fraction;
};

inline LineTap tapAt (const LinePedal::Line& line, double d) noexcept
{
    if (d < 2.0)
        d = 2.0;
    else if (d > line.length - 3)
        d = line.length - 3;

    const int i = (int) d;
    return { i, (float) (d - i) };
}

// The cubic through four neighbouring samples, x0 the newest, at fraction t from x1 to x2.
inline float cubicOf (float x0, float x1, float x2, float x3, float t) noexcept
{
    return x1 + t * (0.5f * (x2 - x0) + t * ((x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3) + t * (0.5f * (x3 - x0) + 1.5f * (x1 - x2))));
}

// Four-point cubic read at a tap; the sample written last is 1 sample back.
inline float readCubic (const LinePedal::Line& line, LineTap tap) noexcept
{
    const int i = tap.whole;
    const float t = tap.fraction;
    const int base = line.writePosition - i;
    float x0, x1, x2, x3;

    if (base >= 2)
    {
        // The four taps lie in one run of the buffer (the usual case): no wrap checks.
        const float* taps = line.data + (base - 2);
        x3 = taps[0];
        x2 = taps[1];
        x1 = taps[2];
        x0 = taps[3];
    }
    else
    {
        auto at = [&line] (int index) noexcept { return line.data[index < 0 ? index + line.length : index]; };
        x0 = at (base + 1);
        x1 = at (base);
        x2 = at (base - 1);
        x3 = at (base - 2);
    }

    return cubicOf (x0, x1, x2, x3, t);
}

// The reads at one tap for the next `count` samples, as readCubic would give them sample by
// sample while the line is written: valid when the tap lies further back than count, so no
// sample written meanwhile is read. Runs without a wrap go as one loop the compiler vectorises.
inline void readCubicRun (const LinePedal::Line& line, LineTap tap, float* out, int count) noexcept
{
    LinePedal::Line moved = line;
    for (int k = 0; k < count;)
    {
        const int base = moved.writePosition - tap.whole;
        if (base >= 2)
        {
            const int run = std::min (count - k, moved.length - moved.writePosition);
            const float* taps = moved.data + (base - 2);
            for (int j = 0; j < run; ++j)
                out[k + j] = cubicOf (taps[j + 3], taps[j + 2], taps[j + 1], taps[j], tap.fraction);
            k += run;
            moved.writePosition += run;
        }
        else
        {
            out[k++] = readCubic (moved, tap);
            ++moved.writePosition;
        }
        if (moved.writePosition >= moved.length)
            moved.writePosition = 0;
    }
}

// Four-point cubic read d samples back.
// d is double so long delays at 8 x 192 kHz keep their fractional part.
inline float readCubic (const LinePedal::Line& line, double d) noexcept
{
    return readCubic (line, tapAt (line, d));
}

// A line is written after it is read in the same sample.
inline void writeLine (LinePedal::Line& line, float value) noexcept
{
    line.data[line.writePosition] = value;
    if (++line.writePosition >= line.length)
        line.writePosition = 0;
}
} // namespace trov::dsp
