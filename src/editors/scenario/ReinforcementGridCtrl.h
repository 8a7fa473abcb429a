#pragma once
// The table of one reinforcement schedule: a row per arriving unit with how,
// where and when it arrives and at what strength. Units come by a drag from
// the force tree; a row's unit dragged onto the map sets where it arrives.
// Nothing reaches the schedule until the window applies the grid.
#include <cstdint>
#include <string>
#include <vector>

#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/GridCtrl.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/DragDrop.h"

class ScenReinforcement;
class ScenReinforcementSchedule;
class ScenRealForce;
class ScenSide;
class ReinforcementGridCtrl;

class ReinforcementForceCell : public GridTextCell {
public:
    explicit ReinforcementForceCell(ScenRealForce* unit);
    ScenRealForce* GetUnit() const { return unit.Get(); }

private:
    CPodPtr<ScenRealForce> unit;
};

// A row's unit dragged out of the grid: dropped on the map, the row arrives there.
class ReinforcementDragForce : public ForceDragObject {
public:
    ReinforcementDragForce(ReinforcementGridCtrl* grid, int row, ScenRealForce* unit);
    ~ReinforcementDragForce() override;
    void DropOnMap(const ZRPoint<std::int32_t>& point) override;
    ReinforcementGridCtrl* GetGrid() const { return grid; }
    void ForgetGrid() { grid = nullptr; }

private:
    ReinforcementGridCtrl* grid;
    int row;
};

class ReinforcementGridCtrl : public GridCtrl, public DragDrop::Target {
public:
    static constexpr int kId = 1847;
    static constexpr int kUnitColumn = 0, kTypeColumn = 1, kLocationColumn = 2, kEarliestColumn = 3,
                         kLatestColumn = 4, kMinColumn = 5, kMaxColumn = 6, kColumns = 7;
    static constexpr platform::Color kHighlight = platform::RGB(255, 255, 0);

    // What a row reads as, clamped.
    struct Row {
        ScenRealForce* unit = nullptr;
        std::int32_t arrivalType = 0;
        ZRPoint<std::int32_t> location{-1, -1};
        ZRDateTime earliest;
        ZRDateTime latest;
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
    };

    // A schedule of null is one the window added.
    ReinforcementGridCtrl(ScenSide* side, ScenReinforcementSchedule* schedule);
    ~ReinforcementGridCtrl() override;

    // Created hidden; the window shows the grid of the schedule it shows.
    bool Create(const platform::Rect& rect, platform::Window* parent);

    const std::string& GetScheduleName() const { return name; }
    void SetScheduleName(std::string text) { name = std::move(text); }
    std::int32_t GetWeighting() const { return weighting; }
    void SetWeighting(std::int32_t value) { weighting = value; }
    ScenSide* GetSide() const { return side.Get(); }
    ScenReinforcementSchedule* GetSchedule() const { return schedule.Get(); }
    bool IsHighlighted() const { return highlighted; }

    // A grid over the same place with this one's name, weighting and row values, without a schedule.
    ReinforcementGridCtrl* Duplicate();
    void RemoveSelectedRow();
    // Writes the grid into its schedule, making the schedule first when it has none.
    void Apply();

    Row ReadRow(int row) const;
    bool HoldsUnit(const ScenRealForce* unit) const;
    // The unit goes to the row's location and becomes the selected unit, the view centred on it.
    void PlaceRowUnit(int row);
    // A drop on the map: the row arrives where the unit lands.
    void SetRowLocationFromDrop(int row, const ZRPoint<std::int32_t>& point);
    void ForgetDrag(ReinforcementDragForce* object);

    bool DragOver(DragDrop::DropRecord& record) override;
    void DragLeave(DragDrop::DropRecord& record) override;
    void Drop(DragDrop::DropRecord& record) override;

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnCreated() override;
    void DrawCells(platform::DeviceContext& dc, const platform::Rect& area) override;

private:
    void AppendRow(ScenRealForce* unit, std::int32_t type, const ZRPoint<std::int32_t>& location,
                   const ZRDateTime& earliest, const ZRDateTime& latest, std::int32_t minimum, std::int32_t maximum,
                   ScenReinforcement* reinforcement);
    void SetHighlight(bool on);
    ScenRealForce* DroppableUnit(const DragDrop::DropRecord& record) const;

    std::string name = "Untitled";
    std::int32_t weighting = 0;
    bool highlighted = false;
    CPodPtr<ScenSide> side;
    CPodPtr<ScenReinforcementSchedule> schedule;
    std::vector<CPodPtr<ScenReinforcement>> rowReinforcements;
    std::vector<CPodPtr<ScenReinforcement>> removed;
    ReinforcementDragForce* dragged = nullptr;
    // Row values a duplicate starts from, instead of a schedule's.
    std::vector<Row> seedRows;
};
