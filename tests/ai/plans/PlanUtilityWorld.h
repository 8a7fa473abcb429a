#pragma once
// The world of the planner's utility tests: the sub-force world (open ground,
// the small establishment and its formation effects, the current time at
// minute 100000) with two opposing sides whose units are made as the editor
// makes them (commanders, operation plans), a weather region, and values
// records filled by hand.
#include <gtest/gtest.h>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/GridLoc.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/ScenarioBuilderSides.h"
#include "support/SubForceWorld.h"

namespace plantest {

using P = ZRPoint<int32_t>;

class PlanUtilityWorld : public ::testing::Test {
public:
    // A values record of a group of foot units: personnel men in units units,
    // every rating as given, condition 1, slowest speeds 10 and 5 km/h.
    static ForceGroupValues Values(int32_t personnel, int units = 1, CPodFloat rating = CPodFloat(0.5))
    {
        ForceGroupValues v;
        v.personnel = personnel;
        v.unitCount = units;
        v.lineCount = units;
        v.lineSteadyCount = units;
        v.footCount = units;
        v.condition = CPodFloat(1);
        v.cohesion = v.fatigue = v.morale = v.training = v.aggression = rating;
        v.slowestSpeed[0] = CPodFloat(10);
        v.slowestSpeed[1] = CPodFloat(5);
        return v;
    }

protected:
    PlanUtilityWorld()
    {
        allies = scentest::AddSide(s.db(), s.estab.allies);
        axis = scentest::AddSide(s.db(), s.estab.axis);
        scentest::SetOpponents(*allies, *axis);
        // Weather is read up to the scenario's end.
        Root().SetEndTime(ZRDateTime(200000));
        GridLoc::SetCellSize(300);
    }

    ScenScenario& Root() { return *s.w.root; }
    ZRDateTime Now() { return Root().GetCurrentTime(); }

    // A top unit of the type (Allied unless a side is given) with its
    // commander, operation plan and the establishment's men and equipment.
    ScenRealForce* Top(EstabForce* type, const P& at = P(3050, 3050), ScenSide* side = nullptr)
    {
        ScenRealForce* unit = scentest::AddTopUnit(side ? *side : *allies, type, at);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->RecountHoldings();
        return unit;
    }

    // Armoured by the values' own test: one AFV for every 60 men or fewer.
    static void MakeArmoured(ForceGroupValues& v) { v.afvCount = v.personnel / 60 + 1; }

    // The scenario's weather region, one day long, made on first use; the
    // hour of the current time takes the conditions given.
    ScenWeatherRegion& Weather(int baseType, int strength, int groundType, int temperature, int dayTemperature)
    {
        if (!m_region) {
            m_region = s.w.Add(new ScenWeatherRegion());
            Root().AddWeatherRegion(m_region);
            Root().SetDefaultWeatherRegion(m_region);
            m_region->SetDayCount(1);
        }
        ScenHourlyWeather hour;
        hour.baseType = baseType;
        hour.strength = strength;
        hour.groundType = groundType;
        hour.temperature = temperature;
        m_region->SetConditionsAt(Now(), hour);
        m_region->GetDayAt(Now())->SetMinTemperature(dayTemperature);
        m_region->SetCurrentTime(Now());
        return *m_region;
    }

    // A task of the type for the unit's own group, the unit's current task in
    // a Current mission plan of its operation plan whose mission task has the
    // mission type.
    ScenTask* CurrentTask(ScenRealForce* unit, int type, int missionType = kTaskHold)
    {
        ScenTask* task = s.Task(s.Group(unit), type, unit->GetLocation());
        ScenMissionPlan* plan = s.w.Add(new ScenMissionPlan());
        plan->SetObjectiveTask(ScenTask::Create(s.db()));
        ScenTask* mission = ScenTask::Create(s.db());
        mission->SetType(missionType);
        plan->SetMissionTask(mission);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        plan->AddPlanTask(task);
        unit->GetOpPlan()->AddMissionPlan(plan);
        unit->SetCurrentTask(task);
        return task;
    }

    subforcetest::SubForceWorld s;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;

private:
    ScenWeatherRegion* m_region = nullptr;
};

} // namespace plantest
