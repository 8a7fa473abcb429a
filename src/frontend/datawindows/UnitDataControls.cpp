#include "frontend/datawindows/UnitDataControls.h"

#include "estab/EstabForce.h"
#include "platform/window.h"

const EnumComboItem DeploymentCtrl::kItems[kItemCount] = {
    {0, "Undeployed"}, {1, "Taking Cover"}, {2, "Deployed"}, {3, "Dug In"}, {4, "Entrenched"}, {5, "Fortified"},
};

void DeploymentCtrl::PreSubclassWindow()
{
    EnumComboBoxCtrl::PreSubclassWindow();
    SetReadOnly(true);
}

void DDX_Deployment(platform::DataExchange& exchange, int controlId, int32_t& value)
{
    auto* control = dynamic_cast<DeploymentCtrl*>(exchange.GetControl(controlId));
    if (!control)
        return;
    if (exchange.saveAndValidate)
        value = control->GetValue();
    else
        control->SetValue(value);
}

void RankComboBox::SetService(EstabService* service, int32_t rankIndex)
{
    if (service != m_service.Get()) {
        m_service = service;
        ResetContent();
        if (service) {
            for (unsigned i = 0; i < service->GetRankCount(); ++i)
                AddString(service->GetRankFullName(i));
            SetCurSel(0);
        }
    }
    const bool listed = service && rankIndex >= 0 && rankIndex < GetCount();
    SetCurSel(listed ? rankIndex : -1);
}

int32_t RankComboBox::GetRank() const
{
    const int selected = GetCurSel();
    return selected >= 0 && selected < GetCount() ? selected : -1;
}

void RankComboBox::SetReadOnly(bool readOnly)
{
    if (IsCreated())
        platform::EnableWindow(Handle(), !readOnly);
}

void RankComboBox::PreSubclassWindow() { SetReadOnly(true); }

void DDX_Rank(platform::DataExchange& exchange, int controlId, EstabForce* estab, int32_t& rank)
{
    auto* box = dynamic_cast<RankComboBox*>(exchange.GetControl(controlId));
    if (!box)
        return;
    if (exchange.saveAndValidate) {
        if (box->GetRank() >= 0)
            rank = box->GetRank();
    } else {
        box->SetService(estab ? estab->GetService() : nullptr, rank);
    }
}
