// Builds the bundled content from its XML sources at build time: each map
// source becomes a map database (terrain table built) in the program folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "display/map/MapLayerTesters.h"
#include "editors/map/MapSource.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMapVersion = 134;
constexpr int kMapNodeSize = 128;

bool ReadFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

// Written beside the target and renamed over it, so that a failed build never
// leaves half a map where the game looks for one.
bool BuildMap(const fs::path& source, const fs::path& target)
{
    std::string text;
    if (!ReadFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
        return false;
    }
    CPodDatabase database;
    try {
        Map* map = MapSource::Read(text, database);
        map->GetTerrainTable().Build();
    } catch (const MapSourceError& e) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), e.what());
        return false;
    }
    const fs::path temporary = target.string() + ".new";
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (!database.Create(temporary.string().c_str(), kMapVersion, kMapNodeSize) || !database.Close()) {
        std::fprintf(stderr, "%s: cannot be written\n", temporary.string().c_str());
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", target.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "map") {
        std::fprintf(stderr, "usage: build-content map <source.xml> <target.hbp>\n");
        return 2;
    }
    RegisterFoundationClasses();
    RegisterMapClasses();
    InstallWin32MapFactory();
    return BuildMap(argv[2], argv[3]) ? 0 : 1;
}
