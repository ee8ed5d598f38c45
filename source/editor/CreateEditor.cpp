#include "ZemblorAudioProcessorEditor.h"

#include "processor/ZemblorAudioProcessor.h"

// Defined beside the editor, so the processor's own code never depends on the window.
juce::AudioProcessorEditor* ZemblorAudioProcessor::createEditor()
{
    return new ZemblorAudioProcessorEditor (*this);
}
