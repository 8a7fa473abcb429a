/*
 * Calls the ScenReport builders and reads back what each one files in the human player's report
 * list. The fixture sets up a unit, an enemy and an Attack task at distinct points, so the place
 * of a report shows which of them it was taken from. Last fetches the newest entry, and the tests
 * compare it with exact expected texts and values. Since builders depend on the scenario clock and
 * on the unit's plan flag, the tests set these before filing. The later tests cover the cases that
 * file nothing, the limit on the list's length, the stored form and the reason texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "simulation/ScenReport.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::Recorder;
using simtest::SimTest;

// The members are public because the lambdas of the report table reach them through a ReportTest
// reference. A TEST_F body belongs to a class derived from this one, and C++ does not let a
// derived class use protected members through a reference to its base type.
class ReportTest : public SimTest {
public:
    void SetUp() override
    {
        // Must run first: the two top units, the establishment data and the helpers used below
        // belong to the base fixture.
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation(ZRPoint<int32_t>(1000, 2000));
        // Without this flag the completion and bunkering builders file nothing for the unit, as
        // ConditionsDecideWhetherAnythingIsFiled shows.
        unit->SetInPlayerPlan(true);
        enemy = MakeUnder(axisTop, estab.axisInfantry, "I./192");
        enemy->SetLocation(ZRPoint<int32_t>(3000, 4000));
        alliedTop->SetLocation(ZRPoint<int32_t>(10, 20));
        axisTop->SetLocation(ZRPoint<int32_t>(30, 40));
        task = MakeTask(unit, kTaskAttack);
        // The waypoint lies away from the unit's own (1000, 2000), so a report placed at the task
        // cannot be mistaken for one placed at the unit.
        task->AddWaypoint(ZRPoint<int32_t>(5000, 6000));
    }

    // Returns the newest report, which sits at the back of the list, or null while the list is
    // empty. The pointer is borrowed: the list deletes its oldest report once it outgrows 32
    // entries, so a pointer kept across many filings can go stale.
    ScenReport* Last() const
    {
        const auto& reports = player->GetReports();
        return reports.empty() ? nullptr : reports.back().Get();
    }

    ScenRealForce* unit = nullptr;
    ScenRealForce* enemy = nullptr;
    ScenTask* task = nullptr;
};

// One row of the builder table: a call that files exactly one report, and the values that report
// must then carry.
struct ReportCase {
    const char* name;
    std::function<void(ReportTest&)> file;
    std::string text;
    // The rows expect 1, 2 or 3; a default-constructed report has kind 3.
    int kind;
    // 'u' the unit, 'e' the enemy, 'n' none
    char attached;
    ZRPoint<int32_t> location;
};

TEST_F(ReportTest, BuildersComposeTextKindUnitAndPlace)
{
    // The unit's own position, the task's waypoint and no position at all. Most rows expect one of
    // these three; the others spell out the enemy's, the top unit's or the airstrike's point.
    const ZRPoint<int32_t> at(1000, 2000);
    const ZRPoint<int32_t> taskAt(5000, 6000);
    const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
    // Texts are compared to the last character, including double and trailing spaces. Durations
    // are given in minutes and printed as days, hours and minutes: 65 is 1 hour 5 minutes, so
    // 00:01:05, and 1441 is one day and one minute, so 01:00:01. The same builder can yield
    // different kinds: ReportTaskCompleted gives 3 for a completed Attack and 2 for a failed one.
    const std::vector<ReportCase> cases = {
        {"exited", [](ReportTest& t) { ScenReport::ReportExitedMap(t.unit); },
         "Sir, Unit '2nd Bn' has just exited the map!", 2, 'u', at},
        {"reinforcement", [](ReportTest& t) { ScenReport::ReportReinforcementArrived(t.unit); },
         "Sir, Reinforcement '2nd Bn' has arrived.", 2, 'u', at},
        {"slipped", [](ReportTest& t) { ScenReport::ReportTaskSlipped(t.unit, t.task, ZRDuration(65)); },
         "Sir, '2nd Bn' has slipped its Attack task by 00:01:05.", 2, 'u', taskAt},
        {"cribbed", [](ReportTest& t) { ScenReport::ReportTaskCribbed(t.unit, t.task, ZRDuration(1441)); },
         "Sir, '2nd Bn' has cribbed its Attack task by 01:00:01.", 2, 'u', taskAt},
        {"completed", [](ReportTest& t) { ScenReport::ReportTaskCompleted(t.unit, t.task, false); },
         "Sir, '2nd Bn' has completed its Attack task.", 3, 'u', taskAt},
        {"failed", [](ReportTest& t) { ScenReport::ReportTaskCompleted(t.unit, t.task, true); },
         "Sir, '2nd Bn' has failed to complete its Attack task.", 2, 'u', taskAt},
        {"abandoned", [](ReportTest& t) { ScenReport::ReportTaskAbandoned(t.unit, t.task, 5); },
         "Sir, '2nd Bn' has abandoned its Attack task - no valid route!", 2, 'u', taskAt},
        {"bunkered", [](ReportTest& t) { ScenReport::ReportBunkeredDown(t.unit, false); },
         "Sir, '2nd Bn' has temporarily bunkered down.", 1, 'u', at},
        {"pulling back", [](ReportTest& t) { ScenReport::ReportBunkeredDown(t.unit, true); },
         "Sir, '2nd Bn' is pulling back and will bunker down.", 1, 'u', at},
        {"falling back", [](ReportTest& t) { ScenReport::ReportFallingBack(t.unit); },
         "Sir, '2nd Bn' is falling back to its next blocking position.", 2, 'u', at},
        {"surrendered", [](ReportTest& t) { ScenReport::ReportSurrendered(t.unit); },
         "Sir, I regret to inform you that '2nd Bn' has surrendered!", 1, 'n', at},
        {"enemy surrendered", [](ReportTest& t) { ScenReport::ReportEnemySurrendered(t.enemy); },
         "Sir, The enemy unit 'I./192' has surrendered!", 2, 'n', ZRPoint<int32_t>(3000, 4000)},
        {"destroyed", [](ReportTest& t) { ScenReport::ReportDestroyed(t.unit); },
         "Sir, I regret to inform you that '2nd Bn' has been destroyed.", 1, 'n', at},
        {"disbanded", [](ReportTest& t) { ScenReport::ReportDisbanded(t.unit, t.alliedTop); },
         "Sir, '2nd Bn' has been disbanded. Merged with '1st Division'.", 1, 'n', at},
        {"enemy destroyed", [](ReportTest& t) { ScenReport::ReportEnemyDestroyed(t.unit, t.enemy); },
         "Sir,  '2nd Bn' has destroyed the enemy 'I./192' unit.", 2, 'n', ZRPoint<int32_t>(3000, 4000)},
        {"by air", [](ReportTest& t) { ScenReport::ReportDestroyedByAirStrike(t.unit); },
         "Sir, I regret to inform you that '2nd Bn' has been destroyed by an air strike", 1, 'n', at},
        {"by bombardment", [](ReportTest& t) { ScenReport::ReportDestroyedByBombardment(t.unit); },
         "Sir, I regret to inform you that '2nd Bn' has been destroyed during a bombardment.", 1, 'n', at},
        {"by demolition", [](ReportTest& t) { ScenReport::ReportDestroyedByDemolition(t.unit); },
         "Sir, I regret to inform you that '2nd Bn' has been destroyed during a demolition.", 1, 'n', at},
        {"reformed", [](ReportTest& t) { ScenReport::ReportReformed(t.unit); },
         "Sir, '2nd Bn' was destroyed but has been reformed.", 1, 'n', at},
        {"strength", [](ReportTest& t) { ScenReport::ReportStrengthBelowRecommended(t.unit, t.task); },
         "Sir, '2nd Bn's strength is below the recommended level for its Attack task.", 2, 'u', at},
        {"slow", [](ReportTest& t) { ScenReport::ReportSlowProgress(t.unit); },
         "Sir, 2nd Bn is making very slow progress! ", 3, 'u', at},
        {"securing", [](ReportTest& t) { ScenReport::ReportSecuringObjective(t.unit); },
         "Sir, 2nd Bn is now securing the objective. ", 3, 'n', at},
        {"reserve", [](ReportTest& t) { ScenReport::ReportReserveCommitted(t.unit, t.alliedTop); },
         "Sir, 2nd Bn has committed its reserve to the attack. ", 2, 't', at},
        {"own orders", [](ReportTest& t) { ScenReport::ReportOrdersAdjusted(t.unit, true); },
         "Sir, your orders have been adjusted to the nearest reachable location.", 3, 'n', at},
        {"orders", [](ReportTest& t) { ScenReport::ReportOrdersAdjusted(t.unit, false); },
         "Sir, 2nd Bn's orders have been adjusted to the nearest reachable location.", 3, 'n', at},
        {"range", [](ReportTest& t) { ScenReport::ReportTargetOutOfRange(t.unit); },
         "Sir, 2nd Bn's target is out of range.", 2, 'n', at},
        {"route", [](ReportTest& t) { ScenReport::ReportSupplyRouteBlocked(t.unit); },
         "Sir, 2nd Bn's supply route is blocked.", 2, 'n', at},
        {"supplies", [](ReportTest& t) { ScenReport::ReportSuppliesArrived(t.unit); },
         "Sir, 2nd Bn's supplies have arrived.", 3, 'n', at},
        {"emergency", [](ReportTest& t) { ScenReport::ReportEmergencyResupply(t.unit); },
         "Sir, 2nd Bn has requested emergency resupply.", 3, 'n', at},
        {"despatch", [](ReportTest& t) { ScenReport::ReportCannotDespatch(t.unit); },
         "Sir, 2nd Bn is under threat and cannot despatch supply columns.", 2, 'u', at},
        {"both ends", [](ReportTest& t) { ScenReport::ReportTransportLosses(t.alliedTop, t.unit, 35); },
         "Sir, the transport column from 1st Division to 2nd Bn has suffered 35 percent losses.", 2, 'n',
         ZRPoint<int32_t>(10, 20)},
        {"destination only", [](ReportTest& t) { ScenReport::ReportTransportLosses(nullptr, t.unit, 7); },
         "Sir, the transport column to 2nd Bn has suffered 7 percent losses.", 2, 'n', at},
        {"airstrike", [](ReportTest& t) { ScenReport::ReportAirstrikeAvailable(t.allies); },
         "Sir, We have an airstrike available.", 2, 'n', none},
        {"aborted", [](ReportTest& t) { ScenReport::ReportAirstrikeAborted(t.allies, false, ZRPoint<int32_t>(7, 8)); },
         "Sir, our scheduled airstrike has been aborted due to poor visibility.", 2, 'n', ZRPoint<int32_t>(7, 8)},
        {"shot at", [](ReportTest& t) { ScenReport::ReportAirstrikeAborted(t.allies, true, ZRPoint<int32_t>(7, 8)); },
         "Sir, our scheduled airstrike has been aborted due to enemy fire.", 2, 'n', ZRPoint<int32_t>(7, 8)},
        {"forced off", [](ReportTest& t) { ScenReport::ReportAirstrikeForcedOff(t.allies, ZRPoint<int32_t>(7, 8)); },
         "Sir, our airstrike has been forced off target due to enemy fire.", 2, 'n', ZRPoint<int32_t>(7, 8)},
    };
    // Moves the clock off the start, so the time check below shows that a report is stamped with
    // the current time and not with the start time.
    scenario->SetCurrentTime(start + ZRDuration(30));
    // The 36 rows exceed the 32 reports the list keeps, so its size stops growing during the loop.
    // A new report is therefore recognised by a changed last entry, not by a count.
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is longer than the player's list: only the newest matters.
        const ScenReport* previous = Last();
        c.file(*this);
        ScenReport* report = Last();
        // Stops the test if the builder filed nothing; the checks below would otherwise examine
        // the previous row's report, or null on the first row. The previous report is still in the
        // list when the new one is made, so the two addresses cannot coincide.
        ASSERT_NE(report, previous);
        EXPECT_EQ(std::string(report->GetText()), c.text);
        EXPECT_EQ(report->GetKind(), c.kind);
        EXPECT_EQ(report->GetRecipient(), player);
        EXPECT_EQ(report->GetTime(), start + ZRDuration(30));
        EXPECT_EQ(report->GetLocation(), c.location);
        // The letter 't' stands for alliedTop, as in the reserve row, where the report points at
        // the superior and not at the unit named in its text. A letter other than 'u' or 't'
        // expects no attached unit.
        ScenBaseForce* expected = c.attached == 'u' ? unit : c.attached == 't' ? alliedTop : nullptr;
        EXPECT_EQ(report->GetUnit(), expected);
    }
}

TEST_F(ReportTest, CrossingAndObjectiveAndSurrenderReports)
{
    CPtr<ScenCrossingPoint> bridge(new ScenCrossingPoint());
    db.Add(bridge);
    // Kind 2 is what makes the reports call the crossing a 'Light Road Bridge'; the texts below
    // depend on it.
    bridge->SetKind(2);
    ScenReport::ReportCrossingBlown(unit, bridge);
    EXPECT_STREQ(Last()->GetText(), "Sir, the 'Light Road Bridge' has been blown. ( ...recalculating Terrain Tables. )");
    EXPECT_EQ(Last()->GetKind(), 1);
    ScenReport::ReportCrossingConstructed(unit, bridge);
    EXPECT_STREQ(Last()->GetText(), "Sir, the 'Light Road Bridge' is now constructed. ( ...recalculating Terrain Tables. )");
    EXPECT_EQ(Last()->GetKind(), 2);
    ScenReport::ReportCrossingBlowFailed(unit, bridge);
    EXPECT_STREQ(Last()->GetText(), "Sir, 2nd Bn has failed to blow the Light Road Bridge.");

    ScenVictoryCondition* condition = AddNew<ScenVictoryCondition>();
    condition->SetDescription("Pegasus Bridge");
    // The condition takes its place from this task: the report below is expected at the waypoint
    // (5000, 6000), although the unit passed to the builder stands at (1000, 2000).
    condition->SetTask(task);
    ScenReport::ReportObjective(unit, condition, true);
    EXPECT_STREQ(Last()->GetText(), "Sir, we have achieved the 'Pegasus Bridge' objective.");
    EXPECT_EQ(Last()->GetLocation(), ZRPoint<int32_t>(5000, 6000));
    ScenReport::ReportObjective(unit, condition, false);
    EXPECT_STREQ(Last()->GetText(), "Sir, we have lost the 'Pegasus Bridge' objective.");

    // The axis top offers: the allied player hears the offer; no axis human.
    const size_t before = player->GetReports().size();
    ScenReport::ReportSurrenderOffered(axisTop);
    // Exactly one more report shows that the offer went to the allied player and that no second
    // copy was filed for the offering side. The count is reliable here because the list is still
    // far below its limit of 32.
    ASSERT_EQ(player->GetReports().size(), before + 1);
    EXPECT_STREQ(Last()->GetText(), "Sir, 21. Division offers to surrender. To accept, select the \"Accept Surrender\" "
                                    "button in the Display Toolbar. ");
    // An enemy offer, which asks for the player's answer, has kind 1; the acknowledgement of the
    // player's own offer further down has kind 2.
    EXPECT_EQ(Last()->GetKind(), 1);
    // The wording depends on who offered. The enemy is named and its offer 'has expired', while
    // the player's own offer 'has been ignored'.
    ScenReport::ReportSurrenderExpired(axisTop);
    EXPECT_STREQ(Last()->GetText(), "Sir, 21. Division's offer to surrender has expired.  The battle will continue.");
    // The allied top offers: its own player hears the acknowledgement, named.
    ScenReport::ReportSurrenderOffered(alliedTop);
    EXPECT_STREQ(Last()->GetText(), "Sir, your offer to surrender has been received by the enemy.");
    EXPECT_EQ(Last()->GetKind(), 2);
    ScenReport::ReportSurrenderExpired(alliedTop);
    EXPECT_STREQ(Last()->GetText(), "Sir, your offer to surrender has been ignored.  The battle will continue.");
}

TEST_F(ReportTest, ConditionsDecideWhetherAnythingIsFiled)
{
    Recorder recorder;
    // Attached before the first builder call, so the recorder would also catch a notification sent
    // without a report being added.
    player->Attach(&recorder);
    const size_t before = player->GetReports().size();
    // The three builders that follow file nothing for a Hold task, though each of them files for
    // the Attack task in the table above.
    ScenTask* hold = MakeTask(unit, kTaskHold, false);
    ScenReport::ReportTaskCompleted(unit, hold, false);
    ScenReport::ReportTaskAbandoned(unit, hold, 3);
    ScenReport::ReportStrengthBelowRecommended(unit, hold);
    // The computer's units and units outside the player's plan file nothing.
    ScenReport::ReportDestroyed(enemy);
    unit->SetInPlayerPlan(false);
    // The same call files a report in the table above; the cleared plan flag is the difference
    // here.
    ScenReport::ReportTaskCompleted(unit, task, false);
    ScenReport::ReportBunkeredDown(unit, false);
    unit->SetInPlayerPlan(true);
    // Strength reports stop once the task has ended.
    scenario->SetCurrentTime(task->GetEndTime());
    // The unit is back in the plan and the Attack task is one that normally reports, so the clock
    // alone keeps this call silent. The end time itself already counts as ended.
    ScenReport::ReportStrengthBelowRecommended(unit, task);
    // One check covers the seven builder calls above: none may add a report, and the next line
    // shows that none may notify the player's observers either.
    EXPECT_EQ(player->GetReports().size(), before);
    EXPECT_TRUE(recorder.codes.empty());

    // A failed Rest reads as completed.
    scenario->SetCurrentTime(start);
    // The clock was put back to the start first, so the Rest task begins from the same moment as
    // the fixture's own. Its last argument below says 'failed', yet both text and kind are those
    // of a success.
    ScenTask* rest = MakeTask(unit, kTaskRest, false);
    ScenReport::ReportTaskCompleted(unit, rest, true);
    EXPECT_STREQ(Last()->GetText(), "Sir, '2nd Bn' has completed its Rest task.");
    EXPECT_EQ(Last()->GetKind(), 3);
    // One filing sends one notification, and its argument is the new report itself, so an observer
    // need not search the list for it.
    ASSERT_EQ(recorder.codes.size(), 1u);
    EXPECT_EQ(recorder.codes[0], ScenHumanPlayer::kNotifyReportAdded);
    EXPECT_EQ(recorder.arguments[0], Last());
    // The recorder is a local object while the player outlives the test body; left attached, the
    // player would keep a pointer to a destroyed observer.
    player->Detach(&recorder);
}

TEST_F(ReportTest, EnemyWithoutNameShowsItsUnitTypeOrNothing)
{
    // With an empty name the builder falls back to the name of the unit's type.
    enemy->SetName("");
    ScenReport::ReportEnemyDestroyed(unit, enemy);
    EXPECT_EQ(std::string(Last()->GetText()),
              std::string("Sir,  '2nd Bn' has destroyed the enemy '") + estab.axisInfantry->GetName() + "' unit.");
    // A contact with neither name nor unit type.
    ScenRealForce* unknown = MakeUnder(axisTop, nullptr, "");
    // Built with a null type, so the fallback has nothing to read either. The report is still
    // filed, with nothing between the quotes.
    ScenReport::ReportEnemyDestroyed(unit, unknown);
    EXPECT_STREQ(Last()->GetText(), "Sir,  '2nd Bn' has destroyed the enemy '' unit.");
}

TEST_F(ReportTest, ThirtyThirdReportDeletesTheOldest)
{
    // Plain pointers that do not keep the reports alive. The first one is dangling after the loop,
    // so it is handed to IsLive and never followed.
    std::vector<ScenReport*> filed;
    for (int i = 0; i < 33; ++i) {
        ScenReport::ReportSlowProgress(unit);
        filed.push_back(Last());
    }
    const auto& reports = player->GetReports();
    ASSERT_EQ(reports.size(), 32u);
    EXPECT_FALSE(IsLive(filed[0]));
    // The second report filed has moved to the front: the list drops from the front and appends at
    // the back, which keeps it in filing order.
    EXPECT_EQ(reports.front().Get(), filed[1]);
    EXPECT_EQ(reports.back().Get(), filed[32]);
    for (size_t i = 1; i < filed.size(); ++i)
        EXPECT_TRUE(IsLive(filed[i]));
}

TEST_F(ReportTest, StoredFormRoundTripsAndSkipsTheOldSpareByte)
{
    // An exit report has kind 2, which differs from the default of 3, and it has an attached unit.
    // A field that was not read back would therefore show up in the copy.
    ScenReport::ReportExitedMap(unit);
    ScenReport* report = Last();
    for (int32_t version : {163, 111, 63}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = podtest::StoreBytes(*report, version, &db);
        ScenReport copy;
        EXPECT_EQ(podtest::LoadBytes(copy, bytes, version, &db), 0u);
        // Pointer equality: the stored references must resolve through the database to the very
        // same objects, not to duplicates.
        EXPECT_EQ(copy.GetRecipient(), player);
        EXPECT_EQ(copy.GetUnit(), unit);
        EXPECT_EQ(copy.GetTime(), report->GetTime());
        EXPECT_EQ(copy.GetKind(), 2);
        EXPECT_EQ(copy.GetLocation(), report->GetLocation());
        EXPECT_STREQ(copy.GetText(), report->GetText());
    }
    // A version-62 report carries one byte between the location and the text.
    std::vector<uint8_t> bytes = podtest::StoreBytes(*report, 63, &db);
    // The text comes last in the stored form, as four bytes followed by its characters. The exit
    // text has 43 characters, so it begins 47 bytes before the end.
    const size_t textAt = bytes.size() - 4 - std::string(report->GetText()).size();
    // Turns the version-63 bytes into the version-62 layout. If the loader did not skip this byte,
    // it would read the text's four leading bytes one position too early and the text would come
    // out wrong.
    bytes.insert(bytes.begin() + std::ptrdiff_t(textAt), 0x5A);
    ScenReport old;
    EXPECT_EQ(podtest::LoadBytes(old, bytes, 62, &db), 0u);
    EXPECT_STREQ(old.GetText(), report->GetText());
    EXPECT_EQ(ScenReport().GetKind(), 3);
}

// Checks both ends of the reason table and two entries between them. Reason 39 is the last one
// with a text.
TEST_F(ReportTest, AbandonReasonTexts)
{
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(0), "not abandoned");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(19), "another forming up point or attack is in the way");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(29), "no boss Task");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(39), "no unit allocated");
    // Numbers past either end give an empty string and not null, so a caller can append the result
    // without a check.
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(40), "");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(-1), "");
}

} // namespace
