#include "scenario/model/ScenVictoryCondition.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"

POD_IMPLEMENT_CLASS(ScenVictoryCondition, CPodPersistent)

ScenVictoryCondition::ScenVictoryCondition() = default;

ScenVictoryCondition::~ScenVictoryCondition() = default;

void ScenVictoryCondition::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_side);
    archive.TransferObject(m_task);
    archive.Transfer(m_completionPoints);
    archive.Transfer(m_occupationPoints);
    if (version >= 68) {
        archive.Transfer(m_exitPersonnelTarget);
        archive.Transfer(m_exitArmourTarget);
        archive.Transfer(m_exitBombardTarget);
        archive.Transfer(m_exitedCount);
        archive.Transfer(m_exitedPersonnel);
        archive.Transfer(m_exitedArmour);
        archive.Transfer(m_exitedBombard);
        archive.Transfer(m_completionEarned);
        archive.Transfer(m_occupationEarned);
        if (version >= 78)
            archive.Transfer(m_linked);
        if (version >= 81)
            archive.Transfer(m_linkGroup);
    }
    archive.Transfer(m_achieved);
    archive.Transfer(m_completionAwarded);
    archive.TransferObject(m_occupiedTime);
    archive.Transfer(m_description);
    if (archive.IsLoading() &&
        (m_description.size() == 1 || m_description == "No Objective description provided."))
        m_description.clear();
    if (version >= 98)
        archive.Transfer(m_autoEnd);
    if (version >= 107)
        archive.TransferObject(m_achievedTime);
}

ScenSide* ScenVictoryCondition::GetSide() const
{
    return m_side.Get();
}

void ScenVictoryCondition::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

ScenTask* ScenVictoryCondition::GetTask() const
{
    return m_task.Get();
}

void ScenVictoryCondition::SetTask(ScenTask* task)
{
    m_task.Set(task);
    SetChanged();
}

void ScenVictoryCondition::SetCompletionPoints(int32_t points)
{
    m_completionPoints = points;
    SetChanged();
}

void ScenVictoryCondition::SetOccupationPoints(int32_t points)
{
    m_occupationPoints = points;
    SetChanged();
}

void ScenVictoryCondition::SetExitedCount(int32_t count)
{
    m_exitedCount = count;
    SetChanged();
}

void ScenVictoryCondition::SetLinked(bool linked)
{
    m_linked = linked;
    SetChanged();
}

void ScenVictoryCondition::SetLinkGroup(int32_t group)
{
    m_linkGroup = group;
    SetChanged();
}

void ScenVictoryCondition::SetDescription(const std::string& description)
{
    m_description = description;
    SetChanged();
}
