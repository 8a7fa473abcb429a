/*
 * Owns the animated records made for a side's contacts and deletes them in the destructor or, once
 * dead, during a walk. AddUnit and AddAllUnits fill the list, refreshing copies the contacts'
 * state into the records, and steps and visitors then run through it. Drawing goes through Accept,
 * since Refresh draws nothing; Accept also sets the draw pass that all GameAnimForce objects
 * share.
 */
#include "display/animation/GameAnimEnemyForceHandler.h"

#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

GameAnimEnemyForceHandler::GameAnimEnemyForceHandler(ScenSide* side, int32_t viewValue)
    : m_side(side), m_viewValue(viewValue)
{
}

GameAnimEnemyForceHandler::~GameAnimEnemyForceHandler()
{
    for (GameAnimForce* anim : m_units)
        delete anim;
}

void GameAnimEnemyForceHandler::AddAllUnits()
{
    if (m_side)
        for (const auto& contact : m_side->GetIntelForces())
            AddUnit(contact.Get());
    RefreshAllUnits(true);
}

void GameAnimEnemyForceHandler::AddUnit(ScenIntelEnemyForce* contact)
{
    // A contact that already has a record is skipped, so adding it twice makes no second one.
    if (!contact || contact->GetAnimForce())
        return;
    GameAnimForce* anim = GameAnimForce::Create(contact, GetManager());
    if (!anim)
        return;
    anim->Hide();
    m_units.push_back(anim);
}

void GameAnimEnemyForceHandler::RefreshAllUnits(bool force)
{
    for (GameAnimForce* anim : m_units)
        if (ScenBaseForce* contact = anim->GetForce()) {
            // UpdateFromUnit reads the data only while this flag is set, so the force argument
            // alone would have no effect.
            contact->SetDisplayChanged(true);
            anim->UpdateFromUnit(*contact, force);
            // Sighting age 2 is the stale one; such a record is left as it was, not hidden.
            if (anim->GetData().GetSightingAge() != 2)
                anim->Show();
        }
}

void GameAnimEnemyForceHandler::RevealAll()
{
    for (GameAnimForce* anim : m_units) {
        auto* contact = dynamic_cast<ScenIntelEnemyForce*>(anim->GetForce());
        ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
        if (!real)
            continue;
        const int32_t status = real->GetStatus();
        if (status != ScenBaseForce::kStatusOnMap && status != ScenBaseForce::kStatusDestroyed)
            continue;
        contact->RevealFromRealForce();
        contact->SetDisplayChanged(true);
        anim->UpdateFromUnit(*contact, true);
        const ZRPoint<int32_t> at = real->GetLocation();
        // Start and end are equal, so the symbol stands on the real unit's place whatever the
        // movement fraction.
        anim->SetMovement(at, at);
        anim->Show();
    }
}

void GameAnimEnemyForceHandler::StepUpdate()
{
    GameAnimForce::StepEach(m_units.rbegin(), m_units.rend());
}

void GameAnimEnemyForceHandler::MinuteUpdate()
{
    for (GameAnimForce* anim : m_units)
        anim->MinuteUpdate();
}

void GameAnimEnemyForceHandler::DrawEliminated(GameAnimRefreshContext& context)
{
    for (GameAnimForce* anim : m_units)
        if (anim->GetData().GetStatus() == ScenBaseForce::kStatusDestroyed)
            anim->DrawSymbolAtUnit(context, anim->IsSelected());
}

void GameAnimEnemyForceHandler::Accept(GameAnimObjectVisitor& visitor, bool order)
{
    if (!visitor.EnterContainer(*this))
        return;
    if (auto* drawing = dynamic_cast<GameAnimRefreshVisitor*>(&visitor)) {
        const int32_t filter = drawing->GetContext().GetViewOptions().GetEnemyDisplay();
        // Only displays 1 and 2 turn contacts into markers; other displays and other visitors need
        // just the second walk.
        if (filter == 1 || filter == 2) {
            GameAnimForce::SetDrawPass(true);
            Walk(visitor, order);
        }
    }
    GameAnimForce::SetDrawPass(false);
    Walk(visitor, order);
}

void GameAnimEnemyForceHandler::Walk(GameAnimObjectVisitor& visitor, bool order)
{
    // Going down by index, an erase shifts only records already visited, and the loop does not run
    // at all on an empty list.
    for (std::size_t i = m_units.size(); i-- > 0;) {
        GameAnimForce* anim = m_units[i];
        if (anim->IsDead()) {
            m_units.erase(m_units.begin() + static_cast<std::ptrdiff_t>(i));
            delete anim;
            continue;
        }
        anim->Accept(visitor, order);
    }
}
