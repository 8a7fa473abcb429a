#pragma once
// A folder of the test's own below the system's temporary folder, removed with
// everything in it when the holder goes; an empty path when none could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testsupport {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& kind = "test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("halberd-" + kind + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path;
};

} // namespace testsupport
