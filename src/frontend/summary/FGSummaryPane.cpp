/*
 * Builds a tabbed side bar pane and keeps its header, its pages and the active tab in step with
 * the scenario and the map. Create must run before the rest: it makes the tab control, the header
 * controls and the pages, and only then attaches the pane to the selection and tool notices. After
 * that UpdatePane refreshes the header and pages from the current data, while Update turns notices
 * into a change of tab. Tabs are reached through m_tabIndex, which maps the Tab values to
 * positions in the tab control.
 */
#include "frontend/summary/FGSummaryPane.h"

#include <vector>

#include "app/documents/GameDateTimeText.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "frontend/summary/FGArtyTab.h"
#include "frontend/summary/FGForceTreeTab.h"
#include "frontend/summary/FGMessageTab.h"
#include "frontend/summary/FGReinforcementTab.h"
#include "frontend/summary/FGScenarioTab.h"
#include "frontend/summary/FGSupplyTab.h"
#include "frontend/summary/SummaryResources.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/frame/KSControlReplacement.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"

// Undoes the two attachments made at the end of Create, so that neither subject keeps a pointer to
// a destroyed pane.
FGSummaryPane::~FGSummaryPane()
{
    // A pane that outlives the selection object skips this detach and does not call GetInstance.
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
}

void FGSummaryPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    // Registration comes before any template is loaded, here or in the Initialise calls of the
    // tabs.
    platform::RegisterResourceModule(&FrontEndResources());
    m_tabs = new KSTabControl();
    m_tabs->Create(*m_tabs->GetMaxTabCtlRectAt1024x768(), this, "", static_cast<std::uint32_t>(-1));
    KSControlReplacement::LoadControlsFromResource(summarypane::kHeaderTemplate, this, nullptr);
    // Needs both the tab control's rectangle and the loaded header controls, so it cannot move
    // further up.
    LayOutHeader();

    // The captions stand in the order of the Tab values, because the loop uses one number for
    // both. A new tab needs its caption at the matching place and its own branch below; otherwise
    // it falls into the last branch and replaces m_messageTab.
    const char* const captions[kTabCount] = {"Obj", "Brf", "Reinf", "Sup", "FS", "OB", "Msg"};
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_tabs->AddTab(captions[tab]);
        // The position is read back after the tab is added: with two tabs there before, the count
        // is now 3 and the new tab is at 2.
        m_tabIndex[tab] = m_tabs->GetTabCount() - 1;
        KSContainerControl* page = m_tabs->GetTabContainer(m_tabIndex[tab]);
        if (tab == kObjectivesTab) {
            m_scenarioTab = new FGScenarioTab();
            m_scenarioTab->Initialise(page);
        } else if (tab == kBriefingTab) {
            m_briefingTab = new FGBriefingTab();
            m_briefingTab->Initialise(page);
        } else if (tab == kReinforcementTab) {
            m_reinforcementTab = new FGReinforcementTab();
            m_reinforcementTab->Initialise(page);
        } else if (tab == kSupplyTab) {
            m_supplyTab = new FGSupplyTab();
            m_supplyTab->Initialise(page);
        } else if (tab == kFireSupportTab) {
            m_artyTab = new FGArtyTab();
            m_artyTab->Initialise(page, this);
        } else if (tab == kOrderOfBattleTab) {
            m_forceTreeTab = new FGForceTreeTab();
            m_forceTreeTab->Initialise(page, this);
        } else {
            m_messageTab = new FGMessageTab();
            m_messageTab->Initialise(page);
        }
    }
    if (KSContainerControl* page = m_tabs->GetTabContainer(m_tabIndex[kOrderOfBattleTab]))
        page->SetToolTipText("O - OB Display");
    m_tabs->SetActiveTab(m_tabIndex[kObjectivesTab]);
    // Attached only once the tabs exist, since OnSelectionChanged relies on m_forceTreeTab being
    // set.
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
    ResizeToFit();
}

// Stacks the header in two rows of 18 pixels with a gap of 2: a title at top 4 ends at 22, and the
// start and end times run from 24 to 42. Without the title there is nothing to measure from, and
// the layout stays as loaded.
void FGSummaryPane::LayOutHeader()
{
    const platform::Rect tabs = m_tabs->GetControlRect();
    KSControl* title = GetControl(kTitleId);
    if (!title)
        return;
    platform::Rect t = title->GetControlRect();
    t.right = tabs.right;
    t.bottom = t.top + 18;
    title->SetControlRect(t);
    if (KSControl* start = GetControl(kStartId)) {
        platform::Rect r = start->GetControlRect();
        r.top = t.top + 20;
        r.bottom = r.top + 18;
        start->SetControlRect(r);
    }
    if (KSControl* end = GetControl(kEndId)) {
        platform::Rect r = end->GetControlRect();
        // The width is taken before the right edge moves; read afterwards it would include the
        // shift.
        const int width = r.Width();
        r.right = tabs.right;
        r.left = r.right - width;
        r.top = t.top + 20;
        r.bottom = r.top + 18;
        end->SetControlRect(r);
    }
}

std::string FGSummaryPane::GetHeaderText(uint32_t id)
{
    KSControl* control = GetControl(id);
    return control ? control->GetControlText() : std::string();
}

void FGSummaryPane::SetHeader(uint32_t id, const std::string& text, const std::string& toolTip)
{
    KSControl* control = GetControl(id);
    if (!control)
        return;
    // Unchanged text is not set again on a refresh, but the tooltip is set each time.
    if (control->GetControlText() != text)
        control->SetControlText(text.c_str());
    control->SetToolTipText(toolTip.c_str());
}

// Without a scenario the header keeps its last text, while the tabs are still refreshed. The times
// show in short form, with the long form as tooltip.
bool FGSummaryPane::UpdatePane()
{
    if (const ScenScenario* scenario = ScenScenario::Get()) {
        SetHeader(kTitleId, scenario->GetDisplayName(), "");
        std::string full;
        scenario->GetStartTime().GetLongText(full);
        SetHeader(kStartId, FormatGameDateTime(scenario->GetStartTime()), full);
        scenario->GetEndTime().GetLongText(full);
        SetHeader(kEndId, FormatGameDateTime(scenario->GetEndTime()), full);
    }
    m_scenarioTab->Refresh();
    m_briefingTab->Refresh();
    // supply and messages follow their own notices
    m_reinforcementTab->Refresh();
    m_artyTab->Refresh();
    m_forceTreeTab->ShowUnitCount();
    // Both conditions must hold: a selection alone, with no request for the pane, leaves the
    // user's tab as it is.
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (selection.HasSelection(4) && selection.IsPaneRequested())
        ActivateTab(kOrderOfBattleTab);
    return true;
}

// Answers false until Create has made the tab; the other forwarding methods are guarded in the
// same way.
bool FGSummaryPane::IsFireSupportShowRequested() const { return m_artyTab && m_artyTab->IsShowRequested(); }

void FGSummaryPane::ClearFireSupportShowRequest()
{
    if (m_artyTab)
        m_artyTab->ClearShowRequest();
}

bool FGSummaryPane::IsOrderOfBattleTabActive() const
{
    return m_tabs && m_tabs->GetActiveTab() == m_tabIndex[kOrderOfBattleTab];
}

void FGSummaryPane::ActivateTab(Tab tab)
{
    if (m_tabs->GetActiveTab() != m_tabIndex[tab])
        m_tabs->SetActiveTab(m_tabIndex[tab]);
}

void FGSummaryPane::Update(int code, void* argument)
{
    if (code == ToolSelections::kChangeNotice) {
        OnSelectionChanged();
    } else if (code == maptools::kForceTreeKey || code == maptools::kSummaryKey) {
        // Only two codes get here, so whatever is not the force tree key is the summary key, which
        // brings up fire support.
        ActivateTab(code == maptools::kForceTreeKey ? kOrderOfBattleTab : kFireSupportTab);
        RequestShow();
        ToolSelections& selection = ToolSelections::GetInstance();
        // Sent last, so that observers answering the notice find the tab already switched and the
        // pane already requested.
        selection.Notify(ToolSelections::kChangeNotice, &selection);
    }
    (void)argument;
}

// The checks run in order and a later one wins: with both a task mark and a supply entry point
// selected, the supply tab ends up active. The tree shows only the first selected unit, or null
// when there is none.
void FGSummaryPane::OnSelectionChanged()
{
    const ToolSelections& selection = ToolSelections::GetInstance();
    if (selection.HasSelection(ToolSelections::kTaskMark))
        ActivateTab(kObjectivesTab);
    const std::vector<ToolSelectedObject> units = selection.GetSelectedForces();
    m_forceTreeTab->ShowUnit(units.empty() ? nullptr : ToolSelectedForce::ForceOf(units.front()));
    if (selection.HasSelection(ToolSelectedObject::kSupplyEntryPoint))
        ActivateTab(kSupplyTab);
}

bool FGSummaryPane::IsTreeSelection() const { return m_forceTreeTab && m_forceTreeTab->IsTreeSelection(); }

void FGSummaryPane::ClearTreeSelection()
{
    if (m_forceTreeTab)
        m_forceTreeTab->ClearTreeSelection();
}

void FGSummaryPane::SetTreeSelection()
{
    if (m_forceTreeTab)
        m_forceTreeTab->SetTreeSelection();
}

void FGSummaryPane::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kShowRequest)
        RequestShow();
    // The base class gets every code, including the show request handled above.
    FGDataSummaryPane::ReceiveNotification(code, sender);
}
