// The board view's 33 ms refresh: one timer tick of the whole board with six loaded
// slots (a compressor and an EQ among them, a macro range on every Drive), measured when
// nothing changed since the last tick and when everything did (every slot control and
// board knob moved, new peaks), and one paint of the whole board at 100 % after such a
// tick. Prints the median and the worst tick in microseconds.

#include "editor/SharedLook.h"
#include "editor/ZemblorContent.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace juce
{
// JUCE's own message pump step (the modal loops that would offer it are off in this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;

double microsecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
}

void runPendingMessages()
{
    for (int round = 0; round < 4; ++round)
        while (juce::dispatchNextMessageOnSystemQueue (true))
            ;
}

void feedMeters (ZemblorAudioProcessor& processor, float level)
{
    processor.inputPeak = level;
    processor.outputPeak = level * 0.9f;

    for (size_t i = 0; i < processor.slotPeak.size(); ++i)
    {
        processor.slotPeak[i] = level * (0.5f + 0.08f * (float) i);
        processor.slotReduction[i] = 12.0f * level;
    }

    processor.limiterReduction = level > 0.5f ? 3.0f : 0.0f;
    processor.gateOpen = level > 0.5f;
}

// Moves every slot control and every board knob to one of two positions.
void moveEverything (ZemblorAudioProcessor& processor, bool upper)
{
    const float position = upper ? 0.7f : 0.3f;

    for (int slot = 0; slot < trov::slotCount; ++slot)
        for (const int control : { 1, 2, 3, 4, 5, 6, 7 })
            processor.paramObjects[(size_t) (slot * 12 + control)]->setValueNotifyingHost (control == 1 ? (upper ? 1.0f : 0.0f) : position);

    for (int index = trov::ParamIndex::input; index <= trov::ParamIndex::gate; ++index)
        processor.paramObjects[(size_t) index]->setValueNotifyingHost (position);

    for (int macro = 0; macro < trov::macroCount; ++macro)
        processor.paramObjects[(size_t) (trov::ParamIndex::macro1 + macro)]->setValueNotifyingHost (position);
}

struct Figures
{
    double median = 0.0, worst = 0.0;
};

template <typename BeforeTick>
Figures timeTicks (ZemblorContent& content, int ticks, BeforeTick&& beforeTick)
{
    std::vector<double> times;
    times.reserve ((size_t) ticks);

    for (int tick = 0; tick < ticks; ++tick)
    {
        beforeTick (tick);
        // Attachments and repaint requests arrive as messages; they are not part of the tick.
        runPendingMessages();

        const auto start = Clock::now();
        content.timerCallback();
        times.push_back (microsecondsSince (start));
    }

    std::sort (times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto look = getSharedLookAndFeel();

    ZemblorAudioProcessor processor;
    const int models[] { 1, 43, 11, 23, 54, 58 }; // Rodent, Comp, EQ, Chorus, Room, Delay

    for (int slot = 0; slot < trov::slotCount; ++slot)
    {
        processor.setSlotTypeWithDefaults (slot, models[slot]);
        processor.setDepth (1, slot * 12 + 2, 0.3f);
    }

    ZemblorContent content (processor);
    content.setLookAndFeel (&look->look);
    content.stopTimer();
    runPendingMessages();

    constexpr int ticks = 2000;

    // Warm up caches and the first application of every model.
    for (int tick = 0; tick < 50; ++tick)
        content.timerCallback();

    const auto idle = timeTicks (content, ticks, [&] (int) { feedMeters (processor, 0.5f); });

    const auto changing = timeTicks (content, ticks, [&] (int tick) {
        moveEverything (processor, tick % 2 == 0);
        feedMeters (processor, tick % 2 == 0 ? 0.9f : 0.2f);
    });

    moveEverything (processor, true);
    feedMeters (processor, 0.9f);
    runPendingMessages();
    content.timerCallback();

    std::vector<double> paints;

    for (int round = 0; round < 50; ++round)
    {
        const auto start = Clock::now();
        const auto image = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
        paints.push_back (microsecondsSince (start));
        juce::ignoreUnused (image);
    }

    std::sort (paints.begin(), paints.end());

    std::printf ("Board view, six loaded slots, %d ticks per case (timer period 33000 us)\n", ticks);
    std::printf ("  idle tick           median %8.1f us   worst %8.1f us\n", idle.median, idle.worst);
    std::printf ("  everything changed  median %8.1f us   worst %8.1f us\n", changing.median, changing.worst);
    std::printf ("  whole board paint at 100 %%: median %8.1f us   worst %8.1f us (50 paints)\n", paints[paints.size() / 2],
                 paints.back());

    content.setLookAndFeel (nullptr);
    return 0;
}
