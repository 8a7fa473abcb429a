#pragma once
// The pane of a selected task of the other side or of the past. Its controls
// are not built yet, so it applies to no selection.
#include "frontend/panes/FGDataSummaryPane.h"

class FGTaskViewPane : public FGDataSummaryPane {
public:
    bool UpdatePane() override { return false; }
};
