#include "frontend/datawindows/UnitDataControls.h"

#include "estab/EstabForce.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "platform/window.h"

#include <climits>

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

namespace {

// Digits only (an empty text is 0); false for anything else and for a value
// that does not fit 32 bits.
bool ReadUnitQuantity(const std::string& text, int32_t& value)
{
    int64_t sum = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        sum = sum * 10 + (c - '0');
        if (sum > INT32_MAX)
            return false;
    }
    value = static_cast<int32_t>(sum);
    return true;
}

bool ValidateUnitQuantity(const std::string& text)
{
    int32_t value = 0;
    if (ReadUnitQuantity(text, value))
        return true;
    platform::Beep();
    return false;
}

} // namespace

// ---------------------------------------------------------------- the counted lists

template <typename List, int QuantityColumn>
void UnitQuantityListCtrl<List, QuantityColumn>::Fill(const List& list)
{
    DeleteAllItems();
    m_items = list;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        InsertRow(static_cast<int>(i), m_items[i]);
}

template <typename List, int QuantityColumn>
std::unique_ptr<ListCtrlSubItemEdit> UnitQuantityListCtrl<List, QuantityColumn>::CreateEditor()
{
    return std::make_unique<ListCtrlSubItemNumberEdit>();
}

template <typename List, int QuantityColumn>
bool UnitQuantityListCtrl<List, QuantityColumn>::CanEditCell(int row, int column)
{
    return !m_readOnly && column == kQuantityColumn && row >= 0 && row < static_cast<int>(m_items.size());
}

template <typename List, int QuantityColumn>
bool UnitQuantityListCtrl<List, QuantityColumn>::ValidateEdit(const std::string& text)
{
    return ValidateUnitQuantity(text);
}

template <typename List, int QuantityColumn>
bool UnitQuantityListCtrl<List, QuantityColumn>::CommitCell(int row, int column, const std::string& text)
{
    int32_t value = 0;
    if (row < 0 || row >= static_cast<int>(m_items.size()) || !ReadUnitQuantity(text, value))
        return false;
    m_items[static_cast<std::size_t>(row)].quantity = value;
    return SetItemText(row, column, std::to_string(value));
}

template <typename List, int QuantityColumn>
platform::LResult UnitQuantityListCtrl<List, QuantityColumn>::WindowProc(uint32_t message, platform::WParam wParam,
                                                                          platform::LParam lParam)
{
    if (message == platform::msg::NcDestroy)
        m_items.clear();
    return EditListCtrl::WindowProc(message, wParam, lParam);
}

template class UnitQuantityListCtrl<UnitDataRecord::EquipmentList, 2>;
template class UnitQuantityListCtrl<UnitDataRecord::AmmoList, 1>;

namespace {

template <typename Control, typename List>
void ExchangeUnitQuantityList(platform::DataExchange& exchange, int controlId, List& list)
{
    auto* control = dynamic_cast<Control*>(exchange.GetControl(controlId));
    if (!control)
        return;
    if (exchange.saveAndValidate)
        list = control->GetItems();
    else
        control->Fill(list);
}

} // namespace

// ---------------------------------------------------------------- equipment

void UnitEquipmentListCtrl::PreSubclassWindow()
{
    InsertColumn(0, "Equipment Type", 100);
    InsertColumn(1, "Name", 200);
    InsertColumn(2, "Qty", 50);
}

void UnitEquipmentListCtrl::InsertRow(int index, const Item& item)
{
    const EstabEquipment* equipment = item.equipment.Get();
    const int row = InsertItem(index, equipment ? equipment->GetKindName() : "");
    SetItemText(row, 1, equipment ? equipment->GetName() : "");
    SetItemText(row, kQuantityColumn, std::to_string(item.quantity));
}

void DDX_UnitEquipment(platform::DataExchange& exchange, int controlId, UnitDataRecord::EquipmentList& list)
{
    ExchangeUnitQuantityList<UnitEquipmentListCtrl>(exchange, controlId, list);
}

// ---------------------------------------------------------------- ammunition

void UnitAmmoListCtrl::PreSubclassWindow()
{
    InsertColumn(0, "Ammo Name", 150);
    InsertColumn(1, "Quantity", 50);
}

void UnitAmmoListCtrl::InsertRow(int index, const Item& item)
{
    const EstabAmmo* ammo = item.ammo.Get();
    const int row = InsertItem(index, ammo ? ammo->GetName() : "");
    SetItemText(row, kQuantityColumn, std::to_string(item.quantity));
}

void DDX_UnitAmmo(platform::DataExchange& exchange, int controlId, UnitDataRecord::AmmoList& list)
{
    ExchangeUnitQuantityList<UnitAmmoListCtrl>(exchange, controlId, list);
}
