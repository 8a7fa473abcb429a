#pragma once
// The small markers of the player's side's destroyed units and of the enemy
// units it saw destroyed, while the view shows eliminated units. It holds no
// units: the two handlers it reads keep them.
#include "display/animation/GameAnimObject.h"

class GameAnimEnemyForceHandler;
class GameAnimRealForceHandler;

class GameAnimEliminatedUnitsHandler : public GameAnimObject {
public:
    // Both handlers live in the same manager as long as it does; either may be null.
    GameAnimEliminatedUnitsHandler(GameAnimRealForceHandler* units, GameAnimEnemyForceHandler* contacts)
        : m_units(units), m_contacts(contacts)
    {
    }

    GameAnimRealForceHandler* GetRealForceHandler() const { return m_units; }
    GameAnimEnemyForceHandler* GetEnemyForceHandler() const { return m_contacts; }

    // The own units' markers, then the contacts'.
    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    bool StepsBesideInterface() const override { return true; }
    void MinuteUpdate() override {}

private:
    GameAnimRealForceHandler* m_units;
    GameAnimEnemyForceHandler* m_contacts;
};
