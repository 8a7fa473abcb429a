#pragma once
// A side's reinforcement schedules: named alternatives, each with the units
// that arrive under it and the supply entry points active under it, edited in
// two grids per schedule. The scenario changes only when the window applies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/scenario/DataEditWindow.h"
#include "foundation/pod/PodPointers.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

namespace platform {
struct ResourceModule;
}

class ReinforcementGridCtrl;
class ScenReinforcementSchedule;
class ScenSide;
class SEPStatusGrid;

class ReinforcementWindow : public platform::Dialog, public DataEditWindow {
public:
    static constexpr std::int32_t kTemplate = 2039;
    static constexpr int kGridPlaceholder = 1842, kNameBox = 1841, kAdd = 1870, kDuplicate = 1872, kDelete = 1871,
                         kRemove = 1846, kWeighting = 1850, kStatusPlaceholder = 2534;

    ReinforcementWindow();
    ~ReinforcementWindow() override;

    // Binds the side and makes the window from its template, owned by the
    // owner; false when it could not be made. A window made deletes itself
    // once its window is destroyed.
    bool Create(ScenSide* side, platform::Window* owner);

    // Open reinforcement windows: while any is, the force tree deletes no unit,
    // since a window's grid may still hold it.
    static int GetReinforcementsWindowOpenCount();
    static bool IsReinforcementsWindowOpen() { return GetReinforcementsWindowOpenCount() > 0; }

    ScenSide* GetSide() const { return side.Get(); }
    platform::ComboBoxControl& NameBox() { return nameBox; }
    platform::ComboBoxControl& WeightingList() { return weighting; }
    int GetScheduleCount() const { return static_cast<int>(grids.size()); }
    ReinforcementGridCtrl* GetGrid(int index) const;
    SEPStatusGrid* GetStatusGrid(int index) const;
    int GetSelectedIndex() const { return selected; }
    int GetShownIndex() const { return shown; }

    // The pending edits into the scenario: deletions, each schedule's units,
    // the units no schedule holds made inactive, the active entry points.
    bool CommitEdits() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    platform::Window* Item(int id) const;
    void Show(int index);
    void UpdateRemoveButton();
    void Select(int index);
    void FocusNameText();
    void AppendSchedule(std::unique_ptr<ReinforcementGridCtrl> grid, std::unique_ptr<SEPStatusGrid> status,
                        const std::string& name);
    void OnAdd();
    void OnDuplicate();
    void OnDelete();
    void OnNameEdited();

    platform::ComboBoxControl nameBox;
    platform::ComboBoxControl weighting;
    CPodPtr<ScenSide> side;
    int selected = -1;
    int shown = -1;
    std::vector<std::unique_ptr<ReinforcementGridCtrl>> grids;
    std::vector<std::unique_ptr<SEPStatusGrid>> statusGrids;
    std::vector<CPodPtr<ScenReinforcementSchedule>> toDelete;
    platform::Rect gridArea;
    platform::Rect statusArea;
    bool deletesItself = false;
};

void AddReinforcementWindowTemplate(platform::ResourceModule& module);
