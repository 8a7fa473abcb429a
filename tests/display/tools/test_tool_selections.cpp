// The one selection: units and task objects of one kind at a time, a side
// beside them, the clearing codes, and every flag let go when it is released.
#include <gtest/gtest.h>

#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "display/tools/Win32ToolApplication.h"

#include <functional>
#include <string>

namespace {

struct Mark : ToolSelectable {};

class ToolSelectionsTest : public ::testing::Test {
protected:
    void TearDown() override { ToolSelections::ReleaseInstance(); }
    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
};

TEST_F(ToolSelectionsTest, AnotherKindOfUnitReplacesTheUnitsAndTheTaskObjects)
{
    Mark a, b, c, point;
    Selection().Select(&a, 4);
    Selection().Select(&b, 4);
    Selection().Select(&a, 4);
    Selection().Select(&point, 14);
    ASSERT_EQ(Selection().GetSelectedForces().size(), 2u);
    EXPECT_TRUE(a.IsSelected() && b.IsSelected() && point.IsSelected());
    Selection().Select(&c, 5);
    EXPECT_FALSE(a.IsSelected() || b.IsSelected() || point.IsSelected());
    ASSERT_EQ(Selection().GetSelectedForces().size(), 1u);
    EXPECT_EQ(Selection().GetSelectedForces().front().GetObject(), &c);
    EXPECT_TRUE(Selection().GetSelectedTaskObjects().empty());
}

TEST_F(ToolSelectionsTest, ClearingCodesTakeTheirGroupAndNeverTheSide)
{
    Mark unit, point, mark;
    Selection().Select(&unit, 4);
    Selection().Select(&point, 14);
    EXPECT_FALSE(Selection().Clear(5));
    EXPECT_FALSE(Selection().Clear(11));
    EXPECT_TRUE(Selection().Clear(14));
    EXPECT_FALSE(point.IsSelected());
    EXPECT_TRUE(unit.IsSelected());
    EXPECT_TRUE(Selection().Clear(3));
    EXPECT_FALSE(Selection().Clear(1));
    // A task mark is held alone.
    Selection().Select(&unit, 4);
    Selection().Select(&mark, 12);
    EXPECT_FALSE(unit.IsSelected());
    EXPECT_TRUE(mark.IsSelected());
    EXPECT_TRUE(Selection().Clear(8));
}

TEST_F(ToolSelectionsTest, ReleasingLetsEveryObjectGo)
{
    Mark unit, point;
    Selection().Select(&unit, 17);
    Selection().Select(&point, 10);
    ASSERT_TRUE(Selection().IsChangePending());
    ToolSelections::ReleaseInstance();
    EXPECT_FALSE(ToolSelections::HasInstance());
    EXPECT_FALSE(unit.IsSelected() || point.IsSelected());
    EXPECT_EQ(Selection().GetSelectedSide(), nullptr);
    EXPECT_FALSE(Selection().IsChangePending());
}

struct NoticeCounter : ZRObserver {
    void Update(int code, void* argument) override
    {
        if (code == ToolSelections::kChangeNotice && argument == &ToolSelections::GetInstance())
            ++notices;
        if (onNotice)
            onNotice();
    }
    int notices = 0;
    std::function<void()> onNotice;
};

struct ToolApplication : Win32ToolApplication {
    std::string GetApplicationName() const override { return "Tools"; }
};

// Changes made while one message is handled are told once after it, by the
// tool application's step; a change an observer makes is told in the same turn.
TEST_F(ToolSelectionsTest, TheChangesOfOneMessageAreToldOnceAfterIt)
{
    ToolApplication application;
    application.OnEachMessage(); // no selection yet: nothing, and none made
    EXPECT_FALSE(ToolSelections::HasInstance());
    NoticeCounter counter;
    Selection().Attach(&counter);
    Mark a, b, c;
    Selection().Select(&a, 4);
    Selection().Select(&b, 4);
    Selection().Clear(3);
    EXPECT_EQ(counter.notices, 0);
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 1);
    EXPECT_FALSE(Selection().IsChangePending());
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 1) << "nothing changed since";
    counter.onNotice = [&] {
        if (!c.IsSelected())
            Selection().Select(&c, 4);
    };
    Selection().Select(&a, 4);
    application.OnEachMessage();
    EXPECT_EQ(counter.notices, 3);
    EXPECT_FALSE(Selection().IsChangePending());
    Selection().Detach(&counter);
}

class CountingView : public ToolView {
public:
    void Redraw() override { ++redraws; }
    bool HasClientArea() const override { return false; }
    int redraws = 0;
};

TEST(ToolViewTest, EveryViewRedrawsWhileNoGameRunsAndLeavesTheListWhenItGoes)
{
    CountingView first;
    {
        CountingView second;
        ASSERT_EQ(ToolView::GetAllViews().size(), 2u);
        ToolView::UpdateAllViews();
        EXPECT_EQ(second.redraws, 1);
    }
    ToolView::UpdateAllViews();
    EXPECT_EQ(first.redraws, 2);
    EXPECT_EQ(ToolView::GetAllViews().size(), 1u);
    first.ZoomToRect(ZRRect<int32_t>(1, 2, 3, 4));
    EXPECT_TRUE(first.HasPendingZoom());
    EXPECT_EQ(first.GetPendingZoomRect(), ZRRect<int32_t>(1, 2, 3, 4));
}

} // namespace
