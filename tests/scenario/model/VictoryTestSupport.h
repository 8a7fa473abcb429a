#pragma once
// Shared set-up of the objective and victory tests: a running game document, a
// scenario of one day with two opposing sides, and a clock to step.
#include <cstdint>
#include <vector>

#include "SideTestSupport.h"
#include "app/documents/GameDocument.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "support/RouteMapSupport.h"
#include "support/ScenarioBuilderSides.h"

namespace victorytest {

using P = ZRPoint<int32_t>;

// A game that is running (or not), on the fixture's establishment; it keeps
// the objective reports the model submits.
class GameDocumentDouble : public scentest::TestGameDocument {
public:
    // An objective report on its way to every player: the unit's and the
    // objective's object ids and whether the objective was achieved or lost.
    struct ObjectiveReportAction {
        int32_t forceId;
        int32_t objectiveId;
        bool achieved;
    };

    explicit GameDocumentDouble(CPodDatabase* estab) : scentest::TestGameDocument(estab) { SetGameRunning(true); }

    void SendObjectiveAchievedReport(CPodPersistent* force, CPodPersistent* objective, bool achieved) override
    {
        reports.push_back(ObjectiveReportAction{force ? force->GetObjectID() : 0,
                                                objective ? objective->GetObjectID() : 0, achieved});
    }
    // The reports in order, taken.
    std::vector<ObjectiveReportAction> TakeObjectiveReports()
    {
        std::vector<ObjectiveReportAction> taken;
        taken.swap(reports);
        return taken;
    }

private:
    std::vector<ObjectiveReportAction> reports;
};

class VictoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Victory", start, start + ZRDuration(1440));
        db = &builder.Database();
        allies = scentest::AddSide(*db, estab.allies);
        axis = scentest::AddSide(*db, estab.axis);
        scentest::SetOpponents(*allies, *axis);
        hq = scentest::AddTopUnit(*allies, estab.alliedInfantry, P(1500, 1500));
        enemy = scentest::AddTopUnit(*axis, estab.axisInfantry, P(2500, 2500));
        // A 3 x 3 control grid.
        allies->ResizeControlGrid(*map.map);
        axis->ResizeControlGrid(*map.map);
    }

    // Minutes from the scenario's start.
    ZRDateTime At(int minutes) const { return start + ZRDuration(uint32_t(minutes)); }
    void SetClock(int minutes) { builder.Root().SetCurrentTime(At(minutes)); }

    // A Defend side task of the allies around the point, from start to end
    // minutes (objective time at start).
    ScenTask* DefendTask(const P& location, int startMinute, int endMinute, int objectiveMinute = -1)
    {
        return scentest::AddSideTask(*allies, kTaskDefend, hq, location, At(startMinute).GetMinutes(),
                                     At(objectiveMinute < 0 ? startMinute : objectiveMinute).GetMinutes(),
                                     At(endMinute).GetMinutes());
    }

    // Steps the clock through the minutes, evaluating the allies' objectives in
    // each.
    void Run(int fromMinute, int toMinute)
    {
        for (int m = fromMinute; m <= toMinute; ++m) {
            SetClock(m);
            allies->EvaluateVictoryConditions();
        }
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    GameDocumentDouble document{&estabDb};
    scentest::ScenarioBuilder builder;
    maptest::RouteMap map{30, 30};
    CPodDatabase* db = nullptr;
    ZRDateTime start;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* hq = nullptr;
    ScenRealForce* enemy = nullptr;
};

} // namespace victorytest
