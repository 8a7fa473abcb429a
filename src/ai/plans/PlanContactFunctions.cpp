/*
 * Reduces a list of enemy contacts to one speed, one slowest contact or one point, and a force
 * group to one mean distance. Each function walks its list once, skips null entries and keeps no
 * state between calls. The centre takes the most steps: it is averaged first, then pulled onto
 * passable ground if the scenario has a terrain table, and last clamped to the map.
 */
#include "ai/plans/PlanContactFunctions.h"

#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kContactFunctionsFootClass = 1;

} // namespace

CPodFloat GetContactsMeanSpeed(const ContactList& contacts)
{
    CPodFloat sum;
    int count = 0;
    for (const ScenIntelEnemyForce* contact : contacts) {
        if (!contact)
            continue;
        CPodFloat speed = contact->GetSpeed();
        // Contacts moving at 3 and 0 with stored type speeds of 5 and 2 count as 5 and 2, so their
        // mean is 3.5. A halted contact thus still adds what its type can do.
        if (const EstabForce* type = contact->GetEstabForce())
            speed = Max(speed, type->GetStoredSpeed(1));
        sum += speed;
        ++count;
    }
    if (count == 0)
        return CPodFloat(1);
    return Max(CPodFloat(1), sum / count);
}

ScenIntelEnemyForce* FindSlowestContact(const ContactList& contacts, int kind)
{
    CPodFloat best(300000.0);
    ScenIntelEnemyForce* slowest = nullptr;
    for (ScenIntelEnemyForce* contact : contacts) {
        const EstabForce* type = contact ? contact->GetEstabForce() : nullptr;
        if (!type)
            continue;
        const CPodFloat speed = type->GetSpeed(kind);
        if (speed < best) {
            best = speed;
            slowest = contact;
        }
    }
    return slowest;
}

ZRPoint<int32_t> GetContactsCentroid(const ContactList& contacts, const ZRPoint<int32_t>& from)
{
    // 64 bits: a corps' men times a coordinate on a large map pass 2^31.
    int64_t weightedX = 0;
    int64_t weightedY = 0;
    int64_t men = 0;
    int64_t plainX = 0;
    int64_t plainY = 0;
    int64_t count = 0;
    int movementClass = kContactFunctionsFootClass;
    for (const ScenIntelEnemyForce* contact : contacts) {
        if (!contact)
            continue;
        const ZRPoint<int32_t> at = contact->GetLocation();
        // A negative strength counts as no men, or it would push the centre away from the contact.
        // With 300 men at x 1000 and 100 men at x 2000 the centre is 500000 / 400 = 1250.
        const int64_t personnel = std::max<int32_t>(0, contact->GetPersonnel());
        weightedX += int64_t(at.GetX()) * personnel;
        weightedY += int64_t(at.GetY()) * personnel;
        men += personnel;
        plainX += at.GetX();
        plainY += at.GetY();
        ++count;
        // One contact outside the foot class sets the class for the whole set; if several differ,
        // the last in the list wins.
        if (contact->GetMovementClass() != kContactFunctionsFootClass)
            movementClass = contact->GetMovementClass();
    }
    if (count == 0)
        return from;
    ZRPoint<int32_t> centre = men > 0 ? ZRPoint<int32_t>(int32_t(weightedX / men), int32_t(weightedY / men))
                                      : ZRPoint<int32_t>(int32_t(plainX / count), int32_t(plainY / count));
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // Without a terrain table the raw centre goes back, neither trimmed nor clamped.
    if (!table)
        return centre;
    const MapMovementTable* grid = table->GetMovementGrid(movementClass, 0);
    if (grid && !grid->IsPassableAt(centre))
        TrimToPassableAlongLine(*table, movementClass, from, centre, true, 0);
    // The scenario cannot be null here, because the table came from it.
    if (const Map* map = scenario->GetMap())
        map->ClampToExtent(centre);
    return centre;
}

int32_t GetMeanDistanceOfGroupUnits(ScenForceGroup& group, const ZRPoint<int32_t>& point)
{
    const ScenRealForce* root = group.GetRootForce();
    if (!root)
        return 0;
    SubForceList subForces;
    CollectSubForces(group, subForces);
    int64_t sum = 0;
    int64_t count = 0;
    for (const CPodPtr<ScenSubForceGroup>& sub : subForces) {
        const ScenRealForce* unit = sub ? sub->GetRootForce() : nullptr;
        if (!unit)
            continue;
        sum += unit->GetLocation().DistanceTo(point);
        ++count;
    }
    if (count == 0)
        return root->GetLocation().DistanceTo(point);
    return int32_t(sum / count);
}
