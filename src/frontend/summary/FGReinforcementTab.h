#pragma once
// The summary pane's "Reinf" tab: the reinforcements the player's side still
// expects, each with its unit's icon, its arrival time or window, how many
// units it brings and how they come. A click shows the arriving group's
// strength and selects the unit; a double click shows its place of arrival.
// Rows leave as their arrival time passes.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSControlReplacement.h"

class GameAnimForce;
class ScenReinforcement;
class ScenReinforcementSchedule;

class FGReinforcementListControl : public KSListBoxControl {
public:
    static constexpr int kRowHeight = 33;

    struct ReinforcementRow {
        GameAnimForce* unit = nullptr;
        ZRDateTime firstTime{0};
        ZRDateTime secondTime{0};
        ZRDateTime eventTime{0};
        ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
        int32_t units = 0;
        int32_t arrivalType = 0;
        int32_t personnel = 0, afvs = 0, guns = 0;
        int32_t antiPersonnel = 0, antiArmour = 0;
        int32_t bombard = 0, armour = 0, nonAfvs = 0, bridges = 0;
        std::string name;
    };

    // Rebuilds the rows when the schedule is another one; the same schedule
    // changes nothing.
    void SetSchedule(const ScenReinforcementSchedule* schedule);
    // The rows whose arrival event is earlier than the scenario's time leave.
    void RemoveArrived();
    const ReinforcementRow* GetSelectedRow() const;
    const std::vector<ReinforcementRow>& GetRows() const { return m_rows; }

    // The text an arrival type adds; empty for ground and for a code outside the table.
    static const char* ArrivalText(int32_t arrivalType);
    static std::string FirstLine(const ReinforcementRow& row);
    static std::string SecondLine(const ReinforcementRow& row);
    // Earlier first time first, then earlier second time.
    static bool CompareByArrival(const ScenReinforcement* a, const ScenReinforcement* b);

    int GetItemHeight(platform::DeviceContext& dc, int index) override;
    void DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index) override;

private:
    const ScenReinforcementSchedule* m_schedule = nullptr;
    std::vector<ReinforcementRow> m_rows;
};

class FGReinforcementControlReplacer : public KSControlReplacement {
public:
    bool CreateReplacementControl(platform::Window* control, KSControl** replacement) override;
};

class FGReinforcementTab : public KSContainerControl, public ZRObserver {
public:
    static constexpr std::uint32_t kListId = 2535;

    void Initialise(KSContainerControl* pageContainer);
    // The player side's schedule to the list.
    void Refresh();
    void Update(int code, void* argument) override;
    void ReceiveNotification(int code, KSControl* sender) override;

    FGReinforcementListControl* GetList() const { return m_list; }
    const char* GetDetailText(std::uint32_t id);
    bool AreDetailsShown();

private:
    void ShowDetails(bool show);
    void OnRowClicked();
    void OnRowDoubleClicked();
    void OnSelectionChanged();

    FGReinforcementListControl* m_list = nullptr;
};
