#pragma once
// The editor's unit data window: the game's four pages, made editable when
// each is first shown, so that OK writes what was typed back into the unit.
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/ForceDataWindow.h"

class ForceDataEditWindow : public ForceDataWindow {
public:
    ForceDataEditWindow(ScenBaseForce* unit, platform::Window* parent);
    bool IsEditable() const override { return true; }
};

class ForceDataEditPageSummary : public ForceDataPageSummary {
public:
    using ForceDataPageSummary::ForceDataPageSummary;
    bool BindControls() override;
    // A force type dropped on the establishment box rebuilds the record from it
    // at once; the unit itself changes only on OK.
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
};

class ForceDataEditPageStrength : public ForceDataPageStrength {
public:
    using ForceDataPageStrength::ForceDataPageStrength;
    bool BindControls() override;
};

class ForceDataEditPageSupply : public ForceDataPageSupply {
public:
    using ForceDataPageSupply::ForceDataPageSupply;
    bool BindControls() override;
};

class ForceDataEditPageCommander : public ForceDataPageCommander {
public:
    using ForceDataPageCommander::ForceDataPageCommander;
    bool BindControls() override;
};

namespace plotwright {
// The editor's unit-window factory, which the start-up installs.
ForceDataWindow* CreateForceDataWindow(ScenBaseForce* unit, platform::Window* parent);
} // namespace plotwright
