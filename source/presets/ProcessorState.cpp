// The processor's host state: the state document written and read, wrapped for the host,
// and handed between the host's threads and the message thread.

#include "../processor/ZemblorAudioProcessor.h"

#include "StateDocument.h"
#include "StateHandOver.h"

#include <algorithm>
#include <mutex>
#include <numeric>

namespace
{
// Without a message manager there is no other thread to hand over to.
bool onMessageThread()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}
} // namespace

void ZemblorAudioProcessor::createStateHandOver()
{
    stateHandOver = std::make_unique<trov::StateHandOver> ([this] (const trov::StateDocument& document, bool clearsHistory)
                                                           { applyDocumentNow (document, clearsHistory); });
    publishBoardLabels();
}

trov::BoardLabels ZemblorAudioProcessor::currentBoardLabels() const
{
    trov::BoardLabels labels;
    labels.macroNames = macroNames;
    labels.slotPresetNames = slotPresetNames;
    labels.presetName = presetName;
    labels.uiScale = uiScale;
    return labels;
}

void ZemblorAudioProcessor::publishBoardLabels()
{
    if (stateHandOver != nullptr)
        stateHandOver->publishLabels (currentBoardLabels());
}

void ZemblorAudioProcessor::followAbsoluteMorphUnlessLoading()
{
    // Half-loaded, Morph and the ends may belong to different boards.
    if (! stateHandOver->isHandingOver())
        followAbsoluteMorph();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> ZemblorAudioProcessor::createStateXml (bool isPresetFile)
{
    // copyState holds the tree's lock while it flushes and copies the parameter values.
    const auto parametersXml = parameters.copyState().createXml();

    if (parametersXml == nullptr)
        return nullptr;

    trov::StateDocument document;

    if (auto pending = stateHandOver->pendingDocument())
    {
        document = std::move (*pending);

        // A preset file carries no preset name or scale; the board keeps its own.
        if (document.isPresetFile)
        {
            const auto current = onMessageThread() ? currentBoardLabels() : stateHandOver->publishedLabels();
            document.labels.presetName = current.presetName;
            document.labels.uiScale = current.uiScale;
        }
    }
    else
    {
        document.modulation = readModulationTables();
        document.labels = onMessageThread() ? currentBoardLabels() : stateHandOver->publishedLabels();
    }

    return trov::writeStateDocument (*parametersXml, document, isPresetFile);
}

bool ZemblorAudioProcessor::applyStateXml (const juce::XmlElement& xml, bool isPresetFile)
{
    auto document = trov::readStateDocument (xml, isPresetFile);

    if (! document)
        return false;

    loadDocument (std::move (*document), false);
    return true;
}

void ZemblorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_lock<std::mutex> turn;

    if (! onMessageThread())
        turn = std::unique_lock<std::mutex> (stateHandOver->otherThreadTurn());

    if (const auto xml = createStateXml (false))
        copyXmlToBinary (*xml, destData);
}

void ZemblorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = trov::readHostBlob (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto document = trov::readStateDocument (*xml, false);

    if (! document)
        return;

    loadDocument (std::move (*document), true);
}

//==============================================================================
void ZemblorAudioProcessor::loadDocument (trov::StateDocument document, bool clearsHistory)
{
    if (onMessageThread())
    {
        stateHandOver->discardPending();
        applyDocumentNow (document, clearsHistory);
        return;
    }

    // The host expects the parameters to hold the loaded values when this returns; the
    // rest waits for the message thread.
    const std::lock_guard<std::mutex> turn (stateHandOver->otherThreadTurn());
    ++stateHandOver->loadsInFlight;
    replaceParameters (document);
    stateHandOver->post (std::move (document), clearsHistory);
    --stateHandOver->loadsInFlight;
}

void ZemblorAudioProcessor::replaceParameters (const trov::StateDocument& document)
{
    // In the order of ids, as the parameter tree lists its own: a loaded board saves as it
    // was loaded.
    static const auto idOrder = []
    {
        std::array<int, trov::paramCount> order {};
        std::iota (order.begin(), order.end(), 0);
        std::sort (order.begin(), order.end(), [] (int a, int b) { return juce::String (paramSpecs[a].id) < juce::String (paramSpecs[b].id); });
        return order;
    }();

    juce::ValueTree tree (parameterTreeType);

    for (const int i : idOrder)
    {
        // A parameter the document does not list keeps its value (the tree would give it
        // its default).
        const auto& value = document.parameters[(size_t) i];
        juce::ValueTree entry ("PARAM");
        entry.setProperty ("id", paramSpecs[i].id, nullptr);
        entry.setProperty ("value", value ? *value : currentRawValue (i), nullptr);
        tree.appendChild (entry, nullptr);
    }

    parameters.replaceState (tree);
}

void ZemblorAudioProcessor::applyDocumentNow (const trov::StateDocument& document, bool clearsHistory)
{
    replaceParameters (document);

    resetModulation();
    writeModulationTables (document.modulation);
    macroNames = document.labels.macroNames;
    // So that the timer does not walk the targets after a load.
    lastMorph = currentRawValue (trov::ParamIndex::morph);

    slotPresetNames = document.labels.slotPresetNames;

    if (! document.isPresetFile)
    {
        uiScale = document.labels.uiScale;
        presetName = document.labels.presetName;

        // The document names no file: the current one stays only while the loaded name is
        // still its name, so that saving over "the current file" never writes another board
        // into a preset of a different name.
        if (presetFile.isNotEmpty() && juce::File (presetFile).getFileNameWithoutExtension() != presetName)
            presetFile = {};
    }

    publishBoardLabels();

    if (clearsHistory && history != nullptr)
        history->undoManager.clearUndoHistory();
}
