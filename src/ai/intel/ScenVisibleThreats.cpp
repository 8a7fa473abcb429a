#include "ai/intel/ScenVisibleThreats.h"

#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "foundation/base/ZRRandom.h"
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

bool ScenUnitThreat::IsActive() const
{
    return m_value > CPodFloat() && ZRRandom::DrawScaled(CPodFloat(1)) < m_value;
}

int32_t ScenVisibleThreats::GetNearestActiveDistance(bool centreToCentre) const
{
    const ScenIntelEnemyForce* nearestContact = nullptr;
    int32_t nearest = 99999;
    for (const ScenUnitThreat& threat : m_threats) {
        if (!threat.IsActive())
            continue;
        ScenIntelEnemyForce* contact = threat.GetContact();
        if (!contact || contact->GetRoutStatus() > 2)
            continue;
        const int32_t d = m_owner->GetLocation().DistanceTo(contact->GetLocation());
        if (!nearestContact || d < nearest) {
            nearest = d;
            nearestContact = contact;
        }
    }
    if (!nearestContact)
        return 99999;
    if (!centreToCentre) {
        nearest = std::max(0, nearest - m_owner->GetEffectiveRadius());
        nearest = std::max(0, nearest - nearestContact->GetEffectiveRadius());
    }
    return nearest;
}
