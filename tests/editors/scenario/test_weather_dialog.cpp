// The Weather dialog over the scenario's weather region: the probabilities of
// the generated weather types and the day-by-day grid, written to the region
// on OK only, with hours and temperatures brought within their bounds.
#include <gtest/gtest.h>

#include <set>

#include "app/documents/GameEventThread.h"
#include "app/documents/Win32GameDocument.h"
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "foundation/base/ZRAlert.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenScenario.h"
#include "support/PlotwrightSession.h"
#include "support/ScenarioBuilder.h"
#include "support/StateDigest.h"

namespace {

using namespace platform;

// Stands in as the handler of Warning alerts for as long as the object lives, keeping the texts in
// the order shown. It has to exist before the code that warns runs, and its destructor takes the
// registration back so that no later alert reaches a dead object.
class RecordingWarnings : public ZRAlertImp {
public:
    RecordingWarnings() { RegisterAlertImp(ZRAlertKind::Warning, this); }
    ~RecordingWarnings() override { UnregisterAlertImp(ZRAlertKind::Warning, this); }
    // Leaves the answer behind the pointer untouched; a caller that reads it gets whatever it put
    // there itself.
    void Ask(const std::string&, int*) override {}
    void Show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Builds a three-day region with two weight sets and one day that differ from the defaults, then
// opens the dialog on it under a plain parent window. Tests read cells and edits through the
// dialog and compare them with the region, to which the dialog holds a reference.
class WeatherDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSoundBackend(SoundBackend::Headless);
        // Drops the sounds logged so far, so that the front of the log in the OK test is a sound
        // of that test.
        TakeSoundLog();
        // The template is looked up in this module, so it has to be registered before
        // CreateFromTemplate and stay so until the dialog is gone.
        RegisterResourceModule(&PlotwrightResources());
        scentest::RegisterClasses();
        builder.Settings("Weather", scentest::At(1944, 6, 6, 6, 30), scentest::At(1944, 6, 9, 6, 30));
        region = builder.AddWeatherRegion("Normandy", 3);
        ASSERT_NE(region, nullptr);
        // The weights of types 0 and 1 differ, so a switch of type shows in the edits, and a write
        // to the wrong type would show in the region.
        WeatherPatternWeights better;
        better.persistWeight = CPodFloat(0.25);
        better.rainWeight = CPodFloat(1.5);
        region->SetPatternWeights(0, better);
        WeatherPatternWeights worse;
        worse.snowWeight = CPodFloat(2.0);
        region->SetPatternWeights(1, worse);
        // Day 2 alone is designed away from the defaults. Day 1 keeps the builder's sunrise of 6
        // and minimum of 12, which the Cancel test relies on.
        scentest::ScenarioBuilder::DesignDay(region->GetDays()[1], {.pattern = 1, .sunrise = 7, .sunset = 19,
                                                                     .minTemperature = 9, .maxTemperature = 17});
        ASSERT_TRUE(parent.Open({0, 0, 800, 700}));
        dialogPtr = std::make_unique<PWWeatherDialog>(*builder.Root().GetDefaultWeatherRegion());
        ASSERT_TRUE(dialog().CreateFromTemplate(PWWeatherDialog::kTemplate, &parent));
        ASSERT_NE(dialog().GetGrid(), nullptr);
    }
    void TearDown() override
    {
        // The window goes first, then the object behind it, then the resources it was made from. A
        // test that failed in SetUp may have no dialog or no window, hence both checks.
        if (dialogPtr && dialogPtr->IsCreated())
            DestroyWindow(*dialogPtr);
        dialogPtr.reset();
        UnregisterResourceModule(&PlotwrightResources());
    }
    // Column and row both count from 0. The cast is dereferenced unchecked, so this is for cells
    // that are text cells; the pattern in column 1 is reached through a cast of its own.
    GridTextCell& TextCell(int column, int row)
    {
        PWWeatherPatternGridCtrl& grid = *dialog().GetGrid();
        return *dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
    }
    // Leaves the edit as a click elsewhere would.
    void Type(int position, const std::string& text)
    {
        // Setting the text alone does not commit it. The dialog takes the value over on the
        // kill-focus notification, which is sent rather than posted, so the stored row is up to
        // date when Type returns.
        EditControl& edit = dialog().ProbabilityEdit(position);
        edit.SetWindowText(text);
        SendMessage(dialog().Handle(), msg::Command, CommandWParam(edit.Id(), EN_KILLFOCUS),
                    static_cast<LParam>(edit.Handle()));
    }

    scentest::ScenarioBuilder builder;
    ScenWeatherRegion* region = nullptr;
    // Declared before dialogPtr and therefore destroyed after it, so the dialog never outlives its
    // parent window.
    dwtest::Parent parent;
    std::unique_ptr<PWWeatherDialog> dialogPtr;
    PWWeatherDialog& dialog() { return *dialogPtr; }
};

TEST_F(WeatherDialogTest, ShowsTheTypesRowsAndTheDaysOfTheRegion)
{
    EXPECT_EQ(dialog().Text(), "Weather");
    ComboBoxControl& types = dialog().TypeCombo();
    ASSERT_EQ(types.GetCount(), 3);
    EXPECT_EQ(types.GetLBText(0), "Better Weather");
    EXPECT_EQ(types.GetLBText(2), "Seasonal Weather");
    EXPECT_EQ(types.GetCurSel(), 0);
    // Stored weights are shown with two decimals. Position 0 is the persist weight, 2 the rain
    // weight and 5 the snow weight; those not set in SetUp show as zero.
    const char* better[] = {"0.25", "0.00", "1.50", "0.00", "0.00", "0.00"};
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(dialog().ProbabilityEdit(position).GetWindowText(), better[position]) << position;
    // Selecting in code sends no notification, as in Win32, so the change message is sent by hand
    // to make the dialog reload the edits.
    types.SetCurSel(1);
    SendMessage(dialog().Handle(), msg::Command, CommandWParam(PWWeatherDialog::kTypeCombo, CBN_SELCHANGE),
                static_cast<LParam>(types.Handle()));
    EXPECT_EQ(dialog().ProbabilityEdit(5).GetWindowText(), "2.00"); // snow of Worse Weather

    PWWeatherPatternGridCtrl& grid = *dialog().GetGrid();
    EXPECT_EQ(grid.Id(), PWWeatherDialog::kGridPlaceholder);
    ASSERT_EQ(grid.GetColumnCount(), 7);
    ASSERT_EQ(grid.GetRowCount(), 3);
    const std::int32_t widths[] = {35, 90, 90, 55, 55, 60, 60};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), widths[c]) << c;
    EXPECT_EQ(grid.Header().GetItemText(5), "MinTemp");
    // Rows count from 0 but the day number shown counts from 1, so row 1 is day 2, the day
    // designed in SetUp.
    EXPECT_EQ(TextCell(0, 1).GetText(), "2");
    EXPECT_EQ(TextCell(3, 1).GetText(), "07:00");
    EXPECT_EQ(TextCell(4, 1).GetText(), "19:00");
    EXPECT_EQ(TextCell(5, 1).GetText(), "9");
    EXPECT_EQ(TextCell(3, 1).alignment, 1);
    auto* pattern = dynamic_cast<FPWeatherPatternGridCell*>(grid.GetCell(grid.GetCellIndex(1, 1)));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetCurrentIndex(), 1);
}

TEST_F(WeatherDialogTest, AProbabilityThatIsNegativeUnreadableOrTooLargeIsRefusedAndTheStoredValueShown)
{
    // Text typed, text left in the edit afterwards, and the raw value then held by the dialog's
    // row. Raw values carry 12 fraction bits: 0.5 is 0.5 * 4096 = 2048.
    struct Case {
        const char* typed;
        const char* shown;
        std::int32_t raw;
    };
    // The cases run in order on one edit, and a refused entry falls back to what the case before
    // it stored. "-1" shows 0.50 from the first case, while "nan" shows 0.00 because "0" came just
    // before. Accepted text stays as typed ("0.5"), refused text is replaced by the two-decimal
    // form ("0.50"). 524287 is the largest whole number that fits: times 4096 it is 2147479552,
    // and one more would pass the 32-bit limit.
    const Case cases[] = {
        {"0.5", "0.5", 2048},  {"-1", "0.50", 2048}, {"abc", "0.50", 2048},
        {"1e9", "0.50", 2048},  {"524287", "524287", 524287 * 4096}, {"0", "0", 0},
        {"nan", "0.00", 0},
    };
    for (const Case& c : cases) {
        Type(0, c.typed);
        EXPECT_EQ(dialog().ProbabilityEdit(0).GetWindowText(), c.shown) << c.typed;
        // GetRow reads the dialog's working copy, not the region, which is written on OK.
        EXPECT_EQ(dialog().GetRow(0).persistWeight.GetRaw(), c.raw) << c.typed;
    }
}

TEST_F(WeatherDialogTest, CancelLeavesTheRegionAsItWasAfterEditsInTheGrid)
{
    const WeatherPatternWeights before = region->GetPatternWeights(0);
    // Taken after SetUp's own writes, so an equal counter at the end means that neither the edits
    // nor Cancel touched the region.
    const std::int32_t changes = region->GetChangeCounter();
    TextCell(3, 0).SetText("09:00");
    TextCell(5, 0).SetText("30");
    Type(1, "3");
    dialog().OnCancel();
    EXPECT_EQ(region->GetDays()[0].GetSunriseHour(), 6);
    EXPECT_EQ(region->GetDays()[0].GetMinTemperature(), 12);
    EXPECT_EQ(region->GetPatternWeights(0), before);
    EXPECT_EQ(region->GetChangeCounter(), changes);
}

TEST_F(WeatherDialogTest, OkWritesTheDaysWithHoursAndTemperaturesWithinTheirBoundsAndWarnsOnce)
{
    // Registered before OnOK, which warns while it runs, and unregistered when the test ends.
    RecordingWarnings warnings;
    // day 1: sunrise 1 and sunset 8; day 2: 11:00 and "0730" as sunset; day 3: minimum above maximum
    TextCell(3, 0).SetText("1");
    TextCell(4, 0).SetText("08:00");
    TextCell(3, 1).SetText("11:00");
    TextCell(4, 1).SetText("123456");
    // A minimum above the maximum is lowered to it: 25 and 18 become 18 and 18.
    TextCell(5, 2).SetText("25");
    TextCell(6, 2).SetText("18");
    // An empty temperature reads as 0, which is stored as it is.
    TextCell(5, 1).SetText("");
    Type(0, "0.5");
    const std::int32_t changes = region->GetChangeCounter();
    dialog().OnOK();

    const auto& days = region->GetDays();
    // "1" is read as hours and minutes, 1 / 100 = 0, and hour 0 is then raised to the earliest
    // sunrise, 2.
    EXPECT_EQ(days[0].GetSunriseHour(), 2);
    // 8 lies below the earliest sunset and is raised to 14; below, a sunrise of 11 is lowered to
    // the latest one, 10.
    EXPECT_EQ(days[0].GetSunsetHour(), 14);
    EXPECT_EQ(days[1].GetSunriseHour(), 10);
    EXPECT_EQ(days[1].GetSunsetHour(), 14); // more than four digits read as 0
    EXPECT_EQ(days[1].GetMinTemperature(), 0);
    EXPECT_EQ(days[1].GetPattern(), 1);
    EXPECT_EQ(days[2].GetMinTemperature(), 18);
    EXPECT_EQ(days[2].GetMaxTemperature(), 18);
    EXPECT_EQ(region->GetPatternWeights(0).persistWeight, CPodFloat(0.5));
    // OK writes back the type that was not selected as well, so its weights have to come through
    // unchanged.
    EXPECT_EQ(region->GetPatternWeights(1).snowWeight, CPodFloat(2.0));
    EXPECT_GT(region->GetChangeCounter(), changes);
    // Four hours on two days were out of bounds, yet the user is told once for the whole grid.
    ASSERT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(warnings.shown[0], "Sunrise must be between 0200 and 1000 and sunset must be between 1400 and 2200. "
                                 "The values have been adjusted to within these bounds.");
    EXPECT_EQ(TakeSoundLog().front(), "SystemDefault");
}

// The digits left after dropping separators are read as one number hhmm and divided by 100: "7:30"
// gives 730 and so 7. A bare "1" is therefore hour 0, not 1. Minutes are not checked ("2399" is
// 23), while an hour past 23, a negative number, too many digits or no digits give 0.
TEST(WeatherHours, ReadWithTheirSeparatorsRemoved)
{
    struct Case {
        const char* text;
        int hour;
    };
    const Case cases[] = {{"0730", 7}, {"7:30", 7}, {"7.30", 7}, {"7,3;0", 7}, {"07:00", 7}, {"2399", 23},
                          {"2400", 0}, {"123456", 0}, {"99999999999", 0}, {"-100", 0}, {"", 0}, {"x", 0},
                          {"1", 0}, {"1100", 11}};
    for (const Case& c : cases)
        EXPECT_EQ(PWWeatherPatternGridCtrl::ReadHourText(c.text), c.hour) << c.text;
    EXPECT_EQ(PWWeatherPatternGridCtrl::HourText(8), "08:00");
    EXPECT_EQ(PWWeatherPatternGridCtrl::HourText(14), "14:00");
}

TEST_F(WeatherDialogTest, IsDrawnWithItsGridHeaderAndTheSelectedRowInverted)
{
    ShowWindow(dialog(), ShowState::Shown);
    dwtest::Pump();
    PWWeatherPatternGridCtrl& grid = *dialog().GetGrid();
    // A point 10 pixels inside row 1, clear of the cell borders, so that the click selects that
    // row.
    const Point row = {grid.ColumnLeft(0) + 10, grid.RowTop(1) + 10};
    SendMessage(grid.Handle(), msg::LButtonDown, 0, MakeLParam(row.x, row.y));
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    const Image& picture = dwtest::Painted(grid);
    // The selected row's white is black, the other rows stay white, beside the cells' text.
    const std::int32_t x = grid.ColumnLeft(0) + 30; // right of the day number
    EXPECT_EQ(picture.GetColor(x, grid.RowTop(1) + 1), RGB(0, 0, 0));
    EXPECT_EQ(picture.GetColor(x, grid.RowTop(2) + 1), RGB(255, 255, 255));
    // The header's items are raised buttons: a dark divider line at each item's right edge.
    const Image& header = dwtest::Painted(grid.Header());
    // Running sum of the widths 35, 90 and 90, giving right edges at 35, 125 and 215. The divider
    // is the last pixel inside each item, hence edge - 1.
    std::int32_t edge = 0;
    for (int c = 0; c < 3; ++c) {
        edge += grid.GetColumnWidth(c);
        EXPECT_NE(header.GetColor(edge - 1, 8), GetSysColor(COLOR_3DFACE)) << c;
    }
    dwtest::Pump();
    ASSERT_TRUE(dwtest::SaveScreenOf(dialog(), "plotwright-weather-dialog.png"));
}

// Follows one edit through its whole life: made in the dialog, saved, reopened, then played for a
// day in a game created from the saved file.
TEST(WeatherDialogSession, ARainyDayTwoIsSavedReopenedAndPlayed)
{
    testsupport::PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario* scenario = session.Document()->GetScenario();
    ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion();
    ASSERT_NE(region, nullptr);
    ASSERT_GE(region->GetDayCount(), 2);
    // If day 2 had pattern 1 from the start, the checks after the edit would pass without the
    // dialog doing anything.
    ASSERT_NE(region->GetDays()[1].GetPattern(), 1) << "the demo's day 2 is not rainy already";
    {
        // The scope ends the dialog, which refers to the region, before the document that owns the
        // region is closed.
        PWWeatherDialog dialog(*region);
        ASSERT_TRUE(dialog.CreateFromTemplate(PWWeatherDialog::kTemplate, session.Frame()));
        PWWeatherPatternGridCtrl& grid = *dialog.GetGrid();
        // The reference casts throw when a cell is of another kind, so a changed column order
        // fails here instead of editing the wrong cell.
        dynamic_cast<GridComboCell&>(*grid.GetCell(grid.GetCellIndex(1, 1))).SetCurrentIndex(1);
        dynamic_cast<GridTextCell&>(*grid.GetCell(grid.GetCellIndex(3, 1))).SetText("06:00");
        EditControl& stable = dialog.ProbabilityEdit(0);
        stable.SetWindowText("0.5");
        SendMessage(dialog.Handle(), msg::Command, CommandWParam(stable.Id(), EN_KILLFOCUS),
                    static_cast<LParam>(stable.Handle()));
        dialog.OnOK();
    }
    EXPECT_EQ(region->GetDays()[1].GetPattern(), 1);
    EXPECT_EQ(region->GetDays()[1].GetSunriseHour(), 6);
    EXPECT_EQ(region->GetPatternWeights(0).persistWeight, CPodFloat(0.5));

    // Played as designed: the historical setting takes each day's pattern as it stands.
    scenario->SetWeatherMode(WeatherCodes::kHistoricalWeather);
    const std::string path = session.Path("Scenarios/Rain.hbs");
    // The answer is set before the command, because the command asks for the file while it runs.
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    // Kept as text because the scenario goes away with the document on close; scenario and region
    // must not be used after that.
    const std::string saved = scentest::ComputeStateDigest(*scenario).ToString();
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    // Compares the state of the whole scenario, so a loss outside the weather in saving or loading
    // would show too.
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), saved);
    const ScenWeatherRegion* reopened = session.Document()->GetScenario()->GetDefaultWeatherRegion();
    EXPECT_EQ(reopened->GetDays()[1].GetPattern(), 1);
    EXPECT_EQ(reopened->GetPatternWeights(0).persistWeight, CPodFloat(0.5));
    // Set ahead of Stop, to decline whatever yes-or-no question closing the session may raise.
    session.prompter.Answer(IDNO);
    session.Stop();

    std::unique_ptr<Win32GameDocument> game;
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    ScenScenario* playing = game->GetScenario();
    // The game has to be prepared before the driver starts to run its minutes.
    ASSERT_TRUE(playing->PrepareNewGame());
    ScenWeatherRegion* played = playing->GetDefaultWeatherRegion();
    ASSERT_NE(played, nullptr);
    // Every hour the weather event gives the region the record of the clock's
    // hour; on day 2 that is the rainy day with its sun one hour earlier.
    GameEventThread driver;
    driver.Start();
    const ZRDateTime start = playing->GetStartTime();
    // Midnight of the starting day, so that day indexes change at midnight and not a day after the
    // start. A 06:30 start takes off 390 minutes, and day 0 then lasts 17 and a half hours.
    const std::uint32_t midnight = start.GetMinutes() - start.GetMinutes() % (24 * 60);
    std::set<int> sunStates;
    int dayTwoHours = 0;
    int minutesPlayed = 0;
    // Runs one full day of game time, or less if the driver stops early, which the count after the
    // loop reports.
    while (minutesPlayed < 24 * 60 && driver.RunMinute()) {
        ++minutesPlayed;
        const ZRDateTime now = playing->GetCurrentTime();
        // Samples at half past, well clear of the full hour at which the record changes.
        if (now.GetMinutes() % 60 != 30)
            continue;
        const int day = static_cast<int>((now.GetMinutes() - midnight) / (24 * 60));
        const int hour = static_cast<int>(now.GetMinutes() % (24 * 60) / 60);
        // Stops the test before the day is used as an index beyond the region's days.
        ASSERT_LT(day, played->GetDayCount());
        const ScenHourlyWeather current = played->GetCurrentConditions();
        EXPECT_EQ(current, played->GetDays()[std::size_t(day)].GetHour(hour)) << "day " << day << " hour " << hour;
        sunStates.insert(current.sunState);
        if (day == 1) {
            ++dayTwoHours;
            EXPECT_EQ(current.baseType, WeatherCodes::kRain) << "hour " << hour;
            // The sun state is worked out afresh from the edited sunrise of 6, so a region still
            // playing with the old sunrise would fail here.
            EXPECT_EQ(current.sunState, ComputeSunState(hour, 6, played->GetDays()[1].GetSunsetHour())) << hour;
        }
    }
    EXPECT_EQ(minutesPlayed, 24 * 60);
    EXPECT_GE(sunStates.size(), 3u) << "the hours moved through night and day";
    // How much of day 2 is seen depends on the start: one at 05:00 gives the samples from 00:30 to
    // 04:30, which is five.
    EXPECT_GE(dayTwoHours, 5);
    // Playing reads the designed day and must leave it as it was saved.
    EXPECT_EQ(played->GetDays()[1].GetPattern(), 1);
    EXPECT_EQ(played->GetDays()[1].GetSunriseHour(), 6);
}

} // namespace
