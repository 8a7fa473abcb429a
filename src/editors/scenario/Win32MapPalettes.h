#pragma once
// The two palettes at the top of the editor's side bar that act on the active
// map view: the zoom palette, a slider between a zoom-out and a zoom-in button,
// and the strategic overview, on which the view's outline can be dragged.
#include <cstdint>
#include <memory>

#include "display/map/Win32StratMapBase.h"
#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRObserver.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/track_bar.h"
#include "platform/window.h"

// A slider of `levels` positions with "z-" (id 3) at its left and "z+" (id 2)
// at its right. Every change the user makes moves the slider and tells the
// parent with a command of the control's id and code 0x300.
class ZoomLevelCtrl : public platform::Window {
public:
    static constexpr int kChanged = 0x300;
    static constexpr int kZoomIn = 2, kZoomOut = 3;
    static constexpr std::int32_t kButtonWidth = 24;

    ZoomLevelCtrl() : platform::Window("ZoomLevelCtrl") {}
    bool Create(platform::Window& parent, int id, const platform::Rect& rect, std::int32_t levels);
    std::int32_t GetPosition() const { return m_position; }
    std::int32_t GetLevels() const { return m_levels; }
    // From outside: the slider moves, nobody is told.
    void SetPosition(std::int32_t position);

    platform::TrackBarControl& GetSlider() { return m_slider; }
    platform::ButtonControl& GetZoomInButton() { return m_in; }
    platform::ButtonControl& GetZoomOutButton() { return m_out; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void Change(std::int32_t position);

    platform::TrackBarControl m_slider;
    platform::ButtonControl m_in;
    platform::ButtonControl m_out;
    std::int32_t m_levels = 0;
    std::int32_t m_position = 0;
};

// The zoom palette: the slider stands at 5 minus the active view's scale index
// and sets that view's zoom.
class Win32MapZoomPalette : public platform::Window, public ZRObserver {
public:
    static constexpr int kId = 1462;
    static constexpr std::int32_t kWidth = 128, kHeight = 24, kLevels = 6;

    Win32MapZoomPalette() : platform::Window("Win32MapZoomPalette") {}
    ~Win32MapZoomPalette() override;
    virtual bool Create(platform::Window& parent, std::int32_t x, std::int32_t y);
    ZoomLevelCtrl& GetZoomLevel() { return m_zoom; }

    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    ZoomLevelCtrl m_zoom;
};

// The strategic overview in a sunken frame, drawn through a buffer. A press
// on it goes to the overview (2 pixels in from the frame); a drag of the
// view's outline holds the mouse until the button is let go. The right button
// shows its menu of the three flags.
class Win32StratMapPalette : public platform::Window, public Win32StratMapBase {
public:
    static constexpr int kId = 1461;
    static constexpr std::int32_t kWidth = 128, kHeight = 130;
    static constexpr int kMenu = 1015;
    static constexpr int kShowTerrain = 2353, kShowForces = 2355, kDragScroll = 2357;

    Win32StratMapPalette() : platform::Window("Win32StratMapPalette") {}
    virtual bool Create(platform::Window& parent, std::int32_t x, std::int32_t y);
    bool IsDragging() const { return m_dragging; }
    platform::MenuPopup& GetMenu() { return m_menu; }
    // The menu at the screen point, its right edge there.
    void ShowMenu(platform::Point screen);

    void Redraw() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void Paint();

    BetterBitmap m_buffer;
    platform::MenuPopup m_menu;
    bool m_dragging = false;
};
