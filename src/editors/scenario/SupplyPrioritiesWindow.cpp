/*
 * Shows one side's supply schedule in three grids and writes the edited cells back to the
 * scenario's records. OnInitDialog puts the grids in place of the template's placeholders and then
 * fills them from the model; OK applies them in the same order and destroys the window. The daily
 * grid and the entry point grid each keep a list of model pointers parallel to their rows or
 * columns, and both Fill and Apply depend on the two staying in step. The entry point grid also
 * observes the side, so its columns can change while the window is open.
 */
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "editors/scenario/PlotwrightResources.h"

#include "display/media/text/TextConversions.h"
#include "editors/scenario/SideDataWindows.h"
#include "foundation/base/PodFloat.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenDailySupplyPriority.h"

#include <limits>
#include <optional>

namespace st = platform::styles;

namespace {

// A cell's whole number: empty is 0, a text that is no 32-bit number is nothing.
std::optional<std::int32_t> CellWholeNumber(const std::string& text)
{
    // Blank text is settled before parsing, so that it gives 0 rather than counting as a refusal.
    if (text.find_first_not_of(' ') == std::string::npos)
        return 0;
    std::int32_t value = 0;
    if (!TextToInt(text.c_str(), value))
        return std::nullopt;
    return value;
}

// A percentage as the fraction the fixed point holds; nothing when it cannot.
std::optional<CPodFloat> PercentShare(const std::string& text)
{
    if (text.find_first_not_of(' ') == std::string::npos)
        return CPodFloat(0);
    double fraction = 0; // the percentage read and divided by 100
    // Only NaN differs from itself, and the range test below would let it through, since
    // comparisons with NaN are false.
    if (!PercentTextToReal(text.c_str(), fraction) || fraction != fraction)
        return std::nullopt;
    // The fixed point counts in 4096ths: "50" is read as 0.5 and gives 2048.5 here. The range is
    // tested as a double, before the value is turned into a CPodFloat, and a fraction of about
    // 524288 or more is refused.
    const double raw = fraction * 4096.0 + 0.5;
    if (raw >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        raw <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::nullopt;
    return CPodFloat(fraction);
}

} // namespace

int SupplyScheduleDays()
{
    const ScenScenario* scenario = ScenScenario::Get();
    // With 0 days the loops in both Fill methods add no day rows.
    return scenario ? scenario->GetDayCount() : 0;
}

// ---- the daily grid ----

void DailySupplyPriorityGridCtrl::OnCreated()
{
    // The headers follow the order of kDayColumn, kPriorityColumn and kRestrictedColumn. The three
    // cell columns have to exist before Fill, because cell indexes are worked out from the column
    // count.
    AddHeaderColumn("Day", 40, -1);
    AddHeaderColumn("Priority %", 60, -1);
    AddHeaderColumn("Restricted", 70, -1);
    InsertColumns(3, -1);
}

void DailySupplyPriorityGridCtrl::Fill()
{
    // Records and rows are emptied together, so that row n keeps matching rowRecords[n]. If the
    // side is gone, both stay empty.
    rowRecords.clear();
    DeleteRows(GetRowCount(), 0);
    const ScenSide* owner = side.Get();
    if (!owner)
        return;
    const int days = SupplyScheduleDays();
    // Scanning all records once per day sorts the rows by day without reordering the side's own
    // list. Two records for the same day get a row each; a record outside 1 to days gets none.
    for (int day = 1; day <= days; ++day)
        for (ScenDailySupplyPriority* record : owner->GetDailySupplyPriorities()) {
            if (!record || record->GetDay() != day)
                continue;
            const int row = GetRowCount();
            InsertRows(1, -1);
            SetCell(GetCellIndex(kDayColumn, row), new GridTextCell(IntToText(day), 0));
            // The cell is given a fraction, not a percentage: a raw value of 1024 becomes 0.25.
            SetCell(GetCellIndex(kPriorityColumn, row),
                    MakePercentEditCell(static_cast<double>(record->GetPriority().GetRaw()) / 4096.0));
            SetCell(GetCellIndex(kRestrictedColumn, row), MakeIntegerEditCell(record->IsRestricted() ? 1 : 0));
            rowRecords.emplace_back();
            rowRecords.back() = record;
        }
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

ScenDailySupplyPriority* DailySupplyPriorityGridCtrl::GetRowRecord(int row) const
{
    // Null for a row outside the list, so Apply can skip a row without a record.
    return row >= 0 && row < static_cast<int>(rowRecords.size()) ? rowRecords[static_cast<std::size_t>(row)].Get()
                                                                   : nullptr;
}

void DailySupplyPriorityGridCtrl::Apply()
{
    for (int row = 0; row < GetRowCount(); ++row) {
        ScenDailySupplyPriority* record = GetRowRecord(row);
        if (!record)
            continue;
        // Each cell is judged alone: a refused one is reset from the record, and the remaining
        // cells are still applied.
        if (auto* cell = dynamic_cast<GridTextCell*>(GetCell(GetCellIndex(kPriorityColumn, row)))) {
            if (const std::optional<CPodFloat> share = PercentShare(cell->GetText()))
                record->SetPriority(*share);
            else
                cell->SetText(PercentToText(static_cast<double>(record->GetPriority().GetRaw()) / 4096.0));
        }
        if (auto* cell = dynamic_cast<GridTextCell*>(GetCell(GetCellIndex(kRestrictedColumn, row)))) {
            if (const std::optional<std::int32_t> value = CellWholeNumber(cell->GetText()))
                record->SetRestricted(*value != 0);
            else
                cell->SetText(IntToText(record->IsRestricted() ? 1 : 0));
        }
    }
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

// ---- the entry point grid ----

SEPPriorityGridCtrl::SEPPriorityGridCtrl(ScenSide* owner) : side(owner)
{
    // Attached from construction, so Update can arrive before the grid has a window; that is why
    // repaints are guarded by IsCreated.
    if (owner)
        owner->Attach(this);
}

SEPPriorityGridCtrl::~SEPPriorityGridCtrl()
{
    // Without this the side would go on notifying a destroyed grid.
    if (ScenSide* owner = side.Get())
        owner->Detach(this);
}

ScenSupplyEntryPoint* SEPPriorityGridCtrl::GetColumnEntryPoint(int column) const
{
    return column >= 0 && column < static_cast<int>(columnPoints.size())
               ? columnPoints[static_cast<std::size_t>(column)].Get()
               : nullptr;
}

void SEPPriorityGridCtrl::Fill()
{
    DeleteRows(GetRowCount(), 0);
    DeleteColumns(GetColumnCount(), 0);
    columnPoints.clear();
    // The title row has to exist before the first AddColumn, which puts its title there.
    InsertRows(1, 0);
    AddColumn("Day", kColumnWidth);
    // An empty entry for the day column, so that columnPoints and the grid share the same column
    // numbers.
    columnPoints.emplace_back();
    ScenSide* owner = side.Get();
    const int days = SupplyScheduleDays();
    if (owner) {
        int number = 0;
        for (ScenSupplyEntryPoint* point : owner->GetEntryPoints()) {
            if (!point)
                continue;
            AddColumn("SEP " + std::string(IntToText(++number)), kColumnWidth);
            // Done before the rows below read this point's priorities day by day.
            point->SyncDailyPriorities(days);
            columnPoints.emplace_back();
            columnPoints.back() = point;
        }
    }
    for (int day = 1; day <= days; ++day) {
        InsertRows(1, -1);
        // Row 0 holds the titles, so the row number is the day itself. With two entry points there
        // are 3 columns, and day 3 of the second is cell 2 + 3 * 3 = 11.
        SetCell(GetCellIndex(0, day), new ScrollGridTextCell(IntToText(day)));
        for (int column = 1; column < GetColumnCount(); ++column)
            if (const ScenSupplyEntryPoint* point = GetColumnEntryPoint(column))
                SetCell(GetCellIndex(column, day), MakeScrollGridIntegerCell(point->GetDailyPriority(day)));
    }
    filled = true;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void SEPPriorityGridCtrl::Apply()
{
    for (int column = 1; column < GetColumnCount(); ++column) {
        ScenSupplyEntryPoint* point = GetColumnEntryPoint(column);
        if (!point)
            continue;
        // Starts below the title row; the row number is passed to the entry point as the day.
        for (int day = 1; day < GetRowCount(); ++day) {
            auto* cell = dynamic_cast<ScrollGridTextCell*>(GetCell(GetCellIndex(column, day)));
            if (!cell)
                continue;
            if (const std::optional<std::int32_t> value = CellWholeNumber(cell->GetText()))
                point->SetDailyPriority(day, *value);
            else
                cell->SetText(IntToText(point->GetDailyPriority(day)));
        }
    }
}

void SEPPriorityGridCtrl::Update(int code, void* argument)
{
    if (code == ScenSide::kEntryPointAdded) {
        Fill();
        return;
    }
    if (code == ScenSide::kEntryPointRemoved) {
        const auto* notice = static_cast<const ScenSide::EntryPointNotice*>(argument);
        // Starts at 1 because the day column's empty pointer could match a notice whose own
        // pointer is null. A null notice changes nothing.
        for (int column = 1; notice && column < static_cast<int>(columnPoints.size()); ++column)
            if (columnPoints[static_cast<std::size_t>(column)].Get() == notice->entryPoint.Get()) {
                // The pointer and the grid column go together; otherwise Apply would write the
                // later columns to the wrong entry points.
                columnPoints.erase(columnPoints.begin() + column);
                DeleteColumns(1, column);
                if (IsCreated())
                    platform::InvalidateRect(*this, nullptr, false);
                break;
            }
        return;
    }
    ZRObserver::Update(code, argument);
}

// ---- the window ----

SupplyPrioritiesWindow::SupplyPrioritiesWindow(ScenSide* owner) : side(owner), daily(owner), entryPoints(owner) {}

SupplyPrioritiesWindow* SupplyPrioritiesWindow::Create(ScenSide* side, platform::Window* parent)
{
    // The window deletes itself in PostNcDestroy, so the caller must not delete the pointer it
    // gets.
    return side ? ShowSideWindowFromTemplate(new SupplyPrioritiesWindow(side), parent) : nullptr;
}

bool SupplyPrioritiesWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    ScenSide* owner = GetSide();
    // A null name is replaced by empty text, since appending a null pointer to a string is
    // undefined.
    if (owner)
        SetText(std::string("Supply Schedule - ") + (owner->GetName() ? owner->GetName() : ""));
    // Each grid takes its placeholder's position before it is filled; the daily grid also needs
    // its columns by then.
    daily.ReplaceDialogItem(kDailyPlaceholder, *this);
    entryPoints.ReplaceDialogItem(kEntryPointPlaceholder, *this);
    status.ReplaceForSide(owner, *this);
    daily.Fill();
    entryPoints.Fill();
    status.Fill();
    platform::ShowWindow(status, platform::ShowState::Shown);
    return true;
}

bool SupplyPrioritiesWindow::CommitEdits()
{
    daily.Apply();
    entryPoints.Apply();
    status.Apply();
    // Refused cells are put back by the grids themselves, so they do not make the commit fail.
    return true;
}

void SupplyPrioritiesWindow::OnOK()
{
    CommitEdits();
    // The window is modeless, so it is closed by destroying it, after the edits have been applied.
    platform::DestroyWindow(*this);
}

void SupplyPrioritiesWindow::PostNcDestroy()
{
    // The registry entry goes first, so Find cannot return a deleted window. Deleting must stay
    // the last step, as no member may be touched after it.
    SideWindowRegistry::Of(SideWindowKind::SupplySchedule).Remove(this);
    delete this;
}

void AddSupplyPrioritiesTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(SupplyPrioritiesWindow::kTemplate, "Supply Schedule", {0, 0, 492, 193});
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    // Rectangles are left, top, right, bottom: the OK button, {377, 173, 429, 187}, is 52 wide and
    // 14 high. The STATIC items only reserve space, and their ids must match those used in
    // OnInitDialog.
    add(platform::DialogItem("STATIC", "", SupplyPrioritiesWindow::kDailyPlaceholder, st::SS_LEFT, {13, 18, 140, 160}));
    add(platform::DialogItem("BUTTON", "Daily Priorities", -1, st::BS_GROUPBOX, {7, 7, 146, 166}));
    add(platform::DialogItem("STATIC", "", SupplyPrioritiesWindow::kEntryPointPlaceholder, st::SS_LEFT, {158, 18, 384, 160}));
    add(platform::DialogItem("BUTTON", "SEP Daily Priorities", -1, st::BS_GROUPBOX, {152, 7, 390, 166}));
    add(platform::DialogItem("STATIC", "", SEPStatusGrid::kPlaceholderId, st::SS_LEFT, {399, 18, 483, 160}));
    add(platform::DialogItem("BUTTON", "Active SEP's", -1, st::BS_GROUPBOX, {395, 7, 487, 166}));
    add(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {377, 173, 429, 187}));
    add(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {435, 173, 487, 187}));
    module.dialogs[t.id] = t;
}
