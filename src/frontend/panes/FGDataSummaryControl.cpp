/*
 * Builds the panes, keeps them in one list and decides which of them is visible. A change of
 * selection comes in through Update and leads to ChoosePane, which weighs the summary pane's
 * special claims first, then a requested pane, then asks the panes in list order until one
 * applies. The minute notice leaves the choice alone and refreshes only the pane on view. ShowPane
 * hides the old pane before it shows the new one, so m_currentPane has to name the visible pane.
 */
#include "frontend/panes/FGDataSummaryControl.h"

#include "app/documents/GameDocument.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/panes/FGCrossingPointPane.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/panes/FGTaskEditPane.h"
#include "frontend/panes/FGTaskViewPane.h"
#include "frontend/summary/FGSummaryPane.h"

FGDataSummaryControl::~FGDataSummaryControl()
{
    // HasInstance is asked first so that GetInstance is not called when no selection object is
    // there.
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Detach(this);
    maptools::ToolNotices().Detach(this);
    if (m_document)
        m_document->ZRSubject::Detach(this);
}

void FGDataSummaryControl::Create(int left, int top, KSContainerControl* parent)
{
    KSControl::Create({left, top, left + kWidth, top + kHeight}, parent, "", static_cast<std::uint32_t>(-1));
    (new FGSummaryPane())->Create(this, FGDataSummaryPane::kSummaryPaneId);
    (new FGForceSummaryPane())->Create(this, FGDataSummaryPane::kForcePaneId);
    (new FGTaskViewPane())->Create(this, FGDataSummaryPane::kTaskViewPaneId);
    (new FGTaskEditPane())->Create(this, FGDataSummaryPane::kTaskEditPaneId);
    (new FGCrossingPointPane())->Create(this, FGDataSummaryPane::kCrossingPointPaneId);
    ResizeToFit();
    ToolSelections::GetInstance().Attach(this);
    maptools::ToolNotices().Attach(this);
    // The document is remembered because the destructor must detach from the one attached to here,
    // even if another has become current since.
    m_document = GameDocument::GetCurrent();
    if (m_document)
        m_document->ZRSubject::Attach(this);
    ChoosePane();
}

void FGDataSummaryControl::AddPane(FGDataSummaryPane* pane) { m_panes.insert(m_panes.begin(), pane); }

FGDataSummaryPane* FGDataSummaryControl::FindPane(int32_t paneId) const
{
    for (FGDataSummaryPane* pane : m_panes)
        if (pane->GetPaneId() == paneId)
            return pane;
    return nullptr;
}

FGSummaryPane* FGDataSummaryControl::GetSummaryPane() const
{
    // This rests on Create making the summary pane first. Were another kind of pane at the back,
    // the cast would give null and ChoosePane would skip its summary rules.
    return m_panes.empty() ? nullptr : dynamic_cast<FGSummaryPane*>(m_panes.back());
}

void FGDataSummaryControl::ShowPane(FGDataSummaryPane* pane)
{
    if (m_currentPane && m_currentPane != pane)
        m_currentPane->Show(false);
    m_currentPane = pane;
    pane->Show(true);
}

void FGDataSummaryControl::ChoosePane()
{
    FGSummaryPane* summary = GetSummaryPane();
    const ToolSelections& selection = ToolSelections::GetInstance();
    // This request outranks a pane set by SetNextPane, which stays pending for a later choice
    // because this branch does not clear it.
    if (summary && summary->IsFireSupportShowRequested()) {
        ShowPane(summary);
        summary->ClearFireSupportShowRequest();
        return;
    }
    // The order-of-battle tree stays in view while units are picked there or
    // in other tabs; only a pick on the map moves on.
    if (summary && summary->IsOrderOfBattleTabActive() && (selection.HasSelection(4) || selection.HasSelection(5)) &&
        !selection.HasSelection(8) && !summary->IsTreeSelection() && m_currentPane == summary &&
        (!m_nextPane || m_nextPane == m_currentPane) && !selection.IsPaneRequested()) {
        m_currentPane->Show(true);
        return;
    }
    if (summary && summary->IsTreeSelection() && !selection.HasSelection(7)) {
        ShowPane(summary);
        summary->ClearTreeSelection();
        return;
    }
    // The requested pane is looked for before each question, so a request made inside an
    // UpdatePane that answers false is met on the next turn of the loop. It is cleared before
    // showing and so counts once. When no pane applies, the current one stays.
    for (FGDataSummaryPane* pane : m_panes) {
        if (m_nextPane) {
            FGDataSummaryPane* next = m_nextPane;
            m_nextPane = nullptr;
            ShowPane(next);
            return;
        }
        if (pane->UpdatePane()) {
            ShowPane(pane);
            return;
        }
    }
}

void FGDataSummaryControl::RefreshCurrentPane()
{
    if (m_currentPane)
        m_currentPane->RefreshPane();
}

void FGDataSummaryControl::Update(int code, void* argument)
{
    if (code == ToolSelections::kChangeNotice)
        ChoosePane();
    else if (code == GameDocument::kMinuteCompletedAfter)
        RefreshCurrentPane();
    (void)argument;
}
