#include "scenario/model/ScenForceGroup.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenForceGroup, CPodPersistent)

ScenForceGroup::ScenForceGroup() = default;

ScenForceGroup::~ScenForceGroup() = default;

void ScenForceGroup::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}

ScenRealForce* ScenForceGroup::GetRootForce() const { return rootForce.Get(); }

void ScenForceGroup::SetRootForce(ScenRealForce* unit)
{
    rootForce = unit;
    SetChanged();
}
