#include "DemoFiles.h"

#include <cstdio>
#include <filesystem>

#include "FuzzSupport.h"
#include "display/map/MapLayerTesters.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

const char* const kCopied[] = {"Maps/Valmoro.hbp", "Estabs/Corps1944.hbe"};
const char* const kScenario = "Scenarios/Valmoro.hbs";

bool Missing(const std::string& path)
{
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return false;
    std::fprintf(stderr, "%s is missing: build the content target\n", path.c_str());
    return true;
}

// A copy of the map and the establishment for this process: a build that
// writes them again while a campaign runs changes nothing under it.
struct Folder {
    Folder()
    {
        RegisterModelClasses();
        InstallWin32MapFactory();
        const std::string program = HALBERD_PROGRAM_DIR;
        if (Missing(program + "/" + kScenario))
            return;
        std::string copy = ScratchPath("program");
        std::error_code error;
        for (const char* file : kCopied) {
            const std::string from = program + "/" + file;
            if (Missing(from))
                return;
            const fs::path to = fs::path(copy) / file;
            fs::create_directories(to.parent_path(), error);
            if (error || !fs::copy_file(from, to, fs::copy_options::overwrite_existing, error)) {
                std::fprintf(stderr, "%s cannot be copied: %s\n", from.c_str(), error.message().c_str());
                fs::remove_all(copy, error);
                return;
            }
        }
        path = copy;
        scenario = program + "/" + kScenario;
    }
    ~Folder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string path;
    std::string scenario;
};

const Folder& TheFolder()
{
    static const Folder folder;
    return folder;
}

} // namespace

const std::string& DemoProgramFolder() { return TheFolder().path; }

const std::string& DemoScenarioPath() { return TheFolder().scenario; }

} // namespace fuzz
