/*
 * Prepares one scratch program folder per process, with copies of the demo's files and small
 * generated ones, and plays fuzz input in it as a game. The first call that needs the folder
 * builds it. Its two paths are set only after each step has succeeded, so an empty path is the
 * sign of failure that OpenAndPlayFirstMinute checks before it writes the input to a file, opens
 * it and runs one minute.
 */
#include "DemoFiles.h"

#include <cstdio>
#include <filesystem>

#include "FuzzSupport.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameStartupException.h"
#include "display/map/MapLayerTesters.h"
#include "editors/map/MapSource.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "support/EstabFixture.h"
#include "support/GameOpening.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Both are relative to the program folder and keep the same place in the copy. The scenario below
// is not copied; it is used where the build wrote it.
const char* const kCopied[] = {"Maps/Valmoro.hbp", "Estabs/Corps1944.hbe"};
const char* const kScenario = "Scenarios/Valmoro.hbs";

// A river crossing of 5 by 4 km: small enough that an opening of it costs a
// fraction of the demo's, so that most inputs run fast.
const char* const kSmallMap = R"(<map name="Ford" width="5000" height="4000" height-step="10" base-height="100">
  <height metres="130" points="0,3000 4999,2800 4999,3999 0,3999"/>
  <area terrain="Woods" points="300,2600 1500,2500 1400,3400 400,3300"/>
  <area terrain="Village" points="3200,500 3800,500 3800,1000 3200,1000"/>
  <line terrain="Minor River" points="0,2000 2500,2100 4999,1900"/>
  <line terrain="Road" points="2500,3990 2500,2300 3500,800"/>
  <line terrain="Med Bridge" points="2500,2300 2500,1800"/>
  <line terrain="Ferry" points="800,2200 800,1800"/>
  <label x="3500" y="700" size="14">Mill</label>
</map>
)";

// The same crossing a tenth of the area: the whole-game campaigns run it many
// times a second, where the map's grids are most of an opening's cost.
const char* const kTinyMap = R"(<map name="Brook" width="1600" height="1300" height-step="10" base-height="100">
  <height metres="130" points="0,960 1599,900 1599,1299 0,1299"/>
  <area terrain="Woods" points="100,830 480,800 450,1090 130,1060"/>
  <area terrain="Village" points="1020,160 1220,160 1220,320 1020,320"/>
  <line terrain="Minor River" points="0,640 800,670 1599,610"/>
  <line terrain="Road" points="800,1290 800,740 1120,260"/>
  <line terrain="Med Bridge" points="800,740 800,580"/>
  <line terrain="Ferry" points="260,700 260,580"/>
  <label x="1120" y="220" size="14">Mill</label>
</map>
)";

// A ZRException is printed and becomes false. A failed Create or Close gives false without a
// message here, which the Folder constructor's own message makes up for.
bool WriteMap(const char* source, const std::string& path)
{
    try {
        CPodDatabase map;
        Map* root = MapSource::Read(source, map);
        root->GetTerrainTable().Build();
        return map.Create(path.c_str(), 134, 128) && map.Close();
    } catch (const ZRException& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return false;
    }
}

bool WriteSmallGround(const std::string& folder)
{
    // Relies on the Maps and Estabs folders, which copying the demo's files has already created.
    // The first failure skips the rest.
    return WriteMap(kSmallMap, folder + "/Maps/Ford.hbp") && WriteMap(kTinyMap, folder + "/Maps/Brook.hbp") &&
           estabfixture::CreateSmallEstabFile((folder + "/Estabs/Small.hbe").c_str());
}

bool Missing(const std::string& path)
{
    // With an error code the query does not throw, and a path that cannot be examined counts as
    // missing.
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
            // For example, Maps/Valmoro.hbp gets a Maps folder in the copy first. A folder that
            // already exists is no error.
            const fs::path to = fs::path(copy) / file;
            fs::create_directories(to.parent_path(), error);
            // Overwriting lets the copy succeed over files left by an earlier process that had the
            // same number.
            if (error || !fs::copy_file(from, to, fs::copy_options::overwrite_existing, error)) {
                std::fprintf(stderr, "%s cannot be copied: %s\n", from.c_str(), error.message().c_str());
                // Must follow the message above, since this call overwrites the error it prints.
                fs::remove_all(copy, error);
                return;
            }
        }
        if (!WriteSmallGround(copy)) {
            std::fprintf(stderr, "the small maps and establishment cannot be written\n");
            fs::remove_all(copy, error);
            return;
        }
        // Set last, so that a path that is not empty stands for a complete folder.
        path = copy;
        scenario = program + "/" + kScenario;
    }
    // The exit handler behind ScratchPath uses std::remove, which cannot delete a folder with
    // files in it, so the whole tree is removed here.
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
    // A failed attempt is kept too, so missing files are reported once and not again for each
    // input.
    static const Folder folder;
    return folder;
}

} // namespace

const std::string& DemoProgramFolder() { return TheFolder().path; }

const std::string& DemoScenarioPath() { return TheFolder().scenario; }

void OpenAndPlayFirstMinute(const uint8_t* data, size_t size, const char* suffix, bool savedGame)
{
    const std::string& folder = DemoProgramFolder();
    if (folder.empty())
        return;
    // The same suffix gives the same path each time, so each input replaces the one before.
    const std::string& path = ScratchPath(suffix);
    if (!WriteFile(path, data, size))
        return;
    scentest::OpeningOptions options;
    options.programFolder = folder;
    options.savedGame = savedGame;
    options.validate = true;
    try {
        scentest::OpenedGame game(path, options);
        // Declared after the game, so it is destroyed first, also when an exception leaves the
        // block.
        GameEventThread driver;
        // Only the two exception types below count as a refusal; one of another type leaves this
        // function.
        driver.Start();
        driver.RunMinute();
    } catch (const GameStartupException&) {
        // Refused as the game refuses it.
    } catch (const ZRException&) {
        // Damaged stored bytes.
    }
}

} // namespace fuzz
