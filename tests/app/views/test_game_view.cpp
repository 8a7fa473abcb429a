// The game's map view: reports over the map with their level, sounds and
// ageing, the chat line, the end-of-game message, and scrolling while the
// pointer rests at a screen edge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/views/Win32GameView.h"
#include "display/animation/HeadlessAnimation.h"
#include "display/tools/selection/ToolViewReports.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "session/game/GNNetwork.h"

namespace {

using P = ZRPoint<int32_t>;

// Text is drawn smoothed: its core pixels come close to its colour.
bool Near(uint32_t a, uint32_t b)
{
    // Compares the three 8-bit channels one by one, so a large difference in one cannot be hidden
    // by the others.
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        // A difference of exactly 24 still passes: 0xF8 against 0xE0 is near, 0xF8 against 0xDF is
        // not.
        if (d > 24 || d < -24)
            return false;
    }
    return true;
}

// A two-player session as far as the chat line asks.
class ChatSession : public GNNetwork {
public:
    bool IsSavedGame() const override { return false; }
    // Follows players, so the same class stands for a single-player game when a test sets it to 1.
    int IsMultiplayer() const override { return players > 1 ? 1 : 0; }
    int32_t GetLocalUserId() const override { return 0; }
    void GetUserIds(std::vector<int32_t>& ids) const override { ids.push_back(0); }
    bool Start() override { return true; }
    void GetScenarioOptions(GNScenarioOptions&) const override {}
    void SetScenarioOptions(const GNScenarioOptions&) override {}
    void GetGameSettings(GNGameSettings&) const override {}
    void SubmitAction(GNAction&) override {}
    GameDocument* GetGameDocument() const override { return nullptr; }
    bool HasGameDocument() const override { return false; }
    bool MayStartNextMinute() override { return true; }

    int players = 2;
};

class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto recorder = std::make_unique<HeadlessAnimation>(true);
        // Taken before the move empties recorder, and usable until TearDown clears the instance.
        sounds = recorder.get();
        FPAnimation::SetInstance(std::move(recorder));
        // The report level and the reports are static and outlive each view, so they are put back
        // both before and after a test.
        Win32GameView::SetReportLevel(3);
        Win32GameView::ResetReports();
    }
    void TearDown() override
    {
        FPAnimation::SetInstance(nullptr);
        Win32GameView::SetReportLevel(3);
        Win32GameView::ResetReports();
        // Panning is static too; left on, it would hold back edge scrolling in a later test.
        Win32GameView::SetToolPanning(false);
    }

    // Keeps the order in which the sounds were asked for, which the tests compare as well as the
    // names.
    std::vector<std::string> Waves()
    {
        std::vector<std::string> files;
        for (const HeadlessAnimation::Record& record : sounds->GetRecords())
            if (record.kind == HeadlessAnimation::kWave)
                files.push_back(record.file);
        return files;
    }
    static std::vector<ToolViewReport*> Shown()
    {
        ToolViewReports& reports = Win32GameView::GetReports();
        std::vector<ToolViewReport*> shown;
        // Lists only what is visible at the current level. The pointers lead into the shared
        // reports, so a test can watch one change, but must not use it after ResetReports.
        for (const int index : reports.ListVisible(Win32GameView::GetReportLevel()).indices)
            shown.push_back(&reports.At(index));
        return shown;
    }
    // The default level of 3 equals the level set in SetUp, so a plain call gives a visible
    // report.
    static void Report(const char* text, int kind = Win32GameView::kMessageReport, int32_t level = 3,
                       uint32_t colour = 0x80FF00)
    {
        Win32GameView::ShowMapReport(text, kind, P(0, 0), nullptr, colour, level);
    }
    // Draws the reports once onto a white bitmap.
    platform::Image Draw(Win32GameView& view)
    {
        platform::Image image(320, 120);
        platform::DeviceContext dc(image);
        dc.FillRect({0, 0, 320, 120}, 0xFFFFFF);
        // Drawing is more than a look at the reports: the first draw also starts their ageing, so
        // where a test calls this matters.
        view.DrawReports(dc);
        return image;
    }

    platform::ManualClock clock{1000};
    platform::ScopedClock useClock{clock};
    HeadlessAnimation* sounds = nullptr;
};

TEST_F(GameViewTest, AReportBelowTheLevelIsKeptSilentAndShownWhenTheLevelRises)
{
    Win32GameView view;
    // A report shows when its own level is no higher than the set one. Here 2 is above 1, so the
    // strike is stored but neither heard nor drawn.
    Win32GameView::SetReportLevel(1);
    Report("Strike on the bridge", Win32GameView::kStrikeReport, 2);
    EXPECT_TRUE(Waves().empty());
    EXPECT_TRUE(Shown().empty());
    // In a drawn report this pixel lies within the backing; here it keeps the white of the bitmap.
    EXPECT_EQ(Draw(view).GetColor(4, 6), 0xFFFFFFu);

    Report("Game saved.", Win32GameView::kMessageReport, 1, Win32GameView::kReportColour);
    Report("Blue: hello", Win32GameView::kChatReport, 0);
    // A kind without a sound of its own is still shown: three reports are visible, but only two
    // sounds were played.
    Report("Odd kind", 7, 0);
    EXPECT_EQ(Waves(), (std::vector<std::string>{"Sounds\\UI\\Message.wav", "Sounds\\UI\\ChatMsg.wav"}));
    ASSERT_EQ(Shown().size(), 3u);

    Win32GameView::SetReportLevel(2);
    // Raising the level brings back the stored strike, which comes first because it is the oldest.
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Shown()[0]->text, "Strike on the bridge");
    EXPECT_EQ(Win32GameView::GetReports().GetFilterLevel(), 2);
}

TEST_F(GameViewTest, TheFifteenSecondsStartAtTheFirstDrawAndALongPauseAgesNothing)
{
    Win32GameView view;
    Report("Contact to the east");
    Win32GameView::AgeReports();  // the first paint only starts the count
    clock.Advance(3000);
    Win32GameView::AgeReports();
    ASSERT_EQ(Shown().size(), 1u);
    // Three seconds have passed, yet the life is untouched, because the report has not been drawn.
    EXPECT_EQ(Shown()[0]->life, 15000);

    ToolViewReport* report = Shown()[0];
    Draw(view);
    // The first draw takes off a single millisecond, from 15000 to 14999, and from then on
    // AgeReports counts this report down.
    EXPECT_EQ(report->life, 14999);
    clock.Advance(5000);  // more than four seconds: not taken off
    Win32GameView::AgeReports();
    // The five seconds are dropped, not postponed: the next call measures from this one, as the
    // exact sums below show.
    EXPECT_EQ(report->life, 14999);
    // Steps of 3750 stay under the four-second limit, so each counts in full. Three of them leave
    // 14999 - 11250 = 3749.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(3750);
        Win32GameView::AgeReports();
    }
    EXPECT_EQ(report->life, 14999 - 3 * 3750);
    // The fourth step takes the remaining 3749 below zero, which ends the report and removes it
    // from the visible list.
    clock.Advance(3750);
    Win32GameView::AgeReports();
    EXPECT_FALSE(report->IsLive());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameViewTest, ATickCountThatWrapsKeepsAgeing)
{
    Win32GameView view;
    // This is 0x800, or 2048, milliseconds before a 32-bit tick count returns to zero.
    clock.Set(0xFFFFF800u);
    Report("Across the wrap");
    Draw(view);
    // Sets the time from which the next call measures, while the count is still before the wrap.
    Win32GameView::AgeReports();
    // 3048 milliseconds in all, so the count reads 1000 afterwards. The unsigned difference is
    // still 3048, below the four-second limit, and leaves a life of 11951.
    clock.Advance(0x800 + 1000);  // past zero
    Win32GameView::AgeReports();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->life, 14999 - (0x800 + 1000));
}

TEST_F(GameViewTest, ReportsAreDrawnOverADarkenedBackingOldestFirst)
{
    Win32GameView view;
    Report("First", Win32GameView::kMessageReport, 3, 0x250EF8);
    Report("Second", Win32GameView::kMessageReport, 3, 0x80FFFF);
    const platform::Image image = Draw(view);
    // Every other pixel of the backing, from x 3, is black.
    EXPECT_EQ(image.GetColor(3, 6) == 0 || image.GetColor(4, 6) == 0, true);
    // Exactly one of two neighbouring pixels is black. Which one is left open; what matters is
    // that they alternate and that x 2, left of the backing, stays white.
    EXPECT_NE(image.GetColor(3, 6), image.GetColor(4, 6));
    EXPECT_EQ(image.GetColor(2, 6), 0xFFFFFFu);
    bool first = false;
    bool second = false;
    int firstRow = -1;
    int secondRow = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // The scan goes down row by row, so the first match gives the topmost row in that
            // colour. The older report must have the smaller one.
            if (Near(image.GetColor(x, y), 0x250EF8u) && !first) {
                first = true;
                firstRow = y;
            }
            if (Near(image.GetColor(x, y), 0x80FFFFu) && !second) {
                second = true;
                secondRow = y;
            }
        }
    ASSERT_TRUE(first && second);
    EXPECT_LT(firstRow, secondRow);
}

TEST_F(GameViewTest, TheEndOfGameAndChatNoticesBecomeReports)
{
    Win32GameView view;
    // A notice without text adds no report.
    view.OnNotify(Win32GameView::kGameEnded, nullptr);
    EXPECT_TRUE(Shown().empty());
    // Held in a std::string because the notice takes a pointer to writable characters, which
    // data() gives and a literal would not.
    std::string ended = "The game is over.";
    view.OnNotify(Win32GameView::kGameEnded, ended.data());
    std::string chat = "Red: ready";
    view.OnNotify(Win32GameView::kChatArrived, chat.data());
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0]->text, ended);
    EXPECT_EQ(Shown()[0]->colour, 0xFFFFC0u);
    EXPECT_EQ(Shown()[0]->level, 3);
    EXPECT_EQ(Shown()[0]->unit, nullptr);
    EXPECT_EQ(Shown()[1]->text, chat);
    EXPECT_EQ(Waves(), (std::vector<std::string>{"Sounds\\UI\\Message.wav", "Sounds\\UI\\ChatMsg.wav"}));
}

TEST_F(GameViewTest, TheChatLineOfATwoPlayerGame)
{
    Win32GameView view;
    std::vector<std::pair<std::string, int32_t>> sent;
    // The sender is static and refers to the local list, so it has to be cleared before the test
    // returns.
    Win32GameView::SetChatSender([&](const std::string& text, int32_t to) { sent.emplace_back(text, to); });
    {
        // In a block of its own, so that this session is gone before the two-player one is
        // created. Neither is passed to the view, which finds the current session by itself.
        ChatSession single;
        single.players = 1;
        single.SetGameActive(true);
        // Enter is not taken in a single-player game, so the caller may still use the key.
        EXPECT_FALSE(view.OnCharacter(13));
        EXPECT_FALSE(Win32GameView::IsChatLineOpen());
    }
    ChatSession session;
    session.SetGameActive(false);
    EXPECT_TRUE(view.OnCharacter('a'));  // swallowed before the game is active
    EXPECT_FALSE(Win32GameView::IsChatLineOpen());

    session.SetGameActive(true);
    // With the game active and the line closed, ordinary characters pass through; only Enter opens
    // the line.
    EXPECT_FALSE(view.OnCharacter('a'));
    EXPECT_TRUE(view.OnCharacter(13));
    ASSERT_TRUE(Win32GameView::IsChatLineOpen());
    for (char c : std::string("hix"))
        EXPECT_TRUE(view.OnCharacter(static_cast<unsigned char>(c)));
    // Backspace removes the x, so "hix" becomes "hi".
    EXPECT_TRUE(view.OnCharacter(8));
    EXPECT_EQ(Win32GameView::GetChatText(), "hi");
    // An open line takes the keys so that they do not also move the map. Alt is let through.
    EXPECT_TRUE(view.OnKey(platform::vk::Left));
    EXPECT_FALSE(view.OnKey(platform::vk::Menu));
    const platform::Image image = Draw(view);
    bool white = false;
    // White alone would prove nothing on a white bitmap, so the search is for a white pixel with a
    // black one to its right, as lettering on a dark ground gives, near the lower edge.
    for (int y = 90; y < 114 && !white; ++y)
        for (int x = 0; x < 320 && !white; ++x)
            white = image.GetColor(x, y) == 0xFFFFFFu && image.GetColor(x + 1, y) == 0u;
    EXPECT_TRUE(white);
    // Enter in an open line sends the text and closes it.
    EXPECT_TRUE(view.OnCharacter(13));
    EXPECT_FALSE(Win32GameView::IsChatLineOpen());
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, int32_t>>{{"hi", -2}}));

    EXPECT_TRUE(view.OnCharacter(13));
    EXPECT_TRUE(view.OnCharacter('x'));
    // Escape closes the line and drops its text, so the list of sent messages still has one entry.
    EXPECT_TRUE(view.OnCharacter(27));
    EXPECT_FALSE(Win32GameView::IsChatLineOpen());
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(view.OnKey(platform::vk::Left));
    Win32GameView::SetChatSender(nullptr);
}

TEST_F(GameViewTest, ThePerspectiveCommands)
{
    Win32GameView view;
    struct Case {
        int command;
        int32_t perspective;
    };
    // The friendly view comes last, so that the check after the loop finds the enemy command no
    // longer ticked.
    for (const Case c : {Case{Win32GameView::kEnemyPerspective, 2}, Case{Win32GameView::kActualPerspective, 1},
                         Case{Win32GameView::kFriendlyPerspective, 0}}) {
        view.WindowProc(platform::msg::Command, static_cast<platform::WParam>(c.command), 0);
        EXPECT_EQ(view.GetPerspective(), c.perspective);
        EXPECT_TRUE(view.IsPerspectiveChecked(c.command));
    }
    EXPECT_FALSE(view.IsPerspectiveChecked(Win32GameView::kEnemyPerspective));
}

// Edge scrolling runs in a real window of the headless desktop: the thread's
// mouse hook sees the pointer, timer 9001 steps the scroll.
class EdgeScrollingTest : public GameViewTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the recorder and the static state are ready before
        // the window receives its first messages.
        GameViewTest::SetUp();
        namespace st = platform::styles;
        // The window measures 1024 by 768, which puts its edges at x 0 and 1023 and at y 0 and
        // 767. The coordinates in the tests depend on this.
        ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE,
                                             {0, 0, 1024, 768}, nullptr, 0));
    }
    void TearDown() override
    {
        // One test destroys the window and releases the view itself, so both are checked before
        // destroying anything.
        if (view && view->IsCreated())
            platform::DestroyWindow(*view);
        GameViewTest::TearDown();
    }

    void MoveTo(int32_t x, int32_t y)
    {
        platform::Message m;
        m.window = view->Handle();
        m.message = platform::msg::MouseMove;
        m.lParam = platform::MakeLParam(x, y);
        // Dispatched directly and not posted, so the effect of the move can be checked as soon as
        // this returns.
        platform::DispatchMessage(m);
    }
    int Pump(uint32_t ms)
    {
        // Returns only the steps made during this call. The clock moves first, then the queue is
        // emptied, so a timer that has become due is handled here.
        const int before = view->GetScrollStepCount();
        clock.Advance(ms);
        platform::Message m;
        while (platform::PeekMessage(m, true))
            platform::DispatchMessage(m);
        return view->GetScrollStepCount() - before;
    }

    std::unique_ptr<Win32GameView> view = std::make_unique<Win32GameView>();
};

TEST_F(EdgeScrollingTest, ACornerScrollsDiagonallyEveryFiftyMilliseconds)
{
    // The profile's default switches it on with the window.
    EXPECT_TRUE(view->IsEdgeScrolling());
    EXPECT_TRUE(view->IsReverseZoom());
    MoveTo(500, 400);
    EXPECT_FALSE(Win32GameView::IsScrolling());
    MoveTo(0, 0);
    EXPECT_TRUE(Win32GameView::IsScrolling());
    // Each axis takes its sign from the edge touched: minus at the left and top, plus at the right
    // and bottom.
    EXPECT_EQ(Win32GameView::GetScrollStep(), P(-50, -50));
    EXPECT_EQ(Pump(50), 1);
    MoveTo(1023, 767);
    EXPECT_EQ(Win32GameView::GetScrollStep(), P(50, 50));
    EXPECT_EQ(Pump(50), 1);
    EXPECT_EQ(Pump(50), 1);
    // A step asked for by message while scrolling.
    view->WindowProc(Win32GameView::kScrollStepMessage, 0, 0);
    // Three steps came from the timer and one from the message.
    EXPECT_EQ(view->GetScrollStepCount(), 4);
    // A disabled view does not scroll.
    platform::EnableWindow(view->Handle(), false);
    view->ScrollStep();
    EXPECT_EQ(view->GetScrollStepCount(), 4);
    // Enabled again, because the moves below need a view that can scroll.
    platform::EnableWindow(view->Handle(), true);

    MoveTo(1023, 300);
    // Away from the corners only the axis of the touched edge moves.
    EXPECT_EQ(Win32GameView::GetScrollStep(), P(50, 0));
    MoveTo(600, 300);
    EXPECT_FALSE(Win32GameView::IsScrolling());
    // At one step every 50 milliseconds this would have been time for four, so the timer has
    // stopped.
    EXPECT_EQ(Pump(200), 0);
}

TEST_F(EdgeScrollingTest, PanningThatReachesAnEdgeHoldsScrollingUntilThePointerLeaves)
{
    Win32GameView::SetToolPanning(true);
    MoveTo(0, 300);
    EXPECT_FALSE(Win32GameView::IsScrolling());
    // Reaching the edge while a tool pans does not just skip one start; it sets a hold that
    // outlasts the panning.
    EXPECT_TRUE(Win32GameView::IsScrollingSuppressed());
    Win32GameView::SetToolPanning(false);
    // The pointer is still at the edge, so the hold remains although panning has ended.
    MoveTo(0, 310);
    EXPECT_FALSE(Win32GameView::IsScrolling());
    EXPECT_EQ(Pump(100), 0);
    // Leaving the edge lifts the hold, and only the next arrival starts scrolling.
    MoveTo(200, 310);
    EXPECT_FALSE(Win32GameView::IsScrollingSuppressed());
    MoveTo(0, 310);
    EXPECT_TRUE(Win32GameView::IsScrolling());
    EXPECT_EQ(Pump(50), 1);
}

TEST_F(EdgeScrollingTest, DestroyingAScrollingViewTakesItsTimerAndHook)
{
    MoveTo(0, 0);
    ASSERT_TRUE(Win32GameView::IsScrolling());
    platform::DestroyWindow(*view);
    EXPECT_FALSE(view->IsEdgeScrolling());
    EXPECT_FALSE(Win32GameView::IsScrolling());
    // Destroying the window ends the scrolling but leaves the setting on in the profile. The
    // default of -1 shows that the 1 was really stored.
    EXPECT_EQ(platform::GetApplicationProfile().GetInt("View Options", "Edge Scrolling", -1), 1);
    // The key has to be spelled exactly as the view stores it; any other spelling would give the
    // default of -1.
    EXPECT_EQ(platform::GetApplicationProfile().GetInt("View Options", "Reveerse Zoom", -1), 1);
    view.reset();
    // No hook is left to call into the gone view.
    platform::RunThreadMouseHooks(platform::msg::MouseMove, platform::Point{0, 0});
    EXPECT_FALSE(Win32GameView::IsScrolling());
}

}  // namespace
