/*
 * Turns processor state into the short texts of the status area. readMorphStatus takes a snapshot
 * and morphStatusText words it; both switch on the absolute flag, because count is a bit mask in
 * one mode and a plain number in the other, so they must change together.
 */
#include "BoardStatusText.h"

#include "processor/Modulation.h"
#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
MorphStatus readMorphStatus (const ZemblorAudioProcessor& processor)
{
    MorphStatus status;
    status.absolute = processor.absoluteMorph.load();
    status.awaitingB = processor.awaitingMorphB;

    if (status.absolute)
    {
        status.count = (processor.morphSnapshotSet[0].load() ? 1 : 0) | (processor.morphSnapshotSet[1].load() ? 2 : 0);
        return status;
    }

    // A NaN depth is not zero, so it counts.
    status.count = processor.countModulatedTargets (trov::morphSource);
    return status;
}

juce::String morphStatusText (const MorphStatus& status)
{
    if (status.absolute)
    {
        // A is tested first, so a mask of 2 (only B stored) still asks for A, and 3 reports both
        // ends as ready.
        if ((status.count & 1) == 0)
            return "Absolute: Alt-click A to store it";

        return (status.count & 2) == 0 ? "Absolute: A is set: change the board, then store B" : "Absolute: everything goes to A or B";
    }

    if (status.count > 0)
        return juce::String (status.count) + (status.count == 1 ? " control" : " controls");

    return status.awaitingB ? "A is set: change the board, then store B" : "Alt-click A to store it (right-click: menu)";
}

juce::String latencyText (int samples, double sampleRate)
{
    // The fallback rate also avoids a division by zero. 64 samples at 48000 Hz are 1.333 ms, shown
    // as 1.3.
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    return "Latency " + juce::String ((double) samples * 1000.0 / rate, 1) + " ms";
}
} // namespace trov::ui
