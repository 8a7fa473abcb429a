#pragma once
// The set-up of a new game: the chosen scenario's title and description, and
// the scenario options (weather, orders delay, each of the two sides'
// reinforcement and supply schedules). The base serves the single player's
// dialog and the network lobby.
#include <cstdint>
#include <string>
#include <vector>

#include "ksui/frame/KSDialog.h"
#include "session/game/GNGameSettings.h"

class KSComboBoxControl;
class ScenScenario;

class ScenarioSetupDialog : public KSDialog {
public:
    static constexpr std::uint32_t kTitle = 1510;
    static constexpr std::uint32_t kDescription = 1514;
    static constexpr std::uint32_t kReinforcementLabels[2] = {1540, 1545};
    static constexpr std::uint32_t kSupplyLabels[2] = {1546, 1547};
    static constexpr std::uint32_t kReinforcementBoxes[2] = {1543, 1544};
    static constexpr std::uint32_t kSupplyBoxes[2] = {1541, 1542};
    static constexpr std::uint32_t kHistoricalWeather = 1534;
    static constexpr std::uint32_t kBetterWeather = 1535;
    static constexpr std::uint32_t kWorseWeather = 1536;
    static constexpr std::uint32_t kSeasonalWeather = 1538;
    static constexpr std::uint32_t kDelaySlider = 1555;
    static constexpr std::uint32_t kDelayLabel = 1556;
    static constexpr int kNotchCount = 5;

    ScenarioSetupDialog(std::uint32_t templateId, platform::Window* parent);

    void SetDetailsAndOptions(const GNScenarioDetails& details, const GNScenarioOptions& options);
    void ClearDetails();
    void SetOptions(const GNScenarioOptions& options);
    void SetLocked(bool locked);
    const GNScenarioOptions& GetOptions() const { return m_options; }
    bool HasDetails() const { return m_hasDetails; }
    bool IsLocked() const { return m_locked; }

    // "<side> - <first command>" per side; empty without details.
    void GetSideList(std::vector<std::string>& out) const;
    // The command id of the side's first command description; -1 without one.
    int32_t GetSideCommandId(int sideIndex) const;
    // The first side whose first command has the id, or -1.
    int FindSideOfCommand(int32_t commandId) const;

    // After every change the player makes to the options.
    virtual void OnOptionsChanged() {}

    void OnInitDialog() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;

    // The notch whose value is nearest the delay (a tie goes to the lower one).
    static int NearestNotch(CPodFloat delay);
    static CPodFloat NotchValue(int notch);
    static const char* NotchText(int notch);

protected:
    void Refresh();
    KSComboBoxControl* GetCombo(std::uint32_t id);
    void SetText(std::uint32_t id, const std::string& text);

private:
    std::uint32_t m_templateId;
    bool m_built = false;
    bool m_hasDetails = false;
    GNScenarioDetails m_details;
    GNScenarioOptions m_options;
    bool m_locked = false;
};

class SinglePlayerSetupDialog : public ScenarioSetupDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1977;
    static constexpr std::uint32_t kPlayAs = 1519;

    SinglePlayerSetupDialog(ScenScenario& scenario, platform::Window* parent);

    const GNPlayerSettings& GetPlayerSettings() const { return m_player; }

    void OnInitDialog() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnRButtonDown(platform::Point) override {}

private:
    GNPlayerSettings m_player;
};
