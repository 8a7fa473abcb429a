// The built map editor's batch command line, without a display, in a copy of
// the program folder (the built maps never change): each command line with the
// lines it leaves on standard error and its exit code, the caches it writes and
// the terrain tables it saves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/map/MapLayerTesters.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The status stays -1 when the shell did not exit normally, which no real exit code can be.
struct BatchRun {
    int status = -1;
    std::string err;
};

class ChartwrightBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This process opens a map database itself in the last test, so it needs the classes
        // registered here too, not just in the program it starts.
        RegisterFoundationClasses();
        RegisterMapClasses();
        InstallWin32MapFactory();
        const fs::path built = HALBERD_PROGRAM_DIR;
        // The program is copied together with the shared libraries beside it, and nothing else
        // from that level.
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.is_regular_file() && (entry.path().extension() == ".so" || entry.path().filename() == "Chartwright"))
                fs::copy_file(entry.path(), Dir() / entry.path().filename());
        fs::copy(built / "Graphics", Dir() / "Graphics", fs::copy_options::recursive);
        fs::create_directories(Dir() / "Maps");
        // The built map's cache is left behind, so a cache found in the copy was written by the
        // program under test. Both maps have the same bytes.
        fs::copy_file(built / "Maps/Valmoro.hbp", Map1());
        fs::copy_file(built / "Maps/Valmoro.hbp", Map2());
    }
    fs::path Dir() const { return folder.path; }
    fs::path Map1() const { return Dir() / "Maps/Valmoro.hbp"; }
    fs::path Map2() const { return Dir() / "Maps/Valmoro2.hbp"; }

    // The copied program, from another folder, without a display.
    BatchRun Start(const std::vector<std::string>& arguments)
    {
        // Starting from the root folder shows that the program finds its maps without help from
        // the current folder. The settings go into the temporary folder, and a run that hangs is
        // ended after 300 seconds with exit code 124.
        std::string command = "cd / && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + Dir().string() +
                              "/config' timeout 300 '" + (Dir() / "Chartwright").string() + "'";
        for (const std::string& a : arguments)
            command += " '" + a + "'";
        // The shell empties the file at each start, so a run is never judged by the lines of the
        // one before.
        command += " 2> '" + (Dir() / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        // system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
        // 256.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(Dir() / "err.txt")};
    }

    testsupport::TemporaryFolder folder{"chartwright-batch"};
};

TEST_F(ChartwrightBatch, RefusedCommandLinesTellWhyAndTouchNoMap)
{
    const std::string map = FileBytes(Map1());
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The fourth line gives the first option a file and the last one none, and is refused for the
    // last. The final two lines are well formed, and there the job itself turns the file down.
    const Case cases[] = {
        {{"/buildallcaches", "/buildcache", "Valmoro.hbp"}, "'buildallcaches' set, this can be the only command line parameter"},
        {{"/recalcallterraintables", "x"}, "'recalcallterraintables' set, this can be the only command line parameter"},
        {{"/buildcache"}, "No file specified for the -buildcache option"},
        {{"/buildcache", "Missing.hbp", "-buildcache"}, "No file specified for the -buildcache option"},
        {{"/buildcache", "../Maps/Valmoro.hbp"}, "../Maps/Valmoro.hbp: not a map of the Maps folder; skipped"},
        {{"/buildcache", "Missing.hbp"}, "Missing.hbp: cannot be opened; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " ... " + c.message);
        const BatchRun run = Start(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Command line error"), std::string::npos);
    }
    // No case may have left a cache behind, not even the one that reaches the real map by a path
    // through the parent folder.
    EXPECT_FALSE(fs::exists(Dir() / "Maps/Valmoro.hbp.cache"));
    EXPECT_EQ(FileBytes(Map1()), map);

    // a plain file name is no batch job: without a display the program says it needs one
    const BatchRun plain = Start({Map1().string()});
    // Exit code 2 keeps a missing display apart from a failed batch job, which gives 1.
    EXPECT_EQ(plain.status, 2);
    EXPECT_NE(plain.err.find("needs a display"), std::string::npos) << plain.err;
    EXPECT_EQ(FileBytes(Map1()), map);

    // Comes last, since the checks above still need the maps.
    fs::remove_all(Dir() / "Maps");
    const BatchRun missing = Start({"/buildallcaches"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Couldn't find the Map directory"), std::string::npos) << missing.err;
}

TEST_F(ChartwrightBatch, TwoCacheJobsWriteTheCachesTheGameReads)
{
    // "-" works as "/"; the game's cache is made by the same generation
    const BatchRun run = Start({"-buildcache", "Valmoro.hbp", "/buildcache", "Valmoro2.hbp"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string built = FileBytes(fs::path(HALBERD_PROGRAM_DIR) / "Maps/Valmoro.hbp.cache");
    // Without this, a missing built cache and a missing new one would both read as empty and count
    // as equal.
    ASSERT_FALSE(built.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(FileBytes(Dir() / "Maps/Valmoro.hbp.cache") == built);
    // The second map is a copy of the first, so the cache must not depend on the map's file name.
    EXPECT_TRUE(FileBytes(Dir() / "Maps/Valmoro2.hbp.cache") == built);
}

TEST_F(ChartwrightBatch, ARecalculationSavesTablesAsBuiltAndLeavesReadOnlyOrOtherVersionMapsAlone)
{
    // one read-only map: the box lists it and no map changes
    fs::permissions(Map2(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The writable map is watched as well: one read-only map has to stop the whole job before
    // anything is saved.
    const std::string before = FileBytes(Map1());
    const BatchRun refused = Start({"/recalcallterraintables"});
    EXPECT_EQ(refused.status, 1);
    // The message writes the path with a backslash, on Linux too.
    EXPECT_NE(refused.err.find("The following maps are read only:\nMaps\\Valmoro2.hbp\n"), std::string::npos) << refused.err;
    EXPECT_EQ(FileBytes(Map1()), before);
    // Leaves no read-only map to stop the next run. Deleting it takes write permission on the
    // folder, not on the file.
    fs::remove(Map2());

    // a map of another version is skipped by name; the others are saved
    {
        // The block ends before the program starts, so the new file is closed and complete by
        // then.
        CPodDatabase other;
        ASSERT_TRUE(other.Create((Dir() / "Maps/Old.hbp").string().c_str(), 133, 128));
        ASSERT_TRUE(other.Close());
    }
    const std::string old = FileBytes(Dir() / "Maps/Old.hbp");
    const BatchRun run = Start({"/recalcallterraintables"});
    // One skipped map makes the exit code 1 even though the other map is saved.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Old.hbp: data version 133, not 134; skipped"), std::string::npos) << run.err;
    EXPECT_EQ(FileBytes(Dir() / "Maps/Old.hbp"), old);

    CPodDatabase database;
    ASSERT_TRUE(database.Open(Map1().string().c_str(), CPodDatabase::kReadOnly));
    CPodClassIterator<Map> maps(database);
    ASSERT_FALSE(maps.AtEnd());
    MapTerrainTable& saved = maps.Current()->GetTerrainTable();
    // A copy by value, since Build below works on the table that the reference names and would
    // overwrite what the program saved.
    const MapTerrainTable copy(saved);
    ASSERT_EQ(copy.GetCellSize(), 100);
    // The table is built again in this process with the cell size just checked, so the saved cells
    // should come out the same.
    saved.SetCellSize(100);
    saved.Build();
    // The loop uses one index for both tables, so their lengths must agree first.
    ASSERT_EQ(copy.GetCellCount(), saved.GetCellCount());
    // Counts cells, not words: a cell with both words wrong adds 1.
    int differing = 0;
    for (int i = 0; i < saved.GetCellCount(); ++i)
        differing += copy.GetCell(i).GetWord0() != saved.GetCell(i).GetWord0() ||
                     copy.GetCell(i).GetWord1() != saved.GetCell(i).GetWord1();
    EXPECT_EQ(differing, 0);
}

} // namespace
