/*
 * Keeps a tree of one side's units in step with the map selection and the structure chosen in the
 * first map view. Rebuild finds the unit in focus, asks it for its force group and walks that
 * group; CopyFGtoTreeFunction hands each unit found to AddUnit, which filters, places and colours
 * it. The resulting UnitRecords tie unit, name and tree item together, and selection searches them
 * in both directions. m_treeSelection marks a pick that began in the tree, which lets ShowUnit
 * skip a rebuild. Initialise has to run before the rest, since it creates the tree and the
 * filters.
 */
#include "frontend/summary/FGForceTreeTab.h"

#include <cstdio>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "estab/EstabForce.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/summary/FGSummaryPane.h"
#include "frontend/summary/SummaryResources.h"
#include "ksui/drawing/KSSizableBitmap.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcementEvent.h"

namespace {

constexpr platform::Color kTreeStaticInk = platform::RGB(228, 177, 0);
constexpr platform::Color kTreeTaskedInk = platform::RGB(223, 161, 225);
constexpr platform::Color kTreeOnMapInk = platform::RGB(255, 255, 224);
constexpr platform::Color kTreeReinforcementInk = platform::RGB(180, 180, 134);
constexpr platform::Color kTreeDestroyedInk = platform::RGB(180, 80, 80);
constexpr int kTreeIconCell = 24;
constexpr int kSelectedUnitPlanChanged = 91006;

ScenSide* TreePlayerSide()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetPlayerSide() : nullptr;
}

// The animated unit's status wins over the scenario unit's own, which serves only when there is no
// animated unit.
int32_t TreeStatusOf(const ScenRealForce* unit)
{
    const GameAnimForce* anim = unit->GetAnimForce();
    return anim ? anim->GetData().GetStatus() : unit->GetStatus();
}

void TreeKeepVisible(const GameAnimForce* unit)
{
    if (unit && !ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(unit->GetDisplayPosition());
}

} // namespace

bool FGForceTreeViewControlReplacer::CreateReplacementControl(platform::Window* control, KSControl** replacement)
{
    if (control && control->Id() == static_cast<int>(FGForceTreeTab::kTreeId)) {
        *replacement = new FGForceTreeView();
        return true;
    }
    return KSControlReplacement::CreateReplacementControl(control, replacement);
}

// Only the first map view counts. Callers choose the fallback themselves: 0 makes AddUnit go by
// the filters, 1 keeps the filters hidden in OnOBStructureChanged.
int32_t FGForceTreeTab::GetOBStructure(int32_t withoutView)
{
    const std::vector<ToolView*>& views = ToolView::GetAllViews();
    return views.empty() ? withoutView : views.front()->GetReservedValue();
}

GameAnimForce* FGForceTreeTab::FocusUnit(ScenSide* playerSide)
{
    if (GameAnimForce* unit = ToolSelections::GetInstance().GetPrimarySelectedUnit())
        return unit;
    ScenRealForce* root = playerSide ? playerSide->GetOnMapRootForce() : nullptr;
    return root ? root->GetAnimForce() : nullptr;
}

int FGForceTreeView::GetUnitImage(const ScenBaseForce* unit)
{
    if (!unit || unit->HasNoEstab() || !unit->GetEstabForce())
        return 0;
    return unit->GetIcon().GetMilitarySymbol();
}

// Items and records go together, because each record holds a raw pointer to its item and would
// dangle if only the tree were emptied.
void FGForceTreeView::ClearUnits()
{
    Clear(RootItem());
    m_records.clear();
}

void FGForceTreeView::FillFromGroup(ScenForceGroup* group)
{
    if (!group)
        return;
    CopyFGtoTreeFunction copy(*this);
    group->Apply(copy, false, nullptr);
}

// Sees only units added so far, and skips records without an animated unit; AddUnit then falls
// back to the root for their subordinates.
KSTreeCtrlItem* FGForceTreeView::FindItemForUnit(const ScenBaseForce* unit) const
{
    for (const UnitRecord& record : m_records)
        if (record.unit && record.unit->GetForce() == unit)
            return record.item;
    return nullptr;
}

bool CopyFGtoTreeFunction::Process(ScenForceNode* parent, ScenRealForce* force, int32_t)
{
    if (force)
        m_tree.AddUnit(parent, force);
    return false;
}

void FGForceTreeView::AddUnit(ScenForceNode* parent, ScenRealForce* unit)
{
    const int32_t status = TreeStatusOf(unit);
    const int32_t structure = FGForceTreeTab::GetOBStructure(0);
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    const bool hasTask = plan && plan->FindTaskForForce(unit);
    // Structure 0 leaves the choice to the three filters, and admits nothing without an owner tab.
    // Every other structure takes on-map units only, whatever the filters say.
    const bool admitted = structure == 0 ? m_owner && m_owner->Admits(status) : status == FGForceTreeTab::kOnMap;
    if (!admitted)
        return;
    // The root is the default parent: for the first unit, for a unit with a task of its own
    // outside structure 0, and for one whose superior has no item, say because a filter kept it
    // out. Otherwise the unit hangs below its superior, which must have been added earlier in the
    // walk to be found.
    KSTreeCtrlItem* under = RootItem();
    if (m_records.empty()) {
        Clear(RootItem());
    } else if (!(structure != 0 && hasTask)) {
        const ScenRealForce* superior = parent ? parent->GetObject() : nullptr;
        if (KSTreeCtrlItem* item = superior ? FindItemForUnit(superior) : nullptr)
            under = item;
    }
    KSTreeCtrlItem* item = InsertItem(unit->GetName(), under, GetUnitImage(unit));
    // For on-map units static comes before tasked, so a static unit with a task still gets the
    // static ink. Below, the last colour can only mean destroyed, as no status beyond the three is
    // admitted.
    if (status == FGForceTreeTab::kOnMap)
        item->SetTextColor(unit->IsStatic() ? kTreeStaticInk : hasTask ? kTreeTaskedInk : kTreeOnMapInk);
    else
        item->SetTextColor(status == FGForceTreeTab::kReinforcement ? kTreeReinforcementInk : kTreeDestroyedInk);
    m_records.push_back({unit->GetAnimForce(), unit->GetName(), item});
}

void FGForceTreeView::Rebuild()
{
    // Has to come before ClearUnits, while the old items still exist; RestoreStructure is its
    // counterpart once the new ones are in and the selection is settled.
    PreserveStructure();
    // A copy by value, because ClearUnits removes the item itself and its text is still needed for
    // the comparison below.
    const KSTreeCtrlItem copy = GetSelectedItemValue();
    const int32_t structure = FGForceTreeTab::GetOBStructure(1);
    ScenSide* playerSide = TreePlayerSide();
    GameAnimForce* focus = ToolSelections::GetInstance().GetPrimarySelectedUnit();
    // The side is taken before the fallback focus is looked up: a selected unit shows its own
    // side, and with nothing selected the player's side stands while the on-map root supplies the
    // group.
    ScenSide* side = focus ? focus->GetData().GetSide() : playerSide;
    if (!focus)
        focus = FGForceTreeTab::FocusUnit(playerSide);
    if (m_owner)
        m_owner->SetShownSide(side);
    ScenForceGroup* group = focus ? focus->GetData().GetForceGroupForViewWithFallbacks(structure, false) : nullptr;
    ClearUnits();
    FillFromGroup(group);
    if (m_owner) {
        m_owner->SetUnitCount(static_cast<int32_t>(m_records.size()));
        m_owner->ShowUnitCount();
    }
    const ScenBaseForce* focusForce = focus ? focus->GetForce() : nullptr;
    const std::string focusName = focusForce ? focusForce->GetName() : "";
    // When the old selection's text differs from the focus unit's name, the focus is selected if
    // it is in the group and shown, otherwise the selection is cleared. When the two agree, or the
    // tree came out empty, the saved item is put back instead. For example, with "A" selected
    // before and "B" in focus, the tree moves to "B"; with "B" in both, it stays.
    if (!m_records.empty() && copy.Text() != focusName) {
        const auto* real = dynamic_cast<const ScenRealForce*>(focusForce);
        const bool inGroup = group && real && group->FindNode(real);
        const bool shown = structure != 0 || (m_owner && m_owner->Admits(TreeStatusOf(real)));
        if (inGroup && shown)
            SelectUnit(focus);
        else
            SetSelectedItemOnMap(nullptr, true);
    } else {
        KSTreeCtrlItem again = copy;
        SetSelectedItemOnMap(&again, false);
    }
    RestoreStructure();
    Invalidate();
}

bool FGForceTreeView::SelectUnit(GameAnimForce* unit)
{
    if (!unit) {
        m_treeSelection = false;
        SetSelectedItemOnMap(nullptr, true);
        return true;
    }
    // Units are matched by their force rather than by the animated unit's pointer. On false the
    // tree's selection is left as it was, and ShowUnit takes that as a reason to rebuild.
    for (const UnitRecord& record : m_records)
        if (record.unit && record.unit->GetForce() == unit->GetForce()) {
            SetSelectedItemOnMap(record.item, true);
            EnsureItemIsVisible(record.item);
            return true;
        }
    return false;
}

// Replaces the selected units on the map with this one. A record without an animated unit leaves
// the map selection untouched, since the check comes before the clearing.
void FGForceTreeView::SelectOnMap(const UnitRecord& record, bool scroll)
{
    if (!record.unit)
        return;
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(record.unit, 4));
    if (scroll)
        TreeKeepVisible(record.unit);
}

void FGForceTreeView::OnSelectForce(KSTreeCtrlItem* item)
{
    if (!item)
        return;
    const std::string text = item->Text();
    for (const UnitRecord& record : m_records)
        if (record.name == text) {
            // Set before the map selection changes, so that a ShowUnit call in response finds the
            // unit in the tree and does not rebuild it under the user's pick.
            m_treeSelection = true;
            SelectOnMap(record, true);
        }
}

// Unlike OnSelectForce, this neither scrolls the map nor leaves the tree mark set: the mark holds
// only while the map selection changes.
void FGForceTreeView::OnTreeChanged(KSTreeCtrlItem* item)
{
    if (!item)
        return;
    const std::string text = item->Text();
    for (const UnitRecord& record : m_records)
        if (record.name == text) {
            m_treeSelection = true;
            SelectOnMap(record, false);
        }
    m_treeSelection = false;
}

// Acts on the first record with the item's name and then returns. Besides selecting the unit it
// scrolls the map to it, sets the force pane as the next one, redraws every view and sends the
// change notice.
void FGForceTreeView::OnDoubleClickForce(KSTreeCtrlItem* item)
{
    if (!item)
        return;
    const std::string text = item->Text();
    for (const UnitRecord& record : m_records) {
        if (record.name != text)
            continue;
        // With the mark cleared, a ShowUnit call that follows rebuilds the tree around the unit
        // even though it is already listed.
        m_treeSelection = false;
        TreeKeepVisible(record.unit);
        FGSummaryPane* pane = m_owner ? m_owner->GetSummaryPane() : nullptr;
        if (FGDataSummaryControl* control = pane ? pane->GetSummaryControl() : nullptr)
            control->SetNextPane(control->FindPane(FGDataSummaryPane::kForcePaneId));
        SelectOnMap(record, false);
        for (ToolView* view : ToolView::GetAllViews())
            view->Redraw();
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Notify(ToolSelections::kChangeNotice, &selection);
        return;
    }
}

void FGForceTreeView::DrawItemContent(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item)
{
    if (!item)
        return;
    static KSSizableBitmap collapsed(summarypane::kCollapsedBox, {8, 8}, kKSBitmapPlain);
    static KSSizableBitmap expanded(summarypane::kExpandedBox, {8, 8}, kKSBitmapPlain);
    const platform::Color ink = dc.GetTextColor();
    const platform::Color paper = dc.GetBkColor();
    const platform::BkMode mode = dc.SetBkMode(platform::BkMode::Transparent);
    const int height = r.Height();
    // Text starts 32 to the right of the row's left edge (24 for the icon cell plus 8) and is 172
    // wide, so a row at left 10 has its name from 42 to 214. The 8 by 8 box is centred: in a row
    // 20 high it runs from 6 to 14 below the top.
    platform::Rect text{r.left + kTreeIconCell + 8, r.top, r.left + kTreeIconCell + 8 + 172, r.bottom};
    dc.SetTextColor(item->GetTextColor());
    dc.DrawText(item->Text(), text, platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX);
    if (item->IsExpandable()) {
        const platform::Rect box{r.left, r.top + (height - 8) / 2, r.left + 8, r.top + (height - 8) / 2 + 8};
        (item->IsExpanded() ? expanded : collapsed).Draw(&dc, box);
    }
    // The symbol colour is not kept in the item, so it is looked up through the record; 0 stays
    // when the item has no record or no unit.
    int colour = 0;
    for (const UnitRecord& record : m_records)
        if (record.item == item) {
            if (const ScenBaseForce* unit = record.unit ? record.unit->GetForce() : nullptr)
                colour = unit->GetIcon().GetSymbolColor();
            break;
        }
    Win32ForceIcons::GetInstance().DrawMilitarySymbol(dc, {r.left + 8 + 4, r.top + (height - 10) / 2}, item->Image(),
                                                      colour);
    // The context is shared with whatever is drawn next, so mode and both colours go back to what
    // they were on entry.
    dc.SetBkMode(mode);
    dc.SetTextColor(ink);
    dc.SetBkColor(paper);
}

FGForceTreeTab::~FGForceTreeTab()
{
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
    // The stored pointer is compared with the current document before it is used, so a document
    // that has since been replaced is never touched through it.
    if (m_documentSubject && GameDocument::GetCurrent() == m_documentSubject)
        m_documentSubject->Detach(this);
}

void FGForceTreeTab::Initialise(KSContainerControl* page, FGSummaryPane* pane)
{
    Create({4, 4, 150, 150}, page, "", static_cast<std::uint32_t>(-1));
    FGForceTreeViewControlReplacer replacer;
    KSControlReplacement::LoadControlsFromResource(kTemplate, this, &replacer);
    m_pane = pane;
    m_tree = dynamic_cast<FGForceTreeView*>(GetControl(kTreeId));
    if (m_tree)
        m_tree->SetOwnerTab(this);
    m_unitCount = 0;
    ShowUnitCount();
    m_shownSide = TreePlayerSide();

    const platform::Rect tree = m_tree ? m_tree->GetControlRect() : platform::Rect{0, 0, 0, 0};
    const struct {
        uint32_t id;
        int32_t bitmap;
        const char* tip;
    } filters[] = {{kOnMapFilterId, kFGBitmap_Units, "On-map Units"},
                   {kReinforcementFilterId, kFGBitmap_ReinforcementUnits, "Reinforcement Units"},
                   {kDeadFilterId, kFGBitmap_EliminatedUnits, "Dead Units"}};
    int x = tree.left;
    for (int i = 0; i < 3; ++i) {
        // The rectangle starts with no width; its right edge is read back after Create, and the
        // next button begins 2 beyond it.
        platform::Rect at{x, tree.bottom + 27, x, tree.bottom + 27};
        m_filters[i] = new FGIconRadioButton();
        m_filters[i]->Create(at, this, "", filters[i].id, filters[i].bitmap);
        m_filters[i]->SetToolTipText(filters[i].tip);
        // All three start selected, so the first fill in structure 0 admits every state. They stay
        // disabled and hidden until OnOBStructureChanged finds that structure.
        m_filters[i]->Select(true);
        m_filters[i]->Enable(false);
        m_filters[i]->Show(false);
        x = at.right + 2;
    }
    // Comes after the filters are made, since Admits refuses a state whose button does not exist.
    if (m_tree)
        m_tree->Rebuild();
    if (GameDocument* document = GameDocument::GetCurrent()) {
        m_documentSubject = document;
        document->ZRSubject::Attach(this);
    }
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
    ResizeToFit();
}

FGIconRadioButton* FGForceTreeTab::GetFilterButton(uint32_t id) const
{
    for (FGIconRadioButton* button : m_filters)
        if (button && button->GetControlID() == id)
            return button;
    return nullptr;
}

bool FGForceTreeTab::Admits(int32_t status) const
{
    // A status outside the three gives id 0, hence no button and a refusal.
    const uint32_t id = status == kOnMap           ? kOnMapFilterId
                        : status == kReinforcement ? kReinforcementFilterId
                        : status == kDestroyed     ? kDeadFilterId
                                                   : 0;
    const FGIconRadioButton* button = id ? GetFilterButton(id) : nullptr;
    return button && button->IsSelected();
}

void FGForceTreeTab::ShowUnitCount()
{
    // Sixteen characters are enough for any 32-bit count: the longest, -2147483648, takes 11 and
    // the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_unitCount);
    if (KSControl* field = GetControl(kCountId); field && field->GetControlText() != text)
        field->SetControlText(text);
}

void FGForceTreeTab::ShowUnit(GameAnimForce* unit)
{
    if (!m_tree)
        return;
    if (!ToolView::GetAllViews().empty()) {
        // Read before SelectUnit, which clears the mark when the unit is null. With a view open,
        // the rebuild is skipped only if the pick came from the tree and the unit was found there.
        const bool fromTree = m_tree->IsTreeSelection();
        if (!m_tree->SelectUnit(unit) || !fromTree)
            m_tree->Rebuild();
    } else {
        m_tree->SelectUnit(unit);
    }
    Invalidate();
}

void FGForceTreeTab::OnOBDisplayKey()
{
    if (!m_tree)
        return;
    const KSTreeCtrlItem* selected = m_tree->GetSelectedItem();
    const int32_t structure = GetOBStructure(1);
    ScenSide* playerSide = TreePlayerSide();
    GameAnimForce* focus = FocusUnit(playerSide);
    ScenSide* target = playerSide;
    bool rebuild = false;
    if (focus) {
        target = focus->GetData().GetSide();
        const std::string name = focus->GetForce() ? focus->GetForce()->GetName() : "";
        if (!selected || selected->Text() != name) {
            // Marked as a tree pick so that ShowUnit only moves the selection if the unit is
            // already listed, rather than rebuilding each time.
            m_tree->SetTreeSelection();
            ShowUnit(focus);
            // Fetched again because ShowUnit may have rebuilt the tree and removed the old item.
            // If the name still differs, the unit is not selected and a rebuild follows.
            selected = m_tree->GetSelectedItem();
            rebuild = !selected || selected->Text() != name;
        }
    }
    // Scrolling to the selected item is enough when it matches the focus and the side is
    // unchanged. Structures 3 to 6 are rebuilt regardless.
    if (!rebuild && target == m_shownSide && !(structure >= 3 && structure <= 6)) {
        if (selected) {
            m_tree->EnsureItemIsVisible(const_cast<KSTreeCtrlItem*>(selected));
            m_shownSide = target;
        }
        return;
    }
    m_tree->Rebuild();
}

void FGForceTreeTab::OnOBStructureChanged()
{
    // The filters matter to AddUnit only in structure 0, so they are offered only there. The
    // fallback of 1 keeps them hidden when no view is open.
    const bool organic = GetOBStructure(1) == 0;
    for (FGIconRadioButton* button : m_filters)
        if (button) {
            button->Enable(organic);
            button->Show(organic);
        }
    if (m_tree)
        m_tree->Rebuild();
}

void FGForceTreeTab::Update(int code, void* argument)
{
    const int32_t structure = GetOBStructure(1);
    // The empty branch keeps all the others from running without a tree, so they can use m_tree
    // unchecked.
    if (!m_tree) {
    } else if (code == GameDocument::kPlanChanged) {
        // A plan change matters here only while structure 1 shows the player's own side;
        // structures 3 to 6 rebuild on the selected unit's plan notice instead.
        if (structure == 1 && m_shownSide == TreePlayerSide())
            m_tree->Rebuild();
    } else if (code == 7705) {
        OnOBStructureChanged();
    } else if (code == kNotifyUnitLeftPlay || code == kNotifyUnitLeftMap ||
               code == ScenReinforcementEvent::kReinforcementArrivedNotice) {
        m_tree->Rebuild();
    } else if (code == kSelectedUnitPlanChanged) {
        if (structure >= 3 && structure <= 6)
            m_tree->Rebuild();
    } else if (code == maptools::kForceTreeKey) {
        OnOBDisplayKey();
    }
    (void)argument;
}

void FGForceTreeTab::ReceiveNotification(int code, KSControl* sender)
{
    // A filter click is used up by the rebuild, which asks the buttons afresh through Admits.
    // Everything else goes on to the base class.
    if (code == kKSNotify_RadioButtonClicked && sender &&
        GetFilterButton(static_cast<uint32_t>(sender->GetControlID())) && m_tree) {
        m_tree->Rebuild();
        return;
    }
    KSContainerControl::ReceiveNotification(code, sender);
}
