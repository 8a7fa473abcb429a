// What a unit's animated record holds and draws beyond its symbol: the unit
// filters that read the player's orders, the markers of a selected unit's
// mission, its footprint and weapon rings, the editor's intel view, and the
// read-back of every unit after a command's colours changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "../../support/ScenarioBuilderPlans.h"
#include "../../support/ScenarioTestDoubles.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenMoveEvent.h"

namespace {

using victorytest::P;

// A view without a client area, so nothing is painted. The tests use it for its reserved value,
// which picks the structure a following Regroup reads, for example 3 for the op plan's second
// group.
class TasksView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

class TasksDocument : public scentest::TestDocument {
public:
    using scentest::TestDocument::TestDocument;
    ScenSide* GetPlayerSide() const override { return player; }
    // Not owned and null until SetUp points it at the allies. A document built later without
    // setting it has no player side, as the editor document in the filter test.
    ScenSide* player = nullptr;
};

// Both file choosers answer false, as if the user had cancelled, so building or using this
// document never waits on a dialog.
class TasksEditor : public scentest::WithoutWindows<PlotwrightDocument> {
public:
    explicit TasksEditor(CPodDatabase* estab) : WithoutWindows<PlotwrightDocument>(estab) {}
    bool ChooseEstabFile(std::string&) override { return false; }
    bool ChooseMapFile(std::string&) override { return false; }
};

// Circles and symbols as text.
class RangeLog : public GameAnimRefreshContext {
public:
    explicit RangeLog(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t, int32_t) override {}
    // Both outputs are written, because a caller reads them back after the call. With a zero
    // offset the recorded centres and corners can be compared directly with map positions such as
    // (4000, 4000).
    void GetDrawOffset(int32_t& dx, int32_t& dy) override { dx = dy = 0; }
    void DrawRouteWhite(const RouteLeg&) override {}
    void DrawRouteYellow(const RouteLeg&) override {}
    void DrawRouteGreyOnBlue(const RouteLeg&) override {}
    void DrawRouteOliveOnBlue(const RouteLeg&) override {}
    void DrawRouteGrey(const RouteLeg&) override {}
    void DrawRouteOlive(const RouteLeg&) override {}
    void DrawWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawFrontageCircle(const GameAnimWayPointData&, const GameAnimTaskData&) override {}
    void DrawObjectiveCircle(const GameAnimWayPointData&) override {}
    void DrawSelectedWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawWayPointFrame(const GameAnimWayPointData&) override {}
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>&, const ZRPoint<int32_t>&, const ZRColor&, int16_t) override {}
    void DrawCircle(const ZRPoint<int32_t>& centre, int32_t radius, const ZRColor& colour, int16_t width) override
    {
        // The colour is kept as its raw number, so a test can compare it with a literal or look it
        // up in a palette. Circles stay in drawing order, on which the checks for shrinking radii
        // depend.
        circles.push_back({centre, radius, colour.GetColor(), width});
    }
    void DrawCurve(const std::vector<GameAnimCurvePoint>& points, const ZRColor& colour, int16_t width) override
    {
        // The three curve vectors grow together: entry i of the points, colours and widths belongs
        // to the same DrawCurve call. Push to all three or the indices drift apart.
        curves.push_back(points);
        curveColours.push_back(colour.GetColor());
        curveWidths.push_back(width);
    }
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    struct Circle {
        P centre;
        int32_t radius;
        uint32_t colour;
        int16_t width;
    };
    std::vector<Circle> circles;
    std::vector<std::vector<GameAnimCurvePoint>> curves;
    std::vector<uint32_t> curveColours;
    std::vector<int16_t> curveWidths;
};

// A unit form that notes what it draws.
class NotedForce : public GameAnimForce {
public:
    using GameAnimForce::GameAnimForce;
    // Counts instead of drawing. The count sits in each object because refreshing one unit may
    // draw another unit's form, and the intel view test has to tell which of the two was drawn.
    void DrawSymbol(GameAnimRefreshContext&, bool) override { ++symbols; }
    int symbols = 0;
};

// Steps the option forward until it shows the wanted value, as the tests do not set it directly.
// The loop ends only if NextRangeDisplay comes round to that value, so pass one the option can
// take; the tests use 0 to 4.
void ShowRings(ZRMapViewOptions& options, int rings)
{
    while (options.GetRangeDisplay() != rings)
        options.NextRangeDisplay();
}

// Gives the tests one small tree on the map, top over a and b, entered in the side's groups, in
// the player's plan and in a handler. Node counts of 3 in the tests mean exactly these three
// units.
class ForceTasks : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        game.player = allies;
        // Minute 100 is the "now" against which the tests choose their task times: a task from 90
        // to 149 is running, one from 20 to 60 is over, and one starting at 110 is still to come.
        SetClock(100);
        // With hq off the map, top is the root of the on-map tree. The groups copied into the plan
        // below then hold top, a and b and no fourth unit, which the node counts rely on.
        hq->SetStatus(ScenBaseForce::kStatusInactive);
        top = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(1000, 1000));
        a = scentest::AddUnitUnder(*top, estab.alliedInfantry, P(1100, 1000));
        b = scentest::AddUnitUnder(*top, estab.alliedInfantry, P(1200, 1000));
        plan = game.GetGamePlan();
        // The order matters: the on-map group must exist before it is copied into the plan, and
        // the plan rebuilds its own groups from that copy. The handler comes last, so the units it
        // adds find the finished groups.
        allies->BuildWholeSideForceGroup(false);
        allies->BuildOnMapForceGroup();
        allies->CopyOnMapGroupToPlanOwn(*plan);
        plan->RebuildGroups();
        handler = new GameAnimRealForceHandler(allies, 0);
        handler->AddAllUnits();
    }
    void TearDown() override
    {
        // The selection is made of animated units, so it is emptied while the handler that keeps
        // them still exists. Asking HasInstance first avoids creating the selections just to clear
        // them in tests that never selected anything.
        if (ToolSelections::HasInstance())
            ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        // Deleting null is allowed, and the updater test relies on it: it deletes the handler
        // itself and sets the pointer to null.
        delete handler;
    }

    // A mission of the unit with its plan tasks, the first its current task.
    struct Planned {
        int type;
        int status;
        uint32_t start, end; // minutes from the scenario's start
    };
    // Builds a mission lasting from minute 0 to 600 and returns its tasks in the order given, so a
    // test can address them by index. The first becomes the unit's current task whatever its
    // status says, so the list must not be empty: front() on an empty vector is undefined.
    std::vector<ScenTask*> GiveMission(ScenRealForce* unit, const std::vector<Planned>& planned)
    {
        // A unit that already has an op plan keeps it and receives a further mission in it.
        if (!unit->GetOpPlan())
            scentest::AddOpPlan(*db, unit);
        scentest::MissionSetup setup;
        setup.startMinute = At(0).GetMinutes();
        setup.endMinute = At(600).GetMinutes();
        ScenMissionPlan* mission = scentest::AddMissionPlan(*unit->GetOpPlan(), setup);
        std::vector<ScenTask*> tasks;
        for (const Planned& p : planned) {
            ScenTask* task = scentest::AddPlanTask(*mission, p.type, kPlanTaskUnspecified, At(p.start).GetMinutes(),
                                                   At(p.end).GetMinutes(), nullptr, p.status);
            // One waypoint per task, which is why the marker built for the attack is expected to
            // have exactly one.
            task->LoadWaypoints({P(3000, 3000)});
            tasks.push_back(task);
        }
        unit->SetCurrentTaskRef(tasks.front());
        return tasks;
    }
    // The mission tasks the held markers show, in their held order.
    static std::vector<ScenTask*> Shown(const GameAnimForce& anim)
    {
        // Keeps the markers' own order and does not sort, so comparing the result with a list of
        // tasks checks the order of the markers as well as their choice.
        std::vector<ScenTask*> shown;
        for (const CPtr<GameAnimTask>& marker : anim.GetTasks())
            shown.push_back(marker->GetScenTask());
        return shown;
    }

    TasksDocument game{&estabDb};
    TasksView view;
    GamePlan* plan = nullptr;
    ScenRealForce* top = nullptr;
    ScenRealForce* a = nullptr;
    ScenRealForce* b = nullptr;
    GameAnimRealForceHandler* handler = nullptr;
};

// Checks three things in turn: the snapshot's groups equal the mission's, they stay intact when
// the source or another snapshot changes, and they are emptied once the unit has no current task.
TEST_F(ForceTasks, TheSnapshotKeepsItsOwnCopiesOfTheCurrentTasksMissionAndTaskGroups)
{
    // The task's window, 0 to 60, is over at minute 100, yet its groups are copied: the snapshot
    // follows the unit's current task reference. Clearing that reference further down is what
    // empties them.
    const std::vector<ScenTask*> tasks = GiveMission(top, {{kTaskMove, kTaskCurrent, 0, 60}});
    ScenForceGroup* total = tasks.front()->GetMissionPlan()->GetTotalForceGroup();
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->GetRootForce(), top);
    GameAnimForceData data;
    data.Refresh(*top);
    ScenForceGroup* mission = data.GetForceGroupForView(4, true);
    ScenForceGroup* task = data.GetForceGroupForView(5, true);
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(task, nullptr);
    EXPECT_NE(mission, total);
    EXPECT_EQ(mission->GetNodeCount(), total->GetNodeCount());
    EXPECT_EQ(mission->GetRootForce(), top);
    EXPECT_EQ(task->GetRootForce(), top);
    EXPECT_EQ(data.GetForceGroupForViewWithFallbacks(6, true), task) << "no formation group: the task's";

    // Copies, never shared: neither the unit's plan nor another snapshot
    // changes what this one holds.
    const GameAnimForceData copy(data);
    EXPECT_NE(copy.GetForceGroupForView(4, true), mission);
    EXPECT_EQ(copy.GetForceGroupForView(4, true)->GetRootForce(), top);
    // Clearing the source is the proof of a deep copy. If the snapshot shared the group or its
    // nodes, the root read on the next line would be gone.
    total->Clear();
    EXPECT_EQ(mission->GetRootForce(), top);

    // Without a current task both are emptied; the view falls back on the plan.
    top->SetCurrentTaskRef(nullptr);
    data.Refresh(*top);
    // The group objects stay in place with no nodes, so the plain getter still returns a pointer
    // that can be read. The getter with fallbacks treats such an empty group as absent and goes on
    // to structure 0.
    EXPECT_EQ(data.GetForceGroupForView(4, true)->GetNodeCount(), 0);
    EXPECT_EQ(data.GetForceGroupForView(5, true)->GetNodeCount(), 0);
    EXPECT_EQ(data.GetForceGroupForViewWithFallbacks(5, true), data.GetForceGroupForView(0, true));
    EXPECT_TRUE(copy.GetForceGroupForView(5, true)->Contains(top));
}

// The snapshot's copy of the op plan group holds the group's values as they
// stand at the refresh: the group's own when current, else worked out, whether
// the unit's orders delay works out the group's own on the way or not.
TEST_F(ForceTasks, TheOpPlanGroupCopyHoldsTheGroupsValuesOfTheRefresh)
{
    GiveMission(top, {{kTaskMove, kTaskCurrent, 0, 60}});
    ScenForceGroup* group = top->GetOpPlan()->GetForceGroup();
    // The group is rebuilt from top so that it holds top, a and b. The personnel change made to a
    // in each case then alters the group's values.
    group->Clear();
    group->SetRootForceWithMatchingSubordinates(top);
    ASSERT_EQ(group->GetNodeCount(), 3);
    struct Case {
        const char* name;
        bool current;     // the group's values worked out this minute before the refresh
        bool delays;      // the scenario has orders delays, which read the group's values
    };
    const Case cases[] = {{"stale, the delay works them out", false, true},
                          {"stale, no delay", false, false},
                          {"current", true, true},
                          {"current, no delay", true, false},
                          {"stale again after current ones", false, true}};
    // One snapshot serves all the cases, so from the second case on the refresh meets a copy that
    // already holds values. The last case shows that these are replaced and not kept.
    GameAnimForceData data;
    int minute = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.Root().SetDelayFactor(c.delays ? CPodFloat(1.0) : CPodFloat());
        // Seven men fewer in each case make the group's personnel differ from the case before, 35
        // fewer by the fifth. Values left over from an earlier minute would therefore fail the
        // comparison.
        a->SetPersonnel(a->GetPersonnel() - 7);
        // The clock takes the old value and the variable moves on: in the first case the clock
        // stands at 101 and minute at 102. That is why the date is compared with minute - 1 below.
        SetClock(minute++);
        if (c.current)
            group->GetValues();
        // The expected values go into a separate object, so working them out does not make the
        // group's own cache current. The averages have to be computed afterwards, before staff
        // efficiency and cohesion are compared.
        ForceGroupValues expected;
        DetermineForceGroupValues(*group, expected);
        expected.ComputeAverages();
        data.Refresh(*top);
        const ScenForceGroup* copy = data.GetOpPlanGroup();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, group);
        const ForceGroupValues* shown = copy->GetValuesCache();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->date, At(minute - 1));
        EXPECT_EQ(shown->personnel, expected.personnel);
        EXPECT_EQ(shown->unitCount, expected.unitCount);
        EXPECT_EQ(shown->combatPower, expected.combatPower);
        EXPECT_EQ(shown->staffEfficiency.GetRaw(), expected.staffEfficiency.GetRaw());
        EXPECT_EQ(shown->cohesion.GetRaw(), expected.cohesion.GetRaw());
        EXPECT_EQ(shown->antiPersonnel[1][0], expected.antiPersonnel[1][0]);
        // Both ways of taking them are seen: the delay left the group current.
        EXPECT_EQ(group->IsValuesStale(), !c.current && !c.delays);
    }
}

// Unwatched (the demo played without a display), a refresh copies nothing
// for the panes yet still reads the unit's orders delay, which leaves the
// plan group's values current for the rest of the minute exactly as a
// watched refresh does, and a contact's posture, which its confidence decay
// reads back.
TEST_F(ForceTasks, AnUnwatchedRefreshLeavesThePlanGroupsValuesAndTheContactsPostureAsAWatchedOne)
{
    GiveMission(top, {{kTaskMove, kTaskCurrent, 0, 60}});
    ScenForceGroup* group = top->GetOpPlan()->GetForceGroup();
    group->Clear();
    group->SetRootForceWithMatchingSubordinates(top);
    ASSERT_EQ(group->GetNodeCount(), 3);
    // Holds the static switch for one scope and turns it off on every way out, so no later refresh
    // is unwatched by accident. It sets false and not the previous value, so an inner guard would
    // end an outer one early.
    struct Unwatched {
        Unwatched() { GameAnimForceData::SetUnwatched(true); }
        ~Unwatched() { GameAnimForceData::SetUnwatched(false); }
    };
    struct Case {
        const char* name;
        bool delays;   // the scenario has orders delays, which read the group's values
        int32_t deployment;
        bool destroyed;
        int arrivedBefore; // minutes before the watched refresh, 0 at the start
    };
    const Case cases[] = {{"delays", true, 1, false, 0},
                          {"no delay", false, 2, false, 0},
                          {"delays again, another posture", true, 0, false, 0},
                          {"destroyed: nothing read", true, 3, true, 0},
                          {"arrived within the hour: no delay yet", true, 1, false, 10},
                          {"arrived over an hour ago", true, 2, false, 70}};
    // Kept because the cases overwrite it. Cases with arrivedBefore 0 put it back, and so does the
    // end of the test.
    const ZRDateTime arrival = top->GetArrivalTime();
    int minute = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.Root().SetDelayFactor(c.delays ? CPodFloat(1.0) : CPodFloat());
        top->SetStatus(c.destroyed ? ScenBaseForce::kStatusDestroyed : ScenBaseForce::kStatusOnMap);
        top->SetArrivalTime(c.arrivedBefore != 0 ? At(minute - c.arrivedBefore) : arrival);
        a->SetPersonnel(a->GetPersonnel() - 7);
        ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, P(2000, 2000), 80, At(minute));
        ASSERT_NE(contact, nullptr);
        contact->SetHoldTime(ZRDuration(30));
        contact->SetDeployment(c.deployment);
        // the watched refresh first, in a minute of its own
        SetClock(minute++);
        // New snapshots for every case: the later check that the unwatched one holds no op plan
        // group would mean nothing on a snapshot that had been filled before.
        GameAnimForceData watched, watchedContact;
        watched.Refresh(*top);
        watchedContact.Refresh(*contact);
        const bool watchedFilled = !group->IsValuesStale();
        SetClock(minute++);
        // Both refreshes read the same plan group. Moving the clock on a minute makes the watched
        // refresh's values stale again; otherwise the unwatched refresh would find them current
        // and the comparison would prove nothing.
        ASSERT_TRUE(group->IsValuesStale());
        ForceGroupValues expected;
        DetermineForceGroupValues(*group, expected);
        expected.ComputeAverages();
        GameAnimForceData data, contactData;
        {
            Unwatched unwatched;
            data.Refresh(*top);
            contactData.Refresh(*contact);
        }
        EXPECT_EQ(!group->IsValuesStale(), watchedFilled);
        // The values are read when there are delays, the unit is not destroyed, and it has been
        // there from the start or for at least an hour. Arrival 10 minutes ago gives false and 70
        // gives true. The unwatched refresh comes a minute later, at 11 and 71, so both fall on
        // the same side of 60.
        EXPECT_EQ(watchedFilled, c.delays && !c.destroyed && (c.arrivedBefore == 0 || c.arrivedBefore >= 60));
        if (watchedFilled) {
            const ForceGroupValues* values = group->GetValuesCache();
            EXPECT_EQ(values->date, At(minute - 1));
            EXPECT_EQ(values->personnel, expected.personnel);
            EXPECT_EQ(values->staffEfficiency.GetRaw(), expected.staffEfficiency.GetRaw());
            EXPECT_EQ(values->combatPower, expected.combatPower);
        }
        ASSERT_NE(contact->GetSightingAge(), 2);
        EXPECT_EQ(watchedContact.GetDeployment(), c.deployment);
        EXPECT_EQ(contactData.GetDeployment(), c.deployment);
        EXPECT_EQ(data.GetStatus(), watched.GetStatus());
        EXPECT_EQ(data.GetOpPlanGroup(), nullptr) << "no copies made";
    }
    // The last cases leave a changed status and arrival time on the unit, so both are put back.
    top->SetStatus(ScenBaseForce::kStatusOnMap);
    top->SetArrivalTime(arrival);
}

// Unwatched, a sub-step passes over the symbols and refreshes only the units
// the game marked changed while on the map, leaving the game as a watched
// sub-step does: the same marks cleared or kept for later, and the plan
// group's values worked out in the same minutes.
TEST_F(ForceTasks, AnUnwatchedSubStepLeavesTheMarksAndThePlanGroupsValuesAsAWatchedOne)
{
    GiveMission(top, {{kTaskMove, kTaskCurrent, 0, 60}});
    ScenForceGroup* group = top->GetOpPlan()->GetForceGroup();
    group->Clear();
    group->SetRootForceWithMatchingSubordinates(top);
    builder.Root().SetDelayFactor(CPodFloat(1.0));
    constexpr int32_t onMap = ScenBaseForce::kStatusOnMap, inactive = ScenBaseForce::kStatusInactive,
                      destroyed = ScenBaseForce::kStatusDestroyed;
    struct Case {
        const char* name;
        bool topMarked;
        int32_t topStatus;
        bool aMarked;
        int32_t aStatus;
    };
    // The cases vary mark and status separately, since a mark may be handled on the map and has to
    // be treated the same way watched or not when the unit is inactive or destroyed. The names say
    // which unit differs.
    const Case cases[] = {{"the top marked on the map", true, onMap, false, onMap},
                          {"nothing marked", false, onMap, false, onMap},
                          {"a marked, the top not", false, onMap, true, onMap},
                          {"the top marked while inactive", true, inactive, true, onMap},
                          {"the top marked once destroyed", true, destroyed, false, onMap},
                          {"a marked off the map", true, onMap, true, inactive}};
    struct Outcome {
        bool topMarked, aMarked, bMarked, valuesOfTheMinute;
    };
    int minute = 101;
    // Runs one sub-step from a fully set state, so the watched and unwatched runs of a case start
    // alike although the first has already changed the marks. Each run takes a minute of its own,
    // which makes the group's values stale again.
    const auto subStep = [&](const Case& c, bool unwatched) {
        SetClock(minute);
        top->SetStatus(c.topStatus);
        a->SetStatus(c.aStatus);
        // The marks are written after clock and statuses, so the sub-step starts from exactly the
        // marks the case names. b is never marked and shows whether the sub-step sets marks of its
        // own accord.
        top->SetDisplayChanged(c.topMarked);
        a->SetDisplayChanged(c.aMarked);
        b->SetDisplayChanged(false);
        EXPECT_TRUE(group->IsValuesStale());
        GameAnimForceData::SetUnwatched(unwatched);
        handler->StepUpdate();
        GameAnimForceData::SetUnwatched(false);
        const ForceGroupValues* values = group->GetValuesCache();
        // The date is checked as well as the staleness, because the cache may still hold the
        // values of an earlier sub-step. Only values dated this minute count as worked out by this
        // one.
        const bool ofTheMinute = !group->IsValuesStale() && values && values->date == At(minute);
        ++minute;
        return Outcome{top->IsDisplayChanged(), a->IsDisplayChanged(), b->IsDisplayChanged(), ofTheMinute};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome watched = subStep(c, false);
        const Outcome unwatched = subStep(c, true);
        EXPECT_EQ(unwatched.topMarked, watched.topMarked);
        EXPECT_EQ(unwatched.aMarked, watched.aMarked);
        EXPECT_EQ(unwatched.bMarked, watched.bMarked);
        EXPECT_EQ(unwatched.valuesOfTheMinute, watched.valuesOfTheMinute);
        // Guards against two runs agreeing merely because neither did anything. The group belongs
        // to top's op plan, so marking a alone does not bring its values up to date: in the third
        // case the expectation is false.
        EXPECT_EQ(watched.valuesOfTheMinute, c.topMarked && c.topStatus == onMap) << "the case reaches the values";
    }
    top->SetStatus(onMap);
    a->SetStatus(onMap);
}

TEST_F(ForceTasks, TheOpPlansSecondGroupAndTheFormationAreCopiedAndAChangedTreeOrSuperiorRelinks)
{
    const std::vector<ScenTask*> tasks = GiveMission(top, {{kTaskMove, kTaskCurrent, 0, 60}});
    ScenTask* task = tasks.front();
    ScenForceGroup* current = top->GetOpPlan()->GetCurrentForceGroup();
    current->Clear();
    current->SetRootForceWithMatchingSubordinates(top);
    ASSERT_EQ(current->GetNodeCount(), 3);
    // a formation of two sub-groups, one each
    auto* formation = new ScenForceFormation();
    // The formation and its parts are added to the database first and then linked both ways, from
    // task to formation and back, and likewise for each sub-group. The snapshot's formation group
    // is built from these links.
    db->Add(formation);
    formation->SetTask(task);
    task->SetFormation(formation);
    for (const auto& [root, role] : {std::pair{a, 2}, std::pair{b, 1}}) {
        auto* part = new ScenFormationSubGroup();
        db->Add(part);
        part->SetRole(role);
        part->SetRootForce(root);
        part->SetFormation(formation);
        formation->AddSubGroup(part);
    }
    // Lists the units directly below one unit in a group. A null group or a unit that is not in it
    // gives an empty list, so a wrong tree fails the comparison and does not crash the test.
    const auto children = [](const ScenForceGroup* group, const ScenRealForce* of) {
        std::vector<const ScenRealForce*> out;
        if (const ScenForceNode* node = group ? group->FindNode(of) : nullptr)
            for (const ScenForceNode* child : node->GetChildren())
                out.push_back(child->GetObject());
        return out;
    };
    const std::vector<const ScenRealForce*> ab{a, b};

    GameAnimForce* anim = top->GetAnimForce();
    GameAnimForceData& data = anim->GetData();
    data.Refresh(*top);
    view.SetReservedValue(3);
    handler->Regroup(false);
    ScenForceGroup* second = data.GetForceGroupForView(3, true);
    ScenForceGroup* shown = data.GetForceGroupForView(6, true);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(second, current);
    EXPECT_EQ(children(second, top), ab);
    EXPECT_EQ(shown->GetRootForce(), top) << "the formation's units below the task's";
    EXPECT_EQ(children(shown, top), ab);
    EXPECT_EQ(data.GetForceGroupForViewWithFallbacks(6, true), shown);
    EXPECT_EQ(data.GetFirstSubordinate(), a->GetAnimForce());
    EXPECT_FALSE(data.IsFormationMove());
    EXPECT_FALSE(data.FollowsBossFormation()) << "its own mission, no boss";
    // The move in formation is set on the mission's own mission task, not on the plan task made
    // above. The snapshot shows it only after another Refresh.
    task->GetMissionPlan()->GetMissionTask()->SetFormationMove(true);
    data.Refresh(*top);
    EXPECT_TRUE(data.IsFormationMove());
    const GameAnimForceData copy(data);
    EXPECT_NE(copy.GetForceGroupForView(3, true), second);
    EXPECT_NE(copy.GetForceGroupForView(6, true), shown);

    // The op plan's current missions now place a under b: the refresh relinks
    // the unit and tells the panes, as it is the one unit selected.
    ToolSelections::GetInstance().Select(ToolSelectedForce(anim, 4));
    // Records the notices the document sends out. Code 91006 is then counted: one after the tree
    // changed, still one after a refresh without changes, and two after the new superior.
    scentest::Recorder panes;
    game.Attach(&panes);
    current->FindNode(a)->MoveTo(current->FindNode(b));
    data.Refresh(*top);
    // The pointer taken before the refresh is still used here, so the snapshot refilled the group
    // it already had. With a moved under b, only b remains directly below top.
    EXPECT_EQ(children(second, top), std::vector<const ScenRealForce*>{b});
    EXPECT_EQ(children(copy.GetForceGroupForView(3, true), top), ab) << "the copy keeps its own";
    EXPECT_EQ(data.GetFirstSubordinate(), b->GetAnimForce());
    EXPECT_EQ(std::count(panes.codes.begin(), panes.codes.end(), 91006), 1);
    // Nothing changed: the links stay as they are.
    data.SetOrganisationLinks(nullptr, nullptr, nullptr, nullptr);
    data.Refresh(*top);
    // The links were cleared by hand just before, so finding them still empty shows that a refresh
    // with an unchanged tree does not relink. Had it relinked, b would be back here.
    EXPECT_EQ(data.GetFirstSubordinate(), nullptr);
    EXPECT_EQ(std::count(panes.codes.begin(), panes.codes.end(), 91006), 1);
    // A new superior relinks as well.
    ScenRealForce* corps = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(900, 900));
    GameAnimForce corpsAnim(corps, nullptr);
    top->SetSuperForce(corps);
    data.Refresh(*top);
    EXPECT_EQ(data.GetFirstSubordinate(), b->GetAnimForce());
    EXPECT_EQ(std::count(panes.codes.begin(), panes.codes.end(), 91006), 2);
    // The recorder is a local object, so it is detached before it goes out of scope. The superior
    // is reset too, because corpsAnim also ends with this test.
    game.Detach(&panes);
    top->SetSuperForce(nullptr);

    // Without a current task the formation group is emptied.
    top->SetCurrentTaskRef(nullptr);
    data.Refresh(*top);
    EXPECT_EQ(shown->GetNodeCount(), 0);
    EXPECT_EQ(data.GetForceGroupForViewWithFallbacks(6, true), data.GetForceGroupForView(0, true));
}

TEST_F(ForceTasks, AnOwnUnitOnTheMapRebuildsItsPlayerPlanGroupAtEveryRefresh)
{
    GameAnimForceData& data = a->GetAnimForce()->GetData();
    data.Refresh(*a);
    ASSERT_NE(data.GetPlayerPlanGroup(), nullptr);
    EXPECT_EQ(data.GetPlayerPlanGroup()->GetRootForce(), a) << "a's part of the plan's remainder";
    EXPECT_TRUE(data.IsOnPlayersSide());
    // The top's is the whole remainder.
    GameAnimForceData& topData = top->GetAnimForce()->GetData();
    // The top's group is checked on its own because it covers the entire remainder, top, a and b,
    // whereas a's holds just the part below a.
    topData.Refresh(*top);
    ASSERT_NE(topData.GetPlayerPlanGroup(), nullptr);
    EXPECT_EQ(topData.GetPlayerPlanGroup()->GetNodeCount(), 3);
    // its values are worked out when first read
    EXPECT_EQ(topData.GetPlayerPlanGroup()->GetValues(false)->unitCount, 3);
    // Off the map it is emptied, and an enemy unit never has one.
    a->SetStatus(ScenBaseForce::kStatusReinforcement);
    data.Refresh(*a);
    // The group exists from the first refresh and is emptied, not removed. For the enemy unit
    // below the check accepts either form, no group or an empty one.
    EXPECT_EQ(data.GetPlayerPlanGroup()->GetNodeCount(), 0);
    GameAnimForceData contact;
    contact.Refresh(*enemy);
    EXPECT_FALSE(contact.IsOnPlayersSide());
    EXPECT_TRUE(contact.GetPlayerPlanGroup() == nullptr || contact.GetPlayerPlanGroup()->GetNodeCount() == 0);
}

// Filter 12 picks units without orders and 13 units with orders, where an order counts only while
// it is still to be sent. So b, whose order has gone out, stands with top among the units without
// orders.
TEST_F(ForceTasks, TheOrdersFiltersReadThePlayersPlan)
{
    // a: an order still to be sent; b: an order sent; top: none.
    GameTask* pending = plan->CreateTask(kTaskMove, P(2000, 2000));
    ASSERT_TRUE(plan->AssignSingleForce(*pending, a));
    // Two conditions make it pending: a start at 110, still ahead of the clock at 100, and the
    // modified mark. The other order has the mark cleared and is not pending.
    pending->SetStartTime(At(110));
    pending->SetModified(true);
    GameTask* sent = plan->CreateTask(kTaskMove, P(2000, 2000));
    ASSERT_TRUE(plan->AssignSingleForce(*sent, b));
    sent->SetModified(false);
    plan->RebuildGroups();
    ASSERT_EQ(plan->FindTaskForForce(a), pending);
    ASSERT_TRUE(pending->IsPending());
    ASSERT_FALSE(sent->IsPending());

    struct Case {
        ScenRealForce* unit;
        bool withNoOrders, withOrders;
    };
    ZRMapViewOptions options;
    for (const Case& c : {Case{top, true, false}, Case{a, false, true}, Case{b, true, false}}) {
        options.SetUnitFilter(12);
        EXPECT_EQ(c.unit->GetAnimForce()->MatchesFilter(options), c.withNoOrders) << c.unit->GetName();
        options.SetUnitFilter(13);
        EXPECT_EQ(c.unit->GetAnimForce()->MatchesFilter(options), c.withOrders) << c.unit->GetName();
    }

    // An order whose start has passed, or a Hold, has reached its unit.
    SetClock(120);
    EXPECT_FALSE(pending->IsPending());
    // The clock goes back to 100 first. At 120 the order would not be pending whatever its type,
    // and the check would say nothing about Hold.
    SetClock(100);
    pending->SetType(kTaskHold);
    EXPECT_FALSE(pending->IsPending());

    // A unit in neither an order nor the plan's units without orders: none.
    plan->GetGroup(GamePlan::kUnassignedGroup).Clear();
    options.SetUnitFilter(12);
    EXPECT_FALSE(top->GetAnimForce()->MatchesFilter(options));
    // The editor has no orders.
    TasksDocument editor{&estabDb, true};
    // The same unit and filter gave false just above. Creating the editor document is the only
    // change in between, so the answer depends on the document in use and not on the plan's
    // groups.
    EXPECT_TRUE(top->GetAnimForce()->MatchesFilter(options));
    options.SetUnitFilter(13);
    EXPECT_FALSE(a->GetAnimForce()->MatchesFilter(options));
}

TEST_F(ForceTasks, ASelectedUnitHoldsMarkersOfItsMissionsComingTasks)
{
    // At minute 100 the first two qualify. The third is a Hold, the fourth is marked future but
    // ended at 60, and the fifth is completed although its window reaches 200. Each is left out
    // for a different reason.
    const std::vector<ScenTask*> tasks = GiveMission(a, {{kTaskMove, kTaskCurrent, 90, 149},
                                                        {kTaskAttack, kTaskFuture, 150, 300},
                                                        {kTaskHold, kTaskFuture, 301, 400},
                                                        {kTaskMove, kTaskFuture, 20, 60},
                                                        {kTaskMove, kTaskCompleted, 90, 200}});
    GameAnimForce* anim = a->GetAnimForce();
    a->SetDisplayChanged(true);
    anim->UpdateFromUnit(*a, false);
    EXPECT_TRUE(anim->GetTasks().empty()) << "an unselected unit holds none";

    ToolSelections::GetInstance().Select(ToolSelectedForce(anim, 4));
    ASSERT_TRUE(anim->IsSelected());
    anim->UpdateFromUnit(*a, false);
    // Current and future tasks not ended and no Hold, in order of their starts.
    ASSERT_EQ(Shown(*anim), (std::vector<ScenTask*>{tasks[0], tasks[1]}));
    // The attack's first leg starts where the move that ends the minute before it ends.
    const GameAnimTask* attack = anim->GetTasks()[1].Get();
    // The attack starts at 150 and the move ends at 149, one minute earlier, so the move counts as
    // its predecessor. The move itself has none: the one task ending before it, at 60, got no
    // marker.
    ASSERT_EQ(attack->GetPrecedingTasks().size(), 1u);
    EXPECT_EQ(attack->GetPrecedingTasks()[0].Get(), anim->GetTasks()[0].Get());
    EXPECT_TRUE(anim->GetTasks()[0]->GetPrecedingTasks().empty());
    EXPECT_EQ(attack->GetWayPoints().size(), 1u);

    // Read again only when the unit says something changed.
    tasks[0]->SetStatus(kTaskCompleted);
    // The changed-display mark is not set, so this update leaves the held markers alone and the
    // completed move is still among the two. Once the mark is set, the next update drops it.
    anim->UpdateFromUnit(*a, false);
    EXPECT_EQ(Shown(*anim).size(), 2u);
    a->SetDisplayChanged(true);
    anim->UpdateFromUnit(*a, false);
    EXPECT_EQ(Shown(*anim), (std::vector<ScenTask*>{tasks[1]}));

    // Drawing drops a marker whose task left the mission's coming tasks,
    // without the unit's word.
    tasks[1]->SetStatus(kTaskAbandoned);
    ZRMapViewOptions options;
    RangeLog log(options);
    anim->DrawTasks(log);
    EXPECT_TRUE(anim->GetTasks().empty());

    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    // The task is made a future one again, so it would qualify for a marker. The empty list then
    // comes from the deselection and not from the task's status.
    tasks[1]->SetStatus(kTaskFuture);
    // No changed-display mark is needed for this: releasing the markers of a deselected unit does
    // not wait for news from the unit.
    anim->UpdateFromUnit(*a, false);
    EXPECT_TRUE(anim->GetTasks().empty()) << "released once deselected";
}

TEST(ForceRangeRings, EqualRadiiStepInwardsAndTheLargestDrawsFirst)
{
    using Ring = GameAnimForce::RangeCircle;
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> rings; // kind, radius
        std::vector<int32_t> kinds;                     // drawing order
        std::vector<int32_t> drawn;
    };
    const Case cases[] = {
        {"apart", {{3, 500}, {5, 1500}, {4, 900}}, {5, 4, 3}, {1500, 900, 500}},
        {"two equal, higher kind outside", {{0, 800}, {2, 800}}, {2, 0}, {800, 784}},
        {"three equal step twice", {{3, 800}, {4, 800}, {5, 800}}, {5, 4, 3}, {800, 784, 768}},
        {"equal to where the last was drawn", {{2, 800}, {1, 800}, {6, 784}}, {2, 1, 6}, {800, 784, 768}},
        {"a ring below the stepped one stands", {{7, 2000}, {6, 2000}, {5, 1000}}, {7, 6, 5}, {2000, 1984, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ring> rings;
        for (const auto& [kind, radius] : c.rings)
            rings.push_back({kind, radius, ZRColor(0u)});
        // Sorting must come before the radii are worked out, because each drawn radius depends on
        // the one before it. Larger radii go first, and among equal ones the higher kind, so 0 and
        // 2 at 800 become 2, 0.
        GameAnimForce::SortRangeCircles(rings);
        std::vector<int32_t> kinds;
        for (const Ring& r : rings)
            kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds);
        // A ring not smaller than the last one drawn is drawn 16 inside it. For 800, 800, 784 that
        // gives 800, then 784, and then 768, because the third equals where the second was drawn.
        // A ring of 1000 after one stepped to 1984 keeps its radius.
        EXPECT_EQ(GameAnimForce::DrawnRangeRadii(rings, 16), c.drawn);
    }
}

// The parameter is true for artillery, which can bombard, and false for infantry, which cannot, so
// both ways of collecting rings are run.
class RangeDisplay : public ForceTasks, public ::testing::WithParamInterface<bool> {};

TEST_P(RangeDisplay, DrawsTheFootprintAndTheRingsTheViewAsks)
{
    const bool artillery = GetParam();
    ScenRealForce* guns =
        scentest::AddUnitUnder(*top, artillery ? estab.alliedSPArtillery : estab.alliedInfantry, P(4000, 4000));
    NotedForce anim(guns, nullptr);
    guns->SetUnitFrontage(400);
    guns->SetUnitDepth(200);
    const EstabForce& type = *guns->GetEstabForce();
    ASSERT_EQ(guns->CanBombard(), artillery);
    // A quarter of depth plus frontage, here (200 + 400) / 4 = 150. It is added to the fire rings
    // so that their reach counts from the edge of the footprint more than from its middle.
    const int32_t quarter = (200 + 400) / 4;
    ASSERT_GE(GameAnimForce::CollectRangeCircles(type, 0, quarter, guns->CanBombard()).size(), 2u);

    ZRMapViewOptions options;
    options.SetScaleStep(3);
    for (int rings : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(rings);
        ShowRings(options, rings);
        RangeLog log(options);
        anim.DrawRangeDisplay(log);
        // The footprint: a closed white outline of frontage by depth round the unit.
        ASSERT_EQ(log.curves.size(), 1u);
        // Five points for four sides, since the last repeats the first to close the outline. The
        // check must stop the test here, as side(3) reads points 3 and 4.
        ASSERT_EQ(log.curves[0].size(), 5u);
        EXPECT_EQ(log.curveColours[0], 0xFFFFFFu);
        EXPECT_EQ(log.curveWidths[0], 2);
        const auto side = [&](int i) {
            const GameAnimCurvePoint &p = log.curves[0][i], &q = log.curves[0][i + 1];
            return ZRSize<int32_t>(q.GetX() - p.GetX(), q.GetY() - p.GetY()).GetLength();
        };
        // Sides are measured as lengths, so the check holds whichever way the unit faces. The
        // tolerance of 2 allows for corners rounded to whole coordinates.
        EXPECT_NEAR(side(0), 200, 2) << "depth along the facing";
        EXPECT_NEAR(side(1), 400, 2) << "frontage across it";
        EXPECT_NEAR(side(2), 200, 2);
        EXPECT_NEAR(side(3), 400, 2);
        EXPECT_EQ(log.curves[0].front().GetX(), log.curves[0].back().GetX());
        EXPECT_EQ(log.curves[0].front().GetY(), log.curves[0].back().GetY());

        const std::vector<GameAnimForce::RangeCircle> expected =
            GameAnimForce::CollectRangeCircles(type, rings, quarter, artillery);
        // Count, centre, colour and width are compared with the collected rings, but not the
        // radius: equal rings are stepped inwards when drawn, so the drawn radius may be smaller
        // than the collected one.
        ASSERT_EQ(log.circles.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(log.circles[i].centre, P(4000, 4000));
            EXPECT_EQ(log.circles[i].colour, expected[i].colour.GetColor());
            EXPECT_EQ(log.circles[i].width, 2);
            if (i > 0)
                EXPECT_LT(log.circles[i].radius, log.circles[i - 1].radius) << "each inside the one before";
        }
    }
    // What each option collects: bombardment rings blue and black, anti-armour
    // reds, anti-personnel greens, the fire rings the reach plus a quarter of
    // the footprint.
    const std::vector<std::vector<uint32_t>> palettes{{0xC00000u, 0x000000u, 0x0000C0u, 0x0000A0u, 0x000080u,
                                                       0x00C000u, 0x00A000u, 0x008000u},
                                                      {0x00C000u, 0x00A000u, 0x008000u},
                                                      {0x0000C0u, 0x0000A0u, 0x000080u},
                                                      {0xC00000u, 0x000000u},
                                                      {}};
    size_t fireRings = 0;
    for (int rings = 0; rings < 5; ++rings)
        for (const auto& c : GameAnimForce::CollectRangeCircles(type, rings, quarter, artillery)) {
            const std::vector<uint32_t>& palette = palettes[rings];
            EXPECT_NE(std::find(palette.begin(), palette.end(), c.colour.GetColor()), palette.end())
                << rings << " " << c.kind;
            // Options 1 and 2 hold fire rings alone, so each radius must exceed the quarter added
            // to it. Option 0 mixes in bombardment rings, which carry no such addition.
            if (rings == 1 || rings == 2) {
                EXPECT_GT(c.radius, quarter);
                ++fireRings;
            }
        }
    if (!artillery)
        EXPECT_GE(fireRings, 2u) << "the riflemen's reach";
    // The same unit type is asked again with bombardment denied. The rings depend on the flag
    // passed in, not just on the ranges the type has.
    EXPECT_TRUE(GameAnimForce::CollectRangeCircles(type, 3, quarter, false).empty()) << "no bombardment, no rings";

    // Off the map, nothing.
    guns->SetStatus(ScenBaseForce::kStatusInactive);
    RangeLog off(options);
    anim.DrawRangeDisplay(off);
    // The outline is the telling part, since it was drawn for every ring option above. Its absence
    // shows that a unit off the map stops the drawing before the footprint.
    EXPECT_TRUE(off.curves.empty());
    EXPECT_TRUE(off.circles.empty());
}

INSTANTIATE_TEST_SUITE_P(GunsAndRifles, RangeDisplay, ::testing::Bool());

TEST_F(ForceTasks, PlacingABombardmentOrAFireTaskShowsItsReachOnly)
{
    ScenRealForce* guns = scentest::AddUnitUnder(*top, estab.alliedSPArtillery, P(4000, 4000));
    NotedForce anim(guns, nullptr);
    guns->SetUnitFrontage(400);
    guns->SetUnitDepth(200);
    const EstabForce& type = *guns->GetEstabForce();
    ZRMapViewOptions options;
    options.SetScaleStep(2);
    struct Case {
        int taskType;
        std::vector<std::pair<int32_t, uint32_t>> circles;
    };
    // The quarter for this footprint: (200 + 400) / 4 = 150.
    const int32_t q = 150;
    // The fire reaches include the quarter, while the bombardment limits below are used as they
    // stand. If both fire reaches were equal, the second circle is expected 4 larger, so that both
    // can be seen.
    const int32_t antiArmour = type.GetMaxAArmRange(1) + q, antiPersonnel = type.GetMaxAPerRange(1) + q;
    const Case cases[] = {
        {kTaskBombard, {{type.GetMinBombardRange(1), 0x000000u}, {type.GetMaxBombardRange(1), 0xC00000u}}},
        {kTaskFire,
         {{antiArmour, 0x0000C0u}, {antiPersonnel == antiArmour ? antiPersonnel + 4 : antiPersonnel, 0x00C000u}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taskType);
        maptools::SelectNewTaskTool(c.taskType);
        RangeLog log(options);
        anim.DrawRangeDisplay(log);
        ASSERT_EQ(log.circles.size(), c.circles.size());
        // The circles are compared in drawing order, which here is not from large to small: the
        // bombardment's minimum comes before its maximum, and anti-armour before anti-personnel.
        for (size_t i = 0; i < c.circles.size(); ++i) {
            EXPECT_EQ(log.circles[i].radius, c.circles[i].first);
            EXPECT_EQ(log.circles[i].colour, c.circles[i].second);
        }
    }
    // Another task's tool draws the view's rings.
    maptools::SelectNewTaskTool(kTaskMove);
    // Option 4 collects no rings, so any circle drawn now could only come from the tool. None
    // appears, which shows that a move's tool adds nothing of its own.
    ShowRings(options, 4);
    RangeLog none(options);
    anim.DrawRangeDisplay(none);
    EXPECT_TRUE(none.circles.empty());
    // The chosen tool is not part of the fixture, so it is reset here and does not carry over into
    // a later test.
    maptools::ResetTools();
}

TEST_F(ForceTasks, TheEditorsIntelViewDrawsEachRealUnitAsItsEnemySeesIt)
{
    ScenRealForce* seen = scentest::AddTopUnit(*axis, estab.axisInfantry, P(5000, 5000));
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*seen, 0, P(5100, 5100), 80, At(100));
    // The two forms are never linked to each other here. The real unit's form has to find its
    // picture through the unit and its contact, so both must exist before the refreshes.
    NotedForce real(seen, nullptr);
    NotedForce picture(contact, nullptr);
    ZRMapViewOptions options;
    RangeLog log(options);
    TasksEditor editor(&estabDb);
    struct Case {
        bool intel;
        int realDraws, pictureDraws;
    };
    for (const Case& c : {Case{false, 1, 0}, Case{true, 0, 2}}) {
        SCOPED_TRACE(c.intel);
        editor.SetDisplayMode(c.intel);
        // Both counts restart for each mode. With intel on, the picture is drawn twice, once when
        // the real unit refreshes and once for itself, while the real form is not drawn at all.
        real.symbols = picture.symbols = 0;
        real.Refresh(log);
        picture.Refresh(log);
        EXPECT_EQ(real.symbols, c.realDraws);
        EXPECT_EQ(picture.symbols, c.pictureDraws) << "drawn for its real unit and as itself";
    }
    // A real unit whose picture is off the map draws nothing.
    contact->SetStatus(ScenBaseForce::kStatusInactive);
    picture.symbols = 0;
    real.Refresh(log);
    EXPECT_EQ(picture.symbols, 0);
}

TEST_F(ForceTasks, TheUpdaterPutsEveryUnitAtRestWhereItStands)
{
    // Starts from a manager without objects, so that RefreshAllUnits walks just the handler added
    // below.
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    // The fixture's handler goes before a second one is made for the same side, so the units are
    // not kept by two at once. The null pointer keeps TearDown from deleting it again.
    delete handler;
    handler = nullptr;
    auto* units = new GameAnimRealForceHandler(allies, 0);
    manager.AddObject(units, 0);
    units->AddAllUnits();
    // Fetched only now, after the new handler has added the units, because a form taken from the
    // deleted handler could no longer be used.
    GameAnimForce* shown = a->GetAnimForce();
    // Half way from (0, 0) to (10, 10) the unit would show near (5, 5), far from where it stands.
    // Reaching (1150, 1050) therefore has to come from the refresh and not from a leftover
    // movement.
    shown->SetMovement(P(0, 0), P(10, 10));
    shown->SetMovementFraction(CPodFloat(0.5));
    a->SetLocation(P(1150, 1050));
    GameAnimForceUpdater::RefreshAllUnits(manager);
    EXPECT_EQ(shown->GetMovementStart(), P(1150, 1050));
    EXPECT_EQ(shown->GetDisplayPosition(), P(1150, 1050));
    EXPECT_EQ(shown->GetMotionState(), 2);
    GameAnimManager::DestroyInstance();
}

TEST_F(ForceTasks, AStepOfAMoveGlidesFromWhereTheUnitStandsToTheMovesDestination)
{
    GameAnimForce* anim = a->GetAnimForce();
    CPtr<ScenMoveEvent> move(new ScenMoveEvent());
    db->Add(move.Get());
    move->SetDestination(P(1400, 1100));
    a->SetCurrentEvent(move.Get());
    // The event has to be the unit's current one, with its destination set, before this call.
    // BeginMove then takes the start from the unit's location and the end from the event.
    anim->BeginMove();
    EXPECT_EQ(anim->GetMovementStart(), P(1100, 1000));
    EXPECT_EQ(anim->GetMovementEnd(), P(1400, 1100));
    anim->SetMovementFraction(CPodFloat(0.5));
    // Half of the way from (1100, 1000) to (1400, 1100) is 150 to the east and 50 on the other
    // axis, which gives (1250, 1050).
    EXPECT_EQ(anim->GetDisplayPosition(), P(1250, 1050));
    // Any other step stands where the unit is.
    a->SetCurrentEvent(nullptr);
    anim->BeginMove();
    EXPECT_EQ(anim->GetMovementEnd(), P(1100, 1000));
}

} // namespace
