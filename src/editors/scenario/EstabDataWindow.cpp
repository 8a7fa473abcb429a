/*
 * Shows one establishment record in a read-only, modeless property sheet. The window picks its
 * pages from the record's class number, and each page reaches the record back through the sheet.
 * Data flows one way: the window refreshes its active page, and each page's Refresh calls its base
 * first and then fills its own controls by item id. A shared list of open windows gives one window
 * per record, and a window leaves that list and frees itself when destroyed. The templates at the
 * end must use the same item ids as the pages, as an id with no control is silently skipped.
 */
#include "editors/scenario/EstabDataWindow.h"

#include <algorithm>
#include <cstdio>

#include "display/icons/Win32ForceIcons.h"
#include "estab/Estab.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClassNumbers.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/resources.h"

namespace {

// Open windows, oldest first. The list does not own them: they are added in OpenEstabDataWindow
// and taken out in the destructor or PostNcDestroy.
std::vector<EstabDataWindow*>& EstabWindows()
{
    static std::vector<EstabDataWindow*> windows;
    return windows;
}

// Serves a new window as well as one already open that is asked for again.
void ShowEstabWindow(platform::Window& window)
{
    platform::ShowWindow(window, platform::ShowState::Shown);
    platform::BringWindowToTop(window);
    platform::SetFocus(&window);
}

} // namespace

namespace estabdata {

// Six significant digits without trailing zeros: 12.5 with " kph" gives "12.5 kph". From a million
// up the form turns to an exponent, as in "1.23457e+06".
std::string NumberText(CPodFloat value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g%s", CPodFloatToDouble(value), unit);
    return text;
}

std::string IntegerText(int32_t value, const char* unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d%s", value, unit);
    return text;
}

// The value times 100, rounded down. The raw number counts 4096ths, so 0.5 has raw 2048 and gives
// 204800 / 4096 = 50. The product is taken in 64 bits because a large raw value times 100 would
// overflow 32.
int32_t HundredthsFloor(CPodFloat value)
{
    const long long scaled = static_cast<long long>(value.GetRaw()) * 100;
    long long floored = scaled / 4096;
    // Integer division truncates toward zero, which is upward for negatives: raw -1 scales to
    // -100, divides to 0 and is corrected to -1.
    if (floored * 4096 > scaled)
        --floored; // below zero too
    return static_cast<int32_t>(floored);
}

// The first part of the window's title; a class number not listed here still gets a word.
const char* KindWord(int32_t classNumber)
{
    switch (classNumber) {
    case PodClassNo::EstabForce: return "Estab Unit";
    case PodClassNo::EstabNation: return "Estab Nation";
    case PodClassNo::EstabRadio: return "Estab Radio";
    case PodClassNo::EstabService: return "Estab Service";
    case PodClassNo::EstabSide: return "Estab Side";
    case PodClassNo::EstabAmmo: return "Estab Ammo";
    case PodClassNo::EstabVehicle: return "Estab Vehicle";
    case PodClassNo::EstabWeapon: return "Estab Weapon";
    default: return "Estab JUNK";
    }
}

} // namespace estabdata

// ---------------------------------------------------------------- the picture

FPImageCtrl::~FPImageCtrl()
{
    // The control holds a plain pointer to m_bitmap, which is freed right after this body, so the
    // control has to let go of it first. A bitmap set by someone else is left alone.
    if (IsCreated() && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
}

// Converts the image only when its change counter differs from the one last shown, so repeated
// refreshes cost little. A null image leaves the present picture standing.
void FPImageCtrl::SetImage(ZRImage* image)
{
    if (!image || (m_shownOnce && image->GetChangeCounter() == m_shownCounter))
        return;
    // The flag is needed because a first image's counter may happen to equal the counter's
    // starting value. Both are set before the conversion, so an image that fails is not tried
    // again until it changes.
    m_shownOnce = true;
    m_shownCounter = image->GetChangeCounter();
    std::unique_ptr<BetterBitmap> made;
    const int width = image->GetWidth(), height = image->GetHeight();
    // Bounds the size before a bitmap is made of it; an image outside the limits clears the
    // picture.
    const bool sized = width > 0 && height > 0 && width <= estabdata::kLargestImageSide &&
                       height <= estabdata::kLargestImageSide;
    // a damaged record's pixels may stop short of its size: no picture then
    if (sized && image->GetPixels()) {
        // The pixels were fetched only to learn whether there are any, so they are released before
        // the conversion.
        image->ReleasePixels();
        made = std::make_unique<BetterBitmap>();
        if (!Win32ForceIcons::ConvertImageToBitmap(*image, *made))
            made.reset();
    }
    // The control gets the new bitmap, or null, before the move frees the old one; the other order
    // would leave it pointing at freed memory for a moment.
    SetBitmap(made.get());
    m_bitmap = std::move(made);
}

// ---------------------------------------------------------------- the pages

EstabDataPage::EstabDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet)
    : FPPropertyPage(title, templateId, &sheet), m_sheet(&sheet)
{
}

// Pages keep no record of their own, so each call can return null once the window's record has
// gone.
Estab* EstabDataPage::GetRecord() const { return m_sheet->GetRecord(); }

bool EstabDataPage::OnInitDialog()
{
    if (!FPPropertyPage::OnInitDialog())
        return false;
    // Refresh is virtual, so this fills the fields of the most derived page too.
    Refresh();
    return true;
}

// Looks at direct children and returns the first with the id, or null. Labels share the id -1, so
// they cannot be told apart this way.
platform::Window* EstabDataPage::GetItem(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// Does nothing when the page has no such item. The Refresh methods rely on that, as one class may
// serve several templates with different fields.
void EstabDataPage::SetItemText(int id, const std::string& text)
{
    platform::Window* item = GetItem(id);
    if (auto* edit = dynamic_cast<platform::EditControl*>(item))
        edit->SetWindowText(text);
    else if (item) {
        item->SetText(text);
        // Text set on a plain item is followed by a repaint request here; edit controls take the
        // path above.
        platform::InvalidateRect(*item, nullptr, true);
    }
}

// The part common to all pages. Overrides call it first and then test the record's class
// themselves.
void EstabDataPage::Refresh()
{
    const Estab* record = GetRecord();
    if (!record)
        return;
    SetItemText(estabdata::kName, record->GetName());
    SetItemText(estabdata::kDescription, record->GetDescription());
}

bool EstabSideDataPage::CreatePage()
{
    // The member is attached to its item id before the base creates the page; the other pages with
    // member controls keep the same order.
    AttachItem(estabdata::kInsignia, m_insignia);
    return EstabDataPage::CreatePage();
}

void EstabSideDataPage::Refresh()
{
    EstabDataPage::Refresh();
    if (auto* side = dynamic_cast<EstabSide*>(GetRecord()))
        m_insignia.SetImage(side->GetLargeInsignia());
}

void EstabNationDataPage::Refresh()
{
    EstabDataPage::Refresh();
    auto* nation = dynamic_cast<EstabNation*>(GetRecord());
    if (!nation)
        return;
    m_insignia.SetImage(nation->GetLargeInsignia());
    SetItemText(estabdata::kNationality, nation->GetNationality());
    const EstabSide* side = nation->GetSide();
    // A missing side writes an empty text, so the name from an earlier refresh does not stay.
    SetItemText(estabdata::kSide, side ? side->GetName() : "");
}

void EstabServiceDataPage::Refresh()
{
    EstabDataPage::Refresh();
    auto* service = dynamic_cast<EstabService*>(GetRecord());
    if (!service)
        return;
    m_insignia.SetImage(service->GetLargeInsignia());
    const EstabNation* nation = service->GetNation();
    // The side is reached through the nation, so a service without a nation shows both fields
    // empty.
    const EstabSide* side = nation ? nation->GetSide() : nullptr;
    SetItemText(estabdata::kNation, nation ? nation->GetName() : "");
    SetItemText(estabdata::kSide, side ? side->GetName() : "");
}

// ---------------------------------------------------------------- a force type's pages

namespace {

// Movement classes by code; the establishment's own names stop before the last three.
const char* EstabMoveClassText(int moveClass)
{
    static constexpr const char* kTexts[] = {"Bicycle", "Foot",  "Half-Tracked", "Horse", "Tracked",
                                             "Wheeled", "Air",   "Sea",          "Sub"};
    // The bound must match the number of texts: code 4 gives "Tracked", and a code below 0 or
    // above 8 gives an empty text.
    return moveClass >= 0 && moveClass < 9 ? kTexts[moveClass] : "";
}

const char* EquipmentKindText(int32_t classNumber)
{
    switch (classNumber) {
    case 46: return "Aircraft";
    case PodClassNo::EstabRadio: return "Radio";
    case PodClassNo::EstabVehicle: return "Vehicle";
    case PodClassNo::EstabWeapon: return "Weapon";
    // Other equipment still gets its row in the list, only with no type shown.
    default: return "";
    }
}

} // namespace

void AssignedEquipmentListCtrl::PreSubclassWindow()
{
    InsertColumn(0, "Qty", 30);
    InsertColumn(1, "Equipment Name", 80);
    // Columns are made once, here, so m_showType must be set before the control gets its window.
    // Fill tests the same flag and writes column 2 only when it exists.
    if (m_showType)
        InsertColumn(2, "Type", 50);
}

void AssignedEquipmentListCtrl::Fill(EstabForce& force)
{
    // The list is rebuilt from scratch, so repeated refreshes do not add the rows twice.
    DeleteAllItems();
    for (auto it = force.GetUnitEquipmentIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitEquipment& entry = it.Current();
        const EstabEquipment* equipment = entry.GetEquipment();
        const int row = InsertItem(GetItemCount(), estabdata::IntegerText(entry.GetQuantity()));
        // An entry whose equipment is missing keeps its row and quantity, with an empty name.
        SetItemText(row, 1, equipment ? equipment->GetName() : "");
        if (m_showType)
            SetItemText(row, 2, equipment ? EquipmentKindText(equipment->GetClassNumber()) : "");
    }
}

void AssignedSupplyListCtrl::PreSubclassWindow()
{
    // The name column takes what is left beside 70 pixels, 50 of them for the quantity: a client
    // width of 240 gives 170. The lower bound of 0 covers a control narrower than 70.
    InsertColumn(0, "Ammo Name", std::max<std::int32_t>(0, platform::GetClientRect(*this).Width() - 70));
    InsertColumn(1, "Qty", 50);
}

void AssignedSupplyListCtrl::Fill(EstabForce& force)
{
    DeleteAllItems();
    for (auto it = force.GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitAmmo& entry = it.Current();
        const EstabAmmo* ammo = entry.GetAmmo();
        // each entry goes in first, so the list shows the last first
        InsertItem(0, ammo ? ammo->GetName() : "");
        // Row 0 is the entry just inserted. Entries A, B, C therefore end up listed as C, B, A,
        // each with its own quantity.
        SetItemText(0, 1, estabdata::IntegerText(entry.GetQuantity()));
    }
}

EstabForceDataPage::EstabForceDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet)
    : EstabDataPage(title, templateId, sheet)
{
}

EstabForceDataPage::~EstabForceDataPage()
{
    // As with FPImageCtrl, the icon control must not keep a pointer to a bitmap that is freed with
    // this page.
    if (m_icon.IsCreated() && m_icon.GetBitmap() == m_iconBitmap.get())
        m_icon.SetBitmap(nullptr);
}

// Null for a missing record and for a record of another class, so callers need just one test.
EstabForce* EstabForceDataPage::GetForce() const { return dynamic_cast<EstabForce*>(GetRecord()); }

bool EstabForceDataPage::CreatePage()
{
    AttachItem(estabdata::kForceIcon, m_icon);
    return EstabDataPage::CreatePage();
}

void EstabForceDataPage::Refresh()
{
    EstabDataPage::Refresh();
    EstabForce* force = GetForce();
    if (!force)
        return;
    // A fresh bitmap is made at every refresh, with no change counter to compare. When none can be
    // made, the icon already shown stays.
    std::unique_ptr<BetterBitmap> icon = Win32ForceIcons::GetInstance().CreateEstabIconBitmap(force->GetIcon(), "");
    if (!icon)
        return;
    // the control gives back the picture it showed: the old icon, which goes now
    m_icon.SetBitmap(icon.get());
    m_iconBitmap = std::move(icon);
}

bool EstabForceSummaryPage::CreatePage()
{
    // Each level attaches its own control and passes the call on: the list here, the icon in the
    // force page, then the page itself.
    AttachItem(estabdata::kEquipmentList, m_equipment);
    return EstabForceDataPage::CreatePage();
}

void EstabForceSummaryPage::Refresh()
{
    EstabForceDataPage::Refresh();
    EstabForce* force = GetForce();
    if (!force)
        return;
    SetItemText(estabdata::kCombatClass, GetCombatClassText(force->GetCombatClass()));
    SetItemText(estabdata::kMoveClass, EstabMoveClassText(force->GetMoveType()));
    SetItemText(estabdata::kPersonnel, estabdata::IntegerText(force->GetPersonnel()));
    SetItemText(estabdata::kInfValue, estabdata::IntegerText(force->GetInfantryValue()));
    // This list shares its item id with the equipment page's list; that works because each page
    // looks only among its own children.
    m_equipment.Fill(*force);
}

void EstabForceGeneralPage::Refresh()
{
    EstabForceDataPage::Refresh();
    EstabForce* force = GetForce();
    if (!force)
        return;
    using namespace estabdata;
    const EstabService* service = force->GetService();
    SetItemText(kForceKind, GetForceTypeText(force->GetType()));
    SetItemText(kService, service ? service->GetName() : "");
    SetItemText(kCombatClass, GetCombatClassText(force->GetCombatClass()));
    SetItemText(kTargetClass, GetTargetClassText(force->GetTargetClass()));
    SetItemText(kMoveClass, EstabMoveClassText(force->GetMoveType()));
    // the stored speeds: the owner caps what GetSpeed answers for motorised types
    SetItemText(kSpeed, NumberText(force->GetStoredSpeed(1), " kph"));
    // Stored speed 0 is the maximum and 1 the normal one. Vehicle speeds use the opposite order
    // for their rate, so the two must not be mixed up.
    SetItemText(kMaxSpeed, NumberText(force->GetStoredSpeed(0), " kph"));
    SetItemText(kSize, GetForceSizeText(force->GetSize()));
    SetItemText(kCmdrRank, force->GetCommanderRankName());
    SetItemText(kStaffCapacity, IntegerText(force->GetStaffCapacity()));
    SetItemText(kPersonnel, IntegerText(force->GetPersonnel()));
    SetItemText(kInfValue, IntegerText(force->GetInfantryValue()));
    SetItemText(kReconValue, IntegerText(force->GetReconValue()));
    // The modifier is shown in hundredths: 1.0 reads 100 and 0.5 reads 50.
    SetItemText(kConsumption,
                IntegerText(HundredthsFloor(force->GetBasicsConsumptionRateModifier())));
}

EstabForceEquipmentPage::EstabForceEquipmentPage(EstabDataWindow& sheet)
    : EstabForceDataPage("Assigned Equipment", estabdata::kForceEquipmentPage, sheet)
{
    // Set in the constructor, before the list has a window, because the column set is decided when
    // the window is attached.
    m_equipment.SetShowType(true);
}

bool EstabForceEquipmentPage::CreatePage()
{
    AttachItem(estabdata::kEquipmentList, m_equipment);
    return EstabForceDataPage::CreatePage();
}

void EstabForceEquipmentPage::Refresh()
{
    EstabForceDataPage::Refresh();
    // Filled on its own when the record is a force type; with no force the rows stay as they are.
    if (EstabForce* force = GetForce())
        m_equipment.Fill(*force);
}

bool EstabForceSuppliesPage::CreatePage()
{
    AttachItem(estabdata::kSupplyList, m_supplies);
    return EstabForceDataPage::CreatePage();
}

void EstabForceSuppliesPage::Refresh()
{
    EstabForceDataPage::Refresh();
    EstabForce* force = GetForce();
    if (!force)
        return;
    // Basics and fuel are single amounts with fields of their own; the list below them holds only
    // the ammunition entries.
    SetItemText(estabdata::kBasics, estabdata::NumberText(force->GetBasicsQuantity()));
    SetItemText(estabdata::kFuel, estabdata::NumberText(force->GetFuelQuantity()));
    m_supplies.Fill(*force);
}

// ---------------------------------------------------------------- equipment and ammunition

void ArmamentListCtrl::PreSubclassWindow()
{
    InsertColumn(0, "Qty", 30);
    InsertColumn(1, "Weapon Name", 212);
}

void ArmamentListCtrl::Fill(EstabEquipment& equipment)
{
    DeleteAllItems();
    // Unlike the supply list, rows are appended, so they keep the equipment's own order.
    for (const auto& entry : equipment.GetSubEquipment()) {
        const EstabEquipment* weapon = entry.GetEquipment();
        const int row = InsertItem(GetItemCount(), estabdata::IntegerText(entry.GetQuantity()));
        SetItemText(row, 1, weapon ? weapon->GetName() : "");
    }
}

EstabEquipment* EstabEquipmentDataPage::GetEquipment() const { return dynamic_cast<EstabEquipment*>(GetRecord()); }

bool EstabEquipmentDataPage::CreatePage()
{
    // only templates with the picture have one
    if (const platform::DialogTemplate* t = platform::FindDialogTemplate(GetTemplateId()))
        if (std::any_of(t->items.begin(), t->items.end(),
                        [](const platform::DialogItemTemplate& item) { return item.id == estabdata::kPicture; }))
            AttachItem(estabdata::kPicture, m_picture);
    return EstabDataPage::CreatePage();
}

void EstabEquipmentDataPage::Refresh()
{
    EstabDataPage::Refresh();
    // On a template without the picture the control was not attached and has no window, so the
    // record's picture is not even asked for.
    if (EstabEquipment* equipment = GetEquipment(); equipment && m_picture.IsCreated())
        m_picture.SetImage(equipment->GetPicture());
}

// Called by the pages that have the four size fields, namely the vehicle summary, the weapon
// description and the radio page, and not from the shared Refresh.
void EstabEquipmentDataPage::ShowSize()
{
    const EstabEquipment* equipment = GetEquipment();
    if (!equipment)
        return;
    using estabdata::NumberText;
    SetItemText(estabdata::kWeight, NumberText(equipment->GetSize().GetWeight()));
    SetItemText(estabdata::kLength, NumberText(equipment->GetSize().GetLength()));
    SetItemText(estabdata::kHeight, NumberText(equipment->GetSize().GetHeight()));
    SetItemText(estabdata::kWidth, NumberText(equipment->GetSize().GetWidth()));
}

EstabVehicleDataPage::EstabVehicleDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet)
    : EstabEquipmentDataPage(title, templateId, sheet)
{
}

bool EstabVehicleDataPage::CreatePage()
{
    // One class serves the four vehicle templates, and the template id is what tells them apart
    // here and in Refresh.
    if (GetTemplateId() == estabdata::kVehicleArmamentPage)
        AttachItem(estabdata::kArmament, m_armament);
    return EstabEquipmentDataPage::CreatePage();
}

// Capacity over hourly usage gives hours, and hours times speed gives distance. 400 litres at 80
// an hour and 40 kph is 5 hours, or 200 km; a fraction of a kilometre is dropped.
int32_t EstabVehicleDataPage::RangeOnFuel(CPodFloat capacity, CPodFloat usage, CPodFloat speed)
{
    // a damaged record's negative usage would give a negative range
    if (!(usage > CPodFloat(0.0)))
        return 0;
    return static_cast<int32_t>(CPodFloatToDouble(capacity) / CPodFloatToDouble(usage) * CPodFloatToDouble(speed));
}

void EstabVehicleDataPage::Refresh()
{
    EstabEquipmentDataPage::Refresh();
    auto* vehicle = dynamic_cast<EstabVehicle*>(GetRecord());
    if (!vehicle)
        return;
    using namespace estabdata;
    // Ticks or clears a box by id, and skips it when the template has none.
    const auto check = [this](int id, bool on) {
        if (auto* box = dynamic_cast<platform::ButtonControl*>(GetItem(id)))
            box->SetCheck(on ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    };
    // Used by the summary and the performance page, which both show these fields. The side is
    // added to kFrontArmour, so the four armour ids must be consecutive and in the order front,
    // side, rear, top.
    const auto armour = [&] {
        for (int side = 0; side < 4; ++side)
            SetItemText(kFrontArmour + side, NumberText(vehicle->GetArmour(side)));
        SetItemText(kBattleWeight, NumberText(vehicle->GetBattleWeight()));
        check(kHasTurret, vehicle->HasTurret());
        check(kOpenTop, vehicle->HasOpenTop());
    };
    // Set before the switch for the templates that have a type field. The description page needs
    // nothing more than this and the base fields, so it falls to the default case.
    SetItemText(kType, GetVehicleTypeText(vehicle->GetType()));
    switch (GetTemplateId()) {
    case kVehicleSummaryPage:
        armour();
        // Ratios are shown as whole hundredths, rounded down: 0.25 reads 25.
        SetItemText(kRonsonability, IntegerText(HundredthsFloor(vehicle->GetRonsonability())));
        SetItemText(kReliability, IntegerText(HundredthsFloor(vehicle->GetReliability())));
        SetItemText(kCrew, IntegerText(vehicle->GetCrew()));
        SetItemText(kTroopCapacity, IntegerText(vehicle->GetPersonnelCapacity()));
        SetItemText(kPayload, NumberText(vehicle->GetPayloadCapacity()));
        SetItemText(kBulkFuel, NumberText(vehicle->GetBulkFuelCapacity()));
        SetItemText(kTowing, NumberText(vehicle->GetTowingCapacity()));
        ShowSize();
        break;
    case kVehiclePerformancePage: {
        // speeds by surface (0 road, 1 cross-country) and rate (0 normal, 1 maximum);
        // the fuel usages by slot, slot 1 the normal one
        const CPodFloat capacity = vehicle->GetFuelCapacity();
        SetItemText(kRoadSpeed, NumberText(vehicle->GetSpeed(0, 0), " kph"));
        SetItemText(kRoadMaxSpeed, NumberText(vehicle->GetSpeed(0, 1), " kph"));
        SetItemText(kCrossSpeed, NumberText(vehicle->GetSpeed(1, 0), " kph"));
        SetItemText(kCrossMaxSpeed, NumberText(vehicle->GetSpeed(1, 1), " kph"));
        SetItemText(kFuelCapacity, NumberText(capacity));
        SetItemText(kFuelUsage, NumberText(vehicle->GetFuelConsumption(1), " litres/hour"));
        SetItemText(kFuelUsageMax, NumberText(vehicle->GetFuelConsumption(0), " litres/hour"));
        // Each range pairs matching values: normal usage, slot 1, with the normal road speed, rate
        // 0. The maximum range below takes usage slot 0 with speed rate 1, so swapping the indexes
        // in one place would mix the two.
        SetItemText(kRange,
                    IntegerText(RangeOnFuel(capacity, vehicle->GetFuelConsumption(1), vehicle->GetSpeed(0, 0)), " km"));
        SetItemText(kRangeMax,
                    IntegerText(RangeOnFuel(capacity, vehicle->GetFuelConsumption(0), vehicle->GetSpeed(0, 1)), " km"));
        armour();
        SetItemText(kTakeCover, IntegerText(HundredthsFloor(vehicle->GetTakeCoverModifier())));
        // The gradient is stored in radians and shown in whole degrees, cut toward zero: 0.6 is
        // 34.4 degrees and reads 34.
        SetItemText(kGradient, IntegerText(static_cast<int32_t>(vehicle->GetMaxGradient() * 180.0 / 3.14159265358979)));
        SetItemText(kFording, IntegerText(vehicle->GetMaxFordingDepth()));
        SetItemText(kTrench, IntegerText(vehicle->GetMaxTrenchWidth()));
        break;
    }
    case kVehicleArmamentPage: m_armament.Fill(*vehicle); break;
    default: break;
    }
}

// The popup's callback holds a pointer to this control, so an open menu is closed before the
// control goes.
FireTypeComboBox::~FireTypeComboBox()
{
    if (m_menu)
        m_menu->Close();
}

// Takes the fire types that have ammunition and keeps the present choice when the weapon has it.
// With ammunition for types 0 and 2, a choice of 2 stays, while 1 falls back to 0; with none the
// choice is -1.
void FireTypeComboBox::SetWeapon(const EstabWeapon& weapon)
{
    // Must be filled before IsAvailable is asked below, or the choice would be judged by the
    // previous state.
    for (int i = 0; i < kFireTypes; ++i)
        m_available[i] = weapon.GetAmmo(i) != nullptr;
    if (!IsAvailable(m_fireType)) {
        m_fireType = -1;
        // The second condition ends the loop at the first available type.
        for (int i = 0; i < kFireTypes && m_fireType < 0; ++i)
            if (m_available[i])
                m_fireType = i;
    }
    ShowChoice();
}

void FireTypeComboBox::ShowChoice()
{
    // A choice of -1 must not be used to look up a text, so it reads "None". This only shows the
    // choice and sends no notice to the parent.
    SetText(m_fireType < 0 ? "None" : GetWeaponFireTypeText(m_fireType));
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult FireTypeComboBox::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::GetDlgCode: return platform::DLGC_BUTTON;
    case platform::msg::NcHitTest: {
        // a static text lets clicks through; this one takes them
        const platform::LResult hit = platform::StaticControl::WindowProc(message, wParam, lParam);
        return hit == platform::HTTRANSPARENT ? platform::HTCLIENT : hit;
    }
    case platform::msg::LButtonDown: {
        std::vector<platform::MenuItemTemplate> items;
        // All types are listed, also those the weapon lacks. The item id carries the type as an
        // offset from kFirstCommand, and the callback and the command case take it off again.
        for (int i = 0; i < kFireTypes; ++i)
            items.push_back({GetWeaponFireTypeText(i), kFirstCommand + i, {}});
        const platform::Rect r = platform::GetWindowRect(*this);
        // The popup outlives this handler, so a member holds it; it is dropped at once when it
        // cannot open.
        m_menu = std::make_unique<platform::MenuPopup>();
        // Opens at the lower left corner of the control. For each item the callback tells whether
        // the weapon has the type and whether it is the present choice.
        if (!m_menu->Open(*this, items, {r.left, r.bottom}, [this](std::int32_t id) {
                const int type = id - kFirstCommand;
                return platform::MenuItemState{IsAvailable(type), type == m_fireType};
            }))
            m_menu.reset();
        return 0;
    }
    case platform::msg::Command: {
        const int type = static_cast<int>(platform::LowWord(wParam)) - kFirstCommand;
        // The id is checked for range and availability before it is used, as other commands may
        // arrive here as well.
        if (type >= 0 && type < kFireTypes && IsAvailable(type)) {
            m_fireType = type;
            ShowChoice();
            // Sent after the choice is stored, because the page answers by reading it again in
            // Refresh.
            platform::NotifyParent(*this, kChanged);
        }
        return 0;
    }
    default: return platform::StaticControl::WindowProc(message, wParam, lParam);
    }
}

void WeaponRangesListCtrl::PreSubclassWindow()
{
    // Three equal columns from the width less 20 pixels: a client width of 320 gives 100 each.
    const std::int32_t width = (platform::GetClientRect(*this).Width() - 20) / 3;
    InsertColumn(0, "Range", width);
    InsertColumn(1, "Accuracy", width);
    InsertColumn(2, "Armour Penetration", width);
}

void WeaponRangesListCtrl::Fill(const EstabWeaponPerformance& performance)
{
    DeleteAllItems();
    for (const EstabRangeItem& item : performance.rangeTable) {
        // A range of 0 ends the table. Ranges 100, 300, 0 give two rows, and whatever follows the
        // 0 is not shown.
        if (item.range == 0)
            break;
        const int row = InsertItem(GetItemCount(), estabdata::IntegerText(item.range));
        // Accuracy is a fraction shown as a percentage, so 0.75 reads "75%"; penetration is shown
        // as a whole number.
        SetItemText(row, 1, estabdata::IntegerText(estabdata::HundredthsFloor(item.accuracy), "%"));
        SetItemText(row, 2, estabdata::IntegerText(CPodFloatToInt(item.armourPenetration)));
    }
}

bool EstabWeaponDataPage::CreatePage()
{
    // Only the summary template has the fire type selector and the range list.
    if (GetTemplateId() == estabdata::kWeaponSummaryPage) {
        AttachItem(estabdata::kFireType, m_fireType);
        AttachItem(estabdata::kRanges, m_ranges);
    }
    return EstabEquipmentDataPage::CreatePage();
}

void EstabWeaponDataPage::Refresh()
{
    EstabEquipmentDataPage::Refresh();
    auto* weapon = dynamic_cast<EstabWeapon*>(GetRecord());
    if (!weapon)
        return;
    using namespace estabdata;
    SetItemText(kType, GetWeaponTypeText(weapon->GetType()));
    // The description page returns from this branch, since the selector and the ranges used
    // further down are not attached there.
    if (GetTemplateId() == kWeaponDescriptionPage) {
        SetItemText(kRole, GetWeaponRoleText(weapon->GetPrimaryRole()));
        SetItemText(kCalibre, NumberText(weapon->GetCalibre()));
        char velocity[32];
        std::snprintf(velocity, sizeof velocity, "%.6g", static_cast<double>(weapon->GetMuzzleVelocity()));
        SetItemText(kMuzzleVelocity, velocity);
        if (auto* box = dynamic_cast<platform::ButtonControl*>(GetItem(kMustDeploy)))
            box->SetCheck(weapon->MustDeployToFire() ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        SetItemText(kCrew, IntegerText(weapon->GetCrew()));
        // Shown as the plain value, so 0.5 reads "0.5"; the vehicle summary shows the same kind of
        // value in hundredths, as 50.
        SetItemText(kReliability, NumberText(weapon->GetReliability()));
        ShowSize();
        return;
    }
    // The selector has to see the weapon first: it may move or clear its choice, and everything
    // below depends on the type it settles on.
    m_fireType.SetWeapon(*weapon);
    const int type = m_fireType.GetFireType();
    // The fields are hidden when no type has ammunition and shown again otherwise. Their labels
    // have the id -1 and stay visible.
    for (int id : {kAmmo, kMinRange, kBurstRadius, kShellWeight, kRateSlow, kRateNormal, kRateRapid, kRanges})
        if (platform::Window* item = GetItem(id))
            platform::ShowWindow(*item, type < 0 ? platform::ShowState::Hidden : platform::ShowState::Shown);
    // From here on the type is an index into the weapon's tables, so -1 has to stop before it.
    if (type < 0)
        return;
    const EstabAmmo* ammo = weapon->GetAmmo(type);
    SetItemText(kAmmo, ammo ? ammo->GetName() : "");
    SetItemText(kMinRange, IntegerText(weapon->GetMinRange(type)));
    SetItemText(kBurstRadius, IntegerText(weapon->GetBurstRadius(type)));
    SetItemText(kShellWeight, NumberText(weapon->GetShellWeight(type)));
    SetItemText(kRateSlow, NumberText(weapon->GetRateOfFire(type, 0)));
    SetItemText(kRateNormal, NumberText(weapon->GetRateOfFire(type, 1)));
    SetItemText(kRateRapid, NumberText(weapon->GetRateOfFire(type, 2)));
    m_ranges.Fill(weapon->GetPerformance(type));
}

platform::LResult EstabWeaponDataPage::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    // The command word holds the sender's id in its low half and the notice in its high half. The
    // refresh this starts sets the selector again, but that sends no notice, so it does not loop.
    if (message == platform::msg::Command && platform::LowWord(wParam) == estabdata::kFireType &&
        platform::HighWord(wParam) == FireTypeComboBox::kChanged) {
        Refresh();
        return 0;
    }
    return EstabEquipmentDataPage::WindowProc(message, wParam, lParam);
}

void EstabRadioDataPageGeneral::Refresh()
{
    EstabEquipmentDataPage::Refresh();
    auto* radio = dynamic_cast<EstabRadio*>(GetRecord());
    if (!radio)
        return;
    using namespace estabdata;
    SetItemText(kNetType, GetRadioNetTypeText(radio->GetNetType()));
    SetItemText(kFreqType, GetRadioFreqTypeText(radio->GetFreqType()));
    SetItemText(kGain, NumberText(radio->GetGain()));
    SetItemText(kMaxRange, IntegerText(radio->GetMaxRange()));
    SetItemText(kCrew, IntegerText(radio->GetCrew()));
    SetItemText(kReliability, NumberText(radio->GetReliability()));
    // The size fields are the only part shared with the other equipment pages that must be called
    // for by name.
    ShowSize();
}

void EstabAmmoDataPageGeneral::Refresh()
{
    // Ammunition is not equipment here, so this page builds on the plain data page and has neither
    // picture nor size fields.
    EstabDataPage::Refresh();
    auto* ammo = dynamic_cast<EstabAmmo*>(GetRecord());
    if (!ammo)
        return;
    SetItemText(estabdata::kMinOrderWeight, estabdata::NumberText(ammo->GetMinOrderWeight()));
    char order[32];
    std::snprintf(order, sizeof order, "%.6g", static_cast<double>(ammo->GetMinOrderQty()));
    SetItemText(estabdata::kMinOrder, order);
}

// ---------------------------------------------------------------- the window

EstabDataWindow::EstabDataWindow(Estab* record, platform::Window* parent)
    : FPPropertySheet(estabdata::kSheetTemplate, parent), m_record(record), m_toolBar(std::make_unique<DataToolBar>())
{
    // A null record is switched on as 0. The pages are added in the order in which they are
    // offered, and the first is the one shown at the start.
    switch (record ? record->GetClassNumber() : 0) {
    case PodClassNo::EstabSide: AddPage(new EstabSideDataPage(*this)); break;
    case PodClassNo::EstabNation: AddPage(new EstabNationDataPage(*this)); break;
    case PodClassNo::EstabService: AddPage(new EstabServiceDataPage(*this)); break;
    case PodClassNo::EstabVehicle:
        // The same class is used for all four pages; the template id passed here decides which
        // fields each one fills.
        AddPage(new EstabVehicleDataPage("Summary", estabdata::kVehicleSummaryPage, *this));
        AddPage(new EstabVehicleDataPage("Description", estabdata::kVehicleDescriptionPage, *this));
        AddPage(new EstabVehicleDataPage("Performance", estabdata::kVehiclePerformancePage, *this));
        AddPage(new EstabVehicleDataPage("Armament", estabdata::kVehicleArmamentPage, *this));
        break;
    case PodClassNo::EstabWeapon:
        AddPage(new EstabWeaponDataPage("Summary", estabdata::kWeaponSummaryPage, *this));
        AddPage(new EstabWeaponDataPage("Description", estabdata::kWeaponDescriptionPage, *this));
        break;
    case PodClassNo::EstabRadio: AddPage(new EstabRadioDataPageGeneral(*this)); break;
    case PodClassNo::EstabAmmo: AddPage(new EstabAmmoDataPageGeneral(*this)); break;
    case PodClassNo::EstabForce:
        AddPage(new EstabForceSummaryPage(*this));
        AddPage(new EstabForceGeneralPage(*this));
        AddPage(new EstabForceEquipmentPage(*this));
        AddPage(new EstabForceSuppliesPage(*this));
        break;
    default: break; // a record of no kind has no pages
    }
}

EstabDataWindow::~EstabDataWindow()
{
    // Set before the window is destroyed, because that leads to PostNcDestroy, which would
    // otherwise delete this object a second time.
    m_destructing = true;
    // Removed here as well, since a window that was not created gets no PostNcDestroy to do it.
    std::erase(EstabWindows(), this);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool EstabDataWindow::Open(platform::Window* parent)
{
    if (!Create(estabdata::kSheetTemplate, parent))
        return false;
    // Done after creation, as both the owner and the style below are set on a window that exists.
    SetOwner(parent);
    ShowEstabWindow(*this);
    SetExStyle(ExStyle() & ~platform::styles::WS_EX_TOPMOST);
    return true;
}

bool EstabDataWindow::OnInitDialog()
{
    // with no pages the sheet shows none: SelectPage(0) names no page
    if (!FPPropertySheet::OnInitDialog())
        return false;
    // The first fill waits for the tool bar and its OK button. A failure there does not fail the
    // dialog, which still returns true.
    if (m_toolBar->Init(this, estabdata::kNavigationPlaceholder, datawindows::kToolButtonWidth,
                        datawindows::kToolButtonHeight) &&
        m_toolBar->AddButton(kOkCommand, "_OK_"))
        Refresh();
    return true;
}

void EstabDataWindow::Refresh()
{
    const Estab* record = m_record.Get();
    if (!record)
        return;
    // Gives a title such as "Estab Vehicle - " followed by the record's name.
    SetText(std::string(estabdata::KindWord(record->GetClassNumber())) + " - " + record->GetName());
    if (IsCreated())
        platform::RedrawFrame(*this);
    // Only the active page is filled. Another page gets its data when it is chosen, through
    // OnPageChanged, so a page in the background may be out of date until then.
    if (auto* page = dynamic_cast<EstabDataPage*>(GetActivePage()); page && page->IsCreated())
        page->Refresh();
}

void EstabDataWindow::OnPageChanged(FPPropertyPage*) { Refresh(); }

void EstabDataWindow::OnOK() { Close(); }

void EstabDataWindow::OnCancel() { Close(); }

// The object is deleted on the way through PostNcDestroy, so a caller must not touch the window
// after this returns.
void EstabDataWindow::Close()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

void EstabDataWindow::PostNcDestroy()
{
    std::erase(EstabWindows(), this);
    // Deletes the object when the platform window goes first. When the destructor started the
    // destruction, the object is already on its way out.
    if (!m_destructing)
        delete this;
}

platform::LResult EstabDataWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // The tool bar's OK button reports as a click with its own command id and is led to the same
    // OnOK as the dialog's.
    if (message == platform::msg::Command && platform::LowWord(wParam) == kOkCommand &&
        platform::HighWord(wParam) == platform::BN_CLICKED) {
        OnOK();
        return 0;
    }
    return FPPropertySheet::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the registry

const std::vector<EstabDataWindow*>& GetOpenEstabDataWindows() { return EstabWindows(); }

// Compares addresses, so two equal records are two different windows. With at most one window per
// record, the first match is the only one.
EstabDataWindow* FindEstabDataWindow(const Estab* record)
{
    for (EstabDataWindow* window : EstabWindows())
        if (window->GetRecord() == record)
            return window;
    return nullptr;
}

bool OpenEstabDataWindow(Estab* record, platform::Window* parent)
{
    if (!record)
        return false;
    // the tool bar's pictures are the data windows'
    platform::RegisterResourceModule(&FrontEndResources());
    // A record already shown has its window brought forward instead of getting a second one.
    if (EstabDataWindow* open = FindEstabDataWindow(record)) {
        ShowEstabWindow(*open);
        return true;
    }
    auto* window = new EstabDataWindow(record, parent);
    // Registered before opening, so that the list can tell below whether a failed window still
    // exists.
    EstabWindows().push_back(window);
    if (window->Open(parent))
        return true;
    // A window that failed after creation may already have deleted itself and left the list. The
    // pointer is only compared here, and deleted when it is still listed.
    if (FindEstabDataWindow(record) == window)
        delete window;
    return false;
}

void CloseAllEstabDataWindows()
{
    auto& windows = EstabWindows();
    // Each pass must shorten the list or the loop would not end. Closing removes the entry through
    // PostNcDestroy and deleting removes it in the destructor, so the front is read anew each time
    // and no iterator is kept.
    while (!windows.empty()) {
        EstabDataWindow* oldest = windows.front();
        if (oldest->IsCreated())
            oldest->Close();
        else
            delete oldest;
    }
}

// ---------------------------------------------------------------- the templates

namespace {

// Collects one page's layout in dialog units. A page is a child window, as it is placed inside the
// sheet, and its style and font are fixed in the constructor.
struct EstabPageBuilder {
    platform::DialogTemplate t;
    EstabPageBuilder(int id, int width, int height)
    {
        using namespace platform::styles;
        t.id = id;
        t.style = WS_CHILD | DS_SETFONT | DS_3DLOOK;
        t.box = {0, 0, width, height};
        t.fontName = "Small Fonts";
        t.pointSize = 7;
    }
    // Takes a width and a height, while the template stores right and bottom edges: x 4 and width
    // 240 store 4 and 244.
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h)
    {
        using namespace platform::styles;
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    }
    // A label with a read-only box to its right. At x 4, y 4 and width 120 the label spans 4 to 56
    // and the box 58 to 178; the label sits 2 lower to line up with the text in the box.
    void Field(const char* label, int id, int x, int y, int w)
    {
        using namespace platform::styles;
        Item("STATIC", label, -1, SS_LEFT | SS_NOPREFIX, x, y + 2, 52, 8);
        Item("EDIT", "", id, WS_BORDER | ES_READONLY, x + 54, y, w, 11);
    }
    // Name, the insignia beside it, the description under them.
    void General()
    {
        using namespace platform::styles;
        // The rows from y 16 to 70 on the left stay free, and the nation and service pages put
        // their extra fields there.
        Field("Name", estabdata::kName, 4, 4, 120);
        Item("STATIC", "Insignia", -1, SS_LEFT | SS_NOPREFIX, 184, 4, 40, 8);
        Item("STATIC", "", estabdata::kInsignia, SS_BITMAP | SS_SUNKEN, 184, 14, 56, 48);
        Item("STATIC", "Description", -1, SS_LEFT | SS_NOPREFIX, 4, 70, 60, 8);
        Item("EDIT", "", estabdata::kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
             4, 80, 240, 64);
    }
};

} // namespace

void AddEstabDataResources(platform::ResourceModule& module)
{
    using namespace platform::styles;
    platform::DialogTemplate sheet;
    sheet.id = estabdata::kSheetTemplate;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    sheet.caption = "Estab Data";
    sheet.box = {0, 0, 250, 166};
    sheet.fontName = "Small Fonts";
    sheet.pointSize = 7;
    // For a drop-down box the height includes the opened list, which is why it reaches down to 68
    // although the page starts at 16.
    sheet.items.push_back({"COMBOBOX", "", FPPropertySheet::kPageSelectorId,
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, {1, 1, 81, 68}});
    // This item and the next are not visible; they only mark where the tool bar and the page go.
    sheet.items.push_back({"STATIC", "Navigation Controls", estabdata::kNavigationPlaceholder, WS_CHILD | SS_LEFT, 0,
                           {83, 1, 83 + 161, 13}});
    // The area is 248 wide and 149 high, the size every page below is built with; changing one
    // means changing the other.
    sheet.items.push_back({"STATIC", "Property Page", FPPropertySheet::kPagePlaceholderId, WS_CHILD | SS_LEFT, 0,
                           {1, 16, 249, 165}});
    // emplace keeps a template that is already there under the same id, so adding these twice
    // changes nothing.
    module.dialogs.emplace(sheet.id, sheet);

    using namespace estabdata;
    // the force type's pages: the icon at the top right of each
    const auto forcePage = [](int id) {
        EstabPageBuilder page(id, 248, 149);
        page.Field("Name", kName, 4, 4, 120);
        // The frame the force page attaches its icon to. Each force template needs it, which is
        // why it is made here and not page by page.
        page.Item("STATIC", "", kForceIcon, SS_BITMAP | SS_SUNKEN, 210, 2, 26, 24);
        return page;
    };
    EstabPageBuilder summary = forcePage(kForceSummaryPage);
    summary.Field("Combat Class", kCombatClass, 4, 18, 80);
    summary.Field("Move Class", kMoveClass, 4, 32, 80);
    summary.Field("Personnel", kPersonnel, 4, 46, 40);
    summary.Field("Inf Value", kInfValue, 4, 60, 40);
    summary.Item("STATIC", "Equipment", -1, SS_LEFT | SS_NOPREFIX, 4, 76, 60, 8);
    summary.Item("SysListView32", "", kEquipmentList, WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 4, 86, 240, 60);
    module.dialogs.emplace(summary.t.id, summary.t);

    EstabPageBuilder general = forcePage(kForceGeneralPage);
    general.Field("Type", kForceKind, 4, 18, 60);
    general.Field("Service", kService, 4, 32, 60);
    general.Field("Combat Class", kCombatClass, 4, 46, 60);
    general.Field("Target Class", kTargetClass, 4, 60, 60);
    general.Field("Move Class", kMoveClass, 4, 74, 60);
    // Two boxes share one label, normal speed on the left and maximum on the right, so Field
    // cannot be used.
    general.Item("STATIC", "Speed/Max", -1, SS_LEFT | SS_NOPREFIX, 4, 90, 52, 8);
    general.Item("EDIT", "", kSpeed, WS_BORDER | ES_READONLY | ES_RIGHT, 58, 88, 36, 11);
    general.Item("EDIT", "", kMaxSpeed, WS_BORDER | ES_READONLY | ES_RIGHT, 95, 88, 36, 11);
    general.Field("Size", kSize, 4, 102, 60);
    general.Field("Cmdr Rank", kCmdrRank, 4, 116, 60);
    // The right-hand column: label at 134 and a right-aligned box at 190. It starts at y 32 to
    // stay clear of the icon, which ends at 26.
    const auto number = [&general](const char* label, int id, int y) {
        general.Item("STATIC", label, -1, SS_LEFT | SS_NOPREFIX, 134, y + 2, 54, 8);
        general.Item("EDIT", "", id, WS_BORDER | ES_READONLY | ES_RIGHT, 190, y, 40, 11);
    };
    number("Staff Capacity", kStaffCapacity, 32);
    number("Personnel", kPersonnel, 46);
    number("Inf Value", kInfValue, 60);
    number("Recon Value", kReconValue, 74);
    number("Consumption", kConsumption, 88);
    module.dialogs.emplace(general.t.id, general.t);

    EstabPageBuilder equipment = forcePage(kForceEquipmentPage);
    // Starts at y 30, below the icon, and fills the rest of the page.
    equipment.Item("SysListView32", "", kEquipmentList, WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 4, 30, 240, 116);
    module.dialogs.emplace(equipment.t.id, equipment.t);

    EstabPageBuilder supplies = forcePage(kForceSuppliesPage);
    supplies.Field("Basics", kBasics, 4, 18, 50);
    supplies.Field("Fuel", kFuel, 4, 32, 50);
    supplies.Item("SysListView32", "", kSupplyList, WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 4, 48, 240, 98);
    module.dialogs.emplace(supplies.t.id, supplies.t);

    // the equipment pages: the picture at the top right where a page has one
    const auto equipmentPage = [](int id, bool picture) {
        EstabPageBuilder page(id, 248, 149);
        page.Field("Name", kName, 4, 4, 120);
        // The flag decides more than the layout: EstabEquipmentDataPage attaches its picture only
        // when it finds this item in the template.
        if (picture)
            page.Item("STATIC", "", kPicture, SS_BITMAP | SS_SUNKEN, 190, 2, 54, 40);
        return page;
    };
    // The four fields that ShowSize fills, 14 apart, for the weapon description and the radio
    // page.
    const auto size = [](EstabPageBuilder& page, int x, int y) {
        page.Field("Weight", kWeight, x, y, 40);
        page.Field("Length", kLength, x, y + 14, 40);
        page.Field("Height", kHeight, x, y + 28, 40);
        page.Field("Width", kWidth, x, y + 42, 40);
    };
    const auto armour = [](EstabPageBuilder& page, int x, int y) {
        const char* labels[] = {"Front Armour", "Side Armour", "Rear Armour", "Top Armour"};
        // The labels must follow the order of the armour sides, because the id is counted up from
        // kFrontArmour just as in Refresh.
        for (int i = 0; i < 4; ++i)
            page.Field(labels[i], kFrontArmour + i, x, y + 14 * i, 40);
        page.Field("Battle Weight", kBattleWeight, x, y + 56, 40);
    };
    // Disabled, so the box shows a state and cannot be clicked.
    const auto box = [](EstabPageBuilder& page, const char* label, int id, int x, int y) {
        page.Item("BUTTON", label, id, BS_AUTOCHECKBOX | WS_DISABLED, x, y, 70, 10);
    };
    EstabPageBuilder vehicle = equipmentPage(kVehicleSummaryPage, true);
    vehicle.Field("Type", kType, 4, 18, 66);
    // The summary needs more rows, so the armour fields are set 12 apart here instead of the 14 of
    // the helper above: 30, 42, 54, 66, then the battle weight at 78.
    const char* armourLabels[] = {"Front Armour", "Side Armour", "Rear Armour", "Top Armour"};
    for (int i = 0; i < 4; ++i)
        vehicle.Field(armourLabels[i], kFrontArmour + i, 4, 30 + 12 * i, 40);
    vehicle.Field("Battle Weight", kBattleWeight, 4, 78, 40);
    vehicle.Field("Ronsonability %", kRonsonability, 4, 90, 40);
    vehicle.Field("Reliability", kReliability, 4, 102, 40);
    box(vehicle, "Has Turret", kHasTurret, 4, 118);
    box(vehicle, "Open Top", kOpenTop, 4, 130);
    const struct {
        const char* label;
        int id;
    } right[] = {{"Crew", kCrew},           {"Troop Capacity", kTroopCapacity}, {"Payload Capacity", kPayload},
                 {"Bulk Fuel Capacity", kBulkFuel}, {"Towing Capacity", kTowing},   {"Weight", kWeight},
                 {"Length", kLength},       {"Height", kHeight},                {"Width", kWidth}};
    // Nine rows from 42, just under the picture, to 138. The last box is 11 high and ends at 149,
    // the page's lower edge, so there is no room for a tenth.
    for (int i = 0; i < 9; ++i)
        vehicle.Field(right[i].label, right[i].id, 124, 42 + 12 * i, 40);
    module.dialogs.emplace(vehicle.t.id, vehicle.t);
    EstabPageBuilder described = equipmentPage(kVehicleDescriptionPage, true);
    described.Field("Type", kType, 4, 18, 70);
    described.Item("STATIC", "Description", -1, SS_LEFT | SS_NOPREFIX, 4, 46, 60, 8);
    described.Item("EDIT", "", kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 4,
                   56, 240, 88);
    module.dialogs.emplace(described.t.id, described.t);
    // Made without a picture, as the armour column stands at the upper right.
    EstabPageBuilder performance = equipmentPage(kVehiclePerformancePage, false);
    // A label with two boxes, the normal value first and the maximum second, to match the heading
    // above them.
    const auto pair = [&performance](const char* label, int first, int second, int y) {
        performance.Item("STATIC", label, -1, SS_LEFT | SS_NOPREFIX, 4, y + 2, 52, 8);
        performance.Item("EDIT", "", first, WS_BORDER | ES_READONLY | ES_RIGHT, 58, y, 44, 11);
        performance.Item("EDIT", "", second, WS_BORDER | ES_READONLY | ES_RIGHT, 104, y, 44, 11);
    };
    performance.Item("STATIC", "Speed Normal/Max", -1, SS_LEFT | SS_NOPREFIX, 58, 18, 90, 8);
    pair("Road", kRoadSpeed, kRoadMaxSpeed, 28);
    pair("Cross Country", kCrossSpeed, kCrossMaxSpeed, 42);
    performance.Field("Fuel Capacity", kFuelCapacity, 4, 58, 40);
    pair("Fuel Usage Norm/Max", kFuelUsage, kFuelUsageMax, 72);
    pair("Range Norm/Max", kRange, kRangeMax, 86);
    box(performance, "Has Turret", kHasTurret, 4, 102);
    box(performance, "Open Top", kOpenTop, 80, 102);
    performance.Field("Take Cover Mod", kTakeCover, 4, 116, 30);
    performance.Field("Max Gradient", kGradient, 4, 130, 30);
    performance.Field("Fording Depth", kFording, 100, 116, 30);
    performance.Field("Trench Crossing", kTrench, 100, 130, 30);
    // The boxes end at 152 + 54 + 40 = 246, just inside the page's width of 248.
    armour(performance, 152, 18);
    module.dialogs.emplace(performance.t.id, performance.t);
    EstabPageBuilder armament = equipmentPage(kVehicleArmamentPage, false);
    armament.Item("SysListView32", "", kArmament, WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 4, 20, 240, 126);
    module.dialogs.emplace(armament.t.id, armament.t);
    EstabPageBuilder weapon = equipmentPage(kWeaponSummaryPage, true);
    weapon.Field("Type", kType, 4, 18, 66);
    weapon.Item("STATIC", "Fire Type", -1, SS_LEFT | SS_NOPREFIX, 4, 34, 52, 8);
    // A plain static text in the template; the page attaches FireTypeComboBox to it, which makes
    // it clickable.
    weapon.Item("STATIC", "", kFireType, SS_LEFT | SS_SUNKEN | SS_NOPREFIX, 58, 32, 66, 11);
    weapon.Field("Ammo", kAmmo, 4, 46, 66);
    weapon.Field("Min Range", kMinRange, 4, 58, 30);
    weapon.Field("Burst Radius", kBurstRadius, 4, 70, 30);
    weapon.Field("Shell Weight", kShellWeight, 4, 82, 30);
    weapon.Item("STATIC", "ROF S/N/R", -1, SS_LEFT | SS_NOPREFIX, 124, 60, 52, 8);
    weapon.Item("EDIT", "", kRateSlow, WS_BORDER | ES_READONLY | ES_RIGHT, 124, 70, 38, 11);
    weapon.Item("EDIT", "", kRateNormal, WS_BORDER | ES_READONLY | ES_RIGHT, 164, 70, 38, 11);
    weapon.Item("EDIT", "", kRateRapid, WS_BORDER | ES_READONLY | ES_RIGHT, 204, 70, 38, 11);
    // The range list and the boxes above it are shown or hidden together, depending on whether the
    // weapon has a usable fire type.
    weapon.Item("SysListView32", "", kRanges, WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 4, 96, 240, 50);
    module.dialogs.emplace(weapon.t.id, weapon.t);
    EstabPageBuilder weaponText = equipmentPage(kWeaponDescriptionPage, false);
    weaponText.Field("Type", kType, 4, 18, 66);
    weaponText.Field("Role", kRole, 4, 30, 66);
    weaponText.Field("Calibre", kCalibre, 4, 42, 40);
    weaponText.Field("Muzzle Vel", kMuzzleVelocity, 4, 54, 40);
    weaponText.Item("BUTTON", "Must Deploy to Fire", kMustDeploy, BS_AUTOCHECKBOX | WS_DISABLED, 4, 68, 90, 10);
    weaponText.Field("Crew", kCrew, 4, 82, 30);
    weaponText.Field("Reliability", kReliability, 4, 94, 30);
    // The size fields take the upper right, where the summary page has its picture.
    size(weaponText, 124, 18);
    weaponText.Item("EDIT", "", kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 4,
                    108, 240, 38);
    module.dialogs.emplace(weaponText.t.id, weaponText.t);
    EstabPageBuilder radio = equipmentPage(kRadioPage, true);
    radio.Field("Net Type", kNetType, 4, 18, 50);
    radio.Field("Freq Type", kFreqType, 4, 32, 50);
    radio.Field("Gain", kGain, 4, 46, 50);
    radio.Field("Max Range", kMaxRange, 4, 60, 50);
    radio.Field("Crew", kCrew, 4, 74, 30);
    radio.Field("Reliability", kReliability, 4, 88, 30);
    radio.Item("BUTTON", "Individual Target", 1707, BS_AUTOCHECKBOX | WS_DISABLED, 4, 104, 80, 10);
    size(radio, 120, 60);
    // Only 110 wide, as the size fields start at 120 and reach down to 113.
    radio.Item("EDIT", "", kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL, 4, 118, 110, 28);
    module.dialogs.emplace(radio.t.id, radio.t);
    // Built directly and not through equipmentPage, in line with its page class, which is not an
    // equipment page.
    EstabPageBuilder ammo(kAmmoPage, 248, 149);
    ammo.Field("Name", kName, 4, 4, 120);
    ammo.Field("Min Order Weight", kMinOrderWeight, 4, 18, 50);
    ammo.Field("Min Order", kMinOrder, 4, 32, 50);
    ammo.Item("STATIC", "Description", -1, SS_LEFT | SS_NOPREFIX, 4, 48, 60, 8);
    ammo.Item("EDIT", "", kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 4, 58,
              240, 86);
    module.dialogs.emplace(ammo.t.id, ammo.t);

    EstabPageBuilder side(estabdata::kSidePage, 248, 149);
    side.General();
    module.dialogs.emplace(side.t.id, side.t);
    EstabPageBuilder nation(estabdata::kNationPage, 248, 149);
    nation.General();
    // These rows fit between the name and the description, and their boxes end at 178, short of
    // the insignia at 184.
    nation.Field("Nationality", estabdata::kNationality, 4, 20, 120);
    nation.Field("Side", estabdata::kSide, 4, 36, 120);
    module.dialogs.emplace(nation.t.id, nation.t);
    EstabPageBuilder service(estabdata::kServicePage, 248, 149);
    service.General();
    service.Field("Nation", estabdata::kNation, 4, 20, 120);
    service.Field("Side", estabdata::kSide, 4, 36, 120);
    module.dialogs.emplace(service.t.id, service.t);
}
