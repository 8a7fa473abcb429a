/*
 * Lays out the side bar's controls and turns what they report into document calls or window
 * commands. OnInitChildWindow creates them in order, since later ones are placed from the actual
 * rects of earlier ones. Afterwards ReceiveNotification gives a speed request straight to the
 * document, and sends other commands through SendCommand to the window that holds the bar's host.
 * A right click takes the same route.
 */
#include "frontend/game/FGSideBar.h"

#include "app/documents/Win32GameDocument.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGLevelControls.h"
#include "frontend/game/FGStratMapControl.h"
#include "frontend/game/FGVictoryMeterControl.h"
#include "frontend/game/FGWeatherControl.h"
#include "frontend/orders/FGToolPalette.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"

// The tops for rows 0 to 3 are 0, 24, 49 and 73, and the last cell ends at 96: 90 pixels of cells
// and three gaps of 2.
platform::Rect GetToolCellRect(int row)
{
    // 90 pixels of height shared out among the four rows, 2 pixels apart.
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += GetToolCellSize(r).cy + 2;
    const platform::Size size = GetToolCellSize(row);
    return {141, top, 141 + size.cx, top + size.cy};
}

// Subtracting two rounded-down edges spreads the remainder: the heights are 22, 23, 22 and 23,
// which add up to exactly 90, where a plain 90 / 4 would lose 2 pixels.
platform::Size GetToolCellSize(int row) { return {69, (row + 1) * 90 / 4 - row * 90 / 4}; }

FGSideBar::FGSideBar(Win32GameDocument& document) : m_document(document) {}

bool FGSideBar::Create(platform::Window* parent)
{
    platform::Rect rect = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, 10, 768};
    rect.right = rect.left + 10;
    return KSChildWindow::Create(parent, rect);
}

void FGSideBar::OnInitChildWindow()
{
    m_font.height = -11;
    m_font.weight = 400;
    m_font.faceName = "Microsoft Sans Serif";
    // The message carries the address of m_font, so the font is a member that lives on with the
    // bar, not a local. The last argument asks for a redraw.
    if (GetHost())
        platform::SendMessage(GetHost()->Handle(), platform::msg::SetFont, reinterpret_cast<platform::WParam>(&m_font),
                              1);
    ModifyNonClientFlags(kKSNonClient_Frame, 0);

    // Each control's place follows from those before it.
    m_stratMap = new FGStratMapControl();
    m_stratMap->Create(4, 4, this);
    const platform::Rect map = m_stratMap->GetControlRect();
    m_zoom = new FGZoomLevelControl(m_document);
    m_zoom->Create(4, map.bottom, this);
    // The right column starts 12 pixels beyond the map: weather 64 by 64, then the victory meter,
    // the clock and the speed control below one another.
    const platform::Rect weather{map.right + 12, 4, map.right + 12 + 64, 4 + 64};
    const platform::Rect victory{weather.left, weather.bottom + 2, weather.left + 64, weather.bottom + 2 + 42};
    m_weather = new FGWeatherControl(m_document);
    m_weather->Create(weather.left, weather.top, this);
    m_victory = new FGVictoryMeterControl(m_document);
    m_victory->Create(victory.left, victory.top, this);
    m_time = new FGGameTimeControl(m_document);
    m_time->Create(weather.left, victory.bottom + 4, this);
    const platform::Rect clock = m_time->GetControlRect();
    m_speed = new FGGameSpeedControl(m_document);
    m_speed->Create(weather.left - 8, clock.bottom + 4, this);
    const platform::Rect zoom = m_zoom->GetControlRect();
    m_toolPalette = new FGToolPalette();
    m_toolPalette->Create(4, zoom.bottom + 4, this);
    m_dataSummary = new FGDataSummaryControl();
    // Placed from the palette's constant height, not its actual rect, so a palette of another
    // height needs kHeight changed with it.
    m_dataSummary->Create(4, zoom.bottom + 4 + FGToolPalette::kHeight + 4, this);
    KSChildWindow::OnInitChildWindow();
}

void FGSideBar::SendCommand(std::uint32_t id)
{
    // The host is only the bar's own window; its parent handles the commands. The mask keeps the
    // id in the low word and leaves the high word, the notification code, at zero. Without a host
    // or parent the command is dropped.
    if (KSChildWindowHost* host = GetHost(); host && host->Parent())
        platform::SendMessage(host->Parent()->Handle(), platform::msg::Command, id & 0xFFFF, 0);
}

void FGSideBar::ReceiveNotification(int code, KSControl* sender)
{
    // The speed is set here directly, without a window command. A sender of another type is
    // consumed with no effect.
    if (code == kFGNotify_GameSpeedRequest && sender && sender->GetControlID() == static_cast<std::uint32_t>(-1)) {
        if (auto* speed = dynamic_cast<FGGameSpeedControl*>(sender))
            m_document.SetGameSpeed(speed->GetRequestedSpeed());
        return;
    }
    // OK and Cancel are not forwarded as commands but fall through to the base class.
    if (code == kKSNotify_Command && sender && sender->GetControlID() != platform::IDOK &&
        sender->GetControlID() != platform::IDCANCEL) {
        SendCommand(sender->GetControlID());
        return;
    }
    KSWindow::ReceiveNotification(code, sender);
}

// The position is ignored: a right click that reaches the bar sends the same command wherever it
// lands.
void FGSideBar::OnRButtonDown(platform::Point) { SendCommand(kRightClickCommand); }
