#pragma once
// The demo's battle map as a player sees it with orders given, for the
// headless picture and the real window alike: a selected battalion with the
// lines to its command, two orders with their legs and the frontage boxes of
// their selected way-points, the objectives, the player's entry points and
// the crossings, one primed for demolition; and the pixels that show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../documents/DocumentTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/icons/IconResources.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNActions.h"
#include "session/game/GNNetwork.h"


namespace battlemap {

using P = ZRPoint<int32_t>;

constexpr int kZoom = 4;

class BattleMapScene {
public:
    ~BattleMapScene()
    {
        ToolSelections::ReleaseInstance();
        if (view) {
            platform::DestroyWindow(*view);
            delete view;
        }
    }

    // Opens the demo for the player, lays the orders and selects; the view's
    // window is made with the styles given.
    void Build(uint32_t styles)
    {
        // The map's ground from the cache file the build wrote.
        namespace fs = std::filesystem;
        const std::string built = documenttest::BundledFolder();
        fs::copy_file(built + "/Maps/Valmoro.hbp.cache", folder.path + "/Maps/Valmoro.hbp.cache");
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(built + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default",
                 fs::copy_options::recursive);
        document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
        CPodDatabase& database = *document->GetScenarioDatabase();
        ScenCommand* command = nullptr;
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
                command = it.Current();
        ASSERT_NE(command, nullptr);
        player = new ScenHumanPlayer();
        database.Add(player.Get());
        player->SetName("78th Infantry Division HQ");
        player->SetCommand(command);
        player->SetStaffSupport(0);
        document->InitialiseMapDrawing(false);
        document->LoadGame(player.Get(), false);
        RegisterIconResources();
        view = new Win32GameView();
        document->AddView(view);
        ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", styles, {0, 0, 1024, 768}, nullptr, 0));
        view->SetEdgeScrolling(false);
        view->SetScaleStep(kZoom);
        view->SetTasks(true);
        view->SetObjectives(true);
        origin = view->GetMapOrigin();

        // Two battalions of the player's command in view: the first is selected.
        std::vector<ScenRealForce*> battalions;
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
            if (shown && unit->GetSide() == command->GetSide() && unit->GetSubordinates().empty() &&
                unit->GetParentForce() && IsUnitOfPlayer(*player, *unit) && OnView(unit->GetLocation()))
                battalions.push_back(unit);
        }
        ASSERT_GE(battalions.size(), 2u);
        ScenRealForce* first = battalions.front();
        ScenRealForce* second = battalions.back();

        GamePlan& plan = *document->GetGamePlan();
        GameAnimGameTaskHandler* handler = document->GetGameTaskHandler();
        ASSERT_NE(handler, nullptr);
        // A move due east of the first battalion, then on; an attack by the second.
        a = first->GetLocation();
        moveTo = P(a.GetX() + 2400, a.GetY());
        moveOn = P(a.GetX() + 4800, a.GetY());
        move = plan.CreateTaskForSelection(kTaskMove, moveTo, {first}, {}, false);
        ASSERT_NE(move, nullptr);
        move->SetWaypoints({moveTo, moveOn});
        move->SetFacingAutomatic(false);
        move->SetFacing(CPodFloat(0.0));
        move->SetFrontage(1600);
        move->SetDepth(800);
        handler->AddGameTask(move);
        b = second->GetLocation();
        attack = plan.CreateTaskForSelection(kTaskAttack, P(b.GetX(), b.GetY() - 3200), {second}, {}, false);
        ASSERT_NE(attack, nullptr);
        attack->SetWaypoints({P(b.GetX() + 1600, b.GetY() - 1600), P(b.GetX() + 1600, b.GetY() - 3200),
                              P(b.GetX(), b.GetY() - 4800)});
        handler->AddGameTask(attack);
        // The objectives of the orders the player has received.
        auto* human = dynamic_cast<ScenHumanPlayer*>(document->GetPlayerCommand()->GetPlayer());
        ASSERT_NE(human, nullptr);
        if (ScenPlayerPlan* received = human->GetPlayerPlan())
            received->ReceiveOrders(0, nullptr, 0, 0, nullptr);
        handler->MinuteUpdate();
        ASSERT_EQ(move->GetWaypoint(1), moveOn) << "the move's way-points stand as laid";

        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Select(ToolSelectedForce(first->GetAnimForce(), 4));
        selection.Select(ToolSelectedWayPoint(move->GetAnimTask()->GetWayPoints()[1].Get(), 10));
        selection.Select(ToolSelectedWayPoint(attack->GetAnimTask()->GetWayPoints()[2].Get(), 10));
        ASSERT_TRUE(selection.HasSelection(4));
        ASSERT_TRUE(selection.HasSelection(8));

        // A crossing in view primed past half its capacity.
        for (CPodClassIterator<ScenCrossingPoint> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && OnView(it.Current()->GetLocation()) && !primed)
                primed = it.Current();
        ASSERT_NE(primed, nullptr);
        primed->SetDemolitionPreparation(primed->GetCapacity() / 2 + 1);
    }

    platform::Point Screen(const P& p) const
    {
        return platform::Point{(p.GetX() >> kZoom) - origin.x, (p.GetY() >> kZoom) - origin.y};
    }
    bool OnView(const P& p) const
    {
        const platform::Point s = Screen(p);
        return s.x > 120 && s.x < 900 && s.y > 120 && s.y < 650;
    }

    // The move's first leg in the colour given, in a black edge.
    void CheckFirstLeg(const platform::Image& picture, platform::Color core) const
    {
        const platform::Point white = Screen(P(a.GetX() + 1200, a.GetY()));
        EXPECT_EQ(picture.GetColor(white.x, white.y), core) << white.x << "," << white.y;
        EXPECT_EQ(picture.GetColor(white.x, white.y - 1), platform::RGB(0, 0, 0)) << white.x << "," << white.y;
    }

    // The legs, the frontage box and the primed crossing where they are drawn.
    void CheckPixels(const platform::Image& picture) const
    {
        using platform::RGB;
        // The move's second leg, selected: a yellow core in a black edge.
        const platform::Point leg = Screen(P((moveTo.GetX() + moveOn.GetX()) / 2, moveTo.GetY()));
        EXPECT_EQ(picture.GetColor(leg.x, leg.y), RGB(255, 255, 0));
        EXPECT_EQ(picture.GetColor(leg.x, leg.y - 1), RGB(0, 0, 0));
        EXPECT_EQ(picture.GetColor(leg.x, leg.y + 1), RGB(0, 0, 0));
        // The move's first leg, not selected: white in black. The attack's
        // unit is not selected, so only its selected way-point's leg shows.
        CheckFirstLeg(picture, RGB(255, 255, 255));
        // The front edge of the move's frontage box (800 deep, 1600 wide,
        // facing north), yellow, a few pixels in from its corner.
        const platform::Point corner = Screen(P(moveOn.GetX() - 800, moveOn.GetY() - 400));
        bool yellow = false;
        for (int dy = -1; dy <= 1; ++dy)
            yellow = yellow || picture.GetColor(corner.x + 4, corner.y + dy) == RGB(255, 255, 0);
        EXPECT_TRUE(yellow) << corner.x << "," << corner.y;
        // The primed crossing's icon is its red cell.
        platform::Image sheet;
        ASSERT_TRUE(platform::LoadBitmapResource(1076, sheet));
        const platform::Point cross = Screen(primed->GetLocation());
        const int32_t column = 17 * primed->GetKind() + 85;
        int checked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const platform::Color cell = sheet.GetColor(column + x, y);
                if (cell == RGB(255, 255, 255) || cell == sheet.GetColor(column - 85 + x, y))
                    continue;
                EXPECT_EQ(picture.GetColor(cross.x - 8 + x, cross.y - 8 + y), cell) << x << "," << y;
                ++checked;
            }
        EXPECT_GT(checked, 0);
    }

    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    CPtr<ScenHumanPlayer> player;
    Win32GameView* view = nullptr;
    platform::Point origin{0, 0};
    P a, b, moveTo, moveOn;
    GameTask* move = nullptr;
    GameTask* attack = nullptr;
    ScenCrossingPoint* primed = nullptr;
};

} // namespace battlemap
