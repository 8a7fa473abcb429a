#pragma once
// The simulation fixture on the sample terrain, with a weather region, the
// intelligence grids, the cell fortification record, and unit types made to
// measure for marching: a foot type and a motorised one.
#include <memory>
#include <vector>

#include "ai/intel/ScenRoute.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/SimFixture.h"
#include "support/MapSupport.h"

namespace simtest {

using P = ZRPoint<int32_t>;

class MarchTest : public SimTest {
public:
    void SetUp() override
    {
        SimTest::SetUp();
        RegisterMapClasses();
        map = maptest::BuildSampleTerrain(db);
        scenario->SetMap(map);
        scenario->SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
        MapTerrainTable* table = scenario->GetTerrainTable();
        scenario->ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
        weather = AddNew<ScenWeatherRegion>();
        weather->SetName("Sample");
        weather->SetDayCount(3);
        for (ScenDailyWeather& day : weather->GetDays())
            scentest::ScenarioBuilder::DesignDay(day, scentest::DayDesign{});
        scenario->AddWeatherRegion(weather);
        scenario->SetDefaultWeatherRegion(weather);
        weather->SetCurrentTime(start);
        for (ScenSide* side : {allies, axis}) {
            side->ResizeControlGrid(*map);
            side->InitialiseIntelGrids();
        }
        foot = MakeType("Foot company", 1, 2, CPodFloat(12), CPodFloat(8));
        motor = MakeType("Motor company", 5, 1, CPodFloat(30), CPodFloat(20));
        motor->SetUnitEquipment(estab.truck, 10);
    }

    EstabForce* MakeType(const char* name, int moveType, int targetClass, CPodFloat maximum, CPodFloat normal)
    {
        EstabForce* type = AddNew<EstabForce>();
        type->SetName(name);
        type->SetMoveType(moveType);
        type->SetTargetClass(targetClass);
        type->SetPersonnel(100);
        type->SetSize(6);
        type->SetSpeed(0, maximum);
        type->SetSpeed(1, normal);
        type->SetDeploymentDuration(2, ZRDuration(30));
        estab.alliedArmy->AddForce(type);
        return type;
    }

    // A unit of the type at the point, rested, steady and with average ratings.
    ScenRealForce* Marcher(EstabForce* type, const P& at, const char* name = "A Coy")
    {
        ScenRealForce* unit = MakeUnder(alliedTop, type, name);
        unit->SetLocation(at);
        unit->SetDeployment(0);
        // The vehicles that make the mounted types mounted.
        if (type == estab.alliedArmour)
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 16));
        else if (type == motor)
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 10));
        unit->RecountHoldings();
        unit->SetCohesion(CPodFloat(1));
        unit->SetFatigue(CPodFloat(0));
        unit->SetTraining(CPodFloat(0.5));
        return unit;
    }

    // A Move task of the unit to the destination, with its route built.
    ScenTask* MoveTo(ScenRealForce* unit, const P& destination, int type = kTaskMove)
    {
        ScenTask* task = MakeTask(unit, type);
        task->SetWaypoints({destination});
        task->SetMoveRate(1);
        task->GetRoute().Rebuild(CPodFloat(1), 0);
        return task;
    }

    // A task whose route is exactly the points, its force standing on the first.
    ScenTask* Along(ScenRealForce* unit, std::vector<P> points, int type = kTaskMove, int moveRate = 1)
    {
        unit->SetLocation(points.front());
        ScenTask* task = MakeTask(unit, type);
        task->SetWaypoints({points.back()});
        task->SetMoveRate(moveRate);
        FPRouteOutput output;
        for (const P& p : points)
            output.GetPoints().push_back(p);
        task->GetRoute().SetRoute(output);
        return task;
    }

    // The ground of every day and hour.
    void SetGround(int ground)
    {
        for (ScenDailyWeather& day : weather->GetDays()) {
            day.SetGroundType(ground);
            for (int h = 0; h < ScenDailyWeather::kHours; ++h)
                day.GetHour(h).groundType = ground;
        }
    }

    // Moves the clock, and the weather's view of it.
    void SetNow(const ZRDateTime& time)
    {
        scenario->SetCurrentTime(time);
        weather->SetCurrentTime(time);
    }

    Map* map = nullptr;
    ScenWeatherRegion* weather = nullptr;
    EstabForce* foot = nullptr;
    EstabForce* motor = nullptr;
};

} // namespace simtest
