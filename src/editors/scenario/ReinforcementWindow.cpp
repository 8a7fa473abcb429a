/*
 * Edits one side's reinforcement schedules in a dialog that keeps a reinforcement grid and a
 * status grid per schedule and shows one pair at a time. A schedule has the same index in grids,
 * statusGrids and the name box's list, so adding and deleting must touch all three. Select records
 * the index, and Show swaps the visible pair and refreshes the buttons; WindowProc routes the
 * controls' notifications to these steps. Added, copied and deleted schedules stay in the window's
 * own lists until CommitEdits writes them to the side, deletions first and entry points last.
 */
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/PlotwrightResources.h"

#include "app/documents/Win32ScenarioDocument.h"
#include "editors/scenario/ReinforcementGridCtrl.h"
#include "editors/scenario/SEPStatusGrid.h"
#include "editors/scenario/SideDataWindows.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenReinforcement.h"

namespace {

// Counts constructed objects, not visible windows: the constructor adds one and the destructor
// takes it back, so a window whose creation failed still counts until it is deleted.
int& ReinforcementsWindowOpenCount()
{
    static int count = 0;
    return count;
}

// The position is the weighting value itself: WindowProc passes the list index straight to
// SetWeighting, so Favour Them is 2. Reordering the names would change what a value means.
constexpr const char* kWeightingNames[] = {"Standard", "Favour Us", "Favour Them"};
// Set as the shown index when the shown grids are gone, so that the next
// schedule is shown whatever it is.
constexpr int kNoneShown = -2;

} // namespace

ReinforcementWindow::ReinforcementWindow()
{
    ++ReinforcementsWindowOpenCount();
    AttachItem(kNameBox, nameBox);
    AttachItem(kWeighting, weighting);
}

ReinforcementWindow::~ReinforcementWindow()
{
    // DestroyWindow leads to PostNcDestroy, which would delete this object a second time if the
    // flag were still set.
    deletesItself = false;
    if (IsCreated())
        platform::DestroyWindow(*this);
    // The grids go before the count drops, because the force tree relies on the count for as long
    // as a grid may hold a unit.
    grids.clear();
    statusGrids.clear();
    SideWindowRegistry::Of(SideWindowKind::Reinforcements).Remove(this);
    --ReinforcementsWindowOpenCount();
}

int ReinforcementWindow::GetReinforcementsWindowOpenCount() { return ReinforcementsWindowOpenCount(); }

// The side is set before the window is made because OnInitDialog reads it. deletesItself stays
// false until creation has succeeded, so after a failure, even one where OnInitDialog destroyed
// the window, the object is still the caller's to delete.
bool ReinforcementWindow::Create(ScenSide* owner, platform::Window* ownerWindow)
{
    side = owner;
    if (!side.Get() || !CreateFromTemplate(kTemplate, ownerWindow))
        return false;
    deletesItself = true;
    platform::ShowWindow(*this, platform::ShowState::Shown);
    return true;
}

void ReinforcementWindow::PostNcDestroy()
{
    if (deletesItself)
        delete this;
}

platform::Window* ReinforcementWindow::Item(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// Null for an index outside the lists, -1 and kNoneShown included, so handlers can pass selected
// or shown without checking it first.
ReinforcementGridCtrl* ReinforcementWindow::GetGrid(int index) const
{
    return index >= 0 && index < GetScheduleCount() ? grids[static_cast<std::size_t>(index)].get() : nullptr;
}

SEPStatusGrid* ReinforcementWindow::GetStatusGrid(int index) const
{
    return index >= 0 && index < GetScheduleCount() ? statusGrids[static_cast<std::size_t>(index)].get() : nullptr;
}

bool ReinforcementWindow::OnInitDialog()
{
    platform::Window* gridPlace = Item(kGridPlaceholder);
    platform::Window* statusPlace = Item(kStatusPlaceholder);
    ScenSide* owner = side.Get();
    if (!gridPlace || !statusPlace || !owner) {
        // without the grids' places there is no window to edit in
        platform::DestroyWindow(*this);
        return false;
    }
    // The placeholders give the grids their places. OnAdd reuses both rectangles later, and
    // OnDuplicate the status one.
    gridArea = gridPlace->Placement();
    statusArea = statusPlace->Placement();
    SetText(std::string("Reinforcements - ") + owner->GetName());
    platform::RedrawFrame(*this);
    for (const char* name : kWeightingNames)
        weighting.AddString(name);
    for (ScenReinforcementSchedule* schedule : owner->GetReinforcementSchedules()) {
        auto grid = std::make_unique<ReinforcementGridCtrl>(owner, schedule);
        auto status = std::make_unique<SEPStatusGrid>();
        if (!grid->Create(gridArea, this) || !status->CreateForSchedule(owner, schedule, statusArea, this)) {
            platform::DestroyWindow(*this);
            return false;
        }
        status->Fill();
        AppendSchedule(std::move(grid), std::move(status), schedule->GetName());
    }
    // With no schedules, Select(-1) finds shown already at -1 and Show skips the block that sets
    // up the weighting list, so the list has to be disabled here.
    platform::EnableWindow(weighting.Handle(), !grids.empty());
    Select(grids.empty() ? -1 : 0);
    return true;
}

// Takes ownership of both grids and appends to all three lists, so the new schedule's index is
// GetScheduleCount() - 1 afterwards. The pair starts hidden; it appears once the caller selects
// it.
void ReinforcementWindow::AppendSchedule(std::unique_ptr<ReinforcementGridCtrl> grid,
                                         std::unique_ptr<SEPStatusGrid> status, const std::string& name)
{
    platform::ShowWindow(*grid, platform::ShowState::Hidden);
    platform::ShowWindow(*status, platform::ShowState::Hidden);
    grids.push_back(std::move(grid));
    statusGrids.push_back(std::move(status));
    nameBox.AddString(name);
}

void ReinforcementWindow::Select(int index)
{
    selected = index;
    Show(index);
}

// Index -1 means no schedule and shows the two placeholders where the grids would be. The swap is
// skipped when the index is already shown, but the name box and the buttons are refreshed on each
// call.
void ReinforcementWindow::Show(int index)
{
    auto showPair = [this](int at, bool visible) {
        const platform::ShowState state = visible ? platform::ShowState::Shown : platform::ShowState::Hidden;
        if (at == -1) {
            for (int id : {kGridPlaceholder, kStatusPlaceholder})
                if (platform::Window* place = Item(id))
                    platform::ShowWindow(*place, state);
        } else if (at >= 0 && at < GetScheduleCount()) {
            platform::ShowWindow(*grids[static_cast<std::size_t>(at)], state);
            platform::ShowWindow(*statusGrids[static_cast<std::size_t>(at)], state);
        }
    };
    if (index != shown) {
        // nothing to weigh without a schedule
        platform::EnableWindow(weighting.Handle(), index >= 0);
        // After a deletion the old pair no longer exists, so kNoneShown is treated as -1 and hides
        // the placeholders; the next line brings them back if index is -1 too.
        showPair(shown == kNoneShown ? -1 : shown, false);
        showPair(index, true);
        weighting.SetCurSel(index >= 0 ? grids[static_cast<std::size_t>(index)]->GetWeighting() : -1);
        platform::InvalidateRect(weighting, nullptr, true);
        shown = index;
    }
    const bool any = index >= 0;
    platform::EnableWindow(nameBox.Handle(), any);
    nameBox.SetCurSel(index);
    if (!any)
        nameBox.SetWindowText("");
    for (int id : {kDuplicate, kDelete})
        if (platform::Window* button = Item(id)) {
            platform::EnableWindow(button->Handle(), any);
            platform::InvalidateRect(*button, nullptr, true);
        }
    platform::InvalidateRect(nameBox, nullptr, true);
    // Has to follow the change of shown, by which it looks up the grid.
    UpdateRemoveButton();
}

void ReinforcementWindow::UpdateRemoveButton()
{
    if (platform::Window* button = Item(kRemove)) {
        const ReinforcementGridCtrl* grid = GetGrid(shown);
        platform::EnableWindow(button->Handle(), grid && grid->GetSelectedRow() >= 0);
        platform::InvalidateRect(*button, nullptr, true);
    }
}

// Selects the whole text, -1 meaning its end, so that the first key typed replaces the proposed
// name. Select must run before this, as it puts that name into the edit part.
void ReinforcementWindow::FocusNameText()
{
    nameBox.SetEditSel(0, -1);
    platform::SetFocus(&nameBox);
}

void ReinforcementWindow::OnAdd()
{
    // Null marks a schedule the scenario doesn't have yet; applying the grid makes it. The name
    // given to the list below equals the grid's initial one, so the two agree without a call to
    // SetScheduleName.
    auto grid = std::make_unique<ReinforcementGridCtrl>(side.Get(), nullptr);
    auto status = std::make_unique<SEPStatusGrid>();
    if (!grid->Create(gridArea, this) || !status->CreateForSchedule(side.Get(), nullptr, statusArea, this))
        return;
    status->Fill();
    AppendSchedule(std::move(grid), std::move(status), "Untitled");
    Select(GetScheduleCount() - 1);
    FocusNameText();
}

void ReinforcementWindow::OnDuplicate()
{
    ReinforcementGridCtrl* from = GetGrid(selected);
    if (!from)
        return;
    // The list row is kept equal to the typed text by OnNameEdited, so a rename not yet committed
    // is copied too: "North" gives "Copy of North".
    const std::string name = "Copy of " + nameBox.GetLBText(selected);
    std::unique_ptr<ReinforcementGridCtrl> grid(from->Duplicate());
    std::unique_ptr<SEPStatusGrid> status(statusGrids[static_cast<std::size_t>(selected)]->Duplicate(statusArea));
    if (!grid || !status)
        return;
    grid->SetScheduleName(name);
    AppendSchedule(std::move(grid), std::move(status), name);
    Select(GetScheduleCount() - 1);
    FocusNameText();
}

void ReinforcementWindow::OnDelete()
{
    if (!GetGrid(selected))
        return;
    const auto at = static_cast<std::size_t>(selected);
    // A schedule the scenario already has is just remembered here and removed in CommitEdits, so
    // closing without a commit keeps it. One added in this window and not yet applied has no
    // schedule and simply goes with its grid.
    if (ScenReinforcementSchedule* schedule = grids[at]->GetSchedule()) {
        toDelete.emplace_back();
        toDelete.back() = schedule;
    }
    nameBox.DeleteString(selected);
    grids.erase(grids.begin() + static_cast<std::ptrdiff_t>(at));
    statusGrids.erase(statusGrids.begin() + static_cast<std::ptrdiff_t>(at));
    // The schedule after the gap moves into it, or else the last one is taken: of three, deleting
    // index 1 or index 2 selects 1. Deleting the sole schedule gives -1.
    const int next = selected < GetScheduleCount() ? selected : GetScheduleCount() - 1;
    // When index 1 is deleted and 1 is selected next, Show would see an unchanged index and leave
    // the new pair hidden.
    shown = kNoneShown;
    Select(next);
}

void ReinforcementWindow::OnNameEdited()
{
    ReinforcementGridCtrl* grid = GetGrid(selected);
    if (!grid)
        return;
    // Text and caret are read before the row is replaced, since deleting it and setting the
    // selection alter the edit part. Inserting at the same index keeps the list in step with the
    // grids.
    const std::string text = nameBox.GetWindowText();
    grid->SetScheduleName(text);
    // the row takes the text; what is typed and where the caret is stay
    const auto [from, to] = nameBox.GetEditSel();
    nameBox.DeleteString(selected);
    nameBox.InsertString(selected, text);
    nameBox.SetCurSel(selected);
    nameBox.SetEditSel(from, to);
}

bool ReinforcementWindow::CommitEdits()
{
    ScenSide* owner = side.Get();
    if (!owner)
        return true;
    // A pointer that reads null is a schedule already gone. The others leave the side before they
    // are deleted, so that the side doesn't hold on to a deleted one.
    for (CPodPtr<ScenReinforcementSchedule>& gone : toDelete)
        if (ScenReinforcementSchedule* schedule = gone.Get()) {
            owner->RemoveReinforcementSchedule(schedule);
            schedule->Delete();
        }
    toDelete.clear();
    // Apply makes the schedule for a grid that had none. The status grid must get it before its
    // own Apply below, which writes nothing without a schedule.
    for (int i = 0; i < GetScheduleCount(); ++i) {
        grids[static_cast<std::size_t>(i)]->Apply();
        statusGrids[static_cast<std::size_t>(i)]->SetSchedule(grids[static_cast<std::size_t>(i)]->GetSchedule());
    }
    // Waits until the grids have written their units, so that a unit just put into a schedule
    // counts as scheduled.
    owner->DeactivateUnscheduledReinforcements();
    for (auto& status : statusGrids)
        status->Apply();
    if (auto* document = dynamic_cast<Win32ScenarioDocument*>(ScenarioDocument::GetCurrent()))
        document->InvalidateAllViews();
    return true;
}

void ReinforcementWindow::OnOK()
{
    CommitEdits();
    platform::Dialog::OnOK();
}

platform::LResult ReinforcementWindow::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        switch (id) {
        case kNameBox:
            // Picking the row already selected changes nothing; typing arrives as CBN_EDITCHANGE
            // and renames the selected schedule.
            if (code == platform::CBN_SELCHANGE && nameBox.GetCurSel() != selected)
                Select(nameBox.GetCurSel());
            else if (code == platform::CBN_EDITCHANGE && selected >= 0)
                OnNameEdited();
            return 0;
        case kWeighting:
            if (code == platform::CBN_SELCHANGE)
                if (ReinforcementGridCtrl* grid = GetGrid(shown))
                    grid->SetWeighting(weighting.GetCurSel());
            return 0;
        case kAdd:
            if (code == platform::BN_CLICKED)
                OnAdd();
            return 0;
        case kDuplicate:
            if (code == platform::BN_CLICKED)
                OnDuplicate();
            return 0;
        case kDelete:
            if (code == platform::BN_CLICKED)
                OnDelete();
            return 0;
        case kRemove:
            if (code == platform::BN_CLICKED)
                if (ReinforcementGridCtrl* grid = GetGrid(shown)) {
                    grid->RemoveSelectedRow();
                    UpdateRemoveButton();
                }
            return 0;
        case ReinforcementGridCtrl::kId:
            if (code == 1)
                UpdateRemoveButton();
            return 0;
        // OK and Cancel have no case here and go on to the base dialog.
        default:
            break;
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

namespace {

namespace st = platform::styles;

} // namespace

void AddReinforcementWindowTemplate(platform::ResourceModule& module)
{
    using W = ReinforcementWindow;
    platform::DialogTemplate t;
    t.id = W::kTemplate;
    t.style = st::WS_POPUP | st::WS_CAPTION | st::WS_SYSMENU | st::DS_SETFONT;
    t.caption = "Reinforcement Schedule";
    t.box = {0, 0, 496, 231};
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    // The list has no CBS_SORT style: sorted rows would no longer match the indexes of grids and
    // statusGrids.
    add(platform::DialogItem("COMBOBOX", "", W::kNameBox, st::CBS_DROPDOWN | st::WS_VSCROLL | st::WS_TABSTOP,
                          {1, 7, 161, 90}));
    // Boxes are left, top, right, bottom in dialog units, so this button is 40 wide and 14 high.
    add(platform::DialogItem("BUTTON", "&Add", W::kAdd, st::WS_TABSTOP, {166, 6, 206, 20}));
    add(platform::DialogItem("BUTTON", "D&uplicate", W::kDuplicate, st::WS_TABSTOP, {210, 6, 250, 20}));
    add(platform::DialogItem("BUTTON", "&Delete", W::kDelete, st::WS_TABSTOP, {254, 6, 294, 20}));
    add(platform::DialogItem("STATIC", "Weighting", -1, st::SS_LEFT, {300, 9, 340, 19}));
    add(platform::DialogItem("COMBOBOX", "", W::kWeighting, st::CBS_DROPDOWNLIST | st::WS_VSCROLL | st::WS_TABSTOP,
                          {342, 7, 472, 60}));
    add(platform::DialogItem("STATIC", "", W::kGridPlaceholder, st::SS_SUNKEN, {1, 26, 371, 211}));
    add(platform::DialogItem("STATIC", "", W::kStatusPlaceholder, st::SS_SUNKEN, {388, 27, 472, 212}));
    add(platform::DialogItem("BUTTON", "&Remove", W::kRemove, st::WS_TABSTOP, {1, 215, 51, 229}));
    add(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {382, 215, 432, 229}));
    add(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {438, 215, 488, 229}));
    module.dialogs[t.id] = t;
}
