// The plan doctrines: one per planned task type, found by task type, by task
// and as a unit type plans the task type; the base operations; the orderings
// of the doctrines' sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

// The doctrine that every lookup by task type alone gives each code.
PlanDoctrine* Expected(int code)
{
    // Codes with no case, such as 1, 18 or 26, have no doctrine and give null, as negative ones
    // do. Codes 2 and 3 share one doctrine.
    switch (code) {
    case 0: return PlanMove::GetInstance();
    case 2:
    case 3: return PlanAttack::GetInstance();
    case 4: return PlanSecure::GetInstance();
    case 5: return PlanSecureCrossing::GetInstance();
    case 6: return PlanDestroy::GetInstance();
    case 7: return PlanAssault::GetInstance();
    case 8: return PlanCrossRiverAssault::GetInstance();
    case 9: return PlanBombard::GetInstance();
    case 10: return PlanOnCallSupport::GetInstance();
    case 11: return PlanFire::GetInstance();
    case 12: return PlanHold::GetInstance();
    case 13: return PlanDefend::GetInstance();
    case 14: return PlanDelay::GetInstance();
    case 15: return PlanWithdraw::GetInstance();
    case 16: return PlanExit::GetInstance();
    case 17: return PlanRest::GetInstance();
    case 19: return PlanReorg::GetInstance();
    case 22: return PlanConstructBridge::GetInstance();
    case 25: return PlanDenyCrossing::GetInstance();
    default: return nullptr;
    }
}

// The framework makes a new fixture for each test, so changes to unit types, formations or
// intelligence in this world end with the test. The doctrines are shared instances, so whatever is
// installed in their lookup outlives a test unless it is taken out again.
class PlanDoctrineTest : public ::testing::Test {
protected:
    PlanningWorld w;
};

TEST_F(PlanDoctrineTest, TheFourLookupsOverEveryCode)
{
    EstabForce* type = w.types.rifleCompany;
    ScenRealForce* unit = w.companies[0][0];
    for (int code = 0; code <= 255; ++code) {
        PlanDoctrine* byType = Expected(code);
        // Destroy is the one code where the lookups differ: by type alone it finds its own
        // doctrine, while the mapped lookups plan it as a Delay.
        PlanDoctrine* mapped = code == kTaskDestroy ? PlanDelay::GetInstance() : byType;
        EXPECT_EQ(PlanDoctrine::GetForTaskType(code), byType) << code;
        EXPECT_EQ(PlanDoctrine::GetForMappedTaskType(code), mapped) << code;
        EXPECT_EQ(PlanDoctrine::GetForUnitTaskType(code, type), mapped) << code;
        // The task is made as a Hold and then given the code, so the loop can also carry codes
        // that have no doctrine.
        ScenTask* task = w.GiveTask(unit, kTaskHold, unit->GetLocation());
        task->SetType(code);
        EXPECT_EQ(PlanDoctrine::GetForTask(*task), mapped) << code;
    }
    // Codes outside the range of the loop must answer null rather than read beyond a table.
    for (int code : {-1, -255, 1000})
        EXPECT_EQ(PlanDoctrine::GetForTaskType(code), nullptr) << code;
}

TEST_F(PlanDoctrineTest, AUnitTypePlansATaskTypeAsItsCapabilitySays)
{
    EstabForce* type = w.types.rifleCompany;
    // The capability is copied, changed and set back, so its other fields keep their values.
    EstabCapability attackAsDefend = type->GetCapability(kTaskAttack);
    attackAsDefend.SetPlanTaskType(kTaskDefend);
    type->SetCapability(kTaskAttack, attackAsDefend);
    EXPECT_EQ(PlanDoctrine::GetForUnitTaskType(kTaskAttack, type), PlanDefend::GetInstance());
    // With no unit type there is no capability to ask, and the task type decides.
    EXPECT_EQ(PlanDoctrine::GetForUnitTaskType(kTaskAttack, nullptr), PlanAttack::GetInstance());

    ScenRealForce* unit = w.companies[0][0];
    ScenTask* withUnit = w.GiveTask(unit, kTaskAttack, unit->GetLocation());
    // The lookup by task goes through the type of the task's unit, so the changed capability shows
    // here too.
    EXPECT_EQ(PlanDoctrine::GetForTask(*withUnit), PlanDefend::GetInstance());
    // Without a unit the task is looked up by its own type.
    ScenTask* without = ScenTask::Create(w.Db());
    without->SetType(kTaskAttack);
    EXPECT_EQ(PlanDoctrine::GetForTask(*without), PlanAttack::GetInstance());
    // A task without a unit skips the mapping as well: Destroy finds its own doctrine here, where
    // a task with a unit finds Delay.
    without->SetType(kTaskDestroy);
    EXPECT_EQ(PlanDoctrine::GetForTask(*without), PlanDestroy::GetInstance());
}

TEST_F(PlanDoctrineTest, OneStatelessInstancePerClassThatPlansNothingYet)
{
    EXPECT_EQ(PlanMove::GetInstance(), PlanMove::GetInstance());
    EXPECT_EQ(PlanAttack::GetInstance(), PlanAttack::GetInstance());
    // The cast brings the two pointers to a common base type, so that they can be compared.
    EXPECT_NE(static_cast<PlanDoctrine*>(PlanDefend::GetInstance()), PlanConstructBridge::GetInstance());
    // The bridge doctrine is also a PlanDefend, so it takes over whatever it does not override
    // from there. The two crossing doctrines below stand in the same relation to PlanSecure.
    EXPECT_NE(dynamic_cast<PlanDefend*>(PlanDoctrine::GetForTaskType(kTaskConstructBridge)), nullptr);
    for (int code : {kTaskSecureCrossing, kTaskDenyCrossing})
        EXPECT_NE(dynamic_cast<PlanSecure*>(PlanDoctrine::GetForTaskType(code)), nullptr) << code;
    for (int code = 0; code < kTaskTypeCount; ++code) {
        PlanDoctrine* doctrine = PlanDoctrine::GetForTaskType(code);
        // Some codes below the count have no doctrine, and the call below needs an object.
        if (!doctrine)
            continue;
        EXPECT_EQ(doctrine->IsManoeuvreTask(), code != kTaskBombard && code != kTaskFire && code != kTaskOnCallSupport)
            << code;
        // Every doctrine now plans for real: none is left to answer "not
        // interested" for want of its own planning.
    }
}

TEST_F(PlanDoctrineTest, BaseOperations)
{
    // The base class is reached through a concrete doctrine, so these checks hold only while
    // PlanHold leaves the operations called here as the base has them.
    PlanDoctrine& base = *PlanHold::GetInstance();
    ScenTask* task = w.battalionTasks[0];

    CPodFloat weights[5];
    base.GetFormationWeights(task, weights);
    for (CPodFloat weight : weights)
        EXPECT_EQ(weight, CPodFloat(0.67));

    PlanValueWeights values;
    // The flag starts at a value other than 0 so that its reset can be seen. The weights come out
    // at 0.5, as the base value 2 over the argument 4 does, and the 99 appears in none of them.
    values.flag = 7;
    values.baseValue = CPodFloat(2);
    base.SetValueWeights(values, CPodFloat(4), 99);
    EXPECT_EQ(values.flag, 0);
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        EXPECT_EQ(values.pairs[i].index, i);
        EXPECT_EQ(values.pairs[i].weight, CPodFloat(0.5));
    }

    bool flag = true;
    // The start is read before the calls, to show that the base version leaves the task's times
    // alone. It also leaves the flag as it was passed in.
    const ZRDateTime start = task->GetStartTime();
    EXPECT_EQ(base.GetTaskDuration(flag, task, 2, 2, 16, nullptr, nullptr), ZRDuration(1));
    EXPECT_EQ(base.SetTaskTimes(flag, task, 0, false, 2, w.Now(), 2, 2, 16, nullptr, nullptr), ZRDuration(0));
    EXPECT_TRUE(flag);
    EXPECT_EQ(task->GetStartTime(), start);

    ScenFTTAllocationRequirement requirement;
    // The base adds no criteria of its own, so a requirement that starts empty stays empty.
    base.SetAllocationCriteria(requirement);
    EXPECT_TRUE(requirement.GetCriteria().empty());

}

TEST_F(PlanDoctrineTest, FormationExtentOfTheCoreGroup)
{
    PlanDoctrine& base = *PlanDefend::GetInstance();
    // The brigade's 1230 men: the largest of 300 and the formation's sides,
    // and half as much again.
    ASSERT_EQ(w.mission->GetCoreForceGroup()->GetValues()->personnel, 1230);
    // The lambda works the extent out again from the formation's own figures. It passes 1230 men
    // as a literal, which is why the head count is asserted first.
    const auto extent = [this](int formation) {
        const EstabFormationEffects& effects = *w.estab.formations[formation];
        // The half is a whole-number division: 300 gives 450, while 301 would give 451.
        const int32_t e = std::max({300, effects.GetFrontage(1230, true), effects.GetDepth(1230, true)});
        return e + e / 2;
    };
    EXPECT_EQ(base.GetFormationExtent(w.mission, kFormationVee), extent(kFormationVee));
    EXPECT_EQ(base.GetFormationExtent(w.mission, kFormationLine), extent(kFormationLine));
    // Line and Vee must differ, or the loop below could not tell which of them is the fallback.
    EXPECT_GT(extent(kFormationLine), extent(kFormationVee));
    // Formation types that describe no shape are measured as a Vee.
    for (int formation : {kFormationInSitu, kFormationUnspecified, kFormationNone})
        EXPECT_EQ(base.GetFormationExtent(w.mission, formation), extent(kFormationVee)) << formation;
    // Never below 300 and a half: a group of nobody.
    w.mission->GetCoreForceGroup()->Clear();
    // With no men the floor of 300 decides: 300 + 150. A null mission gets the same answer instead
    // of being read.
    EXPECT_EQ(base.GetFormationExtent(w.mission, kFormationLine), 450);
    EXPECT_EQ(base.GetFormationExtent(nullptr, kFormationLine), 450);
}

TEST_F(PlanDoctrineTest, DaylightWorkWithoutANightStopsAtTheScenariosEnd)
{
    PlanDoctrine& base = *PlanDefend::GetInstance();
    ZRDateTime end;
    EXPECT_EQ(base.ScheduleInDaylight(ZRDuration(40), w.Now(), end, CPodFloat(0.4), 0, nullptr), ZRDuration(40));
    // The end is the last minute worked, not the one after it: 40 minutes of work end 39 minutes
    // after the start.
    EXPECT_EQ(end, w.Now() + ZRDuration(39));
    const ZRDateTime last = w.Root().GetEndTime();
    const ZRDuration toEnd = last - w.Now();
    // The minute at which the scenario ends is still counted, hence one more than the difference
    // of the two times. The remaining work is dropped.
    EXPECT_EQ(base.ScheduleInDaylight(toEnd + ZRDuration(100), w.Now(), end, CPodFloat(0.4), 0, nullptr),
              toEnd + ZRDuration(1));
    EXPECT_EQ(end, last);
}

// A scripted doctrine of a test.
class ScriptedDoctrine : public PlanDoctrine {
public:
    // The result is a number the test can recognise. When PlanMission returns it, the frame has
    // reached this method and passed its answer on unchanged.
    int MakePlan(ScenMissionPlan*, int, int, int) override { return 23; }
};

TEST_F(PlanDoctrineTest, ATestInstallsADoctrineForATaskTypeWhileItRuns)
{
    // The lookup holds a pointer to this local object, so the object must be taken out again
    // before the test ends.
    ScriptedDoctrine scripted;
    for (int code : {kTaskDummy1, kTaskDestroy, kTaskMove}) {
        PlanDoctrine::InstallForTaskType(code, &scripted);
        EXPECT_EQ(PlanDoctrine::GetForTaskType(code), &scripted) << code;
        // For Destroy this also shows the precedence: an installed doctrine is found before the
        // mapping to Delay applies.
        EXPECT_EQ(PlanDoctrine::GetForMappedTaskType(code), &scripted) << code;
        EXPECT_EQ(PlanDoctrine::GetForUnitTaskType(code, w.types.rifleCompany), &scripted) << code;
        EXPECT_EQ(PlanDoctrine::GetForTaskType(code)->PlanMission(w.mission, 0, 0, 0), 23);
        // Installing null brings back the built-in doctrine instead of leaving the code without
        // one.
        PlanDoctrine::InstallForTaskType(code, nullptr);
        EXPECT_EQ(PlanDoctrine::GetForTaskType(code), Expected(code)) << code;
    }
    // A code beyond the table is ignored, so nothing has to be removed afterwards.
    PlanDoctrine::InstallForTaskType(300, &scripted);
    EXPECT_EQ(PlanDoctrine::GetForTaskType(300), nullptr);
}

TEST_F(PlanDoctrineTest, CellOrderings)
{
    // From (4, 4) the squared distances in this order are 2, 1, 1, 8 and 0. The two cells at 1 tie
    // and must keep their order in the list.
    std::vector<GridLoc> cells = {GridLoc(5, 5), GridLoc(3, 4), GridLoc(4, 3), GridLoc(2, 2), GridLoc(4, 4)};
    const CompareCellsByDistance byDistance{GridLoc(4, 4)};
    // The same distance either way: neither goes first.
    EXPECT_FALSE(byDistance(GridLoc(3, 4), GridLoc(4, 3)));
    EXPECT_FALSE(byDistance(GridLoc(4, 3), GridLoc(3, 4)));
    StableMergeSort(cells, byDistance);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(4, 4), GridLoc(3, 4), GridLoc(4, 3), GridLoc(5, 5),
                                           GridLoc(2, 2)}));

    ScenSideIntel& intel = *w.allies->GetIntel();
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(2, 2), 40);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(5, 5), 90);
    // This sort starts from the result of the one before. The strengths 90 and 40 go first, and
    // the three cells without any keep the order by distance they already had.
    StableMergeSort(cells, CompareCellsByEnemyStrength{w.allies});
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(5, 5), GridLoc(2, 2), GridLoc(4, 4), GridLoc(3, 4),
                                           GridLoc(4, 3)}));
}

TEST_F(PlanDoctrineTest, CandidatesNearerTheReferenceUnitFirst)
{
    std::vector<OnCallSupportCandidate> candidates(3);
    candidates[0].unit = w.mediumBattery; // 200 from the battery
    candidates[1].unit = w.base;          // about 206
    candidates[2].unit = w.brigade;       // 600
    // The brigade is a candidate itself and, at distance 0 from the reference, comes first.
    StableMergeSort(candidates, CompareForcesByDistance{w.brigade});
    EXPECT_EQ(candidates[0].unit.Get(), w.brigade);
    EXPECT_EQ(candidates[1].unit.Get(), w.mediumBattery);
    // Seen from the battery, 200 and about 206 lie close together, so a coarse measure of distance
    // could swap the two.
    StableMergeSort(candidates, CompareForcesByDistance{w.battery});
    EXPECT_EQ(candidates[0].unit.Get(), w.mediumBattery);
    EXPECT_EQ(candidates[1].unit.Get(), w.base);
    EXPECT_EQ(candidates[2].unit.Get(), w.brigade);
}

TEST_F(PlanDoctrineTest, FormationsByTheirFiringTowardTheFacing)
{
    // The greatest share firing goes first. All-round defence keeps its own figure, which has to
    // lie below 0.5: it is listed first, and a tie would leave it ahead of the Vee.
    w.estab.formations[kFormationLine]->SetFiringPercentage(1, CPodFloat(0.9));
    w.estab.formations[kFormationVee]->SetFiringPercentage(1, CPodFloat(0.5));
    std::vector<int> formations = {kFormationAllRoundDefense, kFormationVee, kFormationLine};
    StableMergeSort(formations, CompareFormationsByFiring{1});
    EXPECT_EQ(formations, (std::vector<int>{kFormationLine, kFormationVee, kFormationAllRoundDefense}));
    // Front: all the same, nothing moves.
    StableMergeSort(formations, CompareFormationsByFiring{0});
    EXPECT_EQ(formations, (std::vector<int>{kFormationLine, kFormationVee, kFormationAllRoundDefense}));
}

} // namespace
