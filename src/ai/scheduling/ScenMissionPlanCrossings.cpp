#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenCrossingPoint.h"

bool ScenMissionPlan::HasLinkedCrossing(const ScenCrossingPoint* crossing) const
{
    for (const CPodIDPtr<ScenCrossingPoint>& entry : m_linkedCrossings)
        if (entry.Get() == crossing)
            return true;
    return false;
}

void ScenMissionPlan::AddLinkedCrossing(ScenCrossingPoint* crossing)
{
    if (!crossing)
        return;
    if (!HasLinkedCrossing(crossing)) {
        m_linkedCrossings.push_back(CPodIDPtr<ScenCrossingPoint>(crossing));
        if (!crossing->HasBridgingPlan(this))
            crossing->AddBridgingPlan(this, true);
    }
    SetChanged();
}
