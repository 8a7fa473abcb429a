#pragma once
// One order of the player's plan: the editable copy of a scenario task that the
// player's tools change during a game. So far only its identity, the id of the
// scenario task it stands for.
//
// Header-only: the model reads it and cannot link the application library.
#include <cstdint>

#include "display/tools/ToolSelectable.h"

class GamePlan;

class GameTask : public ToolSelectable {
public:
    explicit GameTask(GamePlan* plan = nullptr, int32_t taskId = 0) : m_plan(plan), m_taskId(taskId) {}
    virtual ~GameTask() = default;

    GamePlan* GetPlan() const { return m_plan; }
    int32_t GetTaskID() const { return m_taskId; }
    void SetTaskID(int32_t taskId) { m_taskId = taskId; }

private:
    GamePlan* m_plan;
    int32_t m_taskId;
};
