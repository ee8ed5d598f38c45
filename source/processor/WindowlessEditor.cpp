#include "ZemblorAudioProcessor.h"

// The processor as programs without a window use it: it offers an editor (hosts see the
// same plug-in) but makes none, since the editor library is not part of these programs.
juce::AudioProcessorEditor* ZemblorAudioProcessor::createEditor()
{
    return nullptr;
}
