/*
 * Turns a control's position between 0 and 1 into display text, and typed text back into such a
 * position. toText limits the position, maps it through toReal and formats the result by kind.
 * fromText takes two steps, each with its own switch on kind: the first reads the text into g in
 * real units, or into index for a choice, and the second maps that back to 0..1 and passes it
 * through snap. Note names and note lengths are parsed before the first switch, so a frequency can
 * be typed as "A4" and a time as "1/8T".
 */
#include "ControlSpecText.h"

#include <cmath>

namespace trov
{
// Indexed by pitch class with C at 0, the numbering pitchClassOfLetter uses. Only sharps are
// listed, so a typed "Bb3" reads back as "A#3".
const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

namespace
{
juce::String keepOnly (const juce::String& text, const char* allowed)
{
    return text.retainCharacters (allowed);
}

bool hasDigit (const juce::String& text)
{
    return text.containsAnyOf ("0123456789");
}

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n");
}

int pitchClassOfLetter (juce::juce_wchar c)
{
    switch (c)
    {
        case 'A': return 9;
        case 'B': return 11;
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        default: return -1;
    }
}
} // namespace

// Returns the length in quarter-note beats, or 0 when the text is no note length. "1/8" gives 1 *
// 4 / 8 = 0.5, "1/8T" two thirds of that, and "1/8D" or "1/8." 0.75.
float parseNoteLength (const juce::String& text)
{
    const auto s = withoutSpaces (text).toUpperCase();
    const int slash = s.indexOfChar ('/');
    if (slash < 0)
        return 0.0f;

    const float a = s.substring (0, slash).getFloatValue();
    // Keeping only digits drops the T, D or dot suffix, which is then read from the end of s.
    const float b = keepOnly (s.substring (slash + 1), "0123456789").getFloatValue();
    if (! (a > 0.0f) || ! (b > 0.0f) || ! std::isfinite (a) || ! std::isfinite (b))
        return 0.0f;

    float beats = a * 4.0f / b;
    if (s.endsWith ("T"))
        beats *= 0.6666667f;
    else if (s.endsWith ("D") || s.endsWith ("."))
        beats *= 1.5f;
    return std::isfinite (beats) ? beats : 0.0f;
}

// Returns a note number with A4 = 9 + 4 * 12 + 12 = 69, or -1000 for anything else. Callers test
// for -999 or more because valid results can be negative.
int parseNoteName (const juce::String& text)
{
    const auto s = text.trim().toUpperCase();
    if (s.isEmpty())
        return -1000;

    int n = pitchClassOfLetter (s[0]);
    if (n < 0)
        return -1000;

    int restStart = 1;
    if (s.length() > 1 && s[1] == '#')
    {
        n += 1;
        // The text is already upper case, so a flat sign arrives as 'B'. Three characters are
        // required, which keeps "BB" from being read as a flat without an octave.
        restStart = 2;
    }
    else if (s.length() > 2 && s[1] == 'B')
    {
        n -= 1;
        restStart = 2;
    }

    const auto rest = s.substring (restStart);
    if (rest.isEmpty() || ! rest.containsOnly ("-0123456789") || ! hasDigit (rest) || rest.length() > 4)
        return -1000;

    return n + rest.getIntValue() * 12 + 12;
}

juce::String formatControlFrequency (float hz)
{
    // The limits sit where rounding would add a digit: 99.95 would print as "100.0 Hz", 999.5 as
    // "1000 Hz" and 9995 as "10.00 kHz".
    if (hz < 99.95f)
        return juce::String (hz, 1) + " Hz";
    if (hz < 999.5f)
        return juce::String (roundedToEven (hz)) + " Hz";
    return juce::String (hz / 1000.0f, hz < 9995.0f ? 2 : 1) + " kHz";
}

juce::String formatControlNumber (float x, int decimals)
{
    if (decimals <= 0)
        return juce::String (roundedToEven (x));

    auto s = juce::String (x, decimals);
    // Small negatives can round to "-0.0"; the sign is dropped when no digit other than 0 remains.
    if (s.startsWith ("-") && s.containsOnly ("-0."))
        s = s.substring (1);
    return s;
}

juce::String ControlSpec::toText (float v) const
{
    // Written so that NaN fails the first comparison and becomes 0.
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    const float r = toReal (v);

    switch (kind)
    {
        case Kind::percent: return juce::String (roundedToEven (r)) + " %";
        case Kind::linear:
        {
            auto s = formatControlNumber (r, decimals);
            if (unit != nullptr && *unit != 0)
                s << " " << unit;
            return s;
        }
        case Kind::frequency: return formatControlFrequency (r);
        case Kind::time:
            if (r < 0.9995f)
                return formatControlNumber (r * 1000.0f, r < 0.00995f ? 1 : 0) + " ms";
            return juce::String (r, 2) + " s";
        case Kind::note:
        {
            const int n = roundedToEven (r);
            // The remainder of a negative n is negative in C++, so 12 is added to keep the table
            // index within 0..11.
            const int pitchClass = ((n % 12) + 12) % 12;
            return juce::String (noteNames[pitchClass]) + juce::String (n / 12 - 1);
        }
        case Kind::division: return tempoDivisions[divisionIndex (v)].label;
        case Kind::choice:
            if (choices != nullptr && numChoices > 0)
                return choices[choiceIndex (v, numChoices)];
            return {};
        default: return {};
    }
}

// Writes out only on success; a false return leaves the caller's value untouched.
bool ControlSpec::fromText (const juce::String& text, double bpm, float& out) const
{
    const auto t = text.trim();
    if (t.isEmpty())
        return false;

    const auto lower = t.toLowerCase();
    // A typed number too large for a float ("1e40") is refused rather than read as its digits.
    if (! std::isfinite ((float) lower.getDoubleValue()))
        return false;
    const bool digit = hasDigit (lower);
    const float x = keepOnly (lower, "-+.0123456789").getFloatValue();
    const float noteLength = parseNoteLength (t);
    const int noteName = parseNoteName (t);

    double g = x;
    int index = 0;

    switch (kind)
    {
        case Kind::frequency:
            if (noteName >= -999)
                g = 440.0 * std::pow (2.0, (noteName - 69) / 12.0);
            else if (! digit)
                return false;
            else if (lower.containsChar ('k'))
                g = (double) x * 1000.0;
            break;

        case Kind::time:
            if (noteLength > 0.0f)
            {
                // A non-finite tempo counts as 120 and a slow one is raised to 20, which also
                // avoids dividing by zero. At 120 bpm, "1/8" gives 0.5 * 60 / 120 = 0.25 s.
                const double tempo = std::isfinite (bpm) ? std::max (bpm, 20.0) : 120.0;
                g = noteLength * 60.0 / tempo;
            }
            else if (! digit)
                return false;
            else if (lower.contains ("ms"))
                g = (double) x * 0.001;
            else if (! lower.endsWith ("s") && maxValue <= 2.0f && x > maxValue)
                g = (double) x * 0.001;
            break;

        case Kind::note:
            if (noteName >= -999)
                g = noteName;
            else if (! digit)
                return false;
            else if (lower.contains ("hz"))
            {
                double f = x;
                if (lower.containsChar ('k'))
                    f *= 1000.0;
                // Converts hertz to the nearest note number, 440 Hz being 69. The floor keeps zero
                // or negative input out of the logarithm.
                g = roundedToEven (12.0 * std::log2 (std::max (f, 1.0e-6) / 440.0) + 69.0);
            }
            break;

        case Kind::division:
            if (! (noteLength > 0.0f))
                return false;
            g = noteLength;
            break;

        case Kind::choice:
        {
            if (numChoices < 1 || choices == nullptr)
                return false;
            const auto typed = withoutSpaces (lower);
            int found = -1;
            // An exact match, ignoring case and spaces, goes first so that a choice whose name
            // begins another one can still be selected.
            for (int i = 0; i < numChoices && found < 0; ++i)
                if (withoutSpaces (juce::String (choices[i]).toLowerCase()) == typed)
                    found = i;
            if (found < 0)
            {
                int matches = 0;
                for (int i = 0; i < numChoices; ++i)
                    if (withoutSpaces (juce::String (choices[i]).toLowerCase()).startsWith (typed))
                    {
                        ++matches;
                        found = i;
                    }
                // A beginning shared by several choices is refused, as is one that fits none.
                if (matches != 1)
                    return false;
            }
            index = found;
            break;
        }

        case Kind::percent:
        case Kind::linear:
        default:
            if (! digit)
                return false;
            break;
    }

    // A huge octave such as "C9999" overflows the power of two and is refused here.
    if (! std::isfinite (g))
        return false;

    double n = 0.0;
    switch (kind)
    {
        case Kind::percent: n = g / 100.0; break;
        case Kind::linear: n = maxValue != minValue ? (g - minValue) / (double) (maxValue - minValue) : 0.0; break;
        case Kind::note: n = maxValue != minValue ? (roundedToEven (g) - minValue) / (double) (maxValue - minValue) : 0.0; break;
        case Kind::division:
        {
            int best = 0;
            double bestDistance = 1.0e300;
            for (int i = 0; i < numTempoDivisions; ++i)
            {
                // Distance is measured as a ratio, so 0.72 beats is closer to 1 than to 0.5. On a
                // tie the earlier entry stays.
                const double distance = std::fabs (std::log (tempoDivisions[i].beats / g));
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = i;
                }
            }
            n = best / 11.0;
            break;
        }
        case Kind::choice: n = numChoices < 2 ? 0.0 : index / (double) (numChoices - 1); break;
        case Kind::frequency:
        // Inverse of a logarithmic range: from 20 to 20000, about 632 gives 0.5. A zero minimum or
        // equal limits yield a non-finite n, refused below.
        case Kind::time: n = std::log (std::max (g, 1.0e-9) / minValue) / std::log ((double) maxValue / minValue); break;
        default: n = g; break;
    }

    if (! std::isfinite (n))
        return false;

    // Values outside the range are moved to its nearer end instead of being refused.
    out = snap ((float) std::clamp (n, 0.0, 1.0));
    return true;
}
} // namespace trov
