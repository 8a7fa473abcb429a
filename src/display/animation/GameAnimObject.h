#pragma once
// An object the battle animation draws; the model tells it whether the unit
// it stands for is shown at all.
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

private:
    bool m_shown = false;
    int32_t m_layer = 0;
};
