/*
 * Runs the editor window in which one scenario side's victory scoring is set. The grid keeps its
 * rows in step with the side's tasks by observing the side, those tasks and the map selection.
 * Typed values stay in the cells and edits until Apply copies them into the side and its
 * conditions, evens out linked groups and has the plan rebuilt for the player's side. Totals are
 * computed from the typed text, so they follow each edit before anything is stored. Changes travel
 * upwards as command messages: the grid notifies the window, which recomputes the totals or moves
 * the map to the selected row.
 */
#include "editors/scenario/VictoryConditionsWindow.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/media/text/TextConversions.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/SideDataWindows.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"

namespace st = platform::styles;

namespace {

// the selection kind of a plan task's way point
constexpr std::int32_t kVictoryWayPointKind = 14;
// as many digits as always read back as a 32-bit number
constexpr std::size_t kVictoryEditDigits = 9;

std::string VictoryTimeText(const ZRDateTime& time) { return FormatGameDateTime(time); }

GridTextCell* VictoryRightText(const std::string& text) { return new GridTextCell(text, 1); }

// A whole number in an unsigned edit: the empty text is 0; nothing when it is no 32-bit number.
std::optional<std::int32_t> VictoryEditNumber(const platform::EditControl& edit)
{
    // The filter's limit of nine digits keeps typed text at 999999999 or less, below the 32-bit
    // maximum of 2147483647. The checks below still cover text that does not convert or comes out
    // negative; callers see nullopt and choose between refusing the value and counting it as 0.
    const std::string& text = edit.GetWindowText();
    if (text.empty())
        return 0;
    std::int32_t value = 0;
    if (!TextToInt(text.c_str(), value) || value < 0)
        return std::nullopt;
    return value;
}

// The kill share of a whole percentage, when the fixed point can hold it.
std::optional<CPodFloat> VictoryKillShare(std::int32_t percent)
{
    // Computed in 64 bits with 4096 steps to the whole, so the product cannot overflow before it
    // is tested. 50 gives 2048. The largest percentage that passes is 52428799; 52428800 gives
    // 2147483648, one more than fits, and is refused.
    const std::int64_t raw = static_cast<std::int64_t>(percent) * 4096 / 100;
    if (raw > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return CPodFloat::Ratio(percent, 100);
}

// Sums are built in 64 bits and cut to the 32-bit range only here, so two values of 2000000000
// show as 2147483647 instead of wrapping to a negative number.
std::int32_t VictoryClampPoints(std::int64_t sum)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Null when no document is current or its frame does not exist yet, so callers must test the
// result.
Win32ScenarioView* VictoryMapView()
{
    Win32PlotwrightDocument* document = Win32PlotwrightDocument::GetCurrent();
    return document && document->GetViewFrame() ? document->GetViewFrame()->GetView() : nullptr;
}

} // namespace

// ---- the grid ----

VictoryTaskGridCtrl::VictoryTaskGridCtrl(ScenSide* owner) : side(owner) {}

VictoryTaskGridCtrl::~VictoryTaskGridCtrl() { StopObserving(); }

void VictoryTaskGridCtrl::OnCreated()
{
    // The order must match the column constants of the class, because cells are addressed by those
    // constants alone: entry 6, CompAP, is kCompletionColumn. A list shorter than kColumns would
    // still compile and leave null titles at the end.
    static constexpr struct {
        const char* title;
        std::int32_t width;
    } kHeads[kColumns] = {{"Title", 120}, {"Type", 100},  {"Start", 60}, {"Active", 60},   {"End", 60},
                          {"Radius", 55}, {"CompAP", 55}, {"OcupAP", 55}, {"APer", 40},    {"Arm", 40},
                          {"Bomb", 40},   {"Auto End", 60}, {"Link", 40}};
    for (const auto& head : kHeads)
        AddHeaderColumn(head.title, head.width, -1);
    InsertColumns(kColumns, -1);
}

void VictoryTaskGridCtrl::StopObserving()
{
    for (ZRSubject* subject : GetSubjects())
        DetachFrom(subject);
}

// Detaches from everything first, so that tasks of an earlier fill stop reporting here and no
// subject is attached twice. It reads rowTasks, so the rows must be complete before it is called.
void VictoryTaskGridCtrl::ObserveAll()
{
    StopObserving();
    for (const CPodPtr<ScenTask>& task : rowTasks)
        if (task.Get())
            task.Get()->Attach(this);
    if (ScenSide* owner = side.Get())
        owner->Attach(this);
    ToolSelections::GetInstance().Attach(this);
}

void VictoryTaskGridCtrl::Fill()
{
    // The rows and the three vectors must be emptied together, since a row number is also the
    // index into each vector. autoEndCells holds plain pointers to cells placed in the grid, which
    // must not outlive their rows.
    DeleteRows(GetRowCount(), 0);
    rowConditions.clear();
    rowTasks.clear();
    autoEndCells.clear();
    if (ScenSide* owner = side.Get())
        for (const CPodIDPtr<ScenTask>& entry : owner->GetTaskList())
            if (ScenTask* task = entry.Get())
                AppendRow(task);
    // Runs after the loop because it attaches to the tasks the loop has just put into rowTasks.
    // Selecting the map's task comes next, as it too needs the rows.
    ObserveAll();
    SyncSelectionFromMap();
    // Without a window there is no parent to tell; with one, the message makes the parent
    // recompute its totals.
    if (IsCreated())
        platform::NotifyParent(*this, kChanged);
}

// Adds one row at the end and does not attach to the task: Fill does that for all rows through
// ObserveAll, and Update does it for a single added task.
void VictoryTaskGridCtrl::AppendRow(ScenTask* task)
{
    ScenSide* owner = side.Get();
    if (!owner || !task)
        return;
    // The row edits a condition, not the task itself, so one has to exist before any cell can be
    // filled. A task that already has a condition keeps it, and filling again makes no second one.
    ScenVictoryCondition* condition = owner->FindVictoryConditionForTask(task);
    if (!condition) {
        CPtr<ScenVictoryCondition> made(new ScenVictoryCondition());
        if (CPodDatabase* database = owner->GetDatabase())
            database->Add(made.Get());
        made->SetTask(task);
        owner->AddVictoryCondition(made.Get());
        condition = made.Get();
    }
    InsertRows(1, -1);
    const int row = GetRowCount() - 1;
    // Pushed in the same step as the new last row, which keeps row number and vector index equal.
    // Apply and RemoveRow depend on that.
    rowConditions.emplace_back(condition);
    rowTasks.emplace_back(task);
    const bool exit = task->GetType() == kTaskExit;
    SetCell(GetCellIndex(kTitleColumn, row), new GridTextCell(condition->GetDescription()));
    SetCell(GetCellIndex(kTypeColumn, row), new GridTextCell(GetTaskTypeName(task->GetType())));
    // The three time cells start empty and are filled by ShowTimes at the end. They have to be
    // placed first, because SetCellText only changes a text cell that is already there.
    SetCell(GetCellIndex(kStartColumn, row), new GridTextCell());
    SetCell(GetCellIndex(kActiveColumn, row), new GridTextCell());
    SetCell(GetCellIndex(kEndColumn, row), new GridTextCell());
    SetCell(GetCellIndex(kRadiusColumn, row), VictoryRightText(IntToText(task->GetAreaRadius())));
    SetCell(GetCellIndex(kCompletionColumn, row), MakeIntegerEditCell(condition->GetCompletionPoints()));
    // An exit task is scored with personnel, armour and bombard targets and has a fixed 0 for
    // occupation, in a plain cell and not an integer edit cell. Other types get an editable
    // occupation value and nothing set in the three target columns.
    if (exit) {
        SetCell(GetCellIndex(kOccupationColumn, row), VictoryRightText("0"));
        SetCell(GetCellIndex(kPersonnelColumn, row), MakeIntegerEditCell(condition->GetExitPersonnelTarget()));
        SetCell(GetCellIndex(kArmourColumn, row), MakeIntegerEditCell(condition->GetExitArmourTarget()));
        SetCell(GetCellIndex(kBombardColumn, row), MakeIntegerEditCell(condition->GetExitBombardTarget()));
    } else {
        SetCell(GetCellIndex(kOccupationColumn, row), MakeIntegerEditCell(condition->GetOccupationPoints()));
    }
    // Index 1 is "true", the index Apply tests for. The pointer is kept in autoEndCells so that
    // Apply can ask the cell for its choice directly.
    auto* autoEnd = new GridComboCell({"false", "true"}, condition->IsAutoEnd() ? 1 : 0);
    SetCell(GetCellIndex(kAutoEndColumn, row), autoEnd);
    autoEndCells.push_back(autoEnd);
    SetCell(GetCellIndex(kLinkColumn, row), MakeIntegerEditCell(condition->GetLinkGroup()));
    ShowTimes(row);
}

// Serves both new rows and later changes: TaskTimesChanged calls it again when a task reports new
// times.
void VictoryTaskGridCtrl::ShowTimes(int row)
{
    const ScenTask* task = GetRowTask(row);
    if (!task)
        return;
    SetCellText(kStartColumn, row, VictoryTimeText(task->GetStartTime()));
    SetCellText(kActiveColumn, row, VictoryTimeText(task->GetObjectiveTime()));
    SetCellText(kEndColumn, row, VictoryTimeText(task->GetEndTime()));
}

// Writes stored values back over the typed ones after Apply, because harmonising may have raised
// them. Radius and auto end are left out, as harmonising does not touch them, and the times arrive
// separately through the task's own notice.
void VictoryTaskGridCtrl::ShowConditionValues(int row)
{
    const ScenVictoryCondition* condition = GetRowCondition(row);
    if (!condition)
        return;
    SetCellText(kCompletionColumn, row, IntToText(condition->GetCompletionPoints()));
    const bool exit = GetRowTask(row) && GetRowTask(row)->GetType() == kTaskExit;
    if (!exit)
        SetCellText(kOccupationColumn, row, IntToText(condition->GetOccupationPoints()));
    if (exit) {
        SetCellText(kPersonnelColumn, row, IntToText(condition->GetExitPersonnelTarget()));
        SetCellText(kArmourColumn, row, IntToText(condition->GetExitArmourTarget()));
        SetCellText(kBombardColumn, row, IntToText(condition->GetExitBombardTarget()));
    }
    SetCellText(kLinkColumn, row, IntToText(condition->GetLinkGroup()));
}

void VictoryTaskGridCtrl::RemoveRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    DeleteRows(1, row);
    // All three vectors lose the same index as the grid. Missing one would shift every later row
    // onto another task's condition or combo cell.
    rowConditions.erase(rowConditions.begin() + row);
    rowTasks.erase(rowTasks.begin() + row);
    autoEndCells.erase(autoEndCells.begin() + row);
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

ScenVictoryCondition* VictoryTaskGridCtrl::GetRowCondition(int row) const
{
    return row >= 0 && row < static_cast<int>(rowConditions.size()) ? rowConditions[static_cast<std::size_t>(row)].Get()
                                                                     : nullptr;
}

ScenTask* VictoryTaskGridCtrl::GetRowTask(int row) const
{
    return row >= 0 && row < static_cast<int>(rowTasks.size()) ? rowTasks[static_cast<std::size_t>(row)].Get() : nullptr;
}

// Goes through the condition's task, not rowTasks, so a row whose condition is gone is not found.
// A null task gives -1 at once, so it cannot match a condition that has no task.
int VictoryTaskGridCtrl::FindTaskRow(const ScenTask* task) const
{
    if (!task)
        return -1;
    for (int row = 0; row < static_cast<int>(rowConditions.size()); ++row)
        if (const ScenVictoryCondition* condition = GetRowCondition(row); condition && condition->GetTask() == task)
            return row;
    return -1;
}

std::string VictoryTaskGridCtrl::GetCellText(int column, int row) const
{
    if (row < 0 || row >= GetRowCount())
        return {};
    const GridCell* cell = GetCell(GetCellIndex(column, row));
    if (const auto* text = dynamic_cast<const GridTextCell*>(cell))
        return text->GetText();
    if (const auto* combo = dynamic_cast<const GridComboCell*>(cell)) {
        // An index outside the item list, such as -1 for no choice, gives an empty text instead of
        // reading past the list.
        const int index = combo->GetCurrentIndex();
        return index >= 0 && index < static_cast<int>(combo->GetItems().size())
                   ? combo->GetItems()[static_cast<std::size_t>(index)]
                   : std::string();
    }
    return {};
}

// A cell that is not a text cell is left unchanged. The text goes straight into the cell without
// an end-of-edit command, so no link check and no notice to the parent follow from it.
void VictoryTaskGridCtrl::SetCellText(int column, int row, const std::string& text)
{
    if (row < 0 || row >= GetRowCount())
        return;
    if (auto* cell = dynamic_cast<GridTextCell*>(GetCell(GetCellIndex(column, row))))
        cell->SetText(text);
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

std::int32_t VictoryTaskGridCtrl::ReadNumber(int column, int row) const
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(column, row)));
    return cell ? ReadIntegerCell(*cell) : 0;
}

// Mixes two sources: points come from the cells as typed, while the linked state comes from the
// conditions as last applied. Two linked rows of 100 + 50 add 150 once; an unlinked row of 30 + 0
// then makes the total 180.
std::int32_t VictoryTaskGridCtrl::GetObjectivePoints() const
{
    ScenSide* owner = side.Get();
    if (!owner)
        return 0;
    // The counted marks live in the side's conditions and are borrowed as scratch space, although
    // this method is const. They are cleared first so that an earlier pass cannot hide a group,
    // and again at the end so that none is left behind.
    owner->ClearLinkCounts();
    std::int64_t sum = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        ScenVictoryCondition* condition = GetRowCondition(row);
        if (!condition)
            continue;
        // The first operand is widened before the addition, so two large cell values cannot
        // overflow.
        const std::int64_t points =
            std::int64_t(ReadNumber(kCompletionColumn, row)) + ReadNumber(kOccupationColumn, row);
        // the side answers only for linked conditions: an unlinked row always counts
        if (!condition->IsLinked()) {
            sum += points;
        } else if (owner->MayCountLinked(condition)) {
            sum += points;
            condition->SetCountedThisPass(true);
        }
    }
    owner->ClearLinkCounts();
    return VictoryClampPoints(sum);
}

// The earlier row wins. With link 5 on rows of types exit, other, exit, the middle row is set to 0
// and the third keeps its link. Only cell texts change here; the conditions follow at the next
// Apply.
bool VictoryTaskGridCtrl::CheckLinks()
{
    bool reset = false;
    for (int row = 0; row < GetRowCount(); ++row) {
        // Read afresh for each row, so a row that an earlier pass has just reset counts as
        // unlinked and cannot reset others.
        const std::int32_t link = ReadNumber(kLinkColumn, row);
        const ScenTask* task = GetRowTask(row);
        if (link == 0 || !task)
            continue;
        for (int later = row + 1; later < GetRowCount(); ++later) {
            const ScenTask* other = GetRowTask(later);
            if (other && ReadNumber(kLinkColumn, later) == link && other->GetType() != task->GetType()) {
                SetCellText(kLinkColumn, later, "0");
                reset = true;
            }
        }
    }
    // Asked once after the loops, so several resets bring up a single warning.
    if (reset) {
        platform::MessageBoxRequest box;
        box.text = kLinkWarning;
        box.flags = platform::MB_OK | platform::MB_ICONWARNING;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
    }
    return reset;
}

void VictoryTaskGridCtrl::Apply()
{
    for (int row = 0; row < GetRowCount(); ++row) {
        ScenVictoryCondition* condition = GetRowCondition(row);
        const ScenTask* task = GetRowTask(row);
        if (!condition || !task)
            continue;
        const bool exit = task->GetType() == kTaskExit;
        condition->SetAutoEnd(autoEndCells[static_cast<std::size_t>(row)]->GetCurrentIndex() == 1);
        condition->SetCompletionPoints(ReadNumber(kCompletionColumn, row));
        // An exit task stores 0 whatever its condition held before, which matches the fixed 0 its
        // cell shows.
        condition->SetOccupationPoints(exit ? 0 : ReadNumber(kOccupationColumn, row));
        if (exit) {
            condition->SetExitPersonnelTarget(ReadNumber(kPersonnelColumn, row));
            condition->SetExitArmourTarget(ReadNumber(kArmourColumn, row));
            condition->SetExitBombardTarget(ReadNumber(kBombardColumn, row));
        }
        const std::int32_t link = ReadNumber(kLinkColumn, row);
        bool partner = false;
        // A row is linked only when another row has the same non-zero number and the same task
        // type. A lone 7 is therefore kept as the group number but not marked as linked, and its
        // points count like those of any unlinked row.
        for (int other = 0; link != 0 && other < GetRowCount() && !partner; ++other)
            partner = other != row && GetRowTask(other) && GetRowTask(other)->GetType() == task->GetType() &&
                      ReadNumber(kLinkColumn, other) == link;
        condition->SetLinked(partner);
        condition->SetLinkGroup(link);
    }
    // Every row is in before a group is harmonised, so that each group's
    // highest values are the ones typed, not those its members held before.
    std::vector<std::int32_t> done;
    for (int row = 0; row < GetRowCount(); ++row) {
        const ScenVictoryCondition* condition = GetRowCondition(row);
        if (!condition || !condition->IsLinked() || !GetRowTask(row))
            continue;
        // Each group is handled once, at its first linked row, and is remembered by number alone.
        // That relies on CheckLinks having left one task type per number.
        if (std::find(done.begin(), done.end(), condition->GetLinkGroup()) != done.end())
            continue;
        done.push_back(condition->GetLinkGroup());
        Harmonise(condition->GetLinkGroup(), GetRowTask(row)->GetType());
    }
    // Comes last so that the cells show the harmonised values. Otherwise the next Apply would read
    // the old typed ones back in.
    for (int row = 0; row < GetRowCount(); ++row)
        ShowConditionValues(row);
}

// Gives all members the widest time window and the highest priority, points and targets. Rows
// running from 60 to 480 and from 120 to 600 both become 60 to 600; completion points of 50 and 80
// both become 80.
void VictoryTaskGridCtrl::Harmonise(std::int32_t link, int type)
{
    std::vector<int> group;
    for (int row = 0; row < GetRowCount(); ++row)
        if (GetRowCondition(row) && GetRowTask(row) && GetRowCondition(row)->GetLinkGroup() == link &&
            GetRowTask(row)->GetType() == type)
            group.push_back(row);
    if (group.size() < 2)
        return;
    const ScenTask* first = GetRowTask(group.front());
    ZRDateTime start = first->GetStartTime();
    ZRDateTime end = first->GetEndTime();
    // Stays empty until a member with an activation time is met. Times of 0, 300 and 240 give 240
    // for the whole group; if all are 0, minute 0 is written back.
    std::optional<ZRDateTime> active;
    CPodFloat priority = first->GetPriority();
    const ScenVictoryCondition* lead = GetRowCondition(group.front());
    std::int32_t completion = lead->GetCompletionPoints(), occupation = lead->GetOccupationPoints();
    std::int32_t personnel = lead->GetExitPersonnelTarget(), armour = lead->GetExitArmourTarget(),
                 bombard = lead->GetExitBombardTarget();
    for (int row : group) {
        const ScenTask* task = GetRowTask(row);
        const ScenVictoryCondition* condition = GetRowCondition(row);
        start = std::min(start, task->GetStartTime());
        end = std::max(end, task->GetEndTime());
        // minute 0 is a task without an activation time: it does not pull the group's earlier
        if (task->GetObjectiveTime().GetMinutes() != 0 && (!active || task->GetObjectiveTime() < *active))
            active = task->GetObjectiveTime();
        priority = std::max(priority, task->GetPriority());
        completion = std::max(completion, condition->GetCompletionPoints());
        occupation = std::max(occupation, condition->GetOccupationPoints());
        personnel = std::max(personnel, condition->GetExitPersonnelTarget());
        armour = std::max(armour, condition->GetExitArmourTarget());
        bombard = std::max(bombard, condition->GetExitBombardTarget());
    }
    for (int row : group) {
        ScenTask* task = GetRowTask(row);
        ScenVictoryCondition* condition = GetRowCondition(row);
        // Must be worked out before the setters run, since afterwards every comparison would be
        // equal and the task's watchers would never hear of the change. Points are not compared,
        // because they belong to the condition and are shown again by Apply.
        const bool changed = task->GetStartTime() != start || task->GetEndTime() != end ||
                             task->GetObjectiveTime() != active.value_or(ZRDateTime(0)) ||
                             task->GetPriority() != priority;
        task->SetStartTime(start);
        task->SetEndTime(end);
        task->SetObjectiveTime(active.value_or(ZRDateTime(0)));
        task->SetPriority(priority);
        condition->SetCompletionPoints(completion);
        condition->SetOccupationPoints(occupation);
        if (task->GetType() == kTaskExit) {
            condition->SetExitPersonnelTarget(personnel);
            condition->SetExitArmourTarget(armour);
            condition->SetExitBombardTarget(bombard);
        }
        // the setters tell no one: the task's watchers (this grid, its data window) hear it here
        if (changed)
            task->NotifyChanged();
    }
}

void VictoryTaskGridCtrl::SelectTaskRow(const ScenTask* task) { SelectRow(FindTaskRow(task)); }

void VictoryTaskGridCtrl::SyncSelectionFromMap()
{
    if (!ToolSelections::HasInstance())
        return;
    ToolSelections& selections = ToolSelections::GetInstance();
    const auto& objects = selections.GetSelectedTaskObjects();
    ScenSide* selected = selections.GetSelectedSide();
    // With no task object or no side selected on the map, the grid drops its own selection too.
    if (objects.empty() || !selected) {
        ClearSelection();
        return;
    }
    // Walks from the first selected way point to its marker, to the plan's task and on to the
    // side's task. Further selected objects are ignored. If any step is missing, or the task
    // belongs to another side and has no row, no row ends up selected.
    const GameAnimWayPoint* wayPoint = ToolSelectedWayPoint::WayPointOf(objects.front());
    const GameAnimTask* marker = wayPoint ? wayPoint->GetTask() : nullptr;
    const GameTask* gameTask = marker ? marker->GetGameTask() : nullptr;
    SelectTaskRow(gameTask ? selected->FindTaskForGameTask(*gameTask) : nullptr);
}

void VictoryTaskGridCtrl::TaskTimesChanged(ScenTask* task)
{
    const int row = FindTaskRow(task);
    if (row >= 0)
        ShowTimes(row);
}

// The type behind argument depends on the code, so each cast is valid only within its own case.
void VictoryTaskGridCtrl::Update(int code, void* argument)
{
    switch (code) {
    case ToolSelections::kChangeNotice:
        SyncSelectionFromMap();
        return;
    case ScenTask::kNotifyChanged:
        TaskTimesChanged(static_cast<ScenTask*>(argument));
        return;
    case ScenSide::kSideTaskAdded:
        // A task that already has a row is skipped, so a repeated notice adds no duplicate.
        // ObserveAll is not run again here, hence the separate Attach for the one new task.
        if (const auto* notice = static_cast<const ScenSide::SideTaskNotice*>(argument);
            notice && notice->task && FindTaskRow(notice->task) < 0) {
            AppendRow(notice->task);
            notice->task->Attach(this);
            if (IsCreated())
                platform::NotifyParent(*this, kChanged);
        }
        return;
    case ScenSide::kSideTaskRemoved:
        if (const auto* notice = static_cast<const ScenSide::SideTaskNotice*>(argument); notice) {
            // Searches rowTasks instead of calling FindTaskRow, which would miss a row whose
            // condition is already gone. A notice with a null task matches a row whose task
            // pointer is null, hence the test before detaching.
            for (int row = 0; row < static_cast<int>(rowTasks.size()); ++row)
                if (rowTasks[static_cast<std::size_t>(row)].Get() == notice->task) {
                    if (ScenTask* task = notice->task)
                        DetachFrom(task);
                    RemoveRow(row);
                    if (IsCreated())
                        platform::NotifyParent(*this, kChanged);
                    // RemoveRow has just erased from the vector being walked, so the loop must end
                    // here.
                    break;
                }
        }
        return;
    default:
        break;
    }
}

platform::LResult VictoryTaskGridCtrl::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    // Set before the base class handles the message, because an in-place edit may end while the
    // window is being torn down. Its end-of-edit command must then neither open a message box nor
    // notify the parent.
    if (message == platform::msg::Destroy)
        destroying = true;
    if (message == platform::msg::Command && platform::LowWord(wParam) == InPlaceEdit::kControlId &&
        platform::HighWord(wParam) == InPlaceEdit::kEndEditCode) {
        if (!destroying) {
            // Runs before the notice, so the parent reacts to a grid whose invalid links are
            // already reset.
            CheckLinks();
            platform::NotifyParent(*this, kChanged);
        }
        return 0;
    }
    return GridCtrl::WindowProc(message, wParam, lParam);
}

// ---- the window ----

VictoryConditionsWindow::VictoryConditionsWindow(ScenSide* owner)
    : side(owner), killPercent(std::make_unique<UnsignedEditFilter>(kVictoryEditDigits)),
      killPoints(std::make_unique<UnsignedEditFilter>(kVictoryEditDigits)),
      fullVictoryPoints(std::make_unique<UnsignedEditFilter>(kVictoryEditDigits))
{
    // Ties each filtered edit to its control by id. The ids must be those
    // AddVictoryConditionsTemplate gives the edit items.
    AttachItem(kKillPercent, killPercent);
    AttachItem(kKillPoints, killPoints);
    AttachItem(kFullVictoryPoints, fullVictoryPoints);
}

// The caller must not delete the result: the window deletes itself in PostNcDestroy.
VictoryConditionsWindow* VictoryConditionsWindow::Create(ScenSide* side, platform::Window* parent)
{
    return side ? ShowSideWindowFromTemplate(new VictoryConditionsWindow(side), parent) : nullptr;
}

// Looks at direct children only and returns the first match. The fixed labels all share the id -1
// and cannot be told apart this way.
platform::Window* VictoryConditionsWindow::Item(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

void VictoryConditionsWindow::ShowStored(bool percent, bool kills, bool full)
{
    ScenSide* owner = GetSide();
    if (!owner)
        return;
    // A share of 1351/4096 comes to about 32.98 percent. Adding 0.5 before the conversion to a
    // whole number lets it show as the 33 that was typed.
    if (percent)
        killPercent.SetText(IntToText(CPodFloatToInt(owner->GetKillTargetFraction() * 100 + CPodFloat(0.5))));
    if (kills)
        killPoints.SetText(IntToText(owner->GetKillPoints()));
    // the stored value: the getter answers the computed maximum for 0, which would be stored back as fixed
    if (full)
        fullVictoryPoints.SetText(IntToText(owner->GetStoredFullVictoryPoints()));
}

bool VictoryConditionsWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    ScenSide* owner = GetSide();
    if (owner)
        SetText(std::string("Victory Conditions - ") + (owner->GetName() ? owner->GetName() : ""));
    grid = std::make_unique<VictoryTaskGridCtrl>(owner);
    grid->ReplaceDialogItem(kGridPlaceholder, *this);
    // The edits are filled before the totals are worked out, because UpdateTotals reads the kill
    // points from their text. The grid already exists by then, so change messages sent meanwhile
    // find it.
    ShowStored(true, true, true);
    grid->Fill();
    // If Fill found a row for the task selected on the map, this centres the view on that task
    // without opening its data window.
    SelectRowOnMap(false);
    UpdateTotals();
    return true;
}

void VictoryConditionsWindow::UpdateTotals()
{
    // The grid is missing until OnInitDialog makes it, and an edit's change message may come
    // earlier. Kill points that cannot be read count as 0 here, while Apply refuses them.
    const std::int32_t objective = grid ? grid->GetObjectivePoints() : 0;
    const std::int32_t kills = VictoryEditNumber(killPoints).value_or(0);
    // a static's text alone does not repaint it
    if (platform::Window* item = Item(kObjectivePoints)) {
        item->SetText(IntToText(objective));
        platform::InvalidateRect(*item, nullptr, true);
    }
    if (platform::Window* item = Item(kGrandTotal)) {
        item->SetText(IntToText(VictoryClampPoints(std::int64_t(kills) + objective)));
        platform::InvalidateRect(*item, nullptr, true);
    }
}

// Each of the three values is judged on its own: one that cannot be read or held does not stop the
// others or the grid from being stored. An empty edit is a valid 0. When the side no longer exists
// there is nothing to store, and true lets OK close the window.
bool VictoryConditionsWindow::Apply()
{
    ScenSide* owner = GetSide();
    if (!owner)
        return true;
    std::optional<CPodFloat> share;
    if (const std::optional<std::int32_t> percent = VictoryEditNumber(killPercent))
        share = VictoryKillShare(*percent);
    const std::optional<std::int32_t> kills = VictoryEditNumber(killPoints);
    const std::optional<std::int32_t> full = VictoryEditNumber(fullVictoryPoints);
    if (share)
        owner->SetKillTargetFraction(*share);
    if (kills)
        owner->SetKillPoints(*kills);
    if (full)
        owner->SetFullVictoryPoints(*full);
    // Only the refused edits are rewritten.
    ShowStored(!share, !kills, !full);
    if (grid)
        grid->Apply();
    // Comes after the grid has written its rows, so that the maximum is worked out from the new
    // points and links.
    owner->ComputeObjectivePointsMaximum();
    // The plan keeps the tasks' times it was made with and writes them back
    // into the side at the next map edit: it is made again from the side.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (GamePlan* plan = document->GetGamePlan(); plan && document->GetPlayerSide() == owner) {
            // Reached only when the document's player side is this window's side; for another side
            // the plan is left alone.
            plan->RefreshFromSide(*owner);
            ToolView::UpdateAllViews();
        }
    // Needed even when no text changed, because Apply may have altered which rows are linked. Two
    // rows of 150 that have just become a pair drop from 300 to 150 in the total.
    UpdateTotals();
    return share && kills && full;
}

// Disregards the false from Apply: a refused edit already shows its stored value again, so nothing
// is left pending that should hold up the save.
bool VictoryConditionsWindow::CommitEdits()
{
    Apply();
    return true;
}

void VictoryConditionsWindow::OnOK()
{
    // Destroying the window ends in PostNcDestroy, which deletes this object, so nothing may use a
    // member after this call.
    if (Apply())
        platform::DestroyWindow(*this);
}

void VictoryConditionsWindow::SelectRowOnMap(bool openTaskWindow)
{
    if (!grid || !ToolSelections::HasInstance())
        return;
    const int row = grid->GetSelectedRow();
    ScenTask* task = grid->GetRowTask(row);
    if (row < 0 || !task)
        return;
    // While this is set, WindowProc drops every command, including the grid's own selection
    // notices, which would otherwise lead back into this method.
    selectingFromGrid = true;
    // the selections' notices would only select this row again
    grid->SetEnabled(false);
    ToolSelections& selections = ToolSelections::GetInstance();
    // Clears the old task selection before the side may change, so that no way point of the former
    // side's plan stays selected while the plan is rebuilt.
    selections.Clear(ToolSelections::kClearTaskObjects);
    if (ScenSide* owner = GetSide(); owner && selections.GetSelectedSide() != owner)
        SelectSideAndRebuildPlan(owner);
    // Looked up only after the switch of side, since that rebuilds the plan and the row's task has
    // to be found in the new one.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    const GameTask* gameTask = plan ? plan->FindTaskForScenTask(*task) : nullptr;
    const GameAnimTask* marker = gameTask ? gameTask->GetAnimTask() : nullptr;
    // A task with no marker or no way points leaves the map where it is. Otherwise the last way
    // point is selected, while the view is centred on the first at its present zoom.
    if (marker && !marker->GetWayPoints().empty()) {
        selections.Select(ToolSelectedWayPoint(marker->GetWayPoints().back().Get(), kVictoryWayPointKind));
        if (Win32ScenarioView* view = VictoryMapView())
            view->ZoomAndCentre(view->GetZoom(), marker->GetWayPoints().front()->GetData().GetLocation());
        ToolView::UpdateAllViews();
    }
    grid->SetEnabled(true);
    if (openTaskWindow) {
        OpenTaskDataWindow(task, Owner() ? Owner() : Parent());
        // Brings the focus back from the task window just opened, so the keyboard stays with this
        // one.
        platform::SetFocus(this);
    }
    // Cleared only at the very end, so commands sent while the task window opens and the focus
    // moves are dropped as well.
    selectingFromGrid = false;
}

platform::LResult VictoryConditionsWindow::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                      platform::LParam lParam)
{
    if (message == platform::msg::Command) {
        if (selectingFromGrid)
            return 0;
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        // The grid took the place of the template's placeholder and reports under that id. A plain
        // selection change moves the map; a double click also opens the task's data window.
        if (id == kGridPlaceholder) {
            if (code == GridCtrl::kSelectionChanged || code == GridCtrl::kSelectedRowDoubleClicked)
                SelectRowOnMap(code == GridCtrl::kSelectedRowDoubleClicked);
            else if (code == VictoryTaskGridCtrl::kChanged)
                UpdateTotals();
            return 0;
        }
        // Typing in an edit only refreshes the totals; the side is not touched until Apply.
        if ((id == kKillPercent || id == kKillPoints || id == kFullVictoryPoints) && code == platform::EN_CHANGE) {
            UpdateTotals();
            return 0;
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

void VictoryConditionsWindow::PostNcDestroy()
{
    // The registry entry goes before the object does, so that it never points to a deleted window.
    SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Remove(this);
    delete this;
}

// Rectangles are given as left, top, right and bottom edges, not as sizes: the OK button at 465 to
// 517 is 52 units wide.
void AddVictoryConditionsTemplate(platform::ResourceModule& module)
{
    using platform::DialogItem;
    platform::DialogTemplate t = platform::ModalDialogTemplate(VictoryConditionsWindow::kTemplate, "Victory Conditions", {0, 0, 580, 262});
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    // the edits' filter refuses what is no digit, with its own beep
    const std::uint32_t number = st::WS_BORDER | st::WS_TABSTOP | st::ES_RIGHT;
    // This static only reserves the area and the id. OnInitDialog puts the grid in its place, so
    // its text is not what the user works with.
    add(DialogItem("STATIC", "Task Victory Conditions", VictoryConditionsWindow::kGridPlaceholder, st::SS_LEFT,
                   {7, 7, 573, 178}));
    add(DialogItem("STATIC", "% of enemy to kill:", -1, st::SS_LEFT, {15, 198, 95, 208}));
    add(DialogItem("EDIT", "", VictoryConditionsWindow::kKillPercent, number, {97, 196, 150, 208}));
    add(DialogItem("STATIC", "Total Kill Points:", -1, st::SS_LEFT, {15, 214, 95, 224}));
    add(DialogItem("EDIT", "", VictoryConditionsWindow::kKillPoints, number, {97, 212, 150, 224}));
    add(DialogItem("STATIC", "Points for \n100% Victory:", -1, st::SS_LEFT, {15, 230, 95, 250}));
    add(DialogItem("EDIT", "", VictoryConditionsWindow::kFullVictoryPoints, number, {97, 234, 150, 246}));
    add(DialogItem("STATIC", "Total Objective Points:", -1, st::SS_LEFT, {190, 198, 290, 208}));
    // The "0" here and in the grand total is only a starting text, which UpdateTotals overwrites
    // while the dialog is being set up.
    add(DialogItem("STATIC", "0", VictoryConditionsWindow::kObjectivePoints, st::SS_RIGHT, {292, 198, 340, 208}));
    add(DialogItem("STATIC", "Grand Total:", -1, st::SS_LEFT, {190, 214, 290, 224}));
    add(DialogItem("STATIC", "0", VictoryConditionsWindow::kGrandTotal, st::SS_RIGHT, {292, 214, 340, 224}));
    add(DialogItem("BUTTON", "Achievement Points for Objectives", -1, st::BS_GROUPBOX, {7, 184, 400, 255}));
    add(DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {465, 241, 517, 255}));
    add(DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {521, 241, 573, 255}));
    module.dialogs[t.id] = t;
}
