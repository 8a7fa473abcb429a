// A unit leaving play: surrendered, disbanded into another, destroyed or gone
// off the map. It drops out of its supply links, plans, events, command, force
// groups and formations, and the plans that depended on it are repaired or
// abandoned.
#include <algorithm>
#include <vector>

#include "ai/tasks/AbandonReason.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/AffectedPlanRecord.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"

namespace {

// Shared by all units, not kept per unit: while one unit is being removed, Surrender on any other
// sees it as well.
bool g_removalInProgress = false;

// Set for the whole of a removal or an exit; a nested removal leaves it set for
// the outer one.
class RemovalInProgressGuard {
public:
    // Remembers the earlier value instead of assuming false, so the end of an inner removal does
    // not clear the flag too early. The destructor restores it on early returns too.
    RemovalInProgressGuard() : m_previous(g_removalInProgress) { g_removalInProgress = true; }
    ~RemovalInProgressGuard() { g_removalInProgress = m_previous; }
    // A copy would restore the flag a second time, at the wrong moment.
    RemovalInProgressGuard(const RemovalInProgressGuard&) = delete;
    RemovalInProgressGuard& operator=(const RemovalInProgressGuard&) = delete;

private:
    bool m_previous;
};

// The one task type that cannot simply carry on when its group has no fuelled line units left.
constexpr int kAssaultTask = 7;

// A null group or one without a root force holds nobody, so callers can pass groups that earlier
// removals have emptied.
bool HoldsUnit(const ScenForceGroup* group, const ScenBaseForce* unit)
{
    return group && group->HasRootForce() && group->Contains(unit);
}

// An empty group or one without values counts as having none.
bool HasFuelledLineUnits(ScenForceGroup* group)
{
    if (!group || !group->HasRootForce())
        return false;
    const ForceGroupValues* values = group->GetValues(true);
    return values && values->HasFuelledLineUnits();
}

bool BaseForceLeavingIsRunning(const ScenTask* task)
{
    return task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture;
}

// A task can be the plan's objective or mission task and also stand in its task list. Dropped
// tasks are deleted, so a second entry would lead to a second delete.
void BaseForceLeavingAddOnce(std::vector<ScenTask*>& list, ScenTask* task)
{
    if (std::find(list.begin(), list.end(), task) == list.end())
        list.push_back(task);
}

// Does nothing for a null force or one without plan scheduling, which lets callers pass a head
// that may be missing.
void Replan(ScenRealForce* force, bool changedOnly)
{
    if (ScenPlanScheduling* scheduling = force ? force->GetPlanScheduling() : nullptr)
        scheduling->Replan(0, 1, changedOnly);
}

// 91002 and 91003 go to the document, then the unit, then the enemy's picture.
void NotifyLeaving(ScenBaseForce& unit, ScenIntelEnemyForce* intel, int code)
{
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Notify(code, nullptr);
    unit.Notify(code, &unit);
    if (intel)
        intel->Notify(code, intel);
}

// The enemy's picture of the unit follows it out of play.
void RetireIntelCopy(ScenIntelEnemyForce* intel, int32_t status, int32_t fate, const ZRDateTime& time)
{
    if (!intel || !intel->IsOnMap())
        return;
    // Takes the last state of the real unit before the status below replaces the copy's own.
    intel->UpdateFromRealForce(CPodFloat(), false);
    if (intel->GetAnimForce())
        intel->SetDisplayChanged(true);
    intel->SetStatus(status);
    // A fate and its time belong to destroyed units only; one that has left the map gets neither.
    if (status == ScenBaseForce::kStatusDestroyed) {
        intel->SetFate(fate);
        intel->SetFateTime(time);
    }
}

} // namespace

bool ScenBaseForce::IsRemovalInProgress()
{
    return g_removalInProgress;
}

// Takes men prisoner and removes the unit if none remain. The fraction is of establishment
// strength, not of the men present: 0.25 of 800 asks for 200, and a unit of 150 gives all 150.
// Returns 2 if men remain, 0 if the unit is gone, and 1 if it was removed but stands on the map
// again.
int ScenBaseForce::Surrender(CPodFloat fraction)
{
    ScenRealForce* real = AsReal();
    const EstabForce* estab = GetEstabForce();
    const int64_t personnel = GetPersonnel();
    const int64_t estabMen = estab ? estab->GetPersonnel() : 0;
    // Limits the product to 32 bits before it becomes a fixed-point figure.
    const int64_t raw = std::clamp<int64_t>(fraction.GetRaw() * estabMen, INT32_MIN, INT32_MAX);
    int64_t men = CPodFloat::RoundRandomly(CPodFloat::FromRaw(raw));
    // Even a tiny fraction, or a missing establishment, costs one man.
    men = std::max<int64_t>(std::min(men, personnel), 1);
    // During a removal the unit keeps its last man: a one-man unit gives none.
    if (IsRemovalInProgress() && men >= personnel)
        men = personnel - 1;
    // A unit that was already empty reaches -1 in the step above.
    men = std::max<int64_t>(men, 0);
    CPodFloat share(1);
    if (personnel > 0) {
        // The share of the men present sets the stress. In raw form 4096 is 1, so 50 men out of
        // 200 give 1024, or 0.25. A unit without men keeps the full share of 1.
        share = CPodFloat::FromRaw(std::min<int64_t>(men * 4096 / personnel, 4096));
        Clamp(CPodFloat(), share, CPodFloat(1));
    }
    ApplyPersonnelLosses(static_cast<int32_t>(men), true);
    if (men != 0 && real)
        real->SetDate(ScenRealForce::kLastProportionalLoss, ScenarioNow());
    ApplyCombatStress(share, false, false);
    int result = 2;
    // Tested after the losses have been applied, so it shows who is left.
    if (GetPersonnel() > 0) {
        if (ScenIntelEnemyForce* intel = real ? real->GetIntelForce() : nullptr) {
            intel->SetIdentified(true);
            intel->UpdateFromRealForce(CPodFloat(0.9), false);
        }
    } else {
        // Reported before the removal, which cuts the unit out of its command and groups.
        ScenReport::ReportEnemySurrendered(this);
        RemoveFromPlay(kFateSurrendered, static_cast<int32_t>(men), nullptr);
        if (ScenIntelEnemyForce* intel = real ? real->GetIntelForce() : nullptr)
            intel->UpdateFromRealForce(CPodFloat(1), false);
        // The removal marked the unit destroyed, so finding it on the map now means that it is
        // back in play and is reported as reformed.
        if (IsOnMap()) {
            result = 1;
            ScenReport::ReportReformed(this);
        } else {
            result = 0;
            ScenReport::ReportSurrendered(this);
        }
    }
    FitHoldingsToStrength();
    return result;
}

// Merges men, morale and holdings into the target, then removes this unit as disbanded. The order
// counts: both strengths are read before the target's is raised, and the holdings move before the
// unit is detached.
void ScenBaseForce::AbsorbInto(ScenBaseForce* target)
{
    if (!target || target == this)
        return;
    const int64_t men = GetPersonnel();
    const int64_t targetMen = target->GetPersonnel();
    const int64_t weighted = int64_t(GetMorale().GetRaw()) * men + int64_t(target->GetMorale().GetRaw()) * targetMen;
    const int64_t total = targetMen + men;
    target->SetPersonnel(static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
    // A target left without men keeps its morale.
    if (total > 0) {
        // The morale is the average weighted by men, raised by a fifth. 100 men at 0.5 joining 300
        // at 0.7 average 0.65, which becomes about 0.78. The shift by 12 takes out the extra
        // factor of 4096 that the raw 1.2 brings in.
        const int64_t scaled = (weighted * CPodFloat(1.2).GetRaw()) >> 12;
        target->SetMorale(CPodFloat::FromRaw(std::clamp<int64_t>(scaled / total, INT32_MIN, INT32_MAX)));
    }
    TransferHoldingsTo(CPodFloat(1), target);
    RemoveFromPlay(kFateDisbanded, static_cast<int32_t>(men), target);
    ScenReport::ReportDisbanded(this, target);
}

// A quarter of establishment strength, rounded down, so 803 gives 200. The floor of 1 keeps a tiny
// unit, or one without an establishment, from having a threshold of 0.
int32_t ScenBaseForce::GetRemnantThreshold() const
{
    const EstabForce* estab = GetEstabForce();
    return std::max<int32_t>(1, estab ? estab->GetPersonnel() / 4 : 0);
}

// Marks the unit destroyed before detaching it, because the steps in DetachFromForces work on a
// unit that already counts as out of play. The notices go out last, when the links are gone.
void ScenBaseForce::RemoveFromPlay(int32_t fate, int32_t men, ScenBaseForce* absorber)
{
    RemovalInProgressGuard guard;
    const ZRDateTime now = ScenarioNow();
    SetStatus(kStatusDestroyed);
    SetFate(fate);
    SetFateTime(now);
    ScenRealForce* real = AsReal();
    ScenIntelEnemyForce* intel = real ? real->GetIntelForce() : nullptr;
    // A disbanded unit shows the enemy as destroyed.
    RetireIntelCopy(intel, kStatusDestroyed, fate == kFateDisbanded ? kFateDestroyed : fate, now);
    DetachFromForces(men, false, absorber);
    NotifyLeaving(*this, real ? real->GetIntelForce() : nullptr, kNotifyUnitLeftPlay);
}

// Follows the same path as RemoveFromPlay, but the unit becomes inactive and gets no fate. Passing
// true for exiting lets the loss of a side's last unit on the map force the end of the game.
void ScenBaseForce::ExitMap()
{
    RemovalInProgressGuard guard;
    SetStatus(kStatusInactive);
    ScenRealForce* real = AsReal();
    RetireIntelCopy(real ? real->GetIntelForce() : nullptr, kStatusInactive, kFateNone, ScenarioNow());
    DetachFromForces(GetPersonnel(), true, nullptr);
    ScenReport::ReportExitedMap(this);
    NotifyLeaving(*this, real ? real->GetIntelForce() : nullptr, kNotifyUnitLeftMap);
}

// Cuts the unit's links from the inside outwards: supply, its own plans and events, the side's
// groups and command, then the plans of others. Later steps rely on earlier ones, since plans are
// judged by what their groups hold without the unit. An intelligence copy has no such links and
// returns at once.
void ScenBaseForce::DetachFromForces(int32_t, bool exiting, ScenBaseForce*)
{
    ScenRealForce* unit = AsReal();
    if (!unit)
        return;
    // The depot is reached through the unit's supply base, so it must forget the unit before that
    // link is cleared.
    if (ScenRealForce* base = unit->GetSupplyBase()) {
        if (ScenDepot* depot = base->GetDepot()) {
            depot->ForgetUnit(unit);
            if (depot->HasDrawingUnit(unit))
                depot->RemoveDrawingUnit(unit);
        }
        unit->SetSupplyBase(nullptr);
    }
    // Both ends of the link are cleared, so neither refers to the other.
    if (ScenSupplyEntryPoint* entry = unit->m_supplyEntryPoint.Get()) {
        if (entry->HasForce(unit))
            entry->RemoveForce(unit);
        unit->m_supplyEntryPoint.SetNull();
        unit->SetChanged();
    }
    if (IsBase())
        if (ScenDepot* depot = unit->GetDepot()) {
            // A leaving base also lets go of the units that draw on it and passes on its supply
            // runs.
            depot->ReleaseDrawingUnits();
            depot->HandOverSupplyRuns();
        }
    if (ScenOpPlan* opPlan = unit->GetOpPlan()) {
        // The pointers are copied first because RemoveMissionPlan changes the list being walked.
        std::vector<ScenMissionPlan*> plans;
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            if (entry.Get())
                plans.push_back(entry.Get());
        for (ScenMissionPlan* plan : plans) {
            opPlan->RemoveMissionPlan(plan);
            plan->Delete();
        }
    }
    // Without this an event could still come due for a unit that is no longer in play.
    unit->SetCurrentEvent(nullptr);
    unit->CancelPendingEvents();

    // Once the game is over, command and plans are not repaired.
    ScenScenario* scenario = ScenScenario::Get();
    if (scenario && scenario->IsGameOver())
        return;
    ScenSide* side = unit->GetSide();
    // Must be read now: rebuilding the on-map group below gives the side a new root.
    const bool wasRoot = side && side->GetOnMapRootForce() == unit;
    ScenHumanPlayer* player = GetHumanPlayer();

    // RemoveGroup takes a group, not a unit, so the unit is wrapped in one of its own. The same
    // wrapper serves each removal below and lives until the method returns.
    CPtr<ScenForceGroup> aloneGroup(new ScenForceGroup());
    aloneGroup->SetRootForce(unit);
    ScenForceGroup& alone = *aloneGroup;
    ScenRealForce* newRoot = nullptr;
    if (side) {
        if (ScenForceGroup* onMap = side->GetOnMapForceGroup())
            onMap->RemoveGroup(alone);
        side->SetOnMapGroupChanged(true);
        // Rebuilt before the root is asked for, so the answer is the unit that takes over, or null
        // if none is left.
        side->BuildOnMapForceGroup();
        newRoot = side->GetOnMapRootForce();
    }
    if (player)
        RemoveFromPlayerPlanTasks(player, unit, &alone);

    // Heir to the unit's subordinates and to the tasks it assigned: its superior, or the new root
    // if it had none. Read before the superior is cleared further down.
    ScenRealForce* replacement = unit->GetSuperForce() ? unit->GetSuperForce() : newRoot;
    if (side) {
        std::vector<ScenRealForce*> forces;
        for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces())
            if (entry.Get() && entry.Get() != unit)
                forces.push_back(entry.Get());
        for (ScenRealForce* force : forces) {
            // When the unit had no superior, the replacement is the new root. Giving the new root
            // that same superior would place it under itself, so it gets none.
            if (force->GetSuperForce() == unit)
                force->SetSuperForce(force == newRoot ? nullptr : replacement);
            ScenForceGroup* group = force->GetOpPlanForceGroup();
            if (HoldsUnit(group, unit))
                group->RemoveGroup(alone);
        }
    }
    unit->SetSuperForce(nullptr);

    if (wasRoot) {
        // The side has nobody left on the map, which ends the scenario.
        if (!newRoot) {
            SetDisplayChanged(true);
            if (exiting && side)
                side->SetGameEndForced(true);
            if (scenario)
                scenario->SetGameOver();
        } else if (player) {
            // The new root's own player sends the orders; if it has none, the player of the
            // leaving unit does.
            ScenHumanPlayer* rootPlayer = newRoot->GetHumanPlayer() ? newRoot->GetHumanPlayer() : player;
            if (ScenPlayerPlan* plan = rootPlayer->GetPlayerPlan())
                plan->SendOrders(nullptr);
        } else if (ScenPlanScheduling* scheduling = newRoot->GetPlanScheduling()) {
            // Under computer control the new root is started with an empty set of orders.
            const CPodVector<BossTaskVersion> noOrders;
            scheduling->ReceiveOrders(0, &noOrders, nullptr, 1, 0, nullptr);
        }
    }

    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    // Collected before any work is done, so that changes made to plans cannot disturb the
    // iterator.
    std::vector<ScenMissionPlan*> plans;
    for (CPodClassIterator<ScenMissionPlan> it(*database); !it.AtEnd(); it.Next())
        if (ScenMissionPlan* plan = it.Current())
            plans.push_back(plan);
    std::vector<AffectedPlanRecord> records;
    for (ScenMissionPlan* plan : plans) {
        ScenForceGroup* total = plan->GetTotalForceGroup();
        // Read before the unit is taken out of the groups, as the removal can change the root. The
        // classification needs the force that led the plan until now.
        ScenRealForce* planForce = total && total->HasRootForce() ? total->GetRootForce() : nullptr;
        for (ScenForceGroup* group : {total, plan->GetCoreForceGroup(), plan->GetMainForceGroup()})
            if (HoldsUnit(group, unit))
                group->RemoveGroup(alone);
        // Counts the current tasks that involve the unit. This has to come before the
        // classification, which takes the unit out of the task groups and would leave nothing to
        // count.
        int32_t current = 0;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            const ScenTask* task = entry.Get();
            if (task && task->GetStatus() == kTaskCurrent && HoldsUnit(task->GetForceGroup(), unit))
                ++current;
        }
        AffectedPlanRecord record;
        record.plan = plan;
        record.planForce = planForce;
        auto classify = [&](ScenTask* task, int32_t count) {
            if (!task)
                return;
            const int code = ClassifyTaskForLeavingUnit(plan, task, &alone, planForce, replacement, count);
            if (code == AffectedPlanRecord::kNothing)
                return;
            // The codes are ranked by value: the highest found for any task decides how the whole
            // plan is handled.
            record.highestCode = std::max(record.highestCode, code);
            // Tasks are sorted by the treatment they need. Abandoning a mission fills no list,
            // since it applies to the plan as a whole.
            if (code == AffectedPlanRecord::kLedSubGroup)
                BaseForceLeavingAddOnce(record.reform, task);
            else if (code == AffectedPlanRecord::kLedGroup)
                BaseForceLeavingAddOnce(record.mark, task);
            else if (code != AffectedPlanRecord::kAbandonMission)
                BaseForceLeavingAddOnce(record.drop, task);
        };
        // These two stand outside the count of current tasks. The -1 is not 0, so a future one
        // whose group is emptied is dropped without rescheduling.
        classify(plan->GetObjectiveTask(), -1);
        classify(plan->GetMissionTask(), -1);
        // A separate list, so the walk does not depend on the plan's own.
        std::vector<ScenTask*> tasks;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
            if (entry.Get())
                tasks.push_back(entry.Get());
        for (ScenTask* task : tasks)
            classify(task, current);
        if (record.highestCode != AffectedPlanRecord::kNothing)
            records.push_back(std::move(record));
    }
    // Catches groups that belong to no plan, task or side handled above.
    std::vector<ScenForceGroup*> groups;
    for (CPodClassIterator<ScenForceGroup> it(*database); !it.AtEnd(); it.Next())
        if (ScenForceGroup* group = it.Current())
            groups.push_back(group);
    for (ScenForceGroup* group : groups) {
        const ScenRealForce* root = group->GetRootForce();
        // Groups led by a unit already out of play are left as they are. That includes the wrapper
        // group, whose root is the leaving unit itself.
        if (root && root->GetStatus() != kStatusInactive && root->GetStatus() != kStatusDestroyed &&
            group->Contains(unit))
            group->RemoveGroup(alone);
    }
    // Comes last, so that new plans are made from groups that no longer contain the unit.
    if (!records.empty())
        ReplanAffectedPlans(records, exiting);
}

// Takes the unit out of one task and says how badly the task is hit. The removals and the change
// of assigner are made even when the answer is kNothing. Only a plan task that is current or
// future can get a heavier code, so finished tasks are tidied without causing a replan.
int ScenBaseForce::ClassifyTaskForLeavingUnit(ScenMissionPlan* plan, ScenTask* task, ScenForceGroup* unitGroup,
                                              ScenRealForce* planForce, ScenRealForce* replacement,
                                              int32_t currentCount)
{
    int code = AffectedPlanRecord::kNothing;
    if (!plan || !task || !unitGroup)
        return code;
    if (task->GetAssigner() == this)
        task->SetAssigner(replacement);
    ScenForceGroup* group = task->GetForceGroup();
    const bool planTask = task->GetTaskClass() == kTaskClassPlan;
    if (HoldsUnit(group, this)) {
        // The old root is read before the removal and the new one after it; together they show
        // whether the unit led the group and whether anyone can take over.
        const ScenRealForce* oldRoot = group->GetRootForce();
        group->RemoveGroup(*unitGroup);
        const ScenRealForce* newRoot = group->HasRootForce() ? group->GetRootForce() : nullptr;
        const bool fuelled = newRoot && HasFuelledLineUnits(group);
        if (planTask && plan->GetStatus() == ScenMissionPlan::kCurrent && BaseForceLeavingIsRunning(task)) {
            const ScenOpPlan* opPlan = plan->GetOpPlan();
            const ScenRealForce* head = opPlan ? opPlan->GetForce() : nullptr;
            // True when the plan is led by the same force that owns the operation plan; otherwise
            // a subordinate force leads it and the simpler rule further down applies.
            if (planForce == head) {
                if (task->GetType() != kAssaultTask || fuelled) {
                    // Only the loss of the task group's leader matters here, and only if that
                    // leader was not also the plan's force.
                    if (planForce != oldRoot && this == oldRoot) {
                        if (newRoot)
                            code = AffectedPlanRecord::kLedGroup;
                        else if (plan->IsObsoleteTask(task) ||
                                 (task->GetStatus() == kTaskFuture && currentCount != 0))
                            code = AffectedPlanRecord::kDropTask;
                        else
                            code = AffectedPlanRecord::kDropAndReschedule;
                    }
                } else {
                    // An assault has lost its fuelled line units, whether or not the unit led the
                    // group. If the core group, already without the unit, still has some, the
                    // mission is rescheduled with them; if not, it is abandoned.
                    code = HasFuelledLineUnits(plan->GetCoreForceGroup()) ? AffectedPlanRecord::kDropAndReschedule
                                                                           : AffectedPlanRecord::kAbandonMission;
                }
            } else if (this == oldRoot) {
                // Under a subordinate force a remaining unit takes over the group, while an empty
                // group ends the mission.
                code = newRoot ? AffectedPlanRecord::kLedGroup : AffectedPlanRecord::kAbandonMission;
            }
        }
    }
    if (ScenForceFormation* formation = task->GetFormation()) {
        // The sub-groups are handled for every task class, and after the task group, so that a
        // heavier code found there is kept.
        std::vector<ScenFormationSubGroup*> subGroups;
        for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
            if (entry.Get())
                subGroups.push_back(entry.Get());
        for (ScenFormationSubGroup* subGroup : subGroups) {
            if (!HoldsUnit(subGroup, this))
                continue;
            const ScenRealForce* root = subGroup->GetRootForce();
            subGroup->RemoveGroup(*unitGroup);
            // Losing a sub-group's leader is the lightest case and is noted only if nothing else
            // was.
            if (planTask && code == AffectedPlanRecord::kNothing && root == this &&
                (task->GetStatus() == kTaskCurrent ||
                 (task->GetStatus() == kTaskFuture && plan->GetStatus() == ScenMissionPlan::kCurrent)))
                code = AffectedPlanRecord::kLedSubGroup;
        }
    }
    return code;
}

// Applies one treatment per plan, chosen by its highest code. The middle cases also work through
// the lists of the lighter codes; rescheduling and abandoning do not, because they deal with the
// whole mission and have the head replan in full.
void ScenBaseForce::ReplanAffectedPlans(std::vector<AffectedPlanRecord>& records, bool)
{
    const ZRDateTime now = ScenarioNow();
    for (AffectedPlanRecord& record : records) {
        ScenMissionPlan* plan = record.plan;
        const ScenOpPlan* opPlan = plan->GetOpPlan();
        ScenRealForce* head = opPlan ? opPlan->GetForce() : nullptr;
        // The plan's change time is its assessment time; the task keeps no
        // reason code of its own.
        auto mark = [&](ScenTask* task) {
            plan->SetAssessmentTime(now);
            task->SetVersionStamp(now, false);
        };
        auto reform = [&](ScenTask* task) {
            if (ScenForceFormation* formation = task->GetFormation()) {
                // Sub-groups left without a root are collected first, because removing one changes
                // the list being walked.
                std::vector<ScenFormationSubGroup*> empty;
                for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
                    if (entry.Get() && !entry.Get()->HasRootForce())
                        empty.push_back(entry.Get());
                for (ScenFormationSubGroup* subGroup : empty)
                    formation->RemoveSubGroup(subGroup);
            }
            mark(task);
        };
        auto drop = [&](ScenTask* task) {
            // The task is taken out of each list of the plan that may refer to it before it is
            // deleted.
            if (plan->IsObsoleteTask(task))
                plan->RemoveObsoleteTask(task);
            if (plan->HasTask(task))
                plan->RemoveLinkedTask(task);
            plan->RemovePlanTask(task);
            task->Delete();
        };
        switch (record.highestCode) {
        case AffectedPlanRecord::kLedSubGroup:
            for (ScenTask* task : record.reform)
                reform(task);
            // Only the force of the last reformed task replans; the head is not involved when
            // nothing but a sub-group lost its leader.
            if (!record.reform.empty())
                Replan(record.reform.back()->GetForce(), true);
            break;
        case AffectedPlanRecord::kLedGroup:
            for (ScenTask* task : record.mark)
                mark(task);
            for (ScenTask* task : record.reform)
                reform(task);
            // The head replans for changes only, which the fresh stamps on the marked tasks
            // record.
            Replan(head, true);
            break;
        case AffectedPlanRecord::kDropTask:
            for (ScenTask* task : record.drop)
                drop(task);
            for (ScenTask* task : record.mark)
                mark(task);
            for (ScenTask* task : record.reform)
                reform(task);
            // If tasks were only dropped, no remaining task has changed and no replan is asked
            // for.
            if (!record.mark.empty() || !record.reform.empty())
                Replan(head, true);
            break;
        case AffectedPlanRecord::kDropAndReschedule:
            for (ScenTask* task : record.drop)
                drop(task);
            // Drops come first, so the new schedule does not start from tasks that are about to be
            // deleted.
            RescheduleMission(plan, record.planForce);
            Replan(head, false);
            break;
        case AffectedPlanRecord::kAbandonMission:
            if (ScenPlanScheduling* scheduling = head ? head->GetPlanScheduling() : nullptr)
                scheduling->DropMission(plan, kReasonUnitDestroyed, 1);
            Replan(head, false);
            break;
        default:
            break;
        }
    }
}

// Schedules the mission anew with what is left of its force. Obsolete tasks are cleared first, and
// the force replans in full if ScheduleMission returns anything but 0.
void ScenBaseForce::RescheduleMission(ScenMissionPlan* plan, ScenRealForce* force)
{
    if (!plan)
        return;
    if (!plan->GetObsoleteTasks().empty())
        plan->ClearObsoleteTasks();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // The core group takes on the whole remaining force, so units outside the old core are
    // available to the new schedule.
    if (total && core)
        total->CopyTo(*core);
    ScenPlanScheduling* scheduling = force ? force->GetPlanScheduling() : nullptr;
    if (scheduling && scheduling->ScheduleMission(plan, 2, 1, 0, nullptr) != 0)
        Replan(force, false);
}

// Deletes the player's tasks that were given to the unit itself; from the others it only takes the
// unit out of the group.
void ScenBaseForce::RemoveFromPlayerPlanTasks(ScenHumanPlayer* player, ScenBaseForce* unit, ScenForceGroup* unitGroup)
{
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    if (!plan || !unit)
        return;
    ScenPlayerPlan::TaskList& tasks = plan->GetTasks();
    // The index moves on only when nothing was erased. Erasing entry 2 brings the old entry 3 into
    // its place, and an unconditional step would pass over it.
    for (size_t i = 0; i < tasks.size();) {
        ScenTask* task = tasks[i].Get();
        if (task && task->GetForce() == unit) {
            // Taken out of the list before the delete, so the list never holds a deleted task.
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            task->Delete();
            continue;
        }
        if (task && unitGroup && HoldsUnit(task->GetForceGroup(), unit))
            task->GetForceGroup()->RemoveGroup(*unitGroup);
        ++i;
    }
    plan->SetChanged();
    // Runs once after the loop, when the remaining tasks and their groups are final.
    plan->RebuildForceGroups();
}
