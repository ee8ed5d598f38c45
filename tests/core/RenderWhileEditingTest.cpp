#include "presets/FactoryPresets.h"
#include "processor/ZemblorAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

// The audio thread renders while the message thread does everything a user and the editor
// do: preset loads, slot changes, ranges and morph, undo and redo, meter reads, with the
// processor's timer running in between. Run under ThreadSanitizer, a value shared between
// the two threads without an atomic shows as a race.

namespace
{
using namespace trov::ParamIndex;

constexpr int blockSize = 256;

struct AudioThread
{
    explicit AudioThread (ZemblorAudioProcessor& p) : processor (p) {}

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    ZemblorAudioProcessor& processor;
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };

    std::thread thread { [this]
                         {
                             juce::AudioBuffer<float> buffer (2, blockSize);
                             juce::MidiBuffer midi;

                             while (! stop)
                             {
                                 const int block = blocks.load();
                                 for (int i = 0; i < blockSize; ++i)
                                     buffer.setSample (0, i, 0.3f * std::sin (0.013f * (float) (block * blockSize + i)));
                                 buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);

                                 processor.processBlock (buffer, midi);
                                 finite = finite && std::isfinite (buffer.getMagnitude (0, blockSize));
                                 ++blocks;
                             }
                         } };
};
} // namespace

TEST (RenderWhileEditing, EveryMessageThreadEditLeavesTheRenderSound)
{
    ZemblorAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    juce::String message;
    int round = 0;

    const std::vector<std::function<void()>> edits {
        [&] { processor.loadFactoryPreset (round % trov::numFactoryBoardPresets, message); },
        [&] { processor.stepBoardPreset (1, message); },
        [&] { processor.stepSlotType (round % trov::slotCount, 1); },
        [&] { processor.swapSlots (0, 5); },
        [&] { processor.moveSlot (1, 4); },
        [&] { processor.setDepth (1 + round % trov::macroCount, slotParam (round % trov::slotCount, slotDrive), 0.4f); },
        [&] { processor.setParameterValue (macro1 + round % trov::macroCount, (float) (round % 5) / 4.0f); },
        [&] { processor.storeMorphSnapshot (round % 2); },
        [&] { processor.setAbsoluteMorph (round % 3 == 0); },
        [&] { processor.setMorph ((float) (round % 7) / 6.0f); },
        [&] { processor.setParameterValue (oversampling, (float) (round % 4)); },
        [&] { processor.setParameterValue (bypass, round % 5 == 0 ? 1.0f : 0.0f); },
        [&] { processor.undo(); },
        [&] { processor.redo(); },
        [&] { processor.undo(); },
        // What the editor's meters take on each refresh.
        [&]
        {
            processor.inputPeak.exchange (0.0f);
            processor.outputPeak.exchange (0.0f);
            for (int slot = 0; slot < trov::slotCount; ++slot)
            {
                processor.slotPeak[(size_t) slot].exchange (0.0f);
                processor.slotReduction[(size_t) slot].exchange (0.0f);
            }
            processor.limiterReduction.load();
            processor.gateOpen.load();
        },
    };

    AudioThread audio (processor);

    // Each round waits until the audio thread has rendered after it, so every edit meets a
    // render in flight or just behind it.
    for (; round < 12; ++round)
    {
        for (const auto& edit : edits)
        {
            edit();
            const int after = audio.blocks.load() + 1;
            ASSERT_TRUE (testsupport::pumpMessagesUntil ([&] { return audio.blocks.load() >= after; }));
        }
    }

    EXPECT_TRUE (audio.finite);
}
