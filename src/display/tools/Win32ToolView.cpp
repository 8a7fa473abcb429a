/*
 * Turns the map view's window messages into ToolEvents for the active tool. FilterMessage passes
 * messages on only while there is such a tool; the handlers then build the event and call the
 * tool's matching method inside a dispatch scope. Event positions have the view's origin offset
 * taken off. The cursor follows the active tool and is set on the system's cursor message, after
 * drag moves and after keys that may have changed it.
 */
#include "display/tools/Win32ToolView.h"

#include "platform/desktop.h"
#include "platform/message.h"

namespace {

struct ToolCursorRow {
    int32_t code;
    int32_t resource;
};

// A resource of 0 stands for the system arrow. Codes without a row, such as 2, give -1, and the
// cursor is then left as it is.
constexpr ToolCursorRow kToolCursors[] = {
    {0, 0},     {1, 1879},  {3, 1878},  {4, 1876},  {5, 1877},  {6, 1877},  {7, 18880}, {8, 1899},
    {9, 1896},  {10, 1895}, {11, 1900}, {12, 1897}, {13, 1898}, {14, 1881}, {15, 1893}, {16, 1884},
    {17, 1885}, {18, 1882}, {19, 1903}, {20, 1904}, {21, 1902}, {22, 1894}, {23, 1886}, {24, 1888},
    {25, 1890}, {26, 1892}, {27, 1901}, {28, 1905}, {29, 1906}, {30, 2410},
};

} // namespace

int32_t Win32ToolView::CursorResourceFor(int32_t code)
{
    for (const ToolCursorRow& row : kToolCursors)
        if (row.code == code)
            return row.resource;
    return -1;
}

// Keys that stand for no character get codes from 256 up, so they cannot collide with character
// codes. Letters and digits pass through unchanged, because their virtual keys equal the
// upper-case ASCII codes.
int32_t Win32ToolView::ToolKeyCode(uint16_t virtualKey)
{
    switch (virtualKey) {
    case 0x1B:
        return 256;
    case 0x0D:
        return 269;
    case 0x2E:
        return 270;
    case 0x24:
        return 271;
    case 0x23:
        return 272;
    case 0x21:
        return 273;
    case 0x22:
        return 274;
    case 0x25:
        return 275;
    case 0x27:
        return 276;
    case 0x26:
        return 277;
    case 0x28:
        return 278;
    case 0x12:
        return 279;
    case 0x11:
        return 280;
    case 0x10:
        return 281;
    case platform::vk::OemPlus:
        return '=';
    case platform::vk::OemComma:
        return ',';
    case platform::vk::OemMinus:
        return '-';
    case platform::vk::OemPeriod:
        return '.';
    case platform::vk::OemTilde:
        return '`';
    case platform::vk::OemBackslash:
        return '\\';
    default:
        // The function keys F1 to F12 map to 257 to 268, just below the code for Return: F5 is
        // 0x74 and gives 257 + 4 = 261.
        if (virtualKey >= 0x70 && virtualKey <= 0x7B)
            return 257 + (virtualKey - 0x70);
        return virtualKey;
    }
}

void Win32ToolView::SetToolCursor()
{
    ToolState* tool = maptools::GetActiveTool();
    if (!tool)
        return;
    const int32_t resource = CursorResourceFor(tool->GetCursorCode());
    if (resource < 0)
        return;
    if (resource == 0) {
        platform::SetCursor(platform::StandardArrowCursor());
        return;
    }
    // If the resource cannot be loaded, the cursor shown before stays.
    if (const platform::CursorHandle cursor = platform::LoadCursor(resource))
        platform::SetCursor(cursor);
}

bool Win32ToolView::FilterMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (!maptools::GetActiveTool())
        return false;
    if (message == platform::msg::SetCursor) {
        // The low word holds the hit-test code. Outside the client area the message is left
        // unhandled, so that borders and the caption can show their own cursors.
        if ((lParam & 0xFFFF) != platform::HTCLIENT)
            return false;
        SetToolCursor();
        return true;
    }
    return HandleMessage(message, wParam, lParam);
}

ToolEvent Win32ToolView::MouseEvent(const InteractionMouse& m)
{
    // The offset is taken off before the value is narrowed to 16 bits. Code that needs window
    // coordinates again has to add the same offset back.
    const platform::Point origin = GetOriginOffset();
    ToolEvent event;
    event.x = static_cast<int16_t>(m.x - origin.x);
    event.y = static_cast<int16_t>(m.y - origin.y);
    event.shift = m.shift ? 1 : 0;
    event.control = m.control ? 1 : 0;
    event.view = this;
    return event;
}

ToolEvent Win32ToolView::KeyEvent(const InteractionKey& k)
{
    // A key message carries no position, so the mouse cursor's is used. Without a filter window
    // the point stays (0, 0) before the offset is taken off.
    platform::Point at{};
    if (platform::Window* window = GetFilterWindow())
        at = platform::ScreenToClient(*window, platform::GetCursorPos());
    const platform::Point origin = GetOriginOffset();
    ToolEvent event;
    event.x = static_cast<int16_t>(at.x - origin.x);
    event.y = static_cast<int16_t>(at.y - origin.y);
    // The modifiers are read from the keyboard at this moment, not from the key message.
    event.shift = platform::IsKeyDown(platform::vk::Shift) ? 1 : 0;
    event.control = platform::IsKeyDown(platform::vk::Control) ? 1 : 0;
    event.keyCode = ToolKeyCode(k.virtualKey);
    event.repeat = k.repeat > 1;
    event.view = this;
    return event;
}

// A tool may switch tools from its handler: the dispatch scope keeps it alive
// until the handler has returned.
#define WIN32_TOOL_VIEW_PASS(handler)                          \
    if (ToolState* tool = maptools::GetActiveTool()) {         \
        const maptools::DispatchScope dispatch;                \
        tool->handler(MouseEvent(m));                          \
    }

void Win32ToolView::OnLeftClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnLeftClick) }
void Win32ToolView::OnLeftSingleClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnLeftSingleClick) }
void Win32ToolView::OnLeftDoubleClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnLeftDoubleClick) }
void Win32ToolView::OnLeftDragBegin(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnLeftDragBegin) }
void Win32ToolView::OnLeftDrag(const InteractionMouse& m)
{
    // Windows sends no cursor message while the mouse is captured, so the cursor is refreshed
    // after each move. SetToolCursor asks for the active tool again, as the handler may have
    // switched it.
    WIN32_TOOL_VIEW_PASS(OnLeftDrag)
    SetToolCursor();
}
void Win32ToolView::OnLeftDragEnd(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnLeftDragEnd) }
void Win32ToolView::OnRightClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnRightClick) }
void Win32ToolView::OnRightSingleClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnRightSingleClick) }
void Win32ToolView::OnRightDoubleClick(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnRightDoubleClick) }
void Win32ToolView::OnRightDragBegin(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnRightDragBegin) }
void Win32ToolView::OnRightDrag(const InteractionMouse& m)
{
    WIN32_TOOL_VIEW_PASS(OnRightDrag)
    SetToolCursor();
}
void Win32ToolView::OnRightDragEnd(const InteractionMouse& m) { WIN32_TOOL_VIEW_PASS(OnRightDragEnd) }

#undef WIN32_TOOL_VIEW_PASS

bool Win32ToolView::OnFilterKeyDown(const InteractionKey& k)
{
    ToolState* tool = maptools::GetActiveTool();
    if (!tool)
        return false;
    // Read before the call, because the handler may switch tools and the old one may be gone once
    // the scope ends. For the same reason the tool is fetched anew afterwards and the old pointer
    // is not used again.
    const int32_t before = tool->GetCursorCode();
    bool used = false;
    {
        const maptools::DispatchScope dispatch;
        used = tool->OnKeyDown(KeyEvent(k));
    }
    ToolState* after = maptools::GetActiveTool();
    // The cursor is set only if its code changed or no tool is left; in the latter case
    // SetToolCursor returns without doing anything.
    if (!after || after->GetCursorCode() != before)
        SetToolCursor();
    return used;
}

bool Win32ToolView::OnFilterKeyUp(const InteractionKey& k)
{
    ToolState* tool = maptools::GetActiveTool();
    if (!tool)
        return false;
    bool used = false;
    {
        const maptools::DispatchScope dispatch;
        used = tool->OnKeyUp(KeyEvent(k));
    }
    // Unlike after a key press, the cursor is refreshed here without comparing codes.
    SetToolCursor();
    return used;
}
