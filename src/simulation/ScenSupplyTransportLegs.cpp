// What a supply run settles when its leg ends: losses to enemy fire on the
// way, handing over or taking on the cargo, the request's progress and the
// next leg of the column's journey.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/plans/RouteSetup.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

namespace {

using Point = ZRPoint<int32_t>;
using Request = ScenResupplyRequest;

constexpr int32_t kTransportLegsActionResupplyArrived = 23;
// ContinueTo compares this with the distance between the start of the leg and home; a column this
// close starts from a neighbouring location instead.
constexpr int32_t kNearHome = 100;
// ContinueTo passes this to the route planner as the trim at the start of the leg, except when the
// column leaves an entry point or a base, where it passes 0.
constexpr int32_t kTrimAtStart = 500;
constexpr uint32_t kTransportLegsRetryMinutes = 60;
constexpr int32_t kMinimumHandlingMinutes = 15;
// The time left to fetch the rest of an entry point's consignment, from the
// request, less the hour the last column needs.
constexpr uint32_t kRerequestWindow = 720;
// Replaces the shorter window when the side's priority for the current air day is restricted. Less
// the retry hour, 1440 - 60 leaves 1380 minutes, against 720 - 60 = 660 otherwise.
constexpr uint32_t kRestrictedRerequestWindow = 1440;

ZRDateTime SupplyTransportLegsNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime();
}

bool SupplyTransportLegsIsOnMap(const ScenRealForce* unit)
{
    return unit && unit->IsOnMap();
}

ScenSupplyEntryPoint* EntryPointOf(const Request* request)
{
    // A non-null result is how the rest of the code tells a run that fetches stock from an entry
    // point from one that delivers to a unit; a null request gives null too.
    return request && request->IsFromEntryPoint() ? request->GetEntryPoint() : nullptr;
}

// The cargo cut to what the column can carry, its tanker fuel kept whole.
void FitCargoToColumn(ScenDump& cargo, const ScenTransportColumn& column)
{
    const int32_t inBulk = column.GetBulkFuelCapacity();
    const int32_t need = cargo.GetEffectivePayload(inBulk);
    const int32_t capacity = column.GetPayloadCapacity();
    // Cargo that already fits is left alone and never scaled up. With a capacity of 30 and a need
    // of 40 the factor is 0.75.
    if (capacity < need)
        cargo.Scale((CPodLongFloat(capacity) / CPodLongFloat(need)).ToPodFloat(), inBulk);
}

CPodFloat Inverted(CPodFloat rating, CPodFloat low, CPodFloat high)
{
    return CPodFloat::Interpolate(rating, low, high, 1);
}

} // namespace

// ------------------------------------------------------------------ losses

ScenSupplyTransportEvent::Loss ScenSupplyTransportEvent::TransitLoss(int32_t threat, int32_t vehicles,
                                                                     const ScenRealForce* owner)
{
    Loss loss;
    if (threat <= 0 || vehicles <= 0)
        return loss;
    // Integer division sets a threshold: a threat of 5 hits nothing and costs nothing. A threat of
    // 20 against 10 vehicles hits 3, a fraction of 0.3, while a threat of 60 or more hits all 10.
    const int32_t k = std::min(vehicles, threat / 6);
    if (k == 0)
        return loss;
    CPodFloat fraction = (CPodLongFloat(k) / CPodLongFloat(vehicles)).ToPodFloat();
    // When every vehicle is hit the fraction is 1 and the owner's quality cannot soften it. Below
    // that, training and experience each weigh the fraction; without an owner both weights are
    // 0.5, so 0.3 becomes 0.075.
    if (fraction < CPodFloat(1)) {
        const CPodFloat fT = owner ? Inverted(owner->GetTraining(), CPodFloat(0.8), CPodFloat(1.2)) : CPodFloat(0.5);
        const CPodFloat fE =
            owner ? Inverted(owner->GetExperience(), CPodFloat(0.75), CPodFloat(1.25)) : CPodFloat(0.5);
        fraction = fraction * fT * fE;
    }
    loss.fraction = std::clamp(fraction, CPodFloat(0), CPodFloat(1));
    // The count is not reduced by the two weights. It is the upper limit on vehicles for
    // ApplyLosses, while the weighted fraction sets each share.
    loss.vehiclesHit = k;
    return loss;
}

// The intelligence asked is the opposing side's, so "friendly" there means the enemy of this
// column. A missing owner, side or intelligence, or a null point, counts as no threat.
int32_t ScenSupplyTransportEvent::ThreatAt(const Point& point) const
{
    const ScenRealForce* owner = GetOwner();
    const ScenSide* side = owner ? owner->GetSide() : nullptr;
    const ScenSide* opposing = side ? side->GetOpposingSide() : nullptr;
    const ScenSideIntel* intel = opposing ? opposing->GetIntel() : nullptr;
    if (!intel || point.IsNull())
        return 0;
    return intel->GetFriendlyAPerAt(GridLoc(point));
}

// Picks the threat by how the column spent its time: at the origin's location while it waited, or
// as the mean cover along the route while it travelled. Applies the resulting loss to column and
// cargo at once and returns it; 1 means the run is lost. blocked is set when there is no origin to
// wait at or no route to judge.
CPodFloat ScenSupplyTransportEvent::AssessLosses(int32_t status, bool& blocked)
{
    blocked = false;
    ScenRealForce* owner = GetOwner();
    ScenRealForce* origin = GetOriginUnit();
    int32_t threat = 0;
    bool useFormula = true;
    CPodFloat loss;
    FPRouteOutput& route = *m_route;
    if (status == Request::kAbortedWaiting || status == Request::kArrivedWaiting) {
        // With no origin unit there is no place to read a threat from, so the loss is set to 1 and
        // Process ends the run.
        if (!origin) {
            blocked = true;
            loss = CPodFloat(1);
            useFormula = false;
        } else {
            threat = ThreatAt(origin->GetLocation());
        }
    } else if (route.HasPoints() && route.GetPoints().front() == route.GetPoints().back()) {
        // A route that ends where it starts covers no ground, so the threat at the origin stands
        // for the whole leg.
        threat = origin ? ThreatAt(origin->GetLocation()) : 0;
    } else {
        // The route as it looks on the current intelligence.
        if (route.HasPoints() && owner) {
            RouteCalculation calculation;
            const Point from = route.GetPoints().front();
            const Point to = route.GetPoints().back();
            PrepareSideRouteCalculation(calculation, *owner, from, to, CPodFloat(3), route.GetMainMovementClass(),
                                        route.GetEndMovementClass(), nullptr);
            // Evaluate updates the run's own route in place, and the mean cover read below depends
            // on it. That is why HasPoints is asked again afterwards.
            route.Evaluate(calculation);
        }
        if (route.HasPoints()) {
            threat = route.GetMeanOpposingCover();
        } else {
            blocked = true;
            // The loss is drawn at random here and vehiclesHit stays 0, so men, stocks and cargo
            // can shrink but no vehicle is struck off.
            loss = ZRRandom::DrawScaled(CPodFloat(0.5));
            useFormula = false;
        }
    }
    threat = std::clamp(threat, 0, 65535);
    int32_t vehiclesHit = 0;
    if (useFormula) {
        const Loss formula = TransitLoss(threat, m_column->GetVehicleCount(), owner);
        loss = formula.fraction;
        vehiclesHit = formula.vehiclesHit;
    }
    if (loss > CPodFloat(0)) {
        // The column must take its losses before the cargo is fitted, because the capacity is
        // worked out from the vehicles that are left.
        m_column->ApplyLosses(loss, vehiclesHit);
        if (m_column->HasVehicles()) {
            FitCargoToColumn(*m_cargo, *m_column);
        } else {
            // Without vehicles nothing can be carried on, so even a small fraction becomes a total
            // loss.
            loss = CPodFloat(1);
            m_cargo->Clear();
        }
        // A loss too small to show is still reported as 1 percent; 0.004 would otherwise come out
        // as 0.
        const int percent = std::max(1, CPodFloatToInt(loss * 100));
        ScenReport::ReportTransportLosses(origin, GetDestinationUnit(), percent);
        SetChanged();
    }
    return loss;
}

// ----------------------------------------------------------------- process

void ScenSupplyTransportEvent::Process()
{
    ScenRealForce* owner = GetOwner();
    if (!owner)
        return;
    // Settling the leg can drop other references to this event, so one is held until the call
    // returns.
    CPtr<ScenSupplyTransportEvent> keep(this);
    Request* request = GetRequest();
    // A run whose request is gone has nothing left to settle but its column.
    if (!request) {
        UnloadColumn();
        return;
    }
    // headHome may delete the request, and the status is set at several points below, so the
    // request is kept alive as well.
    CPtr<Request> holdRequest(request);
    // Read once, before anything changes it: the branches below go by the status with which the
    // leg ended.
    const int32_t status = request->GetStatus();
    ScenSupplyEntryPoint* entryPoint = EntryPointOf(request);
    ScenRealForce* destination = GetDestinationUnit();
    const bool destOnMap = SupplyTransportLegsIsOnMap(destination);
    const ZRDateTime now = SupplyTransportLegsNow();

    bool blocked = false;
    const CPodFloat loss = AssessLosses(status, blocked);
    if (loss >= CPodFloat(1)) {
        // The request is closed without UnloadColumn, so nothing of the column is credited to the
        // owner.
        request->SetStatus(Request::kReturned);
        if (destOnMap && (destination == owner || entryPoint))
            destination->SetSupplyState(2);
        return;
    }
    // Tells ReceiveSupplies whether the delivery suffered on the way: 1 after a partial loss, 0
    // after none.
    const int state = loss > CPodFloat(0) ? 1 : 0;

    // Turns for home from at, else waits an hour there, else gives up.
    const auto headHome = [&](ScenRealForce* at, int32_t returning, int32_t waiting) {
        // The status set here decides how Process reads the next event: a returning status settles
        // the leg home, a waiting one tries this again. ContinueTo also fails for an owner off the
        // map, which leads to the last branch.
        if (ContinueTo(at)) {
            request->SetStatus(returning);
        } else if (owner->IsOnMap()) {
            WaitAndRetry(at, owner);
            request->SetStatus(waiting);
        } else {
            request->Delete();
        }
    };

    // A waiting column looks for a way home from where it stands and keeps its waiting status
    // until one is found, facing the threat there afresh at each try.
    if (status == Request::kAbortedWaiting) {
        headHome(GetOriginUnit(), Request::kAbortedReturning, Request::kAbortedWaiting);
        return;
    }
    if (status == Request::kArrivedWaiting) {
        headHome(GetOriginUnit(), Request::kArrivedReturning, Request::kArrivedWaiting);
        return;
    }
    if (status == Request::kDespatched) {
        // The column turns back with its cargo still aboard; the end of the leg home takes care of
        // it.
        if (blocked || !destOnMap) {
            headHome(destination, Request::kAbortedReturning, Request::kAbortedWaiting);
            if (destOnMap) {
                ScenReport::ReportSupplyRouteBlocked(destination);
                destination->SetSupplyState(2);
            }
            return;
        }
        if (entryPoint) {
            ScenDump& held = entryPoint->GetDump();
            if (!held.IsEmpty()) {
                // Kind by kind: a plentiful kind must not stand in for a short one.
                const ScenDump& asked = request->GetDump();
                ScenDump load;
                // For example, 50 asked and 30 held gives 30 of that kind, whatever the other
                // kinds have to spare.
                load.SetAmmo(std::min(asked.GetAmmo(), held.GetAmmo()));
                load.SetBasics(std::min(asked.GetBasics(), held.GetBasics()));
                load.SetFuel(std::min(asked.GetFuel(), held.GetFuel()));
                // Cut to the column's capacity before it is subtracted from the entry point, so
                // that what cannot be carried stays in stock there.
                FitCargoToColumn(load, *m_column);
                load.CopyStocksTo(*m_cargo, false);
                held.Subtract(load);
                entryPoint->SetChanged();
                SetChanged();
            }
        } else if (!m_cargo->IsEmpty()) {
            destination->ReceiveSupplies(*m_cargo, destination->IsBase() ? 1 : 0, state);
            request->SetTimeDelivered(now);
            if (UnitActionHistory* history = destination->GetActionHistory())
                history->AddAction(now, kTransportLegsActionResupplyArrived);
            SetChanged();
        }
        ScenReport::ReportSuppliesArrived(destination);
        // Destination and owner share a location, so there is no leg home to run and the column is
        // unloaded at once.
        if (!entryPoint && destination->GetLocation() == owner->GetLocation()) {
            request->SetStatus(Request::kReturned);
            UnloadColumn();
            return;
        }
        headHome(destination, Request::kArrivedReturning, Request::kArrivedWaiting);
        return;
    }

    // The leg home has ended.
    bool rerequest = false;
    // Cargo aboard at this point was either fetched from an entry point or never delivered.
    if (!m_cargo->IsEmpty()) {
        if (entryPoint) {
            ScenDump& outstanding = request->GetDump();
            // The request shrinks to what is still owed, so a new run asks only for the rest: 100
            // asked and 60 brought leaves 40.
            outstanding.Subtract(*m_cargo);
            if (!outstanding.IsEmpty() && !entryPoint->GetDump().IsEmpty() && entryPoint->HasForce(owner)) {
                uint32_t window = kRerequestWindow;
                const ScenSide* side = owner->GetSide();
                const ScenScenario* scenario = ScenScenario::Get();
                const ScenDailySupplyPriority* priority =
                    side && scenario ? side->FindDailySupplyPriority(scenario->GetAirDay()) : nullptr;
                if (priority && priority->IsRestricted())
                    window = kRestrictedRerequestWindow;
                // Measured from the time of the request, not from this arrival, so repeated trips
                // cannot extend the window.
                rerequest = now < request->GetTimeRequested() + ZRDuration(window - kTransportLegsRetryMinutes);
            }
        }
        // ContinueTo gives the owner as the end of the leg home, so undelivered cargo goes back to
        // the unit that sent it.
        if (destOnMap)
            destination->ReceiveSupplies(*m_cargo, 1, state);
    }
    // An unprocessed request can be served again. The column is unloaded either way, since a
    // further trip needs a column of its own.
    request->SetStatus(rerequest ? Request::kUnprocessed : Request::kReturned);
    UnloadColumn();
}

// ------------------------------------------------------------------- legs

int32_t ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(int32_t cargoTotal, int32_t men)
{
    // A column without men is loaded by the entry point's own hands.
    if (men <= 0)
        return kMinimumHandlingMinutes;
    // Each man handles 20 units a minute, and the added 10 per man comes to half a minute. With 5
    // men, a cargo of 3950 gives 4000 / 100 = 40 minutes, while 950 gives 10 and is raised to 15.
    const CPodLongFloat minutes =
        (CPodLongFloat(cargoTotal) + CPodLongFloat(10) * CPodLongFloat(men)) / (CPodLongFloat(20) * CPodLongFloat(men));
    return std::max(kMinimumHandlingMinutes, minutes.ToInt());
}

// Plans the leg home and creates the event that ends it, carrying this run's column and cargo. On
// false no event has been created, and the caller must wait or give up.
bool ScenSupplyTransportEvent::ContinueTo(ScenRealForce* at)
{
    ScenRealForce* owner = GetOwner();
    if (!SupplyTransportLegsIsOnMap(owner))
        return false;
    ScenDepot* depot = owner->GetDepot();
    Request* request = GetRequest();
    ScenSupplyEntryPoint* entryPoint = EntryPointOf(request);
    const bool atOnMap = SupplyTransportLegsIsOnMap(at);
    const Point home = owner->GetLocation();
    // The start is the entry point if there is one, then the unit's location, then the stored
    // destination point when that unit is off the map.
    Point here = entryPoint ? entryPoint->GetLocation() : atOnMap ? at->GetLocation() : m_destinationPoint;

    const int32_t ownClass = owner->GetMovementClass();
    const int32_t targetClass = !entryPoint && atOnMap ? at->GetMovementClass() : ownClass;
    // A place the other unit can stand on may be closed to the owner's movement class, so a start
    // that class can use has to be found first.
    if (ownClass != targetClass &&
        !FindNearestReachableLocation(here, ownClass, home, 0, Point::Null(), 0, Point::Null(), false, nullptr, 0))
        return false;
    if (here == home || here.IsWithin(home, kNearHome)) {
        // With no reachable neighbour the column starts where it stands.
        const Point nearby = ChooseRandomReachableNeighbour(here, ownClass, home);
        if (!nearby.IsNull())
            here = nearby;
    }

    const int32_t trimStart = entryPoint || (atOnMap && at->IsBase()) ? 0 : kTrimAtStart;
    FPRouteOutput route;
    depot->PlanSupplyRoute(route, here, home, ownClass, ownClass, trimStart, 0);
    if (!route.HasPoints() || !route.GetCurrentPoint().IsNull())
        return false;

    const EstabForce* estab = owner->GetEstabForce();
    // An owner without an establishment record is timed at the faster, motorised speed.
    const CPodFloat speed = estab && !estab->UsesMotorisedMovement() ? CPodFloat(9) : CPodFloat(24);
    ZRDuration duration = route.GetTravelTime(speed);
    if (entryPoint) {
        // Loading at the entry point and unloading at home are both charged to this leg, each at
        // least 15 minutes, so the run takes at least 30 minutes more than its travel time.
        duration += ZRDuration(
            uint32_t(GetEntryPointLoadingMinutes(m_cargo->GetTotalStock(), m_column->GetPersonnel())));
        ZRDuration unloading;
        owner->GetUnloadingTime(unloading, *m_cargo, owner->GetTransportLoads());
        duration += std::max(ZRDuration(uint32_t(kMinimumHandlingMinutes)), unloading);
    }
    ScenSupplyTransportEvent* next =
        depot->CreateSupplyRun(SupplyTransportLegsNow() + duration, home, owner, at, owner, route, request);
    if (!next)
        return false;
    // The new event must be given the column and cargo as they stand after losses; the end of the
    // next leg settles what it finds there.
    next->SetColumn(*m_column);
    next->SetCargo(*m_cargo);
    return true;
}

// Creates an event an hour ahead with an empty route. The waiting status set by the caller makes
// AssessLosses look at the origin instead of that route.
void ScenSupplyTransportEvent::WaitAndRetry(ScenRealForce* at, ScenRealForce* to)
{
    ScenRealForce* owner = GetOwner();
    if (!owner)
        return;
    const Point point = SupplyTransportLegsIsOnMap(at) ? at->GetLocation() : m_destinationPoint;
    ScenSupplyTransportEvent* next = owner->GetDepot()->CreateSupplyRun(
        SupplyTransportLegsNow() + ZRDuration(kTransportLegsRetryMinutes), point, owner, at, to, FPRouteOutput(), GetRequest());
    if (!next)
        return;
    next->SetColumn(*m_column);
    next->SetCargo(*m_cargo);
}

// Gives the men, own supplies and vehicles of the column back to the owner. The cargo is not
// touched here, so it must be settled first; with the owner off the map nothing is credited.
void ScenSupplyTransportEvent::UnloadColumn()
{
    ScenRealForce* owner = GetOwner();
    if (!SupplyTransportLegsIsOnMap(owner))
        return;
    ScenTransportColumn& column = *m_column;
    // Added in 64 bits and capped, so a very large strength stays at the maximum instead of
    // wrapping to a negative number.
    owner->SetPersonnel(int32_t(std::min<int64_t>(INT32_MAX, int64_t(owner->GetPersonnel()) + column.GetPersonnel())));
    ScenDump own;
    own.SetBasics(column.GetBasics());
    own.SetFuel(column.GetFuel());
    owner->GetDepot()->GetDump().Add(own);
    for (const ScenUnitEquipment& entry : column.GetVehicles()) {
        // Entries emptied by losses stay in the column's list; skipping them avoids adding empty
        // holdings to the owner.
        if (entry.GetQuantity() == 0)
            continue;
        EstabEquipment* equipment = entry.GetEquipment();
        if (owner->HasEquipment(equipment, true))
            owner->SetEquipmentQuantity(
                equipment, int32_t(std::min<int64_t>(INT32_MAX, int64_t(owner->GetEquipmentQuantity(equipment)) +
                                                                   entry.GetQuantity())));
        else
            owner->AddEquipmentHolding(entry);
    }
    owner->SetChanged();
}
