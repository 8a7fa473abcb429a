/*
 * Registers a new pane with its control while keeping it hidden, refreshes it through UpdatePane
 * without using the answer, and passes show requests on to the control.
 */
#include "frontend/panes/FGDataSummaryPane.h"

#include "frontend/panes/FGDataSummaryControl.h"

void FGDataSummaryPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    m_control = parent;
    m_paneId = paneId;
    KSControl::Create({0, 0, kWidth, 0}, parent, "", static_cast<std::uint32_t>(-1));
    if (parent)
        parent->AddPane(this);
    Show(false);
}

void FGDataSummaryPane::RefreshPane() { (void)UpdatePane(); }

void FGDataSummaryPane::RequestShow()
{
    if (m_control)
        m_control->SetNextPane(this);
}
