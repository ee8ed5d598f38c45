#include "ZemblorAudioProcessor.h"

#include "ParamRange.h"
#include "ParameterLayout.h"
#include "ScopedRenderCount.h"
#include "SlotParamsFrom.h"
#include "../presets/Preferences.h"
#include "../presets/StateHandOver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The constructor gives both scratch buffers this length and renderBoard asks for no more at a
// time, so rendering does not have to resize them, whatever the host's block size.
constexpr int chunkSize = 32;

// Nearest integer, ties to even; a non-finite value gives 0 so that it never reaches an index.
int roundedIndex (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    // The largest int would round up to 2^31 as a float, and converting that back to int is
    // undefined, so the limit is the float just below.
    const float limit = 2147483520.0f; // the largest float below 2^31
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint (std::clamp (value, -limit, limit));
}

void raise (std::atomic<float>& meter, float value) noexcept
{
    // Only lifts the meter, so a short peak is not overwritten by the quieter blocks after it. A
    // NaN compares false and leaves the meter alone.
    if (value > meter.load (std::memory_order_relaxed))
        meter.store (value, std::memory_order_relaxed);
}
} // namespace

ZemblorAudioProcessor::ZemblorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, parameterTreeType, createParameterLayout (*this))
{
    {
        auto preferences = openPreferences();
        trov::tooltipsEnabled.exchange (preferences->getBoolValue ("tooltips", true));
    }

    for (int i = 0; i < trov::paramCount; ++i)
    {
        const juce::String id (paramSpecs[i].id);
        paramObjects[(size_t) i] = parameters.getParameter (id);
        rawValues[(size_t) i] = parameters.getRawParameterValue (id);
        paramRanges[(size_t) i] = makeParamRange (i);
        jassert (paramObjects[(size_t) i] != nullptr && rawValues[(size_t) i] != nullptr);
    }

    parametersReady = true;

    createHistory();
    resetMorphEnds();
    createStateHandOver();

    startTimer (50);
}

ZemblorAudioProcessor::~ZemblorAudioProcessor()
{
    // The flag must go up before renderCount is read. In the opposite order a render could start
    // between the two steps and be noticed by neither side.
    shuttingDown.exchange (true);
    stopTimer();

    // Render calls in flight still use the engine and the parameter values. A render never
    // blocks and does a bounded amount of work, so it always leaves; rather than free its
    // state under it after a fixed time, wait until the last one has left. Calls that
    // start from now on only clear their buffers.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bool reported = false;

    while (renderCount.load() > 0)
    {
        // After half a second this only writes one debug message; the wait itself has no time
        // limit.
        if (! reported && juce::Time::getMillisecondCounterHiRes() - start > 500.0)
        {
            DBG ("Zemblor: a render call is still running after 500 ms; waiting for it to leave");
            reported = true;
        }

        juce::Thread::sleep (1);
    }

    // Released by hand while the other members still exist, instead of in the order of member
    // destruction.
    history.reset();
}

juce::AudioProcessorParameter* ZemblorAudioProcessor::getBypassParameter() const
{
    return paramObjects[trov::ParamIndex::bypass];
}

bool ZemblorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Input and output must match, so mono to mono and stereo to stereo pass, while mono to stereo
    // is refused.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void ZemblorAudioProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = sampleRate;
    engine.prepare (sampleRate, oversamplingIndex());

    // Must follow engine.prepare and precede updateLatency, which reads this table. Storing the
    // latency of each index lets the timer answer an oversampling change without asking the
    // engine.
    for (int i = 0; i < (int) preparedLatency.size(); ++i)
        preparedLatency[(size_t) i] = engine.latencyFor (i);

    updateLatency();
}

void ZemblorAudioProcessor::releaseResources()
{
    // The sample rate and the latency table stay as they are, so the timer goes on reporting the
    // last prepared latency.
    engine.reset();
}

void ZemblorAudioProcessor::timerCallback()
{
    followAbsoluteMorphUnlessLoading();
    publishBoardLabels();

    // Before the first prepareToPlay the latency table holds only zeros, which are not worth
    // reporting.
    if (currentSampleRate.load() > 0.0)
        updateLatency();
}

int ZemblorAudioProcessor::oversamplingIndex() const noexcept
{
    // The clamp keeps the result a valid index into the four entries of preparedLatency: a raw
    // value of 7 gives 3.
    return std::clamp (roundedIndex (finiteRawValue (trov::ParamIndex::oversampling)), 0, 3);
}

void ZemblorAudioProcessor::updateLatency()
{
    const int latency = preparedLatency[(size_t) oversamplingIndex()].load();

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

//==============================================================================
void ZemblorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // Taken before the engine or a parameter is touched and held until the return, so the
    // destructor's wait covers the whole render.
    const trov::ScopedRenderCount renderGuard (renderCount, shuttingDown);

    if (renderGuard.wasShuttingDown())
    {
        buffer.clear();
        return;
    }

    // When the host gives no play head, position or tempo, or a tempo of 1 or less, the last good
    // tempo stays in use.
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                if (std::isfinite (*bpm) && *bpm > 1.0)
                    hostBpm.store (*bpm);

    renderBoard (buffer, finiteRawValue (trov::ParamIndex::bypass) > 0.5f);
}

void ZemblorAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const trov::ScopedRenderCount renderGuard (renderCount, shuttingDown);

    if (renderGuard.wasShuttingDown())
    {
        buffer.clear();
        return;
    }

    // Runs the board with bypass forced on rather than passing the buffer through, so the slots
    // can fade out and the latency stays as reported.
    renderBoard (buffer, true);
}

float ZemblorAudioProcessor::finiteRawValue (int index) const noexcept
{
    // The index is not checked, so callers must pass a valid one.
    const float raw = rawValues[(size_t) index]->load (std::memory_order_relaxed);

    // A host may hand over any number; a non-finite one must not reach the engine.
    return std::isfinite (raw) ? raw : paramSpecs[index].defaultValue;
}

void ZemblorAudioProcessor::fillBlockParams (BlockParams& params, bool bypassed) const noexcept
{
    using namespace trov::ParamIndex;

    params.oversampling = oversamplingIndex();
    params.bpm = hostBpm.load (std::memory_order_relaxed);

    // Every raw value once, in one pass; without a modulated target they are the values.
    float raw[trov::paramCount];

    for (int i = 0; i < trov::paramCount; ++i)
        raw[i] = finiteRawValue (i);

    const float* const sources = raw + morph;
    const bool modulated = anyTargetModulated.load (std::memory_order_relaxed);
    auto valueOf = [&] (int index) { return modulated ? modulatedValue (index, raw[index], sources) : raw[index]; };

    for (int s = 0; s < trov::slotCount; ++s)
    {
        auto value = [&] (int control) { return valueOf (slotParam (s, control)); };
        params.slots[s] = trov::slotParamsFrom (value);
        params.slots[s].type = roundedIndex (value (slotType));
    }

    params.inputDb = valueOf (input);
    params.outputDb = valueOf (output);
    params.mix = valueOf (mix);
    params.lowKeepHz = valueOf (lowKeep);
    params.gateDb = valueOf (gate);
    params.limiter = raw[limiter] > 0.5f;
    params.dcBlock = raw[dcBlock] > 0.5f;

    if (bypassed)
    {
        // Every slot off, limiter and DC blocker off, unity gains, fully wet, gate off.
        // Oversampling and tempo stay, so the latency does not change. The slots keep their
        // other settings and the board its Low Keep while they fade out: dropping them at
        // once would jump a dry slot to full wet and cut the kept low band mid-stream.
        // Once the chain is off, neither is heard.
        for (auto& slot : params.slots)
            slot.on = false;

        const BlockParams defaults;
        params.inputDb = defaults.inputDb;
        params.outputDb = defaults.outputDb;
        params.mix = defaults.mix;
        params.gateDb = defaults.gateDb;
        params.limiter = false;
        params.dcBlock = false;
    }
}

void ZemblorAudioProcessor::renderBoard (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const int channels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();

    if (channels == 0 || currentSampleRate.load (std::memory_order_relaxed) <= 0.0)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();

        return;
    }

    BlockParams params;
    fillBlockParams (params, bypassed);

    float* left = buffer.getWritePointer (0);
    float* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;

    float blockInputPeak = 0.0f, blockOutputPeak = 0.0f, blockLimiter = 0.0f;
    float blockSlotPeak[trov::slotCount] {}, blockSlotReduction[trov::slotCount] {};

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int count = std::min (chunkSize, numSamples - start);

        // In place; a mono buffer is passed as both channels and keeps the left result.
        engine.process (left + start, (right != nullptr ? right : left) + start, count, params);

        blockInputPeak = std::max (blockInputPeak, engine.inputPeak);
        blockOutputPeak = std::max (blockOutputPeak, engine.outputPeak);
        blockLimiter = std::max (blockLimiter, engine.limiterReductionDb);

        for (int s = 0; s < trov::slotCount; ++s)
        {
            blockSlotPeak[s] = std::max (blockSlotPeak[s], engine.slotPeak (s));
            blockSlotReduction[s] = std::max (blockSlotReduction[s], engine.slotReduction (s));
        }
    }

    // The effect has at most two channels.
    if (! buffer.hasBeenCleared())
        for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);

    raise (inputPeak, blockInputPeak);
    raise (outputPeak, blockOutputPeak);

    for (int s = 0; s < trov::slotCount; ++s)
    {
        raise (slotPeak[(size_t) s], blockSlotPeak[s]);
        raise (slotReduction[(size_t) s], blockSlotReduction[s]);
    }

    limiterReduction.store (blockLimiter, std::memory_order_relaxed);
    gateOpen.store (engine.gateOpen, std::memory_order_relaxed);
}

//==============================================================================
void ZemblorAudioProcessor::setParameterValue (int index, float value)
{
    if (index < 0 || index >= trov::paramCount || ! std::isfinite (value))
        return;

    auto* parameter = paramObjects[(size_t) index];

    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    // The host expects 0 to 1, so the value is first snapped to a legal one and then converted: in
    // a linear range of 0 to 10 with steps of 1, 7.3 becomes 7 and is sent as 0.7.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    parameter->endChangeGesture();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE calls this to create the processor, and the caller takes ownership of it.
    return new ZemblorAudioProcessor();
}
