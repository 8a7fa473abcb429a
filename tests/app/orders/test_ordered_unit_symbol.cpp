// In a game on the bundled demo, a unit that the player's plan holds an order
// for shows a white symbol strip with black text, and its command's colours
// again once the order has left the plan.
#include <gtest/gtest.h>

#include <memory>

#include "../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForceData.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace {

TEST(OrderedUnitSymbol, WhiteWithBlackTextWhileThePlanHoldsAnOrder)
{
    documenttest::ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(folder.Demo());
    ASSERT_NE(document, nullptr);
    ScenRealForce* unit = nullptr;
    // The search skips units whose command background is already white (0x00FFFFFF), because for
    // them the strip would look the same with and without an order and the background checks would
    // prove nothing.
    for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !unit; it.Next())
        if (it.Current()->IsOnMap() && it.Current()->GetEstabForce() && it.Current()->GetCommand() &&
            it.Current()->GetCommandBackgroundColour().GetColor() != 0x00FFFFFFu)
            unit = it.Current();
    ASSERT_NE(unit, nullptr);
    // Both colours are saved before any order exists, so the last checks compare with the starting
    // state and not with whatever the unit reports by then.
    const uint32_t background = unit->GetCommandBackgroundColour().GetColor();
    const uint32_t text = unit->GetCommandTextColour().GetColor();

    GameAnimForceData data;
    data.Refresh(*unit);
    EXPECT_EQ(data.GetCommandBackgroundColour().GetColor(), background);
    EXPECT_EQ(data.GetCommandTextColour().GetColor(), text);

    GamePlan* plan = document->GetGamePlan();
    // The task gets its unit and type before it joins the plan, and the test never deletes it
    // itself.
    auto* task = new GameTask(plan, 950);
    task->GetForceGroup().SetRootForce(unit);
    task->SetType(kTaskMove);
    plan->AppendTask(task);
    data.Refresh(*unit);
    EXPECT_EQ(data.GetCommandBackgroundColour().GetColor(), 0x00FFFFFFu);
    // The search does not rule out a command whose text is already black, so only the background
    // check is certain to show a change.
    EXPECT_EQ(data.GetCommandTextColour().GetColor(), 0x00000000u);

    // The order is found by its unit, and the task pointer is not used after this call.
    plan->RemoveTaskOfForce(unit);
    data.Refresh(*unit);
    EXPECT_EQ(data.GetCommandBackgroundColour().GetColor(), background);
    EXPECT_EQ(data.GetCommandTextColour().GetColor(), text);
}

} // namespace
