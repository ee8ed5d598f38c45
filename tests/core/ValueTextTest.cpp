/*
 * Checks the conversion between parameter values and text in both directions, at three levels. The
 * free functions valueToText and textToValue use a parameter's own row, a catalogue ControlSpec
 * formats a 0 to 1 position, and the processor joins the two: a slot control takes its format from
 * the model loaded in that slot and falls back to the row when the slot is empty. The processor
 * tests therefore load a model before they expect its texts. Text that cannot be read must leave
 * the values, the state snapshot and the undo history as they were.
 */
#include "catalogue/PedalInfo.h"
#include "processor/ParamRange.h"
#include "processor/ValueText.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace trov::ParamIndex;

namespace
{
// slotParam counts slots from 0, so the slot called 1 in these names is index 0, and the check on
// slot 6 further down uses index 5.
constexpr int slot1Hp = slotParam (0, slotHp);
constexpr int slot1Lp = slotParam (0, slotLp);
constexpr int slot1Drive = slotParam (0, slotDrive);

// Models with a control of each kind the slot texts must follow.
constexpr int delayModel = 58;      // Drive: a time from 30 ms to 1 s
constexpr int syncDelayModel = 66;  // Drive: a tempo division
constexpr int resonatorModel = 39;  // Drive: a note from C1 to C6
constexpr int chordModel = 41;      // X3: the scale, a choice
constexpr int compressorModel = 43; // X1: the ratio, "4.0 : 1"

// Gives the 0 to 1 position of a value on a logarithmic scale, the inverse of lo * (hi /
// lo)^position. For 0.25 s between 0.03 s and 1 s that is ln 8.33 / ln 33.3 = 2.12 / 3.51, about
// 0.605. It needs positive arguments and does not limit its result.
float logPosition (float value, float lo, float hi)
{
    return std::log (value / lo) / std::log (hi / lo);
}

// GoogleTest builds a new fixture object for each test, so the loaded models, the tempo and the
// undo history of one test do not reach the next.
class ProcessorText : public testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<ZemblorAudioProcessor>(); }

    // The ASSERT returns from this helper, not from the calling test, so after an unknown id the
    // test runs on with the slot's model unchanged.
    void loadModel (int slot, int model)
    {
        ASSERT_NE (findPedalInfo (model), nullptr) << model;
        processor->setParameterValue (slotParam (slot, slotType), (float) model);
    }

    float raw (int index) const { return processor->rawValues[(size_t) index]->load(); }

    std::unique_ptr<ZemblorAudioProcessor> processor;
};
} // namespace

TEST (ValueText, RealValuesShowInTheirRowsFormat)
{
    struct Case { int index; float value; const char* text; };

    // Several rows sit on either side of a change of format, which follows the rounded value:
    // 999.4 stays "999 Hz" but 999.5 rounds to 1000 and becomes "1.00 kHz", 19999.6 rounds to
    // 20000 and reads "Off", and so does -79.96, which rounds to -80.0. The kilohertz texts keep
    // three digits, so 9994 gives "9.99" and 9995 gives "10.0".
    const Case cases[] = {
        { slot1Drive, 0.35f, "35 %" },
        { slot1Drive, 0.125f, "12 %" }, // ties to even
        { slot1Drive, 0.375f, "38 %" },
        { slotParam (2, slotExtra1 + 3), 0.5f, "50 %" },
        { input, 0.0f, "0.0 dB" },
        { input, 6.0f, "+6.0 dB" },
        { slotParam (0, slotLevel), -12.5f, "-12.5 dB" },
        { output, 0.05f, "+0.1 dB" },
        { output, -0.05f, "-0.1 dB" },
        { slotParam (0, slotType), 0.0f, "Empty" },
        { slotParam (0, slotType), (float) delayModel, "Delay" },
        { slotParam (3, slotType), 57.6f, "Delay" },
        { slotParam (0, slotType), 120.0f, "Pedal 120 (not in this version)" },
        { slot1Hp, 20.0f, "Off" },
        { slot1Hp, 20.4f, "Off" },
        { slot1Hp, 21.0f, "21 Hz" },
        { slot1Hp, 99.95f, "100 Hz" }, // no one-decimal tier, unlike the pedal controls
        { slot1Hp, 632.5f, "632 Hz" },
        { slot1Hp, 633.5f, "634 Hz" },
        { slot1Hp, 999.4f, "999 Hz" },
        { slot1Hp, 999.5f, "1.00 kHz" },
        { slot1Hp, 1250.0f, "1.25 kHz" },
        { slot1Hp, 9994.0f, "9.99 kHz" },
        { slot1Hp, 9995.0f, "10.0 kHz" },
        { slot1Lp, 19999.6f, "Off" },
        { slot1Lp, 19999.0f, "20.0 kHz" },
        { lowKeep, 20.0f, "Off" },
        { lowKeep, 100.0f, "100 Hz" },
        { gate, -80.0f, "Off" },
        { gate, -79.96f, "Off" },
        { gate, -79.9f, "-79.9 dB" },
        { gate, -40.0f, "-40.0 dB" },
        { oversampling, 2.0f, "2.00" },
        { input, std::numeric_limits<float>::quiet_NaN(), "0.0 dB" }, // the default
        { -5, 0.0f, "Empty" },                                        // the nearest row
    };

    for (const auto& c : cases)
        EXPECT_EQ (valueToText (c.index, c.value), juce::String (c.text)) << paramSpecAt (c.index).id << " " << c.value;
}

TEST (ValueText, TypedTextGivesARealValueOrNone)
{
    struct Case { int index; const char* text; std::optional<float> value; };
    const std::optional<float> none;

    // Percent rows divide by 100, so "75" is 0.75 and ".5" is 0.005. "Off" gives the end of the
    // range that shows as Off: 20 for slot1Hp, 20000 for slot1Lp and -80 for gate. "1e40" is
    // beyond the largest float, about 3.4e38, while "3e38k" passes that limit only once multiplied
    // by 1000.
    const Case cases[] = {
        { slot1Drive, "75", 0.75f },
        { slot1Drive, "75%", 0.75f },
        { slot1Drive, " 12.5 % ", 0.125f },
        { slot1Drive, "+5", 0.05f },
        { slot1Drive, ".5", 0.005f },
        { slot1Drive, "loud", none },
        { slot1Drive, "", none },
        { slot1Drive, "-", none },
        { slot1Drive, "e5", none },
        { slot1Drive, "nan", none },
        { slot1Drive, "inf", none },
        { slot1Drive, "-inf", none },
        { slot1Drive, "1e40", none },
        { input, "+3 dB", 3.0f },
        { input, "-12.5", -12.5f },
        { input, "loud", none },
        { slotParam (0, slotType), "Empty", 0.0f },
        { slotParam (0, slotType), "Delay", (float) delayModel },
        { slotParam (0, slotType), "12", 12.0f },
        { slotParam (0, slotType), "delay", none }, // names match exactly
        { slot1Hp, "off", 20.0f },
        { slot1Hp, "OFF", 20.0f },
        { slot1Hp, "2k", 2000.0f },
        { slot1Hp, "1.5 kHz", 1500.0f },
        { slot1Hp, "440", 440.0f },
        { slot1Hp, "k", none },
        { slot1Hp, "3e38k", none }, // too large once in hertz
        { slot1Lp, "Off", 20000.0f },
        { slot1Lp, "5k", 5000.0f },
        { lowKeep, "0.1k", 100.0f },
        { gate, "off", -80.0f },
        { gate, "-40", -40.0f },
        { gate, "-6k", -6.0f }, // only frequencies read "k"
        { gate, "loud", none },
        { gate, "1e40", none },
        { oversampling, "2", 2.0f },
    };

    for (const auto& c : cases)
    {
        const auto value = textToValue (c.index, c.text);
        SCOPED_TRACE (std::string (paramSpecAt (c.index).id) + " \"" + c.text + "\"");
        // Comparing has_value with an ASSERT first makes the dereference below valid.
        ASSERT_EQ (value.has_value(), c.value.has_value());

        if (c.value)
            EXPECT_FLOAT_EQ (*value, *c.value);
    }
}

// The texts are compared and not the values, since a text is rounded: 0.123 shows as "12 %" and
// reads back as 0.12, which shows as "12 %" again. If reading and writing rounded differently,
// confirming an unchanged text could move the parameter.
TEST (ValueText, EveryBoardAndSlotFormatReadsBackItsOwnText)
{
    for (int i = 0; i < trov::paramCount; ++i)
    {
        const auto& row = paramSpecs[i];

        if (row.kind == ParamKind::toggle || row.kind == ParamKind::choice)
            continue;

        const auto range = makeParamRange (i);

        for (float position : { 0.0f, 0.001f, 0.01f, 0.2f, 0.37f, 0.5f, 0.63f, 0.9f, 0.999f, 1.0f })
        {
            // Snapping moves the value to a legal step of the range, so the text tested is one the
            // parameter can really show.
            const float value = range.snapToLegalValue (range.convertFrom0to1 (position));
            const auto text = valueToText (i, value);

            // The fallback text of an id that has no model is shown, not read.
            if (row.textKind == TextKind::pedalName && findPedalInfo (trov::roundedToEven (value)) == nullptr && value != 0.0f)
                continue;

            const auto back = textToValue (i, text);
            ASSERT_TRUE (back.has_value()) << row.id << " " << text;
            EXPECT_EQ (valueToText (i, *back), text) << row.id << " " << value;
        }
    }
}

TEST (ValueText, EveryControlFormatOfTheCatalogueReadsBackItsOwnText)
{
    const auto models = pedalRegistry();
    ASSERT_EQ (models.size(), 66u);
    int formats = 0;

    for (const auto* info : models)
    {
        // Controls a model does not name are tested too: extraControl gives a spec for all four
        // positions, so each model adds six formats, 396 in all.
        const ControlSpec* specs[] = { &info->driveSpec, &info->characterSpec, &info->extraControl (0).spec,
                                       &info->extraControl (1).spec, &info->extraControl (2).spec, &info->extraControl (3).spec };

        for (const auto* spec : specs)
        {
            ++formats;

            for (float v : { 0.0f, 0.013f, 0.1f, 0.25f, 1.0f / 3.0f, 0.5f, 0.77f, 0.9f, 0.999f, 1.0f })
            {
                const auto text = spec->toText (v);
                float back = -1.0f;
                // The 120.0 is a tempo in BPM, needed because a time control also accepts
                // divisions such as "1/4".
                ASSERT_TRUE (spec->fromText (text, 120.0, back)) << info->name << " \"" << text << "\"";
                EXPECT_EQ (spec->toText (back), text) << info->name << " " << v;
            }
        }
    }

    EXPECT_EQ (formats, 66 * 6);
}

TEST_F (ProcessorText, SlotControlsShowTheLoadedModelsFormats)
{
    // An empty slot shows its row's format.
    EXPECT_EQ (processor->controlSpecForParameter (slot1Drive), nullptr);
    EXPECT_EQ (processor->parameterValueToText (slot1Drive, 0.5f), "50 %");

    loadModel (0, delayModel);
    loadModel (1, syncDelayModel);
    loadModel (2, resonatorModel);
    loadModel (3, compressorModel);
    loadModel (4, chordModel);

    struct Case { int index; float value; const char* text; };

    // The positions follow from the steps of each control. The tempo divisions have twelve
    // entries, so entry n, counted from 0, sits at n / 11 and "1/8" is entry 5. C1 to C6 spans 60
    // semitones, so 36 steps up is three octaves, C4, and 45 is A4.
    const Case cases[] = {
        { slot1Drive, logPosition (0.25f, 0.03f, 1.0f), "250 ms" },
        { slot1Drive, 1.0f, "1.00 s" },
        { slotParam (1, slotDrive), 5.0f / 11.0f, "1/8" },
        { slotParam (1, slotDrive), 7.0f / 11.0f, "1/8D" },
        { slotParam (2, slotDrive), 36.0f / 60.0f, "C4" },
        { slotParam (2, slotDrive), 45.0f / 60.0f, "A4" },
        { slotParam (3, slotExtra1), 2.5f / 18.5f, "4.0 : 1" },
        { slotParam (4, slotExtra1 + 2), 0.3f, "Dorian" },
        // Not pedal controls: the row's format whatever the model.
        { slotParam (0, slotLevel), 6.0f, "+6.0 dB" },
        { slotParam (0, slotMix), 0.5f, "50 %" },
        { slotParam (0, slotHp), 20.0f, "Off" },
        { slotParam (0, slotType), (float) delayModel, "Delay" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (processor->parameterValueToText (c.index, c.value), juce::String (c.text)) << paramSpecs[c.index].id;

        // The parameter tree's text function is the same, so a host shows the same text.
        auto* parameter = processor->paramObjects[(size_t) c.index];
        // The parameter object works on 0 to 1 positions, so the real value goes through the
        // parameter's range first. The 100 passed to getText is the maximum text length, well
        // above the texts expected here.
        const float normalised = processor->paramRanges[(size_t) c.index].convertTo0to1 (c.value);
        EXPECT_EQ (parameter->getText (normalised, 100), juce::String (c.text)) << paramSpecs[c.index].id;
    }

    EXPECT_EQ (processor->controlSpecForParameter (slotParam (0, slotType)), nullptr);
    EXPECT_EQ (processor->controlSpecForParameter (input), nullptr);
    EXPECT_EQ (processor->controlSpecForParameter (slotParam (5, slotDrive)), nullptr); // slot 6 is empty
}

TEST_F (ProcessorText, TypedTextFollowsTheModelAndTheHostTempo)
{
    loadModel (0, delayModel);
    loadModel (1, syncDelayModel);
    loadModel (2, resonatorModel);
    loadModel (4, chordModel);

    struct Case { int index; const char* text; double bpm; float normalised; };

    // At 120 BPM a quarter note lasts 0.5 s, about 0.80 on the log scale. "250" without a unit
    // counts as milliseconds. "1/5" is not a division of the sync delay, so the nearest length is
    // taken: 0.2 of a whole note lies close to a dotted eighth, 0.1875. A frequency typed into a
    // note control gives the nearest semitone: 1000 Hz lies 59.2 semitones above C1, hence 59.
    const Case cases[] = {
        { slot1Drive, "1/4", 120.0, logPosition (0.5f, 0.03f, 1.0f) },
        { slot1Drive, "1/4", 10.0, 1.0f }, // counts as 20 BPM: 3 s, limited to the range
        { slot1Drive, "250", 120.0, logPosition (0.25f, 0.03f, 1.0f) },
        { slotParam (1, slotDrive), "1/8", 120.0, 5.0f / 11.0f },
        { slotParam (1, slotDrive), "1/5", 120.0, 7.0f / 11.0f },
        { slotParam (2, slotDrive), "440hz", 120.0, 45.0f / 60.0f },
        { slotParam (2, slotDrive), "1k hz", 120.0, 59.0f / 60.0f },
        { slotParam (4, slotExtra1 + 2), "dor", 120.0, 0.3f },
        { slotParam (4, slotExtra1 + 2), "phrygian", 120.0, 0.4f },
        { slotParam (0, slotHp), "A4", 120.0, makeParamRange (slotHp).convertTo0to1 (440.0f) },
        { lowKeep, "A4", 120.0, 1.0f }, // 440 Hz, limited to Low Keep's 300 Hz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (paramSpecs[c.index].id) + " \"" + c.text + "\"");
        // The tempo has to be set before the text is read, because "1/4" becomes a time at that
        // moment.
        processor->hostBpm = c.bpm;
        ASSERT_TRUE (processor->setParameterFromText (c.index, c.text));
        EXPECT_NEAR (processor->paramObjects[(size_t) c.index]->getValue(), c.normalised, 1e-4f);
    }
}

TEST_F (ProcessorText, TextThatNamesNoValueChangesNothing)
{
    loadModel (0, delayModel);
    loadModel (4, chordModel);
    // Values other than 0 make a wrong reading visible: text taken as 0 dB would move both gate
    // and input.
    processor->setParameterValue (gate, -40.0f);
    processor->setParameterValue (input, 4.0f);
    processor->setParameterValue (slot1Drive, 0.4f);

    struct Case { int index; const char* text; };

    const Case refused[] = {
        { gate, "loud" }, // not 0 dB
        { gate, "" },
        { gate, "   " },
        { gate, "nan" },
        { gate, "inf" },
        { gate, "1e40" },
        { input, "loud" },
        { input, "-inf" },
        { slot1Drive, "fast" },
        { slot1Drive, "nan" },
        { slotParam (4, slotExtra1 + 2), "m" }, // several scales start with it
        { slotParam (0, slotType), "Fuzz Face" },
    };

    // Both records are taken after the set-up, which itself changes the state, so a difference at
    // the end comes from the refused texts.
    const auto before = processor->history->takeSnapshot();
    const int steps = processor->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands();

    for (const auto& c : refused)
    {
        SCOPED_TRACE (std::string ("\"") + c.text + "\" " + std::to_string (c.index));
        EXPECT_FALSE (processor->setParameterFromText (c.index, c.text));

        // The host's value-from-string gives the value the parameter holds.
        EXPECT_EQ (processor->textToParameterValue (c.index, c.text), raw (c.index));
    }

    EXPECT_FALSE (processor->setParameterFromText (90, "1"));
    EXPECT_FALSE (processor->setParameterFromText (-1, "1"));

    EXPECT_EQ (processor->history->takeSnapshot(), before);
    EXPECT_EQ (processor->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), steps);

    // Typed numbers outside the range are limited to it.
    EXPECT_TRUE (processor->setParameterFromText (gate, "-200"));
    EXPECT_EQ (raw (gate), -80.0f);
    EXPECT_TRUE (processor->setParameterFromText (gate, "-30 dB"));
    EXPECT_EQ (raw (gate), -30.0f);
}

// Non-finite values are ignored and not limited to the range: infinity does not become the
// maximum, whereas a typed "-200" does become -80. A stored NaN would also fail the comparison,
// because NaN is unequal to itself.
TEST_F (ProcessorText, NoParameterTakesANonFiniteValue)
{
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() };

    for (int i = 0; i < trov::paramCount; ++i)
    {
        const float before = raw (i);

        for (float value : values)
            processor->setParameterValue (i, value);

        EXPECT_EQ (raw (i), before) << paramSpecs[i].id;
    }
}

TEST_F (ProcessorText, ThePedalParameterReadsModelNamesThroughTheTree)
{
    auto* type = processor->paramObjects[slotParam (0, slotType)];
    const auto& range = processor->paramRanges[slotParam (0, slotType)];

    EXPECT_EQ (type->getText (range.convertTo0to1 ((float) delayModel), 100), "Delay");
    EXPECT_FLOAT_EQ (type->getValueForText ("Delay"), range.convertTo0to1 ((float) delayModel));
    EXPECT_FLOAT_EQ (type->getValueForText ("Empty"), 0.0f);

    processor->setParameterValue (slotParam (0, slotType), (float) resonatorModel);
    EXPECT_FLOAT_EQ (type->getValueForText ("no such pedal"), range.convertTo0to1 ((float) resonatorModel));
    // 1e30 fits a float but not an int, and converting such a float to int is undefined in C++, so
    // the limit has to come first.
    EXPECT_FLOAT_EQ (type->getValueForText ("1e30"), 1.0f); // limited to the range before rounding
}
