// Delete on the map, in a game on the bundled demo: the selected unit's order
// goes, Shift takes the orders of every unit under a headquarters, and while a
// task data window is open only the warning beep sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "platform/sound.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using documenttest::ProgramFolder;

// Carries a unit into the map selection without any animation, so a test can select the unit
// directly.
struct DeletedUnitSymbol : GameAnimForce {
    explicit DeletedUnitSymbol(ScenBaseForce* unit) { SetForce(unit); }
    void BeginMove() override {}
};

class DeleteOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        // Taking the log also empties it, so sounds from before the test cannot be mistaken for
        // its beep.
        platform::TakeSoundLog();
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
        CPodDatabase& database = *document->GetScenarioDatabase();
        // Only the first headquarters with subordinates is kept: once hq is set, the last
        // condition fails for the rest of the walk.
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && it.Current()->GetHQUnit() && !it.Current()->GetHQUnit()->GetSubordinates().empty() &&
                !hq)
                hq = it.Current()->GetHQUnit();
        ASSERT_NE(hq, nullptr);
        below = hq->GetSubordinates().front().Get();
        ASSERT_NE(below, nullptr);
        // Here each match overwrites the one before, so the last unit of another side is used. Its
        // order must survive both deletions.
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && it.Current() != hq && it.Current()->GetSide() != hq->GetSide())
                stranger = it.Current();
        ASSERT_NE(stranger, nullptr);
        plan = document->GetGamePlan();
        // One separate order each for the headquarters, its first subordinate and the stranger.
        // The id grows with the plan's size: 900, 901 and 902 when the plan starts empty, which
        // the test's count of three orders relies on.
        for (ScenRealForce* unit : {hq, below, stranger}) {
            auto* task = new GameTask(plan, 900 + int32_t(plan->GetTasks().size()));
            task->GetForceGroup().SetRootForce(unit);
            task->SetType(kTaskMove);
            plan->AppendTask(task);
        }
        maptools::SelectTool(ToolArrow::kCode);
    }
    void TearDown() override
    {
        // The flag, the selection and the tools are shared by the whole process. The selected
        // symbol was a local of the test and is already gone, so the selection is dropped rather
        // than left for a later test.
        datawindows::SetNoDataWindowOpen(true);
        ToolSelections::ReleaseInstance();
        maptools::ResetTools();
        document.reset();
        platform::SetSoundBackend(platform::SoundBackend::None);
    }
    // Lists the root unit of each task in plan order, so the comparisons below check the order as
    // well as the units.
    std::vector<ScenBaseForce*> OrderedUnits() const
    {
        std::vector<ScenBaseForce*> units;
        for (const GameTask* task : plan->GetTasks())
            units.push_back(task->GetForceGroup().GetRootForce());
        return units;
    }
    // Hands the key straight to the active tool, so no window is needed. The result tells whether
    // the tool took the key, not whether an order was deleted.
    bool Delete(bool shift)
    {
        ToolEvent event;
        event.keyCode = 270;
        event.shift = shift ? 1 : 0;
        return maptools::GetActiveTool()->OnKeyDown(event);
    }

    ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document;
    GamePlan* plan = nullptr;
    ScenRealForce* hq = nullptr;
    ScenRealForce* below = nullptr;
    ScenRealForce* stranger = nullptr;
};

TEST_F(DeleteOnTheDemo, DeleteTakesTheUnitsOrderShiftTheTreesAndAnOpenTaskWindowOnlyBeeps)
{
    DeletedUnitSymbol symbol(hq);
    ToolSelections::GetInstance().Select(&symbol, 4);

    datawindows::SetNoDataWindowOpen(false);
    // Shift would take the most orders, yet all three stay; the key still counts as handled.
    EXPECT_TRUE(Delete(true));
    EXPECT_EQ(platform::TakeSoundLog(), std::vector<std::string>{"SystemExclamation"});
    EXPECT_EQ(OrderedUnits().size(), 3u) << "nothing deleted while the window is open";
    datawindows::SetNoDataWindowOpen(true);

    // The subordinate's order has to remain here, as the next step needs something below the
    // headquarters to delete.
    EXPECT_TRUE(Delete(false));
    EXPECT_EQ(OrderedUnits(), (std::vector<ScenBaseForce*>{below, stranger})) << "the headquarters' own order";

    // The headquarters has no order of its own any more, but the walk starts from the selected
    // unit and still finds the one below it. The stranger belongs to another side's tree.
    EXPECT_TRUE(Delete(true));
    EXPECT_EQ(OrderedUnits(), std::vector<ScenBaseForce*>{stranger}) << "every order under the headquarters";
    EXPECT_TRUE(platform::TakeSoundLog().empty());

    // Other keys are the base's: F9 is no command.
    ToolEvent other;
    other.keyCode = ToolState::kF1Key + 8;
    EXPECT_FALSE(maptools::GetActiveTool()->OnKeyDown(other));
}

} // namespace
