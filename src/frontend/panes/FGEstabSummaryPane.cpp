/*
 * Fills one of three layouts, general, weapon or vehicle, from an equipment row and hides the
 * other two. ShowItem picks the layout from the row's record, and the matching Show method writes
 * texts into controls looked up by layout and id. Opening an armament builds a temporary row in
 * m_scratch and notes the vehicle's row in m_returnItem, so OnClose first goes back to the vehicle
 * and only then to the owner's equipment list. Rows are held by pointer, so a row given to
 * ShowItem must outlive its time on view.
 */
#include "frontend/panes/FGEstabSummaryPane.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "display/icons/Win32ForceIcons.h"
#include "display/media/BetterBitmap.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSNotification.h"

namespace {

// ShowItem sends a record to ShowWeapon, which casts it to EstabWeapon, on the strength of this
// number alone.
constexpr int32_t kEstabPaneWeaponClass = 58;
// The same id, such as the one for the name, is used in more than one layout, so a control has to
// be looked up through In with its layout and not by id alone.
constexpr uint32_t kEstabPaneNameId = 1682;
constexpr uint32_t kEstabPaneKindId = 1724;
constexpr uint32_t kEstabPanePictureId = 1705;
constexpr uint32_t kEstabPaneDescriptionId = 1685;
constexpr uint32_t kEstabPaneTypeId = 7422;
constexpr uint32_t kEstabPaneRoleId = 1791;

// The record's own code indexes these tables, so the order of the entries carries the meaning:
// vehicle code 4 reads "AFV SP Arty". Inserting a name in the middle would shift all the later
// ones.
const char* const kEstabWeaponClassNames[] = {"Small Arm", "RPG", "Mortar", "Gun", "Rocket Launcher", "Other"};
const char* const kEstabWeaponRoleNames[] = {"Anti Personnel", "Anti Armour", "Anti Aircraft"};
const char* const kEstabVehicleTypeNames[] = {"Dummy",       "AFV Tank", "AFV Tank Destroyer", "AFV Aslt Gun",
                                              "AFV SP Arty", "AFV Arm Car", "Other",           "Truck",
                                              "Car",         "Motor Cycle", "Construction Vehicle"};

// The length is deduced from the array, so a name added to a table widens the accepted range by
// itself. With three roles, codes 0 to 2 find a name and 3 gives an empty text.
template <std::size_t N>
const char* EstabPaneName(const char* const (&names)[N], int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(N) ? names[code] : "";
}

// Accepts the null that In returns for a missing layout, which lets the Show methods write figure
// after figure without checking each control.
void EstabPaneText(KSControl* control, const char* text)
{
    if (control)
        control->SetControlText(text ? text : "");
}

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

} // namespace

const char* FGEstabSummaryPane::WeaponClassName(int32_t code) { return EstabPaneName(kEstabWeaponClassNames, code); }
const char* FGEstabSummaryPane::WeaponRoleName(int32_t code) { return EstabPaneName(kEstabWeaponRoleNames, code); }
const char* FGEstabSummaryPane::VehicleTypeName(int32_t code) { return EstabPaneName(kEstabVehicleTypeNames, code); }

void FGEstabSummaryPane::FormatValueText(KSControl* control, int32_t n, const char* suffix)
{
    char text[30];
    // snprintf stops at the size of the buffer, so a long suffix is cut short instead of running
    // over the end.
    std::snprintf(text, sizeof text, "%d%s", n, suffix);
    EstabPaneText(control, text);
}

void FGEstabSummaryPane::FormatRealText(KSControl* control, CPodFloat value, bool twoDecimals, const char* suffix)
{
    char text[30];
    // Without decimals the figure is rounded for display only: 7.25 with " kg" reads "7.25 kg"
    // with two decimals and "7 kg" with none.
    std::snprintf(text, sizeof text, twoDecimals ? "%.2f%s" : "%.0f%s", CPodFloatToDouble(value), suffix);
    EstabPaneText(control, text);
}

void FGEstabSummaryPane::Create(FGForceSummaryPane* owner, KSContainerControl* container)
{
    m_owner = owner;
    // The pane starts with no height, top and bottom both being 2, and gets its real size from
    // ResizeToFit once the controls are in.
    KSContainerControl::Create({0, 2, 224, 2}, container, "", 0);
    KSControlReplacement::LoadControlsFromResource(7412, this, nullptr);
    // Each layout id serves twice: as the id of a container loaded with the pane, and as the
    // number of the resource that fills that container. A page number of 0 means that there is no
    // such page, so the general layout gets a single tab.
    const struct {
        uint32_t id;
        uint32_t pages[2];
    } layouts[] = {{kGeneralLayoutId, {7421, 0}}, {kWeaponLayoutId, {7417, 7418}}, {kVehicleLayoutId, {7419, 7420}}};
    for (int i = 0; i < 3; ++i) {
        auto* layout = dynamic_cast<KSContainerControl*>(GetControl(layouts[i].id));
        // A layout that is not found leaves its entries in m_layouts and m_tabs null, which is why
        // the other methods check them before use.
        if (!layout)
            continue;
        m_layouts[i] = layout;
        KSControlReplacement::LoadControlsFromResource(layouts[i].id, layout, nullptr);
        auto* tabs = new KSTabControl();
        // The rectangle is copied because its right and bottom edges are trimmed here; the one
        // behind the pointer must stay as it is for other users.
        platform::Rect r = *tabs->GetMaxTabCtlRectAt1024x768();
        r.right -= 2;
        r.bottom -= 62;
        tabs->Create(r, layout, "", 0);
        m_tabs[i] = tabs;
        const char* const labels[] = {"General", "Performance"};
        for (int page = 0; page < 2 && layouts[i].pages[page] != 0; ++page) {
            tabs->AddTab(labels[page]);
            KSControlReplacement::LoadControlsFromResource(layouts[i].pages[page], tabs->GetTabContainer(page), nullptr);
        }
        tabs->SetActiveTab(0);
        layout->Show(false);
    }
    ResizeToFit();
}

KSContainerControl* FGEstabSummaryPane::GetLayout(uint32_t id) const
{
    // The index has to follow the order of the layouts table in Create, which filled the array. An
    // id that is none of the three gives -1 and so null.
    const int i = id == kGeneralLayoutId ? 0 : id == kWeaponLayoutId ? 1 : id == kVehicleLayoutId ? 2 : -1;
    return i < 0 ? nullptr : m_layouts[i];
}

KSTabControl* FGEstabSummaryPane::GetLayoutTabs(uint32_t id) const
{
    const int i = id == kGeneralLayoutId ? 0 : id == kWeaponLayoutId ? 1 : id == kVehicleLayoutId ? 2 : -1;
    return i < 0 ? nullptr : m_tabs[i];
}

uint32_t FGEstabSummaryPane::GetShownLayout() const
{
    for (uint32_t id : {kGeneralLayoutId, kWeaponLayoutId, kVehicleLayoutId})
        if (const KSContainerControl* layout = GetLayout(id); layout && layout->IsVisible())
            return id;
    return 0;
}

KSControl* FGEstabSummaryPane::In(uint32_t layout, uint32_t id) const
{
    KSContainerControl* container = GetLayout(layout);
    return container ? container->GetControl(id) : nullptr;
}

void FGEstabSummaryPane::ShowItem(FGEquipmentItem* item)
{
    // Only the pointer is kept, and ShowArmament reads it again later. A null item hides every
    // layout and leaves the pane blank.
    m_current = item;
    for (int i = 0; i < 3; ++i) {
        if (m_layouts[i])
            m_layouts[i]->Show(false);
        // Going back to the first tab makes each item open on its General page, whatever page the
        // last one was left on.
        if (m_tabs[i])
            m_tabs[i]->SetActiveTab(0);
    }
    if (!item)
        return;
    // A row without a record is a supply row, and a record that is not a weapon is cast to
    // EstabVehicle. Callers must therefore pass only weapon and vehicle records, which holds for
    // rows from FGForceEquipmentListControl::Fill and from ShowArmament.
    uint32_t shown = kVehicleLayoutId;
    if (!item->record) {
        ShowGeneral(*item);
        shown = kGeneralLayoutId;
    } else if (item->record->GetClassNumber() == kEstabPaneWeaponClass) {
        ShowWeapon(*item);
        shown = kWeaponLayoutId;
    } else {
        ShowVehicle(*item);
    }
    if (KSContainerControl* layout = GetLayout(shown))
        layout->Show(true);
}

void FGEstabSummaryPane::ShowGeneral(const FGEquipmentItem& item)
{
    EstabPaneText(In(kGeneralLayoutId, kEstabPaneNameId), item.name.c_str());
    // Supply rows have no record to describe them, so the kind, which the equipment list also
    // draws as the row's picture code, tells them apart here.
    const struct {
        int32_t kind;
        const char* name;
        const char* description;
    } kinds[] = {{FGForceEquipmentListControl::kBasicsKind, "Basic Supply", "A brief description about Supplies."},
                 {FGForceEquipmentListControl::kAmmoKind, "Ammunition", "A brief description about Ammo."},
                 {FGForceEquipmentListControl::kFuelKind, "Fuel", "A brief description about Fuel."},
                 {FGForceEquipmentListControl::kBridgeKind, "Bridge", "A brief description about Bridges."}};
    for (const auto& k : kinds)
        if (k.kind == item.kind) {
            EstabPaneText(In(kGeneralLayoutId, kEstabPaneKindId), k.name);
            EstabPaneText(In(kGeneralLayoutId, kEstabPaneDescriptionId), k.description);
        }
}

void FGEstabSummaryPane::SetPicture(KSContainerControl* layout, const FGEquipmentItem& item)
{
    auto* picture = layout ? dynamic_cast<KSImageControl*>(layout->GetControl(kEstabPanePictureId)) : nullptr;
    if (!picture)
        return;
    ZRImage* image = item.record ? item.record->GetPicture() : nullptr;
    // On success the bitmap is released to the picture control. Otherwise the unique_ptr frees it
    // and the control is given null, so that the picture of the item shown before does not remain.
    auto bitmap = std::make_unique<BetterBitmap>();
    if (image && Win32ForceIcons::ConvertImageToBitmap(*image, *bitmap))
        picture->SetImage(bitmap.release());
    else
        picture->SetImage(nullptr);
    picture->Invalidate();
}

void FGEstabSummaryPane::ShowWeapon(const FGEquipmentItem& item)
{
    // The cast is unchecked and relies on the class test in ShowItem, so this method must not be
    // called with any other record.
    const auto& weapon = *static_cast<const EstabWeapon*>(item.record);
    const uint32_t L = kWeaponLayoutId;
    EstabPaneText(In(L, kEstabPaneNameId), item.name.c_str());
    EstabPaneText(In(L, kEstabPaneKindId), weapon.GetKindName());
    SetPicture(GetLayout(L), item);
    EstabPaneText(In(L, kEstabPaneTypeId), WeaponClassName(weapon.GetType()));
    EstabPaneText(In(L, kEstabPaneRoleId), WeaponRoleName(weapon.GetPrimaryRole()));
    EstabPaneText(In(L, kEstabPaneDescriptionId), weapon.GetDescription());

    FormatRealText(In(L, 6730), weapon.GetCalibre(), true, " mm");
    FormatValueText(In(L, 6731), weapon.GetMuzzleVelocity(), " m/s");
    // Reliability is a fraction and is shown as a percentage: 0.5 times 100 reads "50 %".
    FormatValueText(In(L, 6755), CPodFloatToInt(weapon.GetReliability() * CPodFloat(100)), " %");
    FormatValueText(In(L, 6756), weapon.GetCrew(), "");
    EstabPaneText(In(L, 6732), YesNo(weapon.MustDeployToFire()));
    EstabPaneText(In(L, 6733), YesNo(weapon.IsSingleShot()));
    // the cells of the AArm, APer and Bombard columns, row by row
    const uint32_t cells[13][3] = {{6734, 6735, 6748}, {6736, 6737, 6749}, {6738, 6739, 6750}, {6740, 6741, 6751},
                                   {6760, 6757, 6763}, {6761, 6758, 6764}, {6762, 6759, 6765}, {6742, 6743, 6752},
                                   {6744, 6745, 6753}, {6746, 6747, 6754}, {6769, 6766, 6772}, {6770, 6767, 6773},
                                   {6771, 6768, 6774}};
    // Small figures keep two decimals so that they do not lose most of their value in rounding:
    // 6.5 reads "6.50 kg", while 10 and above read as whole numbers.
    auto belowTen = [](CPodFloat v) { return v < CPodFloat(10); };
    for (int column = 0; column < 3; ++column) {
        // Columns count from 0 but ammunition kinds from 1, so the columns AArm, APer and Bombard
        // ask for kinds 1, 2 and 3.
        const int kind = column + 1;
        auto cell = [&](int row) { return In(L, cells[row][column]); };
        const EstabAmmo* ammo = weapon.GetAmmo(kind);
        if (!ammo) {
            // All thirteen cells are overwritten, since the layout is reused and would otherwise
            // still show the figures of the weapon before.
            for (int row = 0; row < 13; ++row)
                EstabPaneText(cell(row), "-");
            continue;
        }
        EstabPaneText(cell(0), ammo->GetName());
        FormatValueText(cell(1), weapon.GetLoad(kind), "");
        FormatRealText(cell(2), weapon.GetShellWeight(kind), belowTen(weapon.GetShellWeight(kind)), " kg");
        FormatValueText(cell(3), weapon.GetBurstRadius(kind), " m");
        // The three rates of fire fill rows 4 to 6, one below the other.
        for (int rate = 0; rate < 3; ++rate) {
            const CPodFloat rof = weapon.GetRateOfFire(kind, rate);
            FormatRealText(cell(4 + rate), rof, belowTen(rof), " r/m");
        }
        const int minRange = weapon.GetMinRange(kind);
        const int maxRange = weapon.GetMaxRange(kind);
        FormatValueText(cell(7), minRange, " m");
        // The effective range is worked out for kinds 1 and 2 only, each with its own method and
        // the same 0.33. Kind 3 has none and shows a dash in row 8 and in row 11, which depends on
        // this range.
        int effective = 0;
        if (kind == 1)
            effective = weapon.GetEffectiveAArmRange(CPodFloat(0.33));
        else if (kind == 2)
            effective = weapon.GetEffectiveAPerRange(CPodFloat(0.33));
        if (kind == 3)
            EstabPaneText(cell(8), "-");
        else
            FormatValueText(cell(8), effective, " m");
        FormatValueText(cell(9), maxRange, " m");
        // Rows 10, 11 and 12 give the penetration at the ranges of rows 7, 8 and 9: least,
        // effective and greatest. A change to one group of rows has to be matched in the other.
        FormatRealText(cell(10), weapon.GetArmourPenetration(kind, minRange), false, " mm");
        if (kind == 3)
            EstabPaneText(cell(11), "-");
        else
            FormatRealText(cell(11), weapon.GetArmourPenetration(kind, effective), false, " mm");
        FormatRealText(cell(12), weapon.GetArmourPenetration(kind, maxRange), false, " mm");
    }
}

void FGEstabSummaryPane::ShowVehicle(const FGEquipmentItem& item)
{
    // As with weapons, the cast depends on ShowItem having chosen this method by the record's
    // class.
    const auto& vehicle = *static_cast<const EstabVehicle*>(item.record);
    const uint32_t L = kVehicleLayoutId;
    EstabPaneText(In(L, kEstabPaneNameId), item.name.c_str());
    EstabPaneText(In(L, kEstabPaneKindId), vehicle.GetKindName());
    SetPicture(GetLayout(L), item);
    EstabPaneText(In(L, kEstabPaneTypeId), VehicleTypeName(vehicle.GetType()));
    EstabPaneText(In(L, kEstabPaneDescriptionId), vehicle.GetDescription());
    if (auto* list = dynamic_cast<KSListBoxControl*>(In(L, kArmamentsId))) {
        // The list outlives the vehicle shown, so the armaments of the last one have to go first.
        list->DeleteAllItems();
        for (const EstabSubEquipment& entry : vehicle.GetSubEquipment()) {
            const EstabEquipment* sub = entry.GetEquipment();
            if (!sub || sub->GetClassNumber() != kEstabPaneWeaponClass)
                continue;
            char row[128];
            // ShowArmament reads the weapon's name back out of this text, so the " x " between
            // quantity and name must not change here without changing there.
            std::snprintf(row, sizeof row, "%3d x %s", entry.GetQuantity(), sub->GetName());
            list->AddItem(row);
        }
        list->Enable(true);
    }
    // The type keeps one fuel use per surface: the road figure stands for the
    // normal mode and the cross-country one for the fastest.
    for (int mode = 0; mode < 2; ++mode) {
        // Mode 0 writes to the first control of each pair and mode 1 to the second, so one pass
        // fills the normal column and the next the fastest.
        FormatRealText(In(L, mode == 0 ? 1769 : 1770), vehicle.GetSpeed(kSurfaceRoad, mode), false, " k/h");
        FormatRealText(In(L, mode == 0 ? 1701 : 1702), vehicle.GetSpeed(kSurfaceCrossCountry, mode), false, " k/h");
        const int surface = mode == 0 ? kSurfaceRoad : kSurfaceCrossCountry;
        FormatRealText(In(L, mode == 0 ? 1704 : 1706), vehicle.GetFuelConsumption(surface), false, " l/h");
        FormatRealText(In(L, mode == 0 ? 1709 : 1710), CPodFloat(vehicle.GetRangeOnFuel(surface)), false, " km");
    }
    FormatValueText(In(L, 1759), vehicle.GetCrew(), "");
    FormatValueText(In(L, 1766), vehicle.GetPersonnelCapacity(), "");
    FormatRealText(In(L, 1780), vehicle.GetPayloadCapacity(), false, " kg");
    FormatRealText(In(L, 1767), vehicle.GetBulkFuelCapacity(), false, " l");
    FormatRealText(In(L, 1768), vehicle.GetTowingCapacity(), false, " kg");
    EstabPaneText(In(L, 1772), YesNo(vehicle.HasTurret()));
    EstabPaneText(In(L, 1773), YesNo(vehicle.HasOpenTop()));
    const uint32_t armour[] = {1774, 1775, 1776, 1777};
    for (int side = 0; side < 4; ++side)
        FormatRealText(In(L, armour[side]), vehicle.GetArmour(side), false, " mm");
    // Ronsonability, reliability and the cover modifier are fractions: 0.25 becomes "25 %".
    const CPodFloat hundred(100);
    FormatRealText(In(L, 1779), vehicle.GetRonsonability() * hundred, false, " %");
    FormatRealText(In(L, 1760), vehicle.GetReliability() * hundred, false, " %");
    FormatRealText(In(L, 1726), vehicle.GetTakeCoverModifier() * hundred, false, " %");
    FormatRealText(In(L, 1728), CPodFloat(vehicle.GetMaxGradient()), false, "");
    FormatRealText(In(L, 1730), CPodFloat(vehicle.GetMaxFordingDepth()), true, " m");
    FormatRealText(In(L, 1732), CPodFloat(vehicle.GetMaxTrenchWidth()), true, " m");
    FormatRealText(In(L, 1771), vehicle.GetFuelCapacity(), false, " l");
    const EstabEquipmentSize size = vehicle.GetSize();
    FormatRealText(In(L, 1761), size.GetWeight(), false, " kg");
    FormatRealText(In(L, 1778), vehicle.GetBattleWeight(), false, " kg");
    FormatRealText(In(L, 1762), size.GetLength(), true, " m");
    FormatRealText(In(L, 1763), size.GetHeight(), true, " m");
    FormatRealText(In(L, 1764), size.GetWidth(), true, " m");
}

void FGEstabSummaryPane::ShowArmament()
{
    FGEquipmentItem* vehicleItem = m_current;
    auto* list = dynamic_cast<KSListBoxControl*>(In(kVehicleLayoutId, kArmamentsId));
    // Nothing happens unless an item with a record is on view and a row of its armaments is
    // selected; the checks come before any member is changed.
    if (!vehicleItem || !vehicleItem->record || !list || list->GetSelectedItem() < 0)
        return;
    // Clearing the scratch row first means that, if no armament matches, it has no record and
    // ShowItem falls back to the general layout.
    m_scratch = FGEquipmentItem();
    m_returnItem = vehicleItem;
    const std::string row = list->GetItemText(list->GetSelectedItem()) ? list->GetItemText(list->GetSelectedItem()) : "";
    // Only blanks and digits stand before the separator, so the first x is always the separator
    // even if the name has one too. In "  2 x Mortar" it is at position 4, and the name starts two
    // further on, at 6.
    const std::size_t x = row.find('x');
    const std::string name = x == std::string::npos || x + 2 > row.size() ? std::string() : row.substr(x + 2);
    // The loop runs to the end, so of two entries with the same name the later one supplies the
    // quantity.
    for (const EstabSubEquipment& entry : vehicleItem->record->GetSubEquipment()) {
        EstabEquipment* sub = entry.GetEquipment();
        if (!sub || sub->GetClassNumber() != kEstabPaneWeaponClass || name != sub->GetName())
            continue;
        m_scratch.record = sub;
        m_scratch.quantity = entry.GetQuantity();
        m_scratch.name = sub->GetName();
    }
    // The scratch row is a member and not a local because ShowItem keeps the pointer after this
    // method returns.
    ShowItem(&m_scratch);
}

void FGEstabSummaryPane::OnClose(uint32_t id)
{
    if (id != kCloseId)
        return;
    // The return item is cleared before the vehicle is shown again, so the next Close finds none
    // and leaves for the equipment list.
    if (m_returnItem) {
        FGEquipmentItem* back = m_returnItem;
        m_returnItem = nullptr;
        ShowItem(back);
        return;
    }
    if (m_owner)
        m_owner->RestoreEquipmentList();
}

void FGEstabSummaryPane::ReceiveNotification(int code, KSControl* sender)
{
    // A missing sender counts as id 0, which OnClose ignores. Presses from ids 1 and 2 go on to
    // the base class, while a plain selection in the armaments list ends here, as only a double
    // click opens a weapon.
    const uint32_t id = sender ? sender->GetControlID() : 0;
    // The library's buttons report a press as triggered rather than as a command.
    if ((code == kKSNotify_Command || code == kKSNotify_ButtonTriggered) && id != 1 && id != 2)
        OnClose(id);
    else if (code == kKSNotify_ListItemDoubleClicked && id == kArmamentsId)
        ShowArmament();
    else if (code == kKSNotify_ListItemSelected && id == kArmamentsId)
        return;
    else
        KSContainerControl::ReceiveNotification(code, sender);
}
