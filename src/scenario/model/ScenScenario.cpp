#include "scenario/model/ScenScenario.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenScenario, CPodPersistent)

ScenScenario::ScenScenario() = default;

ScenScenario::~ScenScenario() = default;

void ScenScenario::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
