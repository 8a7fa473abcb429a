/*
 * Runs the batch jobs named on the command line over the .hbp maps of the program's Maps folder.
 * Parse must come first: it fills the parameter list that RunBatchJobs walks. Each map is handled
 * with a database of its own, and one that fails is reported and makes the result false while the
 * loop goes on to the next. A wrong command line, a missing folder or a read-only map instead
 * shows a message box and ends the run.
 */
#include "editors/map/ChartwrightCommandLine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "display/map/MapOffscreenCache.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dialogs.h"

namespace {

namespace fs = std::filesystem;

bool NamesBatchOption(const std::string& text)
{
    return text == ChartwrightCommandLineOptionProcessor::kRecalcAllTerrainTables ||
           text == ChartwrightCommandLineOptionProcessor::kBuildAllCaches ||
           text == ChartwrightCommandLineOptionProcessor::kBuildCache;
}

// The one map of a database, or null.
Map* FirstMap(CPodDatabase& database)
{
    // The map belongs to the database, so callers must be done with it before they close that.
    CPodClassIterator<Map> maps(database);
    return maps.AtEnd() ? nullptr : maps.Current();
}

} // namespace

void ChartwrightCommandLineOptionProcessor::ParseParam(const std::string& parameter)
{
    // A known option is stored with a slash whichever prefix it came with, so RunJobs compares one
    // spelling. Case matters, and any other argument, such as a path that begins with a slash, is
    // kept as given.
    if (parameter.size() > 1 && (parameter[0] == '/' || parameter[0] == '-') && NamesBatchOption(parameter.substr(1)))
        m_parameters.push_back("/" + parameter.substr(1));
    else
        m_parameters.push_back(parameter);
}

void ChartwrightCommandLineOptionProcessor::Parse(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        ParseParam(argument);
}

bool ChartwrightCommandLineOptionProcessor::ShowError(const std::string& text)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = "Error";
    box.flags = platform::MB_OK | platform::MB_ICONERROR;
    platform::ShowMessageBox(box);
    m_messageShown = true;
    // Lets a caller show the error and fail in one return statement.
    return false;
}

void ChartwrightCommandLineOptionProcessor::Report(const std::string& line)
{
    // a map left undone is told, not taken for a command-line error
    m_messageShown = true;
    if (m_report)
        m_report(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> ChartwrightCommandLineOptionProcessor::ListMaps(const std::string& mapsFolder) const
{
    std::error_code error;
    if (!fs::is_directory(mapsFolder, error))
        throw FPNoMapDirException();
    std::vector<std::string> maps;
    // Subfolders are not entered. A folder that exists but cannot be opened gives an empty list,
    // since the iterator then starts at its end.
    for (const fs::directory_entry& entry : fs::directory_iterator(mapsFolder, error)) {
        const fs::path& path = entry.path();
        std::string extension = path.extension().string();
        // The unsigned char matters: tolower is undefined for the negative values that a plain
        // char can hold.
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
        if (extension == ".hbp" && entry.is_regular_file(error))
            maps.push_back(path.string());
    }
    // the folder's own order is no order: the jobs run and report by name
    std::sort(maps.begin(), maps.end());
    return maps;
}

bool ChartwrightCommandLineOptionProcessor::CheckWritable(const std::vector<std::string>& maps)
{
    std::string list;
    for (const std::string& path : maps) {
        // no write permission for anyone marks a map read-only, even for a
        // user whom the system would let write it
        std::error_code error;
        // If the status cannot be read, the permissions come back as unknown with the write bits
        // set, and the open below decides alone.
        const fs::perms perms = fs::status(path, error).permissions();
        // This mode asks for writing but neither creates nor truncates the file, so the test
        // leaves the map's contents alone.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        if (file)
            std::fclose(file);
        if (!file || (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none)
            list += "Maps\\" + fs::path(path).filename().string() + "\n";
    }
    if (list.empty())
        return true;
    platform::MessageBoxRequest box;
    box.text = "The following maps are read only:\n" + list + "\nPlease ensure all maps are writable before building mapcaches.";
    box.caption = "Read Only Files Found";
    box.flags = platform::MB_OK | platform::MB_ICONERROR;
    platform::ShowMessageBox(box);
    m_messageShown = true;
    return false;
}

bool ChartwrightCommandLineOptionProcessor::RecalcTerrainTable(const std::string& path)
{
    CPodDatabase database;
    if (!database.Open(path.c_str(), CPodDatabase::kReadWrite)) {
        Report(path + ": cannot be opened; skipped");
        return false;
    }
    // Saving rewrites the file in this program's version: a map of another
    // version is not converted behind its maker's back.
    if (database.GetDataVersion() != kMapDataVersion) {
        Report(path + ": data version " + std::to_string(database.GetDataVersion()) + ", not " +
               std::to_string(kMapDataVersion) + "; skipped");
        database.Close();
        return false;
    }
    Map* map = FirstMap(database);
    if (!map) {
        Report(path + ": holds no map; skipped");
        database.Close();
        return false;
    }
    MapTerrainTable& table = map->GetTerrainTable();
    table.SetCellSize(100);
    table.Build();
    map->SetChanged();
    // The result is kept so that the database is closed on success and failure alike before
    // anything is reported.
    const bool saved = database.Save();
    database.Close();
    if (!saved) {
        Report(path + ": the terrain table could not be saved");
        return false;
    }
    m_done.push_back(path);
    return true;
}

bool ChartwrightCommandLineOptionProcessor::BuildCache(const std::string& path)
{
    CPodDatabase database;
    // Read-only is enough, as the output goes to a cache file named after the map's path. The
    // single-map option accordingly runs without CheckWritable.
    if (!database.Open(path.c_str(), CPodDatabase::kReadOnly)) {
        Report(path + ": cannot be opened; skipped");
        return false;
    }
    Map* map = FirstMap(database);
    if (!map) {
        Report(path + ": holds no map; skipped");
        database.Close();
        return false;
    }
    MapOffscreenCache cache;
    cache.SetMap(map, false, "Normal", true);
    const std::string cacheFile = MapOffscreenCache::CacheFileName(path);
    const bool written = cache.GenerateCacheFile(cacheFile, true, nullptr);
    database.Close();
    if (!written) {
        Report(cacheFile + ": the map image cache could not be written");
        return false;
    }
    m_done.push_back(path);
    return true;
}

bool ChartwrightCommandLineOptionProcessor::RunJobs(const std::string& mapsFolder)
{
    bool allDone = true;
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        const std::string& parameter = m_parameters[i];
        const bool recalc = parameter == std::string("/") + kRecalcAllTerrainTables;
        if (recalc || parameter == std::string("/") + kBuildAllCaches) {
            m_batch = true;
            // The options for all maps must stand alone, so even an unrelated second parameter is
            // refused.
            if (m_parameters.size() > 1)
                return ShowError(std::string("'") + (recalc ? kRecalcAllTerrainTables : kBuildAllCaches) +
                                 "' set, this can be the only command line parameter");
            const std::vector<std::string> maps = ListMaps(mapsFolder);
            // The whole list is checked before the first job, so one read-only map stops the batch
            // with no map touched.
            if (!CheckWritable(maps))
                return false;
            // The job stands to the left of && so that it runs even after an earlier failure; with
            // allDone first, one failed map would skip all that follow.
            for (const std::string& path : maps)
                allDone = (recalc ? RecalcTerrainTable(path) : BuildCache(path)) && allDone;
        } else if (parameter == std::string("/") + kBuildCache) {
            m_batch = true;
            if (i + 1 >= m_parameters.size())
                return ShowError("No file specified for the -buildcache option");
            // Moves the index on as well, so that the file name is not looked at as an option in
            // the next round.
            const std::string name = m_parameters[++i];
            // Called only for its exception: without a Maps folder the run ends in an error box
            // instead of a report for the map.
            ListMaps(mapsFolder);
            // a name that climbs out of the Maps folder names no map of it
            const fs::path relative(name);
            bool inside = !relative.empty() && !relative.is_absolute();
            // Any ".." part counts, wherever it leads: "Sub/town.hbp" passes, while
            // "Sub/../town.hbp" is refused.
            for (const fs::path& part : relative)
                inside = inside && part != "..";
            if (!inside) {
                Report(name + ": not a map of the Maps folder; skipped");
                allDone = false;
                continue;
            }
            allDone = BuildCache((fs::path(mapsFolder) / relative).string()) && allDone;
        }
    }
    // Also true when no option named a job; m_batch, set only on meeting one, tells the two cases
    // apart.
    return allDone;
}

bool ChartwrightCommandLineOptionProcessor::RunBatchJobs(const std::string& programFolder)
{
    try {
        return RunJobs((fs::path(programFolder) / "Maps").string());
    } catch (const FPNoMapDirException& missing) {
        // A missing folder thus becomes an error box and a false result, like a wrong command
        // line.
        return ShowError(missing.what());
    }
}
