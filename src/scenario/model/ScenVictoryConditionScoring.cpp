// The minute's evaluation of an objective (held, or forces exited through it)
// and the points it gives.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "app/documents/GameDocument.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReplanAllEvent.h"

namespace {

// Greatest distance between a player's order and the objective at which CollectObjectivePlans
// still takes the order as aimed at it.
constexpr int32_t kPlayerTaskReach = 500;
// A re-plan has to start earlier than this long before the scenario's end, otherwise RequestReplan
// schedules none.
constexpr uint32_t kReplanMarginMinutes = 60;

int64_t VictoryConditionScoringMinutes(const ZRDateTime& time)
{
    return time.GetMinutes();
}

// Brings 64-bit sums back to int. A sum beyond the 32-bit range stops at the limit instead of
// changing sign.
int VictoryConditionScoringClamp32(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A share of a window in fixed point; nothing when the window is empty.
CPodFloat WindowShare(int64_t minutes, int64_t window)
{
    if (window <= 0)
        return CPodFloat();
    // Raw 4096 stands for 1.0. Multiplying before dividing keeps the fraction: 15 of 60 minutes
    // gives 15 * 4096 / 60 = 1024, a quarter, where 15 / 60 in integers would give 0.
    return CPodFloat::FromRaw(minutes * 4096 / window);
}

bool IsGameRunning()
{
    // With no current document this is false. The evaluation still updates the objective then, but
    // leaves out re-plans and reports.
    const GameDocument* document = GameDocument::GetCurrent();
    return document && document->IsGameRunning();
}

ScenMissionPlan* FindPlanFor(const ScenRealForce* force, const ScenTask* task)
{
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    if (!opPlan)
        return nullptr;
    // A plan that has the task as its boss task wins; the general search is only the fallback. The
    // result is null when neither finds one or the force has no operations plan.
    ScenMissionPlan* plan = opPlan->FindByBossTask(task);
    return plan ? plan : opPlan->FindPlanForTask(task);
}

} // namespace

bool ScenVictoryCondition::HasPoints() const
{
    // Summed in 64 bits so that two large values cannot overflow. Negative points count against
    // positive ones: 10 and -10 give false, although the evaluation treats each of them as
    // non-zero.
    return int64_t(m_completionPoints) + m_occupationPoints > 0;
}

// An objective without a task counts as a held one, so callers that need the task must test for it
// themselves.
bool ScenVictoryCondition::IsExit() const
{
    const ScenTask* task = GetTask();
    return task && task->GetType() == kTaskExit;
}

// The end minute belongs to the window, hence the + 1. With start 100, objective time 130 and end
// 159 the result is 30; with an objective time of 100 or earlier it is 60. Callers have to cope
// with 0 and negative results, as WindowShare does.
int64_t ScenVictoryCondition::GetWindowMinutes() const
{
    const ScenTask* task = GetTask();
    if (!task)
        return 0;
    const int64_t opens = std::max(VictoryConditionScoringMinutes(task->GetStartTime()), VictoryConditionScoringMinutes(task->GetObjectiveTime()));
    return VictoryConditionScoringMinutes(task->GetEndTime()) + 1 - opens;
}

// --------------------------------------------------------------- evaluation

void ScenVictoryCondition::Update()
{
    ScenTask* task = GetTask();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!task || !task->GetForce() || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    ZRDateTime start = task->GetStartTime();
    ZRDateTime end = task->GetEndTime();
    // A held objective is evaluated one minute past its end, because EvaluateHold awards
    // completion in exactly that minute. With an end of 200 the award falls at 201; without the
    // extra minute it would not be given.
    if (task->GetType() != kTaskExit)
        end += ZRDuration(1);
    // A task from the scenario's start counts from the first minute.
    if (start == scenario->GetStartTime())
        start -= ZRDuration(1);
    if (start <= now && now <= end) {
        if (task->GetType() == kTaskExit)
            EvaluateExit();
        else
            EvaluateHold();
    }
}

// Schedules at most one event. Nothing in the qualifying test depends on the plan itself, so the
// loop in effect asks whether the list holds a plan with the current status.
void ScenVictoryCondition::RequestReplan(ScenRealForce* root, const std::vector<ScenMissionPlan*>& plans,
                                         bool anyCurrentPlan, bool lost, int control, bool allAbandoned)
{
    ScenSide* side = GetSide();
    const ScenScenario* scenario = ScenScenario::Get();
    ScenForceGroup* group = side ? side->GetOnMapForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    // Without the force group's values the orders delay is unknown, so no time can be set for a
    // re-plan.
    if (!scenario || !values)
        return;
    // The re-plan starts once the orders delay has passed. At minute 1000 with a delay of 45 it
    // would start at 1045; if the scenario ends at 1100 the limit is 1040, and nothing is
    // scheduled.
    const ZRDateTime t = scenario->GetCurrentTime() + GetOrdersDelayTime(*values, CPodFloat(1.0));
    const ZRDateTime latest = scenario->GetEndTime() - ZRDuration(kReplanMarginMinutes);
    for (ScenMissionPlan* plan : plans) {
        if (plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        // An exit objective passes anyCurrentPlan and so qualifies at once. A held one qualifies
        // when it was lost and the control value of its cell lies above kFriendlyTerritory, or
        // when it was gained while the side's active objective plans were all abandoned.
        const bool qualifies =
            anyCurrentPlan || (lost && control > ScenSide::kFriendlyTerritory) || (!lost && allAbandoned);
        if (!qualifies)
            continue;
        if (t < latest) {
            ScenReplanAllEvent::Create(root, t);
            // The event covers the whole side, so a second plan in the list must not create
            // another.
            return;
        }
    }
}

void ScenVictoryCondition::ReportChange(ScenRealForce* root, bool achieved)
{
    // Without an on-map root force there is no one to report to.
    GameDocument* document = GameDocument::GetCurrent();
    if (document && root)
        document->SendObjectiveAchievedReport(root, this, achieved);
}

// Call it once per game minute, since each call can add a minute of occupation. The order matters:
// the held state is refreshed first, and the completion award and the occupation minute both rely
// on the fresh value.
void ScenVictoryCondition::EvaluateHold()
{
    ScenTask* task = GetTask();
    ScenSide* side = GetSide();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!task || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const TaskDoctrine* doctrine = TaskDoctrine::GetForTask(*task);
    // A task without a doctrine counts as not held, so an objective achieved earlier would turn to
    // lost here.
    const bool heldNow = doctrine && doctrine->IsCompleteWithin(*task, CPodFloat(10.0));
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    const bool human = root && root->IsUnderDirectHumanControl();

    // Only a change of state gets in here, so a steady objective causes no repeated reports or
    // re-plans. The time is recorded for a loss as well as for a gain.
    if (heldNow != m_achieved) {
        m_achieved = heldNow;
        m_achievedTime = now;
        if ((m_completionPoints != 0 || m_occupationPoints != 0) && IsGameRunning()) {
            // Only a computer-led side re-plans, and not while a re-plan of the whole side is
            // already pending.
            if (root && !human && !root->HasPendingReplanAll()) {
                std::vector<ScenMissionPlan*> plans;
                CollectObjectivePlans(plans);
                if (!plans.empty()) {
                    // side needs no test of its own here, because root is non-null only if it came
                    // from side.
                    const int control = side->GetCellControl(task->GetLocation());
                    const bool allAbandoned = side->AreActiveObjectivePlansAbandoned();
                    RequestReplan(root, plans, false, !heldNow, control, allAbandoned);
                }
            }
            // Stands outside the test for computer staff, so a human player's side gets the report
            // too.
            ReportChange(root, heldNow);
        }
    }

    // True in just one minute, the one after the task's end, and only if the objective is held at
    // that moment. Earlier possession earns occupation points but no completion. The equality
    // means that the minute must really be evaluated.
    if (m_completionPoints != 0 && m_achieved && task->GetEndTime() == now - ZRDuration(1)) {
        m_completionAwarded = true;
        if (m_autoEnd && side)
            side->EndRunningTasks();
    }

    // The same opening time as in GetWindowMinutes, so the minutes counted here and the window
    // they are later divided by start together.
    const ZRDateTime opens = std::max(task->GetStartTime(), task->GetObjectiveTime());
    // The extra minute after the end is shut out here, as is the scenario's very first minute. A
    // linked objective counts only when the side allows it, and then raises its flag for the
    // side's pass.
    if (m_occupationPoints != 0 && m_achieved && opens <= now && now <= task->GetEndTime() &&
        now > scenario->GetStartTime() && (!m_linked || (side && side->MayCountLinked(this)))) {
        m_occupiedTime += ZRDuration(1);
        if (m_linked)
            m_countedThisPass = true;
    }

    // Comes after the minute has been added, so the link group is evened out with this objective's
    // newest figures.
    if (side)
        side->EqualiseLinkGroup(this);
    SetChanged();
}

// Works in two stages: it first judges completion from the points already earned, then lets the
// forces that have arrived leave the map and credits them. A force that leaves now can therefore
// complete the objective at the next evaluation at the earliest.
void ScenVictoryCondition::EvaluateExit()
{
    ScenTask* task = GetTask();
    ScenSide* side = GetSide();
    ScenScenario* scenario = ScenScenario::Get();
    if (!task || !side || !scenario)
        return;
    // Without this test an objective worth nothing would complete at once, since 0 earned points
    // already reach 0 required ones.
    if (m_completionPoints == 0 && m_occupationPoints == 0)
        return;
    if (m_exitPersonnelTarget == 0 && m_exitArmourTarget == 0 && m_exitBombardTarget == 0)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime start = task->GetStartTime();
    const ZRDateTime objective = task->GetObjectiveTime();
    const ZRDateTime end = task->GetEndTime();
    const ZRDateTime scenarioEnd = scenario->GetEndTime();
    ScenRealForce* root = side->GetOnMapRootForce();
    const bool human = root && root->IsUnderDirectHumanControl();
    // The objective time delays the exit only when it lies after the start; an earlier or equal
    // one has no effect.
    if (now > scenarioEnd || (objective > start && now < objective))
        return;

    // The points earned up to last minute complete the objective.
    if (!m_achieved && m_completionEarned >= CPodFloat(m_completionPoints) &&
        m_occupationEarned >= CPodFloat(m_occupationPoints)) {
        // Nothing in this function clears the flag again, so the block with its report, re-plan
        // and game end runs once.
        m_achieved = true;
        m_completionAwarded = true;
        m_achievedTime = now;
        task->SetStatus(kTaskCompleted);
        if (IsGameRunning()) {
            if (root && !human && !root->HasPendingReplanAll()) {
                std::vector<ScenMissionPlan*> plans;
                CollectObjectivePlans(plans);
                // With anyCurrentPlan true, the loss, control and abandonment arguments are not
                // looked at.
                RequestReplan(root, plans, true, false, 0, false);
            }
            ReportChange(root, true);
        }
        if (m_autoEnd) {
            // Without an on-map root force the side is marked as having forced the end, before its
            // tasks are stopped and the game is declared over.
            if (!root)
                side->SetGameEndForced(true);
            side->EndRunningTasks();
            scenario->SetGameOver();
        }
    }

    const int64_t restPersonnel = int64_t(m_exitPersonnelTarget) - m_exitedPersonnel;
    const int64_t restArmour = int64_t(m_exitArmourTarget) - m_exitedArmour;
    const int64_t restBombard = int64_t(m_exitBombardTarget) - m_exitedBombard;
    // The three kinds share one denominator, so a unit of each weighs the same. With targets of
    // 100, 60 and 40, a force credited with 30, 10 and 10 has a share of 50 / 200, a quarter.
    const int64_t targets = int64_t(m_exitPersonnelTarget) + m_exitArmourTarget + m_exitBombardTarget;
    // Negative targets from a file can sum to nothing while one is set: no
    // share can be measured then.
    if (targets > 0) {
        const ZRPoint<int32_t> location = task->GetLocation();
        const int32_t radius = task->GetAreaRadius();
        const int control = side->GetCellControl(location);
        // The forces are gathered first and taken off the map in a second loop, so the side's list
        // is not being walked while ExitMap is called.
        std::vector<ScenRealForce*> exiting;
        for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
            ScenRealForce* force = entry.Get();
            if (!force || force->GetStatus() != 0 || force->GetLocation().IsFartherThan(location, radius))
                continue;
            if (!force->IsOnMissionOfType(kTaskExit))
                continue;
            // The force's own task must point to this area as well; one that merely passes through
            // on its way to another exit stays on the map.
            const ScenTask* current = force->GetCurrentTask();
            if (!current || current->GetLocation().IsFartherThan(location, radius))
                continue;
            // The control value belongs to the objective's cell, not to the force, so one of these
            // three states stops every exit for this minute.
            if (control == ScenSide::kKnownEnemyPresent || control == ScenSide::kEnemyTerritory ||
                control == ScenSide::kContested)
                continue;
            const ScenMissionPlan* plan = current->GetMissionPlan();
            const ScenForceGroup* whole = plan ? plan->GetTotalForceGroup() : nullptr;
            if (!whole || whole->GetChildCount() != 0)
                continue;
            exiting.push_back(force);
        }
        const int64_t window = GetWindowMinutes();
        for (ScenRealForce* force : exiting) {
            const int64_t personnel = std::min<int64_t>(restPersonnel, force->GetAntiPersonnelValue(1, 100));
            const int64_t armour = std::min<int64_t>(restArmour, force->GetArmourValue());
            const int64_t bombard = std::min<int64_t>(restBombard, force->GetBombardmentValue(1));
            ++m_exitedCount;
            m_exitedPersonnel = VictoryConditionScoringClamp32(m_exitedPersonnel + personnel);
            m_exitedArmour = VictoryConditionScoringClamp32(m_exitedArmour + armour);
            m_exitedBombard = VictoryConditionScoringClamp32(m_exitedBombard + bombard);
            const CPodFloat share = CPodFloat::FromRaw((personnel + armour + bombard) * 4096 / targets);
            if (m_completionEarned < CPodFloat(m_completionPoints)) {
                const int64_t exited = int64_t(m_exitedPersonnel) + m_exitedArmour + m_exitedBombard;
                // Completion is worked out afresh from the running totals rather than added up
                // force by force, so rounding errors do not pile up. With 100 of 200 exited and 30
                // points it comes to 15.
                const CPodFloat total = CPodFloat::FromRaw(exited * 4096 / targets);
                m_completionEarned = std::min(total * m_completionPoints, CPodFloat(m_completionPoints));
            }
            // Occupation points have to be added up, because each force's share is weighed by the
            // time left when it leaves. In a window from 100 to 199, a force with a quarter share
            // leaving at minute 150 has 50 of 100 minutes left, so of 40 points it earns 40 * 0.25
            // * 0.5 = 5.
            if (m_occupationEarned < CPodFloat(m_occupationPoints) && (!m_linked || side->MayCountLinked(this))) {
                const int64_t opens = std::max({VictoryConditionScoringMinutes(start), VictoryConditionScoringMinutes(objective), VictoryConditionScoringMinutes(now)});
                const int64_t rest = now > scenarioEnd ? 0 : VictoryConditionScoringMinutes(end) + 1 - opens;
                const CPodFloat restShare = std::min(CPodFloat(1.0), WindowShare(rest, window));
                m_occupationEarned =
                    std::min(m_occupationEarned + (share * m_occupationPoints) * restShare, CPodFloat(m_occupationPoints));
                if (m_linked)
                    m_countedThisPass = true;
            }
            // Comes last for each force, after its values have been read and credited.
            force->ExitMap();
        }
    }

    side->EqualiseLinkGroup(this);
    SetChanged();
}

// ------------------------------------------------------------------- points

int ScenVictoryCondition::GetCompletionPointsAchieved() const
{
    if (IsExit())
        return CPodFloatToInt(m_completionEarned);
    // A held objective gives its completion points in full or not at all, while an exit objective
    // above gives them in proportion.
    return m_completionAwarded ? m_completionPoints : 0;
}

int ScenVictoryCondition::GetOccupationPointsAchieved() const
{
    if (IsExit())
        return CPodFloatToInt(m_occupationEarned);
    // The share is worked out on each call, so changing the task's times also changes what the
    // minutes already held are worth. 30 of 60 minutes with 20 points give 10.
    const CPodFloat held = WindowShare(m_occupiedTime.GetMinutes(), GetWindowMinutes());
    return CPodFloatToInt(held * m_occupationPoints);
}

int ScenVictoryCondition::GetPointsAchieved() const
{
    return VictoryConditionScoringClamp32(int64_t(GetOccupationPointsAchieved()) + GetCompletionPointsAchieved());
}

// Values the objective as things stand. A held one counts its completion points in advance while
// it is in the side's hands, and gives 0 when it is not, even if occupation points were earned
// earlier. An exit objective is projected forward from its rate so far.
int ScenVictoryCondition::GetPointsCurrent() const
{
    const ScenTask* task = GetTask();
    if (!task)
        return 0;
    if (!IsExit())
        return m_achieved ? VictoryConditionScoringClamp32(int64_t(m_completionPoints) + GetOccupationPointsAchieved()) : 0;
    const int64_t now = VictoryConditionScoringMinutes(ScenarioNow());
    const int64_t start = VictoryConditionScoringMinutes(task->GetStartTime());
    const int64_t elapsed = now > start ? now - start + 2 : 0;
    const int64_t total = VictoryConditionScoringMinutes(task->GetEndTime()) - start + 1;
    // Up to and including the start minute there is no rate to project, so the full value is
    // assumed. The return also keeps the divisions below from dividing by 0.
    if (elapsed == 0)
        return VictoryConditionScoringClamp32(int64_t(m_completionPoints) + m_occupationPoints);
    // With start 100, end 199 and now 148, elapsed is 50 and total is 100, so 10 points earned so
    // far project to 20, capped at the objective's completion points.
    const int64_t completion =
        std::min<int64_t>(m_completionPoints, int64_t(CPodFloatToInt(m_completionEarned)) * total / elapsed);
    const int64_t occupation =
        std::min<int64_t>(m_occupationPoints, int64_t(CPodFloatToInt(m_occupationEarned)) * total / elapsed);
    return VictoryConditionScoringClamp32(completion + occupation);
}

int ScenVictoryCondition::GetOccupationPointsRemaining() const
{
    const ScenTask* task = GetTask();
    if (!task)
        return 0;
    // For an exit this is simply what has not been earned yet; the time left plays no part.
    if (IsExit())
        return CPodFloatToInt(CPodFloat(m_occupationPoints) - m_occupationEarned);
    const int64_t now = VictoryConditionScoringMinutes(ScenarioNow());
    if (m_occupationPoints == 0 || now > VictoryConditionScoringMinutes(task->GetEndTime()))
        return 0;
    // Before the opening the whole window is still ahead and the full points come out. In a window
    // from 100 to 199, at minute 150, 50 of 100 minutes remain, so 40 points give 20. Whether the
    // objective is held at present is not considered.
    const int64_t opens = std::max({VictoryConditionScoringMinutes(task->GetStartTime()), VictoryConditionScoringMinutes(task->GetObjectiveTime()), now});
    const int64_t rest = VictoryConditionScoringMinutes(task->GetEndTime()) + 1 - opens;
    return CPodFloatToInt(WindowShare(rest, GetWindowMinutes()) * m_occupationPoints);
}

int ScenVictoryCondition::GetPointsRemaining() const
{
    const ScenTask* task = GetTask();
    if (!task)
        return 0;
    // Both remainders are added in fixed point and converted once, so their fractions are combined
    // before the conversion to int.
    if (IsExit())
        return CPodFloatToInt((CPodFloat(m_completionPoints) - m_completionEarned) +
                              (CPodFloat(m_occupationPoints) - m_occupationEarned));
    if (VictoryConditionScoringMinutes(ScenarioNow()) > VictoryConditionScoringMinutes(task->GetEndTime()))
        return 0;
    // Completion counts in full up to the end, because it is decided only after that.
    return VictoryConditionScoringClamp32(int64_t(m_completionPoints) + GetOccupationPointsRemaining());
}

// Appends to the list without clearing it. A computer-led side adds at most one plan, the one for
// the objective's own task. For a human player the orders in the player's plan are searched
// instead, and matched by type and distance because they need not be the objective's task itself.
void ScenVictoryCondition::CollectObjectivePlans(std::vector<ScenMissionPlan*>& plans) const
{
    const ScenSide* side = GetSide();
    const ScenTask* task = GetTask();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    if (!root || !task)
        return;
    if (!root->IsUnderDirectHumanControl()) {
        if (ScenMissionPlan* plan = FindPlanFor(root, task))
            plans.push_back(plan);
        return;
    }
    const ScenHumanPlayer* player = root->GetHumanPlayer();
    const ScenPlayerPlan* playerPlan = player ? player->GetPlayerPlan() : nullptr;
    if (!playerPlan)
        return;
    const ZRPoint<int32_t> location = task->GetLocation();
    for (const CPodIDPtr<ScenTask>& entry : playerPlan->GetTasks()) {
        const ScenTask* order = entry.Get();
        if (!order || order->GetType() != task->GetType() ||
            order->GetLocation().IsFartherThan(location, kPlayerTaskReach))
            continue;
        // Duplicates are not filtered: two orders that lead to the same plan add it twice.
        if (ScenMissionPlan* plan = FindPlanFor(order->GetForce(), order))
            plans.push_back(plan);
    }
}
