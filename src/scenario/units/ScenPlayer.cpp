#include "scenario/units/ScenPlayer.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenPlayer, CPodPersistent)

ScenPlayer::ScenPlayer() = default;

ScenPlayer::~ScenPlayer() = default;

void ScenPlayer::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
