/*
 * Shows a unit's symbol as a picture and lets the user change its designation. SetIcon draws the
 * bitmap and keeps it together with the icon record and text; a double click passes both to the
 * modal dialog and redraws on OK. The dialog checks the text at each change and previews it beside
 * the old one. A new designation stays in the control until DDX_ForceIcon saves it.
 */
#include "frontend/datawindows/ForceIconCtrl.h"

#include "display/icons/Win32ForceIcons.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "scenario/units/ScenBaseForce.h"

ForceIconCtrl::ForceIconCtrl() = default;

// m_bitmap is freed before the base class is torn down, hence the detaching here. A picture that
// someone else set is left alone.
ForceIconCtrl::~ForceIconCtrl()
{
    // The picture must not outlive its place in the control.
    if (IsCreated() && m_bitmap && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
}

// The icon must not refer to the control's own record, which the first line replaces before the
// drawing uses it.
void ForceIconCtrl::SetIcon(const EstabForceIcon& icon, const std::string& designation)
{
    m_icon = std::make_unique<EstabForceIcon>(icon);
    std::unique_ptr<BetterBitmap> drawn = Win32ForceIcons::GetInstance().CreateEstabIconBitmap(icon, designation.c_str());
    // The new bitmap is shown before the move frees the old one, so the control never points at a
    // freed picture. If drawing fails the old picture stays, though record and designation are
    // new.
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
    if (message == platform::msg::GetDlgCode)
        return platform::DLGC_BUTTON;
    if (message == platform::msg::LButtonDblClk) {
        OnDoubleClick();
        return 0;
    }
    // The window can go before the object does, so the picture is detached here too; the base
    // class still gets the message.
    if (message == platform::msg::NcDestroy && m_bitmap && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
    return SafeBitmapControl::WindowProc(message, wParam, lParam);
}

void ForceIconCtrl::OnDoubleClick()
{
    if (m_readOnly || !m_icon)
        return;
    // A copy, because SetIcon frees the record that m_icon holds.
    const EstabForceIcon icon = *m_icon;
    ForceDesignationDialog dialog(icon, m_designation);
    if (dialog.DoModal(Parent()) == platform::IDOK)
        SetIcon(icon, dialog.GetNewDesignation());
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

// ---------------------------------------------------------------- the designation dialog

ForceDesignationDialog::ForceDesignationDialog(const EstabForceIcon& icon, const std::string& designation)
    : m_icon(icon), m_newDesignation(designation), m_oldDesignation(designation)
{
    AttachItem(kOldPicture, m_oldPicture);
    AttachItem(kNewPicture, m_newPicture);
    AttachItem(kDesignationEdit, m_edit);
}

// Both pictures keep the read-only default, so a double click on them opens no further dialog.
void ForceDesignationDialog::DrawPictures()
{
    m_oldPicture.SetIcon(m_icon, m_oldDesignation);
    m_newPicture.SetIcon(m_icon, m_newDesignation);
}

bool ForceDesignationDialog::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    DrawPictures();
    // Setting the text sends EN_CHANGE, which the flag makes OnDesignationChanged ignore.
    m_restoring = true;
    m_edit.SetWindowText(m_newDesignation);
    m_restoring = false;
    platform::SetFocus(&m_edit);
    // False tells the dialog manager to leave the focus where it was just set.
    return false;
}

void ForceDesignationDialog::OnDesignationChanged()
{
    if (m_restoring)
        return;
    const std::string typed = m_edit.GetWindowText();
    if (Win32ForceIcons::IsValidLabel(typed)) {
        m_newDesignation = typed;
        DrawPictures();
        return;
    }
    // The field returns to the last accepted text: if "A" was accepted and the next change is
    // refused, "A" is back and the pictures need no redraw.
    platform::Beep();
    m_restoring = true;
    m_edit.SetWindowText(m_newDesignation);
    m_restoring = false;
}

platform::LResult ForceDesignationDialog::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                     platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::LowWord(wParam) == kDesignationEdit &&
        platform::HighWord(wParam) == platform::EN_CHANGE) {
        OnDesignationChanged();
        return 0;
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}
