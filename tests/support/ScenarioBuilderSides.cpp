/*
 * Sets up whole sides for scenario tests: the side with its groups, tasks, victory conditions,
 * units and enemy contacts, and a generated map to put them on. A side comes first, since tasks
 * and objectives reach the database through it and top units are initialised on it; further units
 * go under those. Units get men and a place at once, but equipment only through ArmFromEstab. Maps
 * are made once per size and seed and then shared by every caller in the process.
 */
#include "support/ScenarioBuilderSides.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"

namespace scentest {

namespace {

template <class T>
T* AddNew(CPodDatabase& db)
{
    // The CPtr holds the object only until return; after that the raw pointer relies on the
    // database keeping it.
    CPtr<T> object(new T());
    db.Add(object.Get());
    return object.Get();
}

// Runs after the unit is initialised, so the men, status and location given here replace whatever
// initialising set. No equipment is added.
void Place(ScenRealForce& unit, EstabForce* type, const ZRPoint<int32_t>& location, int status)
{
    if (type)
        unit.SetPersonnel(type->GetPersonnel());
    unit.SetStatus(status);
    unit.SetLocation(location);
}

// The map generator's draws: whole-number arithmetic only, the same on every machine.
class MapDraw {
public:
    explicit MapDraw(uint32_t seed) : m_state(seed) {}
    int Below(int n)
    {
        // Only the upper 24 bits are used, because the low bits of such a sequence repeat after
        // short periods. n must be above 0. With seed 0 the first state is 1013904223, shifted
        // 3960563, so Below(10) gives 3.
        m_state = m_state * 1664525u + 1013904223u;
        return int((m_state >> 8) % uint32_t(n));
    }

private:
    uint32_t m_state;
};

} // namespace

ScenSide* AddSide(CPodDatabase& db, EstabSide* estabSide)
{
    ScenSide* side = AddNew<ScenSide>(db);
    side->SetEstabSide(estabSide);
    side->SetWholeSideForceGroup(AddNew<ScenForceGroup>(db));
    side->SetOnMapForceGroup(AddNew<ScenForceGroup>(db));
    // With no current scenario the side exists in the database alone.
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->AddSide(side);
    return side;
}

ScenTask* AddSideTask(ScenSide& side, int type, ScenRealForce* root, const ZRPoint<int32_t>& location,
                      uint32_t startMinute, uint32_t objectiveMinute, uint32_t endMinute)
{
    CPodDatabase& db = *side.GetDatabase();
    ScenTask* task = ScenTask::Create(db);
    ScenForceGroup* group = AddNew<ScenForceGroup>(db);
    // The group holds the root without its subordinates, and stays empty when there is no root.
    if (root)
        group->SetRootForce(root);
    task->SetForceGroup(group);
    task->SetTaskClass(kTaskClassSide);
    task->SetType(type);
    task->LoadWaypoints({location});
    task->SetStartTime(ZRDateTime(startMinute));
    task->SetObjectiveTime(ZRDateTime(objectiveMinute));
    task->SetEndTime(ZRDateTime(endMinute));
    side.AddSideTask(task);
    return task;
}

ScenVictoryCondition* AddObjective(ScenSide& side, ScenTask& task, const ObjectiveSetup& setup)
{
    ScenVictoryCondition* condition = AddNew<ScenVictoryCondition>(*side.GetDatabase());
    condition->SetTask(&task);
    condition->SetCompletionPoints(setup.completionPoints);
    condition->SetOccupationPoints(setup.occupationPoints);
    condition->SetLinkGroup(setup.linkGroup);
    // Linking follows from the group number: 0 means unlinked, any other number linked.
    condition->SetLinked(setup.linkGroup != 0);
    condition->SetExitPersonnelTarget(setup.exitPersonnel);
    condition->SetExitArmourTarget(setup.exitArmour);
    condition->SetExitBombardTarget(setup.exitBombard);
    condition->SetAutoEnd(setup.autoEnd);
    side.AddVictoryCondition(condition);
    return condition;
}

void SetOpponents(ScenSide& a, ScenSide& b)
{
    a.SetOpposingSide(&b);
    b.SetOpposingSide(&a);
}

ScenRealForce* AddTopUnit(ScenSide& side, EstabForce* type, const ZRPoint<int32_t>& location, int status)
{
    CPtr<ScenRealForce> unit(new ScenRealForce());
    unit->SetEstab(type);
    // Nothing here adds the unit to a database, so the returned pointer relies on this call to
    // have the unit kept once the CPtr ends.
    unit->InitialiseAtTop(&side);
    Place(*unit, type, location, status);
    return unit.Get();
}

ScenRealForce* AddUnitUnder(ScenRealForce& superior, EstabForce* type, const ZRPoint<int32_t>& location,
                            int status)
{
    CPtr<ScenRealForce> unit(new ScenRealForce());
    unit->SetEstab(type);
    unit->InitialiseUnder(&superior);
    Place(*unit, type, location, status);
    return unit.Get();
}

void ArmFromEstab(ScenRealForce& unit)
{
    EstabForce* type = unit.GetEstabForce();
    if (!type)
        return;
    // Men are filled in only at zero, so a strength the test has set stays. Equipment is added on
    // each call, whatever the unit already holds.
    if (unit.GetPersonnel() == 0)
        unit.SetPersonnel(type->GetPersonnel());
    for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        unit.AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
    unit.RecountHoldings();
}

ScenIntelEnemyForce* PlaceContact(ScenRealForce& enemyUnit, int status, const ZRPoint<int32_t>& location,
                                  int confidencePercent, const ZRDateTime& lastSeen)
{
    ScenIntelEnemyForce* contact = enemyUnit.GetIntelForce();
    // A unit without an intel force has no contact to place, so callers must be ready for null.
    if (!contact)
        return nullptr;
    contact->SetStatus(status);
    contact->SetKnownLocation(location);
    contact->SetPersonnel(enemyUnit.GetPersonnel());
    // Converted before dividing: 75 becomes 0.75, where whole-number division would give 0 for
    // anything below 100.
    contact->SetConfidence(CPodFloat(confidencePercent) / 100);
    contact->SetLastSeenTime(lastSeen);
    return contact;
}

sightfixture::SightMap& GeneratedMap(int32_t size, uint32_t seed)
{
    namespace TC = TerrainCode;
    using P = ZRPoint<int32_t>;
    static std::map<std::pair<int32_t, uint32_t>, std::unique_ptr<sightfixture::SightMap>> maps;
    // A first request for a pair creates an empty slot, which the test below takes as the sign to
    // build. Since the map is shared, a change made by one test is seen by later ones using the
    // same size and seed.
    std::unique_ptr<sightfixture::SightMap>& slot = maps[{size, seed}];
    if (slot)
        return *slot;
    // The map is kept for the process; it does not become the current map of
    // whichever test made it first.
    SavedGlobals current;
    Map::SaveCurrentMap(current);
    slot = std::make_unique<sightfixture::SightMap>(size, size);
    Map::RestoreCurrentMap(current);
    sightfixture::SightMap& m = *slot;
    MapDraw draw(seed);
    const int32_t last = size - 1;
    auto at = [&] { return draw.Below(size); };
    // Woods and some marsh, about a tenth of the ground.
    const int woods = size / 100;
    for (int i = 0; i < woods; ++i) {
        const int32_t x = at(), y = at();
        const int code = i % 5 == 0 ? TC::kMarsh : TC::kWoods;
        m.Rect(code, x, y, std::min(last, x + 300 + draw.Below(2200)), std::min(last, y + 300 + draw.Below(2200)));
    }
    // Towns and villages.
    for (int i = 0; i < size / 500; ++i) {
        const int32_t x = at(), y = at();
        m.Rect(i % 3 == 0 ? TC::kTown : TC::kVillage, x, y, std::min(last, x + 600), std::min(last, y + 600));
    }
    // Hills: contour bands nested around summits.
    for (int i = 0; i < size / 3000; ++i) {
        const int32_t x = at(), y = at();
        // Bands go from the widest to the narrowest, so each lies inside the one before: band 26
        // reaches 2500 from the summit, band 30 only 700.
        for (int band = 26; band <= 30; ++band) {
            const int32_t r = 2500 - (band - 26) * 450;
            m.Rect(band, std::max(0, x - r), std::max(0, y - r), std::min(last, x + r), std::min(last, y + r));
        }
    }
    // Rivers across the map from west to east, each with a bridge every fifth of the way.
    const int rivers = std::max(1, size / 30000);
    for (int i = 0; i < rivers; ++i) {
        // Rivers are spaced evenly and use no random draws. For size 30000 the single river starts
        // at y 15000, bends at (10000, 16500) and (20000, 13500) and ends at (29999, 15000).
        const int32_t y0 = (i + 1) * size / (rivers + 1);
        const P a(0, y0), b(size / 3, y0 + 1500), c(2 * size / 3, y0 - 1500), d(last, y0);
        m.Line(i % 2 == 0 ? TC::kMajorRiver : TC::kMinorRiver, {a, b, c, d});
        for (int k = 1; k <= 4; ++k) {
            const int32_t x = k * size / 5;
            // The river's y at x, along its three straight reaches.
            int32_t y;
            // Must follow the same bends as the line above, or the bridges miss the river. In that
            // example the bridges at x 6000 and 12000 get y 15900, those at 18000 and 24000 get
            // 14100. The products are taken in 64 bits so that a large map cannot overflow them
            // before the division.
            if (x < size / 3)
                y = y0 + int32_t(int64_t(1500) * x / (size / 3));
            else if (x < 2 * size / 3)
                y = y0 + 1500 - int32_t(int64_t(3000) * (x - size / 3) / (size / 3));
            else
                y = y0 - 1500 + int32_t(int64_t(1500) * (x - 2 * size / 3) / (last - 2 * size / 3));
            // Each bridge runs 300 to either side of the river, clipped to the map.
            m.Line(TC::kHvyBridge, {P(x, std::max(0, y - 300)), P(x, std::min(last, y + 300))});
        }
    }
    // Roads north to south and west to east.
    for (int i = 0; i < std::max(2, size / 10000); ++i) {
        m.Line(TC::kRoad, {P(at(), 0), P(at(), size / 2), P(at(), last)});
        m.Line(TC::kMinorRoad, {P(0, at()), P(size / 2, at()), P(last, at())});
    }
    // Called once, after the last shape has been drawn.
    m.Build();
    return m;
}

void AttachMap(ScenScenario& scenario, sightfixture::SightMap& map)
{
    // The scenario gets a pointer to the map, which must therefore outlive its use there, but a
    // terrain table of its own.
    scenario.SetMap(&map.GetMap());
    scenario.SetTerrainTable(std::make_unique<MapTerrainTable>(map.Table()));
}

} // namespace scentest
