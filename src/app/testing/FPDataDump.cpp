/*
 * Writes the state of forces, plans, tasks, depots, players, reinforcements and weather as HTML
 * text to one shared stream. The methods nest: a force leads to its current task and its operation
 * plan, that to mission plans, and those to tasks, formations and force groups. The pointer-taking
 * methods for these objects accept null and write a "No ..." line, so callers pass on what they
 * find without testing it. Numeric codes become words through GetName and its tables, and names go
 * through Escape before they are written. Dumping an operation plan or a mission plan also sorts
 * its entries by start time.
 */
#include "app/testing/FPDataDump.h"

#include <cstdio>
#include <sstream>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GamePlan.h"
#include "foundation/base/ZRDuration.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReinforcement.h"

namespace fpdatadump {

// A heading tag: its closing text when the flag is set, else its opening text.
class heading {
public:
    // The flag is fixed when the tag is built, so h2() streams the opening tag and h2(true) the
    // closing one. Each heading in the dumps needs both, with the same level.
    explicit heading(bool closing) : m_closing(closing) {}
    virtual ~heading() = default;
    virtual const char* Opening() const = 0;
    virtual const char* Closing() const = 0;
    const char* Text() const { return m_closing ? Closing() : Opening(); }

private:
    bool m_closing;
};

// Makes one class per heading level, h2 to h6. The level is pasted into the class name and turned
// into text for the tags, so the two can't differ. All are streamed through the one operator for
// the base class.
#define HALBERD_HEADING(level)                                                                                         \
    class h##level : public heading {                                                                                  \
    public:                                                                                                            \
        explicit h##level(bool closing = false) : heading(closing) {}                                                  \
        const char* Opening() const override { return "<h" #level ">"; }                                               \
        const char* Closing() const override { return "</h" #level ">"; }                                              \
    };
HALBERD_HEADING(2)
HALBERD_HEADING(3)
HALBERD_HEADING(4)
HALBERD_HEADING(5)
HALBERD_HEADING(6)
#undef HALBERD_HEADING

std::ostream& operator<<(std::ostream& stream, const heading& tag) { return stream << tag.Text(); }

} // namespace fpdatadump

namespace {

using fpdatadump::h2;
using fpdatadump::h3;
using fpdatadump::h4;
using fpdatadump::h5;
using fpdatadump::h6;

// The break ends the line in a browser, and the newline ends it for someone reading the raw text.
const char* const kLineEnd = "<br/>\n";

std::ostream& Out() { return fpdatadump::Stream(); }

struct List {
    const char* const* names;
    int count;
};

// The count comes from the array's own type, so a name added to a table widens the range that
// GetName accepts without a number to keep in step.
template <std::size_t N>
constexpr List Of(const char* const (&names)[N])
{
    return {names, static_cast<int>(N)};
}

// The position is the task type's code: 13 is "Defend" and 22 is "Construct Bridge". The repeated
// "Dummy" entries hold places, and removing one would shift the names after it.
const char* const kTaskTypes[] = {"Move",   "Dummy",  "Probe",    "Attack",  "Secure",          "Secure Crossing",
                                  "Destroy", "Assault", "Cross River Assault", "Bombard", "On Call Support",
                                  "Fire",   "Hold",   "Defend",   "Delay",   "Withdraw",        "Exit",
                                  "Rest",   "Dummy",  "Reorg",    "Dummy",   "Dummy",           "Construct Bridge",
                                  "Dummy",  "Dummy",  "Deny Crossing", "Blank"};
const char* const kTaskStatus[] = {"Completed", "Current", "Future", "Abandoned"};
// Not interchangeable with the task list above: code 3 is "Suspended" for a mission plan but
// "Abandoned" for a task.
const char* const kMissionStatus[] = {"Completed", "Current", "Future", "Suspended", "Abandoned"};
// A numbering of its own, apart from kTaskTypes: code 3 is "Assault" here and "Attack" there.
// DumpTask prints both, under "PlanTaskType" and "Type".
const char* const kPlanTaskTypes[] = {
    "Firebase", "Advance to FUP", "FUP Reorg", "Assault", "Final Reorg", "Reserve", "Advance to Reserve",
    "Independent Advance to FUP", "Attack", "Independent Attack", "Soak-Off", "Support", "Block Defend",
    "Block Withdrawal", "Main Advance", "Main Defend", "Unspecified", "Independent Defend", "Blocking", "Depot",
    "Static Defend", "Rearguard", "Mainbody", "Move", "Construct Bridge", "Initial Interim Move", "Interim Move",
    "Final Interim Move", "Feeder Move", "Interim Construct Bridge", "Interim Defend", "Unreachable Defend",
    "Reachable Defend ", "Independend Move", "Independend Advance To Reserve"};
const char* const kTaskClasses[] = {"Plan Task", "Derived Mission Task", "Temp Mission Task", "Player Task",
                                    "Side Task", "Temp Objective Task", "blank"};
const char* const kMoveRates[] = {"Max", "Normal"};
const char* const kRouteTypes[] = {"Quickest", "Covered", "Avoidance", "Safest", "Shortest", "Unspecified"};
const char* const kRatesOfFire[] = {"Slow", "Normal", "Rapid"};
const char* const kFormationTypes[] = {"Mob",         "Road Column",  "Line",  "Successive Lines", "Square",
                                       "Arrowhead",   "Left Echelon", "Right Echelon", "Vee", "All Round Defense",
                                       "In-Situ",     "Unspecified",  "None"};
const char* const kFormationRoles[] = {"Advance Guard", "Main Guard",    "Rear Guard",  "Left Guard",
                                       "Centre Guard",  "Right Guard",   "In Situ Guard", "Line Filler",
                                       "Support Filler", "In Situ Filler"};
const char* const kRoutStatus[] = {"Normal", "Halted", "Retreating", "Routing", "Retreat Recovery", "Rout Recovery"};
const char* const kReactionStatus[] = {"Not Reacting", "Bunkering Down", "Resting", "Reorging", "Withdrawing",
                                       "Refueling"};
// The trailing blanks are part of the output. DumpWeather writes "Moon Phase: " directly after the
// pattern, and these blanks alone keep the two apart.
const char* const kWeatherPatterns[] = {"Clear    ", "Rain    ", "Fog    ", "Late Rain    ", "Snow    "};
// DumpWeather indexes this table directly and not through GetName, so its own limit of 8 must
// follow the number of names here.
const char* const kMoonPhases[] = {"Full", "3 Quarter Old", "Half Old", "Quarter Old",
                                   "None", "Quarter New",   "Half New", "3 Quarter New"};
const char* const kLightTypes[] = {"Night - Morning", "Day - Morning", "Afternoon", "Evening"};
const char* const kWeatherBaseTypes[] = {"Clear Skies", "Rain", "Fog", "Snow"};
const char* const kWeatherStrengths[] = {"None", "Light", "Moderate", "Heavy"};
const char* const kGroundTypes[] = {"Normal", "Mud", "Quagmire", "Snow", "Ice"};
const char* const kWindDirections[] = {"South", "South West", "West", "North West",
                                       "North", "North East", "East", "South East"};
const char* const kSunStates[] = {"No Sun", "Sunrise", "Dawn", "High Sun", "Dusk", "Sunset"};

// GetName uses the NameList value as the index, so the rows must stand in the order of that
// enumeration. A row out of place would give plausible but wrong words for its codes.
const List kLists[] = {
    Of(kTaskTypes),       Of(kTaskStatus),    Of(kMissionStatus),   Of(kPlanTaskTypes),    Of(kTaskClasses),
    Of(kMoveRates),       Of(kRouteTypes),    Of(kRatesOfFire),     Of(kFormationTypes),   Of(kFormationRoles),
    Of(kRoutStatus),      Of(kReactionStatus), Of(kWeatherPatterns), Of(kMoonPhases),      Of(kLightTypes),
    Of(kWeatherBaseTypes), Of(kWeatherStrengths), Of(kGroundTypes),  Of(kWindDirections),  Of(kSunStates),
};

std::string Name(FPDataDump::NameList list, int code) { return FPDataDump::GetName(list, code); }

std::string Ref(const CPodPersistent* object)
{
    // The blanks around the brackets belong to the result, so callers add none: object 42 gives "
    // (42) " and null gives " () ".
    return object ? " (" + std::to_string(object->GetObjectID()) + ") " : std::string(" () ");
}

// Null reads as an empty name. Names taken from game objects go through here or straight through
// Escape; the fixed labels don't need it.
std::string Text(const char* text) { return FPDataDump::Escape(text ? text : ""); }

std::string Real(CPodFloat value)
{
    std::ostringstream text;
    // The raw value carries 12 fraction bits, so 4096 is 1 and 6144 is 1.5. The stream's default
    // of six significant digits applies: a raw value of 1 prints as 0.000244141.
    text << static_cast<double>(value.GetRaw()) / 4096.0;
    return text.str();
}

std::string At(const ZRPoint<int32_t>& point) { return std::to_string(point.GetX()) + "," + std::to_string(point.GetY()); }

std::string When(const ZRDateTime& time) { return fpdatadump::FullText(time); }

std::string Span(const ZRDuration& duration)
{
    std::string text;
    duration.GetShortText(text);
    return text;
}

// Walks the tree depth first, each force before its own subordinates. The prefix grows by two
// dashes a level: called with an empty prefix, children get none, grandchildren "--" and the next
// level "----". A node without a force still prints an empty reference, and its children are still
// visited.
void Subordinates(const ScenForceNode& node, const std::string& prefix)
{
    for (const ScenForceNode* child : node.GetChildren()) {
        const ScenRealForce* force = child->GetObject();
        Out() << prefix << Ref(force) << Text(force ? force->GetName() : "") << kLineEnd;
        Subordinates(*child, prefix + "--");
    }
}

} // namespace

std::string FPDataDump::GetName(NameList list, int code)
{
    const List& names = kLists[list];
    // A code outside the table is shown and not looked up: move rate 2 gives "(unknown 2)" because
    // that table ends at 1. Only the code is checked, so list itself must be a valid NameList
    // value.
    if (code < 0 || code >= names.count)
        return "(unknown " + std::to_string(code) + ")";
    return names.names[code];
}

// Starts the longest chain of dumps: the unit's own state, its current task, its operation plan
// with all that hangs on it, and last its depot. The pointer isn't const because DumpOpPlan sorts
// the plan it is given.
void FPDataDump::DumpForce(ScenRealForce* unit)
{
    if (!unit) {
        Out() << "No Force" << kLineEnd;
        return;
    }
    Out() << h2() << "Force" << Ref(unit) << ": " << Text(unit->GetName()) << h2(true);
    if (ScenRealForce* superior = unit->GetSuperForce())
        Out() << "Current Super Force: " << Ref(superior) << ": " << Text(superior->GetName()) << kLineEnd;
    else
        Out() << "Current Super Force: None" << kLineEnd;
    if (ScenRealForce* ahead = unit->GetUnitAhead())
        Out() << "Current Unit Ahead: " << Ref(ahead) << ": " << Text(ahead->GetName()) << kLineEnd;
    else
        Out() << "Current Unit Ahead: None" << kLineEnd;
    // Unlike the superior force and the unit ahead, a missing supply base writes no line at all.
    if (ScenRealForce* base = unit->GetSupplyBase())
        Out() << "Base: " << Ref(base) << " : " << Text(base->GetName()) << kLineEnd;
    Out() << "Location: " << At(unit->GetLocation()) << kLineEnd;
    Out() << "Unit Frontage: " << unit->GetUnitFrontage() << kLineEnd;
    Out() << "Unit Depth: " << unit->GetUnitDepth() << kLineEnd;
    Out() << "Rout Status: " << Name(kRoutStatusNames, unit->GetRoutStatus()) << kLineEnd;
    Out() << "Reaction Status: " << Name(kReactionStatusNames, unit->GetReactionStatus()) << kLineEnd;
    ScenTask* task = unit->GetCurrentTask();
    Out() << h4() << "Current Unit Task" << Ref(task) << ":" << h4(true);
    DumpTask(task);
    DumpOpPlan(unit->GetOpPlan());
    Out() << kLineEnd;
    // Both conditions are needed: a unit that has a depot but isn't a base gets no depot section.
    if (unit->GetDepot() && unit->IsBase())
        DumpDepot(*unit->GetDepot());
}

void FPDataDump::DumpOpPlan(ScenOpPlan* plan)
{
    if (!plan) {
        Out() << "No OpPlan" << kLineEnd;
        return;
    }
    const ScenRealForce* force = plan->GetForce();
    Out() << h3() << "OpPlan" << Ref(plan) << "for: " << Text(force ? force->GetName() : "") << h3(true);
    Out() << h5() << "OpPlan Force Group: " << h5(true);
    DumpForceGroup(plan->GetForceGroup());
    Out() << h5() << "OpPlan Current Force Group: " << h5(true);
    DumpForceGroup(plan->GetCurrentForceGroup());
    // Sorts the plan's own list, not a copy, and must come before the loop so that the mission
    // plans appear in order of start time.
    plan->SortByStartTime();
    for (const auto& entry : plan->GetMissionPlans())
        DumpMissionPlan(entry.Get());
}

void FPDataDump::DumpMissionPlan(ScenMissionPlan* plan)
{
    if (!plan) {
        Out() << "No MissionPlan" << kLineEnd;
        return;
    }
    // The plan's start is read from its objective task. Without one the heading shows an empty
    // start, and the section for the objective below reads "No Task".
    const ScenTask* objective = plan->GetObjectiveTask();
    Out() << h4() << "MissionPlan" << Ref(plan) << ",  Status: " << Name(kMissionPlanStatusNames, plan->GetStatus())
          << " " << ",  Start: " << (objective ? When(objective->GetStartTime()) : std::string()) << " " << h4(true);
    auto typeAndPlace = [](const char* label, const char* none, const ScenTask* task) {
        if (task)
            Out() << label << Name(kTaskTypeNames, task->GetType()) << ", " << "Location: " << At(task->GetLocation())
                  << kLineEnd;
        else
            Out() << none << kLineEnd;
    };
    typeAndPlace("BossTask Type: ", "No BossTask:", plan->GetBossTask());
    typeAndPlace("MissionTask Type: ", "No MissionTask:", plan->GetMissionTask());
    if (const ScenRealForce* subject = plan->GetPlanSubject())
        Out() << "PlanSubject: " << Ref(subject) << Text(subject->GetName()) << kLineEnd;
    else
        Out() << "No PlanSubject:" << kLineEnd;
    // Gives a neighbouring plan one line and doesn't call DumpMissionPlan for it: two plans that
    // name each other as previous and next would otherwise dump each other without end.
    auto linked = [](const char* label, const char* none, const ScenMissionPlan* other) {
        if (!other) {
            Out() << none << kLineEnd;
            return;
        }
        const ScenTask* task = other->GetObjectiveTask();
        Out() << label << Ref(other) << (task ? Name(kTaskTypeNames, task->GetType()) : std::string()) << ", "
              << "Location: " << (task ? At(task->GetLocation()) : std::string()) << kLineEnd;
    };
    linked("PrevPlan: ", "No PrevPlan:", plan->GetPrevPlan());
    linked("NextPlan: ", "No NextPlan:", plan->GetNextPlan());
    Out() << h5() << "Total Force Group: " << h5(true);
    DumpForceGroup(plan->GetTotalForceGroup());
    Out() << h5() << "Core Force Group: " << h5(true);
    DumpForceGroup(plan->GetCoreForceGroup());
    Out() << h5() << "Main Force Group: " << h5(true);
    DumpForceGroup(plan->GetMainForceGroup());
    DumpTitledTask("BossTask", plan->GetBossTask());
    DumpTitledTask("ObjectiveTask", objective);
    DumpTitledTask("MissionTask", plan->GetMissionTask());
    Out() << h5() << "Plan Tasks:" << h5(true);
    // Like the sort in DumpOpPlan, this changes the plan's own order, and it has to precede the
    // loop.
    plan->SortPlanTasksByStart();
    for (const auto& entry : plan->GetPlanTasks())
        DumpTitledTask("PlanTask", entry.Get());
}

void FPDataDump::DumpTitledTask(const std::string& title, const ScenTask* task)
{
    // A missing boss task gets one heading and nothing more. Another missing task gets its heading
    // with an empty reference, then "No Task" from DumpTask. The test compares the title's text,
    // so a caller must pass exactly "BossTask" to get the short form.
    if (!task && title == "BossTask") {
        Out() << h5() << "No BossTask" << ":" << h5(true);
        return;
    }
    Out() << h5() << Escape(title) << Ref(task) << ":" << h5(true);
    DumpTask(task);
}

// Writes one labelled line per setting and hands the force group, the subgroup and the formation
// to their own methods, each of which copes with null. A task without them is therefore still
// listed in full.
void FPDataDump::DumpTask(const ScenTask* task)
{
    if (!task) {
        Out() << "No Task" << kLineEnd;
        return;
    }
    Out() << "Type: " << Name(kTaskTypeNames, task->GetType()) << kLineEnd;
    Out() << "Location: " << At(task->GetLocation()) << kLineEnd;
    // The points share one line, each as "(x,y) ". A task without waypoints leaves just the label.
    Out() << "WayPoints: ";
    for (const ZRPoint<int32_t>& point : task->GetWaypoints())
        Out() << "(" << At(point) << ") ";
    Out() << kLineEnd;
    if (const ScenRealForce* assigner = task->GetAssigner())
        Out() << "Assigner " << Ref(assigner) << " : " << Text(assigner->GetName());
    else
        Out() << "Assigner " << "() : None";
    // The first break ends the assigner line, which both branches leave open, and the second adds
    // an empty line before the force group.
    Out() << kLineEnd << kLineEnd;
    DumpForceGroup(task->GetForceGroup());
    Out() << kLineEnd << "Status: " << Name(kTaskStatusNames, task->GetStatus()) << kLineEnd;
    Out() << "Start: " << When(task->GetStartTime()) << " " << kLineEnd;
    Out() << "StartAt: " << When(task->GetStartAtTime()) << " " << kLineEnd;
    Out() << "End: " << When(task->GetEndTime()) << " " << kLineEnd;
    Out() << "HHour: " << When(task->GetHHourTime()) << " " << kLineEnd;
    Out() << "Duration: " << Span(task->GetDuration()) << kLineEnd;
    Out() << "PlanTaskType: " << Name(kPlanTaskTypeNames, task->GetPlanTaskType()) << kLineEnd;
    Out() << "TaskClass: " << Name(kTaskClassNames, task->GetTaskClass()) << kLineEnd;
    Out() << "Frontage: " << task->GetFrontage() << " " << kLineEnd;
    Out() << "Depth: " << task->GetDepth() << " " << kLineEnd;
    // This value and the five after it are fixed-point and need Real to print as decimals, while
    // frontage and depth above are streamed as they are.
    Out() << "Facing: " << Real(task->GetFacing()) << kLineEnd;
    Out() << "Aggro: " << Real(task->GetAggression()) << kLineEnd;
    Out() << "Losses: " << Real(task->GetLossesSetting()) << kLineEnd;
    Out() << "Ammo: " << Real(task->GetAmmoLevel()) << kLineEnd;
    Out() << "Basics: " << Real(task->GetBasicsLevel()) << kLineEnd;
    Out() << "Fuel: " << Real(task->GetFuelLevel()) << kLineEnd;
    Out() << "Move Rate: " << Name(kMoveRateNames, task->GetMoveRate()) << kLineEnd;
    Out() << "Route Type: " << Name(kRouteTypeNames, task->GetRouteType()) << kLineEnd;
    Out() << "ROF: " << Name(kRateOfFireNames, task->GetRateOfFire()) << kLineEnd;
    // No line end here: the first text from DumpFormationSubGroup, or its "No FormationSubGroup",
    // continues this line.
    Out() << "Role in SuperFormation:";
    DumpFormationSubGroup(task->GetFormationSubGroup());
    Out() << "Formation Type: " << Name(kFormationTypeNames, task->GetFormationType()) << kLineEnd;
    DumpFormation(task->GetFormation());
    Out() << kLineEnd;
}

void FPDataDump::DumpFormation(const ScenForceFormation* formation)
{
    if (!formation) {
        Out() << "No Formation" << kLineEnd;
        return;
    }
    // The whole summary sits inside one heading. The subgroups follow under a smaller one, each
    // closed by an empty line; a formation without subgroups shows that heading alone.
    Out() << h5() << "Formation" << Ref(formation) << ": " << "Type = " << Name(kFormationTypeNames, formation->GetType())
          << "  " << "Frontage = " << formation->GetFrontage() << "  " << "Depth = " << formation->GetDepth() << "  "
          << "FrontageMod = " << Real(formation->GetFrontageMod()) << "  " << "DepthMod = "
          << Real(formation->GetDepthMod()) << h5(true);
    Out() << h6() << "SubGroups: " << h6(true);
    for (const auto& entry : formation->GetSubGroups()) {
        DumpFormationSubGroup(entry.Get());
        Out() << kLineEnd;
    }
}

void FPDataDump::DumpFormationSubGroup(const ScenFormationSubGroup* subGroup)
{
    if (!subGroup) {
        Out() << "No FormationSubGroup" << kLineEnd;
        return;
    }
    Out() << "Formation SubGroup" << Ref(subGroup) << ":" << kLineEnd;
    Out() << "Role = " << Name(kFormationRoleNames, subGroup->GetRole()) << kLineEnd;
    Out() << "Offset Angle = " << Real(subGroup->GetOffsetAngle()) << " " << ", Offset Distance = "
          << subGroup->GetOffsetDistance() << ", Frontage = " << subGroup->GetFrontage() << ", Depth = "
          << subGroup->GetDepth() << ", Facing = " << Real(subGroup->GetFacing()) << kLineEnd << kLineEnd;
    // A subgroup is itself a force group, so the common method lists its forces after the details
    // that only a subgroup has.
    DumpForceGroup(subGroup);
}

void FPDataDump::DumpForceGroup(const ScenForceGroup* group)
{
    if (!group) {
        Out() << " No ForceGroup" << kLineEnd;
        return;
    }
    Out() << "Force Group" << Ref(group) << ": " << group->GetNodeCount() << " Members, ";
    const ScenRealForce* subject = group->GetObject();
    // A group without a subject ends here, so neither its subordinates nor its members are listed,
    // although the member count has already been written.
    if (!subject) {
        Out() << "No Subject" << kLineEnd;
        return;
    }
    Out() << "Subject: " << Ref(subject) << Text(subject->GetName()) << kLineEnd;
    Out() << "Subordinates" << kLineEnd;
    // The group is shown twice: first as a tree, with dashes for the depth, then as the flat node
    // index. Comparing the two shows whether tree and index agree.
    Subordinates(*group, "");
    Out() << "Members" << kLineEnd;
    for (const ScenForceNode* member : group->GetNodeIndex()) {
        const ScenRealForce* force = member->GetObject();
        Out() << Ref(force) << Text(force ? force->GetName() : "") << kLineEnd;
    }
}

void FPDataDump::DumpDepot(const ScenDepot& depot)
{
    // The position is the status number given to CountRequestsWithStatus: state 6 prints "Requests
    // Returned: ". The loop below runs to 12, so a label added or removed here needs that limit
    // changed too.
    static const char* const kStates[] = {
        "Requests Unprocessed: ", "Requests Despatched: ", "Requests Aborted and Waiting Around: ",
        "Requests Aborted and Returning: ", "Requests Arrived and Waiting Around: ", "Requests Arrived and Returning: ",
        "Requests Returned: ", "Requests Suspended Unreachable: ", "Requests Suspended No Route: ",
        "Requests Suspended Hostile Route: ", "Requests Suspended Not Required: ", "Requests No Request: "};
    const ScenRealForce* base = depot.GetBase();
    Out() << h4() << "Depot" << ":" << h4(true);
    Out() << "Base: " << Text(base ? base->GetName() : "") << kLineEnd;
    Out() << "Initial Ammo Stock Level: " << Real(depot.GetInitialAmmoLevel()) << kLineEnd;
    Out() << "Initial Basics Stock Level: " << Real(depot.GetInitialBasicsLevel()) << kLineEnd;
    Out() << "Initial Fuel Stock Level: " << Real(depot.GetInitialFuelLevel()) << kLineEnd;
    Out() << "Standard Stock Level: " << Real(depot.GetStandardStockLevel()) << kLineEnd;
    Out() << "Time Last Deployed: " << When(depot.GetTimeLastDeployed()) << kLineEnd;
    const ScenDump& dump = depot.GetDump();
    char identity[32];
    // The dump is identified by its address in memory, which may differ from run to run, so this
    // heading can differ between two outputs of the same game state.
    std::snprintf(identity, sizeof identity, "%p", static_cast<const void*>(&dump));
    Out() << h5() << "Dump" << identity << ":" << h5(true);
    DumpDumpRecord(&dump);
    Out() << h5() << "Requests:" << h5(true);
    Out() << "Requests Total: " << depot.GetRequestCount() << kLineEnd;
    for (int state = 0; state < 12; ++state)
        Out() << kStates[state] << depot.CountRequestsWithStatus(state) << kLineEnd;
    Out() << "Requests Outstanding: " << depot.CountOutstandingRequests() << kLineEnd;
    Out() << "Requests Routine: " << depot.CountRoutineRequests() << kLineEnd;
    Out() << "Requests Emergency: " << depot.CountEmergencyRequests() << kLineEnd;
    Out() << "SupplyRuns: " << depot.GetSupplyRunCount() << kLineEnd;
    Out() << h5() << "Drawing Units:" << h5(true);
    Out() << "Drawing Units Total: " << depot.GetDrawingUnitCount() << kLineEnd;
    Out() << "Drawing SubBases: " << depot.CountDrawingSubBases() << kLineEnd << kLineEnd;
    // Each drawing unit is written under the label "Base: ", the same word that names the depot's
    // own base at the top. An entry without a unit still gets its line, with an empty reference
    // and name.
    for (const auto& entry : depot.GetDrawingUnits()) {
        const ScenRealForce* unit = entry.Get();
        Out() << "Base: " << Ref(unit) << " : " << Text(unit ? unit->GetName() : "") << kLineEnd;
    }
}

void FPDataDump::DumpDumpRecord(const ScenDump* dump)
{
    if (!dump) {
        Out() << "No Dump" << kLineEnd;
        return;
    }
    Out() << "Location: " << At(dump->GetLocation()) << kLineEnd;
    Out() << "Basics: " << dump->GetBasics() << kLineEnd;
    Out() << "Fuel: " << dump->GetFuel() << kLineEnd;
    Out() << "Ammo: " << dump->GetAmmo() << kLineEnd;
    Out() << kLineEnd;
    Out() << "Raw Payload Capacity Required: " << dump->GetRawPayload() << kLineEnd;
    // The effective payload depends on an amount of fuel; the dump's own stock is passed, so this
    // line changes with the "Fuel" line above.
    Out() << "Effective Payload Capacity Required: " << dump->GetEffectivePayload(dump->GetFuel()) << kLineEnd;
}

void FPDataDump::DumpPlayer(const ScenSide& side, const ScenHumanPlayer* player, const GamePlan* plan)
{
    Out() << h2() << "Player " << Ref(player) << " for side " << Text(side.GetName()) << ":" << h2(true);
    Out() << h3() << "Game Plan Force Group" << h3(true);
    // GetGroup's result is passed by address, so without a plan the null goes to DumpForceGroup,
    // which writes " No ForceGroup" under the heading.
    DumpForceGroup(plan ? &plan->GetGroup(GamePlan::kCommandTreeGroup) : nullptr);
    Out() << h3() << "Game Plan Rump Force Group" << h3(true);
    DumpForceGroup(plan ? &plan->GetGroup(GamePlan::kUnassignedGroup) : nullptr);
    const ScenPlayerPlan* orders = player ? player->GetPlayerPlan() : nullptr;
    Out() << h3() << "Human Player Force Group" << h3(true);
    DumpForceGroup(orders ? orders->GetForceGroup() : nullptr);
    Out() << h3() << "Player Tasks:" << h3(true);
    // Without a player or a player plan the "Player Tasks" heading stands alone. With one, the
    // tasks appear in the order the plan holds them; there is no sort here.
    if (orders)
        for (const auto& entry : orders->GetTasks())
            DumpTitledTask("PlanTask", entry.Get());
}

void FPDataDump::DumpReinforcements(const ScenSide& side, const ScenReinforcementSchedule* schedule)
{
    Out() << h2() << "Reinforcements for side " << Text(side.GetName()) << ":" << h2(true);
    Out() << h3() << "Schedule: " << Text(schedule ? schedule->GetName() : "") << h3(true);
    if (!schedule)
        return;
    for (const auto& entry : schedule->GetReinforcements()) {
        const ScenReinforcement* reinforcement = entry.Get();
        const ScenRealForce* force = reinforcement ? reinforcement->GetForce() : nullptr;
        // An entry that is empty or has no force is passed over without a line, so the number of
        // "Reinforcement:" headings can be smaller than the number of entries in the schedule.
        if (!force)
            continue;
        Out() << h4() << "Reinforcement:" << h4(true);
        DumpForceGroup(force->GetOpPlanForceGroup());
    }
}

void FPDataDump::DumpWeather()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenWeatherRegion* region = nullptr;
    // Only the first region is dumped. With no scenario or no region, the output is the "Weather:
    // " label with nothing after it.
    if (scenario && !scenario->GetWeatherRegions().empty())
        region = scenario->GetWeatherRegions()[0].Get();
    Out() << "Weather: " << Escape(region ? region->GetName() : std::string()) << kLineEnd;
    if (!region)
        return;
    int day = 0;
    for (const ScenDailyWeather& weather : region->GetDays()) {
        // The counter is raised before it is written, so the first day is day 1, whereas the hours
        // below run from 0 to 23.
        Out() << "Day: " << ++day << "    " << "Pattern: " << Name(kWeatherPatternNames, weather.GetPattern())
              << "Moon Phase: ";
        // A phase outside the list names nothing, and the column line follows on.
        if (weather.GetMoonPhase() >= 0 && weather.GetMoonPhase() < 8)
            Out() << kMoonPhases[weather.GetMoonPhase()] << kLineEnd;
        Out() << "Hour\t" << "Light Type\t" << "Base Type\t" << "Strength\t" << "Temperature\t" << "Ground Type\t"
              << "Wind Direction\t" << "Wind Strength\t" << "Sea State\t" << "Sun State" << kLineEnd;
        for (int hour = 0; hour < 24; ++hour) {
            const ScenHourlyWeather& h = weather.GetHour(hour);
            // The values follow the order of the column titles above, separated by tabs.
            // Temperature, wind strength and sea state are plain numbers; the other codes are
            // turned into words, and one out of range shows as "(unknown n)".
            Out() << hour << "\t" << Name(kLightTypeNames, h.lightType) << "\t" << Name(kWeatherBaseTypeNames, h.baseType)
                  << "\t" << Name(kWeatherStrengthNames, h.strength) << "\t" << h.temperature << "\t"
                  << Name(kGroundTypeNames, h.groundType) << "\t" << Name(kWindDirectionNames, h.windDirection) << "\t"
                  << h.windStrength << "\t" << h.seaState << "\t" << Name(kSunStateNames, h.sunState) << kLineEnd;
        }
    }
}

void FPDataDump::DumpSideTasks(const ScenSide& side)
{
    // Pads a title with blanks up to the width but never cuts it: "Type" in a width of 24 gets 20
    // blanks, and a text as long as the width or longer comes back unchanged.
    auto column = [](const std::string& text, std::size_t width) {
        return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
    };
    Out() << Text(side.GetName()) << " Side Tasks" << kLineEnd;
    Out() << std::string(21, '-') << kLineEnd;
    Out() << column("Task ID", 12) << column("Type", 24) << column("Location", 20) << column("Priority", 12)
          << column("Start", 20) << column("End", 20) << "H Hour" << kLineEnd;
    Out() << std::string(117, '-') << kLineEnd;
    Out() << kLineEnd;
    const std::string gap(5, ' ');
    for (const auto& entry : side.GetTaskList()) {
        const ScenTask* task = entry.Get();
        // Empty entries are skipped without a row. Each remaining task fills one line, and its
        // fields are set apart by the fixed gap of five blanks.
        if (!task)
            continue;
        const ZRPoint<int32_t> location = task->GetLocation();
        Out() << task->GetObjectID() << gap << Name(kTaskTypeNames, task->GetType()) << gap << location.GetX() << ",  "
              << location.GetY() << gap << Real(task->GetPriority()) << gap << When(task->GetStartTime()) << gap
              << When(task->GetEndTime()) << gap << When(task->GetHHourTime()) << kLineEnd;
    }
}
