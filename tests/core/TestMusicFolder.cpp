// Every test in this executable keeps its preset folders, and the trash that deleting a
// preset uses, in a temporary home folder, never in the real one. Set before main, so it
// holds for every test and every filter. (Windows' recycle bin cannot be moved; the
// Windows test run gives Wine a home folder of its own.)

#include "presets/MusicFolder.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>

namespace
{
struct TemporaryHomeFolder
{
    std::filesystem::path path = testsupport::makeTemporaryFolder ("zemblor-home");

    TemporaryHomeFolder()
    {
#if defined(__unix__)
        // Without a private folder, point at one that cannot exist rather than at home.
        setenv ("HOME", path.empty() ? "/nonexistent/zemblor-tests" : path.c_str(), 1);
        unsetenv ("XDG_MUSIC_DIR");
#endif
        const auto home = path.empty() ? std::filesystem::temp_directory_path() / "zemblor-home" : path;
        trov::setMusicFolderOverride (juce::File ((home / "Music").string()));
    }

    ~TemporaryHomeFolder()
    {
        if (! path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all (path, ignored);
        }
    }
};

const TemporaryHomeFolder temporaryHomeFolder;
} // namespace
