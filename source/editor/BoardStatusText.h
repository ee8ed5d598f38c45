#pragma once

#include <juce_core/juce_core.h>

class ZemblorAudioProcessor;

namespace trov::ui
{
// What the morph status line under the strip depends on. In relative mode count is the
// number of non-zero morph depths; in absolute mode it holds the captured ends (bit 0 A,
// bit 1 B).
struct MorphStatus
{
    int count = 0;
    bool awaitingB = false;
    bool absolute = false;

    bool operator== (const MorphStatus&) const = default;
};

MorphStatus readMorphStatus (const ZemblorAudioProcessor& processor);
juce::String morphStatusText (const MorphStatus& status);

// "Latency 1.3 ms": counted at 48000 Hz while there is no sample rate.
juce::String latencyText (int samples, double sampleRate);
} // namespace trov::ui
