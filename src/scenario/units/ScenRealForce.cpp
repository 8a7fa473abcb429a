#include "scenario/units/ScenRealForce.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenRealForce, ScenBaseForce)

ScenRealForce::ScenRealForce() = default;

ScenRealForce::~ScenRealForce() = default;

void ScenRealForce::Serialise(CPodArchive& archive)
{
    ScenBaseForce::Serialise(archive);
}
