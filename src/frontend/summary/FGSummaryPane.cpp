#include "frontend/summary/FGSummaryPane.h"

void FGSummaryPane::Create(FGDataSummaryControl* parent, int32_t paneId)
{
    FGDataSummaryPane::Create(parent, paneId);
    ResizeToFit();
}
