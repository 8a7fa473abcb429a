#pragma once
// Reinforcements: forces that join their side during the game, listed in the
// side's reinforcement schedules.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenRealForce;
class ScenReinforcementEvent;
class ScenScenario;
class ScenSupplyEntryPoint;

class ScenReinforcement : public CPodPersistent {
    POD_DECLARE_CLASS(ScenReinforcement)

public:
    // Arrival types.
    static constexpr int32_t kGround = 0;
    static constexpr int32_t kParaDrop = 1;
    static constexpr int32_t kGliderDrop = 2;
    static constexpr int32_t kAircraft = 3;
    static constexpr int32_t kNoShow = 4;
    static constexpr int32_t kBadPara = 5;

    ScenReinforcement();
    ~ScenReinforcement() override;

    void Serialise(CPodArchive& archive) override;
    // Removes the record from its database; a pending event is not touched.
    virtual void Delete();

    ScenRealForce* GetForce() const;
    // True when the force reference names the unit (never loads).
    bool IsForce(const ScenRealForce* force) const;
    // The object id of the unit named, -1 for none (never loads).
    int32_t GetForceID() const { return m_force.GetStoredObjectID(); }
    void SetForce(ScenRealForce* force);
    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    void SetLocation(const ZRPoint<int32_t>& location);
    int32_t GetArrivalType() const { return m_arrivalType; }
    void SetArrivalType(int32_t arrivalType);
    const ZRDateTime& GetEarliestTime() const { return m_earliestTime; }
    void SetEarliestTime(const ZRDateTime& time);
    const ZRDateTime& GetLatestTime() const { return m_latestTime; }
    void SetLatestTime(const ZRDateTime& time);
    // Fractions of the establishment's men; both 0 keeps the men a unit has.
    CPodFloat GetMinimumStrength() const { return m_minimumStrength; }
    void SetMinimumStrength(CPodFloat strength);
    CPodFloat GetMaximumStrength() const { return m_maximumStrength; }
    void SetMaximumStrength(CPodFloat strength);
    // The pending arrival event; null before the game starts and after arrival.
    ScenReinforcementEvent* GetEvent() const;
    // Writes a no-show off, else queues its arrival event at a drawn minute of
    // the window and moves the arriving units to the arrival location.
    void Schedule();
    // Does not mark the record changed.
    void ClearEvent();

private:
    CPodIDPtr<ScenRealForce> m_force;
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    int32_t m_arrivalType = 0;
    ZRDateTime m_earliestTime{0};
    ZRDateTime m_latestTime{0};
    CPodIDPtr<ScenReinforcementEvent> m_event;
    CPodFloat m_minimumStrength;
    CPodFloat m_maximumStrength;
};

class ScenReinforcementSchedule : public CPodPersistent {
    POD_DECLARE_CLASS(ScenReinforcementSchedule)

public:
    using ReinforcementList = CPodIDPtrVector<ScenReinforcement>;

    ScenReinforcementSchedule();
    ~ScenReinforcementSchedule() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes every reinforcement of the list, then removes the schedule.
    virtual void Delete();

    const char* GetName() const { return m_name.c_str(); }
    void SetName(const char* name);
    const ReinforcementList& GetReinforcements() const { return m_reinforcements; }
    CPodVectorIterator<const ReinforcementList> GetReinforcementIterator() const
    {
        return CPodVectorIterator<const ReinforcementList>(m_reinforcements);
    }
    void AddReinforcement(ScenReinforcement* reinforcement);
    void RemoveReinforcement(ScenReinforcement* reinforcement);
    // A reinforcement of the list, other than a no-show, brings the force.
    bool IsReinforcement(const ScenRealForce* force) const;
    // A reinforcement other than a no-show has its whole window at the start.
    bool HasArrivalAtStart() const;
    // One message naming every arriving force without an arrival location.
    void ReportMissingArrivalLocations(const std::string& prefix, std::vector<std::string>& errors) const;

    // --- Start of a game (the side's current schedule only) ---
    // Every listed force becomes a reinforcement, then every reinforcement is
    // scheduled or written off, in list order.
    void ScheduleArrivals();
    // Arrivals due at the start stand on the map from the first minute; the
    // preparation plans and supplies them with the other on-map units.
    void PlaceArrivalsDueAt(const ZRDateTime& startTime);

    // 0 standard, 1 favours the schedule's own side, 2 the opposing side.
    int32_t GetFavour() const { return m_favour; }
    void SetFavour(int32_t favour);
    using EntryPointList = CPodIDPtrVector<ScenSupplyEntryPoint>;
    // The entry points in use while this is the side's current schedule.
    const EntryPointList& GetEntryPoints() const { return m_entryPoints; }
    CPodVectorIterator<const EntryPointList> GetEntryPointIterator() const
    {
        return CPodVectorIterator<const EntryPointList>(m_entryPoints);
    }
    bool HasEntryPoint(const ScenSupplyEntryPoint* entryPoint) const;
    void AddEntryPoint(ScenSupplyEntryPoint* entryPoint);
    void RemoveEntryPoint(ScenSupplyEntryPoint* entryPoint);

    // Post-load step: files before version 86 stored no entry-point list; such
    // a schedule takes every supply entry point of its first force's side.
    static void RepairOldEntryPoints(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

private:
    std::string m_name;
    int32_t m_favour = 0;
    ReinforcementList m_reinforcements;
    EntryPointList m_entryPoints;
};
