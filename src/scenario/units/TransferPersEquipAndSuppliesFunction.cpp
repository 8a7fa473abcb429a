/*
 * Takes men from one unit of a walked force group for the target, with the same fraction of the
 * unit's holdings, and returns true once the need is filled.
 */
#include "scenario/units/TransferPersEquipAndSuppliesFunction.h"

#include <algorithm>

#include "scenario/units/ScenRealForce.h"

bool TransferPersEquipAndSuppliesFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force || force == m_target || !m_target)
        return false;
    const int32_t personnel = force->GetPersonnel();
    if (!force->IsOnMap() || force->IsStatic() || personnel <= 1)
        return false;
    const int32_t share = CPodFloat::RoundRandomly(m_proportion * personnel);
    int32_t men = std::min(personnel - 1, share);
    men = std::min(m_menStillNeeded, men);
    if (men <= 0)
        return false;
    m_target->SetPersonnel(m_target->GetPersonnel() + men);
    m_menStillNeeded -= men;
    // Taken against the count before the donor shrinks: 20 of 100 men carry a fifth.
    const CPodFloat fraction = CPodFloat::Ratio(men, personnel);
    force->SetPersonnel(personnel - men);
    force->TransferHoldingsTo(fraction, m_target);
    return m_menStillNeeded == 0;
}
