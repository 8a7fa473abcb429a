// The bundled demo with the computer commanding both sides: opened as the game
// opens it, prepared, and its two days played by the minute driver with no
// test giving any unit a task. One run, saved at hour 12 on its way and read
// by the battle tally every minute, serves most checks; the determinism checks
// replay parts of it. Two more seeds are each played once, for the tally's
// judgement of the battle alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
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
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenResupplyRequest.h"
#include "support/BattleTally.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/StateDigest.h"
#include "support/TemporaryFolder.h"

namespace {

using scentest::OpenedGame;

constexpr int32_t kSeed = 19440606;
constexpr int kHours = 48;
constexpr int kMinutes = kHours * 60;
constexpr int kSaveHour = 12;
constexpr int kSecondSaveHour = 30;

using TemporaryFolder = testsupport::TemporaryFolder;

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

uint32_t CountObjects(OpenedGame& game) { return scentest::ComputeStateDigest(game.Root()).objectCount; }

// Each class's objects and stored bytes.
std::map<int32_t, std::pair<int, uint64_t>> ClassSizes(OpenedGame& game)
{
    std::map<int32_t, std::pair<int, uint64_t>> sizes;
    for (const scentest::ObjectHash& object : scentest::ComputeObjectHashes(game.Root())) {
        ++sizes[object.classNumber].first;
        sizes[object.classNumber].second += object.size;
    }
    return sizes;
}

// Plays the game on against the reference digests from the index given. At the
// first minute that parts it reports that minute and the first object whose
// stored bytes differ from those of the reference game opened again and played
// to the same minute (only a failing run pays for that replay).
void PlayLike(std::unique_ptr<OpenedGame> game, const std::vector<std::string>& reference, size_t from,
              size_t count, const std::function<std::unique_ptr<OpenedGame>()>& openReference)
{
    GameEventThread driver;
    driver.Start();
    for (size_t i = from; i < from + count; ++i) {
        const bool running = driver.RunMinute();
        const std::string digest = Digest(*game);
        ASSERT_LT(i, reference.size());
        if (digest != reference[i]) {
            const std::vector<scentest::ObjectHash> parted = scentest::ComputeObjectHashes(game->Root());
            game.reset();
            std::unique_ptr<OpenedGame> again = openReference();
            GameEventThread replay;
            replay.Start();
            for (size_t minute = from; minute <= i; ++minute)
                replay.RunMinute();
            const std::string object = scentest::FirstDifferentObject(scentest::ComputeObjectHashes(again->Root()), parted);
            FAIL() << "the runs part at minute " << i + 1 << " (" << digest << " against " << reference[i]
                   << "), first at " << (object.empty() ? "no stored object" : object);
        }
        ASSERT_TRUE(running || i + 1 == reference.size()) << "the game ended at minute " << i + 1;
    }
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

// Whether the unit carries out a task of a mission whose order came from
// above: a side task, or a task its superior's plan gave it.
bool TaskCameDownTheChain(const ScenRealForce& unit)
{
    const ScenTask* task = unit.GetCurrentTask();
    const ScenMissionPlan* mission = task ? task->GetMissionPlan() : nullptr;
    const ScenTask* boss = mission ? mission->GetBossTask() : nullptr;
    if (!boss)
        return false;
    const ScenRealForce* assigner = boss->GetAssigner();
    return boss->GetTaskClass() == kTaskClassSide || (assigner && assigner != &unit);
}

using Battle = scentest::BattleTally;

// Each property of the kinds is met; the tally's table shows the battle when one is not.
void ExpectMet(const std::vector<Battle::Property>& verdict, std::initializer_list<int> kinds,
               const std::string& table)
{
    bool all = true;
    for (int kind : kinds) {
        ASSERT_LT(size_t(kind), verdict.size());
        const Battle::Property& property = verdict[size_t(kind)];
        EXPECT_TRUE(property.met) << property.name << ": " << property.value;
        all = all && property.met;
    }
    if (!all)
        std::printf("%s", table.c_str());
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
    std::string secondSave;
    int32_t secondSeed = 0;
    bool savedAgain = false;
    std::vector<std::string> brokenLinks;
    // Units on the map without a current task or a pending task event after hour 1.
    std::vector<std::string> idleAfterHourOne;
    int longestWithoutTask = 0;
    std::map<std::string, SideTally> chainAtHour12;
    // Running side tasks for which the side's root holds no mission plan at
    // hour 12, and each side's count of those it holds one for.
    std::vector<std::string> sideTasksUnplanned;
    std::map<std::string, int> sideTasksPlanned;
    // The sides whose bases have delivered supplies.
    std::set<std::string> delivering;
    bool alliedAssault = false;
    bool germanDefend = false;
    std::map<std::string, int> pointsAtStart;
    std::map<std::string, int> pointsAtEnd;
    uint32_t objectsAt12 = 0;
    uint32_t objectsAt24 = 0;
    uint32_t objectsAt48 = 0;
    uintmax_t sizeAt12 = 0;
    uintmax_t sizeAt24 = 0;
    uintmax_t sizeAt48 = 0;
    bool gameOver = false;
    bool endedAfterTheLastMinute = false;
    int gameOverNotices = 0;
    SideEndGameSummary summaries[2];
    // The battle tally's judgement of the two days, and its table.
    std::vector<scentest::BattleTally::Property> verdict;
    std::string battleTable;
    std::map<int32_t, std::pair<int, uint64_t>> classesAt12;
    std::map<int32_t, std::pair<int, uint64_t>> classesAt48;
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
            if (task && task->GetType() == kTaskDefend && unit->GetSide() != game.Root().GetSides()[0].Get())
                r.germanDefend = true;
            if (minute < 60)
                continue;
            int& idle = withoutTask[unit->GetObjectID()];
            idle = task ? 0 : idle + 1;
            r.longestWithoutTask = std::max(r.longestWithoutTask, idle);
            if (minute % 60 == 0 && (!task || !unit->GetCurrentEvent()) && r.idleAfterHourOne.size() < 20)
                r.idleAfterHourOne.push_back(std::to_string(minute) + " " + unit->GetName());
        }
        if (minute % 60 == 0)
            for (CPodClassIterator<ScenTask> it(database); !it.AtEnd(); it.Next()) {
                const ScenTask* task = it.Current();
                const ScenRealForce* force = task ? task->GetForce() : nullptr;
                if (!force || task->GetStatus() == kTaskAbandoned)
                    continue;
                const bool allied = force->GetSide() == game.Root().GetSides()[0].Get();
                const int type = task->GetType();
                if (allied && type == kTaskAssault && task->GetStatus() != kTaskFuture)
                    r.alliedAssault = true;
            }
        if (minute % 60 == 0)
            for (CPodClassIterator<ScenResupplyRequest> it(database); !it.AtEnd(); it.Next()) {
                const ScenResupplyRequest* request = it.Current();
                const int status = request ? request->GetStatus() : -1;
                const ScenRealForce* base = request ? request->GetSupplyingUnit() : nullptr;
                if (base && base->GetSide() &&
                    (status == ScenResupplyRequest::kArrivedWaiting || status == ScenResupplyRequest::kArrivedReturning ||
                     status == ScenResupplyRequest::kReturned))
                    r.delivering.insert(base->GetSide()->GetName());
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
            const ZRDateTime now = game.Root().GetCurrentTime();
            const ScenOpPlan* opPlan = root->GetOpPlan();
            for (const CPodIDPtr<ScenTask>& task : side->GetTaskList()) {
                const ScenTask* sideTask = task.Get();
                if (!sideTask || sideTask->GetStatus() != kTaskCurrent || now < sideTask->GetStartTime() ||
                    !(now < sideTask->GetEndTime()))
                    continue;
                if (opPlan && opPlan->FindByBossTask(sideTask))
                    ++r.sideTasksPlanned[side->GetName()];
                else
                    r.sideTasksUnplanned.push_back(
                        std::string(side->GetName()) + " task " + std::to_string(sideTask->GetObjectID()) + " of type " +
                        std::to_string(sideTask->GetType()) + " for " +
                        (sideTask->GetForce() ? sideTask->GetForce()->GetName() : "no unit"));
            }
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
        folder = std::make_unique<TemporaryFolder>("computer");
        record = std::make_unique<RunRecord>();
        RunRecord& r = *record;
        r.savedGame = folder->path + "/Computer.hbg";
        r.secondSave = folder->path + "/Computer30.hbg";
        std::unique_ptr<OpenedGame> game = OpenDemo(kSeed);
        GameOverWatcher watcher;
        game->Attach(&watcher);
        Points(*game, r.pointsAtStart);
        scentest::BattleTally tally(game->Root());
        std::map<int32_t, int> withoutTask;
        GameEventThread driver;
        driver.Start();
        for (int minute = 1; minute <= kMinutes; ++minute) {
            const bool running = driver.RunMinute();
            r.digests.push_back(Digest(*game));
            tally.ObserveMinute();
            Observe(*game, minute, r, withoutTask);
            if (minute == kSaveHour * 60) {
                TallyChain(*game, r);
                r.objectsAt12 = CountObjects(*game);
                r.classesAt12 = ClassSizes(*game);
                r.savedSeed = ZRRandom::GetSeed();
                r.sizeAt12 = SavedSize(*game, r.savedGame);
                r.saved = r.sizeAt12 > 0;
            }
            if (minute == 24 * 60) {
                r.objectsAt24 = CountObjects(*game);
                r.sizeAt24 = SavedSize(*game, folder->path + "/Day2.hbg");
            }
            if (minute == kSecondSaveHour * 60) {
                r.secondSeed = ZRRandom::GetSeed();
                r.savedAgain = game->SaveAs(r.secondSave);
            }
            if (!running)
                break;
        }
        r.objectsAt48 = CountObjects(*game);
        r.classesAt48 = ClassSizes(*game);
        r.sizeAt48 = SavedSize(*game, folder->path + "/End.hbg");
        r.gameOver = game->Root().IsGameOver();
        // 06:00 on day 3 is the last minute played: the step beyond it ends the game.
        r.endedAfterTheLastMinute = !r.gameOver && !driver.RunMinute() && game->Root().IsGameOver();
        std::string first, second, summary;
        game->GetGameSummaryText(first, second, summary, r.summaries);
        r.gameOverNotices = watcher.notices;
        Points(*game, r.pointsAtEnd);
        r.verdict = tally.Judge();
        r.battleTable = tally.Table();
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
    // Every unit seen on the hour has a current task or a task event.
    EXPECT_EQ(r.idleAfterHourOne, std::vector<std::string>{});
    EXPECT_LE(r.longestWithoutTask, 60);
    ASSERT_EQ(r.chainAtHour12.size(), 2u);
    for (const auto& [side, tally] : r.chainAtHour12) {
        std::printf("%s: %d of %d units below the root carry a task from the chain of command at hour 12\n",
                    side.c_str(), tally.fromChain, tally.below);
        EXPECT_GT(2 * tally.fromChain, tally.below) << side;
    }
    // The choice among missions may drop a competing side task; those the root
    // holds no plan for are printed.
    for (const std::string& task : r.sideTasksUnplanned)
        std::printf("no mission plan at hour 12: %s\n", task.c_str());
    for (const auto& [side, tally] : r.chainAtHour12)
        EXPECT_GT(r.sideTasksPlanned.count(side) ? r.sideTasksPlanned.at(side) : 0, 0) << side;
    EXPECT_EQ(r.delivering.size(), 2u);
    // The Allies carry their plan to its H hour on the first day and assault.
    ExpectMet(r.verdict, {Battle::kAlliedHHour, Battle::kAlliedAssault}, r.battleTable);
    EXPECT_TRUE(r.alliedAssault);
    EXPECT_TRUE(r.germanDefend);
}

TEST_F(ComputerGame, TheBattleEndsWithAResultAndNothingPilesUp)
{
    const RunRecord& r = *record;
    // Fought out: both sides fire and bleed, the Allies stand across the river
    // and still move on the second day, and the points decide the result.
    ExpectMet(r.verdict,
              {Battle::kAlliedFire, Battle::kAxisFire, Battle::kAlliedLosses, Battle::kAxisLosses,
               Battle::kAlliedAcross, Battle::kAlliedSecondDayMovement, Battle::kResult},
              r.battleTable);
    EXPECT_TRUE(r.endedAfterTheLastMinute);
    EXPECT_EQ(r.gameOverNotices, 1);
    for (const SideEndGameSummary& side : r.summaries) {
        SCOPED_TRACE(side.sideName);
        EXPECT_FALSE(side.sideName.empty());
        EXPECT_FALSE(side.resultText.empty());
        EXPECT_GT(side.menKilled, 0);
    }
    EXPECT_NE(r.pointsAtStart, r.pointsAtEnd);
    ASSERT_TRUE(r.saved);
    std::printf("objects %u, %u, %u; saved size %ju, %ju, %ju bytes (hours 12, 24, 48)\n", r.objectsAt12,
                r.objectsAt24, r.objectsAt48, r.sizeAt12, r.sizeAt24, r.sizeAt48);
    // What grew most since hour 12, should anything pile up.
    for (const auto& [number, late] : r.classesAt48) {
        const auto found = r.classesAt12.find(number);
        const std::pair<int, uint64_t> early = found == r.classesAt12.end() ? std::pair<int, uint64_t>{} : found->second;
        if (late.second > early.second + 20000)
            std::printf("class %d: %d objects, %ju bytes -> %d objects, %ju bytes\n", number, early.first,
                        uintmax_t(early.second), late.first, uintmax_t(late.second));
    }
    // Hour 12 comes before the first evening's supply round, when most units
    // first ask for supplies; the mornings of days 2 and 3 stand at the same
    // point of the daily round, so a growth between them is something piling up.
    EXPECT_LE(r.objectsAt48 * 10, r.objectsAt24 * 11);
    EXPECT_GE(r.objectsAt48 * 10, r.objectsAt24 * 9);
    EXPECT_LE(r.sizeAt48 * 10, r.sizeAt24 * 11);
    EXPECT_GE(r.sizeAt48 * 10, r.sizeAt24 * 9);
}

// A replay of the first hours with the seed gives its digests; another seed
// soon parts from them.
TEST_F(ComputerGame, TheSameSeedGivesTheSameDigestsAndAnotherSeedDoesNot)
{
    const RunRecord& r = *record;
    constexpr int kReplayed = 6 * 60;
    PlayLike(OpenDemo(kSeed), r.digests, 0, kReplayed, [] { return OpenDemo(kSeed); });
    if (HasFatalFailure())
        return;
    std::unique_ptr<OpenedGame> other = OpenDemo(kSeed + 1);
    const std::vector<std::string> digests = Play(*other, kReplayed);
    bool parted = false;
    for (size_t minute = 0; minute < digests.size() && !parted; ++minute)
        parted = HashOf(digests[minute]) != HashOf(r.digests[minute]);
    EXPECT_TRUE(parted);
}

// The saves at hours 12 and 30, reopened without resuming, hold the state the
// run had then; two games resumed from one save agree minute for minute to the
// end. (A resumed game rebuilds its units' picture of the enemy, so it need not
// follow the uninterrupted run.)
TEST_F(ComputerGame, SavesHoldTheRunsStateAndGamesResumedFromOneSaveAgree)
{
    const RunRecord& r = *record;
    ASSERT_TRUE(r.saved);
    ASSERT_TRUE(r.savedAgain);
    for (const auto& [path, hour, seed] : {std::tuple{r.savedGame, kSaveHour, r.savedSeed},
                                           std::tuple{r.secondSave, kSecondSaveHour, r.secondSeed}}) {
        SCOPED_TRACE(hour);
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.savedGame = true;
        options.start = false;
        options.seed = seed;
        OpenedGame stored(path, options);
        EXPECT_EQ(HashOf(Digest(stored)), HashOf(r.digests[hour * 60 - 1]));
    }
    constexpr size_t kRest = kMinutes - kSaveHour * 60;
    std::vector<std::string> first(kSaveHour * 60);
    {
        std::unique_ptr<OpenedGame> resumed = OpenDemo(r.savedSeed, r.savedGame);
        const std::vector<std::string> played = Play(*resumed, kRest);
        ASSERT_EQ(played.size(), kRest);
        first.insert(first.end(), played.begin(), played.end());
    }
    PlayLike(OpenDemo(r.savedSeed, r.savedGame), first, kSaveHour * 60, kRest,
             [&r] { return OpenDemo(r.savedSeed, r.savedGame); });
}

// The same battle at two more seeds, each played once for all its checks.
class FoughtBattle : public ::testing::TestWithParam<int32_t> {};

TEST_P(FoughtBattle, TheAlliesAttackAcrossTheRiverAndBothSidesFightItOut)
{
    std::unique_ptr<OpenedGame> game = OpenDemo(GetParam());
    Battle tally(game->Root());
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < kMinutes; ++minute) {
        const bool running = driver.RunMinute();
        tally.ObserveMinute();
        if (!running)
            break;
    }
    // The step beyond the last minute ends the game and settles its result.
    if (!game->Root().IsGameOver())
        driver.RunMinute();
    EXPECT_TRUE(game->Root().IsGameOver());
    const std::vector<Battle::Property> verdict = tally.Judge();
    ExpectMet(verdict,
              {Battle::kAlliedHHour, Battle::kAlliedAssault, Battle::kAlliedFire, Battle::kAxisFire,
               Battle::kAlliedLosses, Battle::kAxisLosses, Battle::kAlliedAcross, Battle::kAlliedSecondDayMovement,
               Battle::kResult},
              tally.Table());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FoughtBattle, ::testing::Values(7, 1));

} // namespace
