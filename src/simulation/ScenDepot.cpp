/*
 * Keeps a unit's supply stocks together with the lists of units that draw on it, the resupply
 * requests made to it and the supply runs that serve them. A request enters through CreateRequest
 * or AddRequest, and a run is tied to it by the run's own request pointer, which
 * FindSupplyRunForRequest searches for. The lists hold ID pointers that may resolve to nothing, so
 * the loops that use an entry's object test it first. When a unit disappears, ForgetUnit clears
 * its traces, and when the depot itself goes, HandOverSupplyRuns passes the runs and their
 * requests to another base or cancels them.
 */
#include "simulation/ScenDepot.h"

#include <algorithm>

#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

// Both dumps are created here and used without a null test elsewhere, so they must exist for the
// depot's whole life. Only an owner that is a base becomes its own m_base.
ScenDepot::ScenDepot(ScenRealForce* owner)
    : m_owner(owner), m_stock(std::make_unique<ScenDump>()), m_requiredStock(std::make_unique<ScenDump>())
{
    if (owner && owner->IsBase())
        m_base = owner;
}

ScenDepot::~ScenDepot() = default;

// The version tests follow the order of the stored data, so a new field needs its own test at the
// right place. A field absent from an older file keeps the value it had before loading.
void ScenDepot::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    if (version >= 71 && version < 77) {
        // Older files name the owner again; it is the unit that holds the depot.
        CPodIDPtr<ScenRealForce> oldOwner;
        // The value is read only to move past it in the file and is then dropped.
        archive.TransferObject(oldOwner);
    }
    archive.TransferObject(*m_stock);
    if (version >= 89)
        archive.TransferObject(*m_requiredStock);
    archive.TransferObject(m_requests);
    archive.TransferObject(m_supplyRuns);
    if (version >= 119) {
        archive.Transfer(m_initialAmmoLevel);
        archive.Transfer(m_initialBasicsLevel);
        archive.Transfer(m_initialFuelLevel);
    } else {
        // Older files kept two levels; the second serves all three.
        CPodFloat dropped = m_initialAmmoLevel;
        CPodFloat level = m_initialAmmoLevel;
        archive.Transfer(dropped);
        archive.Transfer(level);
        // A file of version 118 holding 0.4 and 0.7 gives 0.7 for all three levels. When saving in
        // that form, the ammo level is written twice and the members stay as they are.
        if (archive.IsLoading())
            m_initialAmmoLevel = m_initialBasicsLevel = m_initialFuelLevel = level;
    }
    if (version >= 84)
        archive.TransferObject(m_drawingUnits);
    if (version >= 86)
        archive.TransferObject(m_timeLastDeployed);
    if (version >= 93)
        archive.TransferObject(m_timeLastThreatReport);
}

// Empties the depot but keeps its owner. The lists are cleared without telling the units in them;
// ReleaseDrawingUnits is the call that does that.
void ScenDepot::Reset()
{
    m_base = nullptr;
    m_stock->Clear();
    m_requiredStock->Clear();
    m_requests.clear();
    m_supplyRuns.clear();
    m_drawingUnits.clear();
    m_initialAmmoLevel = CPodFloat();
    m_initialBasicsLevel = CPodFloat();
    m_initialFuelLevel = CPodFloat();
    m_timeLastDeployed = ZRDateTime(0);
    m_timeLastThreatReport = ZRDateTime(0);
}

bool ScenDepot::HasDrawingUnit(ScenRealForce* unit) const
{
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits)
        if (entry == unit)
            return true;
    return false;
}

void ScenDepot::AddDrawingUnit(ScenRealForce* unit)
{
    // Keeping entries unique lets RemoveDrawingUnit stop after the first match.
    if (!unit || HasDrawingUnit(unit))
        return;
    CPodIDPtr<ScenRealForce> entry;
    entry.Set(unit);
    m_drawingUnits.push_back(entry);
}

void ScenDepot::RemoveDrawingUnit(ScenRealForce* unit)
{
    for (auto it = m_drawingUnits.begin(); it != m_drawingUnits.end(); ++it) {
        if (*it == unit) {
            m_drawingUnits.erase(it);
            return;
        }
    }
}

void ScenDepot::ReleaseDrawingUnits()
{
    // The loop walks the member list itself, so SetSupplyBase must not add or remove entries of
    // this depot while it runs.
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits)
        if (ScenRealForce* unit = entry.Get())
            unit->SetSupplyBase(nullptr);
    m_drawingUnits.clear();
}

ScenRealForce* ScenDepot::GetSeniorDrawingUnit() const
{
    ScenRealForce* senior = nullptr;
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        // A later unit replaces the current choice only if it is senior to it, so between equals
        // the one listed first stays. The result is null when no entry resolves to a unit.
        if (!senior || unit->IsSeniorTo(senior))
            senior = unit;
    }
    return senior;
}

bool ScenDepot::HasRequest(const ScenResupplyRequest* request) const
{
    for (const CPodIDPtr<ScenResupplyRequest>& entry : m_requests)
        if (request && entry == request)
            return true;
    return false;
}

void ScenDepot::AddRequest(ScenResupplyRequest* request)
{
    if (!request || HasRequest(request))
        return;
    m_requests.push_back(CPodIDPtr<ScenResupplyRequest>(request));
}

void ScenDepot::RemoveRequest(const ScenResupplyRequest* request)
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (*it == request) {
            // The erase makes the iterator invalid, so the search has to end here.
            m_requests.erase(it);
            return;
        }
    }
}

// Stricter than FindOpenRequestFrom: a request suspended as not required is not open here, yet
// that method still returns it. For such a request this gives false while GetRequestStatusFor
// reports kSuspendedNotRequired.
bool ScenDepot::HasOpenRequestFrom(const ScenRealForce* unit) const
{
    for (const CPodIDPtr<ScenResupplyRequest>& entry : m_requests) {
        const ScenResupplyRequest* request = entry.Get();
        if (!request || !unit || request->GetRequestingUnit() != unit)
            continue;
        const int32_t status = request->GetStatus();
        if (status != ScenResupplyRequest::kArrivedWaiting && status != ScenResupplyRequest::kArrivedReturning &&
            status != ScenResupplyRequest::kReturned && status != ScenResupplyRequest::kSuspendedNotRequired)
            return true;
    }
    return false;
}

// Requests not yet despatched, or past the arrived states, leave the list. Those in between have a
// column to account for, so they stay with no requesting unit, and the matching run loses the end
// that pointed to the unit.
void ScenDepot::ForgetUnit(ScenRealForce* unit)
{
    if (!unit)
        return;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        ScenResupplyRequest* request = it->Get();
        if (!request || request->GetRequestingUnit() != unit) {
            ++it;
            continue;
        }
        const int32_t status = request->GetStatus();
        if (status < ScenResupplyRequest::kDespatched || status > ScenResupplyRequest::kArrivedReturning) {
            // Only the list entry goes; the request object is not deleted here. The iterator
            // returned by erase already stands on the next entry, so it is not advanced again.
            it = m_requests.erase(it);
            continue;
        }
        request->SetRequestingUnit(nullptr);
        if (ScenSupplyTransportEvent* run = FindSupplyRunForRequest(request)) {
            if (run->GetDestinationUnit() == unit)
                run->SetDestinationUnit(nullptr);
            else if (run->GetOriginUnit() == unit)
                run->SetOriginUnit(nullptr);
        }
        ++it;
    }
}

ScenResupplyRequest* ScenDepot::FindOpenRequestFrom(const ScenRealForce* unit) const
{
    for (const CPodIDPtr<ScenResupplyRequest>& entry : m_requests) {
        ScenResupplyRequest* request = entry.Get();
        if (!request || !unit || request->GetRequestingUnit() != unit)
            continue;
        const int32_t status = request->GetStatus();
        if (status != ScenResupplyRequest::kArrivedWaiting && status != ScenResupplyRequest::kArrivedReturning &&
            status != ScenResupplyRequest::kReturned)
            return request;
    }
    return nullptr;
}

// Reports the first open request in list order and kNoRequest if there is none, so callers need no
// null test.
int32_t ScenDepot::GetRequestStatusFor(const ScenRealForce* unit) const
{
    const ScenResupplyRequest* request = FindOpenRequestFrom(unit);
    return request ? request->GetStatus() : ScenResupplyRequest::kNoRequest;
}

bool ScenDepot::HasUnprocessedRequest() const
{
    return CountUnprocessedRequests() > 0;
}

// Returns null when there is no owner or the owner is in no database. It does not look for an
// earlier request from the same unit; a caller that wants one at a time asks HasOpenRequestFrom
// first.
ScenResupplyRequest* ScenDepot::CreateRequest(ScenRealForce* unit)
{
    CPodDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    CPtr<ScenResupplyRequest> request(new ScenResupplyRequest());
    // The request joins the owner's database before its fields are set and before the list gets an
    // entry for it.
    database->Add(request);
    request->SetRequestingUnit(unit);
    request->SetSupplyingUnit(m_owner);
    const ScenScenario* scenario = ScenScenario::Get();
    request->SetTimeRequested(scenario ? scenario->GetCurrentTime() : ZRDateTime(0));
    AddRequest(request);
    return request;
}

namespace {

// Entries that resolve to nothing are not counted, so a result can be lower than the list's
// length.
template <class Test>
int CountRequests(const ScenDepot::RequestList& requests, Test test)
{
    int count = 0;
    for (const CPodIDPtr<ScenResupplyRequest>& entry : requests)
        if (const ScenResupplyRequest* request = entry.Get())
            if (test(*request))
                ++count;
    return count;
}

// Both ends are included. The callers rely on the order of the status codes, so a new code placed
// inside one of their spans is counted with it.
bool StatusIn(const ScenResupplyRequest& request, int32_t low, int32_t high)
{
    return request.GetStatus() >= low && request.GetStatus() <= high;
}

} // namespace

int ScenDepot::CountRequestsWithStatus(int32_t status) const
{
    return CountRequests(m_requests, [status](const ScenResupplyRequest& r) { return r.GetStatus() == status; });
}

int ScenDepot::CountUnprocessedRequests() const
{
    return CountRequestsWithStatus(ScenResupplyRequest::kUnprocessed);
}

int ScenDepot::CountDespatchedRequests() const
{
    return CountRequestsWithStatus(ScenResupplyRequest::kDespatched);
}

int ScenDepot::CountAbortedRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) {
        return StatusIn(r, ScenResupplyRequest::kAbortedWaiting, ScenResupplyRequest::kAbortedReturning);
    });
}

int ScenDepot::CountArrivedRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) {
        return StatusIn(r, ScenResupplyRequest::kArrivedWaiting, ScenResupplyRequest::kArrivedReturning);
    });
}

int ScenDepot::CountReturnedRequests() const
{
    return CountRequestsWithStatus(ScenResupplyRequest::kReturned);
}

int ScenDepot::CountSuspendedRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) {
        return StatusIn(r, ScenResupplyRequest::kSuspendedUnreachable, ScenResupplyRequest::kSuspendedNotRequired);
    });
}

// Counts whatever lies outside the span from kArrivedWaiting to kReturned, so the aborted and
// suspended requests are included as long as their codes stay outside it.
int ScenDepot::CountOutstandingRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) {
        return !StatusIn(r, ScenResupplyRequest::kArrivedWaiting, ScenResupplyRequest::kReturned);
    });
}

// This and the emergency count go by kind alone, so a request that has already returned is still
// counted while it is in the list.
int ScenDepot::CountRoutineRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) { return r.GetKind() == ScenResupplyRequest::kRoutine; });
}

int ScenDepot::CountEmergencyRequests() const
{
    return CountRequests(m_requests, [](const ScenResupplyRequest& r) { return r.GetKind() == ScenResupplyRequest::kEmergency; });
}

// --- Supply runs ---

bool ScenDepot::HasRun(const ScenSupplyTransportEvent* run) const
{
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns)
        if (run && entry == run)
            return true;
    return false;
}

// Only the list changes. The run's owner has to be set separately, as HandOverSupplyRuns does.
void ScenDepot::AddRun(ScenSupplyTransportEvent* run)
{
    if (!run || HasRun(run))
        return;
    m_supplyRuns.push_back(CPodIDPtr<ScenSupplyTransportEvent>(run));
}

void ScenDepot::RemoveRun(const ScenSupplyTransportEvent* run)
{
    for (auto it = m_supplyRuns.begin(); it != m_supplyRuns.end(); ++it) {
        if (*it == run) {
            m_supplyRuns.erase(it);
            return;
        }
    }
}

ScenSupplyTransportEvent* ScenDepot::FindSupplyRunForRequest(const ScenResupplyRequest* request) const
{
    // Without this test a null request would match the first run that has no request.
    if (!request)
        return nullptr;
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns)
        if (ScenSupplyTransportEvent* run = entry.Get())
            if (run->GetRequest() == request)
                return run;
    return nullptr;
}

int32_t ScenDepot::GetColumnPersonnel() const
{
    int64_t men = 0;
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns)
        if (const ScenSupplyTransportEvent* run = entry.Get())
            men += run->GetColumn().GetPersonnel();
    // The 64-bit sum cannot wrap on the way, and the result is capped: two columns of 1.5 billion
    // would give 2147483647, not a negative number.
    return static_cast<int32_t>(std::min<int64_t>(men, INT32_MAX));
}

int ScenDepot::CountDrawingSubBases() const
{
    int count = 0;
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits)
        if (const ScenRealForce* unit = entry.Get())
            if (unit->IsBase())
                ++count;
    return count;
}

// --- Departures ---

void ScenDepot::HandOverSupplyRuns()
{
    // The loop below removes runs from m_supplyRuns and may cancel them, so it works on a separate
    // list whose pointers hold each run until the end.
    std::vector<CPtr<ScenSupplyTransportEvent>> runs;
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns)
        if (ScenSupplyTransportEvent* run = entry.Get())
            runs.emplace_back(run);
    ScenRealForce* self = m_owner;
    for (const CPtr<ScenSupplyTransportEvent>& run : runs) {
        // The new owner is the supply base of the run's other end, with the destination tried
        // before the origin. If that gives nothing, the side's base nearest to this owner is
        // taken.
        ScenRealForce* destination = run->GetDestinationUnit();
        ScenRealForce* origin = run->GetOriginUnit();
        ScenResupplyRequest* request = run->GetRequest();
        ScenRealForce* next = nullptr;
        if (destination && destination != self)
            next = destination->GetSupplyBase();
        else if (origin && origin != self)
            next = origin->GetSupplyBase();
        if (!next && self)
            if (ScenSide* side = self->GetSide())
                next = side->FindNearestBase(self->GetLocation());
        // A base still on the map may find itself nearest: that is no hand-over.
        if (next == self)
            next = nullptr;
        // With this owner A as origin, a unit U as destination and U's base B, the run and its
        // request move to B's depot, B replaces A as owner, supplier and origin, and U stays the
        // destination.
        if (next) {
            if (request && HasRequest(request))
                RemoveRequest(request);
            run->SetOwner(next);
            if (request)
                request->SetSupplyingUnit(next);
            if (destination == self)
                run->SetDestinationUnit(next);
            if (origin == self)
                run->SetOriginUnit(next);
            RemoveRun(run);
            next->GetDepot()->AddRun(run);
            if (request)
                next->GetDepot()->AddRequest(request);
            continue;
        }
        // With no taker, the run lets go of this owner at either end before it is cancelled.
        run->SetOwner(nullptr);
        if (destination == self)
            run->SetDestinationUnit(nullptr);
        if (origin == self)
            run->SetOriginUnit(nullptr);
        // Only a request that this depot lists is deleted; one held elsewhere is left alone.
        if (request && HasRequest(request))
            request->Delete();
        // The run leaves the list before Cancel, so the depot no longer refers to it when it is
        // cancelled.
        RemoveRun(run);
        run->Cancel();
    }
}
