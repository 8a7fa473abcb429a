/*
 * Keeps the state of one river crossing: its kind, the work done on it, its map line and the
 * mission plans that want to deny, secure or bridge it. RegisterPlan sorts a plan into a list by
 * its objective task, and the first plan to arrive while all three lists are empty schedules the
 * crossing event for the next minute. Upgrade costs come from the kind table scaled by the length
 * of the map line. AdvanceKind moves the crossing to its next kind, clears the work counters and
 * has the scenario rewrite its terrain. Setters mark the object as changed.
 */
#include "scenario/model/ScenCrossingPoint.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "simulation/ScenCrossingEvent.h"

POD_IMPLEMENT_CLASS(ScenCrossingPoint, CPodPersistent)

namespace {

// Map lines resolve in the map database of the current scenario.
CPodDatabase* CurrentMapDatabase()
{
    ScenScenario* scenario = ScenScenario::Get();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    return map ? map->GetDatabase() : nullptr;
}

struct KindValues {
    const char* name;
    int capacity;
    int terrainCode;
    int upgradeEffort;
    int upgradeRate;
    int demolitionRate;
};

// Indexed by the Kind value, so the rows must stay in enum order and the bound in ValuesOf must
// match their number. The terrain codes of the ferry and the bridges are the same ones that
// GetMapLineKind reads back.
constexpr KindValues kKinds[] = {
    {"Crossing Point", 0, 50, 10000, 50, 0},       {"Ferry", 1200, 49, 10000, 50, 10},
    {"Light Road Bridge", 2400, 48, 20000, 75, 10}, {"Medium Road Bridge", 4800, 47, 40000, 100, 10},
    {"Heavy Road Bridge", 9600, 46, 0, 0, 10},      {"Rail Bridge", 9600, 53, 0, 0, 10},
};
constexpr KindValues kOtherKind = {"", 0, 48, 0, 0, 0};

const KindValues& ValuesOf(int kind) { return kind >= 0 && kind < 6 ? kKinds[kind] : kOtherKind; }

bool CrossingPointLists(const ScenCrossingPoint::PlanList& list, const ScenMissionPlan* plan)
{
    for (const CPodIDPtr<ScenMissionPlan>& entry : list)
        if (entry.Get() == plan)
            return true;
    return false;
}

// Removes the first match only and returns at once, because erasing invalidates the iterator.
bool Erase(ScenCrossingPoint::PlanList& list, const ScenMissionPlan* plan)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == plan) {
            list.erase(it);
            return true;
        }
    return false;
}

// Durations count in minutes here. Without a scenario the time counts from 0.
ZRDateTime NextMinute()
{
    ScenScenario* scenario = ScenScenario::Get();
    return (scenario ? scenario->GetCurrentTime() : ZRDateTime(0)) + ZRDuration(1);
}

// The whole part of (half the line's length) / 50 as a scale of the base
// effort. The product is taken in 64 bits: a long line's scale times the
// larger efforts passes 32 bits.
int ScaleEffort(int base, int lineLength)
{
    const int half = lineLength / 2;
    const CPodFloat scale = CPodFloat(half) / CPodFloat(50);
    // The shift drops the 12 fraction bits of the raw scale. A length of 150 gives half 75, scale
    // 1.5 and raw 6144, so a base of 10000 becomes 15000.
    const int64_t effort = (int64_t(scale.GetRaw()) * base) >> 12;
    // An effort too large for an int stops at the limit instead of wrapping.
    return int(std::clamp<int64_t>(effort, INT32_MIN, INT32_MAX));
}

} // namespace

// The reference takes the function, not a database, because the scenario or its map may not exist
// yet when a crossing is constructed.
ScenCrossingPoint::ScenCrossingPoint() : mapLine(&CurrentMapDatabase) {}

ScenCrossingPoint::~ScenCrossingPoint() = default;

// The order of the transfers is the stored layout, for loading and saving alike, so fields cannot
// be moved without breaking existing data.
void ScenCrossingPoint::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferAsByte(kind);
    // Data older than this version has no previous kind. Loading then copies the current kind,
    // which must already have been read, so both terrain codes agree.
    if (archive.GetVersion() >= kPreviousKindVersion)
        archive.TransferAsByte(previousKind);
    else if (archive.IsLoading())
        previousKind = kind;
    archive.Transfer(demolitionPreparation);
    archive.Transfer(upgradeWork);
    archive.TransferObject(mapLine);
    archive.TransferObject(denyingPlans);
    archive.TransferObject(securingPlans);
    archive.TransferObject(bridgingPlans);
    archive.TransferObject(crossingEvent);
    // A stored null line leaves an empty reference that resolves in the map
    // bound later.
    if (archive.IsLoading() && mapLine.IsNull()) {
        mapLine.SetNull();
        mapLine.SetFunction(&CurrentMapDatabase);
    }
}

void ScenCrossingPoint::Delete()
{
    // Keeps the crossing alive until the function ends, while the database lets go of it.
    CPtr<ScenCrossingPoint> self(this);
    for (const PlanList* list : {&denyingPlans, &securingPlans, &bridgingPlans})
        for (const CPodIDPtr<ScenMissionPlan>& entry : *list)
            if (ScenMissionPlan* plan = entry.Get())
                plan->SetCrossingPoint(nullptr);
    if (ScenCrossingEvent* event = crossingEvent.Get())
        if (!event->IsBeingProcessed())
            event->Cancel();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

MapLine* ScenCrossingPoint::GetMapLine() const { return mapLine.Get(); }

ScenCrossingEvent* ScenCrossingPoint::GetCrossingEvent() const { return crossingEvent.Get(); }

// Changes the kind alone. The previous kind, the work counters and the terrain table stay as they
// were, unlike in AdvanceKind.
void ScenCrossingPoint::SetKind(int newKind)
{
    kind = newKind;
    SetChanged();
}

void ScenCrossingPoint::SetDemolitionPreparation(int32_t value)
{
    demolitionPreparation = value;
    SetChanged();
}

void ScenCrossingPoint::SetUpgradeWork(int32_t value)
{
    upgradeWork = value;
    SetChanged();
}

void ScenCrossingPoint::SetMapLine(MapLine* line)
{
    mapLine = line;
    // An emptied reference gets the lookup function again, as in the constructor, so that it still
    // resolves in the current map.
    if (!line)
        mapLine.SetFunction(&CurrentMapDatabase);
    SetChanged();
}

void ScenCrossingPoint::SetCrossingEvent(ScenCrossingEvent* event)
{
    crossingEvent = event;
    SetChanged();
}

const char* ScenCrossingPoint::GetKindName(int kind) { return ValuesOf(kind).name; }
int ScenCrossingPoint::GetKindCapacity(int kind) { return ValuesOf(kind).capacity; }
int ScenCrossingPoint::GetKindTerrainCode(int kind) { return ValuesOf(kind).terrainCode; }
int ScenCrossingPoint::GetKindRank(int kind) { return kind == kRailBridge ? 4 : kind; }
int ScenCrossingPoint::GetUpgradeRate() const { return ValuesOf(kind).upgradeRate; }
int ScenCrossingPoint::GetDemolitionRate() const { return ValuesOf(kind).demolitionRate; }

bool ScenCrossingPoint::IsValid() const
{
    const MapLine* line = mapLine.Get();
    return line && line->GetPointCount() > 0 && mapLine.GetKind() != CPodDatabaseSource::kUnset;
}

ZRPoint<int32_t> ScenCrossingPoint::GetLocation() const
{
    const MapLine* line = mapLine.Get();
    if (!line || line->GetPointCount() == 0)
        return ZRPoint<int32_t>::Null();
    // Only the two ends count, so on a bent line the result can lie off the line. Ends at x 100
    // and 300 give 100 + 200 / 2 = 200, whichever comes first.
    const ZRPoint<int32_t> p = line->GetPoint(0);
    const ZRPoint<int32_t> q = line->GetPoint(line->GetPointCount() - 1);
    return ZRPoint<int32_t>(std::min(p.GetX(), q.GetX()) + std::abs((p.GetX() - q.GetX()) / 2),
                            std::min(p.GetY(), q.GetY()) + std::abs((p.GetY() - q.GetY()) / 2));
}

int ScenCrossingPoint::GetLineLength() const
{
    int length = 0;
    if (const MapLine* line = mapLine.Get()) {
        ZRPoint<int32_t> previous = ZRPoint<int32_t>::Null();
        for (int i = 0; i < line->GetPointCount(); ++i) {
            const ZRPoint<int32_t> point = line->GetPoint(i);
            // The first vertex has no predecessor; the null point marks that.
            if (!previous.IsNull())
                length += previous.DistanceTo(point);
            previous = point;
        }
    }
    // The floor of 100 makes the scale in ScaleEffort at least 1, so a short line never costs less
    // than the base effort.
    return std::max(length, 100);
}

int ScenCrossingPoint::GetMapLineKind() const
{
    const MapLine* line = mapLine.Get();
    const MapObj* layer = line ? line->GetParent() : nullptr;
    // A missing line or layer counts as code 0 and so as a plain crossing point.
    switch (layer ? layer->GetCode() : 0) {
    case 46:
        return kHeavyRoadBridge;
    case 47:
        return kMediumRoadBridge;
    case 48:
        return kLightRoadBridge;
    case 49:
        return kFerry;
    case 53:
        return kRailBridge;
    default:
        return kCrossingPoint;
    }
}

// Negative when the crossing is weaker than the map shows: a light road bridge on a rail bridge
// line gives 2 - 4 = -2. A heavy road bridge there gives 0, since the two share a rank.
int ScenCrossingPoint::GetRankBelowMap() const { return GetKindRank(kind) - GetKindRank(GetMapLineKind()); }

int ScenCrossingPoint::GetUpgradeEffort() const { return ScaleEffort(ValuesOf(kind).upgradeEffort, GetLineLength()); }

// Adds up the base cost of the steps and scales the sum once. A plain crossing point goes straight
// to a light road bridge, so from 0 to 4 the sum is 10000 + 20000 + 40000 = 70000. The costs
// repeat the upgrade efforts in kKinds and must change with them.
int ScenCrossingPoint::GetUpgradeEffortBetween(int fromKind, int toKind) const
{
    int sum = 0;
    for (int k = fromKind; k < toKind;) {
        if (k == kCrossingPoint || k == kFerry) {
            sum += 10000;
            k = kLightRoadBridge;
        } else if (k == kLightRoadBridge) {
            sum += 20000;
            k = kMediumRoadBridge;
        } else if (k == kMediumRoadBridge) {
            sum += 40000;
            k = kHeavyRoadBridge;
        } else {
            // No step leads on from a heavy road bridge, so a rail bridge target costs no more
            // than a heavy one.
            break;
        }
    }
    return ScaleEffort(sum, GetLineLength());
}

// Measures only the step out of the present kind, even when the target lies several kinds higher.
ZRDuration ScenCrossingPoint::GetUpgradeTimeRemaining(int targetKind) const
{
    if (kind >= targetKind)
        return ZRDuration(0);
    const int effort = GetUpgradeEffort();
    // No effort leaves no work to wait for.
    if (effort == 0)
        return ZRDuration(0);
    // With an effort of 10000 and 2500 done, 0.75 is left, which gives 1080 minutes. Work beyond
    // the effort would turn negative and is held at 0, as the duration is unsigned.
    const CPodFloat left = CPodFloat(effort - upgradeWork) / CPodFloat(effort);
    return ZRDuration(uint32_t(std::max(0, CPodFloatToInt(left * 1440))));
}

// Without cycle the kind climbs 0, 2, 3, 4 and stays at the top. With cycle it also visits the
// ferry, ends on a rail bridge where the map draws one, and then returns to 0.
void ScenCrossingPoint::AdvanceKind(bool cycle)
{
    // Must be taken before the switch overwrites the kind.
    previousKind = kind;
    switch (kind) {
    case kCrossingPoint:
        kind = cycle ? kFerry : kLightRoadBridge;
        break;
    case kFerry:
        kind = kLightRoadBridge;
        break;
    case kLightRoadBridge:
        kind = kMediumRoadBridge;
        break;
    case kMediumRoadBridge:
        kind = cycle && GetMapLineKind() == kRailBridge ? kRailBridge : kHeavyRoadBridge;
        break;
    case kHeavyRoadBridge:
    case kRailBridge:
        if (cycle)
            kind = kCrossingPoint;
        break;
    default:
        break;
    }
    // Both counters belong to the kind just left, so work on the new one starts from zero.
    demolitionPreparation = 0;
    upgradeWork = 0;
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ApplyCrossingsToTerrainTable();
    SetChanged();
}

bool ScenCrossingPoint::HasDenyingPlan(const ScenMissionPlan* plan) const { return CrossingPointLists(denyingPlans, plan); }
bool ScenCrossingPoint::HasSecuringPlan(const ScenMissionPlan* plan) const { return CrossingPointLists(securingPlans, plan); }
bool ScenCrossingPoint::HasBridgingPlan(const ScenMissionPlan* plan) const { return CrossingPointLists(bridgingPlans, plan); }

void ScenCrossingPoint::AddDenyingPlan(ScenMissionPlan* plan)
{
    if (kind == kCrossingPoint || !plan)
        return;
    // Tested before the plan is added, since afterwards the lists are never all empty. Later plans
    // rely on the event already booked.
    if (denyingPlans.empty() && securingPlans.empty() && bridgingPlans.empty())
        ScheduleCrossingEvent(NextMinute());
    // Duplicates are not filtered here or in AddSecuringPlan; RegisterPlan checks before it calls
    // them.
    denyingPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    plan->SetCrossingPoint(this);
    SetChanged();
}

void ScenCrossingPoint::AddSecuringPlan(ScenMissionPlan* plan)
{
    if (kind == kCrossingPoint || !plan)
        return;
    if (denyingPlans.empty() && securingPlans.empty() && bridgingPlans.empty())
        ScheduleCrossingEvent(NextMinute());
    securingPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    plan->SetCrossingPoint(this);
    SetChanged();
}

// Unlike the other two lists, this one accepts plans on a plain crossing point, where a bridge can
// be built, and ignores a plan already listed.
void ScenCrossingPoint::AddBridgingPlan(ScenMissionPlan* plan, bool fromPlan)
{
    if (!plan || HasBridgingPlan(plan))
        return;
    if (denyingPlans.empty() && securingPlans.empty() && bridgingPlans.empty())
        ScheduleCrossingEvent(NextMinute());
    bridgingPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    if (fromPlan)
        plan->AddLinkedCrossing(this);
    else
        plan->SetCrossingPoint(this);
    SetChanged();
}

// Leaves the plan's own reference to the crossing and the scheduled event alone, as do the other
// two removals.
void ScenCrossingPoint::RemoveDenyingPlan(const ScenMissionPlan* plan)
{
    Erase(denyingPlans, plan);
    SetChanged();
}

void ScenCrossingPoint::RemoveSecuringPlan(const ScenMissionPlan* plan)
{
    Erase(securingPlans, plan);
    SetChanged();
}

void ScenCrossingPoint::RemoveBridgingPlan(const ScenMissionPlan* plan)
{
    Erase(bridgingPlans, plan);
    SetChanged();
}

void ScenCrossingPoint::ShuffleDenyingPlans()
{
    const int n = int(denyingPlans.size());
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        // The result is an offset from position i, so it must lie between 0 and the argument to
        // stay inside the list. Three plans draw with 2, 1 and 0.
        const int k = ZRRandom::DrawInt(n - i - 1);
        if (k != 0)
            std::swap(denyingPlans[size_t(i)], denyingPlans[size_t(i + k)]);
    }
    SetChanged();
}

void ScenCrossingPoint::ScheduleCrossingEvent(const ZRDateTime& time)
{
    ScenCrossingEvent* pending = crossingEvent.Get();
    // An event being processed does not count as pending, so its handler can book a successor. A
    // pending event keeps its own time, even if the requested one is earlier.
    if (pending && !pending->IsBeingProcessed())
        return;
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    auto* event = static_cast<ScenCrossingEvent*>(ScenCrossingEvent::StaticClass().Create());
    database->Add(event);
    CPtr<ScenCrossingEvent> keep(event);
    // The crossing and the time are set before the scenario receives the event to schedule.
    event->SetCrossingPoint(this);
    event->SetTime(time);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    SetCrossingEvent(event);
}

void ScenCrossingPoint::RegisterPlan(ScenMissionPlan* plan)
{
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return;
    const int scenarioType = objective->GetScenarioType();
    switch (objective->GetType()) {
    case kTaskHold:
    case kTaskDenyCrossing:
        if (!HasDenyingPlan(plan))
            AddDenyingPlan(plan);
        break;
    case kTaskProbe:
    case kTaskAttack:
    case kTaskSecureCrossing:
        if (!HasSecuringPlan(plan))
            AddSecuringPlan(plan);
        break;
    // A plain secure task does not say which side of the contest it serves, so its scenario type
    // decides. With other scenario types the plan joins no list.
    case kTaskSecure:
        if (scenarioType == kTaskDenyCrossing && !HasDenyingPlan(plan))
            AddDenyingPlan(plan);
        else if (scenarioType == kTaskSecureCrossing && !HasSecuringPlan(plan))
            AddSecuringPlan(plan);
        break;
    case kTaskConstructBridge:
        // Needs no check here, because AddBridgingPlan rejects duplicates itself.
        AddBridgingPlan(plan, false);
        break;
    default:
        break;
    }
}
