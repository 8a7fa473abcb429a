/*
 * Shows a scenario's events as rows of time, type, force and location in a list inside a framed
 * child window. Create makes the frame, then the list, then the columns, and fills the rows
 * through DescribeEvent. The rows are a snapshot: ShowList takes a new one only when the window
 * was not visible. Closing hides the window and keeps it for the next ShowList; the destructor
 * destroys it. The frame, caption and close box are drawn and hit-tested in the client area, so
 * ListArea and CloseBoxRect define the layout for painting, sizing and clicks alike.
 */
#include "editors/scenario/EventListWindow.h"

#include <cstdio>

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenFireEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenTaskEvent.h"

namespace {

namespace evst = platform::styles;
// On a child frame, the bit a dialog's controls use for a tab stop.
constexpr std::uint32_t kEventListMaximizeBox = 0x00010000u;

// Gives "120,-45" for x 120 and y -45. Two 32-bit numbers of at most 11 characters, the comma and
// the terminator need 24 bytes, so the buffer cannot truncate.
std::string EventPointText(const ZRPoint<int32_t>& point)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", static_cast<int>(point.GetX()), static_cast<int>(point.GetY()));
    return text;
}

} // namespace

EventListWindow::EventListWindow() : platform::Window("EventListWindow") {}

// The list goes before the frame that is its parent. The checks cover a Create that never ran or
// failed.
EventListWindow::~EventListWindow()
{
    if (m_list.IsCreated())
        platform::DestroyWindow(m_list);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Failure shows in two ways: false when the frame itself cannot be made, an exception when
// something goes wrong after that. In the second case the list and frame are destroyed before the
// rethrow, so no half-built window stays in the client area.
bool EventListWindow::Create(platform::Window& clientArea, ScenScenario* scenario)
{
    m_scenario = scenario;
    if (!platform::CreateWindowEx(*this, 0, kTitle,
                                  evst::WS_CHILD | evst::WS_VISIBLE | evst::WS_CAPTION | evst::WS_SYSMENU |
                                      evst::WS_THICKFRAME | evst::WS_MINIMIZEBOX | kEventListMaximizeBox,
                                  {0, 0, 429, 300}, &clientArea, 0))
        return false;
    try {
        if (!CreateList(ListArea()))
            throw FPErr_NoEventListCtrl();
        // The columns must exist before FillList, which writes cells by these indexes.
        m_list.InsertColumn(0, "Time", 100);
        m_list.InsertColumn(1, "Type", 150);
        m_list.InsertColumn(2, "Force", 100);
        m_list.InsertColumn(3, "Location", 75);
        FillList();
    } catch (const ZRException&) {
        if (m_list.IsCreated())
            platform::DestroyWindow(m_list);
        platform::DestroyWindow(*this);
        throw;
    }
    return true;
}

bool EventListWindow::CreateList(const platform::Rect& area)
{
    return platform::CreateControlWindow(m_list, evst::WS_EX_CLIENTEDGE, "", evst::WS_CHILD | evst::WS_VISIBLE, area,
                                         this, kListId);
}

// Every event gets a time and type; force and location need a task event. The location depends on
// the kind: a move shows its destination, a fire event its target's position, a bombardment its
// task's location, and other task events the unit's own position. A unit at 10,20 firing at a
// target at 30,40 is listed at 30,40. With no target the cell stays empty and does not fall back
// to the unit.
EventListWindow::Row EventListWindow::DescribeEvent(const ScenEvent& event)
{
    Row row;
    event.GetTime().GetDateTimeText(row.time);
    row.type = event.GetClass().GetName();
    const ScenTaskEvent* task = event.AsTaskEvent();
    if (!task)
        return row;
    const ScenRealForce* unit = task->GetForce();
    if (unit)
        row.force = unit->GetName();
    if (const auto* move = dynamic_cast<const ScenMoveEvent*>(task)) {
        row.location = EventPointText(move->GetDestination());
    } else if (const auto* fire = dynamic_cast<const ScenFireEvent*>(task)) {
        if (const ScenRealForce* target = fire->GetTarget())
            row.location = EventPointText(target->GetLocation());
    } else if (dynamic_cast<const ScenBombardEvent*>(task)) {
        if (const ScenTask* bombarded = task->GetTask())
            row.location = EventPointText(bombarded->GetLocation());
    } else if (unit) {
        row.location = EventPointText(unit->GetLocation());
    }
    return row;
}

void EventListWindow::FillList()
{
    m_list.DeleteAllItems();
    if (!m_scenario)
        return;
    for (const ScenEventEntry& entry : m_scenario->GetEventList()) {
        const ScenEvent* event = entry.GetEvent();
        if (!event)
            continue;
        const Row row = DescribeEvent(*event);
        // Inserting at the current count keeps the event list's order. Null entries are skipped,
        // so a row number need not match a position in the event list.
        const int item = m_list.InsertItem(m_list.GetItemCount(), row.time);
        m_list.SetItemText(item, 1, row.type);
        m_list.SetItemText(item, 2, row.force);
        m_list.SetItemText(item, 3, row.location);
    }
}

bool EventListWindow::IsListVisible() const { return IsCreated() && platform::IsWindowVisible(*this); }

void EventListWindow::ShowList()
{
    if (!IsCreated())
        return;
    // Tested before the window is shown, since afterwards it would always look visible and the
    // rows would never be renewed.
    if (!IsListVisible())
        FillList();
    platform::ShowWindow(*this, platform::ShowState::Shown);
    platform::BringWindowToTop(*this);
    platform::InvalidateRect(*this, nullptr, false);
}

void EventListWindow::HideList()
{
    if (IsCreated())
        platform::ShowWindow(*this, platform::ShowState::Hidden);
}

platform::Rect EventListWindow::ListArea() const
{
    const platform::Rect window = platform::GetClientRect(*this);
    return {platform::kFrameBorder, platform::kFrameBorder + platform::kCaptionHeight,
            window.right - platform::kFrameBorder, window.bottom - platform::kFrameBorder};
}

// A box 14 wide and 12 high at the right end of the caption. Paint and the mouse press both use
// it, so the drawn box and the clickable one agree.
platform::Rect EventListWindow::CloseBoxRect() const
{
    const platform::Rect window = platform::GetClientRect(*this);
    const std::int32_t top = platform::kFrameBorder + 2;
    const std::int32_t right = window.right - platform::kFrameBorder - 3;
    return {right - 14, top, right, top + 12};
}

void EventListWindow::Paint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect window = platform::GetClientRect(*this);
    platform::DrawPopupFrame(dc, {window.right, window.bottom}, Text());
    // The close box: closing only hides the list.
    const platform::Rect box = CloseBoxRect();
    dc.FillRect(box, platform::GetSysColor(platform::COLOR_3DFACE));
    const platform::Color ink = platform::GetSysColor(platform::COLOR_BTNTEXT);
    // Draws the cross one column at a time, a pixel on each diagonal. With the 14 by 12 box, i
    // runs from 3 to 10 and both slopes are 8/8: y goes from top + 2 to top + 9 while mirrored
    // goes from top + 9 to top + 2.
    for (std::int32_t i = 3; i < box.Width() - 3; ++i) {
        const std::int32_t y = box.top + 2 + (i - 3) * (box.Height() - 4) / (box.Width() - 6);
        const std::int32_t mirrored = box.bottom - 3 - (i - 3) * (box.Height() - 4) / (box.Width() - 6);
        dc.FillRect({box.left + i, y, box.left + i + 1, y + 1}, ink);
        dc.FillRect({box.left + i, mirrored, box.left + i + 1, mirrored + 1}, ink);
    }
    platform::EndPaint(*this, paint);
}

platform::LResult EventListWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Paint:
        Paint();
        return 0;
    // Reports the background as already erased, leaving all drawing to Paint.
    case msg::EraseBkgnd:
        return 1;
    // Not passed to the base class, as default close handling destroys a window and ShowList could
    // not bring it back.
    case msg::Close:
        HideList();
        return 0;
    case msg::Size:
        // A size message can arrive while the frame is being created, before the list exists.
        if (m_list.IsCreated())
            platform::MoveWindow(m_list, ListArea(), true);
        return 0;
    case msg::LButtonDown:
        // Posted, so the window is hidden after this press has been handled, by the same path as
        // any other close.
        if (CloseBoxRect().Contains(platform::MousePoint(lParam)))
            platform::PostMessage(Handle(), msg::Close);
        else
            platform::BringWindowToTop(*this);
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}
