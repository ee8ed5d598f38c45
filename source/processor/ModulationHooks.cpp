// The history's and the slot operations' calls into the modulation state (depth table,
// morph ends and their flags). Until that state exists they hold nothing: snapshots carry
// no tail and slots have no modulation columns to clear or exchange.

#include "ZemblorAudioProcessor.h"

void ZemblorAudioProcessor::captureModulationState (std::vector<float>&) const
{
}

void ZemblorAudioProcessor::restoreModulationState (const float*, size_t)
{
}

void ZemblorAudioProcessor::swapSlotModulation (int, int)
{
}

void ZemblorAudioProcessor::clearSlotModulation (int)
{
}
