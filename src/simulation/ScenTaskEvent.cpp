#include "simulation/ScenTaskEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenTaskEvent, ScenEvent)

ScenTaskEvent::ScenTaskEvent() = default;

ScenTaskEvent::~ScenTaskEvent() = default;

void ScenTaskEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
}
