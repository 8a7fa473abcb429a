#pragma once
// A bar docked along one edge of its frame, made from a dialog template: a
// child dialog that Enter and Escape do not end, holding its thickness (the
// width at the left or right, the height at the top or bottom) while the frame
// lays out the rest of its client area beside it.
#include "platform/dialog_host.h"

#include <cstdint>

namespace platform {

class DialogBar : public Dialog {
public:
    enum class Dock { Left, Top, Right, Bottom };

    // Creates the bar from the template as a child of the frame; false when
    // there is no such template or the window was refused.
    bool Create(Window& frame, std::int32_t templateId, Dock dock, std::int32_t thickness);
    Dock GetDock() const { return dock; }
    std::int32_t GetThickness() const { return thickness; }
    // Moves the bar to its edge of the area and answers the part left beside it.
    Rect DockInto(const Rect& area);

    void OnOK() override {}
    void OnCancel() override {}

private:
    Dock dock = Dock::Left;
    std::int32_t thickness = 0;
};

} // namespace platform
