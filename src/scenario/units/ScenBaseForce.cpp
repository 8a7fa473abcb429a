#include "scenario/units/ScenBaseForce.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenBaseForce, CPodPersistent)

ScenBaseForce::ScenBaseForce() = default;

ScenBaseForce::~ScenBaseForce() = default;

void ScenBaseForce::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
