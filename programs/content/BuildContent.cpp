// Builds the bundled content from its XML sources at build time: each map
// source becomes a map database (terrain table built) and each scenario source
// a scenario database with its summary, in the program folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "display/map/MapLayerTesters.h"
#include "display/map/MapOffscreenCache.h"
#include "editors/map/MapSource.h"
#include "editors/scenario/ScenarioSource.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "foundation/pod/PodSourceStamp.h"
#include "map/Map.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"
#include "platform/system.h"
#include "platform/xml.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenarioSummary.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMapVersion = 134;
constexpr int kMapNodeSize = 128;
constexpr int kScenarioVersion = 163;
constexpr int kScenarioNodeSize = 128;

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
// leaves half a file where the game looks for one. The stamp comes from the
// sources, so that the same sources give the same bytes.
bool WriteDatabase(CPodDatabase& database, const fs::path& target, int version, int nodeSize,
                   const ScenarioSummary* summary, const CPodSourceStamp& stamp)
{
    const fs::path temporary = target.string() + ".new";
    std::error_code ignored;
    fs::remove(temporary, ignored);
    bool written = database.Create(temporary.string().c_str(), version, nodeSize, stamp.GetStamp());
    if (written && summary) {
        summary->Write(database);
        written = database.Save();
    }
    if (!written || !database.Close()) {
        std::fprintf(stderr, "%s: cannot be written\n", temporary.string().c_str());
        fs::remove(temporary, ignored);
        return false;
    }
    // Only a file, or nothing, is renamed over.
    if (!platform::MayRenameOver(target.string())) {
        std::fprintf(stderr, "%s: is not a file, and is left as it is\n", target.string().c_str());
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

// The map's image cache file beside it, at both scales, from the map as the
// game reads it. The file records nothing of its map, so it is made whenever
// the map is.
bool BuildMapCache(const fs::path& mapFile)
{
    CPodDatabase database;
    if (!database.Open(mapFile.string().c_str(), CPodDatabase::kReadOnly)) {
        std::fprintf(stderr, "%s: cannot be opened for its image cache\n", mapFile.string().c_str());
        return false;
    }
    CPodClassIterator<Map> maps(database);
    Map* map = maps.AtEnd() ? nullptr : maps.Current();
    if (!map) {
        std::fprintf(stderr, "%s: holds no map\n", mapFile.string().c_str());
        return false;
    }
    MapOffscreenCache cache;
    cache.SetMap(map, false, "Normal", true);
    const std::string cacheFile = MapOffscreenCache::CacheFileName(mapFile.string());
    if (!cache.GenerateCacheFile(cacheFile, true, nullptr)) {
        std::fprintf(stderr, "%s: cannot be written\n", cacheFile.c_str());
        return false;
    }
    return true;
}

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
    CPodSourceStamp stamp;
    stamp.Add(text);
    if (!WriteDatabase(database, target, kMapVersion, kMapNodeSize, nullptr, stamp))
        return false;
    return BuildMapCache(target);
}

// Finds a file of the program folder's subfolder without regard to case, as
// the game does when it opens a scenario.
std::optional<std::string> FindContent(const fs::path& programFolder, const char* folder, const std::string& name)
{
    return platform::FindCaseInsensitive(programFolder.string(), std::string(folder) + "/" + name);
}

bool BuildScenario(const fs::path& source, const fs::path& target, const fs::path& programFolder)
{
    std::string text;
    if (!ReadFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
        return false;
    }
    try {
        std::unique_ptr<platform::XmlDocument> document = ScenarioSource::Parse(text);
        const std::string mapName = ScenarioSource::MapFileName(*document);
        const std::string estabName = ScenarioSource::EstabFileName(*document);
        const std::optional<std::string> mapPath = FindContent(programFolder, "Maps", mapName);
        const std::optional<std::string> estabPath = FindContent(programFolder, "Estabs", estabName);
        if (!mapPath || !estabPath) {
            std::fprintf(stderr, "%s: the %s \"%s\" is not in the program folder\n", source.string().c_str(),
                         mapPath ? "establishment" : "map", (mapPath ? estabName : mapName).c_str());
            return false;
        }
        CPodDatabase mapDatabase;
        CPodDatabase estabDatabase;
        if (!mapDatabase.Open(mapPath->c_str(), CPodDatabase::kReadOnly) ||
            !estabDatabase.Open(estabPath->c_str(), CPodDatabase::kReadOnly)) {
            std::fprintf(stderr, "%s: cannot open its map or establishment\n", source.string().c_str());
            return false;
        }
        CPodClassIterator<Map> maps(mapDatabase);
        Map* map = maps.AtEnd() ? nullptr : maps.Current();
        if (!map) {
            std::fprintf(stderr, "%s: holds no map\n", mapPath->c_str());
            return false;
        }
        CPodDatabase database;
        ScenScenario* scenario = ScenarioSource::Read(*document, database, estabDatabase, *map);
        ScenarioSummary summary;
        summary.FillFrom(*scenario);
        if (map->HasName())
            summary.mapName = map->GetName();
        // The map and establishment are sources too: their stamps change with them.
        CPodSourceStamp stamp;
        stamp.Add(text);
        const int32_t stamps[2] = {mapDatabase.GetSaveStamp(), estabDatabase.GetSaveStamp()};
        stamp.Add(stamps, sizeof stamps);
        return WriteDatabase(database, target, kScenarioVersion, kScenarioNodeSize, &summary, stamp);
    } catch (const ScenarioSourceError& e) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), e.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!(argc == 4 && mode == "map") && !(argc == 5 && mode == "scenario")) {
        std::fprintf(stderr, "usage: build-content map <source.xml> <target.hbp>\n"
                             "       build-content scenario <source.xml> <target.hbs> <program folder>\n");
        return 2;
    }
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
    InstallWin32MapFactory();
    if (mode == "map")
        return BuildMap(argv[2], argv[3]) ? 0 : 1;
    return BuildScenario(argv[2], argv[3], argv[4]) ? 0 : 1;
}
