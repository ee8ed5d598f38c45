#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

namespace testsupport
{
// What went into a stereo stream block by block and what came out, for comparing the
// output with the input delayed by a latency.
struct RecordedStream
{
    std::vector<float> inLeft, inRight, outLeft, outRight;

    void recordInput (const float* left, const float* right, int n)
    {
        inLeft.insert (inLeft.end(), left, left + n);
        inRight.insert (inRight.end(), right, right + n);
    }

    void recordOutput (const juce::AudioBuffer<float>& buffer, int n)
    {
        outLeft.insert (outLeft.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        outRight.insert (outRight.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }

    // How many of the samples from 'from' on differ from the input delayed by 'latency'.
    int mismatchesAfter (size_t from, int latency) const
    {
        int mismatches = 0;

        for (size_t i = std::max (from, (size_t) latency); i < outLeft.size(); ++i)
            if (outLeft[i] != inLeft[i - (size_t) latency] || outRight[i] != inRight[i - (size_t) latency])
                ++mismatches;

        return mismatches;
    }
};
} // namespace testsupport
