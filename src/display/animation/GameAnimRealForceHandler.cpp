#include "display/animation/GameAnimRealForceHandler.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

GameAnimRealForceHandler::GameAnimRealForceHandler(ScenSide* side, int32_t viewValue)
    : m_side(side), m_viewValue(viewValue)
{
}

GameAnimRealForceHandler::~GameAnimRealForceHandler()
{
    for (GameAnimForce* anim : m_owned)
        delete anim;
}

bool GameAnimRealForceHandler::Owns(const GameAnimForce* anim) const
{
    return std::find(m_owned.begin(), m_owned.end(), anim) != m_owned.end();
}

void GameAnimRealForceHandler::AddAllUnits()
{
    if (m_side)
        for (const auto& unit : m_side->GetForces())
            AddUnit(unit.Get());
    RefreshAllUnits(true);
}

void GameAnimRealForceHandler::AddUnit(ScenRealForce* unit)
{
    if (!unit)
        return;
    GameAnimForce* anim = unit->GetAnimForce();
    if (!anim) {
        anim = GameAnimForce::Create(unit, GetManager());
        if (!anim)
            return;
        m_owned.push_back(anim);
    }
    if (std::find(m_units.begin(), m_units.end(), anim) != m_units.end())
        return;
    m_units.push_back(anim);
    if (unit->GetStatus() == ScenBaseForce::kStatusReinforcement && !ScenarioDocument::CurrentIsEditor()) {
        unit->SetDisplayChanged(true);
        anim->UpdateFromUnit(*unit, true);
    }
}

void GameAnimRealForceHandler::RefreshAllUnits(bool force)
{
    for (GameAnimForce* anim : m_units)
        if (ScenBaseForce* unit = anim->GetForce()) {
            unit->SetDisplayChanged(true);
            anim->UpdateFromUnit(*unit, force);
        }
}

void GameAnimRealForceHandler::StepUpdate()
{
    for (GameAnimForce* anim : m_units)
        anim->StepUpdate();
}

void GameAnimRealForceHandler::Accept(GameAnimObjectVisitor& visitor, bool order)
{
    if (!visitor.EnterContainer(*this))
        return;
    for (auto it = m_units.begin(); it != m_units.end();) {
        GameAnimForce* anim = *it;
        if (anim->IsDead()) {
            it = m_units.erase(it);
            if (Owns(anim)) {
                m_owned.erase(std::find(m_owned.begin(), m_owned.end(), anim));
                delete anim;
            }
            continue;
        }
        anim->Accept(visitor, order);
        ++it;
    }
}
