/*
 * Carries a unit one step along its task's route and lets its cohesion drift towards the level its
 * formation can hold on the move. ExecuteStep settles cohesion first, then places the unit at the
 * stored destination, takes facing and speed from the task and commits the route step. Near the
 * end of the task it may have the unit's formation chosen again. The destination must therefore be
 * set before the step runs.
 */
#include "simulation/ScenMoveEvent.h"

#include <algorithm>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenMoveEvent, ScenTaskEvent)

namespace {
// Files of these versions stored the unit ahead after the destination.
constexpr int32_t kFirstUnitAheadVersion = 151;
constexpr int32_t kLastUnitAheadVersion = 156;
// Pi as the sum is formed: not reduced to one turn.
constexpr CPodFloat kMoveEventPi = CPodFloat::FromRaw(12868);
} // namespace

ScenMoveEvent::ScenMoveEvent() = default;

ScenMoveEvent::~ScenMoveEvent() = default;

void ScenMoveEvent::Serialise(CPodArchive& archive)
{
    ScenTaskEvent::Serialise(archive);
    archive.TransferObject(destination);
    // For versions 151 to 156, both included, the reference has to be consumed right here, or
    // whatever is read next would start at the wrong place. Saving does not write it at this
    // point.
    if (archive.IsLoading() && ReadUnitAheadItself(archive.GetVersion()))
        archive.TransferObject(UnitAheadReference());
}

bool ScenMoveEvent::ReadUnitAheadItself(int32_t dataVersion) const
{
    return dataVersion >= kFirstUnitAheadVersion && dataVersion <= kLastUnitAheadVersion;
}

void ScenMoveEvent::SetDestination(const ZRPoint<int32_t>& point)
{
    destination = point;
    SetChanged();
}

CPodFloat ScenMoveEvent::GetExertionFactor() const
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = GetForce();
    // Move rate 0 doubles the exertion, and being mounted halves it for three movement classes:
    // 0.8 x 2 = 1.6 on foot, 0.8 x 0.5 x 2 = 0.8 mounted. Without a task the rate is 1.
    const CPodFloat rate = task && task->GetMoveRate() == 0 ? CPodFloat(2) : CPodFloat(1);
    CPodFloat mount(1);
    if (unit) {
        const int32_t movementClass = unit->GetMovementClass();
        if ((movementClass == 2 || movementClass == 4 || movementClass == 5) && unit->IsMounted())
            mount = CPodFloat(0.5);
    }
    return CPodFloat(0.8) * mount * CPodFloat(1) * rate;
}

void ScenMoveEvent::ExecuteStep()
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!task || !unit || !scenario)
        return;
    unit->SetDeployment(0);
    const EstabFormationEffects* effects = scenario->GetFormationEffects(unit->GetFormationType());
    // Without formation effects the cohesion level to drift towards is 0.5.
    UpdateMovingCohesion(effects ? effects->GetMovingCohesionLevel() : CPodFloat(0.5));
    unit->SetLocation(destination);
    // A retreating unit keeps its front to the enemy it falls back from.
    const CPodFloat heading = task->GetRouteFacing();
    unit->SetFacing(unit->GetRoutStatus() == 2 ? heading + kMoveEventPi : heading);
    unit->SetSpeed(task->GetRouteSpeed());
    unit->SetLastMoveTime(scenario->GetCurrentTime());
    // Called after the facing and speed of this step have been read from the task.
    task->CommitRouteStep();

    const int formation = unit->GetFormationType();
    MapTerrainTable* table = scenario->GetTerrainTable();
    // The unit's location is already the new one here. Within two mean steps of the task's
    // location, a unit in one of these two formations that is no worse than rout status 1 gets a
    // formation chosen for its arrival.
    if ((formation == kFormationRoadColumn || formation == kFormationArrowhead) && unit->GetRoutStatus() <= 1 && table &&
        !unit->GetLocation().IsFartherThan(task->GetLocation(), 2 * table->GetMeanStepLength())) {
        if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
            scheduling->ChooseUnitFormation();
    }
}

void ScenMoveEvent::UpdateMovingCohesion(CPodFloat level)
{
    ScenRealForce* unit = GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const CPodFloat c = unit->GetCohesion();
    ScenWeatherRegion* weather = unit->GetWeatherRegion();
    const bool night = weather && weather->IsNight(now);
    // Strictly later than five back, so a strike exactly that old no longer counts.
    const bool struck = unit->GetLastAirStrikeTime() > now - ZRDuration(5);
    const bool bombarded = unit->GetLastBombardedTime() > now - ZRDuration(5);
    // When cohesion already equals the level, q stays zero and the value is kept.
    CPodFloat q;
    CPodFloat n(1);
    CPodFloat a(1);
    CPodFloat b(1);
    const bool falling = c > level;
    if (falling) {
        // Night, air strikes and bombardment multiply together: all three turn a loss of 0.01 into
        // 0.01 x 2 x 4 x 3 = 0.24 before the personal factors.
        q = CPodFloat(-0.01);
        if (night)
            n = CPodFloat(2);
        if (struck)
            a = CPodFloat(4);
        if (bombarded)
            b = CPodFloat(3);
    } else if (c < level) {
        // Recovery starts at a quarter of the rate of loss, and the same conditions slow it: at
        // night it is 0.0025 x 0.5 = 0.00125.
        q = CPodFloat(0.0025);
        if (night)
            n = CPodFloat(0.5);
        if (struck)
            a = CPodFloat(0.25);
        if (bombarded)
            b = CPodFloat(0.33);
    }
    // Reverses the three interpolations below, so good qualities help both ways. Leadership of 1
    // gives 0.8 on a loss and 1.2 on a gain; without a commander, leadership is zero and the two
    // are swapped.
    const int flag = falling ? 1 : 0;
    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat leadership = commander ? commander->GetLeadership() : CPodFloat();
    const CPodFloat leader = CPodFloat::Interpolate(leadership, CPodFloat(0.8), CPodFloat(1.2), flag);
    const CPodFloat staff = CPodFloat::Interpolate(unit->GetStaffEfficiency(), CPodFloat(0.8), CPodFloat(1.2), flag);
    const CPodFloat training = CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.5), CPodFloat(1.5), flag);
    q = q * (((((leader * staff) * training) * n) * a) * b);
    // Stops at the level instead of overshooting it: from 0.505 towards 0.5, a loss of 0.01 ends
    // at 0.5, not 0.495. Otherwise cohesion would swing around the level from step to step.
    CPodFloat result = falling ? std::max(level, c + q) : std::min(level, c + q);
    unit->SetCohesion(std::clamp(result, CPodFloat(0), CPodFloat(1)));
}
