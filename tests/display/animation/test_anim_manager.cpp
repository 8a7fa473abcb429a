// The animation manager: objects kept by draw layer and walked in that order,
// killed objects deleted by the next walk, sub-steps and minutes relayed from
// the game, the singleton's fresh start, layer moves, the refresh visitor's
// choices and the selection that a dying object leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/tools/selection/ToolSelections.h"

namespace {

using Log = std::vector<std::string>;

// An object that writes what happens to it into a log.
class Probe : public GameAnimObject {
public:
    // The probe keeps only a reference to the log, so the log must outlive it. The fixture's log
    // does: TearDown destroys the manager, and with it the probes it holds, before the fixture's
    // members go.
    Probe(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    // Deletion is logged from the destructor, so a test can see exactly where it falls among the
    // steps and draws of the other objects.
    ~Probe() override { m_log.push_back("gone " + m_name); }

    bool Refresh(GameAnimRefreshContext&) override
    {
        m_log.push_back("draw " + m_name);
        return true;
    }
    void StepUpdate() override
    {
        // The step is logged before the hook runs, so its entry stands ahead of whatever the hook
        // causes.
        m_log.push_back("step " + m_name);
        if (onStep)
            onStep(*this);
    }
    void MinuteUpdate() override { m_log.push_back("minute " + m_name); }

    // Empty unless a test sets it. It runs inside the manager's sub-step walk, which is how the
    // tests kill an object or start a second walk in the middle of one.
    std::function<void(Probe&)> onStep;

private:
    std::string m_name;
    Log& m_log;
};

// A context that draws nothing but its lines, in map units.
class LineContext : public GameAnimRefreshContext {
public:
    struct Line {
        ZRPoint<int32_t> from, to;
        // Holds the plain number from GetColor, with red in the lowest byte, so yellow reads
        // 0x00FFFF.
        uint32_t colour;
        int16_t width;
    };
    explicit LineContext(const ZRMapViewOptions& options = ZRMapViewOptions()) : GameAnimRefreshContext(options) {}

    // The offset is stored as given, not added to the old one, so x and y show the total that
    // GameAnimSetDrawOffset worked out.
    void SetDrawOffset(int32_t dx, int32_t dy) override
    {
        x = dx;
        y = dy;
    }
    void GetDrawOffset(int32_t& dx, int32_t& dy) override
    {
        dx = x;
        dy = y;
    }
    // These draws leave no trace. Only DrawLine records, so a count of lines is not disturbed by
    // circles, icons or routes.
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
    void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                  int16_t width) override
    {
        lines.push_back({from, to, colour.GetColor(), width});
    }
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    int32_t x = 0, y = 0;
    std::vector<Line> lines;
};

// Walks that record the serials they visit.
class SerialVisitor : public GameAnimObjectVisitor {
public:
    // Serials are noted in the order of the visits, so the list gives both which objects a walk
    // reached and in what order.
    void Visit(GameAnimObject& object) override { serials.push_back(object.GetSerial()); }
    std::vector<int32_t> serials;
};

// The manager is one instance for the process, so each test here begins and ends by destroying it.
// The tests compare literal serials, which holds only if counting starts again at 1.
class AnimManager : public ::testing::Test {
protected:
    void SetUp() override { GameAnimManager::DestroyInstance(); }
    void TearDown() override
    {
        // The manager goes first, so its objects are deleted while the selection still exists: a
        // dying object has to leave the selection, as the last test of this fixture checks.
        GameAnimManager::DestroyInstance();
        ToolSelections::ReleaseInstance();
    }

    // The manager takes ownership, so a test must not delete the probe. The returned pointer is
    // good until the probe is killed and a walk or purge removes it, or the manager is destroyed.
    // Serials follow the order of these calls: the first probe is 1.
    Probe* Add(const std::string& name, int32_t layer)
    {
        auto* probe = new Probe(name, log);
        manager().AddObject(probe, layer);
        return probe;
    }
    // Fetched anew at each call, because a test may destroy the manager halfway and a kept
    // reference would then dangle. The call also creates a manager when there is none.
    static GameAnimManager& manager() { return GameAnimManager::GetInstance(); }
    std::vector<int32_t> Serials()
    {
        // This is a real walk, so outside any other walk it also deletes the objects killed before
        // it.
        SerialVisitor visitor;
        manager().VisitObjects(visitor);
        return visitor.serials;
    }

    // Shared by all probes of a test, which puts their entries in one sequence.
    Log log;
};

TEST_F(AnimManager, WalksFromTheLowestLayerWithEqualLayersInTheOrderOfAdding)
{
    static_assert(std::is_base_of_v<ToolSelectable, GameAnimObject>);
    static_assert(std::is_base_of_v<GameAnimObject, GameAnimForce>);
    Probe* orders = Add("orders", 128);
    Probe* first = Add("first", 0);
    Probe* crossings = Add("crossings", -512);
    Probe* second = Add("second", 0);
    Probe* bombard = Add("bombard", 512);
    // Serials follow the order of adding and take no notice of the layer.
    EXPECT_EQ((std::vector<int32_t>{orders->GetSerial(), first->GetSerial(), crossings->GetSerial(),
                                    second->GetSerial(), bombard->GetSerial()}),
              (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(second->GetLayer(), 0);
    EXPECT_EQ(second->GetManager(), &manager());
    // Layer -512 holds serial 3, layer 0 holds 2 and then 4, layer 128 holds 1 and layer 512 holds
    // 5.
    EXPECT_EQ(Serials(), (std::vector<int32_t>{3, 2, 4, 1, 5}));
    // A new object starts shown, alive and unselected.
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(first->IsDead());
    EXPECT_FALSE(first->IsSelected());
}

TEST_F(AnimManager, AnObjectKilledInItsOwnSubStepGoesAtTheNextWalk)
{
    Add("a", 0);
    Probe* b = Add("b", 0);
    Add("c", 10);
    // Kill only marks the object. Deleting it here would destroy the probe while its own
    // StepUpdate and this hook are still running.
    b->onStep = [](Probe& self) { self.Kill(); };
    manager().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    // Still there after its own step, and the walk went on past it.
    EXPECT_EQ(log, (Log{"step a", "step b", "step c"}));
    // A dead object still counts in the list until a walk or purge removes it, so the size alone
    // does not tell how many are alive.
    EXPECT_EQ(manager().GetObjects().size(), 3u);
    EXPECT_TRUE(b->IsDead());
    log.clear();
    // The removal does not depend on the kind of walk: b died in a sub-step and is deleted by the
    // minute's walk.
    manager().Update(GameAnimManager::kNotifyMinuteDone, nullptr);
    // Deleted before anything after it is visited; the others keep their serials.
    EXPECT_EQ(log, (Log{"minute a", "gone b", "minute c"}));
    EXPECT_EQ(Serials(), (std::vector<int32_t>{1, 3}));
}

TEST_F(AnimManager, SubStepsAddTheirLengthAndAMinuteStartsAgain)
{
    EXPECT_EQ(manager().GetSubStepLength(), CPodFloat(0.1));
    // A length other than the default shows that the setter is used: two sub-steps of 0.25 must
    // give 0.5, where the default would give 0.2.
    manager().SetSubStepLength(CPodFloat(1.0) / 4);
    Add("a", 0);
    manager().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    manager().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(manager().GetSubStepFraction(), CPodFloat(0.5));
    // Other codes of the document change nothing.
    log.clear();
    // The probe logs every step and minute it gets, so an empty log proves that none of these
    // codes started an update walk.
    for (int code : {9001, 9002, 9005, 9007, 0})
        manager().Update(code, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager().GetSubStepFraction(), CPodFloat(0.5));
    manager().Update(GameAnimManager::kNotifyMinuteDone, nullptr);
    // The minute sets the fraction back to zero instead of adding to it; otherwise it would grow
    // from one minute to the next.
    EXPECT_EQ(manager().GetSubStepFraction(), CPodFloat(0.0));
    EXPECT_EQ(log, (Log{"minute a"}));
}

TEST_F(AnimManager, DestroyingDeletesEveryObjectAndTheNextManagerStartsAfresh)
{
    // The dead probe lies on the lower layer, so the walk reaches it first and its deletion is
    // logged before the step of the other.
    Probe* dead = Add("dead", 0);
    Add("alive", 5);
    dead->Kill();
    manager().SetSubStepLength(CPodFloat(0.25));
    manager().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    GameAnimManager::DestroyInstance();
    // The sub-step's walk deleted the dead one; the manager's end deletes the rest.
    EXPECT_EQ(log, (Log{"gone dead", "step alive", "gone alive"}));
    // This must be asked before the next call of manager(), which would create an instance.
    EXPECT_FALSE(GameAnimManager::HasInstance());
    EXPECT_TRUE(manager().GetObjects().empty());
    // The length of 0.25 and the fraction belonged to the destroyed manager; nothing of them
    // carries over.
    EXPECT_EQ(manager().GetSubStepLength(), CPodFloat(0.1));
    EXPECT_EQ(manager().GetSubStepFraction(), CPodFloat(0.0));
    EXPECT_EQ(manager().NextSerial(), 1);
}

TEST_F(AnimManager, PurgeDeletesTheDeadAndVisitsNothing)
{
    // The probe b would log a step, a minute or a draw, so the single entry shows that the purge
    // only deletes.
    Add("a", 0)->Kill();
    Add("b", 1);
    manager().PurgeDeadObjects();
    EXPECT_EQ(log, (Log{"gone a"}));
    EXPECT_EQ(manager().GetObjects().size(), 1u);
}

TEST_F(AnimManager, SetLayerMovesTheEntryToTheEndOfItsNewLayer)
{
    Probe* a = Add("a", 0);
    Add("b", 10);
    Add("c", 10);
    {
        // The manager's lock is held while the entry changes place, since another thread may be
        // walking the same list. The block ends before the checks, which releases it.
        ThreadResourceLock lock(manager().GetLock(), true);
        a->SetLayer(10);
    }
    EXPECT_EQ(a->GetLayer(), 10);
    // The object a has the lowest serial but comes last: within a layer the order is that of
    // arrival, and a move counts as a new arrival.
    EXPECT_EQ(Serials(), (std::vector<int32_t>{2, 3, 1}));
    // An object that the manager does not hold stays where it is.
    Probe loose("loose", log);
    // This probe was never added and lives on the stack. Its layer stays 0, and the manager must
    // not come to own it.
    loose.SetLayer(7);
    EXPECT_EQ(loose.GetLayer(), 0);
    EXPECT_FALSE(manager().FindObject(&loose).has_value());
}

TEST_F(AnimManager, AWalkInsideAWalkLeavesTheDeadToTheOuterOne)
{
    Add("a", 0);
    Probe* b = Add("b", 1);
    Add("c", 2);
    // The hook runs while the outer walk is inside b's StepUpdate. The inner walk skips b, which
    // is already dead, but may not delete it, or the outer walk would return into a destroyed
    // object.
    b->onStep = [&](Probe& self) {
        self.Kill();
        // a visitor that walks again from inside the sub-step walk
        EXPECT_EQ(Serials(), (std::vector<int32_t>{1, 3}));
    };
    manager().Update(GameAnimManager::kNotifySubStepDone, nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone b"), 0);
    // No walk is under way now, so the purge is free to delete b.
    manager().PurgeDeadObjects();
    EXPECT_EQ(log.back(), "gone b");
}

TEST_F(AnimManager, RefreshDrawsOnlyTheShownObjects)
{
    Add("shown", 0);
    // Hiding keeps an object out of the drawing without killing it, so it leaves no "gone" entry
    // in the log.
    Add("hidden", 1)->Hide();
    LineContext context;
    manager().Refresh(context);
    EXPECT_EQ(log, (Log{"draw shown"}));
}

TEST_F(AnimManager, ARefreshEntersTheHandlersThatTheViewShows)
{
    // Each row gives the view's settings and the handlers' side, then whether each handler is
    // entered. In the rows with units on, both are entered when perspective and view value agree,
    // as for 2 and 2, and neither for 2 and 0. With units off even the matching 0 and 0 enters
    // nothing.
    struct Case {
        bool units;
        int32_t perspective;
        int32_t viewValue;
        bool real, contacts;
    };
    // The side view 1 shows every side's real units and no side's contacts.
    const Case cases[] = {
        {true, 0, 0, true, true},   {true, 0, 2, false, false}, {true, 2, 2, true, true},
        {true, 2, 0, false, false}, {true, 1, 0, true, false},  {true, 1, 2, true, false},
        {false, 1, 0, false, false}, {false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        ZRMapViewOptions options;
        options.SetUnits(c.units);
        options.SetPerspective(c.perspective);
        LineContext context(options);
        GameAnimRefreshVisitor visitor(context);
        // Both handlers get the same view value, so any difference between the two answers comes
        // from the kind of handler alone.
        GameAnimRealForceHandler real(nullptr, c.viewValue);
        GameAnimEnemyForceHandler contacts(nullptr, c.viewValue);
        EXPECT_EQ(visitor.EnterContainer(real), c.real) << c.units << " " << c.perspective << " " << c.viewValue;
        EXPECT_EQ(visitor.EnterContainer(contacts), c.contacts)
            << c.units << " " << c.perspective << " " << c.viewValue;
    }
    // The order markers outside a game, as the tasks flag says; any other object enters.
    for (bool tasks : {true, false}) {
        ZRMapViewOptions options;
        options.SetTasks(tasks);
        LineContext context(options);
        GameAnimRefreshVisitor visitor(context);
        GameAnimGameTaskHandler handler;
        EXPECT_EQ(visitor.EnterContainer(handler), tasks);
        // A plain probe is neither a force handler nor a task handler, so it must be entered even
        // with the tasks flag off.
        Probe other("other", log);
        EXPECT_TRUE(visitor.EnterContainer(other));
    }
    DummyGameAnimObjectVisitor dummy;
    Probe other("other", log);
    EXPECT_TRUE(dummy.EnterContainer(other));
}

TEST_F(AnimManager, ADyingSelectedObjectLeavesTheSelection)
{
    Probe* unit = Add("unit", 0);
    Probe* keep = Add("keep", 0);
    ToolSelections& selections = ToolSelections::GetInstance();
    selections.Select(unit, 4);
    selections.Select(keep, 4);
    ASSERT_EQ(selections.GetSelectedForces().size(), 2u);
    unit->Kill();
    // The purge frees the unit, so an entry left in the selection would point to deleted memory.
    manager().PurgeDeadObjects();
    // Stops the test on a wrong size, because front() on an empty container is undefined.
    ASSERT_EQ(selections.GetSelectedForces().size(), 1u);
    EXPECT_EQ(selections.GetSelectedForces().front().GetObject(), keep);
    EXPECT_TRUE(selections.IsChangePending());
    // An object that the selection does not hold is not found.
    Probe loose("loose", log);
    EXPECT_FALSE(selections.DeselectSelectable(&loose));
    EXPECT_EQ(selections.GetSelectedForces().size(), 1u);
}

TEST(AnimRefreshContext, SelectionCornersAreLinesAThirdOfEachSideLong)
{
    LineContext context;
    // A third of the 30 by 60 rectangle is 10 across and 20 down. Two lines at each of four
    // corners make eight.
    context.DrawSelectionCorners(ZRRect<int32_t>(0, 0, 30, 60));
    using P = ZRPoint<int32_t>;
    ASSERT_EQ(context.lines.size(), 8u);
    // Each line starts at its corner and runs inward, the horizontal one before the vertical. The
    // corners go left to right along the top, then along the bottom.
    const std::vector<std::pair<P, P>> expected = {
        {P(0, 0), P(10, 0)},   {P(0, 0), P(0, 20)},   {P(30, 0), P(20, 0)},   {P(30, 0), P(30, 20)},
        {P(0, 60), P(10, 60)}, {P(0, 60), P(0, 40)},  {P(30, 60), P(20, 60)}, {P(30, 60), P(30, 40)},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(context.lines[i].from, expected[i].first) << i;
        EXPECT_EQ(context.lines[i].to, expected[i].second) << i;
        EXPECT_EQ(context.lines[i].colour, 0x00FFFFu) << i; // red and green full, blue 0
    }
}

TEST(AnimRefreshContext, ScalesByTheZoomAndShiftsTheOffsetForABlock)
{
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    LineContext context(options);
    // Scale step 6 means a factor of 2 to the power 6, or 64, so 640 / 64 = 10.
    EXPECT_EQ(context.ScaleDown(640), 10);
    // The division rounds down, not towards zero: -65 / 64 is a little below -1 and gives -2.
    // Points on both sides of the origin are thus rounded in the same direction.
    EXPECT_EQ(context.ScaleDown(-65), -2);
    EXPECT_EQ(context.ScaleUp(10), 640);
    // A starting offset other than zero tells restoring the old offset apart from merely resetting
    // it.
    context.SetDrawOffset(3, 4);
    {
        // The shifts add up: (3 - 7, 4 - 8) is (-4, -4), and the inner shift of 1 makes x -3. The
        // two objects end in reverse order at the close of the block, which brings back (3, 4).
        GameAnimSetDrawOffset outer(context, -7, -8);
        EXPECT_EQ(context.x, -4);
        EXPECT_EQ(context.y, -4);
        GameAnimSetDrawOffset inner(context, 1, 1);
        EXPECT_EQ(context.x, -3);
    }
    EXPECT_EQ(context.x, 3);
    EXPECT_EQ(context.y, 4);
}

TEST(AnimRefreshContext, CurvePointsPackTheSmoothFlagBelowX)
{
    const GameAnimCurvePoint points[] = {{-5, 3, true}, {1000, -2, false}, {0, 0, true}};
    EXPECT_EQ(points[0].GetX(), -5);
    EXPECT_TRUE(points[0].IsSmooth());
    // The packed value is twice x, plus 1 for a smooth point: -5 gives -10 + 1 = -9, and 1000
    // without the flag gives 2000. Negative values of x keep their sign.
    EXPECT_EQ(points[0].GetPackedX(), -9);
    EXPECT_EQ(points[1].GetPackedX(), 2000);
    EXPECT_FALSE(points[1].IsSmooth());
    EXPECT_EQ(points[1].GetY(), -2);
    // A smooth point at x = 0 packs to 1, so the flag is not lost when x is zero.
    EXPECT_EQ(points[2].GetPackedX(), 1);
}

} // namespace
