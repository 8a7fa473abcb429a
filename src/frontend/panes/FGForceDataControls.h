#pragma once
// The unit pane's own controls on its tab pages: the equipment list, the list
// of recent actions, and the symbol of the unit's supplying base.
#include <cstdint>
#include <string>
#include <vector>

#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSControl.h"

class EstabEquipment;
class GameAnimForce;
class GameAnimForceData;
class UnitAction;

struct FGEquipmentItem {
    // none for ammunition, basics, fuel and bridging
    EstabEquipment* record = nullptr;
    // the picture symbol; also 19 basics, 20 ammunition, 21 fuel, 22 bridge
    int32_t kind = 17;
    std::string name;
    // -1: the separator
    int32_t quantity = 0;
};

class FGForceEquipmentListControl : public KSListBoxControl {
public:
    static constexpr int32_t kBasicsKind = 19;
    static constexpr int32_t kAmmoKind = 20;
    static constexpr int32_t kFuelKind = 21;
    static constexpr int32_t kBridgeKind = 22;

    void Fill(const GameAnimForceData& data);
    void AddEntry(EstabEquipment* record, int32_t kind, const std::string& name, int32_t quantity);
    // None without a selected row or on the separator.
    FGEquipmentItem* GetSelectedEntry();
    const std::vector<FGEquipmentItem>& GetEntries() const { return m_entries; }
    void DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

    static int32_t GetEquipmentPictureCode(const EstabEquipment* record);

private:
    std::vector<FGEquipmentItem> m_entries;
};

class FGForceActionListControl : public KSListBoxControl {
public:
    // Newest first.
    void Fill(const GameAnimForceData& data);
    const std::vector<const UnitAction*>& GetActions() const { return m_actions; }
    void DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

private:
    std::vector<const UnitAction*> m_actions;
};

// The supplying base's symbol and name; a click on either tells the pane.
class FGForceIconControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void SetForce(GameAnimForce* force);
    GameAnimForce* GetForce() const { return m_force; }
    const platform::Rect& GetNameRect() const { return m_nameRect; }

    static constexpr const char* kNoBaseText = "- No Supplying Base -";

private:
    GameAnimForce* m_force = nullptr;
    platform::Rect m_nameRect{0, 0, 0, 0};
};
