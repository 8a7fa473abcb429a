// A side's twice-daily supply run: the day's pool shared among its entry points
// by their priorities and handed to the bases they serve.
#include <vector>

#include "ai/intel/ScenBasesToSEPsAllocation.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"

namespace {

// On a restricted day the supply run takes place only in this hour, and it then carries the whole
// day's amount.
constexpr int kEveningHour = 18;

int CurrentHour(const ScenScenario& scenario)
{
    ZRCalendar calendar;
    scenario.GetCurrentTime().GetCalendar(calendar);
    return calendar.hour;
}

// The whole part of a stock times 64-bit factors, in order; the dump's
// setters keep it from going below 0.
int32_t Scaled(int32_t stock, CPodLongFloat factor) { return (CPodLongFloat(stock) * factor).ToInt(); }
int32_t Scaled(int32_t stock, CPodLongFloat f, CPodLongFloat k) { return (CPodLongFloat(stock) * f * k).ToInt(); }

} // namespace

// The part of the day's pool that one run carries: all of it on a restricted day, when only the
// evening run counts, and half otherwise, so that two runs make up the day. Without a scenario or
// a record for the day the result is also 0.5.
CPodFloat ScenSide::GetSupplyRunFactor() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenDailySupplyPriority* priority = scenario ? FindDailySupplyPriority(scenario->GetAirDay()) : nullptr;
    return priority && priority->IsRestricted() ? CPodFloat(1) : CPodFloat(0.5);
}

// Takes the first entry point in list order that is active now and has the unit among its forces,
// so list order decides when several would match. Null when none does or no scenario is loaded.
ScenSupplyEntryPoint* ScenSide::FindEntryPointServing(const ScenRealForce* unit) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return nullptr;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& reference : GetEntryPointList())
        if (ScenSupplyEntryPoint* entryPoint = reference.Get())
            if (entryPoint->IsActiveOn(scenario->GetCurrentTime()) && entryPoint->HasForce(unit))
                return entryPoint;
    return nullptr;
}

// One supply run from start to end. The order matters: units are assigned to bases first, then
// arrivals are shared out, and only then does each depot work out its requests and despatch, so
// that it acts on this run's assignments and deliveries.
void ScenSide::DetermineDailyResupply()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // A day without its record runs no supply.
    const ScenDailySupplyPriority* priority = FindDailySupplyPriority(scenario->GetAirDay());
    if (!priority || (priority->IsRestricted() && CurrentHour(*scenario) != kEveningHour))
        return;
    std::vector<CPodPtr<ScenRealForce>> bases;
    GetOnMapBases(bases);
    if (bases.empty())
        return;
    // The depots are all cleared before the bases are worked out anew; clearing them in the later
    // loop would come after that step.
    for (const CPodPtr<ScenRealForce>& base : bases)
        if (ScenDepot* depot = base->GetDepot())
            depot->ClearDrawingUnits();
    DetermineBasesForOnMapUnits();
    DistributeSupplyArrivals(bases);
    for (const CPodPtr<ScenRealForce>& base : bases)
        if (ScenDepot* depot = base->GetDepot()) {
            depot->ReassessRequests();
            depot->DetermineRequests();
            depot->DespatchSupplies(true);
            // The required stock is rebuilt from nothing after despatch, with the same standard
            // level passed for all three kinds, so figures from the last run don't carry over.
            const CPodFloat days = depot->GetStandardStockLevel();
            depot->GetRequiredStock().Clear();
            depot->AddGroupRequirement(depot->GetRequiredStock(), days, days, days);
        }
}

// Scales the day's pool down to this run, splits it over the open entry points and lets them
// deliver by the allocation's ratios. On an ordinary day with 1600 ammo and a priority of 0.75,
// the run holds 1600 x 0.75 x 0.5 = 600; two open points with daily priorities 3 and 1 then
// receive 450 and 150.
void ScenSide::DistributeSupplyArrivals(const std::vector<CPodPtr<ScenRealForce>>& bases)
{
    ScenScenario* scenario = ScenScenario::Get();
    const EntryPointList& entryPoints = GetEntryPointList();
    if (!scenario || entryPoints.empty())
        return;
    // Emptied before the checks below, so a run stopped by a zero priority or by the hour doesn't
    // show the last run's amounts.
    m_supplyRunDump->Clear();
    const int day = scenario->GetAirDay();
    const ScenDailySupplyPriority* priority = FindDailySupplyPriority(day);
    if (!priority)
        return;
    const CPodLongFloat f(priority->GetPriority());
    if (f == CPodLongFloat(0))
        return;
    // Repeats the caller's hour test, so the rule also holds for a call that comes from elsewhere.
    if (priority->IsRestricted() && CurrentHour(*scenario) != kEveningHour)
        return;
    // The same rule as in GetSupplyRunFactor; a change to one must be made in the other. It scales
    // both the pool here and the delivery ratios further down.
    const CPodLongFloat k(priority->IsRestricted() ? CPodFloat(1) : CPodFloat(0.5));
    m_supplyRunDump->SetAmmo(Scaled(m_dailySupplyDump->GetAmmo(), f, k));
    m_supplyRunDump->SetBasics(Scaled(m_dailySupplyDump->GetBasics(), f, k));
    m_supplyRunDump->SetFuel(Scaled(m_dailySupplyDump->GetFuel(), f, k));

    // The two lists run in step by index. Blocked points stay in them because their dumps still
    // have to be emptied.
    std::vector<ScenSupplyEntryPoint*> points;
    std::vector<bool> blocked;
    int64_t sum = 0;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& reference : entryPoints) {
        ScenSupplyEntryPoint* entryPoint = reference.Get();
        if (!entryPoint)
            continue;
        points.push_back(entryPoint);
        // A blocked point adds nothing to the sum, so the open ones take over its part: with
        // priorities 3 and 1 and the second blocked, the first gets 3/3, the whole run.
        blocked.push_back(GetCellControl(entryPoint->GetLocation()) == kKnownEnemyPresent);
        if (!blocked.back())
            sum += entryPoint->GetDailyPriority(day);
    }
    // Also reached when the open points all have priority 0. Leaving here keeps the division by
    // the sum below from dividing by zero.
    if (sum == 0) {
        ReportBlockedSupplyRoutes(bases);
        return;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (!blocked[i])
            points[i]->SetSupplyShare(
                (CPodLongFloat(points[i]->GetDailyPriority(day)) / CPodLongFloat(int(sum))).ToPodFloat());
    for (size_t i = 0; i < points.size(); ++i) {
        ScenDump& dump = points[i]->GetDump();
        if (blocked[i]) {
            dump.Clear();
        } else if (points[i]->GetSupplyShare() > CPodFloat()) {
            // Each amount is cut to a whole number, so a small rest may go to nobody: 100 split
            // three ways gives 33 each.
            const CPodLongFloat share(points[i]->GetSupplyShare());
            dump.SetAmmo(Scaled(m_supplyRunDump->GetAmmo(), share));
            dump.SetBasics(Scaled(m_supplyRunDump->GetBasics(), share));
            dump.SetFuel(Scaled(m_supplyRunDump->GetFuel(), share));
        }
        points[i]->SetChanged();
    }

    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    auto* allocation =
        static_cast<ScenBasesToSEPsAllocation*>(ScenBasesToSEPsAllocation::StaticClass().Create());
    database->Add(allocation);
    CPtr<ScenBasesToSEPsAllocation> keep(allocation);
    ScenAllocation::ForceList forces;
    for (const CPodPtr<ScenRealForce>& base : bases)
        forces.push_back(base.Get());
    // Forces, side and day must be set before Setup and Run, which work from them.
    allocation->AddForces(forces);
    allocation->SetSide(this);
    allocation->SetDay(day);
    allocation->Setup(nullptr);
    allocation->Run(true);
    // The ratios are scaled by the run factor as the pool was: on an ordinary day a ratio of 0.8
    // is delivered as 0.4.
    const CPodFloat kk(k.ToPodFloat());
    const CPodFloat ammo = allocation->GetAmmoRatio() * kk;
    const CPodFloat basics = allocation->GetBasicsRatio() * kk;
    const CPodFloat fuel = allocation->GetFuelRatio() * kk;
    for (size_t i = 0; i < points.size(); ++i)
        if (!blocked[i])
            points[i]->DeliverDailySupplies(ammo, basics, fuel);
    allocation->Delete();
}

// Called when no open entry point can take supply. A base without an entry point of its own but
// with a supply base is passed over; one with an entry point, or with neither, is marked and
// reported.
void ScenSide::ReportBlockedSupplyRoutes(const std::vector<CPodPtr<ScenRealForce>>& bases)
{
    for (const CPodPtr<ScenRealForce>& reference : bases) {
        ScenRealForce* base = reference.Get();
        if (!base || (!base->GetSupplyEntryPoint() && base->GetSupplyBase()))
            continue;
        base->SetSupplyState(2);
        ScenReport::ReportSupplyRouteBlocked(base);
    }
}
