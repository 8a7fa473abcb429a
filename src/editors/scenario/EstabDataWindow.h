#pragma once
// A record of the establishment database shown in a modeless sheet of pages:
// a side, nation, service, force type, piece of equipment or ammunition. It
// only displays; nothing is written back. One window per record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/media/BetterBitmap.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/FPPropertySheet.h"
#include "frontend/datawindows/SafeBitmapControl.h"
#include "platform/menu.h"

class Estab;
class EstabForce;
class EstabEquipment;
class EstabWeapon;
struct EstabWeaponPerformance;
class EstabDataWindow;
class ZRImage;

namespace estabdata {
constexpr int kSheetTemplate = 2007;
constexpr int kServicePage = 2008, kSidePage = 2009, kNationPage = 2010;
constexpr int kForceSummaryPage = 2011, kForceGeneralPage = 2012, kForceEquipmentPage = 2016,
              kForceSuppliesPage = 2018;
constexpr int kNavigationPlaceholder = 1576;
constexpr int kName = 1682, kDescription = 1685, kInsignia = 1686, kNationality = 1687, kNation = 1683,
              kSide = 1684;
// The force type pages.
constexpr int kForceIcon = 1699, kCombatClass = 1727, kMoveClass = 1731, kPersonnel = 1612, kInfValue = 1735,
              kEquipmentList = 1613, kForceKind = 1724, kService = 1725, kTargetClass = 1729, kSpeed = 1719,
              kMaxSpeed = 1721, kSize = 1734, kCmdrRank = 1585, kStaffCapacity = 1668, kReconValue = 1736,
              kConsumption = 1737, kBasics = 1673, kFuel = 1674, kSupplyList = 1675;
// The equipment and ammunition pages.
constexpr int kVehicleSummaryPage = 2024, kVehicleDescriptionPage = 2026, kVehiclePerformancePage = 2027,
              kVehicleArmamentPage = 2029, kRadioPage = 2030, kAmmoPage = 2031;
constexpr int kPicture = 1705, kWeight = 1761, kLength = 1762, kHeight = 1763, kWidth = 1764, kType = 1724,
              kCrew = 1759, kReliability = 1760, kFrontArmour = 1774, kRonsonability = 1779, kHasTurret = 1772,
              kOpenTop = 1773, kTroopCapacity = 1766, kPayload = 1780, kBulkFuel = 1767, kTowing = 1768,
              kBattleWeight = 1778, kRoadSpeed = 1769, kRoadMaxSpeed = 1770, kCrossSpeed = 1701,
              kCrossMaxSpeed = 1702, kFuelCapacity = 1771, kFuelUsage = 1704, kFuelUsageMax = 1706, kRange = 1709,
              kRangeMax = 1710, kTakeCover = 1726, kGradient = 1728, kFording = 1730, kTrench = 1732,
              kArmament = 1765, kNetType = 1755, kFreqType = 1756, kGain = 1757, kMaxRange = 1758,
              kMinOrderWeight = 1761, kMinOrder = 1700;
constexpr int kWeaponSummaryPage = 2019, kWeaponDescriptionPage = 2021;
constexpr int kFireType = 1782, kAmmo = 1675, kMinRange = 1783, kBurstRadius = 1784, kShellWeight = 1785,
              kRateSlow = 1786, kRateNormal = 1787, kRateRapid = 1788, kRanges = 1781, kRole = 1791,
              kCalibre = 1792, kMuzzleVelocity = 1793, kMustDeploy = 1712;
// The largest picture shown; a larger one is taken as damaged.
constexpr int kLargestImageSide = 1024;

// "%.6g", and with a unit text after it; an integer with "%d" and its unit.
std::string NumberText(CPodFloat value, const char* unit = "");
std::string IntegerText(int32_t value, const char* unit = "");
// floor(100 x value), below zero too.
int32_t HundredthsFloor(CPodFloat value);
// The word of a record's kind in the title, by class number; "Estab JUNK" for other classes.
const char* KindWord(int32_t classNumber);
} // namespace estabdata

// A picture control that shows an image, rebuilt only when the image changed.
class FPImageCtrl : public SafeBitmapControl {
public:
    ~FPImageCtrl() override;
    // Nothing for a null image or one whose change counter is the one shown;
    // an image whose pixels are fewer than its size needs, or which is larger
    // than the largest side, shows no picture.
    void SetImage(ZRImage* image);
    bool HasPicture() const { return m_bitmap != nullptr; }

private:
    std::unique_ptr<BetterBitmap> m_bitmap;
    int32_t m_shownCounter = -1;
    bool m_shownOnce = false;
};

class EstabDataPage : public FPPropertyPage {
public:
    EstabDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet);

    bool OnInitDialog() override;
    // Fills the page's controls: the name, and the description where the page has one.
    virtual void Refresh();

    EstabDataWindow& GetSheet() const { return *m_sheet; }
    Estab* GetRecord() const;
    // The page's control of that id, or null.
    platform::Window* GetItem(int id) const;
    void SetItemText(int id, const std::string& text);

private:
    EstabDataWindow* m_sheet;
};

// The General page of a side, a nation or a service: the insignia and, for the
// last two, what they belong to.
class EstabSideDataPage : public EstabDataPage {
public:
    explicit EstabSideDataPage(EstabDataWindow& sheet) : EstabSideDataPage(sheet, estabdata::kSidePage) {}
    bool CreatePage() override;
    void Refresh() override;
    FPImageCtrl& GetInsignia() { return m_insignia; }

protected:
    EstabSideDataPage(EstabDataWindow& sheet, int templateId) : EstabDataPage("General", templateId, sheet) {}
    FPImageCtrl m_insignia;
};

class EstabNationDataPage : public EstabSideDataPage {
public:
    explicit EstabNationDataPage(EstabDataWindow& sheet) : EstabSideDataPage(sheet, estabdata::kNationPage) {}
    void Refresh() override;
};

class EstabServiceDataPage : public EstabSideDataPage {
public:
    explicit EstabServiceDataPage(EstabDataWindow& sheet) : EstabSideDataPage(sheet, estabdata::kServicePage) {}
    void Refresh() override;
};

// A force type's equipment: quantity, name and, when asked for before the
// control is attached, the kind of each piece.
class AssignedEquipmentListCtrl : public platform::ListViewControl {
public:
    void SetShowType(bool show) { m_showType = show; }
    void PreSubclassWindow() override;
    // One row per entry, in record order.
    void Fill(EstabForce& force);

private:
    bool m_showType = false;
};

// A force type's ammunition, last entry first.
class AssignedSupplyListCtrl : public platform::ListViewControl {
public:
    void PreSubclassWindow() override;
    void Fill(EstabForce& force);
};

// The pages of a force type: each shows its icon in 1699.
class EstabForceDataPage : public EstabDataPage {
public:
    EstabForceDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet);
    ~EstabForceDataPage() override;
    bool CreatePage() override;
    void Refresh() override;
    SafeBitmapControl& GetIcon() { return m_icon; }

protected:
    EstabForce* GetForce() const;

private:
    SafeBitmapControl m_icon;
    std::unique_ptr<BetterBitmap> m_iconBitmap;
};

class EstabForceSummaryPage : public EstabForceDataPage {
public:
    explicit EstabForceSummaryPage(EstabDataWindow& sheet)
        : EstabForceDataPage("Summary", estabdata::kForceSummaryPage, sheet)
    {
    }
    bool CreatePage() override;
    void Refresh() override;
    AssignedEquipmentListCtrl& GetEquipment() { return m_equipment; }

private:
    AssignedEquipmentListCtrl m_equipment;
};

class EstabForceGeneralPage : public EstabForceDataPage {
public:
    explicit EstabForceGeneralPage(EstabDataWindow& sheet)
        : EstabForceDataPage("General", estabdata::kForceGeneralPage, sheet)
    {
    }
    void Refresh() override;
};

class EstabForceEquipmentPage : public EstabForceDataPage {
public:
    explicit EstabForceEquipmentPage(EstabDataWindow& sheet);
    bool CreatePage() override;
    void Refresh() override;
    AssignedEquipmentListCtrl& GetEquipment() { return m_equipment; }

private:
    AssignedEquipmentListCtrl m_equipment;
};

class EstabForceSuppliesPage : public EstabForceDataPage {
public:
    explicit EstabForceSuppliesPage(EstabDataWindow& sheet)
        : EstabForceDataPage("Assigned Supplies", estabdata::kForceSuppliesPage, sheet)
    {
    }
    bool CreatePage() override;
    void Refresh() override;
    AssignedSupplyListCtrl& GetSupplies() { return m_supplies; }

private:
    AssignedSupplyListCtrl m_supplies;
};

// A static text that chooses a weapon's fire type from a pop-up menu of the
// five, those the weapon has no ammunition for greyed, the chosen one ticked;
// a choice tells the parent with code 1.
class FireTypeComboBox : public platform::StaticControl {
public:
    static constexpr int kFireTypes = 5;
    static constexpr int kFirstCommand = 32768;
    static constexpr int kChanged = 1;

    ~FireTypeComboBox() override;
    // The fire types with ammunition; the selection kept if still one, else the first, else none.
    void SetWeapon(const EstabWeapon& weapon);
    int GetFireType() const { return m_fireType; }
    bool IsAvailable(int fireType) const { return fireType >= 0 && fireType < kFireTypes && m_available[fireType]; }
    // The menu while it is open, or null.
    platform::MenuPopup* GetMenu() const { return m_menu.get(); }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowChoice();

    bool m_available[kFireTypes] = {};
    int m_fireType = -1;
    std::unique_ptr<platform::MenuPopup> m_menu;
};

// A weapon's ranges for one fire type, up to the first range of 0.
class WeaponRangesListCtrl : public platform::ListViewControl {
public:
    void PreSubclassWindow() override;
    void Fill(const EstabWeaponPerformance& performance);
};

// A weapon's Summary and Description pages, one class over their templates.
class EstabWeaponDataPage;

// Quantity and name of each weapon a vehicle carries, in record order.
class ArmamentListCtrl : public platform::ListViewControl {
public:
    void PreSubclassWindow() override;
    void Fill(EstabEquipment& equipment);
};

// The base of the equipment pages: the picture in 1705 where the page has one.
class EstabEquipmentDataPage : public EstabDataPage {
public:
    using EstabDataPage::EstabDataPage;
    bool CreatePage() override;
    void Refresh() override;
    FPImageCtrl& GetPicture() { return m_picture; }

protected:
    EstabEquipment* GetEquipment() const;
    // Weight, length, height and width from the record's size.
    void ShowSize();

private:
    FPImageCtrl m_picture;
};

// A vehicle's four pages, one class over their templates.
class EstabVehicleDataPage : public EstabEquipmentDataPage {
public:
    EstabVehicleDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet);
    bool CreatePage() override;
    void Refresh() override;
    ArmamentListCtrl& GetArmament() { return m_armament; }
    // floor(capacity / usage x speed); 0 for a usage at or below 0.
    static int32_t RangeOnFuel(CPodFloat capacity, CPodFloat usage, CPodFloat speed);

private:
    ArmamentListCtrl m_armament;
};

class EstabWeaponDataPage : public EstabEquipmentDataPage {
public:
    EstabWeaponDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet)
        : EstabEquipmentDataPage(title, templateId, sheet)
    {
    }
    bool CreatePage() override;
    void Refresh() override;
    FireTypeComboBox& GetFireTypeBox() { return m_fireType; }
    WeaponRangesListCtrl& GetRanges() { return m_ranges; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    FireTypeComboBox m_fireType;
    WeaponRangesListCtrl m_ranges;
};

class EstabRadioDataPageGeneral : public EstabEquipmentDataPage {
public:
    explicit EstabRadioDataPageGeneral(EstabDataWindow& sheet)
        : EstabEquipmentDataPage("General", estabdata::kRadioPage, sheet)
    {
    }
    void Refresh() override;
};

class EstabAmmoDataPageGeneral : public EstabDataPage {
public:
    explicit EstabAmmoDataPageGeneral(EstabDataWindow& sheet) : EstabDataPage("General", estabdata::kAmmoPage, sheet) {}
    void Refresh() override;
};

class EstabDataWindow : public FPPropertySheet {
public:
    static constexpr int kOkCommand = 1;

    explicit EstabDataWindow(Estab* record, platform::Window* parent);
    ~EstabDataWindow() override;

    Estab* GetRecord() const { return m_record.Get(); }
    // The title from the kind word and the record's name, and the page shown.
    void Refresh();
    bool Open(platform::Window* parent);
    void Close();

    bool OnInitDialog() override;
    void OnPageChanged(FPPropertyPage* previous) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    CPodPtr<Estab> m_record;
    std::unique_ptr<DataToolBar> m_toolBar;
    bool m_destructing = false;
};

// Brings the record's window forward, or opens one under the parent.
bool OpenEstabDataWindow(Estab* record, platform::Window* parent);
// Every window, oldest first.
void CloseAllEstabDataWindows();
const std::vector<EstabDataWindow*>& GetOpenEstabDataWindows();
EstabDataWindow* FindEstabDataWindow(const Estab* record);

// The sheet and page templates of the window.
void AddEstabDataResources(platform::ResourceModule& module);
