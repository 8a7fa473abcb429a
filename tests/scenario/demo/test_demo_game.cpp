// The bundled demo as a game: opened and prepared the way the game opens a
// scenario, then run by the minute driver. Same file, same seed: the same
// state every minute, in this process and in another one, and a saved game
// resumes to the same state every time.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/documents/DocumentExceptions.h"
#include "app/documents/GameStartupException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/StateDigest.h"
#include "support/TemporaryFolder.h"

// The tests open a scenario through OpenedGame, move it on with RunMinutes and compare the state
// as one line of text per minute. RunMinutes is not handed a game, so an OpenedGame must be alive
// around each call. For the comparison between processes the test binary starts itself again with
// a filter for a single test, and the child returns its digests through a file named in the
// environment. Other tests look at the scenario before any minute has run, or offer altered files
// and check how the opening refuses them.
extern char** environ;

namespace {

constexpr int kMinutes = 240;
constexpr int kResumedMinutes = 60;
// This carries the path to the child and is also the switch that makes ChildRun do anything.
const char* const kDigestFileVariable = "HALBERD_DEMO_DIGEST_FILE";

std::string DemoPath() { return std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs"; }

scentest::OpeningOptions Options(bool savedGame = false)
{
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.savedGame = savedGame;
    return options;
}

// Text can be compared directly with what the child wrote. That file holds one digest per line, so
// a digest's text must not contain a line break.
std::vector<std::string> Texts(const std::vector<scentest::StateDigest>& digests)
{
    std::vector<std::string> texts;
    for (const scentest::StateDigest& digest : digests)
        texts.push_back(digest.ToString());
    return texts;
}

std::vector<std::string> RunDemo()
{
    // Every call opens the file afresh, and the game lasts until the digests have been taken.
    scentest::OpenedGame game(DemoPath(), Options());
    return Texts(scentest::RunMinutes(kMinutes));
}

using TemporaryFolder = testsupport::TemporaryFolder;

TEST(DemoGame, OpeningPreparesEveryUnitWithItsFirstEvents)
{
    scentest::OpenedGame game(DemoPath(), Options());
    ScenScenario& root = game.Root();
    EXPECT_EQ(root.GetCurrentTime(), root.GetStartTime());
    // This one has to stop the test, because the next lines index both sides.
    ASSERT_EQ(root.GetSides().size(), 2u);
    EXPECT_STREQ(root.GetSides()[0].Get()->GetName(), "Allied");
    EXPECT_STREQ(root.GetSides()[1].Get()->GetName(), "Axis");
    int onMap = 0, waiting = 0;
    for (const CPodIDPtr<ScenSide>& side : root.GetSides())
        for (const CPodIDPtr<ScenRealForce>& unit : side.Get()->GetForces()) {
            // The comparisons add 0 or 1. A unit whose status is neither 0 nor 2 is in neither
            // count.
            onMap += unit.Get()->GetStatus() == 0;
            waiting += unit.Get()->GetStatus() == 2;
        }
    EXPECT_GT(onMap, 150);
    EXPECT_GT(waiting, 20);
    int reassess = 0, weather = 0, reinforcements = 0, air = 0;
    for (const ScenEventEntry& entry : root.GetEventList()) {
        const int type = entry.GetEvent()->GetTypeCode();
        reassess += type == kEventReassessTask;
        weather += type == kEventWeather;
        reinforcements += type == kEventReinforcement;
        air += type == kEventDailyAir;
    }
    // There are exactly as many of these events as units with status 0, so waiting units add none
    // to the total.
    EXPECT_EQ(reassess, onMap);
    EXPECT_EQ(weather, 1);
    EXPECT_EQ(air, 2);
    EXPECT_GT(reinforcements, 0);
}

// Every unit that opens with fuel-using vehicles opens with fuel for them, so
// that none of them asks for emergency supplies before its first move.
TEST(DemoGame, EveryUnitWithVehiclesOpensWithFuel)
{
    scentest::OpenedGame game(DemoPath(), Options());
    int checked = 0;
    for (CPodClassIterator<ScenRealForce> it(game.Database()); !it.AtEnd(); it.Next()) {
        ScenRealForce* unit = it.Current();
        if (!unit || !unit->IsOnMap() || unit->CountFuelledVehicles() == 0)
            continue;
        ++checked;
        EXPECT_GT(unit->GetFuelQuantity(), CPodFloat()) << unit->GetName();
    }
    // Without a lower bound the test would pass if the loop skipped every unit.
    EXPECT_GT(checked, 100);
}

// A copy of the file at another data version.
void CopyAtVersion(const std::string& from, const std::string& to, int32_t version)
{
    CPodDatabase database;
    ASSERT_TRUE(database.Open(from.c_str(), CPodDatabase::kReadOnly)) << from;
    // The returned objects are not used; the calls are there to fetch every entry from the source
    // before Create turns the same database object to the new path.
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
        database.GetObject(it.GetClassNumber(), it.GetObjectID());
    // A failed ASSERT leaves only this function, and the calling test carries on.
    ASSERT_TRUE(database.Create(to.c_str(), version, 128)) << to;
    ASSERT_TRUE(database.Close());
}

std::string RefusalOf(const std::string& path, const scentest::OpeningOptions& options)
{
    try {
        // The game is closed again at once, so an empty result means that the opening succeeded.
        // Exceptions of other types pass through and fail the test.
        scentest::OpenedGame game(path, options);
    } catch (const GameStartupException& e) {
        return e.what();
    }
    return "";
}

// The map and establishment are found without regard to case; a file newer
// than the program is refused with its own message.
TEST(DemoGame, VersionChecksNameTheFileThatIsTooNew)
{
    TemporaryFolder folder{"demo"};
    const std::string program = std::string(HALBERD_PROGRAM_DIR);
    std::filesystem::create_directories(folder.path + "/MAPS");
    std::filesystem::create_directories(folder.path + "/estabs");
    std::filesystem::copy_file(program + "/Maps/Valmoro.hbp", folder.path + "/MAPS/valmoro.HBP");
    std::filesystem::copy_file(program + "/Estabs/Corps1944.hbe", folder.path + "/estabs/CORPS1944.hbe");
    scentest::OpeningOptions options = Options();
    options.programFolder = folder.path;
    // This is the baseline: the renamed copies open without complaint, so the refusals below come
    // from the versions alone.
    EXPECT_EQ(RefusalOf(DemoPath(), options), "");

    const std::string newer = folder.path + "/Newer.hbs";
    // The version given here and in the two copies below must stay above what the program accepts
    // for that kind of file.
    CopyAtVersion(DemoPath(), newer, 164);
    EXPECT_EQ(RefusalOf(newer, options), "The Scenario file requires a newer version of Halberd.");

    std::filesystem::remove(folder.path + "/MAPS/valmoro.HBP");
    CopyAtVersion(program + "/Maps/Valmoro.hbp", folder.path + "/MAPS/valmoro.HBP", 135);
    EXPECT_EQ(RefusalOf(DemoPath(), options), "The Map file requires a newer version of Halberd.");

    std::filesystem::remove(folder.path + "/estabs/CORPS1944.hbe");
    // The map in the folder is still the copy that is too new. The expected message therefore also
    // fixes an order: with both files too new, the establishment is the one named.
    CopyAtVersion(program + "/Estabs/Corps1944.hbe", folder.path + "/estabs/CORPS1944.hbe", 140);
    EXPECT_EQ(RefusalOf(DemoPath(), options), "The Establishment file requires a newer version of Halberd.");
}

TEST(DemoGame, AFileNamingAMissingMapIsRefused)
{
    scentest::OpeningOptions options = Options();
    options.programFolder = "/nonexistent";
    // With no program folder at all, the opening already fails over the establishment folder. The
    // second check offers an existing database of the wrong kind, a map in place of a scenario.
    EXPECT_THROW(scentest::OpenedGame(DemoPath(), options), FPNoEstabDirException);
    EXPECT_THROW(scentest::OpenedGame(std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp", Options()),
                 GameStartupException);
}

// Run in a child process by the test below; skipped otherwise.
TEST(DemoGame, ChildRun)
{
    const char* file = std::getenv(kDigestFileVariable);
    if (!file)
        GTEST_SKIP() << "run by SameDigestsEveryMinuteInThisProcessAndAnother";
    std::ofstream out(file);
    for (const std::string& text : RunDemo())
        out << text << "\n";
}

TEST(DemoGame, SameDigestsEveryMinuteInThisProcessAndAnother)
{
    const std::vector<std::string> first = RunDemo();
    ASSERT_EQ(first.size(), size_t(kMinutes));
    // A second run in the same process would show state that the first one left behind in globals.
    EXPECT_EQ(RunDemo(), first);

    TemporaryFolder folder{"demo"};
    const std::string file = folder.path + "/digests.txt";
    const std::string variable = std::string(kDigestFileVariable) + "=" + file;
    std::vector<char*> environment;
    // Only pointers are copied, so the strings they point to, including the added variable, must
    // live until the child has been spawned.
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    // The link leads to the running test binary, so the child runs the same build.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter also keeps the child from running this test and spawning further children.
    std::string filter = "--gtest_filter=DemoGame.ChildRun";
    char* arguments[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, with 0 for success.
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(file);
    std::vector<std::string> other;
    for (std::string line; std::getline(in, line);)
        other.push_back(line);
    // A child that skipped its run would also exit with 0, but it would leave no lines, and the
    // comparison with 240 digests would fail.
    EXPECT_EQ(other, first);
}

TEST(DemoGame, ASavedGameResumesToTheSameStateEveryTime)
{
    TemporaryFolder folder{"demo"};
    const std::string saved = folder.path + "/Valmoro.hbg";
    {
        scentest::OpenedGame game(DemoPath(), Options());
        scentest::RunMinutes(30);
        ASSERT_TRUE(game.SaveAs(saved));
    }
    // Both runs start from the same saved file and are compared with each other, not with a game
    // that was never interrupted.
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        scentest::OpenedGame game(saved, Options(true));
        run = Texts(scentest::RunMinutes(kResumedMinutes));
    }
    // Two empty runs would be equal as well, so the length is checked first.
    ASSERT_EQ(runs[0].size(), size_t(kResumedMinutes));
    EXPECT_EQ(runs[1], runs[0]);
}

} // namespace
