#pragma once
// The bookkeeping that the task doctrines' own-initiative procedures share:
// the procedure timer, the stamps, the history and the marks of a changed task.
#include <algorithm>

#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace taskprocedures {

// Procedure numbers of the unit's timer.
inline constexpr int kRouteProcedure = 2;
inline constexpr int kContactProcedure = 3;
inline constexpr int kGroupProcedure = 4;
inline constexpr int kAttackFromMoveProcedure = 6;
inline constexpr int kFormationProcedure = 7;
inline constexpr int kFacingProcedure = 8;
inline constexpr int kConfirmFacingProcedure = 9;
inline constexpr int kMinorChangeStamp = 13;
inline constexpr int kChangeStamp = 14;
inline constexpr int kReviewStamp = 15;
inline constexpr int kMoveRateProcedure = 16;

// Activities of the unit's history.
inline constexpr int kActivityBypassing = 2;
inline constexpr int kActivityWithdrawing = 3;
inline constexpr int kActivityBunkeringDown = 4;
inline constexpr int kActivityChangeFormation = 7;
inline constexpr int kActivityReorient = 8;

// Actions added to the history.
inline constexpr int kActionForceMarching = 2;
inline constexpr int kActionAttacking = 6;
inline constexpr int kActionProbing = 7;
inline constexpr int kActionSlowingDown = 28;

inline ZRDateTime Now() { return ScenarioNow(); }

// later - earlier, 0 when later is not after earlier: the unsigned
// difference would read a time already past as far ahead.
inline ZRDuration MinutesUntil(const ZRDateTime& earlier, const ZRDateTime& later)
{
    return later > earlier ? later - earlier : ZRDuration(0);
}

inline bool IsDue(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    const SOPLastActionedTimes* procedures = unit.GetSOPTimes();
    return procedures && procedures->IsDue(procedure, now, false);
}

inline void Stamp(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    if (SOPLastActionedTimes* procedures = unit.GetSOPTimes())
        procedures->SetActioned(procedure, now, ZRDuration(0));
}

inline void RecordActivity(const ScenRealForce& unit, int activity, const ZRDateTime& now)
{
    if (UnitActionHistory* history = unit.GetActionHistory())
        history->RecordActivity(now, activity);
}

inline void AddAction(const ScenRealForce& unit, int action, const ZRDateTime& now)
{
    if (UnitActionHistory* history = unit.GetActionHistory())
        history->AddAction(now, action);
}

// The change level raised to at least the level and the version stamped.
inline void MarkChanged(ScenTask& task, int level, const ZRDateTime& now)
{
    task.RaiseChangeKind(level);
    task.SetVersionStamp(now, false);
}

// 13 for a group up to the echelon limit, 14 for a larger one.
inline int ChangeStampFor(const ScenTask& task, int limit)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int echelon = GetEchelonForPersonnel(values ? values->personnel : 0);
    return echelon <= limit ? kMinorChangeStamp : kChangeStamp;
}

// The unit may be given a new route: the computer commands it, or the
// player's task allows it.
inline bool MayReroute(const ScenTask& task, const ScenRealForce& unit)
{
    return !unit.IsUnderDirectHumanControl() || task.GetBypass();
}

// The player's task keeps its formation.
inline bool KeepsFormation(const ScenTask& task, const ScenRealForce& unit)
{
    return unit.IsUnderDirectHumanControl() && task.GetSpareFlagOne();
}

inline ScenTask* MissionTaskOf(ScenTask& task)
{
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    return mission ? mission : &task;
}

inline bool WorksTowardsAttack(const ScenRealForce& unit, ScenTask& task)
{
    ZRPoint<int32_t> point;
    bool pending = false;
    ScenMissionPlan* plan = task.GetMissionPlan();
    return plan && unit.FindAttackObjective(point, pending, plan, plan->GetMissionTask(), false, false);
}

} // namespace taskprocedures
