#include "ai/intel/ScenVisibleThreats.h"

#include "ai/intel/ScenIntelEnemyForce.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/units/ScenRealForce.h"

ScenUnitThreat::ScenUnitThreat(ScenRealForce* threatened, ScenIntelEnemyForce* contact)
    : m_threatened(threatened), m_contact(contact)
{
}

void ScenUnitThreat::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_threatened);
    archive.TransferObject(m_contact);
    archive.Transfer(m_value);
    archive.TransferObject(m_point);
}

ScenRealForce* ScenUnitThreat::GetThreatenedUnit() const
{
    return m_threatened.Get();
}

ScenIntelEnemyForce* ScenUnitThreat::GetContact() const
{
    return m_contact.Get();
}
