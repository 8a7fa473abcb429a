#pragma once
// The holder of one side's animated units: the builder makes one per side and
// stores it in the side, and a paused game asks it to refresh what the units'
// symbols show after the player changed orders.
//
// The units are kept in groups by the depth of their displayed superiors, so
// that the higher headquarters draw over their subordinates; within a group
// they run from sections to army groups. The handler makes and owns an
// animated unit for each unit that has none; a unit that already has one
// (made by someone else) keeps it, unowned.
#include <cstdint>
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/ZRObserver.h"

class GameAnimForce;
class ScenRealForce;
class ScenSide;

class GameAnimRealForceHandler : public GameAnimObject, public ZRObserver {
public:
    // The view's order-of-battle structure changed.
    static constexpr int kOrderOfBattleChanged = 7705;

    // The view value is 0 for the units the player's view shows and 2 for
    // those of the opposing side's view. The player's side's handler of a
    // game hears the game document's order-of-battle changes.
    GameAnimRealForceHandler(ScenSide* side, int32_t viewValue);
    ~GameAnimRealForceHandler() override;

    ScenSide* GetSide() const { return m_side; }
    int32_t GetViewValue() const { return m_viewValue; }
    const std::vector<GameAnimForce*>& GetUnits() const { return m_units; }
    const std::vector<std::vector<GameAnimForce*>>& GetGroups() const { return m_groups; }

    // Every unit of the side in the side's order, then a forced refresh.
    void AddAllUnits();
    // Makes the unit's animated unit when it has none (nothing without a
    // factory) and holds it in the group of its depth; a reinforcement's
    // snapshot reads the unit at once outside the editor.
    void AddUnit(ScenRealForce* unit);
    // Marks every held unit's display as changed and lets its animated unit
    // re-read it.
    void RefreshAllUnits(bool force);
    // The units on the map find their links anew and move to the group of
    // their new depth; in a game, not while the side's force tree has changed
    // unseen, since the next sub-step regroups after bringing the plan up.
    void Regroup(bool rebuild);
    // From the group (-1: none, or one that does not exist) into the group,
    // before the first unit of a larger echelon.
    void MoveToGroup(GameAnimForce* anim, int32_t from, int32_t to);

    // The eliminated marker of every destroyed unit, in the order of adding.
    void DrawEliminated(GameAnimRefreshContext& context);

    // The handler itself draws nothing; its units draw when visited.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    // Brings the game plan up to a changed force tree, then every unit's
    // sub-step, then regroups after such a change.
    void StepUpdate() override;
    // Not while the side's force tree has changed: bringing the plan up to it
    // may delete the plan's tasks and tells the interface's panes.
    bool StepsBesideInterface() const override;
    void MinuteUpdate() override;
    // When the visitor enters: the groups from the deepest, each first to
    // last; dead units are deleted and dropped, every other unit accepts.
    void Accept(GameAnimObjectVisitor& visitor, bool order) override;
    void Update(int code, void* argument) override;

private:
    bool Owns(const GameAnimForce* anim) const;
    void Drop(GameAnimForce* anim);

    ScenSide* m_side;
    int32_t m_viewValue;
    std::vector<GameAnimForce*> m_units;
    std::vector<std::vector<GameAnimForce*>> m_groups;
    std::vector<GameAnimForce*> m_owned;
};
