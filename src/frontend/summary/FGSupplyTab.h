#pragma once
// The summary pane's "Sup" tab: how the player's side divides its supply
// among its entry points day by day, one graph series per entry point, drawn
// as stacked columns, columns or lines. The active series and the entry
// point selected on the map follow each other.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSContainerControl.h"

class FGIconRadioButton;
class KSGraphControl;
class ScenSide;
class ScenSupplyEntryPoint;

class FGSupplyTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kGraphId = 6497;
    static constexpr std::uint32_t kStackedButtonId = 7388;
    static constexpr std::uint32_t kColumnsButtonId = 7389;
    static constexpr std::uint32_t kLinesButtonId = 7390;
    static constexpr std::uint32_t kNameId = 2491;
    static constexpr std::uint32_t kArrivalTypeId = 2438;
    static constexpr std::uint32_t kRoadTypeId = 2496;
    static constexpr std::uint32_t kMoveTypeId = 2497;

    struct EntryPointInfo {
        std::string name;
        std::string arrivalType;
        std::string roadType;
        std::string moveType;
        ScenSupplyEntryPoint* entryPoint = nullptr;
    };

    ~FGSupplyTab() override;
    void Initialise(KSContainerControl* pageContainer);
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void SetGraphStyle(KSControl* button);
    void ShowActiveSeries();

    // Each day's share of the side's supply per unit of entry point priority,
    // in percent; 0 for a day whose entry point priorities add up to nothing.
    static std::vector<std::pair<int32_t, float>> DailyFactors(const ScenSide& side);
    // The type texts; empty for a code outside its table.
    static const char* ArrivalTypeText(int32_t code);
    static const char* RoadTypeText(int32_t code);
    static const char* MoveTypeText(int32_t code);

    KSGraphControl* GetGraph() const { return m_graph; }
    FGIconRadioButton* GetStyleButton(int index) const { return m_buttons[index]; }
    const std::vector<std::unique_ptr<EntryPointInfo>>& GetEntryPoints() const { return m_entryPoints; }
    const char* GetDetailText(std::uint32_t id);
    bool AreDetailsShown();

private:
    void ShowDetails(bool show);
    void OnSelectionChanged();

    KSGraphControl* m_graph = nullptr;
    FGIconRadioButton* m_buttons[3] = {nullptr, nullptr, nullptr};
    std::vector<std::unique_ptr<EntryPointInfo>> m_entryPoints;
};
