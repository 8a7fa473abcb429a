/*
 * Writes dump pages from the demo scenario and compares the resulting HTML with exact text
 * fragments. The fixture loads the document, points FPDataDump at a scratch folder and looks up
 * one command; its tests mostly pass a dump routine to Page, which opens a page, runs the routine,
 * closes the page and reads the file back. FPDataDump is used through static calls, so its open
 * page and base folder outlive a single test and the fixture has to reset both. The plain tests at
 * the end use no document, and one of them requires that no scenario is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../documents/DocumentTestSupport.h"
#include "TestingSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/testing/FPDataDump.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

using testingtest::ReadText;

namespace {

namespace fs = std::filesystem;

// Used twice: SetUp matches it against the HQ name of a command, and the page tests expect it as
// the printed name of the HQ unit itself.
constexpr const char* kPlayerHQ = "78th Infantry Division HQ";

class DemoDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
        // Pages are opened as "Dump\<name>.htm" relative to the base folder, so this folder is put
        // in place before a test opens one.
        fs::create_directories(scratch.File("Dump"));
        FPDataDump::SetBaseFolder(scratch.Path());
        CPodDatabase& database = *document->GetScenarioDatabase();
        // The loop does not stop at a match, so the last command with this HQ name would win.
        // Without a match the pointer stays null and the assertion below keeps the test body from
        // running.
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && std::string(it.Current()->GetHQName()) == kPlayerHQ)
                command = it.Current();
        ASSERT_NE(command, nullptr);
    }
    void TearDown() override
    {
        // A test that fails halfway may leave its page open, and gtest still calls TearDown. The
        // page is closed and the base folder cleared first, then the document goes.
        FPDataDump::Close();
        FPDataDump::SetBaseFolder("");
        document.reset();
    }

    // The page written by the routine into "Dump\<name>.htm".
    template <class F>
    std::string Page(const std::string& name, F&& dump)
    {
        // EXPECT is used here because gtest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a string. The same name conversion is applied for
        // writing and for reading, so a unit name with replaced characters still leads to its
        // file.
        EXPECT_TRUE(FPDataDump::Open("Dump\\" + FPDataDump::MakeSafeFileName(name) + ".htm"));
        dump();
        // Closing comes before reading, so that the whole text has reached the file.
        EXPECT_TRUE(FPDataDump::Close());
        return ReadText(scratch.File("Dump/" + FPDataDump::MakeSafeFileName(name) + ".htm"));
    }

    // The page closes its html tag right after the date lines and the dumped text follows it. The
    // 8 is the length of "</html>" plus the newline. Without that marker npos + 8 wraps round to
    // 7, so only seven characters come back and the comparisons fail.
    static std::string Head(const std::string& page) { return page.substr(0, page.find("</html>\n") + 8); }

    documenttest::ProgramFolder folder;
    testingtest::ScratchFolder scratch;
    std::unique_ptr<Win32GameDocument> document;
    ScenCommand* command = nullptr;
};

} // namespace

TEST_F(DemoDump, TheForcePageOfTheDivisionAndOfOneOfItsUnits)
{
    ScenRealForce* hq = command->GetHQUnit();
    ASSERT_NE(hq, nullptr);
    const std::string page = Page(hq->GetName(), [&] { FPDataDump::DumpForce(hq); });
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test.
    EXPECT_EQ(page.rfind("<html>\nDump as at: ", 0), 0u);
    EXPECT_EQ(Head(page), "<html>\nDump as at: 12 May 1944 06:00<br/>\n<br/>\n</html>\n");
    EXPECT_NE(page.find("<h2>Force (" + std::to_string(hq->GetObjectID()) + ") : " + kPlayerHQ + "</h2>"), std::string::npos);
    EXPECT_NE(page.find("Location: " + std::to_string(hq->GetLocation().GetX()) + "," +
                        std::to_string(hq->GetLocation().GetY()) + "<br/>\n"),
              std::string::npos);
    EXPECT_NE(page.find("Rout Status: Normal<br/>\n"), std::string::npos);
    EXPECT_NE(page.find("<h4>Current Unit Task"), std::string::npos);

    ScenRealForce* unit = nullptr;
    // Takes the first force whose direct superior is the HQ unit; the loop condition ends the
    // search once one is found.
    for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !unit; it.Next())
        if (it.Current() && it.Current()->GetSuperForce() == hq)
            unit = it.Current();
    ASSERT_NE(unit, nullptr);
    const std::string sub = Page(unit->GetName(), [&] { FPDataDump::DumpForce(unit); });
    EXPECT_NE(sub.find("Current Super Force:  (" + std::to_string(hq->GetObjectID()) + ") : " + kPlayerHQ + "<br/>\n"),
              std::string::npos);
    // Whether the unit has a supply base depends on the scenario data, so the missing line is
    // checked only when it has none. The leading newline ties "Base: " to the start of a line, so
    // the same word further along a line does not count.
    if (!unit->GetSupplyBase()) {
        EXPECT_EQ(sub.find("\nBase: "), std::string::npos);
    }
}

TEST_F(DemoDump, APageWithoutASuperiorOrBaseAndAGroupWithoutASubject)
{
    // The calls run in the order of the expected text below, so a new call needs its text at the
    // same place. A null task titled "BossTask" gives only a heading, while "PlanTask" gives a
    // heading with empty parentheses followed by "No Task".
    const std::string page = Page("none", [] {
        FPDataDump::DumpForce(nullptr);
        FPDataDump::DumpTask(nullptr);
        FPDataDump::DumpTitledTask("BossTask", nullptr);
        FPDataDump::DumpTitledTask("PlanTask", nullptr);
        FPDataDump::DumpOpPlan(nullptr);
        FPDataDump::DumpMissionPlan(nullptr);
        FPDataDump::DumpFormation(nullptr);
        FPDataDump::DumpFormationSubGroup(nullptr);
        FPDataDump::DumpForceGroup(nullptr);
        FPDataDump::DumpDumpRecord(nullptr);
        // This group is never added to the database and prints the number -1.
        ScenForceGroup empty;
        FPDataDump::DumpForceGroup(&empty);
    });
    EXPECT_EQ(page.substr(Head(page).size()),
              "No Force<br/>\nNo Task<br/>\n<h5>No BossTask:</h5><h5>PlanTask () :</h5>No Task<br/>\n"
              "No OpPlan<br/>\nNo MissionPlan<br/>\nNo Formation<br/>\nNo FormationSubGroup<br/>\n"
              " No ForceGroup<br/>\nNo Dump<br/>\nForce Group (-1) : 0 Members, No Subject<br/>\n");

    // The top unit of the other side has no superior.
    ScenRealForce* top = nullptr;
    for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !top; it.Next())
        if (it.Current() && !it.Current()->GetSuperForce() && !it.Current()->GetSupplyBase())
            top = it.Current();
    ASSERT_NE(top, nullptr);
    const std::string force = Page("top", [&] { FPDataDump::DumpForce(top); });
    EXPECT_NE(force.find("Current Super Force: None<br/>\n"), std::string::npos);
    EXPECT_EQ(force.find("\nBase: "), std::string::npos);
}

TEST_F(DemoDump, SubordinatesThreeLevelsDownArePrefixedWithFourDashes)
{
    ScenForceGroup group;
    // The group is filled from the HQ unit downwards. The page then shows the depth by its prefix:
    // the first line under "Subordinates" has no dashes, deeper ones have two and then four.
    group.SetRootForceWithMatchingSubordinates(command->GetHQUnit());
    const std::string page = Page("tree", [&] { FPDataDump::DumpForceGroup(&group); });
    EXPECT_NE(page.find("Subject:  (" + std::to_string(command->GetHQUnit()->GetObjectID()) + ") " + kPlayerHQ), std::string::npos);
    EXPECT_NE(page.find("Subordinates<br/>\n (" ), std::string::npos);
    EXPECT_NE(page.find("<br/>\n-- ("), std::string::npos);
    EXPECT_NE(page.find("<br/>\n---- ("), std::string::npos);
    EXPECT_NE(page.find("Members<br/>\n"), std::string::npos);
}

TEST_F(DemoDump, ThePlayerAndWeatherPages)
{
    ScenSide& side = *command->GetSide();
    CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
    // The player joins the database and gets its command before the dump, because the page prints
    // its object number and its force groups.
    document->GetScenarioDatabase()->Add(player.Get());
    player->SetCommand(command);
    const std::string name = std::string(side.GetName()) + " Player";
    const std::string page = Page(name, [&] { FPDataDump::DumpPlayer(side, player.Get(), document->GetGamePlan()); });
    EXPECT_NE(page.find("<h2>Player  (" + std::to_string(player->GetObjectID()) + ")  for side " + side.GetName() + ":</h2>"),
              std::string::npos);
    for (const char* heading : {"<h3>Game Plan Force Group</h3>", "<h3>Game Plan Rump Force Group</h3>",
                                "<h3>Human Player Force Group</h3>", "<h3>Player Tasks:</h3>"})
        EXPECT_NE(page.find(heading), std::string::npos) << heading;

    const std::string weather = Page("Weather", [] { FPDataDump::DumpWeather(); });
    EXPECT_NE(weather.find("Weather: "), std::string::npos);
    EXPECT_NE(weather.find("Day: 1    Pattern: "), std::string::npos);
    EXPECT_NE(weather.find("Hour\tLight Type\tBase Type\tStrength\tTemperature\tGround Type\tWind Direction\tWind Strength\tSea State\tSun State<br/>\n"),
              std::string::npos);
    // Each hour is a row that starts with its number, so a row for 23 shows that the table reaches
    // the last hour of the day.
    EXPECT_NE(weather.find("<br/>\n23\t"), std::string::npos);

    const std::string reinforcements = Page(std::string(side.GetName()) + " Reinforcements",
                                            [&] { FPDataDump::DumpReinforcements(side, side.GetReinforcementSchedule()); });
    EXPECT_NE(reinforcements.find(std::string("<h2>Reinforcements for side ") + side.GetName() + ":</h2><h3>Schedule: "),
              std::string::npos);
    const std::string tasks = Page("tasks", [&] { FPDataDump::DumpSideTasks(side); });
    // The search accepts a longer line of dashes too; 21 is the least that passes.
    EXPECT_NE(tasks.find(std::string(side.GetName()) + " Side Tasks<br/>\n" + std::string(21, '-')), std::string::npos);
}

TEST_F(DemoDump, PathsStayInTheDumpFolderAndTextsAreEscaped)
{
    // Open treats only the backslash as a folder separator. The slash and the quote become spaces,
    // which turns a/b"c.htm into "a b c.htm" inside Dump.
    EXPECT_TRUE(FPDataDump::Open("Dump\\a/b\"c.htm"));
    FPDataDump::Close();
    EXPECT_TRUE(fs::exists(scratch.File("Dump/a b c.htm")));

    // The inner folder really exists, so the refusal of "Dump\inner\x.htm" below comes from the
    // path rule and not from a missing folder.
    fs::create_directories(scratch.File("Dump/inner"));
    // The refused forms are climbing out of Dump, naming a parent folder, going one folder deeper,
    // using another folder, using no folder, and giving no file name.
    for (const char* path : {"Dump\\..\\..\\x.htm", "Dump\\..", "Dump\\inner\\x.htm", "Other\\x.htm", "x.htm", "Dump\\"})
        EXPECT_FALSE(FPDataDump::Open(path)) << path;
    EXPECT_FALSE(fs::exists(scratch.File("x.htm")));
    EXPECT_EQ(FPDataDump::MakeSafeFileName("..\\..\\x"), ".._.._x");
    // MakeSafeFileName turns each backslash into an underscore, so the dots become part of an
    // ordinary file name that Open accepts.
    EXPECT_TRUE(FPDataDump::Open("Dump\\" + FPDataDump::MakeSafeFileName("..\\..\\x") + ".htm"));
    FPDataDump::Close();
    EXPECT_TRUE(fs::exists(scratch.File("Dump/.._.._x.htm")));

    // The ampersand of the input must come out as one &amp; while those of &lt; and &gt; stay
    // single, so no text is escaped twice.
    const std::string page = Page("escaped", [] { FPDataDump::DumpErrorReport("<b>&", {"a<b"}); });
    EXPECT_NE(page.find("Scenario: &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_NE(page.find("a&lt;b\n<br/>\n"), std::string::npos);
}

TEST(DataDumpNames, ListsKeepTheirTextsAndNameUnknownCodes)
{
    // The names are compared with their trailing spaces and their spelling, since both are part of
    // the dumped text. Task type 26 has a name and 27 is past the list; a code outside a list,
    // negative ones included, is printed as a number instead of being used as an index.
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kTaskTypeNames, 26), "Blank");
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kPlanTaskTypeNames, 32), "Reachable Defend ");
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kPlanTaskTypeNames, 33), "Independend Move");
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kWeatherPatternNames, 3), "Late Rain    ");
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kTaskTypeNames, 27), "(unknown 27)");
    EXPECT_EQ(FPDataDump::GetName(FPDataDump::kSunStateNames, -1), "(unknown -1)");
}

TEST(DataDumpWithoutScenario, NothingIsOpened)
{
    // The scenario is global state, so a test that leaves its document loaded makes this
    // precondition fail.
    ASSERT_EQ(ScenScenario::Get(), nullptr);
    EXPECT_FALSE(FPDataDump::Open("Dump\\Weather.htm"));
    EXPECT_FALSE(FPDataDump::IsOpen());
}

TEST(DataDumpSwitch, TheEventQueueVerificationToggles)
{
    // The switch is static and starts off. Toggling it twice leaves it off again for later tests.
    EXPECT_FALSE(FPDataDump::IsEventQueueVerified());
    FPDataDump::ToggleEventQueueVerified();
    EXPECT_TRUE(FPDataDump::IsEventQueueVerified());
    FPDataDump::ToggleEventQueueVerified();
    EXPECT_FALSE(FPDataDump::IsEventQueueVerified());
}
