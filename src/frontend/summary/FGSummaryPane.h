#pragma once
// The summary pane: the side bar's pane of last resort, which applies to any
// selection. Below the scenario's title and time span, seven tabs: the
// objectives, the briefing, the reinforcements, supply, fire support, the
// order of battle and the messages. A selection on the map or a map key
// brings up the tab it concerns; the data summary control asks the pane
// whether its fire-support or order-of-battle tab holds the side bar.
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "frontend/panes/FGDataSummaryPane.h"

class FGArtyTab;
class FGBriefingTab;
class FGForceTreeTab;
class FGMessageTab;
class FGReinforcementTab;
class FGScenarioTab;
class FGSupplyTab;
class KSTabControl;
class KSContainerControl;
class KSControl;

class FGSummaryPane : public FGDataSummaryPane, public ZRObserver {
public:
    enum Tab { kObjectivesTab, kBriefingTab, kReinforcementTab, kSupplyTab, kFireSupportTab, kOrderOfBattleTab,
               kMessageTab, kTabCount };
    static constexpr uint32_t kTitleId = 6589;
    static constexpr uint32_t kStartId = 6545;
    static constexpr uint32_t kEndId = 6587;
    // A tab asks for the pane to be shown.
    static constexpr int kShowRequest = 819905;

    FGSummaryPane() = default;
    ~FGSummaryPane() override;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override;
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnSelectionChanged();

    bool IsOrderOfBattleTabActive() const;
    // The fire-support tab's request, raised by a click on one of its rows.
    bool IsFireSupportShowRequested() const;
    void ClearFireSupportShowRequest();
    // A unit picked in the order-of-battle tree.
    bool IsTreeSelection() const;
    void ClearTreeSelection();
    void SetTreeSelection();

    KSTabControl* GetTabControl() const { return m_tabs; }
    int GetTabIndex(Tab tab) const { return m_tabIndex[tab]; }
    FGScenarioTab* GetScenarioTab() const { return m_scenarioTab; }
    FGBriefingTab* GetBriefingTab() const { return m_briefingTab; }
    FGForceTreeTab* GetForceTreeTab() const { return m_forceTreeTab; }
    FGReinforcementTab* GetReinforcementTab() const { return m_reinforcementTab; }
    FGSupplyTab* GetSupplyTab() const { return m_supplyTab; }
    FGArtyTab* GetArtyTab() const { return m_artyTab; }
    FGMessageTab* GetMessageTab() const { return m_messageTab; }
    std::string GetHeaderText(uint32_t id);

private:
    void LayOutHeader();
    void ActivateTab(Tab tab);
    void SetHeader(uint32_t id, const std::string& text, const std::string& toolTip);

    KSTabControl* m_tabs = nullptr;
    FGScenarioTab* m_scenarioTab = nullptr;
    FGBriefingTab* m_briefingTab = nullptr;
    FGForceTreeTab* m_forceTreeTab = nullptr;
    FGReinforcementTab* m_reinforcementTab = nullptr;
    FGSupplyTab* m_supplyTab = nullptr;
    FGArtyTab* m_artyTab = nullptr;
    FGMessageTab* m_messageTab = nullptr;
    int m_tabIndex[kTabCount] = {};
};
