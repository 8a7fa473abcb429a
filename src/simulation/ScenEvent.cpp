#include "simulation/ScenEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenEvent, CPodPersistent)

ScenEvent::ScenEvent() = default;

ScenEvent::~ScenEvent() = default;

void ScenEvent::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
