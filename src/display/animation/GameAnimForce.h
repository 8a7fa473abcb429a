#pragma once
// The display's record of one unit's animation, as the model sees it: a task
// step tells it that the unit starts its next move.
class GameAnimForce {
public:
    GameAnimForce() = default;
    GameAnimForce(const GameAnimForce&) = delete;
    GameAnimForce& operator=(const GameAnimForce&) = delete;
    virtual ~GameAnimForce() = default;

    // Clears the step's progress and, unless the record is ending or has no
    // unit, re-reads the unit's activity, location and next location.
    virtual void BeginMove() = 0;
    // What the unit's last fire step showed (2: it could not fire).
    virtual void SetFireDisplayValue(int value) { (void)value; }
};
