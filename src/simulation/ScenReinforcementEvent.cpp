/*
 * Draws an arrival minute for a reinforcement, keeps its force in a separate force group, and
 * merges that group into the side when the minute comes. Initialise has to run first, since the
 * other methods read the reinforcement and the group that it binds. Process places the units, adds
 * the group to the side's on-map group, settles command and planning by where the arrival ends up
 * in the chain, and then fills depots and books supply. Once a reinforcement has been found, each
 * way out of Process clears the event from it.
 */
#include "simulation/ScenReinforcementEvent.h"

#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameDocument.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/PlaceReinforcementsOnMapFunction.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReport.h"

POD_IMPLEMENT_CLASS(ScenReinforcementEvent, ScenEvent)

ScenReinforcementEvent::ScenReinforcementEvent() = default;

ScenReinforcementEvent::~ScenReinforcementEvent() = default;

// The order of these transfers is the stored layout, so changing it breaks the reading of archives
// already written.
void ScenReinforcementEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(m_reinforcement);
    archive.TransferObject(m_forceGroup);
}

void ScenReinforcementEvent::Cancel()
{
    // Keeps the event alive while its group is deleted and the base class cancels. It is taken
    // only when the event is already referenced: with a count of zero, releasing this temporary
    // pointer would itself bring the count back to zero inside the method.
    CPtr<ScenReinforcementEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    ScenEvent::Cancel();
}

void ScenReinforcementEvent::Initialise(ScenReinforcement* reinforcement)
{
    m_reinforcement.Set(reinforcement);
    // A null reinforcement clears the binding only; the time and the group stay as they were.
    if (!reinforcement)
        return;
    const ZRDateTime earliest = reinforcement->GetEarliestTime();
    const ZRDateTime latest = reinforcement->GetLatestTime();
    // A window that ends before it starts (a damaged file, an unguarded edit)
    // arrives at its earliest minute rather than somewhere in a wrapped span;
    // the draw is taken all the same.
    const int span = latest > earliest ? int((latest - earliest).GetMinutes()) : 0;
    // A window from 06:00 to 08:00 gives a span of 120, and the drawn number is added to 06:00 as
    // minutes. If the latest time were 05:00, the span would be 0.
    SetTime(earliest + ZRDuration(uint32_t(ZRRandom::DrawInt(span))));
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    if (CPodDatabase* database = GetDatabase())
        database->Add(group.Get());
    m_forceGroup.Set(group.Get());
    // The status is set here, ahead of the arrival: a no-show's force counts as destroyed from
    // set-up, and Process later just clears its event.
    group->SetRootForceAndStatus(reinforcement->GetArrivalType() == ScenReinforcement::kNoShow
                                     ? ScenBaseForce::kStatusDestroyed
                                     : ScenBaseForce::kStatusReinforcement,
                                 reinforcement->GetForce());
    SetChanged();
}

ScenReinforcement* ScenReinforcementEvent::GetReinforcement() const
{
    return m_reinforcement.Get();
}

ScenForceGroup* ScenReinforcementEvent::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenReinforcementEvent::PlaceUnits()
{
    ScenReinforcement* reinforcement = GetReinforcement();
    ScenForceGroup* group = GetForceGroup();
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    // The root is null whenever the group is, so this test also covers the uses of the group
    // below.
    if (!reinforcement || !root)
        return;
    const ScenSide* side = root->GetSide();
    const ForceGroupValues* values = group->GetValues();
    PlaceReinforcementsOnMapFunction place(reinforcement->GetLocation(), reinforcement->GetArrivalType(),
                                           reinforcement->GetMinimumStrength(), reinforcement->GetMaximumStrength(),
                                           *values, side ? side->GetOpposingSide() : nullptr);
    group->Apply(place);
}

void ScenReinforcementEvent::SeedBases()
{
    if (ScenForceGroup* group = GetForceGroup()) {
        SeedReinforcementBasesFunction seed;
        group->Apply(seed);
    }
}

bool SeedReinforcementBasesFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    ScenDepot* depot = force && force->IsBase() ? force->GetDepot() : nullptr;
    if (!depot)
        return false;
    ScenDump stocks;
    depot->InitialiseStocks(stocks);
    // The initial stocks are worked out in a dump of their own and the depot is emptied before the
    // copy, so earlier contents do not remain beside them.
    depot->GetDump().Clear();
    stocks.CopyStocksTo(depot->GetDump(), false);
    return false;
}

namespace {

CPodFloat SupplyFactor(int32_t supplyLevel)
{
    // The levels are not in order of size: 1 doubles the requirement, 2 halves it, and other
    // values, such as 0 or 3, leave it unchanged.
    switch (supplyLevel) {
    case 1: return CPodFloat(2.0);
    case 2: return CPodFloat(0.5);
    default: return CPodFloat(1.0);
    }
}

std::vector<CPodPtr<ScenMissionPlan>> CurrentPlansOf(const ScenRealForce& unit)
{
    // The list is separate from the op plan's own, so a rebuild can alter the op plan while
    // working through it. Without an op plan it is empty.
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    if (const ScenOpPlan* opPlan = unit.GetOpPlan())
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == ScenMissionPlan::kCurrent)
                plans.emplace_back(plan);
    return plans;
}

// The arrival comes under a superior already on the map: that superior plans
// again with the arriving forces, or starts afresh when it has no plan that
// serves a boss task to fit them into.
void JoinSuperiorPlan(ScenRealForce& superior, ScenForceGroup& arriving)
{
    // The arrivals join the operational group before any planning call, and also when the superior
    // has no scheduling and the function stops below.
    if (ScenForceGroup* opGroup = superior.GetOpPlanForceGroup())
        opGroup->AddGroup(arriving);
    ScenPlanScheduling* planning = superior.GetPlanScheduling();
    if (!planning)
        return;
    const ScenTask* task = superior.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    bool replan = false;
    // A superior without a current task has no plan here either, so it restarts as well.
    if (superior.IsBunkeringDown() || !plan || !plan->GetBossTask()) {
        planning->RestartPlanning(1);
    } else {
        planning->BuildPlan(0, 1, nullptr, &arriving, nullptr);
        replan = true;
    }
    planning->Replan(replan ? 1 : 0, 0, false);
}

} // namespace

void ScenReinforcementEvent::Process()
{
    CPtr<ScenReinforcement> reinforcement(GetReinforcement());
    if (!reinforcement)
        return;
    ScenScenario* scenario = ScenScenario::Get();
    // With a scenario ending at 18:00, an arrival due at 17:59 comes on and one due at 18:00
    // lapses.
    if (reinforcement->GetArrivalType() == ScenReinforcement::kNoShow ||
        (scenario && GetTime() >= scenario->GetEndTime())) {
        reinforcement->ClearEvent();
        return;
    }
    CPtr<ScenForceGroup> group(GetForceGroup());
    CPtr<ScenRealForce> root(group ? group->GetRootForce() : nullptr);
    ScenSide* side = root ? root->GetSide() : nullptr;
    // The side is null when the group or its root is missing, so both can be used unchecked from
    // here on.
    if (!side) {
        reinforcement->ClearEvent();
        return;
    }
    // Read before the merge, which can change the head of the side; the comparison with newRoot
    // below depends on the old value.
    CPtr<ScenRealForce> previousRoot(side->GetOnMapRootForce());

    PlaceUnits();
    ScenForceGroup* onMap = side->GetOnMapForceGroup();
    if (onMap)
        onMap->AddGroup(*group);
    side->RefreshSideTaskForceGroups();

    ScenHumanPlayer* human = root->GetHumanPlayer();
    ScenRealForce* newRoot = side->GetOnMapRootForce();
    const bool direct = root->IsUnderDirectHumanControl();
    if (newRoot == root.Get() && previousRoot && previousRoot != root) {
        // The arrival now heads the side: it takes over the old head's plans.
        if (ScenOpPlan* opPlan = previousRoot->GetOpPlan())
            opPlan->ReassignCommander(root.Get(), previousRoot.Get());
        if (ScenPlanScheduling* planning = previousRoot->GetPlanScheduling())
            planning->RebuildOpPlanGroup(CurrentPlansOf(*previousRoot));
    }
    if (human)
        if (ScenPlayerPlan* plan = human->GetPlayerPlan())
            plan->RebuildForceGroups();

    // Direct human control is tested first, so an arrival that is also the new head gets no
    // ReceiveOrders call when the player commands it.
    if (direct) {
        // The player gives the orders.
        root->SetSuperForce(nullptr);
    } else if (newRoot == root.Get()) {
        root->SetSuperForce(nullptr);
        // The operational group takes over the whole on-map group before orders are received, so
        // planning starts with all those units in it.
        if (ScenForceGroup* opGroup = root->GetOpPlanForceGroup(); opGroup && onMap)
            onMap->CopyTo(*opGroup);
        if (ScenPlanScheduling* planning = root->GetPlanScheduling())
            planning->ReceiveOrders(0, nullptr, nullptr, 0, 0, nullptr);
    } else if (newRoot) {
        JoinSuperiorPlan(*newRoot, *group);
    }

    SeedBases();
    ScenDump requirement;
    const CPodFloat factor = CPodFloat(1.0) * SupplyFactor(side->GetSupplyLevel());
    group->DetermineStockRequirements(requirement, factor, factor, factor);
    // Added to what the side already needs, so successive arrivals accumulate.
    side->GetDailySupplyDump().Add(requirement);

    ScenReport::ReportReinforcementArrived(root.Get());
    reinforcement->ClearEvent();
    if (GameDocument* document = GameDocument::GetCurrent())
        document->Notify(kReinforcementArrivedNotice, nullptr);
}
