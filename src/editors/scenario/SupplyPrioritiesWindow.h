#pragma once
// One side's supply schedule: each day's share of supply and whether the day
// is restricted, each entry point's priority on each day, and which entry
// points are active for the side.
#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/GridCtrl.h"
#include "editors/scenario/ScrollGridCtrl.h"
#include "editors/scenario/SEPStatusGrid.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPointers.h"
#include "platform/dialog_host.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenReinforcement.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScenDailySupplyPriority;
class ScenSide;
class ScenSupplyEntryPoint;

namespace platform {
struct ResourceModule;
}

// The number of days from the scenario's start to its end; 0 without one.
int SupplyScheduleDays();

class DailySupplyPriorityGridCtrl : public GridCtrl {
public:
    static constexpr int kDayColumn = 0, kPriorityColumn = 1, kRestrictedColumn = 2;

    explicit DailySupplyPriorityGridCtrl(ScenSide* side) : side(side) {}

    // A row for each of the side's daily records of each day, in day order.
    void Fill();
    // A share that the fixed point cannot hold is refused: the record keeps
    // its share and the cell shows it again.
    void Apply();
    ScenDailySupplyPriority* GetRowRecord(int row) const;

protected:
    void OnCreated() override;

private:
    CPodPtr<ScenSide> side;
    std::vector<CPodPtr<ScenDailySupplyPriority>> rowRecords;
};

// Days down, the side's entry points across; it follows the side, so an entry
// point added or removed on the map shows at once.
class SEPPriorityGridCtrl : public ScrollGridCtrl, public ZRObserver {
public:
    static constexpr std::int32_t kColumnWidth = 40;

    explicit SEPPriorityGridCtrl(ScenSide* side);
    ~SEPPriorityGridCtrl() override;

    void Fill();
    void Apply();
    bool IsFilled() const { return filled; }
    ScenSupplyEntryPoint* GetColumnEntryPoint(int column) const;

    void Update(int code, void* argument) override;

private:
    CPodPtr<ScenSide> side;
    std::vector<CPodPtr<ScenSupplyEntryPoint>> columnPoints; // column 0 has none
    bool filled = false;
};

class SupplyPrioritiesWindow : public platform::Dialog, public DataEditWindow {
public:
    static constexpr std::int32_t kTemplate = 2411;
    static constexpr std::int32_t kDailyPlaceholder = 2532;
    static constexpr std::int32_t kEntryPointPlaceholder = 32804;

    // The modeless window for the side, or null when it could not be made.
    static SupplyPrioritiesWindow* Create(ScenSide* side, platform::Window* parent);

    ScenSide* GetSide() const { return side.Get(); }
    DailySupplyPriorityGridCtrl& DailyGrid() { return daily; }
    SEPPriorityGridCtrl& EntryPointGrid() { return entryPoints; }
    SEPStatusGrid& StatusGrid() { return status; }

    // The daily grid, the entry point grid, then the side's active entry points.
    bool CommitEdits() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;

private:
    explicit SupplyPrioritiesWindow(ScenSide* side);

    CPodPtr<ScenSide> side;
    DailySupplyPriorityGridCtrl daily;
    SEPPriorityGridCtrl entryPoints;
    SEPStatusGrid status;
};

void AddSupplyPrioritiesTemplate(platform::ResourceModule& module);
