#include "StandaloneApp.h"

#include "presets/Preferences.h"
#include "standalone/DisplayWait.h"
#include "standalone/SavedWindowPosition.h"

#include <iostream>

namespace trov
{
juce::PropertiesFile::Options StandaloneApp::settingsOptions()
{
    auto options = settingsFileOptions ("Standalone");
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; an absolute folder name
    // puts the file beside the preferences, in the XDG configuration folder.
    options.folderName = settingsFolder().getFullPathName();
   #endif
    return options;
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
    // JUCE's window is placed on the primary display as it is built and does not allow for
    // there being none. Nothing before this point may ask JUCE for its desktop: on Linux
    // the first such call is JUCE's only attempt to connect to the X server.
    if (const auto problem = waitForPrimaryDisplay (juce::RelativeTime::seconds (10)); problem.isNotEmpty())
    {
        std::cerr << "Zemblor cannot show its window: " << problem << "." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    auto* settings = appProperties.getUserSettings();
    const auto savedPosition = takeSavedWindowPosition (*settings);

    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settings,
        false);

    if (savedPosition.has_value())
        mainWindow->setBoundsConstrained (placeSavedWindow (mainWindow->getBounds().withPosition (*savedPosition),
                                                            juce::Desktop::getInstance().getDisplays().displays));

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
