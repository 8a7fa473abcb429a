#pragma once
// The one active map tool of the program and the operations that switch it.
// Every switch is announced on the program-wide tool notices with 819901.
//
// A tool gets the gestures of the tool views in map pixels; the base gives
// every tool the right button's pan and terrain pop-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/tools/selection/ToolView.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/base/ZRObserver.h"

class GameAnimForce;
class GameTask;
class RouteCalculation;
class ScenForceGroup;
class ScenSupplyEntryPoint;
class ToolPathDisplay;
class ToolSelectedObject;
class ToolView;
class ToolSelectable;
struct LineOfSightRequest;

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
    // Tool key codes beyond the printable keys' virtual keys.
    static constexpr int32_t kEscapeKey = 256;
    static constexpr int32_t kF1Key = 257;
    static constexpr int32_t kEnterKey = 269;
    static constexpr int32_t kDeleteKey = 270;
    static constexpr int32_t kHomeKey = 271;
    static constexpr int32_t kEndKey = 272;
    static constexpr int32_t kPageUpKey = 273;
    static constexpr int32_t kPageDownKey = 274;
    static constexpr int32_t kLeftKey = 275;
    static constexpr int32_t kRightKey = 276;
    static constexpr int32_t kUpKey = 277;
    static constexpr int32_t kDownKey = 278;
    static constexpr int32_t kAltKey = 279;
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
    // True when the key was used: the map's key commands, whatever tool is
    // active; a tool that takes some keys itself passes the others on here.
    virtual bool OnKeyDown(const ToolEvent& event);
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

    // The arrow keys: step the selection through the units of the force tree,
    // or with Control through the selected unit's way-points.
    void StepSelection(const ToolEvent& event);
    // The units an arrow key steps to from the front unit, with their kinds.
    void FindNeighbourUnits(const ToolEvent& event, std::vector<ToolSelectedObject>& candidates);
    // Tab in a game: the player's next unit in seniority order.
    void StepToSeniorUnit(const ToolEvent& event);

    // The two counters of Ctrl+Down, kept for the whole program.
    static int32_t& TaskCounter();
    static int32_t& WayPointCounter();

private:
    int32_t m_code;
    bool m_panning = false;
    int32_t m_panStartX = 0;
    int32_t m_panStartY = 0;
};

// Backspace and Delete delete the selection; the other keys are the base's.
bool DeleteSelectionKey(ToolState& tool, const ToolEvent& event);

// The default tool: selects units, way-points, crossing points and entry
// points, drags the selected way-points (in the editor units and entry points
// too) and draws a rubber band round the units to select.
class ToolArrow : public ToolState {
public:
    static constexpr int32_t kCode = 1;
    static constexpr int kDragNotice = 1002;
    static constexpr int kDropNotice = 1003;
    ToolArrow() : ToolState(kCode) {}
    bool OnKeyDown(const ToolEvent& event) override { return DeleteSelectionKey(*this, event); }
    void OnLeftDragBegin(const ToolEvent& event) override;
    void OnLeftDrag(const ToolEvent& event) override;
    void OnLeftDragEnd(const ToolEvent& event) override;
    // The selection waits for the single click, so a double click selects once.
    void OnLeftClick(const ToolEvent&) override {}
    void OnLeftSingleClick(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;

    // The band in map units; (-1, -1, -1, -1) while none is shown.
    const ZRRect<int32_t>& GetRubberBand() const { return m_band; }
    bool IsRubberBandShown() const { return m_band.GetLeft() != -1 || m_band.GetRight() != -1; }
    // Several objects under the cursor, the top-most last: the one below the
    // first selected, the top-most when none is or the bottom one is.
    static size_t ChooseByCycling(const std::vector<ToolSelectedObject>& found);

private:
    // The click selection; true when the click fell on the terrain pop-up.
    bool ClosePopup(const ToolEvent& event) const;
    void SelectAt(const ToolEvent& event);
    // The way-point click rule; false when no way-point lies under the click.
    bool SelectWayPointAt(const ToolEvent& event);
    void SelectUnitsInBand(const ToolEvent& event);
    void DropWayPoints(const ZRSize<int32_t>& offset);
    void DropUnits(const ZRSize<int32_t>& offset);
    void DropEntryPoint(const ZRSize<int32_t>& offset);

    ZRPoint<int32_t> m_dragStart;
    ZRRect<int32_t> m_band{-1, -1, -1, -1};
};

class ToolNewTask : public ToolState {
public:
    static constexpr int32_t kCode = 4;
    explicit ToolNewTask(int32_t taskType) : ToolState(kCode), m_taskType(taskType) {}
    bool OnKeyDown(const ToolEvent& event) override { return DeleteSelectionKey(*this, event); }
    int32_t GetTaskType() const { return m_taskType; }
    // Places the task at the click; then back to the selection tool unless
    // Shift is held or the tool is temporary. A drag's release and a double
    // click come here too.
    void OnLeftClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override;
    // The task type's cursor.
    static int32_t CursorCodeOf(int32_t taskType);
    // The game task that now carries the point, or null when none was placed.
    GameTask* PlaceTask(const ZRPoint<int32_t>& point);

private:
    int32_t m_taskType;
};

// The editor's supply entry point tool: a click makes a new entry point of
// the selected side on passable ground and selects it.
class ToolSep : public ToolState {
public:
    static constexpr int32_t kCode = 14;
    static constexpr int32_t kCursor = 30;
    ToolSep() : ToolState(kCode) {}
    bool OnKeyDown(const ToolEvent& event) override { return DeleteSelectionKey(*this, event); }
    // Then back to the selection tool unless Shift is held or the tool is temporary.
    void OnLeftClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : kCursor; }
    // Null without a selected side.
    static ScenSupplyEntryPoint* CreateEntryPoint(const ZRPoint<int32_t>& point);
};

// The best-route tool: a route kind 0 to 7 (0 quickest, 1 covered, 2 shortest;
// 3 to 5 the same for the selected unit; 6 and 7 its covered formation route)
// and the movement class whose tables the first three use. The first click
// places the start (the unit kinds start at the unit), the next computes the
// route to it, which the selection then holds for the map to draw.
class ToolPath : public ToolState {
public:
    static constexpr int32_t kCode = 11;
    static constexpr int32_t kCursor = 6;
    ToolPath(int32_t routeKind, int32_t movementClass);
    ~ToolPath() override;
    int32_t GetRouteKind() const { return m_routeKind; }
    int32_t GetMovementClass() const { return m_movementClass; }
    bool IsForSelectedUnit() const { return m_routeKind >= 3; }
    bool IsStartPlaced() const { return m_startPlaced; }
    const RouteCalculation& GetRequest() const { return *m_request; }

    void OnLeftClick(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : kCursor; }

    // Km/h: 6 on foot, 18 for the motorised classes 2, 4 and 5.
    static int32_t GetTravelSpeed(int32_t movementClass);
    // The travel time of the last route found since a route tool was made.
    static ZRDuration& LastTravelTime();

private:
    // The scenario's tables of the class, looked up again at each click: a
    // crossing change drops and rebuilds them.
    void FillTables(int32_t movementClass);
    void SetUpForUnit(GameAnimForce* unit);
    // Control: the unit under the click is selected; false when none is.
    bool PickUnit(const ToolEvent& event);

    int32_t m_routeKind;
    int32_t m_movementClass;
    bool m_startPlaced = false;
    std::unique_ptr<RouteCalculation> m_request;
    // Types 6 and 7: the unit alone, whose values the threat avoidance weighs.
    CPtr<ScenForceGroup> m_formation;
};

// The line-of-sight tools. The point tools see as the ground does for a man
// on the move; the editor sees in daylight and good visibility, a game in its
// current hour.
class ToolLOS : public ToolState {
public:
    static constexpr int32_t kCode = 9;
    static constexpr int32_t kCursor = 6;
    static constexpr size_t kMaxSamples = 100;
    // The stretch next to either end that a point sight line skips.
    static constexpr int kEndRadius = 150;
    ToolLOS() : ToolState(kCode) {}
    void OnLeftDragBegin(const ToolEvent& event) override;
    void OnLeftDrag(const ToolEvent& event) override;
    void OnLeftDragEnd(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : kCursor; }
    const ZRPoint<int32_t>& GetObserver() const { return m_observer; }

    // The samples from the observer towards the target, the first 100 of the
    // line, each with its visibility; none when the two are one point.
    static std::vector<ToolSightElement> ComputeLine(const ZRPoint<int32_t>& observer,
                                                     const ZRPoint<int32_t>& target);
    // The weather and light of a point tool's request.
    static void SetConditions(LineOfSightRequest& request, bool editorDaylight);

private:
    ZRPoint<int32_t> m_observer;
};

// A click shows every cell within 10 km that the point sees, the point's own
// cell at -1; the area stays until the next one or until the tool goes.
class ToolLOSArea : public ToolState {
public:
    static constexpr int32_t kCode = 10;
    static constexpr int kRadius = 10000;
    ToolLOSArea() : ToolState(kCode) {}
    ~ToolLOSArea() override;
    // Waits for the single click, so that a double click computes nothing.
    void OnLeftClick(const ToolEvent&) override {}
    void OnLeftSingleClick(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : ToolLOS::kCursor; }

    static std::vector<ToolSightElement> ComputeArea(const ZRPoint<int32_t>& point);
};

// A drag from the first selected unit: what the unit sees towards the cursor.
class ToolUnitLOS : public ToolState {
public:
    static constexpr int32_t kCode = 12;
    ToolUnitLOS() : ToolState(kCode) {}
    void OnLeftDragBegin(const ToolEvent& event) override;
    void OnLeftDrag(const ToolEvent& event) override;
    void OnLeftDragEnd(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return ToolLOS::kCursor; }

    // The unit's profile to the target as the unit sees a point; none
    // without a unit or a terrain table.
    static std::vector<ToolSightElement> ComputeUnitLine(const GameAnimForce& observer,
                                                         const ZRPoint<int32_t>& target);

private:
    // The observer is taken from the selection at each step: the unit may
    // have died and gone since the drag began.
    GameAnimForce* FindObserver() const;
    void ShowLine(const ToolEvent& event);

    ToolSelectable* m_observer = nullptr;
};

// "Locate Threats": a click picks an own unit; while it is the one real unit
// selected, the animation draws the lines from the enemies that threaten it.
class ToolUnitToUnitLOS : public ToolState {
public:
    static constexpr int32_t kCode = 13;
    static constexpr int32_t kCursor = 28;
    ToolUnitToUnitLOS();
    void OnLeftClick(const ToolEvent& event) override;
    void OnLeftDoubleClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : kCursor; }
};

// The zoom tool: a left click zooms in a level, a right click out, about the
// clicked point; levels 1 to 6.
class ToolMag : public ToolState {
public:
    static constexpr int32_t kCode = 2;
    ToolMag() : ToolState(kCode) {}
    void OnLeftClick(const ToolEvent& event) override;
    // In place of the terrain pop-up.
    void OnRightClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : 1; }
};

// The scroll tool: the left button drags the map as the right one does.
class ToolDrag : public ToolState {
public:
    static constexpr int32_t kCode = 3;
    ToolDrag() : ToolState(kCode) {}
    void OnLeftDragBegin(const ToolEvent& event) override { OnRightDragBegin(event); }
    void OnLeftDrag(const ToolEvent& event) override { OnRightDrag(event); }
    void OnLeftDragEnd(const ToolEvent& event) override { OnRightDragEnd(event); }
    int32_t GetCursorCode() const override { return kPanCursor; }
};

// The air strike tool: a click inside the map asks for a strike there, then
// the selection tool returns unless Shift is held; outside the map it beeps.
class ToolAirStrike : public ToolState {
public:
    static constexpr int32_t kCode = 8;
    ToolAirStrike() : ToolState(kCode) {}
    void OnLeftClick(const ToolEvent& event) override;
    int32_t GetCursorCode() const override { return IsPanning() ? kPanCursor : 5; }
};

// Makes every map tool. The program's factory is the last one constructed
// (the application makes one at start-up); each operation returns a new tool
// that the caller owns.
class ToolFactory {
public:
    ToolFactory();
    virtual ~ToolFactory();
    ToolFactory(const ToolFactory&) = delete;
    ToolFactory& operator=(const ToolFactory&) = delete;

    virtual std::unique_ptr<ToolPathDisplay> CreatePathDisplay(const std::vector<ZRPoint<int32_t>>& route) = 0;
    virtual std::unique_ptr<ToolState> CreatePathTool(int32_t routeKind, int32_t movementClass);
    virtual std::unique_ptr<ToolState> CreateArrowTool();
    virtual std::unique_ptr<ToolState> CreateAirStrikeTool();
    virtual std::unique_ptr<ToolState> CreateDragTool();
    virtual std::unique_ptr<ToolState> CreateLOSTool();
    virtual std::unique_ptr<ToolState> CreateLOSAreaTool();
    virtual std::unique_ptr<ToolState> CreateMagTool();
    virtual std::unique_ptr<ToolState> CreateNewTaskTool(int32_t taskType);
    virtual std::unique_ptr<ToolState> CreateUnitLOSTool();
    virtual std::unique_ptr<ToolState> CreateUnitToUnitLOSTool();
    std::unique_ptr<ToolState> CreateSepTool();

    // The registered factory; without one (a program or test that made no
    // application) a factory of the platform's tools is made on first use.
    static ToolFactory& Get();

private:
    ToolFactory* m_previous;
};

// The factory of the program's platform: its route display draws the route
// in green on the map with the cells its search reached.
class Win32ToolFactory : public ToolFactory {
public:
    std::unique_ptr<ToolPathDisplay> CreatePathDisplay(const std::vector<ZRPoint<int32_t>>& route) override;
};

namespace maptools {

constexpr int kToolChanged = 819901;
// The key commands' notices for the front end.
constexpr int kEnemyDisplayKey = 819902;
constexpr int kOrdersKey = 819903;
constexpr int kForceTreeKey = 819904;
constexpr int kSummaryKey = 819906;
constexpr int kRouteFound = 819907;
constexpr int kForceSummaryKey = 819908;

// The program-wide subject of tool switches.
ZRSubject& ToolNotices();
ToolState* GetActiveTool();
// 0 without an active tool.
int32_t GetActiveToolCode();
// Codes 1, 2, 3, 8, 9, 10, 12, 13 and 14 make a tool of that code; any other
// code keeps the active tool. Every call ends the views' gestures, drops the
// route display, redraws the tool views, tells them and then notifies.
void SelectTool(int32_t code);
void SelectNewTaskTool(int32_t taskType);
// A route kind 0 to 7 makes a route tool; any other keeps the active tool.
// While the map's terrain table has no cell size only the gestures end and
// the route display goes: no tool, no notice.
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

// A tool switched away from inside its own handler must outlive the handler:
// switched-away tools wait in a retired holder while a dispatch runs, and go
// when the outermost dispatch ends (or at a switch made outside any).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
// How many switched-away tools wait.
size_t RetiredToolCount();

// The hot-key letters: of the tools (S 8, L 9, K 10, T 13) and of the task
// types for the current document (the game's or the editor's); 0 for none.
int32_t GetToolHotKey(int32_t toolCode);
int32_t GetTaskHotKey(int32_t taskType);
int32_t GetTaskHotKey(int32_t taskType, bool editor);
// The text of a tool key code (0 to 281) in tool tips: letters and digits
// themselves, the named keys by name, "" for every other code.
const std::string& GetKeyName(int32_t keyCode);

} // namespace maptools
