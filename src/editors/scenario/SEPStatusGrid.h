#pragma once
// A side's supply entry points, numbered, each "Active" (1) or not (0): under
// one reinforcement schedule, or for the side itself. It follows the side, so
// an entry point added or removed on the map shows at once.
#include <cstdint>
#include <vector>

#include "editors/scenario/GridCtrl.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPointers.h"

class ScenReinforcementSchedule;
class ScenSide;
class ScenSupplyEntryPoint;

class SEPStatusGrid : public GridCtrl, public ZRObserver {
public:
    static constexpr int kId = 32803;
    static constexpr int kPlaceholderId = 2534;
    static constexpr int kNumberColumn = 0, kActiveColumn = 1;

    SEPStatusGrid();
    ~SEPStatusGrid() override;

    // For a schedule (null for one not yet in the scenario); created hidden.
    bool CreateForSchedule(ScenSide* side, ScenReinforcementSchedule* schedule, const platform::Rect& rect,
                           platform::Window* parent);
    // For the side's own list, in the place of the dialog's item 2534.
    bool ReplaceForSide(ScenSide* side, platform::Window& dialog);
    void SetSchedule(ScenReinforcementSchedule* value) { schedule = value; }
    ScenReinforcementSchedule* GetSchedule() const { return schedule.Get(); }
    bool IsScheduleMode() const { return scheduleMode; }

    void Fill();
    // 0 takes the entry point out of the list, 1 puts it in; anything else changes nothing.
    void Apply();
    // Same side, no schedule, the same "Active" texts.
    SEPStatusGrid* Duplicate(const platform::Rect& rect);

    int GetEntryPointRow(const ScenSupplyEntryPoint* point) const;
    ScenSupplyEntryPoint* GetRowEntryPoint(int row) const;

    void Update(int code, void* argument) override;

protected:
    void OnCreated() override;

private:
    void Bind(ScenSide* side);
    bool IsInReferenceList(const ScenSupplyEntryPoint* point) const;

    CPodPtr<ScenSide> side;
    CPodPtr<ScenReinforcementSchedule> schedule;
    bool scheduleMode = false;
    std::vector<CPodPtr<ScenSupplyEntryPoint>> rowPoints;
};
