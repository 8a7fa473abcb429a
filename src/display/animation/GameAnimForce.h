#pragma once
// The display's record of one unit's animation, as the model sees it: a task
// step tells it that the unit starts its next move, a contact's ageing reads
// back what its snapshot showed and sets what the unit is doing.
#include <cstdint>

#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimObject.h"
#include "foundation/base/ZRGeometry.h"

class ScenBaseForce;

// A unit's symbol is what the player selects on the map.
class GameAnimForce : public GameAnimObject {
    GameAnimForceData m_data;
    int32_t m_motionState = -1;
    ScenBaseForce* m_force = nullptr;
    // (-1, -1) until the symbol is first placed.
    ZRPoint<int32_t> m_movementStart{-1, -1};
    ZRPoint<int32_t> m_movementEnd{-1, -1};

public:
    GameAnimForce() : m_data(this) {}
    GameAnimForce(const GameAnimForce&) = delete;
    GameAnimForce& operator=(const GameAnimForce&) = delete;
    ~GameAnimForce() override = default;

    // The unit the record stands for; the display sets it when it makes the record.
    ScenBaseForce* GetForce() const { return m_force; }
    void SetForce(ScenBaseForce* force) { m_force = force; }
    GameAnimForceData& GetData() { return m_data; }
    const GameAnimForceData& GetData() const { return m_data; }
    // -1 until set; the activity kind (0 moving, 1 firing, 2 other), 4 off the map.
    int32_t GetMotionState() const { return m_motionState; }
    void SetMotionState(int32_t state) { m_motionState = state; }

    // The step the symbol glides along, in map units.
    void SetMovement(const ZRPoint<int32_t>& start, const ZRPoint<int32_t>& end)
    {
        m_movementStart = start;
        m_movementEnd = end;
    }
    const ZRPoint<int32_t>& GetMovementStart() const { return m_movementStart; }
    const ZRPoint<int32_t>& GetMovementEnd() const { return m_movementEnd; }

    // Re-reads the snapshot when the unit says something shown of it changed,
    // then clears that flag. Without force, a running game leaves the snapshot
    // of a unit off the map as it was.
    virtual void UpdateFromUnit(ScenBaseForce& unit, bool force);

    // Clears the step's progress and, unless the record is ending or has no
    // unit, re-reads the unit's activity, location and next location.
    virtual void BeginMove() = 0;
    // What the unit's last fire step showed (2: it could not fire).
    virtual void SetFireDisplayValue(int value) { (void)value; }

    // The symbol's drawing and its glide between positions are the animated
    // unit's; until it has them a unit draws and steps nothing.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
};
