// A base's resupply decisions: which requests it still serves, which units
// need a request, and the one column it sends per determination.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/plans/RouteSetup.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

namespace {

using Point = ZRPoint<int32_t>;

// DetermineRequests compares this with the calendar hour alone, so a determination at any minute
// from 18:00 to 18:59 counts as the evening one.
constexpr int kDepotDespatchEveningHour = 18;
constexpr int32_t kSupplyStateSuspended = 2;
constexpr int32_t kActionResupplyOnWay = 22;
constexpr int32_t kNearDistance = 100;
// A distance in map units, not a number of points; PlanSupplyRoute divides it by the terrain
// table's mean step length before it cuts.
constexpr int32_t kUnitEndTrim = 500;

int DepotDespatchCurrentHour(const ZRDateTime& now)
{
    ZRCalendar calendar;
    now.GetCalendar(calendar);
    return calendar.hour;
}

// Whole part of amount x factor, in 64-bit fixed point.
int32_t WholeTimes(int32_t amount, CPodLongFloat factor) { return (CPodLongFloat(amount) * factor).ToInt(); }
int32_t WholeTimes(int32_t amount, CPodLongFloat a, CPodLongFloat b) { return (CPodLongFloat(amount) * a * b).ToInt(); }

// Each kind is cut to a whole number on its own, so a small amount can vanish: 1 at a factor of
// 0.5 becomes 0, and a dump of such amounts ends up empty.
void ScaleKinds(ScenDump& dump, CPodLongFloat factor)
{
    dump.SetAmmo(WholeTimes(dump.GetAmmo(), factor));
    dump.SetBasics(WholeTimes(dump.GetBasics(), factor));
    dump.SetFuel(WholeTimes(dump.GetFuel(), factor));
}

// A base's need at its own standard stock level times the factor; any other
// unit's need at the factor of its establishment loads.
void ComputeNeed(ScenRealForce& unit, ScenDump& need, CPodLongFloat factor, CPodFloat baseDays)
{
    // The caller reuses one dump for unit after unit, so nothing of the previous unit's need may
    // remain.
    need.Clear();
    if (unit.IsBase()) {
        unit.GetDepot()->ComputeSubBaseNeed(need, baseDays, baseDays, baseDays);
        // For a base the factor scales the shortage left after its stock is deducted; for other
        // units it goes into the need calculation itself.
        ScaleKinds(need, factor);
    } else {
        const CPodFloat f = factor.ToPodFloat();
        unit.ComputeResupplyNeed(need, f, f, f);
    }
}

// The request stays listed with its cargo and kind. The unit loses its route because no column is
// coming, and the despatch passes skip the request until its status is kUnprocessed again.
void Suspend(ScenResupplyRequest& request, ScenRealForce& unit, int32_t status)
{
    request.SetStatus(status);
    unit.ClearRoute();
    unit.SetSupplyState(kSupplyStateSuspended);
}

// Limits a duration to low..high minutes; low must not exceed high. With limits of 10 and 120, 4
// minutes become 10 and 200 become 120.
ZRDuration Held(const ZRDuration& value, uint32_t low, uint32_t high)
{
    return ZRDuration(std::clamp<uint32_t>(value.GetMinutes(), low, high));
}

// Brings the 64-bit sums of the despatch back into 32-bit range before they become fixed-point
// numbers: 3,000,000,000 becomes 2,147,483,647 instead of wrapping round to a negative value.
int32_t DepotDespatchClamp32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

// --- Requests ---

void ScenDepot::DropRequest(ScenResupplyRequest* request)
{
    if (!request)
        return;
    // Holds the request while it leaves the list, since it is still needed for the search through
    // the runs and for the deletion. A request that a run carries is only unlisted, so its column
    // keeps a valid one.
    CPtr<ScenResupplyRequest> keep(request);
    RemoveRequest(request);
    if (!FindSupplyRunForRequest(request))
        request->Delete();
}

bool ScenDepot::ResupplyRequestOrder(const ScenResupplyRequest* a, const ScenResupplyRequest* b)
{
    // Null entries sort last and two nulls count as equal, which keeps this a valid strict
    // ordering for the sort.
    if (!a || !b)
        return a && !b;
    if (a->GetStatus() != b->GetStatus())
        return a->GetStatus() < b->GetStatus();
    // The larger kind value goes first, so Emergency leads only as long as its constant is greater
    // than Routine's.
    if (a->GetKind() != b->GetKind())
        return a->GetKind() > b->GetKind();
    return a->GetPriority() > b->GetPriority();
}

void ScenDepot::SortRequests()
{
    // DespatchSupplies takes the first request it can serve, so this order decides who gets the
    // column. Priorities must be computed before the sort.
    std::stable_sort(m_requests.begin(), m_requests.end(),
                     [](const CPodIDPtr<ScenResupplyRequest>& a, const CPodIDPtr<ScenResupplyRequest>& b) {
                         return ResupplyRequestOrder(a.Get(), b.Get());
                     });
}

void ScenDepot::ReassessRequests()
{
    // The index advances only when a request is kept. Erasing or dropping an entry moves the next
    // one into its place, and an increment there would skip it.
    for (size_t i = 0; i < m_requests.size();) {
        ScenResupplyRequest* request = m_requests[i].Get();
        if (!request) {
            m_requests.erase(m_requests.begin() + std::ptrdiff_t(i));
            continue;
        }
        const bool fromEntryPoint = request->IsFromEntryPoint();
        ScenRealForce* unit = request->GetRequestingUnit();
        const int32_t status = request->GetStatus();
        bool remove = false;
        // An exhausted entry point ends the request whatever its status. A requesting unit that is
        // gone or off the map ends it only outside the range kDespatched to kArrivedReturning, so
        // a column under way keeps its request.
        if (fromEntryPoint && request->GetEntryPoint()->GetDump().IsEmpty())
            remove = true;
        else if ((!unit || !unit->IsOnMap()) &&
                 (status < ScenResupplyRequest::kDespatched || status > ScenResupplyRequest::kArrivedReturning))
            remove = true;
        else if (status == ScenResupplyRequest::kReturned)
            remove = true;
        else if (status == ScenResupplyRequest::kUnprocessed || request->IsSuspended()) {
            // A reference into the request, so the calculations below refresh its stored cargo in
            // place. They use the full need without the side's supply run factor; a request from
            // an entry point keeps the cargo it has.
            ScenDump& cargo = request->GetDump();
            if (!fromEntryPoint) {
                // A unit that now draws on another base is no longer served from here, so its
                // request goes without a new calculation.
                if (!unit || unit->GetSupplyBase() != m_owner) {
                    remove = true;
                } else if (unit->IsBase()) {
                    const CPodFloat days = unit->GetDepot()->GetStandardStockLevel();
                    unit->GetDepot()->ComputeSubBaseNeed(cargo, days, days, days);
                } else {
                    unit->ComputeResupplyNeed(cargo, CPodFloat(1), CPodFloat(1), CPodFloat(1));
                }
            }
            remove = remove || cargo.IsEmpty();
        }
        if (remove) {
            DropRequest(request);
            continue;
        }
        ++i;
    }
}

// Brings each drawing unit's request into line with its present need: no need drops the request, a
// need with a suspended request reopens it, and a need without a request creates one.
void ScenDepot::DetermineRequests()
{
    const ScenScenario* scenario = ScenScenario::Get();
    ScenSide* side = m_owner ? m_owner->GetSide() : nullptr;
    if (!scenario || !side)
        return;
    const CPodLongFloat factor(side->GetSupplyRunFactor());
    const int hour = DepotDespatchCurrentHour(scenario->GetCurrentTime());
    // A request may open a unit's need; a copy keeps the walk off the list it changes.
    const std::vector<CPodIDPtr<ScenRealForce>> units(m_drawingUnits.begin(), m_drawingUnits.end());
    ScenDump need;
    for (const CPodIDPtr<ScenRealForce>& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        ScenResupplyRequest* request = FindOpenRequestFrom(unit);
        if (hour == kDepotDespatchEveningHour)
            unit->ResetEmergencyReceipts();
        // Only a base's need is measured in days of stock; ComputeNeed ignores the 0 passed for
        // other units.
        const CPodFloat days = unit->IsBase() ? unit->GetDepot()->GetStandardStockLevel() : CPodFloat(0);
        ComputeNeed(*unit, need, factor, days);
        if (need.IsEmpty()) {
            if (request)
                DropRequest(request);
        } else if (request) {
            const int32_t status = request->GetStatus();
            // The test relies on the suspended statuses between these two constants being
            // consecutive. Reopening gives the next despatch another try, as routes and enemy
            // positions may have changed; a request with a status outside the range is left as it
            // is.
            if (status >= ScenResupplyRequest::kSuspendedUnreachable &&
                status <= ScenResupplyRequest::kSuspendedHostileRoute)
                request->SetStatus(ScenResupplyRequest::kUnprocessed);
        } else {
            // The new request is made at once, so the unit's pending request events are cancelled
            // first.
            unit->CancelResupplyRequestEvents();
            CreateRequest(unit);
        }
    }
}

// --- Despatch ---

void ScenDepot::DespatchSupplies(bool refillOwn)
{
    // Works in stages: refill the base, check men, transport and handling capacity, total up the
    // needs and priorities, work out the fractions that can be sent, then launch one column. A
    // return on the way leaves the remaining requests listed for a later call.
    ScenScenario* scenario = ScenScenario::Get();
    ScenRealForce* base = m_owner;
    ScenSide* side = base ? base->GetSide() : nullptr;
    if (!scenario || !side)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    // This is the live stock, so the subtractions during the refill take goods out of the depot at
    // once.
    ScenDump& stock = *m_stock;

    // Stock and reserve.
    int32_t despatchable = stock.GetTotalStock();
    const int32_t fuelOnHand = stock.GetFuel();
    if (despatchable == 0)
        return;
    // Without the refill the factor stays 1 and no reserve is held back: needs count in full and
    // the whole stock may be sent.
    CPodLongFloat factor(1);
    if (refillOwn) {
        factor = CPodLongFloat(side->GetSupplyRunFactor());
        const CPodFloat f = factor.ToPodFloat();
        ScenDump own;
        base->ComputeResupplyNeed(own, f, f, f);
        // A base with neither a supply entry point nor a supplying base is marked as suspended
        // even while it refills from its own stock.
        const int state = !base->GetSupplyEntryPoint() && !base->GetSupplyBase() ? kSupplyStateSuspended : 0;
        if (!own.IsEmpty()) {
            // When the stock cannot cover the total, the base takes what there is of each kind.
            // With a stock of 10 ammo, 50 basics and 0 fuel against a need of 30, 20 and 20, it
            // takes 10, 20 and 0.
            if (own.GetTotalStock() > stock.GetTotalStock()) {
                ScenDump part;
                part.SetAmmo(std::min(stock.GetAmmo(), own.GetAmmo()));
                part.SetBasics(std::min(stock.GetBasics(), own.GetBasics()));
                part.SetFuel(std::min(stock.GetFuel(), own.GetFuel()));
                if (!part.IsEmpty()) {
                    stock.Subtract(part);
                    base->ReceiveSupplies(part, 0, state);
                }
            } else {
                stock.Subtract(own);
                base->ReceiveSupplies(own, 0, state);
            }
        }
        const int32_t t = stock.GetTotalStock();
        if (t == 0)
            return;
        // A fifth, rounded down, stays behind: of 104 the base may send 84, and of 4 it may send
        // all 4.
        despatchable = t - t / 5;
    }
    // Tested after the refill, so a base that is not deployed enough to send columns still
    // supplies itself.
    if (base->GetDeployment() <= 1)
        return;
    const int32_t spareMen = std::max(0, base->GetPersonnel() - kMenKept);
    if (spareMen == 0)
        return;
    TransportList available;
    CollectAvailableTransport(available);
    // A working copy, because loading the column lowers its counts; the untouched list is needed
    // later to halve the transport for an entry point run.
    TransportList list = available;
    if (list.empty() || spareMen < GetMinimumCrew(list))
        return;
    const int32_t payloadCapacity = GetPayloadCapacity(list);
    const int32_t bulkCapacity = GetBulkFuelCapacity(list);
    // Either capacity alone is enough to go on, so a base with only tankers or only cargo vehicles
    // can still send a column.
    if (payloadCapacity == 0 && bulkCapacity == 0)
        return;
    const int32_t rate = base->GetTransportCapacity(base->GetTransportLoads());
    if (rate == 0)
        return;
    // Multiplied in 64 bits and then capped: a rate of 20,000,000 would give 2,400,000,000, beyond
    // the 32-bit range.
    const int32_t handlingLimit = int32_t(std::min<int64_t>(int64_t(rate) * 120, INT32_MAX));

    // Preparation.
    int64_t totalNeed = 0;
    int64_t fuelNeed = 0;
    Point from = base->GetLocation();
    const int32_t baseClass = base->GetMovementClass();
    ZRDateTime nightfall(0);
    if (ScenWeatherRegion* weather = scenario->GetDefaultWeatherRegion())
        nightfall = weather->GetNextNightfallTime(now);
    // Zero means that no coming nightfall is known, and the comparison keeps the unsigned minutes
    // from going below zero. The count includes one extra minute: 18:00 with nightfall at 20:30
    // gives 151.
    const uint32_t untilNight = nightfall > now ? (nightfall + ZRDuration(1) - now).GetMinutes() : 0;
    MapTerrainTable* table = scenario->GetTerrainTable();

    // First pass: what the wanted requests come to.
    CPodFloat prioritySum;
    int counted = 0;
    for (size_t i = 0; i < m_requests.size(); ++i) {
        ScenResupplyRequest* request = m_requests[i].Get();
        if (!request || request->GetStatus() != ScenResupplyRequest::kUnprocessed)
            continue;
        ScenRealForce* unit = request->GetRequestingUnit();
        if (!unit)
            continue;
        // The column moves in the base's class. For a unit of another class there must be a place
        // near it that this class can reach from the base; without a terrain table it counts as
        // unreachable.
        if (unit->GetMovementClass() != baseClass) {
            Point near = unit->GetLocation();
            if (!table || !FindNearestReachableLocation(*table, near, baseClass, from, 0, Point::Null(), 0,
                                                        Point::Null(), false, nullptr, 0)) {
                Suspend(*request, *unit, ScenResupplyRequest::kSuspendedUnreachable);
                continue;
            }
        }
        ScenDump& cargo = request->GetDump();
        // The -1 tells ComputePriority that the unit is not a base; a base gets a ratio from 0 to
        // 1 instead.
        CPodLongFloat supplyRatio(-1);
        if (unit->IsBase()) {
            if (!request->IsFromEntryPoint()) {
                const CPodFloat days = GetStandardStockLevel();
                unit->GetDepot()->ComputeSubBaseNeed(cargo, days, days, days);
                ScaleKinds(cargo, factor);
            }
            // The ratio sets this depot's stock against stock plus need: 300 in stock and a need
            // of 100 give 0.75. The sum is made in 64 bits so that two large totals cannot
            // overflow.
            const int64_t whole = int64_t(stock.GetTotalStock()) + cargo.GetTotalStock();
            supplyRatio = whole > 0 ? CPodLongFloat(stock.GetTotalStock()) / CPodLongFloat(DepotDespatchClamp32(whole))
                                    : CPodLongFloat(0);
        } else {
            const CPodFloat f = factor.ToPodFloat();
            unit->ComputeResupplyNeed(cargo, f, f, f);
            // An emergency delivers at most the unit's remaining allowance, kind by kind: a need
            // of 40 ammo with an allowance of 25 asks for 25.
            if (request->GetKind() == ScenResupplyRequest::kEmergency) {
                ScenDump allowance;
                unit->GetEmergencyAllowance(allowance);
                cargo.SetAmmo(std::min(cargo.GetAmmo(), allowance.GetAmmo()));
                cargo.SetBasics(std::min(cargo.GetBasics(), allowance.GetBasics()));
                cargo.SetFuel(std::min(cargo.GetFuel(), allowance.GetFuel()));
            }
        }
        // Skipped before the totals, so a request without cargo affects neither the fractions nor
        // the average priority.
        if (cargo.IsEmpty()) {
            request->SetKind(ScenResupplyRequest::kRoutine);
            request->SetStatus(ScenResupplyRequest::kSuspendedNotRequired);
            continue;
        }
        totalNeed += cargo.GetTotalStock();
        fuelNeed += cargo.GetFuel();
        request->ComputePriority(supplyRatio);
        prioritySum += request->GetPriority();
        ++counted;
    }
    if (counted == 0)
        return;
    // At least one request was counted, so the divisor is not zero.
    const CPodFloat averagePriority = prioritySum / CPodFloat(counted);

    // Sizing.
    const int64_t send = std::min<int64_t>({totalNeed, despatchable, payloadCapacity, handlingLimit});
    const int64_t fuelSend = std::min<int64_t>({fuelNeed, fuelOnHand, bulkCapacity, handlingLimit});
    const CPodLongFloat one(1);
    // The fraction of the whole need that can go, held down by the tightest limit. A need of 500
    // with 400 despatchable, a payload of 250 and a handling limit of 2400 sends 250, so k is 0.5.
    const CPodLongFloat k =
        CPodLongFloat(DepotDespatchClamp32(send)) / CPodLongFloat(DepotDespatchClamp32(totalNeed));
    // The same for fuel: a need of 200 with 180 on hand and tankers for 150 gives 0.75. Without
    // fuel need or tankers l is 1, which also avoids dividing by zero.
    const CPodLongFloat l = fuelNeed != 0 && bulkCapacity != 0
                                ? CPodLongFloat(DepotDespatchClamp32(fuelSend)) / CPodLongFloat(DepotDespatchClamp32(fuelNeed))
                                : one;
    SortRequests();
    const EstabForce* estab = base->GetEstabForce();
    // Used only for the travel time. A base without an establishment force gets the slower value.
    const CPodFloat speed(estab && estab->UsesMotorisedMovement() ? 24 : 9);

    // Second pass: the first request that a column can reach safely.
    for (size_t i = 0; i < m_requests.size(); ++i) {
        ScenResupplyRequest* request = m_requests[i].Get();
        // Checked again because the first pass may have suspended requests that were unprocessed
        // when it began.
        if (!request || request->GetStatus() != ScenResupplyRequest::kUnprocessed)
            continue;
        ScenRealForce* unit = request->GetRequestingUnit();
        if (!unit)
            continue;
        const bool fromEntryPoint = request->IsFromEntryPoint();
        ScenDump& cargo = request->GetDump();
        const Point destination = fromEntryPoint ? request->GetEntryPoint()->GetLocation() : unit->GetLocation();
        if (from.IsWithin(destination, kNearDistance)) {
            // A route must not start on its own end; with no neighbour to
            // step to, the column leaves from where it stands.
            const Point moved = ChooseRandomReachableNeighbour(from, baseClass, destination);
            // The moved start also holds for the later requests of this pass, and the exposure
            // test below compares against it.
            if (!moved.IsNull())
                from = moved;
        }
        // The route is planned straight into the request, so the request keeps it even when it is
        // then suspended.
        FPRouteOutput& route = request->GetRoute();
        PlanSupplyRoute(route, from, destination, baseClass, unit->GetMovementClass(), 0,
                        unit->IsBase() ? 0 : kUnitEndTrim);
        if (!route.HasPoints()) {
            Suspend(*request, *unit, ScenResupplyRequest::kSuspendedNoRoute);
            continue;
        }
        const Point exposure = route.GetCurrentPoint();
        if (!exposure.IsNull()) {
            // A current point on the route marks where it is exposed. Only exposure at the very
            // start is reported, and only when more than 60 minutes have passed since the last
            // report; the request is suspended in either case.
            if (exposure == from && now > m_timeLastThreatReport + ZRDuration(60)) {
                ScenReport::ReportCannotDespatch(base);
                m_timeLastThreatReport = now;
            }
            Suspend(*request, *unit, ScenResupplyRequest::kSuspendedHostileRoute);
            continue;
        }
        if (!fromEntryPoint && (k != one || l != one))
            ScaleCargo(cargo, k, l, request->GetPriority() / averagePriority, bulkCapacity);
        // Rounding down during the scaling can leave nothing to send, so the search moves on to
        // the next request.
        if (cargo.IsEmpty()) {
            request->SetStatus(ScenResupplyRequest::kSuspendedNotRequired);
            continue;
        }
        // An entry point run loads nothing at the base, so its loading time stays zero.
        ZRDuration load(0);
        if (!fromEntryPoint) {
            base->GetLoadingTime(load, cargo, 0);
            load = Held(load, 10, 120);
        }
        ZRDuration unload;
        unit->GetUnloadingTime(unload, cargo, 0);
        unload = Held(unload, 7, 90);
        const ZRDuration travel(std::max<uint32_t>(3, route.GetTravelTime(speed).GetMinutes()));
        ZRDuration trip = load + unload + travel;
        // Adds a tenth to the whole trip: 30 minutes loading, 20 unloading and 100 on the road
        // make 150, which becomes 165.
        trip.Scale(CPodFloat(1.1));
        ZRDateTime when = now + trip;
        // A routine run that would arrive before a nearby nightfall is put off until dark, with a
        // random spread. At 17:00 with nightfall at 20:00, an arrival at 18:30 moves to 20:00 or
        // shortly after. Emergency runs go at once.
        if (request->GetKind() == ScenResupplyRequest::kRoutine && untilNight > 0 && untilNight < 360 &&
            when < nightfall)
            when = nightfall + ZRDuration(uint32_t(ZRRandom::DrawInt(10)));
        ScenSupplyTransportEvent* run = CreateSupplyRun(when, destination, base, base, unit, route, request);
        // Creation fails only for want of a database or scenario, which would stop the other
        // requests as well, so the pass ends.
        if (!run)
            return;
        if (UnitActionHistory* history = unit->GetActionHistory())
            history->AddAction(now, kActionResupplyOnWay);
        if (fromEntryPoint)
            HalveTransport(available, list);
        // Vehicles go in before cargo, because the cargo is cut to what the loaded column can
        // carry.
        LoadColumnTransport(*run, list);
        if (!fromEntryPoint) {
            LoadColumnCargo(*run);
            // Counted after loading, so the receipts show what the column really carries rather
            // than what was asked for.
            if (request->GetKind() == ScenResupplyRequest::kEmergency)
                unit->AddEmergencyReceipts(run->GetCargo());
        }
        unit->SetRoute(route);
        // From here the despatch passes ignore this request, so it cannot draw a second column.
        request->SetStatus(ScenResupplyRequest::kDespatched);
        request->SetTimeDespatched(now);
        return;
    }
}

// With k 0.5 and a priority of 6 against an average of 4, the share is 1.5 and 100 ammo become 75.
// A request above the average thus gets more than k, one below it less.
void ScenDepot::ScaleCargo(ScenDump& cargo, CPodLongFloat k, CPodLongFloat l, CPodFloat share, int32_t bulkCapacity)
{
    const CPodLongFloat one(1);
    const CPodLongFloat s(share);
    if (k != one) {
        cargo.SetAmmo(WholeTimes(cargo.GetAmmo(), k, s));
        cargo.SetBasics(WholeTimes(cargo.GetBasics(), k, s));
    }
    // With tankers, fuel follows the better fraction: k 0.5, l 0.75 and a share of 1 turn 200 into
    // 150. When l is 1 the tankers can meet the whole fuel need, so fuel stays uncut even if k is
    // lower.
    if (bulkCapacity != 0 && l != one)
        cargo.SetFuel(WholeTimes(cargo.GetFuel(), std::max(k, l), s));
    else if (bulkCapacity == 0 && k != one)
        cargo.SetFuel(WholeTimes(cargo.GetFuel(), k, s));
}

bool ScenDepot::PlanSupplyRoute(FPRouteOutput& route, const Point& from, const Point& to, int32_t fromClass,
                                int32_t toClass, int32_t trimStart, int32_t trimEnd)
{
    // Clears the result of an earlier attempt, so after an early return the route has no points
    // and the caller suspends the request.
    route.Reset();
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table || !m_owner || from.IsNull() || to.IsNull())
        return false;
    RouteCalculation calculation;
    PrepareSideRouteCalculation(calculation, *m_owner, from, to, CPodFloat(3), fromClass, toClass, nullptr);
    const bool found = table->FindRouteOfKind(MapTerrainTable::kQuickestRoute, calculation, route);
    if (!found || (trimStart == 0 && trimEnd == 0))
        return found;
    // At least 1, so that the trims can be divided by it.
    const int step = std::max(1, table->GetMeanStepLength());
    const int n = route.GetPointCount();
    int first = 0;
    int last = n - 1;
    if (trimStart != 0)
        first = std::min(n - 2, std::max(1, trimStart / step));
    // The end trim removes at least one point where the route is long enough, but leaves at least
    // two. With 21 points, a step of 100 and a trim of 500, the last index goes from 20 to 15.
    if (trimEnd != 0)
        last = std::max(first + 1, std::min(n - 2, (n - 1) - trimEnd / step));
    // Too short a route to cut keeps every point.
    if (first < 0 || last > n - 1 || first >= last)
        return found;
    // The section is built apart from the route it is copied from, and evaluated afresh so that
    // its figures belong to the remaining points and not to the full route.
    if (first > 0 || last < n - 1) {
        FPRouteOutput section;
        route.CopySection(section, first, last);
        section.Evaluate(calculation);
        route = section;
    }
    return found;
}

ScenSupplyTransportEvent* ScenDepot::CreateSupplyRun(const ZRDateTime& time, const Point& point,
                                                     ScenRealForce* owner, ScenRealForce* origin,
                                                     ScenRealForce* destination, const FPRouteOutput& route,
                                                     ScenResupplyRequest* request)
{
    CPodDatabase* database = owner ? owner->GetDatabase() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return nullptr;
    CPtr<ScenSupplyTransportEvent> run(new ScenSupplyTransportEvent());
    database->Add(run);
    // The arrival time must be set before the run is scheduled below.
    run->SetTime(time);
    run->SetDestinationPoint(point);
    run->SetOwner(owner);
    run->SetOriginUnit(origin);
    run->SetDestinationUnit(destination);
    run->SetRequest(request);
    run->SetRoute(route);
    run->GetColumn().SetUnit(owner);
    // Listing the run lets FindSupplyRunForRequest find it, which keeps DropRequest from deleting
    // the request while the column is under way.
    AddRun(run);
    scenario->ScheduleEvent(run);
    // The column is still empty here; the caller loads vehicles and cargo after the run has been
    // listed and scheduled.
    return run;
}
