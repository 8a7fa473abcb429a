#pragma once
// One of the data panes of the side bar's lower half. The data summary control
// shows exactly one of them; each pane only answers whether it applies to the
// current selection, filling itself as it answers, and may ask to be shown at
// the next choice.
#include <cstdint>

#include "ksui/frame/KSContainerControl.h"

class FGDataSummaryControl;

class FGDataSummaryPane : public KSContainerControl {
public:
    static constexpr int32_t kSummaryPaneId = 0;
    static constexpr int32_t kForcePaneId = 1;
    static constexpr int32_t kTaskViewPaneId = 2;
    static constexpr int32_t kTaskEditPaneId = 3;
    static constexpr int32_t kCrossingPointPaneId = 4;
    static constexpr int kWidth = 224;

    // Created hidden, 224 wide and empty, and registered with the control; the
    // derived pane then loads its controls and fits itself to them.
    void Create(FGDataSummaryControl* parent, int32_t paneId);

    // Fills the pane from the current selection; true when it applies. Asked
    // both to choose and to refresh, on hidden panes too, so it stays cheap.
    virtual bool UpdatePane() = 0;
    // Once a game minute on the shown pane.
    virtual void RefreshPane();

    // This pane is shown at the next choice.
    void RequestShow();
    int32_t GetPaneId() const { return m_paneId; }
    FGDataSummaryControl* GetSummaryControl() const { return m_control; }

private:
    FGDataSummaryControl* m_control = nullptr;
    int32_t m_paneId = -1;
};
