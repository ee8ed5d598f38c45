// Renders every catalogue model in slot 1 of the board engine, at oversampling Off and 4x,
// on two boards (the defaults, and a busy board whose settings move while it plays), and
// either writes the output or compares it with an earlier run's: a change to the engine or
// the pedals that should leave the sound alone shows here as the largest difference per
// model, in dBFS.
//
//   zemblor_model_render --write DIR | --compare DIR [--model NAME_OR_ID]

#include "processor/BoardEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 256;
constexpr int chunk = 32;
constexpr double seconds = 1.5;
const int oversamplingChoices[] = { 0, 2 };

struct Stereo
{
    std::vector<float> left, right;
};

// The bench's guitar-like signal, with a loud burst in the middle for the limiter and
// a quiet stretch at the end for the gate.
Stereo makeSignal()
{
    const auto n = (size_t) (seconds * sampleRate);
    Stereo s { std::vector<float> (n), std::vector<float> (n) };
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> noise (-0.02f, 0.02f);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = (double) i / sampleRate;
        const double envelope = (t > 0.6 && t < 0.7 ? 4.0 : 1.0) * (t > 1.2 ? 0.01 : 1.0)
                              * (0.6 + 0.4 * std::sin (2.0 * 3.14159265358979 * 0.7 * t));
        const double v = 0.20 * std::sin (2.0 * 3.14159265358979 * 110.0 * t)
                       + 0.10 * std::sin (2.0 * 3.14159265358979 * 220.7 * t)
                       + 0.05 * std::sin (2.0 * 3.14159265358979 * 661.0 * t);
        s.left[i] = (float) (envelope * v) + noise (generator);
        s.right[i] = (float) (envelope * v * 0.9) + noise (generator);
    }
    return s;
}

BlockParams plainBoard (int oversampling, int type)
{
    BlockParams params;
    params.oversampling = oversampling;
    params.limiter = true;
    params.dcBlock = true;
    params.slots[0].type = type;
    params.slots[0].drive = 0.6f;
    return params;
}

// Every board stage at work, with settings that change every quarter second so the
// ramps, fades and glides run too.
BlockParams busyBoard (int oversampling, int type, size_t position)
{
    auto params = plainBoard (oversampling, type);
    const int phase = (int) (position / (size_t) (0.25 * sampleRate));
    params.inputDb = phase % 2 == 0 ? 3.0f : -2.0f;
    params.outputDb = phase % 3 == 0 ? 0.0f : -4.0f;
    params.mix = phase % 2 == 0 ? 0.8f : 1.0f;
    params.lowKeepHz = phase == 3 ? 20.0f : 90.0f;
    params.gateDb = -50.0f;
    params.dcBlock = phase != 2;
    auto& slot = params.slots[0];
    slot.levelDb = phase % 2 == 0 ? -3.0f : 2.0f;
    slot.hpHz = phase < 2 ? 120.0f : 20.0f;
    slot.lpHz = phase % 2 == 1 ? 6000.0f : 20000.0f;
    slot.mix = phase == 4 ? 0.5f : 1.0f;
    slot.on = phase != 1 || position % (size_t) (0.25 * sampleRate) < (size_t) (0.1 * sampleRate);
    params.slots[3].type = phase >= 3 ? type : 0;
    return params;
}

// Renders the signal through a fresh engine in host blocks of 256, chunks of 32.
Stereo render (int oversampling, int type, bool busy, const Stereo& input)
{
    trov::BoardEngine engine;
    engine.prepare (sampleRate, oversampling);
    Stereo out = input;
    for (size_t start = 0; start < out.left.size(); start += chunk)
    {
        const auto params = busy ? busyBoard (oversampling, type, start) : plainBoard (oversampling, type);
        const int n = (int) std::min<size_t> (chunk, out.left.size() - start);
        engine.process (out.left.data() + start, out.right.data() + start, n, params);
    }
    return out;
}

std::string fileName (const std::string& folder, int type, int oversampling, bool busy)
{
    return folder + "/" + std::to_string (type) + "_" + std::to_string (oversampling) + (busy ? "_busy" : "_plain") + ".f32";
}

bool writeFile (const std::string& path, const Stereo& s)
{
    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (s.left.data()), (std::streamsize) (s.left.size() * sizeof (float)));
    file.write (reinterpret_cast<const char*> (s.right.data()), (std::streamsize) (s.right.size() * sizeof (float)));
    return (bool) file;
}

bool readFile (const std::string& path, size_t n, Stereo& s)
{
    std::ifstream file (path, std::ios::binary);
    s.left.resize (n);
    s.right.resize (n);
    file.read (reinterpret_cast<char*> (s.left.data()), (std::streamsize) (n * sizeof (float)));
    file.read (reinterpret_cast<char*> (s.right.data()), (std::streamsize) (n * sizeof (float)));
    return (bool) file;
}

// Largest absolute difference; infinity when one side is not finite where the other is.
double largestDifference (const Stereo& a, const Stereo& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.left.size(); ++i)
        for (auto [x, y] : { std::pair { a.left[i], b.left[i] }, std::pair { a.right[i], b.right[i] } })
        {
            if (std::isfinite (x) != std::isfinite (y))
                return INFINITY;
            if (std::isfinite (x))
                largest = std::max (largest, (double) std::fabs (x - y));
        }
    return largest;
}

std::string dbfs (double difference)
{
    if (difference == 0.0)
        return "exact";
    if (! std::isfinite (difference))
        return "NOT FINITE";
    char text[32];
    std::snprintf (text, sizeof text, "%.1f dBFS", 20.0 * std::log10 (difference));
    return text;
}
} // namespace

int main (int argc, char** argv)
{
    std::string mode, folder, wanted;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--write" || arg == "--compare")
        {
            mode = arg;
            folder = argv[i + 1];
        }
        else if (arg == "--model")
            wanted = argv[i + 1];
    }
    if (mode.empty())
    {
        std::fprintf (stderr, "usage: zemblor_model_render --write DIR | --compare DIR [--model NAME_OR_ID]\n");
        return 2;
    }

    juce::ScopedNoDenormals noDenormals;
    const auto input = makeSignal();

    struct Model
    {
        int id;
        std::string name;
    };
    std::vector<Model> models { { 0, "empty board" } };
    for (const auto* info : pedalRegistry())
        models.push_back ({ info->id, info->name });

    int failures = 0;
    if (mode == "--compare")
        std::printf ("%-20s %14s %14s\n", "model", "Off", "4x");
    for (const auto& model : models)
    {
        if (! wanted.empty() && wanted != model.name && wanted != std::to_string (model.id))
            continue;

        std::string row[2];
        for (int c = 0; c < 2; ++c)
        {
            const int oversampling = oversamplingChoices[c];
            double largest = 0.0;
            for (bool busy : { false, true })
            {
                const auto out = render (oversampling, model.id, busy, input);
                const auto path = fileName (folder, model.id, oversampling, busy);
                if (mode == "--write")
                {
                    if (! writeFile (path, out))
                    {
                        std::fprintf (stderr, "could not write %s\n", path.c_str());
                        return 1;
                    }
                    continue;
                }
                Stereo before;
                if (! readFile (path, input.left.size(), before))
                {
                    std::fprintf (stderr, "could not read %s\n", path.c_str());
                    return 1;
                }
                largest = std::max (largest, largestDifference (before, out));
            }
            row[c] = dbfs (largest);
            failures += largest > 1.0e-4 ? 1 : 0;
        }
        if (mode == "--compare")
            std::printf ("%-20s %14s %14s\n", model.name.c_str(), row[0].c_str(), row[1].c_str());
    }
    if (mode == "--compare")
        std::printf ("%d case(s) differ by more than -80 dBFS\n", failures);
    return failures == 0 ? 0 : 1;
}
