#pragma once
// A command played by the computer. It carries nothing beyond what every player
// carries; it exists so that a player can be asked whether the computer plays it.
#include "scenario/units/ScenPlayer.h"

class ScenComputerPlayer : public ScenPlayer {
    POD_DECLARE_CLASS(ScenComputerPlayer)

public:
    ScenComputerPlayer();
    ~ScenComputerPlayer() override;

    bool IsComputer() const override { return true; }
};
