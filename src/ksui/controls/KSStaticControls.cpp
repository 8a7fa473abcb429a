#include "ksui/controls/KSStaticControls.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <algorithm>

namespace {

// Library-wide: each group is one container's radio buttons of one name.
std::vector<std::unique_ptr<KSRadioButtonControl::Group>> s_RadioButtonGroups;

int Clamp100(int v) { return std::clamp(v, 0, 100); }

} // namespace

// Picture

KSImageControl::~KSImageControl() = default;

void KSImageControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
}

void KSImageControl::SetImage(platform::Image* image) { picture.reset(image); }

void KSImageControl::Draw(platform::DeviceContext& dc)
{
    const platform::Size size = GetControlSize();
    KSGraphics::DrawGroupFrame(&dc, {-3, -3, size.cx + 3, size.cy + 3}, nullptr);
    KSGraphics::KSDrawBitmap(&dc, picture.get(), {0, 0}, size);
}

// Static text

KSStaticTextControl* KSStaticTextControl::New(const platform::Rect& rect, KSContainerControl* parent,
                                              const char* text, std::uint32_t styleFlags, std::uint32_t id)
{
    auto* control = new KSStaticTextControl;
    control->Create(rect, parent, text, id);
    control->styleFlags = styleFlags;
    return control;
}

void KSStaticTextControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    styleFlags = 0;
    if (control.item.style & platform::styles::SS_RIGHT)
        styleFlags = kStyle_Right;
    if (control.item.style & platform::styles::SS_CENTER)
        styleFlags = kStyle_Centred;
    if (control.item.exStyle & platform::styles::WS_EX_CLIENTEDGE)
        styleFlags |= kStyle_Sunken;
    KSControl::ReplaceControl(parent, control);
}

platform::Color KSStaticTextControl::GetTextColor() { return (styleFlags & kStyle_Sunken) ? 0xC0FFFF : 0xAFC8C8; }

void KSStaticTextControl::Draw(platform::DeviceContext& dc)
{
    const int saved = dc.SaveDC();
    platform::Rect r = GetClientRect();
    std::uint32_t format = platform::DT_NOCLIP | platform::DT_WORDBREAK;
    if (styleFlags & kStyle_Centred)
        format |= platform::DT_CENTER;
    else if (styleFlags & kStyle_Right)
        format |= platform::DT_RIGHT;
    const bool sunken = (styleFlags & kStyle_Sunken) != 0;
    if (sunken) {
        dc.Draw3dRect(r, 0x102020, 0x102020);
        r = r.Inflate(-1, -1);
        KSGraphics::DrawPanelBackground(&dc, r);
        format |= platform::DT_VCENTER;
        r.left += 2;
        r.right -= 2;
        dc.IntersectClipRect(r);
    }
    dc.SetBkMode(platform::BkMode::Transparent);
    if (IsEnabled()) {
        dc.SetTextColor(GetTextColor());
        dc.DrawText(GetControlText(), r, format);
    } else {
        platform::Rect shifted = r.Offset(1, 1);
        dc.SetTextColor(sunken ? 0x55686D : 0x76919A);
        dc.DrawText(GetControlText(), shifted, format);
        dc.SetTextColor(sunken ? 0x293A42 : 0x476069);
        dc.DrawText(GetControlText(), r, format);
    }
    dc.RestoreDC(saved);
}

// Bitmap strip

KSBitmapControl::KSBitmapControl(const char* names)
{
    const std::string list = names ? names : "";
    std::size_t start = 0;
    for (std::size_t end = list.find(';'); end != std::string::npos; end = list.find(';', start)) {
        auto bitmap = std::make_unique<platform::Image>();
        platform::LoadBitmapResource(list.substr(start, end - start), *bitmap);
        largestWidth = std::max(largestWidth, static_cast<int>(bitmap->Width()));
        largestHeight = std::max(largestHeight, static_cast<int>(bitmap->Height()));
        bitmaps.push_back(std::move(bitmap));
        start = end + 1;
    }
}

KSBitmapControl::~KSBitmapControl() = default;

void KSBitmapControl::Draw(platform::DeviceContext& dc)
{
    if (drawIndex < 0 || drawIndex >= static_cast<int>(bitmaps.size()))
        return;
    dc.BitBlt(0, 0, largestWidth, largestHeight, *bitmaps[static_cast<std::size_t>(drawIndex)], 0, 0,
              platform::RasterOp::Copy);
}

// Percentage bar

void KSPercentageBarControl::SetPercentage(int value)
{
    percentage = Clamp100(value);
    Invalidate();
}

void KSPercentageBarControl::SetStartPercentage(int value)
{
    startPercentage = Clamp100(value);
    Invalidate();
}

void KSPercentageBarControl::SetPercentageBarColor(PercentageBarControlColor colour)
{
    barColour = colour;
    if (GetParent())
        Invalidate();
}

void KSPercentageBarControl::SetStartPercentageBarColor(PercentageBarControlColor colour)
{
    startColour = colour;
    if (GetParent())
        Invalidate();
}

void KSPercentageBarControl::OnLButtonDown(platform::Point p) { lastMouse = p; }

void KSPercentageBarControl::OnLButtonMove(platform::Point p)
{
    if (readOnly)
        return;
    SetPercentage(percentage + p.x - lastMouse.x);
    lastMouse = p;
}

void KSPercentageBarControl::OnRButtonDown(platform::Point)
{
    if (!readOnly)
        SetPercentageBarColor(static_cast<PercentageBarControlColor>((barColour + 1) % 7));
}

void KSPercentageBarControl::Draw(platform::DeviceContext& dc)
{
    const auto code = [](int colour, int fallback) { return colour >= 0 && colour <= 6 ? colour + 1 : fallback; };
    KSGraphics::DrawPercentageBar(&dc, GetClientRect(), code(barColour, 2), percentage, code(startColour, 1),
                                  startPercentage);
}

// Group box

bool KSGroupBoxControl::CreateReplacementControl(platform::Window* control, const std::string& className,
                                                 const std::string&, KSControl** replacement)
{
    if (!control || className != "Button" || (control->Style() & 0xF) != platform::styles::BS_GROUPBOX)
        return false;
    *replacement = new KSGroupBoxControl;
    return true;
}

KSControl* KSGroupBoxControl::GetControlFromPoint(platform::Point p)
{
    const platform::Rect r = GetClientRect();
    return r.Contains(p) && KSGraphics::IsOnGroupFrame(r, p) ? this : nullptr;
}

void KSGroupBoxControl::Draw(platform::DeviceContext& dc)
{
    KSGraphics::DrawGroupFrame(&dc, GetClientRect(), GetControlText().c_str());
}

void KSGroupBoxControl::Invalidate()
{
    if (GetParent())
        GetParent()->InvalidateAll();
}

// Radio button

KSRadioButtonControl::~KSRadioButtonControl()
{
    if (!group)
        return;
    group->erase(std::remove(group->begin(), group->end(), this), group->end());
    if (group->empty())
        s_RadioButtonGroups.erase(std::remove_if(s_RadioButtonGroups.begin(), s_RadioButtonGroups.end(),
                                                 [this](const auto& g) { return g.get() == group; }),
                                  s_RadioButtonGroups.end());
}

int KSRadioButtonControl::GetGroupCount() { return static_cast<int>(s_RadioButtonGroups.size()); }

KSRadioButtonControl::Group* KSRadioButtonControl::AddRadioButtonToGroup(KSRadioButtonControl* button)
{
    for (const auto& g : s_RadioButtonGroups) {
        const KSRadioButtonControl* first = g->front();
        if (first->GetParent() == button->GetParent() && first->groupName == button->groupName) {
            g->push_back(button);
            return g.get();
        }
    }
    s_RadioButtonGroups.push_back(std::make_unique<Group>());
    s_RadioButtonGroups.back()->push_back(button);
    return s_RadioButtonGroups.back().get();
}

void KSRadioButtonControl::JoinGroup()
{
    // a button joins once; later changes of parent do not move it
    if (!groupName.empty() && !group)
        group = AddRadioButtonToGroup(this);
}

void KSRadioButtonControl::Create(const platform::Rect& rect, KSContainerControl* parent, const char* name,
                                  const char* text, std::uint32_t id)
{
    type = kKSRadioButton_Framed;
    groupName = name ? name : "";
    KSControl::Create(rect, parent, text, id);
    JoinGroup();
}

void KSRadioButtonControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    platform::DialogControl taken = control;
    const std::size_t colon = control.text.find(':');
    if (colon != std::string::npos) {
        groupName = control.text.substr(0, colon);
        taken.text = control.text.substr(colon + 1);
    } else {
        groupName.clear();
    }
    KSControl::ReplaceControl(parent, taken);
    JoinGroup();
}

void KSRadioButtonControl::Select(bool value)
{
    if (value == selected)
        return;
    selected = value;
    hover = false;
    Invalidate();
    if (!value || !group)
        return;
    for (KSRadioButtonControl* other : *group)
        if (other != this && other->selected) {
            other->selected = false;
            other->Invalidate();
        }
}

void KSRadioButtonControl::SetType(KSRadioButtonType value)
{
    type = value;
    Invalidate();
}

KSRadioButtonState KSRadioButtonControl::GetRadioButtonState() const
{
    return selected ? kKSRadioButtonState_Selected : hover ? kKSRadioButtonState_Hover : kKSRadioButtonState_Normal;
}

void KSRadioButtonControl::OnLButtonDown(platform::Point)
{
    // a grouped button is switched off only by choosing another
    if (selected && !groupName.empty())
        return;
    Select(!selected);
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_RadioButtonClicked, this);
}

void KSRadioButtonControl::OnMouseMove(platform::Point)
{
    if (!selected && !hover) {
        hover = true;
        Invalidate();
    }
}

void KSRadioButtonControl::OnMouseLeave()
{
    hover = false;
    Invalidate();
}

void KSRadioButtonControl::Draw(platform::DeviceContext& dc)
{
    const platform::Rect r = GetClientRect();
    const KSRadioButtonState state = GetRadioButtonState();
    if (type == kKSRadioButton_Framed) {
        dc.FillRect(r, state == kKSRadioButtonState_Selected ? 0xE0FFFF : 0x8CC0C0);
        dc.FrameRect(r, state == kKSRadioButtonState_Normal ? 0x000000 : 0xFFFFFF);
    } else if (type == kKSRadioButton_ButtonFace) {
        if (state == kKSRadioButtonState_Selected)
            KSGraphics::DrawButtonFacePressed(&dc, r);
        else
            KSGraphics::DrawButtonFace(&dc, r);
    }
    dc.SetBkMode(platform::BkMode::Transparent);
    DrawContent(dc);
}

void KSRadioButtonControl::DrawContent(platform::DeviceContext& dc)
{
    dc.SetTextColor(0x102020);
    platform::Rect r = GetClientRect();
    dc.DrawText(GetControlText(), r,
                platform::DT_NOCLIP | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_CENTER);
}
