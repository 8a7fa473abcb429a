#pragma once
// A unit as every subsystem sees it: real units and the other side's intelligence
// copies answer one virtual interface, so that planners, events and displays can
// treat both alike.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "map/LineOfSightRequest.h"

class EstabAmmo;
class EstabEquipment;
class EstabForce;
class EstabForceIcon;
class EstabNation;
class EstabService;
class GameAnimForce;
class MapTerrainTable;
class ScenCommand;
class ScenCommander;
class ScenDepot;
class ScenDump;
class ScenMissionPlan;
class ScenTask;
class ScenForceGroup;
class ScenHumanPlayer;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenRoute;
class ScenSide;
class ScenSideIntel;
class ScenWeatherRegion;
struct AffectedPlanRecord;
struct AmmoCount;
struct BombardmentExposure;
class FPRouteOutput;
struct CrewSlot;
struct EquipmentCount;
struct FireDistances;
struct FireExposure;
struct FireWeaponEntry;
struct VehicleHolding;
struct VehicleItem;
struct WeaponCount;
class EstabWeapon;
class ScenDump;
class ScenUnitAmmo;
class ScenUnitEquipment;

// Notification codes that units send.
enum ScenUnitNotification : int {
    kNotifyUnitDeleted = 91001,
    kNotifyUnitLeftPlay = 91002,
    kNotifyUnitLeftMap = 91003,
    kNotifyUnitStatusSet = 91004,
    kNotifyUnitArrived = 91005,
};

class ScenBaseForce;

// Told of every change of a force's location, extent, sight range, status,
// confidence or real unit, so that spatial indices of forces keep up without
// scanning them. Called
// on the thread that makes the change; the force must not be read there.
class ForcePlacementObserver {
public:
    // Called holding the notice lock.
    virtual void OnPlacementChanged(const ScenBaseForce* force) = 0;

protected:
    ~ForcePlacementObserver() = default;

    // The lock every notice is given under, for an observer's own reads and
    // writes of what it keeps of its notices: a change takes one lock however
    // many observers it has.
    class NoticeLock {
    public:
        NoticeLock();
        ~NoticeLock();
        NoticeLock(const NoticeLock&) = delete;
        NoticeLock& operator=(const NoticeLock&) = delete;
    };
};

class ScenBaseForce : public CPodPersistent, public ZRSubject {
    POD_DECLARE_CLASS(ScenBaseForce)

public:
    enum Status : int32_t {
        kStatusOnMap = 0,
        kStatusDestroyed = 1,
        kStatusReinforcement = 2,
        kStatusUnused = 3,
        kStatusInactive = 4,
    };

    enum Fate : int32_t {
        kFateDestroyed = 0,
        kFateSurrendered = 1,
        kFateDisbanded = 2,
        kFateNone = 3,
    };

    enum Category : int32_t {
        kCategoryLine = 0,
        kCategoryLineSupport = 1,
        kCategorySupport = 2,
        kCategoryHQ = 3,
        kCategoryBase = 4,
        kCategoryStatic = 5,
    };

    // The most men or items of one kind a stored unit may hold: the largest
    // whole number of the fixed-point form, in which counts are scaled and
    // shared out. A file with more is damaged.
    static constexpr int32_t kMaxHeldCount = 524287;

    ScenBaseForce();
    ~ScenBaseForce() override;

    // The fifty operations of every unit, in slot order.
    void Serialise(CPodArchive& archive) override;
    virtual void Delete();
    virtual ScenBaseForce* MarkChanged();
    virtual bool IsReal() const { return false; }
    virtual bool IsIntelCopy() const { return false; }
    virtual const EstabForceIcon& GetIcon() const = 0;
    virtual char* CopyDesignation(char* buffer) const = 0;
    virtual const char* GetDesignation() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetHistoryText() const = 0;
    virtual ScenCommander* GetCommander() const = 0;
    virtual EstabService* GetService() const = 0;
    virtual EstabNation* GetNation() const = 0;
    virtual ScenSide* GetSide() const = 0;
    virtual ScenCommand* GetCommand() const = 0;
    virtual ScenWeatherRegion* GetWeatherRegion() const = 0;
    virtual int32_t GetCurrentTaskType() const = 0;
    virtual CPodFloat GetCommsRating() const = 0;
    virtual CPodFloat GetStaffQuality(bool own) const;
    virtual int32_t GetEquipmentQuantity(EstabEquipment* equipment) const = 0;
    virtual void GetEquipmentHoldings(std::vector<EquipmentCount>& list) const = 0;
    virtual int32_t GetAFVCount() const = 0;
    virtual int32_t GetNonAFVCount() const = 0;
    virtual int32_t GetGunCount() const = 0;
    virtual int32_t GetSmallArmCount() const = 0;
    virtual int32_t GetAmmoTotal() const = 0;
    virtual int32_t GetAmmoQuantity(EstabAmmo* ammo) const = 0;
    virtual void GetAmmoHoldings(std::vector<AmmoCount>& list) const = 0;
    virtual CPodFloat GetBasicsQuantity() const = 0;
    virtual CPodFloat GetFuelQuantity() const = 0;
    virtual int32_t GetActivityKind() const = 0;
    virtual ZRPoint<int32_t> GetLocation() const = 0;
    virtual ZRPoint<int32_t> GetNextLocation() const = 0;
    virtual int32_t GetMoveDirectionCode() const = 0;
    virtual ZRColor GetCommandBackgroundColour() const = 0;
    virtual ZRColor GetCommandTextColour() const = 0;
    virtual const char* GetLabel() const = 0;
    virtual CPodFloat GetStrength() const = 0;
    virtual CPodFloat GetCohesion() const = 0;
    virtual CPodFloat GetFatigue() const = 0;
    virtual CPodFloat GetMorale() const = 0;
    virtual int32_t GetRoutStatus() const = 0;
    virtual int32_t GetFacingDirectionCode() const = 0;
    virtual int32_t GetDeployment() const = 0;
    virtual int32_t GetMissionTaskType() const = 0;
    virtual int32_t GetActivityTaskType() const = 0;
    virtual CPodFloat GetAmmoLevel() const = 0;
    virtual CPodFloat GetFuelLevel() const = 0;
    virtual CPodFloat GetBasicsLevel() const = 0;
    // The two the real unit adds after the fifty; a copy has neither.
    virtual ScenRealForce* GetParentForce() const { return nullptr; }
    virtual int32_t GetFuelledVehicleCount() const { return 0; }

    // The real unit behind this one (itself), or null for an intelligence copy.
    // One virtual call: every pass asks it of the units and contacts it meets.
    virtual ScenRealForce* AsReal() { return nullptr; }
    virtual const ScenRealForce* AsReal() const { return nullptr; }

    // --- The record ---
    // Inline while the reference keeps what it found: asked of every unit that
    // is sighted, fires or is summed.
    EstabForce* GetEstabForce() const
    {
        if (EstabForce* kept = m_estab.GetKept())
            return kept;
        return LoadEstabForce();
    }
    bool HasNoEstab() const;
    void SetEstab(EstabForce* estab);
    // Counts every change of any unit's establishment reference, so that a
    // memo of what units' establishments allow can tell that it still holds.
    static uint32_t GetEstabChangeCount();
    // The same for real units only: intelligence copies change theirs often.
    static uint32_t GetRealEstabChangeCount();
    const CPodIDPtr<EstabForce>& GetEstabRef() const { return m_estab; }

    int32_t GetStatus() const { return m_status; }
    // Asks for the memory that a pass over many forces reads first, ahead of
    // the reads: such passes visit forces scattered across the heap.
    void PrefetchPlacement() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_status);
        __builtin_prefetch(&m_location);
        __builtin_prefetch(&m_frontage);
    }
    bool IsOnMap() const { return m_status == kStatusOnMap; }
    void SetStatus(int32_t status);
    int32_t GetFate() const { return m_fate; }
    void SetFate(int32_t fate);
    const ZRDateTime& GetFateTime() const { return m_fateTime; }
    void SetFateTime(const ZRDateTime& time);
    void SetLocation(const ZRPoint<int32_t>& point);
    static void AddPlacementObserver(ForcePlacementObserver* observer);
    static void RemovePlacementObserver(ForcePlacementObserver* observer);
    void NotePlacementChange() const;
    // Raised whenever a force may start or stop being on the map and breaking
    // (its status or rout status set to another value, a force read or copied,
    // a side's list of forces changed), so that lists of breaking forces know
    // when to look again.
    static uint64_t GetBreakingRevision();
    static void NoteBreakingChange();
    // Raised whenever any unit's superior is set, cleared or read from storage, so that a
    // memo of what walks up the chain of command found knows when to look again.
    static uint64_t GetChainRevision();
    static void NoteChainChange();
    // Raised at every change of what the force-ratio sums read of a unit (its
    // status, location, establishment, men, rout status, ratings, levels and
    // holdings counts) and whenever a force is read, copied or deleted, so that
    // a memo of those sums over the units near a point knows when it holds.
    // The unit's own stamp takes the revision's new value at each of its own
    // changes but those of its location, which its figures do not read, so
    // that a memo of one unit's figures knows when it holds.
    static uint64_t GetRatioFiguresRevision();
    void NoteRatioFiguresChange();
    void NoteRatioFiguresPlaceChange();
    // Appends the forces of the raises after the revision since, up to until, in
    // turn (a force once for each of its raises); false when the latest raises
    // kept no longer reach back to since, or another thread's raise is still
    // being written. Never dereferences them: a force may have gone since.
    static bool CollectRatioFiguresChanges(uint64_t since, uint64_t until, std::vector<const ScenBaseForce*>& out);
    uint64_t GetRatioFiguresStamp() const { return m_ratioFiguresStamp; }
    // The revision of the unit's latest raise, those of its location included:
    // a unit whose latest raise is not after a revision has not been raised
    // since, however far back the log reaches.
    uint64_t GetRatioRaisedRevision() const { return m_ratioRaisedRevision; }
    CPodFloat GetFacing() const { return m_facing; }
    void SetFacing(CPodFloat facing);
    CPodFloat GetSpeed() const { return m_speed; }
    void SetSpeed(CPodFloat speed);
    void SetDeployment(int32_t deployment);
    int32_t GetFormationType() const { return m_formationType; }
    void SetFormationType(int32_t formationType);
    int32_t GetUnitFrontage() const { return m_frontage; }
    void SetUnitFrontage(int32_t frontage);
    int32_t GetUnitDepth() const { return m_depth; }
    void SetUnitDepth(int32_t depth);
    int32_t GetSpareCode() const { return m_spareCode; }
    void SetRoutStatus(int32_t routStatus);
    CPodFloat GetOwnStaffQuality() const { return m_staffQuality; }
    void SetStaffQuality(CPodFloat quality);
    int32_t GetPersonnel() const { return m_personnel; }
    // Below this many men a unit counts as a remnant: a quarter of its
    // establishment, at least 1 (1 without an establishment).
    int32_t GetRemnantThreshold() const;
    void SetPersonnel(int32_t personnel);
    void SetCohesion(CPodFloat value);
    void SetFatigue(CPodFloat proportion);
    CPodFloat GetFatiguePoints() const { return m_fatiguePoints; }
    void SetFatiguePoints(CPodFloat points);
    void SetMorale(CPodFloat value);
    CPodFloat GetExperience() const { return m_experience; }
    void SetExperience(CPodFloat value);
    CPodFloat GetTraining() const { return m_training; }
    void SetTraining(CPodFloat value);
    CPodFloat GetFitness() const { return m_fitness; }
    void SetFitness(CPodFloat value);
    CPodFloat GetAggression() const { return m_aggression; }
    void SetAggression(CPodFloat value);
    CPodFloat GetStubbornness() const { return m_stubbornness; }
    void SetStubbornness(CPodFloat value);
    CPodFloat GetAFVLevel() const { return m_afvLevel; }
    void SetAFVLevel(CPodFloat value);
    CPodFloat GetNonAFVLevel() const { return m_nonAfvLevel; }
    void SetNonAFVLevel(CPodFloat value);
    CPodFloat GetGunLevel() const { return m_gunLevel; }
    void SetGunLevel(CPodFloat value);
    CPodFloat GetSmallArmLevel() const { return m_smallArmLevel; }
    void SetSmallArmLevel(CPodFloat value);
    CPodFloat GetEquipmentLevel() const { return m_equipmentLevel; }
    void SetEquipmentLevel(CPodFloat value);
    void SetAmmoLevel(CPodFloat value);
    void SetFuelLevel(CPodFloat value);
    void SetBasicsLevel(CPodFloat value);
    CPodFloat GetInitialAmmoLevel() const { return m_initialAmmoLevel; }
    void SetInitialAmmoLevel(CPodFloat value);
    CPodFloat GetInitialFuelLevel() const { return m_initialFuelLevel; }
    void SetInitialFuelLevel(CPodFloat value);
    CPodFloat GetInitialBasicsLevel() const { return m_initialBasicsLevel; }
    void SetInitialBasicsLevel(CPodFloat value);
    GameAnimForce* GetAnimForce() const { return m_animForce; }
    // Set by the animation manager, which owns the object.
    void SetAnimForce(GameAnimForce* animForce) { m_animForce = animForce; }
    bool IsDisplayChanged() const { return m_displayChanged; }
    void SetDisplayChanged(bool changed) { m_displayChanged = changed; }
    // What the animation's pass over every unit reads first, asked for ahead.
    void PrefetchDisplay() const
    {
        __builtin_prefetch(&m_status);
        __builtin_prefetch(&m_displayChanged);
    }

    void CopyBaseValues(const ScenBaseForce& other);
    int32_t GetMovementClass() const;
    // The same with the unit's type (GetEstabForce), already read.
    int32_t GetMovementClass(const EstabForce* estab) const;
    bool IsStatic() const;
    // The same of a type already read.
    static bool IsStatic(const EstabForce* estab);
    // Artillery always deploys to fire and armour never; other units when the
    // weapons that must deploy give at least 0.4 of their firepower at 100 m.
    bool MustDeployToFire(int fireType) const;
    ZRDuration GetFacingChangeDuration() const;
    ZRDuration GetFormationChangeDuration() const;

    // --- Combat and strength values (0 without an establishment) ---
    int16_t GetArmourValue() const;
    CPodFloat GetArmourPerAFV() const;
    int16_t GetInfantryValue() const;
    CPodFloat GetReconValue() const;
    int16_t GetEngineerValue() const;
    int16_t GetAntiPersonnelValue(int index, int range) const;
    void GetAntiPersonnelValues(int index, int16_t (&values)[8]) const;
    int16_t GetAntiArmourValue(int index, int range) const;
    void GetAntiArmourValues(int index, int16_t (&values)[8]) const;
    int16_t GetAntiAirValue(int index, int range) const;
    void GetAntiAirValues(int index, int16_t (&values)[8]) const;
    int16_t GetBombardmentValue(int index) const;
    CPodFloat GetEffectiveStrength() const;
    CPodFloat GetCombatPower() const;
    int32_t GetCombatPowerRating() const;
    CPodFloat GetAverageCondition() const;
    int32_t GetHoldingsCount() const;
    CPodFloat GetEquipmentProportion() const;
    CPodFloat GetSupplyProportion() const;

    // --- Geometry ---
    void GetFootprintCorners(ZRPoint<int32_t> (&corners)[4]) const;
    ZRPoint<int32_t> GetRelativePosition(const ScenBaseForce& other) const;
    int32_t GetDirectionCodeTo(const ScenBaseForce& other) const;
    // The quarter, by this unit's facing, in which the other lies: 0 front,
    // 1 left, 2 right, 3 rear.
    int GetRelativeSector(const ScenBaseForce& other) const;
    void SetFootprintForFormation(int32_t formationType, bool fullSpacing);
    // The frontage and depth for the current task: towards the formation's
    // figures by at most 133 metres a step, or the plain formation footprint.
    void UpdateFootprintForTask();
    // The unit it follows on the march in the formation of its current task.
    ScenRealForce* FindUnitAhead() const;

    // --- Chain of command, human control and seniority ---
    ScenHumanPlayer* GetHumanPlayer() const;
    bool IsUnderDirectHumanControl() const;
    int32_t GetStaffSupportSetting() const;
    bool IsSideTopForce() const;
    bool IsHQOfEchelon(int32_t echelon) const;
    bool IsHQAtOrAboveEchelon(int32_t echelon) const;
    bool IsHQAtOrBelowEchelon(int32_t echelon) const;
    bool IsBase() const;
    bool IsSeniorTo(const ScenBaseForce* other) const;
    bool IsBaseSeniorTo(const ScenBaseForce* other) const;

    // --- Unit tree and command assignment (real units; a copy has no tree) ---
    using SubordinateList = CPodVector<CPodIDPtr<ScenRealForce>>;
    SubordinateList::const_iterator GetSubordinateIterator() const;
    SubordinateList::const_iterator GetSubordinateEnd() const;
    void AddSubordinate(ScenRealForce* force, bool removeFromOld);
    void RemoveSubordinate(ScenRealForce* force);
    bool IsAncestorOf(const ScenBaseForce* force) const;
    // Whether either unit (null for none) is above this one: both ancestries in one walk.
    bool IsBelowEither(const ScenBaseForce* first, const ScenBaseForce* second) const;
    void GetAncestry(std::vector<ScenBaseForce*>& list);
    ScenRealForce* GetOnMapAncestor() const;
    ScenRealForce* GetOnMapBaseSubordinate(bool requireHoldMission) const;
    bool HasOnMapHQSubordinate() const;
    bool HasOnMapHQSubordinateInGroup(ScenForceGroup* group) const;
    void SetCommand(ScenCommand* command);
    void InheritCommand();

    // --- What the task code asks (least forms until their own Parts are built) ---
    CPodFloat GetHoldValue() const;
    CPodFloat EstimateRouteFuelNeed(int kind, int argument, const ZRDateTime& routeStamp) const;
    void AddStockRequirements(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                              CPodFloat fuelFactor) const;

    // --- Type tests, readiness and intelligence pictures ---
    bool IsLongRangeArtillery() const;
    bool CanBuildBridge() const;
    bool IsBridging() const;
    // IsBridging without the task test.
    bool IsInBridgingPosture() const;
    bool IsReadyForOnCallSupport() const;
    // False only when IsReadyForOnCallSupport cannot hold whatever the unit
    // does: its establishment is known and cannot bombard.
    bool MayBeReadyForOnCallSupport() const;
    ScenSideIntel* GetSideIntel() const;
    ScenSideIntel* GetSideIntelInProgress() const;
    ScenSideIntel* GetOpposingIntelInProgress() const;

    // --- Sighting (this unit observes) ---
    // depth / 3 in a Road Column, else (frontage + depth) / 4.
    int32_t GetEffectiveRadius() const
    {
        if (m_formationType == 1)
            return m_depth / 3;
        // In 64 bits: a damaged file's frontage and depth can overflow the sum.
        return int32_t((int64_t(m_frontage) + m_depth) / 4);
    }
    // The stretch of its own sight lines next to the unit that is not
    // examined: the effective radius, more when dug in (by the bonus).
    int32_t GetObserverRadius() const;
    static constexpr int32_t kDugInSightBonus = 50;
    // The target classes of this unit as others see it.
    int32_t GetSignatureClass() const;
    int32_t GetActivityClass() const;
    int32_t GetExposureClass() const;
    // One draw per test; false without a terrain table.
    bool CanSee(const ScenBaseForce* target) const;
    CPodFloat GetSightingProbability(const ScenBaseForce* target) const;
    // The weather half of the sight lines a pass draws one after another, read
    // once for each weather region: no pass changes the hour or the weather.
    struct SightWeather {
        const ScenWeatherRegion* region = nullptr;
        int32_t weather = 0;
        int32_t light = 0;
        bool known = false;
        // The reach figures of the weather and light above on the table, which
        // no pass changes either.
        const MapTerrainTable* table = nullptr;
        SightReach reach;
    };
    CPodFloat GetSightingProbability(const ScenBaseForce* target, SightWeather& weather) const;
    // What a pass of this unit over real units reads once for them all, at
    // the first: their weather region (the scenario's default), the terrain
    // table and this unit's radius as an observer. No pass changes the
    // scenario's regions or table, nor the unit's formation, extent or
    // deployment: a pass is over before any of them changes.
    struct SightPass {
        SightWeather weather;
        ScenWeatherRegion* region = nullptr;
        MapTerrainTable* table = nullptr;
        int32_t observerRadius = 0;
        bool known = false;
    };
    CPodFloat GetSightingProbability(const ScenRealForce* target, SightPass& pass) const;
    // The table, light and weather a pass over real units sees them under,
    // as that pass reads them; the table null when there is none or the
    // conditions are not yet known.
    struct RealUnitsSight {
        MapTerrainTable* table = nullptr;
        int32_t light = 0;
        int32_t weather = 0;
    };
    static RealUnitsSight GetRealUnitsSight();
    bool CanSeeIntelForce(const ScenIntelEnemyForce* force) const;
    bool CanSeePoint(const ZRPoint<int32_t>& point) const;
    // Whether anything of the point or the unit can be seen from here under
    // the current visibility; no draw.
    bool HasLineOfSightTo(const ZRPoint<int32_t>& point) const;
    bool HasLineOfSightToForce(const ScenBaseForce* target) const;
    // How strongly this unit's sightings raise its side's confidence: the
    // product of 0.9..1.0 for each of experience, training, fitness and morale.
    CPodFloat GetSightingFactor() const;

    // --- Mission-plan queries ---
    // A null plan means the mission plan of the current task. Walks up the chain
    // of superior plans examine at most 99 of them.
    bool HasMissionTaskOfType(int32_t taskType) const;
    bool IsOnHoldMission() const;
    bool IsOnMissionOfType(int32_t taskType, ScenMissionPlan* plan = nullptr, ScenTask* missionTask = nullptr) const;
    bool IsOnInterimMission(ScenMissionPlan* plan = nullptr, ScenTask* missionTask = nullptr) const;
    bool IsOnStaticDefendMission(ScenMissionPlan* plan = nullptr, ScenTask* missionTask = nullptr) const;
    // Copies into route the route of the highest qualifying Move mission task.
    bool FindMoveRoute(ScenRoute& route, ScenTask* task, ScenMissionPlan* plan, ScenTask* missionTask,
                       int32_t formationType) const;
    // The location and area radius of the side's Exit task nearest to the
    // mission's Exit objective; point and radius are untouched when false.
    bool FindExitObjective(ZRPoint<int32_t>& point, int32_t& radius, ScenMissionPlan* plan,
                           ScenTask* missionTask) const;
    bool FindAttackObjective(ZRPoint<int32_t>& point, bool& hHourPending, ScenMissionPlan* plan,
                             ScenTask* missionTask, bool skipAttack, bool skipProbe) const;
    bool IsBunkeringDownInChain(ScenMissionPlan* plan) const;
    bool IsInAssaultPhase() const;
    bool IsInAssaultPhaseChain(ScenMissionPlan* plan) const;
    // The supply level settings of the current mission's objective; 1.0 without task.
    CPodFloat GetObjectiveAmmoLevel() const;
    CPodFloat GetObjectiveBasicsLevel() const;
    CPodFloat GetObjectiveFuelLevel() const;
    // Metres; computed first when none is stored (-1 for an intelligence copy).
    int32_t GetVisibilityRange();
    int32_t ComputeVisibilityRange();
    CPodFloat GetReferenceStrength() const;
    CPodFloat GetReferenceEquipment() const;
    // The holdings recount, then the visibility range.
    void RefreshDerivedValues();

    // --- Resupply requests in the event list ---
    // A request event of this unit, else an open request of its base's depot.
    bool HasPendingResupplyRequest() const;
    void CancelResupplyRequestEvents();

    // --- Emergency supplies received since the evening determination ---
    // Kept in memory only: the stored form has no place for them, so a loaded
    // game starts them at 0.
    void ResetEmergencyReceipts();
    // Adds the dump's stocks to the counters.
    void AddEmergencyReceipts(const ScenDump& dump);
    // Days of supply an emergency may bring in between two evening determinations.
    static constexpr int kEmergencyAllowanceDays = 1;
    // The requirement for those days less what emergencies already brought, each
    // kind at least 0, into the cleared dump.
    void GetEmergencyAllowance(ScenDump& dump) const;
    int32_t GetEmergencyAmmoReceived() const { return m_emergencyAmmoReceived; }
    int32_t GetEmergencyBasicsReceived() const { return m_emergencyBasicsReceived; }
    int32_t GetEmergencyFuelReceived() const { return m_emergencyFuelReceived; }

    // --- Holdings (real units; a copy holds nothing) ---
    bool HasEquipment(EstabEquipment* equipment, bool includeEmpty) const;
    bool HasAmmo(EstabAmmo* ammo) const;
    void SetEquipmentQuantity(EstabEquipment* equipment, int32_t quantity);
    void SetAmmoQuantity(EstabAmmo* ammo, int32_t quantity);
    void ClearEquipmentHoldings();
    void AddEquipmentHolding(const ScenUnitEquipment& holding);
    void ClearAmmoHoldings();
    void AddAmmoHolding(const ScenUnitAmmo& holding);
    void SetBasicsQuantity(CPodFloat quantity);
    void SetFuelQuantity(CPodFloat quantity);
    void SetBridgeCount(int32_t count);
    int32_t GetBridgeCount() const;
    CPodFloat GetBombardAmmoLevel() const;
    int32_t CountWeaponsFiringAmmo(EstabAmmo* ammo) const;
    bool EqualiseSingleShotWeapons();
    void RecountHoldings();
    CPodFloat ComputeEquipmentLevel() const;
    void TransferHoldingsTo(CPodFloat fraction, ScenBaseForce* target);

    // --- Staff capacity, staff efficiency and orders delays ---
    // A whole number; without an asker, the capacity of the assigner who staffs
    // the boss task of the unit's current mission.
    CPodFloat GetStaffCapacity(const ScenBaseForce* asker) const;
    CPodFloat GetStaffLoad() const;
    // What a unit weighs on a headquarters' staff, 0.25 to 4.
    static CPodFloat GetStaffLoadWeight(const ScenBaseForce* hq, const ScenBaseForce* unit);
    CPodFloat GetStaffEfficiency() const;
    // The same, for a caller that asks it of many units and has looked up
    // whether this one is its side's on-map root force.
    CPodFloat GetStaffEfficiency(bool topHQ) const;
    // noRandom takes the chance factor at its low end instead of a draw.
    ZRDuration GetUnitOrdersDelay(bool noRandom) const;
    ZRDuration GetInheritedOrdersDelay(bool noRandom) const;
    // group null: the unit's op-plan force group; levelFactor 1.0: the whole depth.
    ZRDuration GetForceOrdersDelay(ScenForceGroup* group, CPodFloat levelFactor, bool noRandom) const;
    // What a game's reading of the unit's delays without chance leaves behind,
    // for a reader that wants no figure of them: the op-plan group's values
    // worked out for the minute wherever the unit's own delay (the inherited
    // part with it) is above nothing and the force delay reads them.
    void ReadOrdersDelayValues() const;
    ZRDateTime GetArrivalTime() const;
    void SetArrivalTime(const ZRDateTime& time);

    // --- Supply levels and consumption ---
    // The fuel level over the held share of the fuel-using vehicles.
    CPodFloat GetEffectiveFuelLevel() const;
    // At or below x, for a unit with fuel-using vehicles.
    bool IsFuelBelow(CPodFloat x) const;
    // Per minute.
    CPodFloat GetBasicsConsumptionRate() const;
    CPodFloat GetFuelConsumptionRate(int eventType, int movementIndex, CPodFloat unused) const;
    // 1.0 while supplies are adequate; when they run short, a factor that
    // grows with the shortage and the supply state and is scaled by the unit's
    // quality, 0.8 for a trained, experienced and fit unit to 1.2 for one that
    // is none of them, so a good unit a little short stands below 1.0.
    CPodFloat GetSupplyShortageFactor() const;
    // How hard the unit's condition presses on it: the supply shortage
    // factor when supplies run short, else 0.8 for a trained, experienced and
    // fit unit up to 1.2 for one that is none of them.
    CPodFloat GetStressFactor() const;
    void ApplyInitialLevels();
    void ApplyInitialAmmoLevel(CPodFloat level);
    void ApplyInitialFuelLevel(CPodFloat level);
    void ApplyInitialBasicsLevel(CPodFloat level);
    void InitialiseOwnDepot();
    void SetPendingAmmo(int32_t amount);
    void SetPendingBasics(int32_t amount);
    void SetPendingFuel(int32_t amount);
    void ClearPendingSupplies();
    void AddPendingSupplies(const ScenDump& dump);
    ZRDateTime GetLastResupplyTime() const;
    void SetLastResupplyTime(const ZRDateTime& time);
    // Vehicles held whose record uses fuel, counted from the holdings.
    int32_t CountFuelledVehicles() const;
    // Selectors: 11 AFV types, 12 types 7 to 10, 13 types 7 to 9, 14 fuel-using
    // vehicles, 15 all; any other value the vehicles of that type.
    void ListVehicleHoldings(int selector, std::vector<VehicleHolding>& list) const;

    // --- Threat memory and pressures ---
    // The amount is taken as 16 bits; counters stay within 0..255 and a fifth
    // spills to the neighbouring sectors.
    void AddSoftThreat(int sector, int amount);
    void AddHardThreat(int sector, int amount);
    void AddBombardThreat(int amount);
    void AddAirThreat(int amount);
    // Every counter times 0.8.
    void DecayThreat();
    // The editor's reset of what a run leaves behind: the threat memory of
    // every sector and of bombardment and air attack.
    void ResetForEditing();
    int GetMainThreatDirection() const;
    static int GetFacingSector(CPodFloat angle);
    // The map's colour of a supply line status: 0 green, 1 amber, 2 red, any
    // other black; the dark shade for the line to the unit's own base.
    static ZRColor GetSupplyLineColour(int32_t status, bool dark = false);
    CPodFloat GetDirectFirePressure() const;
    CPodFloat GetBombardmentPressure() const;
    CPodFloat GetAirPressure() const;
    // The latest of the last air-strike, bombarded and fire-received times.
    ZRDateTime GetLastEngagedTime() const;

    // --- Combat stress, suppression and the combat dates ---
    // Loss fraction 0..1; a bombardment or an air strike costs cohesion even at 0.
    void ApplyCombatStress(CPodFloat stress, bool bombardment, bool airStrike);
    // kind 1 is a demolition, 0 a bombardment.
    void ApplyBombardmentResult(BombardmentExposure& exposure, int kind);
    void FillBombardmentExposure(BombardmentExposure& exposure) const;
    void FillFireExposure(FireExposure& exposure) const;
    // Aspects 1 and 2 take half the frontage, all others half the depth.
    void FillFireDistances(int aspect, int firerAspect, const ZRPoint<int32_t>& firerLocation,
                           int32_t firerFrontage, int32_t firerDepth, FireDistances& result) const;
    // Once per task step with the current task's performance rating.
    void RecoverSuppression(CPodFloat performance);
    // Each date setter marks the unit changed; those with an action record it
    // for a time after the epoch.
    void SetLastMoveTime(const ZRDateTime& time);
    void SetHaltTime(const ZRDateTime& time);
    void SetLastFiredTime(const ZRDateTime& time);
    void SetLastAirStrikeTime(const ZRDateTime& time);
    void SetLastBombardedTime(const ZRDateTime& time);
    void SetLastAntiArmourFireTime(const ZRDateTime& time);
    void SetLastAntiPersonnelFireTime(const ZRDateTime& time);
    void SetStepTime(const ZRDateTime& time);
    ZRDateTime GetLastAirStrikeTime() const;
    ZRDateTime GetLastBombardedTime() const;
    ZRDateTime GetHaltTime() const;
    void SetFiredAntiPersonnel();
    void SetFiredAntiArmour();
    void SetFiredBombard();
    void ClearFiredFlags();
    void SetNewArrivalFlag(bool newArrival);
    bool IsNewArrival() const;

    // --- Weapons that can fire and targets offered ---
    // Every RoundRandomly takes one draw, in walk order: holdings in order, each
    // followed depth first by its armaments.
    void CollectFireWeapons(std::vector<FireWeaponEntry>& list, CPodFloat factor) const;
    void CollectArmamentFireWeapons(EstabEquipment* equipment, int64_t carriers, std::vector<FireWeaponEntry>& list,
                                    CPodFloat factor, CPodFloat cohesionFactor, CPodFloat trainingFactor,
                                    CPodFloat experienceFactor, CPodFloat suppressionFactor) const;
    int32_t GetDeployLimitedCount(EstabWeapon* weapon, int32_t count) const;
    void CollectBombardWeapons(std::vector<WeaponCount>& list) const;
    void CollectArmamentBombardWeapons(EstabEquipment* equipment, int64_t carriers, std::vector<WeaponCount>& list,
                                       CPodFloat cohesionFactor, CPodFloat trainingFactor,
                                       CPodFloat experienceFactor, CPodFloat suppressionFactor) const;
    void CollectWeaponsWithRange(int fireType, std::vector<WeaponCount>& list) const;
    void CollectArmamentWeaponsWithRange(int fireType, EstabEquipment* equipment, int64_t carriers,
                                         std::vector<WeaponCount>& list) const;
    void ListExposedAFVs(std::vector<VehicleItem>& list, CPodFloat factor) const;

    // --- Capability and planning figures ---
    // 0.1..1.0; 0.6561 with every rating at 0.
    CPodFloat GetCommandFactor() const;
    bool IsCapableOf(int32_t taskType) const;
    bool CanBombard() const;
    // 0 standing, 1 moving, 2 unable to move (a static unit, or one halted).
    int32_t GetMobilityState() const;
    // 0 engaged (fired, fired on, shelled or struck within the last 5
    // minutes), 1 not engaged, 2 breaking off (retreating or routing). A
    // contact is taken as not engaged unless it is seen breaking off.
    int32_t GetEngagementState() const;
    // 3 x the mobility state + the engagement state, 0 to 8.
    int32_t GetStateCode() const { return 3 * GetMobilityState() + GetEngagementState(); }
    // The unit can bombard and its type has bombardment firepower at the index
    // (0 or 1; any other index: at either).
    bool IsFireSupportUnit(int index) const;
    bool HasUnitAhead() const;
    // The current task's formation, or the formation owning its sub-group,
    // lists the unit.
    bool IsFormationMember() const;

    // --- Fatigue, morale and the checks of a task step ---
    void UpdateFatigue(CPodFloat exertion);
    void StepMorale();
    bool PassesFatigueCheck(CPodFloat rating) const;
    bool PassesSuppressionCheck(CPodFloat rating) const;
    // routStatus 2 retreating, 3 routing; a non-zero factor replaces the computed one.
    ZRDuration GetRecoveryDuration(int32_t routStatus, CPodFloat factor) const;
    void ClearHalt();
    // True when the unit holds.
    bool PassesMoraleCheck() const;
    CPodFloat GetRoutContagion() const;
    CPodFloat GetThreatExposure(const ZRPoint<int32_t>& location) const;
    void AddSuperiorLeadership(CPodFloat& value) const;

    // --- Leaving play ---
    // 0 the unit surrendered and left play, 1 it was back on the map afterwards,
    // 2 men remain and it stays in play.
    int Surrender(CPodFloat fraction);
    void AbsorbInto(ScenBaseForce* target);
    void RemoveFromPlay(int32_t fate, int32_t men, ScenBaseForce* absorber);
    void ExitMap();
    void DetachFromForces(int32_t men, bool exiting, ScenBaseForce* absorber);
    // Set for the whole of a removal or an exit.
    static bool IsRemovalInProgress();
    // unitGroup holds this unit alone; currentCount is the number of the plan's
    // current tasks whose group holds it (-1 for the objective and mission tasks).
    int ClassifyTaskForLeavingUnit(ScenMissionPlan* plan, ScenTask* task, ScenForceGroup* unitGroup,
                                   ScenRealForce* planForce, ScenRealForce* replacement, int32_t currentCount);
    void ReplanAffectedPlans(std::vector<AffectedPlanRecord>& records, bool exiting);
    static void RescheduleMission(ScenMissionPlan* plan, ScenRealForce* force);
    static void RemoveFromPlayerPlanTasks(ScenHumanPlayer* player, ScenBaseForce* unit, ScenForceGroup* unitGroup);

    // --- Losses and holdings fitted to strength ---
    // Every loss is credited to the opposing side's tallies.
    void ApplyPersonnelLosses(int32_t count, bool surrendering);
    void LoseEquipmentForCasualties(int32_t men);
    void FitHoldingsToStrength();
    void LoseGunsAtRandom(CPodFloat probability);
    // Leaves the fraction of each equipment holding behind (whole items).
    void AbandonEquipment(CPodFloat fraction);

    // --- Falling back and giving up ---
    // Whether the unit can get away under fire: never on foot or an Assault
    // task, always when Hard, else only out of the enemy's fire and unengaged
    // for 10 minutes.
    bool MayFallBack() const;
    // How readily the unit gives up, 0.5 to 2.0: worn, tired, green units in
    // the open more, fresh veterans dug in less.
    CPodFloat GetConditionFactor() const;
    // Adds to the four counters; the caller sets them to 0.
    void SumCrewRequirements(int32_t& afvCrews, int32_t& gunCrews, int32_t& otherVehicleCrews,
                             int32_t& personalWeapons) const;
    void ListCrewSlots(std::vector<CrewSlot>& list) const;
    // One draw per vehicle holding, matching or not; selector 14 selects nothing.
    void ListVehicleItems(int selector, std::vector<VehicleItem>& list) const;
    void AddRecentCasualties(int32_t men);
    void DecayRecentCasualties();

    // --- Resupply needs ---
    // Returns the weight of the whole batches that cover the appended rounds.
    int32_t ListAmmoNeeds(std::vector<AmmoCount>& list, CPodFloat level) const;
    void ComputeResupplyNeed(ScenDump& dump, CPodFloat ammoLevel, CPodFloat basicsLevel, CPodFloat fuelLevel) const;
    // Returns the dump's new ammunition.
    int32_t AddSupplyAllowance(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                               CPodFloat fuelFactor) const;
    int32_t GetAmmoAllowanceWeight(CPodFloat factor) const;
    void ComputeRoutineResupply(ScenDump& dump) const;
    // May take one draw per short ammunition.
    bool NeedsResupply(CPodFloat ammoThreshold, CPodFloat basicsThreshold, CPodFloat fuelThreshold) const;

    // --- Resupply requests, deliveries and transport ---
    void RequestEmergencyResupply();
    void ReceiveSupplies(ScenDump& dump, int intoDepot, int status);
    void DistributeAmmunition(int32_t weight);
    int32_t GetTransportLoads() const;
    int32_t GetTransportCapacity(int32_t loads) const;
    void GetLoadingTime(ZRDuration& out, const ScenDump& dump, int32_t loads) const;
    void GetUnloadingTime(ZRDuration& out, const ScenDump& dump, int32_t loads) const;
    FPRouteOutput* GetRoute() const;
    void SetRoute(const FPRouteOutput& route);
    void ClearRoute();
    bool HasRoute() const;
    int32_t GetNearestRoutePointIndex() const;

    // --- Supply base search ---
    ScenRealForce* FindSupplyBase() const;
    ScenRealForce* FindSupplyBase(bool requireInRange, bool requireConnected) const;
    // While one lives, the searches remember each unit's on-map base
    // subordinate and each group's bases. Those depend on the units'
    // subordinate lists, categories and on-map states and on the groups'
    // trees, which handing units their bases leaves alone: nothing else may
    // change them while it lives. Which base is senior is asked each time,
    // as it depends on the units the bases supply.
    class SupplyBaseSearchScope {
    public:
        SupplyBaseSearchScope();
        ~SupplyBaseSearchScope();
        SupplyBaseSearchScope(const SupplyBaseSearchScope&) = delete;
        SupplyBaseSearchScope& operator=(const SupplyBaseSearchScope&) = delete;
        struct Memo;

    private:
        std::unique_ptr<Memo> m_memo;
        Memo* m_outer = nullptr;
    };

protected:
    void CheckStoredExtent() const;
    // GetEstabForce when the reference must look.
    EstabForce* LoadEstabForce() const;

    CPodIDPtr<EstabForce> m_estab;
    int32_t m_status = kStatusInactive;
    int32_t m_fate = kFateNone;
    ZRDateTime m_fateTime{0};
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    CPodFloat m_facing;
    CPodFloat m_speed;
    int32_t m_deployment = 2;
    int32_t m_formationType = 12;
    int32_t m_frontage = 300;
    int32_t m_depth = 300;
    int32_t m_spareCode = 0;
    int32_t m_routStatus = 0;
    uint64_t m_ratioFiguresStamp = 0;
    uint64_t m_ratioRaisedRevision = 0;
    CPodFloat m_staffQuality{1};
    int32_t m_personnel = 0;
    CPodFloat m_strength{1};
    CPodFloat m_cohesion{1};
    CPodFloat m_fatiguePoints;
    CPodFloat m_morale{0.5};
    CPodFloat m_experience{0.5};
    CPodFloat m_training{0.5};
    CPodFloat m_fitness{0.5};
    CPodFloat m_aggression{0.5};
    CPodFloat m_stubbornness{0.5};
    CPodFloat m_afvLevel;
    CPodFloat m_nonAfvLevel;
    CPodFloat m_gunLevel;
    CPodFloat m_smallArmLevel;
    CPodFloat m_equipmentLevel;
    CPodFloat m_ammoLevel;
    CPodFloat m_fuelLevel;
    CPodFloat m_basicsLevel;
    CPodFloat m_initialAmmoLevel{1};
    CPodFloat m_initialFuelLevel{1};
    CPodFloat m_initialBasicsLevel{1};
    GameAnimForce* m_animForce = nullptr;
    bool m_displayChanged = true;
    int32_t m_emergencyAmmoReceived = 0;
    int32_t m_emergencyBasicsReceived = 0;
    int32_t m_emergencyFuelReceived = 0;
};

// The allowance factor of a mission's supply level setting.
CPodFloat SupplyLevelToAllowance(CPodFloat setting);
