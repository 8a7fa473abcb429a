// The side's per-minute update with its re-plan check, and the function objects
// that set up the on-map group's supply when a game is prepared.
#include <utility>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReplanAllEvent.h"

namespace {

// Appends every base of the walk.
class GetOnMapBasesFunction : public ForceGroupProcessFunction {
public:
    explicit GetOnMapBasesFunction(std::vector<CPodPtr<ScenRealForce>>& out) : m_out(out) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (force && force->IsBase())
            m_out.emplace_back(force);
        return false;
    }

private:
    std::vector<CPodPtr<ScenRealForce>>& m_out;
};

// Gives each base's depot its initial stocks, dated a minute before the start.
class InitialiseOnMapDumpsFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        ScenDepot* depot = force && force->IsBase() ? force->GetDepot() : nullptr;
        if (!depot)
            return false;
        ScenDump dump;
        depot->InitialiseStocks(dump);
        if (ScenScenario* scenario = ScenScenario::Get())
            depot->SetTimeLastDeployed(scenario->GetStartTime() - ZRDuration(1));
        dump.CopyStocksTo(depot->GetDump(), false);
        dump.CopyStocksTo(depot->GetRequiredStock(), false);
        return false;
    }
};

// Gives each unit its supplying base (none when it would supply itself) and
// clears its entry point.
class DetermineBasesForOnMapUnitsFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (!force)
            return false;
        ScenRealForce* base = force->FindSupplyBase();
        if (base && base != force) {
            if (ScenDepot* depot = base->GetDepot())
                depot->AddDrawingUnit(force);
            force->SetSupplyBase(base);
        } else {
            force->SetSupplyBase(nullptr);
        }
        force->SetSupplyEntryPoint(nullptr);
        return false;
    }
};

} // namespace

void ScenSide::UpdateMinute()
{
    // The picture the units built during the minute becomes the one everybody
    // reads; the old one is emptied for the coming minute.
    std::swap(m_currentIntel, m_pendingIntel);
    if (m_pendingIntel)
        m_pendingIntel->Clear();
    AgeAirSorties();
    UpdateSurrenderOffer();
    RefreshControlGrid();
    EvaluateVictoryConditions();
    CheckReplanAll();
}

void ScenSide::CheckReplanAll()
{
    ScenRealForce* root = GetOnMapRootForce();
    if (!root)
        return;
    if (GetEnemyForceRatio() < CPodFloat(1.0))
        return;
    if (!AreActiveObjectivePlansAbandoned() || root->HasPendingReplanAll() || IsActiveObjectivePursued())
        return;
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime t = scenario->GetCurrentTime() + ZRDuration(60);
    if (t < scenario->GetEndTime() - ZRDuration(60))
        ScenReplanAllEvent::Create(root, t);
}

void ScenSide::GetOnMapBases(std::vector<CPodPtr<ScenRealForce>>& out) const
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    GetOnMapBasesFunction function(out);
    onMap->Apply(function);
}

void ScenSide::InitialiseOnMapDumps()
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    InitialiseOnMapDumpsFunction function;
    onMap->Apply(function);
}

void ScenSide::DetermineBasesForOnMapUnits()
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    DetermineBasesForOnMapUnitsFunction function;
    ScenBaseForce::SupplyBaseSearchScope remembered;
    onMap->Apply(function);
}

ScenRealForce* ScenSide::GetSeniorBase() const
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    return onMap ? GetSeniorBaseSubForce(*onMap) : nullptr;
}
