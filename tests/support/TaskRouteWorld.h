#pragma once
// A current scenario on a small drawn map, with units, force groups and
// tasks made to order: the fixture of the task route tests and of the route
// set-up tests. Cells are drawn as text, one character a cell of 100 map
// units: '#' a lake that nothing crosses, 'r' a major river, 'b' a bridge
// over it, 'm' marsh that only men on foot cross, slowly (speed 10), anything else open ground.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "estab/EstabRegistration.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/RouteMapSupport.h"

namespace routeworld {

using P = ZRPoint<int32_t>;

class TaskRouteWorld {
public:
    explicit TaskRouteWorld(std::initializer_list<const char*> rows)
        : m(int(std::strlen(*rows.begin())), int(rows.size()))
    {
        MakeLayers();
        int r = 0;
        for (const char* row : rows) {
            for (int c = 0; row[c]; ++c) {
                switch (row[c]) {
                case '#': m.Put(c, r, TerrainCode::kLake); break;
                case 'r': m.Put(c, r, TerrainCode::kMajorRiver); break;
                case 'b':
                    m.Put(c, r, TerrainCode::kMajorRiver);
                    m.Put(c, r, TerrainCode::kHvyBridge);
                    break;
                case 'm': m.Put(c, r, TerrainCode::kMarsh); break;
                default: break;
                }
            }
            ++r;
        }
        MakeRoot();
    }

    // Open ground, columns x rows cells; Put draws on it.
    TaskRouteWorld(int columns, int rows) : m(columns, rows)
    {
        MakeLayers();
        MakeRoot();
    }

    MapTerrainTable& Table() { return *root->GetTerrainTable(); }
    void Put(int column, int row, int code)
    {
        Table().SetCellCode(Table().GetCellIndex(column, row), code, 100);
        Table().DropMovementTables();
    }

    template <class T>
    T* Add(T* object)
    {
        m.db.Add(object);
        return object;
    }

    // A foot unit (no establishment) standing at the point.
    ScenRealForce* Unit(const P& at)
    {
        ScenRealForce* unit = Add(new ScenRealForce());
        unit->SetLocation(at);
        return unit;
    }

    // A group rooted at the unit whose values are fixed at the current time:
    // one unit of the movement class with the men given.
    ScenForceGroup* Group(ScenRealForce* unit, int movementClass = 1, int personnel = 100)
    {
        ScenForceGroup* group = Add(new ScenForceGroup());
        group->SetRootForce(unit);
        ForceGroupValues* values = group->CreateValuesCache();
        values->unitCount = 1;
        values->personnel = personnel;
        values->motorisedCount = movementClass == 5 ? 1 : 0;
        values->footCount = movementClass == 5 ? 0 : 1;
        values->condition = CPodFloat(1);
        values->date = root->GetCurrentTime();
        return group;
    }

    // A task of the type for the group, through the waypoints.
    ScenTask* Task(ScenForceGroup* group, int type, std::vector<P> waypoints)
    {
        ScenTask* task = Add(new ScenTask());
        task->SetType(type);
        task->SetForceGroup(group);
        task->LoadWaypoints(waypoints);
        return task;
    }

    maptest::RouteMap m;
    ScenScenario* root = nullptr;

private:
    void MakeLayers()
    {
        RegisterEstabClasses();
        RegisterScenarioClasses();
        m.Layer(TerrainCode::kLake, CPodFloat(), CPodFloat());
        m.Layer(TerrainCode::kMajorRiver, CPodFloat(), CPodFloat());
        m.Layer(TerrainCode::kHvyBridge, CPodFloat(1), CPodFloat(1));
        m.Layer(TerrainCode::kMarsh, CPodFloat(0.1), CPodFloat());
    }
    void MakeRoot()
    {
        root = new ScenScenario();
        m.db.Add(root);
        root->SetMap(m.map);
        root->SetTerrainTable(std::make_unique<MapTerrainTable>(m.Table()));
    }
};

}  // namespace routeworld
