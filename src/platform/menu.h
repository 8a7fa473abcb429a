#pragma once
// Menu bars and their pop-ups, from menu resources. A window draws its bar in a
// band along the top of its client area; a click on a top item opens that
// item's pop-up below it, with each item's enabled and checked state asked of
// the window's update pass just before it shows. An item with items of its own
// opens them beside it when the pointer rests on it or clicks it. Choosing an
// enabled command sends it to the window as a command message and closes every
// open pop-up; a click elsewhere closes them all and chooses nothing, Escape
// the innermost.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/geom.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace platform {

class DeviceContext;

constexpr std::int32_t kMenuBarHeight = 19;

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
};
// The update pass: the state of the command with that id.
using MenuUpdate = std::function<MenuItemState(std::int32_t id)>;

// The text before the tab with the mnemonic's "&" taken out ("&&" is one "&"),
// and the text after the tab.
std::string MenuLabel(const std::string& text);
std::string MenuShortcut(const std::string& text);

class MenuBar {
public:
    void SetMenu(const MenuTemplate* menu) { m_menu = menu; }
    const MenuTemplate* GetMenu() const { return m_menu; }
    // The top items' rectangles in the band, left to right.
    std::vector<Rect> Layout() const;
    // The top item under a point of the band, or -1.
    int ItemAt(Point p) const;
    // The band across `width`, the open item (or -1) drawn pressed.
    void Paint(DeviceContext& dc, std::int32_t width, int open) const;

private:
    const MenuTemplate* m_menu = nullptr;
};

class MenuPopup : public Window {
public:
    MenuPopup();
    ~MenuPopup() override;

    // Shows the items at a screen point for the owner; false when the window
    // cannot be made.
    bool Open(Window& owner, const std::vector<MenuItemTemplate>& items, Point screen, const MenuUpdate& update);
    // The items' rectangles in the pop-up's coordinates, as drawn.
    std::vector<Rect> Layout() const;
    const std::vector<MenuItemTemplate>& Items() const { return m_items; }
    const std::vector<MenuItemState>& States() const { return m_states; }
    // The pop-up open beside one of the items, or null.
    MenuPopup* OpenChild() const { return m_child && m_child->IsCreated() ? m_child.get() : nullptr; }
    void Close();

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    void Paint();
    void Choose(int index);
    int ItemAt(Point p) const;
    void ShowChild(int index);
    void CloseChild();
    MenuPopup& Root();
    // A pointer message from a child, outside it: taken as if at that screen point.
    void OnPointer(std::uint32_t message, Point screen);

    Window* m_target = nullptr;
    std::vector<MenuItemTemplate> m_items;
    std::vector<MenuItemState> m_states;
    MenuUpdate m_update;
    int m_highlight = -1;
    // Made on first use and kept, so that a child closing itself is never deleted under its own message.
    std::unique_ptr<MenuPopup> m_child;
    int m_childItem = -1;
    MenuPopup* m_parent = nullptr;
};

} // namespace platform
