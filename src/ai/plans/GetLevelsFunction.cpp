/*
 * Finds the greatest depth the group's traversal reports, by keeping a running maximum across its
 * nodes.
 */
#include "ai/plans/PlanForceGroupFunctions.h"

bool GetLevelsFunction::Process(ScenForceNode*, ScenRealForce*, int32_t depth)
{
    if (depth > m_levels)
        m_levels = depth;
    return false;
}

int32_t GetLevels(ScenForceGroup& group)
{
    GetLevelsFunction function;
    group.Apply(function);
    return function.GetLevels();
}
