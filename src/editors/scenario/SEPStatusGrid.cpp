/*
 * Lists a side's supply entry points, one row each, with a cell that holds 1 for active and 0 for
 * inactive, and writes changed values back on Apply. scheduleMode decides which list is read and
 * written: the schedule's after CreateForSchedule, the side's own after ReplaceForSide. rowPoints
 * pairs rows with entry points by position, so both must change together. Bind makes the grid an
 * observer of the side, and Update adjusts the rows when an entry point is added or removed.
 */
#include "editors/scenario/SEPStatusGrid.h"

#include <string>

#include "display/media/text/TextConversions.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenReinforcement.h"

SEPStatusGrid::SEPStatusGrid() = default;

SEPStatusGrid::~SEPStatusGrid()
{
    if (ScenSide* owner = side.Get())
        owner->Detach(this);
}

// Detaches from the old side before attaching to the new one, so binding the same side again
// doesn't add a second registration. Null just unbinds.
void SEPStatusGrid::Bind(ScenSide* value)
{
    if (ScenSide* old = side.Get())
        old->Detach(this);
    side = value;
    if (value)
        value->Attach(this);
}

// A null schedule is allowed: Fill then shows 0 in each row, and Apply writes nothing until a
// schedule is set.
bool SEPStatusGrid::CreateForSchedule(ScenSide* owner, ScenReinforcementSchedule* value, const platform::Rect& rect,
                                      platform::Window* parent)
{
    Bind(owner);
    schedule = value;
    scheduleMode = true;
    if (!GridCtrl::Create(rect, parent, kId))
        return false;
    platform::ShowWindow(*this, platform::ShowState::Hidden);
    return true;
}

bool SEPStatusGrid::ReplaceForSide(ScenSide* owner, platform::Window& dialog)
{
    Bind(owner);
    scheduleMode = false;
    return ReplaceDialogItem(kPlaceholderId, dialog);
}

void SEPStatusGrid::OnCreated()
{
    AddHeaderColumn("SEP's", 50, -1);
    AddHeaderColumn("Active", 55, -1);
    InsertColumns(2, -1);
}

bool SEPStatusGrid::IsInReferenceList(const ScenSupplyEntryPoint* point) const
{
    if (scheduleMode) {
        const ScenReinforcementSchedule* held = schedule.Get();
        return held && held->HasEntryPoint(point);
    }
    const ScenSide* owner = side.Get();
    return owner && owner->HasSupplyEntryPoint(point);
}

void SEPStatusGrid::Fill()
{
    rowPoints.clear();
    DeleteRows(GetRowCount(), 0);
    const ScenSide* owner = side.Get();
    if (!owner)
        return;
    int row = 0;
    for (ScenSupplyEntryPoint* point : owner->GetEntryPoints()) {
        InsertRows(1, -1);
        // Numbers shown start at 1, so row 0 reads 1.
        SetCell(GetCellIndex(kNumberColumn, row), new GridTextCell(IntToText(row + 1), 0));
        SetCell(GetCellIndex(kActiveColumn, row), MakeIntegerEditCell(IsInReferenceList(point) ? 1 : 0));
        rowPoints.emplace_back();
        rowPoints.back() = point;
        ++row;
    }
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

ScenSupplyEntryPoint* SEPStatusGrid::GetRowEntryPoint(int row) const
{
    return row >= 0 && row < static_cast<int>(rowPoints.size()) ? rowPoints[static_cast<std::size_t>(row)].Get()
                                                                 : nullptr;
}

int SEPStatusGrid::GetEntryPointRow(const ScenSupplyEntryPoint* point) const
{
    for (std::size_t row = 0; row < rowPoints.size(); ++row)
        if (rowPoints[row].Get() == point)
            return static_cast<int>(row);
    return -1;
}

void SEPStatusGrid::Apply()
{
    ScenSide* owner = side.Get();
    ScenReinforcementSchedule* held = schedule.Get();
    for (int row = 0; row < GetRowCount(); ++row) {
        ScenSupplyEntryPoint* point = GetRowEntryPoint(row);
        const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(kActiveColumn, row)));
        if (!point || !cell)
            continue;
        // Empty text counts as 0 and takes the point out of the list; a number such as 2 is
        // skipped and leaves the list as it was.
        const std::int32_t value = cell->GetText().empty() ? 0 : ReadIntegerCell(*cell);
        if (value != 0 && value != 1)
            continue;
        if (scheduleMode) {
            if (!held)
                continue;
            if (value == 0 && held->HasEntryPoint(point))
                held->RemoveEntryPoint(point);
            else if (value == 1 && !held->HasEntryPoint(point))
                held->AddEntryPoint(point);
        } else if (owner) {
            if (value == 0 && owner->HasSupplyEntryPoint(point))
                owner->RemoveSupplyEntryPoint(point);
            else if (value == 1 && !owner->HasSupplyEntryPoint(point))
                owner->AddSupplyEntryPoint(point);
        }
    }
}

// The copy has no schedule, so Fill gives it zeros; the Active texts are then copied row by row,
// which carries over values typed but not yet applied. The caller owns the copy, and gets null
// when it can't be created.
SEPStatusGrid* SEPStatusGrid::Duplicate(const platform::Rect& rect)
{
    auto* copy = new SEPStatusGrid();
    if (!copy->CreateForSchedule(side.Get(), nullptr, rect, Parent())) {
        delete copy;
        return nullptr;
    }
    copy->Fill();
    for (int row = 0; row < copy->GetRowCount() && row < GetRowCount(); ++row) {
        const auto* from = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(kActiveColumn, row)));
        auto* to = dynamic_cast<GridTextCell*>(copy->GetCell(copy->GetCellIndex(kActiveColumn, row)));
        if (from && to)
            to->SetText(from->GetText());
    }
    return copy;
}

void SEPStatusGrid::Update(int code, void* argument)
{
    if (code == ScenSide::kEntryPointAdded) {
        Fill();
        return;
    }
    if (code == ScenSide::kEntryPointRemoved) {
        const auto* notice = static_cast<const ScenSide::EntryPointNotice*>(argument);
        const int row = notice ? GetEntryPointRow(notice->entryPoint.Get()) : -1;
        // Taking out just this row keeps the values typed in the others. For row 2, element 2
        // leaves rowPoints and DeleteRows(1, 2) removes one row at 2; without both, later rows
        // would be paired with the wrong points.
        if (row >= 0) {
            rowPoints.erase(rowPoints.begin() + row);
            DeleteRows(1, row);
            if (IsCreated())
                platform::InvalidateRect(*this, nullptr, false);
        }
        return;
    }
    ZRObserver::Update(code, argument);
}
