// Every test in this executable reads and writes its per-user settings in a temporary
// folder, never in the user's own: the processor opens the preferences file when it is
// constructed. Set before main, so it holds for every test and every filter.

#include "presets/Preferences.h"
#include "support/TemporaryFolder.h"

namespace
{
struct TemporarySettingsFolder
{
    std::filesystem::path path = testsupport::makeTemporaryFolder ("zemblor-tests");

    TemporarySettingsFolder()
    {
        // Without a private folder, point at one that is not the user's.
        const auto folder = path.empty() ? std::filesystem::temp_directory_path() / "zemblor-tests-unavailable" : path;
        trov::setSettingsFolderOverride (juce::File (folder.string()));
    }

    ~TemporarySettingsFolder()
    {
        if (! path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all (path, ignored);
        }
    }
};

const TemporarySettingsFolder temporarySettingsFolder;
} // namespace
