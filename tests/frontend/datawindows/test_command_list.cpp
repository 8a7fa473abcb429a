// The command list on the demo opened as a game: rows in the commands'
// names, kept as they were when the same list is loaded again; a renamed
// headquarters changes its row in place; a new command selected as it comes;
// notices of commands not listed change nothing; the selected row's raised
// frame; the colours dialog storing its colours on OK and nothing on Cancel.
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/CommandListBox.h"
#include "platform/dialogs.h"
#include "platform/list_box.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

using namespace dwtest;

namespace {

constexpr int kCommandListId = 1700;

// The game is opened once and shared by the whole suite, so a test that alters a command or its
// headquarters puts it back before it ends. The parent, the list and the commands are made anew
// for each test.
class CommandListInAGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sound and resources are set up before the game is opened.
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::RegisterResourceModule(&FrontEndResources());
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        game = new scentest::OpenedGame(
            scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"), options);
    }
    static void TearDownTestSuite()
    {
        delete game;
        game = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(parent.Open({0, 0, 400, 300}));
        // Empty entries and commands without a headquarters unit are left out, because the tests
        // read names and units straight from this list.
        for (const auto& command : game->Root().GetCommands())
            if (command.Get() && command.Get()->GetHQUnit())
                commands.push_back(command.Get());
        // The tests index up to commands[2], so fewer than three would read past the end.
        ASSERT_GE(commands.size(), 3u);
        ASSERT_TRUE(platform::CreateControlWindow(list, 0, "",
                                                  st::WS_CHILD | st::WS_VISIBLE | platform::LBS_OWNERDRAWFIXED,
                                                  {4, 4, 204, 204}, &parent, kCommandListId));
    }
    // The texts of all rows from top to bottom, compared whole so that a change to a wrong row
    // shows up too.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetText(i));
        return rows;
    }

    static scentest::OpenedGame* game;
    Parent parent;
    // Declared after the parent and so destroyed before it, while the parent's window is still
    // there.
    CommandListBox list;
    CommandListBox::CommandList commands;
};

scentest::OpenedGame* CommandListInAGame::game = nullptr;

} // namespace

TEST_F(CommandListInAGame, TheRowsFollowTheCommandsAndAListLoadedAgainStaysAsItWas)
{
    list.SetCommands(commands);
    ASSERT_EQ(list.GetCount(), static_cast<int>(commands.size()));
    EXPECT_EQ(list.GetText(0), commands[0].Get()->GetHQName());
    // The selection is the witness here: it must still be on row 1 after the same commands are
    // loaded a second time.
    list.SetCurSel(1);
    list.SetCommands(commands);
    EXPECT_EQ(list.GetCurSel(), 1) << "the same list changes nothing";
    // Counts how often a command appears among the subjects the list observes. Two would mean that
    // reloading had attached it again, and 0 that it had been dropped.
    const auto observed = [&](ScenCommand* command) {
        int n = 0;
        for (ZRSubject* subject : list.GetSubjects())
            n += subject == command ? 1 : 0;
        return n;
    };
    // A list without the first command differs from the one loaded, so both loads really change
    // the rows. commands[1] is in every load, while commands[0] leaves and comes back; each must
    // end up observed once.
    CommandListBox::CommandList shorter(commands.begin() + 1, commands.end());
    list.SetCommands(shorter);
    list.SetCommands(commands);
    EXPECT_EQ(observed(commands[1].Get()), 1) << "each command observed once, however often loaded";
    EXPECT_EQ(observed(commands[0].Get()), 1);

    // A renamed headquarters changes its row in place.
    ScenRealForce* hq = commands[2].Get()->GetHQUnit();
    const std::string name = hq->GetName();
    const std::vector<std::string> before = Rows();
    // The list is not called at all here. Its row changes through the notice that the new name
    // sets off.
    hq->SetName("Renamed HQ");
    std::vector<std::string> expected = before;
    expected[2] = hq->GetName();
    EXPECT_EQ(Rows(), expected);
    // The headquarters belongs to the shared game, so its own name is put back.
    hq->SetName(name.c_str());

    // Notices of a command that is not listed change nothing.
    const std::vector<std::string> rows = Rows();
    // With two rows loaded, commands[2] is still a real command of the game but not one of the
    // list's, which is what the next two notices need.
    CommandListBox::CommandList two(commands.begin(), commands.begin() + 2);
    list.SetCommands(two);
    const std::vector<std::string> twoRows = Rows();
    list.Update(kNotifyCommandDeleted, commands[2].Get());
    list.Update(kNotifyCommandHQRenamed, commands[2].Get());
    EXPECT_EQ(Rows(), twoRows);
    // A listed one goes with its row.
    list.Update(kNotifyCommandDeleted, commands[0].Get());
    // Row 0 is gone and the old row 1 has moved up to take its place.
    EXPECT_EQ(Rows(), std::vector<std::string>{twoRows[1]});
    // A new command of the document joins at the end, selected.
    game->Notify(PlotwrightDocument::kCommandAdded, commands[2].Get());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(1), commands[2].Get()->GetHQName());
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.GetCommands().back().Get(), commands[2].Get());

    // A headquarters gone: "No Force".
    commands[2].Get()->SetHQUnit(nullptr);
    EXPECT_STREQ(commands[2].Get()->GetHQName(), "No Force");
    // The unit was kept in hq from earlier in the test, so the command can be given it back for
    // the other tests.
    commands[2].Get()->SetHQUnit(hq);
    // Drags are refused, with no frame.
    DragDrop::DropRecord record{};
    EXPECT_FALSE(list.DragOver(record));
    EXPECT_FALSE(list.IsHighlighted());
}

// The frame is worked out from the command's own background, rounding down. Halfway from (100, 50,
// 200) to white is (177, 152, 227), as (100 + 255) / 2 gives 177; halfway to black is (50, 25,
// 100).
TEST_F(CommandListInAGame, ASelectedRowHasARaisedFrameInItsOwnColours)
{
    ScenCommand* command = commands[0].Get();
    const ZRColor background = command->GetBackgroundColour(), text = command->GetTextColour();
    command->SetBackgroundColour(ZRColor(platform::RGB(100, 50, 200)));
    list.SetCommands(commands);
    list.SetCurSel(0);
    // This refers to the window's own buffer and is not a copy, so the checks on the selected row
    // come before the list is painted again below.
    const platform::Image& image = Painted(list);
    EXPECT_TRUE(SaveScreenOf(list, "command-list.png"));
    const platform::Rect row = list.GetItemRect(0);
    EXPECT_EQ(image.GetColor(row.left + 5, row.top), platform::RGB(177, 152, 227)) << "top: halfway to white";
    EXPECT_EQ(image.GetColor(row.left, row.top + 5), platform::RGB(177, 152, 227)) << "left";
    EXPECT_EQ(image.GetColor(row.left + 5, row.bottom - 1), platform::RGB(50, 25, 100)) << "bottom: halfway to black";
    EXPECT_EQ(image.GetColor(row.right - 1, row.top + 5), platform::RGB(50, 25, 100)) << "right";
    // Three pixels in from the right edge is already inside the frame, where the plain background
    // shows.
    EXPECT_EQ(image.GetColor(row.right - 3, row.top + 5), platform::RGB(100, 50, 200)) << "the fill";
    // An index of -1 clears the selection, and the same top pixel must then show the plain
    // background.
    list.SetCurSel(-1);
    EXPECT_EQ(Painted(list).GetColor(row.left + 5, row.top), platform::RGB(100, 50, 200)) << "no frame unselected";
    command->SetBackgroundColour(background);
    command->SetTextColour(text);
}

// The double-click is sent and returns only when the dialog has ended, so the dialog is worked
// from the idle hook. The test runs it twice, first answering Cancel and then OK, and checks the
// command after each.
TEST_F(CommandListInAGame, TheColoursDialogStoresOnOkAndNothingOnCancel)
{
    ScenCommand* command = commands[0].Get();
    const ZRColor background = command->GetBackgroundColour(), text = command->GetTextColour();
    list.SetCommands(commands);
    // Static so that the hook can reach it without a capture. What it is given holds references to
    // this test's locals, so the hook must be removed before the test returns.
    static std::function<void()> step;
    int answer = platform::IDCANCEL;
    bool answered = false;
    platform::Color sampleBackground = 0;
    // picks a new background and answers, once per dialog
    step = [&] {
        auto* dialog = dynamic_cast<CommandEditDialog*>(platform::GetTopLevelWindows().front());
        // The hook can run before the dialog and its pickers exist, or again after the answer. In
        // those cases the step does nothing and waits for the next idle turn.
        if (!dialog || answered || !dialog->GetBackgroundPicker() || !dialog->GetForegroundPicker())
            return;
        answered = true;
        // In the second dialog this also proves the Cancel, since the picker must again start from
        // the command's old background.
        EXPECT_EQ(dialog->GetBackgroundPicker()->GetColour(), background.GetColor());
        EXPECT_EQ(dialog->GetForegroundPicker()->GetColour(), text.GetColor());
        dialog->GetBackgroundPicker()->SetColour(platform::RGB(10, 20, 30));
        // The colour was set from code, so the notice that a picker gives for a chosen colour is
        // sent by hand to make the dialog take it up.
        platform::SendMessage(dialog->Handle(), platform::msg::Command,
                              platform::CommandWParam(CommandEditDialog::kBackground, ColourPickCtrl::kNotifyColourChanged),
                              0);
        // Copied to a local because the dialog is gone by the time the test compares it.
        sampleBackground = dialog->GetBackgroundColour();
        // the sample, coloured by the dialog's answer to its colour question
        platform::StaticControl& sample = dialog->GetSample();
        const platform::Image& shown = Painted(sample);
        // Two pixels are taken off each side to keep the sample's edge out of the counts.
        const platform::Rect inside = platform::GetClientRect(sample).Inflate(-2, -2);
        EXPECT_GT(CountColour(shown, inside, platform::RGB(10, 20, 30)), inside.Width() * inside.Height() / 2);
        // the text's pixels, smoothed at their edges, nearer the text colour than the fill
        const auto distance = [](platform::Color a, platform::Color b) {
            return std::abs(int(platform::GetRValue(a)) - int(platform::GetRValue(b))) +
                   std::abs(int(platform::GetGValue(a)) - int(platform::GetGValue(b))) +
                   std::abs(int(platform::GetBValue(a)) - int(platform::GetBValue(b)));
        };
        int ink = 0;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x) {
                const platform::Color c = shown.GetColor(x, y);
                ink += distance(c, text.GetColor()) < distance(c, platform::RGB(10, 20, 30)) ? 1 : 0;
            }
        EXPECT_GT(ink, 20) << "the text in the command's text colour";
        // The dialog is painted and then its children, so that the saved picture shows them all up
        // to date.
        platform::UpdateWindow(*dialog);
        for (platform::Window* child : dialog->Children())
            platform::UpdateWindow(*child);
        EXPECT_TRUE(SaveScreenOf(*dialog, "command-colours.png"));
        // The answer is sent as a button's command would be, with IDCANCEL or IDOK as the id, and
        // this ends the dialog.
        platform::SendMessage(dialog->Handle(), platform::msg::Command, static_cast<platform::WParam>(answer), 0);
    };
    platform::SetModalIdleHook([] { step(); });
    const platform::Rect row = list.GetItemRect(0);
    const platform::LParam at = platform::MakeLParam(row.left + 5, row.top + 3);
    platform::SendMessage(list.Handle(), platform::msg::LButtonDblClk, 0, at);
    EXPECT_EQ(sampleBackground, platform::RGB(10, 20, 30)) << "the sample follows the picker";
    EXPECT_EQ(command->GetBackgroundColour(), background) << "Cancel changes nothing";
    answer = platform::IDOK;
    // Lets the step act again; left true, it would ignore the second dialog and nothing would
    // close it.
    answered = false;
    platform::SendMessage(list.Handle(), platform::msg::LButtonDblClk, 0, at);
    EXPECT_EQ(command->GetBackgroundColour(), ZRColor(platform::RGB(10, 20, 30)));
    // Only the background was picked, so OK must store the text colour unchanged. That is also why
    // just the background is put back below.
    EXPECT_EQ(command->GetTextColour(), text);
    platform::SetModalIdleHook(nullptr);
    command->SetBackgroundColour(background);
}
