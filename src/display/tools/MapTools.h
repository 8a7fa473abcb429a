#pragma once
// The one active map tool of the program and the operations that switch it.
// Every switch is announced on the program-wide tool notices with 819901.
//
// A tool gets the gestures of the tool views in map pixels; the base gives
// every tool the right button's pan and terrain pop-up.
#include <cstdint>
#include <memory>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"

class ToolView;

// One gesture or key as a tool's handler gets it.
struct ToolEvent {
    // Map pixels at the view's zoom; for a key, where the cursor was.
    int16_t x = 0;
    int16_t y = 0;
    uint8_t shift = 0;
    uint8_t control = 0;
    // Keys only.
    int32_t keyCode = 0;
    bool repeat = false;
    ToolView* view = nullptr;

    // In map units: a map pixel is 2 to the power of the zoom.
    ZRPoint<int32_t> GetMapPoint() const;
};

class ToolState {
public:
    static constexpr int32_t kEscapeKey = 256;
    static constexpr int32_t kPanCursor = 3;

    explicit ToolState(int32_t code) : m_code(code) {}
    virtual ~ToolState() = default;
    ToolState(const ToolState&) = delete;
    ToolState& operator=(const ToolState&) = delete;

    virtual int32_t GetToolCode() const { return m_code; }
    virtual void OnLeftDragBegin(const ToolEvent&) {}
    virtual void OnLeftDrag(const ToolEvent&) {}
    virtual void OnLeftDragEnd(const ToolEvent& event) { OnLeftClick(event); }
    virtual void OnLeftClick(const ToolEvent&) {}
    virtual void OnLeftSingleClick(const ToolEvent&) {}
    virtual void OnLeftDoubleClick(const ToolEvent& event) { OnLeftClick(event); }
    // A hook that no gesture reaches.
    virtual void OnLeftHook(const ToolEvent&) {}
    virtual void OnRightDragBegin(const ToolEvent& event);
    // Pans the view so that the map point under the cursor stays under it.
    virtual void OnRightDrag(const ToolEvent& event);
    virtual void OnRightDragEnd(const ToolEvent&) { m_panning = false; }
    // Over the open terrain pop-up closes it, elsewhere opens or moves it.
    virtual void OnRightClick(const ToolEvent& event);
    virtual void OnRightSingleClick(const ToolEvent&) {}
    virtual void OnRightDoubleClick(const ToolEvent& event) { OnRightClick(event); }
    // True when the key was used; the key commands come with the key table.
    virtual bool OnKeyDown(const ToolEvent&) { return false; }
    // Any key but Escape ends a temporary tool.
    virtual bool OnKeyUp(const ToolEvent& event);
    // 3 while panning, else 0.
    virtual int32_t GetCursorCode() const { return m_panning ? kPanCursor : 0; }

    // A tool is saved and this one is active.
    bool IsTemporaryTool() const;
    // Backspace or Delete: the selected units' orders, or the selected
    // way-points of the player's orders, go; in the editor the selected units
    // become inactive and the supply entry points at the key's point go. Only
    // the warning beep while a task data window is open.
    void DeleteSelection(const ToolEvent& event);
    bool IsPanning() const { return m_panning; }

private:
    int32_t m_code;
    bool m_panning = false;
    int32_t m_panStartX = 0;
    int32_t m_panStartY = 0;
};

// Backspace and Delete delete the selection; the other keys are the base's.
bool DeleteSelectionKey(ToolState& tool, const ToolEvent& event);

class ToolArrow : public ToolState {
public:
    static constexpr int32_t kCode = 1;
    ToolArrow() : ToolState(kCode) {}
    bool OnKeyDown(const ToolEvent& event) override { return DeleteSelectionKey(*this, event); }
};

class ToolNewTask : public ToolState {
public:
    static constexpr int32_t kCode = 4;
    explicit ToolNewTask(int32_t taskType) : ToolState(kCode), m_taskType(taskType) {}
    bool OnKeyDown(const ToolEvent& event) override { return DeleteSelectionKey(*this, event); }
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
// While Alt is held: the active tool is saved (unless one is already) and a
// new one of the code is active; codes 1, 2, 3, 8, 9, 10, 12 and 14.
void PushTemporaryTool(int32_t code);
// The saved tool is active again; nothing when none is saved.
void PopTemporaryTool();
ToolState* GetSavedTool();
// The saved tool's code while a temporary tool is active, else the active one's.
int32_t GetChosenToolCode();
// Drops the active and the saved tool (a document closes).
void ResetTools();

} // namespace maptools
