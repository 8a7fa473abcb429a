// Units whose fighting strength is spent, and force groups split off a
// mission into tasks of their own.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

using namespace taskprocedures;

namespace {

// Decides what becomes of a unit too weak to fight, and turns a force group into a task of its
// own. The first job goes from keeping the unit, through a random reprieve, to merging it into a
// neighbour, surrender or disbandment, and the first outcome that fits ends it. The second job
// creates a task like the source, ties it into the same network of linked tasks, times it, and
// only then hands it to the plan and takes the group out of the main force group. Both work
// through the unit's own side, scheduling and establishment data, and give up without changes when
// these are missing.
constexpr int kDoctrineRemnantsCategoryLine = 0;
constexpr int kCategoryLineSupport = 1;
constexpr int kDoctrineRemnantsCategoryStatic = 5;
constexpr int32_t kAbsorbRange = 3000;
constexpr int32_t kBridgeExtentLimit = 1000;

// The first unit of the side near the remnant that can take it in: one of
// its own type, else one of its kind and service, else for line support a
// line unit of its service.
ScenRealForce* FindAbsorber(const ScenRealForce& unit)
{
    const ScenSide* side = unit.GetSide();
    const EstabForce* estab = unit.GetEstabForce();
    // Without an establishment there is nothing to compare, so the unit counts as having no
    // absorber.
    if (!side || !estab)
        return nullptr;
    std::vector<ScenRealForce*> near;
    side->CollectForcesNear(near, unit.GetLocation(), kAbsorbRange);
    // Takes the first match in the order the side lists its forces, which need not be the nearest.
    // The unit itself may be in that list and is passed over, or it would be absorbed into itself.
    const auto find = [&](auto&& fits) -> ScenRealForce* {
        for (ScenRealForce* other : near) {
            const EstabForce* otherEstab = other ? other->GetEstabForce() : nullptr;
            if (other && other != &unit && otherEstab && fits(*otherEstab))
                return other;
        }
        return nullptr;
    };
    // Establishments are compared by address, so only units sharing the very same record count as
    // the same type.
    if (ScenRealForce* same = find([&](const EstabForce& e) { return &e == estab; }))
        return same;
    if (ScenRealForce* kin = find([&](const EstabForce& e) {
            return e.GetCombatClass() == estab->GetCombatClass() && e.GetType() == estab->GetType() &&
                   e.GetService() == estab->GetService();
        }))
        return kin;
    if (estab->GetCombatClass() != kCategoryLineSupport)
        return nullptr;
    return find([&](const EstabForce& e) {
        return e.GetCombatClass() == kDoctrineRemnantsCategoryLine && e.GetService() == estab->GetService();
    });
}

// Plan task types without an independent counterpart pass through unchanged.
int DetachedPlanTaskType(int planTaskType)
{
    switch (planTaskType) {
    case kPlanTaskAdvanceToFUP:
        return kPlanTaskIndependentAdvanceToFUP;
    case kPlanTaskAdvanceToReserve:
        return kPlanTaskIndependentAdvanceToReserve;
    case kPlanTaskMove:
        return kPlanTaskIndependentMove;
    default:
        return planTaskType;
    }
}

} // namespace

// True means the unit has been absorbed, has surrendered or has been disbanded, so the caller must
// not go on with it as a fighting unit. False leaves it as it was.
bool TaskDoctrine::DisposeOfRemnant(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    if (!unit || !estab)
        return false;
    const int32_t men = unit->GetPersonnel();
    const bool unarmed = unit->GetSmallArmCount() == 0 && unit->GetGunCount() == 0 && unit->GetAFVCount() == 0;
    const int category = estab->GetCombatClass();
    const int forceType = estab->GetType();
    // An unarmed unit goes on whatever its headcount. An armed one stops here if it is static or
    // still has at least its threshold of men.
    if (!unarmed && (category == kDoctrineRemnantsCategoryStatic || men >= unit->GetRemnantThreshold()))
        return false;
    // Two vehicles and two men are enough to keep an armoured unit, however far below the
    // threshold it is; the guns of artillery get the same treatment next.
    if (forceType == kForceArmour && unit->GetAFVCount() > 1 && men > 1)
        return false;
    if (forceType == kForceArtillery && unit->GetGunCount() > 1 && men > 1)
        return false;

    CPodFloat p = GetTaskPerformanceRating(&task);
    bool search = true;
    const CPodFloat power = unit->GetCombatPower();
    const ScenSide* side = unit->GetSide();
    // Clearing search closes both the random reprieve and the absorption, leaving only surrender
    // or disbandment. This takes in unarmed units and a side's on-map root force without combat
    // power.
    if (unarmed || (!(power > CPodFloat(0)) && side && side->GetOnMapRootForce() == unit)) {
        p = CPodFloat(0);
        search = false;
    } else if (forceType != kForceArtillery || unit->GetGunCount() > 0) {
        if (power > CPodFloat(0) &&
            (unit->GetStrength() > CPodFloat(0.2) || (men > 30 && unit->GetMorale() > CPodFloat(0.2))))
            return false;
    } else {
        // Artillery that has lost its guns keeps a quarter of its chance to carry on: a rating of
        // 0.8 becomes 0.2.
        p = CPodFloat::FromRaw(p.GetRaw() / 4);
    }
    // The draw comes before the headcount test, so the generator moves on even for a unit of ten
    // men or fewer, which cannot be reprieved.
    if (power > CPodFloat(0) && search && ZRRandom::Draw() < p && men > 10)
        return false;

    if (search && category != kDoctrineRemnantsCategoryStatic) {
        if (ScenRealForce* absorber = FindAbsorber(*unit)) {
            unit->AbsorbInto(absorber);
            return true;
        }
    }
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (intel && intel->GetEnemyAPerCoverAt(GridLoc(unit->GetLocation())) != 0) {
        // One man is left to surrender: of 9 men, 8 are lost first. With one man or none, no loss
        // is applied.
        if (men > 1)
            unit->ApplyPersonnelLosses(men - 1, false);
        unit->Surrender(CPodFloat(1.0));
        return true;
    }
    // The headcount was read before any losses, so the removal still gets the full number after
    // the men are gone.
    unit->ApplyPersonnelLosses(men, false);
    unit->RemoveFromPlay(ScenBaseForce::kFateDisbanded, men, nullptr);
    ScenReport::ReportDestroyed(unit);
    return true;
}

// Returns null before any link is made if the plan, the group's root force, its scheduling or the
// new task is missing. Past that point the function runs to its end.
ScenTask* TaskDoctrine::CreateDetachedTask(ScenMissionPlan* plan, ScenTask& source, const ScenForceGroup& group)
{
    ScenRealForce* unit = group.GetRootForce();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!plan || !scheduling)
        return nullptr;
    ScenTask* detached = scheduling->CreateTask(unit, source.GetType(), plan, source.GetTaskClass());
    if (!detached)
        return nullptr;
    // The group is copied now because it is taken out of the plan's main group further down.
    if (ScenForceGroup* own = detached->GetForceGroup())
        group.CopyTo(*own);
    std::vector<ZRPoint<int32_t>> waypoints;
    source.CopyWaypointsTo(waypoints);
    detached->SetWaypoints(waypoints);

    const ZRDateTime now = Now();
    // With no preceding tasks the new task may start a minute from now. Otherwise it waits for the
    // latest end among the current or future ones: an end at 10:00 gives 10:01.
    ZRDateTime earliest = now + ZRDuration(1);
    int mode = 2;
    // The links are walked from copies: adding a link changes the other side's list.
    if (!source.GetPrecedingTasks().empty()) {
        const ScenTask::TaskList before = source.GetPrecedingTasks();
        for (const CPodIDPtr<ScenTask>& entry : before) {
            ScenTask* other = entry.Get();
            // Links are kept on both sides, so a task already linked is skipped to avoid a second
            // entry.
            if (!other || other == detached || detached->IsPrecedingTask(other))
                continue;
            detached->AddPrecedingTask(other);
            other->AddFollowingTask(detached);
        }
        ZRDateTime latest = now;
        for (const CPodIDPtr<ScenTask>& entry : detached->GetPrecedingTasks()) {
            const ScenTask* other = entry.Get();
            if (other && (other->GetStatus() == kTaskCurrent || other->GetStatus() == kTaskFuture))
                latest = Max(latest, other->GetEndTime());
        }
        earliest = latest + ZRDuration(1);
        mode = 0;
    }
    const ScenTask::TaskList after = source.GetFollowingTasks();
    for (const CPodIDPtr<ScenTask>& entry : after) {
        if (ScenTask* other = entry.Get(); other && other != detached) {
            detached->AddFollowingTask(other);
            other->AddPrecedingTask(detached);
        }
    }
    const ScenTask::TaskList alongside = source.GetAssociatedTasks();
    for (const CPodIDPtr<ScenTask>& entry : alongside) {
        if (ScenTask* other = entry.Get(); other && other != detached) {
            detached->AddAssociatedTask(other);
            other->AddAssociatedTask(detached);
        }
    }

    // The start is held to the source's end, so a late predecessor cannot push it past the end set
    // next.
    detached->SetStartTimeClamped(Min(source.GetEndTime(), earliest));
    detached->SetEndTimeClamped(source.GetEndTime());
    const ScenTask* objective = plan->GetObjectiveTask();
    if ((detached->GetType() == kTaskAttack || detached->GetType() == kTaskProbe) && objective)
        detached->SetHHourFrom(*objective);
    else
        detached->SetHHourTimeClamped(detached->GetStartTime());
    detached->EstimateTimings(&source, detached->GetType() == kTaskAssault ? 0 : mode, plan->GetMissionTask());
    // The explicit settings follow the general copy, so they stand whatever the copy brings.
    detached->CopySettingsFrom(source);
    detached->SetPriority(source.GetPriority());
    detached->SetFormationFrom(source, true, source.IsAutoExtent());
    detached->SetRouteType(source.GetRouteType());
    if (detached->GetType() == kTaskConstructBridge) {
        // A frontage of 1400 is cut to 1000, while one of 600 stays.
        detached->SetFrontage(std::min(detached->GetFrontage(), kBridgeExtentLimit));
        detached->SetDepth(std::min(detached->GetDepth(), kBridgeExtentLimit));
    }
    detached->SetPlanTaskType(DetachedPlanTaskType(source.GetPlanTaskType()));
    plan->AddLinkedTask(detached);
    // Without this the group would be counted both in the main force and in its own task.
    if (ScenForceGroup* main = plan->GetMainForceGroup())
        main->RemoveGroup(group);
    // A rest level of 0 keeps PlanNightHalt from halting the bridge builders.
    if (detached->GetType() == kTaskConstructBridge)
        detached->SetRestLevel(0);
    return detached;
}
