#include "platform/controls.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <cstdlib>

namespace platform {

LResult SendToParent(Window& control, std::uint32_t message, WParam wParam, LParam lParam, bool always)
{
    const WindowHandle self = control.Handle();
    const LResult own = SendMessage(self, msg::Reflect + message, wParam, lParam);
    if (own && !always)
        return own;
    // the control may be gone after its own handling
    Window* alive = FromHandle(self);
    Window* parent = alive ? alive->Parent() : nullptr;
    if (!parent)
        return own;
    return SendMessage(parent->Handle(), message, wParam, lParam);
}

void NotifyParent(Window& control, int code)
{
    SendToParent(control, msg::Command, CommandWParam(control.Id(), code), static_cast<LParam>(control.Handle()),
                 true);
}

LogFont WindowFont(const Window& window)
{
    if (const auto* font = reinterpret_cast<FontHandle>(
            SendMessage(window.Handle(), msg::GetFont, 0, 0)))
        return *font;
    LogFont font;
    font.height = PointsToFontHeight(8);
    return font;
}

// ---- static ----

StaticControl::StaticControl() : DialogItemWindow("Static") {}

StaticControl::~StaticControl() = default;

void StaticControl::LoadTemplatePicture()
{
    const std::string& name = Text();
    if (name.empty())
        return;
    auto picture = std::make_unique<Image>();
    bool loaded = false;
    if (name[0] == '#') {
        char* end = nullptr;
        const long id = std::strtol(name.c_str() + 1, &end, 10);
        loaded = end && *end == '\0' && end != name.c_str() + 1 && LoadBitmapResource(static_cast<std::int32_t>(id), *picture);
    } else {
        loaded = LoadBitmapResource(name, *picture);
    }
    if (!loaded)
        return;
    templatePicture = std::move(picture);
    Show(templatePicture.get());
}

Image* StaticControl::SetBitmap(Image* bitmap) { return Show(bitmap); }

Image* StaticControl::Show(Image* bitmap)
{
    Image* before = shown;
    shown = bitmap;
    if (before && before == templatePicture.get() && bitmap != before)
        templatePicture.release(); // now the caller's
    if (IsCreated()) {
        // the control takes the picture's size, its corner staying where it is
        if (shown && !shown->IsEmpty()) {
            const Rect r = Placement();
            MoveWindow(*this, {r.left, r.top, r.left + shown->Width(), r.top + shown->Height()}, true);
        }
        InvalidateRect(*this, nullptr, true);
    }
    return before;
}

LResult StaticControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::Create: {
        const LResult result = DialogItemWindow::WindowProc(message, wParam, lParam);
        if (result != -1 && IsPicture())
            LoadTemplatePicture();
        return result;
    }
    case msg::StmSetImage:
        if (wParam != IMAGE_BITMAP)
            return 0;
        return reinterpret_cast<LResult>(SetBitmap(reinterpret_cast<Image*>(lParam)));
    case msg::StmGetImage:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LResult>(shown) : 0;
    case msg::EraseBkgnd:
        if (!IsPicture())
            break;
        return 1;
    case msg::Paint: {
        if (!IsPicture())
            break;
        PaintStruct ps;
        DeviceContext dc = BeginPaint(*this, ps);
        const Rect client = GetClientRect(*this);
        dc.FillRect(client, GetSysColor(COLOR_3DFACE));
        if (shown)
            dc.BitBlt(0, 0, shown->Width(), shown->Height(), *shown, 0, 0, RasterOp::Copy);
        EndPaint(*this, ps);
        return 0;
    }
    default:
        break;
    }
    return DialogItemWindow::WindowProc(message, wParam, lParam);
}

} // namespace platform
