#include "ai/intel/ScenBasesToSEPsAllocation.h"

#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenSide.h"

POD_IMPLEMENT_CLASS(ScenBasesToSEPsAllocation, ScenAllocation)

ScenBasesToSEPsAllocation::ScenBasesToSEPsAllocation() = default;

ScenBasesToSEPsAllocation::~ScenBasesToSEPsAllocation() = default;

void ScenBasesToSEPsAllocation::Serialise(CPodArchive&) {}
