#pragma once
// The establishment's description of one row of the unit's equipment list:
// its picture and, for weapons and vehicles, a page of figures. A vehicle's
// armaments lead on to their weapons; Close goes back one step.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "frontend/panes/FGForceDataControls.h"
#include "ksui/frame/KSContainerControl.h"

class FGForceSummaryPane;
class KSTabControl;

class FGEstabSummaryPane : public KSContainerControl {
public:
    static constexpr uint32_t kGeneralLayoutId = 7413;
    static constexpr uint32_t kWeaponLayoutId = 7414;
    static constexpr uint32_t kVehicleLayoutId = 7415;
    static constexpr uint32_t kCloseId = 7416;
    static constexpr uint32_t kArmamentsId = 1765;

    void Create(FGForceSummaryPane* owner, KSContainerControl* container);
    void ShowItem(FGEquipmentItem* item);
    void SetReturnItem(FGEquipmentItem* item) { m_returnItem = item; }
    void ReceiveNotification(int code, KSControl* sender) override;
    void ShowArmament();
    void OnClose(uint32_t id);

    const FGEquipmentItem* GetCurrentItem() const { return m_current; }
    // The layout shown: one of the three ids, 0 for none.
    uint32_t GetShownLayout() const;
    KSContainerControl* GetLayout(uint32_t id) const;
    KSTabControl* GetLayoutTabs(uint32_t id) const;

    static void FormatValueText(KSControl* control, int32_t n, const char* suffix);
    static void FormatRealText(KSControl* control, CPodFloat value, bool twoDecimals, const char* suffix);
    // Empty for a code outside the table, which comes from the establishment file.
    static const char* WeaponClassName(int32_t code);
    static const char* WeaponRoleName(int32_t code);
    static const char* VehicleTypeName(int32_t code);

private:
    void ShowGeneral(const FGEquipmentItem& item);
    void ShowWeapon(const FGEquipmentItem& item);
    void ShowVehicle(const FGEquipmentItem& item);
    void SetPicture(KSContainerControl* layout, const FGEquipmentItem& item);
    KSControl* In(uint32_t layout, uint32_t id) const;

    FGForceSummaryPane* m_owner = nullptr;
    FGEquipmentItem* m_current = nullptr;
    FGEquipmentItem* m_returnItem = nullptr;
    FGEquipmentItem m_scratch;
    KSContainerControl* m_layouts[3] = {};
    KSTabControl* m_tabs[3] = {};
};
