#pragma once
// A unit of the order of battle as the simulation runs it: the unit record plus
// its texts, commander, place in its side and chain of command, orders, events,
// holdings, supplies and the planning objects that it owns.
#include <memory>
#include <string>
#include <vector>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodRevisedVector.h"
#include "scenario/units/ForceRatioFigures.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenUnitHoldings.h"

class FPRouteOutput;
class SOPLastActionedTimes;
class ScenEvent;
class ScenIntelEnemyForce;
class ScenOpPlan;
class ScenPlanScheduling;
class ScenPlanSlippage;
class ScenReassessTaskEvent;
class ScenSupplyEntryPoint;
class ScenTask;
class ScenVisibleThreats;
class UnitActionHistory;

class ScenRealForce : public ScenBaseForce {
    POD_DECLARE_CLASS(ScenRealForce)

public:
    static constexpr int kDateCount = 13;
    // Indexes of the thirteen dates.
    enum DateIndex : int {
        kLastMove = 0,
        kHalt,
        kLastFired,
        kStand,
        kLastAirStrike,
        kLastBombarded,
        kLastAArmFireReceived,
        kLastAPerFireReceived,
        kLastResupply,
        kLastCasualties,
        kLastProportionalLoss,
        kStep,
        kArrival,
    };

    ScenRealForce();
    ~ScenRealForce() override;

    // The record, then the real unit's own part; older files are brought up to date.
    void Serialise(CPodArchive& archive) override;
    void Delete() override;
    bool IsReal() const override { return true; }
    ScenRealForce* AsReal() override { return this; }
    const ScenRealForce* AsReal() const override { return this; }
    const EstabForceIcon& GetIcon() const override;
    char* CopyDesignation(char* buffer) const override;
    const char* GetDesignation() const override { return m_designation.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetHistoryText() const override { return m_historyText.c_str(); }
    ScenCommander* GetCommander() const override;
    EstabService* GetService() const override;
    EstabNation* GetNation() const override;
    ScenSide* GetSide() const override;
    ScenCommand* GetCommand() const override;
    ScenWeatherRegion* GetWeatherRegion() const override;
    // Every real unit stands in the scenario's default weather region.
    static ScenWeatherRegion* GetRealUnitsWeatherRegion();
    int32_t GetCurrentTaskType() const override;
    CPodFloat GetCommsRating() const override { return m_commsRating; }
    CPodFloat GetStaffQuality(bool own) const override;
    int32_t GetEquipmentQuantity(EstabEquipment* equipment) const override;
    void GetEquipmentHoldings(std::vector<EquipmentCount>& list) const override;
    int32_t GetAFVCount() const override { return m_afvCount; }
    int32_t GetNonAFVCount() const override { return m_nonAfvCount; }
    int32_t GetGunCount() const override { return m_gunCount; }
    int32_t GetSmallArmCount() const override { return m_smallArmCount; }
    int32_t GetAmmoTotal() const override { return m_ammoTotal; }
    int32_t GetAmmoQuantity(EstabAmmo* ammo) const override;
    void GetAmmoHoldings(std::vector<AmmoCount>& list) const override;
    CPodFloat GetBasicsQuantity() const override { return m_basicsQuantity; }
    CPodFloat GetFuelQuantity() const override { return m_fuelQuantity; }
    int32_t GetActivityKind() const override;
    ZRPoint<int32_t> GetLocation() const override { return m_location; }
    ZRPoint<int32_t> GetNextLocation() const override;
    int32_t GetMoveDirectionCode() const override;
    ZRColor GetCommandBackgroundColour() const override;
    ZRColor GetCommandTextColour() const override;
    const char* GetLabel() const override { return GetDesignation(); }
    CPodFloat GetStrength() const override { return m_strength; }
    CPodFloat GetCohesion() const override { return m_cohesion; }
    CPodFloat GetFatigue() const override;
    CPodFloat GetMorale() const override { return m_morale; }
    int32_t GetRoutStatus() const override { return m_routStatus; }
    int32_t GetFacingDirectionCode() const override;
    int32_t GetDeployment() const override { return m_deployment; }
    int32_t GetMissionTaskType() const override;
    int32_t GetActivityTaskType() const override;
    CPodFloat GetAmmoLevel() const override { return m_ammoLevel; }
    CPodFloat GetFuelLevel() const override;
    CPodFloat GetBasicsLevel() const override { return m_basicsLevel; }
    ScenRealForce* GetParentForce() const override;
    int32_t GetFuelledVehicleCount() const override { return m_fuelledVehicleCount; }

    // --- Creation and copy ---
    void InitialiseUnder(ScenRealForce* superior);
    void InitialiseAtTop(ScenSide* side);
    void InitialiseNew(ScenSide* side, ScenCommand* command, ScenRealForce* superior);
    void CopyFrom(const ScenRealForce& source, ScenRealForce* superior);
    ScenIntelEnemyForce* CreateIntelCopy(ScenSide* side);

    // --- Texts ---
    void SetDesignation(const char* designation);
    // A Static unit's name ends with " 'static'".
    void SetName(const char* name);
    void SetHistoryText(const char* text);

    // --- References ---
    ScenIntelEnemyForce* GetIntelForce() const;
    void SetIntelForce(ScenIntelEnemyForce* intelForce);
    bool IsInPlayerPlan() const { return m_inPlayerPlan; }
    void SetInPlayerPlan(bool inPlan);
    void SetCommander(ScenCommander* commander);
    void SetSide(ScenSide* side);
    ScenTask* GetCurrentTask() const;
    void SetCurrentTaskRef(ScenTask* task);
    // The old task's pending event and the unit's current event are cleared
    // first: a unit's current event belongs to its current task.
    void SetCurrentTask(ScenTask* task);
    ScenOpPlan* GetOpPlan() const;
    void SetOpPlan(ScenOpPlan* opPlan);
    ScenForceGroup* GetOpPlanForceGroup() const;
    ScenEvent* GetCurrentEvent() const;
    // The reference itself, for readers that must not touch the database.
    const CPodIDPtr<ScenEvent>& GetCurrentEventRef() const { return m_currentEvent; }
    // The previous event's type code becomes the activity code and the event is
    // cancelled unless it is being processed; the current event itself stays.
    void SetCurrentEvent(ScenEvent* event);
    using EventList = CPodRevisedIDPtrVector<ScenEvent>;
    EventList& GetEvents() { return m_events; }
    const EventList& GetEvents() const { return m_events; }
    void AddEvent(ScenEvent* event);
    void RemoveEvent(ScenEvent* event);
    CPodVectorIterator<EventList> GetEventIterator() { return CPodVectorIterator<EventList>(m_events); }
    bool HasEvent(const ScenEvent* event) const;
    // Orders pending from the root force of the side's on-map group.
    bool HasOrdersFromTop() const;
    bool HasAbandonMissionEventFor(const ScenTask* task) const;
    // Cancels every listed event that is not being processed.
    void CancelPendingEvents();

    // --- Event look-ups and orders queries (minute 0 = any time, any issuer) ---
    // The last pending reassessment; a new one a minute ahead once the clock has
    // passed the start; else null.
    ScenReassessTaskEvent* EnsureReassessTaskEvent();
    // The last reassess event in the list, or null.
    ScenReassessTaskEvent* FindReassessTaskEvent() const;
    ScenEvent* FindChangeFacingEvent() const;
    ScenEvent* FindChangeFormationEvent() const;
    bool HasPendingOrders(const ZRDateTime& time, const ScenRealForce* issuer) const;
    bool HasOrdersFromOtherIssuer(const ScenRealForce* issuer) const;
    bool HasPendingPlayerOrders() const;
    // Pending orders carry a task revision that the unit's plans have not taken in.
    bool HasNewerPendingOrders(const ZRDateTime& time, const ScenRealForce* issuer) const;
    bool HasPendingReplanAll() const;
    void CancelAbandonMissionEvents(const ScenMissionPlan* plan, const ScenRealForce* force);
    ScenRealForce* GetSuperForce() const;
    void SetSuperForce(ScenRealForce* superior);
    ScenRealForce* GetUnitAhead() const;
    void SetUnitAhead(ScenRealForce* unit);
    const SubordinateList& GetSubordinates() const { return m_subordinates; }
    ScenRealForce* GetSupplyBase() const;
    void SetSupplyBase(ScenRealForce* base);
    // The unit draws on its supplying base: the base's depot counts it among
    // the units it supplies.
    bool IsInSupply() const;
    ScenSupplyEntryPoint* GetSupplyEntryPoint() const;
    void SetSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint);

    // --- Plain state ---
    // Reaction status codes.
    enum ReactionStatus : int32_t {
        kReactionNone = 0,
        kReactionBunkeringDown = 1,
        kReactionResting = 2,
        kReactionReorging = 3,
        kReactionWithdrawing = 4,
        kReactionRefueling = 5,
    };
    int32_t GetReactionStatus() const { return m_reactionStatus; }
    // The time of the unit's last task step: task events other than move and
    // defend advance it by at most a minute.
    const ZRDateTime& GetStandTime() const { return m_dates[kStand]; }
    void SetStandTime(const ZRDateTime& time) { SetDate(kStand, time); }
    bool IsBunkeringDown() const { return m_reactionStatus == 1; }
    bool IsRefueling() const { return m_reactionStatus == 5; }
    // By reaction status; unless statusOnly, also on a Rest (Reorg) task.
    bool IsResting(bool statusOnly = false) const;
    bool IsReorging(bool statusOnly = false) const;
    bool HasTaskOfType(int32_t taskType) const;
    void SetReactionStatus(int32_t status);
    int32_t GetActivityCode() const { return m_activityCode; }
    void SetActivityCode(int32_t code);
    const ZRPoint<int32_t>& GetStoredPoint() const { return m_storedPoint; }
    void SetStoredPoint(const ZRPoint<int32_t>& point);
    const ZRDateTime& GetRoutMarkTime() const { return m_routMarkTime; }
    const ZRPoint<int32_t>& GetRoutMarkPlace() const { return m_routMarkPlace; }
    // The current time and the unit's location.
    void MarkRoutPosition();
    void ClearRoutPosition();
    int32_t GetReferencePersonnel() const { return m_referencePersonnel; }
    void RecordReferencePersonnel();
    int32_t GetReferenceEquipmentCount() const { return m_referenceEquipmentCount; }
    void RecordReferenceEquipment();
    CPodFloat GetReferenceMorale() const { return m_referenceMorale; }
    void RecordReferenceMorale();
    int32_t GetStoredVisibilityRange() const { return m_visibilityRange; }
    // ScenBaseForce::GetVisibilityRange of a real unit, inline: a sighting pass
    // asks it of most contacts' real units.
    int32_t GetVisibilityRange()
    {
        if (m_visibilityRange < 0)
            ComputeVisibilityRange();
        return m_visibilityRange;
    }
    // The placement and the sighting range, ahead of a pass that reads them.
    void PrefetchForSighting() const
    {
        PrefetchPlacement();
        __builtin_prefetch(&m_visibilityRange);
    }
    void SetVisibilityRange(int32_t range);
    // Clamped to [0, 1].
    void SetCommsRating(CPodFloat rating);
    int32_t GetExperiencePoints() const { return m_experiencePoints; }
    void SetExperiencePoints(int32_t points);
    CPodVector<ScenUnitEquipment>& GetEquipmentList() { return m_equipment; }
    const CPodVector<ScenUnitEquipment>& GetEquipmentList() const { return m_equipment; }
    CPodVector<ScenUnitAmmo>& GetAmmoList() { return m_ammo; }
    const CPodVector<ScenUnitAmmo>& GetAmmoList() const { return m_ammo; }
    CPodFloat GetActualResupplyRate() const { return m_actualResupplyRate; }
    void SetActualResupplyRate(CPodFloat rate);
    int32_t GetSupplyState() const { return m_supplyState; }
    void SetSupplyState(int32_t state);
    int32_t GetPendingAmmo() const { return m_pendingAmmo; }
    int32_t GetPendingBasics() const { return m_pendingBasics; }
    int32_t GetPendingFuel() const { return m_pendingFuel; }
    void SetPendingSupplies(int32_t ammo, int32_t basics, int32_t fuel);
    CPodFloat GetSuppression() const { return m_suppression; }
    void SetSuppression(CPodFloat suppression);
    bool HasFiredAntiPersonnel() const { return m_firedAntiPersonnel; }
    bool HasFiredAntiArmour() const { return m_firedAntiArmour; }
    bool HasFiredBombard() const { return m_firedBombard; }
    bool IsUnderFire() const { return m_underFire; }
    void SetFiredFlags(bool antiPersonnel, bool antiArmour, bool bombard);
    void SetUnderFireFlag(bool underFire);
    // Hands the fire step's display value to the unit's animation and to its
    // intelligence copy's, where they exist.
    void SetFireDisplayValue(int32_t value);
    // How readily an enemy in touch identifies the unit; not stored, 1.0 (in
    // touch always identifies) until something lowers it.
    CPodFloat GetRevealLevel() const { return m_revealLevel; }
    void SetRevealLevel(CPodFloat level) { m_revealLevel = level; }
    // The last fire readiness code a fire task found; not stored.
    int32_t GetFireStatus() const { return m_fireStatus; }
    void SetFireStatus(int32_t status) { m_fireStatus = status; }
    const ZRDateTime& GetDate(int index) const { return m_dates[index]; }
    // The weight the unit gives an attack's supply when short of ammunition;
    // no record of the unit stores one, so it stays 1.0 unless set.
    CPodFloat GetAttackSupplyFactor() const { return m_attackSupplyFactor; }
    void SetAttackSupplyFactor(CPodFloat factor) { m_attackSupplyFactor = factor; }
    // How closely the unit is in contact with the enemy: 1.0 while enemy fire
    // or bombardment has reached it within the last hour, else 0.
    CPodFloat GetContactValue() const;
    // The same at the time now, taken by a caller that asks it of many units.
    CPodFloat GetContactValue(const ZRDateTime& now) const
    {
        return HasRecentFireContact(now, 60) ? CPodFloat(1.0) : CPodFloat();
    }
    // When enemy fire or bombardment last reached the unit: the latest of the
    // dates it stores for them, so that a resumed game keeps it (minute 0 when
    // never).
    ZRDateTime GetFireContactTime() const;
    // A fire contact since the flag was last cleared.
    bool HasFireContact() const { return GetFireContactTime() > m_fireContactCleared; }
    // Set, and at most the minutes old at the time.
    bool HasRecentFireContact(const ZRDateTime& now, uint32_t minutes) const
    {
        const ZRDateTime time = GetFireContactTime();
        return time > m_fireContactCleared && (time >= now || (now - time).GetMinutes() <= minutes);
    }
    // Cleared only once the contact is over an hour old, which every reader
    // of the flag asks too: that this is not stored changes no result.
    void ClearFireContact() { m_fireContactCleared = GetFireContactTime(); }
    void SetDate(int index, const ZRDateTime& time);
    bool GetFireEventFlag() const { return m_fireEventFlag; }
    void SetFireEventFlag(bool flag);
    int32_t GetDoctrineCode() const { return m_doctrineCode; }
    void SetDoctrineCode(int32_t code);
    uint16_t GetSoftThreat(int sector) const { return m_softThreat[sector]; }
    uint16_t GetHardThreat(int sector) const { return m_hardThreat[sector]; }
    uint16_t GetBombardThreat() const { return m_bombardmentThreat; }
    uint16_t GetAirThreat() const { return m_airThreat; }
    CPodFloat GetRecentCasualties() const { return m_recentCasualties; }
    void SetRecentCasualties(CPodFloat casualties);

    // --- Derived answers ---
    bool IsMounted() const;
    bool IsComputerControlledSupportOrBase() const;
    static ZRColor GetSupplyStateColour(int32_t state, bool dark);
    int32_t TransferFromGroup(ScenForceGroup* group, ScenBaseForce* target, CPodFloat proportion,
                              int32_t menNeeded);

    // --- Storage and load checks ---
    // Against the open establishment database. With a list (the editor) an unusable
    // establishment is replaced by the side's default and a message added; without
    // one (a game) it beeps and throws GameStartupException.
    void ValidateEstab(std::vector<std::string>* messages);

    // --- Owned objects ---
    SOPLastActionedTimes* GetSOPTimes() const { return m_sopTimes.get(); }
    UnitActionHistory* GetActionHistory() const { return m_actionHistory.get(); }
    ScenPlanScheduling* GetPlanScheduling() const { return m_planScheduling.get(); }
    ScenPlanSlippage* GetPlanSlippage() const { return m_planSlippage.get(); }
    ScenVisibleThreats* GetVisibleThreats() const { return m_visibleThreats.get(); }
    ScenDepot* GetDepot() const { return m_depot.get(); }
    // What the unit's handling parties can load for one supply run (the rate of
    // the parties given, or of its own with 0, over the two hours a despatch allows).
    int32_t GetHandlingCapacity(int32_t loads) const;
    FPRouteOutput* GetRouteOutput() const { return m_routeOutput.get(); }
    // Replaces the owned plan scheduling; the old one is deleted.
    void SetPlanScheduling(std::unique_ptr<ScenPlanScheduling> planScheduling);

    // The unit's record of its share of the force-ratio sums; the sums fill
    // it in and check its key. Never stored.
    ForceRatioFigures& GetRatioFiguresMemo() const { return m_ratioFigures; }

private:
    static void NoteCurrentTaskChange(const ScenTask* from, const ScenTask* to);
    friend class ScenBaseForce;

    mutable ForceRatioFigures m_ratioFigures;

    CPodIDPtr<ScenIntelEnemyForce> m_intelForce;
    bool m_inPlayerPlan = false;
    std::string m_designation;
    std::string m_name;
    std::string m_historyText;
    CPodIDPtr<ScenCommander> m_commander;
    CPodIDPtr<ScenSide> m_side;
    CPodIDPtr<ScenTask> m_currentTask;
    CPodIDPtr<ScenOpPlan> m_opPlan;
    CPodIDPtr<ScenEvent> m_currentEvent;
    int32_t m_reactionStatus = 0;
    int32_t m_activityCode = 5;
    EventList m_events;
    // Where the last reassess event stands in m_events, as a scan found it (kNoEvent:
    // none). Valid while m_events' revision is m_reassessRevision; on use the entry at
    // the place is looked up again. Taken only when every entry after the place
    // resolved to a live event, whose class (and so its kind) an entry never changes.
    static constexpr size_t kNoEvent = static_cast<size_t>(-1);
    static ScenReassessTaskEvent* AsReassessTaskEvent(ScenEvent* event);
    mutable uint64_t m_reassessRevision = UINT64_MAX;
    mutable size_t m_reassessIndex = kNoEvent;
    // How many entries of a long m_events hold each index entry, for AddEvent's
    // check of whether the event is there (a top unit's list gains one event
    // per subordinate's orders). Valid while m_events' revision is
    // m_eventEntriesRevision: every change of the list moves it, and an entry
    // of the list names one index entry while it is not changed. Not stored.
    struct EventEntries;
    bool ListsEventEntry(const CPodIDPtr<ScenEvent>& entry) const;
    mutable std::unique_ptr<EventEntries> m_eventEntries;
    mutable uint64_t m_eventEntriesRevision = UINT64_MAX;
    ZRPoint<int32_t> m_storedPoint = ZRPoint<int32_t>::Null();
    ZRDateTime m_routMarkTime{0};
    ZRPoint<int32_t> m_routMarkPlace = ZRPoint<int32_t>::Null();
    CPodFloat m_bombardAmmoLevel{-1};
    int32_t m_referencePersonnel = 0;
    int32_t m_referenceEquipmentCount = 0;
    CPodFloat m_referenceMorale;
    int32_t m_visibilityRange = -1;
    CPodFloat m_commsRating{1};
    CPodIDPtr<ScenCommand> m_command;
    CPodIDPtr<ScenRealForce> m_superForce;
    CPodIDPtr<ScenRealForce> m_parentForce;
    SubordinateList m_subordinates;
    CPodIDPtr<ScenRealForce> m_unitAhead;
    int32_t m_experiencePoints = 0;
    CPodVector<ScenUnitEquipment> m_equipment;
    int32_t m_afvCount = 0;
    int32_t m_nonAfvCount = 0;
    int32_t m_fuelledVehicleCount = 0;
    int32_t m_gunCount = 0;
    int32_t m_smallArmCount = 0;
    int32_t m_bridgeCount = 0;
    CPodIDPtr<ScenRealForce> m_supplyBase;
    CPodIDPtr<ScenSupplyEntryPoint> m_supplyEntryPoint;
    std::unique_ptr<ScenDepot> m_depot;
    std::unique_ptr<FPRouteOutput> m_routeOutput;
    CPodVector<ScenUnitAmmo> m_ammo;
    int32_t m_ammoTotal = 0;
    CPodFloat m_basicsQuantity;
    CPodFloat m_fuelQuantity;
    CPodFloat m_actualResupplyRate{1};
    int32_t m_supplyState = 0;
    int32_t m_pendingAmmo = 0;
    int32_t m_pendingBasics = 0;
    int32_t m_pendingFuel = 0;
    CPodFloat m_suppression;
    bool m_firedAntiPersonnel = false;
    bool m_firedAntiArmour = false;
    bool m_firedBombard = false;
    bool m_underFire = false;
    CPodFloat m_revealLevel{1.0};
    int32_t m_fireStatus = 0;
    ZRDateTime m_dates[kDateCount];
    ZRDateTime m_fireContactCleared{0};
    CPodFloat m_attackSupplyFactor{1.0};
    bool m_fireEventFlag = false;
    int32_t m_doctrineCode = 0;
    uint16_t m_softThreat[8] = {};
    uint16_t m_hardThreat[8] = {};
    uint16_t m_bombardmentThreat = 0;
    uint16_t m_airThreat = 0;
    CPodFloat m_recentCasualties;
    std::unique_ptr<SOPLastActionedTimes> m_sopTimes;
    std::unique_ptr<UnitActionHistory> m_actionHistory;
    std::unique_ptr<ScenPlanScheduling> m_planScheduling;
    std::unique_ptr<ScenPlanSlippage> m_planSlippage;
    std::unique_ptr<ScenVisibleThreats> m_visibleThreats;

    // What the unit's op-plan group's children weigh on its staff (the first part
    // of ScenBaseForce::GetStaffLoad), kept while none of its inputs changed: the
    // group (its serial), the group's children and their units (its children
    // revision), any unit's superior (the chain revision: weights walk up from
    // each child and read the unit's own superior), any real unit's
    // establishment reference (the real establishment change count; an
    // establishment's size and class do not change while it is open) and the
    // references to units, which lose or change their objects only where the
    // database's stamp for units moves. Never stored.
    struct StaffLoadMemo {
        CPodFloat childrenLoad;
        uint64_t groupSerial = 0;
        uint64_t chainRevision = 0;
        uint64_t unitStamp = 0;
        uint32_t childrenRevision = 0;
        uint32_t estabChanges = 0;
    };
    mutable StaffLoadMemo m_staffLoadMemo;
};
