#pragma once
// The four pages of the unit data window. Each exchanges its controls with the
// window's record; the templates are read-only, and the editor's pages lift
// that at run time so the same exchanges serve both programs.
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "frontend/PercentageLevelCtrl.h"
#include "frontend/datawindows/EstabForceBox.h"
#include "frontend/datawindows/FPPropertySheet.h"
#include "frontend/datawindows/ForceIconCtrl.h"
#include "frontend/datawindows/UnitDataControls.h"
#include "platform/controls.h"

class ForceDataWindow;
class UnitDataRecord;

namespace forcedata {
constexpr int kSummaryTemplate = 1996;
constexpr int kStrengthTemplate = 1998;
constexpr int kCommanderTemplate = 2003;
constexpr int kSupplyTemplate = 6642;

constexpr int kName = 1578, kIcon = 1606;
// Summary
constexpr int kCommand = 1584, kEstab = 1582, kSuperForce = 1611, kAntiPersonnel = 1622, kAntiArmour = 1623,
              kArmour = 1624, kStatusText = 1590, kPersonnel = 1619, kPercentOfEstab = 1695, kCohesion = 1794,
              kFatigue = 1795, kMorale = 1796, kExperience = 1797, kTraining = 1798, kFitness = 1799, kAggro = 1800,
              kStubbornness = 1801, kDeployment = 1575, kStaffCapacity = 1668, kStaffQuality = 1670,
              kHistory = 1676, kRemoveFromMap = 1844;
// Strength and Supply
constexpr int kPagePersonnel = 6716, kPagePercent = 6718, kEquipmentList = 1613, kBridgeCount = 1677,
              kBridgeLabel = 1858, kAmmoList = 1675, kInitialAmmo = 6710, kInitialFuel = 6711, kInitialBasics = 6712,
              kBasicsQuantity = 1673, kFuelQuantity = 1674, kDepotAmmo = 6719, kDepotFuel = 6720,
              kDepotBasics = 6721, kDepotLabel = 6722;
// Commander
constexpr int kCommanderName = 1583, kRank = 1585, kLeadership = 1693, kCommanderAggression = 1690,
              kDetermination = 1691, kEfficiency = 1667, kJudgement = 1692, kBiography = 1694;

// The message the number exchange shows for text that is not a whole number.
constexpr const char* kBadInteger = "Please enter an integer.";
constexpr const char* kBadNumber = "Please enter a number.";

// The unit status names by code; a code outside them is shown as its number.
std::string StatusText(int32_t status);
// A decimal integer at the start of the text (after blanks): 0 when there is
// none, saturating at the 32-bit limits on long digit runs.
int32_t ReadPercentNumber(const std::string& text);
} // namespace forcedata

// Exchanges of the pages' edit fields. The number exchanges show their message,
// select the field and fail the exchange for bad text, leaving the value.
void DDX_Text(platform::DataExchange& exchange, int controlId, std::string& value);
void DDX_Count(platform::DataExchange& exchange, int controlId, int32_t& value, bool isSigned);
// floor(fraction x 100) with "%d"; saving reads a number (0 when none) and stores it / 100.
void DDX_Percent(platform::DataExchange& exchange, int controlId, CPodFloat& value);
// The fixed-point value as a double.
void DDX_Decimal(platform::DataExchange& exchange, int controlId, CPodFloat& value);
// Loading only: the number with "%d"; nothing when shown is false (the field empties).
void DDX_Display(platform::DataExchange& exchange, int controlId, int32_t value, bool shown = true);

class ForceDataPage : public FPPropertyPage {
public:
    ForceDataPage(const std::string& title, std::int32_t templateId, ForceDataWindow& window);

    bool CreatePage() override;
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    // Controls that need more than data exchange; true.
    virtual bool BindControls();
    // The record into the controls.
    virtual void RefreshControls();

    ForceDataWindow& GetWindow() const { return *m_window; }
    UnitDataRecord& GetRecord() const;
    ForceIconCtrl& GetIcon() { return m_icon; }
    // The page's control of that id, or null.
    platform::Window* GetItem(int id) const;
    void ShowItem(int id, bool shown);

protected:
    void BindBands(const struct PageBandBinding* bindings, int count);

private:
    ForceDataWindow* m_window;
    ForceIconCtrl m_icon;
};

class ForceDataPageSummary : public ForceDataPage {
public:
    explicit ForceDataPageSummary(ForceDataWindow& window);
    bool CreatePage() override;
    bool BindControls() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    EstabForceBox& GetEstabBox() { return m_estabBox; }
    ForceIconCtrl& GetSuperIcon() { return m_superIcon; }
    DeploymentCtrl& GetDeployment() { return m_deployment; }

private:
    void ShowStatus(int32_t status);

    EstabForceBox m_estabBox;
    ForceIconCtrl m_superIcon;
    DeploymentCtrl m_deployment;
};

class ForceDataPageStrength : public ForceDataPage {
public:
    explicit ForceDataPageStrength(ForceDataWindow& window);
    bool CreatePage() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void RefreshControls() override;
    UnitEquipmentListCtrl& GetEquipment() { return m_equipment; }

private:
    UnitEquipmentListCtrl m_equipment;
};

class ForceDataPageSupply : public ForceDataPage {
public:
    explicit ForceDataPageSupply(ForceDataWindow& window);
    bool CreatePage() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void RefreshControls() override;
    UnitAmmoListCtrl& GetAmmo() { return m_ammo; }

private:
    UnitAmmoListCtrl m_ammo;
};

class ForceDataPageCommander : public ForceDataPage {
public:
    explicit ForceDataPageCommander(ForceDataWindow& window);
    bool CreatePage() override;
    bool BindControls() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    RankComboBox& GetRank() { return m_rank; }

private:
    RankComboBox m_rank;
};
