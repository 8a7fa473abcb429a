// The tool tip of a child window: its delay, its moves between tools, the
// 100-ms rule and the game area it keeps to.
#include "KSWindowTestSupport.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSChildWindow.h"
#include "ksui/frame/KSToolTip.h"
#include "ksui/frame/KSWindowHook.h"

using namespace kstest;
using platform::Point;

namespace {

class ToolTipTest : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        ASSERT_TRUE(child.Create(&frame, {20, 30, 320, 230}));
        a = new Probe(log, "a");
        a->Create({10, 10, 110, 60}, &child, "a", 11);
        a->SetToolTipText("Attack");
        b = new Probe(log, "b");
        b->Create({150, 10, 250, 60}, &child, "b", 12);
        b->SetToolTipText("b tip");
        auto* plain = new Probe(log, "plain");
        plain->Create({10, 100, 110, 150}, &child, "plain", 13);
        plain->SetToolTipText("");
        Pump();
    }
    void TearDown() override
    {
        KSGraphics::StoreGameResolution(0, 0);
        child.Destroy();
        Desk::TearDown();
    }
    KSToolTip& Tip() { return child.GetWindowHook()->GetToolTip(); }
    platform::Rect TipRect() { return platform::GetWindowRect(Tip()); }

    KSChildWindow child;
    Probe* a = nullptr;
    Probe* b = nullptr;
};

} // namespace

TEST_F(ToolTipTest, ShowsHalfASecondAfterThePointerRests)
{
    EXPECT_EQ(Tip().Text(), "ToolTip");
    EXPECT_TRUE(Tip().ExStyle() & platform::styles::WS_EX_TOPMOST);
    Move({40, 50});
    Advance(300);
    Move({45, 52}); // moving within the control delays it again
    Advance(499);
    EXPECT_FALSE(Tip().IsShown());
    Advance(1);
    ASSERT_TRUE(Tip().IsShown());
    EXPECT_EQ(Tip().Text(), "Attack");
    // 10 pixels right of and below the pointer, the text's size and 3 pixels about it
    EXPECT_EQ(TipRect(), (platform::Rect{55, 62, 55 + 6 * 6 + 6, 62 + 15 + 6}));
    // within the same control it stays where it is
    Move({60, 60});
    Advance(1000);
    EXPECT_EQ(TipRect().left, 55);
    // it is drawn: the border, the background and the text
    const platform::Image* tip = platform::GetWindowBuffer(Tip());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetColor(0, 0), platform::RGB(32, 32, 16));
    EXPECT_EQ(tip->GetColor(1, 1), platform::RGB(255, 255, 224));
    EXPECT_EQ(tip->GetColor(5, 10), platform::RGB(32, 32, 16));
    // above the windows on the desktop
    EXPECT_EQ(platform::ComposeDesktop().GetColor(56, 63), platform::RGB(255, 255, 224));
}

TEST_F(ToolTipTest, MovesAtOnceBetweenTools)
{
    Move({40, 50});
    Advance(500);
    ASSERT_TRUE(Tip().IsShown());
    Move({180, 50});
    EXPECT_TRUE(Tip().IsShown());
    EXPECT_EQ(Tip().Text(), "b tip");
    EXPECT_EQ(TipRect().left, 190);
    // a control without a text hides it
    Move({40, 150});
    EXPECT_FALSE(Tip().IsShown());
    Advance(1000);
    EXPECT_FALSE(Tip().IsShown());
}

TEST_F(ToolTipTest, WithinAHundredMillisecondsOfHidingItShowsAtOnce)
{
    Move({40, 50});
    Advance(500);
    Move({130, 150}); // the window background
    EXPECT_FALSE(Tip().IsShown());
    Advance(99);
    Move({180, 50});
    EXPECT_TRUE(Tip().IsShown());
    EXPECT_EQ(Tip().Text(), "b tip");
    Move({130, 150});
    Advance(100);
    Move({40, 50});
    EXPECT_FALSE(Tip().IsShown());
    Advance(500);
    EXPECT_TRUE(Tip().IsShown());
    // leaving the window hides it too
    Move({600, 400});
    EXPECT_FALSE(Tip().IsShown());
}

TEST_F(ToolTipTest, KeepsInsideTheStoredGameResolution)
{
    KSGraphics::StoreGameResolution(280, 100);
    Move({260, 85});
    Advance(500);
    ASSERT_TRUE(Tip().IsShown());
    // (270, 95) and 36 x 21 would reach beyond both edges
    EXPECT_EQ(TipRect(), (platform::Rect{244, 79, 280, 100}));
}

TEST_F(ToolTipTest, AnAmpersandIsShownNotTakenAsAMnemonic)
{
    a->SetToolTipText("A&B");
    Move({40, 50});
    Advance(500);
    ASSERT_TRUE(Tip().IsShown());
    EXPECT_EQ(TipRect().Width(), 3 * 6 + 6);
    const platform::Image* tip = platform::GetWindowBuffer(Tip());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetColor(3 + 6 + 2, 10), platform::RGB(32, 32, 16)); // the ampersand's glyph
}

TEST_F(ToolTipTest, ThePointerOnTheTipHidesIt)
{
    Move({40, 50});
    Advance(500);
    ASSERT_TRUE(Tip().IsShown());
    Move({TipRect().left + 2, TipRect().top + 2});
    EXPECT_FALSE(Tip().IsShown());
}
