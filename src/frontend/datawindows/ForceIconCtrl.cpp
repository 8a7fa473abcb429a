#include "frontend/datawindows/ForceIconCtrl.h"

#include "display/icons/Win32ForceIcons.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "scenario/units/ScenBaseForce.h"

ForceIconCtrl::ForceIconCtrl() = default;

ForceIconCtrl::~ForceIconCtrl()
{
    // The picture must not outlive its place in the control.
    if (IsCreated() && m_bitmap && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
}

void ForceIconCtrl::SetIcon(const EstabForceIcon& icon, const std::string& designation)
{
    m_icon = std::make_unique<EstabForceIcon>(icon);
    std::unique_ptr<BetterBitmap> drawn = Win32ForceIcons::GetInstance().CreateEstabIconBitmap(icon, designation.c_str());
    if (drawn) {
        SetBitmap(drawn.get());
        m_bitmap = std::move(drawn);
    }
    m_designation = designation;
}

void ForceIconCtrl::SetUnit(const ScenBaseForce* unit)
{
    if (unit && unit->GetEstabForce()) {
        SetIcon(unit->GetIcon(), unit->GetDesignation());
        return;
    }
    m_icon.reset();
    m_designation.clear();
}

platform::LResult ForceIconCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::NcHitTest)
        return platform::HTCLIENT;
    if (message == platform::msg::NcDestroy && m_bitmap && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
    return SafeBitmapControl::WindowProc(message, wParam, lParam);
}

void DDX_ForceIcon(platform::DataExchange& exchange, int controlId, const EstabForceIcon& icon,
                   std::string& designation)
{
    auto* control = dynamic_cast<ForceIconCtrl*>(exchange.GetControl(controlId));
    if (!control)
        return;
    if (exchange.saveAndValidate)
        designation = control->GetDesignation();
    else
        control->SetIcon(icon, designation);
}

void DDX_ForceIconOfUnit(platform::DataExchange& exchange, int controlId, const ScenBaseForce* unit)
{
    auto* control = dynamic_cast<ForceIconCtrl*>(exchange.GetControl(controlId));
    if (control && !exchange.saveAndValidate)
        control->SetUnit(unit);
}
