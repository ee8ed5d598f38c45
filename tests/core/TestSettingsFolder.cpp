// Every test in this executable reads and writes its per-user settings in a temporary
// folder, never in the real home folder: the processor opens the preferences file when
// it is constructed. Set before main, so it holds for every test and every filter.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__unix__)
#include <unistd.h>

namespace
{
struct TemporarySettingsFolder
{
    std::string path;

    TemporarySettingsFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemblor-tests-XXXXXX").string();

        if (mkdtemp (pattern.data()) != nullptr)
        {
            path = pattern;
            setenv ("XDG_CONFIG_HOME", path.c_str(), 1);
        }
        else
        {
            // Without a private folder, point at one that cannot exist rather than at home.
            setenv ("XDG_CONFIG_HOME", "/nonexistent/zemblor-tests", 1);
        }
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
#endif
