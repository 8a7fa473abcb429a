// Scenario sources: what a well-formed source builds, the line each fault
// names, and the bundled demo as the build writes it.
#include <gtest/gtest.h>

#include <string>

#include "editors/map/MapSource.h"
#include "editors/scenario/ScenarioSource.h"
#include "estab/EstabForce.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenReinforcement.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

namespace {

using P = ZRPoint<int32_t>;

// Fixture that gives each test a small establishment and a 5000 by 4000 map, which the scenario
// sources are read against. GoogleTest builds a fresh fixture per test, so object IDs and
// databases are not carried from one test to the next.
class ScenarioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // The size matters to the tests: x="6000" must fall off the map, while the entry point at
        // y="3990" and the Axis headquarters at 4000, 3000 must still fit on it.
        map = MapSource::Read("<map name=\"Ford\" width=\"5000\" height=\"4000\"/>", mapDb);
    }

    // A source refers to establishment sides and unit types by object ID in decimal. The IDs come
    // from the database built in SetUp, so the tests ask for them instead of writing them out.
    std::string Id(const CPodPersistent* object) { return std::to_string(object->GetObjectID()); }

    // A scenario of two sides around the given side bodies (line 1 is the root;
    // the Allied body starts on line 3).
    std::string Source(const std::string& alliedBody, const std::string& axisBody = "",
                       const std::string& extra = "")
    {
        // With empty bodies this is a complete source that reads without a fault, so a test that
        // adds one wrong element gets that element's fault. The ids "top", "xtop", "a" and "x" are
        // taken, and the bodies refer to them. Both bodies stand before their side's top unit, so
        // a reference to "top" is a forward one. The tests count lines through this text: a
        // newline added or removed here shifts the lines they expect.
        return "<scenario name=\"Ford\" map=\"Ford.hbp\" estab=\"Small.hbe\" start=\"1944-06-06 06:00\" "
               "end=\"1944-06-07 18:00\">\n"
               "<side id=\"a\" estab-side=\"" + Id(estab.allies) + "\" opposing=\"x\">\n" +
               alliedBody +
               "<unit id=\"top\" type=\"" + Id(estab.alliedDivisionHQ) + "\" name=\"HQ\" x=\"100\" y=\"100\"/>\n"
               "</side>\n"
               "<side id=\"x\" estab-side=\"" + Id(estab.axis) + "\" opposing=\"a\">\n" + axisBody +
               "<unit id=\"xtop\" type=\"" + Id(estab.axisDivisionHQ) + "\" name=\"Stab\" x=\"4000\" y=\"3000\"/>\n"
               "</side>\n"
               "<weather-region name=\"Valley\"/>\n" + extra + "</scenario>\n";
    }

    // The fault's line, or -1 when the source was read.
    int FailingLine(const std::string& text, std::string* message = nullptr)
    {
        // A new database per call, because Read refuses one that already holds a scenario.
        CPodDatabase db;
        try {
            ScenarioSource::Read(text, db, estabDb, *map);
        } catch (const ScenarioSourceError& e) {
            // The message is written on a fault and left as it was when the source reads, so a
            // caller that reuses one string must check the returned line too.
            if (message)
                *message = e.what();
            return e.GetLine();
        }
        return -1;
    }

    // The databases are members so that they last as long as the pointers in estab and map, which
    // the tests use throughout and never delete.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    CPodDatabase mapDb;
    Map* map = nullptr;
};

TEST_F(ScenarioSourceTest, ASourceBuildsItsSidesUnitsTasksAndSchedules)
{
    // The command, the task and the reinforcement name the units "top" and "late" before those are
    // declared, so this body also checks that references are settled without regard to order
    // within the side.
    const std::string allied =
        "<briefing>Cross at dawn.</briefing>\n"
        "<entry-point id=\"road\" name=\"South road\" x=\"2500\" y=\"3990\"/>\n"
        "<command id=\"c\" hq=\"top\" player=\"staff\"/>\n"
        "<task id=\"t\" type=\"Cross River Assault\" x=\"2500\" y=\"2000\" unit=\"top\" start=\"1944-06-06 06:00\" "
        "objective=\"1944-06-06 12:00\" end=\"1944-06-07 18:00\" frontage=\"800\" depth=\"400\"/>\n"
        "<objective task=\"t\" completion-points=\"100\" occupation-points=\"20\"/>\n"
        "<air day=\"2\" arriving-flights=\"4\" available-flights=\"3\"/>\n"
        "<reinforcement-schedule name=\"Reserve\">\n"
        "  <reinforcement unit=\"late\" earliest=\"1944-06-06 18:00\" latest=\"1944-06-06 20:00\"/>\n"
        "</reinforcement-schedule>\n";
    // Written out instead of taken from Source because the root, the side and the weather region
    // carry attributes and children that the helper leaves out.
    const std::string text =
        "<scenario name=\"Ford\" map=\"Ford.hbp\" estab=\"Small.hbe\" start=\"1944-06-06 06:00\" "
        "end=\"1944-06-07 18:00\" weather-mode=\"Seasonal Weather\">\n"
        "<computer-player id=\"staff\" name=\"Staff\"/>\n"
        "<side id=\"a\" estab-side=\"" + Id(estab.allies) + "\" opposing=\"x\" supply-level=\"more\" "
        "kill-points=\"300\" kill-target=\"25\">\n" + allied +
        "<unit id=\"top\" type=\"" + Id(estab.alliedDivisionHQ) + "\" name=\"HQ\" x=\"100\" y=\"100\">\n"
        "  <unit id=\"bn\" type=\"" + Id(estab.alliedInfantry) + "\" name=\"1st Bn\" x=\"200\" y=\"300\"/>\n"
        "  <unit id=\"late\" type=\"" + Id(estab.alliedArmour) + "\" name=\"A Sqn\" x=\"2500\" y=\"3900\" "
        "status=\"reinforcement\"/>\n"
        "</unit>\n"
        "</side>\n"
        "<side id=\"x\" estab-side=\"" + Id(estab.axis) + "\" opposing=\"a\">\n"
        "<unit id=\"xtop\" type=\"" + Id(estab.axisDivisionHQ) + "\" name=\"Stab\" x=\"4000\" y=\"3000\"/>\n"
        "</side>\n"
        "<weather-region name=\"Valley\">\n"
        "  <day number=\"2\" pattern=\"Rain Pattern\" sunrise=\"5\" sunset=\"21\" min-temperature=\"8\"/>\n"
        "</weather-region>\n"
        "</scenario>\n";
    CPodDatabase db;
    ScenScenario* root = ScenarioSource::Read(text, db, estabDb, *map);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Ford");
    EXPECT_EQ(root->GetMapFileName(), "Ford.hbp");
    EXPECT_EQ(root->GetEstabFileName(), "Small.hbe");
    EXPECT_EQ(root->GetStartTime(), scentest::At(1944, 6, 6, 6, 0));
    EXPECT_EQ(root->GetEndTime(), scentest::At(1944, 6, 7, 18, 0));
    // The words of the source become the numeric codes of the model: "Seasonal Weather" is mode 2
    // here, and further down supply level "more" is 1, status "reinforcement" is 2 and "Rain
    // Pattern" is 1.
    EXPECT_EQ(root->GetWeatherMode(), 2);
    ASSERT_EQ(root->GetSides().size(), 2u);
    ScenSide* side = root->GetSides()[0].Get();
    ScenSide* enemy = root->GetSides()[1].Get();
    // Side "a" names "x" before "x" has been declared, so the link has to be made in both
    // directions once both sides are known.
    EXPECT_EQ(side->GetOpposingSide(), enemy);
    EXPECT_EQ(enemy->GetOpposingSide(), side);
    EXPECT_EQ(side->GetSupplyLevel(), 1);
    EXPECT_EQ(side->GetBriefing(), "Cross at dawn.");

    // Nesting is the chain of command; units are at full establishment and
    // the enemy has its picture of each.
    ScenRealForce* top = side->GetTopForce();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->GetName(), "HQ");
    ASSERT_EQ(top->GetSubordinates().size(), 2u);
    ScenRealForce* battalion = top->GetSubordinates()[0].Get();
    EXPECT_STREQ(battalion->GetName(), "1st Bn");
    EXPECT_EQ(battalion->GetSuperForce(), top);
    EXPECT_EQ(battalion->GetLocation(), P(200, 300));
    EXPECT_EQ(battalion->GetPersonnel(), estab.alliedInfantry->GetPersonnel());
    EXPECT_NE(battalion->GetIntelForce(), nullptr);
    ScenRealForce* late = top->GetSubordinates()[1].Get();
    EXPECT_EQ(late->GetStatus(), 2);

    ASSERT_NE(top->GetCommand(), nullptr);
    // The command names only its headquarters, yet the battalion beneath that unit shares it.
    EXPECT_EQ(top->GetCommand(), battalion->GetCommand());
    ASSERT_NE(top->GetCommand()->GetPlayer(), nullptr);
    EXPECT_EQ(top->GetCommand()->GetPlayer()->GetName(), "Staff");

    std::vector<ScenTask*> tasks;
    for (auto it = side->GetTasks(); !it.AtEnd(); it.Next())
        tasks.push_back(it.Current());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->GetType(), kTaskCrossRiverAssault);
    // The task names a unit but stands directly in the side, and it is classed as a side task.
    EXPECT_EQ(tasks[0]->GetTaskClass(), kTaskClassSide);
    EXPECT_EQ(tasks[0]->GetObjectiveTime(), scentest::At(1944, 6, 6, 12, 0));
    EXPECT_EQ(tasks[0]->GetFrontage(), 800);
    ASSERT_EQ(side->GetVictoryConditions().size(), 1u);
    EXPECT_EQ(side->GetVictoryConditions()[0]->GetTask(), tasks[0]);
    EXPECT_EQ(side->GetVictoryConditions()[0]->GetCompletionPoints(), 100);
    // The points of a full victory are summed as the editor sums them; the
    // game never does, so a source that left them out would score every game a draw.
    EXPECT_EQ(side->GetObjectivePointsMaximum(), 120);
    EXPECT_EQ(side->GetKillPoints(), 300);
    // The source gives a percentage and the model holds a fraction. The expected value is formed
    // by the same CPodFloat division, so exact equality is a fair test.
    EXPECT_EQ(side->GetKillTargetFraction(), CPodFloat(25) / CPodFloat(100));
    // 120 objective points (100 for completion and 20 for occupation) plus 300 kill points make
    // 420.
    EXPECT_EQ(side->GetFullVictoryPoints(), 420);
    // The Axis side gives no kill attributes, so these are the defaults: no points, and a target
    // of the whole force.
    EXPECT_EQ(enemy->GetKillPoints(), 0);
    EXPECT_EQ(enemy->GetKillTargetFraction(), CPodFloat(1.0));

    ASSERT_EQ(side->GetEntryPoints().size(), 1u);
    EXPECT_EQ(side->GetEntryPoints()[0]->GetLocation(), P(2500, 3990));
    // Days count from 1 in the source and from 0 in the model. Only day 2 is given, yet the list
    // has two entries, with the given figures at index 1.
    ASSERT_EQ(side->GetAirAvailability().size(), 2u);
    EXPECT_EQ(side->GetAirAvailability()[1].GetBlock(0).arrivingFlights, 4);
    EXPECT_EQ(side->GetAirAvailability()[1].GetBlock(0).availableFlights, 3);
    ScenReinforcementSchedule* schedule = side->GetReinforcementSchedule();
    ASSERT_NE(schedule, nullptr);
    ASSERT_EQ(schedule->GetReinforcements().size(), 1u);
    ScenReinforcement* reinforcement = schedule->GetReinforcements()[0].Get();
    EXPECT_EQ(reinforcement->GetForce(), late);
    // The place is that of the unit itself, 2500, 3900, and not that of the entry point at 2500,
    // 3990.
    EXPECT_EQ(reinforcement->GetLocation(), P(2500, 3900));
    EXPECT_EQ(reinforcement->GetEarliestTime(), scentest::At(1944, 6, 6, 18, 0));
    // The schedule has no entry-points attribute, and the side's one entry point still belongs to
    // it.
    EXPECT_TRUE(schedule->HasEntryPoint(side->GetEntryPoints()[0].Get()));

    ScenWeatherRegion* region = root->GetDefaultWeatherRegion();
    ASSERT_NE(region, nullptr);
    // As with the air days, giving day 2 alone still yields two days, and its values stand at
    // index 1.
    ASSERT_EQ(region->GetDayCount(), 2);
    EXPECT_EQ(region->GetDays()[1].GetPattern(), 1);
    EXPECT_EQ(region->GetDays()[1].GetSunsetHour(), 21);
    EXPECT_EQ(region->GetDays()[1].GetMinTemperature(), 8);
}

TEST_F(ScenarioSourceTest, EachFaultNamesItsLine)
{
    // Several cases rest on the frame that Source supplies. The scenario runs from 06:00 on 6 June
    // to 18:00 on 7 June, so a task starting at 05:00 is too early and air day 3 is one past the
    // last. June has 30 days, so the 31st is no time at all.
    const std::string infantry = Id(estab.alliedInfantry);
    const std::string axisType = Id(estab.axisInfantry);
    // The body is what goes into the Allied side, and says is a part of the message expected. The
    // unit cases would also give the side a second top unit, so their own fault has to be reported
    // ahead of that one.
    struct Case {
        std::string body;
        const char* says;
    } cases[] = {
        {"<regiment/>\n", "Unknown element <regiment>"},
        {"<unit id=\"u\" type=\"999999\" name=\"N\" x=\"1\" y=\"1\"/>\n", "Unknown unit type 999999"},
        {"<unit id=\"u\" type=\"" + axisType + "\" name=\"N\" x=\"1\" y=\"1\"/>\n", "is not of the side's establishment"},
        {"<unit id=\"u\" type=\"" + infantry + "\" name=\"N\" x=\"6000\" y=\"1\"/>\n", "lies off the map"},
        {"<unit id=\"u\" type=\"" + infantry + "\" name=\"N\" x=\"1\" y=\"1\" status=\"lost\"/>\n",
         "Unknown unit status"},
        {"<command id=\"c\" hq=\"nobody\"/>\n", "No unit \"nobody\""},
        {"<command id=\"c\" hq=\"xtop\"/>\n", "is not of this side"},
        {"<command id=\"c\" hq=\"top\" player=\"ghost\"/>\n", "No player \"ghost\""},
        {"<objective task=\"missing\"/>\n", "No task \"missing\""},
        {"<task id=\"t\" type=\"Picnic\" x=\"1\" y=\"1\" start=\"1944-06-06 06:00\" end=\"1944-06-06 07:00\"/>\n",
         "Unknown type \"Picnic\""},
        {"<task id=\"t\" type=\"Hold\" x=\"1\" y=\"1\" start=\"1944-06-06 05:00\" end=\"1944-06-06 07:00\"/>\n",
         "outside the scenario's span"},
        {"<task id=\"t\" type=\"Hold\" x=\"1\" y=\"1\" start=\"1944-06-31 06:00\" end=\"1944-06-06 07:00\"/>\n",
         "is not a time"},
        {"<task id=\"t\" type=\"Hold\" x=\"1\" y=\"1\" start=\"1944-06-06 08:00\" end=\"1944-06-06 07:00\"/>\n",
         "must run start, objective, end"},
        {"<air day=\"3\" arriving-flights=\"1\"/>\n", "\"day\" of <air> must be a whole number from 1 to 2"},
        {"<reinforcement-schedule name=\"R\">\n<reinforcement unit=\"top\" earliest=\"1944-06-06 07:00\"/>\n"
         "</reinforcement-schedule>\n",
         "is not a reinforcement"},
        {"<reinforcement-schedule name=\"R\" entry-points=\"gate\"/>\n", "No entry point \"gate\""},
        {"<entry-point id=\"e\" name=\"E\" x=\"1\" y=\"1\" size=\"3\"/>\n", "Unknown attribute \"size\""},
        {"stray words\n", "Text outside an element"},
    };
    for (const Case& c : cases) {
        std::string message;
        // The Allied body starts on line 3; the faults are on its first line
        // but for the reinforcement, on the second.
        const int line = FailingLine(Source(c.body), &message);
        // A source that reads without a fault gives -1 and fails here, so a case cannot pass by
        // being accepted.
        EXPECT_GE(line, 3) << c.body;
        EXPECT_LE(line, 4) << c.body;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The line in the text and the line from GetLine must agree.
        EXPECT_NE(message.find("on line " + std::to_string(line)), std::string::npos) << message;
    }
    std::string message;
    EXPECT_EQ(FailingLine(Source("", "", "<computer-player id=\"p\" name=\"P\"/>\n<weather/>\n"), &message), 10);
    EXPECT_NE(message.find("Unknown element <weather>"), std::string::npos);
}

TEST_F(ScenarioSourceTest, DanglingSideReferencesAndFixedLimitsAreRefused)
{
    const std::string estabAllies = Id(estab.allies);
    const std::string hq = Id(estab.alliedDivisionHQ);
    std::string message;
    // An opposing side that is not there.
    EXPECT_EQ(FailingLine("<scenario name=\"S\" map=\"M\" estab=\"E\" start=\"1944-06-06 06:00\" "
                          "end=\"1944-06-07 06:00\">\n<weather-region name=\"W\"/>\n<side id=\"a\" estab-side=\"" +
                              estabAllies + "\" opposing=\"b\"/>\n</scenario>",
                          &message),
              3);
    EXPECT_NE(message.find("The opposing side \"b\""), std::string::npos) << message;
    // Units nested deeper than the limit.
    std::string deep;
    for (int i = 0; i <= ScenarioSource::kMaxUnitDepth; ++i)
        deep += "<unit id=\"d" + std::to_string(i) + "\" type=\"" + hq + "\" name=\"D\" x=\"1\" y=\"1\">\n";
    for (int i = 0; i <= ScenarioSource::kMaxUnitDepth; ++i)
        deep += "</unit>\n";
    EXPECT_EQ(FailingLine(Source(deep), &message), 3 + ScenarioSource::kMaxUnitDepth);
    EXPECT_NE(message.find("nest at most"), std::string::npos) << message;
    // A span beyond the longest scenario.
    EXPECT_EQ(FailingLine("<scenario name=\"S\" map=\"M\" estab=\"E\" start=\"1944-01-01 06:00\" "
                          "end=\"1944-06-07 06:00\"/>",
                          &message),
              1);
    EXPECT_NE(message.find("at most"), std::string::npos) << message;
    // More weather regions than the limit.
    std::string regions;
    // Source already holds the region "Valley", so the total is the limit plus two.
    for (int i = 0; i <= ScenarioSource::kMaxWeatherRegions; ++i)
        regions += "<weather-region name=\"W\"/>\n";
    // Any real line will do, since -1 would mean the source was read. The text checked next spells
    // out 16, so it must be changed together with kMaxWeatherRegions.
    EXPECT_GT(FailingLine(Source("", "", regions), &message), 0);
    EXPECT_NE(message.find("at most 16 weather regions"), std::string::npos) << message;
}

TEST_F(ScenarioSourceTest, TheWholeDocumentIsRefusedWhenItCannotBeASafeScenario)
{
    CPodDatabase db;
    // Tells whether a text is accepted, with a fresh database per call so that one read cannot
    // spoil the next. Only ScenarioSourceError counts as a refusal; another exception escapes and
    // fails the test.
    auto reads = [&](const std::string& text) {
        try {
            CPodDatabase fresh;
            ScenarioSource::Read(text, fresh, estabDb, *map);
            return true;
        } catch (const ScenarioSourceError&) {
            return false;
        }
    };
    EXPECT_FALSE(reads("<campaign/>"));
    EXPECT_FALSE(reads("<scenario name="));
    // Entities are refused, so a source can never reach outside itself.
    EXPECT_FALSE(reads("<!DOCTYPE scenario [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><scenario name=\"&e;\"/>"));
    EXPECT_FALSE(reads("<!DOCTYPE scenario [<!ENTITY e \"x\">]><scenario name=\"&e;\"/>"));
    // The map and establishment are looked up in their own folders only.
    for (const char* name : {"../Maps/Ford.hbp", "/tmp/Ford.hbp", "..", "C:Ford.hbp", "a\\b.hbp"}) {
        // The first "Ford.hbp" in the text is the map attribute, and 8 is its length. The rest of
        // the source stays valid, so the name alone causes the refusal.
        std::string text = Source("");
        text.replace(text.find("Ford.hbp"), 8, name);
        EXPECT_FALSE(reads(text)) << name;
    }
    // No side, no weather region, or a second top unit.
    EXPECT_FALSE(reads("<scenario name=\"S\" map=\"M\" estab=\"E\" start=\"1944-06-06 06:00\" "
                       "end=\"1944-06-07 06:00\"><weather-region name=\"W\"/></scenario>"));
    std::string noRegion = Source("");
    // 31 is the length of the element searched for; only its newline stays behind.
    noRegion.replace(noRegion.find("<weather-region name=\"Valley\"/>"), 31, "");
    EXPECT_FALSE(reads(noRegion));
    EXPECT_FALSE(reads(Source("<unit id=\"second\" type=\"" + Id(estab.alliedInfantry) +
                              "\" name=\"N\" x=\"1\" y=\"1\"/>\n")));
    // The control for the refusals above: the unaltered source reads.
    EXPECT_TRUE(reads(Source("")));
    // A database that already holds a scenario is left alone.
    ScenarioSource::Read(Source(""), db, estabDb, *map);
    // The same text that was just read into db is refused the second time, so the cause is the
    // database and not the source.
    EXPECT_THROW(ScenarioSource::Read(Source(""), db, estabDb, *map), ScenarioSourceError);
}

} // namespace
