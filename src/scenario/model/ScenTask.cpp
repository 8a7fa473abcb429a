#include "scenario/model/ScenTask.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenTask, CPodPersistent)

ScenTask::ScenTask() = default;

ScenTask::~ScenTask() = default;

void ScenTask::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
