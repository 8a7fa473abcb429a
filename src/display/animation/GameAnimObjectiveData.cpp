/*
 * Takes a one-way snapshot of the victory condition that a task's side holds for it. Fill finds
 * the condition through the side and copies its values into plain members, which stay as they are
 * until the next Fill.
 */
#include "display/animation/GameAnimObjectiveData.h"

#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"

void GameAnimObjectiveData::Fill(const ScenTask& task)
{
    // A stored type outside the codes has no name: it shows an empty one.
    const std::string typeName = GetTaskTypeName(task.GetType());
    ScenSide* side = task.GetSide();
    const ScenVictoryCondition* condition = side ? side->FindVictoryConditionForTask(&task) : nullptr;
    if (!condition) {
        *this = GameAnimObjectiveData(m_owner);
        // The assignment above clears what an earlier fill left but keeps the owner. The name and
        // the group must follow it, since it resets both, the group to 0.
        m_description = typeName;
        m_group = -1;
        return;
    }
    m_description = condition->GetDescription().empty() ? typeName : condition->GetDescription();
    m_group = condition->GetLinkGroup();
    // The earned points are asked of the side, which cannot be null here because the condition was
    // found through it.
    m_earnedOccupationPoints = side->GetLinkGroupOccupationAchieved(condition);
    m_earnedCompletionPoints = side->GetLinkGroupCompletionAchieved(condition);
    m_aPerFirepowerPresent = condition->GetExitedPersonnel();
    m_armourPresent = condition->GetExitedArmour();
    m_bombardPresent = condition->GetExitedBombard();
    m_aPerFirepowerRequired = condition->GetExitPersonnelTarget();
    m_armourRequired = condition->GetExitArmourTarget();
    m_bombardRequired = condition->GetExitBombardTarget();
    m_possibleCompletionPoints = condition->GetCompletionPoints();
    m_possibleOccupationPoints = condition->GetOccupationPoints();
    m_unitsPresent = condition->GetExitedCount();
    const ScenTask* area = condition->GetTask();
    m_areaRadius = area ? area->GetAreaRadius() : 0;
    m_achieved = condition->IsAchieved();
}
