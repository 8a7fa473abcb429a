#pragma once
// An object the battle animation draws; the model tells it whether the unit
// it stands for is shown at all. An effect moves on at every game sub-step and
// kills itself when done; the manager deletes what is dead.
#include <cstdint>

class GameAnimObject {
public:
    GameAnimObject() = default;
    GameAnimObject(const GameAnimObject&) = delete;
    GameAnimObject& operator=(const GameAnimObject&) = delete;
    virtual ~GameAnimObject() = default;

    // The draw layer the manager keeps the object at; lower layers draw first.
    int32_t GetLayer() const { return m_layer; }
    void SetLayerValue(int32_t layer) { m_layer = layer; }

    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }

    // After each game sub-step and each game minute.
    virtual void StepUpdate() {}
    virtual void MinuteUpdate() {}

    void Kill() { m_dead = true; }
    bool IsDead() const { return m_dead; }

private:
    bool m_shown = false;
    bool m_dead = false;
    int32_t m_layer = 0;
};
