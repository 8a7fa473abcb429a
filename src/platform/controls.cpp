/*
 * Runs the button and static child windows, with helpers for talking to a control's parent.
 * Notifications and colour requests both go through SendToParent, which lets the control answer
 * before its parent. A button feeds mouse messages to its ClickTracker, and a completed click
 * updates the check state before the parent is told. Buttons and static text are painted by
 * filling a temporary DialogControl from the window's state and handing it to PaintDialogControl,
 * while a static picture is copied straight to the dc.
 */
#include "platform/controls.h"

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

// With always set, the control's own nonzero answer does not stop the message, and the parent's
// answer is returned in its place. Without a parent, or once the control is gone, the control's
// own answer stands.
LResult SendToParent(Window& control, std::uint32_t message, WParam wParam, LParam lParam, bool always)
{
    // Taken before the first send, because a handler may destroy the control; after that only the
    // handle may be used to look it up again.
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
    // The id fills the low 16 bits and the code the high 16: id 1001 (0x3E9) with EN_CHANGE
    // (0x0300) gives 0x030003E9. Passing always means a control that handles its own notification
    // cannot hide it from the parent.
    SendToParent(control, msg::Command, CommandWParam(control.Id(), code), static_cast<LParam>(control.Handle()),
                 true);
}

ControlColours AskControlColours(Window& control, std::uint32_t message, DeviceContext& dc, Color text, Color fill)
{
    // Set before asking, so that a handler which leaves the dc alone yields the defaults. The text
    // colour is read back from the dc, but the fill comes from the answered brush: a background
    // colour set on the dc does not change it, and a null or non-solid brush leaves the default
    // fill.
    dc.SetTextColor(text);
    dc.SetBkColor(fill);
    const LResult answer = SendToParent(control, message, reinterpret_cast<WParam>(&dc),
                                        static_cast<LParam>(control.Handle()));
    const auto* brush = reinterpret_cast<const Brush*>(answer);
    return {dc.GetTextColor(), brush && brush->style == BrushStyle::Solid ? brush->color : fill};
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

// ---- button ----

bool ClickTracker::Track(Window& window, std::uint32_t message, LParam lParam, bool canPress, bool& clicked)
{
    clicked = false;
    switch (message) {
    case msg::LButtonDown:
    // The second press of a quick pair arrives as a double click, so it has to start a press too
    // or that click would be lost.
    case msg::LButtonDblClk:
        if (canPress) {
            pressed = over = true;
            // The capture keeps moves and the release coming here while the pointer is outside,
            // which the tracking below depends on.
            SetCapture(window);
            InvalidateRect(window, nullptr, false);
        }
        return true;
    case msg::MouseMove:
        if (pressed) {
            const bool inside = GetClientRect(window).Contains(MousePoint(lParam));
            // Repaints just when the pointer crosses the edge, not on every move.
            if (inside != over) {
                over = inside;
                InvalidateRect(window, nullptr, false);
            }
        }
        return true;
    case msg::LButtonUp:
        if (!pressed)
            return true;
        clicked = GetClientRect(window).Contains(MousePoint(lParam));
        // Cleared before the capture is released, so that a CaptureChanged caused by the release
        // finds no press to cancel.
        pressed = over = false;
        if (GetCapture() == &window)
            ReleaseCapture();
        InvalidateRect(window, nullptr, false);
        return true;
    // Losing the capture in mid-press abandons it: a later release finds pressed false and makes
    // no click.
    case msg::CaptureChanged:
        if (pressed) {
            pressed = over = false;
            InvalidateRect(window, nullptr, false);
        }
        return true;
    default:
        return false;
    }
}

ButtonControl::ButtonControl() : DialogItemWindow("Button") {}

std::uint32_t ButtonControl::Kind() const { return Style() & styles::BS_TYPEMASK; }

// Sends no notification, so BmSetCheck and the clearing of other radio buttons stay silent towards
// the parent. A state other than BST_CHECKED counts as unchecked.
void ButtonControl::SetCheck(int state)
{
    const bool now = state == BST_CHECKED;
    if (now == checked)
        return;
    checked = now;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

void ButtonControl::Click()
{
    const std::uint32_t kind = Kind();
    if (kind == styles::BS_AUTOCHECKBOX) {
        SetCheck(checked ? BST_UNCHECKED : BST_CHECKED);
    } else if (kind == styles::BS_AUTORADIOBUTTON && Parent()) {
        // The group runs from the control with WS_GROUP at or before this one to
        // the next one, in creation order (the children list is top first).
        const std::vector<Window*> siblings(Parent()->Children().rbegin(), Parent()->Children().rend());
        const auto self = std::find(siblings.begin(), siblings.end(), this);
        auto first = self;
        while (first != siblings.begin() && !((*first)->Style() & styles::WS_GROUP))
            --first;
        // With A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, first is A; A and B are cleared
        // and D ends the loop. The test against first is needed because A carries WS_GROUP itself.
        // Children that are not automatic radio buttons are passed over.
        for (auto it = first; it != siblings.end(); ++it) {
            if (it != first && ((*it)->Style() & styles::WS_GROUP))
                break;
            if (auto* radio = dynamic_cast<ButtonControl*>(*it);
                radio && radio != this && radio->Kind() == styles::BS_AUTORADIOBUTTON)
                radio->SetCheck(BST_UNCHECKED);
        }
        SetCheck(BST_CHECKED);
    }
    // Comes last, so the parent's handler reads the new check state, and the control is not
    // touched afterwards should that handler destroy it.
    NotifyParent(*this, BN_CLICKED);
}

void ButtonControl::PaintButton()
{
    PaintStruct ps;
    DeviceContext dc = BeginPaint(*this, ps);
    DialogControl c;
    c.item.className = "BUTTON";
    c.item.style = Style();
    c.item.id = Id();
    c.rect = GetClientRect(*this);
    c.text = Text();
    c.enabled = IsWindowEnabled(Handle());
    c.checked = checked;
    const ControlColours colours =
        AskControlColours(*this, msg::CtlColorBtn, dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_3DFACE));
    // A disabled button keeps DialogControl's own text colour; the answered one applies just to an
    // enabled button.
    if (c.enabled)
        c.textColor = colours.text;
    dc.FillRect(c.rect, colours.fill);
    const LogFont font = WindowFont(*this);
    dc.SelectFont(font);
    PaintDialogControl(dc, c, font, click.IsPressed());
    EndPaint(*this, ps);
}

LResult ButtonControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::EraseBkgnd:
        // Nonzero reports the background as erased; Paint fills the whole client area itself,
        // which avoids a flash between the two.
        return 1;
    case msg::Paint:
        PaintButton();
        return 0;
    case msg::BmGetCheck:
        return GetCheck();
    case msg::BmSetCheck:
        SetCheck(static_cast<int>(wParam));
        return 0;
    case msg::LButtonDown:
    case msg::LButtonDblClk:
    case msg::MouseMove:
    case msg::LButtonUp:
    case msg::CaptureChanged: {
        bool clicked = false;
        if (!click.Track(*this, message, lParam,
                         IsWindowEnabled(Handle()) && Kind() != styles::BS_GROUPBOX, clicked))
            break;
        if (clicked)
            Click();
        return 0;
    }
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

// ---- static ----

StaticControl::StaticControl() : DialogItemWindow("Static") {}

StaticControl::~StaticControl() = default;

// The control's text doubles as the picture's name: "#101" loads resource 101, other text loads by
// name. A failed load leaves the control without a picture.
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
        // The load is tried once the whole rest has parsed: "#" fails because no digit was read,
        // "#12a" because end stops at the "a".
        loaded = end && *end == '\0' && end != name.c_str() + 1 && LoadBitmapResource(static_cast<std::int32_t>(id), *picture);
    } else {
        loaded = LoadBitmapResource(name, *picture);
    }
    if (!loaded)
        return;
    templatePicture = std::move(picture);
    // Show is called directly, not through the virtual SetBitmap, so an override does not see the
    // template's picture. Ownership is stored first, so OwnsBitmap already holds for it.
    Show(templatePicture.get());
}

Image* StaticControl::SetBitmap(Image* bitmap) { return Show(bitmap); }

Image* StaticControl::Show(Image* bitmap)
{
    Image* before = shown;
    shown = bitmap;
    // Released, not reset: the pointer is returned below and must stay valid. Setting the same
    // bitmap again keeps the control as owner.
    if (before && before == templatePicture.get() && bitmap != before)
        templatePicture.release(); // now the caller's
    if (IsCreated()) {
        // the control takes the picture's size, its corner staying where it is
        if (shown && !shown->IsEmpty()) {
            const Rect r = Placement();
            // A 32 by 16 picture in a control placed at (10, 20) gives the rectangle (10, 20, 42,
            // 36).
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
        // The picture is loaded after the base class has accepted the creation; -1 means the
        // window is refused.
        if (result != -1 && IsPicture())
            LoadTemplatePicture();
        return result;
    }
    case msg::StmSetImage:
        if (wParam != IMAGE_BITMAP)
            return 0;
        // Goes through the virtual SetBitmap, so a derived class sees message-driven changes too.
        // The sender gets the former bitmap and, if it was the template's, must now free it.
        return reinterpret_cast<LResult>(SetBitmap(reinterpret_cast<Image*>(lParam)));
    case msg::StmGetImage:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LResult>(shown) : 0;
    case msg::EraseBkgnd:
        return 1;
    case msg::Paint: {
        if (!IsPicture()) {
            PaintStruct ps;
            DeviceContext dc = BeginPaint(*this, ps);
            DialogControl c;
            c.item.className = "STATIC";
            c.item.style = Style();
            c.rect = GetClientRect(*this);
            c.text = Text();
            c.enabled = IsWindowEnabled(Handle());
            const ControlColours colours = AskControlColours(*this, msg::CtlColorStatic, dc,
                                                             GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_3DFACE));
            c.textColor = colours.text;
            dc.FillRect(c.rect, colours.fill);
            const LogFont font = WindowFont(*this);
            dc.SelectFont(font);
            PaintDialogControl(dc, c, font, false);
            EndPaint(*this, ps);
            return 0;
        }
        PaintStruct ps;
        DeviceContext dc = BeginPaint(*this, ps);
        const Rect client = GetClientRect(*this);
        // Fills the area first, since erasing was skipped and the picture may be absent or not
        // cover the client area.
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
