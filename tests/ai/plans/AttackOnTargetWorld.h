#pragma once
// The planners' world with a battalion mission of its own ready to attack the
// Axis battalion: the enemy's cell as its target cache, and helpers that count
// the draws a call takes and the objects it leaves.
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"

namespace attacktest {

using P = ZRPoint<int32_t>;

constexpr P kPatrol{1000, 400};

// A doctrine to run the shared steps on, whose daylight schedule a test may
// replace: the elapsed time is the work scaled by num / den, and the scenario
// then ends just where that schedule does when endsThere is set.
class StepDoctrine : public PlanDoctrine {
public:
    int MakePlan(ScenMissionPlan*, int, int, int) override { return 0; }
    ZRDuration ScheduleInDaylight(ZRDuration work, const ZRDateTime& start, ZRDateTime& end, CPodFloat rate,
                                  int preparation, ScenForceGroup* group) override
    {
        planned = work;
        if (den == 0)
            return PlanDoctrine::ScheduleInDaylight(work, start, end, rate, preparation, group);
        const ZRDuration elapsed(uint32_t(uint64_t(work.GetMinutes()) * uint32_t(num) / uint32_t(den)));
        end = start + elapsed;
        if (endsThere)
            ScenScenario::Get()->SetEndTime(end);
        return elapsed;
    }
    int num = 0;
    int den = 0;
    bool endsThere = false;
    ZRDuration planned;
};

struct AttackWorld {
    // ordered: the mission derives from the brigade's order to the battalion,
    // else the battalion set it itself.
    explicit AttackWorld(bool ordered = false,
                         planworld::PlanningWorld::Ground ground = planworld::PlanningWorld::Ground::kSample)
        : w(ground), cache(nullptr)
    {
        battalion = w.battalions[0];
        ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskMove;
        setup.location = planworld::place::kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 1200;
        if (ordered)
            setup.boss = w.battalionTasks[0];
        plan = scentest::AddMissionPlan(*opPlan, setup);
        task = plan->GetMissionTask();
        battalion->SetCurrentTaskRef(task);
        cache = ScenTaskTargetAnalysis(task);
        cache.SetRadius(5000);
        cache.SetCells({GridLoc(planworld::place::kEnemyBattalion)});
        // The Allied picture holds both enemy units, layers included.
        for (ScenRealForce* enemy : {w.enemyBattalion, w.enemyArmour}) {
            ScenIntelEnemyForce* contact = w.Show(enemy);
            contact->SetLocation(enemy->GetLocation());
            w.allies->GetIntel()->AddEnemyForce(contact);
        }
        // The mission's analysis is made now, so that the draws of its making
        // fall outside what a test counts.
        task->GetAnalysis();
        ZRRandom::SetSeed(4242);
    }

    // A weak Axis patrol on the west bank, a short way north of the
    // battalion, the only target: attacked without fail by a probe of the
    // battalion, and by any attack at the side.
    ScenRealForce* Patrol(int16_t men = 40)
    {
        ScenRealForce* patrol = scentest::AddUnitUnder(*w.enemyBattalion, w.estab.axisInfantry, kPatrol);
        ScenIntelEnemyForce* contact = w.Show(patrol);
        contact->SetLocation(kPatrol);
        contact->SetPersonnel(men);
        w.allies->GetIntel()->AddEnemyForce(contact);
        cache.SetCells({GridLoc(kPatrol)});
        return patrol;
    }

    int Count(int classNumber) { return w.Db().CountObjects(classNumber); }
    int Tasks() { return Count(ScenTask::StaticClassNumber()); }
    int Strikes() { return Count(ScenStrikeRequest::StaticClassNumber()); }

    planworld::PlanningWorld w;
    ScenRealForce* battalion = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    ScenTaskTargetAnalysis cache;
    FPRouteOutput route;
};

// How many draws took the generator from one seed to the other; -1 past 200.
inline int DrawsBetween(int from, int to)
{
    const int keep = ZRRandom::GetSeed();
    ZRRandom::SetSeed(from);
    int n = 0;
    for (; n <= 200 && ZRRandom::GetSeed() != to; ++n)
        ZRRandom::Draw();
    ZRRandom::SetSeed(keep);
    return n > 200 ? -1 : n;
}

} // namespace attacktest
