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

void ScenBaseForce::SetStatus(int code)
{
    status = code;
    SetChanged();
}

void ScenBaseForce::SetLocation(const ZRPoint<int32_t>& point)
{
    location = point;
    SetChanged();
}

void ScenBaseForce::SetFacing(CPodFloat angle)
{
    facing = angle;
    SetChanged();
}

void ScenBaseForce::SetUnitFrontage(int32_t value)
{
    frontage = value;
    SetChanged();
}

void ScenBaseForce::SetUnitDepth(int32_t value)
{
    depth = value;
    SetChanged();
}
