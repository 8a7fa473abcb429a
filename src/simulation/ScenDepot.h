#pragma once
// The depot that every real unit owns; it works only while its unit is a base.
#include <memory>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"

class CPodArchive;
class ScenDump;
class ScenEvent;
class ScenRealForce;
class ScenResupplyRequest;

class ScenDepot : public CPodStorable {
public:
    using UnitList = CPodIDPtrVector<ScenRealForce>;

    explicit ScenDepot(ScenRealForce* owner);
    ScenDepot(const ScenDepot&) = delete;
    ScenDepot& operator=(const ScenDepot&) = delete;
    virtual ~ScenDepot();

    ScenRealForce* GetOwner() const { return m_owner; }
    ScenRealForce* GetBase() const { return m_base; }
    void SetBase(ScenRealForce* base) { m_base = base; }
    ScenDump& GetDump() { return *m_stock; }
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

    // Days of stock a base keeps: by the echelon of its superior (else its
    // parent), else one above its own, else 4.
    CPodFloat GetStandardStockLevel() const;
    // Adds the initial stocks of the base (at its initial levels of the
    // standard stock) to the dump: a base right below the on-map root stocks
    // for the whole on-map force when it is the side's senior base, else for
    // nothing; any other base for its superior's group.
    void InitialiseStocks(ScenDump& dump) const;

    // Adds to the dump the needs of the depot's unit and of the units drawing
    // on it (a drawing base with its own drawing units), for the given days.
    void AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const;
    // A new request of the unit to this depot, stamped now and listed.
    ScenResupplyRequest* CreateRequest(ScenRealForce* unit);

    using RequestList = CPodIDPtrVector<ScenResupplyRequest>;
    const RequestList& GetRequests() const { return m_requests; }
    int GetRequestCount() const { return static_cast<int>(m_requests.size()); }
    bool HasRequest(ScenResupplyRequest* request) const;
    // Appends unless listed.
    void AddRequest(ScenResupplyRequest* request);
    void RemoveRequest(ScenResupplyRequest* request);
    // A request from the unit whose status is none of 4, 5, 6 and 10.
    bool HasOpenRequestFrom(const ScenRealForce* unit) const;
    // The first request from the unit, in list order, whose status is none of 4, 5 and 6.
    ScenResupplyRequest* FindOpenRequestFrom(const ScenRealForce* unit) const;

    // The columns the base has sent and not yet closed.
    using RunList = CPodIDPtrVector<ScenEvent>;
    const RunList& GetSupplyRuns() const { return m_supplyRuns; }
    int GetSupplyRunCount() const { return static_cast<int>(m_supplyRuns.size()); }
    // The men of the columns under way.
    int32_t GetColumnPersonnel() const;
    // Metres by the echelon of the base's superior, else its parent, else one
    // above its own.
    int32_t GetRedeployDistance() const;

    const UnitList& GetDrawingUnits() const { return m_drawingUnits; }
    int GetDrawingUnitCount() const { return static_cast<int>(m_drawingUnits.size()); }
    bool HasDrawingUnit(ScenRealForce* unit) const;
    // Appends unless listed.
    void AddDrawingUnit(ScenRealForce* unit);
    void RemoveDrawingUnit(ScenRealForce* unit);
    void ClearDrawingUnits() { m_drawingUnits.clear(); }
    // Clears every drawing unit's supplying base, then empties the list.
    void ReleaseDrawingUnits();
    // The most senior drawing unit: the first, replaced by each later one senior to it.
    ScenRealForce* GetSeniorDrawingUnit() const;

    // A unit leaves play: its requests that wait or are done leave the list; those
    // whose column is under way forget the unit.
    void ForgetUnit(ScenRealForce* unit);

private:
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
