/*
 * A palette of owner-drawn buttons that choose the active map tool, with its own tool tips and a
 * size that snaps to whole cells. A button released under the pointer sends its command to the
 * palette, which records the kind, selects the tool and marks the matching button. Marking goes by
 * position in m_counted, the list of buttons that can stay pushed; the cancel button is not in it.
 * Create must make the buttons before it lays them out and selects the first tool, since both
 * steps work on them.
 */
#include "app/views/Win32ToolPalette.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/documents/ScenarioDocument.h"
#include "app/shell/GameResources.h"
#include "display/icons/IconSheets.h"
#include "display/tools/MapTools.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/image.h"
#include "platform/resources.h"

namespace {

// Task type and command of each task button, in their order.
struct TaskButton {
    int32_t taskType;
    int id;
};
// The order is that of creation and layout. The entry with task type 16 also sets the moment at
// which the supply entry button is made.
constexpr TaskButton kTaskButtons[] = {{13, 1412}, {4, 1414}, {5, 1415}, {25, 1413}, {16, 1425}};

// Division rounded up, for a >= 0 and b > 0: 15 cells in 4 columns need 18 / 4 = 4 rows.
int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

// The colour left out when icons are copied, so that the button face shows around them.
constexpr platform::Color kToolPaletteWhite = platform::RGB(255, 255, 255);
// How far in from its edges the palette may be dragged to a new size.
constexpr int32_t kSizingBand = 3;

// A bitmap of the resources, drawn on first use and kept for the program's life.
const platform::Image& Picture(int id)
{
    // References into a std::map stay valid when more entries are added, so callers may hold on to
    // the returned picture.
    static std::map<int, platform::Image> pictures;
    auto it = pictures.find(id);
    if (it == pictures.end()) {
        // One shared empty picture stands for each failure; it is not entered in the map, which
        // would make the failure permanent.
        static const platform::Image none;
        platform::Image image;
        if (!platform::LoadBitmapResource(id, image))
            return none; // tried again once the resources are there
        it = pictures.emplace(id, std::move(image)).first;
    }
    return it->second;
}

const platform::Image& NamedPicture(const std::string& name)
{
    // Separate from the store above because these pictures are found by name and not by number.
    static std::map<std::string, platform::Image> pictures;
    auto it = pictures.find(name);
    if (it == pictures.end()) {
        static const platform::Image none;
        platform::Image image;
        if (!platform::LoadBitmapResource(name, image))
            return none; // tried again once the resources are there
        it = pictures.emplace(name, std::move(image)).first;
    }
    return it->second;
}

platform::Point PointOf(platform::LParam lParam)
{
    // The halves are read as signed numbers: with the mouse captured, the pointer can be left of
    // or above the window, and 0xFFFB must become -5, not 65531.
    return {static_cast<int16_t>(platform::LowWord(static_cast<std::uintptr_t>(lParam))),
            static_cast<int16_t>(platform::HighWord(static_cast<std::uintptr_t>(lParam)))};
}

} // namespace

Win32ToolButton::Win32ToolButton(platform::Window* parent, int id) : platform::Window("BUTTON", "BLOOP", parent, id)
{
}

// Gives 0 for a normal button, 1 for a pressed one and 2 for a disabled one. Pressed is tested
// first because MarkButton disables the button it pushes, and that one must look pressed, not
// greyed. A button without a window counts as enabled.
int Win32ToolButton::GetDrawState() const
{
    if (m_pushed || m_held)
        return 1;
    return !IsCreated() || platform::IsWindowEnabled(Handle()) ? 0 : 2;
}

void Win32ToolButton::DrawItem(platform::DeviceContext& dc)
{
    const int state = GetDrawState();
    const platform::Image& face = Picture(game_resources::kButtonFaceBitmap);
    // The picture holds the pressed face 32 pixels to the right of the normal one. Drawing it from
    // x = -32 brings that face into the window, and the window's edge cuts off the rest. A
    // disabled button uses the normal face.
    dc.BitBlt(state == 1 ? -32 : 0, 0, face.Width(), face.Height(), face, 0, 0, platform::RasterOp::Copy);
    DrawIcon(dc, platform::GetClientRect(*this), state);
}

// A plain button has just its face; the derived buttons put their picture on it here.
void Win32ToolButton::DrawIcon(platform::DeviceContext&, const platform::Rect&, int) {}

platform::LResult Win32ToolButton::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // Passed on before the switch, because the press is handled there and returns.
    if (m_tip && (message == platform::msg::MouseMove || message == platform::msg::LButtonDown ||
                  message == platform::msg::RButtonDown || message == platform::msg::MouseLeave))
        m_tip->RelayEvent(*this, message, lParam);
    switch (message) {
    case platform::msg::Paint: {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        DrawItem(dc);
        platform::EndPaint(*this, paint);
        return 0;
    }
    case platform::msg::NcHitTest: {
        // The palette's sizing band lies over its buttons.
        Window* parent = Parent();
        if (parent) {
            // The position of a hit test is in screen coordinates, so the parent can be given the
            // same lParam unchanged.
            const platform::LResult parentHit = platform::SendMessage(parent->Handle(), message, wParam, lParam);
            // The codes from HTLEFT to HTBOTTOMRIGHT are the consecutive sizing edges and corners.
            // Answering HTTRANSPARENT makes Windows ask the window beneath, so the drag starts on
            // the palette.
            if (parentHit >= platform::HTLEFT && parentHit <= platform::HTBOTTOMRIGHT)
                return platform::HTTRANSPARENT;
        }
        return platform::HTCLIENT;
    }
    case platform::msg::LButtonDown:
        if (!platform::IsWindowEnabled(Handle()))
            return 0;
        m_held = true;
        // With the capture the release arrives here even when the pointer has left the button;
        // otherwise it would stay held.
        platform::SetCapture(*this);
        platform::InvalidateRect(*this, nullptr, false);
        return 0;
    case platform::msg::LButtonUp: {
        // A release without a press on this button is ignored, for instance when the button went
        // down elsewhere.
        if (!m_held)
            return 0;
        m_held = false;
        // The capture may have passed to another window in the meantime, and that one must keep
        // it.
        if (platform::GetCapture() == this)
            platform::ReleaseCapture();
        platform::InvalidateRect(*this, nullptr, false);
        // The command is sent only for a release inside the button, so dragging off it cancels the
        // click. The held state is cleared before this, because the palette acts during the call
        // and may push or disable this very button.
        if (platform::GetClientRect(*this).Contains(PointOf(lParam)) && Parent())
            platform::SendMessage(Parent()->Handle(), platform::msg::Command, static_cast<platform::WParam>(Id()),
                                  static_cast<platform::LParam>(Handle()));
        return 0;
    }
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}

// The sheet is a grid of 12 pixel cells, eight to a row, with icons of 11 by 11 that start one
// pixel in. Type 13 is column 5, row 1 and so starts at (61, 13); its disabled form lies 48 pixels
// lower, at (61, 61).
platform::Rect Win32TaskToolButton::IconCell(int32_t taskType, int state)
{
    const int32_t x = (taskType % 8) * 12 + 1;
    const int32_t y = (taskType / 8) * 12 + 1 + (state == 2 ? 48 : 0);
    return {x, y, x + 11, y + 11};
}

void Win32TaskToolButton::DrawIcon(platform::DeviceContext& dc, const platform::Rect&, int state)
{
    // A pressed button's icon moves down one pixel along with its face.
    const int32_t y = state == 1 ? 7 : 6;
    dc.TransparentBlt({10, y, 21, y + 11}, Picture(game_resources::kTaskIconsBitmap), IconCell(m_taskType, state),
                      kToolPaletteWhite);
}

void Win32SEPButton::DrawIcon(platform::DeviceContext& dc, const platform::Rect&, int state)
{
    const int32_t y = state == 1 ? 9 : 8;
    // The same 11 by 8 piece of the sheet serves all states; being pressed shows just in the shift
    // by one pixel.
    dc.TransparentBlt({10, y, 21, y + 8}, Picture(icon_sheets::kSupplyEntryPointsBitmap), {2, 37, 13, 45}, kToolPaletteWhite);
}

void Win32CancelButton::DrawItem(platform::DeviceContext& dc)
{
    // In the order of GetDrawState: normal, pressed, disabled. These pictures show the whole
    // button, so DrawItem is replaced and the common face is not drawn.
    static const char* const kPictures[] = {"TOOL_CANCEL_U", "TOOL_CANCEL_D", "TOOL_CANCEL_X"};
    const platform::Image& picture = NamedPicture(kPictures[GetDrawState()]);
    dc.BitBlt(0, 0, picture.Width(), picture.Height(), picture, 0, 0, platform::RasterOp::Copy);
}

Win32ToolTip::Win32ToolTip() : platform::Window("tooltips_class32") {}

Win32ToolTip::~Win32ToolTip()
{
    // Done while this object is still whole, before the base part is taken down.
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool Win32ToolTip::Create()
{
    namespace st = platform::styles;
    // The window starts without the visible style and with a token size of one pixel; RelayEvent
    // gives it its real place and shows it.
    return platform::CreateWindowEx(*this, st::WS_EX_TOPMOST, "", st::WS_POPUP, {0, 0, 1, 1}, nullptr, 0);
}

// The tool's window must exist already, since its handle is the key under which RelayEvent looks
// for the text. The text is read once, from the string resource with the button's command number.
void Win32ToolTip::AddTool(platform::Window& tool)
{
    std::string text;
    platform::LoadResourceString(tool.Id(), text);
    m_tools.emplace_back(tool.Handle(), text);
}

void Win32ToolTip::Hide()
{
    // Forgetting the current tool lets the tip come up again when the pointer moves over the same
    // button.
    m_current = 0;
    m_shown.clear();
    if (IsCreated())
        platform::ShowWindow(*this, platform::ShowState::Hidden);
}

// Gets the mouse messages of the buttons. A move over a new tool shows its tip; a press or the
// pointer's leaving hides it.
void Win32ToolTip::RelayEvent(platform::Window& tool, std::uint32_t message, platform::LParam lParam)
{
    if (message != platform::msg::MouseMove) {
        Hide();
        return;
    }
    // While the pointer stays on one tool the tip stays where it first came up and does not
    // follow.
    if (!m_active || !IsCreated() || m_current == tool.Handle())
        return;
    const auto it = std::find_if(m_tools.begin(), m_tools.end(),
                                 [&](const auto& entry) { return entry.first == tool.Handle(); });
    // A tool that is unknown or has no text also takes away the tip of the tool before it.
    if (it == m_tools.end() || it->second.empty()) {
        Hide();
        return;
    }
    m_current = tool.Handle();
    m_shown = it->second;
    // Windows reports the pointer's leaving only when asked, and one request covers one leave;
    // without it the tip would stay up after the pointer has gone.
    platform::TrackMouseLeave(tool);
    // A picture of one pixel serves just to get a device context in which the text can be
    // measured.
    platform::Image measure(1, 1);
    platform::DeviceContext dc(measure);
    const platform::Size text = dc.GetTextExtent(m_shown);
    const platform::Point at = platform::ClientToScreen(tool, PointOf(lParam));
    // Placed 20 pixels below the pointer and larger than the text by 8 and 4. Text of 50 by 13 at
    // (300, 200) gives a box from (300, 220) to (358, 237).
    platform::MoveWindow(*this, {at.x, at.y + 20, at.x + text.cx + 8, at.y + 20 + text.cy + 4}, true);
    // Shown without activation, so the keyboard focus stays with the window the user works in.
    platform::ShowWindow(*this, platform::ShowState::ShownNoActivate);
    platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult Win32ToolTip::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::NcHitTest)
        return platform::HTTRANSPARENT; // the pointer reaches what the tip covers
    if (message == platform::msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        const platform::Rect box = platform::GetClientRect(*this);
        dc.FillRect(box, platform::RGB(255, 255, 225));
        dc.FrameRect(box, platform::RGB(0, 0, 0));
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(platform::RGB(0, 0, 0));
        // The inset of 4 and 2 is half of what RelayEvent adds to the text's size, so the margins
        // are equal on both sides.
        dc.TextOut(4, 2, m_shown);
        platform::EndPaint(*this, paint);
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}

Win32ToolPalette::Win32ToolPalette() : platform::Window("Win32ToolPalette") {}

Win32ToolPalette::~Win32ToolPalette()
{
    // The buttons and the tip are members and still exist here, so messages sent while the window
    // goes down find live objects.
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool Win32ToolPalette::CreatePalette(platform::Window* parent)
{
    // Starts with 6 by 5 cells in a game and 4 by 2 otherwise. The palette is attached to the
    // document only when its window exists.
    const bool game = ScenarioDocument::CurrentIsGame();
    if (!Create(parent, game ? 6 : 4, game ? 5 : 2))
        return false;
    AttachToDocument();
    return true;
}

bool Win32ToolPalette::Create(platform::Window* parent, int32_t columns, int32_t rows)
{
    namespace st = platform::styles;
    RegisterGameResources(); // the button faces and task icons, also where no game runs
    // Settled once here: it decides which buttons are made, how they are laid out and how many
    // cells a resize counts.
    m_game = ScenarioDocument::CurrentIsGame();
    const platform::Rect rect{0, 0, columns * kCellWidth, rows * kCellHeight};
    if (!platform::CreateWindowEx(*this, 0, "", (parent ? st::WS_CHILD : st::WS_POPUP) | st::WS_VISIBLE, rect, parent,
                                  kDialog))
        return false;
    // The order is needed: the layout moves existing buttons, and SetKind may mark one of them.
    CreateButtons();
    RepositionButtons();
    SetKind(GetCurrentKind());
    return true;
}

// Fills m_counted with the air strike button first (in a game), then the task buttons, then supply
// entry. In a game these are positions 0, 1 to 5 and 6; otherwise tasks have 0 to 4 and supply
// entry 5.
void Win32ToolPalette::CreateButtons()
{
    namespace st = platform::styles;
    const std::uint32_t style = st::WS_CHILD | st::WS_VISIBLE | st::BS_OWNERDRAW;
    const platform::Rect cell{0, 0, kCellWidth, kCellHeight};
    const auto make = [&](platform::Window& button) { platform::CreateWindowEx(button, 0, "BLOOP", style, cell, this, button.Id()); };
    if (m_game) {
        m_leading = std::make_unique<Win32ToolButton>(this, kAirStrikeCommand);
        make(*m_leading);
        m_counted.push_back(m_leading.get());
    }
    for (const TaskButton& task : kTaskButtons) {
        // The supply entry button's window is made just before that of type 16, although it comes
        // last in m_counted.
        if (task.taskType == 16) {
            m_supplyEntry = std::make_unique<Win32SEPButton>(this, kSupplyEntryCommand);
            make(*m_supplyEntry);
        }
        m_taskButtons.push_back(std::make_unique<Win32TaskToolButton>(this, task.id, task.taskType));
        make(*m_taskButtons.back());
    }
    for (const auto& button : m_taskButtons)
        m_counted.push_back(button.get());
    m_counted.push_back(m_supplyEntry.get());
    // Kept out of m_counted, so that it is never shown as the pushed tool; ShowCurrentTool enables
    // and disables it by itself.
    m_cancel = std::make_unique<Win32CancelButton>(this, kCancelCommand);
    platform::CreateWindowEx(*m_cancel, 0, "Cancel", style, cell, this, kCancelCommand);

    // The result is not needed: without a window RelayEvent shows nothing, and the buttons work as
    // usual.
    m_toolTip.Create();
    for (Win32ToolButton* button : m_counted) {
        m_toolTip.AddTool(*button);
        button->SetToolTip(&m_toolTip);
    }
    m_toolTip.AddTool(*m_cancel);
    m_cancel->SetToolTip(&m_toolTip);
    m_toolTip.Activate(true);
}

// Changes the rectangle of a running drag so that the client area fits whole cells.
void Win32ToolPalette::OnSizing(int edge, platform::Rect& rect) const
{
    const platform::Rect window = Placement();
    const platform::Rect client = platform::GetClientRect(*this);
    // The difference between window and client area is the frame. It is taken off before the cells
    // are counted and added again afterwards.
    const int32_t frameX = window.Width() - client.Width();
    const int32_t frameY = window.Height() - client.Height();
    const platform::Size dragged{rect.Width() - frameX, rect.Height() - frameY};
    DragEdge drag;
    switch (edge) {
    case platform::WMSZ_LEFT:
        drag = DragEdge::Left;
        break;
    case platform::WMSZ_RIGHT:
        drag = DragEdge::Right;
        break;
    case platform::WMSZ_TOP:
        drag = DragEdge::Top;
        break;
    case platform::WMSZ_BOTTOM:
        drag = DragEdge::Bottom;
        break;
    default:
        // A drag by a corner has no leading direction, so the window is put back to its present
        // size.
        rect = window;
        return;
    }
    const platform::Size size = SizeForDrag(drag, dragged, m_game);
    const int32_t width = size.cx + frameX;
    const int32_t height = size.cy + frameY;
    // The edge opposite the dragged one stays where it is. When the left or top edge is dragged,
    // that edge must be moved, or the palette would wander across the screen.
    if (drag == DragEdge::Left)
        rect.left = rect.right - width;
    else
        rect.right = rect.left + width;
    if (drag == DragEdge::Top)
        rect.top = rect.bottom - height;
    else
        rect.bottom = rect.top + height;
}

platform::Size Win32ToolPalette::SizeForDrag(DragEdge edge, platform::Size client, bool game)
{
    // The number of cells to make room for, not the number of buttons.
    const int32_t cells = game ? 15 : 6;
    switch (edge) {
    case DragEdge::Left:
    case DragEdge::Right: {
        // The 16 pixels added make a new column appear before its full width is reached. At least
        // one column is kept, so the division below is never by zero, however narrow the drag.
        const int32_t columns = std::max<int32_t>(1, (client.cx + 16) / kCellWidth);
        const int32_t rows = CeilDiv(cells, columns);
        // The columns are counted again from the rows to drop empty ones: 6 columns for 15 cells
        // need 3 rows, and 3 rows need just 5 columns, so the palette becomes 5 by 3.
        return {CeilDiv(cells, rows) * kCellWidth, rows * kCellHeight};
    }
    case DragEdge::Top:
    case DragEdge::Bottom: {
        // The same with height leading: 6 rows for 15 cells need 3 columns, and those fill just 5
        // rows.
        const int32_t rows = std::max<int32_t>(1, (client.cy + 12) / kCellHeight);
        const int32_t columns = CeilDiv(cells, rows);
        return {columns * kCellWidth, CeilDiv(cells, columns) * kCellHeight};
    }
    case DragEdge::Corner:
    default:
        // OnSizing returns before this for corners; a direct caller gets the size back unchanged.
        return client;
    }
}

void Win32ToolPalette::RepositionButtons()
{
    if (!IsCreated())
        return;
    const int32_t limit = platform::GetClientRect(*this).Width();
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowBottom = 0;
    // Places a button to the right of the last one and starts a new row when it would pass the
    // edge. The test x > 0 lets the first button of a row stay even if it is wider than the
    // palette. A new row begins below the tallest button so far.
    const auto flow = [&](Win32ToolButton& button) {
        const int32_t w = button.Placement().Width();
        const int32_t h = button.Placement().Height();
        if (x > 0 && x + w > limit) {
            x = 0;
            y = rowBottom;
        }
        platform::MoveWindow(button, {x, y, x + w, y + h}, false);
        rowBottom = std::max(rowBottom, y + h);
        x += w;
    };
    for (const auto& button : m_taskButtons)
        flow(*button);
    if (m_game) {
        // In a game these two have fixed cells in the column at x = 160 and do not follow the
        // palette's width.
        platform::MoveWindow(*m_cancel, {160, 24, 160 + kCellWidth, 24 + kCellHeight}, false);
        platform::MoveWindow(*m_leading, {160, 48, 160 + kCellWidth, 48 + kCellHeight}, false);
    } else {
        flow(*m_supplyEntry);
        flow(*m_cancel);
    }
    // The moves above ask for no repaint; the palette is marked once at the end.
    platform::InvalidateRect(*this, nullptr, false);
}

int Win32ToolPalette::IndexOf(const Win32ToolButton* button) const
{
    const auto it = std::find(m_counted.begin(), m_counted.end(), button);
    // Null gives -1 too, which happens for the air strike button outside a game. MarkButton takes
    // -1 as no button.
    return it == m_counted.end() ? -1 : static_cast<int>(it - m_counted.begin());
}

int Win32ToolPalette::TaskButtonIndex(int32_t taskType) const
{
    for (const auto& button : m_taskButtons)
        if (button->GetTaskType() == taskType)
            return IndexOf(button.get());
    // A task type without a button clears the marks when the result goes to MarkButton.
    return -1;
}

// Makes one button look pushed and releases the one pushed before; an index that fits no button,
// such as -1, releases them all.
void Win32ToolPalette::MarkButton(int index)
{
    for (int i = 0; i < static_cast<int>(m_counted.size()); ++i) {
        Win32ToolButton* button = m_counted[i];
        if (i == index) {
            button->SetPushed(true);
            // The pushed button is disabled so that a click cannot choose the same tool again.
            platform::EnableWindow(button->Handle(), false);
        } else if (button->IsPushed()) {
            // Only a button that was pushed is enabled again, so those that ShowToolGroup has
            // disabled stay disabled.
            button->SetPushed(false);
            platform::EnableWindow(button->Handle(), true);
        }
    }
    InvalidateButtons();
}

void Win32ToolPalette::InvalidateButtons()
{
    if (!IsCreated())
        return;
    platform::InvalidateRect(*this, nullptr, false);
    for (Win32ToolButton* button : m_counted)
        platform::InvalidateRect(*button, nullptr, false);
    // Named separately because the cancel button is not in m_counted.
    platform::InvalidateRect(*m_cancel, nullptr, false);
}

void Win32ToolPalette::ShowToolGroup(int32_t kind, bool enable)
{
    if (!IsCreated())
        return;
    // Task and air strike kinds change their buttons; another kind leads just to a repaint.
    // Outside a game there is no air strike button, hence the test for null.
    if (kind == kTaskKind)
        for (const auto& button : m_taskButtons)
            platform::EnableWindow(button->Handle(), enable);
    else if (kind == kAirStrikeKind && m_leading)
        platform::EnableWindow(m_leading->Handle(), enable);
    InvalidateButtons();
}

// Brings the buttons in line with a tool that is already chosen; unlike SetKind it selects nothing
// itself.
void Win32ToolPalette::ShowCurrentTool(int32_t kind, int32_t taskType)
{
    if (!IsCreated())
        return;
    const int32_t active = maptools::GetActiveToolCode();
    // Cancel is usable only while the active tool is one of the three with a button here. This
    // goes by the tool really active, not by the kind passed in.
    platform::EnableWindow(m_cancel->Handle(),
                           active == kTaskKind || active == kAirStrikeKind || active == kSupplyEntryKind);
    if (kind == kTaskKind)
        MarkButton(TaskButtonIndex(taskType));
    else if (kind == kAirStrikeKind)
        MarkButton(IndexOf(m_leading.get()));
    else if (kind == kSupplyEntryKind)
        MarkButton(IndexOf(m_supplyEntry.get()));
    else
        MarkButton(-1);
}

// Records the kind and selects the tool, then marks the button of the two kinds that have a single
// one. For the others the marks are left alone here; ShowCurrentTool clears them.
void Win32ToolPalette::SetKind(int32_t kind)
{
    SetCurrentKind(kind);
    maptools::SelectTool(kind);
    if (kind == kAirStrikeKind)
        MarkButton(IndexOf(m_leading.get()));
    else if (kind == kSupplyEntryKind)
        MarkButton(IndexOf(m_supplyEntry.get()));
}

// Tasks do not go through SetKind, because the tool needs the task type as well as the kind.
void Win32ToolPalette::SelectTaskTool(int32_t taskType)
{
    SetCurrentKind(kTaskKind);
    maptools::SelectNewTaskTool(taskType);
    MarkButton(TaskButtonIndex(taskType));
}

void Win32ToolPalette::OnCommand(int id)
{
    switch (id) {
    case kSelectionCommand:
        SetKind(kArrowKind);
        return;
    case kMagnifierCommand:
        SetKind(2);
        return;
    case kPanningCommand:
        SetKind(3);
        return;
    case kAirStrikeCommand:
        SetKind(kAirStrikeKind);
        return;
    case kSupplyEntryCommand:
        SetKind(kSupplyEntryKind);
        return;
    case kCancelCommand:
        // Cancelling means going back to the arrow, the same as choosing the selection tool.
        SetKind(kArrowKind);
        return;
    default:
        // The other commands are looked up by button number: 1412, for example, belongs to task
        // type 13. A number without a button does nothing.
        for (const auto& button : m_taskButtons)
            if (button->Id() == id) {
                SelectTaskTool(button->GetTaskType());
                return;
            }
    }
}

platform::LResult Win32ToolPalette::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::Command:
        // The low word is the button's number; the high word holds a notification code that is not
        // needed.
        OnCommand(platform::LowWord(wParam));
        return 0;
    case platform::msg::Size:
        RepositionButtons();
        return 0;
    case platform::msg::Paint: {
        // The cells no button covers.
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        dc.FillRect(platform::GetClientRect(*this), platform::GetSysColor(platform::COLOR_3DFACE));
        platform::EndPaint(*this, paint);
        return 0;
    }
    case platform::msg::Sizing:
        // The rectangle behind lParam belongs to Windows and is changed in place; returning 1 says
        // that the message was handled.
        if (lParam)
            OnSizing(static_cast<int>(wParam), *reinterpret_cast<platform::Rect*>(lParam));
        return 1;
    case platform::msg::NcHitTest: {
        const platform::Rect box = platform::GetWindowRect(*this);
        const platform::Point p = PointOf(lParam);
        if (!box.Contains(p))
            return platform::HTNOWHERE;
        // The band lies inside the window: for a box from 100 to 292 it takes in 100 to 102 on the
        // left and 289 to 291 on the right, since the right edge itself is outside.
        const bool left = p.x < box.left + kSizingBand;
        const bool right = p.x >= box.right - kSizingBand;
        const bool top = p.y < box.top + kSizingBand;
        const bool bottom = p.y >= box.bottom - kSizingBand;
        // Top and bottom come first and look at the sides as well, so a point in two bands counts
        // as a corner and not as an edge.
        if (top)
            return left ? platform::HTTOPLEFT : right ? platform::HTTOPRIGHT : platform::HTTOP;
        if (bottom)
            return left ? platform::HTBOTTOMLEFT : right ? platform::HTBOTTOMRIGHT : platform::HTBOTTOM;
        if (left)
            return platform::HTLEFT;
        if (right)
            return platform::HTRIGHT;
        return platform::HTCLIENT;
    }
    case platform::msg::Close:
        // The palette hides; only its owner destroys it.
        platform::ShowWindow(*this, platform::ShowState::Hidden);
        // Returning without the base call keeps Windows from destroying the window, as it does on
        // a close by default, so the buttons stay and the palette can be shown again.
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}
