#pragma once
// A frame's tool bar from a tool bar resource: a row (docked at the top or the
// bottom) or a column (left or right) of buttons after a gripper, or a small
// floating frame of its own with the bar's title in its caption. A click on a
// button sends its command to the frame; the button shows pressed while the
// frame's command state checks it and grey while it disables it. Resting on a
// button shows its tip (the text after "\n" in the command's string) and gives
// the frame the prompt before it (msg::SetMessageString); leaving gives 0.
// Dragging the gripper (or a floating bar's caption) and letting go near one of
// the frame's edges docks the bar there, elsewhere floats it; a double click
// on a floating caption docks it back where it was.
#include "platform/image.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ToolTipWindow;

class ToolBar : public Window {
public:
    enum class Dock { Top, Bottom, Left, Right, Floating };
    static constexpr std::int32_t kGripper = 8;
    static constexpr std::int32_t kSeparator = 8;
    static constexpr std::int32_t kEdge = 2;
    static constexpr std::int32_t kCaptionHeight = 14;
    // How near a frame edge a dropped bar docks there.
    static constexpr std::int32_t kDockReach = 32;
    static constexpr std::uint32_t kTipTimer = 1;
    static constexpr std::uint32_t kTipDelay = 500;

    using CommandState = std::function<MenuItemState(std::int32_t command)>;

    ToolBar();
    ~ToolBar() override;

    // Docked on the side of the frame with the template's buttons; false when
    // there is no such template or the window was refused. The frame lays the
    // bars out (DockBars) and hears of every change as msg::Size.
    bool Create(Window& frame, std::int32_t id, std::int32_t templateId, const std::string& title, Dock side);
    void SetCommandState(CommandState state) { m_state = std::move(state); }

    Dock GetDock() const { return m_dock; }
    // The side it docks on again after floating.
    Dock GetLastDock() const { return m_lastDock; }
    void DockAt(Dock side);
    // A floating frame of its own with its top-left corner at the screen point.
    void FloatAt(Point screen);
    // Where a bar let go at the screen point goes: an edge of the frame's client area, or floating.
    Dock DockForDrop(Point screen) const;

    // The bar's size docked on the side (or floating).
    Size GetSizeFor(Dock side) const;
    // The commands in order (0 separators) and each button's rectangle in the bar, as drawn now.
    const std::vector<std::int32_t>& GetCommands() const { return m_commands; }
    Rect GetButtonRect(std::size_t index) const;
    // The button under a point of the bar, or -1.
    int ButtonAt(Point point) const;
    // The tip of a command: its string's text after "\n", or "".
    static std::string TipOf(std::int32_t command);
    const std::string& GetShownTip() const { return m_shownTip; }

    // Lays the docked bars of a frame out along the edges of the area, each
    // side's bars beside one another in their order; answers the area left.
    static Rect DockBars(const std::vector<ToolBar*>& bars, Rect area);

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
    bool WantsDoubleClicks() const override { return true; }

private:
    bool Remake(Dock side, const Rect& rect);
    void Paint();
    Point FirstButtonOrigin() const;
    bool IsVertical() const { return m_dock == Dock::Left || m_dock == Dock::Right; }
    void SetHot(int index);
    void ShowTip();
    void HideTip();
    void TellFrame();

    Window* m_frame = nullptr;
    std::int32_t m_templateId = 0;
    std::string m_title;
    std::vector<std::int32_t> m_commands;
    std::vector<Image> m_pictures;
    Size m_button{23, 22};
    Dock m_dock = Dock::Top;
    Dock m_lastDock = Dock::Top;
    CommandState m_state;
    int m_pressed = -1;
    int m_hot = -1;
    bool m_dragging = false;
    std::string m_shownTip;
    std::unique_ptr<ToolTipWindow> m_tip;
};

} // namespace platform
