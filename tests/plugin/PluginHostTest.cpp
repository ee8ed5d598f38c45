// Loads the built VST3 bundle through JUCE's VST3 hosting, the way a DAW does, and checks
// what a host sees: the class, its parameters, buses, programs, latency, audio and state.

#include "catalogue/PedalInfo.h"
#include "processor/BoardEngine.h"
#include "processor/ParamRange.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/RecordedStream.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
// The 20-block renders below are 5120 samples long, about 107 ms at this rate.
constexpr int blockSize = 256;

const juce::String bundlePath { ZEMBLOR_VST3_BUNDLE };

// Scans the bundle for plug-in classes. Null means it holds none or more than one, so the callers
// fail instead of picking one.
std::unique_ptr<juce::PluginDescription> findDescription()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (bundlePath).getFullPathName());

    if (types.size() != 1)
        return nullptr;

    // The array deletes its descriptions when this function returns, so the caller gets a copy of
    // its own.
    return std::make_unique<juce::PluginDescription> (*types[0]);
}

// A load error is recorded as a failure without ending the test, and the result can be null, so
// callers check the pointer before they use it.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    const auto description = findDescription();

    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// The latencies the board engine has at this rate, for Off, 2x, 4x and 8x.
std::array<int, 4> engineLatencies()
{
    // The engine is prepared at the plug-in's own rate before it is asked, so its figures can
    // stand as the expected latencies.
    trov::BoardEngine engine;
    engine.prepare (sampleRate, 2);
    return { engine.latencyFor (0), engine.latencyFor (1), engine.latencyFor (2), engine.latencyFor (3) };
}

// The host sees every parameter on a 0 to 1 scale while the table holds real units, so the default
// goes through the parameter's own range.
float normalisedDefault (int index)
{
    return makeParamRange (index).convertTo0to1 (paramSpecs[index].defaultValue);
}

// Expects a value already on the 0 to 1 scale; setReal is the way in for real units. The gesture
// calls bracket the change as a user's move of a control would, and they must stay paired.
void setNormalised (juce::AudioPluginInstance& plugin, int index, float value)
{
    auto* parameter = plugin.getParameters()[index];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

// Takes the value in the parameter's own units, such as -40 for a gate at -40 dB.
void setReal (juce::AudioPluginInstance& plugin, int index, float value)
{
    setNormalised (plugin, index, makeParamRange (index).convertTo0to1 (value));
}

// A steady stream of stereo blocks; keeps the input so the output can be compared with it.
struct Stream : testsupport::RecordedStream
{
    // The fixed seed gives the same noise in every run. The generator belongs to the stream, so a
    // later render call continues the noise instead of repeating it.
    std::mt19937 random { 1234 };

    // Input and output pile up over successive calls. A test that wants only the samples of its
    // next call notes outLeft.size() first and uses that as the start index.
    void render (juce::AudioPluginInstance& plugin, int numBlocks, bool bypassedCall = false)
    {
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float left = noise (random), right = noise (random);
                buffer.setSample (0, i, left);
                buffer.setSample (1, i, right);
                // The input has to be kept before the call below, because the plug-in processes in
                // place and overwrites the buffer.
                inLeft.push_back (left);
                inRight.push_back (right);
            }

            if (bypassedCall)
                plugin.processBlockBypassed (buffer, midi);
            else
                plugin.processBlock (buffer, midi);

            recordOutput (buffer, blockSize);
        }
    }
};

// GoogleTest builds a new fixture for each test, so every test starts with an instance of its own
// and no changes from another test. The instance is loaded but not prepared: tests that render
// audio call prepareStereo first.
class HostedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << "could not load " << bundlePath;
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there is no instance to release.
        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    void prepareStereo()
    {
        // Starts from the current layout and changes only the main input and output. The layout is
        // settled before prepareToPlay, since JUCE expects bus changes while the processor is not
        // prepared; a refused layout ends this helper before that call.
        auto layout = plugin->getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    // Runs the message loop until the host sees the latency.
    bool waitForLatency (int expected)
    {
        return testsupport::pumpMessagesUntil ([&] { return plugin->getLatencySamples() == expected; });
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST (PluginBundle, DescribesOneEffectClassOfTheMaker)
{
    // This test needs only the scan result, so it creates no instance and can tell a wrong
    // description from a plug-in that fails to load.
    const auto description = findDescription();
    ASSERT_NE (description, nullptr) << "no single plug-in class in " << bundlePath;

    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_EQ (description->name, "Zemblor");
    EXPECT_EQ (description->manufacturerName, "Orvo Lumet");
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_EQ (description->category, "Fx|Distortion");
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (HostedPlugin, ShowsTheNinetyParametersOfTheTable)
{
    const auto& parameters = plugin->getParameters();
    // The count has to match before the loop, which uses one index for both the host's list and
    // the table. The helpers above rely on the same order: inserting a row in one place only would
    // make them set the wrong parameter.
    ASSERT_EQ (parameters.size(), trov::paramCount);

    for (int i = 0; i < trov::paramCount; ++i)
    {
        const auto& row = paramSpecs[i];
        SCOPED_TRACE (row.id);
        EXPECT_EQ (parameters[i]->getName (1024), row.name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), normalisedDefault (i), 1e-5f);
        // Nothing has been set yet, so the current value must equal the default as well.
        EXPECT_NEAR (parameters[i]->getValue(), normalisedDefault (i), 1e-5f);
        // Oversampling is the one parameter that a host must not automate.
        EXPECT_EQ (parameters[i]->isAutomatable(), i != trov::ParamIndex::oversampling);

        // A host draws a pedal lane in steps and never glides through the models between two points.
        if (row.kind == ParamKind::integer)
        {
            EXPECT_TRUE (parameters[i]->isDiscrete());
            // 128 positions have 127 steps between them.
            EXPECT_EQ (parameters[i]->getNumSteps() - 1, 127);
        }
    }

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    // Compares pointers: the bypass that the host finds must be the table's own parameter, not an
    // extra one beside it.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[trov::ParamIndex::bypass]);
    EXPECT_EQ (plugin->getBypassParameter()->getName (1024), "Bypass");
}

TEST_F (HostedPlugin, HasOneProgramNoTailAndNoMidi)
{
    // JUCE's VST3 wrapper publishes a program list only for more than one program, so a host
    // sees none or the single "Default" (the processor's own program is checked directly).
    EXPECT_LE (plugin->getNumPrograms(), 1);

    if (plugin->getNumPrograms() == 1)
        EXPECT_EQ (plugin->getProgramName (0), "Default");

    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getName(), "Zemblor");
}

TEST_F (HostedPlugin, AcceptsMonoAndStereoWithTheSameLayoutOnBothSides)
{
    using Set = juce::AudioChannelSet;

    struct Case { Set input, output; bool accepted; };

    // Besides the mixed pairs, two wider layouts are refused although their sides match, so equal
    // sides alone are not enough.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.input.getDescription() + " -> " + c.output.getDescription()).toStdString());
        auto layout = plugin->getBusesLayout();
        layout.inputBuses.getReference (0) = c.input;
        layout.outputBuses.getReference (0) = c.output;
        // This only asks about the layout and does not apply it, so each case starts from the same
        // buses.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST_F (HostedPlugin, ReportsTheLatencyOfTheChosenOversamplingSoonAfterAChange)
{
    const auto latencies = engineLatencies();
    // Ties the engine's figure for choice 2, which is 4x, to the 60 samples that the audio tests
    // below use as a plain number.
    ASSERT_EQ (latencies[2], 60);

    // The plug-in is prepared when the host activates it, after the host has first asked for
    // the latency; the change then reaches the host as a restart request.
    prepareStereo();
    EXPECT_TRUE (waitForLatency (60));

    Stream stream;

    // A new instance stands at choice 2, so the order begins elsewhere and every step is a real
    // change. The last step returns to 60 samples.
    for (int choice : { 3, 0, 1, 2 })
    {
        SCOPED_TRACE (choice);
        // Four choices spread evenly over 0 to 1: choice 1 becomes 0.333 and choice 3 becomes 1.
        setNormalised (*plugin, trov::ParamIndex::oversampling, (float) choice / 3.0f);
        stream.render (*plugin, 1); // the change reaches the plug-in with the next block

        // The processor's timer reports it, without a new prepare.
        EXPECT_TRUE (waitForLatency (latencies[(size_t) choice]));
    }
}

TEST_F (HostedPlugin, TheDefaultBoardIsAnExactDelayOfTheInput)
{
    prepareStereo();

    Stream stream;
    stream.render (*plugin, 20);

    // Compares from the first sample on with a delay of 60 and allows no difference at all, so
    // even a tiny gain error or rounding in the default path fails.
    EXPECT_EQ (stream.mismatchesAfter (0, 60), 0);

    // Nothing leaks out before the delayed input arrives.
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ (stream.outLeft[(size_t) i], 0.0f) << i;
}

TEST_F (HostedPlugin, BypassReturnsToTheDelayedInputAfterThePedalsFadeOut)
{
    // The test needs model 1 with a working factory; a catalogue without it skips the test rather
    // than failing it.
    if (findPedalInfo (1) == nullptr || ! findPedalInfo (1)->create)
        GTEST_SKIP() << "no drive model in the catalogue";

    prepareStereo();
    // Puts model 1 in the first slot with its drive at 1, so that the output is clearly not a
    // plain delay.
    setReal (*plugin, trov::ParamIndex::slotParam (0, trov::ParamIndex::slotType), 1.0f);
    setReal (*plugin, trov::ParamIndex::slotParam (0, trov::ParamIndex::slotDrive), 1.0f);

    Stream stream;
    stream.render (*plugin, 20);
    // Only the last 10 of the 20 blocks count: 5120 - 2560 = 2560, which leaves the first half for
    // the pedal to come in.
    const auto pedalStart = stream.outLeft.size() - (size_t) blockSize * 10;
    EXPECT_GT (stream.mismatchesAfter (pedalStart, 60), 100) << "the pedal should change the sound";

    setReal (*plugin, trov::ParamIndex::bypass, 1.0f);
    // Taken before the render, this is the index of the first sample processed with bypass on.
    const auto bypassStart = stream.outLeft.size();
    stream.render (*plugin, 20);

    // 15 ms of slot fade and 15 ms of chain fade at 48 kHz, after the latency.
    const auto settled = bypassStart + 60 + (size_t) (0.030 * sampleRate) + 64;
    // With the numbers filled in, the check starts at 5120 + 60 + 1440 + 64 = 6684 of 10240
    // samples. From there on the output must again be the exact input, 60 samples late.
    EXPECT_EQ (stream.mismatchesAfter (settled, 60), 0);

    // The host's own bypassed call gives the same result.
    setReal (*plugin, trov::ParamIndex::bypass, 0.0f);
    // Bypass is off again for these 20 blocks, so the pedal is back in the sound before the host's
    // bypassed call has to remove it.
    stream.render (*plugin, 20);
    const auto hostBypassStart = stream.outLeft.size();
    stream.render (*plugin, 20, true);
    EXPECT_EQ (stream.mismatchesAfter (hostBypassStart + 60 + (size_t) (0.030 * sampleRate) + 64, 60), 0);
}

TEST_F (HostedPlugin, AFreshInstanceAcceptsTheState)
{
    // Values are in real units; both setReal and the final check convert them with the same range.
    struct Change { int index; float real; };

    const Change changes[] = {
        { trov::ParamIndex::slotParam (0, trov::ParamIndex::slotType), 18.0f },
        { trov::ParamIndex::slotParam (2, trov::ParamIndex::slotDrive), 0.25f },
        { trov::ParamIndex::slotParam (5, trov::ParamIndex::slotLp), 2000.0f },
        { trov::ParamIndex::slotParam (3, trov::ParamIndex::slotOn), 0.0f },
        { trov::ParamIndex::gate, -40.0f },
        { trov::ParamIndex::oversampling, 1.0f },
        { trov::ParamIndex::limiter, 0.0f },
        { trov::ParamIndex::macro1 + 7, 0.75f },
    };

    for (const auto& change : changes)
        setReal (*plugin, change.index, change.real);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // The first instance stays alive beside the new one, so that their parameters can be compared
    // directly.
    auto fresh = loadPlugin();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (state.getData(), (int) state.getSize());

    // Covers the whole table, so a parameter that was not changed must not have moved either.
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_NEAR (fresh->getParameters()[i]->getValue(), plugin->getParameters()[i]->getValue(), 1e-5f) << paramSpecs[i].id;

    // The loop above would also pass if a change had been lost in both instances. This one
    // compares with the requested values.
    for (const auto& change : changes)
        EXPECT_NEAR (fresh->getParameters()[change.index]->getValue(), makeParamRange (change.index).convertTo0to1 (change.real), 1e-4f)
            << paramSpecs[change.index].id;
}

namespace
{
// A host keeps the plug-in's own state inside its own document: JUCE's VST3 hosting stores
// the component's state, base64 encoded, under "IComponent".
juce::MemoryBlock hostDocumentAround (const juce::MemoryBlock& pluginState)
{
    // The hosting's setStateInformation expects this wrapper, so a state taken straight from a
    // ZemblorAudioProcessor has to pass through here first.
    juce::XmlElement document ("VST3PluginState");
    document.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

// Undoes hostDocumentAround. A document that does not parse, or has no such element, gives an
// empty block, which the caller's size check catches.
juce::MemoryBlock pluginStateIn (const juce::MemoryBlock& hostDocument)
{
    juce::MemoryBlock pluginState;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostDocument.getData(), (int) hostDocument.getSize()))
        if (const auto* component = xml->getChildByName ("IComponent"))
            pluginState.fromBase64Encoding (component->getAllSubText());

    return pluginState;
}

constexpr int delayModel = 58; // its Drive is a time from 30 ms to 1 s

// A board with something in every part of the state: values, ranges, ends, absolute
// mode, names and the editor scale.
void configureBoard (ZemblorAudioProcessor& board)
{
    using namespace trov::ParamIndex;
    // The order matters: loading the model also sets its defaults, so it comes before the slot's
    // own values.
    board.setSlotTypeWithDefaults (0, delayModel);
    board.setParameterValue (slotParam (0, slotDrive), 0.3f);
    board.setParameterValue (slotParam (3, slotLp), 2500.0f);
    board.setParameterValue (gate, -52.0f);
    board.setParameterValue (oversampling, 3.0f);
    board.setParameterValue (macro1 + 4, 0.4f);
    board.setDepth (5, slotParam (3, slotLp), -0.3f);
    board.setDepth (0, input, 0.2f);
    // The first snapshot is taken before slotChar changes and the second after it, so the two
    // morph ends differ and a restore that mixes them up is noticed.
    board.storeMorphSnapshot (0);
    board.setParameterValue (slotParam (0, slotChar), 0.8f);
    board.storeMorphSnapshot (1);
    board.setAbsoluteMorph (true);
    board.setMorph (0.25f);
    board.setMacroName (4, "Sweep");
    board.slotPresetNames[0] = "Short slap";
    board.presetName = "Through the host";
    board.uiScale = 1.4f;
}
} // namespace

TEST_F (HostedPlugin, ShowsAndReadsTheValueTextOfItsParameters)
{
    using namespace trov::ParamIndex;
    const auto& parameters = plugin->getParameters();

    // Lets the expectations below be written in real units, although the host asks for text by
    // normalised value.
    auto textAt = [&] (int index, float real)
    { return parameters[index]->getText (makeParamRange (index).convertTo0to1 (real), 1024); };

    EXPECT_EQ (textAt (input, 0.0f), "0.0 dB");
    EXPECT_EQ (textAt (input, 6.0f), "+6.0 dB");
    EXPECT_EQ (textAt (slotParam (0, slotHp), 20.0f), "Off");
    EXPECT_EQ (textAt (slotParam (0, slotHp), 1250.0f), "1.25 kHz");
    EXPECT_EQ (textAt (gate, -40.0f), "-40.0 dB");
    EXPECT_EQ (textAt (slotParam (0, slotType), (float) delayModel), "Delay");
    EXPECT_EQ (textAt (slotParam (0, slotDrive), 0.5f), "50 %");

    // The way back from text to value: typed text may leave out decimals, and "2k" stands for
    // 2000.
    EXPECT_NEAR (parameters[input]->getValueForText ("-12 dB"), 0.25f, 1e-6f);
    EXPECT_NEAR (parameters[slotParam (0, slotHp)]->getValueForText ("2k"), makeParamRange (slotHp).convertTo0to1 (2000.0f), 1e-6f);

    // Text that names no value leaves the value as it is: not 0 dB.
    EXPECT_NEAR (parameters[gate]->getValueForText ("loud"), 0.0f, 1e-6f);

    // Once a model is loaded, its controls show its own formats.
    ZemblorAudioProcessor board;
    // This board serves only to produce a state with the delay model in the first slot; the hosted
    // plug-in receives the model by loading that state.
    board.setParameterValue (slotParam (0, slotType), (float) delayModel);
    juce::MemoryBlock state;
    board.getStateInformation (state);
    const auto document = hostDocumentAround (state);
    plugin->setStateInformation (document.getData(), (int) document.getSize());

    // The position of 250 ms on a logarithmic scale from 30 ms to 1 s: ln(8.33) / ln(33.3) = 2.120
    // / 3.507, about 0.605.
    const float quarterSecond = std::log (0.25f / 0.03f) / std::log (1.0f / 0.03f);
    testsupport::pumpMessagesUntil ([&] { return parameters[slotParam (0, slotDrive)]->getText (quarterSecond, 1024) == "250 ms"; });
    // The result of the wait is not used. If the text never arrives, this comparison fails and
    // shows the text that stood there instead.
    EXPECT_EQ (parameters[slotParam (0, slotDrive)]->getText (quarterSecond, 1024), "250 ms");
    EXPECT_NEAR (parameters[slotParam (0, slotDrive)]->getValueForText ("250 ms"), quarterSecond, 1e-4f);
}

TEST_F (HostedPlugin, TheWholeBoardSurvivesTheHostsSaveAndRestore)
{
    ZemblorAudioProcessor original;
    configureBoard (original);
    juce::MemoryBlock state;
    original.getStateInformation (state);

    // The host restores the project into the plug-in, then saves it again.
    const auto restored = hostDocumentAround (state);
    plugin->setStateInformation (restored.getData(), (int) restored.getSize());
    // Messages are pumped until every parameter has arrived; saving earlier could catch the
    // plug-in halfway. The loop after it names each parameter that is still off.
    testsupport::pumpMessagesUntil ([&]
    {
        for (int i = 0; i < trov::paramCount; ++i)
            if (std::abs (plugin->getParameters()[i]->getValue() - original.paramObjects[(size_t) i]->getValue()) > 1e-6f)
                return false;
        return true;
    });

    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_NEAR (plugin->getParameters()[i]->getValue(), original.paramObjects[(size_t) i]->getValue(), 1e-6f) << paramSpecs[i].id;

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto pluginState = pluginStateIn (saved);
    ASSERT_GT (pluginState.getSize(), 9u);

    // What the host kept reaches a board with a history of its own.
    ZemblorAudioProcessor receiver;
    // This depth and this macro name are not among those configureBoard sets, so anything left
    // over from the receiver shows up in the comparisons below.
    receiver.setDepth (1, trov::ParamIndex::output, 0.5f);
    receiver.setMacroName (0, "Mine");
    // Without this precondition, the empty undo history expected at the end would prove nothing.
    ASSERT_TRUE (receiver.history->undoManager.canUndo());
    receiver.setStateInformation (pluginState.getData(), (int) pluginState.getSize());

    // The comparison is exact here, with no tolerance: a value must come through the host's save
    // unchanged to the last bit.
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_EQ (receiver.rawValues[(size_t) i]->load(), original.rawValues[(size_t) i]->load()) << paramSpecs[i].id;

    const auto a = original.readModulationTables(), b = receiver.readModulationTables();
    EXPECT_EQ (a.depths, b.depths);
    EXPECT_EQ (a.ends, b.ends);
    EXPECT_EQ (a.endCaptured, b.endCaptured);
    EXPECT_TRUE (b.absoluteMorph);
    EXPECT_EQ (receiver.macroNames, original.macroNames);
    EXPECT_EQ (receiver.slotPresetNames, original.slotPresetNames);
    EXPECT_EQ (receiver.presetName, "Through the host");
    EXPECT_EQ (receiver.uiScale, 1.4f);
    // Loading a state clears the history, so undo cannot step back into the board that was there
    // before.
    EXPECT_FALSE (receiver.history->undoManager.canUndo());
    EXPECT_FALSE (receiver.history->undoManager.canRedo());
}
