#pragma once
// The window that shows one supply entry point, its name and side, and edits
// how supplies arrive there. Each entry point has at most one window, several
// may be open at once; each locks its entry point while open.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRObserver.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/dialog_host.h"

class ScenSide;
class ScenSupplyEntryPoint;
class ScenarioDocument;

class SupplyArrivalTypeComboBox : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 3;
    static const EnumComboItem kItems[kItemCount];
    SupplyArrivalTypeComboBox() : EnumComboBoxCtrl(kItems, kItemCount) {}
};

class SupplyRoadTypeComboBox : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 5;
    static const EnumComboItem kItems[kItemCount];
    SupplyRoadTypeComboBox() : EnumComboBoxCtrl(kItems, kItemCount) {}
};

class SupplyOffMapMoveTypeComboBox : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 3;
    static const EnumComboItem kItems[kItemCount];
    SupplyOffMapMoveTypeComboBox() : EnumComboBoxCtrl(kItems, kItemCount) {}
};

class SupplyDataWindow : public platform::Dialog, public ZRObserver {
public:
    static constexpr int kTemplateId = 2403;
    static constexpr int kName = 6424, kSide = 6423, kArrival = 1383, kRoad = 6496, kMove = 1385;
    static constexpr int kOkButton = 6419, kSaveButton = 6421, kRevertButton = 6422, kCancelButton = 6420;

    explicit SupplyDataWindow(ScenSupplyEntryPoint* point);
    ~SupplyDataWindow() override;

    // Null once the entry point was deleted.
    ScenSupplyEntryPoint* GetEntryPoint() const { return m_point; }
    void LoadFields();
    bool Save();
    // Ground offers Foot and Wheeled, the air arrivals Air, the move type following.
    void ApplyArrivalRule();
    void Revert();

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    platform::Window* GetItem(int id) const;
    SupplyArrivalTypeComboBox& GetArrivalBox() { return m_arrivalBox; }
    SupplyRoadTypeComboBox& GetRoadBox() { return m_roadBox; }
    SupplyOffMapMoveTypeComboBox& GetMoveBox() { return m_moveBox; }
    int32_t GetMoveType() const { return m_moveType; }

private:
    void Close();
    void ForgetEntryPoint();

    ScenSupplyEntryPoint* m_point = nullptr;
    ScenSide* m_side = nullptr;
    int32_t m_arrivalType = 0;
    int32_t m_roadType = 0;
    int32_t m_moveType = 1;
    CPodFloat m_supplyShare;
    std::string m_sideName;
    std::string m_name;
    SupplyArrivalTypeComboBox m_arrivalBox;
    SupplyRoadTypeComboBox m_roadBox;
    SupplyOffMapMoveTypeComboBox m_moveBox;
};

// Brings the entry point's open window forward (true), or clears the
// no-window flag, locks the entry point and opens a window under the parent.
bool OpenSupplyDataWindow(ScenSupplyEntryPoint* point, platform::Window* parent);
// The open windows, oldest first.
const std::vector<SupplyDataWindow*>& GetOpenSupplyDataWindows();
// The document's close: every window goes, then the flag is set.
void CloseAllSupplyDataWindows(ScenarioDocument& document);
