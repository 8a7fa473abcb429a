/*
 * Shows sides and their units as a tree and lets the user create, copy, delete, move, export and
 * import units in it. Commands act on the selected item and change the scenario and the tree items
 * side by side, then have the map views redrawn. Mouse and key messages enter through WindowProc;
 * during a drag, DragOver marks the target and sets the scroll state, the timer message scrolls by
 * it, and Drop moves the unit to the marked target. In the other direction, Update and
 * ShowSelection carry stored unit data and the map's selection back into the tree.
 */
#include "editors/scenario/PWForceTreeCtrl.h"

#include "app/documents/PlotwrightDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/ForceListImport.h"
#include "editors/scenario/ForceListXml.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/waitcursor.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

#include "editors/scenario/PWMainAppWindow.h"

namespace {

// Returns the button pressed, which callers compare with the platform's ids; a plain notice
// ignores it.
int AskForceTree(const char* text, std::uint32_t flags)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.flags = flags;
    box.hasOwner = true;
    return platform::ShowMessageBox(box);
}

// The chosen picture of a unit brought up to date on the map.
void RefreshUnitPicture(ScenRealForce* unit)
{
    // The flag is set even for a unit that has no picture yet; only the reset needs one.
    unit->SetDisplayChanged(true);
    if (GameAnimForce* anim = unit->GetAnimForce())
        anim->ResetFromUnit();
}

void PurgeDeletedPictures()
{
    // Asked first because there may be no manager, and then there are no pictures to purge.
    if (GameAnimManager::HasInstance())
        GameAnimManager::GetInstance().PurgeDeadObjects();
}

} // namespace

PWForceTreeCtrl::PWForceTreeCtrl() : InteractionFilter(this) {}

PWForceTreeCtrl::~PWForceTreeCtrl()
{
    // Comes before the window is destroyed, because stopping the timer needs its handle.
    StopScrollTimer();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// ------------------------------------------------------------------ commands

bool PWForceTreeCtrl::HandlesCommand(int id) const
{
    switch (id) {
    case kOpenUnitData:
    case kNewSubordinate:
    case kDuplicate:
    case kDelete:
    case kNewSupremeForce:
    case kMoveHere:
    case kExport:
    case kImport:
        return true;
    default:
        return false;
    }
}

// A side's top unit has no parent and so can be neither duplicated nor deleted, and a side takes a
// new supreme force only while it has none. The other commands of the tree count as enabled and
// check the selection when they run.
bool PWForceTreeCtrl::IsCommandEnabled(int id) const
{
    const Item item = GetSelectedItem();
    switch (id) {
    case kDuplicate:
    case kDelete: {
        const ScenRealForce* unit = ItemToUnit(item);
        return unit && unit->GetParentForce();
    }
    case kNewSupremeForce: {
        const ScenSide* side = ItemToSide(item);
        return side && !side->GetTopForce();
    }
    default:
        return HandlesCommand(id);
    }
}

bool PWForceTreeCtrl::OnCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    // A disabled command still belongs to the tree: it is reported as handled, so that it is not
    // offered elsewhere.
    if (!IsCommandEnabled(id))
        return true;
    switch (id) {
    case kOpenUnitData: OpenUnitData(); break;
    case kNewSubordinate: NewSubordinate(); break;
    case kDuplicate: Duplicate(); break;
    case kDelete: Delete(); break;
    case kNewSupremeForce: NewSupremeForce(); break;
    // The selected unit is the one that moves; its new superior is the item highlighted as drop
    // target.
    case kMoveHere: MoveHereAsSubordinate(ItemToUnit(GetSelectedItem())); break;
    case kExport: Export(); break;
    case kImport: ImportForceList(); break;
    default: break;
    }
    return true;
}

// Units and sides have a menu each; an item that is neither gets none. The menu opens only if its
// template exists and the main window is the editor's frame.
void PWForceTreeCtrl::ShowContextMenu(Item item, platform::Point screen)
{
    const int menuId = ItemToUnit(item) ? kUnitMenu : ItemToSide(item) ? kSideMenu : 0;
    const platform::MenuTemplate* menu = menuId ? platform::FindMenuTemplate(menuId) : nullptr;
    auto* frame = dynamic_cast<PWMainAppWindow*>(ZRApplication::GetMainWindow());
    if (!menu || menu->items.empty() || !frame)
        return;
    // the commands travel the main window's routing back to the tree
    frame->GetMenuPopup().Open(*frame, menu->items.front().items, screen,
                               [this, frame](std::int32_t id) -> platform::MenuItemState {
                                   // The tree answers for its own commands from the current
                                   // selection; the frame answers for the rest.
                                   if (HandlesCommand(id))
                                       return {IsCommandEnabled(id), false};
                                   return frame->GetCommandState(id);
                               });
}

// Needs a selected unit as superior. The new unit is placed under it before its tree item is made,
// then selected and scrolled into view.
void PWForceTreeCtrl::NewSubordinate()
{
    const Item parent = GetSelectedItem();
    ScenRealForce* superior = ItemToUnit(parent);
    if (!superior)
        return;
    // The local pointer keeps the new unit alive until the function is done with it.
    CPtr<ScenRealForce> unit(new ScenRealForce());
    unit->InitialiseUnder(superior);
    const Item item = InsertUnitTree(parent, unit.Get());
    Expand(parent, TVE_EXPAND);
    SelectItem(item);
    EnsureVisible(item);
    ToolView::UpdateAllViews();
}

// Acts only on a side without a top unit, and tests this itself besides IsCommandEnabled. The
// side's item is expanded, but the selection stays on the side.
void PWForceTreeCtrl::NewSupremeForce()
{
    const Item sideItem = GetSelectedItem();
    ScenSide* side = ItemToSide(sideItem);
    if (!side || side->GetTopForce())
        return;
    CPtr<ScenRealForce> unit(new ScenRealForce());
    unit->InitialiseAtTop(side);
    // The new unit is handed to the current document; without one, this step is left out.
    if (PlotwrightDocument* document = PlotwrightDocument::GetCurrent())
        document->AddCommand(unit.Get());
    InsertUnitTree(sideItem, unit.Get());
    Expand(sideItem, TVE_EXPAND);
}

// Copies a unit under the given superior and, if asked, everything below it, with each copy in
// turn serving as superior for the next level. A unit with two subordinates, one of which has one
// of its own, yields four new units. No tree items are made here.
CPtr<ScenRealForce> PWForceTreeCtrl::DuplicateUnder(ScenRealForce& source, ScenRealForce* superior,
                                                    bool withSubordinates)
{
    CPtr<ScenRealForce> copy(new ScenRealForce());
    copy->CopyFrom(source, superior);
    RefreshUnitPicture(copy.Get());
    if (withSubordinates) {
        // the list as it stands: the copies join the new unit, not the source
        std::vector<CPtr<ScenRealForce>> subordinates;
        // Empty references in the list are passed over.
        for (const auto& subordinate : source.GetSubordinates())
            if (ScenRealForce* unit = subordinate.Get())
                subordinates.emplace_back(unit);
        for (const CPtr<ScenRealForce>& subordinate : subordinates)
            DuplicateUnder(*subordinate, copy.Get(), true);
    }
    return copy;
}

// The copy becomes a sibling of the source, so a unit without a superior is left alone. The
// question about subordinates is put only if there are some, and Cancel leaves before anything has
// been copied.
void PWForceTreeCtrl::Duplicate()
{
    const Item item = GetSelectedItem();
    ScenRealForce* source = ItemToUnit(item);
    ScenRealForce* superior = source ? source->GetParentForce() : nullptr;
    if (!superior)
        return;
    bool withSubordinates = false;
    if (!source->GetSubordinates().empty()) {
        const int answer = AskForceTree(kDuplicateSubUnits, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return;
        withSubordinates = answer == platform::IDYES;
    }
    const CPtr<ScenRealForce> copy = DuplicateUnder(*source, superior, withSubordinates);
    // One call after the whole copy is complete, placed under the parent of the source's item.
    const Item added = InsertUnitTree(GetParentItem(item), copy.Get());
    SelectItem(added);
    EnsureVisible(added);
    ToolView::UpdateAllViews();
}

// For A with subordinates B and C the pending list becomes B, C, A. It removes tree items and
// gathers units but deletes no unit; that is left to the caller.
void PWForceTreeCtrl::CollectForDelete(Item item)
{
    // subordinates before their superior, so that each unit's own cascade finds it alone
    while (const Item child = GetChildItem(item))
        CollectForDelete(child);
    // Read before the item is deleted, as the item can no longer lead to its unit afterwards.
    ScenRealForce* unit = ItemToUnit(item);
    DeleteItem(item);
    if (unit) {
        // The counted pointer keeps the unit alive until its turn in Delete; the tree stops
        // observing it at once.
        m_pendingDeletes.emplace_back(unit);
        OnUnitRemoved(unit);
    }
}

// Refused while the reinforcements window is open. A unit without subordinates goes without a
// question, whereas a whole subtree needs a confirmation, asked before anything is removed.
void PWForceTreeCtrl::Delete()
{
    if (ReinforcementWindow::IsReinforcementsWindowOpen()) {
        AskForceTree(kReinforcementsOpen, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    const Item item = GetSelectedItem();
    ScenRealForce* unit = ItemToUnit(item);
    if (!unit || !unit->GetParentForce())
        return;
    // The item to select afterwards has to be found while the old one still has neighbours. Among
    // A, B and C, deleting B selects C and deleting C selects B; an only child gives way to its
    // superior's item, which exists because the unit has a parent.
    Item next = GetNextSiblingItem(item);
    if (!next)
        next = GetPrevSiblingItem(item);
    if (!next)
        next = GetParentItem(item);
    if (!ItemHasChildren(item)) {
        // Holds the unit through the removal of its item, since it is still needed for its own
        // Delete.
        CPtr<ScenRealForce> keep(unit);
        DeleteItemTree(item);
        unit->Delete();
        PurgeDeletedPictures();
    } else {
        if (AskForceTree(kDeleteSubtree, platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
            return;
        CollectForDelete(item);
        // Starts only after all the items are gone, so the tree never shows a unit that has
        // already been deleted.
        for (const CPtr<ScenRealForce>& pending : m_pendingDeletes)
            pending->Delete();
        // Lets go of the units and leaves the list empty for the next deletion.
        m_pendingDeletes.clear();
        // the pictures of every deleted unit go with them
        PurgeDeletedPictures();
    }
    EnsureVisible(next);
    SelectItem(next);
    ToolView::UpdateAllViews();
}

// Asks about subordinates only when the unit has some; Cancel ends the command before any file is
// chosen.
void PWForceTreeCtrl::Export()
{
    ScenRealForce* unit = ItemToUnit(GetSelectedItem());
    if (!unit)
        return;
    bool withSubordinates = false;
    if (!unit->GetSubordinates().empty()) {
        const int answer = AskForceTree(kExportSubUnits, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return;
        withSubordinates = answer == platform::IDYES;
    }
    ExportForceList(ZRApplication::GetMainWindow(), *unit, withSubordinates);
}

// The list is read into a side that already has a top unit, so a side without one gets a message
// instead.
void PWForceTreeCtrl::ImportForceList()
{
    const Item sideItem = GetSelectedItem();
    ScenSide* side = ItemToSide(sideItem);
    if (!side)
        return;
    ScenRealForce* top = side->GetTopForce();
    if (!top) {
        AskForceTree(kTopUnitNeeded, platform::MB_OK);
        return;
    }
    // The leading colons pick the free function, as the member of the same name would hide it. A
    // missing establishment or an import that does not happen leaves the tree as it is.
    if (!GetEstabDatabase() || !::ImportForceList(ZRApplication::GetMainWindow(), *side, *GetEstabDatabase()))
        return;
    // The import changes units behind the tree's back, so the items from the top unit down are
    // thrown away and built anew.
    DeleteItemTree(FindItem(top));
    const Item item = InsertUnitTree(sideItem, top);
    RefreshUnitPicture(top);
    SelectItem(item);
    Expand(item, TVE_EXPAND);
    EnsureVisible(item);
    ToolView::UpdateAllViews();
}

// Both units must belong to the same side, and a unit cannot go onto itself or below itself. If A
// stands above B, B may be dropped on A but A not on B. Sides are no targets, since their items
// give no unit.
bool PWForceTreeCtrl::CanDropOn(const ScenRealForce* dragged, Item item) const
{
    const ScenRealForce* target = ItemToUnit(item);
    return dragged && target && target != dragged && target->GetSide() == dragged->GetSide() &&
           !dragged->IsAncestorOf(target);
}

void PWForceTreeCtrl::MoveHereAsSubordinate(ScenRealForce* moved)
{
    // Read before any items are rebuilt; from then on the target is followed as a unit, not as an
    // item.
    const Item targetItem = GetDropHilightItem();
    ScenRealForce* target = ItemToUnit(targetItem);
    // outside a drag no item is highlighted; a move under its own subordinate would close a loop
    if (!moved || !target || target == moved || !CanDropOn(moved, targetItem))
        return;
    // Keeps the unit alive while it passes from one superior to the other.
    CPtr<ScenRealForce> keep(moved);
    target->AddSubordinate(moved, true);
    moved->SetSuperForce(target);
    DeleteItemTree(FindItem(moved));
    // Looked up afresh because the deletion above has changed the tree.
    const Item parent = FindItem(target);
    const Item item = InsertUnitTree(parent, moved);
    Expand(parent, TVE_EXPAND);
    // Rebuilt items carry no selection marks, so these are restored first; selecting the moved
    // unit afterwards makes it the current item.
    ShowSelection();
    SelectItem(item);
    EnsureVisible(item);
    ToolView::UpdateAllViews();
}

// ------------------------------------------------------------------ observer

void PWForceTreeCtrl::Update(int code, void* argument)
{
    // Stored data changes just the label and picture of one item, so it is patched in place and
    // keeps its position and its expanded state. A null unit or one without an item is passed
    // over; other notices go to the base class.
    if (code == UnitDataRecord::kNotifyUnitStored) {
        auto* unit = static_cast<ScenRealForce*>(argument);
        if (const Item item = unit ? FindItem(unit) : 0) {
            SetItemText(item, unit->GetName());
            const int image = GetUnitImage(unit);
            // The same picture serves for the item's normal and its selected state.
            SetItemImage(item, image, image);
        }
        return;
    }
    PlotwrightForceList::Update(code, argument);
}

// Asks about the window that holds the tree, not about the tree itself; without a window or a
// parent it counts as not shown.
bool PWForceTreeCtrl::IsShown() const
{
    const platform::Window* parent = IsCreated() ? Parent() : nullptr;
    return parent && platform::IsWindowVisible(*parent);
}

// Copies the selection held by units and sides onto the items, where several can be marked at once
// although the control has a single current item.
void PWForceTreeCtrl::ShowSelection()
{
    // Clearing the current item calls OnSelectionChanging; the flag keeps that from clearing the
    // very selection about to be shown.
    m_showingSelection = true;
    SelectItem(0);
    m_showingSelection = false;
    Item firstUnit = 0;
    Item firstSide = 0;
    Item item = GetRootItem();
    while (item) {
        bool selected = false;
        if (ScenRealForce* unit = ItemToUnit(item)) {
            GameAnimForce* anim = unit->GetAnimForce();
            // A unit without a picture on the map counts as not selected.
            selected = anim && anim->IsSelected();
            if (selected && !firstUnit)
                firstUnit = item;
        } else if (ScenSide* side = ItemToSide(item)) {
            selected = side->IsSelected();
            if (selected && !firstSide)
                firstSide = item;
        }
        // Written for unselected items too, which removes marks left from before.
        SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        // pre-order over the whole tree
        if (const Item child = GetChildItem(item)) {
            item = child;
            continue;
        }
        // With no children left, climb until an ancestor has a next sibling; climbing past the
        // last root gives 0 and ends the walk.
        while (item && !GetNextSiblingItem(item))
            item = GetParentItem(item);
        if (item)
            item = GetNextSiblingItem(item);
    }
    // A selected unit takes precedence over a selected side, even if the side comes first in the
    // tree.
    if (firstUnit)
        EnsureVisible(firstUnit);
    else if (firstSide)
        EnsureVisible(firstSide);
}

// Makes the tree an observer of the unit, so that Update hears of its changes; OnUnitRemoved is
// the counterpart and has to follow for each unit whose item goes.
void PWForceTreeCtrl::OnUnitInserted(ScenRealForce* unit) { unit->Attach(this); }

void PWForceTreeCtrl::OnUnitRemoved(CPodPersistent* object)
{
    // The parameter is a general object; one that is not a unit is ignored.
    if (auto* unit = dynamic_cast<ScenRealForce*>(object))
        unit->Detach(this);
}

void PWForceTreeCtrl::OnSelectionChanging(Item item)
{
    if (m_showingSelection)
        return;
    // A new choice ends any highlight left from a drag, so that a later move command does not find
    // an old target.
    SelectDropTarget(0);
    if (ScenRealForce* unit = ItemToUnit(item))
        SelectUnit(unit);
    else
        SelectSide(ItemToSide(item));
    // Sent after the selection is complete, so that listeners see the new state; an item of
    // neither kind reaches SelectSide as null.
    ToolSelections::DeliverChangeNotice();
}

// ------------------------------------------------------------------ drags

void PWForceTreeCtrl::StartScrollTimer()
{
    // The flag records that a timer runs, so that StopScrollTimer can be called from several
    // places and more than once.
    platform::SetTimer(Handle(), kScrollTimer, kScrollPeriod);
    m_scrollTimer = true;
}

void PWForceTreeCtrl::StopScrollTimer()
{
    // The timer belongs to the window, so it is stopped only while the window exists; the flag is
    // cleared either way.
    if (m_scrollTimer && IsCreated())
        platform::KillTimer(Handle(), kScrollTimer);
    m_scrollTimer = false;
}

void PWForceTreeCtrl::OnDragBegin(const InteractionMouse& m, int button)
{
    (void)button;
    // Pressing beside a unit, or on a side, starts no drag and no timer.
    ScenRealForce* unit = UnitAtPoint({m.x, m.y});
    if (!unit)
        return;
    DragDrop::BeginDrag(*this, {m.x, m.y}, new ForceTreeDragObject(unit));
    StartScrollTimer();
}

void PWForceTreeCtrl::OnDragEnd(const InteractionMouse&, int)
{
    StopScrollTimer();
    m_scrollState = kScrollNone;
}

void PWForceTreeCtrl::OnRightClick(const InteractionMouse& m)
{
    std::uint32_t where = 0;
    const Item item = HitTest({m.x, m.y}, &where);
    // The point must lie on the item itself; the empty space to its right opens no menu.
    if (item && (where & TVHT_ONITEM))
        ShowContextMenu(item, platform::ClientToScreen(*this, {m.x, m.y}));
}

// Returns whether the tree takes the drag at this point, and leaves the target highlighted for
// Drop. It takes only unit drags, and only while a unit is selected in the tree.
bool PWForceTreeCtrl::DragOver(DragDrop::DropRecord& record)
{
    auto* object = dynamic_cast<ForceDragObject*>(record.object);
    if (!object || !ItemToUnit(GetSelectedItem()))
        return false;
    const platform::Rect window = platform::GetWindowRect(*this);
    // Turns the screen position into one relative to the window's top: 210 with the top at 200
    // gives 10, which scrolls up if kScrollBand is at least 10. In a window so low that the bands
    // overlap, the upper one wins.
    const std::int32_t y = record.y - window.top;
    const std::int32_t height = platform::GetClientRect(*this).Height();
    if (y >= 0 && y <= kScrollBand)
        m_scrollState = kScrollUp;
    else if (y >= height - kScrollBand && y <= height)
        m_scrollState = kScrollDown;
    else
        m_scrollState = kScrollNone;
    std::uint32_t where = 0;
    const Item item = HitTest(platform::ScreenToClient(*this, {record.x, record.y}), &where);
    // Unlike the context menu, the space to the right of a label counts as the item too, which
    // makes it easier to hit.
    if (item && (where & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) && CanDropOn(object->GetUnit(), item)) {
        SelectDropTarget(item);
        return true;
    }
    SelectDropTarget(0);
    // Inside a scroll band the drag is taken even without a target, so scrolling can go on; a drop
    // there finds no highlight and moves nothing.
    return m_scrollState != kScrollNone;
}

// Takes back what DragOver left behind: the highlight, the timer and the direction of scrolling.
void PWForceTreeCtrl::DragLeave(DragDrop::DropRecord&)
{
    SelectDropTarget(0);
    StopScrollTimer();
    m_scrollState = kScrollNone;
}

void PWForceTreeCtrl::Drop(DragDrop::DropRecord& record)
{
    auto* object = dynamic_cast<ForceDragObject*>(record.object);
    // Relies on the highlight from the last DragOver, so the unit goes where the user saw it
    // marked. The highlight is cleared only after the move, which reads it.
    if (object && ItemToUnit(GetDropHilightItem()))
        MoveHereAsSubordinate(object->GetUnit());
    SelectDropTarget(0);
    StopScrollTimer();
    m_scrollState = kScrollNone;
}

// ------------------------------------------------------------------ messages

void PWForceTreeCtrl::KeyDown(std::uint16_t key)
{
    const Item item = GetSelectedItem();
    ScenRealForce* unit = ItemToUnit(item);
    switch (key) {
    case platform::vk::Return:
        if (unit)
            OpenUnitData();
        return;
    case platform::vk::Insert:
        if (unit)
            NewSubordinate();
        else if (ItemToSide(item))
            OnCommand(kNewSupremeForce);
        return;
    case platform::vk::Delete:
        // The same condition as in IsCommandEnabled: the key does nothing on a side or its top
        // unit.
        if (unit && unit->GetParentForce()) {
            platform::BeginWaitCursor();
            Delete();
            platform::EndWaitCursor();
        }
        return;
    case platform::vk::Apps: {
        platform::Rect label;
        // Without a pointer position the menu opens at the top left of the label, provided the
        // label's rectangle can be had.
        if (item && GetItemRect(item, label, true))
            ShowContextMenu(item, platform::ClientToScreen(*this, {label.left, label.top}));
        return;
    }
    default:
        // Keys not used here, such as the arrows, keep the tree control's own behaviour.
        ForceTreeCtrl::WindowProc(platform::msg::KeyDown, key, 0);
        return;
    }
}

platform::LResult PWForceTreeCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    // A release addressed here before the drag begun by the move ahead of it
    // took the pointer: the drag ends with it.
    if (message == msg::LButtonUp && DragDrop::InputHandler::GetInstance().IsDragging()) {
        // Screen coordinates are needed because the drop may land in another window.
        DragDrop::InputHandler::GetInstance().EndDragAt(platform::ClientToScreen(*this, platform::MousePoint(lParam)));
        return 0;
    }
    // The interaction filter sees each message first and normally ends it. Button presses go on
    // even when it took them, because the tree still has to set its selection, and the commands
    // depend on that.
    if (HandleMessage(message, wParam, lParam) && message != msg::LButtonDown && message != msg::LButtonDblClk &&
        message != msg::RButtonDown)
        return 0;
    switch (message) {
    case msg::RButtonDown: {
        platform::SetFocus(this);
        std::uint32_t where = 0;
        const Item item = HitTest(platform::MousePoint(lParam), &where);
        // Selects the item under the pointer before the menu opens, so that its commands act on
        // what was clicked; a click on empty space clears the selection.
        SelectItem(item && (where & TVHT_ONITEM) ? item : 0);
        return 0;
    }
    case msg::KeyDown:
        KeyDown(static_cast<std::uint16_t>(wParam));
        return 0;
    case msg::Char:
        // Enter opened the unit as the key went down
        if (wParam == '\r')
            return 0;
        break;
    case msg::Timer:
        // Scrolls one row per tick in the direction DragOver last set; timers with other ids go to
        // the base class.
        if (wParam == kScrollTimer) {
            if (m_scrollState == kScrollUp)
                SetScrollRow(GetScrollRow() - 1);
            else if (m_scrollState == kScrollDown)
                SetScrollRow(GetScrollRow() + 1);
            return 0;
        }
        break;
    case msg::Destroy:
        // The last moment at which the window's handle can still stop the timer.
        StopScrollTimer();
        break;
    default:
        break;
    }
    return ForceTreeCtrl::WindowProc(message, wParam, lParam);
}
