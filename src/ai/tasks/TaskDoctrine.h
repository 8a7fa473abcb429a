#pragma once
// The execution rules of one task type: one stateless singleton per type that
// units carry out, reached by task type, by task type as a unit type carries it
// out, or by task. Also the shared timing of a unit's task reassessments.
#include <cstdint>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"

class EstabForce;
class FPRouteOutput;
class ForceGroupValues;
class ScenMissionPlan;
class ScenBaseForce;
class ScenCrossingPoint;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenReassessTaskEvent;
class ScenRealForce;
class ScenTask;
class EstabWeapon;
class IntelStrengthProfile;

// A bombarding unit that a headquarters may give a fire mission.
struct FireSupportUnit {
    ScenRealForce* unit = nullptr;
    bool assigned = false;
    CPodFloat weight{1.0};
};

// Orders units by squared distance to the reference, in 64 bits.
struct UnitDistanceLess {
    ZRPoint<int32_t> reference;
    bool operator()(const ScenBaseForce* a, const ScenBaseForce* b) const;
};

class TaskDoctrine {
public:
    // Minutes between reassessments by echelon code, army group to section.
    static constexpr int32_t kEchelonReassessMinutes[9] = {1440, 1440, 1440, 720, 360, 240, 120, 120, 120};
    // Reassessments within this many minutes of the end do not look at the task.
    static constexpr int32_t kEndMarginMinutes = 5;

    TaskDoctrine() = default;
    TaskDoctrine(const TaskDoctrine&) = delete;
    TaskDoctrine& operator=(const TaskDoctrine&) = delete;
    virtual ~TaskDoctrine() = default;

    // How the unit fares after combat, weighed from its morale, losses and
    // the nearest threat: it stands, goes on falling back, starts a retreat or
    // rout, recovers where it is, or surrenders. Leaves one event behind.
    virtual void ReactToCombat(ScenTask& task, int32_t threatDistance, bool newMinute) const;
    // A doctrine's own look at its task at a reassessment; a ReassessOutcome.
    virtual int Reassess(ScenTask& task) const;
    // Whether the task's aim is reached.
    virtual bool IsComplete(const ScenTask& task) const = 0;
    // The same within a margin of superiority; false unless a doctrine says.
    virtual bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const;

    // The radius within which the task's objective counts as reached; 0 here.
    virtual int32_t GetObjectiveRadius(const ScenTask& task) const;
    // Fire support tasks are not manoeuvres.
    virtual bool IsManoeuvreTask() const { return true; }

    // The doctrine of a task type: null for the dummy and blank types and any
    // code outside 0 to 25.
    static TaskDoctrine* GetForTaskType(int taskType);
    // The doctrine by which the unit type carries out the task type.
    static TaskDoctrine* GetForUnitTaskType(int taskType, const EstabForce* unitType);
    // By the task's force's unit type when it has a force, else by its type.
    static TaskDoctrine* GetForTask(const ScenTask& task);

    // The time until the unit's next reassessment; only cause 1 (a prompt
    // reassessment) changes the rule. Takes one draw in its last case.
    static ZRDuration GetReassessmentInterval(ScenRealForce* unit, int cause);

    // Brings the unit's reassessment forward to the prompt interval times the
    // factor, never closer than a minute and never later than it stands.
    static void HastenReassessment(ScenRealForce* unit, CPodFloat factor);
    // The same for the other unit when given, else the unit's superior, when on the map.
    static void HastenSuperiorReassessment(ScenRealForce* unit, ScenRealForce* other, CPodFloat factor);
    // A halted unit goes on. Always 0.
    static int ResumeIfHalted(ScenTask& task);
    // Halts the task's unit facing the given way, or where most fire came
    // from; a unit in road column may re-form for the new facing.
    static void HaltUnit(ScenTask& task, bool facingGiven, CPodFloat facing);

    // Whether the task's force is pinned by direct fire, bombardment or air
    // attack: the pressure (from the values when given, else the force's own),
    // times 0.75 on an Assault, times 20, against one random fraction.
    static bool TestPinnedByFire(const ScenTask& task, const ForceGroupValues* values);
    static bool TestPinnedByBombardment(const ScenTask& task, const ForceGroupValues* values);
    static bool TestPinnedByAirAttack(const ScenTask& task, const ForceGroupValues* values);

    // Reassesses the current task of the event's unit and schedules its next
    // reassessment, unless the unit has left the map.
    void ReassessTask(ScenReassessTaskEvent* event) const;
    // The unit's own condition: fuel, falling back or pressure, night, rest,
    // cohesion, bunkering down on an empty Defend, firebases and facing. The
    // first non-zero outcome; the reason is 0 on entry.
    int ReassessSituation(ScenTask& task, int& reason) const;

    // ---- actions: the task events that make a unit act
    // The next action of the task's unit.
    virtual void StartAction(ScenTask& task) const = 0;
    // A deployed unit on its task location has its own depot despatch and,
    // when short of supplies, asks its base for emergency resupply. Always 0.
    int ReassessEmergencyResupply(ScenTask& task) const;
    // Each makes its event for the task, due next minute, and schedules it.
    static void CreateDefendEvent(ScenTask& task);
    static void CreateMoveEvent(ScenTask& task);
    static void CreateFireEvent(ScenTask& task, ScenRealForce* target, const ZRPoint<int32_t>& point,
                                CPodFloat fireLevel);
    static void CreateBombardEvent(ScenTask& task, const ZRDuration& duration);
    // Whether the unit can fire the weapon of the kind (1 anti-armour, 2
    // anti-personnel) at the distance, and why not.
    static bool CanWeaponFire(const ScenRealForce& unit, const EstabWeapon& weapon, int kind, int32_t distance,
                              bool& inRange, bool& hasAmmunition, bool& hasKind);
    // Whether the task's unit can fire directly at the target or point; the
    // status says why not (6 out of ammunition, 7 out of range, 8 no weapon).
    static bool CanDirectFire(ScenTask& task, int& status, ScenRealForce* target, const ZRPoint<int32_t>& point);
    static bool CanBombard(ScenTask& task, int& status);
    // A rout recovery for the task's force, due the delay from now.
    static void ScheduleRoutRecovery(ScenTask& task, const ZRDuration& delay);
    // Plans the movement step; a step that can be made becomes a move event.
    static void StartMoveAction(ScenTask& task);
    // What a move blocked with the code leads to; an abandon reason or 0.
    static int HandleBlockedMove(ScenTask& task, int code);
    // Tasks that stay: at the location the unit holds, else it goes there.
    void StartStaticAction(ScenTask& task) const;
    // A unit back from a rout whose route runs into more enemy fire than it
    // stands in, within the limit of route points, may pull back to hold short
    // of it (5: its plan must be made again); 0 otherwise. Unless skip is set
    // the procedure must be due.
    static int ReassessExposure(ScenTask& task, int32_t limit, bool skip);

    // Halts in the unit's mission plan, In-Situ where the unit stands, from
    // the next minute (or the end, when sooner) to the end.
    static ScenTask* CreateRefuelHaltTask(ScenMissionPlan* plan, ZRDateTime end);
    static ScenTask* CreateRestHaltTask(ScenMissionPlan* plan, ZRDateTime end);
    static ScenTask* CreateReorgHaltTask(ScenMissionPlan* plan, ZRDateTime end);
    // Abandons the unit's other open missions whose objective starts before
    // the time.
    static void AbandonOverlappingMissions(ScenRealForce* unit, ScenMissionPlan* keep, ZRDateTime time, int reason);
    // A six-hour refuelling halt: 5 when scheduled, 6 with the scheduler's
    // reason when not.
    static int PlanRefuelHalt(ScenTask& task, int& reason, int a, int b);
    // The cohesion a task's group reorganises to, and how fast it gets there.
    static CPodFloat GetReorgTargetCohesion(const ScenTask& task);
    static CPodFloat GetReorgRate(const ScenTask& task);
    // 0 when no halt of 5 minutes or more is needed, else as the refuel halt.
    static int PlanReorgHalt(ScenTask& task, int& reason);
    // Drops the Depot phase of a mission that has reached its exit: 5 with
    // the scheduler's answer in the reason, else 0.
    static int ReassessExitDepot(ScenTask& task, int& reason);
    // Moves a following base's depot on after the boss's mission: 4 or 0.
    static int ReassessDepotLocation(ScenTask& task);
    // Takes back into the task's group the detachments whose units hold on
    // their positions: 4 when any was, else 0.
    static int AbsorbArrivedDetachments(ScenTask& task);
    // Re-forms a task some, not all, of whose guard elements are worn: 4 or 0.
    // On the move with the stragglers option, resting and refuelling elements
    // are left behind on tasks of their own.
    static int ReassessStragglers(ScenTask& task);
    // A resting unit woken (4 or 5), a rest halt for a tired one (5 or 6),
    // else the straggler check.
    static int ReassessRest(ScenTask& task, int& reason);
    // A halt long enough to shed the group's fatigue: 0 under 5 minutes, else
    // as the refuel halt.
    static int PlanRestHalt(ScenTask& task, int& reason);
    // A halt from nightfall to a little before morning for a unit on the
    // move: 5 when one was scheduled (or the boss's plan re-timed), else 0.
    // A null plan means the task's own.
    static int PlanNightHalt(ScenTask& task, ScenMissionPlan* plan, int a, int b);
    // A bunkered-down or withdrawing unit resumes its mission once the odds
    // have turned: 5 or 0.
    static int ReassessRecovery(ScenMissionPlan* plan);
    // Linked tasks within reach of the task's location rejoin it and the
    // mission is scheduled again: 5, else 0 (the reason holds a failure).
    static int RecallIndependents(ScenTask& task, int& reason);
    // A unit whose strength is spent goes on (false), or is absorbed by a
    // friend of its kind nearby, surrenders or is disbanded (true).
    static bool DisposeOfRemnant(ScenTask& task);
    // A task of its own for a group split off the mission, copied from the
    // phase it was carrying out; null when none can be made.
    static ScenTask* CreateDetachedTask(ScenMissionPlan* plan, ScenTask& source, const ScenForceGroup& group);
    // A reorganisation halt for a shaken unit, else the straggler check.
    static int ReassessCohesion(ScenTask& task, int& reason);
    // Emergency supply requests and the refuelling halt, else the straggler
    // check.
    static int ReassessFuel(ScenTask& task, int& reason);
    // One minute of standing activity's fuel off the unit's own; a unit
    // without fuel burns nothing.
    static void BurnStandingFuel(ScenRealForce& unit);
    // The task's unit starts to retreat (2) or rout (3) the distance (0: by
    // the grid cell and the rout), to a place with a clear route, or
    // recovers where it stands when it stays or finds none.
    void StartRetreat(ScenTask& task, int status, int32_t distance) const;

    // ---- combat reaction
    // Men of a unit close to the enemy give up: 2 when the unit goes on,
    // else what the surrender answers (0 or 1).
    static int TestSurrender(ScenTask& task, int32_t threatDistance);
    // The share of the unit type's men that give up at the threat distance.
    static CPodFloat GetSurrenderFraction(const ScenBaseForce& unit, int32_t threatDistance);
    // A routing unit under fire may rout afresh when it faces its way out;
    // true when it did.
    static bool TryRerouteRout(ScenTask& task);
    // Uniform between the bounds; one draw.
    static CPodFloat RandomBetween(CPodFloat low, CPodFloat high);

    // ---- threats
    // Whether the unit is pinned, surprised, stops for danger ahead, opens
    // fire, or halts at close quarters; true when it started an action.
    bool RespondToThreats(ScenTask& task) const;
    // Fire at a threat in contact or one chosen by score, else perhaps halt;
    // true when it scheduled a fire event or halted.
    static bool EngageThreats(ScenTask& task, const std::vector<ScenIntelEnemyForce*>& threats);
    // Whether the loss rate expected at the point makes the unit stop short.
    static bool TestThreatAhead(const ScenTask& task, const ZRPoint<int32_t>& point);

    // ---- fire support
    // Spreads the fire units and air strikes over the threats, nearest first;
    // true when some fire units were left unassigned.
    static bool AllocateFireSupport(ScenTask& task, std::vector<ScenIntelEnemyForce*> threats,
                                    std::vector<FireSupportUnit>& fireUnits, int32_t airStrikes, int32_t radius);

    // ---- attack from the move and route changes (4 the route was replaced,
    // 5 the move became an attack or probe, else 0)
    // Hands the move to the hasty attack planner with the three planning
    // arguments, the route and the two flags; the plan's task lists come back
    // when it plans nothing, and its reason is left in reason.
    static int TryAttackFromMove(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task, int& reason,
                                 FPRouteOutput route, bool f1, bool f2);
    // A route of another type (Unspecified: Avoidance or Safest by the
    // performance rating) to the objective.
    static int ChangeRouteType(ScenMissionPlan* plan, ScenTask& task, CPodFloat probability, int routeType);
    // A safer route, taken when different enough, not much slower and clear
    // of the group's own attacks about to end.
    static int ReconsiderRoute(ScenMissionPlan* plan, ScenTask& task, CPodFloat probability, int routeType);

    // ---- facing and formation (4 when the task was changed, else 0)
    // A static task turns towards the nearest enemy and may re-form.
    static int ReorientToThreat(ScenTask& task, bool confirm);
    // One draw against the chance that the formation turns from the current
    // facing to the new one.
    static bool DecideReorientation(CPodFloat current, CPodFloat next, int formationType, int deployment,
                                    CPodFloat proximity);
    // Octants 0-1, 6-7, 2-3 and 4-5 are quarters 0, 1, 2 and 3.
    static int GetFacingQuarter(CPodFloat facing);
    // The marching formation chosen again, or laid out again under pressure.
    static int ReconsiderMoveFormation(ScenTask& task);
    // A formation whose guards tire sooner than the group lays itself out again.
    static int RotateFatiguedGuards(ScenTask& task);

protected:
    // The checks of a reassessment and what their outcome leads to; the
    // outcome, or -1 when the unit has left the map.
    int ReassessCurrentTask(ScenRealForce& unit, const ZRDateTime& now) const;
    static int32_t GetAreaObjectiveRadius(const ScenTask& task);
    // The scenario's clock stands at the task's end.
    static bool IsEndMinute(const ScenTask& task);
    // The task's force stands exactly on the task's location.
    static bool IsForceAtLocation(const ScenTask& task);
    // The task's second planning point, or the fallback where it has none.
    static ZRPoint<int32_t> GetSecondaryPointOr(const ScenTask& task, const ZRPoint<int32_t>& fallback);
    // The kind a crossing's map line makes it, and whether it now stands lower.
    static int GetMapKindOfCrossing(const ScenCrossingPoint& crossing);
    static bool IsCrossingReduced(const ScenCrossingPoint& crossing);
    // On its location the unit defends (the route cleared once complete);
    // elsewhere it takes the shared move there.
    void StartPositionAction(ScenTask& task) const;
};

// The doctrines, one singleton per task type that units carry out.
class TaskMove : public TaskDoctrine {
public:
    static TaskMove* GetInstance();
    // Keeps long-range support out of exposed ground, measures the schedule
    // and, by the task's analysis, carries on, halts, attacks from the move or
    // changes route, formation, move rate or the schedule.
    int Reassess(ScenTask& task) const override;
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    void StartAction(ScenTask& task) const override;

    // The tight and loose thresholds of the force ratio under threat.
    struct ThreatThresholds {
        CPodFloat t1, t2, t3, t4;
    };
    static constexpr ThreatThresholds kTightThresholds{CPodFloat(3.0), CPodFloat(1.0), CPodFloat(0.25),
                                                       CPodFloat(0.1)};
    static constexpr ThreatThresholds kLooseThresholds{CPodFloat(4.0), CPodFloat(2.0), CPodFloat(0.8),
                                                       CPodFloat(0.25)};
    // Which tier of the attack from the move the ratio reaches: 1 (flags 1, 0),
    // 2 (0, 0), 3 (0, 1), or 0 for none.
    static int GetAttackTier(CPodFloat ratio, const ThreatThresholds& thresholds);
    // A moving unit that is not calm: wait for the group's own attack, change
    // route, attack from the move, re-form or halt.
    static int ReassessUnderThreat(ScenTask& task, const ThreatThresholds& thresholds);
    // A long-range support unit whose route runs into exposed ground near the
    // enemy falls back or defends where it stands.
    static int CheckSupportRouteExposure(ScenTask& task, const FPRouteOutput& route);

    enum ScheduleStatus : int { kOnTime = 0, kAhead = 1, kLate = 2 };
    // How the move stands against its end time, written into its analysis:
    // the minutes left to the end's minute against those it needs (the
    // doctrine's estimate, and the wait for the group's own attacks). The
    // margin is the spare or the shortfall; a past end leaves nothing.
    static int AssessSchedule(ScenTask& task, const ZRDateTime& now, ZRDuration& left, ZRDuration& margin);
    // The same from a known need.
    static int CompareSchedule(const ZRDateTime& end, const ZRDuration& need, const ZRDateTime& now,
                               ZRDuration& left, ZRDuration& margin);
    // Whether the unit forces the march: one draw against the commander's
    // determination, more willing the fresher the group.
    static bool DecideForceMarch(const ScenTask& task);
};

class TaskProbe : public TaskDoctrine {
public:
    static TaskProbe* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }
};

class TaskAttack : public TaskDoctrine {
public:
    static TaskAttack* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }

    // The judgement over a running attack or probe.
    // Whether the assault force (every sub-attack's, for an attack through
    // sub-attacks) has formed up; only Reserve and FUP Reorg phases can be.
    virtual bool IsReadyToAssault(ScenTask& task) const;
    // Moves the timetable forward, pulls the forming-up point or the reserve
    // back, detaches fire support, reorganises early or calls the attack off;
    // the first non-zero outcome, the reason set for 6.
    virtual int ReassessAttack(ScenTask& task, int& reason) const;
    // An objective that shows no enemy: reorganise a worn force early (2 or
    // 4) or call the attack off (6, reason 37); else 0.
    virtual int ReassessClearedObjective(ScenTask& task, int& reason) const;
    // Stalled sub-attacks may call the attack off: 6 with reason 35, else 0.
    virtual int CheckInactiveSubAttacks(ScenTask& mission, int& reason) const;
    // A sub-attack whose aim is reached ends: 6 with reason 36, else 0.
    virtual int CheckAttackAchieved(ScenTask& mission, int& reason) const;
    // An attack through sub-attacks brings its H hour forward once every
    // sub-attack is ready: 2, else 0.
    virtual int AdvanceAttackTimetable(ScenTask& mission) const;
    // Support units that can already fire on the assault location stay to
    // support it: 3, else 0.
    virtual int DetachFireSupport(ScenTask& assault) const;
    // Pulls the forming-up point (the reserve position) back short of known
    // enemy on the approach: 3, else 0.
    virtual int PullBackFormingUpPoint(ScenTask& mission) const;
    virtual int PullBackReservePosition(ScenTask& mission) const;
    virtual bool IsFormingUpComplete(ScenTask& task) const;

    // The earliest time the plan's assault may go, or unset when it cannot go
    // early; earliest enters as now + 1 minute.
    void GetEarliestAssaultTime(const ScenMissionPlan& plan, const ZRDateTime& attackTime,
                                ZRDateTime& earliest) const;
    // A Defend task of the Support phase type for the group, In-Situ where its
    // unit stands, until the assault ends.
    ScenTask* CreateFireSupportTask(ScenMissionPlan& plan, ScenTask& assault, ScenForceGroup& group) const;

private:
    int PullBackPosition(ScenTask& mission, int positionType, int approachType, int independentType) const;
    bool IsReadyToAssaultWithin(ScenTask& task, int& plansLeft) const;
    void EarliestAssaultTimeWithin(const ScenMissionPlan& plan, const ZRDateTime& attackTime, ZRDateTime& earliest,
                                   int& plansLeft) const;
};

class TaskSecure : public TaskDoctrine {
public:
    static TaskSecure* GetInstance();
    int Reassess(ScenTask&) const override { return 0; }
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const override;
    int32_t GetObjectiveRadius(const ScenTask& task) const override { return GetAreaObjectiveRadius(task); }
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }

    // A group holding a secured objective in a Defend mission: the mission is
    // planned again when the group is outmatched (5), enemy near the
    // objective is counter-attacked (5), or the position is given up to
    // stronger enemy approaching from farther out (6, the reason left 0).
    // 0 carries on.
    int ReassessHeldObjective(ScenTask& task, int& reasonOut) const;
    int ReplanUnderPressure(ScenTask& task, CPodFloat ratio, int& reasonOut) const;
    int TryCounterAttack(ScenTask& task, CPodFloat ratio, const std::vector<GridLoc>& enemyCells,
                         int32_t radius) const;
    int CheckApproachingEnemy(ScenTask& task, const IntelStrengthProfile& friendly, CPodFloat ratio) const;
    // The holding radius around the objective: the intelligence cell radius,
    // or half the objective's frontage when larger.
    static int32_t GetHoldRadius(const ScenTask& objective);
    // A guard unit of the task's group is falling back.
    static bool AreGuardsFallingBack(ScenTask& task);
    // Whether a group whose odds c fall to out before approaching enemy
    // gives its position up; r is the draw that sets the tolerated drop.
    static bool GivesUpBeforeApproach(CPodFloat out, CPodFloat c, CPodFloat r);
};

class TaskSecureCrossing : public TaskSecure {
public:
    static TaskSecureCrossing* GetInstance();
    bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const override;
};

class TaskDestroy : public TaskDoctrine {
public:
    static TaskDestroy* GetInstance();
    bool IsComplete(const ScenTask&) const override { return true; }
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }
};

class TaskAssault : public TaskDoctrine {
public:
    static TaskAssault* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    void StartAction(ScenTask& task) const override;
};

class TaskCrossRiverAssault : public TaskDoctrine {
public:
    static TaskCrossRiverAssault* GetInstance();
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }
};

class TaskBombard : public TaskDoctrine {
public:
    static TaskBombard* GetInstance();
    void StartAction(ScenTask& task) const override;
    bool IsManoeuvreTask() const override { return false; }
    bool IsComplete(const ScenTask& task) const override { return IsEndMinute(task); }
};

class TaskOnCallSupport : public TaskDoctrine {
public:
    static TaskOnCallSupport* GetInstance();
    // Counts a given mission's registration down, fires it as bombardments of
    // one minute less each start, aimed where the target will be, and ends it.
    void StartAction(ScenTask& task) const override;
    bool IsManoeuvreTask() const override { return false; }
    bool IsComplete(const ScenTask& task) const override { return IsEndMinute(task); }
};

class TaskFire : public TaskDoctrine {
public:
    static TaskFire* GetInstance();
    void StartAction(ScenTask& task) const override;
    // The unit that takes the fire among those at the task's location, in a
    // random order: the first enemy, or a friend out of the firer's sight and
    // more than 300 away. The target is none on entry; without a choice the
    // factor stays as given.
    static void ChooseTarget(ScenTask& task, ScenRealForce*& target, CPodFloat& factor);
    bool IsManoeuvreTask() const override { return false; }
    bool IsComplete(const ScenTask& task) const override { return IsEndMinute(task); }
};

class TaskHold : public TaskDoctrine {
public:
    static TaskHold* GetInstance();
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    void StartAction(ScenTask& task) const override { StartStaticAction(task); }
};

class TaskDefend : public TaskDoctrine {
public:
    static TaskDefend* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const override;
    int32_t GetObjectiveRadius(const ScenTask& task) const override { return GetAreaObjectiveRadius(task); }
    void StartAction(ScenTask& task) const override { StartStaticAction(task); }
};

class TaskDelay : public TaskDoctrine {
public:
    static TaskDelay* GetInstance();
    bool IsComplete(const ScenTask&) const override { return true; }
    void StartAction(ScenTask& task) const override { StartPositionAction(task); }

    // Whether the delaying force gives up the held position now: enemy that
    // would cut it off along the route, else a draw that grows likelier as
    // the local odds fall. The route check may set the point out; the next
    // task, when given, is the position behind.
    bool ShouldLeavePosition(const ZRPoint<int32_t>& position, ScenTask& task, const FPRouteOutput& route,
                             ZRPoint<int32_t>& positionOut, const ScenTask* nextTask) const;
    // Enemy ahead on the route that the friends near it cannot hold off;
    // the point out is the centre of the first such enemy block.
    bool IsRouteAheadThreatened(ScenTask& task, const FPRouteOutput& route, ZRPoint<int32_t>& positionOut) const;
    // The deployment's share of the will to leave; codes beyond Fortified
    // read as Fortified.
    static CPodFloat GetDeploymentFactor(int deployment);
    // The chance before the modifiers: how far the local odds fall short of
    // 1.33, moved by the commander's jitter; never below 0.
    static CPodFloat GetLeaveBase(CPodFloat ratio, CPodFloat jitter);
};

class TaskWithdraw : public TaskDoctrine {
public:
    static TaskWithdraw* GetInstance();
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    void StartAction(ScenTask& task) const override { StartPositionAction(task); }
};

class TaskExit : public TaskDoctrine {
public:
    static TaskExit* GetInstance();
    int Reassess(ScenTask&) const override { return 0; }
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    // Once the side's objective tied to the task has earned all its points.
    bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const override;
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }
};

class TaskRest : public TaskDoctrine {
public:
    static TaskRest* GetInstance();
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    void StartAction(ScenTask& task) const override { StartStaticAction(task); }
};

class TaskReorg : public TaskDoctrine {
public:
    static TaskReorg* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    void StartAction(ScenTask& task) const override { StartStaticAction(task); }
};

class TaskConstructBridge : public TaskDoctrine {
public:
    static TaskConstructBridge* GetInstance();
    bool IsComplete(const ScenTask& task) const override;
    bool IsCompleteWithin(const ScenTask& task, CPodFloat) const override { return IsComplete(task); }
    int32_t GetObjectiveRadius(const ScenTask& task) const override;
    void StartAction(ScenTask& task) const override { StartStaticAction(task); }
};

class TaskDenyCrossing : public TaskSecure {
public:
    static TaskDenyCrossing* GetInstance();
    int Reassess(ScenTask&) const override { return 0; }
    bool IsComplete(const ScenTask& task) const override { return IsForceAtLocation(task); }
    bool IsCompleteWithin(const ScenTask& task, CPodFloat margin) const override;
    void StartAction(ScenTask& task) const override { CreateDefendEvent(task); }
};
