/*
 * Converts control values between normalised positions from 0 to 1, real units and display text,
 * and checks each direction. The specs below are shared constants covering the different kinds of
 * control. positionOf turns real units into positions for the toText cases, while the fromText
 * cases go back through toReal, so their expected values can be written in real units. Boundary,
 * refused and out-of-range inputs have their own cases.
 */
#include "processor/ControlSpecText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trov;

namespace
{
const char* const scaleChoices[] = { "Off", "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                     "Locrian", "Harmonic Minor", "Phrygian Dominant", "Melodic Minor" };

const ControlSpec percentSpec;
const ControlSpec timeSpec = ControlSpec::make (ControlSpec::Kind::time, 0.03f, 1.0f);
// Reaches down to 1 ms and up to 2 s, so it can show the one-decimal millisecond and the seconds
// formats, which timeSpec's 30 ms to 1 s range mostly cannot.
const ControlSpec shortTimeSpec = ControlSpec::make (ControlSpec::Kind::time, 0.001f, 2.0f);
const ControlSpec divisionSpec = ControlSpec::make (ControlSpec::Kind::division, 0.0f, 1.0f);
const ControlSpec noteSpec = ControlSpec::make (ControlSpec::Kind::note, 24.0f, 84.0f);
const ControlSpec frequencySpec = ControlSpec::make (ControlSpec::Kind::frequency, 20.0f, 20000.0f);
const ControlSpec dbSpec = ControlSpec::make (ControlSpec::Kind::linear, -12.0f, 12.0f, "dB", 1);
const ControlSpec ratioSpec = ControlSpec::make (ControlSpec::Kind::linear, 1.5f, 20.0f, ": 1", 1);
// The count must match the length of scaleChoices; it also sets the step between positions, here
// 1/10.
const ControlSpec scaleSpec = ControlSpec::choice (scaleChoices, 11);

// The normalised position of a real value, for building the cases in real units.
float positionOf (const ControlSpec& spec, float real)
{
    // Frequency and time are logarithmic, so their minimum must be above zero: 440 Hz in 20 to
    // 20000 is log(22) / log(1000), about 0.447. The default branch is linear: note 60 in 24 to 84
    // is 36 / 60 = 0.6.
    switch (spec.kind)
    {
        case ControlSpec::Kind::percent: return real / 100.0f;
        case ControlSpec::Kind::frequency:
        case ControlSpec::Kind::time: return std::log (real / spec.minValue) / std::log (spec.maxValue / spec.minValue);
        default: return (real - spec.minValue) / (spec.maxValue - spec.minValue);
    }
}
} // namespace

TEST (ControlSpecText, ValueToText)
{
    struct Case { const ControlSpec* spec; float real; const char* text; };
    const Case cases[] = {
        { &percentSpec, 50.0f, "50 %" },
        { &shortTimeSpec, 0.005f, "5.0 ms" },
        { &timeSpec, 0.25f, "250 ms" },
        { &shortTimeSpec, 1.2f, "1.20 s" },
        { &dbSpec, -6.0f, "-6.0 dB" },
        { &ratioSpec, 4.0f, "4.0 : 1" },
        { &frequencySpec, 50.0f, "50.0 Hz" },
        { &frequencySpec, 440.0f, "440 Hz" },
        { &frequencySpec, 1000.0f, "1.00 kHz" },
        { &frequencySpec, 12000.0f, "12.0 kHz" },
        { &noteSpec, 60.0f, "C4" },
        { &noteSpec, 69.0f, "A4" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.spec->toText (positionOf (*c.spec, c.real)), juce::String (c.text)) << c.text;

    EXPECT_EQ (ControlSpec::make (ControlSpec::Kind::note, 0.0f, 127.0f).toText (0.0f), "C-1");
    // Twelve divisions lie 1/11 apart, so 5/11 is the entry with index 5. In the next check 0.3 *
    // 10 gives index 3, Dorian.
    EXPECT_EQ (divisionSpec.toText (5.0f / 11.0f), "1/8");
    EXPECT_EQ (scaleSpec.toText (0.3f), "Dorian");
}

TEST (ControlSpecText, BoundaryFormats)
{
    // The format changes where rounding would add a digit: 99.95 would read 100.0 with one
    // decimal, 999.5 would read 1000 Hz, and 9995 would read 10.00 kHz.
    EXPECT_EQ (formatControlFrequency (99.94f), "99.9 Hz");
    EXPECT_EQ (formatControlFrequency (99.95f), "100 Hz");
    EXPECT_EQ (formatControlFrequency (999.4f), "999 Hz");
    EXPECT_EQ (formatControlFrequency (999.5f), "1.00 kHz");
    EXPECT_EQ (formatControlFrequency (9994.0f), "9.99 kHz");
    EXPECT_EQ (formatControlFrequency (9995.0f), "10.0 kHz");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ (formatControlNumber (-0.04f, 1), "0.0");
    EXPECT_EQ (formatControlNumber (-0.06f, 1), "-0.1");
    EXPECT_EQ (formatControlNumber (2.5f, 0), "2"); // ties to even
    EXPECT_EQ (formatControlNumber (3.5f, 0), "4");
    EXPECT_EQ (shortTimeSpec.toText (positionOf (shortTimeSpec, 0.0099f)), "9.9 ms");
    EXPECT_EQ (shortTimeSpec.toText (positionOf (shortTimeSpec, 0.0101f)), "10 ms");
    // 999.6 ms would round to 1000 ms, so it is already shown in seconds.
    EXPECT_EQ (shortTimeSpec.toText (positionOf (shortTimeSpec, 0.9996f)), "1.00 s");
}

TEST (ControlSpecText, NoteLengthsAndNames)
{
    struct Length { const char* text; float beats; };
    // Lengths are in quarter-note beats. T multiplies by 2/3 and D or a dot by 1.5, so 1/16D is
    // 0.25 * 1.5 = 0.375. Zero marks text that was refused.
    for (auto c : { Length { "1/4", 1.0f }, Length { "1/8T", 1.0f / 3.0f }, Length { "1/16D", 0.375f }, Length { "3/8", 1.5f },
                    Length { "1/4.", 1.5f }, Length { "1 / 8", 0.5f }, Length { "fast", 0.0f }, Length { "0/4", 0.0f } })
        EXPECT_NEAR (parseNoteLength (c.text), c.beats, 1e-6f) << c.text;

    struct Name { const char* text; int note; };
    // Zero is a real note, C-1, so refusal is reported as -1000. The octave is required: a bare C
    // or Eb is refused.
    for (auto c : { Name { "C4", 60 }, Name { "a4", 69 }, Name { "C#4", 61 }, Name { "Bb3", 58 }, Name { "Eb2", 39 },
                    Name { "C-1", 0 }, Name { "C", -1000 }, Name { "H2", -1000 }, Name { "Eb", -1000 }, Name { "", -1000 } })
        EXPECT_EQ (parseNoteName (c.text), c.note) << c.text;
}

TEST (ControlSpecText, TextToValue)
{
    struct Case { const ControlSpec* spec; const char* text; double bpm; bool ok; float real; };
    // Text that is not a finite float is refused, including 1e40, which overflows. Note lengths
    // become seconds through the tempo: 1/4 at 120 BPM is 0.5 s. Frequencies become the nearest
    // note, so 1 kHz, about 83.2, gives 83. For divisions the real value is in beats: 1/5 is 0.8,
    // nearest to 0.75.
    const Case cases[] = {
        { &percentSpec, "75", 120, true, 75.0f },
        { &percentSpec, "75%", 120, true, 75.0f },
        { &percentSpec, "loud", 120, false, 0 },
        { &percentSpec, "nan", 120, false, 0 },
        { &percentSpec, "inf", 120, false, 0 },
        { &percentSpec, "1e40", 120, false, 0 },
        { &timeSpec, "1/4", 120, true, 0.5f },
        { &timeSpec, "1/4", 10, true, 1.0f },   // 10 BPM counts as 20: 3 s, limited to the range
        { &timeSpec, "250ms", 120, true, 0.25f },
        { &timeSpec, "250", 120, true, 0.25f }, // a bare number above a short range is milliseconds
        { &timeSpec, "0.5 s", 120, true, 0.5f },
        { &divisionSpec, "1/8", 120, true, 0.5f },
        { &divisionSpec, "1/5", 120, true, 0.75f }, // closest in ratio: 1/8D
        { &divisionSpec, "fast", 120, false, 0 },
        { &noteSpec, "440hz", 120, true, 69.0f },
        { &noteSpec, "1k hz", 120, true, 83.0f },
        { &noteSpec, "C4", 120, true, 60.0f },
        { &frequencySpec, "2k", 120, true, 2000.0f },
        { &frequencySpec, "A4", 120, true, 440.0f },
        { &frequencySpec, "bright", 120, false, 0 },
        { &dbSpec, "-6 dB", 120, true, -6.0f },
    };
    for (const auto& c : cases)
    {
        // -1 lies outside the normalised range, so a write on refusal would show.
        float out = -1.0f;
        ASSERT_EQ (c.spec->fromText (c.text, c.bpm, out), c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR (c.spec->toReal (out), c.real, std::fabs (c.real) * 1e-4f + 1e-5f) << c.text;
        else
            EXPECT_EQ (out, -1.0f) << c.text; // a refused text leaves the value alone
    }
}

TEST (ControlSpecText, ChoiceMatching)
{
    struct Case { const char* text; int index; };
    // A prefix must be unambiguous: "m" fits Major, Minor and others and is refused. An exact name
    // wins over a longer one, so "phrygian" is not confused with Phrygian Dominant. Case and
    // spaces are ignored.
    for (auto c : { Case { "dor", 3 }, Case { "m", -1 }, Case { "phrygian", 4 }, Case { "HARMONIC MINOR", 8 },
                    Case { "harmonicminor", 8 }, Case { "xyz", -1 } })
    {
        float out = -1.0f;
        const bool ok = scaleSpec.fromText (c.text, 120.0, out);
        EXPECT_EQ (ok, c.index >= 0) << c.text;
        if (ok)
            EXPECT_EQ (choiceIndex (out, 11), c.index) << c.text;
    }
}

TEST (ControlSpecText, SnapAndToReal)
{
    // 0.47 * 11 is 5.17, which snaps to step 5. The note below lies 0.4 of a semitone above 54 and
    // falls back to it.
    EXPECT_FLOAT_EQ (divisionSpec.snap (0.47f), 5.0f / 11.0f);
    EXPECT_FLOAT_EQ (noteSpec.snap (0.5f + 0.4f / 60.0f), 0.5f);
    EXPECT_EQ (scaleSpec.snap (2.0f), 1.0f);
    EXPECT_EQ (percentSpec.toReal (-1.0f), 0.0f);
    // NaN gives the low end of the range instead of passing through.
    EXPECT_EQ (percentSpec.toReal (std::nanf ("")), 0.0f);
    EXPECT_FLOAT_EQ (ratioSpec.toReal (1.0f), 20.0f);
    // minValue may be the larger end: halfway from 0 to -36 is -18. Any limiting must therefore
    // put the two ends in order first.
    const auto reversed = ControlSpec::make (ControlSpec::Kind::linear, 0.0f, -36.0f, "dB", 1);
    EXPECT_FLOAT_EQ (reversed.toReal (0.5f), -18.0f);
    float out = 0.0f;
    ASSERT_TRUE (reversed.fromText ("-18", 120, out));
    EXPECT_FLOAT_EQ (out, 0.5f);
}
