#pragma once
// A small box drawn inside the map view beside a map point, with a leader line
// to the point. It is no window: the view shows, hides and draws it over the
// map. Kinds of pop-up lay out and draw their own content.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "platform/geom.h"
#include "platform/text.h"

namespace platform {
class DeviceContext;
}

class Win32MapInfoPopup {
public:
    static constexpr platform::Color kFillColour = platform::RGB(255, 255, 224);
    static constexpr platform::Color kTextColour = platform::RGB(32, 32, 16);

    Win32MapInfoPopup() = default;
    Win32MapInfoPopup(const Win32MapInfoPopup&) = delete;
    Win32MapInfoPopup& operator=(const Win32MapInfoPopup&) = delete;
    virtual ~Win32MapInfoPopup() = default;

    // "Arial" of 12 pixels; the pop-up is hidden.
    void CreateFont();
    const platform::LogFont& GetFont() const { return m_font; }
    void Show(const ZRPoint<int32_t>& point);
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    const ZRPoint<int32_t>& GetPoint() const { return m_point; }

    // The content's size in the pop-up's font and the frame.
    platform::Size GetSize(platform::DeviceContext& dc);
    // The box with its top-left at (left, top) and a leader from its edge to
    // the target; nothing while hidden.
    void Draw(platform::DeviceContext& dc, int32_t left, int32_t top, int32_t targetX, int32_t targetY);

    virtual void GetContentSize(platform::DeviceContext& dc, platform::Size& size) = 0;
    // In the pop-up's own coordinates, its font selected.
    virtual void DrawContent(platform::DeviceContext& dc) = 0;

private:
    platform::LogFont m_font;
    bool m_shown = false;
    ZRPoint<int32_t> m_point;
};
