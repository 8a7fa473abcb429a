#pragma once
// The two small palettes under the tools: which side is being edited, and how
// well the enemy knows the selected units at the start, with the switch
// between the real forces and each side's picture of the other's.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "foundation/base/PodFloat.h"
#include "platform/dialog_host.h"

class ScenIntelEnemyForce;
class ScenScenario;

namespace platform {
struct ResourceModule;
}

class PWSideSelectedCtl : public platform::Dialog, public ZRObserver {
public:
    static constexpr std::int32_t kTemplate = 6641;
    static constexpr int kSideCombo = 6699;
    PWSideSelectedCtl() = default;
    ~PWSideSelectedCtl() override;

    // Under the side bar, shown, watching the selection; false when it cannot be made.
    bool Create(platform::Window& parent, ScenScenario* scenario);
    // The entry shown: a side's index in the scenario's order, or -1.
    int GetShownSide() const;

    bool OnInitDialog() override;
    // 1001: the first side of the selected side's allegiance is shown.
    void Update(int code, void* argument) override;

private:
    ScenScenario* m_scenario = nullptr;
};

class PWIntelEditPalette : public platform::Dialog, public ZRObserver {
public:
    static constexpr std::int32_t kTemplate = 1954;
    static constexpr int kDisplayModeCheck = 1381, kLevelList = 1382;
    static constexpr int kLevels = 4;
    static constexpr const char* kLevelTexts[kLevels] = {"No intel", "Minimum intel", "Average intel",
                                                         "Maximum intel"};
    // The confidence each level stands for, raw.
    static constexpr std::array<std::int32_t, kLevels> kLevelConfidence = {0, 410, 2048, 3277};

    PWIntelEditPalette() = default;
    ~PWIntelEditPalette() override;

    // Under the side bar, shown, watching the selection; false when it cannot be made.
    virtual bool Create(platform::Window& parent);

    // The highest level whose confidence the contact's reaches, or -1.
    static int LevelOf(const ScenIntelEnemyForce& contact);
    // The contacts of the selected units: an own unit's picture in the
    // enemy's eyes, or the selected contact itself.
    static std::vector<ScenIntelEnemyForce*> SelectedContacts();
    // The list: enabled with the level all selected units share (none when
    // they differ) while units are selected, else disabled and empty.
    void Refresh();
    // Sets every selected unit's contact to the level's confidence and redraws.
    void ApplyLevel(int level);
    // The map shows each side's picture of the enemy instead of the real units.
    void SetDisplayMode(bool intel);

    bool OnInitDialog() override;
    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
};

void AddIntelPaletteTemplates(platform::ResourceModule& module);
