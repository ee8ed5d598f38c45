#pragma once

#include "BoardEngine.h"
#include "BoardParams.h"
#include "Modulation.h"
#include "ParamHistory.h"
#include "ParamSpecs.h"
#include "../catalogue/ControlSpec.h"
#include "../presets/PresetFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace trov
{
struct StateDocument;
struct BoardLabels;
class StateHandOver;
} // namespace trov

// The host-facing object of the effect, the same in the plug-in and the program. On the
// audio thread it turns each host block into one BlockParams record and runs the board
// engine over it in chunks of at most 32 samples; on the message thread a 50 ms timer
// keeps the reported latency current.
class ZemblorAudioProcessor : public juce::AudioProcessor,
                              private juce::Timer
{
public:
    ZemblorAudioProcessor();
    ~ZemblorAudioProcessor() override;

    const juce::String getName() const override { return "Zemblor"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Value text of parameter i (the float parameters' text functions). A slot's Drive,
    // Character and extra controls show the loaded model's format, every other parameter
    // its row's. Text that names no value gives the parameter's current value.
    juce::String parameterValueToText (int index, float value) const;
    float textToParameterValue (int index, const juce::String& text) const;
    // The value a typed text names for parameter i, or nothing when it names none.
    std::optional<float> parseParameterText (int index, const juce::String& text) const;
    // Sets parameter i from typed text, limited to its range; false (nothing changes) for
    // empty text, text that names no value and an index outside 0..89.
    bool setParameterFromText (int index, const juce::String& text);
    // The format of a slot control of the loaded model (Drive, Character, X1..X4), or null.
    const ControlSpec* controlSpecForParameter (int index) const;

    // Writes parameter i in real units as one host gesture; nothing for an index outside
    // 0..89 or a value that is not finite.
    void setParameterValue (int index, float value);

    // Parameter p's value for the engine, given its raw value and the values of "Morph" and
    // "Macro1".."Macro8". Audio thread: no allocation, no lock.
    float modulatedValue (int index, float raw, const float* sources) const noexcept;

    // True once the destructor has begun; render calls then only clear their buffers.
    bool isShuttingDown() const noexcept { return shuttingDown.load(); }

    juce::String presetName, presetFile;
    float uiScale = 1.0f;
    bool parametersReady = false;

    juce::AudioProcessorValueTreeState parameters;
    std::array<juce::RangedAudioParameter*, trov::paramCount> paramObjects {};
    std::array<std::atomic<float>*, trov::paramCount> rawValues {};

    // The undo history over all 90 parameters; destroyed first by the destructor.
    std::unique_ptr<trov::ParamHistory> history;

    // Undo and redo of the history, refused while a gesture or a transaction is open.
    bool undo();
    bool redo();

    // The model id a slot holds (its type parameter, whole; 0 when not finite).
    int slotTypeOf (int slot) const;

    // Slot operations (message thread), each one undo step; nothing for a slot outside 0..5.
    // Steps the slot to the next (direction > 0) or previous model, wrapping at both ends.
    void stepSlotType (int slot, int direction);
    // Moves slot from to position to; the slots between shift by one toward from.
    void moveSlot (int from, int to);
    void swapSlots (int a, int b);
    // setSlotType, then the model's default Mix.
    void setSlotTypeWithDefaults (int slot, int typeId);
    // Sets the model and its extras' defaults; a new model also clears the slot's preset
    // name and modulation.
    void setSlotType (int slot, int typeId);

    // The modulation state's part of a history snapshot, and its restore from a snapshot
    // tail of any length.
    void captureModulationState (std::vector<float>& snapshot) const;
    void restoreModulationState (const float* values, size_t count);
    // Exchanges or clears the modulation columns of slots (callers hold a transaction).
    void swapSlotModulation (int a, int b);
    void clearSlotModulation (int slot);

private:
    // The type of the parameter tree. Named once here: reading it from `parameters.state`
    // on a host thread would race with a load on the message thread that replaces the tree.
    static constexpr const char* parameterTreeType = "Parameters";

    std::atomic<bool> shuttingDown { false };
    std::atomic<int> renderCount { 0 };
    trov::BoardEngine engine;
    std::atomic<double> currentSampleRate { 0.0 };

public:
    std::atomic<float> inputPeak { 0.0f }, outputPeak { 0.0f };
    std::array<std::atomic<float>, trov::slotCount> slotPeak {}, slotReduction {};
    // Written by the audio thread, read by the value text on the message thread.
    std::atomic<double> hostBpm { 120.0 };
    std::array<juce::String, trov::slotCount> slotPresetNames;

    // Modulation: the depth of each source (row) on each target (column), the morph ends
    // and their flags. Written on the message thread only, element by element as whole
    // values; the audio thread reads targetModulated, modDepths and absoluteMorph once per
    // block without a lock.
    std::array<std::array<std::atomic<float>, trov::modTargetCount>, trov::modSourceCount> modDepths {};
    std::array<std::atomic<bool>, trov::modTargetCount> targetModulated {};
    std::atomic<bool> anyTargetModulated { false }; // lets a block without modulation skip it
    std::array<std::array<std::atomic<float>, trov::modTargetCount>, trov::morphEndCount> morphSnapshots {};
    std::array<std::atomic<bool>, trov::morphEndCount> morphSnapshotSet {};
    std::atomic<bool> absoluteMorph { false };
    // Message thread only.
    float lastMorph = 0.0f;
    std::array<float, trov::modTargetCount> morphBase {};
    bool awaitingMorphB = false;
    std::array<juce::String, trov::macroCount> macroNames;

    // Modulation operations (message thread). Sources outside 0..8, parameters that are no
    // target and slots outside 0..5 do nothing; depths that are not finite are refused.
    float modulatedNormalisedValue (int index) const;
    // The parameter's normalised value plus the macros' ranges (no morph), 0 for no target.
    float effectiveNormalisedValue (int index) const;
    float getDepth (int source, int index) const;
    void setDepth (int source, int index, float depth);
    void clearSource (int source);
    int modulationSourceMask (int index) const;
    int countModulatedTargets (int source) const;
    // All depths and ends cleared, relative mode (callers hold a transaction).
    void resetModulation();
    void updateModulatedTargets();
    void clearSlotSnapshots (int slot);
    void setMorph (float value);
    // Walks the targets of absolute mode along with Morph (the 50 ms timer, setMorph and
    // the morph strip call it).
    void followAbsoluteMorph();
    void setAbsoluteMorph (bool on);
    // Stores end A (side 0) or B (side 1).
    void storeMorphSnapshot (int side);
    juce::String getMacroName (int index) const;
    void setMacroName (int index, const juce::String& name);
    trov::ModulationState readModulationTables() const;
    void writeModulationTables (const trov::ModulationState& state);

    // The state document: the parameter tree, the modulation and, in the host's form, the
    // preset labels and the editor scale. applyStateXml is false (nothing changes) for a
    // document that is none.
    std::unique_ptr<juce::XmlElement> createStateXml (bool isPresetFile);
    bool applyStateXml (const juce::XmlElement& xml, bool isPresetFile);

    // Presets (message thread). A load is one undo step; saving, renaming and deleting
    // change no parameter. Operations that can fail return false with a message.
    static juce::File boardPresetsFolder();
    static juce::Array<juce::File> listUserBoardPresets();
    // The factory preset that presetName names, -1 for a user file or none.
    int currentFactoryPresetIndex() const;
    // The next (direction > 0) or previous preset of the factory presets followed by the
    // user's files, wrapping at both ends.
    bool stepBoardPreset (int direction, juce::String& message);
    bool loadFactoryPreset (int index, juce::String& message);
    bool loadBoardPresetFile (const juce::File& file, juce::String& message);
    // The file that saveBoardPresetFile writes for a chosen one (the extension put right):
    // a file chooser's overwrite warning must see this file.
    static juce::File boardPresetFileFor (const juce::File& chosen);
    // Refuses to replace an existing file other than the chosen one.
    bool saveBoardPresetFile (const juce::File& chosen, juce::String& message);

    static juce::File pedalPresetsRoot();
    static juce::File pedalPresetsFolder (int pedalId);
    // "Default", the model's factory presets, then the user's files; empty for an unknown id.
    static std::vector<PedalPresetEntry> listPedalPresets (int pedalId);
    // The full path of the slot's current preset when it is one of the user's files, else empty.
    juce::String slotPresetFile (int slot) const;
    bool stepPedalPreset (int slot, int direction, juce::String& message);
    bool loadPedalPreset (int slot, const PedalPresetEntry& entry, juce::String& message);
    // Saves over an existing file only when it is the slot's current preset.
    bool savePedalPreset (int slot, const juce::String& name, juce::String& message);
    bool renamePedalPreset (int slot, const juce::String& newName, juce::String& message);
    // Moves the file to the trash, or deletes it where there is none.
    bool deletePedalPreset (int slot, juce::String& message);

    // Writes a slot from a record as one undo step (model and On switch only when asked).
    void applySlotParams (int slot, const SlotParams& params, bool withTypeAndOn);
    // The slot's current raw values.
    SlotParams readSlotParams (int slot) const;

    std::array<juce::NormalisableRange<float>, trov::paramCount> paramRanges;
    std::atomic<float> limiterReduction { 0.0f };
    std::atomic<bool> gateOpen { true };

private:
    // The engine's latency of each oversampling index as of the last prepareToPlay, for
    // the message thread's latency update.
    std::array<std::atomic<int>, 4> preparedLatency {};

    void timerCallback() override;
    void renderBoard (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    void fillBlockParams (BlockParams& params, bool bypassed) const noexcept;
    float finiteRawValue (int index) const noexcept;
    int oversamplingIndex() const noexcept;
    void updateLatency();

    void createHistory();
    // Parameter i's current value in real units, as the history reads it.
    float realValue (int index) const;

    float currentRawValue (int index) const noexcept;
    float currentNormalisedValue (int index) const noexcept;
    void shiftParameter (int index, float offset);
    void resetMorphEnds();

    // The timer's morph follow, held back while a host-thread state load is handed over.
    void followAbsoluteMorphUnlessLoading();
    void createStateHandOver();
    trov::BoardLabels currentBoardLabels() const;
    void publishBoardLabels();
    void loadDocument (trov::StateDocument document, bool clearsHistory);
    void applyDocumentNow (const trov::StateDocument& document, bool clearsHistory);
    void replaceParameters (const trov::StateDocument& document);

    // The pedal preset file a name gives in the slot's model's folder; none for a slot
    // outside 0..5 or a name that leaves no file name.
    juce::File pedalPresetFileFor (int slot, const juce::String& name) const;

    // Hands host-thread state loads to the message thread; destroyed first of the members.
    std::unique_ptr<trov::StateHandOver> stateHandOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZemblorAudioProcessor)
};
