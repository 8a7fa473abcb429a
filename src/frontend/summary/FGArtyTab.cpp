/*
 * Lists the units of the current plan that can bombard, and shows ammunition, ranges, guns and
 * bombardment value for the chosen one. The list control keeps a vector of unit pointers whose
 * order matches its items, so a row number is all that drawing and selection need. The tab fills
 * the list, passes a clicked unit on to the map selection, and listens to the document, the map
 * view and the selection to keep rows and details up to date. Initialise has to run first, as it
 * creates the list and attaches the tab to those sources.
 */
#include "frontend/summary/FGArtyTab.h"

#include <algorithm>
#include <cstdio>

#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/map/MapViewNotifier.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "estab/EstabForce.h"
#include "frontend/FrontEndResources.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/summary/SummaryTabResources.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The details below the list, labels and values.
constexpr std::uint32_t kArtyDetailIds[] = {6536, 6537, 6538, 6539, 6540, 6541, 6542, 6543, 6544, 1264};

// The unit's own group when it heads one: the group of its own order.
const ScenForceGroup* ArtyOwnGroup(const GameAnimForce& unit)
{
    // A group without a root force is treated like no group, so callers have a single null case to
    // handle.
    const ScenForceGroup* group = unit.GetData().GetPlayerPlanGroup();
    return group && group->HasRootForce() ? group : nullptr;
}

// The group's values as they stand, without working them out again.
const ForceGroupValues* ArtyGroupValues(const ScenForceGroup* group)
{
    // GetValues needs a non-const group, hence the cast; the false argument asks for the stored
    // values.
    return group ? const_cast<ScenForceGroup*>(group)->GetValues(false) : nullptr;
}

int32_t ArtyObjectId(const GameAnimForce& unit) { return unit.GetForce() ? unit.GetForce()->GetObjectID() : 0; }

void KeepArtyPointVisible(const ZRPoint<int32_t>& point)
{
    // Only the first view is moved. The emptiness test must stay, since front() on an empty
    // container is undefined.
    if (!ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(point);
}

} // namespace

bool FGArtyListControl::CompareUnits(const GameAnimForce* a, const GameAnimForce* b)
{
    const EstabForce* ta = a->GetData().GetEstabForce();
    const EstabForce* tb = b->GetData().GetEstabForce();
    // A unit without an establishment entry counts as size 0. Size decides before anything else,
    // in rising order, so size 2 is listed above size 5 whatever their bombardment values.
    const int ea = ta ? ta->GetSize() : 0, eb = tb ? tb->GetSize() : 0;
    if (ea != eb)
        return ea < eb;
    const ForceGroupValues* va = ArtyGroupValues(ArtyOwnGroup(*a));
    const ForceGroupValues* vb = ArtyGroupValues(ArtyOwnGroup(*b));
    if (va && vb && va->bombardment != vb->bombardment)
        return va->bombardment < vb->bombardment;
    return ArtyObjectId(*a) < ArtyObjectId(*b);
}

void FGArtyListControl::Fill()
{
    // Rows and items are emptied together, before the plan is looked up. Without a plan the list
    // therefore ends up empty instead of keeping old units.
    m_rows.clear();
    DeleteAllItems();
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan)
        return;
    for (const GameTask* task : plan->GetTasks()) {
        const ScenRealForce* force = task->GetForce();
        GameAnimForce* unit = force ? force->GetAnimForce() : nullptr;
        const EstabForce* type = unit ? unit->GetData().GetEstabForce() : nullptr;
        // The null checks are chained through type, so a task without a force, or a force without
        // a displayed unit or establishment entry, is passed over.
        if (type && type->CanBombard())
            m_rows.push_back(unit);
    }
    std::sort(m_rows.begin(), m_rows.end(), CompareUnits);
    // The items carry no text because DrawItemContent paints each one from m_rows. Adding them
    // after the sort, one for each unit, keeps item i and m_rows[i] paired.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        AddItem("");
}

GameAnimForce* FGArtyListControl::GetSelectedUnit() const
{
    // No selection or an index past the rows gives null, so callers need only one test.
    const int selected = GetSelectedItem();
    return selected >= 0 && selected < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(selected)]
                                                                        : nullptr;
}

void FGArtyListControl::SelectUnit(const GameAnimForce* unit)
{
    // The pointer is compared and never followed. When the unit is not listed the selection stays
    // as it was, which is why RefillKeepingSelection checks the result.
    const auto it = std::find(m_rows.begin(), m_rows.end(), unit);
    if (it != m_rows.end())
        SetSelectedItem(static_cast<int>(it - m_rows.begin()));
}

const char* FGArtyListControl::FirstLine(const GameAnimForce& unit)
{
    const GameAnimForceData& data = unit.GetData();
    // SecondLine makes the same test, so a firing unit shows "Bombarding" with its fire status,
    // and any other its activity with its posture.
    return data.GetFireStatus() != 0 ? "Bombarding" : data.GetActivityText();
}

const char* FGArtyListControl::SecondLine(const GameAnimForce& unit)
{
    const GameAnimForceData& data = unit.GetData();
    return data.GetFireStatus() != 0 ? FGForceSummaryPane::FireStatusText(data.GetFireStatus())
                                     : data.GetPostureText();
}

int FGArtyListControl::GetItemHeight(platform::DeviceContext&, int) { return kRowHeight; }

void FGArtyListControl::DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const GameAnimForce& unit = *m_rows[static_cast<std::size_t>(index)];
    // The colours are put back at the end, so nothing drawn for this row carries over into the
    // next.
    const platform::Color background = dc.GetBkColor();
    const platform::Color text = dc.GetTextColor();
    constexpr std::uint32_t kLine = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    const int half = r.top + kRowHeight / 2;
    // The first 36 units are left for the icon. The upper line starts 2 units after it, the lower
    // one is indented by 12 and takes the other half of the row.
    platform::Rect first{r.left + 36 + 2, r.top, r.left + 36 + 122, half};
    dc.DrawText(FirstLine(unit), first, kLine);
    platform::Rect second{r.left + 36 + 12, half, r.left + 36 + 112, r.top + kRowHeight};
    dc.DrawText(SecondLine(unit), second, kLine);
    const Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    // Without a document or its view options the row still shows its two lines, only without the
    // icon.
    if (const ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr)
        Win32ForceIcons::GetInstance().DrawForceIcon(dc, {r.left, r.top}, unit.GetData(),
                                                     ForceIconOptions(*options, false));
    dc.SetBkColor(background);
    dc.SetTextColor(text);
}

bool FGArtyControlReplacer::CreateReplacementControl(platform::Window* control, KSControl** replacement)
{
    // Only the control with the list's id is exchanged here; the base class decides about the
    // others.
    if (control && control->Id() == static_cast<int>(FGArtyTab::kListId)) {
        *replacement = new FGArtyListControl();
        return true;
    }
    return KSControlReplacement::CreateReplacementControl(control, replacement);
}

void FGArtyTab::Initialise(KSContainerControl* pageContainer, FGSummaryPane* pane)
{
    platform::RegisterResourceModule(&FrontEndResources());
    Create({4, 4, 125, 125}, pageContainer, "", static_cast<std::uint32_t>(-1));
    FGArtyControlReplacer replacer;
    KSControlReplacement::LoadControlsFromResource(summarytabs::kArtyTemplate, this, &replacer);
    // Null if the template did not yield the expected list, so the methods that use m_list test it
    // first.
    m_list = dynamic_cast<FGArtyListControl*>(GetControl(kListId));
    m_pane = pane;
    // Nothing is selected yet, so the details start hidden until a row is clicked.
    ShowDetails(false);
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
    MapViewNotifier::GetInstance().Attach(this);
    ToolSelections::GetInstance().Attach(this);
    ResizeToFit();
    if (m_list)
        m_list->Fill();
}

void FGArtyTab::ShowDetails(bool show)
{
    for (std::uint32_t id : kArtyDetailIds)
        if (KSControl* control = GetControl(id))
            control->Show(show);
}

bool FGArtyTab::AreDetailsShown()
{
    // One control answers for the whole set, because ShowDetails switches them together. That
    // holds as long as its id is among kArtyDetailIds.
    const KSControl* bar = GetControl(kAmmoBarId);
    return bar && bar->IsVisible();
}

const char* FGArtyTab::GetDetailText(std::uint32_t id)
{
    const KSControl* control = GetControl(id);
    return control ? control->GetControlText().c_str() : "";
}

void FGArtyTab::WriteDetails(const GameAnimForce& unit)
{
    const GameAnimForceData& data = unit.GetData();
    const auto write = [this](std::uint32_t id, int32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        if (KSControl* control = GetControl(id))
            control->SetControlText(text);
    };
    if (auto* bar = dynamic_cast<KSPercentageBarControl*>(GetControl(kAmmoBarId)))
        bar->SetPercentage(CPodFloatToInt(data.GetAmmoLevel() * CPodFloat(100)));
    const EstabForce* type = data.GetEstabForce();
    write(kMinRangeId, type ? type->GetMinBombardRange(1) : 0);
    write(kMaxRangeId, type ? type->GetMaxBombardRange(1) : 0);
    const ForceGroupValues* values = ArtyGroupValues(ArtyOwnGroup(unit));
    // Group totals are used only when the group has more than one unit. A unit that heads no
    // group, or a group of one, shows its own guns and bombardment value.
    if (values && values->unitCount > 1) {
        write(kGunsId, values->gunCount);
        write(kBombardId, values->bombardment);
    } else {
        write(kGunsId, data.GetDetail().gunCount);
        write(kBombardId, data.GetBombardmentValue());
    }
}

void FGArtyTab::Refresh()
{
    // Rewrites the figures of the selected unit but does not change whether they are visible. The
    // list is redrawn even with no row selected, since each row's lines come from live unit data.
    if (const GameAnimForce* unit = m_list ? m_list->GetSelectedUnit() : nullptr)
        WriteDetails(*unit);
    if (m_list)
        m_list->Invalidate();
}

void FGArtyTab::OnRowClicked()
{
    GameAnimForce* unit = m_list ? m_list->GetSelectedUnit() : nullptr;
    if (!unit) {
        ShowDetails(false);
        return;
    }
    // Written before they are shown, so the previous unit's figures do not appear for the new one.
    WriteDetails(*unit);
    // shown for a unit already selected on the map too, or its click would
    // write figures that stay hidden
    ShowDetails(true);
    if (unit->IsSelected())
        return;
    // Set ahead of the selection calls, so code that reacts to them already finds the flag raised.
    m_showRequested = true;
    ToolSelections& selection = ToolSelections::GetInstance();
    // Clearing comes first so that the clicked unit replaces the units or task objects selected
    // before, instead of joining them.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(unit, 4);
}

void FGArtyTab::OnRowDoubleClicked()
{
    if (const GameAnimForce* unit = m_list ? m_list->GetSelectedUnit() : nullptr)
        KeepArtyPointVisible(unit->GetDisplayPosition());
}

void FGArtyTab::RefillKeepingSelection()
{
    if (!m_list)
        return;
    // Has to be read before Fill, which empties the rows the selected index refers to.
    const GameAnimForce* kept = m_list->GetSelectedUnit();
    m_list->Fill();
    if (!kept)
        return;
    m_list->SelectUnit(kept);
    // If the unit has dropped out of the list, SelectUnit changed nothing and the old index may
    // now point at another unit. The row is then deselected and the details are hidden, so no
    // figures stay without their unit.
    if (m_list->GetSelectedUnit() != kept) {
        m_list->SetSelectedItem(-1);
        ShowDetails(false);
    }
}

void FGArtyTab::Update(int code, void* argument)
{
    switch (code) {
    case ToolSelections::kChangeNotice:
        // Follows the map in one direction: when the listed unit is no longer selected there, its
        // row is released too. Selecting a unit on the map does not pick a row here.
        if (const GameAnimForce* unit = m_list ? m_list->GetSelectedUnit() : nullptr; unit && !unit->IsSelected()) {
            m_list->SetSelectedItem(-1);
            ShowDetails(false);
        }
        break;
    case GameDocument::kPlanChanged:
    case kNotifyUnitLeftPlay:
    case kNotifyUnitLeftMap:
        // These three notices can change which units belong in the list, so it is built again. A
        // change of view options affects only the drawing, and a redraw is enough.
        RefillKeepingSelection();
        break;
    case MapViewNotifier::kOptionsChanged:
        if (m_list)
            m_list->Invalidate();
        break;
    default:
        break;
    }
    (void)argument;
}

void FGArtyTab::ReceiveNotification(int code, KSControl* sender)
{
    // A missing sender counts as id 0. Only clicks from the list are handled here, and the rest
    // goes on to the base class.
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_ListItemSelected && id == kListId)
        OnRowClicked();
    else if (code == kKSNotify_ListItemDoubleClicked && id == kListId)
        OnRowDoubleClicked();
    else
        KSContainerControl::ReceiveNotification(code, sender);
}
