#pragma once
// Turns the standard controls of a dialog window into library controls at the
// same place, with the same id, text, state and style, and destroys them; the
// saved window layout is applied first.
#include "platform/dialog_host.h"

#include <cstdint>

namespace platform {
class Window;
}

class KSControl;
class KSContainerControl;
class KSSavedWindowParamSet;

class KSControlReplacement {
public:
    virtual ~KSControlReplacement() = default;
    // True when it supplied the replacement itself (which may stay null).
    virtual bool CreateReplacementControl(platform::Window* control, KSControl** replacement);

    static void ReplaceWin32Controls(platform::Window* dialog, std::uint32_t resourceId, KSContainerControl* target,
                                     KSControlReplacement* replacement);
    // Controls from a dialog template into any container; false, the container
    // unchanged, when there is no such template.
    static bool LoadControlsFromResource(std::uint32_t resourceId, KSContainerControl* target,
                                         KSControlReplacement* replacement);
    // Not owned; null: no layouts.
    static void RegisterSavedWindowParams(KSSavedWindowParamSet* set);
    static KSSavedWindowParamSet* GetSavedWindowParams();
};

// A dialog that only reports the font it was given: the template's controls
// are read from it and then replaced.
class KSFontSettingDummyDialog : public platform::Dialog {
public:
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    platform::FontHandle font = nullptr;
};
