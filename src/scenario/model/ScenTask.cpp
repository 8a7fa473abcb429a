#include "scenario/model/ScenTask.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenTask, CPodPersistent)

ScenTask::ScenTask() = default;

ScenTask::~ScenTask() = default;

void ScenTask::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}

ScenForceGroup* ScenTask::GetForceGroup() const { return forceGroup.Get(); }

void ScenTask::SetForceGroup(ScenForceGroup* group)
{
    forceGroup = group;
    SetChanged();
}

ScenRealForce* ScenTask::GetForce() const
{
    ScenForceGroup* group = forceGroup.Get();
    return group ? group->GetRootForce() : nullptr;
}
