#pragma once
// A current scenario on open ground (100 map units a cell) with the small
// establishment and its formation effects, for the sub-force, placement and
// layout tests: command trees of real units, tasks, formations, and force
// groups whose values are fixed by hand.
#include <initializer_list>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"
#include "support/TaskRouteWorld.h"

namespace subforcetest {

using P = ZRPoint<int32_t>;

class SubForceWorld {
public:
    SubForceWorld(int columns = 60, int rows = 60) : w(columns, rows)
    {
        estab = estabfixture::BuildSmallEstab(w.m.db);
        for (int n = 0; n < 11; ++n)
            w.root->SetFormationEffects(n, estab.formations[n]);
        w.root->SetCurrentTime(ZRDateTime(100000));
        ZRRandom::SetSeed(4242);
    }

    CPodDatabase& db() { return w.m.db; }

    ScenRealForce* Unit(EstabForce* type, ScenRealForce* superior, const P& at, int status = 0)
    {
        return scentest::AddUnit(db(), type, superior, "unit", at, status);
    }

    ScenForceGroup* Group(ScenRealForce* root) { return scentest::AddForceGroup(db(), root); }

    // Fixes a group's values at the current minute so that no recount
    // replaces them: the group holds the values given, nothing else.
    static ForceGroupValues& Freeze(ScenForceGroup& group)
    {
        ForceGroupValues* values = group.CreateValuesCache();
        values->condition = CPodFloat(1);
        values->date = ScenScenario::Get()->GetCurrentTime();
        return *values;
    }

    // A sub-force of the unit alone, its values frozen with 100 men and
    // anti-personnel fire of ap on foot and in vehicles, moving as its unit.
    CPodPtr<ScenSubForceGroup> LoneSubForce(ScenRealForce* root, int ap)
    {
        CPodPtr<ScenSubForceGroup> s(new ScenSubForceGroup());
        s->SetRootForce(root);
        ForceGroupValues& v = Freeze(*s);
        v.unitCount = 1;
        v.personnel = 100;
        (root->GetMovementClass() == 5 ? v.motorisedCount : v.footCount) = 1;
        for (int band = 0; band < ForceGroupValues::kBandCount; ++band) {
            v.antiPersonnel[1][band] = ap;
            v.footAntiPersonnel[1][band] = ap;
        }
        v.lineCount = 1;
        s->ComputeCategoryCounts();
        return s;
    }

    ScenTask* Task(ScenForceGroup* group, int type, const P& location, int formationType = 2)
    {
        ScenTask* task = scentest::AddTask(db(), type, group, {location}, 0, 1000000);
        task->SetFormationType(formationType);
        return task;
    }

    ScenForceFormation* Formation(int type)
    {
        auto* formation = new ScenForceFormation();
        db().Add(formation);
        formation->SetType(type);
        return formation;
    }

    static void SetRoute(ScenTask& task, std::initializer_list<P> points)
    {
        FPRouteOutput route;
        for (const P& p : points)
            route.GetPoints().push_back(p);
        task.GetRoute().SetRoute(route);
    }

    routeworld::TaskRouteWorld w;
    estabfixture::SmallEstab estab;
};

// The force record of a group as the build makes it.
inline ForceGroupPlacement ForceRecord(ScenForceGroup& group)
{
    ForceGroupPlacement record;
    record.group = &group;
    record.priority = CPodFloat();
    return record;
}

// The offset a displacement (x, y) of the formation's frame gives.
inline ZRPolarCoord<int32_t> Displacement(int32_t x, int32_t y)
{
    return ZRPolarCoord<int32_t>(ZRSize<int32_t>(x, y));
}

inline std::vector<int> Roles(const ScenForceFormation& formation)
{
    std::vector<int> roles;
    for (ScenFormationSubGroup* group : formation.LoadSubGroups())
        roles.push_back(group->GetRole());
    return roles;
}

inline ScenFormationSubGroup* SubGroupOf(const ForceGroupPlacement& record)
{
    return static_cast<ScenFormationSubGroup*>(record.group.Get());
}

} // namespace subforcetest
