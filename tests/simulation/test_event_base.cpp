#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "display/animation/GameAnimForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodClass.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenPostLoad.h"
#include "simulation/ScenEventCompare.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenWeatherEvent.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::SimTest;
using simtest::StepEvent;

class CountingAnim : public GameAnimForce {
public:
    void BeginMove() override { ++moves; }
    int moves = 0;
};

class EventBaseTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        scenario->SetCurrentTime(start + ZRDuration(20));
    }

    // A unit under the Allied top with the given object id.
    ScenRealForce* UnitWithId(int32_t id, const char* name)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetObjectID(id);
        unit->SetEstab(estab.alliedPlatoon);
        unit->InitialiseUnder(alliedTop);
        unit->SetName(name);
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        return unit;
    }
};

TEST_F(EventBaseTest, TypeNamesAndAbstractClasses)
{
    EXPECT_STREQ(ScenEvent::GetTypeName(0), "Anti Air");
    EXPECT_STREQ(ScenEvent::GetTypeName(9), "Move");
    EXPECT_STREQ(ScenEvent::GetTypeName(26), "Reassess Task");
    EXPECT_STREQ(ScenEvent::GetTypeName(39), "Respond to Constructed Crossing");
    EXPECT_STREQ(ScenEvent::GetTypeName(42), "Complete Mission");
    EXPECT_STREQ(ScenEvent::GetTypeName(43), "");
    EXPECT_STREQ(ScenEvent::GetTypeName(-1), "");
    EXPECT_EQ(ScenEvent::StaticClass().Create(), nullptr);
    EXPECT_EQ(ScenTaskEvent::StaticClass().Create(), nullptr);
    CPtr<ScenEvent> weather(static_cast<ScenEvent*>(ScenWeatherEvent::StaticClass().Create()));
    EXPECT_EQ(weather->GetTime(), ZRDateTime(ZRDateTime::kUnset));
    EXPECT_FALSE(weather->IsBeingProcessed());
}

TEST_F(EventBaseTest, OrderingValues)
{
    // Unbound: -1.0, so it runs in the first sub-step.
    StepEvent fresh;
    EXPECT_EQ(fresh.GetOrderingValue().GetRaw(), -4095);
    // The default rule of other events: (id mod 60) / 60.
    ScenWeatherEvent* plain = AddNew<ScenWeatherEvent>();
    EXPECT_EQ(plain->GetOrderingValue(), CPodFloat(plain->GetObjectID() % 60) / CPodFloat(60));

    // A unit marching alone: its own id spreads it.
    ScenRealForce* alone = UnitWithId(61, "alone");
    ScenTask* task = MakeTask(alone, kTaskMove);
    StepEvent* event = MakeStep(task);
    EXPECT_EQ(event->GetOrderingValue(), CPodFloat(1) / CPodFloat(60));
    EXPECT_EQ(event->GetOrderingValue().GetRaw(), 68);
    EXPECT_EQ(event->GetTime(), scenario->GetCurrentTime() + ZRDuration(1));
    EXPECT_EQ(task->GetTaskEvent(), event);
    EXPECT_EQ(alone->GetCurrentEvent(), event);
}

TEST_F(EventBaseTest, BindingReplacesTheCurrentEventUnlessItRuns)
{
    ScenRealForce* unit = MakeUnder(alliedTop, estab.alliedPlatoon, "1 Pl");
    ScenTask* task = MakeTask(unit, kTaskDefend);
    StepEvent* first = MakeStep(task, kEventDefend);
    scenario->ScheduleEvent(first);
    StepEvent* second = MakeStep(task, kEventDefend);
    EXPECT_FALSE(IsLive(first));
    EXPECT_EQ(unit->GetCurrentEvent(), second);
    EXPECT_EQ(unit->GetActivityCode(), kEventDefend);
    second->SetBeingProcessed(1);
    StepEvent* third = MakeStep(task, kEventDefend);
    EXPECT_TRUE(IsLive(second));
    EXPECT_EQ(unit->GetCurrentEvent(), third);
    // A task that is not the unit's current one leaves the unit's event alone.
    ScenTask* later = MakeTask(unit, kTaskMove, false);
    StepEvent* fourth = MakeStep(later);
    EXPECT_EQ(later->GetTaskEvent(), fourth);
    EXPECT_EQ(unit->GetCurrentEvent(), third);
}

// A step cancelled under a task that is no longer the unit's current one (the
// unit's event replaced) leaves the task naming no event, so the database
// keeps no entry of it that a save would not hold.
TEST_F(EventBaseTest, ACancelledStepIsNoLongerItsTasksEvent)
{
    ScenRealForce* unit = MakeUnder(alliedTop, estab.alliedPlatoon, "1 Pl");
    ScenTask* hold = MakeTask(unit, kTaskHold);
    const int before = db.CountObjects(PodClassNo::ScenEvent);
    StepEvent* held = MakeStep(hold, kEventDefend);
    scenario->ScheduleEvent(held);
    ScenTask* order = MakeTask(unit, kTaskMove);
    StepEvent* step = MakeStep(order);
    EXPECT_FALSE(IsLive(held));
    EXPECT_TRUE(hold->GetTaskEventRef().IsNull());
    EXPECT_EQ(order->GetTaskEvent(), step);
    EXPECT_EQ(db.CountObjects(PodClassNo::ScenEvent), before + 1);
    step->Cancel();
    EXPECT_TRUE(order->GetTaskEventRef().IsNull());
}

TEST_F(EventBaseTest, ProcessMovesTheActionClockAndHandsTheUnitBack)
{
    ScenRealForce* unit = MakeUnder(alliedTop, estab.alliedPlatoon, "1 Pl");
    CountingAnim anim;
    unit->SetAnimForce(&anim);
    ScenTask* task = MakeTask(unit, kTaskFire);
    const ZRDateTime now = scenario->GetCurrentTime();
    struct Case {
        int typeCode;
        uint32_t clockBefore;
        uint32_t clockAfter;
    };
    const uint32_t n = now.GetMinutes();
    const Case cases[] = {
        {kEventFire, n - 10, n - 9}, {kEventBombard, n, n}, {kEventMove, n - 10, n}, {kEventDefend, n - 10, n - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeCode);
        unit->SetStandTime(ZRDateTime(c.clockBefore));
        unit->SetSpeed(CPodFloat(12));
        StepEvent* event = MakeStep(task, c.typeCode);
        event->SetBeingProcessed(1);
        event->Process();
        EXPECT_EQ(event->steps, 1);
        EXPECT_EQ(unit->GetStandTime(), ZRDateTime(c.clockAfter));
        EXPECT_EQ(unit->GetSpeed(), CPodFloat(0));
    }
    EXPECT_EQ(anim.moves, 4);
    unit->SetAnimForce(nullptr);
}

TEST_F(EventBaseTest, StrengthWarningOncePerBossTask)
{
    ScenRealForce* company = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
    company->SetInPlayerPlan(true);
    ScenRealForce* platoon = MakeUnder(company, estab.alliedPlatoon, "1 Pl");
    ScenTask* boss = MakeTask(company, kTaskAttack);
    boss->SetStatus(kTaskCurrent);
    boss->SetLossesSetting(CPodFloat(0.9));
    ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
    plan->SetBossTask(boss);
    ScenTask* task = MakeTask(platoon, kTaskMove);
    task->SetMissionPlan(plan);
    company->SetPersonnel(company->GetPersonnel() / 2);
    ASSERT_TRUE(boss->IsBelowAcceptableStrength());

    const size_t before = player->GetReports().size();
    for (int i = 0; i < 3; ++i) {
        StepEvent* event = MakeStep(task);
        event->Process();
    }
    ASSERT_EQ(player->GetReports().size(), before + 1);
    EXPECT_EQ(std::string(player->GetReports().back()->GetText()),
              "Sir, '2nd Bn's strength is below the recommended level for its Attack task.");
    EXPECT_TRUE(boss->IsStrengthWarned());
}

// A company leading three platoons in a road column, each on a move task
// that names the formation, and a fourth platoon whose task names it too but
// that is in none of its sub-groups.
class ColumnTest : public EventBaseTest {
protected:
    void SetUp() override
    {
        EventBaseTest::SetUp();
        company = MakeUnder(alliedTop, estab.alliedInfantry, "A Coy");
        formation = AddNew<ScenForceFormation>();
        formation->SetType(kFormationRoadColumn);
        formation->SetTask(MakeTask(company, kTaskMove));
        company->GetCurrentTask()->SetFormation(formation);
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::to_string(i + 1) + " Pl";
            ScenRealForce* platoon = MakeUnder(company, estab.alliedPlatoon, name.c_str());
            ScenFormationSubGroup* subGroup = AddNew<ScenFormationSubGroup>();
            subGroup->SetRootForce(platoon);
            subGroup->SetRole(i == 0 ? kRoleAdvanceGuard : kRoleLineFiller);
            subGroup->SetFormation(formation);
            formation->AddSubGroup(subGroup);
            MakeTask(platoon, kTaskMove)->SetFormation(formation);
        }
        stray = MakeUnder(company, estab.alliedPlatoon, "4 Pl");
        MakeTask(stray, kTaskMove)->SetFormation(formation);
        formation->BuildColumnOrder();
    }

    ScenRealForce* company = nullptr;
    ScenRealForce* stray = nullptr;
    ScenForceFormation* formation = nullptr;
};

TEST_F(ColumnTest, UnitsInAColumnStepByTheirPlaceInIt)
{
    ASSERT_EQ(formation->GetColumnSize(), 4);
    ScenRealForce* third = formation->GetColumnUnit(2);
    StepEvent* event = MakeStep(third->GetCurrentTask());
    EXPECT_EQ(event->GetOrderingValue().GetRaw(), 2048);
    // Absent from the march list: -1/4, the first sub-step.
    ASSERT_EQ(formation->GetColumnIndex(stray), -1);
    EXPECT_EQ(MakeStep(stray->GetCurrentTask())->GetOrderingValue(), CPodFloat(-1) / CPodFloat(4));
    EXPECT_EQ(MakeStep(stray->GetCurrentTask())->GetOrderingValue().GetRaw(), -1024);
    // Not moving: spread by the unit's id.
    third->GetCurrentTask()->SetType(kTaskDefend);
    EXPECT_EQ(MakeStep(third->GetCurrentTask())->GetOrderingValue(),
              CPodFloat(third->GetObjectID() % 60) / CPodFloat(60));
}

// A step takes the march list of the formation at the top of the chain of
// sub-groups that its task serves, however long the chain; a chain that comes
// round to a formation it passed stops at the last one it had not.
TEST_F(EventBaseTest, AStepTakesTheMarchListAtTheTopOfTheChainOfSubGroups)
{
    // Each formation's list is of another length and holds none of the
    // marching unit: -1 over the length names the formation taken.
    constexpr int kFormations = 12;
    std::vector<ScenForceFormation*> formations;
    std::vector<ScenFormationSubGroup*> serving;
    std::set<int> sizes;
    for (int i = 0; i < kFormations; ++i) {
        const std::string name = "Coy " + std::to_string(i);
        ScenRealForce* head = MakeUnder(alliedTop, estab.alliedInfantry, name.c_str());
        ScenForceFormation* formation = AddNew<ScenForceFormation>();
        formation->SetType(kFormationRoadColumn);
        formation->SetTask(MakeTask(head, kTaskMove));
        for (int k = 0; k <= i; ++k) {
            ScenFormationSubGroup* subGroup = AddNew<ScenFormationSubGroup>();
            subGroup->SetRootForce(MakeUnder(head, estab.alliedPlatoon, "Pl"));
            subGroup->SetRole(k == 0 ? kRoleAdvanceGuard : kRoleLineFiller);
            subGroup->SetFormation(formation);
            formation->AddSubGroup(subGroup);
            if (k == 0)
                serving.push_back(subGroup);
        }
        formation->BuildColumnOrder();
        sizes.insert(formation->GetColumnSize());
        formations.push_back(formation);
    }
    ASSERT_EQ(sizes.size(), size_t(kFormations));
    ASSERT_EQ(sizes.count(0), 0u);

    ScenRealForce* marching = MakeUnder(alliedTop, estab.alliedPlatoon, "Marching");
    ScenTask* task = MakeTask(marching, kTaskMove);
    task->SetFormationSubGroup(serving[0]);
    struct Case {
        int length;    // formations in the chain
        int backTo;    // the formation the top one's task serves; -1: none
    };
    const Case cases[] = {{1, -1}, {3, -1}, {8, -1}, {9, -1}, {12, -1},
                          {1, 0},  {3, 1},  {9, 2},  {12, 0}, {12, 10}, {12, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " back to " << c.backTo);
        for (int i = 0; i < kFormations; ++i) {
            ScenTask* own = formations[size_t(i)]->GetTask();
            own->SetFormationSubGroup(i + 1 < c.length ? serving[size_t(i + 1)] : nullptr);
        }
        if (c.backTo >= 0)
            formations[size_t(c.length - 1)]->GetTask()->SetFormationSubGroup(serving[size_t(c.backTo)]);
        const int size = formations[size_t(c.length - 1)]->GetColumnSize();
        EXPECT_EQ(MakeStep(task)->GetOrderingValue(), CPodFloat(-1) / CPodFloat(size));
    }
}

TEST_F(ColumnTest, TaskEventsStoreTheUnitAheadFrom157)
{
    ScenRealForce* third = formation->GetColumnUnit(2);
    ScenRealForce* second = formation->GetColumnUnit(1);
    ASSERT_EQ(third->FindUnitAhead(), second);
    for (int typeCode : {kEventDefend, kEventMove}) {
        SCOPED_TRACE(typeCode);
        StepEvent* event = MakeStep(third->GetCurrentTask(), typeCode);
        event->SetUnitAhead(second);
        const std::vector<uint8_t> current = podtest::StoreBytes(*event, 157, &db);
        const std::vector<uint8_t> older = podtest::StoreBytes(*event, 156, &db);
        // One reference more (8 bytes), except that the move event's own
        // layout carried it at 151 to 156.
        EXPECT_EQ(current.size() - older.size(), typeCode == kEventMove ? 0u : 8u);

        for (int32_t version : {157, 156}) {
            SCOPED_TRACE(version);
            StepEvent* copy = AddNew<StepEvent>();
            copy->typeCode = typeCode;
            EXPECT_EQ(podtest::LoadBytes(*copy, version == 157 ? current : older, version, &db), 0u);
            EXPECT_EQ(copy->GetTime(), event->GetTime());
            EXPECT_EQ(copy->GetTask(), third->GetCurrentTask());
            EXPECT_EQ(copy->GetOrderingValue().GetRaw(), 2048);
            EXPECT_EQ(copy->GetLoadedVersion(), version);
            const bool stored = version == 157 || typeCode == kEventMove;
            EXPECT_EQ(copy->GetUnitAhead(), stored ? second : nullptr);
            // After the load, events read without it take it from the column;
            // a stored one, even null, is kept.
            copy->SetUnitAhead(stored ? nullptr : copy->GetUnitAhead());
            scenario->ScheduleEvent(copy);
            ScenTaskEvent::RepairUnitsAhead(db, *scenario, version);
            EXPECT_EQ(copy->GetUnitAhead(), stored ? nullptr : second);
            copy->Cancel();
        }
        event->Cancel();
    }
}

} // namespace
