/*
 * Drives the plug-in processor the way a host would and checks its parameters, latency, bypass,
 * metering, state and shutdown. The fixture builds a fresh processor for each of its tests;
 * parameters are written in real units, then the processor is prepared and noise, tones or
 * constants are rendered in blocks. Sound is judged against the input shifted by the latency, or
 * against a separate BoardEngine fed with the same values. Tests that need an audible pedal ask
 * the catalogue first and are skipped or run without it. Some tests write the raw parameter values
 * directly to get past the parameter layer.
 */
#include "catalogue/PedalInfo.h"
#include "presets/Preferences.h"
#include "processor/BoardEngine.h"
#include "processor/ParamRange.h"
#include "processor/ZemblorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/RecordedStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>

namespace
{
using namespace trov::ParamIndex;

constexpr double rate = 48000.0;
constexpr int rodent = 1; // a drive model: it audibly changes the sound

// True only when the id is in the catalogue and its entry also has a create function. An id that
// is listed without one counts as absent, so callers skip or leave the slot empty.
bool hasModel (int id)
{
    const auto* info = findPedalInfo (id);
    return info != nullptr && info->create != nullptr;
}

// Asks an independent engine at 48 kHz for the latency of each oversampling choice, 0 to 3. The
// tests compare the processor's reported figure with these, so the expectation follows the engine
// instead of being a table kept here.
std::array<int, 4> engineLatencies()
{
    auto engine = std::make_unique<trov::BoardEngine>();
    engine->prepare (rate, 2);
    return { engine->latencyFor (0), engine->latencyFor (1), engine->latencyFor (2), engine->latencyFor (3) };
}

// The generator is seeded on every call, so the same seed, length and amplitude give the same
// samples again and a failing comparison can be repeated.
std::vector<float> noise (size_t n, float amplitude, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples (n);

    for (auto& s : samples)
        s = distribution (random);

    return samples;
}

// A host's play head that reports a fixed tempo, or none.
struct TempoPlayHead : juce::AudioPlayHead
{
    // An empty value still yields a position, but one without a tempo. That is a different case
    // from hasPosition being false, where the processor gets no position at all.
    std::optional<double> bpm;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;

        if (bpm.has_value())
            info.setBpm (*bpm);

        return info;
    }
};

// Renders a stereo stream through the processor block by block and keeps what went in
// and what came out.
struct StereoStream : testsupport::RecordedStream
{
    // Moves on twice per block, once for each channel, so left and right carry different noise. It
    // is not reset between calls, so a second render on the same stream continues with new
    // samples.
    unsigned seed = 7;
    float amplitude = 0.1f;

    void render (ZemblorAudioProcessor& processor, int numSamples, int blockSize, bool bypassedCall = false)
    {
        juce::MidiBuffer midi;

        // The last block is shortened to what remains: 4800 samples in blocks of 512 make nine
        // full blocks and one of 192.
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            const auto left = noise ((size_t) n, amplitude, seed++);
            const auto right = noise ((size_t) n, amplitude, seed++);
            // The processor works in place, so the buffer gets copies and the two vectors still
            // hold the untouched input when it is recorded after the call.
            juce::AudioBuffer<float> buffer (2, n);
            buffer.copyFrom (0, 0, left.data(), n);
            buffer.copyFrom (1, 0, right.data(), n);

            if (bypassedCall)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);

            recordInput (left.data(), right.data(), n);
            recordOutput (buffer, n);
        }
    }
};

class ProcessorTest : public testing::Test
{
protected:
    // Tests that loop over settings replace this instance themselves, so that no sound or
    // parameter value carries over from one setting to the next.
    void SetUp() override { processor = std::make_unique<ZemblorAudioProcessor>(); }

    // Takes the value in the parameter's own unit, such as 400 for a frequency in Hz, not the
    // normalised 0 to 1 figure that hosts use.
    void set (int index, float value) { processor->setParameterValue (index, value); }

    std::unique_ptr<ZemblorAudioProcessor> processor;
};
} // namespace

TEST_F (ProcessorTest, BuildsTheParameterTreeFromTheTable)
{
    // Asserted before anything else because the checks below go straight to the parameter objects
    // and raw values.
    ASSERT_TRUE (processor->parametersReady);
    EXPECT_EQ (processor->parameters.state.getType().toString(), "Parameters");
    EXPECT_EQ (processor->getParameters().size(), trov::paramCount);

    // One index has to address the same parameter in the spec table, the object array, the raw
    // values, the ranges and the host's list. A row inserted in only one of them shows up here as
    // a shifted id.
    for (int i = 0; i < trov::paramCount; ++i)
    {
        const auto& row = paramSpecs[i];
        SCOPED_TRACE (row.id);
        auto* parameter = processor->paramObjects[(size_t) i];
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter, processor->getParameters()[i]);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        // Oversampling is the one parameter a host may not automate; changing it also changes the
        // latency the plug-in reports.
        EXPECT_EQ (parameter->isAutomatable(), i != oversampling);
        EXPECT_EQ (processor->rawValues[(size_t) i]->load(), row.defaultValue);
        EXPECT_EQ (processor->paramRanges[(size_t) i].skew, makeParamRange (i).skew);

        // The row's kind decides which JUCE class must have been built. The casts give null for a
        // wrong class, so the pointer is asserted before its range is read.
        switch (row.kind)
        {
            case ParamKind::floating:
            {
                auto* floating = dynamic_cast<juce::AudioParameterFloat*> (parameter);
                ASSERT_NE (floating, nullptr);
                EXPECT_EQ (floating->range.start, row.minValue);
                EXPECT_EQ (floating->range.end, row.maxValue);
                EXPECT_EQ (floating->range.skew, makeParamRange (i).skew);
                break;
            }
            case ParamKind::toggle: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr); break;
            case ParamKind::choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter), nullptr); break;
            case ParamKind::integer:
            {
                auto* integer = dynamic_cast<juce::AudioParameterInt*> (parameter);
                ASSERT_NE (integer, nullptr);
                EXPECT_EQ (integer->getRange().getStart(), 0);
                EXPECT_EQ (integer->getRange().getEnd(), 127);
                EXPECT_TRUE (integer->isDiscrete());
                // Both ends of 0 to 127 count, which makes 128 steps. The call goes through the
                // base class, where getNumSteps is public, and still reaches the integer
                // parameter's own version.
                EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (integer)->getNumSteps(), 128);
                break;
            }
        }
    }

    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor->paramObjects[oversampling]);
    ASSERT_NE (choice, nullptr);
    EXPECT_EQ (choice->choices, juce::StringArray ({ "Off", "2x", "4x", "8x" }));
    // A fresh processor stands at index 2, which is "4x" in the list above. Several later tests
    // rely on this default when they use latencies[2].
    EXPECT_EQ (choice->getIndex(), 2);

    // The typed value of a float parameter reaches the parameter through its text function.
    auto* drive = processor->paramObjects[slotParam (1, slotDrive)];
    EXPECT_NEAR (drive->getValueForText ("25 %"), 0.25f, 1e-6f);
}

TEST_F (ProcessorTest, FacesTheHostAsOneEffectWithOneProgram)
{
    EXPECT_EQ (processor->getName(), "Zemblor");
    EXPECT_EQ (processor->getBypassParameter(), processor->paramObjects[bypass]);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // Index 5 lies beyond the single program and must still be answered with its name.
    EXPECT_EQ (processor->getProgramName (5), "Default");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor->getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");

    using Set = juce::AudioChannelSet;

    struct Case { Set input, output; bool accepted; };

    // A layout passes only if input and output are the same and are mono or stereo. Matching alone
    // is not enough, as the 5.1 pair shows, and neither is a valid output with the input disabled.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (ProcessorPreferences, TheTooltipFlagFollowsThePreferencesFile)
{
    const auto file = trov::settingsFolder().getChildFile ("Preferences.settings");
    // Must come before the first write, because the test overwrites this file and later deletes
    // it.
    ASSERT_TRUE (file.getFullPathName().contains ("zemblor-tests")) << "the tests must not use the real settings folder";

    for (const bool stored : { false, true })
    {
        {
            // The handle lives only in this inner block, so it is gone before the processor below
            // is constructed and reads the setting.
            auto preferences = openPreferences();
            preferences->setValue ("tooltips", stored);
        }

        // Set to the opposite of the stored value first, so a match afterwards can only come from
        // the constructor having read the file.
        tooltipsEnabled = ! stored;
        ZemblorAudioProcessor processor;
        EXPECT_EQ (tooltipsEnabled.load(), stored);
    }

    file.deleteFile();
    // Starts as false so that the expected true has to come from the constructor's fallback for a
    // missing key.
    tooltipsEnabled = false;
    ZemblorAudioProcessor processor;
    EXPECT_TRUE (tooltipsEnabled.load()) << "a missing key reads as on";
}

TEST_F (ProcessorTest, BeforePreparationAndWithoutChannelsBlocksAreCleared)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.applyGain (0.0f);
    // One non-zero sample in each channel: clearing only one channel would leave a magnitude of
    // 0.5 and fail the check.
    buffer.setSample (0, 3, 0.5f);
    buffer.setSample (1, 9, -0.5f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);

    processor->prepareToPlay (rate, 64);
    // There is no sample to compare in a buffer without channels. The point is that both render
    // calls return normally even though the processor is prepared.
    juce::AudioBuffer<float> empty (0, 64);
    processor->processBlock (empty, midi);
    processor->processBlockBypassed (empty, midi);
}

TEST_F (ProcessorTest, TheDefaultBoardDelaysTheInputByTheReportedLatency)
{
    const auto latencies = engineLatencies();
    // Pins the default choice to a fixed number, 60 samples or 1.25 ms at 48 kHz. The other
    // choices are only compared between engine and processor.
    EXPECT_EQ (latencies[2], 60);

    for (int choice = 0; choice < 4; ++choice)
    {
        SCOPED_TRACE (choice);
        processor = std::make_unique<ZemblorAudioProcessor>();
        // Set before preparation, so prepareToPlay already reports the latency of this choice and
        // no timer tick is needed.
        set (oversampling, (float) choice);
        processor->prepareToPlay (rate, 512);
        EXPECT_EQ (processor->getLatencySamples(), latencies[(size_t) choice]);

        StereoStream stream;
        stream.render (*processor, 4800, 512);
        // Counting starts at sample 0, so the empty board has to be a pure delay from the very
        // first block, with no fade-in or settling time.
        EXPECT_EQ (stream.mismatchesAfter (0, latencies[(size_t) choice]), 0);
    }
}

TEST_F (ProcessorTest, TheReportedLatencyFollowsAnOversamplingChangeWithinATimerTick)
{
    const auto latencies = engineLatencies();
    processor->prepareToPlay (rate, 256);
    ASSERT_EQ (processor->getLatencySamples(), latencies[2]);

    set (oversampling, 3.0f);
    // No messages have been pumped since the parameter was set, so the old figure must still
    // stand. The new one may appear only once the message loop runs.
    EXPECT_EQ (processor->getLatencySamples(), latencies[2]) << "the change is picked up by the timer";

    // No new prepare: the timer alone brings the new figure.
    EXPECT_TRUE (testsupport::pumpMessagesUntil ([&] { return processor->getLatencySamples() == latencies[3]; }));
}

TEST_F (ProcessorTest, AMonoBlockRunsAsChunksOfThirtyTwoWithChannelZeroOnBothSides)
{
    if (! hasModel (rodent))
        GTEST_SKIP() << "no drive model in the catalogue";

    // A running pedal with a gliding slot filter makes the result depend on the chunk
    // lengths: the filter frequency moves once per engine call.
    set (slotParam (0, slotType), (float) rodent);
    set (slotParam (0, slotDrive), 0.8f);
    set (slotParam (0, slotHp), 400.0f);
    set (slotParam (0, slotLevel), -6.0f);
    set (slotParam (0, slotExtra1 + 2), 0.3f);
    set (input, 3.0f);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The layout has to be changed before prepareToPlay, which then prepares for one channel.
    ASSERT_TRUE (processor->setBusesLayout (mono));
    processor->prepareToPlay (rate, 100);

    // What the board should receive: the values written, as the parameters hold them (a
    // real value comes back from its normalised form within rounding).
    auto held = [&] (int index, float written)
    {
        // Returns the float the processor really holds, not the literal. The outputs are compared
        // for exact equality below, so a rounding difference in a parameter would already count;
        // the tolerance here is tiny, 0.004 Hz for 400 Hz.
        const float value = processor->rawValues[(size_t) index]->load();
        EXPECT_NEAR (value, written, std::abs (written) * 1e-5f) << paramSpecs[index].id;
        return value;
    };

    BlockParams expectedParams;

    // The slots left alone must match the processor's defaults, with the filters wide open at 20
    // Hz and 20 kHz and the extra controls at one half. Changing a default in the parameter table
    // means changing it here too.
    for (int s = 0; s < 6; ++s)
    {
        expectedParams.slots[s].hpHz = 20.0f;
        expectedParams.slots[s].lpHz = 20000.0f;

        for (int x = 0; x < 4; ++x)
            expectedParams.slots[s].extra[x] = 0.5f;
    }

    expectedParams.slots[0].type = rodent;
    expectedParams.slots[0].drive = held (slotParam (0, slotDrive), 0.8f);
    expectedParams.slots[0].hpHz = held (slotParam (0, slotHp), 400.0f);
    expectedParams.slots[0].levelDb = held (slotParam (0, slotLevel), -6.0f);
    expectedParams.slots[0].extra[2] = held (slotParam (0, slotExtra1 + 2), 0.3f);
    expectedParams.inputDb = held (input, 3.0f);
    expectedParams.lowKeepHz = 20.0f;
    expectedParams.gateDb = -80.0f;
    expectedParams.limiter = true;
    expectedParams.dcBlock = true;
    // Both of these are what the processor uses by itself: oversampling index 2 is its default,
    // and 120 is its tempo as long as no play head has supplied one.
    expectedParams.oversampling = 2;
    expectedParams.bpm = 120.0;

    auto reference = std::make_unique<trov::BoardEngine>();
    reference->prepare (rate, 2);

    juce::MidiBuffer midi;
    int differences = 0;

    for (int block = 0; block < 30; ++block)
    {
        // The change falls between two blocks, and both sides get it before block 10 is rendered,
        // so the glide starts at the same engine call in each.
        if (block == 10)
        {
            // The slot filter glides to a new frequency in steps of one engine call.
            set (slotParam (0, slotHp), 3000.0f);
            expectedParams.slots[0].hpHz = held (slotParam (0, slotHp), 3000.0f);
        }

        const auto in = noise (100, 0.3f, (unsigned) block);
        juce::AudioBuffer<float> buffer (1, 100);
        buffer.copyFrom (0, 0, in.data(), 100);
        processor->processBlock (buffer, midi);

        // The processor renders with denormals flushed; so must the reference.
        const juce::ScopedNoDenormals noDenormals;

        for (int start = 0, chunk = 0; start < 100; start += chunk)
        {
            // A block of 100 is cut into 32, 32, 32 and 4. The chunks start again with every
            // block, so the short one comes each time and is not joined with the next block's
            // samples.
            chunk = std::min (32, 100 - start);
            // The single input channel feeds both sides of the stereo engine, and only the left
            // result is compared, since a mono buffer has room for just that one.
            std::vector<float> left (in.begin() + start, in.begin() + start + chunk), right = left;
            reference->process (left.data(), right.data(), chunk, expectedParams);

            for (int i = 0; i < chunk; ++i)
                differences += buffer.getSample (0, start + i) != left[(size_t) i] ? 1 : 0;
        }
    }

    EXPECT_EQ (differences, 0);
}

TEST_F (ProcessorTest, ChannelsBeyondTheSecondComeOutSilent)
{
    processor->prepareToPlay (rate, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> buffer (4, 256);

        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, 0.25f);

        processor->processBlock (buffer, midi);

        // The delay is shorter than one block of 256, so from the second block on the constant has
        // come through. Channels 2 and 3 are held to silence from the first block.
        if (block > 0)
        {
            EXPECT_EQ (buffer.getSample (0, 100), 0.25f);
            EXPECT_EQ (buffer.getSample (1, 100), 0.25f);
        }

        EXPECT_EQ (buffer.getMagnitude (2, 0, 256), 0.0f);
        EXPECT_EQ (buffer.getMagnitude (3, 0, 256), 0.0f);
    }
}

TEST_F (ProcessorTest, BypassSettlesToTheDelayedInputWithinTheFadesAtEveryOversampling)
{
    if (! hasModel (rodent))
        GTEST_SKIP() << "no drive model in the catalogue";

    const auto latencies = engineLatencies();
    // A slot fades out in 15 ms, then the chain crossfades to the plain input in 15 ms; the
    // change is read once per block, and a chunk may pass before the chain lets go.
    const auto settleSamples = (size_t) (0.030 * rate) + 256 + 32;

    for (const bool hostBypass : { false, true })
    {
        for (int choice = 0; choice < 4; ++choice)
        {
            SCOPED_TRACE (testing::Message() << (hostBypass ? "processBlockBypassed" : "Bypass parameter") << ", oversampling " << choice);
            processor = std::make_unique<ZemblorAudioProcessor>();
            set (oversampling, (float) choice);
            set (slotParam (0, slotType), (float) rodent);
            set (slotParam (0, slotDrive), 0.9f);
            set (slotParam (2, slotType), (float) rodent);
            set (slotParam (2, slotLevel), -12.0f);
            processor->prepareToPlay (rate, 256);
            const int latency = latencies[(size_t) choice];

            StereoStream stream;
            stream.render (*processor, 9600, 256);
            // Makes sure the zero expected after bypassing means something: if the pedals left the
            // input unchanged, that check would pass without any bypass.
            ASSERT_GT (stream.mismatchesAfter (4800, latency), 1000) << "the pedals should change the sound";
            ASSERT_EQ (processor->limiterReduction.load(), 0.0f) << "the limiter would add its own release";

            // Index of the first sample rendered under bypass, here 9600. Comparison starts 1728
            // samples later, at 11328, and runs to the end of the recording at 19200.
            const auto bypassStart = stream.outLeft.size();

            if (hostBypass)
            {
                // The Bypass parameter stays at 0 on this path; only the host's choice of render
                // call asks for the bypass.
                stream.render (*processor, 9600, 256, true);
            }
            else
            {
                set (bypass, 1.0f);
                stream.render (*processor, 9600, 256);
            }

            EXPECT_EQ (stream.mismatchesAfter (bypassStart + settleSamples, latency), 0);
            EXPECT_EQ (processor->getLatencySamples(), latency) << "bypassing keeps the latency";

            // Back from bypass, the pedals play again.
            set (bypass, 0.0f);
            const auto resumeStart = stream.outLeft.size();
            stream.render (*processor, 9600, 256);
            // Gives the pedals 4800 samples to fade back in, then expects clear differences from
            // the plain delayed input in the rest.
            EXPECT_GT (stream.mismatchesAfter (resumeStart + 4800, latency), 1000);
        }
    }
}

namespace
{
struct BypassClickCase
{
    const char* name;
    float slotMix;
    float lowKeepHz;
    bool hostBypass;
};

// Renders a low sine block by block, engages the bypass at 'bypassOn' blocks and releases
// it at 'bypassOff', and returns the largest step between neighbouring output samples
// before the bypass and from then on.
std::pair<float, float> largestStepsAroundBypass (ZemblorAudioProcessor& processor, bool hostBypass)
{
    // In blocks of 256 the tone runs for 56320 samples, with the bypass held from sample 25600 up
    // to 40960. The first 40 blocks are left out of the measurement so that start-up does not
    // raise the "before" figure.
    constexpr int blockSize = 256, warmUp = 40, bypassOn = 100, bypassOff = 160, blocks = 220;
    auto* bypassParameter = processor.getBypassParameter();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, blockSize);
    float previous = 0.0f, before = 0.0f, after = 0.0f;
    // Counts samples across the whole run and is never reset per block. Restarting the sine at
    // each block would put steps into the input itself.
    long t = 0;

    for (int b = 0; b < blocks; ++b)
    {
        const bool bypassed = b >= bypassOn && b < bypassOff;

        // Written in every block, but the value changes only at blocks 100 and 160.
        if (! hostBypass)
            bypassParameter->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

        for (int i = 0; i < blockSize; ++i, ++t)
        {
            const auto x = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * (double) t / rate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, -x);
        }

        if (hostBypass && bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            const float y = buffer.getSample (0, i);
            // Everything from block 100 on goes into one figure, so engaging, holding and
            // releasing the bypass are all judged by the same limit.
            auto& largest = b < bypassOn ? before : after;

            if (b >= warmUp)
                largest = std::max (largest, std::fabs (y - previous));

            // Updated during the warm-up as well and kept from block to block, so a step exactly
            // at a block border is measured like one inside a block.
            previous = y;
        }
    }

    return { before, after };
}
} // namespace

// A dry slot (Mix 0) must not flare up wet while it fades out, and the band that Low Keep
// holds out of the pedals must not drop out when the bypass takes the chain away.
TEST_F (ProcessorTest, BypassingAndReturningAddsNoStepToALowTone)
{
    if (! hasModel (rodent))
        GTEST_SKIP() << "no drive model in the catalogue";

    const BypassClickCase cases[] = {
        { "dry slot, parameter", 0.0f, 0.0f, false },
        { "dry slot, host call", 0.0f, 0.0f, true },
        { "Low Keep 300 Hz, parameter", 0.0f, 300.0f, false },
        { "Low Keep 300 Hz, host call", 0.0f, 300.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<ZemblorAudioProcessor>();
        set (slotParam (0, slotType), (float) rodent);
        set (slotParam (0, slotDrive), 0.9f);
        set (slotParam (0, slotMix), c.slotMix);
        set (lowKeep, c.lowKeepHz);
        processor->prepareToPlay (rate, 256);

        const auto [before, after] = largestStepsAroundBypass (*processor, c.hostBypass);
        // A silent output would have no steps to compare with, so the tone must have come through
        // before the bypass.
        ASSERT_GT (before, 0.0f);
        // The 60 Hz tone alone moves by up to 0.004 per sample; a click moves far more.
        EXPECT_LT (after, 1.5f * before);
    }
}

// Whatever block shapes a host hands over, before and after preparation, at any rate, with
// the bypass moving and a bad sample in the input: the render calls allocate nothing and the
// board comes back finite.
TEST_F (ProcessorTest, RenderCallsNeverAllocateWhateverTheHostHandsOver)
{
    if (hasModel (rodent))
        set (slotParam (0, slotType), (float) rodent);

    processor->setDepth (1, slotParam (0, slotDrive), 0.4f);
    set (lowKeep, 120.0f);
    set (gate, -60.0f);
    set (limiter, 1.0f);
    TempoPlayHead head;
    head.bpm = 97.0;
    processor->setPlayHead (&head);

    struct Shape
    {
        int channels, samples;
    };
    // Covers an empty block, single samples, 33 as one more than a chunk of 32, mono, four
    // channels, and 4096, which is larger than every block size prepared below.
    const Shape shapes[] = { { 2, 0 }, { 2, 1 }, { 2, 7 }, { 2, 33 }, { 1, 100 }, { 4, 257 }, { 2, 4096 }, { 1, 1 } };
    std::vector<juce::AudioBuffer<float>> buffers;

    // All buffers are created up front, so their own memory is not counted. The signal below is as
    // long as the largest of them, which keeps every copy within its end.
    for (const auto& shape : shapes)
        buffers.emplace_back (shape.channels, shape.samples);

    const auto signal = noise (4096, 0.5f, 11);
    juce::MidiBuffer midi;
    long allocations = 0;
    bool finite = true;

    auto renderAll = [&] (bool withBadSample)
    {
        // Counts from here to the end of the pass loop, so nothing inside that loop may allocate,
        // including the test's own filling and checking.
        alloctest::ScopedAllocationCount count;

        for (int pass = 0; pass < 6; ++pass)
        {
            // Stored straight into the raw value, which leaves the parameter's change
            // notifications out of the counted section. Passes 2 and 5 run with the bypass on.
            processor->rawValues[bypass]->store (pass % 3 == 2 ? 1.0f : 0.0f);

            for (auto& buffer : buffers)
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.copyFrom (ch, 0, signal.data(), buffer.getNumSamples());

                // Enters once per call, in pass 1, for buffers longer than 10 samples: the sizes
                // 33, 100, 257 and 4096. The later passes then show whether it lingers in the
                // board's state.
                if (withBadSample && pass == 1 && buffer.getNumSamples() > 10)
                    buffer.setSample (0, 5, std::numeric_limits<float>::quiet_NaN());

                // Passes 1 and 4 use the host's bypass call and the others the normal one, so the
                // two kinds of bypass follow each other within one run.
                if (pass % 3 == 1)
                    processor->processBlockBypassed (buffer, midi);
                else
                    processor->processBlock (buffer, midi);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        finite = finite && std::isfinite (buffer.getSample (ch, i));
            }
        }

        allocations += count.count();
    };

    renderAll (false); // before any preparation

    for (const auto [sampleRate, blockSize] : { std::pair { 44100.0, 64 }, { 192000.0, 32 }, { 96000.0, 2048 }, { 48000.0, 512 } })
    {
        SCOPED_TRACE (sampleRate);
        // Preparation is outside the counted section and may allocate. Rendering is then checked
        // both while prepared and after releaseResources, with blocks far longer than announced,
        // such as 4096 after 32.
        processor->prepareToPlay (sampleRate, blockSize);
        renderAll (true);
        processor->releaseResources();
        renderAll (false);
        // The total is carried over from all earlier runs, so the first check also covers the
        // render before any preparation.
        EXPECT_EQ (allocations, 0);
        EXPECT_TRUE (finite);
    }

    // Entry 6 is the 4096-sample shape and still holds the output of the last pass; its second
    // half is examined.
    EXPECT_GT (buffers[6].getMagnitude (0, 2048, 2048), 0.01f) << "the board plays again after the bad sample";
}

TEST_F (ProcessorTest, TakesTheHostTempoOnlyAboveOneBeatPerMinute)
{
    processor->prepareToPlay (rate, 64);
    TempoPlayHead head;
    processor->setPlayHead (&head);
    juce::MidiBuffer midi;

    auto renderWith = [&] (std::optional<double> bpm, bool bypassedCall = false)
    {
        head.bpm = bpm;
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();

        if (bypassedCall)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);

        // The tempo read after one block. A rejected tempo leaves the previous one in place, so
        // each expectation below depends on the calls before it and their order matters.
        return processor->hostBpm.load();
    };

    EXPECT_EQ (processor->hostBpm.load(), 120.0);
    EXPECT_EQ (renderWith (90.0), 90.0);
    EXPECT_EQ (renderWith (0.5), 90.0);
    // The limit itself is excluded: 1.0 is refused and keeps 90, while 1.5 is taken.
    EXPECT_EQ (renderWith (1.0), 90.0);
    EXPECT_EQ (renderWith (1.5), 1.5);
    EXPECT_EQ (renderWith (std::numeric_limits<double>::quiet_NaN()), 1.5);
    EXPECT_EQ (renderWith (std::numeric_limits<double>::infinity()), 1.5);
    EXPECT_EQ (renderWith (std::nullopt), 1.5);
    EXPECT_EQ (renderWith (140.0, true), 1.5) << "the bypassed call reads no tempo";

    // Two further ways to have no tempo, a play head without a position and no play head at all.
    // Both keep the last accepted value and do not go back to 120.
    head.hasPosition = false;
    EXPECT_EQ (renderWith (100.0), 1.5);

    processor->setPlayHead (nullptr);
    EXPECT_EQ (renderWith (100.0), 1.5);
}

TEST_F (ProcessorTest, MetersRiseToTheLargestValueUntilTheEditorTakesThem)
{
    processor->prepareToPlay (rate, 256);
    juce::MidiBuffer midi;

    auto renderConstant = [&] (float value)
    {
        juce::AudioBuffer<float> buffer (2, 256);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 256);

        processor->processBlock (buffer, midi);
    };

    // The block of 256 is longer than the delay, so the constant reaches the output within this
    // one call and both peaks can be checked at once.
    renderConstant (0.5f);
    EXPECT_FLOAT_EQ (processor->inputPeak.load(), 0.5f);
    EXPECT_FLOAT_EQ (processor->outputPeak.load(), 0.5f);

    // With an empty chain every slot shows what enters the board.
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_FLOAT_EQ (processor->slotPeak[(size_t) s].load(), 0.5f);
        EXPECT_EQ (processor->slotReduction[(size_t) s].load(), 0.0f);
    }

    renderConstant (0.25f);
    // The exchange reads the peak and sets it to zero in one step, as a reader that takes the
    // meter would. Only after that can the quieter 0.25 show below.
    EXPECT_FLOAT_EQ (processor->inputPeak.exchange (0.0f), 0.5f) << "a quieter block does not lower the peak";

    renderConstant (0.25f);
    EXPECT_FLOAT_EQ (processor->inputPeak.load(), 0.25f);
    EXPECT_EQ (processor->limiterReduction.load(), 0.0f);
    EXPECT_TRUE (processor->gateOpen.load());
}

TEST_F (ProcessorTest, NonFiniteParameterValuesNeverReachTheBoard)
{
    processor->prepareToPlay (rate, 256);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Mixes slot controls, global controls, a switch and a choice. The NaN is stored directly in
    // the raw values because it has to be there when the processor reads its block parameters.
    for (int index : { slotParam (0, slotType), slotParam (0, slotOn), slotParam (1, slotLevel), input, output, mix,
                       oversampling, bypass, gate })
        processor->rawValues[(size_t) index]->store (nan);

    StereoStream stream;
    stream.render (*processor, 4800, 256);

    // Each value falls back to its default: the board stays the plain delay.
    EXPECT_EQ (stream.mismatchesAfter (0, processor->getLatencySamples()), 0);
}

TEST_F (ProcessorTest, AFreshProcessorAcceptsTheState)
{
    set (slotParam (1, slotType), 18.0f);
    set (slotParam (4, slotMix), 0.3f);
    set (oversampling, 1.0f);
    set (lowKeep, 120.0f);

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // Starts at the defaults, so the four changed values can only arrive through the state. All
    // parameters are compared, which also catches one that was changed by mistake.
    ZemblorAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_FLOAT_EQ (fresh.rawValues[(size_t) i]->load(), processor->rawValues[(size_t) i]->load()) << paramSpecs[i].id;

    // Something that is no state of this processor changes nothing.
    const char garbage[] = "not a state";
    fresh.setStateInformation (garbage, (int) sizeof (garbage));
    // Oversampling was restored to 1 while its default is 2, so a rejected state that reset the
    // parameters would be noticed too.
    EXPECT_FLOAT_EQ (fresh.rawValues[oversampling]->load(), 1.0f);
}

namespace
{
// Holds a render call in flight inside the host's play head while the processor is
// destroyed: first it waits for the destructor to begin, then it starts a second render
// (which must only clear its buffer), then it stays in flight longer than the
// destructor's first 500 ms before the render goes on to use the board.
struct StallingPlayHead : juce::AudioPlayHead
{
    ZemblorAudioProcessor* processor = nullptr;
    // Mutable because getPosition is const, and atomic because the rendering thread writes them
    // while the test thread waits on the first.
    mutable std::atomic<bool> entered { false }, sawShutdown { false }, nestedCallCleared { false };

    juce::Optional<PositionInfo> getPosition() const override
    {
        entered = true;
        const auto start = std::chrono::steady_clock::now();

        // The five-second limit keeps a missing shutdown signal from hanging the test: the loop
        // ends, sawShutdown stays false and the expectation fails.
        while (! processor->isShuttingDown() && std::chrono::steady_clock::now() - start < std::chrono::seconds (5))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        sawShutdown = processor->isShuttingDown();

        juce::AudioBuffer<float> nested (2, 64);
        nested.setSample (0, 10, 1.0f);
        nested.setSample (1, 20, 1.0f);
        juce::MidiBuffer midi;
        // Runs on the same thread with the outer render still open. It has to be turned away
        // before the play head is asked, or it would come straight back into this function.
        processor->processBlock (nested, midi);
        nestedCallCleared = nested.getMagnitude (0, 64) == 0.0f;

        // Longer than the 500 ms mentioned above, so the destructor has to go on waiting past that
        // point before the outer render returns to the board.
        std::this_thread::sleep_for (std::chrono::milliseconds (700));

        PositionInfo info;
        info.setBpm (100.0);
        return info;
    }
};
} // namespace

TEST_F (ProcessorTest, CanBeDestroyedWhileAnotherThreadIsRendering)
{
    if (hasModel (rodent))
        set (slotParam (0, slotType), (float) rodent);

    processor->prepareToPlay (rate, 512);

    StallingPlayHead head;
    head.processor = processor.get();
    processor->setPlayHead (&head);

    std::atomic<bool> renderFinite { false };
    // The thread gets a plain pointer because reset() empties the fixture's unique_ptr while the
    // render is still running.
    auto* rendering = processor.get();

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        const auto signal = noise (512, 0.5f, 3);
        buffer.copyFrom (0, 0, signal.data(), 512);
        buffer.copyFrom (1, 0, signal.data(), 512);
        juce::MidiBuffer midi;
        rendering->processBlock (buffer, midi);

        bool finite = true;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));

        renderFinite = finite;
    });

    // Destruction may begin only once the render is known to be inside the play head; otherwise
    // the thread could call into a processor that is already gone.
    while (! head.entered)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    processor.reset(); // must wait until the render has left
    // Joining must come after the reset. The other way round, the render would wait out its five
    // seconds with no shutdown to see, and nothing would overlap.
    audio.join();

    EXPECT_TRUE (head.sawShutdown);
    EXPECT_TRUE (head.nestedCallCleared);
    EXPECT_TRUE (renderFinite);
}
