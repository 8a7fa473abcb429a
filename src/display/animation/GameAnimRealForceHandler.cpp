#include "display/animation/GameAnimRealForceHandler.h"

#include <algorithm>

#include "display/animation/GameAnimForce.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

GameAnimRealForceHandler::GameAnimRealForceHandler(ScenSide* side, int32_t viewValue)
    : m_side(side), m_viewValue(viewValue)
{
}

GameAnimRealForceHandler::~GameAnimRealForceHandler() = default;

void GameAnimRealForceHandler::AddAllUnits()
{
    if (m_side)
        for (const auto& unit : m_side->GetForces())
            AddUnit(unit.Get());
    RefreshAllUnits(true);
}

void GameAnimRealForceHandler::AddUnit(ScenRealForce* unit)
{
    GameAnimForce* anim = unit ? unit->GetAnimForce() : nullptr;
    if (anim && std::find(m_units.begin(), m_units.end(), anim) == m_units.end())
        m_units.push_back(anim);
}

void GameAnimRealForceHandler::RefreshAllUnits(bool force)
{
    for (GameAnimForce* anim : m_units)
        if (ScenBaseForce* unit = anim->GetForce()) {
            unit->SetDisplayChanged(true);
            anim->UpdateFromUnit(*unit, force);
        }
}
