#pragma once
// The holder of one side's animated units: the builder makes one per side and
// stores it in the side, and a paused game asks it to refresh what the units'
// symbols show after the player changed orders.
//
// Until the display makes animated units of its own, the handler takes the
// one a unit already has and does not own it.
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
    // A unit without an animated unit adds nothing.
    void AddUnit(ScenRealForce* unit);
    // Marks every held unit's display as changed and lets its animated unit
    // re-read it.
    void RefreshAllUnits(bool force);

    // Its units are not yet its children: they draw and step nothing of their own.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}

private:
    ScenSide* m_side;
    int32_t m_viewValue;
    std::vector<GameAnimForce*> m_units;
};
