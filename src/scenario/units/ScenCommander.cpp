#include "scenario/units/ScenCommander.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenCommander, CPodPersistent)

ScenCommander::ScenCommander() = default;

ScenCommander::~ScenCommander() = default;

void ScenCommander::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
