#pragma once
// A horizontal slider over a range of whole positions, with a tick below each
// one. Dragging the thumb, or a click beside it (a page toward the pointer),
// tells the parent through WM_HSCROLL; setting the position from outside
// tells nobody.
#include <cstdint>

#include "platform/dialog_host.h"

namespace platform {

namespace msg {
constexpr std::uint32_t HScroll = 0x0114; // low word of wParam the code, high word the position; lParam the slider's handle
} // namespace msg

// Slider codes sent with WM_HSCROLL.
constexpr int TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4, TB_THUMBTRACK = 5, TB_ENDTRACK = 8;
// A tick at every position.
constexpr std::uint32_t TBS_AUTOTICKS = 0x0001u;

class TrackBarControl : public DialogItemWindow {
public:
    static constexpr std::int32_t kThumbWidth = 11;
    TrackBarControl();

    void SetRange(std::int32_t minimum, std::int32_t maximum);
    std::int32_t GetRangeMin() const { return m_min; }
    std::int32_t GetRangeMax() const { return m_max; }
    // Held in the range; no notification.
    void SetPos(std::int32_t pos);
    std::int32_t GetPos() const { return m_pos; }
    // The thumb in client coordinates.
    Rect ThumbRect() const;
    // The client x of a position's tick.
    std::int32_t PositionX(std::int32_t pos) const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    std::int32_t PositionAt(std::int32_t x) const;
    void MoveTo(std::int32_t pos, int code);
    void Tell(int code);
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    std::int32_t m_min = 0;
    std::int32_t m_max = 100;
    std::int32_t m_pos = 0;
    bool m_dragging = false;
};

} // namespace platform
