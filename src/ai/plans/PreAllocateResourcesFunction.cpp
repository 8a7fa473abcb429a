#include "ai/intel/ScenAllocation.h"
#include "ai/plans/PlanForceGroupFunctions.h"

bool PreAllocateResourcesFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // The allocation seeds its resources from the same units; one that has
    // none (or has one placed already) is left alone.
    ScenAllocationResource* resource = m_allocation.FindUnassignedResource(force);
    if (!resource)
        return false;
    m_allocation.Assign(resource, &m_requirement);
    resource->SetFixed(true);
    m_allocation.AddPreAssigned(resource);
    return false;
}

void PreAllocateResources(ScenForceGroup& group, ScenAllocationRequirement& requirement, ScenAllocation& allocation)
{
    PreAllocateResourcesFunction function(requirement, allocation);
    group.Apply(function);
}
