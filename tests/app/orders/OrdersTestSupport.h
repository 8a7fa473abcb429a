/*
 * Builds a small world for the order tests: a two-day scenario with one side and four units, held
 * in the builder's database. The same command tree is hung under both the side's whole group and
 * its on-map group, so a test can start from either. Tests reach the objects through plain
 * pointers.
 */
#pragma once
// A scenario with a running clock and a small command tree, for the player's
// orders.
#include <vector>

#include "support/ScenarioBuilder.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace orderstest {

inline const ZRDateTime kStart = scentest::At(1944, 6, 10, 6, 0);
inline const ZRDateTime kEnd = scentest::At(1944, 6, 12, 6, 0);

inline ZRDateTime Minutes(const ZRDateTime& base, int minutes) { return ZRDateTime(base.GetMinutes() + minutes); }

// The local CPtr ends with the call, so the returned pointer is good only as long as the database
// keeps the object.
template <class T>
T* AddNew(CPodDatabase& database)
{
    CPtr<T> object(new T());
    database.Add(object.Get());
    return object.Get();
}

class OrdersWorld {
public:
    OrdersWorld()
    {
        scentest::RegisterClasses();
        builder.Settings("Orders", kStart, kEnd);
        CPodDatabase& db = builder.Database();
        side = AddNew<ScenSide>(db);
        ScenForceGroup* whole = AddNew<ScenForceGroup>(db);
        ScenForceGroup* onMap = AddNew<ScenForceGroup>(db);
        side->SetWholeSideForceGroup(whole);
        side->SetOnMapForceGroup(onMap);
        for (int i = 0; i < 4; ++i) {
            units.push_back(AddNew<ScenRealForce>(db));
            // Tests begin from status 0; they set 3 for a lost unit and 4 for one off the map.
            units.back()->SetStatus(0);
            units.back()->SetSide(side);
        }
        // 0 commands 1 and 3; 1 commands 2.
        units[0]->AddSubordinate(units[1], false);
        units[1]->AddSubordinate(units[2], false);
        units[0]->AddSubordinate(units[3], false);
        onMap->SetRootForceWithMatchingSubordinates(units[0]);
        whole->SetRootForceWithMatchingSubordinates(units[0]);
    }

    CPodDatabase& Db() { return builder.Database(); }
    ScenScenario& Scenario() { return builder.Root(); }

    // Declared first and so destroyed last: side and units point into its database and own
    // nothing.
    scentest::ScenarioBuilder builder;
    ScenSide* side = nullptr;
    std::vector<ScenRealForce*> units;
};

}  // namespace orderstest
