#pragma once
// An object the battle animation draws; the model tells it whether the unit
// it stands for is shown at all.
class GameAnimObject {
public:
    GameAnimObject() = default;
    GameAnimObject(const GameAnimObject&) = delete;
    GameAnimObject& operator=(const GameAnimObject&) = delete;
    virtual ~GameAnimObject() = default;

    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }

private:
    bool m_shown = false;
};
