#pragma once
// The holder of one side's animated units: the builder makes one per side and
// stores it in the side, and a paused game asks it to refresh what the units'
// symbols show after the player changed orders.
//
// The handler makes and owns an animated unit for each unit that has none; a
// unit that already has one (made by someone else) keeps it, unowned.
#include <cstdint>
#include <vector>

#include "display/animation/GameAnimObject.h"

class GameAnimForce;
class ScenRealForce;
class ScenSide;

class GameAnimRealForceHandler : public GameAnimObject {
public:
    // The view value is 0 for the units the player's view shows and 2 for
    // those of the opposing side's view.
    GameAnimRealForceHandler(ScenSide* side, int32_t viewValue);
    ~GameAnimRealForceHandler() override;

    ScenSide* GetSide() const { return m_side; }
    int32_t GetViewValue() const { return m_viewValue; }
    const std::vector<GameAnimForce*>& GetUnits() const { return m_units; }

    // Every unit of the side in the side's order, then a forced refresh.
    void AddAllUnits();
    // Makes the unit's animated unit when it has none (nothing without a
    // factory) and holds it; a reinforcement's snapshot reads the unit at once
    // outside the editor.
    void AddUnit(ScenRealForce* unit);
    // Marks every held unit's display as changed and lets its animated unit
    // re-read it.
    void RefreshAllUnits(bool force);

    // The handler itself draws nothing; its units draw when visited.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    // Every unit's sub-step, first to last.
    void StepUpdate() override;
    void MinuteUpdate() override {}
    // When the visitor enters: dead units are deleted and dropped, every other
    // unit accepts the visitor.
    void Accept(GameAnimObjectVisitor& visitor, bool order) override;

private:
    bool Owns(const GameAnimForce* anim) const;

    ScenSide* m_side;
    int32_t m_viewValue;
    std::vector<GameAnimForce*> m_units;
    std::vector<GameAnimForce*> m_owned;
};
