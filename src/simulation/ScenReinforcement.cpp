#include "simulation/ScenReinforcement.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenReinforcement, CPodPersistent)
POD_IMPLEMENT_CLASS(ScenReinforcementSchedule, CPodPersistent)

ScenReinforcement::ScenReinforcement() = default;

ScenReinforcement::~ScenReinforcement() = default;

void ScenReinforcement::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_force);
    archive.TransferObject(m_location);
    archive.TransferAsByte(m_arrivalType);
    archive.TransferObject(m_earliestTime);
    archive.TransferObject(m_latestTime);
    archive.TransferObject(m_event);
    archive.Transfer(m_minimumStrength);
    archive.Transfer(m_maximumStrength);
}

void ScenReinforcement::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenReinforcement::GetForce() const
{
    return m_force.Get();
}

bool ScenReinforcement::IsForce(const ScenRealForce* force) const
{
    return m_force == const_cast<ScenRealForce*>(force);
}

void ScenReinforcement::SetForce(ScenRealForce* force)
{
    m_force.Set(force);
    SetChanged();
}

ScenReinforcementSchedule::ScenReinforcementSchedule() = default;

ScenReinforcementSchedule::~ScenReinforcementSchedule() = default;

void ScenReinforcementSchedule::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(m_name);
    archive.TransferAsByte(m_favour);
    archive.TransferObject(m_reinforcements);
    archive.TransferObject(m_entryPoints);
}

void ScenReinforcementSchedule::Delete()
{
    CPtr<ScenReinforcementSchedule> keep(this);
    const ReinforcementList reinforcements = m_reinforcements;
    for (const CPodIDPtr<ScenReinforcement>& entry : reinforcements)
        if (ScenReinforcement* reinforcement = entry.Get())
            reinforcement->Delete();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenReinforcementSchedule::SetName(const char* name)
{
    m_name = name ? name : "";
    SetChanged();
}

void ScenReinforcementSchedule::AddReinforcement(ScenReinforcement* reinforcement)
{
    CPodIDPtr<ScenReinforcement> entry;
    entry.Set(reinforcement);
    m_reinforcements.push_back(entry);
    SetChanged();
}

void ScenReinforcementSchedule::RemoveReinforcement(ScenReinforcement* reinforcement)
{
    for (auto it = m_reinforcements.begin(); it != m_reinforcements.end(); ++it) {
        if (*it == reinforcement) {
            m_reinforcements.erase(it);
            break;
        }
    }
    SetChanged();
}
