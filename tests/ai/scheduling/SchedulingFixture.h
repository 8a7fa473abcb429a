#pragma once
// A small command for the planner's tests: the establishment fixture and a
// scenario root in one database, a headquarters over two companies (the first
// with two platoons), each unit with its op plan over its command. Every case
// ends with the check that the plans' links are sound.
#include <gtest/gtest.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

namespace schedtest {

using Point = ZRPoint<int32_t>;

// Scenario minutes: the clock stands at kNow between kStart and kEnd.
inline constexpr uint32_t kStart = 1000;
inline constexpr uint32_t kNow = 1200;
inline constexpr uint32_t kEnd = 5000;

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
        scenario = new ScenScenario();
        db.Add(scenario);
        for (int n = 0; n < 13; ++n)
            if (estab.formations[n])
                scenario->SetFormationEffects(n, estab.formations[n]);
        scenario->SetStartTime(ZRDateTime(kStart));
        scenario->SetEndTime(ZRDateTime(kEnd));
        scenario->SetCurrentTime(ZRDateTime(kNow));
        ZRRandom::SetSeed(12345);
        units = scentest::AddCommandTree(db, {{estab.alliedInfantry, -1, "HQ"},
                                              {estab.alliedArmour, 0, "A Coy"},
                                              {estab.alliedAntiTank, 0, "B Coy"},
                                              {estab.alliedPlatoon, 1, "1 Pl"},
                                              {estab.alliedPlatoon, 1, "2 Pl"}});
        hq = units[0];
        coyA = units[1];
        coyB = units[2];
        pl1 = units[3];
        pl2 = units[4];
        for (ScenRealForce* unit : units) {
            scentest::AddOpPlan(db, unit);
            // Full tanks: missions planned here take no refuelling halt.
            unit->SetFuelQuantity(unit->GetEstabForce()->GetFuelQuantity());
            unit->SetFuelLevel(CPodFloat(1));
        }
    }

    void TearDown() override { EXPECT_EQ(scentest::FindBrokenPlanLinks(db), std::vector<std::string>{}); }

    ScenOpPlan& HqPlan() { return *hq->GetOpPlan(); }

    // A mission of the headquarters (or of the subject, within its forces).
    ScenMissionPlan* Mission(int taskType, int status = ScenMissionPlan::kCurrent, ScenRealForce* subject = nullptr,
                             uint32_t start = kNow, uint32_t end = kEnd - 100)
    {
        scentest::MissionSetup setup;
        setup.taskType = taskType;
        setup.status = status;
        setup.subject = subject;
        setup.startMinute = start;
        setup.endMinute = end;
        return scentest::AddMissionPlan(HqPlan(), setup);
    }

    ScenTask* Task(ScenMissionPlan* plan, int taskType, int planTaskType, uint32_t start, uint32_t end,
                   std::initializer_list<ScenRealForce*> forces = {}, int status = kTaskFuture)
    {
        ScenForceGroup* group = forces.size() ? scentest::AddForceGroupOf(db, forces) : nullptr;
        return scentest::AddPlanTask(*plan, taskType, planTaskType, start, end, group, status);
    }

    // The unit of the node's parent in the group.
    static const ScenRealForce* ParentOf(const ScenForceGroup& group, const ScenRealForce* unit)
    {
        const ScenForceNode* node = group.FindNode(unit);
        return node && node->GetParent() ? node->GetParent()->GetObject() : nullptr;
    }

    // Whether the object is still in its database; one deleted meanwhile must
    // have been kept.
    static bool IsLive(const CPodPersistent* object) { return object && object->GetDatabase() != nullptr; }
    template <class T>
    T* Keep(T* object)
    {
        kept.emplace_back(object);
        return object;
    }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    CPtr<ScenScenario> scenario;
    std::vector<ScenRealForce*> units;
    ScenRealForce* hq = nullptr;
    ScenRealForce* coyA = nullptr;
    ScenRealForce* coyB = nullptr;
    ScenRealForce* pl1 = nullptr;
    ScenRealForce* pl2 = nullptr;
    std::vector<CPtr<CPodPersistent>> kept;
};

} // namespace schedtest
