// Renders stereo audio through BoardEngine at 48 kHz in 256-sample host blocks, each
// processed as chunks of 32 like the processor does, and prints for every oversampling
// choice: the empty board, six slots of each catalogue model, and the worst host block
// when all six slots switch models at once (and when the oversampling changes). Then the
// same through ZemblorAudioProcessor::processBlock, so the per-block parameter and
// modulation work counts: the empty board and one slot of each model, board defaults.
//
//   zemblor_bench [--short] [--seconds S] [--model NAME_OR_ID] [--oversampling 0..3] [--no-switch]
//                 [--engine-only | --processor-only]

#include "processor/BoardEngine.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Rate handed to prepare(), and also the basis for turning seconds into block counts and blocks
// back into seconds of audio.
constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 256;
// Has to divide hostBlock exactly, since renderBlock() steps through the buffer in whole chunks:
// 256 / 32 gives 8 process() calls per host block.
constexpr int chunk = 32;
// Time a host would allow for one block: 1000 * 256 / 48000 = 5.33 ms. Every "of deadline"
// percentage is relative to this.
constexpr double deadlineMs = 1000.0 * hostBlock / sampleRate;
// Indexed by the oversampling choice 0..3, the same number that --oversampling, prepare() and
// BlockParams::oversampling take.
const char* const oversamplingNames[] = { "Off", "2x", "4x", "8x" };

struct Options
{
    double seconds = 2.0;
    double warmUpSeconds = 0.25;
    double minimumCpuSeconds = 0.25; // per measured case
    std::string model;    // empty: every model
    int oversampling = -1; // -1: every choice
    bool switching = true;
    bool engine = true;
    bool processor = true;
};

// Counts only the CPU time of the calling thread, so time spent waiting while other programs run
// does not lower the x-realtime figure. Work done on another thread would not be counted either.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Whether a case that has rendered its audio should go on: asked of the clock once per 64
// blocks only, as reading the thread's CPU time costs about as much as a fast block.
bool moreWanted (size_t renderedBlocks, double cpuStart, double minimumCpu)
{
    return minimumCpu > 0.0 && (renderedBlocks % 64 != 0 || threadCpuSeconds() - cpuStart < minimumCpu);
}

// A guitar-like test signal: a few partials with a slow envelope, plus a little noise.
struct Source
{
    std::vector<float> left, right;

    explicit Source (size_t n)
        : left (n), right (n)
    {
        // The fixed seed gives every run of the same build the same noise, so figures from two
        // runs compare like with like.
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> noise (-0.02f, 0.02f);
        for (size_t i = 0; i < n; ++i)
        {
            const double t = (double) i / sampleRate;
            // Swings between 0.2 and 1.0 at 0.7 Hz, so level-dependent pedals see a changing
            // input. With partials adding up to at most 0.35 and noise of 0.02, the signal stays
            // below about 0.37.
            const double envelope = 0.6 + 0.4 * std::sin (2.0 * 3.14159265358979 * 0.7 * t);
            const double v = 0.20 * std::sin (2.0 * 3.14159265358979 * 110.0 * t)
                           + 0.10 * std::sin (2.0 * 3.14159265358979 * 220.7 * t)
                           + 0.05 * std::sin (2.0 * 3.14159265358979 * 661.0 * t);
            // Left and right draw separate noise values and the right partials are 0.9 times as
            // loud, so the two sides are never simply copies of one signal.
            left[i] = (float) (envelope * v) + noise (generator);
            right[i] = (float) (envelope * v * 0.9) + noise (generator);
        }
    }
};

struct Figures
{
    double realtime = 0.0;    // seconds of audio per CPU second
    double worstBlockMs = 0.0;
};

class Runner
{
public:
    // Four seconds are 192000 samples, exactly 750 host blocks, which renderBlock() loops over.
    // The options are held by reference and must outlive the runner.
    explicit Runner (const Options& o) : options (o), source ((size_t) (sampleRate * 4.0)) {}

    // Renders `seconds` of audio, and more while less than `minimumCpu` seconds of CPU have
    // gone (a fast case needs that many to give a steady figure); returns the speed and
    // the worst host-block wall time.
    Figures render (trov::BoardEngine& engine, const BlockParams& params, double seconds, double minimumCpu = 0.0)
    {
        const auto blocks = (size_t) std::max (1.0, std::ceil (seconds * sampleRate / hostBlock));
        double worst = 0.0;
        size_t rendered = 0;
        const double cpuStart = threadCpuSeconds();
        while (rendered < blocks || moreWanted (rendered, cpuStart, minimumCpu))
        {
            worst = std::max (worst, renderBlock (engine, params));
            ++rendered;
        }
        const double cpu = threadCpuSeconds() - cpuStart;
        return { (double) rendered * hostBlock / sampleRate / std::max (cpu, 1.0e-9), worst };
    }

    // One host block in chunks of 32; returns its wall time in ms.
    double renderBlock (trov::BoardEngine& engine, const BlockParams& params)
    {
        // Starts the signal again when no full block is left. The position carries on between
        // render() calls, so successive cases begin at different places in the signal.
        if (position + hostBlock > source.left.size())
            position = 0;
        // The engine gets a copy, so whatever it writes to its buffers leaves the source intact
        // for the next pass. Copying happens before the clock starts and is not part of the block
        // time.
        std::copy_n (source.left.data() + position, hostBlock, left);
        std::copy_n (source.right.data() + position, hostBlock, right);
        position += hostBlock;

        const auto start = std::chrono::steady_clock::now();
        for (int offset = 0; offset < hostBlock; offset += chunk)
            engine.process (left + offset, right + offset, chunk, params);
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli> (end - start).count();
    }

    const Options& options;

private:
    Source source;
    size_t position = 0;
    float left[hostBlock] {};
    float right[hostBlock] {};
};

// Host blocks of 256 through the processor, the way a host calls it.
class ProcessorRunner
{
public:
    explicit ProcessorRunner (const Options& o) : options (o), source ((size_t) (sampleRate * 4.0)) {}

    double render (ZemblorAudioProcessor& processor, double seconds, double minimumCpu = 0.0)
    {
        const auto blocks = (size_t) std::max (1.0, std::ceil (seconds * sampleRate / hostBlock));
        juce::MidiBuffer midi;
        size_t rendered = 0;
        const double cpuStart = threadCpuSeconds();
        for (; rendered < blocks || moreWanted (rendered, cpuStart, minimumCpu); ++rendered)
        {
            if (position + hostBlock > source.left.size())
                position = 0;
            buffer.copyFrom (0, 0, source.left.data() + position, hostBlock);
            buffer.copyFrom (1, 0, source.right.data() + position, hostBlock);
            position += hostBlock;
            processor.processBlock (buffer, midi);
        }
        const double cpu = threadCpuSeconds() - cpuStart;
        return (double) rendered * hostBlock / sampleRate / std::max (cpu, 1.0e-9);
    }

    const Options& options;

private:
    Source source;
    size_t position = 0;
    juce::AudioBuffer<float> buffer { 2, hostBlock };
};

// The board's defaults with the given oversampling and slot 1 holding the model (0: empty).
void runProcessorCase (ZemblorAudioProcessor& processor, ProcessorRunner& runner, int oversampling, const PedalInfo* model)
{
    namespace index = trov::ParamIndex;
    processor.setParameterValue (index::oversampling, (float) oversampling);
    processor.setParameterValue (index::slotParam (0, index::slotType), model != nullptr ? (float) model->id : 0.0f);
    processor.prepareToPlay (sampleRate, hostBlock);
    runner.render (processor, runner.options.warmUpSeconds);
    const double realtime = runner.render (processor, runner.options.seconds, runner.options.minimumCpuSeconds);
    std::printf ("  %-28s %12.1f\n", model != nullptr ? (std::string ("1 x ") + model->name).c_str() : "empty board", realtime);
}

// Gives every slot the same model and knob settings, leaving the other parameters at their
// defaults. Type 0 is an empty slot, which gives the empty board.
BlockParams boardOf (int oversampling, int type)
{
    BlockParams params;
    params.oversampling = oversampling;
    for (auto& slot : params.slots)
    {
        slot.type = type;
        slot.drive = 0.6f;
        slot.character = 0.5f;
    }
    return params;
}

void printRow (const std::string& name, const Figures& f)
{
    std::printf ("  %-28s %12.1f %14.3f %11.1f %%\n", name.c_str(), f.realtime, f.worstBlockMs,
                 100.0 * f.worstBlockMs / deadlineMs);
}

// An empty wish matches every model. Text that is a number to its last character is compared with
// the id only; anything else is compared with the name, ignoring case. So "17" picks the model
// with id 17, while "warm" picks the one named Warm.
bool matches (const PedalInfo& info, const std::string& wanted)
{
    if (wanted.empty())
        return true;
    char* end = nullptr;
    const long id = std::strtol (wanted.c_str(), &end, 10);
    // Both conditions are needed: the first rejects text without leading digits, the second text
    // with something after them, such as "8x", which then counts as a name.
    if (end != wanted.c_str() && *end == '\0')
        return info.id == id;
    return strcasecmp (info.name, wanted.c_str()) == 0;
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&] () -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--short")
        {
            options.seconds = 0.5;
            options.warmUpSeconds = 0.1;
            options.minimumCpuSeconds = 0.05;
        }
        else if (arg == "--seconds")
        {
            const char* v = value();
            if (v == nullptr || std::atof (v) <= 0.0)
                return false;
            options.seconds = std::atof (v);
        }
        else if (arg == "--model")
        {
            const char* v = value();
            if (v == nullptr)
                return false;
            options.model = v;
        }
        else if (arg == "--oversampling")
        {
            const char* v = value();
            if (v == nullptr || std::atoi (v) < 0 || std::atoi (v) > 3)
                return false;
            options.oversampling = std::atoi (v);
        }
        else if (arg == "--no-switch")
        {
            options.switching = false;
        }
        else if (arg == "--engine-only")
        {
            options.processor = false;
        }
        else if (arg == "--processor-only")
        {
            options.engine = false;
        }
        else
        {
            return false;
        }
    }
    return true;
}

// Takes its list by value because it sorts it. An even count gives the mean of the middle two: 1,
// 3, 5 and 9 give 4.
double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: zemblor_bench [--short] [--seconds S] [--model NAME_OR_ID] "
                              "[--oversampling 0..3] [--no-switch]\n");
        return 2;
    }

    // As the processor does for each block.
    juce::ScopedNoDenormals noDenormals;

    std::vector<const PedalInfo*> models;
    for (const auto* info : pedalRegistry())
        if (matches (*info, options.model))
            models.push_back (info);
    if (! options.model.empty() && models.empty())
    {
        std::fprintf (stderr, "no model named or numbered \"%s\" in the catalogue\n", options.model.c_str());
        return 2;
    }

    std::printf ("Zemblor engine benchmark: %.0f Hz stereo, %d-sample host blocks in chunks of %d, "
                 "%.2f s of audio per case, %zu model(s)\n",
                 sampleRate, hostBlock, chunk, options.seconds, models.size());
    std::printf ("x-realtime = seconds of audio per CPU second on one core; deadline of one host block %.2f ms\n",
                 deadlineMs);

    Runner runner (options);
    auto engine = std::make_unique<trov::BoardEngine>();

    for (int index = 0; index < 4; ++index)
    {
        if ((options.oversampling >= 0 && index != options.oversampling) || ! options.engine)
            continue;

        engine->prepare (sampleRate, index);
        std::printf ("\nOversampling %s (latency %d samples)\n", oversamplingNames[index], engine->latencyFor (index));
        std::printf ("  %-28s %12s %14s %13s\n", "case", "x-realtime", "worst block ms", "of deadline");

        const auto empty = boardOf (index, 0);
        engine->reset();
        runner.render (*engine, empty, options.warmUpSeconds);
        printRow ("empty board", runner.render (*engine, empty, options.seconds, options.minimumCpuSeconds));

        std::vector<double> speeds;
        const PedalInfo* slowest = nullptr;
        double slowestSpeed = 0.0;
        for (const auto* model : models)
        {
            const auto params = boardOf (index, model->id);
            engine->reset();
            runner.render (*engine, params, options.warmUpSeconds);
            const auto figures = runner.render (*engine, params, options.seconds, options.minimumCpuSeconds);
            printRow (std::string ("6 x ") + model->name, figures);
            speeds.push_back (figures.realtime);
            if (slowest == nullptr || figures.realtime < slowestSpeed)
            {
                slowest = model;
                slowestSpeed = figures.realtime;
            }
        }
        if (speeds.size() > 1)
            std::printf ("  six slots: median %.1f x realtime, slowest %s at %.1f x\n", median (speeds), slowest->name,
                         slowestSpeed);

        if (! options.switching || models.empty())
            continue;

        // All six slots switch from one model to the next at once: the old pedals fade
        // out, the new ones are reset (line pedals clear their memory) and fade in.
        double worst = 0.0;
        std::string worstPair;
        for (size_t m = 0; m < models.size(); ++m)
        {
            // With a single model the switch is from empty slots to it.
            const auto* from = models.size() > 1 ? models[m] : nullptr;
            const auto* to = models[(m + 1) % models.size()];
            engine->reset();
            runner.render (*engine, boardOf (index, from != nullptr ? from->id : 0), 0.05);
            const auto figures = runner.render (*engine, boardOf (index, to->id), 0.1);
            if (figures.worstBlockMs > worst)
            {
                worst = figures.worstBlockMs;
                worstPair = std::string (from != nullptr ? from->name : "Empty") + " -> " + to->name;
            }
        }
        std::printf ("  all six slots switch models: worst block %.3f ms (%.1f %% of deadline), %s\n", worst,
                     100.0 * worst / deadlineMs, worstPair.c_str());

        // An oversampling change re-prepares every pedal of every slot on the audio thread.
        const int other = index == 2 ? 3 : 2;
        auto params = boardOf (index, models.front()->id);
        engine->reset();
        runner.render (*engine, params, 0.05);
        params.oversampling = other;
        const auto change = runner.render (*engine, params, 0.1);
        engine->prepare (sampleRate, index);
        std::printf ("  oversampling change to %s (6 x %s): worst block %.3f ms (%.1f %% of deadline)\n",
                     oversamplingNames[other], models.front()->name, change.worstBlockMs,
                     100.0 * change.worstBlockMs / deadlineMs);
    }

    if (! options.processor)
        return 0;

    // The processor needs JUCE's message manager for its parameters and timer.
    const juce::ScopedJuceInitialiser_GUI juce;
    ProcessorRunner processorRunner (options);
    auto processor = std::make_unique<ZemblorAudioProcessor>();
    for (int index = 0; index < 4; ++index)
    {
        if (options.oversampling >= 0 && index != options.oversampling)
            continue;
        std::printf ("\nProcessor, board defaults, oversampling %s\n", oversamplingNames[index]);
        std::printf ("  %-28s %12s\n", "case", "x-realtime");
        runProcessorCase (*processor, processorRunner, index, nullptr);
        for (const auto* model : models)
            runProcessorCase (*processor, processorRunner, index, model);
    }
    processor->releaseResources();
    return 0;
}
