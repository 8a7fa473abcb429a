#include "scenario/units/UnitActionHistory.h"

#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Own-cycle minutes of the 27 procedures; 0, 10 and 22 are not scaled by echelon.
constexpr int32_t kOwnCycleMinutes[SOPLastActionedTimes::kProcedureCount] = {
    720, 240, 240, 120, 120, 120, 60, 120, 240, 720, 240, 60, 60, 120,
    240, 240, 120, 120, 240, 120, 120, 120, 1440, 120, 240, 120, 5,
};

bool IsFixedCycle(int procedure) { return procedure == 0 || procedure == 10 || procedure == 22; }

int EstabEchelon(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab ? estab->GetSize() : 8;
}

int EchelonOfGroup(ScenForceGroup* group, int fallback)
{
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return values ? GetEchelonForPersonnel(values->personnel) : fallback;
}

// The echelon of the rules: the unit type's, or with a current task that of the
// whole force of the task's mission (levels) or of the task's own group (cycles).
int LevelEchelon(const ScenRealForce* unit)
{
    const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    if (!task)
        return EstabEchelon(unit);
    const ScenMissionPlan* plan = task->GetMissionPlan();
    return EchelonOfGroup(plan ? plan->GetTotalForceGroup() : nullptr, EstabEchelon(unit));
}

int CycleEchelon(const ScenRealForce* unit)
{
    const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    if (!task || !task->GetForce())
        return EstabEchelon(unit);
    return EchelonOfGroup(task->GetForceGroup(), EstabEchelon(unit));
}

} // namespace

SOPLastActionedTimes::SOPLastActionedTimes(ScenRealForce* owner) : m_owner(owner)
{
    ResetAll();
}

void SOPLastActionedTimes::ResetAll()
{
    for (int i = 0; i < kProcedureCount; ++i) {
        m_times[i] = ZRDateTime(0);
        m_intervals[i] = ZRDuration(0);
    }
}

void SOPLastActionedTimes::SetActioned(int procedure, const ZRDateTime& time, const ZRDuration& interval)
{
    m_times[procedure] = time;
    m_intervals[procedure] = interval;
    if (procedure == 14 || procedure == 15) {
        m_times[13] = time;
        m_intervals[13] = ZRDuration(0);
    }
    if (procedure == 15) {
        m_times[14] = time;
        m_intervals[14] = ZRDuration(0);
    }
    if (m_owner)
        m_owner->SetChanged();
}

int SOPLastActionedTimes::GetLevel(int procedure) const
{
    switch (procedure) {
    case 0: case 8: case 15:
        return 15;
    case 1: case 2: case 10: case 11: case 12: case 14: case 17: case 18: case 20: case 22: case 23:
        return 14;
    case 3: case 4: case 5: case 6: case 13: case 16: case 19: case 21: case 25: case 26:
        return 13;
    case 24:
        return 24;
    case 7:
        return LevelEchelon(m_owner) > 5 ? 14 : 13;
    case 9:
        return LevelEchelon(m_owner) > 6 ? 15 : 14;
    default:
        return 15;
    }
}

ZRDuration SOPLastActionedTimes::GetOwnCycle(int procedure) const
{
    if (procedure < 0 || procedure >= kProcedureCount)
        return ZRDuration(120);
    const ZRDuration base(kOwnCycleMinutes[procedure]);
    if (IsFixedCycle(procedure))
        return base;
    static const double kEchelonFactors[9] = {6.0, 5.0, 4.0, 3.0, 2.0, 1.5, 1.0, 1.0, 1.0};
    const int echelon = CycleEchelon(m_owner);
    const CPodFloat factor(echelon >= 0 && echelon < 9 ? kEchelonFactors[echelon] : 1.0);
    return base * factor;
}

bool SOPLastActionedTimes::IsDue(int procedure, const ZRDateTime& now, bool ownCycle) const
{
    const int level = GetLevel(procedure);
    const CPodFloat levelFactor = level == 14 ? CPodFloat(0.67) : level == 13 ? CPodFloat(0.33) : CPodFloat(1);
    ZRDuration cycle;
    if (m_owner && m_owner->GetCurrentTask()) {
        cycle = TaskDoctrine::GetReassessmentInterval(m_owner, 4);
    } else {
        const ScenCommander* commander = m_owner ? m_owner->GetCommander() : nullptr;
        const CPodFloat efficiency = commander ? commander->GetEfficiency() : CPodFloat(0);
        cycle = m_owner ? GetStandingProcedureInterval(*m_owner) : ZRDuration(120);
        cycle = cycle * CPodFloat::Interpolate(efficiency, CPodFloat(0.75), CPodFloat(1.25), 1);
    }
    cycle = cycle * levelFactor + m_intervals[procedure];
    if (procedure == 24 && cycle.GetMinutes() > 240)
        cycle = ZRDuration(240);
    ZRDateTime reference = m_times[procedure];
    if (ownCycle) {
        cycle += GetOwnCycle(procedure);
    } else if (level >= 0 && level < kProcedureCount) {
        reference = Max(reference, m_times[level]);
    }
    return now > reference + cycle;
}
