#include "scenario/model/ScenForceGroup.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenForceGroup, CPodPersistent)

ScenForceGroup::ScenForceGroup() = default;

ScenForceGroup::~ScenForceGroup() = default;

void ScenForceGroup::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
