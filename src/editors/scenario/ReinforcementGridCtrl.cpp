/*
 * Edits one side's reinforcement schedule as a grid with a row per arriving unit. Changes to the
 * rows stay in the cells until Apply writes them to the model, but placing a unit on the map moves
 * it at once. rowReinforcements runs parallel to the grid rows and holds null for a row that has
 * no model object yet, while removed keeps deleted rows' objects until Apply. Units enter by a
 * drop from the force tree, and a unit cell dragged onto the map sets that row's location. Grid
 * and drag object point at each other, and each clears the other's pointer when it is destroyed.
 */
#include "editors/scenario/ReinforcementGridCtrl.h"

#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

namespace {

constexpr std::int32_t kReinforcementGridUnitKind = 4;

// Whole percent of a fraction, rounded half up in the model's arithmetic.
std::int32_t ReinforcementWholePercent(CPodFloat fraction)
{
    // A strength of 0.125 becomes 12.5 + 0.5 and shows as 13. Apply writes back whole hundredths,
    // so it is then stored as 13/100.
    return CPodFloatToInt(fraction * 100 + CPodFloat(0.5));
}

// Without an open document or scenario the result is a default ZRDateTime.
ZRDateTime ReinforcementStartTime()
{
    Win32PlotwrightDocument* document = Win32PlotwrightDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    return scenario ? scenario->GetStartTime() : ZRDateTime();
}

// Null when there is no document or no view frame, so callers have to test the result.
Win32ScenarioView* ReinforcementMapView()
{
    Win32PlotwrightDocument* document = Win32PlotwrightDocument::GetCurrent();
    return document && document->GetViewFrame() ? document->GetViewFrame()->GetView() : nullptr;
}

} // namespace

// The name is for display only. ReadRow takes the unit from the cell's pointer, so units of the
// same name stay distinct. A null unit gives an empty text.
ReinforcementForceCell::ReinforcementForceCell(ScenRealForce* unit)
    : GridTextCell(unit ? unit->GetName() : "", 0), unit(unit)
{
}

// ---- the drag out of the grid ----

ReinforcementDragForce::ReinforcementDragForce(ReinforcementGridCtrl* grid, int row, ScenRealForce* unit)
    : ForceDragObject(unit), grid(grid), row(row)
{
}

// Keeps the grid's dragged pointer from outliving this object.
ReinforcementDragForce::~ReinforcementDragForce()
{
    if (grid)
        grid->ForgetDrag(this);
}

// The grid pointer is cleared when the grid is destroyed or starts another drag; a late drop then
// does nothing.
void ReinforcementDragForce::DropOnMap(const ZRPoint<std::int32_t>& point)
{
    if (grid && GetUnit())
        grid->SetRowLocationFromDrop(row, point);
}

// ---- the grid ----

ReinforcementGridCtrl::ReinforcementGridCtrl(ScenSide* side, ScenReinforcementSchedule* schedule)
    : side(side), schedule(schedule)
{
    // Name and weighting are copied so that edits leave the schedule alone until Apply. A null
    // schedule stands for a new one, which Apply creates.
    if (schedule) {
        name = schedule->GetName();
        weighting = schedule->GetFavour();
    }
}

ReinforcementGridCtrl::~ReinforcementGridCtrl()
{
    // The drag may still be running when the grid goes; it must not call back into it.
    if (dragged)
        dragged->ForgetGrid();
}

bool ReinforcementGridCtrl::Create(const platform::Rect& rect, platform::Window* parent)
{
    if (!GridCtrl::Create(rect, parent, kId))
        return false;
    // The grid starts hidden, copies made by Duplicate included; whoever created it has to show
    // it.
    platform::ShowWindow(*this, platform::ShowState::Hidden);
    return true;
}

void ReinforcementGridCtrl::OnCreated()
{
    // The titles must stand in the order of the column constants, because AppendRow and ReadRow
    // address the cells through those.
    const std::pair<const char*, std::int32_t> titles[kColumns] = {{"Unit", 147},         {"Arrival Type", 72},
                                                                   {"Location", 74},      {"Earliest Time", 83},
                                                                   {"Latest Time", 77},   {"Min", 40},
                                                                   {"Max", 40}};
    for (const auto& [title, width] : titles)
        AddHeaderColumn(title, width, -1);
    InsertColumns(kColumns, -1);
    // Seed rows come from Duplicate. They are added without a reinforcement, so Apply gives the
    // copy model objects of its own instead of sharing the original's.
    if (!seedRows.empty()) {
        for (const Row& row : seedRows)
            AppendRow(row.unit, row.arrivalType, row.location, row.earliest, row.latest, row.minimum, row.maximum,
                      nullptr);
        seedRows.clear();
        return;
    }
    if (!schedule)
        return;
    // Null entries are skipped, so a row number need not equal the position in the schedule.
    // rowReinforcements keeps the link.
    for (ScenReinforcement* reinforcement : schedule->GetReinforcements()) {
        if (!reinforcement)
            continue;
        AppendRow(reinforcement->GetForce(), reinforcement->GetArrivalType(), reinforcement->GetLocation(),
                  reinforcement->GetEarliestTime(), reinforcement->GetLatestTime(),
                  ReinforcementWholePercent(reinforcement->GetMinimumStrength()),
                  ReinforcementWholePercent(reinforcement->GetMaximumStrength()), reinforcement);
    }
}

void ReinforcementGridCtrl::AppendRow(ScenRealForce* unit, std::int32_t type, const ZRPoint<std::int32_t>& location,
                                      const ZRDateTime& earliest, const ZRDateTime& latest, std::int32_t minimum,
                                      std::int32_t maximum, ScenReinforcement* reinforcement)
{
    // The count before the insertion is the index of the new last row.
    const int row = GetRowCount();
    InsertRows(1, -1);
    SetCell(GetCellIndex(kUnitColumn, row), new ReinforcementForceCell(unit));
    SetCell(GetCellIndex(kTypeColumn, row), new FPReinforcementTypeGridCell(type));
    SetCell(GetCellIndex(kLocationColumn, row), new MapLocCell(location));
    SetCell(GetCellIndex(kEarliestColumn, row), new FPDateTimeGridCell(earliest));
    SetCell(GetCellIndex(kLatestColumn, row), new FPDateTimeGridCell(latest));
    SetCell(GetCellIndex(kMinColumn, row), MakeIntegerEditCell(minimum));
    SetCell(GetCellIndex(kMaxColumn, row), MakeIntegerEditCell(maximum));
    // Every row gets an entry, even a null one; otherwise RemoveSelectedRow and Apply would pair
    // rows with the wrong reinforcements.
    rowReinforcements.emplace_back();
    rowReinforcements.back() = reinforcement;
}

ReinforcementGridCtrl::Row ReinforcementGridCtrl::ReadRow(int row) const
{
    // A cell that is absent or of another type leaves its field at the default of Row.
    Row out;
    if (const auto* cell = dynamic_cast<const ReinforcementForceCell*>(GetCell(GetCellIndex(kUnitColumn, row))))
        out.unit = cell->GetUnit();
    if (const auto* cell = dynamic_cast<const GridComboCell*>(GetCell(GetCellIndex(kTypeColumn, row))))
        out.arrivalType = cell->GetCurrentIndex();
    if (const auto* cell = dynamic_cast<const MapLocCell*>(GetCell(GetCellIndex(kLocationColumn, row))))
        out.location = cell->GetLocation();
    if (const auto* cell = dynamic_cast<const FPDateTimeGridCell*>(GetCell(GetCellIndex(kEarliestColumn, row))))
        out.earliest = cell->GetDateTime();
    if (const auto* cell = dynamic_cast<const FPDateTimeGridCell*>(GetCell(GetCellIndex(kLatestColumn, row))))
        out.latest = cell->GetDateTime();
    if (const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(kMinColumn, row))))
        out.minimum = std::clamp(ReadIntegerCell(*cell), 0, 100);
    if (const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(kMaxColumn, row))))
        out.maximum = std::clamp(ReadIntegerCell(*cell), 0, 100);
    // The maximum wins over a larger minimum. Typed values of 150 and 60 are first limited to 100
    // and 60, then read as 60 and 60.
    out.minimum = std::min(out.minimum, out.maximum);
    return out;
}

bool ReinforcementGridCtrl::HoldsUnit(const ScenRealForce* unit) const
{
    for (int row = 0; row < GetRowCount(); ++row)
        if (ReadRow(row).unit == unit)
            return true;
    return false;
}

// Copies what the cells show now, including edits not yet applied. The copy has no schedule, so
// its first Apply adds a new one to the side. Returns null if the window can't be created.
ReinforcementGridCtrl* ReinforcementGridCtrl::Duplicate()
{
    auto* copy = new ReinforcementGridCtrl(side.Get(), nullptr);
    copy->name = name;
    copy->weighting = weighting;
    // The seed rows must be filled before Create, which leads to OnCreated, where they are used
    // up.
    for (int row = 0; row < GetRowCount(); ++row)
        copy->seedRows.push_back(ReadRow(row));
    if (!copy->Create(Placement(), Parent())) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void ReinforcementGridCtrl::RemoveSelectedRow()
{
    const int row = GetSelectedRow();
    if (row < 0 || row >= GetRowCount())
        return;
    // The model object is only set aside here; Apply deletes it. A row that was never applied has
    // none and simply disappears.
    if (ScenReinforcement* reinforcement = rowReinforcements[static_cast<std::size_t>(row)].Get()) {
        removed.emplace_back();
        removed.back() = reinforcement;
    }
    // The entry and the grid row go together, or all later rows would shift against their
    // reinforcements.
    rowReinforcements.erase(rowReinforcements.begin() + row);
    DeleteRows(1, row);
    ClearSelection();
    if (IsCreated()) {
        platform::NotifyParent(*this, kSelectionChanged);
        platform::InvalidateRect(*this, nullptr, false);
    }
}

void ReinforcementGridCtrl::Apply()
{
    // Without a side nothing is written, and the pending removals are kept.
    ScenSide* owner = side.Get();
    if (!owner)
        return;
    CPodDatabase* database = owner->GetDatabase();
    // A new schedule joins the database first and the side next. It is remembered, so a second
    // Apply updates it rather than adding another.
    if (!schedule) {
        CPtr<ScenReinforcementSchedule> made(new ScenReinforcementSchedule());
        if (database)
            database->Add(made.Get());
        owner->AddReinforcementSchedule(made.Get());
        schedule = made.Get();
    }
    ScenReinforcementSchedule* target = schedule.Get();
    target->SetName(name.c_str());
    target->SetFavour(weighting);
    for (CPodPtr<ScenReinforcement>& gone : removed) {
        if (ScenReinforcement* reinforcement = gone.Get()) {
            // Taken out of the schedule before it is deleted, so the schedule doesn't go on
            // listing a deleted object.
            target->RemoveReinforcement(reinforcement);
            reinforcement->Delete();
        }
    }
    removed.clear();
    for (int row = 0; row < GetRowCount(); ++row) {
        const Row values = ReadRow(row);
        CPodPtr<ScenReinforcement>& held = rowReinforcements[static_cast<std::size_t>(row)];
        // The new reinforcement is stored in the row's entry, so the next Apply finds it and
        // doesn't add a duplicate. The force is set only here, as a row keeps its unit.
        if (!held.Get()) {
            CPtr<ScenReinforcement> made(new ScenReinforcement());
            if (database)
                database->Add(made.Get());
            target->AddReinforcement(made.Get());
            made->SetForce(values.unit);
            held = made.Get();
        }
        ScenReinforcement* reinforcement = held.Get();
        if (values.unit)
            values.unit->SetStatus(ScenBaseForce::kStatusReinforcement);
        reinforcement->SetArrivalType(values.arrivalType);
        reinforcement->SetEarliestTime(values.earliest);
        // A latest time before the earliest is raised to it: earliest 08:00 and latest 06:00 on
        // the same day are stored as 08:00 for both.
        reinforcement->SetLatestTime(values.latest < values.earliest ? values.earliest : values.latest);
        reinforcement->SetLocation(values.location);
        reinforcement->SetMinimumStrength(CPodFloat::Ratio(values.minimum, 100));
        reinforcement->SetMaximumStrength(CPodFloat::Ratio(values.maximum, 100));
    }
}

// Puts the row's unit on the map at the row's location, selects it and centres the view on it.
// Does nothing for a row without a unit or location.
void ReinforcementGridCtrl::PlaceRowUnit(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    const Row values = ReadRow(row);
    ScenRealForce* unit = values.unit;
    if (!unit || values.location.IsNull())
        return;
    ZRPoint<std::int32_t> at = values.location;
    // Snapping works on a local copy, so the cell keeps the unsnapped point until
    // SetRowLocationFromDrop reads the unit's location back.
    SnapToPassableLocation(at, unit->GetMovementClass(), 0);
    unit->SetLocation(at);
    unit->SetDisplayChanged(true);
    GameAnimForce* anim = unit->GetAnimForce();
    // Must follow SetLocation, so that the reset sees the new position.
    if (anim)
        anim->ResetFromUnit();
    if (ToolSelections::HasInstance()) {
        ToolSelections& selections = ToolSelections::GetInstance();
        selections.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        // selecting the unit makes its side the selected one and rebuilds the plan from it
        if (anim)
            selections.Select(anim, kReinforcementGridUnitKind);
    }
    if (Win32ScenarioView* view = ReinforcementMapView())
        view->ZoomAndCentre(view->GetZoom(), at);
    ToolView::UpdateAllViews();
}

void ReinforcementGridCtrl::SetRowLocationFromDrop(int row, const ZRPoint<std::int32_t>& point)
{
    if (row < 0 || row >= GetRowCount())
        return;
    auto* cell = dynamic_cast<MapLocCell*>(GetCell(GetCellIndex(kLocationColumn, row)));
    if (!cell)
        return;
    // PlaceRowUnit reads the location from the cell, so the dropped point has to be stored first.
    // Afterwards the cell takes the unit's own location, which may have been snapped to passable
    // ground nearby.
    cell->SetLocation(point);
    PlaceRowUnit(row);
    if (ScenRealForce* unit = ReadRow(row).unit)
        cell->SetLocation(unit->GetLocation());
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void ReinforcementGridCtrl::ForgetDrag(ReinforcementDragForce* object)
{
    // Only the current drag is cleared; an older object must not wipe the pointer to a newer one.
    if (dragged == object)
        dragged = nullptr;
}

// ---- drops from the force tree ----

ScenRealForce* ReinforcementGridCtrl::DroppableUnit(const DragDrop::DropRecord& record) const
{
    // Other kinds of dragged object give null here and are refused, as are units of another side.
    // The grid's own drags are ForceDragObjects too and pass this test; Drop turns them away
    // through HoldsUnit.
    auto* object = dynamic_cast<ForceDragObject*>(record.object);
    ScenRealForce* unit = object ? object->GetUnit() : nullptr;
    return unit && side.Get() && unit->GetSide() == side.Get() ? unit : nullptr;
}

void ReinforcementGridCtrl::SetHighlight(bool on)
{
    // DragOver calls this repeatedly during a drag, so the grid is repainted only on a change.
    const bool changed = highlighted != on;
    highlighted = on;
    if (changed && IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

bool ReinforcementGridCtrl::DragOver(DragDrop::DropRecord& record)
{
    if (!DroppableUnit(record))
        return false;
    SetHighlight(true);
    return true;
}

void ReinforcementGridCtrl::DragLeave(DragDrop::DropRecord&)
{
    highlighted = false;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void ReinforcementGridCtrl::Drop(DragDrop::DropRecord& record)
{
    // The highlight goes first, so it also disappears when the drop is refused below.
    DragLeave(record);
    ScenRealForce* unit = DroppableUnit(record);
    if (!unit || HoldsUnit(unit))
        return;
    // A new row takes over the strengths of the last row: after 50 and 80 it starts with 50 and
    // 80. In an empty grid both are 0.
    std::int32_t minimum = 0, maximum = 0;
    if (GetRowCount() > 0) {
        const Row last = ReadRow(GetRowCount() - 1);
        minimum = last.minimum;
        maximum = last.maximum;
    }
    const ZRDateTime start = ReinforcementStartTime();
    AppendRow(unit, ScenReinforcement::kGround, ZRPoint<std::int32_t>(-1, -1), start, start, minimum, maximum,
              nullptr);
    ScrollToEnd();
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void ReinforcementGridCtrl::DrawCells(platform::DeviceContext& dc, const platform::Rect& area)
{
    // The frame is drawn after the cells, which would otherwise paint over it.
    GridCtrl::DrawCells(dc, area);
    if (highlighted)
        dc.FrameRect(area, kHighlight);
}

platform::LResult ReinforcementGridCtrl::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                    platform::LParam lParam)
{
    // Delete is handled completely here and doesn't reach the base grid.
    if (message == platform::msg::KeyDown && static_cast<std::uint16_t>(wParam) == platform::vk::Delete) {
        RemoveSelectedRow();
        return 0;
    }
    // The base grid handles the click before the drag is set up below.
    const platform::LResult result = GridCtrl::WindowProc(message, wParam, lParam);
    if (message == platform::msg::LButtonDown) {
        const platform::Point p = platform::MousePoint(lParam);
        const auto hit = HitTest(p);
        // Cells are numbered row by row. With seven columns, index 16 is column 2 of row 2. The
        // test for a positive column count also guards the division.
        if (hit && GetColumnCount() > 0 && hit->index % GetColumnCount() == kUnitColumn) {
            const int row = hit->index / GetColumnCount();
            if (ScenRealForce* unit = ReadRow(row).unit) {
                // A plain click on a unit already places and selects it if the row has a location;
                // no drag is needed.
                PlaceRowUnit(row);
                auto* object = new ReinforcementDragForce(this, row, unit);
                // The previous drag object is cut off before the pointer to it is replaced, so the
                // grid answers to one drag at a time.
                if (dragged)
                    dragged->ForgetGrid();
                dragged = object;
                DragDrop::BeginDrag(*this, p, object);
            }
        }
    }
    return result;
}
