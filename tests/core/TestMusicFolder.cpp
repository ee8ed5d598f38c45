// Every test in this executable keeps its preset folders, and the trash that deleting a
// preset uses, in a temporary home folder, never in the real one. Set before main, so it
// holds for every test and every filter.

#include "presets/MusicFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace
{
struct TemporaryHomeFolder
{
    std::string path;

    TemporaryHomeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemblor-home-XXXXXX").string();

#if defined(__unix__)
        if (mkdtemp (pattern.data()) != nullptr)
            path = pattern;

        // Without a private folder, point at one that cannot exist rather than at home.
        setenv ("HOME", path.empty() ? "/nonexistent/zemblor-tests" : path.c_str(), 1);
        unsetenv ("XDG_MUSIC_DIR");
#else
        std::error_code error;
        pattern.resize (pattern.size() - 6);
        pattern += std::to_string (std::rand());
        if (std::filesystem::create_directories (pattern, error))
            path = pattern;
#endif

        const auto home = path.empty() ? std::filesystem::temp_directory_path() / "zemblor-home" : std::filesystem::path (path);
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
