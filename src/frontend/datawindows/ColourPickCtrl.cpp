#include "frontend/datawindows/ColourPickCtrl.h"

#include <memory>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"

bool ColourPickCtrl::RegisterWindowClass()
{
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<ColourPickCtrl>(); });
}

platform::Color* ColourPickCtrl::GetCustomColours()
{
    static platform::Color custom[platform::kCustomColourCount] = {};
    return custom;
}

ColourPickCtrl::ColourPickCtrl() : CustomCtrl(kClassName) {}

void ColourPickCtrl::SetColour(platform::Color colour)
{
    m_colour = colour;
    RedrawNow();
}

void ColourPickCtrl::RedrawNow()
{
    if (!IsCreated())
        return;
    platform::InvalidateRect(*this, nullptr, true);
    platform::UpdateWindow(*this);
}

void ColourPickCtrl::DrawSwatch()
{
    platform::DeviceContext dc = platform::GetWindowDC(*this);
    const platform::Rect client = platform::GetClientRect(*this);
    dc.FillRect(client, platform::RGB(255, 255, 255));
    if (m_pressed)
        dc.FrameRect(client, platform::RGB(0, 0, 0));
    dc.FillRect(client.Inflate(-2, -2), m_colour);
}

void ColourPickCtrl::ChooseColour()
{
    platform::ColourDialogRequest request{m_colour, GetCustomColours(), true};
    if (platform::ShowColourDialog(request)) {
        m_colour = request.colour;
        if (platform::Window* parent = Parent())
            platform::SendMessage(parent->Handle(), platform::msg::Command,
                                  platform::CommandWParam(Id(), kNotifyColourChanged),
                                  static_cast<platform::LParam>(Handle()));
    }
}

platform::LResult ColourPickCtrl::WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::EraseBkgnd:
        DrawSwatch();
        return 1;
    case kSetColourMessage:
        m_colour = static_cast<platform::Color>(lParam);
        platform::InvalidateRect(*this, nullptr, true);
        return 0;
    case kGetColourMessage:
        return static_cast<platform::LResult>(m_colour);
    case msg::LButtonDown:
        platform::SetCapture(*this);
        m_pressed = true;
        RedrawNow();
        return 0;
    case msg::MouseMove:
        if (platform::GetCapture() == this) {
            const bool inside = platform::GetClientRect(*this).Contains(platform::MousePoint(lParam));
            if (inside != m_pressed) {
                m_pressed = inside;
                RedrawNow();
            }
        }
        return 0;
    case msg::LButtonUp:
        if (platform::GetCapture() != this)
            return 0;
        platform::ReleaseCapture();
        if (!m_pressed)
            return 0;
        m_pressed = false;
        {
            // the dialog's loop may end with the window: hold on to the handle
            const platform::WindowHandle self = Handle();
            ChooseColour();
            if (platform::IsWindow(self))
                RedrawNow();
        }
        return 0;
    default:
        return CustomCtrl::WindowProc(message, wParam, lParam);
    }
}
