// The set-up records on the opened demo: what they read from a scenario, the
// orders delay in the profile, what applying them does (options from a peer
// kept within bounds), and the single player's set-up dialog that edits them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "SessionDialogSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dialog_window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNGameSettings.h"
#include "session/game/GNSessionResources.h"
#include "session/game/ScenarioSetupDialog.h"
#include "simulation/ScenReinforcement.h"
#include "support/GameOpening.h"

namespace {

class SetupRecords : public sessiontest::SessionDesk {
protected:
    void SetUp() override
    {
        SessionDesk::SetUp();
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        game = Open();
    }
    void TearDown() override
    {
        SetSessionDialogObserver(nullptr);
        game.reset();
        SessionDesk::TearDown();
    }
    std::unique_ptr<scentest::OpenedGame> Open()
    {
        scentest::OpeningOptions options;
        options.programFolder = programFolder.path;
        options.start = false;
        return std::make_unique<scentest::OpenedGame>(programFolder.Demo(), options);
    }
    ScenScenario& Scenario() { return game->Root(); }
    ScenSide& Side(int index) { return *Scenario().GetSides()[size_t(index)].Get(); }
    // The first side gets a second standard schedule, so that choosing one draws.
    void AddSecondStandardSchedule(scentest::OpenedGame& opened)
    {
        ScenSide& side = *opened.Root().GetSides()[0].Get();
        CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
        opened.Database().Add(schedule.Get());
        schedule->SetFavour(0);
        side.AddReinforcementSchedule(schedule.Get());
    }

    documenttest::ProgramFolder programFolder;
    std::unique_ptr<scentest::OpenedGame> game;
};

// Both sides, their schedule names and every command depth first with the top
// command at depth 0; in a saved game only the commands a human played.
TEST_F(SetupRecords, DetailsDescribeTheSidesAndASavedGameOffersOnlyHumanCommands)
{
    GNScenarioDetails details;
    details.ReadFromScenario(Scenario());
    EXPECT_EQ(details.title, Scenario().GetDisplayName());
    EXPECT_EQ(details.description, Scenario().GetBriefing());
    EXPECT_EQ(details.duration.GetMinutes(), Scenario().GetDuration().GetMinutes());
    ASSERT_EQ(details.sides.size(), 2u);
    for (int index = 0; index < 2; ++index) {
        const GNSideDescription& side = details.sides[size_t(index)];
        EXPECT_EQ(side.name, Side(index).GetName());
        EXPECT_EQ(side.reinforcementTexts, (std::vector<std::string>{"Standard", "No Reinforcements"}));
        ASSERT_FALSE(side.commands.empty());
        EXPECT_EQ(side.commands[0].commandId, Side(index).GetTopCommand()->GetObjectID());
        EXPECT_EQ(side.commands[0].name, Side(index).GetTopCommand()->GetHQName());
        EXPECT_EQ(side.commands[0].depth, 0u);
        for (size_t i = 1; i < side.commands.size(); ++i)
            EXPECT_GE(side.commands[i].depth, 1u);
        EXPECT_TRUE(side.commands[0].selectable);
    }

    ScenCommand* played = nullptr;
    for (auto it = Scenario().GetCommandIterator(); !it.AtEnd(); it.Next())
        if (it.Current().Get() && it.Current().Get()->GetHQName() == std::string("78th Infantry Division HQ"))
            played = it.Current().Get();
    ASSERT_NE(played, nullptr);
    // The scenario's computer player gives way to a new human player.
    ASSERT_NE(played->GetPlayer(), nullptr);
    EXPECT_TRUE(played->GetPlayer()->IsComputer());
    GNPlayerSettings settings;
    settings.name = "Ann";
    settings.commandId = played->GetObjectID();
    settings.staffSupport = 1;
    settings.playerOption = 1;
    ScenHumanPlayer* human = settings.ApplyToScenario(game->Database());
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->GetCommand(), played);
    EXPECT_EQ(played->GetPlayer(), human);
    EXPECT_EQ(human->GetName(), "Ann");
    EXPECT_EQ(human->GetStaffSupport(), 1);
    EXPECT_EQ(human->GetKind(), 1);
    EXPECT_NE(human->GetPlayerPlan(), nullptr);
    // Applied again, the same player is kept.
    EXPECT_EQ(settings.ApplyToScenario(game->Database()), human);

    details.ReadFromScenario(Scenario());
    size_t offered = 0;
    for (const GNSideDescription& side : details.sides)
        for (const GNCommandDescription& command : side.commands) {
            EXPECT_EQ(command.commandId, played->GetObjectID());
            ++offered;
        }
    EXPECT_EQ(offered, 1u);

    // No such command, or an id that names another class: no player.
    for (int32_t id : {987654, human->GetObjectID()}) {
        GNPlayerSettings other;
        other.commandId = id;
        EXPECT_EQ(other.ApplyToScenario(game->Database()), nullptr);
    }
}

// The profile keeps hundredths; a value outside 0 to 1 is brought into it.
TEST_F(SetupRecords, TheOrdersDelayTravelsThroughTheProfileInHundredths)
{
    struct Case {
        double delay;
        int stored;
    };
    for (const Case c : {Case{0.75, 75}, Case{0.25, 25}, Case{0.0, 0}, Case{1.0, 100}}) {
        GNScenarioOptions options;
        options.ordersDelay = CPodFloat(c.delay);
        options.SaveOrdersDelay();
        EXPECT_EQ(profile.GetInt("Scenario Settings", "Orders Delay", -1), c.stored) << c.delay;
        GNScenarioOptions read;
        read.LoadOrdersDelay();
        EXPECT_EQ(read.ordersDelay.GetRaw(), CPodFloat(c.delay).GetRaw()) << c.delay;
    }
    for (const Case c : {Case{1.0, 250}, Case{0.0, -40}}) {
        profile.WriteInt("Scenario Settings", "Orders Delay", c.stored);
        GNScenarioOptions read;
        read.LoadOrdersDelay();
        EXPECT_EQ(read.ordersDelay.GetRaw(), CPodFloat(c.delay).GetRaw()) << c.stored;
    }
    GNScenarioOptions fresh;
    fresh.InitForNewGame(Scenario());
    EXPECT_EQ(fresh.sides.size(), 2u);
    EXPECT_EQ(fresh.weather, 3);
    EXPECT_EQ(fresh.ordersDelay.GetRaw(), 0);
}

// A choice is a position in the side's offered codes: 1 is "No
// Reinforcements" here. A peer's values outside their lists are taken as the
// first entry, the historical weather and a delay within 0 to 1, and a side
// entry beyond the scenario's sides is passed over. Read back, the options
// are what was applied.
TEST_F(SetupRecords, ApplyingOptionsKeepsAPeersValuesWithinBounds)
{
    GNScenarioOptions options;
    options.sides.resize(3);
    options.sides[0].reinforcementChoice = 1;
    options.sides[0].supplySchedule = 2;
    options.sides[1].reinforcementChoice = 7;
    options.sides[1].supplySchedule = 9;
    options.sides[2].reinforcementChoice = -4;
    options.weather = 12;
    options.ordersDelay = CPodFloat(1.5);
    options.ApplyToScenario(Scenario());
    EXPECT_EQ(Side(0).GetReinforcementSchedule(), nullptr);
    EXPECT_EQ(Side(0).GetSupplyLevel(), 2);
    ASSERT_NE(Side(1).GetReinforcementSchedule(), nullptr);
    EXPECT_EQ(Side(1).GetReinforcementSchedule()->GetFavour(), 0);
    EXPECT_EQ(Side(1).GetSupplyLevel(), 0);
    EXPECT_EQ(Scenario().GetWeatherMode(), 3);
    EXPECT_EQ(Scenario().GetDelayFactor().GetRaw(), CPodFloat(1).GetRaw());

    GNScenarioOptions read;
    read.ReadFromScenario(Scenario());
    ASSERT_EQ(read.sides.size(), 2u);
    EXPECT_EQ(read.sides[0].reinforcementChoice, 1);
    EXPECT_EQ(read.sides[0].supplySchedule, 2);
    EXPECT_EQ(read.sides[1].reinforcementChoice, 0);

    // Options without side entries change only the weather and the delay.
    GNScenarioOptions bare;
    bare.weather = 1;
    bare.ordersDelay = CPodFloat(0.25);
    bare.ApplyToScenario(Scenario());
    EXPECT_EQ(Side(0).GetReinforcementSchedule(), nullptr);
    EXPECT_EQ(Side(0).GetSupplyLevel(), 2);
    EXPECT_EQ(Scenario().GetWeatherMode(), 1);
    EXPECT_EQ(Scenario().GetDelayFactor().GetRaw(), CPodFloat(0.25).GetRaw());
}

// Two machines applying the same options with the same seed draw the same
// schedules; another seed may draw the other.
TEST_F(SetupRecords, OneSeedPicksTheSameReinforcementSchedulesTwice)
{
    auto pick = [this](int32_t seed) {
        std::unique_ptr<scentest::OpenedGame> opened = Open();
        AddSecondStandardSchedule(*opened);
        GNScenarioOptions options;
        options.InitForNewGame(opened->Root());
        ZRRandom::SetSeed(seed);
        ZRRandom::SetFlag(true);
        options.ApplyToScenario(opened->Root());
        ZRRandom::SetFlag(false);
        ScenSide& side = *opened->Root().GetSides()[0].Get();
        int32_t index = -1;
        for (size_t i = 0; i < side.GetReinforcementSchedules().size(); ++i)
            if (side.GetReinforcementSchedules()[i].Get() == side.GetReinforcementSchedule())
                index = int32_t(i);
        return index;
    };
    game.reset();
    std::vector<int32_t> picks;
    for (int32_t seed : {1, 77, 1944, 4711, 31337, 123457, 2718281, 99999989, 0x0ABCDEF, 0x0FFFFFF}) {
        const int32_t first = pick(seed);
        EXPECT_EQ(pick(seed), first) << seed;
        EXPECT_GE(first, 0);
        picks.push_back(first);
    }
    EXPECT_NE(std::count(picks.begin(), picks.end(), picks[0]), long(picks.size()));
}

// The delay's notch is the nearest value, a tie going to the lower notch.
TEST_F(SetupRecords, TheNearestNotchNamesTheDelay)
{
    struct Case {
        double delay;
        const char* text;
    };
    for (const Case c : {Case{0.6, "Regular"}, Case{0.625, "Regular"}, Case{0.125, "None"}, Case{0.74, "Realistic"},
                         Case{0.875, "Realistic"}, Case{0.9, "Painfully Realistic"}, Case{0.0, "None"}})
        EXPECT_STREQ(ScenarioSetupDialog::NotchText(ScenarioSetupDialog::NearestNotch(CPodFloat(c.delay))), c.text)
            << c.delay;
}

// The dialog shows the demo with the first side preselected; choosing the
// second side, "No Reinforcements", more supply, worse weather and the last
// notch changes the options and the player's command; OK hands them over.
TEST_F(SetupRecords, TheSinglePlayerDialogEditsTheOptionsAndTheSide)
{
    profile.WriteInt("Scenario Settings", "Orders Delay", 60);
    std::vector<std::string> seen;
    SinglePlayerSetupDialog dialog(Scenario(), &frame);
    SetSessionDialogObserver([&](KSDialog&) {
        helper.action = [&] {
            auto text = [&](std::uint32_t id) { return dialog.GetControl(id)->GetControlText(); };
            auto* playAs = dynamic_cast<KSComboBoxControl*>(dialog.GetControl(SinglePlayerSetupDialog::kPlayAs));
            ASSERT_NE(playAs, nullptr);
            EXPECT_EQ(playAs->GetItemCount(), 2);
            EXPECT_EQ(playAs->GetCurrentOption(), 0);
            EXPECT_EQ(text(ScenarioSetupDialog::kTitle), Scenario().GetDisplayName());
            EXPECT_EQ(text(ScenarioSetupDialog::kDelayLabel), "Regular");
            EXPECT_EQ(text(ScenarioSetupDialog::kReinforcementLabels[1]), Side(1).GetName());
            EXPECT_EQ(text(platform::IDOK), "Begin Scenario");
            auto* historical =
                dynamic_cast<KSRadioButtonControl*>(dialog.GetControl(ScenarioSetupDialog::kHistoricalWeather));
            ASSERT_NE(historical, nullptr);
            EXPECT_TRUE(historical->IsSelected());
            EXPECT_TRUE(historical->IsEnabled());

            playAs->SetCurrentOption(1);
            dialog.ReceiveNotification(kKSNotify_ComboOptionChanged, playAs);
            auto* reinforcements =
                dynamic_cast<KSComboBoxControl*>(dialog.GetControl(ScenarioSetupDialog::kReinforcementBoxes[0]));
            ASSERT_NE(reinforcements, nullptr);
            EXPECT_EQ(std::string(reinforcements->GetItem(1)), "No Reinforcements");
            reinforcements->SetCurrentOption(1);
            dialog.ReceiveNotification(kKSNotify_ComboOptionChanged, reinforcements);
            auto* supply = dynamic_cast<KSComboBoxControl*>(dialog.GetControl(ScenarioSetupDialog::kSupplyBoxes[1]));
            supply->SetCurrentOption(1);
            dialog.ReceiveNotification(kKSNotify_ComboOptionChanged, supply);
            dialog.ReceiveNotification(kKSNotify_RadioButtonClicked,
                                       dialog.GetControl(ScenarioSetupDialog::kWorseWeather));
            auto* slider = dynamic_cast<KSSliderControl*>(dialog.GetControl(ScenarioSetupDialog::kDelaySlider));
            EXPECT_EQ(slider->GetNotchCount(), 5);
            EXPECT_EQ(slider->GetSelectedNotch(), 2);
            slider->SetSelectedNotch(4);
            dialog.ReceiveNotification(kKSNotify_SliderNotchChanged, slider);
            EXPECT_EQ(text(ScenarioSetupDialog::kDelayLabel), "Painfully Realistic");
            seen.push_back("checked");
            dialog.CloseOK();
        };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(seen, (std::vector<std::string>{"checked"}));
    const GNScenarioOptions& options = dialog.GetOptions();
    EXPECT_EQ(options.sides[0].reinforcementChoice, 1);
    EXPECT_EQ(options.sides[1].supplySchedule, 1);
    EXPECT_EQ(options.weather, 1);
    EXPECT_EQ(options.ordersDelay.GetRaw(), CPodFloat(1).GetRaw());
    EXPECT_EQ(dialog.GetPlayerSettings().commandId, Side(1).GetTopCommand()->GetObjectID());
}

// Without details nothing can be edited and nothing is shown; locked, the
// options stay shown but cannot be changed.
TEST_F(SetupRecords, WithoutDetailsOrLockedTheOptionsCannotBeEdited)
{
    SinglePlayerSetupDialog dialog(Scenario(), &frame);
    SetSessionDialogObserver([&](KSDialog&) {
        helper.action = [&] {
            const std::uint32_t options[] = {1543, 1544, 1541, 1542, 1534, 1535, 1536, 1538, 1555};
            dialog.SetLocked(true);
            for (std::uint32_t id : options)
                EXPECT_FALSE(dialog.GetControl(id)->IsEnabled()) << id;
            EXPECT_EQ(dialog.GetControl(ScenarioSetupDialog::kDelayLabel)->GetControlText(), "None");
            dialog.SetLocked(false);
            dialog.ClearDetails();
            for (std::uint32_t id : options)
                EXPECT_FALSE(dialog.GetControl(id)->IsEnabled()) << id;
            for (std::uint32_t id : {1510u, 1514u, 1540u, 1556u})
                EXPECT_EQ(dialog.GetControl(id)->GetControlText(), "") << id;
            std::vector<std::string> sides;
            dialog.GetSideList(sides);
            EXPECT_TRUE(sides.empty());
            EXPECT_EQ(dialog.GetSideCommandId(0), -1);
            dialog.CloseCancel();
        };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    EXPECT_FALSE(dialog.DoModal());
}

} // namespace
