/*
 * Copies what a real unit or an intelligence contact reports into a snapshot for the map symbol
 * and the panes, and derives display codes, summaries and order-of-battle links from it. Refresh
 * drives the work: plan groups first, then identity and colours, fighting figures, details, and
 * for a real unit of a running game the links. It leaves early for destroyed or inactive real
 * units and lost contacts, whose later fields keep their earlier values. The op plan group's
 * values are put off through m_opPlanValuesSource until FinishOpPlanValues settles them. The links
 * lead from snapshot to snapshot, so a walk along them depends on what other units found at their
 * own last refresh.
 */
#include "display/animation/GameAnimForceData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "app/orders/GamePlan.h"
#include "estab/EstabSide.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"

namespace {

// The source's values, with their date, into the copy of its tree.
void GameAnimForceDataCopyValues(const ScenForceGroup& source, ScenForceGroup& into)
{
    // The source must have a values cache, as it is read below without a test: both callers check
    // HasValuesCache first. The copy's own cache is made once and then reused.
    ForceGroupValues* copy = into.GetValuesCache();
    if (!copy)
        copy = into.CreateValuesCache();
    source.GetValuesCache()->CopyTo(*copy);
    copy->date = source.GetValuesCache()->date;
}

// A private copy of the source group (emptied when there is none), with the
// source's values while they are current. Otherwise the copy works its own
// out: at once when eager, else at its first GetValues, as the emptied copy's
// values are marked out of date.
void GameAnimForceDataCopyGroup(const ScenForceGroup* source, CPtr<ScenForceGroup>& into, bool eager = false)
{
    // After this call the target is a group even when the source is null, so readers have to tell
    // "nothing there" by a missing root force and not by a null pointer.
    if (!into)
        into = new ScenForceGroup();
    if (!source) {
        into->Clear();
        return;
    }
    // Each refresh copies the same groups again, mostly unchanged.
    source->CopyToReusingNodes(*into);
    // Stale values are not taken over: they would look current in the copy, whose tree has just
    // been renewed.
    if (source->HasValuesCache() && !source->IsValuesStale()) {
        GameAnimForceDataCopyValues(*source, *into);
    } else if (eager) {
        into->GetValues(true);
    }
}

// Another snapshot's group copied with its values as they stand.
void GameAnimForceDataCloneGroup(const CPtr<ScenForceGroup>& from, CPtr<ScenForceGroup>& into)
{
    // Unlike the copy above, a null source leaves a null target here, and a fresh group is made on
    // each call, so a pointer to the old group must not be kept across it.
    into.Reset();
    if (!from)
        return;
    into = new ScenForceGroup();
    from->CopyTo(*into);
    if (const ForceGroupValues* values = from->GetValuesCache()) {
        ForceGroupValues* copy = into->CreateValuesCache();
        values->CopyTo(*copy);
        copy->date = values->date;
    }
}

// These two statuses end the refresh of a real unit before its fighting figures are read.
constexpr int32_t kStatusDestroyed = 1;
constexpr int32_t kStatusInactive = 4;
// In these two rout states, 3 and 5, Refresh halves the fighting values.
constexpr int kGameAnimForceDataRoutRouting = 3;
constexpr int kGameAnimForceDataRoutRecovery = 5;
// The range at which the snapshot reads the unit's direct fire values.
constexpr int kFireValueRange = 100;
// A Defend task held back in reserve.
constexpr int kPlanTaskTypeReserve = 5;
// Sent through the document when the one selected unit's place in the order
// of battle changed, so that the panes showing it refresh.
constexpr int kGameAnimSelectedUnitPlanChanged = 91006;

// Null when no document is current. That is why ownership is tested as m_side && m_side == player
// where a unit without a side must not pass for the player's.
ScenSide* GameAnimForceDataPlayerSide()
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetPlayerSide() : nullptr;
}

// The order-of-battle structure of the first map view's options; 0 without a view.
int32_t GameAnimForceDataOBStructure()
{
    // The value is the code GetForceGroupForView takes. With several views open, the first one's
    // setting decides the links of the snapshots.
    const std::vector<ToolView*>& views = ToolView::GetAllViews();
    return views.empty() ? 0 : views.front()->GetReservedValue();
}

// The figures of a base's depot that the unit pane lays out; zeros for any
// other unit.
void FillBaseFigures(const ScenRealForce& unit, GameAnimForceDetail& d)
{
    // The zeros go in before the tests, so that an early return leaves no figures of an earlier
    // refresh. d.isBase must be current by now: RefreshDetail sets it before it calls
    // RefreshSupply.
    std::fill(std::begin(d.baseFigures), std::end(d.baseFigures), 0);
    const ScenDepot* depot = unit.GetDepot();
    if (!d.isBase || !depot || !depot->GetBase())
        return;
    // The positions 0 to 25 are the agreement with the pane that lays them out. A figure put in
    // between would shift the meaning of those after it.
    int32_t* f = d.baseFigures;
    const ScenDump& dump = depot->GetDump();
    f[0] = dump.GetAmmo();
    f[1] = dump.GetBasics();
    f[2] = dump.GetFuel();
    f[3] = dump.GetTotalStock();
    ScenDump standard;
    // One stock level serves for all three supplies, so positions 4 to 7 hold the standard stock
    // in the same order as the actual stock in 0 to 3.
    const CPodFloat days = depot->GetStandardStockLevel();
    depot->FillStandardDump(standard, days, days, days);
    f[4] = standard.GetAmmo();
    f[5] = standard.GetBasics();
    f[6] = standard.GetFuel();
    f[7] = standard.GetTotalStock();
    // Two vehicle lists are weighed the same way: those in the depot's columns give positions 8
    // and 9, those still available give 10 and 11.
    ScenDepot::TransportList columns;
    depot->CollectColumnVehicles(columns);
    f[8] = ScenDepot::GetBulkFuelCapacity(columns);
    f[9] = ScenDepot::GetPayloadCapacity(columns);
    ScenDepot::TransportList spare;
    depot->CollectAvailableTransport(spare);
    f[10] = ScenDepot::GetBulkFuelCapacity(spare);
    f[11] = ScenDepot::GetPayloadCapacity(spare);
    f[12] = unit.GetHandlingCapacity(0);
    f[13] = depot->CountUnprocessedRequests();
    f[14] = depot->CountSuspendedRequests();
    f[15] = depot->CountDespatchedRequests();
    f[16] = depot->CountAbortedRequests();
    // no separate count of the columns on their way back: those that arrived
    f[17] = depot->CountArrivedRequests();
    f[18] = depot->CountReturnedRequests();
    f[19] = depot->CountRoutineRequests();
    f[20] = depot->CountEmergencyRequests();
    f[21] = depot->GetSupplyRunCount();
    f[22] = depot->CountColumnVehicles();
    f[23] = depot->GetColumnPersonnel();
    f[24] = depot->GetDrawingUnitCount();
    f[25] = depot->CountDrawingSubBases();
}

// One switch for the snapshots of the whole process. While it is on, Refresh takes the short path
// through RefreshUnwatched.
std::atomic<bool> g_gameAnimForceDataUnwatched{false};

} // namespace

void GameAnimForceData::SetUnwatched(bool unwatched) { g_gameAnimForceDataUnwatched.store(unwatched); }

// A relaxed read is enough because the flag guards no other data: a thread may see a change a
// little late, which costs one more refresh of the old kind.
bool GameAnimForceData::IsUnwatched() { return g_gameAnimForceDataUnwatched.load(std::memory_order_relaxed); }

GameAnimForceData::GameAnimForceData() = default;

// The owner is a plain pointer and is not owned. The record holds its snapshot as a member, so the
// record's own snapshot cannot outlive it; a copy of the snapshot can.
GameAnimForceData::GameAnimForceData(GameAnimForce* owner) : m_owner(owner) {}

GameAnimForceData::GameAnimForceData(const GameAnimForceData& other)
{
    CopyFrom(other);
}

GameAnimForceData& GameAnimForceData::operator=(const GameAnimForceData& other)
{
    // Without this test a self-assignment would lose the groups: the clone resets its target
    // before it reads the source, and here both would be the same pointer.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

GameAnimForceData::~GameAnimForceData() = default;

// Copies field by field, so a new field has to be added here as well. The organisation links, the
// depth from CountSuperiors and the pending values source are not taken over: they stay as this
// snapshot had them.
void GameAnimForceData::CopyFrom(const GameAnimForceData& other)
{
    // The copy answers for the same record as its source: whether it counts as selected, its
    // colours once destroyed and its superiors are read through this pointer.
    m_owner = other.m_owner;
    m_real = other.m_real;
    m_status = other.m_status;
    m_estabForce = other.m_estabForce;
    m_side = other.m_side;
    m_reactionStatus = other.m_reactionStatus;
    m_fuelLevel = other.m_fuelLevel;
    m_afvCount = other.m_afvCount;
    m_armourValue = other.m_armourValue;
    m_antiPersonnelValue = other.m_antiPersonnelValue;
    m_antiArmourValue = other.m_antiArmourValue;
    m_bombardmentValue = other.m_bombardmentValue;
    m_bridgeCount = other.m_bridgeCount;
    m_infantryValue = other.m_infantryValue;
    m_engineerValue = other.m_engineerValue;
    m_deployment = other.m_deployment;
    m_movementClass = other.m_movementClass;
    m_icon = other.m_icon;
    m_designation = other.m_designation;
    m_commandBackground = other.m_commandBackground;
    m_commandText = other.m_commandText;
    m_axis = other.m_axis;
    m_fuelledVehicles = other.m_fuelledVehicles;
    m_typeFuelledVehicles = other.m_typeFuelledVehicles;
    m_sightingAge = other.m_sightingAge;
    m_visibleThreats = other.m_visibleThreats;
    m_recentCombat = other.m_recentCombat;
    m_routStatus = other.m_routStatus;
    m_combatPowerRating = other.m_combatPowerRating;
    m_strength = other.m_strength;
    m_cohesion = other.m_cohesion;
    m_fatigue = other.m_fatigue;
    m_morale = other.m_morale;
    m_facing = other.m_facing;
    m_supplyLevel = other.m_supplyLevel;
    m_ammoLevel = other.m_ammoLevel;
    m_artilleryAmmoLevel = other.m_artilleryAmmoLevel;
    m_basicsLevel = other.m_basicsLevel;
    m_confidence = other.m_confidence;
    m_suppression = other.m_suppression;
    m_missionTaskType = other.m_missionTaskType;
    m_activityTaskType = other.m_activityTaskType;
    m_inPlayerPlan = other.m_inPlayerPlan;
    m_ordersInTransit = other.m_ordersInTransit;
    m_formationMove = other.m_formationMove;
    m_followsBossFormation = other.m_followsBossFormation;
    m_supplyRouteState = other.m_supplyRouteState;
    m_fireStatus = other.m_fireStatus;
    m_unitsUnableToFire = other.m_unitsUnableToFire;
    m_unitCount = other.m_unitCount;
    m_activity = other.m_activity;
    m_posture = other.m_posture;
    m_location = other.m_location;
    m_name = other.m_name;
    m_mobilityState = other.m_mobilityState;
    m_engagementState = other.m_engagementState;
    m_stateCode = other.m_stateCode;
    m_fireSupportUnit = other.m_fireSupportUnit;
    m_intelAgeClass = other.m_intelAgeClass;
    m_detail = other.m_detail;
    // Each snapshot owns its groups: a later refresh of one must not change the other.
    GameAnimForceDataCloneGroup(other.m_opPlanGroup, m_opPlanGroup);
    GameAnimForceDataCloneGroup(other.m_missionPlanGroup, m_missionPlanGroup);
    GameAnimForceDataCloneGroup(other.m_taskGroup, m_taskGroup);
    GameAnimForceDataCloneGroup(other.m_playerPlanGroup, m_playerPlanGroup);
    GameAnimForceDataCloneGroup(other.m_opPlanSecondGroup, m_opPlanSecondGroup);
    GameAnimForceDataCloneGroup(other.m_formationGroup, m_formationGroup);
    m_onPlayersSide = other.m_onPlayersSide;
    m_supplyRouteKind = other.m_supplyRouteKind;
    m_superForce = other.m_superForce;
}

// Puts back the state of a snapshot that stands for no unit, which is also what BuildSummary shows
// for an empty list. It replaces the whole detail, so the fields InitFromRealUnit fills are gone
// until that is called again. The organisation links are not touched.
void GameAnimForceData::Reset()
{
    m_visibleThreats.clear();
    m_real = true;
    m_status = kStatusInactive;
    m_estabForce = nullptr;
    m_side = nullptr;
    m_reactionStatus = 0;
    // -1 keeps a level that was not read apart from a real level of 0; the artillery ammunition
    // below starts the same way.
    m_fuelLevel = CPodFloat(-1);
    m_afvCount = 0;
    m_armourValue = m_antiPersonnelValue = m_antiArmourValue = m_bombardmentValue = 0;
    m_bridgeCount = m_infantryValue = m_engineerValue = 0;
    m_deployment = 0;
    m_movementClass = 1;
    m_icon = EstabForceIcon();
    m_designation.clear();
    m_commandBackground = ZRColor(0x00FFFFFFu);
    m_commandText = ZRColor();
    m_axis = false;
    m_fuelledVehicles = m_typeFuelledVehicles = 0;
    m_sightingAge = 2;
    m_recentCombat = m_routStatus = 0;
    m_combatPowerRating = 0;
    m_strength = m_cohesion = m_fatigue = m_morale = m_facing = CPodFloat();
    m_supplyLevel = m_ammoLevel = m_basicsLevel = m_confidence = m_suppression = CPodFloat();
    m_artilleryAmmoLevel = CPodFloat(-1);
    m_missionTaskType = m_activityTaskType = 26;
    m_inPlayerPlan = m_ordersInTransit = m_formationMove = m_followsBossFormation = false;
    m_supplyRouteState = 3;
    m_fireStatus = m_unitsUnableToFire = m_unitCount = 0;
    // Activity 14 reads "Waiting" in ActivityText, and posture 3 below reads "Stopped" in
    // PostureText.
    m_activity = 14;
    m_posture = 3;
    m_location = ZRPoint<int32_t>(-1, -1);
    m_name.clear();
    m_mobilityState = 0;
    m_engagementState = m_stateCode = 1;
    m_fireSupportUnit = false;
    m_intelAgeClass = 0;
    m_detail = GameAnimForceDetail();
    // The groups are emptied and kept, so the next refresh can copy into them again; those not yet
    // made stay null.
    for (CPtr<ScenForceGroup>* group : {&m_opPlanGroup, &m_missionPlanGroup, &m_taskGroup, &m_playerPlanGroup,
                                        &m_opPlanSecondGroup, &m_formationGroup})
        if (*group)
            (*group)->Clear();
    m_onPlayersSide = false;
    m_supplyRouteKind = 0;
    m_superForce = nullptr;
}

// Renews the groups taken from the unit's op plan, mission and task, and answers whether the op
// plan's current group has another tree than at the last refresh. The unit must be real, as the
// cast below does not check it.
bool GameAnimForceData::RefreshOpPlanGroup(const ScenBaseForce& unit)
{
    const auto& real = static_cast<const ScenRealForce&>(unit);
    // The player plan group is rebuilt further on, for the player's units on the map.
    if (m_playerPlanGroup)
        m_playerPlanGroup->Clear();
    const ScenOpPlan* opPlan = real.GetOpPlan();
    const ScenForceGroup* first = opPlan ? opPlan->GetForceGroup() : nullptr;
    const ScenForceGroup* second = opPlan ? opPlan->GetCurrentForceGroup() : nullptr;
    bool changed = false;
    // The comparison has to come before the copies below, which overwrite the tree it compares
    // with. Where the plan has no current group now, it counts as a change only if the last copy
    // still had a root.
    if (second)
        changed = !m_opPlanSecondGroup || !second->IsSameTree(*m_opPlanSecondGroup);
    else
        changed = m_opPlanSecondGroup && m_opPlanSecondGroup->HasRootForce();
    // The task allocation's checks read the op plan group's values as they
    // stand: FinishOpPlanValues takes them before anything outside reads the snapshot.
    GameAnimForceDataCopyGroup(first, m_opPlanGroup);
    // Remembered only when the source has no current values to copy. It is a bare pointer into the
    // unit's plan, so it must be settled within the same refresh.
    m_opPlanValuesSource = first && (!first->HasValuesCache() || first->IsValuesStale()) ? first : nullptr;
    GameAnimForceDataCopyGroup(first ? second : nullptr, m_opPlanSecondGroup);
    const ScenTask* task = real.GetCurrentTask();
    const ScenMissionPlan* mission = task ? task->GetMissionPlan() : nullptr;
    GameAnimForceDataCopyGroup(mission ? mission->GetTotalForceGroup() : nullptr, m_missionPlanGroup);
    GameAnimForceDataCopyGroup(task ? task->GetForceGroup() : nullptr, m_taskGroup);
    const ScenForceFormation* formation = task ? task->GetFormation() : nullptr;
    // The formation group is made when a task first has a formation. From then on it is emptied on
    // each refresh, so the tree of a formation that has been left does not linger.
    if (m_formationGroup || formation) {
        if (!m_formationGroup)
            m_formationGroup = new ScenForceGroup();
        m_formationGroup->Clear();
        // its values are worked out when first read
        if (formation)
            formation->BuildDisplayGroup(*task, *m_formationGroup);
    }
    return changed;
}

// Gives the op plan group its values, if RefreshOpPlanGroup left them open. Refresh calls it on
// its way out for real units, the early return included; with nothing pending it does nothing.
void GameAnimForceData::FinishOpPlanValues()
{
    const ScenForceGroup* source = m_opPlanValuesSource;
    // Cleared before anything else, so that the pointer does not survive this refresh whichever
    // way the method ends.
    m_opPlanValuesSource = nullptr;
    if (!source || !m_opPlanGroup)
        return;
    // The source may have worked out its values since the group was copied. Then copying them
    // spares the snapshot the same calculation.
    if (source->HasValuesCache() && !source->IsValuesStale())
        GameAnimForceDataCopyValues(*source, *m_opPlanGroup);
    else
        m_opPlanGroup->GetValues(true);
}

void GameAnimForceData::Refresh(const ScenBaseForce& unit)
{
    m_real = unit.IsReal();
    m_status = unit.GetStatus();
    m_estabForce = unit.GetEstabForce();
    m_side = unit.GetSide();
    // The figures below read the establishment without another test. A unit without one gets only
    // the fields set above, and the rest stays as it was.
    if (!m_estabForce)
        return;
    const auto* real = m_real ? static_cast<const ScenRealForce*>(&unit) : nullptr;
    if (IsUnwatched()) {
        RefreshUnwatched(unit, real);
        return;
    }
    bool organisationChanged = false;
    if (real) {
        // Comes ahead of RefreshDetail because it empties the player plan group, which
        // BuildPlayerPlanGroup fills again there. The result is kept for the links at the end.
        organisationChanged = RefreshOpPlanGroup(unit);
        // A single unit is written as a summary of one: BuildSummary returns the plain copy for
        // one unit, so the count and the number unable to fire must already be right here.
        m_unitCount = 1;
        m_fireStatus = real->GetFireStatus();
        m_unitsUnableToFire = m_fireStatus != 0 ? 1 : 0;
        m_inPlayerPlan = real->IsInPlayerPlan();
        // minute 0: orders of any time and sender
        m_ordersInTransit = real->HasPendingOrders(ZRDateTime(0), nullptr);
        const ScenTask* current = real->GetCurrentTask();
        const ScenMissionPlan* mission = current ? current->GetMissionPlan() : nullptr;
        m_formationMove = mission && mission->IsFormationMove(mission->GetMissionTask());
        m_followsBossFormation = mission && mission->HasObjectiveFormation();
        m_fireSupportUnit = unit.IsFireSupportUnit(2);
        m_recentCombat = RecentCombatCode(real->GetDate(ScenRealForce::kLastFired), real->GetLastEngagedTime(),
                                          real->GetLastBombardedTime(), real->GetLastAirStrikeTime(), ScenarioNow());
        m_location = unit.GetLocation();
    } else {
        // A contact's position is not kept in the snapshot; (-1, -1) also clears one left from a
        // real unit.
        m_location = ZRPoint<int32_t>(-1, -1);
    }
    m_icon = unit.GetIcon();
    const char* designation = unit.GetDesignation();
    m_designation = designation ? designation : "";
    const char* name = unit.GetName();
    m_name = name ? name : "";
    // While the player's plan holds an order for a unit of a running game,
    // its symbol is white with black text until the order has left the plan.
    bool ordered = false;
    // The document is dereferenced on the strength of CurrentIsGame, so that test has to stand
    // before it.
    if (real && m_status != kStatusDestroyed && ScenarioDocument::CurrentIsGame())
        if (const GamePlan* plan = ScenarioDocument::GetCurrent()->GetGamePlan())
            ordered = plan->FindTaskForForce(&unit) != nullptr;
    m_commandBackground = ordered ? ZRColor(0x00FFFFFFu) : unit.GetCommandBackgroundColour();
    m_commandText = ordered ? ZRColor(0x00000000u) : unit.GetCommandTextColour();
    // the side's establishment name, as the commands' default colours read it
    const EstabSide* estabSide = m_side ? m_side->GetEstabSide() : nullptr;
    const char* sideName = estabSide ? estabSide->GetName() : nullptr;
    // An exact comparison, upper and lower case included: a side under any other name is not taken
    // for this one.
    m_axis = sideName && std::strcmp(sideName, "Axis") == 0;
    m_visibleThreats.clear();
    if (real) {
        // The game knows a real unit exactly, so it counts as just seen and fully certain; for a
        // contact both values come from the sighting.
        m_sightingAge = 0;
        m_confidence = CPodFloat(1.0);
        UpdateSelectionData(*real);
        // The fighting figures below are left as last read, so a destroyed or inactive unit goes
        // on showing them. The open op plan values still have to be settled before leaving.
        if (m_status == kStatusDestroyed || m_status == kStatusInactive) {
            FinishOpPlanValues();
            return;
        }
        m_mobilityState = unit.GetMobilityState();
        m_engagementState = unit.GetEngagementState();
        m_stateCode = unit.GetStateCode();
        m_suppression = real->GetSuppression();
        m_artilleryAmmoLevel = unit.GetBombardAmmoLevel();
    } else {
        const ScenIntelEnemyForce* contact = RefreshSightingAge(unit);
        m_confidence = contact ? contact->GetConfidence() : CPodFloat();
        m_intelAgeClass = contact ? contact->GetAgeClass() : 0;
        // A lost contact keeps its last known figures; only identity, colours, age and confidence
        // are new.
        if (IsSightingLost())
            return;
    }

    // A routing or recovering unit fights at half value. An armour value of 25 becomes 12, as the
    // fraction is dropped when it is stored.
    const int divisor = unit.GetRoutStatus() == kGameAnimForceDataRoutRouting || unit.GetRoutStatus() == kGameAnimForceDataRoutRecovery ? 2 : 1;
    m_reactionStatus = real ? real->GetReactionStatus() : 0;
    m_fuelLevel = unit.GetFuelLevel();
    m_fuelledVehicles = unit.GetFuelledVehicleCount();
    m_typeFuelledVehicles = m_estabForce->GetFuelledVehicleCount();
    m_afvCount = unit.GetAFVCount();
    m_armourValue = int16_t(unit.GetArmourValue() / divisor);
    m_antiPersonnelValue = int16_t(unit.GetAntiPersonnelValue(1, kFireValueRange) / divisor);
    m_antiArmourValue = int16_t(unit.GetAntiArmourValue(1, kFireValueRange) / divisor);
    m_bombardmentValue = int16_t(unit.GetBombardmentValue(1) / divisor);
    m_bridgeCount = real ? real->GetBridgeCount() : 0;
    m_infantryValue = unit.GetInfantryValue() / divisor;
    m_engineerValue = unit.GetEngineerValue() / divisor;
    m_deployment = unit.GetDeployment();
    // A destroyed real unit has already returned above, so the 0 here concerns contacts.
    m_combatPowerRating = static_cast<uint8_t>(m_status == kStatusDestroyed ? 0 : unit.GetCombatPowerRating() / divisor);
    m_strength = unit.GetStrength();
    m_cohesion = unit.GetCohesion();
    m_fatigue = unit.GetFatigue();
    m_morale = unit.GetMorale();
    m_routStatus = unit.GetRoutStatus();
    m_facing = unit.GetFacing();
    m_missionTaskType = unit.GetMissionTaskType();
    m_activityTaskType = unit.GetActivityTaskType();
    m_supplyLevel = unit.GetSupplyProportion();
    m_ammoLevel = unit.GetAmmoLevel();
    m_basicsLevel = unit.GetBasicsLevel();
    // Read before RefreshDetail, which picks the movement table by this class. A contact keeps the
    // class it had.
    if (real)
        m_movementClass = unit.GetMovementClass();
    const ScenTask* task = real ? real->GetCurrentTask() : nullptr;
    // Without a current task the unit is not in reserve. The rout and reaction states were read
    // above and outrank the task.
    m_activity = ActivityCode(m_routStatus, m_reactionStatus, unit.GetCurrentTaskType(), unit.IsStatic(),
                              task && task->GetPlanTaskType() == kPlanTaskTypeReserve);
    m_posture = PostureCode(m_activityTaskType, m_deployment);
    RefreshDetail(unit, divisor);
    FinishOpPlanValues();
    if (!real || !ScenarioDocument::CurrentIsGame())
        return;
    const ScenRealForce* superForce = real->GetSuperForce();
    GameAnimForce* superAnim = superForce ? superForce->GetAnimForce() : nullptr;
    // Compares the records of the superiors, not the units: a superior that gains or loses its
    // record counts as a change too.
    const bool superiorChanged = superAnim != m_superForce;
    m_superForce = superAnim;
    if (!organisationChanged && !superiorChanged)
        return;
    // No rebuild is asked for, as RefreshDetail has just built the player plan group for the
    // player's active units.
    UpdateOrganisationLinks(false);
    const ToolSelections& selections = ToolSelections::GetInstance();
    // The panes show this unit alone only when it is the one selected. With several selected, or
    // another one, the notice is not sent.
    if (m_owner && m_owner->IsSelected() && selections.GetSelectedForces().size() == 1)
        if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
            document->Notify(kGameAnimSelectedUnitPlanChanged, nullptr);
}

// The short refresh for when nobody looks: it keeps up what the game itself reads back and leaves
// the display figures as they were. Refresh has already set realness, status, establishment and
// side.
void GameAnimForceData::RefreshUnwatched(const ScenBaseForce& unit, const ScenRealForce* real)
{
    if (!real) {
        // a contact's decay of confidence goes by the posture last shown
        RefreshSightingAge(unit);
        if (!IsSightingLost())
            m_deployment = unit.GetDeployment();
        return;
    }
    // Nothing of this call is stored in the snapshot; it is made for the unit's sake. Destroyed
    // and inactive units are left out, as Refresh also leaves before it reads their order delays.
    if (m_status != kStatusDestroyed && m_status != kStatusInactive)
        unit.ReadOrdersDelayValues();
}

// Hands back the unit as a contact, or null with an age of 0 when it is not one. The type is
// checked at run time, since a unit that is not real need not be a contact.
const ScenIntelEnemyForce* GameAnimForceData::RefreshSightingAge(const ScenBaseForce& unit)
{
    const auto* contact = dynamic_cast<const ScenIntelEnemyForce*>(&unit);
    m_sightingAge = contact ? contact->GetSightingAge() : 0;
    return contact;
}

// Fills the details that Refresh leaves alone: the unit's quality ratings, its history and its
// commander. It is therefore called apart from the regular refresh, and changes in these values
// show only after another call.
void GameAnimForceData::InitFromRealUnit(const ScenRealForce& unit)
{
    GameAnimForceDetail& d = m_detail;
    d.training = unit.GetTraining();
    d.fitness = unit.GetFitness();
    d.aggression = unit.GetAggression();
    d.stubbornness = unit.GetStubbornness();
    d.staffQuality = unit.GetStaffQuality(false);
    d.staffEfficiency = unit.GetStaffEfficiency();
    const char* history = unit.GetHistoryText();
    // Null and empty texts are treated alike, so the pane has a sentence to show in both cases.
    d.historyText = history && *history ? history : "No unit history available.";
    const ScenCommander* commander = unit.GetCommander();
    d.commanderName = commander ? commander->GetName() : "";
    const char* rank = commander && unit.GetEstabForce() ? commander->GetRankFullName() : nullptr;
    d.commanderRank = rank ? rank : "";
    const char* biography = commander ? commander->GetBiography() : nullptr;
    d.commanderBiography = biography && *biography ? biography : "No Commander Bio available.";
    // Without a commander the five ratings are set to the default value, which also overwrites
    // those of a former one.
    const CPodFloat none;
    d.commanderRatings[0] = commander ? commander->GetLeadership() : none;
    d.commanderRatings[1] = commander ? commander->GetAggression() : none;
    d.commanderRatings[2] = commander ? commander->GetDetermination() : none;
    d.commanderRatings[3] = commander ? commander->GetEfficiency() : none;
    d.commanderRatings[4] = commander ? commander->GetJudgement() : none;
}

void GameAnimForceData::RefreshFromUnit(const ScenBaseForce& unit, bool force)
{
    // A unit off the map in a running game keeps its old snapshot unless forced. Outside a running
    // game there is no such limit.
    if (force || unit.IsOnMap() || !ScenarioDocument::CurrentIsGame())
        Refresh(unit);
}

void GameAnimForceData::RefreshIfReinforcement(const ScenBaseForce& unit)
{
    // The exception to the rule above: a unit still waiting to enter is off the map, yet its
    // snapshot is renewed.
    if (ScenarioDocument::CurrentIsGame() && unit.GetStatus() == ScenBaseForce::kStatusReinforcement)
        Refresh(unit);
}

// Lists the threats the unit sees right now. Each entry holds a link to the contact's record in
// place of a pointer, so a list kept after the record is gone reads null.
void GameAnimForceData::UpdateSelectionData(const ScenRealForce& unit)
{
    m_visibleThreats.clear();
    if (const ScenVisibleThreats* threats = unit.GetVisibleThreats())
        for (const ScenUnitThreat& threat : threats->GetThreats()) {
            const ScenIntelEnemyForce* contact = threat.GetContact();
            GameAnimForce* picture = contact ? contact->GetAnimForce() : nullptr;
            // Only contacts seen just now, with a record and a threat above zero, are listed. The
            // value is raised by 1.3 and capped at 1: 0.5 becomes about 0.65, while 0.8 would give
            // 1.04 and is held at 1.
            if (picture && contact->GetSightingAge() == 0 && threat.GetValue() > CPodFloat())
                m_visibleThreats.push_back(
                    {picture->GetLink(), std::min(CPodFloat(1.0), threat.GetValue() * CPodFloat(1.3))});
        }
}

// Makes this snapshot the sum of several units. Counts and fire values are added, levels are
// averaged by men, and whatever has no sum, such as name, icon and groups, stays that of the first
// unit. This snapshot must not belong to one of the listed units, as Reset would wipe it before it
// is read.
void GameAnimForceData::BuildSummary(const std::vector<GameAnimForce*>& units)
{
    Reset();
    if (units.empty() || !units.front())
        return;
    CopyFrom(units.front()->GetData());
    if (units.size() == 1)
        return;
    m_unitCount = static_cast<int32_t>(units.size());
    m_unitsUnableToFire = 0;
    m_fireStatus = 0;
    // Sums of raw fixed-point values times whole weights: a thousand units of
    // hundreds of men would overflow the fixed-point range.
    int64_t startMen = 0, startEquipment = 0, men = 0;
    int64_t startShare = 0, startMorale = 0, startEquipmentShare = 0;
    int64_t levels[9] = {};
    GameAnimForceDetail& d = m_detail;
    // The copy above already holds the first unit's numbers. They are zeroed because the loop adds
    // that unit again.
    d.initialPersonnel = d.initialEquipment = d.personnel = d.gunCount = d.nonAfvCount = 0;
    m_afvCount = m_bridgeCount = m_infantryValue = m_engineerValue = m_fuelledVehicles = 0;
    int32_t armour = 0, antiPersonnel = 0, antiArmour = 0, bombardment = 0;
    for (GameAnimForce* anim : units) {
        if (!anim)
            continue;
        const GameAnimForceData& u = anim->GetData();
        const GameAnimForceDetail& ud = u.m_detail;
        d.initialPersonnel += ud.initialPersonnel;
        d.initialEquipment += ud.initialEquipment;
        d.personnel += ud.personnel;
        m_afvCount += u.m_afvCount;
        d.gunCount += ud.gunCount;
        armour += u.m_armourValue;
        antiPersonnel += u.m_antiPersonnelValue;
        antiArmour += u.m_antiArmourValue;
        bombardment += u.m_bombardmentValue;
        d.nonAfvCount += ud.nonAfvCount;
        m_fuelledVehicles += u.m_fuelledVehicles;
        m_bridgeCount += u.m_bridgeCount;
        m_infantryValue += u.m_infantryValue;
        m_engineerValue += u.m_engineerValue;
        startMen += ud.initialPersonnel;
        startEquipment += ud.initialEquipment;
        men += ud.personnel;
        // The starting figures are weighted by the starting strength, the present levels further
        // down by the men there now.
        startShare += int64_t(ud.initialPersonnelShare.GetRaw()) * ud.initialPersonnel;
        startMorale += int64_t(ud.initialMorale.GetRaw()) * ud.initialPersonnel;
        startEquipmentShare += int64_t(ud.initialEquipmentShare.GetRaw()) * ud.initialEquipment;
        const CPodFloat values[9] = {u.m_strength,  u.m_cohesion,  u.m_fatigue,     u.m_morale,       u.m_supplyLevel,
                                     u.m_ammoLevel, u.m_fuelLevel, u.m_basicsLevel, ud.equipmentShare};
        // The nine values and the nine targets below must stay in the same order, as only the
        // position ties them together.
        for (int i = 0; i < 9; ++i)
            levels[i] += int64_t(values[i].GetRaw()) * ud.personnel;
        if (u.m_fireStatus != 0) {
            // Counts the units that cannot fire; the summary shows the highest of their status
            // codes.
            ++m_unitsUnableToFire;
            m_fireStatus = std::max(m_fireStatus, u.m_fireStatus);
        }
    }
    m_armourValue = int16_t(armour);
    m_antiPersonnelValue = int16_t(antiPersonnel);
    m_antiArmourValue = int16_t(antiArmour);
    m_bombardmentValue = int16_t(bombardment);
    // Without any starting men or equipment there is nothing to divide by, and the averages become
    // the default value.
    d.initialPersonnelShare = startMen >= 1 ? CPodFloat::FromRaw(startShare / startMen) : CPodFloat();
    d.initialMorale = startMen >= 1 ? CPodFloat::FromRaw(startMorale / startMen) : CPodFloat();
    d.initialEquipmentShare = startEquipment >= 1 ? CPodFloat::FromRaw(startEquipmentShare / startEquipment) : CPodFloat();
    // Example in 4096ths: 100 men at strength 0.5 and 300 at 1.0 give (2048 * 100 + 4096 * 300) /
    // 400 = 3584, which is 0.875. With no men at all the levels stay those of the first unit.
    if (men != 0) {
        CPodFloat* targets[9] = {&m_strength,  &m_cohesion,  &m_fatigue,     &m_morale,         &m_supplyLevel,
                                 &m_ammoLevel, &m_fuelLevel, &m_basicsLevel, &d.equipmentShare};
        for (int i = 0; i < 9; ++i)
            *targets[i] = CPodFloat::FromRaw(levels[i] / men);
    }
}

void GameAnimForceData::RefreshDetail(const ScenBaseForce& unit, int divisor)
{
    GameAnimForceDetail& d = m_detail;
    const auto* real = m_real ? static_cast<const ScenRealForce*>(&unit) : nullptr;
    d.personnel = unit.GetPersonnel();
    d.nonAfvCount = unit.GetNonAFVCount();
    d.gunCount = unit.GetGunCount();
    d.equipmentShare = unit.GetEquipmentLevel();
    // The lists are emptied before the unit adds its holdings, so that lines of the last refresh
    // do not stay.
    d.equipmentHoldings.clear();
    unit.GetEquipmentHoldings(d.equipmentHoldings);
    d.ammoHoldings.clear();
    unit.GetAmmoHoldings(d.ammoHoldings);
    d.basicsQuantity = unit.GetBasicsQuantity();
    d.fuelQuantity = unit.GetFuelQuantity();
    (void)divisor;
    // For a contact the starting figures are unknown and set to the default value; its age and
    // confidence texts take their place. The details below are read from real units only.
    if (!real) {
        d.initialPersonnelShare = d.initialEquipmentShare = d.initialMorale = CPodFloat();
        if (const auto* contact = dynamic_cast<const ScenIntelEnemyForce*>(&unit)) {
            d.intelAgeText = contact->GetSightingAgeText();
            const char* confidence = contact->GetConfidenceText();
            d.intelConfidenceText = confidence ? confidence : "";
        }
        return;
    }
    // Stays 0 for a static unit, or when there is no scenario or table. The lookup relies on the
    // location and movement class that Refresh has set before.
    d.movementValue = 0;
    if (!unit.IsStatic())
        if (const ScenScenario* scenario = ScenScenario::Get())
            if (const MapMovementTable* table = scenario->GetMovementTable(m_movementClass, 0))
                d.movementValue = table->GetValueAt(m_location);
    d.roleText.clear();
    if (const ScenTask* task = real->GetCurrentTask())
        if (const ScenFormationSubGroup* group = task->GetFormationSubGroup()) {
            const char* role = GetSubGroupRoleText(group->GetRole());
            d.roleText = role ? role : "";
        }
    d.initialPersonnel = real->GetReferencePersonnel();
    d.initialEquipment = real->GetReferenceEquipmentCount();
    d.initialPersonnelShare = unit.GetReferenceStrength();
    d.initialEquipmentShare = unit.GetReferenceEquipment();
    d.initialMorale = real->GetReferenceMorale();
    d.experience = unit.GetExperience();
    // Both sides could be null without a document, so a missing side is ruled out first.
    m_onPlayersSide = m_side && m_side == GameAnimForceDataPlayerSide();
    // For other units the player plan group stays empty, as RefreshOpPlanGroup left it.
    if (m_onPlayersSide && m_status == 0 && ScenarioDocument::CurrentIsGame())
        BuildPlayerPlanGroup(real);
    d.staffCapacity = CPodFloatToInt(unit.GetStaffCapacity(nullptr));
    d.staffLoad = CPodFloatToInt(unit.GetStaffLoad());
    // Must be set before RefreshSupply, where the depot figures and the search of the entry points
    // both depend on it.
    d.isBase = unit.IsBase();
    RefreshSupply(*real);
    d.actions.clear();
    if (const UnitActionHistory* history = real->GetActionHistory())
        for (auto it = history->Begin(); it != history->End(); ++it)
            d.actions.push_back(*it);
    RefreshOrdersDelay(unit);
}

// Both delays include what is inherited from above. With 30 minutes inherited, 15 of the unit's
// own and 40 for its force, the unit shows 45 and the force 70. A unit delay of 0 leaves the
// force's at 0 without asking for it, and outside a running game both are 0.
void GameAnimForceData::RefreshOrdersDelay(const ScenBaseForce& unit)
{
    GameAnimForceDetail& d = m_detail;
    d.unitDelayMinutes = d.forceDelayMinutes = 0;
    if (ScenarioDocument::CurrentIsGame()) {
        const uint32_t inherited = unit.GetInheritedOrdersDelay(true).GetMinutes();
        d.unitDelayMinutes = unit.GetUnitOrdersDelay(true).GetMinutes() + inherited;
        if (d.unitDelayMinutes > 0)
            d.forceDelayMinutes = unit.GetForceOrdersDelay(nullptr, CPodFloat(1.0), true).GetMinutes() + inherited;
    }
}

// Reads the unit's place in the supply chain: its depot's figures, the entry point it stands at,
// the units it supplies and the state of the route from its own base.
void GameAnimForceData::RefreshSupply(const ScenRealForce& unit)
{
    GameAnimForceDetail& d = m_detail;
    FillBaseFigures(unit, d);
    d.atEntryPoint = false;
    d.entryPointLocation = ZRPoint<int32_t>(-1, -1);
    d.entryPoint = nullptr;
    d.suppliedUnits.clear();
    // Only a base is looked for among the side's entry points. The inner break leaves just the
    // list of one point; the flag in the loop's condition then ends the outer search, so the first
    // match counts.
    if (const ScenSide* side = d.isBase ? unit.GetSide() : nullptr)
        for (auto it = side->GetEntryPointIterator(); !it.AtEnd() && !d.atEntryPoint; it.Next()) {
            const ScenSupplyEntryPoint* point = it.Current().Get();
            if (!point)
                continue;
            for (const CPodIDPtr<ScenRealForce>& listed : point->GetForceList())
                if (listed == const_cast<ScenRealForce*>(&unit)) {
                    d.atEntryPoint = true;
                    d.entryPointLocation = point->GetLocation();
                    d.entryPoint = point;
                    break;
                }
        }
    if (const ScenDepot* depot = unit.GetDepot())
        for (const CPodIDPtr<ScenRealForce>& entry : depot->GetDrawingUnits())
            if (ScenRealForce* supplied = entry.Get())
                d.suppliedUnits.push_back(supplied);
    const ScenRealForce* base = unit.GetSupplyBase();
    // A base without a display record counts like no base, as there would be nothing to draw the
    // route to: the route state is then 3.
    d.supplyBase = base ? base->GetAnimForce() : nullptr;
    if (!d.supplyBase)
        m_supplyRouteState = 3;
    else if (!unit.IsInSupply())
        m_supplyRouteState = 0;
    else
        m_supplyRouteState = SupplyRouteStateOf(base->GetDepot() ? base->GetDepot()->GetRequestStatusFor(&unit)
                                                                 : ScenResupplyRequest::kNoRequest);
    m_supplyRouteKind = unit.GetSupplyState();
}

// Turns the state of the unit's request at its base into the route's display code: 1 with nothing
// under way, 2 with a column despatched, 3 when it was aborted or suspended. Other states give 0,
// the same code as for a unit out of supply.
int32_t GameAnimForceData::SupplyRouteStateOf(int32_t requestStatus)
{
    switch (requestStatus) {
    case ScenResupplyRequest::kUnprocessed:
    case ScenResupplyRequest::kNoRequest:
        return 1;
    case ScenResupplyRequest::kDespatched:
        return 2;
    case ScenResupplyRequest::kAbortedWaiting:
    case ScenResupplyRequest::kAbortedReturning:
    case ScenResupplyRequest::kSuspendedUnreachable:
    case ScenResupplyRequest::kSuspendedNoRoute:
    case ScenResupplyRequest::kSuspendedHostileRoute:
        return 3;
    default:
        return 0;
    }
}

// Overwrites one level in the snapshot and leaves the unit as it is, so a later refresh that reads
// the level replaces it. Codes without a level here are ignored.
void GameAnimForceData::SetLevel(int32_t infoBoxCode, CPodFloat level)
{
    switch (infoBoxCode) {
    case 2: m_strength = level; break;
    case 6: m_morale = level; break;
    case 7: m_cohesion = level; break;
    case 8: m_fatigue = level; break;
    case 9: m_ammoLevel = level; break;
    case 10: m_artilleryAmmoLevel = level; break;
    case 11: m_basicsLevel = level; break;
    case 12: m_fuelLevel = level; break;
    case 15: m_confidence = level; break;
    default: break;
    }
}

namespace {

// The unit texts: the 22 activities, then from entry 22 the 9 postures.
constexpr const char* kGameAnimUnitTexts[] = {
    "Routing", "Rout Recovery", "Retreating", "Retreat Recovery", "Halted", "Bunkering Down", "Resting", "Reorging",
    "Withdrawing", "Moving", "Assaulting", "Bombarding", "On Call", "Firing", "Waiting", "Defending", "Resting",
    "Reorging", "In Reserve", "In Garrison", "Constructing Bridge", "Refueling",
    "Firing", "Bombarding", "Moving", "Stopped", "Taking Cover", "Deployed", "Dug In", "Entrenched", "Fortified"};
// The number of activities is also the offset of the postures in the table: posture 3 is entry 25,
// "Stopped". A text added among the activities needs this count raised and shifts the codes that
// ActivityCode returns.
constexpr int32_t kGameAnimActivityCount = 22;
constexpr int32_t kGameAnimPostureCount = 9;
static_assert(std::size(kGameAnimUnitTexts) == kGameAnimActivityCount + kGameAnimPostureCount);

} // namespace

const char* GameAnimForceData::ActivityText(int32_t code)
{
    // An unknown code gives an empty text and not null, so callers can print the answer directly.
    return code >= 0 && code < kGameAnimActivityCount ? kGameAnimUnitTexts[code] : "";
}

const char* GameAnimForceData::PostureText(int32_t code)
{
    return code >= 0 && code < kGameAnimPostureCount ? kGameAnimUnitTexts[kGameAnimActivityCount + code] : "";
}

int32_t GameAnimForceData::ActivityCode(int32_t routStatus, int32_t reactionStatus, int32_t currentTaskType,
                                        bool isStatic, bool inReserve)
{
    // The three states are asked in order of rank: a rout hides a reaction, and a reaction hides
    // the task. Rout state 3 gives 0, "Routing", whatever the others say. State 0 passes on to the
    // next switch, and an unknown one gives 15, "Defending".
    switch (routStatus) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 0;
    case 4: return 3;
    case 5: return 1;
    case 0: break;
    default: return 15;
    }
    switch (reactionStatus) {
    case 1: return 5;
    // "Resting" and "Reorging" exist twice: 6 and 7 as a reaction, 16 and 17 as the task itself.
    // The words are the same but the codes differ.
    case 2: return 6;
    case 3: return 7;
    case 4: return 8;
    case 5: return 21;
    case 0: break;
    default: return 15;
    }
    switch (currentTaskType) {
    case 0: return 9;
    case 7: return 10;
    case 9: return 11;
    case 10: return 12;
    case 11: return 13;
    // The same waiting task reads "In Garrison" for a static unit and "Waiting" for others. The
    // next case likewise tells "In Reserve" from "Defending".
    case 12: return isStatic ? 19 : 14;
    case 13: return inReserve ? 18 : 15;
    case 17: return 16;
    case 19: return 17;
    case 22: return 20;
    default: return 15;
    }
}

int32_t GameAnimForceData::PostureCode(int32_t activityTaskType, int32_t deployment)
{
    // Moving, bombarding and firing outrank how the unit is dug in.
    if (activityTaskType == 0)
        return 2;
    if (activityTaskType == 9)
        return 1;
    if (activityTaskType == 11)
        return 0;
    // Deployments 0 to 5 follow the three activities, so 2 becomes 5, "Deployed". A value outside
    // that range reads as "Stopped".
    return deployment >= 0 && deployment <= 5 ? deployment + 3 : 3;
}

int32_t GameAnimForceData::RecentCombatCode(const ZRDateTime& fired, const ZRDateTime& engaged,
                                            const ZRDateTime& bombarded, const ZRDateTime& airStrike,
                                            const ZRDateTime& now)
{
    // Finds the newest of the four times first. The tests at the end then only have to ask which
    // of them reach it.
    ZRDateTime latest = bombarded;
    for (const ZRDateTime* t : {&airStrike, &engaged, &fired})
        if (*t > latest)
            latest = *t;
    // time 0 is a date never set
    const uint32_t window = 5;
    // The window is added to the event's time, as taking it from an unsigned now would wrap in the
    // first minutes. The limit is inclusive: an event at 100 still counts at 105 and no longer at
    // 106.
    if (latest.GetMinutes() == 0 || latest.GetMinutes() + window < now.GetMinutes())
        return 0;
    // Later tests overwrite earlier ones, so at equal times the order is air strike, bombardment,
    // engagement, own fire. A unit that fired and was bombarded in the same minute gets 3.
    int32_t code = 0;
    if (fired >= latest)
        code = 1;
    if (engaged >= latest)
        code = 2;
    if (bombarded >= latest)
        code = 3;
    if (airStrike >= latest)
        code = 4;
    return code;
}

CPodFloat GameAnimForceData::FuelEndurance(CPodFloat level, int32_t fuelled, int32_t typeFuelled)
{
    // A type that lists no fuelled vehicles while the unit counts some would
    // make the ratio a division by zero: the level stands as it is.
    if (fuelled <= 0 || typeFuelled <= 0)
        return level;
    // Fewer vehicles make the same fuel last longer. At a level of 0.5 with 10 vehicles where the
    // type has 20, the ratio is 0.5 and the result 1.0, so values above 1 are possible.
    const CPodFloat ratio = CPodFloat(fuelled) / CPodFloat(typeFuelled);
    return level * (CPodFloat(1.0) / ratio);
}

namespace {

// Guards the three firepower readers below: without an establishment, or with an index outside its
// table, they answer 0.
bool IsFirepowerIndex(const EstabForce* type, int32_t index)
{
    return type && index >= 0 && index < EstabForce::kFirepowerIndices;
}

int32_t ScaledFirepower(int32_t firepower, CPodFloat strength)
{
    // Strength is held in 4096ths, hence the shift by 12, and the product is taken in 64 bits so
    // that it cannot overflow. A firepower of 50 at strength 0.75 gives 50 * 3072 >> 12 = 37, the
    // fraction dropped.
    return static_cast<int32_t>((static_cast<int64_t>(firepower) * strength.GetRaw()) >> 12);
}

// Answers the unit's command only for a destroyed real unit, and null otherwise. The two colour
// readers below then take the command's present colours, while other units show the ones stored by
// Refresh.
const ScenCommand* GameAnimForceDataDeadUnitsCommand(const GameAnimForce* owner, bool real, int32_t status)
{
    const ScenBaseForce* unit = real && status == kStatusDestroyed && owner ? owner->GetForce() : nullptr;
    return unit ? unit->GetCommand() : nullptr;
}

} // namespace

ZRColor GameAnimForceData::GetCommandBackgroundColour() const
{
    const ScenCommand* command = GameAnimForceDataDeadUnitsCommand(m_owner, m_real, m_status);
    return command ? command->GetBackgroundColour() : m_commandBackground;
}

ZRColor GameAnimForceData::GetCommandTextColour() const
{
    const ScenCommand* command = GameAnimForceDataDeadUnitsCommand(m_owner, m_real, m_status);
    return command ? command->GetTextColour() : m_commandText;
}

int32_t GameAnimForceData::GetAPerFirepower(int32_t index, int32_t range) const
{
    return IsFirepowerIndex(m_estabForce, index) ? ScaledFirepower(m_estabForce->GetAPerFirepower(index, range), m_strength)
                                                 : 0;
}

int32_t GameAnimForceData::GetAArmFirepower(int32_t index, int32_t range) const
{
    return IsFirepowerIndex(m_estabForce, index) ? ScaledFirepower(m_estabForce->GetAArmFirepower(index, range), m_strength)
                                                 : 0;
}

int32_t GameAnimForceData::GetBombardFirepower(int32_t index) const
{
    return IsFirepowerIndex(m_estabForce, index) ? ScaledFirepower(m_estabForce->GetBombardFirepower(index), m_strength)
                                                 : 0;
}

std::string GameAnimForceData::GetTerrainName() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    return table ? table->GetTerrainText(m_location) : std::string();
}

CPodFloat GameAnimForceData::GetFuelEndurance() const
{
    return FuelEndurance(m_fuelLevel, m_fuelledVehicles, m_typeFuelledVehicles);
}

bool GameAnimForceData::IsLowOnFuel(CPodFloat share) const
{
    // A unit without fuelled vehicles is not low on fuel, whatever its level says. The limit
    // itself counts as low.
    return m_fuelledVehicles != 0 && GetFuelEndurance().GetRaw() <= share.GetRaw();
}

std::optional<GameAnimColourFilter> GameAnimForceData::GetColourFilter() const
{
    using Kind = GameAnimColourFilter::Kind;
    // Selection comes before everything else, so a selected contact loses its age tint and a real
    // unit is tinted only when selected.
    if (m_owner && m_owner->IsSelected())
        return GameAnimColourFilter(Kind::Selected);
    if (m_real)
        return std::nullopt;
    if (m_sightingAge == 1)
        return GameAnimColourFilter(Kind::Recent);
    if (m_sightingAge == 2)
        return GameAnimColourFilter(Kind::Stale);
    return std::nullopt;
}

// Tints the three colour bytes one by one. The top byte of the word is not carried over and comes
// out as 0.
ZRColor GameAnimColourFilter::Apply(const ZRColor& colour) const
{
    const uint32_t word = colour.GetColor();
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Times 257 stretches 0 to 255 onto 0 to 65535, so the mixing below loses less to
        // rounding; the shift by 8 at the end takes it back.
        const uint32_t a = ((word >> shift) & 0xFFu) * 257u;
        uint32_t c = a;
        switch (m_kind) {
        case Kind::Selected: // halfway to yellow
            // The byte at shift 16 is blue, the one yellow lacks, so it is pulled to 0 and the
            // other two to full. A red of 0 becomes 127, and a blue of 255 also becomes 127.
            c = (a + (shift == 16 ? 0u : 65535u)) / 2;
            break;
        case Kind::Recent: // halfway to grey
            c = (a + 128u * 257u) / 2;
            break;
        case Kind::Stale: // 70 % of the way to black
            // A byte of 200 gives 51400 * 30 / 100 = 15420, which is 60 after the shift.
            c = a * 30u / 100u;
            break;
        }
        out |= (c >> 8) << shift;
    }
    return ZRColor(out);
}

namespace {

// The sibling walks follow one link kind from snapshot to snapshot; a ring
// closed by links found at different times ends at the first unit passed twice.
GameAnimForce* GameAnimForceDataWalkSiblings(GameAnimForce* owner, GameAnimForce* first, bool previous)
{
    // Starts from the owner, so a unit without a link in that direction is its own first or last
    // sibling. The list of units passed begins with the owner too, which ends a ring that leads
    // back to it.
    GameAnimForce* reached = owner;
    std::vector<const GameAnimForce*> passed{owner};
    for (GameAnimForce* at = first; at; at = previous ? at->GetData().GetPreviousSibling() : at->GetData().GetNextSibling()) {
        if (std::find(passed.begin(), passed.end(), at) != passed.end())
            break;
        passed.push_back(at);
        reached = at;
    }
    return reached;
}

GameAnimForce* GameAnimForceDataAnimOf(const ScenForceNode* node)
{
    const ScenRealForce* force = node ? node->GetObject() : nullptr;
    return force ? force->GetAnimForce() : nullptr;
}

GameAnimForce* GameAnimForceDataParentAnim(const ScenForceGroup* group, const ScenBaseForce* unit)
{
    // Null for the root of the group, for a unit that is not in it and for a parent without a
    // display record; callers cannot tell these cases apart.
    const ScenForceNode* node = group && unit ? group->FindNode(unit) : nullptr;
    return node ? GameAnimForceDataAnimOf(node->GetParent()) : nullptr;
}

bool GameAnimForceDataHasRootUnit(const ScenForceGroup* group)
{
    return group && group->GetRootForce() != nullptr;
}

// The game plan's on-map group of the side: the own one for the player's side.
ScenForceGroup* GameAnimForceDataPlanOnMapGroup(const ScenSide* side)
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan)
        return nullptr;
    return &plan->GetGroup(side == GameAnimForceDataPlayerSide() ? GamePlan::kOwnOnMapGroup
                                                                 : GamePlan::kOpposingOnMapGroup);
}

// The plan groups the superiors are read from: the game plan's in a game, the
// side's on-map group in the editor.
ScenForceGroup* GameAnimForceDataSuperiorGroup(const ScenSide* side, int gameGroup)
{
    // In the editor the requested plan group is ignored, and the side's own on-map group answers
    // for each of them.
    if (ScenarioDocument::CurrentIsEditor())
        return side ? side->GetOnMapForceGroup() : nullptr;
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    return plan ? &plan->GetGroup(gameGroup) : nullptr;
}

} // namespace

GameAnimForce* GameAnimForceData::GetFirstSibling() const
{
    return GameAnimForceDataWalkSiblings(m_owner, m_previousSibling, true);
}

GameAnimForce* GameAnimForceData::GetLastSibling() const
{
    return GameAnimForceDataWalkSiblings(m_owner, m_nextSibling, false);
}

GameAnimForce* GameAnimForceData::GetSuperior() const
{
    // Read from the unit itself and not from a plan group, so it holds the present parent even
    // when the snapshot is old.
    const ScenBaseForce* unit = m_owner ? m_owner->GetForce() : nullptr;
    const ScenRealForce* parent = unit ? unit->GetParentForce() : nullptr;
    return parent ? parent->GetAnimForce() : nullptr;
}

// Answers the group for one order-of-battle structure. Code 0, and code 1 for the player's side,
// give the game plan's live groups; the others give this snapshot's copies. The caller does not
// own the group, which may be null or have no root.
ScenForceGroup* GameAnimForceData::GetForceGroupForView(int32_t code, bool onMap) const
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    const bool own = m_side && m_side == GameAnimForceDataPlayerSide();
    switch (code) {
    case 0:
        if (!plan)
            return nullptr;
        // Only code 0 regards onMap; the other codes have one group each.
        if (onMap)
            return &plan->GetGroup(own ? GamePlan::kOwnOnMapGroup : GamePlan::kOpposingOnMapGroup);
        return &plan->GetGroup(own ? GamePlan::kOwnWholeSideGroup : GamePlan::kOpposingWholeSideGroup);
    case 1:
        if (own)
            return plan ? &plan->GetGroup(GamePlan::kCommandTreeGroup) : nullptr;
        return m_opPlanGroup.Get();
    case 2:
        return m_playerPlanGroup.Get();
    case 3:
        return m_opPlanSecondGroup.Get();
    case 4:
        return m_missionPlanGroup.Get();
    case 5:
        return m_taskGroup.Get();
    case 6:
        return m_formationGroup.Get();
    default:
        return nullptr;
    }
}

ScenForceGroup* GameAnimForceData::GetForceGroupForViewWithFallbacks(int32_t code, bool onMap) const
{
    ScenForceGroup* group = GetForceGroupForView(code, onMap);
    // The task group steps in for a missing group and for a formation without a root. An existing
    // but empty group of another code skips it and goes straight to the side's group below, which
    // may itself be missing.
    if (!group || (code == 6 && !GameAnimForceDataHasRootUnit(group)))
        group = GetForceGroupForView(5, onMap);
    if (!GameAnimForceDataHasRootUnit(group))
        group = GetForceGroupForView(0, onMap);
    return group;
}

GameAnimForce* GameAnimForceData::GetReportingSuperiorFromPlan() const
{
    const ScenBaseForce* unit = m_owner ? m_owner->GetForce() : nullptr;
    if (!unit || !unit->IsReal())
        return nullptr;
    const bool own = m_side && m_side == GameAnimForceDataPlayerSide();
    const ScenForceGroup* group =
        GameAnimForceDataSuperiorGroup(m_side, own ? GamePlan::kOwnOnMapGroup : GamePlan::kOpposingOnMapGroup);
    // The head of the whole group reports to nobody.
    if (!group || group->GetRootForce() == unit)
        return nullptr;
    return GameAnimForceDataParentAnim(group, unit);
}

GameAnimForce* GameAnimForceData::GetPlayerPlanSuperior() const
{
    const ScenBaseForce* unit = m_owner ? m_owner->GetForce() : nullptr;
    if (!unit || !unit->IsReal())
        return nullptr;
    // For a side the player does not run, the player's plan says nothing, so the unit's actual
    // parent is taken.
    if (ScenarioDocument::CurrentIsGame() && m_side != GameAnimForceDataPlayerSide())
        return GetSuperior();
    const ScenForceGroup* group = GameAnimForceDataSuperiorGroup(m_side, GamePlan::kCommandTreeGroup);
    if (!group || group->GetRootForce() == unit)
        return nullptr;
    return GameAnimForceDataParentAnim(group, unit);
}

GameAnimForce* GameAnimForceData::GetOrganisationSuperior(int32_t code) const
{
    // Only a unit of status 0 has a place in these structures.
    if (m_status != 0)
        return nullptr;
    if (code == 0)
        return GetReportingSuperiorFromPlan();
    if (code == 1 || code == 2)
        return GetPlayerPlanSuperior();
    const ScenBaseForce* unit = m_owner ? m_owner->GetForce() : nullptr;
    // Asked with onMap false, so the last fallback is the whole side and a superior still off the
    // map can be found.
    const ScenForceGroup* group = GetForceGroupForViewWithFallbacks(code, false);
    GameAnimForce* parent = GameAnimForceDataParentAnim(group, unit);
    return parent ? parent : GetSuperior();
}

void GameAnimForceData::FindOrganisationLinks(GameAnimForce* anim, bool rebuild)
{
    // Cleared before the first test, so that each early return below leaves no link from an
    // earlier structure.
    m_displayedSuperior = m_previousSibling = m_nextSibling = m_firstSubordinate = nullptr;
    const ScenBaseForce* unit = anim ? anim->GetForce() : nullptr;
    if (!unit)
        return;
    const ScenSide* player = GameAnimForceDataPlayerSide();
    const ScenForceGroup* sideGroup = GameAnimForceDataPlanOnMapGroup(m_side);
    // While the player's side has no rooted on-map group in the plan, there is nothing its units
    // could be linked by.
    if ((!sideGroup || !sideGroup->GetRootForce()) && m_side == player)
        return;
    if (!unit->IsReal())
        return;
    if (rebuild && ScenarioDocument::CurrentIsGame() && m_side == player)
        BuildPlayerPlanGroup(static_cast<const ScenRealForce*>(unit));

    const int32_t code = GameAnimForceDataOBStructure();
    bool onMap = unit->IsOnMap();
    const ScenForceGroup* group = GetForceGroupForViewWithFallbacks(code, onMap);
    if (const ScenForceNode* node = group ? group->FindNode(unit) : nullptr) {
        m_displayedSuperior = GameAnimForceDataAnimOf(node->GetParent());
        if (!node->GetChildren().empty())
            m_firstSubordinate = GameAnimForceDataAnimOf(*node->GetChildren().begin());
        // In structures 1 to 6 the group may be headed by the unit itself, and then has no parent
        // to offer. The superior is sought outside it: in the player's plan for 1 and 2, at the
        // unit's actual parent for 3 to 6.
        if (!node->GetParent() && code >= 1 && code <= 6)
            m_displayedSuperior = code <= 2 ? GetPlayerPlanSuperior() : GetSuperior();
    }
    if (!m_displayedSuperior)
        return;
    const ScenBaseForce* superior = m_displayedSuperior->GetForce();
    if (!superior)
        return;
    // The on-map group helps only if both are on the map; otherwise the superior might not be
    // found in it.
    onMap = onMap && superior->IsOnMap();
    const ScenForceNode* superiorNode = nullptr;
    // For structures 0 to 2 the unit's group is asked for the superior first. From 3 on each unit
    // has groups of its own, so the siblings have to be read from the superior's snapshot.
    if (code >= 0 && code <= 2) {
        superiorNode = group ? group->FindNode(superior) : nullptr;
        if (!superiorNode)
            if (const ScenForceGroup* fallback = m_displayedSuperior->GetData().GetForceGroupForView(0, onMap))
                superiorNode = fallback->FindNode(superior);
    } else if (const ScenForceGroup* own = m_displayedSuperior->GetData().GetForceGroupForViewWithFallbacks(code, onMap)) {
        superiorNode = own->FindNode(superior);
    }
    if (!superiorNode)
        return;
    const ScenForceNode* before = nullptr;
    bool found = false;
    // Remembers the child before the unit and stops at the one after it. For the children A, B, C
    // and unit B this gives A as previous and C as next; a first child has no previous one and a
    // last child no next.
    for (const ScenForceNode* child : superiorNode->GetChildren()) {
        if (found) {
            m_nextSibling = GameAnimForceDataAnimOf(child);
            return;
        }
        if (child->GetObject() == unit) {
            found = true;
            m_previousSibling = GameAnimForceDataAnimOf(before);
            continue;
        }
        before = child;
    }
    // Not among the superior's children: after the last of them.
    if (!found)
        m_previousSibling = GameAnimForceDataAnimOf(before);
}

// Finds the displayed links first, as the reporting superior is judged against them. With rebuild
// the player plan group is built anew before that. Outside a running game the reporting superior
// is left as it was.
void GameAnimForceData::UpdateOrganisationLinks(bool rebuild)
{
    FindOrganisationLinks(m_owner, rebuild);
    const ScenBaseForce* unit = m_owner ? m_owner->GetForce() : nullptr;
    if (!unit || !unit->IsReal() || !ScenarioDocument::CurrentIsGame())
        return;
    const ScenForceGroup* sideGroup = GameAnimForceDataPlanOnMapGroup(m_side);
    if (sideGroup && sideGroup->GetRootForce() == unit) {
        m_reportingSuperior = nullptr;
        return;
    }
    m_reportingSuperior = GetReportingSuperiorFromPlan();
    // A reporting superior is kept only when it tells something more: it differs from the one
    // displayed, or the unit is in the player's plan.
    if (m_reportingSuperior == m_displayedSuperior && !m_inPlayerPlan)
        m_reportingSuperior = nullptr;
}

// Counts the levels above the unit and answers the old and the new depth, so the caller can see
// whether it moved. A unit with a superior who has one superior himself has depth 2. It follows
// the displayed superiors, so UpdateOrganisationLinks has to come first.
std::pair<int32_t, int32_t> GameAnimForceData::CountSuperiors()
{
    const int32_t old = m_superiorDepth;
    int32_t depth = 0;
    // Links found at different times may form a ring; the count stops at the first unit met twice,
    // the owner included.
    std::vector<const GameAnimForce*> passed{m_owner};
    for (GameAnimForce* at = m_displayedSuperior; at; at = at->GetData().GetDisplayedSuperior()) {
        if (std::find(passed.begin(), passed.end(), at) != passed.end())
            break;
        passed.push_back(at);
        ++depth;
    }
    m_superiorDepth = depth;
    return {old, depth};
}

void GameAnimForceData::BuildPlayerPlanGroup(const ScenRealForce* unit)
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan || !unit)
        return;
    // The group to copy whole, or the one whose part headed by the unit is copied.
    const ScenForceGroup* whole = nullptr;
    const ScenForceGroup* partOf = nullptr;
    // The first task that is for the unit or contains it ends the search. If an earlier task holds
    // the unit as a member, that task decides, even when a later one is for the unit itself.
    for (const GameTask* task : plan->GetTasks()) {
        if (task->GetForce() == unit) {
            whole = &task->GetForceGroup();
            break;
        }
        if (task->GetForceGroup().Contains(unit)) {
            partOf = &task->GetForceGroup();
            break;
        }
    }
    // A unit without a task is looked for among the unassigned ones. If it heads that group the
    // whole is copied, otherwise just its own part.
    if (!whole && !partOf) {
        const ScenForceGroup& remainder = plan->GetGroup(GamePlan::kUnassignedGroup);
        if (remainder.GetRootForce() == unit)
            whole = &remainder;
        else if (remainder.GetRootForce() && remainder.Contains(unit))
            partOf = &remainder;
    }
    if (whole) {
        // Current values are taken, others worked out when the panes first read them.
        GameAnimForceDataCopyGroup(whole, m_playerPlanGroup);
        return;
    }
    if (!m_playerPlanGroup)
        m_playerPlanGroup = new ScenForceGroup();
    // Straight into the snapshot's group: its values are marked out of date.
    m_playerPlanGroup->Clear();
    // a group's own members are the units on the map, as a fresh group's
    m_playerPlanGroup->SetMemberStatus(0);
    // Only the unit and those below it are taken from a larger group. A unit found nowhere in the
    // plan stands alone as the root, so the group is not empty.
    if (partOf)
        partOf->CopySubTreeTo(unit, *m_playerPlanGroup);
    else
        m_playerPlanGroup->SetRootForce(const_cast<ScenRealForce*>(unit));
}
