#include "platform/bitmap_button.h"

#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace platform {

CBitmapButton::CBitmapButton() : DialogItemWindow("Button") {}

bool CBitmapButton::LoadBitmaps(const std::string& upName, const std::string& downName, const std::string& focusName,
                                const std::string& disabledName)
{
    const auto load = [](const std::string& name, Image& into) {
        into = Image();
        return !name.empty() && LoadBitmapResource(name, into);
    };
    const bool haveUp = load(upName, up);
    load(downName, down);
    load(focusName, focus);
    load(disabledName, disabled);
    return haveUp;
}

bool CBitmapButton::Create(const std::string& caption, std::uint32_t style, const Rect& rect, Window* parent, int id)
{
    return CreateControlWindow(*this, 0, caption, style | styles::WS_CHILD, rect, parent, id);
}

const Image& CBitmapButton::Shown() const
{
    if (!IsWindowEnabled(Handle()) && disabled.Width() > 0)
        return disabled;
    if (IsPressed() && down.Width() > 0)
        return down;
    return up;
}

LResult CBitmapButton::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::EraseBkgnd:
        return 1;
    case msg::Paint: {
        PaintStruct ps;
        DeviceContext dc = BeginPaint(*this, ps);
        const Rect client = GetClientRect(*this);
        dc.FillRect(client, GetSysColor(COLOR_3DFACE));
        const Image& picture = Shown();
        if (picture.Width() > 0)
            dc.BitBlt(0, 0, picture.Width(), picture.Height(), picture, 0, 0, RasterOp::Copy);
        EndPaint(*this, ps);
        return 0;
    }
    case msg::LButtonDown:
    case msg::LButtonDblClk:
    case msg::MouseMove:
    case msg::LButtonUp:
    case msg::CaptureChanged: {
        bool clicked = false;
        if (!click.Track(*this, message, lParam, IsWindowEnabled(Handle()), clicked))
            break;
        if (clicked)
            NotifyParent(*this, BN_CLICKED);
        return 0;
    }
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
