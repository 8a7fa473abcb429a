#pragma once
// A place where a side's supplies enter the battle, by road from off the map or
// by air: it holds the day's consignment, the bases it serves and one open-or-
// closed record per scenario day.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenDailySEPPriority;
class ScenDump;
class ScenRealForce;
class ScenScenario;
class ScenSide;

class ScenSupplyEntryPoint : public CPodPersistent, public ZRSubject, public ToolSelectable {
    POD_DECLARE_CLASS(ScenSupplyEntryPoint)

public:
    static constexpr int kDeleted = 15701;

    enum ArrivalType : int32_t { kGround = 0, kAirDrop = 1, kAirLanding = 2 };
    enum RoadType : int32_t { kNoRoad = 0, kTrack = 1, kMinorRoad = 2, kRoad = 3, kHighway = 4 };
    // Movement-class codes; the data window offers Foot, Wheeled and Air.
    enum MoveType : int32_t {
        kBicycle = 0,
        kFoot = 1,
        kHalfTracked = 2,
        kHorse = 3,
        kTracked = 4,
        kWheeled = 5,
        kAir = 6,
    };

    using PriorityList = CPodVector<CPodIDPtr<ScenDailySEPPriority>>;
    using ForceList = CPodVector<CPodIDPtr<ScenRealForce>>;

    ScenSupplyEntryPoint();
    ~ScenSupplyEntryPoint() override;
    ScenSupplyEntryPoint(const ScenSupplyEntryPoint&) = delete;
    ScenSupplyEntryPoint& operator=(const ScenSupplyEntryPoint&) = delete;

    void Serialise(CPodArchive& archive) override;
    // Deletes the daily records, notifies kDeleted, then leaves the database.
    virtual void Delete();

    const std::string& GetName() const { return m_name; }
    ScenSide* GetSide() const;
    ZRPoint<int32_t> GetLocation() const { return m_location; }
    int32_t GetArrivalType() const { return m_arrivalType; }
    int32_t GetRoadType() const { return m_roadType; }
    int32_t GetMoveType() const { return m_moveType; }
    CPodFloat GetSupplyShare() const { return m_supplyShare; }
    ScenDump& GetDump() const { return *m_dump; }
    bool GetToolFlag() const { return m_toolFlag; }

    void SetName(const std::string& name);
    void SetSide(ScenSide* side);
    void SetLocation(const ZRPoint<int32_t>& location);
    void SetArrivalType(int32_t type);
    void SetRoadType(int32_t type);
    void SetMoveType(int32_t type);
    void SetSupplyShare(CPodFloat share);
    // Not a stored change.
    void SetToolFlag(bool flag) { m_toolFlag = flag; }
    // Whether a game's map shows it to the player; set by the map, not stored.
    bool IsPlayersEntryPoint() const { return m_playersEntryPoint; }
    void SetPlayersEntryPoint(bool flag) { m_playersEntryPoint = flag; }

    int GetForceCount() const { return static_cast<int>(m_forces.size()); }
    const ForceList& GetForceList() const { return m_forces; }
    CPodVectorIterator<ForceList> GetForces() { return CPodVectorIterator<ForceList>(m_forces); }
    // No duplicate check.
    void AddForce(ScenRealForce* force);
    // The first occurrence; nothing when absent.
    void RemoveForce(ScenRealForce* force);
    bool HasForce(const ScenRealForce* force) const;
    // Empties the list of forces served (the daily allocation refills it).
    void ClearBases();

    const PriorityList& GetDailyPriorityList() const { return m_dailyPriorities; }
    CPodVectorIterator<PriorityList> GetDailyPriorities() { return CPodVectorIterator<PriorityList>(m_dailyPriorities); }
    void AddDailyPriority(ScenDailySEPPriority* record);
    void RemoveDailyPriority(ScenDailySEPPriority* record);
    // One record per day of the current scenario.
    void SyncDailyPriorities();
    // One record per day of a scenario of that many days; new records go into
    // the entry point's own database.
    void SyncDailyPriorities(int days);
    // The first record of the day; nothing when there is none.
    void SetDailyPriority(int day, int32_t value);
    // 0 when there is no record of the day.
    int32_t GetDailyPriority(int day) const;
    bool IsActiveOn(const ZRDateTime& date) const;
    // The time from arrival at the entry point until supplies can leave it.
    ZRDuration GetTransitDelay() const;
    // Everything but the tool flag; the daily records are copied, not shared.
    void CopyFrom(const ScenSupplyEntryPoint& other);

    // ------------------------------------------------------ daily delivery
    // The day's consignment shared among the listed forces by their needs:
    // by road as supply arrival events, by air as requests of their depots.
    void DeliverDailySupplies(CPodFloat ammoFactor, CPodFloat basicsFactor, CPodFloat fuelFactor);
    // Each force's share of the available stock by its share of the needs
    // (equal shares when nothing is needed), split by its own proportions
    // (0.5, 0.2, 0.3 without needs); the allots are the shares' whole units.
    static void SplitConsignment(const std::vector<ScenDump>& needs, int32_t available,
                                 std::vector<ScenDump>& deliveries, std::vector<int32_t>* allots = nullptr);
    // Transit, travel and handling, a tenth more, in whole minutes.
    static ZRDuration GetDeliveryDelay(const ZRDuration& transit, const ZRDuration& travel,
                                       const ZRDuration& handling);

    // The post-load repair: every entry point's records in step with the
    // loaded scenario's days.
    static void RepairDailyPriorities(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

private:
    std::string m_name = "SEP";
    CPodIDPtr<ScenSide> m_side;
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    int32_t m_arrivalType = kGround;
    int32_t m_roadType = kHighway;
    int32_t m_moveType = kWheeled;
    PriorityList m_dailyPriorities;
    CPodFloat m_supplyShare{1.0};
    std::unique_ptr<ScenDump> m_dump;
    ForceList m_forces;
    bool m_toolFlag = false;
    bool m_playersEntryPoint = false;
};
