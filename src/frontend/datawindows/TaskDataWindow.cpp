/*
 * Runs the one task window of the program, which a static slot points to. OpenTaskDataWindow makes
 * the window or moves the existing one to another task, then locks the task. LoadFields copies the
 * task into members, UpdateData moves them to and from the controls, and Save checks the times
 * before it writes the task and the plan's matching task. The window observes its task, whose
 * deletion closes it, and the tool selection, which can move it to another task. DestroyWindow
 * ends in PostNcDestroy, which lets go of the task and deletes the window.
 */
#include "frontend/datawindows/TaskDataWindow.h"

#include <algorithm>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/icons/Win32TaskIcons.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/GameObjectLocks.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenConstantTables.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"

const EnumComboItem TaskTypeComboBox::kItems[kItemCount] = {
    {13, "Defend"}, {4, "Secure"}, {5, "Secure Crossing"}, {25, "Deny Crossing"}, {16, "Exit"},
};

TaskTypeComboBox::TaskTypeComboBox() : EnumComboBoxCtrl(kItems, kItemCount)
{
    SetItemHeight(16);
    SetSeparatorHeight(8);
    SetSelectionFieldHeight(16);
}

// Draws the task type's icon, then lets the base class write the text in what is left of the row.
// The icon is centred in height: in a row 4 pixels higher than the icon it starts 2 pixels down. A
// position without an item, or a separator, gets neither.
void TaskTypeComboBox::DrawItemContent(platform::DeviceContext& dc, int position, const platform::Rect& rect)
{
    const int index = GetIndexAt(position);
    if (index < 0 || GetItems()[index].value == kSeparator)
        return;
    const int32_t top = rect.top + (rect.Height() - Win32TaskIcons::kIconHeight) / 2;
    Win32TaskIcons::GetInstance().DrawTaskIcon(dc, {rect.left + 1, top}, GetItems()[index].value, 0);
    platform::Rect text = rect;
    text.left += Win32TaskIcons::kIconWidth + 4;
    EnumComboBoxCtrl::DrawItemContent(dc, position, text);
}

const EnumComboItem TaskPriorityComboBox::kItems[kItemCount] = {
    {0, "Max"}, {1, "High"}, {2, "Medium"}, {3, "Low"}, {4, "Minimum"},
};

TaskPriorityComboBox::TaskPriorityComboBox() : EnumComboBoxCtrl(kItems, kItemCount)
{
    SetValue(NearestTaskPriorityLevel(CPodFloat(1.0)));
}

// Shows the level nearest to the priority, and on a save pass replaces the priority by the entry
// of TaskPriorityLevels for the chosen level. A value between two levels thus becomes the level's
// own once saved. A read-only box, or one without a valid level, leaves the priority alone.
void DDX_TaskPriority(platform::DataExchange& exchange, int controlId, CPodFloat& priority)
{
    auto* box = dynamic_cast<TaskPriorityComboBox*>(exchange.GetControl(controlId));
    if (!box)
        return;
    if (!exchange.saveAndValidate) {
        box->SetValue(NearestTaskPriorityLevel(priority));
        return;
    }
    const int32_t level = box->GetValue();
    if (!box->IsReadOnly() && level >= 0 && level < kTaskPriorityLevelCount)
        priority = TaskPriorityLevels[level];
}

namespace {

struct TaskWindowSlot {
    TaskDataWindow* window = nullptr;
    bool closeCallbackRegistered = false;
};

TaskWindowSlot& TaskSlot()
{
    static TaskWindowSlot slot;
    return slot;
}

void ExchangeTaskCheck(platform::DataExchange& exchange, int controlId, bool& value)
{
    auto* box = dynamic_cast<platform::ButtonControl*>(exchange.GetControl(controlId));
    if (!box)
        return;
    if (exchange.saveAndValidate)
        value = box->GetCheck() == platform::BST_CHECKED;
    else
        box->SetCheck(value ? platform::BST_CHECKED : platform::BST_UNCHECKED);
}

// An empty text for a time before the start day; kept as a stored form of "none".
std::string TaskTimeText(const ZRDateTime& time) { return FormatGameDateTime(time); }

void ShowTaskMessage(const char* text)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = TaskDataWindow::kMessageTitle;
    box.flags = platform::MB_OK | platform::MB_ICONERROR;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

// Shown, on top, the topmost style taken off, and given the focus.
void ActivateTaskWindow(platform::Window& window)
{
    platform::ShowWindow(window, platform::ShowState::Shown);
    window.SetExStyle(window.ExStyle() & ~platform::styles::WS_EX_TOPMOST);
    platform::BringWindowToTop(window);
    platform::SetFocus(&window);
}

} // namespace

// Does not attach itself to the task; OpenTaskDataWindow therefore passes null and calls AttachTo,
// which does.
TaskDataWindow::TaskDataWindow(ScenTask* task) : m_task(task)
{
    AttachItem(kType, m_typeBox);
    AttachItem(kPriority, m_priorityBox);
    LoadFields();
}

// Clears the slot only if it points here; OpenTaskDataWindow relies on this to see whether a
// failed creation has deleted the window.
TaskDataWindow::~TaskDataWindow()
{
    if (TaskSlot().window == this)
        TaskSlot().window = nullptr;
}

platform::Window* TaskDataWindow::GetItem(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// Moves the window's observation from the old task to the new one and reloads the members,
// dropping unsaved edits. Locks stay with the caller, and the controls change only at the next
// UpdateData(false).
void TaskDataWindow::AttachTo(ScenTask* task)
{
    if (m_task)
        m_task->Detach(this);
    m_task = task;
    if (task)
        task->Attach(this);
    LoadFields();
}

void TaskDataWindow::LoadFields()
{
    const ScenTask* task = m_task;
    if (!task)
        return;
    m_type = task->GetType();
    const ScenVictoryCondition* condition = task->GetVictoryCondition();
    m_title = condition ? condition->GetDescription() : std::string();
    m_startText = TaskTimeText(task->GetStartTime());
    m_activationText = TaskTimeText(task->GetObjectiveTime());
    m_endText = TaskTimeText(task->GetEndTime());
    m_durationText = task->GetDuration().GetShortTextCStr();
    m_priority = task->GetPriority();
    // The five settings are held as band numbers that DoDataExchange does not touch. Save turns
    // them back with GetBandFraction, so a setting can return as its band's fraction instead of
    // the exact value read.
    m_aggressionBand = TaskAggressionBands.FindBand(task->GetAggression());
    m_lossesBand = TaskLossesBands.FindBand(task->GetLossesSetting());
    m_ammoBand = TaskAmmoBands.FindBand(task->GetAmmoLevel());
    m_basicsBand = TaskBasicsBands.FindBand(task->GetBasicsLevel());
    m_fuelBand = TaskFuelBands.FindBand(task->GetFuelLevel());
    // The window shows half the frontage: 6 gives radius 3, and Save writes 6 again; 7 also gives
    // 3 and is saved as 6.
    m_radius = task->GetFrontage() / 2;
    m_rebuildBridge = task->GetDataWindowFlag();
}

// Also called by OpenTaskDataWindow to refresh a window that is open already, so it must stay
// repeatable.
bool TaskDataWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    const ScenSide* side = m_task ? m_task->GetSide() : nullptr;
    SetText(std::string(kCaptionPrefix) + (side && side->GetName() ? side->GetName() : ""));
    if (IsCreated())
        platform::RedrawFrame(*this);
    if (platform::Window* box = GetItem(kRebuildBridge))
        platform::ShowWindow(*box, m_type == kSecureCrossing ? platform::ShowState::Shown : platform::ShowState::Hidden);
    UpdateData(false);
    return true;
}

void TaskDataWindow::DoDataExchange(platform::DataExchange& exchange)
{
    DDX_EnumCombo(exchange, kType, m_type);
    DDX_Text(exchange, kTitle, m_title);
    DDX_Text(exchange, kStart, m_startText);
    DDX_Text(exchange, kActivation, m_activationText);
    DDX_Text(exchange, kEnd, m_endText);
    DDX_Text(exchange, kDuration, m_durationText);
    DDX_TaskPriority(exchange, kPriority, m_priority);
    DDX_Count(exchange, kRadius, m_radius, true);
    ExchangeTaskCheck(exchange, kRebuildBridge, m_rebuildBridge);
}

// Writes nothing to the task until the times have been read and compared, so a refused save leaves
// it untouched. False when the task is gone, UpdateData fails or a time is refused, and OnOK then
// keeps the window open.
bool TaskDataWindow::Save()
{
    ScenTask* task = m_task;
    if (!task || !UpdateData(true))
        return false;
    ZRDateTime start, end, activation;
    // An empty activation is allowed. LoadFields gives the empty text for a time before the start
    // day, so a task without an activation keeps none through a save.
    const bool hasActivation = !m_activationText.empty();
    const char* fault = nullptr;
    // The first fault found is the one reported, and the comparisons come last because they need
    // the parsed times. Limits are inclusive: with the start at minute 100 and the end at 200, an
    // activation at 200 passes and one at 201 is refused. The start may equal the end.
    if (!ParseGameDateTime(m_startText.c_str(), start))
        fault = kBadStart;
    else if (!ParseGameDateTime(m_endText.c_str(), end))
        fault = kBadEnd;
    else if (hasActivation && !ParseGameDateTime(m_activationText.c_str(), activation))
        fault = kBadActivation;
    else if (start > end)
        fault = kStartAfterEnd;
    else if (hasActivation && (activation < start || activation > end))
        fault = kActivationOutside;
    if (fault) {
        ShowTaskMessage(fault);
        return false;
    }

    task->SetType(m_type);
    if (ScenVictoryCondition* condition = task->GetVictoryCondition())
        condition->SetDescription(m_title);
    task->SetStartTime(start);
    task->SetEndTime(end);
    // no activation time is minute 0, before every start day
    task->SetObjectiveTime(hasActivation ? activation : ZRDateTime(0));
    task->SetPriority(m_priority);
    task->SetAggression(TaskAggressionBands.GetBandFraction(m_aggressionBand));
    task->SetLossesSetting(TaskLossesBands.GetBandFraction(m_lossesBand));
    task->SetAmmoLevel(TaskAmmoBands.GetBandFraction(m_ammoBand));
    task->SetBasicsLevel(TaskBasicsBands.GetBandFraction(m_basicsBand));
    task->SetFuelLevel(TaskFuelBands.GetBandFraction(m_fuelBand));
    // a pasted sign would give a negative extent
    m_radius = std::clamp(m_radius, 0, kLargestRadius);
    task->SetFrontage(m_radius * 2);
    task->SetDepth(m_radius * 2);
    task->SetDataWindowFlag(m_rebuildBridge);

    // The plan's matching task takes over the saved values first; the handler's refresh and
    // NotifyEdited follow, so that both work on the new ones. Without a document, a plan or a
    // matching task this step is skipped.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (GamePlan* plan = document ? document->GetGamePlan() : nullptr)
        if (GameTask* gameTask = plan->FindTaskForScenTask(*task)) {
            gameTask->SetFromScenTask(*task);
            if (GameAnimGameTaskHandler* handler = document->GetGameTaskHandler())
                handler->RefreshGameTasks();
            gameTask->NotifyEdited();
        }
    if (Win32ScenarioDocument* shown = Win32ScenarioDocument::GetCurrent())
        shown->InvalidateAllViews();
    // Comes last, so that observers, this window among them, find the task and the plan's task
    // already changed.
    task->NotifyChanged();
    return true;
}

void TaskDataWindow::OnTypeChanged()
{
    m_type = m_typeBox.GetValue();
    platform::Window* box = GetItem(kRebuildBridge);
    if (m_type == kSecureCrossing) {
        if (box)
            platform::ShowWindow(*box, platform::ShowState::Shown);
        return;
    }
    // Save reads the check box again, so both the member and the hidden box are cleared; a tick
    // left in the box would come back with the next UpdateData(true).
    m_rebuildBridge = false;
    if (auto* check = dynamic_cast<platform::ButtonControl*>(box)) {
        check->SetCheck(platform::BST_UNCHECKED);
        platform::ShowWindow(*check, platform::ShowState::Hidden);
    }
}

// Reads all exchanged controls, not just the radius, and writes them back only when the radius was
// out of range: -5 becomes 0, and a value above kLargestRadius becomes that limit.
void TaskDataWindow::OnRadiusLeft()
{
    UpdateData(true);
    const int32_t kept = std::clamp(m_radius, 0, kLargestRadius);
    if (kept != m_radius) {
        m_radius = kept;
        UpdateData(false);
    }
}

void TaskDataWindow::OnOK()
{
    if (Save())
        Close();
}

void TaskDataWindow::OnCancel()
{
    LoadFields();
    Close();
}

void TaskDataWindow::Close()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

void TaskDataWindow::PostNcDestroy()
{
    if (m_task) {
        datawindows::UnlockObject(m_task);
        m_task->Detach(this);
        m_task = nullptr;
    }
    datawindows::SetNoDataWindowOpen(true);
    delete this;
}

// Follows the first selected waypoint to its marker, the marker's game task and that task's
// counterpart on the selected side; a break anywhere in this chain leaves the window as it is.
void TaskDataWindow::OnSelectionChanged()
{
    ToolSelections& selection = ToolSelections::GetInstance();
    const auto& objects = selection.GetSelectedTaskObjects();
    ScenSide* side = selection.GetSelectedSide();
    if (objects.empty() || !side || !m_task)
        return;
    GameAnimWayPoint* wayPoint = nullptr;
    for (const ToolSelectedObject& object : objects)
        if ((wayPoint = ToolSelectedWayPoint::WayPointOf(object)))
            break;
    const GameAnimTask* marker = wayPoint ? wayPoint->GetTask() : nullptr;
    const GameTask* gameTask = marker ? marker->GetGameTask() : nullptr;
    ScenTask* found = gameTask ? side->FindTaskForGameTask(*gameTask) : nullptr;
    if (!found)
        return;
    const ScenVictoryCondition* wanted = found->GetVictoryCondition();
    const ScenVictoryCondition* shown = m_task->GetVictoryCondition();
    // Tasks are compared by their victory condition's description, so equal texts, or a task
    // without a condition, keep the window where it is. The call reuses this window through the
    // slot and replaces unsaved edits with the new task's values.
    if (wanted && shown && wanted->GetDescription() != shown->GetDescription())
        OpenTaskDataWindow(found, Owner());
}

void TaskDataWindow::Update(int code, void* argument)
{
    switch (code) {
    case ToolSelections::kChangeNotice:
        OnSelectionChanged();
        break;
    case ScenTask::kNotifyDeleted:
        // Forgotten at once: until the close arrives nothing may read it, and
        // its address must not stay locked for the next object made there.
        if (m_task) {
            datawindows::UnlockObject(m_task);
            m_task->Detach(this);
            m_task = nullptr;
        }
        // Posted, because calling Close would delete the window while this notification is still
        // running through it.
        if (IsCreated())
            platform::PostMessage(Handle(), platform::msg::Close, 0, 0);
        break;
    default:
        ZRObserver::Update(code, argument);
        break;
    }
}

platform::LResult TaskDataWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Close) {
        Close();
        return 0;
    }
    if (message == platform::msg::CtlColorEdit || message == platform::msg::CtlColorListBox ||
        message == platform::msg::CtlColorBtn) {
        reinterpret_cast<platform::DeviceContext*>(wParam)->SetTextColor(platform::GetSysColor(platform::COLOR_BTNTEXT));
        return 0;
    }
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam), code = platform::HighWord(wParam);
        if (id == kType && code == platform::CBN_SELCHANGE) {
            platform::LResult result = platform::Dialog::WindowProc(message, wParam, lParam);
            OnTypeChanged();
            return result;
        }
        if (id == kRadius && code == platform::EN_KILLFOCUS) {
            OnRadiusLeft();
            return 0;
        }
        if (code == platform::BN_CLICKED) {
            switch (id) {
            case kSaveButton:
                Save();
                return 0;
            case kOkButton:
                OnOK();
                return 0;
            case kRevertButton:
                LoadFields();
                UpdateData(false);
                return 0;
            case kCancelButton:
                OnCancel();
                return 0;
            default:
                break;
            }
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

TaskDataWindow* GetOpenTaskDataWindow() { return TaskSlot().window; }

void CloseTaskDataWindow(ScenarioDocument&)
{
    if (TaskDataWindow* window = TaskSlot().window) {
        if (window->IsCreated())
            platform::DestroyWindow(*window);
        else
            delete window;
    }
    // PostNcDestroy sets this too, but does not run for a window deleted uncreated or when none
    // was open.
    datawindows::SetNoDataWindowOpen(true);
}

bool OpenTaskDataWindow(ScenTask* task, platform::Window* parent)
{
    // the templates live in the front end's module, which the game registers as it needs it
    platform::RegisterResourceModule(&FrontEndResources());
    TaskWindowSlot& slot = TaskSlot();
    if (!task)
        return false;
    if (TaskDataWindow* window = slot.window) {
        if (window->m_task != task) {
            if (window->m_task)
                datawindows::UnlockObject(window->m_task);
            window->AttachTo(task);
        }
        ActivateTaskWindow(*window);
        window->OnInitDialog();
    } else {
        auto* made = new TaskDataWindow(nullptr);
        made->AttachTo(task);
        // Set before creation, so that the slot shows after a failure whether the window still
        // exists.
        slot.window = made;
        if (!made->CreateFromTemplate(TaskDataWindow::kTemplateId, parent)) {
            // a window that was made and destroyed has deleted itself
            if (slot.window == made)
                delete made;
            return false;
        }
        made->SetOwner(parent);
        ToolSelections::GetInstance().Attach(made);
    }
    if (!slot.closeCallbackRegistered) {
        ScenarioDocument::AddCloseCallback(CloseTaskDataWindow);
        slot.closeCallbackRegistered = true;
    }
    ActivateTaskWindow(*slot.window);
    datawindows::SetNoDataWindowOpen(false);
    // Locked after creation, so a failed creation does not get as far as taking the lock. The
    // answer is LockObject's: false when the task was locked anonymously already, as it is when
    // the window was showing it.
    return datawindows::LockObject(task);
}
