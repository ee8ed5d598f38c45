/*
 * Turns compact preset text into slot and board values. parseBoardChain() cuts the chain at ">",
 * looks each pedal up by name, starts from that model's default slot and lets parsePedalSettings()
 * apply the bracketed tokens; the board's own tokens follow. Both parsers share tokensOf() and
 * splitSetting(), and both stop at the first bad token with a message. Level, mix and board
 * numbers that are out of range are clamped, not refused.
 */
#include "ChainText.h"

#include <algorithm>
#include <cmath>

namespace trov
{
namespace
{
// Passed to every fromText() call here, so the tempo a preset text is read with does not depend on
// the host.
constexpr double settingsTempo = 120.0;

// Blanks, tabs and commas separate tokens, so a setting must hold none of them: "lp = 7k" falls
// apart into three tokens.
juce::StringArray tokensOf (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, " \t,", "");
    tokens.removeEmptyStrings (true);
    return tokens;
}

bool containsDigit (const juce::String& text)
{
    return text.containsAnyOf ("0123456789");
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

struct Setting
{
    juce::String key, value;
    bool hasEquals;
};

// Splits at the first '=': "Low-Cut=80" gives the key "lowcut" and the value "80". hasEquals tells
// a bare word from a key with an empty value.
Setting splitSetting (const juce::String& token)
{
    const int equals = token.indexOfChar ('=');
    if (equals < 0)
        return { normaliseSettingKey (token), {}, false };
    return { normaliseSettingKey (token.substring (0, equals)), token.substring (equals + 1), true };
}

// Takes "off" as offValue; other text goes through the spec's normalised value and back to hertz,
// the unit the slot stores. On failure hz is untouched.
bool readFrequency (const juce::String& value, float offValue, float& hz)
{
    if (value.trim().equalsIgnoreCase ("off"))
    {
        hz = offValue;
        return true;
    }
    float normalised = 0.0f;
    if (! frequencySpec.fromText (value, settingsTempo, normalised))
        return false;
    hz = frequencySpec.toReal (normalised);
    return true;
}
} // namespace

const PedalInfo* findPedalByName (const juce::String& text)
{
    const auto name = text.trim();
    for (const auto* info : pedalRegistry())
        if (name == info->name)
            return info;
    return nullptr;
}

juce::String normaliseSettingKey (const juce::String& text)
{
    return text.toLowerCase().removeCharacters (" \t-_");
}

bool parseLeadingNumber (const juce::String& text, float& out)
{
    if (! containsDigit (text))
        return false;
    // Other characters are dropped wherever they stand, so "-8dB" reads as -8, but "7k" reads as
    // 7; a value with a unit prefix needs readFrequency().
    const double value = text.retainCharacters ("-+.0123456789").getDoubleValue();
    if (! std::isfinite ((float) value))
        return false;
    out = (float) value;
    return true;
}

// Tokens apply from left to right, so a repeated key keeps its last value. On failure the earlier
// tokens stay applied; parseBoardChain() works on a local slot and stores it only after success.
bool parsePedalSettings (const PedalInfo& info, const juce::String& settings, SlotParams& slot, juce::String& message)
{
    for (const auto& token : tokensOf (settings))
    {
        const auto setting = splitSetting (token);
        const auto& key = setting.key;
        const auto& value = setting.value;
        bool ok = false;
        float number = 0.0f;

        if (key == "off" && ! setting.hasEquals)
        {
            slot.on = false;
            ok = true;
        }
        else if (key == "d")
            ok = info.driveSpec.fromText (value, settingsTempo, slot.drive);
        else if (key == "c")
            ok = info.characterSpec.fromText (value, settingsTempo, slot.character);
        else if (key == "l")
        {
            if ((ok = parseLeadingNumber (value, number)))
                slot.levelDb = std::clamp (number, -24.0f, 12.0f);
        }
        else if (key == "mix")
        {
            // Percent to fraction: "mix=35" gives 0.35, and "mix=150" is held at 1.
            if ((ok = parseLeadingNumber (value, number)))
                slot.mix = std::clamp (number / 100.0f, 0.0f, 1.0f);
        }
        else if (key == "hp")
            ok = readFrequency (value, 20.0f, slot.hpHz);
        else if (key == "lp")
            ok = readFrequency (value, 20000.0f, slot.lpHz);
        else
        {
            // Extras match by name or by position ("x1" to "x4"). The keys tested above win, so an
            // extra whose name normalises to "mix" can be reached only by position.
            for (int j = 0; j < 4; ++j)
            {
                const auto& extra = info.extras[j];
                if (extra.name == nullptr)
                    break;
                if (key == normaliseSettingKey (extra.name) || key == "x" + juce::String (j + 1))
                {
                    ok = extra.spec.fromText (value, settingsTempo, slot.extra[j]);
                    break;
                }
            }
        }

        if (! ok)
        {
            message = juce::String (info.name) + ": " + quoted (token) + " is not a setting of this pedal";
            return false;
        }
    }
    return true;
}

bool parseBoardChain (const FactoryBoardPreset& preset, BoardSettings& out, juce::String& message)
{
    out = BoardSettings();
    const juce::String presetName (preset.name);

    juce::StringArray parts;
    parts.addTokens (juce::String (preset.chain), ">", "");
    parts.trim();
    // Runs after the trim, so blank parts go too: two names with "> >" between them fill slots 0
    // and 1 without a gap.
    parts.removeEmptyStrings (true);

    // Checked before the loop, because slots has six elements and i indexes it directly.
    if (parts.size() > 6)
    {
        message = presetName + ": more pedals than slots";
        return false;
    }

    for (int i = 0; i < parts.size(); ++i)
    {
        const auto& part = parts[i];
        const int open = part.indexOfChar ('(');
        const auto name = (open < 0 ? part : part.substring (0, open)).trim();
        const auto* info = findPedalByName (name);
        if (info == nullptr)
        {
            message = presetName + ": there is no pedal called " + quoted (name);
            return false;
        }

        auto slot = defaultSlotFor (*info);
        juce::String settings;
        if (open >= 0)
        {
            // A missing ")" is accepted: the settings then run to the end of the part.
            const int close = part.lastIndexOfChar (')');
            settings = close > open ? part.substring (open + 1, close) : part.substring (open + 1);
        }

        juce::String pedalMessage;
        if (! parsePedalSettings (*info, settings, slot, pedalMessage))
        {
            message = presetName + ": " + pedalMessage;
            return false;
        }
        out.slots[i] = slot;
    }

    for (const auto& token : tokensOf (juce::String (preset.boardSettings != nullptr ? preset.boardSettings : "")))
    {
        const auto setting = splitSetting (token);
        float number = 0.0f;
        // The number is read before the key is looked at, so a token without a digit fails here
        // whatever its key.
        if (! parseLeadingNumber (setting.value, number))
        {
            message = presetName + ": " + quoted (token);
            return false;
        }

        if (setting.key == "in")
            out.inputDb = std::clamp (number, -24.0f, 24.0f);
        else if (setting.key == "out")
            out.outputDb = std::clamp (number, -24.0f, 12.0f);
        else if (setting.key == "mix")
            out.mix = std::clamp (number / 100.0f, 0.0f, 1.0f);
        else if (setting.key == "lowkeep")
            out.lowKeepHz = std::clamp (number, 20.0f, 300.0f);
        else if (setting.key == "gate")
            out.gateDb = std::clamp (number, -80.0f, 0.0f);
        else
        {
            message = presetName + ": " + quoted (token) + " is not a setting of the board";
            return false;
        }
    }
    return true;
}
} // namespace trov
