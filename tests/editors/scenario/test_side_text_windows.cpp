// A side's windows in the editor: the initial orders delay, whose values must
// fit the model's fixed point and minute count; the side's texts with the
// signature picture, which must lie within the pictures folder; the day's
// flights; the supply schedule; and their menu commands, one window per side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/media/text/TextConversions.h"
#include "editors/scenario/AirAvailabilityWindow.h"
#include "editors/scenario/DataEditWindow.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/InitialOrdersDelayWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/SideDataWindows.h"
#include "editors/scenario/ScenSideMsgsWindow.h"
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "support/PlotwrightSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PlotwrightSession;

// Each test gets its own session on the demo scenario, with the first side at hand. The side is a
// plain pointer into the open document, so it can be used only while that document stays open.
class SideTextWindows : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, which is why the tests use the
    // document and the side without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        allied = session.Document()->GetScenario()->GetSides()[0].Get();
    }
    // The command reaches the window's handler before SendMessage returns, and the pump then works
    // off whatever that handler queued. OK and Cancel can end the window, so a caller that wants
    // to check this takes the handle beforehand and doesn't touch the old pointer afterwards.
    void Click(platform::Window& window, int id)
    {
        platform::SendMessage(window.Handle(), platform::msg::Command, platform::CommandWParam(id, platform::BN_CLICKED),
                              0);
        session.Pump();
    }
    // Makes a file that exists but holds just the two letters that begin a bitmap. The stream is a
    // temporary, so it is flushed and closed by the end of the statement and the file is on disk
    // when the caller goes on.
    static void Touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "BM";
    }

    PlotwrightSession session;
    ScenSide* allied = nullptr;
};

TEST_F(SideTextWindows, TheDelayShowsPercentAndMinutesAndStoresOnlyThroughOK)
{
    // The starting values are pinned because the texts 100 and 0 expected below derive from them.
    // Raw values are compared so that equality is exact.
    ASSERT_EQ(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), CPodFloat(1.0).GetRaw());
    ASSERT_EQ(allied->GetInitialOrdersDelayPeriod().GetMinutes(), 0u);

    InitialOrdersDelayWindow* window = InitialOrdersDelayWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Initial Orders Delay - ") + allied->GetName());
    EXPECT_EQ(window->ModifierEdit().GetWindowText(), "100");
    EXPECT_EQ(window->PeriodEdit().GetWindowText(), "0");
    session.Pump();
    session.SaveDesktop("initial-orders-delay.png");

    // A row holds what is typed into the two edits, what the side must then store, and the percent
    // a newly opened window must show for it.
    struct Case {
        const char* modifier;
        const char* period;
        std::int32_t raw;
        std::uint32_t minutes;
        const char* shown;
    };
    // The model keeps a factor in steps of 1/4096, so 50 percent is 2048. 33 percent falls between
    // two steps (33 * 4096 / 100 = 1351.68), and the row checks that the window still shows 33 and
    // not a neighbouring fraction.
    const Case cases[] = {
        {"50", "120", CPodFloat(0.5).GetRaw(), 120, "50"},
        {"250", "", CPodFloat(2.5).GetRaw(), 0, "250"},  // an empty period is none
        {"33", "45", CPodFloat::Ratio(33, 100).GetRaw(), 45, "33"},
        {"0", "7", 0, 7, "0"},
    };
    for (const Case& c : cases) {
        window->ModifierEdit().SetWindowText(c.modifier);
        window->PeriodEdit().SetWindowText(c.period);
        // Taken before the click, since the window object can't be asked for its handle once OK
        // has ended it.
        const platform::WindowHandle handle = window->Handle();
        Click(*window, platform::IDOK);
        EXPECT_FALSE(platform::IsWindow(handle)) << c.modifier;
        EXPECT_EQ(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), c.raw) << c.modifier;
        EXPECT_EQ(allied->GetInitialOrdersDelayPeriod().GetMinutes(), c.minutes) << c.modifier;
        // A new window reads its texts from the side, so this checks the way back from the stored
        // value. It also serves the next row, and the one left by the last row is used for the
        // Cancel check.
        window = InitialOrdersDelayWindow::Create(allied, session.Frame());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ModifierEdit().GetWindowText(), c.shown) << c.modifier;
        // The row with the empty period comes back as "0", not as an empty edit.
        EXPECT_EQ(window->PeriodEdit().GetWindowText(), std::to_string(c.minutes)) << c.modifier;
    }

    // Cancel stores nothing.
    window->ModifierEdit().SetWindowText("400");
    Click(*window, platform::IDCANCEL);
    // The last row stored 0, so a zero here means that the 400 typed before Cancel was dropped.
    EXPECT_EQ(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), 0);
}

// OK is all or nothing: one bad edit keeps the window open and leaves both stored values alone.
// Each edit is judged by itself, though. With 200 and -5 typed, the modifier keeps its 200, while
// the period goes back to the stored 90.
TEST_F(SideTextWindows, ADelayTheModelCannotHoldIsRefusedAndItsEditShowsTheStoredValue)
{
    // These values differ from the initial 100 percent and 0 minutes, so an edit reset to the
    // stored value can be told from one reset to a default.
    allied->SetInitialOrdersDelayFactor(CPodFloat(1.5));
    allied->SetInitialOrdersDelayPeriod(ZRDuration(90u));
    InitialOrdersDelayWindow* window = InitialOrdersDelayWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* modifier;
        const char* period;
        const char* modifierShown;
        const char* periodShown;
    };
    // At 4096 steps to one, 600000000 percent would need 6,000,000 * 4096 = 24,576,000,000, far
    // beyond a signed 32-bit value. 52428800 percent needs 524288 * 4096 = 2147483648, just one
    // more than the largest such value.
    const Case cases[] = {
        {"600000000", "30", "150", "30"},  // 6,000,000 times normal wraps the fixed point
        {"52428800", "30", "150", "30"},   // one past the largest
        {"200", "-5", "200", "90"},        // no minute count
        {"99999999999", "99999999999", "150", "90"},
    };
    // The rows share one window because a refusal leaves it open. Both edits are written anew each
    // time, so nothing carries over from the row before.
    for (const Case& c : cases) {
        window->ModifierEdit().SetWindowText(c.modifier);
        window->PeriodEdit().SetWindowText(c.period);
        const platform::WindowHandle handle = window->Handle();
        Click(*window, platform::IDOK);
        // This must be fatal: had the window closed, the reads of its edits below would go through
        // a dead pointer.
        ASSERT_TRUE(platform::IsWindow(handle)) << c.modifier;
        EXPECT_EQ(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), CPodFloat(1.5).GetRaw()) << c.modifier;
        // In the first two rows the period of 30 is valid by itself, yet the stored 90 has to stay
        // because the modifier was refused.
        EXPECT_EQ(allied->GetInitialOrdersDelayPeriod().GetMinutes(), 90u) << c.modifier;
        EXPECT_EQ(window->ModifierEdit().GetWindowText(), c.modifierShown) << c.modifier;
        EXPECT_EQ(window->PeriodEdit().GetWindowText(), c.periodShown) << c.modifier;
    }
    // The largest that fits is taken.
    window->ModifierEdit().SetWindowText("52428799");
    // The period edit holds the valid 90 restored by the last row, so the modifier alone decides
    // whether this OK goes through.
    Click(*window, platform::IDOK);
    EXPECT_EQ(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), CPodFloat::Ratio(52428799, 100).GetRaw());
    // 52428799 percent comes to about 2147483607 steps, 40 below the limit. A value that had
    // wrapped would be negative.
    EXPECT_GT(allied->GetStoredInitialOrdersDelayFactor().GetRaw(), 0);
}

TEST_F(SideTextWindows, TheNineTextsAreStoredUnchangedOnOKAndOnASaveButNotOnCancel)
{
    const std::size_t editWindows = DataEditWindow::GetRegistry().size(); // the side bar's palette
    ScenSideMsgsWindow* window = ScenSideMsgsWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Side briefing for - ") + allied->GetName());
    EXPECT_EQ(window->Edit(ScenSideMsgsWindow::kBriefing).GetWindowText(), allied->GetBriefing());
    EXPECT_EQ(window->Edit(ScenSideMsgsWindow::kSignature).GetWindowText(), allied->GetSignatureImagePath());

    // The id makes every text different, so two fields stored in each other's place would be
    // noticed. The line break and the trailing space show that nothing is trimmed or converted on
    // the way to the side.
    const auto fill = [&](const std::string& prefix) {
        for (const std::int32_t id : ScenSideMsgsWindow::kEdits)
            window->Edit(id).SetWindowText(prefix + std::to_string(id) + "\r\nsecond line ");
    };
    // The order must follow kEdits, because the result is compared element by element with the
    // list that the next lambda builds from those ids.
    const auto stored = [&] {
        return std::vector<std::string>{allied->GetCommanderName(),       allied->GetCommanderTitle(),
                                        allied->GetSignatureImagePath(),  allied->GetBriefing(),
                                        allied->GetDecisiveVictoryText(), allied->GetMarginalVictoryText(),
                                        allied->GetDecisiveDefeatText(),  allied->GetMarginalDefeatText(),
                                        allied->GetStalemateText()};
    };
    // Repeats the text pattern of the fill above; a change to one needs the same change in the
    // other. The signature is among these texts, so what stands in its edit is stored as it is,
    // without the folder check made when a picture is chosen.
    const auto expected = [&](const std::string& prefix) {
        std::vector<std::string> texts;
        for (const std::int32_t id : ScenSideMsgsWindow::kEdits)
            texts.push_back(prefix + std::to_string(id) + "\r\nsecond line ");
        return texts;
    };
    const std::vector<std::string> before = stored();
    fill("cancelled ");
    Click(*window, platform::IDCANCEL);
    EXPECT_EQ(stored(), before);

    window = ScenSideMsgsWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    fill("saved ");
    // The commit writes the texts to the side but leaves the window open, so the same window can
    // be filled again below.
    EXPECT_TRUE(CommitAllDataEditWindows()); // what a save does first
    EXPECT_EQ(stored(), expected("saved "));
    // Another prefix than the one just committed, so that the check after OK can't be met by what
    // the save had already stored.
    fill("kept ");
    session.Pump();
    session.SaveDesktop("side-briefing.png");
    Click(*window, platform::IDOK);
    EXPECT_EQ(stored(), expected("kept "));
    // The count is compared with the one taken at the start, not with zero, because the palette
    // stays registered. A closed window left in the registry would still be visited by a later
    // commit.
    EXPECT_EQ(DataEditWindow::GetRegistry().size(), editWindows);
}

// The choice is judged by where the file really lies, with links and .. resolved and letter case
// ignored. An accepted file goes into the edit as a path relative to the program folder, with
// backslashes and the spelling found on disk.
TEST_F(SideTextWindows, ASignatureIsTakenOnlyWhenItsRealPathLiesWithinThePicturesFolder)
{
    const fs::path program = session.folder.path;
    const fs::path pictures = program / "Graphics" / "Scenario";
    Touch(pictures / "Allied" / "General.bmp");
    Touch(pictures / "Top.bmp");
    Touch(program / "Graphics" / "Outside.bmp");
    // The folder's name begins with "Scenario", so a check that compared just the start of the
    // path text would let this file in.
    Touch(program / "Graphics" / "ScenarioOld" / "Near.bmp");
    // Both links have a path inside the pictures folder and a target outside it, so they tell a
    // check of the real path from a check of the text.
    fs::create_symlink(program / "Graphics" / "Outside.bmp", pictures / "Linked.bmp");
    fs::create_directory_symlink(program / "Graphics" / "ScenarioOld", pictures / "Old");
    // Put into the edit before each choice. A refused choice must leave exactly this text, and the
    // file dialog must open with it.
    const std::string start = "Graphics\\Scenario\\Default\\Allied.bmp";
    const std::string before = allied->GetSignatureImagePath();

    struct Case {
        const char* name;
        std::string chosen;
        std::string stored; // empty: refused with the warning
    };
    std::string shouted = pictures.string() + "/Allied/General.bmp";
    // The folders above the pictures are put in capitals too, not just the file's name. The cast
    // to unsigned char is needed because toupper is undefined for negative values, which a plain
    // char can hold.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {"a subfolder", (pictures / "Allied" / "General.bmp").string(), "Graphics\\Scenario\\Allied\\General.bmp"},
        {"the folder itself", (pictures / "Top.bmp").string(), "Graphics\\Scenario\\Top.bmp"},
        {"letter case", shouted, "Graphics\\Scenario\\Allied\\General.bmp"},
        {"another folder", (program / "Graphics" / "Outside.bmp").string(), ""},
        {"a folder sharing the name's start", (program / "Graphics" / "ScenarioOld" / "Near.bmp").string(), ""},
        {"through ..", (pictures / ".." / "Outside.bmp").string(), ""},
        {"a linked file", (pictures / "Linked.bmp").string(), ""},
        {"a linked folder", (pictures / "Old" / "Near.bmp").string(), ""},
        {"a file that is not there", (pictures / "Missing.bmp").string(), ""},
    };
    for (const Case& c : cases) {
        ScenSideMsgsWindow* window = ScenSideMsgsWindow::Create(allied, session.Frame());
        ASSERT_NE(window, nullptr);
        platform::EditControl& signature = window->Edit(ScenSideMsgsWindow::kSignature);
        signature.SetWindowText(start);
        // Clearing first leaves just this row's dialog and message in the prompter, so the counts
        // below don't include earlier rows. The answer has to be set before the click, because the
        // dialog is asked for while the command runs.
        session.prompter.Clear();
        session.prompter.AnswerFile(c.chosen);
        Click(*window, ScenSideMsgsWindow::kChooseSignature);
        ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u) << c.name;
        const platform::FileDialogRequest& asked = session.prompter.FileDialogsShown()[0];
        EXPECT_EQ(asked.filter, "Windows or OS/2 Bitmap (*.bmp)|*.bmp||");
        EXPECT_EQ(asked.fileName, start);
        EXPECT_NE(asked.flags & platform::OFN_FILEMUSTEXIST, 0u);
        EXPECT_NE(asked.flags & platform::OFN_NOCHANGEDIR, 0u);
        if (c.stored.empty()) {
            EXPECT_EQ(signature.GetWindowText(), start) << c.name;
            ASSERT_EQ(session.prompter.Shown().size(), 1u) << c.name;
            // The folder is named in full with forward slashes, unlike the backslashes of a stored
            // path.
            EXPECT_EQ(session.prompter.Shown()[0].text, "The bitmap you wish to use must be saved within " +
                                                            program.string() +
                                                            "/Graphics/Scenario/.  The bitmap location has not "
                                                            "been changed.");
            // In Win32 this icon's value spans two bits that other icons use singly, so the masked
            // flags are compared with the whole value. A test for nonzero would accept those icons
            // as well.
            EXPECT_EQ(session.prompter.Shown()[0].flags & platform::MB_ICONEXCLAMATION, platform::MB_ICONEXCLAMATION);
        } else {
            EXPECT_EQ(signature.GetWindowText(), c.stored) << c.name;
            EXPECT_TRUE(session.prompter.Shown().empty()) << c.name;
        }
        Click(*window, platform::IDCANCEL);
    }
    EXPECT_EQ(allied->GetSignatureImagePath(), before); // every window was cancelled
}

// A day keeps its flights in two places, the count that GetFlights reads and the arrivals of block
// 0. A changed cell must reach both and leave the day's remaining counts alone.
TEST_F(SideTextWindows, TheFlightsOfEachDayAreShownAndStoredInBothCountsOnOKAndOnASave)
{
    const std::size_t editWindows = DataEditWindow::GetRegistry().size(); // the side bar's palette
    allied->SetAirAvailabilityDays(3);
    auto& days = allied->GetAirAvailability();
    // Gives the days 10, 20 and 30 flights, so a row that showed or stored the wrong day would
    // stand out.
    for (std::size_t i = 0; i < days.size(); ++i)
        AirAvailabilityCtrl::SetFlights(days[i], static_cast<std::int32_t>(10 * (i + 1)));
    days[1].GetBlock(1).availableFlights = 7; // the other counts are not the window's

    AirAvailabilityWindow* window = AirAvailabilityWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    AirAvailabilityCtrl* grid = window->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(window->Text(), std::string("Air Availability - ") + allied->GetName());
    ASSERT_EQ(grid->GetRowCount(), 3);
    // Column 0 names the day and column 1 holds its flights; row 0 is day 1. A missing or
    // different cell yields "(none)", so the test reports a mismatch instead of crashing.
    const auto text = [&](int column, int row) {
        auto* cell = dynamic_cast<GridTextCell*>(grid->GetCell(grid->GetCellIndex(column, row)));
        return cell ? cell->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text(0, 2), "Day 3");
    EXPECT_EQ(text(1, 0), "10");
    EXPECT_EQ(text(1, 2), "30");
    EXPECT_EQ(grid->Header().GetItemText(1), "Flights");
    EXPECT_EQ(grid->Header().GetItemFormat(1) & platform::HDF_RIGHT, platform::HDF_RIGHT);
    session.Pump();
    session.SaveDesktop("air-availability.png");

    // This changes the cell's text alone; the side learns of it at the next commit or OK.
    const auto set = [&](int row, const std::string& value) {
        dynamic_cast<GridTextCell*>(grid->GetCell(grid->GetCellIndex(1, row)))->SetText(value);
    };
    const std::int32_t changes = allied->GetChangeCounter();
    set(0, "");
    set(2, "45");
    EXPECT_TRUE(CommitAllDataEditWindows()); // a save commits the open grid
    // The counter is how a change to the side is noticed, so storing flights has to raise it.
    EXPECT_GT(allied->GetChangeCounter(), changes);
    // The emptied cell counts as 0 flights, the untouched day 2 keeps its 20, and day 3 takes the
    // 45.
    const std::int32_t expected[] = {0, 20, 45};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(AirAvailabilityCtrl::GetFlights(days[i]), expected[i]);
        EXPECT_EQ(days[i].GetBlock(0).arrivingFlights, expected[i]);
    }
    EXPECT_EQ(days[1].GetBlock(1).availableFlights, 7);

    set(1, "5");
    Click(*window, platform::IDCANCEL);
    // Still the 20 from before the save: the 5 typed afterwards went with the cancelled window.
    EXPECT_EQ(days[1].GetBlock(0).arrivingFlights, 20);
    EXPECT_EQ(DataEditWindow::GetRegistry().size(), editWindows);

    window = AirAvailabilityWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    // The grid is fetched again from the new window, because the earlier pointer and the lambdas
    // that use it belong to the one just closed.
    dynamic_cast<GridTextCell*>(window->GetGrid()->GetCell(window->GetGrid()->GetCellIndex(1, 1)))->SetText("6");
    Click(*window, platform::IDOK);
    EXPECT_EQ(days[1].GetBlock(0).arrivingFlights, 6);

    // A side without days shows an empty grid and stores nothing.
    allied->SetAirAvailabilityDays(0);
    window = AirAvailabilityWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetGrid()->GetRowCount(), 0);
    Click(*window, platform::IDOK);
    EXPECT_TRUE(allied->GetAirAvailability().empty());
}

TEST_F(SideTextWindows, TheSupplyScheduleEditsEachDaysShareAndEachEntryPointsPrioritiesAndFollowsTheSide)
{
    ScenScenario* scenario = session.Document()->GetScenario();
    // Two days are 2880 minutes. The day on which the scenario ends counts too, which gives three
    // days.
    scenario->SetEndTime(scenario->GetStartTime() + ZRDuration(2u * 24 * 60));
    ASSERT_EQ(scenario->GetDayCount(), 3);
    allied->SyncDailySupplyPriorities(3);
    ASSERT_GE(allied->GetEntryPoints().size(), 1u);
    ScenSupplyEntryPoint* first = allied->GetEntryPoints()[0];
    first->SyncDailyPriorities(3);
    first->SetDailyPriority(2, 7);
    // Day 9 lies outside the three days. The daily grid therefore has two rows, while the entry
    // points' grid still has a row for day 3, as its rows don't depend on these records.
    allied->FindDailySupplyPriority(3)->SetDay(9); // day 3 has no record now
    const int points = static_cast<int>(allied->GetEntryPoints().size());

    SupplyPrioritiesWindow* window = SupplyPrioritiesWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Supply Schedule - ") + allied->GetName());
    DailySupplyPriorityGridCtrl& daily = window->DailyGrid();
    SEPPriorityGridCtrl& sep = window->EntryPointGrid();
    EXPECT_TRUE(platform::IsWindowVisible(window->StatusGrid()));
    EXPECT_EQ(window->StatusGrid().GetRowCount(), points);
    const auto dailyCell = [&](int column, int row) {
        return dynamic_cast<GridTextCell*>(daily.GetCell(daily.GetCellIndex(column, row)));
    };
    // The two grids count rows differently. Here row 0 holds the titles, so row 2 is day 2; in the
    // daily grid row 0 is already day 1. Their cells are also of different types, hence the two
    // casts.
    const auto sepCell = [&](int column, int row) {
        return dynamic_cast<ScrollGridTextCell*>(sep.GetCell(sep.GetCellIndex(column, row)));
    };
    ASSERT_EQ(daily.GetRowCount(), 2);
    EXPECT_EQ(dailyCell(0, 1)->GetText(), "2");
    ASSERT_TRUE(sep.IsFilled());
    ASSERT_EQ(sep.GetRowCount(), 4); // the titles and three days
    ASSERT_EQ(sep.GetColumnCount(), points + 1);
    EXPECT_EQ(sepCell(0, 0)->GetText(), "Day");
    EXPECT_EQ(sepCell(1, 0)->GetText(), "SEP 1");
    EXPECT_EQ(sepCell(0, 3)->GetText(), "3");
    EXPECT_EQ(sepCell(1, 2)->GetText(), "7");
    session.Pump();
    session.SaveDesktop("supply-schedule.png");

    // Shares in percent, a restricted day, a share the fixed point cannot hold, an entry point's day.
    dailyCell(DailySupplyPriorityGridCtrl::kPriorityColumn, 0)->SetText("37.5");
    // The restriction is typed as a number, and the 2 must count as restricted, not just a 1.
    dailyCell(DailySupplyPriorityGridCtrl::kRestrictedColumn, 0)->SetText("2");
    dailyCell(DailySupplyPriorityGridCtrl::kPriorityColumn, 1)->SetText("600000000");
    // Read before the commit, as this is the share that has to survive the refused 600000000.
    const std::int32_t dayTwoShare = allied->FindDailySupplyPriority(2)->GetPriority().GetRaw();
    sepCell(1, 1)->SetText("12");
    sepCell(1, 3)->SetText("");
    EXPECT_TRUE(CommitAllDataEditWindows());
    // 37.5 percent is exactly 1536 steps of 1/4096, so no rounding enters this comparison.
    EXPECT_EQ(allied->FindDailySupplyPriority(1)->GetPriority().GetRaw(), CPodFloat(0.375).GetRaw());
    EXPECT_TRUE(allied->FindDailySupplyPriority(1)->IsRestricted());
    EXPECT_EQ(allied->FindDailySupplyPriority(2)->GetPriority().GetRaw(), dayTwoShare);
    // The refused cell goes back to the stored share, but the commit still succeeds and stores the
    // other cells. This differs from the delay window, where one bad edit holds back both values.
    EXPECT_EQ(dailyCell(DailySupplyPriorityGridCtrl::kPriorityColumn, 1)->GetText(),
              PercentToText(dayTwoShare / 4096.0));
    EXPECT_EQ(first->GetDailyPriority(1), 12);
    EXPECT_EQ(first->GetDailyPriority(2), 7);
    EXPECT_EQ(first->GetDailyPriority(3), 0);
    // Fill reads the side again, so the text now comes from the stored share and not from what was
    // typed.
    daily.Fill();
    EXPECT_EQ(dailyCell(DailySupplyPriorityGridCtrl::kPriorityColumn, 0)->GetText(), "37.5");
    allied->FindDailySupplyPriority(2)->SetPriority(CPodFloat(1.0));
    daily.Fill();
    EXPECT_EQ(dailyCell(DailySupplyPriorityGridCtrl::kPriorityColumn, 1)->GetText(), "100.0");

    // An entry point added on the map while the window is open gets its column, synced to the days;
    // one removed loses its column.
    CPtr<ScenSupplyEntryPoint> added(new ScenSupplyEntryPoint());
    allied->GetDatabase()->Add(added.Get());
    added->SetLocation({9000, 15950});
    allied->AddEntryPoint(added.Get());
    // Nothing is pumped or refilled between adding the point and this check, so the grid must
    // follow the side's change at once.
    ASSERT_EQ(sep.GetColumnCount(), points + 2);
    EXPECT_EQ(sepCell(points + 1, 0)->GetText(), "SEP " + std::to_string(points + 1));
    EXPECT_EQ(sep.GetColumnEntryPoint(points + 1), added.Get());
    EXPECT_EQ(static_cast<int>(added->GetDailyPriorityList().size()), 3);
    EXPECT_EQ(sepCell(points + 1, 3)->GetText(), std::to_string(added->GetDailyPriority(3)));
    // The pointer to the removed point isn't used after this.
    allied->RemoveEntryPoint(first);
    EXPECT_EQ(sep.GetColumnCount(), points + 1);
    EXPECT_EQ(sep.GetColumnEntryPoint(points), added.Get());
    // The title keeps its number while the column moves left. With one entry point at the start,
    // the added one is titled "SEP 2" in column 2 and stays "SEP 2" when it moves to column 1.
    EXPECT_EQ(sepCell(points, 0)->GetText(), "SEP " + std::to_string(points + 1));

    // Cancel stores nothing; OK does.
    sepCell(points, 2)->SetText("55");
    Click(*window, platform::IDCANCEL);
    EXPECT_NE(added->GetDailyPriority(2), 55);
    window = SupplyPrioritiesWindow::Create(allied, session.Frame());
    ASSERT_NE(window, nullptr);
    // The cell is looked up through the new window, since the references and lambdas above still
    // point to the grids of the cancelled one.
    auto* cell = dynamic_cast<ScrollGridTextCell*>(
        window->EntryPointGrid().GetCell(window->EntryPointGrid().GetCellIndex(points, 2)));
    ASSERT_NE(cell, nullptr);
    cell->SetText("55");
    Click(*window, platform::IDOK);
    EXPECT_EQ(added->GetDailyPriority(2), 55);
}

// Each kind of window has a registry keyed by side. It makes a repeated command find the open
// window, and it lets the scenario's closing end them.
TEST_F(SideTextWindows, EachSideCommandOpensOneWindowPerSideBringsItForwardAndTheClosingEndsThem)
{
    struct Case {
        int command;
        SideWindowKind kind;
        const char* caption;
        const char* picture;
    };
    const Case cases[] = {
        {plotwright::kAirAvailability, SideWindowKind::AirAvailability, "Air Availability - ", "side-window-air.png"},
        {plotwright::kVictoryConditions, SideWindowKind::VictoryConditions, "Victory Conditions - ",
         "side-window-victory.png"},
        {plotwright::kSupplySchedule, SideWindowKind::SupplySchedule, "Supply Schedule - ", "side-window-supply.png"},
        {plotwright::kBriefing, SideWindowKind::Briefing, "Side briefing for - ", "side-window-briefing.png"},
        {plotwright::kInitialOrdersDelay, SideWindowKind::InitialOrdersDelay, "Initial Orders Delay - ",
         "side-window-delay.png"},
    };
    ScenSide* german = session.Document()->GetScenario()->GetSides()[1].Get();
    // The command works on the selected side, so the selection must come first. The window is then
    // looked up in the registry instead of being returned by the command.
    const auto open = [&](const Case& c, ScenSide* side) {
        ToolSelections::GetInstance().Select(ToolSelectedSide(side));
        EXPECT_TRUE(session.Frame()->GetCommandState(c.command).enabled) << c.command;
        session.Command(c.command);
        return SideWindowRegistry::Of(c.kind).Find(side);
    };
    // A smaller index means nearer to the front. A window that isn't in the list gets the list's
    // length and so ranks behind the rest.
    const auto index = [](platform::Window* window) {
        const auto order = platform::GetTopLevelWindows();
        return std::find(order.begin(), order.end(), window) - order.begin();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SideWindowRegistry& registry = SideWindowRegistry::Of(c.kind);
        platform::Window* first = open(c, allied);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(platform::IsWindowVisible(*first));
        EXPECT_EQ(first->Text(), std::string(c.caption) + allied->GetName());
        session.SaveDesktop(c.picture);
        platform::Window* other = open(c, german);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
        // The newly opened window must come in front; the repeated command below has to turn this
        // order round.
        EXPECT_LT(index(other), index(first));
        EXPECT_EQ(open(c, allied), first); // asked again: the same window, brought forward
        EXPECT_EQ(registry.GetCount(), 2u);
        EXPECT_LT(index(first), index(other));
        // Cancel ends the window and its entry
        platform::SendMessage(other->Handle(), platform::msg::Command,
                              platform::CommandWParam(platform::IDCANCEL, platform::BN_CLICKED), 0);
        session.Pump();
        EXPECT_EQ(registry.GetCount(), 1u);
        // Opened again so that both sides have a window of this kind when the scenario closes.
        // After five kinds that makes ten windows to end.
        EXPECT_NE(open(c, german), nullptr);
        EXPECT_EQ(registry.GetCount(), 2u);
    }
    // The scenario's closing ends every window of every kind.
    session.prompter.Answer(platform::IDNO);
    // The answer is set beforehand because a question would be asked while this command runs.
    // Afterwards the side pointers must not be used, as their document is gone.
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(SideWindowRegistry::Of(c.kind).GetCount(), 0u) << c.command;
    // Here the registry has to be empty, not just back to its starting count, because the side
    // bar's palette goes with the scenario.
    EXPECT_TRUE(DataEditWindow::GetRegistry().empty());
    for (platform::Window* window : platform::GetTopLevelWindows())
        EXPECT_EQ(dynamic_cast<platform::Dialog*>(window), nullptr) << window->Text();
}

// Storing must depend on whether a day was edited. Writing every shown value back would overwrite
// the demo's arrivals as soon as someone opened the window and pressed OK.
TEST_F(SideTextWindows, OKOnTheDemosFlightsKeepsEveryDaysArrivalsAndAnEditedDayStoresBothCounts)
{
    ScenSide* german = session.Document()->GetScenario()->GetSides()[1].Get();
    struct Counts {
        std::int32_t shown, arriving;
    };
    // Returns copies, so a list taken before an edit stays as it was while the side changes.
    const auto counts = [](ScenSide* side) {
        std::vector<Counts> all;
        for (const ScenAirAvailability& day : side->GetAirAvailability())
            all.push_back({AirAvailabilityCtrl::GetFlights(day), day.GetBlock(0).arrivingFlights});
        return all;
    };
    const auto open = [&](ScenSide* side) {
        ToolSelections::GetInstance().Select(ToolSelectedSide(side));
        session.Command(plotwright::kAirAvailability);
        return dynamic_cast<AirAvailabilityWindow*>(SideWindowRegistry::Of(SideWindowKind::AirAvailability).Find(side));
    };
    for (ScenSide* side : {allied, german}) {
        const std::vector<Counts> before = counts(side);
        ASSERT_FALSE(before.empty());
        // the demo's source gives only the count the game reads
        EXPECT_NE(before[0].shown, before[0].arriving);
        AirAvailabilityWindow* window = open(side);
        ASSERT_NE(window, nullptr);
        // Commits without an edit, then OK does so again; neither may touch the arrivals.
        EXPECT_TRUE(CommitAllDataEditWindows()); // a save while it is open
        Click(*window, platform::IDOK);
        const std::vector<Counts> after = counts(side);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].shown, before[i].shown) << i;
            EXPECT_EQ(after[i].arriving, before[i].arriving) << i;
        }
    }

    // An edited day stores its value in both counts, through a save and then OK.
    const std::vector<Counts> before = counts(allied);
    AirAvailabilityWindow* window = open(allied);
    ASSERT_NE(window, nullptr);
    AirAvailabilityCtrl* grid = window->GetGrid();
    // Row 1 is day 2, so a neighbour on either side can show whether the edit spilled over.
    dynamic_cast<GridTextCell*>(grid->GetCell(grid->GetCellIndex(1, 1)))->SetText("9");
    EXPECT_TRUE(CommitAllDataEditWindows());
    EXPECT_EQ(counts(allied)[1].arriving, 9);
    // A second edit in the window that has just been saved: emptying the cell must replace the
    // stored 9 with 0 in both counts.
    dynamic_cast<GridTextCell*>(grid->GetCell(grid->GetCellIndex(1, 1)))->SetText("");
    Click(*window, platform::IDOK);
    const std::vector<Counts> after = counts(allied);
    EXPECT_EQ(after[1].shown, 0);
    EXPECT_EQ(after[1].arriving, 0);
    // The days before and after the edited one keep their arrivals, even though the window was
    // saved and then closed with OK.
    for (std::size_t i : {std::size_t{0}, std::size_t{2}})
        EXPECT_EQ(after[i].arriving, before[i].arriving) << i;
}

} // namespace
