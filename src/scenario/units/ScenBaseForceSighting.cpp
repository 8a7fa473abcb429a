// What a unit is (base, long-range artillery, bridging), whether it is ready to
// fire on call, the intelligence pictures of its side, its formation radius, and
// what it can see: its own exposure against the weather of the hour and the
// terrain table's sight lines.
#include "scenario/units/ScenBaseForce.h"

#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "map/LineOfSightRequest.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"

namespace {

ScenTask* SightingCurrentTaskOf(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetCurrentTask() : nullptr;
}

ScenEvent* CurrentEventOf(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetCurrentEvent() : nullptr;
}

int32_t ReactionStatusOf(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetReactionStatus() : 0;
}

// When the unit last fired; never (minute 0) for an intelligence copy.
ZRDateTime LastFiredOf(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetDate(ScenRealForce::kLastFired) : ZRDateTime(0);
}

// The weather half of a sight line: the editor sees in visibility setting 0, a
// game in the region's current hour.
void SetSightConditions(ScenWeatherRegion* region, LineOfSightRequest& request)
{
    ScenHourlyWeather hour;
    if (ScenarioDocument::CurrentIsEditor() || !region)
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    else
        hour = region->GetCurrentConditions();
    request.weather = ScenWeatherRegion::GetObscuration(hour);
    request.light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
}

MapTerrainTable* TerrainTable()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

constexpr int32_t kPointTargetRadius = 150;

} // namespace

// --- Type tests and readiness ---

bool ScenBaseForce::IsLongRangeArtillery() const
{
    const EstabForce* estab = GetEstabForce();
    return estab && estab->GetType() == 2 && estab->GetCombatClass() == kCategorySupport &&
           estab->GetMaxBombardRange(1) > 4999;
}

bool ScenBaseForce::CanBuildBridge() const
{
    const EstabForce* estab = GetEstabForce();
    return estab && GetEngineerValue() != 0 && GetBridgeCount() != 0 && estab->IsCapable(kTaskConstructBridge);
}

bool ScenBaseForce::IsInBridgingPosture() const
{
    const ScenEvent* event = CurrentEventOf(*this);
    return GetEstabForce() && GetEngineerValue() >= 1 && (m_routStatus == 0 || m_routStatus == 1) && event &&
           event->GetTypeCode() == 5 && ReactionStatusOf(*this) == 0 && m_deployment >= 2;
}

bool ScenBaseForce::IsBridging() const
{
    const ScenTask* task = SightingCurrentTaskOf(*this);
    return task && task->GetType() == kTaskConstructBridge && IsInBridgingPosture();
}

bool ScenBaseForce::MayBeReadyForOnCallSupport() const
{
    const EstabForce* estab = GetEstabForce();
    return !estab || estab->IsCapable(kTaskBombard);
}

bool ScenBaseForce::IsReadyForOnCallSupport() const
{
    // The unit's own figures first: the calls for fire ask this of every unit
    // around, and few of them are batteries, fewer still deployed.
    if (m_deployment <= 1)
        return false;
    const EstabForce* estab = GetEstabForce();
    if (!estab || !estab->IsCapable(kTaskBombard))
        return false;
    // ScenForceGroup::GetOnCallSupportChildren leaves out units failing the type test.
    const ScenTask* task = SightingCurrentTaskOf(*this);
    if (!task || task->GetType() != kTaskOnCallSupport || task->IsSupportCommitted())
        return false;
    const ZRDuration ready = estab->GetReadyToBombardDuration();
    if (ready.GetMinutes() == 0)
        return true;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime start = scenario ? scenario->GetStartTime() : ZRDateTime(0);
    const ZRDateTime early = start.GetMinutes() > 180 ? start - ZRDuration(180) : ZRDateTime(0);
    const ZRDateTime since = Max(early, LastFiredOf(*this));
    return ScenarioNow() >= since + ready;
}

// --- Intelligence pictures ---

ScenSideIntel* ScenBaseForce::GetSideIntel() const
{
    ScenSide* side = GetSide();
    return side ? side->GetIntel() : nullptr;
}

ScenSideIntel* ScenBaseForce::GetSideIntelInProgress() const
{
    ScenSide* side = GetSide();
    return side ? side->GetPendingIntel() : nullptr;
}

ScenSideIntel* ScenBaseForce::GetOpposingIntelInProgress() const
{
    ScenSide* side = GetSide();
    ScenSide* enemy = side ? side->GetOpposingSide() : nullptr;
    return enemy ? enemy->GetPendingIntel() : nullptr;
}

// --- Geometry and sighting ---

int32_t ScenBaseForce::GetSignatureClass() const
{
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return 0;
    if (estab->GetType() == 2) {
        // Fired at or after two minutes ago counts as recent.
        const bool firedRecently = LastFiredOf(*this) + ZRDuration(2) >= ScenarioNow();
        const int subType = estab->GetSubType();
        const bool concealable = subType == 201 || subType == 203 || subType == 209;
        return m_deployment >= 2 && !firedRecently && concealable ? 0 : 2;
    }
    return GetMovementClass() >= 2 ? 1 : 0;
}

int32_t ScenBaseForce::GetActivityClass() const
{
    const ScenTask* task = SightingCurrentTaskOf(*this);
    const ScenEvent* event = task ? task->GetTaskEvent() : nullptr;
    if (!event)
        return 0;
    if (event->GetTypeCode() == 3 || event->GetTypeCode() == 7)
        return 2;
    return m_deployment < 2 ? 1 : 0;
}

int32_t ScenBaseForce::GetExposureClass() const
{
    const int32_t signature = GetSignatureClass();
    const int32_t activity = GetActivityClass();
    if (signature < 0 || signature > 2 || activity < 0 || activity > 2)
        return 9;
    return 3 * signature + activity;
}

namespace {

// The weather of the region, as it was last read for the region when the memo
// holds it. Inline: a pass asks for every target, and the memo answers all
// but the first.
[[gnu::always_inline]] inline void PrepareSightWeather(ScenWeatherRegion* region, LineOfSightRequest& request,
                         ScenBaseForce::SightWeather* memo)
{
    if (memo && memo->known && memo->region == region) {
        request.weather = memo->weather;
        request.light = memo->light;
    } else {
        SetSightConditions(region, request);
        if (memo)
            *memo = ScenBaseForce::SightWeather{region, request.weather, request.light, true, nullptr, SightReach{}};
    }
}

// The reach figures of the memo's weather on the table.
const SightReach& SightReachOf(MapTerrainTable& table, const LineOfSightRequest& request,
                               ScenBaseForce::SightWeather& memo)
{
    // A memo filled afresh for another region holds no table.
    if (memo.table != &table) {
        memo.reach = table.GetSightReach(request.light, request.weather);
        memo.table = &table;
    }
    return memo.reach;
}

// The places, weather and radii of this unit looking at the target unit.
void PrepareSightPlaces(const ScenBaseForce& observer, const ScenBaseForce& target, LineOfSightRequest& request,
                        int& observerRadius, int& targetRadius, ScenBaseForce::SightWeather* memo)
{
    PrepareSightWeather(target.GetWeatherRegion(), request, memo);
    request.observer = observer.GetLocation();
    request.target = target.GetLocation();
    observerRadius = observer.GetObserverRadius();
    targetRadius = target.GetEffectiveRadius();
}

// The target's classes as the sight line reads them.
void PrepareSightClasses(const ScenBaseForce& target, LineOfSightRequest& request)
{
    // The exposure class from the same two classes, each read once: both walk
    // the target's task and event.
    const int32_t signature = target.GetSignatureClass();
    const int32_t activity = target.GetActivityClass();
    request.targetKind = signature;
    request.targetState = activity;
    request.column = signature < 0 || signature > 2 || activity < 0 || activity > 2 ? 9 : 3 * signature + activity;
    request.targetFormation = target.GetFormationType();
}

// The request and radii of this unit looking at the target unit.
void PrepareSight(const ScenBaseForce& observer, const ScenBaseForce& target, LineOfSightRequest& request,
                  int& observerRadius, int& targetRadius)
{
    PrepareSightPlaces(observer, target, request, observerRadius, targetRadius, nullptr);
    PrepareSightClasses(target, request);
}

} // namespace

CPodFloat ScenBaseForce::GetSightingProbability(const ScenBaseForce* target) const
{
    MapTerrainTable* table = TerrainTable();
    if (!table || !target)
        return CPodFloat();
    LineOfSightRequest request;
    int observerRadius = 0;
    int targetRadius = 0;
    PrepareSight(*this, *target, request, observerRadius, targetRadius);
    return table->GetVisibility(request, observerRadius, targetRadius);
}

CPodFloat ScenBaseForce::GetSightingProbability(const ScenBaseForce* target, SightWeather& weather) const
{
    MapTerrainTable* table = TerrainTable();
    if (!table || !target)
        return CPodFloat();
    LineOfSightRequest request;
    int observerRadius = 0;
    int targetRadius = 0;
    PrepareSightPlaces(*this, *target, request, observerRadius, targetRadius, &weather);
    // Most targets a pass asks about are out of reach: their classes, which
    // walk the target's task and event, are not needed then. Working them out
    // leaves the ground alone, so the line takes up the target's cell as read.
    SightTargetCell kept;
    if (table->IsBeyondEveryRange(request, observerRadius, targetRadius, SightReachOf(*table, request, weather), &kept))
        return CPodFloat();
    PrepareSightClasses(*target, request);
    return table->GetVisibility(request, observerRadius, targetRadius, &kept);
}

CPodFloat ScenBaseForce::GetSightingProbability(const ScenRealForce* target, SightPass& pass) const
{
    if (!pass.known) {
        pass.region = ScenRealForce::GetRealUnitsWeatherRegion();
        pass.table = TerrainTable();
        pass.observerRadius = GetObserverRadius();
        pass.known = true;
    }
    MapTerrainTable* table = pass.table;
    if (!table || !target)
        return CPodFloat();
    // The form above with the figures the pass read.
    LineOfSightRequest request;
    PrepareSightWeather(pass.region, request, &pass.weather);
    request.observer = GetLocation();
    request.target = target->GetLocation();
    const int observerRadius = pass.observerRadius;
    const int targetRadius = target->GetEffectiveRadius();
    SightTargetCell kept;
    if (table->IsBeyondEveryRange(request, observerRadius, targetRadius, SightReachOf(*table, request, pass.weather),
                                  &kept))
        return CPodFloat();
    PrepareSightClasses(*target, request);
    return table->GetVisibility(request, observerRadius, targetRadius, &kept);
}

ScenBaseForce::RealUnitsSight ScenBaseForce::GetRealUnitsSight()
{
    ScenWeatherRegion* region = ScenRealForce::GetRealUnitsWeatherRegion();
    // Asking a region whose hour is not yet set sets it, which a pass may do
    // only later: not known until then.
    if (region && region->GetCurrentDayIndex() < 0 && !ScenarioDocument::CurrentIsEditor())
        return RealUnitsSight{};
    LineOfSightRequest request;
    SetSightConditions(region, request);
    return RealUnitsSight{TerrainTable(), request.light, request.weather};
}

bool ScenBaseForce::CanSee(const ScenBaseForce* target) const
{
    MapTerrainTable* table = TerrainTable();
    if (!table || !target)
        return false;
    LineOfSightRequest request;
    int observerRadius = 0;
    int targetRadius = 0;
    PrepareSight(*this, *target, request, observerRadius, targetRadius);
    return table->IsVisible(request, observerRadius, targetRadius);
}

bool ScenBaseForce::CanSeeIntelForce(const ScenIntelEnemyForce* force) const
{
    return force && CanSee(force->GetRealForce());
}

namespace {

void PreparePointSight(const ScenBaseForce& observer, const ZRPoint<int32_t>& point, LineOfSightRequest& request,
                       int& observerRadius)
{
    ScenScenario* scenario = ScenScenario::Get();
    SetSightConditions(scenario ? scenario->GetDefaultWeatherRegion() : nullptr, request);
    request.observer = observer.GetLocation();
    request.target = point;
    request.targetKind = 0;
    request.targetState = 1;
    request.column = 1;
    request.targetFormation = 11;
    observerRadius = observer.GetObserverRadius();
}

} // namespace

int32_t ScenBaseForce::GetObserverRadius() const
{
    return GetEffectiveRadius() + (GetDeployment() >= 3 ? kDugInSightBonus : 0);
}

bool ScenBaseForce::CanSeePoint(const ZRPoint<int32_t>& point) const
{
    MapTerrainTable* table = TerrainTable();
    if (!table)
        return false;
    LineOfSightRequest request;
    int observerRadius = 0;
    PreparePointSight(*this, point, request, observerRadius);
    return table->IsVisible(request, observerRadius, kPointTargetRadius);
}

bool ScenBaseForce::HasLineOfSightTo(const ZRPoint<int32_t>& point) const
{
    // Without ground nothing stands in the way.
    MapTerrainTable* table = TerrainTable();
    if (!table)
        return true;
    LineOfSightRequest request;
    int observerRadius = 0;
    PreparePointSight(*this, point, request, observerRadius);
    return table->GetVisibility(request, observerRadius, kPointTargetRadius) > CPodFloat();
}

bool ScenBaseForce::HasLineOfSightToForce(const ScenBaseForce* target) const
{
    if (!target)
        return false;
    if (!TerrainTable())
        return true;
    return GetSightingProbability(target) > CPodFloat();
}

CPodFloat ScenBaseForce::GetSightingFactor() const
{
    auto factor = [](CPodFloat rating) { return CPodFloat::Interpolate(rating, CPodFloat(0.9), CPodFloat(1.0), 0); };
    return factor(m_experience) * factor(m_training) * factor(m_fitness) * factor(GetMorale());
}
