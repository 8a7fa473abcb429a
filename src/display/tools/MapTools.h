#pragma once
// The one active map tool of the program and the operations that switch it.
// Every switch is announced on the program-wide tool notices with 819901.
//
// So far a tool records what it is (its code, and a new-task tool its task
// type); the gestures each tool handles come with the tool views.
#include <cstdint>
#include <memory>

#include "foundation/base/ZRObserver.h"

class ToolState {
public:
    explicit ToolState(int32_t code) : m_code(code) {}
    virtual ~ToolState() = default;
    ToolState(const ToolState&) = delete;
    ToolState& operator=(const ToolState&) = delete;

    int32_t GetToolCode() const { return m_code; }

private:
    int32_t m_code;
};

class ToolArrow : public ToolState {
public:
    static constexpr int32_t kCode = 1;
    ToolArrow() : ToolState(kCode) {}
};

class ToolNewTask : public ToolState {
public:
    static constexpr int32_t kCode = 4;
    explicit ToolNewTask(int32_t taskType) : ToolState(kCode), m_taskType(taskType) {}
    int32_t GetTaskType() const { return m_taskType; }

private:
    int32_t m_taskType;
};

// The best-route tool: a route kind 0 to 7 (0 quickest, 1 covered, 2 shortest;
// 3 to 5 the same for the selected unit; 6 and 7 its covered formation route)
// and the movement class whose tables the first three use.
class ToolPath : public ToolState {
public:
    static constexpr int32_t kCode = 11;
    ToolPath(int32_t routeKind, int32_t movementClass)
        : ToolState(kCode), m_routeKind(routeKind), m_movementClass(movementClass)
    {
    }
    int32_t GetRouteKind() const { return m_routeKind; }
    int32_t GetMovementClass() const { return m_movementClass; }
    bool IsForSelectedUnit() const { return m_routeKind >= 3; }

private:
    int32_t m_routeKind;
    int32_t m_movementClass;
};

namespace maptools {

constexpr int kToolChanged = 819901;

// The program-wide subject of tool switches.
ZRSubject& ToolNotices();
ToolState* GetActiveTool();
// 0 without an active tool.
int32_t GetActiveToolCode();
// Codes 1, 2, 3, 8, 9, 10, 12, 13 and 14 make a tool of that code; any other
// code keeps the active tool. Every call redraws the tool views and notifies.
void SelectTool(int32_t code);
void SelectNewTaskTool(int32_t taskType);
// A route kind 0 to 7 makes a route tool; any other keeps the active tool. The
// caller asks only once the map's terrain table is built.
void SelectPathTool(int32_t routeKind, int32_t movementClass);
// Drops the active tool (a document closes).
void ResetTools();

} // namespace maptools
