// The whole demo edited in one session through the editor's windows and map,
// saved, reopened to the same stored state holding every edit, validated
// clean, and played twice alike: the scheduled company arrives and the linked
// objectives count once in the side's maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/scenario/AirAvailabilityWindow.h"
#include "app/documents/GameEventThread.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenReinforcement.h"
#include "support/DemoEditingSession.h"
#include "support/GameOpening.h"
#include "support/StateDigest.h"

namespace {

using testsupport::DemoEditingSession;

ScenRealForce* SessionUnitNamed(ScenSide* side, const std::string& name)
{
    std::vector<ScenRealForce*> open{side->GetTopForce()};
    while (!open.empty()) {
        ScenRealForce* unit = open.back();
        open.pop_back();
        if (name == unit->GetName())
            return unit;
        for (const auto& sub : unit->GetSubordinates())
            open.push_back(sub.Get());
    }
    return nullptr;
}

// What the reopened scenario holds of the session's edits.
void ExpectSessionEditsHeld(ScenScenario& scenario, const testsupport::DemoEdits& edits)
{
    using Edits = DemoEditingSession;
    CPodDatabase& database = *scenario.GetDatabase();
    ScenSide* allied = scenario.GetSides()[0].Get();
    // the unit added and the two moved
    auto* added = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, edits.addedUnitId));
    auto* moved = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, edits.movedUnitId));
    ASSERT_NE(added, nullptr);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(added->GetLocation(), edits.addedUnitAt);
    EXPECT_EQ(moved->GetLocation(), edits.movedUnitAt);
    auto* dragged = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, edits.draggedUnitId));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->GetLocation(), edits.draggedUnitAt);
    // the linked Attack objectives, harmonised to the larger points, counted once
    ScenVictoryCondition* conditions[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* task = dynamic_cast<ScenTask*>(database.GetObject(PodClassNo::ScenTask, edits.attackTaskIds[i]));
        ASSERT_NE(task, nullptr) << i;
        EXPECT_EQ(task->GetType(), Edits::kAttack);
        EXPECT_NE(std::find_if(allied->GetTaskList().begin(), allied->GetTaskList().end(),
                               [task](const auto& entry) { return entry.Get() == task; }),
                  allied->GetTaskList().end());
        conditions[i] = allied->FindVictoryConditionForTask(task);
        ASSERT_NE(conditions[i], nullptr) << i;
        EXPECT_EQ(conditions[i]->GetCompletionPoints(), Edits::kSecondPoints) << i;
        EXPECT_TRUE(conditions[i]->IsLinked()) << i;
        EXPECT_EQ(conditions[i]->GetLinkGroup(), Edits::kLinkGroup) << i;
    }
    EXPECT_EQ(allied->GetObjectivePointsMaximum(), edits.objectiveMaximumBefore + Edits::kSecondPoints);
    EXPECT_EQ(allied->GetKillPoints(), Edits::kKillPoints);
    EXPECT_EQ(allied->GetKillTargetFraction(), CPodFloat::Ratio(30, 100));
    // the side's windows
    ScenRealForce* company = SessionUnitNamed(allied, edits.reinforcementUnit);
    ASSERT_NE(company, nullptr);
    ASSERT_NE(allied->GetReinforcementSchedule(), nullptr);
    EXPECT_TRUE(allied->GetReinforcementSchedule()->IsReinforcement(company));
    ASSERT_FALSE(allied->GetAirAvailability().empty());
    EXPECT_EQ(AirAvailabilityCtrl::GetFlights(allied->GetAirAvailability()[0]), Edits::kFlightsDayOne);
    EXPECT_EQ(allied->GetAirAvailability()[0].GetBlock(0).arrivingFlights, Edits::kFlightsDayOne);
    EXPECT_EQ(allied->GetStoredInitialOrdersDelayFactor(), CPodFloat::Ratio(150, 100));
    EXPECT_EQ(allied->GetInitialOrdersDelayPeriod().GetMinutes(), Edits::kPeriodMinutes);
    EXPECT_EQ(allied->GetBriefing(), edits.briefing);
    EXPECT_EQ(allied->GetSignatureImagePath(), edits.signature);
    ASSERT_NE(allied->FindDailySupplyPriority(Edits::kRestrictedDay), nullptr);
    EXPECT_TRUE(allied->FindDailySupplyPriority(Edits::kRestrictedDay)->IsRestricted());
    EXPECT_FALSE(allied->FindDailySupplyPriority(1)->IsRestricted());
    ASSERT_FALSE(allied->GetEntryPoints().empty());
    EXPECT_EQ(allied->GetEntryPoints()[0]->GetDailyPriority(1), Edits::kFirstEntryPointDayOne);
    EXPECT_EQ(scenario.GetDefaultWeatherRegion()->GetDays()[1].GetPattern(), 1);
}

TEST(EditingSession, TheDemoEditedThroughEveryWindowIsSavedReopenedAsSavedValidatedCleanAndPlayedAlike)
{
    testsupport::PlotwrightSession session;
    DemoEditingSession editor(session);
    testsupport::DemoEdits edits;
    ASSERT_NO_FATAL_FAILURE(editor.Run("Session.hbs", edits));
    // the save's own check warned of nothing, and nothing is left to report
    EXPECT_TRUE(session.prompter.Shown().empty()) << session.prompter.Shown().front().text;
    EXPECT_TRUE(session.Document()->ValidateAndReport().empty());
    scentest::StateDigest saved = scentest::ComputeStateDigest(*editor.scenario);
    const std::vector<scentest::ObjectHash> savedObjects = scentest::ComputeObjectHashes(*editor.scenario);

    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    session.prompter.AnswerFile(edits.path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario& reopened = *session.Document()->GetScenario();
    scentest::StateDigest again = scentest::ComputeStateDigest(reopened);
    again.seed = saved.seed; // the generator's seed is the session's, not the file's
    EXPECT_EQ(again.ToString(), saved.ToString())
        << scentest::FirstDifferentObject(savedObjects, scentest::ComputeObjectHashes(reopened));
    ExpectSessionEditsHeld(reopened, edits);
    EXPECT_TRUE(session.Document()->ValidateAndReport().empty());
    session.prompter.Answer(platform::IDNO);
    session.Stop();

    scentest::OpeningOptions options;
    options.programFolder = session.folder.path;
    // the digest of every game hour: hashing every object each minute would
    // cost a third of the games again
    constexpr int kMinutes = 480;
    std::vector<std::string> games[2];
    for (std::vector<std::string>& digests : games) {
        scentest::OpenedGame game(edits.path, options);
        GameEventThread driver;
        driver.Start();
        for (int minute = 1; minute <= kMinutes && driver.RunMinute(); ++minute)
            if (minute % 60 == 0)
                digests.push_back(scentest::ComputeStateDigest(game.Root()).ToString());
        if (&digests != &games[0])
            continue;
        // the linked pair counted once; the company came on between its earliest and latest times
        ScenSide* allied = game.Root().GetSides()[0].Get();
        EXPECT_EQ(allied->GetObjectivePointsMaximum(), edits.objectiveMaximumBefore + DemoEditingSession::kSecondPoints);
        ScenRealForce* company = SessionUnitNamed(allied, edits.reinforcementUnit);
        ASSERT_NE(company, nullptr);
        EXPECT_TRUE(company->IsOnMap());
        EXPECT_GE(company->GetArrivalTime(), edits.reinforcementEarliest);
        EXPECT_LE(company->GetArrivalTime(), edits.reinforcementLatest);
    }
    ASSERT_EQ(games[0].size(), static_cast<std::size_t>(kMinutes / 60)) << "the game ran its eight hours";
    EXPECT_EQ(games[1], games[0]);
}

} // namespace
