// The supply entry point windows on the demo opened as a game: one window per
// entry point, each locking it; the arrival type deciding the move types
// offered; Revert's Foot; the supply value written back unchanged; a deleted
// entry point forgotten at once; closing one of two windows sets the
// no-window flag; the document's close ends them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "frontend/datawindows/GameObjectLocks.h"
#include "frontend/datawindows/SupplyDataWindow.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

using namespace dwtest;

namespace {

// The game is opened once and shared by all the tests here, so what one test writes to an entry
// point is still there in the next. A test that depends on arrival or move type sets them itself.
class SupplyDataWindowInAGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The backend is chosen before the game opens, so the tests need no sound device.
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::RegisterResourceModule(&FrontEndResources());
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        game = new scentest::OpenedGame(
            scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"), options);
    }
    static void TearDownTestSuite()
    {
        delete game;
        game = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(main.Open({0, 0, 800, 600}));
        // A side reference may be empty, and then an empty list takes its place. The pointers
        // collected refer to the game's own entry points, which outlive each test.
        for (const auto& side : game->Root().GetSides())
            for (const auto& point : side.Get() ? side.Get()->GetSupplyEntryPoints() : ScenSide::EntryPointList())
                if (point.Get())
                    points.push_back(point.Get());
        // The tests index points[0] and points[1] without further checks.
        ASSERT_GE(points.size(), 2u);
    }
    void TearDown() override
    {
        // Closing a window takes it out of the list, so the loop asks for the front one again each
        // time and keeps no iterator.
        while (!GetOpenSupplyDataWindows().empty())
            platform::DestroyWindow(*GetOpenSupplyDataWindows().front());
        Pump();
    }
    // The command is handled before SendMessage returns. After OK or Cancel the window has left
    // the open list, so the callers do not touch the pointer again.
    static void Press(SupplyDataWindow* window, int id)
    {
        platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(id, platform::BN_CLICKED),
                              0);
    }
    static void ChooseArrival(SupplyDataWindow* window, int32_t arrival)
    {
        // The box is set first, because the notice that follows carries no value and the window
        // has to look it up.
        window->GetArrivalBox().SetValue(arrival);
        platform::SendMessage(window->Handle(), platform::msg::Command,
                              platform::CommandWParam(SupplyDataWindow::kArrival, platform::CBN_SELCHANGE), 0);
    }
    // The values come in the order of kItems, not in the order they were shown, and the expected
    // lists must be written in that order.
    static std::vector<int32_t> Offered(SupplyDataWindow* window)
    {
        std::vector<int32_t> values;
        for (const EnumComboItem& item : SupplyOffMapMoveTypeComboBox::kItems)
            if (!window->GetMoveBox().IsItemHidden(item.value))
                values.push_back(item.value);
        return values;
    }

    static scentest::OpenedGame* game;
    Parent main;
    std::vector<ScenSupplyEntryPoint*> points;
};

scentest::OpenedGame* SupplyDataWindowInAGame::game = nullptr;

} // namespace

TEST_F(SupplyDataWindowInAGame, TheArrivalTypeDecidesTheMoveTypesAndRevertGivesFoot)
{
    ScenSupplyEntryPoint* point = points[0];
    // Both types are set before the window opens, as it takes its first values from the entry
    // point.
    point->SetArrivalType(ScenSupplyEntryPoint::kGround);
    point->SetMoveType(ScenSupplyEntryPoint::kWheeled);
    const CPodFloat share = point->GetSupplyShare();
    ASSERT_TRUE(OpenSupplyDataWindow(point, &main));
    ASSERT_EQ(GetOpenSupplyDataWindows().size(), 1u);
    SupplyDataWindow* window = GetOpenSupplyDataWindows().front();
    EXPECT_EQ(window->GetItem(SupplyDataWindow::kName)->Text(), point->GetName());
    EXPECT_EQ(window->GetItem(SupplyDataWindow::kSide)->Text(), point->GetSide()->GetName());
    EXPECT_TRUE(datawindows::IsObjectLocked(point));
    EXPECT_FALSE(datawindows::IsNoDataWindowOpen());
    using Moves = std::vector<int32_t>;
    // On opening, the stored Wheeled is kept, since Ground offers it. The steps below show that
    // this does not hold once the arrival type is changed.
    EXPECT_EQ(Offered(window), (Moves{ScenSupplyEntryPoint::kFoot, ScenSupplyEntryPoint::kWheeled}));
    EXPECT_EQ(window->GetMoveType(), ScenSupplyEntryPoint::kWheeled);
    Pump();
    // Paints each child straight away, so that the saved picture shows them complete.
    for (platform::Window* child : window->Children())
        platform::UpdateWindow(*child);
    EXPECT_TRUE(SaveScreenOf(*window, "supply-data.png"));

    // Air Drop leaves only Air. Going back to Ground then gives Foot, although the window began
    // with Wheeled: the earlier choice is not remembered.
    const struct {
        int32_t arrival;
        Moves offered;
        int32_t move;
    } steps[] = {
        {ScenSupplyEntryPoint::kAirDrop, {ScenSupplyEntryPoint::kAir}, ScenSupplyEntryPoint::kAir},
        {ScenSupplyEntryPoint::kGround, {ScenSupplyEntryPoint::kFoot, ScenSupplyEntryPoint::kWheeled},
         ScenSupplyEntryPoint::kFoot},
        {ScenSupplyEntryPoint::kAirLanding, {ScenSupplyEntryPoint::kAir}, ScenSupplyEntryPoint::kAir},
    };
    for (const auto& step : steps) {
        ChooseArrival(window, step.arrival);
        EXPECT_EQ(Offered(window), step.offered) << step.arrival;
        EXPECT_EQ(window->GetMoveType(), step.move) << step.arrival;
        // The window's own value and the one shown in the box must agree after each change.
        EXPECT_EQ(window->GetMoveBox().GetValue(), step.move) << step.arrival;
    }
    // Save writes to the entry point but leaves the window open, which the Revert part below
    // needs.
    Press(window, SupplyDataWindow::kSaveButton);
    EXPECT_EQ(point->GetArrivalType(), ScenSupplyEntryPoint::kAirLanding);
    EXPECT_EQ(point->GetMoveType(), ScenSupplyEntryPoint::kAir);
    // The share must be exactly equal after the round trip through the window, not merely close.
    EXPECT_EQ(point->GetSupplyShare(), share);

    // Revert on a ground entry point stored with Wheeled shows Foot, which OK stores.
    point->SetArrivalType(ScenSupplyEntryPoint::kGround);
    point->SetMoveType(ScenSupplyEntryPoint::kWheeled);
    Press(window, SupplyDataWindow::kRevertButton);
    EXPECT_EQ(window->GetMoveType(), ScenSupplyEntryPoint::kFoot);
    Press(window, SupplyDataWindow::kOkButton);
    EXPECT_TRUE(GetOpenSupplyDataWindows().empty());
    EXPECT_EQ(point->GetMoveType(), ScenSupplyEntryPoint::kFoot);
    EXPECT_FALSE(datawindows::IsObjectLocked(point));
    EXPECT_TRUE(datawindows::IsNoDataWindowOpen());
}

TEST_F(SupplyDataWindowInAGame, OneWindowPerEntryPointAndClosingOneSetsTheFlag)
{
    ASSERT_TRUE(OpenSupplyDataWindow(points[0], &main));
    ASSERT_TRUE(OpenSupplyDataWindow(points[1], &main));
    SupplyDataWindow* first = GetOpenSupplyDataWindows()[0];
    // Opening again counts as a success, but makes no second window.
    EXPECT_TRUE(OpenSupplyDataWindow(points[0], &main)) << "brought forward";
    EXPECT_EQ(GetOpenSupplyDataWindows().size(), 2u);
    EXPECT_EQ(platform::GetTopLevelWindows().front(), first);
    Press(first, SupplyDataWindow::kCancelButton);
    ASSERT_EQ(GetOpenSupplyDataWindows().size(), 1u);
    EXPECT_TRUE(datawindows::IsNoDataWindowOpen()) << "set although the other is open";
    // Cancel on the first window frees only its own entry point.
    EXPECT_TRUE(datawindows::IsObjectLocked(points[1]));

    // A deleted entry point: forgotten and unlocked at once, the window gone after the close.
    SupplyDataWindow* second = GetOpenSupplyDataWindows()[0];
    // Update only tells the window of a deletion; the entry point itself stays in the game, which
    // is why it can be opened again further down.
    second->Update(ScenSupplyEntryPoint::kDeleted, points[1]);
    EXPECT_EQ(second->GetEntryPoint(), nullptr);
    EXPECT_FALSE(datawindows::IsObjectLocked(points[1]));
    // The window lets go of the entry point within Update, but it closes only when the waiting
    // messages are handled.
    Pump();
    EXPECT_TRUE(GetOpenSupplyDataWindows().empty());

    // The document's close ends every window.
    ASSERT_TRUE(OpenSupplyDataWindow(points[0], &main));
    ASSERT_TRUE(OpenSupplyDataWindow(points[1], &main));
    // The windows are gone when the call returns, with no Pump in between.
    CloseAllSupplyDataWindows(*game);
    EXPECT_TRUE(GetOpenSupplyDataWindows().empty());
    EXPECT_TRUE(datawindows::IsNoDataWindowOpen());
    // No lock entry may be left over, neither from these two windows nor from the ones closed
    // earlier.
    EXPECT_EQ(datawindows::CountLockEntries(), 0u);
}
