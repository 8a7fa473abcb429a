#include "app/views/Win32ToolPalette.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "display/tools/MapTools.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace {

// Task type and command of each task button, in their order.
struct TaskButton {
    int32_t taskType;
    int id;
};
constexpr TaskButton kTaskButtons[] = {{13, 1412}, {4, 1414}, {5, 1415}, {25, 1413}, {16, 1425}};

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

} // namespace

Win32ToolButton::Win32ToolButton(platform::Window* parent, int id) : platform::Window("BUTTON", "BLOOP", parent, id)
{
}

int Win32ToolButton::GetDrawState() const
{
    if (m_pushed)
        return 1;
    return !IsCreated() || platform::IsWindowEnabled(Handle()) ? 0 : 2;
}

Win32ToolPalette::Win32ToolPalette() : platform::Window("Win32ToolPalette") {}

Win32ToolPalette::~Win32ToolPalette()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool Win32ToolPalette::CreatePalette(platform::Window* parent)
{
    const bool game = ScenarioDocument::CurrentIsGame();
    if (!Create(parent, game ? 6 : 4, game ? 5 : 2))
        return false;
    AttachToDocument();
    return true;
}

bool Win32ToolPalette::Create(platform::Window* parent, int32_t columns, int32_t rows)
{
    namespace st = platform::styles;
    m_game = ScenarioDocument::CurrentIsGame();
    const platform::Rect rect{0, 0, columns * kCellWidth, rows * kCellHeight};
    if (!platform::CreateWindowEx(*this, 0, "", (parent ? st::WS_CHILD : st::WS_POPUP) | st::WS_VISIBLE, rect, parent,
                                  kDialog))
        return false;
    CreateButtons();
    RepositionButtons();
    SetKind(GetCurrentKind());
    return true;
}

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
        if (task.taskType == 16) {
            m_supplyEntry = std::make_unique<Win32ToolButton>(this, kSupplyEntryCommand);
            make(*m_supplyEntry);
        }
        m_taskButtons.push_back(std::make_unique<Win32TaskToolButton>(this, task.id, task.taskType));
        make(*m_taskButtons.back());
    }
    for (const auto& button : m_taskButtons)
        m_counted.push_back(button.get());
    m_counted.push_back(m_supplyEntry.get());
    m_cancel = std::make_unique<Win32ToolButton>(this, kCancelCommand);
    platform::CreateWindowEx(*m_cancel, 0, "Cancel", style, cell, this, kCancelCommand);
}

platform::Size Win32ToolPalette::SizeForDrag(DragEdge edge, platform::Size client, bool game)
{
    const int32_t cells = game ? 15 : 6;
    switch (edge) {
    case DragEdge::Left:
    case DragEdge::Right: {
        const int32_t columns = std::max<int32_t>(1, (client.cx + 16) / kCellWidth);
        const int32_t rows = CeilDiv(cells, columns);
        return {CeilDiv(cells, rows) * kCellWidth, rows * kCellHeight};
    }
    case DragEdge::Top:
    case DragEdge::Bottom: {
        const int32_t rows = std::max<int32_t>(1, (client.cy + 12) / kCellHeight);
        const int32_t columns = CeilDiv(cells, rows);
        return {columns * kCellWidth, CeilDiv(cells, columns) * kCellHeight};
    }
    case DragEdge::Corner:
    default:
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
        platform::MoveWindow(*m_cancel, {160, 24, 160 + kCellWidth, 24 + kCellHeight}, false);
        platform::MoveWindow(*m_leading, {160, 48, 160 + kCellWidth, 48 + kCellHeight}, false);
    } else {
        flow(*m_supplyEntry);
        flow(*m_cancel);
    }
    platform::InvalidateRect(*this, nullptr, false);
}

int Win32ToolPalette::IndexOf(const Win32ToolButton* button) const
{
    const auto it = std::find(m_counted.begin(), m_counted.end(), button);
    return it == m_counted.end() ? -1 : static_cast<int>(it - m_counted.begin());
}

int Win32ToolPalette::TaskButtonIndex(int32_t taskType) const
{
    for (const auto& button : m_taskButtons)
        if (button->GetTaskType() == taskType)
            return IndexOf(button.get());
    return -1;
}

void Win32ToolPalette::MarkButton(int index)
{
    for (int i = 0; i < static_cast<int>(m_counted.size()); ++i) {
        Win32ToolButton* button = m_counted[i];
        if (i == index) {
            button->SetPushed(true);
            platform::EnableWindow(button->Handle(), false);
        } else if (button->IsPushed()) {
            button->SetPushed(false);
            platform::EnableWindow(button->Handle(), true);
        }
    }
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void Win32ToolPalette::ShowToolGroup(int32_t kind, bool enable)
{
    if (!IsCreated())
        return;
    if (kind == kTaskKind)
        for (const auto& button : m_taskButtons)
            platform::EnableWindow(button->Handle(), enable);
    else if (kind == kAirStrikeKind && m_leading)
        platform::EnableWindow(m_leading->Handle(), enable);
}

void Win32ToolPalette::ShowCurrentTool(int32_t kind, int32_t taskType)
{
    if (!IsCreated())
        return;
    const int32_t active = maptools::GetActiveToolCode();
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

void Win32ToolPalette::SetKind(int32_t kind)
{
    SetCurrentKind(kind);
    maptools::SelectTool(kind);
    if (kind == kAirStrikeKind)
        MarkButton(IndexOf(m_leading.get()));
    else if (kind == kSupplyEntryKind)
        MarkButton(IndexOf(m_supplyEntry.get()));
}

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
        SetKind(kArrowKind);
        return;
    default:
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
        OnCommand(platform::LowWord(wParam));
        return 0;
    case platform::msg::Size:
        RepositionButtons();
        return 0;
    case platform::msg::Close:
        // The palette hides; only its owner destroys it.
        platform::ShowWindow(*this, platform::ShowState::Hidden);
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}
