#include "scenario/model/ScenSide.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenSide, CPodPersistent)

ScenSide::ScenSide() = default;

ScenSide::~ScenSide() = default;

void ScenSide::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
