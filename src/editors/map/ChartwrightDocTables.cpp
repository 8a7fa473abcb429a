// The document's derived tables: the terrain table with its passability
// report, and the map image cache beside the map file.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapDrawFactory.h"
#include "editors/map/ChartwrightDoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "platform/dialogs.h"

namespace {

// Any answer other than OK counts as a no.
bool AskToContinue(const std::string& text)
{
    platform::MessageBoxRequest question;
    question.text = text;
    question.caption = "Question";
    question.flags = platform::MB_OKCANCEL | platform::MB_ICONQUESTION;
    question.hasOwner = true;
    return platform::ShowMessageBox(question) == platform::IDOK;
}

void ShowTablesBox(const std::string& text, std::uint32_t flags)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = CChartwrightDoc::kCaption;
    box.flags = flags;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

} // namespace

void CChartwrightDoc::OnCalculateTerrainTables()
{
    Map* map = GetMap();
    // The map is tested first, so without one the question isn't asked.
    if (!map || !AskToContinue("Calculating terrain tables can take a long time and cannot be canceled once begun.  "
                               "Do you want to continue?"))
        return;
    MapTerrainTable& table = map->GetTerrainTable();
    // The cell size is set before Build so that the grids are laid out with it.
    table.SetCellSize(100);
    table.Build();
    map->SetChanged();
    ReportPassability();
}

// Compares two movement grids cell by cell, where a value of 0 means the cell can't be entered.
// Without a map, cells or either grid, the counts go back untouched.
CChartwrightDoc::PassabilityCounts CChartwrightDoc::CountPassability()
{
    PassabilityCounts counts;
    Map* map = GetMap();
    // a table never built has no grids to read
    if (!map || !map->GetTerrainTable().HasCells())
        return counts;
    MapTerrainTable& table = map->GetTerrainTable();
    MapMovementTable* foot = table.GetMovementGrid(1, 0);
    MapMovementTable* motorised = table.GetMovementGrid(5, 0);
    if (!foot || !motorised)
        return counts;
    // One index addresses the same cell in both grids, so both must hold at least this many
    // values.
    const int cells = table.GetCellCount();
    for (int i = 0; i < cells; ++i) {
        const bool onFoot = foot->GetValue(i) != 0;
        const bool byMotor = motorised->GetValue(i) != 0;
        // A true condition adds 1. A cell with foot value 3 and motorised value 0 raises footOnly;
        // a cell open to both or closed to both raises neither count.
        counts.footOnly += onFoot && !byMotor;
        counts.motorisedOnly += byMotor && !onFoot;
    }
    return counts;
}

void CChartwrightDoc::ReportPassability()
{
    const PassabilityCounts counts = CountPassability();
    // Stays silent when there is nothing to report, which also covers a table that
    // CountPassability couldn't read.
    if (counts.footOnly == 0 && counts.motorisedOnly == 0)
        return;
    char text[1024];
    std::snprintf(text, sizeof text,
                  "%d location(s) were found that are only passable on foot.\n%d location(s) were found that are only "
                  "passable by motorised units.\n",
                  counts.footOnly, counts.motorisedOnly);
    ShowTablesBox(text, platform::MB_OK);
}

// Checks for a map and a path before asking, so the user isn't made to confirm a job that can't
// start.
void CChartwrightDoc::OnGenerateMapCache()
{
    if (!GetMap())
        return;
    // the cache goes beside the map file: a map without one has nowhere to put it
    if (GetPathName().empty()) {
        ShowTablesBox("Please save the map before generating its map cache.", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    if (!AskToContinue("Generating map caches can take a long time and cannot be canceled once begun.  "
                       "Do you want to continue?"))
        return;
    GenerateMapCache();
}

// Repeats the map and path checks, so it can be called without going through OnGenerateMapCache.
// Returns whether the cache file was written.
bool CChartwrightDoc::GenerateMapCache()
{
    Map* map = GetMap();
    if (!map || GetPathName().empty())
        return false;
    const std::string path = MapOffscreenCache::CacheFileName(GetPathName());
    const std::string name = std::filesystem::path(GetPathName()).filename().string();
    // the new file is renamed over the old one, which would get past a
    // read-only cache unless it is looked at first
    std::error_code error;
    // The overloads taking an error_code report trouble through it and don't throw. That matters
    // because the cache file may well not exist yet, a case that must not count as read-only.
    const auto perms = std::filesystem::status(path, error).permissions();
    namespace fs = std::filesystem;
    // Read-only means that none of the three write bits is set. Mode 0444 masked with them leaves
    // nothing and is refused, while 0644 keeps the owner's bit and passes.
    const bool readOnly = fs::exists(path, error) &&
                          (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
    if (readOnly) {
        ShowTablesBox("Unable to create disk cache - perhaps cache file is read only?", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // A local that lives to the end of the function, so it spans the whole generation and the
    // failure message too.
    ZRWorkingWindowDisplay working(name + ": Generate Map Cache", "Building Map Cache...");
    // A cache of its own, apart from the ones the views draw from. Its folder, map and draw
    // factory are all set before generation starts.
    MapOffscreenCache cache;
    cache.SetProgramFolder(GetProgramFolder());
    cache.SetMap(map, false, "Normal", true);
    cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
    // The progress call is static, so the lambda captures nothing.
    const bool written = cache.GenerateCacheFile(path, true, [](const std::string& text, double done) {
        ZRWorkingWindowDisplay::SetStatusProgress(text, CPodFloat(done));
    });
    if (!written)
        ShowTablesBox("Unable to create disk cache - perhaps cache file is read only?", platform::MB_OK | platform::MB_ICONERROR);
    return written;
}
