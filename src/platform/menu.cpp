#include "platform/menu.h"

#include <algorithm>

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr std::int32_t kMenuItemHeight = 18;
constexpr std::int32_t kMenuSeparatorHeight = 8;
constexpr std::int32_t kMenuBarPadding = 7;
constexpr std::uint16_t kMenuEscapeKey = 0x1B;

std::int32_t MenuTextWidth(const std::string& text)
{
    return GetTextEngine().MeasureLine(GetStockFont(ANSI_VAR_FONT), text).cx;
}

} // namespace

std::string MenuLabel(const std::string& text)
{
    std::string label;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        label += text[i];
    }
    return label;
}

std::string MenuShortcut(const std::string& text)
{
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::vector<Rect> MenuBar::Layout() const
{
    std::vector<Rect> rects;
    if (!m_menu)
        return rects;
    std::int32_t x = 2;
    for (const MenuItemTemplate& item : m_menu->items) {
        const std::int32_t width = MenuTextWidth(MenuLabel(item.text)) + 2 * kMenuBarPadding;
        rects.push_back({x, 1, x + width, kMenuBarHeight - 1});
        x += width;
    }
    return rects;
}

int MenuBar::ItemAt(Point p) const
{
    const std::vector<Rect> rects = Layout();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p))
            return static_cast<int>(i);
    return -1;
}

void MenuBar::Paint(DeviceContext& dc, std::int32_t width, int open) const
{
    dc.FillRect({0, 0, width, kMenuBarHeight}, GetSysColor(COLOR_3DFACE));
    dc.FillRect({0, kMenuBarHeight - 1, width, kMenuBarHeight}, GetSysColor(COLOR_3DSHADOW));
    if (!m_menu)
        return;
    const std::vector<Rect> rects = Layout();
    dc.SelectFont(GetStockFont(ANSI_VAR_FONT));
    dc.SetBkMode(BkMode::Transparent);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Rect r = rects[i];
        const bool pressed = static_cast<int>(i) == open;
        if (pressed)
            dc.FillRect(r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        dc.DrawText(MenuLabel(m_menu->items[i].text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

MenuPopup::MenuPopup() : Window("#32768") {}

MenuPopup::~MenuPopup() { Close(); }

std::vector<Rect> MenuPopup::Layout() const
{
    std::int32_t labels = 0;
    std::int32_t shortcuts = 0;
    for (const MenuItemTemplate& item : m_items) {
        labels = std::max(labels, MenuTextWidth(MenuLabel(item.text)));
        shortcuts = std::max(shortcuts, MenuTextWidth(MenuShortcut(item.text)));
    }
    const std::int32_t width = 20 + labels + (shortcuts > 0 ? 24 + shortcuts : 0) + 20;
    std::vector<Rect> rects;
    std::int32_t y = 3;
    for (const MenuItemTemplate& item : m_items) {
        const std::int32_t height = item.text.empty() ? kMenuSeparatorHeight : kMenuItemHeight;
        rects.push_back({3, y, 3 + width, y + height});
        y += height;
    }
    return rects;
}

bool MenuPopup::Open(Window& owner, const std::vector<MenuItemTemplate>& items, Point screen, const MenuUpdate& update)
{
    Close();
    m_target = &owner;
    m_items = items;
    m_states.clear();
    for (const MenuItemTemplate& item : m_items) {
        MenuItemState state;
        // a pop-up inside a pop-up is shown as its own items' first enabled
        if (!item.items.empty()) {
            state.enabled = false;
            for (const MenuItemTemplate& inner : item.items)
                state.enabled = state.enabled || (update && !inner.text.empty() && update(inner.id).enabled);
        } else if (update && !item.text.empty()) {
            state = update(item.id);
        }
        m_states.push_back(state);
    }
    m_update = update;
    m_highlight = -1;
    const std::vector<Rect> rects = Layout();
    const std::int32_t width = rects.empty() ? 40 : rects.front().right + 3;
    const std::int32_t height = rects.empty() ? 6 : rects.back().bottom + 3;
    namespace st = styles;
    if (!CreateWindowEx(*this, st::WS_EX_TOPMOST | st::WS_EX_TOOLWINDOW, "", st::WS_POPUP | st::WS_BORDER | st::WS_VISIBLE,
                        {screen.x, screen.y, screen.x + width, screen.y + height}, nullptr, 0))
        return false;
    SetOwner(&owner);
    SetCapture(*this);
    InvalidateRect(*this, nullptr, true);
    return true;
}

void MenuPopup::Close()
{
    CloseChild();
    if (!IsCreated())
        return;
    if (GetCapture() == this)
        ReleaseCapture();
    DestroyWindow(*this);
    if (m_parent && m_parent->IsCreated()) {
        m_parent->m_childItem = -1;
        SetCapture(*m_parent);
    }
    if (m_target && m_target->IsCreated())
        InvalidateRect(*m_target, nullptr, false);
}

void MenuPopup::Choose(int index)
{
    const bool inner = index >= 0 && index < static_cast<int>(m_items.size()) && !m_items[index].items.empty();
    if (inner && m_states[index].enabled) {
        ShowChild(index);
        return;
    }
    Window* target = m_target;
    const bool command = index >= 0 && index < static_cast<int>(m_items.size()) && m_states[index].enabled &&
                         !m_items[index].text.empty() && !inner;
    const int id = command ? m_items[index].id : 0;
    Root().Close();
    if (command && target && target->IsCreated())
        PostMessage(target->Handle(), msg::Command, static_cast<WParam>(id), 0);
}

int MenuPopup::ItemAt(Point p) const
{
    const std::vector<Rect> rects = Layout();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p))
            return static_cast<int>(i);
    return -1;
}

void MenuPopup::ShowChild(int index)
{
    if (index == m_childItem && OpenChild())
        return;
    CloseChild();
    if (!m_child)
        m_child = std::make_unique<MenuPopup>();
    m_child->m_parent = this;
    const Rect item = Layout()[static_cast<std::size_t>(index)];
    const Rect box = GetWindowRect(*this);
    if (!m_child->Open(*m_target, m_items[static_cast<std::size_t>(index)].items, {box.right - 3, box.top + item.top - 3},
                       m_update))
        return;
    m_childItem = index;
    // on the screen: left of this pop-up where the right has no room, raised where the bottom has none
    Rect placed = GetWindowRect(*m_child);
    const Size screen = GetScreenSize();
    const std::int32_t width = placed.Width(), height = placed.Height();
    if (placed.right > screen.cx && box.left - width + 3 >= 0)
        placed.left = box.left - width + 3;
    if (placed.bottom > screen.cy)
        placed.top = std::max<std::int32_t>(0, screen.cy - height);
    if (placed.left != GetWindowRect(*m_child).left || placed.top != GetWindowRect(*m_child).top)
        MoveWindow(*m_child, {placed.left, placed.top, placed.left + width, placed.top + height}, true);
}

void MenuPopup::CloseChild()
{
    if (m_child)
        m_child->Close();
    m_childItem = -1;
}

MenuPopup& MenuPopup::Root()
{
    MenuPopup* root = this;
    while (root->m_parent && root->m_parent->IsCreated())
        root = root->m_parent;
    return *root;
}

void MenuPopup::OnPointer(std::uint32_t message, Point screen)
{
    const Point p = ScreenToClient(*this, screen);
    const bool inside = GetClientRect(*this).Contains(p);
    const int item = inside ? ItemAt(p) : -1;
    // the item whose pop-up is open stays lit while the pointer is out there
    if (message == msg::MouseMove && item != m_highlight && (inside || m_childItem < 0)) {
        m_highlight = item;
        InvalidateRect(*this, nullptr, false);
    }
    if (!inside) {
        // a child hands the pointer on to the pop-ups it came from; this one may close there
        if (m_parent && m_parent->IsCreated())
            m_parent->OnPointer(message, screen);
        else if (message == msg::LButtonDown)
            Close();
        return;
    }
    if (item < 0 || item == m_childItem)
        return;
    if (message == msg::MouseMove) {
        if (!m_items[static_cast<std::size_t>(item)].items.empty() && m_states[static_cast<std::size_t>(item)].enabled)
            ShowChild(item);
        else
            CloseChild();
    } else if (message == msg::LButtonUp) {
        Choose(item);
    }
}

void MenuPopup::Paint()
{
    PaintStruct paint;
    DeviceContext dc = BeginPaint(*this, paint);
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_3DFACE));
    dc.FrameRect(client, GetSysColor(COLOR_3DSHADOW));
    dc.SelectFont(GetStockFont(ANSI_VAR_FONT));
    dc.SetBkMode(BkMode::Transparent);
    const std::vector<Rect> rects = Layout();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItemTemplate& item = m_items[i];
        const Rect r = rects[i];
        if (item.text.empty()) {
            const std::int32_t y = (r.top + r.bottom) / 2;
            dc.FillRect({r.left + 1, y - 1, r.right - 1, y}, GetSysColor(COLOR_3DSHADOW));
            dc.FillRect({r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_3DHIGHLIGHT));
            continue;
        }
        const bool lit = static_cast<int>(i) == m_highlight && m_states[i].enabled;
        if (lit)
            dc.FillRect(r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(!m_states[i].enabled ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        Rect label{r.left + 20, r.top, r.right - 8, r.bottom};
        dc.DrawText(MenuLabel(item.text), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        Rect shortcut = label;
        dc.DrawText(MenuShortcut(item.text), shortcut, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (m_states[i].checked) {
            Rect mark{r.left + 6, r.top, r.left + 18, r.bottom};
            dc.DrawText("\xD7", mark, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        if (!item.items.empty()) {
            Rect arrow{r.right - 14, r.top, r.right - 4, r.bottom};
            dc.DrawText(">", arrow, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    EndPaint(*this, paint);
}

LResult MenuPopup::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBkgnd:
        return 1;
    case msg::MouseMove:
    case msg::LButtonDown:
    case msg::LButtonUp:
        OnPointer(message, ClientToScreen(*this, MousePoint(lParam)));
        return 0;
    case msg::KeyDown:
        if (wParam == kMenuEscapeKey)
            Close();
        return 0;
    case msg::CaptureChanged:
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
