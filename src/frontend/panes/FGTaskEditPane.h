#pragma once
// The pane that edits a selected own task. Its controls are not built yet, so
// it applies to no selection.
#include "frontend/panes/FGDataSummaryPane.h"

class FGTaskEditPane : public FGDataSummaryPane {
public:
    bool UpdatePane() override { return false; }
};
