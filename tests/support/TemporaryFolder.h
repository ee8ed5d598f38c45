#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if defined(__unix__)
#include <stdlib.h>
#endif

namespace testsupport
{
// Creates a new folder "<prefix>-<unique>" in the system's temporary folder, private to
// this process even when test processes run in parallel; an empty path when it cannot.
inline std::filesystem::path makeTemporaryFolder (const std::string& prefix)
{
    std::error_code error;
    const auto root = std::filesystem::temp_directory_path (error);

    if (error)
        return {};

#if defined(__unix__)
    std::string pattern = (root / (prefix + "-XXXXXX")).string();
    return mkdtemp (pattern.data()) != nullptr ? std::filesystem::path (pattern) : std::filesystem::path();
#else
    std::random_device entropy;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = root / (prefix + "-" + std::to_string (entropy()));

        // create_directory reports false for a folder that already existed: someone else's.
        if (std::filesystem::create_directory (candidate, error))
            return candidate;
    }

    return {};
#endif
}
} // namespace testsupport
