#pragma once
// A library scroll bar that a map window keeps inside its own client area. A
// press on an arrow or the track asks the window for a line or page step and
// a drag of the thumb for its position, as the window's scroll message with
// the request in the low word of wParam, the thumb in the high word and the
// bar itself in lParam; the step comes back to the bar when the window has
// scrolled. The bar is no window: its window hands it the mouse and paints it.
#include <cstdint>

#include "ksui/drawing/KSScrollBarControl.h"
#include "platform/window.h"

namespace platform {
class DeviceContext;
}

template <typename Bar, std::uint32_t Message>
class MapScrollBar : public Bar {
public:
    enum Request { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };

    void SetWindow(platform::Window* window) { m_window = window; }
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    // Drawn at its place in the window's client area, when shown.
    void PaintAt(platform::DeviceContext& dc);

private:
    void Send(int request, int thumb);
    platform::Window* m_window = nullptr;
};

using MapHorzScrollBar = MapScrollBar<KSScrollBarHorizontalControl, 0x0114>;
using MapVertScrollBar = MapScrollBar<KSScrollBarControl, 0x0115>;
