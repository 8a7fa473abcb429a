// The bundled demo with the computer commanding both sides: opened as the game
// opens it, prepared, and its two days played by the minute driver with no
// test giving any unit a task. One run, saved at hour 12 on its way, serves
// most checks; the determinism checks replay parts of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "app/documents/GameEventThread.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/StateDigest.h"

namespace {

using scentest::OpenedGame;

constexpr int32_t kSeed = 19440606;
constexpr int kHours = 48;
constexpr int kMinutes = kHours * 60;
constexpr int kSaveHour = 12;

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-computer-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::unique_ptr<OpenedGame> OpenDemo(int32_t seed, const std::string& savedGame = "")
{
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.seed = seed;
    options.savedGame = !savedGame.empty();
    const std::string path = savedGame.empty() ? std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs" : savedGame;
    return std::make_unique<OpenedGame>(path, options);
}

std::string Digest(OpenedGame& game) { return scentest::ComputeStateDigest(game.Root()).ToString(); }

// The state's hash, the digest text's last field.
std::string HashOf(const std::string& digest) { return digest.substr(digest.rfind(' ') + 1); }

uint32_t CountObjects(CPodDatabase& database)
{
    uint32_t count = 0;
    for (CPodClassIterator<CPodPersistent> it(database); !it.AtEnd(); it.Next())
        ++count;
    return count;
}

// Plays minutes from the current clock, with the digest after each.
std::vector<std::string> Play(OpenedGame& game, int minutes)
{
    std::vector<std::string> digests;
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < minutes; ++minute) {
        const bool running = driver.RunMinute();
        digests.push_back(Digest(game));
        if (!running)
            break;
    }
    return digests;
}

// Whether the unit carries out a task that a superior gave it: a plan task of
// a mission plan of another unit's op plan.
bool TaskCameDownTheChain(const ScenRealForce& unit)
{
    const ScenTask* task = unit.GetCurrentTask();
    const ScenRealForce* assigner = task ? task->GetAssigner() : nullptr;
    return task && task->GetTaskClass() == kTaskClassPlan && assigner && assigner != &unit;
}

struct SideTally {
    int below = 0;
    int fromChain = 0;
};

class GameOverWatcher : public ZRObserver {
public:
    void Update(int code, void*) override
    {
        if (code == ScenScenario::kGameOverNotice)
            ++notices;
    }
    int notices = 0;
};

struct RunRecord {
    std::vector<std::string> digests;
    std::string savedGame;
    int32_t savedSeed = 0;
    bool saved = false;
    std::vector<std::string> brokenLinks;
    // Units on the map without a current task or a pending task event after hour 1.
    std::vector<std::string> idleAfterHourOne;
    int longestWithoutTask = 0;
    std::map<std::string, SideTally> chainAtHour12;
    bool alliedAttackWithHHour = false;
    bool alliedAssault = false;
    bool germanDefend = false;
    std::map<std::string, int> pointsAtStart;
    std::map<std::string, int> pointsAtEnd;
    uint32_t objectsAt12 = 0;
    uint32_t objectsAt48 = 0;
    uintmax_t sizeAt12 = 0;
    uintmax_t sizeAt48 = 0;
    bool gameOver = false;
    int gameOverNotices = 0;
};

class ComputerGame : public ::testing::Test {
protected:
    static void Observe(OpenedGame& game, int minute, RunRecord& r, std::map<int32_t, int>& withoutTask)
    {
        CPodDatabase& database = game.Database();
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            if (!unit || !unit->IsOnMap())
                continue;
            const ScenTask* task = unit->GetCurrentTask();
            if (task) {
                const int type = task->GetType();
                const bool allied = unit->GetSide() == game.Root().GetSides()[0].Get();
                if (allied && (type == kTaskAttack || type == kTaskCrossRiverAssault) && task->IsHHourSet())
                    r.alliedAttackWithHHour = true;
                if (allied && type == kTaskAssault)
                    r.alliedAssault = true;
                if (!allied && type == kTaskDefend)
                    r.germanDefend = true;
            }
            if (minute < 60)
                continue;
            int& idle = withoutTask[unit->GetObjectID()];
            idle = task ? 0 : idle + 1;
            r.longestWithoutTask = std::max(r.longestWithoutTask, idle);
            if (minute % 60 == 0 && (!task || !unit->GetCurrentEvent()) && r.idleAfterHourOne.size() < 20)
                r.idleAfterHourOne.push_back(std::to_string(minute) + " " + unit->GetName());
        }
        if (minute % 60 == 0)
            for (const std::string& line : scentest::FindBrokenPlanLinks(database))
                if (r.brokenLinks.size() < 20)
                    r.brokenLinks.push_back(std::to_string(minute) + " " + line);
    }

    static void TallyChain(OpenedGame& game, RunRecord& r)
    {
        for (const CPodIDPtr<ScenSide>& entry : game.Root().GetSides()) {
            const ScenSide* side = entry.Get();
            const ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
            if (!root)
                continue;
            SideTally& tally = r.chainAtHour12[side->GetName()];
            for (CPodClassIterator<ScenRealForce> it(game.Database()); !it.AtEnd(); it.Next()) {
                const ScenRealForce* unit = it.Current();
                if (!unit || unit == root || !unit->IsOnMap() || unit->GetSide() != side)
                    continue;
                ++tally.below;
                tally.fromChain += TaskCameDownTheChain(*unit) ? 1 : 0;
            }
        }
    }

    static void Points(OpenedGame& game, std::map<std::string, int>& points)
    {
        for (const CPodIDPtr<ScenSide>& entry : game.Root().GetSides())
            if (ScenSide* side = entry.Get())
                points[side->GetName()] = side->GetPointsCurrent();
    }

    static uintmax_t SavedSize(OpenedGame& game, const std::string& path)
    {
        if (!game.SaveAs(path))
            return 0;
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        return error ? 0 : size;
    }

    static void SetUpTestSuite()
    {
        folder = std::make_unique<TemporaryFolder>();
        record = std::make_unique<RunRecord>();
        RunRecord& r = *record;
        r.savedGame = folder->path + "/Computer.hbg";
        std::unique_ptr<OpenedGame> game = OpenDemo(kSeed);
        GameOverWatcher watcher;
        game->Attach(&watcher);
        Points(*game, r.pointsAtStart);
        std::map<int32_t, int> withoutTask;
        GameEventThread driver;
        driver.Start();
        for (int minute = 1; minute <= kMinutes; ++minute) {
            const bool running = driver.RunMinute();
            r.digests.push_back(Digest(*game));
            Observe(*game, minute, r, withoutTask);
            if (minute == kSaveHour * 60) {
                TallyChain(*game, r);
                r.objectsAt12 = CountObjects(game->Database());
                r.savedSeed = ZRRandom::GetSeed();
                r.sizeAt12 = SavedSize(*game, r.savedGame);
                r.saved = r.sizeAt12 > 0;
            }
            if (!running)
                break;
        }
        r.objectsAt48 = CountObjects(game->Database());
        r.sizeAt48 = SavedSize(*game, folder->path + "/End.hbg");
        r.gameOver = game->Root().IsGameOver();
        r.gameOverNotices = watcher.notices;
        Points(*game, r.pointsAtEnd);
        game->Detach(&watcher);
    }

    static void TearDownTestSuite()
    {
        record.reset();
        folder.reset();
    }

    static std::unique_ptr<TemporaryFolder> folder;
    static std::unique_ptr<RunRecord> record;
};

std::unique_ptr<TemporaryFolder> ComputerGame::folder;
std::unique_ptr<RunRecord> ComputerGame::record;

TEST_F(ComputerGame, BothSidesPlanFromTheirSideTasksDownTheChainOfCommand)
{
    const RunRecord& r = *record;
    ASSERT_EQ(r.digests.size(), size_t(kMinutes));
    EXPECT_EQ(r.brokenLinks, std::vector<std::string>{});
    EXPECT_EQ(r.idleAfterHourOne, std::vector<std::string>{});
    EXPECT_LE(r.longestWithoutTask, 60);
    ASSERT_EQ(r.chainAtHour12.size(), 2u);
    for (const auto& [side, tally] : r.chainAtHour12) {
        std::printf("%s: %d of %d units below the root carry a task from the chain of command at hour 12\n",
                    side.c_str(), tally.fromChain, tally.below);
        EXPECT_GT(2 * tally.fromChain, tally.below) << side;
    }
    EXPECT_TRUE(r.alliedAttackWithHHour);
    EXPECT_TRUE(r.alliedAssault);
    EXPECT_TRUE(r.germanDefend);
}

TEST_F(ComputerGame, TheBattleEndsWithAResultAndNothingPilesUp)
{
    const RunRecord& r = *record;
    EXPECT_TRUE(r.gameOver);
    EXPECT_EQ(r.gameOverNotices, 1);
    EXPECT_NE(r.pointsAtStart, r.pointsAtEnd);
    ASSERT_TRUE(r.saved);
    std::printf("objects %u -> %u, saved size %ju -> %ju bytes (hour 12 -> 48)\n", r.objectsAt12, r.objectsAt48,
                r.sizeAt12, r.sizeAt48);
    EXPECT_LE(r.objectsAt48 * 10, r.objectsAt12 * 11);
    EXPECT_GE(r.objectsAt48 * 10, r.objectsAt12 * 9);
    EXPECT_LE(r.sizeAt48 * 10, r.sizeAt12 * 11);
    EXPECT_GE(r.sizeAt48 * 10, r.sizeAt12 * 9);
}

// A replay of the first hours with the seed gives its digests; another seed
// soon parts from them.
TEST_F(ComputerGame, TheSameSeedGivesTheSameDigestsAndAnotherSeedDoesNot)
{
    const RunRecord& r = *record;
    constexpr int kReplayed = 6 * 60;
    {
        std::unique_ptr<OpenedGame> again = OpenDemo(kSeed);
        const std::vector<std::string> digests = Play(*again, kReplayed);
        ASSERT_EQ(digests.size(), size_t(kReplayed));
        for (int minute = 0; minute < kReplayed; ++minute)
            ASSERT_EQ(digests[minute], r.digests[minute]) << "minute " << minute + 1;
    }
    std::unique_ptr<OpenedGame> other = OpenDemo(kSeed + 1);
    const std::vector<std::string> digests = Play(*other, kReplayed);
    bool parted = false;
    for (size_t minute = 0; minute < digests.size() && !parted; ++minute)
        parted = HashOf(digests[minute]) != HashOf(r.digests[minute]);
    EXPECT_TRUE(parted);
}

// The save at hour 12, reopened without resuming, holds the state the run had;
// resumed, it plays on to the run's own end, minute for minute.
TEST_F(ComputerGame, TheSaveAtHour12ResumesIntoTheUninterruptedGame)
{
    const RunRecord& r = *record;
    ASSERT_TRUE(r.saved);
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.savedGame = true;
        options.start = false;
        options.seed = r.savedSeed;
        OpenedGame stored(r.savedGame, options);
        EXPECT_EQ(HashOf(Digest(stored)), HashOf(r.digests[kSaveHour * 60 - 1]));
    }
    std::unique_ptr<OpenedGame> resumed = OpenDemo(r.savedSeed, r.savedGame);
    const std::vector<std::string> digests = Play(*resumed, kMinutes - kSaveHour * 60);
    ASSERT_EQ(digests.size(), size_t(kMinutes - kSaveHour * 60));
    for (size_t minute = 0; minute < digests.size(); ++minute)
        ASSERT_EQ(digests[minute], r.digests[kSaveHour * 60 + minute]) << "minute " << kSaveHour * 60 + minute + 1;
}

} // namespace
