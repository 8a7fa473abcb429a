#pragma once
// How one side scores: the share of the enemy to kill, the points for kills and
// for a complete victory, and a grid of one victory condition per task with the
// points for completing and holding its objective. Linked tasks of one type
// share one time window and one set of points, and count once. The grid and the
// map select each other's task.
#include <cstdint>
#include <memory>
#include <vector>

#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/GridCtrl.h"
#include "editors/scenario/InPlaceEdit.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPointers.h"
#include "platform/dialog_host.h"

class ScenSide;
class ScenTask;
class ScenVictoryCondition;

namespace platform {
struct ResourceModule;
}

class VictoryTaskGridCtrl : public GridCtrl, public ZRObserver {
public:
    static constexpr int kTitleColumn = 0, kTypeColumn = 1, kStartColumn = 2, kActiveColumn = 3, kEndColumn = 4,
                         kRadiusColumn = 5, kCompletionColumn = 6, kOccupationColumn = 7, kPersonnelColumn = 8,
                         kArmourColumn = 9, kBombardColumn = 10, kAutoEndColumn = 11, kLinkColumn = 12, kColumns = 13;
    static constexpr int kChanged = InPlaceEdit::kEndEditCode;
    static constexpr const char* kLinkWarning = "Linked tasks must be of the same type.  Invalid links reset.";

    explicit VictoryTaskGridCtrl(ScenSide* side);
    ~VictoryTaskGridCtrl() override;

    // A row for every task of the side in order; a task without a condition
    // gets one at once, kept even when the window is then cancelled.
    void Fill();
    // Every row into its condition; linked groups are then harmonised.
    void Apply();
    // The points of the rows, a linked group (as last applied) counted once.
    std::int32_t GetObjectivePoints() const;
    // The row of the task's condition selected; none clears the selection.
    void SelectTaskRow(const ScenTask* task);
    // Resets every later link of a row's number on another task type; true when any was.
    bool CheckLinks();

    virtual void SyncSelectionFromMap();
    virtual void TaskTimesChanged(ScenTask* task);

    ScenSide* GetSide() const { return side.Get(); }
    ScenVictoryCondition* GetRowCondition(int row) const;
    ScenTask* GetRowTask(int row) const;
    int FindTaskRow(const ScenTask* task) const;
    // A cell's text; empty where the row has none.
    std::string GetCellText(int column, int row) const;
    void SetCellText(int column, int row, const std::string& text);

    void Update(int code, void* argument) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnCreated() override;

private:
    void AppendRow(ScenTask* task);
    void ShowTimes(int row);
    void ShowConditionValues(int row);
    void RemoveRow(int row);
    void ObserveAll();
    void StopObserving();
    // the row's number in a cell, 0 when it has none
    std::int32_t ReadNumber(int column, int row) const;
    void Harmonise(std::int32_t link, int type);

    CPodPtr<ScenSide> side;
    std::vector<CPodPtr<ScenVictoryCondition>> rowConditions;
    std::vector<CPodPtr<ScenTask>> rowTasks;
    std::vector<GridComboCell*> autoEndCells;
    bool destroying = false;
};

class VictoryConditionsWindow : public platform::Dialog, public DataEditWindow {
public:
    static constexpr std::int32_t kTemplate = 2038;
    static constexpr int kGridPlaceholder = 1838, kKillPercent = 1859, kKillPoints = 1827, kObjectivePoints = 1836,
                         kGrandTotal = 1840, kFullVictoryPoints = 1834;

    // The modeless window for the side, or null when it could not be made.
    static VictoryConditionsWindow* Create(ScenSide* side, platform::Window* parent);

    ScenSide* GetSide() const { return side.Get(); }
    VictoryTaskGridCtrl* GetGrid() const { return grid.get(); }
    FilteredEdit& KillPercentEdit() { return killPercent; }
    FilteredEdit& KillPointsEdit() { return killPoints; }
    FilteredEdit& FullVictoryPointsEdit() { return fullVictoryPoints; }
    platform::Window* Item(int id) const;
    void UpdateTotals();

    // The three values and the grid into the side, then its objective maximum
    // and the document's plan of it made again. A value the side cannot hold
    // is refused, its edit showing the stored value again: false then, and OK
    // leaves the window open.
    bool Apply();
    // A save takes what can be taken.
    bool CommitEdits() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    explicit VictoryConditionsWindow(ScenSide* side);
    void ShowStored(bool percent, bool kills, bool full);
    // The row's task selected on the map and the view centred on it.
    void SelectRowOnMap(bool openTaskWindow);

    CPodPtr<ScenSide> side;
    FilteredEdit killPercent;
    FilteredEdit killPoints;
    FilteredEdit fullVictoryPoints;
    std::unique_ptr<VictoryTaskGridCtrl> grid;
    bool selectingFromGrid = false;
};

void AddVictoryConditionsTemplate(platform::ResourceModule& module);
