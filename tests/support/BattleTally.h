#pragma once
// A tally of a running game, read after each minute through the model's public
// operations, per side and per game hour: units on the map, their current
// tasks, who moved, fired and took casualties, the plans and tasks made, the
// attacks and assaults that became current and the tasks that reached their
// H hour, how plans ended, the men, AFVs and guns lost and the points. It
// also follows each attack plan (Attack, Probe, Cross River Assault) from its
// making to its end, and judges the battle against the properties a fought
// battle shows.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"

class ScenScenario;
class ScenSide;

namespace scentest {

class BattleTally : public ScenMissionPlanWatcher {
public:
    static constexpr int kSides = 2;

    struct HourRow {
        int onMap = 0;
        // Units on the map by the type of their current task at the hour's end
        // (-1: none).
        std::map<int, int> currentTasks;
        int moved = 0;
        int fired = 0;
        int hit = 0;
        int plansCreated = 0;
        int tasksCreated = 0;
        // Attack, Probe and Cross River Assault tasks that became current.
        int attacksCurrent = 0;
        int assaultsCurrent = 0;
        // Tasks that reached their H hour while current, by task type.
        std::map<int, int> hHoursReached;
        // Plans ended, by the way and reason or level that ended them.
        std::map<std::string, int> plansEnded;
        // Units standing across the river from where they started.
        int across = 0;
        // Losses so far (men, AFVs, guns) and the points held at the hour's end.
        int menLost = 0;
        int afvsLost = 0;
        int gunsLost = 0;
        int pointsAchieved = 0;
        int pointsCurrent = 0;
    };

    // One attack plan's life.
    struct PlanTrace {
        int32_t planId = 0;
        int side = 0;
        std::string owner;
        std::string subject;
        std::string assigner;
        int objectiveType = -1;
        int taskClass = -1;
        uint32_t created = 0;
        // The latest H hour the plan's mission or objective task showed; 0: none.
        uint32_t hHour = 0;
        bool reachedHHour = false;
        uint32_t ended = 0;
        std::string endedBy;
        // What the subject and the plan's force did when it ended.
        std::string doing;
    };

    // The properties of a fought battle, in the order Judge gives them.
    enum PropertyKind {
        kAlliedHHour,
        kAlliedAssault,
        kAlliedFire,
        kAxisFire,
        kAlliedLosses,
        kAxisLosses,
        kAlliedAcross,
        kAlliedSecondDayMovement,
        kResult,
    };
    struct Property {
        int kind = 0;
        std::string name;
        bool met = false;
        std::string value;
    };

    // Starts from the game as it stands; the game's clock is minute 0.
    explicit BattleTally(ScenScenario& scenario);
    ~BattleTally() override;
    BattleTally(const BattleTally&) = delete;
    BattleTally& operator=(const BattleTally&) = delete;

    // Reads the game after a minute has been played.
    void ObserveMinute();

    void PlanEnded(const ScenMissionPlan& plan, const ScenMissionPlanEnd& end) override;

    // Side 0 is the scenario's first side (the Allies of the demo).
    const std::vector<HourRow>& Hours(int side) const { return m_hours[side]; }
    int UnitsEverFired(int side) const { return static_cast<int>(m_everFired[side].size()); }
    // The first hour (1 on) in which a task of one of the types reached its H
    // hour, or became current; 0 when none did.
    int FirstHourReachingHHour(int side, const std::set<int>& types) const;
    int FirstHourCurrent(int side, int type) const;
    // The most units across the river at one hour after the given one.
    int MostAcrossAfter(int side, int hour) const;
    // Unit-hours of movement in the hours from..to (1 on, inclusive).
    int MovedUnitHours(int side, int from, int to) const;
    const std::vector<PlanTrace>& Traces() const { return m_traces; }

    // The side's result and its points as the rules give them for the final
    // state, and whether the side's summary shows that result.
    struct Result {
        std::string side;
        int pointsAchieved = 0;
        int pointsCurrent = 0;
        int fullVictoryPoints = 0;
        int result = -1;
        int expected = -1;
        std::string summaryText;
    };
    std::vector<Result> Results() const;

    // The properties of a fought battle, met or not.
    std::vector<Property> Judge() const;
    static bool AllMet(const std::vector<Property>& properties);

    // The hour-by-hour table of both sides.
    std::string Table() const;
    // The attack plans, one line each.
    std::string TraceText() const;
    // Each property, met or not, on one line.
    static std::string VerdictText(const std::vector<Property>& properties);
    // The names of the side's units that fired at some time.
    std::string FiredText(int side) const;
    // The ends of the side's attack plans, by cause, most first.
    std::string CauseTable(int side) const;

private:
    struct UnitSeen {
        int side = -1;
        ZRPoint<int32_t> start = ZRPoint<int32_t>::Null();
        ZRPoint<int32_t> last = ZRPoint<int32_t>::Null();
        int movedHour = 0;
        int firedHour = 0;
        int hitHour = 0;
        uint32_t fired = 0;
        uint32_t hit = 0;
        bool firstSeen = true;
    };
    struct PlanSeen {
        int side = -1;
        int trace = -1;
    };

    int SideOf(const ScenSide* side) const;
    int Hour() const;
    HourRow& Row(int side);
    bool IsAcrossRiver(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const;
    void ObserveUnits();
    void ObserveTasks(uint32_t now);
    PlanSeen& See(const ScenMissionPlan& plan, uint32_t now);
    void ObservePlans(uint32_t now);
    void CloseHour();
    std::string Doing(const ScenMissionPlan& plan) const;

    ScenScenario& m_scenario;
    const ScenSide* m_sides[kSides] = {};
    std::string m_sideNames[kSides];
    uint32_t m_start = 0;
    uint32_t m_previous = 0;
    bool m_inMinute = false;
    std::vector<HourRow> m_hours[kSides];
    std::set<int32_t> m_everFired[kSides];
    std::map<int32_t, UnitSeen> m_units;
    std::map<int32_t, int> m_taskStatus;
    std::set<int32_t> m_hHourAwaited;
    std::set<int32_t> m_hHourReached;
    std::map<int32_t, PlanSeen> m_plans;
    std::set<int32_t> m_endedPlans;
    std::vector<PlanTrace> m_traces;
    // By task type, the first hour a task became current, and reached its H hour.
    std::map<int, int> m_firstCurrent[kSides];
    std::map<int, int> m_firstHHour[kSides];
};

} // namespace scentest
