#pragma once
// The unit data pane: what the player reads of the selected unit, or of the
// selected units together. It applies to a real, enemy or destroyed unit, and
// hands a second pick of an own unit on the map on to the summary pane. Below
// its header of name, activity and posture or fire status, six tabs: the
// unit's condition and strength, its equipment and supplies, its commander
// and staff, its supply, its history and its recent actions. A destroyed unit
// shows only how and when it was lost.
#include <cstdint>
#include <memory>
#include <string>

#include "display/animation/GameAnimForceData.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRObserver.h"
#include "frontend/panes/FGDataSummaryPane.h"
#include "ksui/frame/KSControlReplacement.h"

class GameAnimForce;
class KSTabControl;
class KSTextFieldControl;
class FGForceEquipmentListControl;
class FGForceActionListControl;
class FGEstabSummaryPane;

// An equipment or movement picture of the unit symbol sheet, with its tooltip.
class FGForceImageControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override;
    void SetToolTipText(const char* text) override;
    // Sized to the picture; index 6 draws nothing.
    void SetImage(int index);
    int GetImage() const { return m_index; }

private:
    int m_index = 6;
    std::string m_toolTip;
};

// Makes the pane's own controls of the tab pages.
class FGForceDataControlReplacer : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override;
};

class FGForceSummaryPane : public FGDataSummaryPane, public ZRObserver {
public:
    static constexpr uint32_t kNameId = 6586;
    static constexpr uint32_t kActivityId = 6585;
    static constexpr uint32_t kStatusId = 6584;
    enum Tab { kGeneralTab, kEquipmentTab, kCommandTab, kSupplyTab, kHistoryTab, kLogTab };
    static constexpr uint32_t kEquipmentListId = 6548;
    static constexpr uint32_t kActionListId = 6583;
    static constexpr uint32_t kHistoryTextId = 6582;
    static constexpr uint32_t kBiographyId = 6546;
    static constexpr uint32_t kSupplyingBaseId = 6547;

    FGForceSummaryPane() = default;
    ~FGForceSummaryPane() override;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override;
    // The N key of the map brings this pane up at once.
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void ShowGeneralTab();
    void SelectSupplyingBase();
    void OpenEquipmentItem();
    // Back to the list from the establishment page.
    void RestoreEquipmentList();

    GameAnimForce* GetLastForce() const { return m_lastForce; }
    const std::string& GetHeaderText(uint32_t id) const;
    KSTabControl* GetTabControl() const { return m_tabs; }
    FGEstabSummaryPane* GetEstabPane() const { return m_estab; }
    // The snapshot the tabs were last filled from.
    const GameAnimForceData& GetShownData() const { return m_data; }

    // value and start are fractions; -1 leaves the start mark off
    void SetBar(uint32_t id, CPodFloat value, CPodFloat start);
    void SetBar(uint32_t id, CPodFloat value) { SetBar(id, value, CPodFloat(-1)); }
    void SetBarToolTip(uint32_t id, const std::string& label);
    void SetNumberText(uint32_t id, int32_t n);
    void ShowGroupColumn(bool show);
    // The 51 controls of a base's stocks and transport on the Dep tab.
    void ShowBaseFields(bool show);
    // Thousands as a whole number, or "<1" for a part of one.
    static std::string AmountText(double amount);

    // An empty text for a code outside the list, which comes from a file.
    static const char* FireStatusText(int32_t code);
    // The first text, "Inactive", for a fate outside 0 to 2.
    static const char* FateText(int32_t fate);

private:
    void FillGeneralTab(bool one);
    void FillCommandTab(bool one);
    void FillHistoryTab(bool one);
    void FillSupplyTab(bool one);
    void SetText(uint32_t id, const std::string& text);
    void ShowControl(uint32_t id, bool show);
    std::string LabelOf(uint32_t labelId);
    void SetRatingBar(uint32_t bar, uint32_t label, CPodFloat value, bool known);

    KSTextFieldControl* m_name = nullptr;
    KSTextFieldControl* m_activity = nullptr;
    KSTextFieldControl* m_status = nullptr;
    KSTabControl* m_tabs = nullptr;
    FGForceEquipmentListControl* m_equipment = nullptr;
    FGForceActionListControl* m_actions = nullptr;
    FGEstabSummaryPane* m_estab = nullptr;
    GameAnimForce* m_lastForce = nullptr;
    GameAnimForceData m_data;
};
