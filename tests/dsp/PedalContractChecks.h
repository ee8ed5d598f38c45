#pragma once

// What every pedal model owes the board engine, checked over a table of models: silence
// stays silence, the output stays finite at every rate the engine can run, nothing breaks
// before prepare, non-finite knobs act as clamped values, reset forgets the past and knob
// changes glide.

#include "PedalTestSupport.h"

#include "catalogue/PedalInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

namespace pedaltest
{
struct ModelCase
{
    const char* name;
    std::function<std::unique_ptr<trov::dsp::Pedal>()> create;
    float outputBound;        // largest |output| the model can produce
    double glideFrequency;    // a sine the Drive knob audibly changes at small level
    float glideAmplitude;
    float glideCharacter;     // second knob held during the glide check
};

inline std::string caseName (const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; }

// Host rates 44.1 to 192 kHz at every oversampling factor the engine offers (1x to 8x).
inline std::vector<double> engineRates()
{
    std::vector<double> rates;
    for (double host : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (int factor : { 1, 2, 4, 8 })
            rates.push_back (host * factor);
    return rates;
}

struct Knobs
{
    float drive, character;
};

inline const Knobs cornerKnobs[] = { { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 0.5f, 0.5f } };

inline void expectSilenceStaysSilent (const ModelCase& model)
{
    for (const auto& knobs : cornerKnobs)
    {
        auto pedal = model.create();
        preparePedal (*pedal, 48000.0);
        Stereo audio (4800);
        run (*pedal, audio, knobs.drive, knobs.character);
        for (size_t i = 0; i < audio.size(); ++i)
        {
            ASSERT_EQ (audio.left[i], 0.0f) << "drive " << knobs.drive << " character " << knobs.character << " at " << i;
            ASSERT_EQ (audio.right[i], 0.0f) << "drive " << knobs.drive << " character " << knobs.character << " at " << i;
        }
    }
}

inline void expectFiniteAndBoundedAtEveryRate (const ModelCase& model)
{
    for (double rate : engineRates())
        for (const auto& knobs : cornerKnobs)
        {
            auto pedal = model.create();
            const double baseRate = rate > 192000.0 ? rate / 8.0 : rate;
            preparePedal (*pedal, rate, baseRate);
            auto audio = noise (rate, 0.02, 1.0f, (unsigned) rate);
            run (*pedal, audio, knobs.drive, knobs.character, 256);
            ASSERT_TRUE (allFinite (audio)) << rate << " Hz, drive " << knobs.drive << " character " << knobs.character;
            ASSERT_LE (peak (audio), model.outputBound) << rate << " Hz, drive " << knobs.drive << " character " << knobs.character;
        }
}

// The engine never does this, but a pedal must not read or write out of bounds if it happens.
inline void expectSafeBeforePrepare (const ModelCase& model)
{
    auto pedal = model.create();
    auto audio = noise (48000.0, 0.01);
    run (*pedal, audio, 0.7f, 0.7f);
    EXPECT_TRUE (allFinite (audio));

    auto resetOnly = model.create();
    resetOnly->reset();
    auto again = noise (48000.0, 0.01);
    run (*resetOnly, again, 1.0f, 1.0f);
    EXPECT_TRUE (allFinite (again));
}

inline Stereo processedNoise (const ModelCase& model, float drive, float character)
{
    auto pedal = model.create();
    preparePedal (*pedal, 48000.0);
    auto audio = noise (48000.0, 0.05, 0.5f, 7);
    run (*pedal, audio, drive, character);
    return audio;
}

inline void expectNonFiniteKnobsClamped (const ModelCase& model)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const auto atZero = processedNoise (model, 0.0f, 0.0f);
    const auto atNan = processedNoise (model, nan, nan);
    EXPECT_EQ (atNan.left, atZero.left);
    EXPECT_EQ (atNan.right, atZero.right);

    const auto atOne = processedNoise (model, 1.0f, 1.0f);
    const auto atInf = processedNoise (model, inf, inf);
    EXPECT_EQ (atInf.left, atOne.left);
    EXPECT_EQ (atInf.right, atOne.right);

    const auto below = processedNoise (model, -inf, -3.0f);
    EXPECT_EQ (below.left, atZero.left);
}

// After reset a used pedal must behave exactly like a fresh one: every state cleared and
// the smoothers jumping to their first targets instead of gliding from the old ones.
inline void expectResetRestoresFreshState (const ModelCase& model)
{
    auto used = model.create();
    preparePedal (*used, 48000.0);
    auto warmUp = noise (48000.0, 0.05, 1.0f, 3);
    run (*used, warmUp, 1.0f, 1.0f);
    used->reset();

    auto fresh = model.create();
    preparePedal (*fresh, 48000.0);

    auto a = noise (48000.0, 0.02, 0.5f, 5);
    auto b = a;
    run (*used, a, 0.3f, 0.6f);
    run (*fresh, b, 0.3f, 0.6f);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

// The engine prepares again at another rate when the oversampling changes; nothing designed
// for the old rate may survive.
inline void expectReprepareMatchesFresh (const ModelCase& model)
{
    auto moved = model.create();
    preparePedal (*moved, 48000.0);
    auto warmUp = noise (48000.0, 0.02, 1.0f, 3);
    run (*moved, warmUp, 0.3f, 0.6f);
    moved->prepare (192000.0);
    moved->reset();

    auto fresh = model.create();
    preparePedal (*fresh, 192000.0, 48000.0);

    auto a = noise (192000.0, 0.02, 0.5f, 5);
    auto b = a;
    run (*moved, a, 0.3f, 0.6f, 128);
    run (*fresh, b, 0.3f, 0.6f, 128);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

inline double rmsDifference (const std::vector<float>& x, const std::vector<float>& y, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += ((double) x[i] - y[i]) * ((double) x[i] - y[i]);
    return std::sqrt (sum / (double) (to - from));
}

// Drive moves from 0 to 1 between two calls: the output starts out near the old setting
// and reaches the new one within a few time constants of 5 ms.
inline void expectDriveGlides (const ModelCase& model)
{
    const double rate = 48000.0;
    const size_t switchAt = 4800;
    auto runWith = [&] (float before, float after)
    {
        auto pedal = model.create();
        preparePedal (*pedal, rate);
        auto audio = sine (rate, model.glideFrequency, model.glideAmplitude, 0.2);
        Stereo first (switchAt), second (audio.size() - switchAt);
        std::copy (audio.left.begin(), audio.left.begin() + switchAt, first.left.begin());
        std::copy (audio.left.begin() + switchAt, audio.left.end(), second.left.begin());
        first.right = first.left;
        second.right = second.left;
        run (*pedal, first, before, model.glideCharacter);
        run (*pedal, second, after, model.glideCharacter);
        return second.left;
    };

    const auto gliding = runWith (0.0f, 1.0f);
    const auto stayOld = runWith (0.0f, 0.0f);
    const auto stayNew = runWith (1.0f, 1.0f);

    const size_t halfMs = 24, late = 3840; // 80 ms after the change
    const double jump = rmsDifference (stayNew, stayOld, 0, halfMs);
    ASSERT_GT (jump, 0.0) << "Drive must change the output of this signal";
    EXPECT_LT (rmsDifference (gliding, stayOld, 0, halfMs), 0.3 * jump);
    EXPECT_LT (rmsDifference (gliding, stayNew, late, late + 480),
               0.01 * rmsDifference (stayNew, stayOld, late, late + 480));
}

// A model of these families in the catalogue: the class its creator builds and the labels;
// everything else keeps the catalogue's defaults.
struct CatalogueCase
{
    int id;
    const char* name;
    const char* category;
    const char* driveName;
    const char* characterName;
    const std::type_info& type;
};

inline void expectRegisteredWithDefaults (const CatalogueCase& e)
{
    const auto* info = findPedalInfo (e.id);
    ASSERT_NE (info, nullptr) << e.id;
    EXPECT_STREQ (info->name, e.name);
    EXPECT_STREQ (info->category, e.category) << e.name;
    EXPECT_STREQ (info->driveName, e.driveName) << e.name;
    EXPECT_STREQ (info->characterName, e.characterName) << e.name;
    EXPECT_EQ (info->levelName, nullptr) << e.name;
    EXPECT_EQ (info->driveSpec.kind, ControlSpec::Kind::percent) << e.name;
    EXPECT_EQ (info->characterSpec.kind, ControlSpec::Kind::percent) << e.name;
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ (info->extraControl (x).name, nullptr) << e.name << " extra " << x;
    EXPECT_FALSE (info->showsReduction) << e.name;
    EXPECT_STREQ (info->info, "") << e.name;
    EXPECT_EQ (info->defaultMix, 1.0f) << e.name;

    ASSERT_TRUE (info->create) << e.name;
    auto first = info->create();
    auto second = info->create();
    ASSERT_NE (first, nullptr) << e.name;
    ASSERT_NE (second, nullptr) << e.name;
    EXPECT_NE (first.get(), second.get()) << e.name;
    auto& firstPedal = *first;
    EXPECT_EQ (typeid (firstPedal), e.type) << e.name;
}
} // namespace pedaltest
