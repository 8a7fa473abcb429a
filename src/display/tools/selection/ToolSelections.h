#pragma once
// The one selection of the user interface: the side, the units, the task
// objects (way-points and task marks), a crossing point and a supply entry
// point that the player has picked. A selected object's flag is set while it
// is held, and only here. A change is told to the observers once after the
// message that made it (1001, the selection as argument).
//
// Built with the model library: the model's objects and the animation reach
// it, and it reaches windows and documents only through the hooks below.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"

class GameAnimForce;
class GameAnimWayPoint;
class ScenCrossingPoint;
class ScenSide;
class ScenSupplyEntryPoint;
class ToolView;

// One selected thing and what it was selected as. A copy takes the object
// and the kind.
class ToolSelectedObject {
public:
    static constexpr int32_t kSide = 2;
    static constexpr int32_t kCrossingPoint = 15;
    static constexpr int32_t kSupplyEntryPoint = 16;

    ToolSelectedObject() = default;
    ToolSelectedObject(ToolSelectable* object, int32_t kind) : m_object(object), m_kind(kind) {}
    virtual ~ToolSelectedObject() = default;
    ToolSelectedObject(const ToolSelectedObject&) = default;
    ToolSelectedObject& operator=(const ToolSelectedObject&) = default;

    ToolSelectable* GetObject() const { return m_object; }
    int32_t GetKind() const { return m_kind; }
    bool IsSelected() const { return m_object && m_object->IsSelected(); }
    bool IsEmpty() const { return m_object == nullptr; }

    static bool IsUnitKind(int32_t kind) { return (kind >= 4 && kind <= 7) || kind == 17; }
    static bool IsTaskObjectKind(int32_t kind) { return (kind >= 10 && kind <= 12) || kind == 14; }

private:
    ToolSelectable* m_object = nullptr;
    int32_t m_kind = 0;
};

class ToolSelectedSide : public ToolSelectedObject {
public:
    explicit ToolSelectedSide(ScenSide* side = nullptr);
    ScenSide* GetSide() const;
};

// Kind 4, 5, 6, 7 or 17.
class ToolSelectedForce : public ToolSelectedObject {
public:
    ToolSelectedForce(GameAnimForce* force, int32_t kind);
    GameAnimForce* GetForce() const;
    static GameAnimForce* ForceOf(const ToolSelectedObject& record);
};

// Kind 10, 11, 12 or 14: the animated way-point's selectable part.
class ToolSelectedWayPoint : public ToolSelectedObject {
public:
    ToolSelectedWayPoint(ToolSelectable* wayPoint, int32_t kind) : ToolSelectedObject(wayPoint, kind) {}
    GameAnimWayPoint* GetWayPoint() const { return WayPointOf(*this); }
    // The animated way-point of a way-point record (10, 11 or 14), else null.
    static GameAnimWayPoint* WayPointOf(const ToolSelectedObject& record);
};

class ToolSelectedCrossingPoint : public ToolSelectedObject {
public:
    explicit ToolSelectedCrossingPoint(ScenCrossingPoint* point = nullptr);
    ScenCrossingPoint* GetCrossingPoint() const;
};

class ToolSelectedSupplyEntryPoint : public ToolSelectedObject {
public:
    explicit ToolSelectedSupplyEntryPoint(ScenSupplyEntryPoint* point = nullptr);
    ScenSupplyEntryPoint* GetSupplyEntryPoint() const;
};

// The cells a route search reached, copied when it ended: the terrain table
// keeps only the last search's, which may be another's by the time it is drawn.
struct ToolReachedCells {
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellSize = 0;
    std::vector<uint8_t> reached;  // columns x rows, row by row
    bool IsReached(int32_t column, int32_t row) const
    {
        return column >= 0 && column < columns && row >= 0 && row < rows &&
               reached[size_t(column) + size_t(row) * size_t(columns)] != 0;
    }
};

// A computed route that the map view draws while it is held.
class ToolPathDisplay {
public:
    ToolPathDisplay() = default;
    explicit ToolPathDisplay(std::vector<ZRPoint<int32_t>> points) : m_points(std::move(points)) {}
    virtual ~ToolPathDisplay() = default;
    const std::vector<ZRPoint<int32_t>>& GetPoints() const { return m_points; }
    void SetReachedCells(ToolReachedCells cells) { m_reached = std::move(cells); }
    const ToolReachedCells& GetReachedCells() const { return m_reached; }

private:
    std::vector<ZRPoint<int32_t>> m_points;
    ToolReachedCells m_reached;
};

class ToolSelections : public ZRSubject {
public:
    // Clear codes beyond the kinds themselves.
    static constexpr int32_t kClearUnitsOrTaskObjects = 1;
    static constexpr int32_t kClearUnits = 3;
    static constexpr int32_t kClearTaskObjects = 8;
    // A mark of one of the own side's tasks, held alone.
    static constexpr int32_t kTaskMark = 12;
    static constexpr int kChangeNotice = 1001;
    static constexpr int32_t kExitTask = 16;

    // What a selection asks of the document it serves; the documents set them.
    struct DocumentHooks {
        // A game whose effective speed is 0.
        std::function<bool()> isPausedGame;
        // The scenario editor's document.
        std::function<bool()> isEditor;
        // The editor's plan is rebuilt from the side's tasks.
        std::function<void(ScenSide*)> refreshPlanFromSide;
    };
    static DocumentHooks& Hooks();

    static ToolSelections& GetInstance();
    static bool HasInstance() { return Instance() != nullptr; }
    // The document's close: every selected object is let go.
    static void ReleaseInstance();

    ToolSelections(const ToolSelections&) = delete;
    ToolSelections& operator=(const ToolSelections&) = delete;
    ~ToolSelections() override;

    // Stores a copy of the record unless its object is selected already,
    // clearing first the groups that the new kind replaces.
    void Select(const ToolSelectedObject& record);
    void Select(ToolSelectable* object, int32_t kind) { Select(ToolSelectedObject(object, kind)); }
    // The record's object leaves its group; true when it was held.
    bool Deselect(const ToolSelectedObject& record);
    // The first unit record of the object, else its first task-object record,
    // is unflagged and removed (a selected object calls it as it goes).
    bool DeselectSelectable(ToolSelectable* object);
    // Clears one group by code; true when anything was cleared.
    bool Clear(int32_t code);
    // One of the 17 questions about what is held.
    bool HasSelection(int32_t question) const;

    ScenSide* GetSelectedSide() const { return m_side.GetSide(); }
    const std::vector<ToolSelectedObject>& GetSelectedForces() const { return m_units; }
    const std::vector<ToolSelectedObject>& GetSelectedTaskObjects() const { return m_taskObjects; }
    ScenCrossingPoint* GetSelectedCrossingPoint() const { return m_crossingPoint.GetCrossingPoint(); }
    ScenSupplyEntryPoint* GetSelectedSupplyEntryPoint() const { return m_supplyEntryPoint.GetSupplyEntryPoint(); }

    // Every selected unit meets the task type's allocation criteria, singly
    // and together; Exit only while the side has an Exit task in force.
    bool CanAssignTask(int32_t taskType) const;
    // The most senior of the selected real units; null unless the front unit
    // is a real unit picked on its own or one picked again on the map.
    GameAnimForce* GetPrimarySelectedUnit() const;

    // The hit tests of the map tools. Each clears the output, fills it with
    // what lies at the point or in the rectangle (map units, grown by the
    // zoom level's margins) and answers whether it found anything; the view's
    // display options govern the unit searches, which visit the animation in
    // drawing order under its lock, so the top-most unit comes last.
    // Among the selected objects: question 1 the task objects, else the
    // units; 3 to 7 and 17 the units; 8 to 14 the task objects.
    bool FindSelectedAt(const ToolView* view, int32_t question, const ZRPoint<int32_t>& point, int32_t zoom,
                        std::vector<ToolSelectedObject>& output) const;
    bool FindSelectedIn(const ToolView* view, int32_t question, const ZRRect<int32_t>& rect, int32_t zoom,
                        std::vector<ToolSelectedObject>& output) const;
    // The shown units on the map.
    bool FindForcesAt(const ToolView* view, const ZRPoint<int32_t>& point, int32_t zoom,
                      std::vector<ToolSelectedObject>& output) const;
    bool FindForcesIn(const ToolView* view, const ZRRect<int32_t>& rect, int32_t zoom,
                      std::vector<ToolSelectedObject>& output) const;
    // The destroyed units, by their marks below their points.
    bool FindDestroyedForcesAt(const ToolView* view, const ZRPoint<int32_t>& point, int32_t zoom,
                               std::vector<ToolSelectedObject>& output) const;
    bool FindDestroyedForcesIn(const ToolView* view, const ZRRect<int32_t>& rect, int32_t zoom,
                               std::vector<ToolSelectedObject>& output) const;

    void SetRouteDisplay(std::unique_ptr<ToolPathDisplay> display) { m_routeDisplay = std::move(display); }
    ToolPathDisplay* GetRouteDisplay() const { return m_routeDisplay.get(); }
    void DropRouteDisplay() { m_routeDisplay.reset(); }

    // What the selection tool drags; the animation draws it displaced.
    bool IsDraggingTaskObjects() const { return m_draggingTaskObjects; }
    bool IsDraggingUnits() const { return m_draggingUnits; }
    bool IsDraggingSupplyEntryPoint() const { return m_draggingSupplyEntryPoint; }
    void SetDraggingTaskObjects(bool dragging) { m_draggingTaskObjects = dragging; }
    void SetDraggingUnits(bool dragging) { m_draggingUnits = dragging; }
    void SetDraggingSupplyEntryPoint(bool dragging) { m_draggingSupplyEntryPoint = dragging; }
    bool IsDragging() const { return m_draggingTaskObjects || m_draggingUnits || m_draggingSupplyEntryPoint; }
    const ZRSize<int32_t>& GetDragOffset() const { return m_dragOffset; }
    void SetDragOffset(const ZRSize<int32_t>& offset) { m_dragOffset = offset; }

    // Set by a double click on a real unit: the side bar chooses its pane
    // anew. Every change clears it.
    void SetPaneRequest(bool request) { m_paneRequest = request; }
    bool IsPaneRequested() const { return m_paneRequest; }

    bool IsChangePending() const { return m_pendingChange; }

    // After each message: while a change is pending, clears it and tells the
    // observers, so that a change an observer makes is told in the same turn.
    static void DeliverChangeNotice();

private:
    ToolSelections() = default;
    static ToolSelections*& Instance();
    static bool Drop(std::vector<ToolSelectedObject>& records);
    void Changed();
    void SelectForce(const ToolSelectedObject& record);

    ToolSelectedSide m_side;
    std::vector<ToolSelectedObject> m_units;
    std::vector<ToolSelectedObject> m_taskObjects;
    ToolSelectedCrossingPoint m_crossingPoint;
    ToolSelectedSupplyEntryPoint m_supplyEntryPoint;
    std::unique_ptr<ToolPathDisplay> m_routeDisplay;
    ZRSize<int32_t> m_dragOffset;
    bool m_draggingTaskObjects = false;
    bool m_draggingUnits = false;
    bool m_draggingSupplyEntryPoint = false;
    bool m_pendingChange = false;
    bool m_paneRequest = false;
};
