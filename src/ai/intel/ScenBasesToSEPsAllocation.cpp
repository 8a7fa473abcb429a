/*
 * Scores supply bases against a side's entry points, limits the bases at an entry point to what
 * its stock can serve, and writes the resulting supply links into the model. Side and day must be
 * set first: SeedRequirements turns that day's priorities into shares, and Setup sums the needs
 * that the supply ratios divide by. ComputeSuitabilities plans the routes and keeps them in the
 * suitability records, from which Apply copies the chosen one to the base. During the sweeps the
 * requirement asks its allocation for expected deliveries, both to report its fill and to drop
 * bases beyond its limit. Bases left unassigned go through Finish instead of Apply.
 */
#include "ai/intel/ScenBasesToSEPsAllocation.h"

#include <algorithm>
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "foundation/pod/PodClass.h"
#include "map/MapMovementTable.h"
#include "map/MapRouteFields.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

POD_IMPLEMENT_CLASS(ScenBasesToSEPsAllocation, ScenAllocation)
POD_IMPLEMENT_CLASS(ScenSEPAllocationRequirement, ScenAllocationRequirement)
POD_IMPLEMENT_CLASS(ScenSEPSuitability, ScenSuitability)

namespace {

using Point = ZRPoint<int32_t>;

// Entry points by sea or air hand over to porters on foot.
int32_t GroundClassOf(int32_t moveType)
{
    return moveType == 6 || moveType == 7 || moveType == 8 ? 1 : moveType;
}

// Supply 50 against a need of 200 gives 0.25. The result is not capped: 300 against 200 gives 1.5,
// so expected deliveries can exceed the plain need.
CPodFloat SupplyRatio(int32_t supply, int32_t need)
{
    if (need == 0)
        return CPodFloat(1);
    return (CPodLongFloat(supply) / CPodLongFloat(need)).ToPodFloat();
}

// 0.01 + 0.49 x (1 - part / most), or 0.5 when nothing is measured.
CPodFloat RouteScore(int32_t part, int32_t most)
{
    // Zero means that no suitable route of the base has any length (or exposure), so all of them
    // get the top score of 0.5 and the division by zero is avoided.
    if (most == 0)
        return CPodFloat(0.5);
    // The longest or most exposed route scores 0.01, never zero. A part of 30 against a most of
    // 120 gives 0.01 + 0.49 x 0.75 = 0.3775.
    return CPodFloat::Interpolate(CPodFloat::Ratio(part, most), CPodFloat(0.01), CPodFloat(0.5), 1);
}

// Gives the terrain table the route set for the life of the scope.
class RouteFieldsScope {
public:
    RouteFieldsScope(MapTerrainTable* table, MapRouteFields& fields) : m_table(table)
    {
        if (m_table)
            m_table->SetRouteFields(&fields);
    }
    // Clears the table's route set instead of restoring an earlier one, so two scopes on the same
    // table must not be nested.
    ~RouteFieldsScope()
    {
        if (m_table)
            m_table->SetRouteFields(nullptr);
    }
    // A copy would clear the table's pointer at its own end, while the first scope is still in
    // use.
    RouteFieldsScope(const RouteFieldsScope&) = delete;
    RouteFieldsScope& operator=(const RouteFieldsScope&) = delete;

private:
    MapTerrainTable* m_table;
};

} // namespace

// ================================================== ScenBasesToSEPsAllocation

ScenBasesToSEPsAllocation::ScenBasesToSEPsAllocation() : needs(std::make_unique<ScenDump>()) {}

// Defined here because the header only forward declares ScenDump, and the unique_ptr needs the
// complete type to delete it.
ScenBasesToSEPsAllocation::~ScenBasesToSEPsAllocation() = default;

void ScenBasesToSEPsAllocation::Serialise(CPodArchive&) {}

void ScenBasesToSEPsAllocation::SeedRequirements()
{
    ScenSide* owner = side.Get();
    if (!owner)
        return;
    // Two passes are needed: a share can only be worked out once the priorities of all open entry
    // points are summed. The two vectors run in parallel, index for index.
    std::vector<ScenSupplyEntryPoint*> open;
    std::vector<CPodFloat> priorities;
    CPodFloat sum;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& reference : owner->GetEntryPointList()) {
        ScenSupplyEntryPoint* point = reference.Get();
        if (!point)
            continue;
        const CPodFloat priority(static_cast<int>(point->GetDailyPriority(day)));
        // Skipped before the sum, so the priority of an entry point under a known enemy is spread
        // over the others instead of being lost.
        if (owner->GetCellControl(point->GetLocation()) == ScenSide::kKnownEnemyPresent)
            continue;
        sum += priority;
        open.push_back(point);
        priorities.push_back(priority);
    }
    for (size_t i = 0; i < open.size(); ++i) {
        ScenSupplyEntryPoint* point = open[i];
        auto* requirement = CreateRecord<ScenSEPAllocationRequirement>();
        requirement->SetObject(point);
        requirement->SetEntryPoint(point);
        requirement->SetAllocation(this);
        // Priorities of 3 and 1 become required amounts of 0.75 and 0.25.
        requirement->SetRequiredAmount(priorities[i] / sum);
        // Apply adds the bases again through AddForce; without clearing, links from an earlier
        // allocation would remain beside the new ones.
        point->ClearBases();
        AddRequirement(requirement);
    }
}

void ScenBasesToSEPsAllocation::Setup(ScenForceGroup* joining)
{
    // Comes first because the loop below reads the unassigned list, which must be in its set-up
    // state by then.
    ScenAllocation::Setup(joining);
    needs->Clear();
    const ScenSide* owner = side.Get();
    const CPodFloat f = owner ? owner->GetSupplyRunFactor() : CPodFloat(1);
    for (const CPtr<ScenAllocationResource>& resource : GetUnassigned()) {
        ScenRealForce* base = resource->GetForce();
        if (!base)
            continue;
        ScenDump daily;
        // The side's supply factor goes into the needs here and again into GetExpectedDelivery, so
        // both must use the same one for ratio and delivery to match.
        base->GetDepot()->AddOwnRequirement(daily, f, f, f);
        needs->Add(daily);
    }
}

// Depends on the needs summed by Setup. Without a side the supply counts as zero, which gives 0,
// or 1 when nothing is needed. The other two ratios work the same way.
CPodFloat ScenBasesToSEPsAllocation::GetAmmoRatio() const
{
    const ScenSide* owner = side.Get();
    return SupplyRatio(owner ? owner->GetDailySupplyDump().GetAmmo() : 0, needs->GetAmmo());
}

CPodFloat ScenBasesToSEPsAllocation::GetBasicsRatio() const
{
    const ScenSide* owner = side.Get();
    return SupplyRatio(owner ? owner->GetDailySupplyDump().GetBasics() : 0, needs->GetBasics());
}

CPodFloat ScenBasesToSEPsAllocation::GetFuelRatio() const
{
    const ScenSide* owner = side.Get();
    return SupplyRatio(owner ? owner->GetDailySupplyDump().GetFuel() : 0, needs->GetFuel());
}

// Asks the depot for its own requirement as Setup does, but scaled for each kind by that kind's
// ratio, then adds the kinds up into one total. GetFill and AfterSweep compare this total with the
// entry point's stock.
int32_t ScenBasesToSEPsAllocation::GetExpectedDelivery(ScenRealForce* base) const
{
    if (!base)
        return 0;
    const ScenSide* owner = side.Get();
    const CPodFloat f = owner ? owner->GetSupplyRunFactor() : CPodFloat(1);
    ScenDump expected;
    base->GetDepot()->AddOwnRequirement(expected, GetAmmoRatio() * f, GetBasicsRatio() * f, GetFuelRatio() * f);
    return expected.GetTotalStock();
}

ScenRealForce* ScenBasesToSEPsAllocation::FindParentForce(ScenRealForce* force) const
{
    ScenRealForce* supplier = force ? force->GetSupplyBase() : nullptr;
    return supplier == force ? nullptr : supplier;
}

void ScenBasesToSEPsAllocation::ComputeSuitabilities()
{
    ScenScenario* scenario = ScenScenario::Get();
    const ResourceList resources = GetUnassigned();
    const RequirementList requirements = GetRequirements();
    // Every supply route below is costed alike, by the side's picture, which
    // stands still meanwhile: the routes out of one entry point share one
    // sweep of the map.
    MapRouteFields fields;
    // Declared after the fields, so it is destroyed before them and the table never keeps a
    // pointer to a dead route set.
    RouteFieldsScope scope(scenario ? scenario->GetTerrainTable() : nullptr, fields);
    for (const CPtr<ScenAllocationResource>& resource : resources) {
        ScenRealForce* base = resource->GetForce();
        if (!base)
            continue;
        const Point b = base->GetLocation();
        const int32_t baseClass = base->GetMovementClass();
        for (const CPtr<ScenAllocationRequirement>& requirement : requirements) {
            auto* sep = static_cast<ScenSEPAllocationRequirement*>(requirement.Get());
            ScenSupplyEntryPoint* point = sep->GetEntryPoint();
            auto* suitability = CreateRecord<ScenSEPSuitability>();
            suitability->SetRequirement(sep);
            // Attached before any check, so a base has a record for every requirement even when
            // the pair turns out unsuitable.
            resource->AddSuitability(suitability);
            if (!point || point->GetDump().IsEmpty()) {
                suitability->SetSuitable(false);
                continue;
            }
            const Point p = point->GetLocation();
            int32_t movementClass = GroundClassOf(point->GetMoveType());
            // For any arrival but by ground the route uses the base's own movement class, which
            // replaces the result of GroundClassOf.
            if (point->GetArrivalType() != ScenSupplyEntryPoint::kGround)
                movementClass = baseClass;
            MapMovementTable* grid = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
            bool reach = grid && grid->AreConnected(b, p);
            // A base may stand on a cell that the entry point's movement class cannot enter. The
            // pair still counts as reachable if the search finds a place for that class near the
            // base; the route below is planned to the base's own location all the same.
            if (!reach && grid && movementClass != baseClass && grid->IsPassableAt(p) && !grid->IsPassableAt(b)) {
                Point moved = b;
                reach = FindNearestReachableLocation(moved, movementClass, p, 0, Point::Null(), 1000, b, false,
                                                     nullptr, 0);
            }
            suitability->SetReachable(reach);
            if (!reach) {
                suitability->SetSuitable(false);
                continue;
            }
            suitability->SetDistance(b.DistanceTo(p));
            Point end = b;
            // A base standing on the entry point would get a route from a cell to itself, so a
            // random reachable neighbour serves as the end instead.
            if (b == p) {
                // With no reachable neighbour the route ends on the entry point.
                const Point nearby = ChooseRandomReachableNeighbour(p, movementClass, b);
                if (!nearby.IsNull())
                    end = nearby;
            }
            FPRouteOutput route;
            base->GetDepot()->PlanSupplyRoute(route, p, end, movementClass, baseClass, 0, 0);
            suitability->SetRoute(route);
            if (!route.HasPoints())
                suitability->SetSuitable(false);
        }
        // The maxima are taken over this base's suitable routes only, so its scores rank entry
        // points for this base and do not compare it with other bases. A single suitable route
        // with some length and exposure is measured against itself and scores just 0.02.
        int32_t longest = 0;
        int32_t mostExposed = 0;
        for (const CPtr<ScenSuitability>& entry : resource->GetSuitabilities()) {
            if (!entry->IsSuitable())
                continue;
            const FPRouteOutput& route = static_cast<ScenSEPSuitability*>(entry.Get())->GetRoute();
            longest = std::max(longest, route.GetLegTotal());
            mostExposed = std::max(mostExposed, route.GetWeightedExposureSum());
        }
        for (const CPtr<ScenSuitability>& entry : resource->GetSuitabilities()) {
            if (!entry->IsSuitable())
                continue;
            const FPRouteOutput& route = static_cast<ScenSEPSuitability*>(entry.Get())->GetRoute();
            // With no exposure anywhere, routes of length 100 and 50 score 0.01 + 0.5 = 0.51 and
            // 0.255 + 0.5 = 0.755.
            entry->SetValue(RouteScore(route.GetLegTotal(), longest) +
                            RouteScore(route.GetWeightedExposureSum(), mostExposed));
        }
    }
    // Must precede the loop below, which takes the parent's suitability at index 0 as its best.
    for (const CPtr<ScenAllocationResource>& resource : GetUnassigned())
        resource->SortSuitabilities();
    SortUnassignedBySeniority();
    // A base leans towards the entry point its supplying base likes best; its
    // own order of choices stays.
    for (const CPtr<ScenAllocationResource>& resource : GetUnassigned()) {
        ScenAllocationResource* parent =
            resource->GetParent() ? FindUnassignedResource(resource->GetParent()) : nullptr;
        if (!parent)
            continue;
        const ScenSuitability* best = parent->GetSuitability(0);
        ScenSuitability* own = best ? resource->FindSuitability(best->GetRequirement()) : nullptr;
        // The list is not sorted again, so a parent's first choice does not depend on whether its
        // own bonus has already been added, and the order of this loop does not matter.
        if (own && own->IsSuitable())
            own->SetValue(own->GetValue() + CPodFloat(0.2));
    }
}

void ScenBasesToSEPsAllocation::Finish()
{
    const ResourceList resources = GetUnassigned();
    for (const CPtr<ScenAllocationResource>& resource : resources) {
        ScenRealForce* base = resource->GetForce();
        ScenRealForce* supplier = base ? base->GetSupplyBase() : nullptr;
        // A base without a supplier, or one that supplies itself, has no link to cut and keeps its
        // present settings.
        if (!supplier || supplier == base)
            continue;
        supplier->GetDepot()->RemoveDrawingUnit(base);
        base->SetSupplyBase(nullptr);
        base->SetSupplyEntryPoint(nullptr);
    }
}

// =============================================== ScenSEPAllocationRequirement

ScenSEPAllocationRequirement::ScenSEPAllocationRequirement() = default;

ScenSEPAllocationRequirement::~ScenSEPAllocationRequirement() = default;

void ScenSEPAllocationRequirement::Serialise(CPodArchive&) {}

// The factor lies just below 1.05, so a stock of 100 gives 104, not 105. The product is taken in
// 64 bits, where even the largest 32-bit stock fits.
int64_t ScenSEPAllocationRequirement::GetStockLimit(int32_t stock)
{
    // 1.05 in single precision is exactly 8808038 x 2^-23; the stock is never
    // negative, so the shift truncates toward zero.
    return (int64_t(std::max(stock, 0)) * 8808038) >> 23;
}

int32_t ScenSEPAllocationRequirement::GetStock() const
{
    const ScenSupplyEntryPoint* point = entryPoint.Get();
    return point ? point->GetDump().GetTotalStock() : 0;
}

ScenBasesToSEPsAllocation* ScenSEPAllocationRequirement::GetBasesAllocation() const
{
    return dynamic_cast<ScenBasesToSEPsAllocation*>(GetAllocation());
}

// Bases expecting 500 of a stock of 1000, with a required amount of 0.25, give 0.125. The fill
// equals the required amount when the expected deliveries equal the stock, and can pass it
// slightly because AfterSweep allows for 1.05 times the stock.
CPodFloat ScenSEPAllocationRequirement::GetFill() const
{
    const int32_t stock = GetStock();
    const ScenBasesToSEPsAllocation* allocation = GetBasesAllocation();
    if (stock == 0 || !allocation)
        return CPodFloat();
    int64_t expected = 0;
    for (const CPtr<ScenAllocationResource>& resource : m_assigned)
        expected += allocation->GetExpectedDelivery(resource->GetForce());
    // The sum is held to the 32-bit maximum before it is scaled by 65536 into a raw value, so the
    // product stays well within 64 bits.
    const CPodLongFloat ratio =
        CPodLongFloat::FromRaw(std::min<int64_t>(expected, INT32_MAX) * 65536) / CPodLongFloat(stock);
    if (ratio == CPodLongFloat())
        return CPodFloat();
    return ratio.ToPodFloat() * GetRequiredAmount();
}

void ScenSEPAllocationRequirement::AfterSweep()
{
    ScenBasesToSEPsAllocation* allocation = GetBasesAllocation();
    if (!allocation)
        return;
    // The walk below favours whoever comes first, so the order decides which bases stay.
    SortAssignedByValue();
    const int64_t limit = GetStockLimit(GetStock());
    int64_t running = 0;
    std::vector<CPtr<ScenAllocationResource>> marked;
    for (const CPtr<ScenAllocationResource>& resource : m_assigned) {
        const int32_t delivery = allocation->GetExpectedDelivery(resource->GetForce());
        // A base that does not fit is passed over without ending the walk, so a smaller one after
        // it can still stay. With a limit of 104, deliveries of 60, 50 and 40 keep the first and
        // the third.
        if (running + delivery <= limit)
            running += delivery;
        else
            marked.push_back(resource);
    }
    // Done after the walk, because unassigning changes the list being walked. A fixed base stays
    // even when marked, since Unassign does nothing to it.
    for (const CPtr<ScenAllocationResource>& resource : marked)
        allocation->Unassign(resource.Get(), this);
}

void ScenSEPAllocationRequirement::Apply()
{
    ScenSupplyEntryPoint* point = entryPoint.Get();
    SortAssignedBySeniority();
    // The loop works on a copy with counted pointers, while FindAssignedResource searches the
    // member list.
    const ResourceList assigned = m_assigned;
    for (const CPtr<ScenAllocationResource>& resource : assigned) {
        ScenRealForce* base = resource->GetForce();
        if (!base)
            continue;
        ScenRealForce* supplier = base->GetSupplyBase();
        const bool hasSupplier = supplier && supplier != base;
        // When the supplier draws from this same entry point, the base stays behind it and is not
        // added to the entry point itself. A supplier assigned elsewhere, or nowhere, loses the
        // base further down.
        if (hasSupplier && FindAssignedResource(supplier)) {
            supplier->GetDepot()->AddDrawingUnit(base);
            base->SetSupplyBase(supplier);
            base->SetSupplyEntryPoint(nullptr);
            continue;
        }
        if (point)
            point->AddForce(base);
        base->SetSupplyEntryPoint(point);
        base->SetSupplyBase(nullptr);
        if (const auto* suitability = dynamic_cast<const ScenSEPSuitability*>(resource->FindSuitability(this)))
            base->SetRoute(suitability->GetRoute());
        // Uses the supplier read at the top of the loop, as the base's own link to it has already
        // been cleared.
        if (hasSupplier)
            supplier->GetDepot()->RemoveDrawingUnit(base);
    }
}

// ========================================================= ScenSEPSuitability

ScenSEPSuitability::ScenSEPSuitability() = default;

ScenSEPSuitability::~ScenSEPSuitability() = default;

void ScenSEPSuitability::Serialise(CPodArchive&) {}
