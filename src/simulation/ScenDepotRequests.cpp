/*
 * Adds up the stock requirements of a base with all that draws on it, and opens resupply requests
 * addressed to the base. The sum descends from a base into those drawing units that run a base
 * themselves, down to a fixed depth. A request is entered in the owner's database, filled in and
 * then added to the base's own requests.
 */
#include <algorithm>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"

namespace {

// Bases that draw on each other in a ring stop here.
constexpr int kMaxSupplyDepth = 16;

void AddRequirement(const ScenDepot& depot, ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays,
                    CPodFloat fuelDays, int depth)
{
    if (ScenRealForce* owner = depot.GetOwner())
        owner->AddStockRequirements(dump, ammoDays, basicsDays, fuelDays);
    // At the limit the base's own amount has been added already; only its drawing units are left
    // out.
    if (depth >= kMaxSupplyDepth)
        return;
    for (const auto& reference : depot.GetDrawingUnits()) {
        ScenRealForce* unit = reference.Get();
        if (!unit || unit == depot.GetOwner())
            continue;
        const ScenDepot* own = unit->GetDepot();
        // The recursion adds this unit as the owner of its depot, so it is not added here as well.
        if (own && own->GetBase())
            AddRequirement(*own, dump, ammoDays, basicsDays, fuelDays, depth + 1);
        else
            unit->AddStockRequirements(dump, ammoDays, basicsDays, fuelDays);
    }
}

} // namespace

void ScenDepot::AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays,
                                    CPodFloat fuelDays) const
{
    AddRequirement(*this, dump, ammoDays, basicsDays, fuelDays, 0);
}

ScenResupplyRequest* ScenDepot::CreateRequest(ScenRealForce* unit)
{
    CPodDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    auto* request = static_cast<ScenResupplyRequest*>(ScenResupplyRequest::StaticClass().Create());
    database->Add(request);
    // Holds a reference while the request is filled in and handed on.
    CPtr<ScenResupplyRequest> keep(request);
    request->SetRequestingUnit(unit);
    request->SetSupplyingUnit(m_owner);
    if (const ScenScenario* scenario = ScenScenario::Get())
        request->SetTimeRequested(scenario->GetCurrentTime());
    AddRequest(request);
    return request;
}
