/*
 * Settles the arrival of a consignment at its base. Process first makes sure there is a route
 * where one is needed, then ArrivalLosses reads that route or the opposing side's intelligence and
 * takes the losses out of the cargo. If the way is open, the base receives what is left; if it is
 * blocked, RetryArrival schedules a new event with the reduced cargo. The rerouted flag links the
 * two attempts: it forces a new route and decides how the threat is measured.
 */
#include "simulation/ScenSupplyArrivalEvent.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/plans/RouteSetup.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenSupplyArrivalEvent, ScenEvent)

ScenSupplyArrivalEvent::ScenSupplyArrivalEvent()
    : cargo(std::make_unique<ScenDump>()), route(std::make_unique<FPRouteOutput>())
{
}

ScenSupplyArrivalEvent::~ScenSupplyArrivalEvent() = default;

void ScenSupplyArrivalEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(side);
    archive.TransferObject(entryPoint);
    archive.TransferObject(*cargo);
    // The two gates are independent: data of version 90 carries the base and the flag but no
    // route, and version 106 is the first to carry all three. The order of the transfers is the
    // stored format, so it must not change.
    const int32_t version = archive.GetVersion();
    if (version >= kRouteVersion)
        archive.TransferObject(*route);
    if (version >= kBaseVersion) {
        archive.TransferObject(base);
        archive.Transfer(rerouted);
    }
}

namespace {

using Point = ZRPoint<int32_t>;

constexpr int32_t kActionResupplyArrived = 23;
constexpr int32_t kNearBase = 100;
constexpr uint32_t kRetryMinutes = 60;

ZRDateTime SupplyArrivalEventNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime();
}

bool IsAir(int32_t moveType)
{
    return moveType == 6 || moveType == 7 || moveType == 8;
}

} // namespace

void ScenSupplyArrivalEvent::Process()
{
    ScenRealForce* receiver = base.Get();
    if (!receiver)
        return;
    // Keeps the event alive to the end of the method, whatever the calls below do to other
    // references to it.
    CPtr<ScenSupplyArrivalEvent> keep(this);
    ScenSupplyEntryPoint* point = entryPoint.Get();
    const Point sepPoint = point ? point->GetLocation() : Point::Null();
    Point basePoint = receiver->GetLocation();
    const int32_t type = point ? point->GetArrivalType() : ScenSupplyEntryPoint::kGround;
    // A retried consignment is planned afresh even if it already has a route. On a first attempt
    // only a ground arrival without a route is planned; air arrivals go on without one.
    if (rerouted || (!route->HasPoints() && type == ScenSupplyEntryPoint::kGround)) {
        route->Reset();
        int32_t movementClass = point ? point->GetMoveType() : ScenSupplyEntryPoint::kFoot;
        // The route is planned over ground, so an air movement class falls back to foot, whatever
        // the arrival type. Otherwise a consignment that does not arrive by ground takes the class
        // of the receiving base.
        if (IsAir(movementClass))
            movementClass = ScenSupplyEntryPoint::kFoot;
        else if (type != ScenSupplyEntryPoint::kGround)
            movementClass = receiver->GetMovementClass();
        // With the entry point at or near the base, the route ends at a neighbouring point
        // instead. Only the local copy moves; the base itself stays where it is.
        if (basePoint == sepPoint || basePoint.IsWithin(sepPoint, kNearBase)) {
            // With no reachable neighbour the route ends at the base itself.
            const Point nearby = ChooseRandomReachableNeighbour(basePoint, movementClass, sepPoint);
            if (!nearby.IsNull())
                basePoint = nearby;
        }
        FPRouteOutput planned;
        receiver->GetDepot()->PlanSupplyRoute(planned, sepPoint, basePoint, movementClass,
                                              receiver->GetMovementClass(), 0, 0);
        // If planning finds nothing, the route stays empty, and for a ground or rerouted
        // consignment ArrivalLosses then reports the way as blocked.
        if (planned.HasPoints())
            SetRoute(planned);
        SetChanged();
    }
    CPodFloat loss;
    // The losses are already out of the cargo when this returns, so both the retry and the
    // delivery below work with the reduced amounts.
    if (ArrivalLosses(&loss)) {
        RetryArrival();
        return;
    }
    // Cleared only now because ArrivalLosses reads the flag to choose how it measures the threat.
    if (rerouted)
        SetRerouted(false);
    receiver->ReceiveSupplies(*cargo, 1, loss > CPodFloat(0) ? 1 : 0);
    receiver->CancelResupplyRequestEvents();
    const ZRDateTime now = SupplyArrivalEventNow();
    if (UnitActionHistory* history = receiver->GetActionHistory())
        history->AddAction(now, kActionResupplyArrived);
    ScenReport::ReportSuppliesArrived(receiver);
    SetChanged();
}

// The loss is a fraction from 0 to 1 that grows with the threat and shrinks with the stock. Threat
// 60 against a stock of 300 gives 10 / 100 = 0.1; without a receiver both factors are 0.5, which
// leaves 0.025.
CPodFloat ScenSupplyArrivalEvent::ArrivalLoss(int32_t threat, int32_t totalStock, const ScenRealForce* receiver)
{
    if (threat <= 0)
        return CPodFloat();
    // Whole-number division: a threat of 1 to 5 gives zero and costs nothing.
    const int32_t t = threat / 6;
    if (t == 0)
        return CPodFloat();
    // At least 1, so an empty or tiny stock cannot cause a division by zero.
    const int32_t m = std::max(1, totalStock / 3);
    CPodFloat loss = (CPodLongFloat(t) / CPodLongFloat(m)).ToPodFloat();
    const CPodFloat fT = receiver ? CPodFloat::Interpolate(receiver->GetTraining(), CPodFloat(0.8), CPodFloat(1.2), 1)
                                  : CPodFloat(0.5);
    const CPodFloat fE = receiver
                             ? CPodFloat::Interpolate(receiver->GetExperience(), CPodFloat(0.75), CPodFloat(1.25), 1)
                             : CPodFloat(0.5);
    loss = loss * fT * fE;
    return std::clamp(loss, CPodFloat(0), CPodFloat(1));
}

bool ScenSupplyArrivalEvent::ArrivalLosses(CPodFloat* appliedLoss)
{
    ScenRealForce* receiver = base.Get();
    const ScenSupplyEntryPoint* point = entryPoint.Get();
    const int32_t type = point ? point->GetArrivalType() : ScenSupplyEntryPoint::kGround;
    bool blocked = false;
    bool useFormula = true;
    CPodFloat loss;
    int32_t threat = 0;
    // Tested before the arrival type, so a retried air delivery is judged by its route like a
    // ground one. The cover is read without a new evaluation because Process has just planned the
    // route.
    if (rerouted) {
        if (route->HasPoints()) {
            threat = route->GetMeanOpposingCover();
        } else {
            // A blocked way has no threat to measure, so the loss is drawn at random and the
            // formula is skipped.
            blocked = true;
            useFormula = false;
            loss = ZRRandom::DrawScaled(CPodFloat(0.25));
        }
    } else if (type == ScenSupplyEntryPoint::kAirDrop || type == ScenSupplyEntryPoint::kAirLanding) {
        const ScenSide* own = receiver ? receiver->GetSide() : nullptr;
        const ScenSide* opposing = own ? own->GetOpposingSide() : nullptr;
        const ScenSideIntel* intel = opposing ? opposing->GetIntel() : nullptr;
        // The intelligence belongs to the opposing side, so "friendly" means that side's own
        // units. A non-null intel implies a receiver, and a receiver without a location leaves the
        // threat at 0.
        if (intel && !receiver->GetLocation().IsNull())
            threat = intel->GetFriendlyAPerAt(GridLoc(receiver->GetLocation()));
    } else {
        // The held route as it looks on the current intelligence.
        if (route->HasPoints() && receiver) {
            // Re-evaluates between the route's own end points, since the opposing cover may have
            // changed since it was planned.
            RouteCalculation calculation;
            PrepareSideRouteCalculation(calculation, *receiver, route->GetPoints().front(), route->GetPoints().back(),
                                        CPodFloat(3), route->GetMainMovementClass(), route->GetEndMovementClass(),
                                        nullptr);
            route->Evaluate(calculation);
        }
        // Asked again after the evaluation: a route with no points at this stage counts as
        // blocked.
        if (route->HasPoints()) {
            threat = route->GetMeanOpposingCover();
        } else {
            blocked = true;
            useFormula = false;
            loss = ZRRandom::DrawScaled(CPodFloat(0.25));
        }
    }
    if (useFormula)
        loss = ArrivalLoss(std::clamp(threat, 0, 65535), cargo->GetTotalStock(), receiver);
    // Runs for a blocked way too, so a consignment can shrink with each failed attempt.
    if (loss > CPodFloat(0)) {
        cargo->SetAmmo(cargo->GetAmmo() - ScenDump::ScaleAmount(cargo->GetAmmo(), loss));
        cargo->SetBasics(cargo->GetBasics() - ScenDump::ScaleAmount(cargo->GetBasics(), loss));
        cargo->SetFuel(cargo->GetFuel() - ScenDump::ScaleAmount(cargo->GetFuel(), loss));
        SetChanged();
    }
    if (appliedLoss)
        *appliedLoss = loss;
    return blocked;
}

void ScenSupplyArrivalEvent::RetryArrival()
{
    ScenRealForce* receiver = base.Get();
    const ZRDateTime next = SupplyArrivalEventNow() + ZRDuration(kRetryMinutes);
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = GetDatabase();
    // A retry due exactly at the end still counts: at 10:00 with the end at 11:00 it is scheduled,
    // with the end at 10:59 it is not.
    if (scenario && database && !(scenario->GetEndTime() < next)) {
        CPtr<ScenSupplyArrivalEvent> retry(new ScenSupplyArrivalEvent());
        database->Add(retry);
        retry->SetEntryPoint(entryPoint.Get());
        retry->SetSide(side.Get());
        retry->SetBase(receiver);
        retry->SetTime(next);
        *retry->cargo = *cargo;
        // The route is deliberately not copied, because this flag makes Process plan a new one
        // when the retry falls due.
        retry->SetRerouted(true);
        scenario->ScheduleEvent(retry);
    }
    // Set whether or not a retry could be scheduled.
    if (receiver)
        receiver->SetSupplyState(2);
}

ScenSide* ScenSupplyArrivalEvent::GetSide() const { return side.Get(); }
ScenSupplyEntryPoint* ScenSupplyArrivalEvent::GetEntryPoint() const { return entryPoint.Get(); }
ScenRealForce* ScenSupplyArrivalEvent::GetBase() const { return base.Get(); }

void ScenSupplyArrivalEvent::SetSide(ScenSide* newSide)
{
    side = newSide;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetEntryPoint(ScenSupplyEntryPoint* point)
{
    entryPoint = point;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetBase(ScenRealForce* newBase)
{
    base = newBase;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetRoute(const FPRouteOutput& newRoute)
{
    // The given route must not be the event's own, which would be emptied before the copy.
    route->Reset();
    *route = newRoute;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetRerouted(bool flag)
{
    rerouted = flag;
    SetChanged();
}
