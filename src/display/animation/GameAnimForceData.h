#pragma once
// The display's snapshot of a unit, copied from the unit whenever it changed,
// so that the user interface reads one consistent picture instead of the live
// unit. The model reads back what a contact showed (its deployment and
// movement class), and the new-task tool tests the selected units' snapshots
// against a task's criteria.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <utility>
#include <string>
#include <vector>

#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/units/ScenUnitHoldings.h"

class GameAnimForce;
class ScenBaseForce;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;
class ScenSupplyEntryPoint;

// The tint of a symbol's colours: a selected unit toward yellow, a contact
// seen a while ago toward grey, a stale one toward black.
class GameAnimColourFilter {
public:
    enum class Kind { Selected, Recent, Stale };
    explicit GameAnimColourFilter(Kind kind) : m_kind(kind) {}
    Kind GetKind() const { return m_kind; }
    // On 16-bit channels, truncated; the result keeps each channel's high byte.
    ZRColor Apply(const ZRColor& colour) const;

private:
    Kind m_kind;
};

// An enemy that threatens the unit, as the snapshot last saw it.
struct GameAnimThreat {
    // The enemy's picture, null once it is gone.
    std::shared_ptr<const std::atomic<GameAnimForce*>> enemy;
    // 0 to 1.
    CPodFloat intensity;
};

// What the unit pane reads of a unit beyond the map's needs: its condition
// against its start, its ratings, its commander and staff, its texts, its
// holdings and its recent actions.
struct GameAnimForceDetail {
    CPodFloat initialPersonnelShare;
    CPodFloat initialEquipmentShare;
    CPodFloat initialMorale;
    CPodFloat equipmentShare;
    int32_t initialPersonnel = 0;
    int32_t initialEquipment = 0;
    int32_t personnel = 0;
    int32_t nonAfvCount = 0;
    int32_t gunCount = 0;
    int32_t movementValue = 0;
    std::string roleText;
    std::string intelAgeText = "Current";
    std::string intelConfidenceText = "Actual";
    CPodFloat experience;
    CPodFloat training;
    CPodFloat fitness;
    CPodFloat aggression;
    CPodFloat stubbornness;
    CPodFloat staffQuality;
    CPodFloat staffEfficiency;
    std::string historyText;
    std::string commanderName;
    std::string commanderRank;
    std::string commanderBiography;
    // leadership, aggression, determination, efficiency, judgement
    CPodFloat commanderRatings[5];
    int32_t staffCapacity = 0;
    int32_t staffLoad = 0;
    uint32_t unitDelayMinutes = 0;
    uint32_t forceDelayMinutes = 0;
    bool isBase = false;
    // For a base: its dump's ammunition, basics, fuel and total; the same of
    // its standard stock; the bulk-fuel and payload capacity of its columns'
    // vehicles, then of its spare transport; its handling capacity; its
    // requests unprocessed, suspended, despatched, aborted, returning,
    // returned, routine and emergency; its columns, their vehicles and
    // persons; the units drawing on it and its sub-bases.
    static constexpr int kBaseFigureCount = 26;
    int32_t baseFigures[kBaseFigureCount] = {};
    GameAnimForce* supplyBase = nullptr;
    std::vector<EquipmentCount> equipmentHoldings;
    std::vector<AmmoCount> ammoHoldings;
    CPodFloat basicsQuantity;
    CPodFloat fuelQuantity;
    // A base standing at one of its side's supply entry points (the first
    // that lists it): that point and where it lies; the units its depot
    // supplies, in the depot's order.
    bool atEntryPoint = false;
    ZRPoint<int32_t> entryPointLocation{-1, -1};
    const ScenSupplyEntryPoint* entryPoint = nullptr;
    std::vector<ScenRealForce*> suppliedUnits;
    // oldest first
    std::vector<UnitAction> actions;
};

class GameAnimForceData {
public:
    GameAnimForceData();
    explicit GameAnimForceData(GameAnimForce* owner);
    // The copy's force groups are copies of the other's.
    GameAnimForceData(const GameAnimForceData& other);
    GameAnimForceData& operator=(const GameAnimForceData& other);
    virtual ~GameAnimForceData();

    void Reset();
    // Over several selected units: counts summed, shares and levels weighted by
    // men (the start shares by the start men and equipment), the rest the
    // first unit's. One unit: a copy of its snapshot.
    void BuildSummary(const std::vector<GameAnimForce*>& units);
    // Copies what the snapshot holds from the unit (a real unit or a contact).
    void Refresh(const ScenBaseForce& unit);
    // The ratings, texts and commander that a real unit keeps for life, read
    // once when its animated unit is made.
    void InitFromRealUnit(const ScenRealForce& unit);
    // Where nobody looks at the snapshots (the demo played without a display),
    // a refresh keeps only what the game reads back: a contact's posture, and
    // what reading a unit's orders delay leaves, the plan group's values
    // current for the rest of the minute (the delay's figures stay as they were).
    static void SetUnwatched(bool unwatched);
    static bool IsUnwatched();
    // Refresh, except that in a game a unit off the map is left as it was
    // unless force is set.
    void RefreshFromUnit(const ScenBaseForce& unit, bool force);
    // In a game, a unit waiting to arrive (status 2) is read at once, so that
    // its entry shows before it first moves.
    void RefreshIfReinforcement(const ScenBaseForce& unit);

    GameAnimForce* GetOwner() const { return m_owner; }
    void SetOwner(GameAnimForce* owner) { m_owner = owner; }
    bool IsReal() const { return m_real; }
    void SetReal(bool real) { m_real = real; }
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status) { m_status = status; }
    bool IsOnMap() const { return m_status == 0; }
    EstabForce* GetEstabForce() const { return m_estabForce; }
    void SetEstabForce(EstabForce* type) { m_estabForce = type; }
    ScenSide* GetSide() const { return m_side; }
    int32_t GetReactionStatus() const { return m_reactionStatus; }
    // -1 for a unit that carries no fuel.
    CPodFloat GetFuelLevel() const { return m_fuelLevel; }
    int32_t GetAFVCount() const { return m_afvCount; }
    int16_t GetArmourValue() const { return m_armourValue; }
    int16_t GetAntiPersonnelValue() const { return m_antiPersonnelValue; }
    int16_t GetAntiArmourValue() const { return m_antiArmourValue; }
    int16_t GetBombardmentValue() const { return m_bombardmentValue; }
    int32_t GetBridgeCount() const { return m_bridgeCount; }
    int32_t GetInfantryValue() const { return m_infantryValue; }
    int32_t GetEngineerValue() const { return m_engineerValue; }
    // The private copy of the unit's op plan group (a real unit only); empty
    // when the unit has no op plan.
    ScenForceGroup* GetOpPlanGroup() const { return m_opPlanGroup.Get(); }
    // The private copies of the current task's mission plan group (its total
    // group) and of the task's own group; empty without a current task.
    ScenForceGroup* GetMissionPlanGroup() const { return m_missionPlanGroup.Get(); }
    ScenForceGroup* GetTaskGroup() const { return m_taskGroup.Get(); }
    // The private copy of the op plan's group as its current missions employ
    // it (empty without an op plan), and the current task's formation laid
    // out as a tree: the task's unit over its sub-groups' units in role order
    // (empty without a formation).
    ScenForceGroup* GetOpPlanSecondGroup() const { return m_opPlanSecondGroup.Get(); }
    ScenForceGroup* GetFormationGroup() const { return m_formationGroup.Get(); }
    // The unit's side is the player's side of the current document.
    bool IsOnPlayersSide() const { return m_onPlayersSide; }
    // 0 normal, 1 columns lost, 2 route blocked: the colour of its supply line.
    int32_t GetSupplyRouteKind() const { return m_supplyRouteKind; }
    // The route state of a unit in supply from its request at its base: a
    // request status, or 11 for none.
    static int32_t SupplyRouteStateOf(int32_t requestStatus);

    // The snapshot's fuel level in days, scaled by the share of its type's
    // fuelled vehicles that the unit holds; the level itself when either count is 0.
    CPodFloat GetFuelEndurance() const;
    static CPodFloat FuelEndurance(CPodFloat level, int32_t fuelled, int32_t typeFuelled);
    // The type's firepower at the index (and range) scaled by the stored
    // strength; 0 without a type or for an index the type does not have.
    int32_t GetAPerFirepower(int32_t index, int32_t range) const;
    int32_t GetAArmFirepower(int32_t index, int32_t range) const;
    int32_t GetBombardFirepower(int32_t index) const;
    // The terrain at the stored location, empty off the map or without a scenario.
    std::string GetTerrainName() const;
    // The unit holds fuelled vehicles and lasts at most the share.
    bool IsLowOnFuel(CPodFloat share) const;
    int32_t GetFuelledVehicleCount() const { return m_fuelledVehicles; }
    // 0 current, 1 recent, 2 stale; 0 for a real unit.
    int32_t GetSightingAge() const { return m_sightingAge; }
    void SetSightingAge(int32_t age) { m_sightingAge = age; }
    // A real unit's threats of the last refresh: the enemies seen now whose
    // threat is above 0, at 1.3 times the threat, at most 1. The pictures
    // may have gone since: their links then read null.
    const std::vector<GameAnimThreat>& GetVisibleThreats() const { return m_visibleThreats; }
    // The enemy units the real unit sees now, for its selection marks.
    void UpdateSelectionData(const ScenRealForce& unit);
    // The tint of the symbol, or none.
    std::optional<GameAnimColourFilter> GetColourFilter() const;

    // Where the unit stands in the order of battle that the view shows: its
    // displayed superior, its neighbours among that superior's subordinates
    // and its first subordinate; none until the links are found.
    GameAnimForce* GetDisplayedSuperior() const { return m_displayedSuperior; }
    GameAnimForce* GetPreviousSibling() const { return m_previousSibling; }
    GameAnimForce* GetNextSibling() const { return m_nextSibling; }
    GameAnimForce* GetFirstSubordinate() const { return m_firstSubordinate; }
    void SetOrganisationLinks(GameAnimForce* superior, GameAnimForce* previous, GameAnimForce* next,
                              GameAnimForce* firstSubordinate)
    {
        m_displayedSuperior = superior;
        m_previousSibling = previous;
        m_nextSibling = next;
        m_firstSubordinate = firstSubordinate;
    }
    // As far as the previous (next) links go from the owner; the owner when
    // it has no such sibling. Links found at different times can close into
    // a ring after a regroup, so the walk stops at a unit already passed.
    GameAnimForce* GetFirstSibling() const;
    GameAnimForce* GetLastSibling() const;
    // The superior the unit reports to in the player's plan (a real unit in a
    // game only); none when it is its side's top unit on the map, or when it
    // is the displayed superior and the unit has no order in the plan.
    GameAnimForce* GetReportingSuperior() const { return m_reportingSuperior; }
    // The animated unit of the unit's own superior.
    GameAnimForce* GetSuperior() const;
    // The number of displayed superiors above the unit, as last counted.
    int32_t GetSuperiorDepth() const { return m_superiorDepth; }
    // The private copy of the part of the player's plan that the unit heads
    // or belongs to.
    ScenForceGroup* GetPlayerPlanGroup() const { return m_playerPlanGroup.Get(); }

    // The force group that the view code's order of battle is read from: 0
    // the game plan's side groups (the on-map one when onMap is set), 1 the
    // player's plan, 2 the private player plan group, 3 to 6 the private
    // groups; null when there is none.
    ScenForceGroup* GetForceGroupForView(int32_t code, bool onMap) const;
    // The same, falling back on code 5 and then on code 0 while there is no
    // group (or, for 6, one without a root unit).
    ScenForceGroup* GetForceGroupForViewWithFallbacks(int32_t code, bool onMap) const;
    GameAnimForce* GetReportingSuperiorFromPlan() const;
    GameAnimForce* GetPlayerPlanSuperior() const;
    // Null unless the unit is on the map.
    GameAnimForce* GetOrganisationSuperior(int32_t code) const;
    // The displayed superior, the siblings and the first subordinate in the
    // view's order of battle; with rebuild set, a game's own unit first
    // rebuilds its player plan group.
    void FindOrganisationLinks(GameAnimForce* anim, bool rebuild);
    void UpdateOrganisationLinks(bool rebuild);
    // The stored depth and the newly counted one, which is then stored.
    std::pair<int32_t, int32_t> CountSuperiors();
    void BuildPlayerPlanGroup(const ScenRealForce* unit);
    // 2 when the unit's entry in the force tree is hidden.
    int32_t GetHiddenCode() const { return m_hiddenCode; }
    void SetHiddenCode(int32_t code) { m_hiddenCode = code; }

    // What the unit's symbol shows: its type's icon, its designation, its
    // command's colours (white with black text without a command) and
    // whether its side is the one named "Axis".
    const EstabForceIcon& GetIcon() const { return m_icon; }
    void SetIcon(const EstabForceIcon& icon) { m_icon = icon; }
    const std::string& GetDesignation() const { return m_designation; }
    // As stored, except for a destroyed real unit: its command's colours as
    // they are now, so that a command recoloured later recolours its dead.
    ZRColor GetCommandBackgroundColour() const;
    ZRColor GetCommandTextColour() const;
    bool IsAxis() const { return m_axis; }
    void SetAxis(bool axis) { m_axis = axis; }

    // 0 Undeployed .. 5 Fortified.
    int32_t GetDeployment() const { return m_deployment; }
    void SetDeployment(int32_t deployment) { m_deployment = deployment; }
    // 1 (foot) until the unit's own class is copied.
    int32_t GetMovementClass() const { return m_movementClass; }
    void SetMovementClass(int32_t movementClass) { m_movementClass = movementClass; }

    // What the info box and the activity marker show. The levels are
    // fractions, 0 to 1 in normal use; the artillery ammunition and fuel levels
    // are -1 for a unit that has none.
    // 0 none, 1 fired, 2 engaged, 3 bombarded, 4 struck from the air: the latest
    // within the last 5 minutes.
    int32_t GetRecentCombat() const { return m_recentCombat; }
    void SetRecentCombat(int32_t code) { m_recentCombat = code; }
    // 0 Normal, 1 Halted, 2 Retreating, 3 Routing, 4 Retreat Recovery, 5 Rout Recovery.
    int32_t GetRoutStatus() const { return m_routStatus; }
    void SetRoutStatus(int32_t status) { m_routStatus = status; }
    // The unit's rating divided as its combat values are; 0 when destroyed.
    int32_t GetCombatPowerRating() const { return m_combatPowerRating; }
    void SetCombatPowerRating(int32_t rating) { m_combatPowerRating = static_cast<uint8_t>(rating); }
    CPodFloat GetStrength() const { return m_strength; }
    CPodFloat GetCohesion() const { return m_cohesion; }
    CPodFloat GetFatigue() const { return m_fatigue; }
    CPodFloat GetMorale() const { return m_morale; }
    // Radians, 0 north, growing counter-clockwise.
    CPodFloat GetFacing() const { return m_facing; }
    CPodFloat GetSupplyLevel() const { return m_supplyLevel; }
    CPodFloat GetAmmoLevel() const { return m_ammoLevel; }
    CPodFloat GetArtilleryAmmoLevel() const { return m_artilleryAmmoLevel; }
    CPodFloat GetBasicsLevel() const { return m_basicsLevel; }
    CPodFloat GetConfidence() const { return m_confidence; }
    // One setter for the levels the info box reads, by its code (the gauge
    // codes 2 and 6 to 12, and 15 the intelligence level).
    void SetLevel(int32_t infoBoxCode, CPodFloat level);
    void SetFacing(CPodFloat facing) { m_facing = facing; }
    // Task-type codes; 26 (Blank) after a reset.
    int32_t GetMissionTaskType() const { return m_missionTaskType; }
    int32_t GetActivityTaskType() const { return m_activityTaskType; }
    void SetTaskTypes(int32_t mission, int32_t activity)
    {
        m_missionTaskType = mission;
        m_activityTaskType = activity;
    }
    // Orders sent to the unit are still on their way.
    bool HasOrdersInTransit() const { return m_ordersInTransit; }
    // The mission plan of the current task moves its forces in formation, and
    // follows the formation of its boss's task.
    bool IsFormationMove() const { return m_formationMove; }
    bool FollowsBossFormation() const { return m_followsBossFormation; }
    bool IsAtEntryPoint() const { return m_detail.atEntryPoint; }
    const ZRPoint<int32_t>& GetEntryPointLocation() const { return m_detail.entryPointLocation; }
    const std::vector<ScenRealForce*>& GetSuppliedUnits() const { return m_detail.suppliedUnits; }
    // The unit has an order of the player's plan: the info box's task flag.
    bool IsInPlayerPlan() const { return m_inPlayerPlan; }
    void SetInPlayerPlan(bool inPlan) { m_inPlayerPlan = inPlan; }
    // 0 to 3; 3 while the unit has no supply base.
    int32_t GetSupplyRouteState() const { return m_supplyRouteState; }
    void SetSupplyRouteState(int32_t state) { m_supplyRouteState = state; }
    int32_t GetFireStatus() const { return m_fireStatus; }
    void SetFireStatus(int32_t status) { m_fireStatus = status; }
    int32_t GetUnitsUnableToFire() const { return m_unitsUnableToFire; }
    int32_t GetUnitCount() const { return m_unitCount; }
    CPodFloat GetSuppression() const { return m_suppression; }
    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    // The unit's mobility (0 standing, 1 moving, 2 unable) and engagement (0
    // engaged, 1 not, 2 breaking off) and 3 x the one + the other.
    int32_t GetMobilityState() const { return m_mobilityState; }
    int32_t GetEngagementState() const { return m_engagementState; }
    int32_t GetStateCode() const { return m_stateCode; }
    bool IsFireSupportUnit() const { return m_fireSupportUnit; }
    // A contact's age by the clock: 0 seen within 5 minutes, 1 within the hour, 2 older.
    int32_t GetIntelAgeClass() const { return m_intelAgeClass; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const GameAnimForceDetail& GetDetail() const { return m_detail; }
    GameAnimForceDetail& EditDetail() { return m_detail; }

    // The activity (0 to 21) and posture (0 to 8) codes and their texts; a code
    // outside its table has the empty text.
    int32_t GetActivity() const { return m_activity; }
    int32_t GetPosture() const { return m_posture; }
    const char* GetActivityText() const { return ActivityText(m_activity); }
    const char* GetPostureText() const { return PostureText(m_posture); }
    void SetActivity(int32_t code) { m_activity = code; }
    void SetPosture(int32_t code) { m_posture = code; }
    static const char* ActivityText(int32_t code);
    static const char* PostureText(int32_t code);
    // By the rout status, then the reaction status, then the current task type;
    // a Defend task held in reserve (plan task type 5) is "In Reserve".
    static int32_t ActivityCode(int32_t routStatus, int32_t reactionStatus, int32_t currentTaskType, bool isStatic,
                                bool inReserve);
    // By the activity task type, then the deployment.
    static int32_t PostureCode(int32_t activityTaskType, int32_t deployment);
    // The recent-combat code of the four times at now (see GetRecentCombat):
    // the latest within 5 minutes, the fired time first when equal.
    static int32_t RecentCombatCode(const ZRDateTime& fired, const ZRDateTime& engaged, const ZRDateTime& bombarded,
                                    const ZRDateTime& airStrike, const ZRDateTime& now);

private:
    void CopyFrom(const GameAnimForceData& other);
    // Whether the op plan's second group changed its tree since the last refresh.
    bool RefreshOpPlanGroup(const ScenBaseForce& unit);
    // The op plan group copy's values as they stand at this refresh, which
    // RefreshOpPlanGroup leaves to the refresh's end: the unit's orders delay
    // may work out the plan group's own meanwhile, from the same units at the
    // same moment, and they are then copied instead of worked out again.
    void FinishOpPlanValues();
    // The supplying base, the route state and kind, and a base's figures.
    void RefreshSupply(const ScenRealForce& unit);
    void RefreshDetail(const ScenBaseForce& unit, int divisor);
    void RefreshOrdersDelay(const ScenBaseForce& unit);
    void RefreshUnwatched(const ScenBaseForce& unit, const ScenRealForce* real);
    // The contact behind the unit (null for any other unit), its sighting age taken.
    const ScenIntelEnemyForce* RefreshSightingAge(const ScenBaseForce& unit);
    // A lost contact (sighting age 2) keeps the figures last shown.
    bool IsSightingLost() const { return m_sightingAge == 2; }

    GameAnimForce* m_owner = nullptr;
    bool m_real = true;
    int32_t m_status = 4;
    EstabForce* m_estabForce = nullptr;
    ScenSide* m_side = nullptr;
    int32_t m_reactionStatus = 0;
    CPodFloat m_fuelLevel = CPodFloat(-1);
    int32_t m_afvCount = 0;
    int16_t m_armourValue = 0;
    int16_t m_antiPersonnelValue = 0;
    int16_t m_antiArmourValue = 0;
    int16_t m_bombardmentValue = 0;
    int32_t m_bridgeCount = 0;
    int32_t m_infantryValue = 0;
    int32_t m_engineerValue = 0;
    int32_t m_deployment = 0;
    int32_t m_movementClass = 1;
    CPtr<ScenForceGroup> m_opPlanGroup;
    // Set by RefreshOpPlanGroup when the copy's values are still to be taken
    // from it, cleared by FinishOpPlanValues in the same refresh.
    const ScenForceGroup* m_opPlanValuesSource = nullptr;
    CPtr<ScenForceGroup> m_missionPlanGroup;
    CPtr<ScenForceGroup> m_taskGroup;
    CPtr<ScenForceGroup> m_opPlanSecondGroup;
    CPtr<ScenForceGroup> m_formationGroup;
    bool m_onPlayersSide = false;
    int32_t m_supplyRouteKind = 0;
    // The animated unit of the unit's superior at the last refresh in a game.
    GameAnimForce* m_superForce = nullptr;
    GameAnimForce* m_displayedSuperior = nullptr;
    GameAnimForce* m_previousSibling = nullptr;
    GameAnimForce* m_nextSibling = nullptr;
    GameAnimForce* m_firstSubordinate = nullptr;
    GameAnimForce* m_reportingSuperior = nullptr;
    int32_t m_superiorDepth = 0;
    CPtr<ScenForceGroup> m_playerPlanGroup;
    int32_t m_hiddenCode = 0;
    EstabForceIcon m_icon;
    std::string m_designation;
    ZRColor m_commandBackground{0x00FFFFFFu};
    ZRColor m_commandText;
    bool m_axis = false;
    int32_t m_fuelledVehicles = 0;
    int32_t m_typeFuelledVehicles = 0;
    int32_t m_sightingAge = 0;
    std::vector<GameAnimThreat> m_visibleThreats;
    int32_t m_recentCombat = 0;
    int32_t m_routStatus = 0;
    uint8_t m_combatPowerRating = 0;
    CPodFloat m_strength;
    CPodFloat m_cohesion;
    CPodFloat m_fatigue;
    CPodFloat m_morale;
    CPodFloat m_facing;
    CPodFloat m_supplyLevel;
    CPodFloat m_ammoLevel;
    CPodFloat m_artilleryAmmoLevel = CPodFloat(-1);
    CPodFloat m_basicsLevel;
    CPodFloat m_confidence;
    CPodFloat m_suppression;
    int32_t m_missionTaskType = 26;
    int32_t m_activityTaskType = 26;
    bool m_inPlayerPlan = false;
    bool m_ordersInTransit = false;
    bool m_formationMove = false;
    bool m_followsBossFormation = false;
    int32_t m_supplyRouteState = 3;
    int32_t m_fireStatus = 0;
    int32_t m_unitsUnableToFire = 0;
    int32_t m_unitCount = 1;
    int32_t m_activity = 14;
    int32_t m_posture = 3;
    ZRPoint<int32_t> m_location{-1, -1};
    std::string m_name;
    int32_t m_mobilityState = 0;
    int32_t m_engagementState = 1;
    int32_t m_stateCode = 1;
    bool m_fireSupportUnit = false;
    int32_t m_intelAgeClass = 0;
    GameAnimForceDetail m_detail;
};
