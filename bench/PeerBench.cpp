// Hosts the built Zemblor VST3 with one pedal on the board, and beside it the single
// effect a user might load instead (Debian's LV2 plug-ins), both through JUCE's plug-in
// hosting, and prints how fast each renders and the ratio of each pair. Runs alternate
// between the two of a pair, so a busy machine slows both alike; the figure of each is
// the median of its runs.
//
//   zemblor_peer_bench [--seconds S] [--rounds N] [--vst3 PATH] [--pair MODEL LV2_URI]
//
// --pair times the one given pair in place of the list below.
//
// The peers come from the packages guitarix-lv2, lsp-plugins-lv2 and dragonfly-reverb-lv2;
// a pair whose peer is not installed is named and left out.

#include "catalogue/PedalInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 256;

struct Pair
{
    const char* model;   // Zemblor model in slot 1
    const char* peer;    // what the peer is
    const char* uri;     // its LV2 URI
    const char* package; // the Debian package that holds it
};

const Pair standardPairs[] = {
    { "Delay", "guitarix stereo digital delay", "http://guitarix.sourceforge.net/plugins/gx_digital_delay_st_#_digital_delay_st_", "guitarix-lv2" },
    { "Delay", "LSP stereo artistic delay", "http://lsp-plug.in/plugins/lv2/art_delay_stereo", "lsp-plugins-lv2" },
    { "Delay", "LSP stereo slap-back delay", "http://lsp-plug.in/plugins/lv2/slap_delay_stereo", "lsp-plugins-lv2" },
    { "Comp", "LSP stereo compressor", "http://lsp-plug.in/plugins/lv2/compressor_stereo", "lsp-plugins-lv2" },
    { "Chorus", "guitarix stereo chorus", "http://guitarix.sourceforge.net/plugins/gx_chorus_stereo#_chorus_stereo", "guitarix-lv2" },
    { "Phaser", "guitarix phaser", "http://guitarix.sourceforge.net/plugins/gx_phaser#_phaser", "guitarix-lv2" },
    { "Plate", "Dragonfly plate reverb", "urn:dragonfly:plate", "dragonfly-reverb-lv2" },
    { "Stack", "guitarix stereo amp", "http://guitarix.sourceforge.net/plugins/gx_amp_stereo#GUITARIX_ST", "guitarix-lv2" },
    { "Hall", "Dragonfly hall reverb", "https://github.com/michaelwillis/dragonfly-reverb", "dragonfly-reverb-lv2" },
    { "Room", "Dragonfly room reverb", "urn:dragonfly:room", "dragonfly-reverb-lv2" },
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// Stereo where the plug-in takes it, else its own main layout.
void prepare (juce::AudioPluginInstance& plugin)
{
    auto layout = plugin.getBusesLayout();
    if (layout.inputBuses.size() > 0 && layout.outputBuses.size() > 0)
    {
        auto stereo = layout;
        stereo.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        stereo.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        if (plugin.checkBusesLayoutSupported (stereo))
            plugin.setBusesLayout (stereo);
    }
    plugin.setRateAndBufferSizeDetails (sampleRate, hostBlock);
    plugin.prepareToPlay (sampleRate, hostBlock);
}

// Noise in, host blocks of 256; returns seconds of audio per CPU second. The noise is made
// beforehand and the clock read once per run (reading a thread's CPU time costs about a
// microsecond, as much as a fast block), so the figure holds little but the plug-in.
class Renderer
{
public:
    explicit Renderer (double secondsPerRun) : seconds (secondsPerRun)
    {
        std::mt19937 random { 5 };
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        for (auto& sample : noiseTable)
            sample = noise (random);
    }

    double run (juce::AudioPluginInstance& plugin)
    {
        const int channels = std::max ({ plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1 });
        juce::AudioBuffer<float> buffer (channels, hostBlock);
        juce::MidiBuffer midi;
        const auto blocks = (int) (seconds * sampleRate / hostBlock);
        constexpr int tableBlocks = (int) (sizeof (noiseTable) / sizeof (noiseTable[0])) / hostBlock;

        const double start = threadCpuSeconds();
        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, noiseTable + ((b + 7 * c) % tableBlocks) * hostBlock, hostBlock);
            midi.clear();
            plugin.processBlock (buffer, midi);
        }
        const double cpu = threadCpuSeconds() - start;
        return (double) blocks * hostBlock / sampleRate / std::max (cpu, 1.0e-9);
    }

private:
    double seconds;
    float noiseTable[64 * hostBlock];
};

const PedalInfo* modelNamed (const char* name)
{
    for (const auto* info : pedalRegistry())
        if (juce::String (info->name) == name)
            return info;
    return nullptr;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

// A fresh Zemblor at the board's defaults, oversampling Off, the model in slot 1 (none: empty).
std::unique_ptr<juce::AudioPluginInstance> loadZemblor (juce::AudioPluginFormatManager& formats,
                                                        const juce::PluginDescription& description, const PedalInfo* model)
{
    juce::String error;
    auto plugin = formats.createPluginInstance (description, sampleRate, hostBlock, error);
    if (plugin == nullptr)
        return nullptr;

    auto* oversampling = parameterNamed (*plugin, "Oversampling");
    auto* pedal = parameterNamed (*plugin, "Slot 1 Pedal");
    if (oversampling == nullptr || pedal == nullptr)
        return nullptr;
    oversampling->setValueNotifyingHost (0.0f);
    pedal->setValueNotifyingHost (model != nullptr ? (float) model->id / 127.0f : 0.0f);
    prepare (*plugin);
    return plugin;
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 4.0;
    int rounds = 5;
    juce::String bundle { ZEMBLOR_VST3_BUNDLE };
    std::vector<Pair> pairs (std::begin (standardPairs), std::end (standardPairs));
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--pair" && i + 2 < argc)
        {
            pairs = { { argv[i + 1], argv[i + 2], argv[i + 2], "?" } };
            ++i;
        }
        else if (arg == "--seconds")
            seconds = std::max (0.1, std::atof (argv[i + 1]));
        else if (arg == "--rounds")
            rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (arg == "--vst3")
            bundle = argv[i + 1];
        else
        {
            std::fprintf (stderr, "usage: zemblor_peer_bench [--seconds S] [--rounds N] [--vst3 PATH] [--pair MODEL LV2_URI]\n");
            return 2;
        }
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::ScopedNoDenormals noDenormals;
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::LV2PluginFormat());

    juce::OwnedArray<juce::PluginDescription> zemblorTypes;
    formats.getFormat (0)->findAllTypesForFile (zemblorTypes, juce::File (bundle).getFullPathName());
    if (zemblorTypes.size() != 1)
    {
        std::fprintf (stderr, "no Zemblor VST3 at %s (build the Zemblor_VST3 target)\n", bundle.toRawUTF8());
        return 1;
    }

    std::printf ("Zemblor VST3 against single effects, both hosted through JUCE: %.0f Hz, %d-sample blocks, "
                 "noise in, %d alternating runs of %.1f s each; Zemblor at the board defaults with "
                 "oversampling Off and slot 1 holding the model\n\n",
                 sampleRate, hostBlock, rounds, seconds);
    std::printf ("%-8s %-32s %12s %12s %8s\n", "model", "peer", "Zemblor x", "peer x", "ratio");

    std::vector<std::string> missing;
    Renderer renderer (seconds);

    // The board's own cost, with nothing to compare it with.
    if (auto empty = loadZemblor (formats, *zemblorTypes[0], nullptr))
    {
        Renderer (0.25).run (*empty);
        std::vector<double> runs;
        for (int r = 0; r < rounds; ++r)
            runs.push_back (renderer.run (*empty));
        std::printf ("%-8s %-32s %12.1f\n", "(empty)", "every slot empty", median (runs));
        empty->releaseResources();
    }
    for (const auto& pair : pairs)
    {
        const auto* model = modelNamed (pair.model);
        juce::OwnedArray<juce::PluginDescription> peerTypes;
        formats.getFormat (1)->findAllTypesForFile (peerTypes, pair.uri);
        if (peerTypes.isEmpty())
        {
            missing.push_back (std::string (pair.peer) + " (" + pair.package + ")");
            continue;
        }
        if (model == nullptr)
        {
            std::printf ("%-8s no such model in the catalogue\n", pair.model);
            continue;
        }

        juce::String error;
        auto peer = formats.createPluginInstance (*peerTypes[0], sampleRate, hostBlock, error);
        auto zemblor = loadZemblor (formats, *zemblorTypes[0], model);
        if (peer == nullptr || zemblor == nullptr)
        {
            std::printf ("%-8s could not load %s: %s\n", pair.model, peer == nullptr ? pair.peer : "Zemblor",
                         error.toRawUTF8());
            continue;
        }
        prepare (*peer);

        // A short warm-up of each, then alternate.
        Renderer (0.25).run (*zemblor);
        Renderer (0.25).run (*peer);
        std::vector<double> ours, theirs;
        for (int r = 0; r < rounds; ++r)
        {
            ours.push_back (renderer.run (*zemblor));
            theirs.push_back (renderer.run (*peer));
        }
        const double a = median (ours), b = median (theirs);
        std::printf ("%-8s %-32s %12.1f %12.1f %8.2f\n", pair.model, pair.peer, a, b, a / b);
        std::fflush (stdout);

        zemblor->releaseResources();
        peer->releaseResources();
    }

    if (! missing.empty())
    {
        std::printf ("\nNot installed, so left out:\n");
        for (const auto& name : missing)
            std::printf ("  %s\n", name.c_str());
    }
    return 0;
}
