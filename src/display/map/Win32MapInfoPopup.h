#pragma once
// A small box of text lines shown beside a map point, with a pointer to it.
// The view places it; the box only measures and draws itself.
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "platform/geom.h"

namespace platform {
class DeviceContext;
}

class Win32MapInfoPopup {
public:
    Win32MapInfoPopup() = default;
    virtual ~Win32MapInfoPopup() = default;
    Win32MapInfoPopup(const Win32MapInfoPopup&) = delete;
    Win32MapInfoPopup& operator=(const Win32MapInfoPopup&) = delete;

    void Show(const ZRPoint<int32_t>& point, std::vector<std::string> lines);
    void Hide() { m_showing = false; }
    bool IsShowing() const { return m_showing; }
    const ZRPoint<int32_t>& GetPoint() const { return m_point; }
    const std::vector<std::string>& GetLines() const { return m_lines; }

    // Its size with the context's font: the widest line and every line's
    // height, with a margin of 4 pixels.
    virtual platform::Size GetSize(platform::DeviceContext& dc);
    // The box at the rectangle and a line from its nearest corner to the anchor.
    virtual void Draw(platform::DeviceContext& dc, const platform::Rect& rect, platform::Point anchor);

private:
    bool m_showing = false;
    ZRPoint<int32_t> m_point;
    std::vector<std::string> m_lines;
};
