#pragma once
// The small command of the planner's tests on one side, its top unit's command
// played by a human player named "Anna".
#include "SchedulingFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "support/ScenarioBuilderSides.h"

namespace schedtest {

class PlayerTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        side = scentest::AddSide(db, estab.allies);
        for (ScenRealForce* unit : units)
            unit->SetSide(side);
        side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(hq);
    }
    // The command over the headquarters' tree and its human player.
    void AddPlayer()
    {
        command = new ScenCommand();
        db.Add(command);
        command->SetSide(side);
        ScenCommand::SetCommandInTree(hq, command);
        player = new ScenHumanPlayer();
        db.Add(player);
        player->SetCommand(command);
        command->SetPlayer(player);
        player->Initialise("Anna");
    }

    ScenSide* side = nullptr;
    ScenCommand* command = nullptr;
    ScenHumanPlayer* player = nullptr;
};

} // namespace schedtest
