// The bundled demo opened as the game opens it, the player's orders given
// through the scenario builder, then its two days played by the minute driver
// with nobody at the controls. One run, saved at minute 120 on its way, serves
// every check of the suite, the recorded digests of every minute among them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenScenario.h"
#include "app/documents/GameEventThread.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/GameOpening.h"
#include "support/StateDigest.h"
#include "support/HeadlessDemo.h"
#include "support/TemporaryFolder.h"
#include "RecordedDigests.h"

namespace {

using scentest::HeadlessDemo;

constexpr int32_t kSeed = 19440512;
constexpr int kHeadlessRunDemoMinutes = 48 * 60;
constexpr int kDemoSaveMinute = 120;
constexpr int kDugIn = 3;

using TemporaryFolder = testsupport::TemporaryFolder;

// The state's hash, the digest text's last field.
std::string HashOf(const std::string& digest) { return digest.substr(digest.rfind(' ') + 1); }

// What the one run left behind once its game is closed.
struct RunRecord {
    std::vector<std::string> digests;
    std::string savedGame;
    int32_t savedSeed = 0;
    bool saved = false;
    // Each column unit: whether it stood at its objective at some minute; at the
    // end, whether it stands there, and whether it holds there or at the point
    // close behind it that it fell back to.
    std::vector<bool> columnReached;
    std::vector<bool> columnAtObjective;
    std::vector<bool> columnHolding;
    std::vector<bool> columnMoveTooRisky;
    int32_t diggerDeployment = -1;
    bool strikeScheduled = false;
    bool sighted = false;
    bool aged = false;
    int consignmentsReceived = 0;
    bool delivered = false;
    bool returned = false;
    bool reinforcementArrived = false;
    uint32_t reinforcementArrivalMinute = 0;
    bool reinforcementReported = false;
    int64_t reinforcementAmmunition = 0;
    int contactsSighted = 0;
    int contactsSwitchedOn = 0;
    std::vector<int> openRequestsAfterRounds;
    std::vector<HeadlessDemo::RequestTally> requestsAfterRounds;
    int units = 0;
    // The enemy companies facing the bridge at the twelfth hour.
    struct Defender {
        std::string name;
        bool hasTask = false;
        bool hasPlan = false;
        bool planInOwnOpPlan = false;
        bool atTaskLocation = false;
        bool onMap = false;
        bool standing = false; // a Defend or a Hold
        int32_t deployment = -1;
    };
    std::vector<Defender> defendersAtHour12;
};

constexpr int kDefendersMinute = 12 * 60;

class DemoHeadlessRun : public ::testing::Test {
protected:
    // Plays the minutes as Run does, noting which column units reach their objectives.
    static void NoteDefenders(HeadlessDemo& demo, RunRecord& r)
    {
        for (const CPtr<ScenRealForce>& unit : demo.defenders) {
            RunRecord::Defender d;
            d.name = unit->GetName();
            const ScenTask* task = unit->GetCurrentTask();
            const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
            d.hasTask = task != nullptr;
            d.hasPlan = plan != nullptr;
            d.planInOwnOpPlan = plan && unit->GetOpPlan()->HasMissionPlan(plan);
            d.atTaskLocation = task && unit->GetLocation().IsWithin(task->GetLocation(), 100);
            d.onMap = unit->IsOnMap();
            d.standing = task && (task->GetType() == kTaskDefend || task->GetType() == kTaskHold);
            d.deployment = unit->GetDeployment();
            r.defendersAtHour12.push_back(d);
        }
    }

    static void Play(HeadlessDemo& demo, int minutes, RunRecord& r)
    {
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < minutes; ++minute) {
            demo.BeforeMinute();
            const bool running = driver.RunMinute();
            r.digests.push_back(demo.AfterMinute());
            if (r.digests.size() == size_t(kDefendersMinute))
                NoteDefenders(demo, r);
            for (size_t i = 0; i < demo.column.size(); ++i)
                if (demo.column[i]->GetLocation().IsWithin(demo.destinations[i], 100))
                    r.columnReached[i] = true;
            if (!running)
                break;
        }
    }

    static void SetUpTestSuite()
    {
        folder = std::make_unique<TemporaryFolder>("headless");
        record = std::make_unique<RunRecord>();
        RunRecord& r = *record;
        r.savedGame = folder->path + "/Valmoro.hbg";
        HeadlessDemo demo(HALBERD_PROGRAM_DIR, kSeed);
        r.columnReached.assign(demo.column.size(), false);
        Play(demo, kDemoSaveMinute, r);
        r.savedSeed = HeadlessDemo::CurrentSeed();
        r.saved = demo.SaveAs(r.savedGame);
        Play(demo, kHeadlessRunDemoMinutes - kDemoSaveMinute, r);
        for (size_t i = 0; i < demo.column.size(); ++i) {
            const ScenRealForce& unit = *demo.column[i];
            r.columnAtObjective.push_back(unit.GetLocation().IsWithin(demo.destinations[i], 100));
            // A unit whose march the exposure check ended holds where it stood,
            // and so does one that its reassessment halted to rest, reorganise,
            // refuel or bunker down; one that fell back under pressure holds
            // the place its new task gives.
            const bool tooRisky = i < demo.columnMoveTooRisky.size() && demo.columnMoveTooRisky[i];
            const bool halted = unit.GetReactionStatus() != ScenRealForce::kReactionNone;
            const ScenTask* task = unit.GetCurrentTask();
            const int type = task ? task->GetType() : -1;
            const bool holdingTask = type == kTaskDefend || type == kTaskHold || type == kTaskRest || type == kTaskReorg;
            r.columnMoveTooRisky.push_back(tooRisky);
            r.columnHolding.push_back(
                r.columnAtObjective.back() || (holdingTask && unit.GetLocation().IsWithin(task->GetLocation(), 100)) ||
                (unit.GetLocation().IsWithin(unit.GetStoredPoint(), 100) &&
                 (tooRisky || halted || unit.GetLocation().IsWithin(demo.destinations[i], 500))));
        }
        r.diggerDeployment = demo.digger->GetDeployment();
        r.strikeScheduled = demo.strikeScheduled;
        r.sighted = demo.sighted;
        r.aged = demo.aged;
        r.consignmentsReceived = demo.consignmentsReceived;
        r.delivered = demo.delivered;
        r.returned = demo.returned;
        r.reinforcementArrived = demo.reinforcementArrived;
        r.reinforcementArrivalMinute = (demo.reinforcementArrivalTime - demo.start).GetMinutes();
        r.reinforcementReported = demo.reinforcementReported;
        for (const ScenUnitAmmo& holding : demo.reinforcement->GetAmmoList())
            r.reinforcementAmmunition += holding.GetQuantity();
        r.contactsSighted = demo.contactsSighted;
        r.contactsSwitchedOn = demo.contactsSwitchedOn;
        r.openRequestsAfterRounds = demo.openRequestsAfterRounds;
        r.requestsAfterRounds = demo.requestsAfterRounds;
        for (CPodClassIterator<ScenRealForce> it(demo.Game().Database()); !it.AtEnd(); it.Next())
            ++r.units;
    }

    static void TearDownTestSuite()
    {
        record.reset();
        folder.reset();
    }

    static std::unique_ptr<TemporaryFolder> folder;
    static std::unique_ptr<RunRecord> record;
};

std::unique_ptr<TemporaryFolder> DemoHeadlessRun::folder;
std::unique_ptr<RunRecord> DemoHeadlessRun::record;

TEST_F(DemoHeadlessRun, TwoDaysArePlayedWithEveryPartOfTheBattle)
{
    const RunRecord& r = *record;
    ASSERT_EQ(r.digests.size(), size_t(kHeadlessRunDemoMinutes));
    // The column reaches its objectives. Engaged there for two days, a unit whose
    // steadiness fails falls back to a point close behind and holds it once it
    // has recovered; none is left wandering. A unit whose march was abandoned
    // as too risky holds the Defend it was given where it stood, or the place
    // of the task it took on falling back later.
    ASSERT_EQ(r.columnReached.size(), r.columnHolding.size());
    ASSERT_EQ(r.columnReached.size(), r.columnMoveTooRisky.size());
    int atObjective = 0;
    for (size_t i = 0; i < r.columnReached.size(); ++i) {
        EXPECT_TRUE(r.columnReached[i] || r.columnMoveTooRisky[i]) << "unit " << i << " of the column";
        EXPECT_TRUE(r.columnHolding[i]) << "unit " << i << " of the column";
        atObjective += r.columnAtObjective[i] ? 1 : 0;
    }
    std::printf("column units at their objectives at the end: %d of %zu\n", atObjective, r.columnReached.size());
    EXPECT_GE(r.diggerDeployment, kDugIn);
    EXPECT_TRUE(r.strikeScheduled);
    EXPECT_GT(r.consignmentsReceived, 0);
    EXPECT_TRUE(r.delivered);
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(r.reinforcementArrived);
    EXPECT_EQ(r.reinforcementArrivalMinute, uint32_t(HeadlessDemo::kReinforcementMinute));
    EXPECT_TRUE(r.reinforcementReported);
    EXPECT_TRUE(r.sighted);
    EXPECT_TRUE(r.aged);
    // The reinforcement arrives with its establishment's stocks.
    EXPECT_GT(r.reinforcementAmmunition, 0);
    std::printf("contacts sighted %d, switched on %d; open requests after each round:", r.contactsSighted,
                r.contactsSwitchedOn);
    for (int open : r.openRequestsAfterRounds)
        std::printf(" %d", open);
    std::printf("\n");
}

// Nothing piles up: after a round a unit waits for at most one delivery, and
// has at most one convoy of the rounds on the road (last round's, maybe still
// out when the next round asks again), so no round leaves more waiting
// requests than units.
TEST_F(DemoHeadlessRun, NoSupplyRoundLeavesMoreOpenRequestsThanUnits)
{
    const RunRecord& r = *record;
    ASSERT_EQ(r.requestsAfterRounds.size(), 3u); // two evenings and the morning between
    for (size_t round = 0; round < r.requestsAfterRounds.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const HeadlessDemo::RequestTally& tally = r.requestsAfterRounds[round];
        EXPECT_LE(tally.waiting, r.units);
        EXPECT_LE(tally.mostWaitingForOneUnit, 1);
        EXPECT_LE(tally.mostOnTheRoadForOneUnit, 1);
        // A unit short of supplies at its reassessment asks for an emergency
        // convoy while an earlier one may still be on its way back.
        EXPECT_LE(tally.mostEmergencyOnTheRoadForOneUnit, 2);
        EXPECT_LE(r.openRequestsAfterRounds[round], 2 * r.units);
    }
}

// The run gives the digest recorded for each minute (tests/simulation/digests);
// the replay below shows that the save on the way leaves the run as an
// uninterrupted one.
TEST_F(DemoHeadlessRun, TheTwoDaysGiveTheRecordedDigestEveryMinute)
{
    simtest::CompareWithRecord("demo_48h.txt", "The demo's two days, seed " + std::to_string(kSeed), record->digests);
}

TEST_F(DemoHeadlessRun, TheSameSeedGivesTheSameDigestEveryMinuteAndAnotherSeedDoesNot)
{
    const RunRecord& r = *record;
    {
        HeadlessDemo again(HALBERD_PROGRAM_DIR, kSeed);
        EXPECT_EQ(again.Run(kHeadlessRunDemoMinutes), r.digests);
    }
    // The digest's text holds the seed itself: only the state's hash shows
    // that the other seed played another game.
    HeadlessDemo other(HALBERD_PROGRAM_DIR, kSeed + 1);
    const std::vector<std::string> otherStart = other.Run(kDemoSaveMinute);
    ASSERT_EQ(otherStart.size(), size_t(kDemoSaveMinute));
    EXPECT_NE(HashOf(otherStart.back()), HashOf(r.digests[kDemoSaveMinute - 1]));
}

// The save holds the state of its minute whole, but a resumed game cannot give
// back the uninterrupted one: resuming adds every unit's intel copy to the
// enemy's picture being built, which ages each contact one step, runs each
// side's per-minute update once more and leaves the generator elsewhere, and
// every unit's visible threats start empty, as they are not stored. Games
// resumed from the one save agree to the end.
TEST_F(DemoHeadlessRun, GamesResumedFromTheSaveAtMinute120AgreeEveryMinute)
{
    const RunRecord& r = *record;
    ASSERT_TRUE(r.saved);
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.savedGame = true;
        options.seed = r.savedSeed;
        options.start = false;
        scentest::OpenedGame stored(r.savedGame, options);
        EXPECT_EQ(scentest::ComputeStateDigest(stored.Root()).ToString(), r.digests[kDemoSaveMinute - 1]);
    }
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        HeadlessDemo resumed(HALBERD_PROGRAM_DIR, r.savedGame, r.savedSeed);
        EXPECT_EQ(resumed.Game().Root().GetCurrentTime(), resumed.start + ZRDuration(kDemoSaveMinute));
        run = resumed.Run(kHeadlessRunDemoMinutes - kDemoSaveMinute);
    }
    ASSERT_EQ(runs[0].size(), size_t(kHeadlessRunDemoMinutes - kDemoSaveMinute));
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_NE(runs[0].front(), runs[0].back());
}

// The enemy companies facing the bridge are given nothing by the run: each
// plans for itself until its side's orders come down the chain of command.
// The division's Defend brings their regiment, away from its line, on an
// approach march there, whose Move puts each company on the road to its place
// in the regiment's formation; re-planned on the way and under fire, by the
// twelfth hour each carries out a task of a mission plan of its own, and one
// that stands at the place of its Defend or Hold has dug in there.
TEST_F(DemoHeadlessRun, TheDefendersEachHoldInAPlanOfTheirOwnAndDigIn)
{
    const RunRecord& r = *record;
    ASSERT_EQ(r.defendersAtHour12.size(), 4u);
    int holding = 0;
    for (const RunRecord::Defender& d : r.defendersAtHour12) {
        SCOPED_TRACE(d.name);
        if (!d.onMap)
            continue;
        ASSERT_TRUE(d.hasTask);
        ASSERT_TRUE(d.hasPlan);
        EXPECT_TRUE(d.planInOwnOpPlan);
        if (!d.standing || !d.atTaskLocation)
            continue;
        EXPECT_GE(d.deployment, kDugIn);
        ++holding;
    }
    EXPECT_GT(holding, 0);
}

} // namespace
