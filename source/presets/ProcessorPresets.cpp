// The processor's presets: factory board presets, board preset files and pedal presets
// (defaults, factory rows and the user's files). Every load is one undo step; saving,
// renaming and deleting change no parameter. Message thread only.

#include "processor/ZemblorAudioProcessor.h"
#include "processor/SlotParamsFrom.h"

#include "ChainText.h"
#include "PresetFiles.h"
#include "PresetXml.h"
#include "catalogue/PedalDisplayName.h"

#include <algorithm>
#include <cmath>

using namespace trov::ParamIndex;

namespace
{
// Slots count from 0, so slotCount itself is refused. Methods that take a slot from outside check
// it here before they index slotPresetNames or work out a parameter index from it.
bool isSlot (int slot) noexcept
{
    return slot >= 0 && slot < trov::slotCount;
}

// A value read from a file: clamped to its range, the fallback when it is not a number.
float clampedOr (double value, float low, float high, float fallback) noexcept
{
    // The finite test comes first because a NaN would pass through std::clamp unchanged. Infinity
    // also gives the fallback and not the nearer limit: for a range of -24 to 12, 40 becomes 12
    // but "inf" becomes the fallback.
    return std::isfinite (value) ? std::clamp ((float) value, low, high) : fallback;
}

// A record value about to become a parameter: a value that is not finite must not reach
// the parameter tree, so it becomes the parameter's default.
float finiteOrDefault (float value, int index) noexcept
{
    // Only values that are not finite are replaced; a finite value outside the parameter's range
    // is passed on as it is.
    return std::isfinite (value) ? value : paramSpecs[index].defaultValue;
}

// savePedalPreset writes this root tag and loadPedalPreset refuses a file without it, so changing
// it makes the presets users have already saved unreadable.
constexpr const char* pedalRootTag = "TrovPedal";
} // namespace

//==============================================================================
juce::File ZemblorAudioProcessor::boardPresetsFolder()
{
    return trov::boardPresetsFolder();
}

juce::Array<juce::File> ZemblorAudioProcessor::listUserBoardPresets()
{
    return trov::listBoardPresetFiles (boardPresetsFolder());
}

juce::File ZemblorAudioProcessor::pedalPresetsRoot()
{
    return trov::pedalPresetsRoot();
}

juce::File ZemblorAudioProcessor::pedalPresetsFolder (int pedalId)
{
    return trov::pedalPresetsFolder (pedalId);
}

int ZemblorAudioProcessor::currentFactoryPresetIndex() const
{
    // A board that came from a file has a path in presetFile, so a user's file named like a
    // factory preset is not taken for that factory preset.
    if (presetFile.isNotEmpty() || presetName.isEmpty())
        return -1;

    const auto& presets = trov::factoryBoardPresets();

    // The board keeps only the preset's name, so the index is found again by exact comparison, and
    // the first preset of that name wins.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presetName == presets[i].name)
            return (int) i;

    return -1;
}

// Factory presets and user files form one ring: indices below factoryCount are factory presets,
// the rest are files in the order of listUserBoardPresets. The folder is listed again on each
// step, so added or removed files count at once.
bool ZemblorAudioProcessor::stepBoardPreset (int direction, juce::String& message)
{
    const int factoryCount = (int) trov::factoryBoardPresets().size();
    const auto userFiles = listUserBoardPresets();
    const int count = factoryCount + userFiles.size();

    if (count == 0)
        return false;

    int current = currentFactoryPresetIndex();

    // The board's file is searched by its full path without regard to case. If it is no longer in
    // the list, current stays -1 and the step starts from an end of the ring.
    if (current < 0 && presetFile.isNotEmpty())
        for (int i = 0; i < userFiles.size(); ++i)
            if (userFiles[i].getFullPathName().equalsIgnoreCase (presetFile))
            {
                current = factoryCount + i;
                break;
            }

    // Without a known position, a step forward lands on the first preset and a step back on the
    // last one.
    int next = direction > 0 ? 0 : count - 1;

    // C++ keeps the sign of the left operand in %, hence the added count. With 5 presets, current
    // 0 and direction -1 the steps give -1, then 4, then 4. Reducing direction first keeps the sum
    // small even for a huge step.
    if (current >= 0)
        next = ((current + direction % count) % count + count) % count;

    if (next < factoryCount)
        return loadFactoryPreset (next, message);

    return loadBoardPresetFile (userFiles[next - factoryCount], message);
}

bool ZemblorAudioProcessor::loadBoardPresetFile (const juce::File& file, juce::String& message)
{
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
    {
        message = "Could not read " + file.getFullPathName();
        return false;
    }

    bool applied = false;

    // The file is read and parsed before the transaction opens, so an unreadable file never gets
    // as far as one. A null document and a document that applyStateXml refuses end in the same
    // message.
    if (const auto xml = trov::readPresetXml (file))
    {
        const HistoryTransaction transaction (*history);
        applied = applyStateXml (*xml, true);
    }

    if (! applied)
    {
        message = file.getFileName() + " is not a Zemblor preset";
        return false;
    }

    // Loading a preset file leaves presetName as it was, so the name and path are set here, and
    // only once the load has succeeded. The labels are published again because those sent during
    // the load still held the old name.
    presetName = trov::presetNameOf (file);
    presetFile = file.getFullPathName();
    publishBoardLabels();
    return true;
}

juce::File ZemblorAudioProcessor::boardPresetFileFor (const juce::File& chosen)
{
    return trov::boardPresetFileFor (chosen);
}

bool ZemblorAudioProcessor::saveBoardPresetFile (const juce::File& chosen, juce::String& message)
{
    const auto file = boardPresetFileFor (chosen);

    // Whoever chose `chosen` was warned about that file, not about the one the extension
    // turns it into, so that one is never replaced here.
    if (file != chosen && file.exists())
    {
        message = "There is already a preset called " + file.getFileName();
        return false;
    }

    const auto xml = createStateXml (true);
    // The order of the tests matters: a reserved device name is refused before any folder is
    // created, and the file is written only when its folder is there.
    const bool written = xml != nullptr
                         && ! trov::isReservedFileName (file.getFileName())
                         && file.getParentDirectory().createDirectory().wasOk()
                         && trov::writeFileAtomically (file, trov::presetXmlData (*xml));

    if (! written)
    {
        message = "Could not write " + file.getFullPathName();
        return false;
    }

    // From here on the board belongs to the saved file. The path in presetFile makes
    // currentFactoryPresetIndex return -1 even if the name equals a factory preset's.
    presetName = trov::presetNameOf (file);
    presetFile = file.getFullPathName();
    publishBoardLabels();
    return true;
}

//==============================================================================
bool ZemblorAudioProcessor::loadFactoryPreset (int index, juce::String& message)
{
    const auto& presets = trov::factoryBoardPresets();

    if (index < 0 || index >= (int) presets.size())
    {
        message = "There is no such preset";
        return false;
    }

    const auto& preset = presets[(size_t) index];
    // The chain is parsed into a local board first, so a preset that fails to parse leaves the
    // parameters and names as they were.
    trov::BoardSettings board;

    if (! trov::parseBoardChain (preset, board, message))
        return false;

    {
        // This transaction spans all parameter changes of the load, including the ones
        // applySlotParams makes inside its own transaction, so that one undo takes back the whole
        // board.
        const HistoryTransaction transaction (*history);

        for (int slot = 0; slot < trov::slotCount; ++slot)
            applySlotParams (slot, board.slots[slot], true);

        setParameterValue (input, finiteOrDefault (board.inputDb, input));
        setParameterValue (output, finiteOrDefault (board.outputDb, output));
        setParameterValue (mix, finiteOrDefault (board.mix, mix));
        setParameterValue (lowKeep, finiteOrDefault (board.lowKeepHz, lowKeep));
        setParameterValue (gate, finiteOrDefault (board.gateDb, gate));
        // The limiter and the DC block are switched on whatever state the previous board left them
        // in.
        setParameterValue (limiter, 1.0f);
        setParameterValue (dcBlock, 1.0f);

        resetModulation();

        // This counts on morph and the eight parameters after it having consecutive indices; a
        // parameter inserted among them would be zeroed too.
        for (int source = 0; source < 9; ++source)
            setParameterValue (morph + source, 0.0f);
    }

    for (int i = 0; i < 8; ++i)
        setMacroName (i, {});

    // The slots now hold the board's settings and not a pedal preset. An old name left here could
    // make slotPresetFile point to a user's file that has nothing to do with the slot.
    for (auto& name : slotPresetNames)
        name = {};

    // A name together with an empty path is what marks a factory preset for
    // currentFactoryPresetIndex.
    presetName = preset.name;
    presetFile = {};
    publishBoardLabels();
    return true;
}

// Writes a slot's controls as one undo step. Board presets pass withTypeAndOn as true; pedal
// presets pass false, so the model and the on switch stay as they are. A slot out of range is
// ignored.
void ZemblorAudioProcessor::applySlotParams (int slot, const SlotParams& params, bool withTypeAndOn)
{
    if (! isSlot (slot))
        return;

    const HistoryTransaction transaction (*history);

    if (withTypeAndOn)
    {
        // The type is set before the controls, so that the values written below have the last word
        // for the new model.
        setSlotType (slot, params.type);
        setParameterValue (slotParam (slot, slotOn), params.on ? 1.0f : 0.0f);
    }

    const auto set = [&] (int control, float value)
    {
        const int index = slotParam (slot, control);
        setParameterValue (index, finiteOrDefault (value, index));
    };

    set (slotDrive, params.drive);
    set (slotChar, params.character);
    set (slotLevel, params.levelDb);
    set (slotHp, params.hpHz);
    set (slotMix, params.mix);
    set (slotLp, params.lpHz);

    // The four extra controls must keep consecutive indices from slotExtra1 on.
    for (int x = 0; x < 4; ++x)
        set (slotExtra1 + x, params.extra[x]);
}

// Reads the slot's current parameter values, so changes made since a preset was loaded are
// included. A slot out of range gives the empty preset slot.
SlotParams ZemblorAudioProcessor::readSlotParams (int slot) const
{
    if (! isSlot (slot))
        return trov::emptyPresetSlot();

    const auto raw = [&] (int control) { return rawValues[(size_t) slotParam (slot, control)]->load(); };

    auto params = trov::slotParamsFrom (raw);
    // The type comes from slotTypeOf and replaces whatever slotParamsFrom put there.
    params.type = slotTypeOf (slot);
    return params;
}

//==============================================================================
std::vector<PedalPresetEntry> ZemblorAudioProcessor::listPedalPresets (int pedalId)
{
    // The order is fixed: the defaults, then the factory presets, then the user's files.
    // stepPedalPreset walks the entries in this order. A known model has at least the "Default"
    // entry, so an empty list means an unknown pedal.
    std::vector<PedalPresetEntry> entries;

    if (findPedalInfo (pedalId) == nullptr)
        return entries;

    entries.push_back ({ "Default", PedalPresetEntry::Kind::defaults, {}, nullptr });

    // The entry keeps a pointer to the factory preset and not a copy, so the preset must outlive
    // the list.
    for (const auto* preset : trov::factoryPresetsForPedal (pedalId))
        entries.push_back ({ preset->name, PedalPresetEntry::Kind::factory, {}, preset });

    for (const auto& file : trov::listPedalPresetFiles (pedalPresetsFolder (pedalId)))
        entries.push_back ({ trov::presetNameOf (file), PedalPresetEntry::Kind::user, file.getFullPathName(), nullptr });

    return entries;
}

// Gives an empty File when the slot is out of range or nothing of the name survives
// presetFileNameFor; savePedalPreset takes that as a missing name. The folder follows the model
// now in the slot, so the same name leads to another file once the type changes.
juce::File ZemblorAudioProcessor::pedalPresetFileFor (int slot, const juce::String& name) const
{
    if (! isSlot (slot))
        return {};

    const auto fileName = trov::presetFileNameFor (name);

    if (fileName.isEmpty())
        return {};

    return pedalPresetsFolder (slotTypeOf (slot)).getChildFile (fileName + trov::pedalPresetExtension);
}

// A slot stores only a preset name, and its file is worked out from that name each time. An empty
// result tells the rename and delete methods that the slot holds no preset of the user's own.
juce::String ZemblorAudioProcessor::slotPresetFile (int slot) const
{
    if (! isSlot (slot) || slotPresetNames[(size_t) slot].isEmpty())
        return {};

    const auto file = pedalPresetFileFor (slot, slotPresetNames[(size_t) slot]);
    return file.existsAsFile() ? file.getFullPathName() : juce::String();
}

bool ZemblorAudioProcessor::stepPedalPreset (int slot, int direction, juce::String& message)
{
    if (! isSlot (slot))
        return false;

    const auto entries = listPedalPresets (slotTypeOf (slot));
    const int count = (int) entries.size();

    if (count == 0)
        return false;

    // A user's file may have the same name as a factory preset or "Default", so the name alone
    // does not settle the position; the entry must also be of the matching kind.
    const bool isUser = slotPresetFile (slot).isNotEmpty();
    const auto& name = slotPresetNames[(size_t) slot];
    int current = -1;

    for (int i = 0; i < count; ++i)
        if (entries[(size_t) i].name == name && (entries[(size_t) i].kind == PedalPresetEntry::Kind::user) == isUser)
            current = i;

    int next = direction > 0 ? 0 : count - 1;

    if (current >= 0)
        next = ((current + direction % count) % count + count) % count;

    return loadPedalPreset (slot, entries[(size_t) next], message);
}

// The settings are gathered in a local copy and applied only at the end, so each failing path
// leaves the slot's controls and its preset name untouched.
bool ZemblorAudioProcessor::loadPedalPreset (int slot, const PedalPresetEntry& entry, juce::String& message)
{
    const auto* model = isSlot (slot) ? findPedalInfo (slotTypeOf (slot)) : nullptr;

    if (model == nullptr)
    {
        message = "There is no pedal in that slot";
        return false;
    }

    // Starting from the model's defaults means that an attribute missing from a user's file gives
    // the default and not the slot's present value.
    auto params = trov::defaultSlotFor (*model);
    const juce::String modelName (model->name);

    if (entry.kind == PedalPresetEntry::Kind::factory)
    {
        juce::String parseMessage;

        // The pointer and the pedal id are tested before the settings are parsed. If either fails,
        // parseMessage is still empty and the general message is used.
        if (entry.factory == nullptr || entry.factory->pedalId != model->id
            || ! trov::parsePedalSettings (*model, entry.factory->settings, params, parseMessage))
        {
            message = parseMessage.isNotEmpty() ? parseMessage : entry.name + " is not a preset of " + modelName;
            return false;
        }
    }
    else if (entry.kind == PedalPresetEntry::Kind::user)
    {
        // JUCE's File constructor asserts on a relative path, so such a path becomes an empty
        // File, and no read is tried.
        const juce::File file (juce::File::isAbsolutePath (entry.file) ? juce::File (entry.file) : juce::File());
        const auto xml = file.getFullPathName().isNotEmpty() ? trov::readPresetXml (file) : nullptr;

        // A missing or unreadable pedal attribute counts as 0. The id must equal that of the model
        // in the slot, because the same attributes mean other settings on another pedal.
        if (xml == nullptr || ! xml->hasTagName (pedalRootTag)
            || trov::readIntegerText (xml->getStringAttribute ("pedal")).value_or (0) != model->id)
        {
            message = file.getFileName() + " is not a preset of " + modelName;
            return false;
        }

        // Missing text or text that does not start with a number gives the fallback; a number is
        // clamped. For Mix, "1.5" becomes 1, "0.25" stays, and "nan" gives the model's default.
        const auto read = [&] (const char* name, float fallback, float low, float high)
        {
            const auto number = trov::readNumberText (xml->getStringAttribute (name));
            return number ? clampedOr (*number, low, high, fallback) : fallback;
        };

        params.drive = read ("Drive", params.drive, 0.0f, 1.0f);
        params.character = read ("Char", params.character, 0.0f, 1.0f);
        params.levelDb = read ("Level", params.levelDb, -24.0f, 12.0f);
        params.hpHz = read ("Hp", params.hpHz, 20.0f, 20000.0f);
        params.lpHz = read ("Lp", params.lpHz, 20.0f, 20000.0f);
        params.mix = read ("Mix", params.mix, 0.0f, 1.0f);

        // The attributes are X1 to X4 for the indices 0 to 3. The temporary string lives until the
        // whole statement ends, so its raw pointer stays valid during the call to read.
        for (int x = 0; x < 4; ++x)
            params.extra[x] = read (("X" + juce::String (x + 1)).toRawUTF8(), params.extra[x], 0.0f, 1.0f);
    }

    applySlotParams (slot, params, false);
    slotPresetNames[(size_t) slot] = entry.kind == PedalPresetEntry::Kind::defaults ? juce::String ("Default") : entry.name;
    publishBoardLabels();
    return true;
}

bool ZemblorAudioProcessor::savePedalPreset (int slot, const juce::String& name, juce::String& message)
{
    const auto* model = isSlot (slot) ? findPedalInfo (slotTypeOf (slot)) : nullptr;

    if (model == nullptr)
    {
        message = "There is no pedal in that slot";
        return false;
    }

    const auto file = pedalPresetFileFor (slot, name);

    if (file == juce::File())
    {
        message = "A preset needs a name";
        return false;
    }

    // Only the slot's own file is saved over. Another file of that name (the typed name
    // may have lost characters on its way to a file name, or differ only in case on a
    // system that ignores case) belongs to another preset.
    const auto ownFile = slotPresetFile (slot);

    // ownFile is empty when the slot holds no user preset; an existing file is then never
    // replaced.
    if (file.exists() && ! file.getFullPathName().equalsIgnoreCase (ownFile))
    {
        message = "There is already a preset called " + trov::presetNameOf (file);
        return false;
    }

    const auto params = readSlotParams (slot);
    // loadPedalPreset reads these attributes by the same names, so both must change together. It
    // does not read version or pedalName.
    juce::XmlElement xml (pedalRootTag);
    xml.setAttribute ("version", 1);
    xml.setAttribute ("pedal", model->id);
    xml.setAttribute ("pedalName", pedalDisplayName (model->id));
    xml.setAttribute ("Drive", (double) params.drive);
    xml.setAttribute ("Char", (double) params.character);
    xml.setAttribute ("Level", (double) params.levelDb);
    xml.setAttribute ("Hp", (double) params.hpHz);
    xml.setAttribute ("Lp", (double) params.lpHz);
    xml.setAttribute ("Mix", (double) params.mix);

    for (int x = 0; x < 4; ++x)
        xml.setAttribute ("X" + juce::String (x + 1), (double) params.extra[x]);

    // The model's folder may not exist before the first save, and the temporary file is written
    // beside the target, so the folder has to be made first.
    const bool written = file.getParentDirectory().createDirectory().wasOk()
                         && trov::writeFileAtomically (file, trov::presetXmlData (xml));

    if (! written)
    {
        message = "Could not write " + file.getFullPathName();
        return false;
    }

    // The name is taken from the file and not from what was typed, since slotPresetFile must find
    // the same file through it later.
    slotPresetNames[(size_t) slot] = trov::presetNameOf (file);
    publishBoardLabels();
    return true;
}

bool ZemblorAudioProcessor::renamePedalPreset (int slot, const juce::String& newName, juce::String& message)
{
    const auto oldPath = slotPresetFile (slot);
    const auto fileName = trov::presetFileNameFor (newName);

    if (oldPath.isEmpty())
    {
        message = "Only your own presets can be renamed";
        return false;
    }

    if (fileName.isEmpty())
    {
        message = "A preset needs a name";
        return false;
    }

    const juce::File old (oldPath);
    const auto target = old.getParentDirectory().getChildFile (fileName + trov::pedalPresetExtension);

    if (target.getFullPathName().equalsIgnoreCase (oldPath))
        return true;

    // The test for an existing target has to come first, because JUCE's moveFileTo replaces a file
    // that is already there.
    if (! target.exists() && old.moveFileTo (target))
    {
        slotPresetNames[(size_t) slot] = fileName;
        publishBoardLabels();
        return true;
    }

    message = target.exists() ? "There is already a preset called " + fileName
                              : "Could not rename " + old.getFileName();
    return false;
}

bool ZemblorAudioProcessor::deletePedalPreset (int slot, juce::String& message)
{
    const auto path = slotPresetFile (slot);

    if (path.isEmpty())
    {
        message = "Only your own presets can be deleted";
        return false;
    }

    // Where the desktop has no trash (JUCE finds none on Linux without ~/.Trash or
    // ~/.local/share/Trash/files), the file is deleted for good.
    const juce::File file (path);

    if (! file.moveToTrash() && ! file.deleteFile())
    {
        message = "Could not delete " + file.getFileName();
        return false;
    }

    // Only the name is cleared. The slot keeps its sound, and with no name it no longer counts as
    // holding a user's preset.
    slotPresetNames[(size_t) slot] = {};
    publishBoardLabels();
    return true;
}
