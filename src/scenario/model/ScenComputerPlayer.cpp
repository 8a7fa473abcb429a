/*
 * Registers the class with ScenPlayer as its base; construction is default.
 */
#include "scenario/model/ScenComputerPlayer.h"

#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenComputerPlayer, ScenPlayer)

ScenComputerPlayer::ScenComputerPlayer() = default;

ScenComputerPlayer::~ScenComputerPlayer() = default;
