#pragma once
// The holder of the animated units of the enemy units one side perceives (its
// contacts). A new contact stays hidden until its snapshot says it is not
// stale; at the end of a game every contact of a unit still on the map or
// destroyed is shown at its real unit's place.
#include <cstdint>
#include <vector>

#include "display/animation/GameAnimObject.h"

class GameAnimForce;
class ScenIntelEnemyForce;
class ScenSide;

class GameAnimEnemyForceHandler : public GameAnimObject {
public:
    // The view value is 0 for the contacts the player's view shows and 2 for
    // those of the opposing side's view.
    GameAnimEnemyForceHandler(ScenSide* side, int32_t viewValue);
    ~GameAnimEnemyForceHandler() override;

    ScenSide* GetSide() const { return m_side; }
    int32_t GetViewValue() const { return m_viewValue; }
    const std::vector<GameAnimForce*>& GetUnits() const { return m_units; }

    // A hidden animated unit for every contact of the side in the side's
    // order, then a forced refresh.
    void AddAllUnits();
    // The contact's hidden animated unit (nothing without a factory).
    void AddUnit(ScenIntelEnemyForce* contact);
    // Every contact re-read; those not stale are shown.
    void RefreshAllUnits(bool force);
    // Each contact whose real unit is on the map or destroyed takes the real
    // unit's state and place and is shown; the others keep what was perceived.
    void RevealAll();

    // The eliminated marker of every destroyed contact, in the order of adding.
    void DrawEliminated(GameAnimRefreshContext& context);

    bool Refresh(GameAnimRefreshContext&) override { return false; }
    // Every contact's sub-step, from the last to the first.
    void StepUpdate() override;
    bool StepsBesideInterface() const override { return true; }
    void MinuteUpdate() override;
    // The contacts from the last to the first; dead ones are deleted and
    // dropped. While the view draws some contacts as markers, a first walk
    // draws the markers, so that they lie under the symbols of the second.
    void Accept(GameAnimObjectVisitor& visitor, bool order) override;

private:
    void Walk(GameAnimObjectVisitor& visitor, bool order);

    ScenSide* m_side;
    int32_t m_viewValue;
    std::vector<GameAnimForce*> m_units;
};
