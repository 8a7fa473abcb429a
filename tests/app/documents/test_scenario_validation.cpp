// The checks a scenario passes before it is played, and the check of the
// file's kind: each line of the error list, and the refusal with its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameStartupException.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "support/EstabFixture.h"
#include "support/RecordingAlerts.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using Errors = std::vector<std::string>;
using P = ZRPoint<int32_t>;

constexpr int kDefend = kTaskDefend;

// All times lie on one day, so tasks, arrivals and the scenario's period compare as plain minute
// counts: 09:01 is exactly one more than 09:00.
uint32_t Minute(int hour, int minute) { return scentest::At(1944, 6, 6, hour, minute).GetMinutes(); }

// Holds a two-sided scenario that each test finishes or spoils in memory before calling Validate,
// which saves it and checks the file through a second document. Changes made after the save do not
// reach that document, so a test has to finish its setup first.
class ScenarioValidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        builder.Settings("Bridges", ZRDateTime(Minute(8, 0)), ZRDateTime(Minute(12, 0)));
        allies = scentest::AddSide(Db(), estab.allies);
        axis = scentest::AddSide(Db(), estab.axis);
        scentest::SetOpponents(*allies, *axis);
        alliedTop = scentest::AddTopUnit(*allies, estab.alliedInfantry, P(1000, 1000));
        axisTop = scentest::AddTopUnit(*axis, estab.axisInfantry, P(5000, 5000));
        // The Axis gets a scoring task over the whole period and a unit on the map, so it adds no
        // lines of its own. The Allies get no orders here: a test that wants them in order must
        // call Orders or NobodyOnTheMap.
        Orders(*axis, axisTop, 8, 0, 12, 0, 10);
    }

    CPodDatabase& Db() { return builder.Database(); }

    // A task of the side from start to end, with victory points when given.
    ScenTask* Orders(ScenSide& side, ScenRealForce* unit, int startHour, int startMinute, int endHour, int endMinute,
                     int points = 0)
    {
        ScenTask* task = scentest::AddSideTask(side, kDefend, unit, P(3000, 3000), Minute(startHour, startMinute),
                                               Minute(startHour, startMinute), Minute(endHour, endMinute));
        // With the default of 0 the task gets no objective at all, which is how tests provoke the
        // line about missing victory points.
        if (points) {
            scentest::ObjectiveSetup setup;
            setup.completionPoints = points;
            scentest::AddObjective(side, *task, setup);
        }
        return task;
    }

    // The Allied side in order but with nobody on the map: its unit waits to arrive.
    void NobodyOnTheMap()
    {
        // The full, scoring task keeps the order checks quiet, so the lines that remain come from
        // the missing units alone.
        Orders(*allies, alliedTop, 8, 0, 12, 0, 5);
        alliedTop->SetStatus(ScenBaseForce::kStatusReinforcement);
    }
    // An arrival at the start, or up to an hour later.
    static scentest::ReinforcementSetup Arrival(bool atStart)
    {
        // The latest minute decides the outcome. With 08:00 to 08:00 the unit is certain to be
        // there at the start; with 08:00 to 09:00 it may come later, so the schedule can leave the
        // map empty.
        scentest::ReinforcementSetup setup;
        setup.location = P(2000, 2000);
        setup.earliestMinute = Minute(8, 0);
        setup.latestMinute = atStart ? Minute(8, 0) : Minute(9, 0);
        return setup;
    }

    // The file as saved, validated by a document that opens it.
    Errors Validate()
    {
        // The document opens the file by its path and does not see the builder's objects, so the
        // save must come first.
        builder.Save();
        scentest::TestDocument document(&estabDb);
        // EXPECT is used because ASSERT can only return from a void function, and this one returns
        // the list.
        EXPECT_TRUE(document.GetScenarioDatabase()->Open(builder.Path().c_str(), CPodDatabase::kReadOnly));
        Errors errors;
        const bool found = document.ValidateScenario(errors);
        // The return value and the list must agree: true exactly when at least one line was added.
        EXPECT_EQ(found, !errors.empty());
        return errors;
    }

    // Ends in a space, so a test appends the rest of the sentence directly. The line about missing
    // orders is spaced differently, \"Bridges- Side\", and is therefore written out where it is
    // expected.
    std::string Side(const char* name) { return std::string("Bridges - Side '") + name + "' "; }
    // The ID is read from the builder's object while the message comes from the loaded one, so
    // this also relies on object IDs surviving the save. The blank before the closing bracket is
    // part of the text compared.
    std::string Unit(const ScenRealForce* unit)
    {
        return "Bridges - Unit '" + std::string(unit->GetName()) + "' (ID = " + std::to_string(unit->GetObjectID()) +
               " ) ";
    }

    scentest::ScenarioBuilder builder;
    // Passed by address to each TestDocument, so it has to outlive them; they are locals of the
    // test or helper, which end before the fixture does.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* alliedTop = nullptr;
    ScenRealForce* axisTop = nullptr;
};

// The baseline for the other tests: one scoring task from 08:00 to 12:00 and one unit on the map
// for each side are enough to pass.
TEST_F(ScenarioValidation, ASoundScenarioHasNoErrors)
{
    Orders(*allies, alliedTop, 8, 0, 12, 0, 5);
    EXPECT_EQ(Validate(), Errors{});
}

TEST_F(ScenarioValidation, ASideWithoutOrdersAndForcesGetsItsLines)
{
    // A second side from the same establishment force, hence also called 'Allied'. The first
    // expected line belongs to the original side, whose task has no points; the other two belong
    // to this one. A side without orders gets that single line about its tasks, not the ones on
    // points or coverage as well.
    scentest::AddSide(Db(), estab.allies);
    Orders(*allies, alliedTop, 8, 0, 12, 0);
    EXPECT_EQ(Validate(), (Errors{
                              Side("Allied") + "does not have any task that has victory points set!",
                              "Bridges- Side 'Allied' has no orders!",
                              Side("Allied") + "has no forces at all!",
                          }));
}

// Tasks [start, end]; the scenario runs 08:00 to 12:00.
TEST_F(ScenarioValidation, TasksMustStartAtTheBeginningAndCoverTheWholeScenario)
{
    struct Span {
        int startHour, startMinute, endHour, endMinute;
    };
    // A null line means that the tasks must pass without an error.
    struct Case {
        const char* name;
        std::vector<Span> tasks;
        const char* line;
    };
    // A task may begin one minute after the covered time ends: after 09:00, 09:01 passes and 09:02
    // leaves a gap. The covered time is the furthest end so far, not the last task's end:
    // 08:00-10:00 still counts after 08:30-09:00, so 09:30 joins on. The end has no such minute to
    // spare, as 11:59 fails against 12:00. A start at 08:01 gives only the line about the
    // beginning, not the coverage line too.
    const Case cases[] = {
        {"one minute late", {{8, 1, 12, 0}}, "does not have any task that starts at the beginning of the scenario!"},
        {"the next minute", {{8, 0, 9, 0}, {9, 1, 12, 0}}, nullptr},
        {"a gap", {{8, 0, 9, 0}, {9, 2, 12, 0}}, "does not have tasks that cover the whole period of the scenario!"},
        {"a short task skipped", {{8, 0, 10, 0}, {8, 30, 9, 0}, {9, 30, 12, 0}}, nullptr},
        {"ends early", {{8, 0, 11, 59}}, "does not have tasks that cover the whole period of the scenario!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own scenario, since tasks added to the fixture's would pile up from
        // case to case. It has one side and no opponent, which adds no lines either.
        scentest::ScenarioBuilder own;
        own.Settings("Bridges", ZRDateTime(Minute(8, 0)), ZRDateTime(Minute(12, 0)));
        ScenSide* side = scentest::AddSide(own.Database(), estab.allies);
        ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
        for (const Span& span : c.tasks) {
            ScenTask* task = scentest::AddSideTask(*side, kDefend, unit, P(3000, 3000),
                                                   Minute(span.startHour, span.startMinute), 0,
                                                   Minute(span.endHour, span.endMinute));
            scentest::ObjectiveSetup setup;
            // Points for occupation satisfy the victory point check just as the completion points
            // in Orders do.
            setup.occupationPoints = 1;
            scentest::AddObjective(*side, *task, setup);
        }
        own.Save();
        scentest::TestDocument document(&estabDb);
        ASSERT_TRUE(document.GetScenarioDatabase()->Open(own.Path().c_str(), CPodDatabase::kReadOnly));
        Errors errors;
        document.ValidateScenario(errors);
        EXPECT_EQ(errors, c.line ? Errors{Side("Allied") + c.line} : Errors{});
    }
}

TEST_F(ScenarioValidation, AScenarioAlreadyOverNeedsNoCoverage)
{
    // The task stops at 09:00, three hours short, which would normally give the coverage line. The
    // game-over mark on the root is what silences it.
    Orders(*allies, alliedTop, 8, 0, 9, 0, 5);
    builder.Root().SetGameOver();
    EXPECT_EQ(Validate(), Errors{});
}

// Nobody on the map at the start: a schedule that lands a unit at the start
// covers the side, one that cannot is named and ends the walk.
TEST_F(ScenarioValidation, ASideWithNobodyOnTheMapNeedsASchedulePuttingSomeoneThere)
{
    NobodyOnTheMap();
    // With no reinforcement schedule at all there is none to name, so only the side's own line
    // appears.
    EXPECT_EQ(Validate(), Errors{Side("Allied") + "has no units on map at all!"});
}

TEST_F(ScenarioValidation, EverySchedulePlacingAUnitAtTheStartCoversTheSide)
{
    NobodyOnTheMap();
    // Both schedules bring the same unit with a latest arrival of 08:00. Either one puts it on the
    // map in time, and listing the unit in two schedules draws no complaint from this validation.
    for (const char* name : {"First", "Second"})
        scentest::AddReinforcement(*scentest::AddReinforcementSchedule(*allies, name, 0), alliedTop, Arrival(true));
    EXPECT_EQ(Validate(), Errors{});
}

TEST_F(ScenarioValidation, TheFirstScheduleThatCannotIsNamedWithTheSide)
{
    NobodyOnTheMap();
    scentest::AddReinforcement(*scentest::AddReinforcementSchedule(*allies, "First", 0), alliedTop, Arrival(true));
    // Arrival up to 09:00 makes this the first schedule that can fail. It is named, and the side's
    // general line follows.
    scentest::AddReinforcement(*scentest::AddReinforcementSchedule(*allies, "Second", 0), alliedTop, Arrival(false));
    // The third is never reached, and its arrivals without a place are its own line.
    scentest::ReinforcementSetup nowhere = Arrival(false);
    // A location of (-1, -1) counts as no arrival place.
    nowhere.location = P(-1, -1);
    ScenReinforcementSchedule* third = scentest::AddReinforcementSchedule(*allies, "Third", 0);
    // Two units are needed to show that the names are joined with a comma on one line rather than
    // reported one by one.
    ScenRealForce* first = scentest::AddUnitUnder(*alliedTop, estab.alliedPlatoon, P(), 2);
    ScenRealForce* second = scentest::AddUnitUnder(*alliedTop, estab.alliedPlatoon, P(), 2);
    scentest::AddReinforcement(*third, first, nowhere);
    scentest::AddReinforcement(*third, second, nowhere);
    EXPECT_EQ(Validate(),
              (Errors{
                  Side("Allied") + "has a Reinfrocment schedule 'Second' that can leave no unit on map at start up!",
                  Side("Allied") + "has no units on map at all!",
                  "Allied: In reinforcement schedule 'Third', the following unit(s) have no arrival location: " +
                      std::string(first->GetName()) + ", " + second->GetName(),
              }));
}

// Covers the checks made unit by unit, and the order of their lines. The top unit is sound, so the
// lines come from the units added below it.
TEST_F(ScenarioValidation, UnitsNeedAnEstablishmentMenAndSeniorsAboveThem)
{
    Orders(*allies, alliedTop, 8, 0, 12, 0, 5);
    ScenRealForce* none = scentest::AddUnitUnder(*alliedTop, nullptr, P(1100, 1000));
    // This unit lacks men as well as an establishment, yet only the establishment line is expected
    // for it: that fault stands in for the personnel check.
    none->SetPersonnel(0);
    // The last argument separates this unit from the surrendered one below. Both have no men, but
    // the one made with 1 is excused and the one made with 6 is reported.
    ScenRealForce* destroyed = scentest::AddUnitUnder(*alliedTop, estab.alliedPlatoon, P(1200, 1000), 1);
    destroyed->SetPersonnel(0);
    ScenRealForce* surrendered = scentest::AddUnitUnder(*alliedTop, estab.alliedPlatoon, P(1300, 1000), 6);
    surrendered->SetPersonnel(0);
    ScenRealForce* platoon = scentest::AddUnitUnder(*alliedTop, estab.alliedPlatoon, P(1400, 1000));
    // A division headquarters under a platoon is compared with each superior up the chain, not
    // just the nearest, so it yields two lines: one for the platoon and one for the top unit. The
    // platoon itself is not senior to the top unit and gives none.
    ScenRealForce* headquarters = scentest::AddUnitUnder(*platoon, estab.alliedDivisionHQ, P(1500, 1000));
    const int32_t noneSeen = none->GetIntelForce()->GetObjectID();
    const Errors errors = Validate();
    EXPECT_EQ(errors, (Errors{
                          Unit(none) + "has no Establishment!",
                          Unit(surrendered) + "has no Personnel!",
                          Unit(headquarters) + "is senior to its organic superior '" + platoon->GetName() +
                              "' (ID = " + std::to_string(platoon->GetObjectID()) + " ).",
                          Unit(headquarters) + "is senior to its organic superior '" + alliedTop->GetName() +
                              "' (ID = " + std::to_string(alliedTop->GetObjectID()) + " ).",
                          // The enemy's picture of the unit has none either.
                          "Bridges - Intel Enemy Unit (ID = " + std::to_string(noneSeen) + " ) Establishment reset!",
                      }));
}

// Validation repairs this fault as well as reporting it. The test keeps its own document instead
// of using Validate, because it has to look at the loaded object and validate a second time.
TEST_F(ScenarioValidation, AnEnemyPictureWithoutEstablishmentIsReset)
{
    Orders(*allies, alliedTop, 8, 0, 12, 0, 5);
    ScenIntelEnemyForce* picture = axisTop->GetIntelForce();
    ASSERT_NE(picture, nullptr);
    picture->SetEstab(nullptr);
    const int32_t id = picture->GetObjectID();
    builder.Save();
    scentest::TestDocument document(&estabDb);
    ASSERT_TRUE(document.GetScenarioDatabase()->Open(builder.Path().c_str(), CPodDatabase::kReadOnly));
    Errors errors;
    // The result is true although the fault has been mended by the time the call returns: a repair
    // still counts as an error found.
    EXPECT_TRUE(document.ValidateScenario(errors));
    EXPECT_EQ(errors, Errors{"Bridges - Intel Enemy Unit (ID = " + std::to_string(id) + " ) Establishment reset!"});
    // The picture is looked up again by class and ID because the repair happened to the document's
    // copy. The builder's object still has no establishment.
    auto* loaded = dynamic_cast<ScenIntelEnemyForce*>(
        document.GetScenarioDatabase()->GetObject(picture->GetClassNumber(), id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetEstabForce(), nullptr);
    errors.clear();
    // The second pass finds nothing, since the first left an establishment in memory. The database
    // was opened read-only, so the file is not what changed.
    EXPECT_FALSE(document.ValidateScenario(errors));
}

// Adds a program folder to the scenario fixture, so that the check has somewhere to write its
// report and the test can read it back.
class DocumentKind : public ScenarioValidation {
protected:
    // The kind checked by the game's document of the saved file; the refusal's text.
    std::string Refusal(int expected)
    {
        builder.Save();
        scentest::TestDocument document(&estabDb);
        EXPECT_TRUE(document.GetScenarioDatabase()->Open(builder.Path().c_str(), CPodDatabase::kReadOnly));
        try {
            document.CheckDocumentKind(expected);
        } catch (const GameStartupException& e) {
            return e.what();
        }
        return "";
    }
    // The file is named after the scenario, \"Bridges\" here, and exists only once a check has
    // found errors, so call this after Refusal or CheckDocumentKind.
    std::string Report() { return documenttest::ReadText(folder.Dump("Bridges Errors.htm")); }

    documenttest::ProgramFolder folder;
};

// The number of human players decides the kind. One player makes a single player game and nothing
// else; a second player ends that too. Refusal saves and reopens the file at each call, so the
// player added halfway is seen by the last one.
TEST_F(DocumentKind, AFileWithOneHumanPlayerIsNoScenario)
{
    Orders(*allies, alliedTop, 8, 0, 12, 0, 5);
    builder.Add(new ScenHumanPlayer());
    EXPECT_EQ(Refusal(0), "This is not a Halberd scenario!");
    EXPECT_EQ(Refusal(1), "");
    EXPECT_EQ(Refusal(2), "This is not a Halberd multiplayer saved game!");
    builder.Add(new ScenHumanPlayer());
    EXPECT_EQ(Refusal(1), "This is not a Halberd single player saved game!");
}

TEST_F(DocumentKind, OneErrorIsAReasonAndTheReportIsWrittenFirst)
{
    // Starting at 08:01 but scoring gives exactly one error, which selects the singular
    // \"reason\".
    Orders(*allies, alliedTop, 8, 1, 12, 0, 5);
    const std::string line = Side("Allied") + "does not have any task that starts at the beginning of the scenario!";
    EXPECT_EQ(Refusal(0), "This scenario cannot be played for the following reason:\n\n" + line);
    // The report can be read although the check ended in an exception, so it was written before
    // the throw. Only this fragment is compared; the rest of the page is free to change.
    EXPECT_NE(Report().find("Scenario: Bridges<br/>\n<br/>\n<h4>Error Messages:</h4>" + line + "\n<br/>\n"),
              std::string::npos)
        << Report();
}

TEST_F(DocumentKind, TwoErrorsAreReasonsEachOnItsOwnLine)
{
    // Without points and a minute late, the task earns two lines. They are separated by one line
    // break with none after the last, and the heading turns plural.
    Orders(*allies, alliedTop, 8, 1, 12, 0);
    EXPECT_EQ(Refusal(0), "This scenario cannot be played for the following reasons:\n\n" + Side("Allied") +
                              "does not have any task that has victory points set!\n" + Side("Allied") +
                              "does not have any task that starts at the beginning of the scenario!");
}

// The editor keeps the scenario: it dumps the report and says how many errors.
TEST_F(DocumentKind, TheEditorCountsTheErrorsInAWarning)
{
    Orders(*allies, alliedTop, 8, 1, 12, 0);
    builder.Save();
    // The second argument makes this an editor's document. The same two errors that refuse a game
    // then lead to a warning and the scenario stays open.
    scentest::TestDocument editor(&estabDb, true);
    ASSERT_TRUE(editor.GetScenarioDatabase()->Open(builder.Path().c_str(), CPodDatabase::kReadOnly));
    // The recorder has to exist before the check runs in order to catch its warning. The warning
    // gives only the count; the lines themselves are found in the report.
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    EXPECT_NO_THROW(editor.CheckDocumentKind(0));
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"2 Errors Found and Report Dumped"});
    EXPECT_NE(Report().find("victory points"), std::string::npos);
}

} // namespace
