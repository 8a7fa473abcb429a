/*
 * Carries out a unit's minute of defence. ExecuteStep raises the deployment by at most one level
 * per call, once the time since the unit's stand time exceeds the working time that terrain,
 * weather, the unit's state and existing works give. It then calls RecoverCohesion, and a deployed
 * base also has its emergency resupply reassessed. Progress lives in the unit's deployment and
 * stand time and in the fortification level of the map cell, not in the event itself.
 * GetExertionFactor stands apart and only reads state.
 */
#include "simulation/ScenDefendEvent.h"

#include <algorithm>

#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodClass.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenDefendEvent, ScenTaskEvent)

namespace {

constexpr int kDefendEventArtillery = 2;

// A unit without a weather region counts as being in daylight.
bool IsNightFor(ScenRealForce& unit, const ZRDateTime& now)
{
    ScenWeatherRegion* weather = unit.GetWeatherRegion();
    return weather && weather->IsNight(now);
}

// Weather slows the work, much more so below the first scrape of cover.
CPodFloat DefendEventWeatherFactor(int groundType, bool takingCover)
{
    static const CPodFloat kCover[] = {CPodFloat(1), CPodFloat(1.5), CPodFloat(2), CPodFloat(2), CPodFloat(1.25)};
    static const CPodFloat kDeeper[] = {CPodFloat(1), CPodFloat(3), CPodFloat(6), CPodFloat(3), CPodFloat(10)};
    // An unknown ground type leaves the work at normal speed. The two tables differ most for type
    // 4, which costs 1.25 times the time for taking cover but 10 times for deeper work.
    if (groundType < 0 || groundType > 4)
        return CPodFloat(1);
    return takingCover ? kCover[groundType] : kDeeper[groundType];
}

} // namespace

ScenDefendEvent::ScenDefendEvent() = default;

ScenDefendEvent::~ScenDefendEvent() = default;

// The first matching case wins, so recent combat overrides the task: a resting unit engaged within
// the last 15 minutes gets 0.8 x 1.5 = 1.2 instead of a negative value. Without a task, unit or
// scenario the plain 0.8 is returned.
CPodFloat ScenDefendEvent::GetExertionFactor() const
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!task || !unit || !scenario)
        return CPodFloat(0.8);
    const ZRDateTime now = scenario->GetCurrentTime();
    const int type = task->GetType();
    const int deployment = unit->GetDeployment();
    const bool night = IsNightFor(*unit, now);
    const bool engaged = unit->GetLastEngagedTime() > now - ZRDuration(15);
    const CPodFloat base(0.8);
    if (engaged)
        return base * CPodFloat(1.5);
    // Rest only restores a unit that has reached deployment 2: -0.8 at night and -0.6 by day.
    // Below that level it falls through to the plain 0.8 further down.
    if (type == kTaskRest && deployment >= 2)
        return -(base * (night ? CPodFloat(1) : CPodFloat(0.75)));
    if (type == kTaskConstructBridge && unit->IsBridging()) {
        const ScenCrossingPoint* crossing = task->GetCrossingPoint();
        // Bridging counts as work only while the plan is still registered at the crossing and
        // effort remains; otherwise the unit is rated like any other that holds its ground.
        if (crossing && crossing->HasBridgingPlan(task->GetMissionPlan()) &&
            crossing->GetUpgradeWork() < crossing->GetUpgradeEffort())
            return base * CPodFloat(1);
    }
    if (type == kTaskAssault)
        return base * CPodFloat(1.25);
    if (deployment <= 1)
        return base * CPodFloat(1);
    const int32_t radius = unit->GetEffectiveRadius();
    ScenSide* side = unit->GetSide();
    // Without a side the distance equals the search limit. That fails both strict comparisons
    // below, so the unit is treated as having no enemy near.
    const int32_t nearest =
        side ? side->GetNearestKnownEnemyDistance(unit->GetLocation(), radius + 3000) : radius + 3000;
    // At night a deployed unit recovers, at -0.2 with an enemy near and -0.4 without. By day it
    // still tires, at 0.4 or 0.2, and the enemy counts as near at twice the night margin.
    if (night)
        return nearest < radius + 1500 ? -(base * CPodFloat(0.25)) : -(base * CPodFloat(0.5));
    return nearest < radius + 3000 ? base * CPodFloat(0.5) : base * CPodFloat(0.25);
}

void ScenDefendEvent::ExecuteStep()
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!task || !unit || !scenario)
        return;
    const ZRPoint<int32_t> location = unit->GetLocation();
    const int deployment = unit->GetDeployment();
    const ZRDateTime now = scenario->GetCurrentTime();
    // Going from 0 to 1 takes no working time. It starts the clock for the next level, which is
    // judged from the next step on.
    if (deployment == 0) {
        unit->SetDeployment(1);
        unit->SetStandTime(now);
    } else if (deployment >= 1 && deployment <= 3) {
        const int rout = unit->GetRoutStatus();
        if (rout == 2 || rout == 3) {
            // No progress while the unit falls back.
            unit->SetStandTime(unit->GetStandTime() + ZRDuration(1));
        } else {
            const GridLoc cell(location);
            const int cellLevel = scenario->GetCellFortification(cell);
            const CPodFloat trainingFactor =
                CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.75), CPodFloat(1.25), 1);
            const CPodFloat fatigueFactor =
                CPodFloat::Interpolate(unit->GetFatigue(), CPodFloat(0.5), CPodFloat(1.5), 1);
            const CPodFloat cohesionFactor =
                CPodFloat::Interpolate(unit->GetCohesion(), CPodFloat(0.75), CPodFloat(1.25), 1);
            // Works already in the cell at the level aimed for cut the time to a quarter: a unit
            // at deployment 2 in a cell of level 3 needs 15 minutes instead of 60.
            const CPodFloat worksFactor = cellLevel >= deployment + 1 ? CPodFloat(0.25) : CPodFloat(1);
            ScenWeatherRegion* weather = unit->GetWeatherRegion();
            const int ground = weather ? weather->GetCurrentGroundType() : 0;
            const CPodFloat weatherFactor = DefendEventWeatherFactor(ground, deployment == 1);
            MapTerrainTable* table = scenario->GetTerrainTable();
            const TerrainCell terrain = table ? table->GetCell(location) : TerrainCell();
            CPodFloat terrainFactor = MapTerrainTable::GetPreparationTimeFactor(terrain);
            ZRDuration base;
            EstabForce* type = unit->GetEstabForce();
            // The level aimed for picks the base time: 2 uses the unit type's own deployment time,
            // while 3 and 4 depend on the terrain.
            switch (deployment + 1) {
            case 2:
                base = type ? type->GetDeploymentDuration(2) : ZRDuration();
                if (type && type->GetCombatClass() == kDefendEventArtillery) {
                    // Woods or orchard is tested first, so a cell that also has light woods gets
                    // the factor 2 and not 1.5.
                    if (terrain.Has(TerrainCode::kWoods) || terrain.Has(TerrainCode::kOrchard))
                        terrainFactor = terrainFactor * CPodFloat(2);
                    else if (terrain.Has(TerrainCode::kLightWoods))
                        terrainFactor = terrainFactor * CPodFloat(1.5);
                }
                break;
            case 3:
                base = MapTerrainTable::GetDigInTime(terrain);
                break;
            default:
                base = MapTerrainTable::GetEntrenchTime(terrain);
                break;
            }
            const ZRDuration working =
                base * terrainFactor * weatherFactor * trainingFactor * fatigueFactor * cohesionFactor * worksFactor;
            // The minute now being worked is counted in. With a working time of 15, the level is
            // reached when the stand time lies 15 minutes back, since 16 > 15.
            if ((now + ZRDuration(1)) - unit->GetStandTime() > working) {
                // The next level; Fortified is never reached by digging.
                const int next = deployment + 1;
                // Digging in and entrenching need a rout status of 1 or less; deploying to level 2
                // does not.
                if (next <= 2 || rout <= 1) {
                    unit->SetDeployment(next);
                    // Restarting the clock makes each level cost its full time; surplus minutes
                    // are not carried over.
                    unit->SetStandTime(now);
                    // The cell's level is only ever raised here, so a unit digging in behind
                    // better works does not reduce them for the next one.
                    if (next > cellLevel)
                        scenario->RaiseCellFortification(cell, next);
                }
            }
        }
    }
    RecoverCohesion();
    if (unit->IsBase() && unit->GetDeployment() >= 2) {
        // This is the unit's current task, which need not be the task this event serves.
        if (ScenTask* current = unit->GetCurrentTask())
            if (TaskDoctrine* doctrine = TaskDoctrine::GetForUnitTaskType(kTaskDefend, unit->GetEstabForce()))
                doctrine->ReassessEmergencyResupply(*current);
    }
}

// Adds a base rate scaled by leadership, staff, training, night and recent fire. A reorganising
// unit at cohesion 0.5 gains 0.015 x 0.5 = 0.0075 at night when the other factors are 1, and so
// reaches 0.5075.
void ScenDefendEvent::RecoverCohesion()
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!task || !unit || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const int type = task->GetType();
    const CPodFloat c = unit->GetCohesion();
    const CPodFloat night = IsNightFor(*unit, now) ? CPodFloat(0.5) : CPodFloat(1);
    // The factors multiply: a strike and a bombardment both within the last 5 minutes leave 0.25 x
    // 0.33, about 8 percent of the gain. At exactly 5 minutes an attack no longer counts.
    const CPodFloat air = unit->GetLastAirStrikeTime() > now - ZRDuration(5) ? CPodFloat(0.25) : CPodFloat(1);
    const CPodFloat bombard = unit->GetLastBombardedTime() > now - ZRDuration(5) ? CPodFloat(0.33) : CPodFloat(1);
    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat leader = CPodFloat::Interpolate(commander ? commander->GetLeadership() : CPodFloat(),
                                                    CPodFloat(0.8), CPodFloat(1.2), 0);
    const CPodFloat staff = CPodFloat::Interpolate(unit->GetStaffEfficiency(), CPodFloat(0.8), CPodFloat(1.2), 0);
    const CPodFloat training = CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.5), CPodFloat(1.5), 0);
    CPodFloat q;
    if (type != kTaskMove && type != kTaskAssault)
        q = type == kTaskReorg ? CPodFloat(0.015) : CPodFloat(0.0075);
    else
        q = c <= CPodFloat(0.2) ? CPodFloat(0.01) : CPodFloat(0.005);
    q = q * (((((leader * staff) * training) * night) * air) * bombard);
    // The clamp keeps cohesion within 0 to 1 however large the gain is.
    unit->SetCohesion(std::clamp(c + q, CPodFloat(0), CPodFloat(1)));
}
