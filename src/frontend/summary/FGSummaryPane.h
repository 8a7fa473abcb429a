#pragma once
// The summary pane: the side bar's pane of last resort, which applies to any
// selection. Its tabs are not built yet; it holds the three requests that its
// fire-support and order-of-battle tabs will raise, none of them raised.
#include "frontend/panes/FGDataSummaryPane.h"

class FGSummaryPane : public FGDataSummaryPane {
public:
    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override { return true; }

    bool IsFireSupportShowRequested() const { return m_fireSupportShowRequested; }
    void ClearFireSupportShowRequest() { m_fireSupportShowRequested = false; }
    bool IsOrderOfBattleTabActive() const { return m_orderOfBattleTabActive; }
    bool IsTreeSelection() const { return m_treeSelection; }
    void ClearTreeSelection() { m_treeSelection = false; }

    // Raised by the tabs that will set them.
    void RequestFireSupportShow() { m_fireSupportShowRequested = true; }
    void SetOrderOfBattleTabActive(bool active) { m_orderOfBattleTabActive = active; }
    void SetTreeSelection() { m_treeSelection = true; }

private:
    bool m_fireSupportShowRequested = false;
    bool m_orderOfBattleTabActive = false;
    bool m_treeSelection = false;
};
