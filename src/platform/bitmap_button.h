#pragma once
// An owner-drawn push button that shows one of three pictures, up, pressed
// ("down") and disabled, taken from named bitmap resources. A click (press and
// release over it) sends its parent a command with the button's id.
#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "platform/image.h"

#include <cstdint>
#include <string>

namespace platform {

class CBitmapButton : public DialogItemWindow {
public:
    CBitmapButton();

    // The pictures by resource name; an empty name leaves that state without
    // one (the up picture stands in). False when the up picture is missing.
    bool LoadBitmaps(const std::string& up, const std::string& down, const std::string& focus,
                     const std::string& disabled);
    // A child of the parent at the rectangle (parent's client coordinates).
    bool Create(const std::string& caption, std::uint32_t style, const Rect& rect, Window* parent, int id);
    bool IsPressed() const { return click.IsPressed(); }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    const Image& Shown() const;

    Image up, down, focus, disabled;
    ClickTracker click;
};

} // namespace platform
