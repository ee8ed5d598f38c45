#include "StandaloneApp.h"

#include "presets/Preferences.h"

namespace trov
{
juce::PropertiesFile::Options StandaloneApp::settingsOptions()
{
    return settingsFileOptions ("Standalone");
}

StandaloneApp::StandaloneApp()
{
    appProperties.setStorageParameters (settingsOptions());
}

StandaloneApp::~StandaloneApp()
{
    mainWindow = nullptr;
}

void StandaloneApp::initialise (const juce::String&)
{
    auto* settings = appProperties.getUserSettings();

    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settings,
        false);

    mainWindow->setVisible (true);
}

void StandaloneApp::shutdown()
{
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void StandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        if (auto* holder = mainWindow->getPluginHolder())
            holder->savePluginState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        // Let the dismissed dialogs and menus close, then ask again.
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}
} // namespace trov
