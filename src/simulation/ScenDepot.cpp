#include "simulation/ScenDepot.h"

#include <algorithm>

#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenResupplyRequest.h"

ScenDepot::ScenDepot(ScenRealForce* owner)
    : m_owner(owner), m_stock(std::make_unique<ScenDump>()), m_requiredStock(std::make_unique<ScenDump>())
{
    if (owner && owner->IsBase())
        m_base = owner;
}

ScenDepot::~ScenDepot() = default;

void ScenDepot::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    if (version >= 71 && version < 77) {
        // Older files name the owner again; it is the unit that holds the depot.
        CPodIDPtr<ScenRealForce> oldOwner;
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
        if (!senior || unit->IsSeniorTo(senior))
            senior = unit;
    }
    return senior;
}

bool ScenDepot::HasRequest(ScenResupplyRequest* request) const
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

void ScenDepot::RemoveRequest(ScenResupplyRequest* request)
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (*it == request) {
            m_requests.erase(it);
            return;
        }
    }
}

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
        if (status >= 1 && status <= 5) {
            request->SetRequestingUnit(nullptr);
            ++it;
        } else {
            it = m_requests.erase(it);
        }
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

int32_t ScenDepot::GetColumnPersonnel() const
{
    // Columns carry their men with the supply runs; a depot whose runs are plain
    // events has none out.
    return 0;
}

int32_t ScenDepot::GetRedeployDistance() const
{
    static const int32_t kDistances[9] = {40000, 30000, 20000, 15000, 10000, 5000, 4000, 4000, 4000};
    const ScenRealForce* base = m_base ? m_base : m_owner;
    if (!base)
        return kDistances[8];
    const ScenRealForce* reference = base->GetSuperForce();
    if (!reference)
        reference = base->GetParentForce();
    int echelon = 8;
    if (const EstabForce* estab = reference ? reference->GetEstabForce() : nullptr)
        echelon = estab->GetSize();
    else if (const EstabForce* own = base->GetEstabForce())
        echelon = std::max(0, own->GetSize() - 1);
    return kDistances[std::clamp(echelon, 0, 8)];
}
