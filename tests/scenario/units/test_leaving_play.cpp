/*
 * Checks what happens to command links, force groups and missions when a unit surrenders, is
 * absorbed, is destroyed or exits the map. OnMap gives each unit a scheduler that writes its calls
 * as text into one log held by the fixture, so a test can compare which headquarters was asked to
 * plan, in what order and with which arguments. Tests create their units, build the side's groups,
 * set up a current mission where one is needed, and then make a unit leave. The log starts empty
 * for each test, so an expected list has to name every recorded call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlanFixture.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/ZRObserver.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

using unitstest::PlanTest;

// Set as the current time in SetUp, so a fate time or version time equal to it proves that the
// removal stamped the change with the scenario clock and not with the start time.
const ZRDateTime kLeavingPlayNow(400000);

// The planner's entry points as leaving play calls them, in order.
class RecordingScheduling : public ScenPlanScheduling {
public:
    // The log is held by reference: all units of a test append to the same vector, which keeps the
    // order of calls across different headquarters.
    explicit RecordingScheduling(ScenRealForce* owner, std::vector<std::string>& log)
        : ScenPlanScheduling(owner), m_log(log)
    {
    }
    // Recorded without calling the base class, so no real planning follows from the orders. A null
    // version list is written as 99 and an empty one as 0, which lets a test tell the two apart.
    void ReceiveOrders(int source, const CPodVector<BossTaskVersion>* versions, ScenRealForce* sender, int refresh,
                       int delayFlag, ScenHumanPlayer* player) override
    {
        m_log.push_back(Name() + " ReceiveOrders " + std::to_string(source) + " " +
                        std::to_string(versions ? versions->size() : 99) + " " + (sender ? "sender" : "-") + " " +
                        std::to_string(refresh) + " " + std::to_string(delayFlag) + " " + (player ? "player" : "-"));
    }
    // The bool is written as 0 or 1, so "Replan 0 1 1" means refresh 0, delayFlag 1 and
    // changedOnly true.
    int Replan(int refresh, int delayFlag, bool changedOnly) override
    {
        m_log.push_back(Name() + " Replan " + std::to_string(refresh) + " " + std::to_string(delayFlag) + " " +
                        std::to_string(changedOnly));
        return 0;
    }
    // The plan pointer is left out of the text. The result comes from scheduleResult, so a test
    // can choose how the caller sees the scheduling end.
    int ScheduleMission(ScenMissionPlan*, int timingMode, int reportNow, int reactionStatus,
                        ScenTask* workTask) override
    {
        m_log.push_back(Name() + " ScheduleMission " + std::to_string(timingMode) + " " + std::to_string(reportNow) +
                        " " + std::to_string(reactionStatus) + " " + (workTask ? "task" : "-"));
        return scheduleResult;
    }
    // Unlike the other overrides this one goes on to the base class, because the tests read the
    // plan's abandoned status afterwards. The entry is pushed first, so any recorded call made
    // while dropping comes after it in the log.
    void DropMission(ScenMissionPlan* plan, int reason, int replanFlag) override
    {
        m_log.push_back(Name() + " DropMission " + std::to_string(reason) + " " + std::to_string(replanFlag));
        ScenPlanScheduling::DropMission(plan, reason, replanFlag);
    }

    // Zero lets the caller carry on as after a successful scheduling; AFailedRescheduleReplans
    // sets 3 to get the other path.
    int scheduleResult = 0;

private:
    std::string Name() const { return GetOwner()->GetName(); }
    std::vector<std::string>& m_log;
};

// Fixture for units leaving play: a fixed clock, units with recording schedulers, and helpers that
// build the groups a removal has to update.
class LeavingTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        scenario->SetStartTime(ZRDateTime(300000));
        scenario->SetCurrentTime(kLeavingPlayNow);
    }

    // Puts the unit in the state a removal starts from: named, on the map and with men. The name
    // must be set before any scheduler call is logged, since each entry begins with it. The unit
    // takes ownership of the recording scheduler.
    ScenRealForce* OnMap(ScenRealForce* unit, const char* name, int men = 100)
    {
        unit->SetName(name);
        unit->SetStatus(0);
        unit->SetPersonnel(men);
        unit->SetLocation(ZRPoint<int32_t>(5000, 5000));
        unit->SetPlanScheduling(std::make_unique<RecordingScheduling>(unit, log));
        return unit;
    }

    // Call this once the units to be grouped exist, as the groups are built from the side at this
    // moment. Missing group objects are created first; existing ones are kept and rebuilt.
    void BuildGroups(ScenSide* side)
    {
        if (!side->GetWholeSideForceGroup())
            side->SetWholeSideForceGroup(AddNew<ScenForceGroup>());
        if (!side->GetOnMapForceGroup())
            side->SetOnMapForceGroup(AddNew<ScenForceGroup>());
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
    }

    // Wraps each unit in a temporary one-unit group and merges that into the result, so several
    // units can be put together without relying on how they are subordinated.
    ScenForceGroup* GroupOf(std::initializer_list<ScenRealForce*> units)
    {
        ScenForceGroup* group = AddNew<ScenForceGroup>();
        for (ScenRealForce* unit : units) {
            CPtr<ScenForceGroup> single(new ScenForceGroup());
            single->SetRootForce(unit);
            group->AddGroup(*single);
        }
        return group;
    }

    std::vector<std::string> log;
};

TEST_F(LeavingTest, SurrenderTakesAtLeastOneManAndAtMostAll)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    ScenRealForce* unit = OnMap(MakeUnder(top, estab.alliedInfantry), "A", 100);
    BuildGroups(allies);
    // A share of zero still costs one man: 100 becomes 99. The result 2 goes with a unit that
    // stays in play.
    EXPECT_EQ(unit->Surrender(CPodFloat()), 2);
    EXPECT_EQ(unit->GetPersonnel(), 99);
    EXPECT_EQ(unit->GetStatus(), 0);

    // 10 men asked for 15 of the 600 of the establishment.
    unit->SetPersonnel(10);
    // The request for 15 is cut to the 10 men present, so personnel ends at 0 and not at -5.
    // Result 0 goes with a unit that is used up, and the checks below show it went through the
    // full removal: fate, time, superior and on-map group.
    EXPECT_EQ(unit->Surrender(CPodFloat::Ratio(15, 600)), 0);
    EXPECT_EQ(unit->GetPersonnel(), 0);
    EXPECT_EQ(unit->GetStatus(), ScenBaseForce::kStatusDestroyed);
    EXPECT_EQ(unit->GetFate(), ScenBaseForce::kFateSurrendered);
    EXPECT_EQ(unit->GetFateTime(), kLeavingPlayNow);
    EXPECT_EQ(unit->GetSuperForce(), nullptr);
    EXPECT_FALSE(allies->GetOnMapForceGroup()->Contains(unit));
}

// Surrenders asked while another unit leaves play keep a unit's last man.
class SurrenderOnLeaving : public ZRObserver {
public:
    explicit SurrenderOnLeaving(ScenRealForce* other) : m_other(other) {}
    void Update(int code, void*) override
    {
        if (code == kNotifyUnitLeftPlay) {
            inProgress = ScenBaseForce::IsRemovalInProgress();
            // A share of 1 asks for all the men, so whatever is left afterwards was kept by the
            // guard.
            result = m_other->Surrender(CPodFloat(1));
        }
    }
    bool inProgress = false;
    // A start value that differs from the results 0 and 2, so a notification that did not arrive
    // shows up as a failure.
    int result = -1;

private:
    ScenRealForce* m_other;
};

TEST_F(LeavingTest, TheRemovalGuardKeepsTheLastMan)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    ScenRealForce* leaving = OnMap(MakeUnder(top, estab.alliedInfantry), "A");
    ScenRealForce* single = OnMap(MakeUnder(top, estab.alliedInfantry), "B", 1);
    ScenRealForce* few = OnMap(MakeUnder(top, estab.alliedInfantry), "C", 5);
    BuildGroups(allies);
    SurrenderOnLeaving one(single);
    leaving->Attach(&one);
    leaving->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    EXPECT_TRUE(one.inProgress);
    EXPECT_EQ(one.result, 2);
    EXPECT_EQ(single->GetPersonnel(), 1); // the guard wins: no man taken
    EXPECT_FALSE(ScenBaseForce::IsRemovalInProgress());
    // The observer is a local of the test, so it is detached before it goes out of scope and the
    // unit is left with no pointer to it.
    leaving->Detach(&one);

    // A second unit has to leave, since the first is already out of play and each check needs a
    // removal in progress.
    ScenRealForce* next = OnMap(MakeUnder(top, estab.alliedInfantry), "D");
    SurrenderOnLeaving many(few);
    next->Attach(&many);
    next->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    next->Detach(&many);
    // All 5 men were asked for and 4 were taken; outside a removal the same request would use up
    // the unit.
    EXPECT_EQ(few->GetPersonnel(), 1);

    // Without men the whole unit is the share: no division by zero.
    ScenRealForce* empty = OnMap(MakeUnder(top, estab.alliedInfantry), "E", 0);
    empty->SetMorale(CPodFloat(1));
    EXPECT_EQ(empty->Surrender(CPodFloat(0.5)), 0);
    EXPECT_EQ(empty->GetMorale(), CPodFloat(0.5));
}

TEST_F(LeavingTest, AbsorptionWeighsMoraleByMen)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    ScenRealForce* small = OnMap(MakeUnder(top, estab.alliedInfantry), "A", 100);
    ScenRealForce* large = OnMap(MakeUnder(top, estab.alliedInfantry), "B", 300);
    BuildGroups(allies);
    small->SetMorale(CPodFloat(0.5));
    large->SetMorale(CPodFloat(0.3));
    // The absorbed unit's 100 men join the 300 of the target. It then leaves play as disbanded,
    // which keeps it apart from units that were destroyed or surrendered.
    small->AbsorbInto(large);
    EXPECT_EQ(large->GetPersonnel(), 400);
    EXPECT_NEAR(CPodFloatToDouble(large->GetMorale()), 0.42, 0.001);
    EXPECT_EQ(small->GetStatus(), ScenBaseForce::kStatusDestroyed);
    EXPECT_EQ(small->GetFate(), ScenBaseForce::kFateDisbanded);

    // Neither has men: the target keeps its morale.
    ScenRealForce* a = OnMap(MakeUnder(top, estab.alliedInfantry), "C", 0);
    ScenRealForce* b = OnMap(MakeUnder(top, estab.alliedInfantry), "D", 0);
    b->SetMorale(CPodFloat(0.7));
    a->AbsorbInto(b);
    EXPECT_EQ(b->GetMorale(), CPodFloat(0.7));
}

TEST_F(LeavingTest, RemovingTheTopHeadquartersMakesTheSeniorRemainingTheRoot)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    ScenRealForce* a = OnMap(MakeUnder(top, estab.alliedInfantry), "A");
    ScenRealForce* b = OnMap(MakeUnder(top, estab.alliedInfantry), "B");
    BuildGroups(allies);
    ASSERT_EQ(allies->GetOnMapRootForce(), top);
    top->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    ScenRealForce* root = allies->GetOnMapRootForce();
    // The two candidates have the same type and strength, so the test accepts either as the new
    // root and derives the other from it.
    ASSERT_TRUE(root == a || root == b);
    ScenRealForce* other = root == a ? b : a;
    EXPECT_EQ(root->GetSuperForce(), nullptr);
    EXPECT_EQ(other->GetSuperForce(), root);
    EXPECT_FALSE(scenario->IsGameOver());
    // One call in all: the new root gets orders with source 0, an empty but non-null version list,
    // no sender, refresh 1, delayFlag 0 and no player. The other unit is put under it without a
    // call of its own.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::string(root->GetName()) + " ReceiveOrders 0 0 - 1 0 -");
}

TEST_F(LeavingTest, SubordinatesReportToTheLeavingUnitsSuperior)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    ScenRealForce* mid = OnMap(MakeUnder(top, estab.alliedInfantry), "A");
    ScenRealForce* leaf = OnMap(MakeUnder(mid, estab.alliedSection), "B");
    BuildGroups(allies);
    // A unit may have no such group, so the check depends on it. The pointer is taken before the
    // removal so that the same group is examined afterwards.
    ScenForceGroup* opGroup = top->GetOpPlanForceGroup();
    if (opGroup) {
        CPtr<ScenForceGroup> single(new ScenForceGroup());
        single->SetRootForce(mid);
        opGroup->AddGroup(*single);
    }
    mid->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    EXPECT_EQ(leaf->GetSuperForce(), top);
    EXPECT_EQ(mid->GetSuperForce(), nullptr);
    EXPECT_FALSE(allies->GetOnMapForceGroup()->Contains(mid));
    EXPECT_TRUE(allies->GetOnMapForceGroup()->Contains(leaf));
    if (opGroup) {
        EXPECT_FALSE(opGroup->Contains(mid));
    }
    // The superior has no mission involving the leaving unit, so the change of command alone
    // starts no planning.
    EXPECT_TRUE(log.empty());
}

TEST_F(LeavingTest, TheLastForceEndsTheGame)
{
    ScenRealForce* top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
    BuildGroups(allies);
    unitstest::Recorder heard;
    top->Attach(&heard);
    top->ExitMap();
    top->Detach(&heard);
    // Exactly one notification, and it is the one for leaving the map, not kNotifyUnitLeftPlay.
    // The status is likewise inactive with no fate, since an exit is not a loss.
    EXPECT_EQ(heard.codes, std::vector<int>{kNotifyUnitLeftMap});
    EXPECT_EQ(top->GetStatus(), ScenBaseForce::kStatusInactive);
    EXPECT_EQ(top->GetFate(), ScenBaseForce::kFateNone);
    // No allied unit is left on the map, so the exit ends the game and marks the side as the one
    // that forced it.
    EXPECT_TRUE(scenario->IsGameOver());
    EXPECT_TRUE(allies->IsGameEndForced());
    EXPECT_TRUE(top->IsDisplayChanged());
    EXPECT_FALSE(ScenBaseForce::IsRemovalInProgress());
}

// Adds a current mission of the headquarters, arranged so that removing one unit empties both the
// main group and the Assault's own group.
class AssaultTest : public LeavingTest {
protected:
    // The headquarters' current mission with an Assault led by the leaving unit
    // alone, and a core group of the given support unit.
    void Build(EstabForce* coreType)
    {
        // With a null coreType the reserve is a second division headquarters, so the core group
        // has a member but no line unit to carry on the Assault.
        top = OnMap(MakeTop(allies, estab.alliedDivisionHQ), "HQ");
        assaulter = OnMap(MakeUnder(top, estab.alliedInfantry), "A");
        reserve = OnMap(MakeUnder(top, coreType ? coreType : estab.alliedDivisionHQ), "B");
        BuildGroups(allies);
        plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
        plan->SetStatus(ScenMissionPlan::kCurrent);
        top->GetOpPlan()->AddMissionPlan(plan);
        // The three groups overlap on purpose: the leaving unit is in the total and main groups
        // but not in the core, so the core survives its removal.
        plan->SetTotalForceGroup(GroupOf({top, assaulter, reserve}));
        plan->SetCoreForceGroup(GroupOf({reserve}));
        plan->SetMainForceGroup(GroupOf({assaulter}));
        assault = NewTask(kTaskAssault);
        assault->SetTaskClass(kTaskClassPlan);
        assault->SetStatus(kTaskCurrent);
        assault->SetForceGroup(GroupOf({assaulter}));
        // The leaving unit is also the assigner, so a task that survives needs a new one.
        assault->SetAssigner(assaulter);
        plan->AddPlanTask(assault);
    }

    ScenRealForce* top = nullptr;
    ScenRealForce* assaulter = nullptr;
    ScenRealForce* reserve = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* assault = nullptr;
};

TEST_F(AssaultTest, AnAssaultWithoutItsForceIsRescheduledWhileTheCoreCanCarryIt)
{
    Build(estab.alliedInfantry);
    const CPtr<ScenTask> heldAssault(assault); // deleted, but held to be asked
    assaulter->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    EXPECT_FALSE(IsLive(assault));
    EXPECT_FALSE(plan->ContainsTask(assault));
    EXPECT_FALSE(plan->GetTotalForceGroup()->Contains(assaulter));
    EXPECT_FALSE(plan->GetMainForceGroup()->HasRootForce());
    EXPECT_TRUE(plan->GetCoreForceGroup()->Contains(reserve));
    // The mission is scheduled with timing mode 2 and no work task, then one full Replan follows,
    // with changedOnly false.
    const std::vector<std::string> expected = {"HQ ScheduleMission 2 1 0 -", "HQ Replan 0 1 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
}

TEST_F(AssaultTest, AnAssaultThatNoLineUnitCanCarryAbandonsTheMission)
{
    Build(nullptr);
    // Dropping the mission lets go of the plan and its tasks: held here to be read.
    const CPtr<ScenMissionPlan> heldPlan(plan);
    const CPtr<ScenTask> heldAssault(assault);
    assaulter->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    // The dropped mission leaves the headquarters no current plan: it holds
    // on its own (the independent Hold's scheduling) before it re-plans.
    const std::vector<std::string> expected = {"HQ DropMission 8 1", "HQ ScheduleMission 1 1 0 task",
                                               "HQ Replan 0 1 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_EQ(assault->GetAssigner(), top); // the leaving unit's superior takes over
}

TEST_F(AssaultTest, AFailedRescheduleReplans)
{
    Build(estab.alliedInfantry);
    // The cast holds because OnMap installed this type on every unit built here.
    static_cast<RecordingScheduling*>(top->GetPlanScheduling())->scheduleResult = 3;
    assaulter->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    // A result other than 0 adds one Replan right after the scheduling; the second is the closing
    // one that a successful reschedule gets as well.
    const std::vector<std::string> expected = {"HQ ScheduleMission 2 1 0 -", "HQ Replan 0 1 0", "HQ Replan 0 1 0"};
    EXPECT_EQ(log, expected);
}

TEST_F(AssaultTest, ALeaderWhoseGroupKeepsOthersIsReplaced)
{
    Build(estab.alliedInfantry);
    // Turned into an Attack with a second unit in its group, the task still has a force after the
    // removal. It is kept, led by the reserve, and its version time is updated.
    assault->SetType(kTaskAttack);
    assault->SetForceGroup(GroupOf({assaulter}));
    CPtr<ScenForceGroup> single(new ScenForceGroup());
    single->SetRootForce(reserve);
    assault->GetForceGroup()->AddGroup(*single);
    assaulter->RemoveFromPlay(ScenBaseForce::kFateDestroyed, 0, nullptr);
    EXPECT_TRUE(IsLive(assault));
    EXPECT_EQ(assault->GetForceGroup()->GetRootForce(), reserve);
    EXPECT_EQ(assault->GetVersionTime(), kLeavingPlayNow);
    // No rescheduling here: the mission stands, so a single Replan with changedOnly true is
    // enough.
    const std::vector<std::string> expected = {"HQ Replan 0 1 1"};
    EXPECT_EQ(log, expected);
}

} // namespace
