#pragma once
// The controls through which the unit data pages show and edit a unit's
// deployment, its commander's rank, its equipment and its ammunition. Each is
// created read-only; the editor's pages make them editable.
#include <cstdint>
#include <memory>
#include <string>

#include "estab/EstabService.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/EditListCtrl.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class EstabForce;

// The six deployment levels, "Undeployed" (0) to "Fortified" (5).
class DeploymentCtrl : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 6;
    static const EnumComboItem kItems[kItemCount];
    DeploymentCtrl() : EnumComboBoxCtrl(kItems, kItemCount) {}
    void PreSubclassWindow() override;
};

// Exchanges the field with the control's current value.
void DDX_Deployment(platform::DataExchange& exchange, int controlId, int32_t& value);

// The ranks of one service, in the service's order.
class RankComboBox : public platform::ComboBoxControl {
public:
    // A new service refills the list (its first rank selected); then the rank
    // index is selected, nothing when there is no service or the index is not
    // one of the service's ranks.
    void SetService(EstabService* service, int32_t rankIndex);
    EstabService* GetService() const { return m_service.Get(); }
    // The selected index, or -1 when nothing is selected.
    int32_t GetRank() const;
    void SetReadOnly(bool readOnly);
    void PreSubclassWindow() override;

private:
    CPodPtr<EstabService> m_service;
};

// The service is the establishment's (none without one). Saving stores the
// selected rank, and keeps the field when nothing is selected, so that a rank
// the list could not show is not lost as -1.
void DDX_Rank(platform::DataExchange& exchange, int controlId, EstabForce* estab, int32_t& rank);

// A unit's list of counted items, one row each, of which only the quantity
// column is edited, in a box that takes digits, and only when not read-only.
// A quantity above 2,147,483,647 is refused with a beep and the cell keeps its
// text; an empty cell is 0. Made for the equipment and the ammunition lists.
template <typename List, int QuantityColumn>
class UnitQuantityListCtrl : public EditListCtrl {
public:
    using Item = typename List::value_type;
    static constexpr int kQuantityColumn = QuantityColumn;
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    // One row per entry, in order.
    void Fill(const List& list);
    const List& GetItems() const { return m_items; }

    std::unique_ptr<ListCtrlSubItemEdit> CreateEditor() override;
    bool CanEditCell(int row, int column) override;
    bool ValidateEdit(const std::string& text) override;
    bool CommitCell(int row, int column, const std::string& text) override;
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // Inserts row `index` showing the item, its quantity included.
    virtual void InsertRow(int index, const Item& item) = 0;

private:
    bool m_readOnly = true;
    List m_items;
};

// The unit's equipment: "Equipment Type", "Name" and "Qty".
class UnitEquipmentListCtrl : public UnitQuantityListCtrl<UnitDataRecord::EquipmentList, 2> {
public:
    void PreSubclassWindow() override;

protected:
    void InsertRow(int index, const Item& item) override;
};

// The unit's ammunition: "Ammo Name" and "Quantity".
class UnitAmmoListCtrl : public UnitQuantityListCtrl<UnitDataRecord::AmmoList, 1> {
public:
    void PreSubclassWindow() override;

protected:
    void InsertRow(int index, const Item& item) override;
};

extern template class UnitQuantityListCtrl<UnitDataRecord::EquipmentList, 2>;
extern template class UnitQuantityListCtrl<UnitDataRecord::AmmoList, 1>;

// Loading refills the list from the field; saving makes the field the list's rows, in order.
void DDX_UnitEquipment(platform::DataExchange& exchange, int controlId, UnitDataRecord::EquipmentList& list);
void DDX_UnitAmmo(platform::DataExchange& exchange, int controlId, UnitDataRecord::AmmoList& list);
