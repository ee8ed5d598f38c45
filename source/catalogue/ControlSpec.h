#pragma once

namespace juce
{
class String;
}

namespace trov
{
// The value format of one pedal control: how its normalised value 0..1 maps to real units.
struct ControlSpec
{
    // Kinds are plain ints (the field and stored files hold them); written Kind::percent etc.
    struct Kind
    {
        enum : int
        {
            percent = 0,
            linear = 1,
            frequency = 2,
            time = 3,
            note = 4,
            division = 5,
            choice = 6
        };
    };

    int kind = Kind::percent;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    const char* unit = "";
    int decimals = 1;
    const char* const* choices = nullptr;
    int numChoices = 0;

    static ControlSpec make (int kind, float minValue, float maxValue, const char* unit = "", int decimals = 1);
    static ControlSpec choice (const char* const* names, int count);

    // Normalised value (clamped to 0..1) to real units, and to the nearest legal step.
    float toReal (float v) const;
    float snap (float v) const;

    // Text of a normalised value, and typed text back to a snapped normalised value.
    // Text that does not read, or reads as a non-finite number, is refused (false).
    juce::String toText (float v) const;
    bool fromText (const juce::String& text, double bpm, float& out) const;
};

// Nearest integer, ties to even.
int roundedToEven (double x);
int divisionIndex (float v);
int choiceIndex (float v, int count);

struct TempoDivision
{
    const char* label;
    float beats;
};

constexpr int numTempoDivisions = 12;
extern const TempoDivision tempoDivisions[numTempoDivisions];

// ln(value / lo) / ln(hi / lo) clamped to 0..1.
float logPosition (float value, float lo, float hi);
} // namespace trov

using trov::ControlSpec;
