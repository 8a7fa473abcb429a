/*
 * Fills and draws a unit's equipment list and action list, and draws its icon with the name beside
 * it. Both lists add blank rows to the list box and keep the data in a vector of their own, from
 * which DrawItem paints the text, so row numbers and vector indexes must stay in step. The icon
 * control notes where it drew the name, and its click handler tests against that rectangle.
 */
#include "frontend/panes/FGForceDataControls.h"

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/Win32ForceIcons.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "ksui/frame/KSContainerControl.h"
#include "platform/dc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kVehicleClassNumber = 57;
constexpr int32_t kWeaponClassNumber = 58;
constexpr platform::Color kBaseNameColour = platform::RGB(200, 200, 175);

// A null record gives -1, which matches neither class, so callers need no null check of their own.
int32_t ClassOf(const EstabEquipment* record) { return record ? record->GetClassNumber() : -1; }

} // namespace

int32_t FGForceEquipmentListControl::GetEquipmentPictureCode(const EstabEquipment* record)
{
    const int32_t classNumber = ClassOf(record);
    if (classNumber == kVehicleClassNumber) {
        const char* name = record->GetName();
        // The name is tested before the type, so a manpack gets its own picture whatever vehicle
        // type it carries.
        if (name && (std::strstr(name, "Manpack") || std::strstr(name, "manpack")))
            return 25;
        const auto* vehicle = static_cast<const EstabVehicle*>(record);
        switch (vehicle->GetType()) {
        case 1: {
            // Tanks are split by battle weight: 50000 gives 23, 30000 gives 0 and 12000 gives 2.
            // The limits differ in kind: exactly 45000 is already in the heaviest group, exactly
            // 15000 still in the lightest.
            const CPodFloat weight = vehicle->GetBattleWeight();
            if (weight >= CPodFloat(45000))
                return 23;
            return weight > CPodFloat(15000) ? 0 : 2;
        }
        case 2:
        case 3: return 1;
        case 4: return 9;
        case 5: return 3;
        case 6: return 12;
        case 10: return 11;
        default: return 13;
        }
    }
    if (classNumber == kWeaponClassNumber) {
        switch (static_cast<const EstabWeapon*>(record)->GetType()) {
        case kWeaponMortar: return 18;
        case kWeaponGun: return 4;
        case kWeaponRocketLauncher: return 8;
        default: return 17;
        }
    }
    return 17;
}

void FGForceEquipmentListControl::AddEntry(EstabEquipment* record, int32_t kind, const std::string& name,
                                           int32_t quantity)
{
    // The entry and its blank row are added together; adding one without the other would make
    // DrawItem paint the wrong entries.
    m_entries.push_back({record, kind, name, quantity});
    AddItem("");
}

void FGForceEquipmentListControl::Fill(const GameAnimForceData& data)
{
    Show(true);
    m_entries.clear();
    DeleteAllItems();
    if (data.GetBridgeCount() > 0)
        AddEntry(nullptr, kBridgeKind, "Bridge Building Capacity", data.GetBridgeCount());
    const GameAnimForceDetail& detail = data.GetDetail();
    // Two passes over the same holdings put all vehicles ahead of all weapons. Null records and
    // other classes match neither pass and get no row.
    for (int32_t pass : {kVehicleClassNumber, kWeaponClassNumber})
        for (const EquipmentCount& holding : detail.equipmentHoldings) {
            EstabEquipment* record = holding.equipment.Get();
            // Holdings that have run out keep their row on real data, where DrawItem greys them,
            // and are left out otherwise.
            if (ClassOf(record) != pass || (holding.quantity <= 0 && !data.IsReal()))
                continue;
            AddEntry(record, GetEquipmentPictureCode(record), record->GetName(), holding.quantity);
        }
    // The quantity of -1 marks this row as a divider: it is drawn without number or picture, and
    // GetSelectedEntry refuses it.
    AddEntry(nullptr, kAmmoKind, std::string(49, '-'), -1);
    // Data that is not real ends with the divider and shows no ammunition, basics or fuel.
    if (!data.IsReal())
        return;
    for (const AmmoCount& holding : detail.ammoHoldings) {
        const EstabAmmo* ammo = holding.ammo.Get();
        AddEntry(nullptr, kAmmoKind, ammo && ammo->GetName() ? ammo->GetName() : "", holding.quantity);
    }
    AddEntry(nullptr, kBasicsKind, "Basics", CPodFloatToInt(detail.basicsQuantity));
    // No fuel-consumption figure is kept: an establishment that carries fuel uses it.
    const EstabForce* estab = data.GetEstabForce();
    // Data without an owner gets the fuel row even when its establishment has no fuel or there is
    // no establishment.
    if ((estab && estab->GetFuelQuantity() > CPodFloat()) || !data.GetOwner())
        AddEntry(nullptr, kFuelKind, "Fuel", CPodFloatToInt(detail.fuelQuantity));
}

FGEquipmentItem* FGForceEquipmentListControl::GetSelectedEntry()
{
    const int row = GetSelectedItem();
    // The pointer returned leads into m_entries, which Fill clears and builds again, so it must
    // not be used after the next Fill.
    if (row < 0 || row >= static_cast<int>(m_entries.size()) || m_entries[static_cast<std::size_t>(row)].quantity == -1)
        return nullptr;
    return &m_entries[static_cast<std::size_t>(row)];
}

void FGForceEquipmentListControl::DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    KSListBoxControl::DrawItem(dc, r, index);
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const FGEquipmentItem& item = m_entries[static_cast<std::size_t>(index)];
    // The context is shared with the other rows, so the colour is saved here and put back at the
    // end.
    const platform::Color saved = dc.GetTextColor();
    if (item.quantity == 0)
        dc.SetTextColor(platform::RGB(128, 128, 128));
    platform::Rect text{r.left + 20, r.top, r.right, r.bottom};
    platform::Rect name = text;
    dc.DrawText(item.name, name, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    if (item.quantity >= 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", item.quantity);
        platform::Rect right = text;
        dc.DrawText(number, right, platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        Win32ForceIcons::GetInstance().DrawPictureSymbol(dc, {r.left, r.top + 2}, item.kind, 2, false);
    }
    dc.SetTextColor(saved);
}

void FGForceActionListControl::Fill(const GameAnimForceData& data)
{
    m_actions.clear();
    DeleteAllItems();
    const std::vector<UnitAction>& actions = data.GetDetail().actions;
    // Walking backwards puts the last action stored at the top: of three actions, row 0 shows the
    // third.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        AddItem("");
        // These are pointers into the unit's own action vector, so the list must be filled again
        // before it is drawn if that vector has changed.
        m_actions.push_back(&*it);
    }
}

void FGForceActionListControl::DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    KSListBoxControl::DrawItem(dc, r, index);
    if (index < 0 || index >= static_cast<int>(m_actions.size()))
        return;
    const UnitAction& action = *m_actions[static_cast<std::size_t>(index)];
    platform::Rect time{r.left, r.top, r.left + 64, r.bottom};
    dc.DrawText(FormatGameDateTime(action.GetTime()), time, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    platform::Rect name{r.left + 64, r.top, r.right, r.bottom};
    dc.DrawText(action.GetActionName(), name, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

void FGForceIconControl::SetForce(GameAnimForce* force)
{
    m_force = force;
    Invalidate();
}

void FGForceIconControl::Draw(platform::DeviceContext& dc)
{
    constexpr int w = Win32ForceIcons::kLargeWidth;
    constexpr int h = Win32ForceIcons::kLargeHeight;
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color saved = dc.SetTextColor(kBaseNameColour);
    if (m_force) {
        const GameAnimForceData& data = m_force->GetData();
        const Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
        // The symbol needs the view options of the current document; without them the name is
        // still drawn.
        if (const ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr)
            Win32ForceIcons::GetInstance().DrawForceIcon(dc, {0, 0}, data, ForceIconOptions(*options, false));
        const platform::Size size = dc.GetTextExtent(data.GetName());
        // The name is centred on the symbol's height: with a symbol 40 high and text 16 high it
        // runs from 12 to 28. The rectangle is kept for OnLButtonDown.
        m_nameRect = {w + 2, (h - size.cy) / 2, w + 2 + size.cx, (h - size.cy) / 2 + size.cy};
        platform::Rect text = m_nameRect;
        dc.DrawText(data.GetName(), text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        const platform::Size whole{std::max(w, m_nameRect.right), std::max(h, m_nameRect.bottom)};
        // The size depends on the length of the name, known only once the text is measured, so the
        // control is resized while drawing, but only if the size differs.
        if (whole.cx != GetControlSize().cx || whole.cy != GetControlSize().cy)
            SetControlSize(whole);
    } else {
        const platform::Size size = dc.GetTextExtent(kNoBaseText);
        platform::Rect text{0, (h - size.cy) / 2, size.cx, (h - size.cy) / 2 + size.cy};
        dc.DrawText(kNoBaseText, text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    }
    dc.SetTextColor(saved);
}

void FGForceIconControl::OnLButtonDown(platform::Point p)
{
    if (!m_force)
        return;
    // A click counts on the symbol or on the name as last drawn, and not in the gaps above and
    // below the name. The parent is told with code 0 and recognises this control by the sender.
    const bool onSymbol =
        p.x >= 0 && p.y >= 0 && p.x <= Win32ForceIcons::kLargeWidth && p.y <= Win32ForceIcons::kLargeHeight;
    const bool onName = p.x >= m_nameRect.left && p.x < m_nameRect.right && p.y >= m_nameRect.top && p.y < m_nameRect.bottom;
    if ((onSymbol || onName) && GetParent())
        GetParent()->ReceiveNotification(0, this);
}
