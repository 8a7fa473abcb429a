#pragma once
// The depot that every real unit owns; it works only while its unit is a base:
// the base's stock, the requests addressed to it, the supply runs it has sent
// out and the units that draw on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/VehicleHolding.h"

class CPodArchive;
class FPRouteOutput;
class ScenDump;
class ScenMissionPlan;
class ScenTask;
class ScenRealForce;
class ScenResupplyRequest;
class ScenSupplyTransportEvent;

class ScenDepot : public CPodStorable {
public:
    using UnitList = CPodIDPtrVector<ScenRealForce>;
    using RequestList = CPodIDPtrVector<ScenResupplyRequest>;
    using RunList = CPodIDPtrVector<ScenSupplyTransportEvent>;
    // (vehicle, count) pairs of transport.
    using TransportList = std::vector<VehicleHolding>;

    // The men a base always keeps back from its columns.
    static constexpr int32_t kMenKept = 50;
    // Returned by the crew query of an empty list.
    static constexpr int32_t kNoCrew = 999999;

    explicit ScenDepot(ScenRealForce* owner);
    ScenDepot(const ScenDepot&) = delete;
    ScenDepot& operator=(const ScenDepot&) = delete;
    virtual ~ScenDepot();

    ScenRealForce* GetOwner() const { return m_owner; }
    ScenRealForce* GetBase() const { return m_base; }
    void SetBase(ScenRealForce* base) { m_base = base; }
    ScenDump& GetDump() { return *m_stock; }
    const ScenDump& GetDump() const { return *m_stock; }
    ScenDump& GetRequiredStock() { return *m_requiredStock; }
    CPodFloat GetInitialAmmoLevel() const { return m_initialAmmoLevel; }
    CPodFloat GetInitialBasicsLevel() const { return m_initialBasicsLevel; }
    CPodFloat GetInitialFuelLevel() const { return m_initialFuelLevel; }
    void SetInitialAmmoLevel(CPodFloat level) { m_initialAmmoLevel = level; }
    void SetInitialBasicsLevel(CPodFloat level) { m_initialBasicsLevel = level; }
    void SetInitialFuelLevel(CPodFloat level) { m_initialFuelLevel = level; }
    const ZRDateTime& GetTimeLastDeployed() const { return m_timeLastDeployed; }
    void SetTimeLastDeployed(const ZRDateTime& time) { m_timeLastDeployed = time; }
    const ZRDateTime& GetTimeLastThreatReport() const { return m_timeLastThreatReport; }
    void SetTimeLastThreatReport(const ZRDateTime& time) { m_timeLastThreatReport = time; }

    void Serialise(CPodArchive& archive) override;

    // Base null, both dumps cleared, the lists emptied, the three levels 0, both
    // dates minute 0.
    void Reset();

    // --- Stock levels and requirements ---

    // Days of stock a base keeps: by the echelon of its superior (else its
    // parent), else one above its own, else 4.
    CPodFloat GetStandardStockLevel() const;
    // Adds the initial stocks of the base (at its initial levels of the
    // standard stock) to the dump: a base right below the on-map root stocks
    // for the whole on-map force when it is the side's senior base, else for
    // nothing; any other base for its superior's group.
    void InitialiseStocks(ScenDump& dump) const;
    // The base, each drawing base's own group (a drawing base is so counted
    // twice) and every drawing unit, for the days given.
    void AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const;
    // The base and its drawing units that are not bases.
    void AddOwnRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const;
    // The dump emptied, then filled with the own requirement for the days: the
    // standard stock the unit pane shows against the dump.
    void FillStandardDump(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const;
    // What the group requirement exceeds the stock by, kind by kind, into out
    // (its location untouched).
    void ComputeSubBaseNeed(ScenDump& out, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const;
    // need becomes need less the stock; whether anything is still needed.
    bool HasShortfall(ScenDump& need) const;

    // --- Requests ---

    const RequestList& GetRequests() const { return m_requests; }
    CPodVectorIterator<RequestList> GetRequestIterator() { return CPodVectorIterator<RequestList>(m_requests); }
    int GetRequestCount() const { return static_cast<int>(m_requests.size()); }
    bool HasRequest(const ScenResupplyRequest* request) const;
    // Appends unless listed.
    void AddRequest(ScenResupplyRequest* request);
    void RemoveRequest(const ScenResupplyRequest* request);
    // A request from the unit whose status is none of 4, 5, 6 and 10.
    bool HasOpenRequestFrom(const ScenRealForce* unit) const;
    // The first request from the unit, in list order, whose status is none of 4, 5 and 6.
    ScenResupplyRequest* FindOpenRequestFrom(const ScenRealForce* unit) const;
    // That request's status, or 11 (No Request).
    int32_t GetRequestStatusFor(const ScenRealForce* unit) const;
    bool HasUnprocessedRequest() const;
    // A routine, unprocessed request of the unit, made in the base's database,
    // timed now and listed; null when the base is in no database.
    ScenResupplyRequest* CreateRequest(ScenRealForce* unit);

    int CountRequestsWithStatus(int32_t status) const;
    int CountUnprocessedRequests() const;
    int CountDespatchedRequests() const;
    int CountAbortedRequests() const;
    int CountArrivedRequests() const;
    int CountReturnedRequests() const;
    int CountSuspendedRequests() const;
    int CountOutstandingRequests() const;
    int CountRoutineRequests() const;
    int CountEmergencyRequests() const;

    // --- Supply runs ---

    const RunList& GetSupplyRuns() const { return m_supplyRuns; }
    CPodVectorIterator<RunList> GetSupplyRunIterator() { return CPodVectorIterator<RunList>(m_supplyRuns); }
    int GetSupplyRunCount() const { return static_cast<int>(m_supplyRuns.size()); }
    bool HasRun(const ScenSupplyTransportEvent* run) const;
    // Appends unless listed.
    void AddRun(ScenSupplyTransportEvent* run);
    void RemoveRun(const ScenSupplyTransportEvent* run);
    ScenSupplyTransportEvent* FindSupplyRunForRequest(const ScenResupplyRequest* request) const;
    // (vehicle, count) of every vehicle entry of every run's column.
    void CollectColumnVehicles(TransportList& list) const;
    int32_t CountColumnVehicles() const;
    // The men of the columns under way.
    int32_t GetColumnPersonnel() const;

    // Moves vehicles, crews, an escort and their own basics and fuel from the
    // base into the run's column; lowers the list's counts.
    void LoadColumnTransport(ScenSupplyTransportEvent& run, TransportList& list);
    // Moves the request's cargo from the stock into the run's cargo, cut to
    // what the column can carry.
    void LoadColumnCargo(ScenSupplyTransportEvent& run);

    // --- Resupply determination ---

    // Drops the requests that are no longer wanted.
    void ReassessRequests();
    // Opens, drops or revives the request of every drawing unit.
    void DetermineRequests();
    // Lower status first, then Emergency before Routine, then higher priority.
    static bool ResupplyRequestOrder(const ScenResupplyRequest* a, const ScenResupplyRequest* b);
    // Stable, so that equal requests keep their list order.
    void SortRequests();
    // A request's share of a despatch that cannot meet every request: payload
    // by the send fraction k times the request's share of the mean priority;
    // fuel by the larger of k and the fuel fraction l when there are tankers,
    // by k when there are none.
    static void ScaleCargo(ScenDump& cargo, CPodLongFloat k, CPodLongFloat l, CPodFloat share, int32_t bulkCapacity);
    // Refills the base itself when asked, then sends at most one column.
    void DespatchSupplies(bool refillOwn);
    // Searches a supply route into route, trimmed by the distances at its
    // ends; whether the search found one.
    bool PlanSupplyRoute(FPRouteOutput& route, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                         int32_t fromClass, int32_t toClass, int32_t trimStart, int32_t trimEnd);
    ScenSupplyTransportEvent* CreateSupplyRun(const ZRDateTime& time, const ZRPoint<int32_t>& point,
                                              ScenRealForce* owner, ScenRealForce* origin,
                                              ScenRealForce* destination, const FPRouteOutput& route,
                                              ScenResupplyRequest* request);
    // Takes the request off the list; a request that no run carries is
    // deleted, as nothing else would ever release it.
    void DropRequest(ScenResupplyRequest* request);

    // --- Redeployment ---

    // The echelon of the base's superior, else its parent, else one above its
    // own, held to the tables' 0 to 8.
    int GetRedeployIndex() const;
    ZRDuration GetRedeployInterval() const;
    // Map units by the redeployment index.
    int32_t GetRedeployDistance() const;
    int32_t GetDeploySearchDistance() const;
    // Enemy anti-personnel cover of 6 or more on the base's cell.
    bool IsUnderThreat() const;
    // The base's Defend task for the mission plan, placed for the task it
    // supports; null when that task ends now.
    ScenTask* CreateBaseTask(ScenMissionPlan* plan, ScenTask* task);
    bool ShouldRedeploy(ScenMissionPlan* plan, ScenTask* task, ScenTask* baseTask);
    // Whether the base task was moved.
    bool ChooseDeployLocation(ScenMissionPlan* plan, ScenTask* task, ScenTask* baseTask);
    // The first acceptable site along the route points, its route into
    // output; the null point when the base should stay.
    ZRPoint<int32_t> FindDeployLocationOnRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t searchDistance,
                                               int32_t redeployDistance, CPodFloat bearing, bool threatened,
                                               FPRouteOutput& output);
    // Where a threatened base with no site on the route goes: the side
    // picture's choice around it with a route clear of the enemy and of
    // exposure, its route into route; the base's own location when none.
    ZRPoint<int32_t> ChooseRefuge(ScenTask* baseTask, FPRouteOutput& route);

    // --- Drawing units ---

    const UnitList& GetDrawingUnits() const { return m_drawingUnits; }
    CPodVectorIterator<UnitList> GetDrawingUnitIterator() { return CPodVectorIterator<UnitList>(m_drawingUnits); }
    int GetDrawingUnitCount() const { return static_cast<int>(m_drawingUnits.size()); }
    bool HasDrawingUnit(ScenRealForce* unit) const;
    // Appends unless listed.
    void AddDrawingUnit(ScenRealForce* unit);
    void RemoveDrawingUnit(ScenRealForce* unit);
    void ClearDrawingUnits() { m_drawingUnits.clear(); }
    // Clears every drawing unit's supplying base, then empties the list.
    void ReleaseDrawingUnits();
    int CountDrawingSubBases() const;
    // The most senior drawing unit: the first, replaced by each later one senior to it.
    ScenRealForce* GetSeniorDrawingUnit() const;

    // --- Transport availability ---

    // The base's transport less what it keeps back (just under a fifth of its
    // establishment, scaled by its strength).
    void CollectAvailableTransport(TransportList& list) const;
    // result = source less the vehicles of the columns under way.
    void SubtractColumnVehicles(const TransportList& source, TransportList& result) const;
    // Each non-zero entry of target becomes half the source's count, rounded up.
    static void HalveTransport(const TransportList& source, TransportList& target);
    static int32_t GetMinimumCrew(const TransportList& list);
    static int32_t GetPayloadCapacity(const TransportList& list);
    static int32_t GetBulkFuelCapacity(const TransportList& list);
    int32_t GetAvailablePayloadCapacity() const;
    int32_t GetAvailableBulkFuelCapacity() const;

    // --- Departures ---

    // A unit leaves play: its requests that wait or are done leave the list; those
    // whose column is under way forget the unit, and so does their run.
    void ForgetUnit(ScenRealForce* unit);
    // The base leaves play: each run passes to another base, or is cancelled.
    void HandOverSupplyRuns();
    // The base keeps the fraction of its stocks, and of that only what its
    // tankers and payload can move.
    void ReduceStocks(CPodFloat fraction);

private:
    void AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays,
                             std::vector<const ScenDepot*>& visited) const;

    ScenRealForce* m_owner;
    ScenRealForce* m_base = nullptr;
    std::unique_ptr<ScenDump> m_stock;
    std::unique_ptr<ScenDump> m_requiredStock;
    CPodFloat m_initialAmmoLevel{1};
    CPodFloat m_initialBasicsLevel{1};
    CPodFloat m_initialFuelLevel{1};
    RequestList m_requests;
    RunList m_supplyRuns;
    UnitList m_drawingUnits;
    ZRDateTime m_timeLastDeployed{0};
    ZRDateTime m_timeLastThreatReport{0};
};
