#include "EngineTestSupport.h"
#include "PresetTestSignal.h"

#include <cmath>
#include <cstring>
#include <string>

// Every model as a slot starts when the user picks it (Drive and Character at their 50 %,
// the catalogue's Mix and extra defaults), on bars of bass, chords and drums at -18 dBFS RMS
// through the board at 4x oversampling: it neither vanishes nor explodes, a mono input stays
// centred unless the model is a stereo effect, and once the music stops whatever is left
// dies away instead of ringing on, humming or hissing.

using namespace enginetest;

namespace
{
constexpr double rate = 48000.0;
constexpr int fourTimes = 2;
constexpr float inputRmsDb = -18.0f;
#if defined(ZEMBLOR_SANITIZED_TESTS)
constexpr double musicSeconds = 1.0; // long enough for the slow modulation to even out between the sides
#else
constexpr double musicSeconds = 2.0;
#endif
constexpr double silenceSeconds = 2.0;
constexpr double windowSeconds = 0.25;

double rmsDb (const std::vector<float>& v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) v[i] * v[i];
    return 10.0 * std::log10 (std::max (sum / (double) std::max<size_t> (to - from, 1), 1e-30));
}

double louderChannelDb (const Stereo& audio, size_t from, size_t to)
{
    return std::max (rmsDb (audio.left, from, to), rmsDb (audio.right, from, to));
}

using ModelDefaults = EveryModel;
} // namespace

TEST_P (ModelDefaults, SoundsSensiblyAndFallsQuietAfterTheMusic)
{
    const auto& info = model();
    const auto music = presettest::musicalTestSignal (rate, musicSeconds, inputRmsDb);
    const size_t musicLength = music.size();
    const size_t silenceLength = (size_t) (rate * silenceSeconds);
    const size_t window = (size_t) (rate * windowSeconds);

    auto params = boardAt (fourTimes);
    params.slots[0].type = info.id;
    params.slots[0].mix = info.defaultMix;

    auto engine = preparedEngine (rate, fourTimes);
    Stereo audio (musicLength + silenceLength);
    for (size_t i = 0; i < musicLength; ++i)
        audio.left[i] = audio.right[i] = music[i];
    render (*engine, audio, params);

    float peak = 0.0f;
    for (size_t i = 0; i < audio.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (audio.left[i]) && std::isfinite (audio.right[i])) << "sample " << i;
        peak = std::max ({ peak, std::fabs (audio.left[i]), std::fabs (audio.right[i]) });
    }

    const double leftDb = rmsDb (audio.left, 0, musicLength);
    const double rightDb = rmsDb (audio.right, 0, musicLength);
    const double outDb = 10.0 * std::log10 ((std::pow (10.0, leftDb / 10.0) + std::pow (10.0, rightDb / 10.0)) / 2.0);
    EXPECT_GT (outDb - inputRmsDb, -16.0) << "nearly silent";
    EXPECT_LT (outDb - inputRmsDb, 16.0);
    EXPECT_LT (peak, 4.0f) << "more than 12 dB over full scale";

    if (std::strcmp (info.category, "Stereo") != 0)
        EXPECT_LT (std::fabs (leftDb - rightDb), 1.5) << "a mono input comes out to one side";

    // A tail may still ring at the start of the silence, but it has to be falling: a pedal that
    // oscillates, hums or hisses on its own holds its level.
    const double earlyDb = louderChannelDb (audio, musicLength, musicLength + window);
    const double lateDb = louderChannelDb (audio, audio.size() - window, audio.size());
    if (lateDb > -90.0)
        EXPECT_LT (lateDb, earlyDb - 6.0) << "still " << lateDb << " dBFS two seconds after the music";
}

INSTANTIATE_TEST_SUITE_P (Catalogue, ModelDefaults, everyModelIndex(), modelCaseName);
