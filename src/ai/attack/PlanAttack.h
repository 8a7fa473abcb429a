#pragma once
// The plan doctrine of Probe and Attack, a stateless singleton like every
// doctrine: it works out attack options (forming-up points, routes, phase
// timings), scores and chooses among them, links the phase tasks it creates
// and lays out their times.
#include <cstdint>
#include <vector>

#include "ai/attack/AttackOption.h"
#include "ai/attack/AttackPhaseSchedule.h"
#include "ai/plans/PlanDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenForceGroup.h"

class FPRouteOutput;
class ForceGroupValues;
class ProximityGrid;
class ScenBaseForce;
class ScenRealForce;
class ScenSide;

class PlanAttack : public PlanDoctrine {
public:
    using OptionVector = std::vector<AttackOption>;
    using TaskVector = std::vector<ScenTask*>;

    static PlanAttack* GetInstance();
    ~PlanAttack() override;
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    // Prefers units that assault, line units, units that fire and carry
    // anti-personnel or anti-armour weapons, and bombarding units.
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;

    // ---- shared operations
    // Links the plan's phase tasks before, after and beside one another, each
    // link once.
    static void LinkPhaseTasks(ScenMissionPlan* plan);
    // The latest end among the phase tasks that are neither firebases nor
    // independent defends; unset without one.
    static ZRDateTime GetLatestPhaseEnd(const ScenMissionPlan* plan);
    // The reorganisation, the orders delay and 15 minutes.
    static ZRDuration GetMinimumAttackDuration(const ScenMissionPlan* plan);
    // The plan follows up a Secure mission whose plan is discarding this boss task.
    static bool IsSecureFollowUp(const ScenMissionPlan* plan);
    static bool HasAttackOrProbe(const TaskVector& tasks);
    // From now to the end minute inclusive; none once the end is past.
    static ZRDuration GetTimeLeft(const ZRDateTime& end, const ZRDateTime& now);
    // Removes and deletes the tasks without a force; the reserve stays while
    // either group has units, and becomes null when it goes.
    static void RemoveUnmannedTasks(ScenMissionPlan* plan, TaskVector& tasks, ScenTask*& reserve,
                                    ScenForceGroup* fireSupport, ScenForceGroup* leftOut);
    static int CountViableOptions(const OptionVector& options);
    static bool IsBossAttackWithoutAssault(const ScenMissionPlan* plan);

    // ---- set-piece options
    // 0 when an option is viable, otherwise the preferred rejection: 4, 5, 19, 6.
    static int EvaluateSetPieceOptions(ScenMissionPlan* plan, OptionVector& options, int32_t reach,
                                       const ZRDateTime& start, const ZRDateTime& deadline, CPodFloat factor);
    static bool ComputeOptionRoute(ScenForceGroup& group, const ZRPoint<int32_t>& from,
                                   const ZRPoint<int32_t>& objective, AttackOption& option, CPodFloat factor,
                                   const ProximityGrid* grid);
    static void ChooseFormingUpPoint(ScenBaseForce* force, AttackOption& option, const ForceGroupValues& values,
                                     int32_t threatDivisor, CPodFloat tolerance, int32_t threatRadius,
                                     const ZRDuration& fupDuration, int32_t reach, int32_t marginSteps);
    static void TimeOptionPhases(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& deadline,
                                 CPodFloat factor);
    // The enemy fire cover around the point, of the armour layer for an
    // armoured group, times the minutes; saturated at the 32-bit limit.
    static int64_t GetFupThreat(ScenBaseForce* force, const ForceGroupValues& values, const ZRPoint<int32_t>& point,
                                int32_t radius, const ZRDuration& minutes);

    // ---- direct and fixed-FUP options
    static int32_t GetDirectAttackReach(ScenBaseForce* force, const ForceGroupValues& values,
                                        const ZRPoint<int32_t>& location);
    static int EvaluateDirectOption(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                    const ZRDateTime& deadline, CPodFloat factor);
    static int EvaluateFixedFupOption(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                      const ZRDateTime& deadline, CPodFloat factor);
    static bool ComputeAdvanceToFixedFup(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                         const ZRDateTime& deadline, CPodFloat factor);
    // The k-th point of the fan tried around an objective the group stands on:
    // 100 m back along the approach, then alternately further to each side.
    static ZRPoint<int32_t> GetFanCandidate(const ZRPoint<int32_t>& objective, CPodFloat angle, int k);

    // ---- scoring
    static void ScoreOptions(ScenMissionPlan* plan, OptionVector& options, const ForceGroupValues& values);
    static void ScoreOption(ScenMissionPlan* plan, AttackOption& option, int32_t size, const ZRDuration& minDuration,
                            const ZRDuration& maxDuration);
    static int32_t GetOptionForceSize(const ForceGroupValues& values);
    // Viable first, then by score; equal ones keep their order.
    static void SortOptions(OptionVector& options);

    // ---- the phase schedule
    // 0, 4 (lack of time) or 10 (boss is replanning).
    static int ScheduleAttackPhases(ScenMissionPlan* plan, ScenTask* fupTask, ScenTask* assaultTask,
                                    ScenTask* followTask, const AttackOption& option, bool& noFollowOn,
                                    ScenTask* advanceTask);
    static int ScheduleAroundHHour(AttackPhaseSchedule& schedule, ScenTask* advanceTask, ScenTask* followTask,
                                   bool& noFollowOn);
    static int ScheduleFromStart(AttackPhaseSchedule& schedule, ScenTask* advanceTask, ScenTask* followTask,
                                 bool& noFollowOn);
    static int CompressBeforeHHour(AttackPhaseSchedule& schedule, ScenTask* advanceTask, ZRDuration excess);
    static int CompressToWindow(AttackPhaseSchedule& schedule, ScenTask* advanceTask, ScenTask* followTask,
                                ZRDuration excess, bool& noFollowOn);
    static void ApplyPhaseSchedule(const AttackPhaseSchedule& schedule, ScenTask* advanceTask, ScenTask* fupTask,
                                   ScenTask* assaultTask, ScenTask* followTask, ScenTask* missionTask);
    static void OrientAssaultTask(ScenTask* assaultTask, ScenTask* fupTask);
    static void PrepareFupTask(ScenTask* fupTask, ScenTask* assaultTask, bool inSitu);
    static void PrepareAdvanceTask(ScenTask* advanceTask, ScenTask* assaultTask);

    // ---- the operation
    // Little time over the minimum, or the objective's H hour has come.
    static bool IsHastyAttack(const ZRDuration& left, const ZRDuration& minimum, const ScenTask* objectiveTask,
                              const ZRDateTime& now);
    // Now lies within the last day before the scenario's end.
    static bool IsInLastDay(const ZRDateTime& now, const ZRDateTime& end);
    // Divides the force, keeps a reserve, plans sub-attacks or one attack and
    // ties the phases together; 0 or the abandon reason.
    int PlanOperation(ScenMissionPlan* plan, int mode, int flag, int value);
    // A Defend on the reached objective, reported and scheduled at once; the
    // scheduling's result.
    int ConsolidateOnObjective(ScenMissionPlan* plan, int mode, int flag, int value);
    // A force the player holds: an order's forming-up point far off is first
    // moved to; otherwise the mission's end is fitted to the orders and the
    // reorganisation before the operation is planned.
    int PlanPlayerAttack(ScenMissionPlan* plan, int mode, int flag, int value);
    // In the scenario's last day, in place of a refusal for lack of time: the
    // sub-headquarters attack at once, or the force reorganises where it
    // stands and assaults. 0, or 16 when too weak without an independent attack.
    static int PlanLastDayAttack(ScenMissionPlan* plan);

    // ---- sub-attacks
    using HQVector = std::vector<CPodPtr<ScenRealForce>>;
    // 0 or the abandon reason.
    static int PlanSubAttacks(ScenMissionPlan* plan, TaskVector& tasks, ScenForceGroup& attackGroup,
                              ScenTask*& reserve, const HQVector& subHQs, bool& hasty, ScenForceGroup* supportGroup,
                              ScenForceGroup* leftOutGroup, bool rootOutOfReach);
    // A high-priority reserve holds back a share of the headquarters (one
    // draw when there are more than two and the share is at least one).
    static int CountSubAttacks(int count, CPodFloat reservePriority, bool hasGivenFup, bool playerHeld);
    static void CreateSubAttacks(ScenMissionPlan* plan, int type, int n, TaskVector& tasks);
    static ScenTask* CreateSubAttackTask(ScenMissionPlan* plan, ScenRealForce* unit, int type);
    // The reserve ends at or below every other task's priority.
    static void LowerReservePriority(ScenTask* reserve, const TaskVector& tasks);
    // True for a coordinated attack; one draw unless the mission's H hour is set.
    static bool DecideCoordinatedAttack(ScenMissionPlan* plan, const HQVector& subHQs);
    static int ChooseSubAttackFups(ScenMissionPlan* plan, CPodFloat share, const TaskVector& tasks, ScenTask* reserve,
                                   ScenTask* soakOff, ZRPoint<int32_t>& fup1, TaskVector& list1,
                                   ZRPoint<int32_t>& fup2, TaskVector& list2, bool& hasty);
    // One draw for every task but the reserve and the soak-off.
    static void AssignTasksToOptions(ScenMissionPlan* plan, OptionVector& options, const TaskVector& tasks,
                                     ScenTask* reserve, ScenTask* soakOff);
    static ZRDateTime GetLatestReadyTime(ScenMissionPlan* plan, ScenRealForce* hq, const TaskVector& tasks);
    static ZRDateTime GetLatestAssaultEnd(const TaskVector& tasks, const ZRDateTime& hHour);
    // Fits the mission's end to the assaults' expected end e: within the
    // scenario and the objective, else by the assigner's slip; 0, 4 or 10.
    static int FitSubAttackEnd(ScenMissionPlan* plan, const ZRDateTime& e, ZRDateTime& end);
    static void SetSubAttackTimes(const ZRDateTime& start, const ZRDateTime& startAt, const ZRDateTime& hHour,
                                  const ZRDateTime& end, const TaskVector& tasks, ScenTask* missionTask);

    // ---- the single attack
    // The headquarters' own units make one attack in phases; 0 or the
    // abandon reason.
    static int PlanSingleAttack(ScenMissionPlan* plan, TaskVector& tasks, ScenForceGroup& attackGroup,
                                ScenTask*& followTask, ScenTask*& reserve, bool& hasty, ScenForceGroup* supportGroup,
                                ScenForceGroup* leftOutGroup, bool rootOutOfReach);
    // Creates the assault when null and chooses the way of making it.
    static int EvaluateAttack(ScenMissionPlan* plan, ScenTask*& assault, ScenTask* followTask, AttackOption& option,
                              bool& hasty, bool& noFollowOn);
    // True when more time was found and the attack then fits.
    static bool SeekMoreTime(ScenMissionPlan* plan, ScenTask*& assault, ScenTask* followTask, AttackOption& option,
                             bool& hasty, bool& noFollowOn);
    static ScenTask* CreateFupReorgTask(ScenMissionPlan* plan, const AttackOption& option);
    static ScenTask* CreateAdvanceTask(ScenMissionPlan* plan, const AttackOption& option);

    // ---- force division
    // The units of the main force group that can bombard, when there is
    // ammunition to bombard with.
    static void CollectFireSupportGroup(ScenMissionPlan* plan, ScenForceGroup& result);
    // 0, 9 (routing), 18 (resting) or 30 (no line unit left). Units screened
    // out go to the left-out group.
    static int ScreenAttackGroup(ScenMissionPlan* plan, ScenForceGroup& attack, ScenForceGroup& leftOut,
                                 int32_t& averageDistance, bool& rootOutOfReach);
    static void SeparateFarSideSupport(ScenMissionPlan* plan, ScenForceGroup& fireSupport, ScenForceGroup& farSide,
                                       const ZRPoint<int32_t>& reference);
    static void CreateSupportDefendTasks(ScenMissionPlan* plan, ScenForceGroup& group, ScenTask* exclude);
    static void DisposeLeftOutUnits(ScenMissionPlan* plan, ScenForceGroup& leftOut, ScenForceGroup& attack,
                                    ScenTask* reserve, ScenTask* exclude, int32_t averageDistance);
    static ScenTask* CreateUnitDefendTask(ScenMissionPlan* plan, ScenForceGroup& unitGroup, ScenTask* exclude);
    static ScenTask* CreateIndependentAttackTask(ScenMissionPlan* plan, ScenRealForce* unit, ScenTask* exclude,
                                                 int taskType);
    static void MoveShortRangeArtillery(ScenForceGroup& fireSupport, ScenForceGroup& attack,
                                        const ZRPoint<int32_t>& reference, const ZRPoint<int32_t>& objective);

    // ---- the reserve, the final reorganisation and the support tasks
    static ScenTask* CreateReserveTask(ScenMissionPlan* plan, bool secureFollowUp);
    // Held back by the echelon, the terrain at the objective and the artillery's
    // reach; the subject's own location when nothing better is found.
    static ZRPoint<int32_t> ChooseReserveLocation(ScenMissionPlan* plan, ScenForceGroup* fireSupport);
    static void PlaceAndTimeReserve(ScenMissionPlan* plan, ScenTask* reserve, ScenTask* finalReorg, bool hasty);
    static ScenTask* CreateAdvanceToReserveTask(ScenMissionPlan* plan, ScenTask* reserve);
    static ScenTask* CreateFinalReorgTask(ScenMissionPlan* plan);
    static void ExtendSupportTasks(ScenMissionPlan* plan);
    // The attack group shared among the phase tasks by an allocation; a
    // single unit goes whole to the last Assault.
    static void AllocatePhaseForces(ScenMissionPlan* plan, const TaskVector& tasks, ScenForceGroup& attack,
                                    bool preferLine, bool rootOutOfReach);

    // ---- the soak-off
    // The first sub-attack other than the reserve made a soak-off probe, or
    // null when there is no point for one.
    static ScenTask* CreateSoakOff(ScenMissionPlan* plan, int count, ScenTask* reserve, const TaskVector& tasks);
    // The enemy to pin near the objective, or the null point.
    static ZRPoint<int32_t> FindSoakOffPoint(ScenMissionPlan* plan);
    static ScenTask* AssignSoakOff(const TaskVector& tasks, ScenTask* reserve, CPodFloat share, int count,
                                   const ZRPoint<int32_t>& point);

    // ---- sub-attack deployment
    // The main attack at the objective, up to three more at flank points or
    // the strongest enemy cells beside it, in random order.
    static void SpreadImmediateAttacks(ScenMissionPlan* plan, const TaskVector& tasks);
    // Lays out the sub-attacks of one forming-up point in successive lines or
    // abreast, strongest first.
    static void DeploySubAttacks(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks,
                                 bool hasty);
    static bool UseSuccessiveLines(ScenMissionPlan* plan, int count);
    static void DeployInSuccessiveLines(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks);
    static void DeployAbreast(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks);
};

// Intel cells by the enemy strength of the side's picture, the higher first.
using EnemyStrengthOrder = CompareCellsByEnemyStrength;

// Intel cells by the enemy anti-armour layer for an armoured group (class 1),
// otherwise by the anti-personnel layer, the higher first.
struct SoakOffCellOrder {
    const ScenSide* side = nullptr;
    int armourClass = 0;
    bool operator()(const GridLoc& a, const GridLoc& b) const;
};

// Collects the artillery that cannot reach the second point from the first
// with two thirds of its average bombard range.
class GetShortRangeArtyFunction : public ForceGroupProcessFunction {
public:
    GetShortRangeArtyFunction(ScenForceGroup* result, const ZRPoint<int32_t>& first, const ZRPoint<int32_t>& second)
        : m_result(result), m_first(first), m_second(second)
    {
    }
    bool Process(ScenForceNode* node, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup* m_result;
    ZRPoint<int32_t> m_first;
    ZRPoint<int32_t> m_second;
};

void ApplyGetShortRangeArtyFunction(ScenForceGroup& group, ScenForceGroup& result, const ZRPoint<int32_t>& first,
                                    const ZRPoint<int32_t>& second);

// Viable options first; between two viable or two rejected, the higher score.
struct CompareAttackOptions {
    bool operator()(const AttackOption& a, const AttackOption& b) const;
};

// Cells of the side's current picture by the enemy anti-armour layer (mode 1)
// or anti-personnel layer, the higher first.
struct CompareCellsByEnemyLayer {
    const ScenSide* side = nullptr;
    int mode = 0;
    bool operator()(const GridLoc& a, const GridLoc& b) const;
};
