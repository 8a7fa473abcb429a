// The task data window on the demo opened as a game: one window that moves
// from task to task, its task locked and the map tools told a window is open;
// the checks of Save, each leaving the task as it was; what Save writes (band
// middles, the radius kept within 0 to 200 and written doubled, no activation
// time as minute 0) and the change notice; the rebuild-bridge box only for a
// secure crossing; a task deleted while its window is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowFlag.h"
#include "frontend/datawindows/GameObjectLocks.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

using namespace dwtest;

namespace {

// Drives the window much as a user would, by setting control texts and sending command messages,
// then reads the task, the locks and the scripted prompter to see what came of it. One opened game
// serves the whole suite, while the owner window, the prompter and the two chosen tasks are set up
// anew for each test. Edits saved to a task therefore carry over to later tests, so a test sets or
// types the values it depends on. The observer here keeps the notice codes in order of arrival, so
// that a whole list can be compared.
struct TaskNotices : ZRObserver {
    void Update(int code, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

class TaskDataWindowInAGame : public ::testing::Test {
protected:
    // The sound backend, the resources and the program folder are in place before the scenario
    // opens. The game is made once here and owned through the static pointer until the suite ends.
    static void SetUpTestSuite()
    {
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
    // Keeps the prompter that was installed so TearDown can put it back; from here on message
    // boxes land in the scripted one.
    void SetUp() override
    {
        before = platform::SetPrompter(&prompter);
        ASSERT_TRUE(main.Open({0, 0, 800, 600}));
        // Picks the first two tasks that have a victory condition, since the title checks read its
        // description. With tasks A (none), B, C and D, B goes to first, C to second, and D merely
        // assigns second to itself.
        for (ScenTask* task : Tasks())
            if (task->GetVictoryCondition())
                (first ? second : first) = first ? (second ? second : task) : task;
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }
    // Closes a window that a test left open, as the two Save tests do, so the next test finds no
    // lock and no open window. Messages are pumped before the old prompter returns, so a late box
    // still reaches the scripted one, which dies with the fixture.
    void TearDown() override
    {
        if (TaskDataWindow* window = GetOpenTaskDataWindow())
            platform::DestroyWindow(*window);
        Pump();
        platform::SetPrompter(before);
    }
    // Walks the sides in order and each side's task list in order, skipping empty references at
    // both levels, so the picks made in SetUp follow the scenario's own order.
    static std::vector<ScenTask*> Tasks()
    {
        std::vector<ScenTask*> tasks;
        for (const auto& side : game->Root().GetSides())
            if (side.Get())
                for (const auto& task : side.Get()->GetTaskList())
                    if (task.Get())
                        tasks.push_back(task.Get());
        return tasks;
    }
    // A failed opening is recorded but does not stop the test, and the result may then be null;
    // callers assert on it before use.
    TaskDataWindow* Open(ScenTask* task)
    {
        EXPECT_TRUE(OpenTaskDataWindow(task, &main));
        return GetOpenTaskDataWindow();
    }
    // Replaces the whole text at once and sends no key or focus messages, so any text can be put
    // in a field, even a signed radius. The assertion leaves just this helper, not the calling
    // test.
    static void Type(TaskDataWindow* window, int id, const std::string& text)
    {
        auto* edit = dynamic_cast<platform::EditControl*>(window->GetItem(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetWindowText(text);
    }
    // A missing control gives a text that no expectation matches, so the comparison fails readably
    // instead of following a null pointer.
    static std::string TextOf(TaskDataWindow* window, int id)
    {
        platform::Window* item = window->GetItem(id);
        return item ? item->Text() : "<no control>";
    }
    // Sends the click notice straight to the window, as its button would. The handler has run by
    // the time this returns, so results can be checked on the next line.
    static void Press(TaskDataWindow* window, int id)
    {
        platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(id, platform::BN_CLICKED),
                              0);
    }

    static scentest::OpenedGame* game;
    platform::ScriptedPrompter prompter;
    platform::Prompter* before = nullptr;
    Parent main;
    ScenTask* first = nullptr;
    ScenTask* second = nullptr;
};

scentest::OpenedGame* TaskDataWindowInAGame::game = nullptr;

} // namespace

TEST_F(TaskDataWindowInAGame, OneWindowMovesFromTaskToTaskHoldingItsLock)
{
    // Holds at the start because TearDown closes whatever window an earlier test left.
    ASSERT_TRUE(datawindows::IsNoDataWindowOpen());
    TaskDataWindow* window = Open(first);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Objective Data - ") + first->GetSide()->GetName());
    EXPECT_EQ(window->Owner(), &main);
    EXPECT_FALSE(datawindows::IsNoDataWindowOpen());
    EXPECT_TRUE(datawindows::IsObjectLocked(first));
    // Locking is not counted: a second request for a task already held is refused.
    EXPECT_FALSE(datawindows::LockObject(first)) << "locked by the window";
    EXPECT_EQ(TextOf(window, TaskDataWindow::kTitle), first->GetVictoryCondition()->GetDescription());
    EXPECT_EQ(TextOf(window, TaskDataWindow::kStart), FormatGameDateTime(first->GetStartTime()));
    EXPECT_EQ(TextOf(window, TaskDataWindow::kDuration), first->GetDuration().GetShortTextCStr());
    Pump();
    for (platform::Window* child : window->Children())
        platform::UpdateWindow(*child);
    EXPECT_TRUE(SaveScreenOf(*window, "task-data.png"));
    // Its edit, list and button controls are told the button-text colour; its
    // labels keep theirs.
    for (const std::uint32_t asked : {platform::msg::CtlColorEdit, platform::msg::CtlColorListBox,
                                      platform::msg::CtlColorBtn, platform::msg::CtlColorStatic}) {
        // The canvas is never looked at; the device context is there to carry a text colour in and
        // out. The odd starting colour shows whether the handler changed it.
        platform::Image canvas(4, 4);
        platform::DeviceContext dc(canvas);
        dc.SetTextColor(platform::RGB(1, 2, 3));
        platform::SendMessage(window->Handle(), asked, reinterpret_cast<platform::WParam>(&dc), 0);
        EXPECT_EQ(dc.GetTextColor(), asked == platform::msg::CtlColorStatic
                                         ? platform::RGB(1, 2, 3)
                                         : platform::GetSysColor(platform::COLOR_BTNTEXT))
            << asked;
    }

    // A second task moves the one window; the first is unlocked.
    EXPECT_EQ(Open(second), window);
    // The old lock must go when the window moves, or the first task would stay locked with no
    // window left to free it.
    EXPECT_FALSE(datawindows::IsObjectLocked(first));
    EXPECT_TRUE(datawindows::IsObjectLocked(second));
    EXPECT_EQ(TextOf(window, TaskDataWindow::kTitle), second->GetVictoryCondition()->GetDescription());

    // A selection without a side or a way-point leaves the window on its task.
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    window->OnSelectionChanged();
    EXPECT_EQ(window->GetTask(), second);

    // Cancel closes it: unlocked, the flag set, the slot empty.
    Press(window, TaskDataWindow::kCancelButton);
    EXPECT_EQ(GetOpenTaskDataWindow(), nullptr);
    EXPECT_FALSE(datawindows::IsObjectLocked(second));
    EXPECT_TRUE(datawindows::IsNoDataWindowOpen());
}

TEST_F(TaskDataWindowInAGame, SaveRefusesTimesThatDoNotDoAndChangesNothing)
{
    TaskDataWindow* window = Open(first);
    ASSERT_NE(window, nullptr);
    // These are copies of the values, so they still hold the old times if a refused save were to
    // alter the task.
    const ZRDateTime start = first->GetStartTime(), end = first->GetEndTime(), activation = first->GetObjectiveTime();
    // Named strings, because the table below keeps pointers into them and they must outlive it.
    const std::string startText = FormatGameDateTime(start), endText = FormatGameDateTime(end);
    // Each row breaks one rule: day 0, hour 24, a missing D, minute 60, a word for a time, or an
    // order that does not fit. The last two miss the span 06:00 to 08:00 by one minute on either
    // side; the next test saves both ends themselves, so the bounds are inclusive.
    const struct {
        const char* start;
        const char* end;
        const char* activation;
        const char* message;
    } cases[] = {
        {"D0, 06:00", endText.c_str(), "", TaskDataWindow::kBadStart},
        {"D1, 24:00", endText.c_str(), "", TaskDataWindow::kBadStart},
        {"1, 06:00", endText.c_str(), "", TaskDataWindow::kBadStart},
        {startText.c_str(), "D1, 06:60", "", TaskDataWindow::kBadEnd},
        {startText.c_str(), endText.c_str(), "soon", TaskDataWindow::kBadActivation},
        {"D2, 06:00", "D1, 06:00", "", TaskDataWindow::kStartAfterEnd},
        {"D1, 06:00", "D1, 08:00", "D1, 05:59", TaskDataWindow::kActivationOutside},
        {"D1, 06:00", "D1, 08:00", "D1, 08:01", TaskDataWindow::kActivationOutside},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the count of one below belongs to this press alone.
        prompter.Clear();
        Type(window, TaskDataWindow::kStart, c.start);
        Type(window, TaskDataWindow::kEnd, c.end);
        Type(window, TaskDataWindow::kActivation, c.activation);
        // Uses OK, which closes after a good save, so the window still being open shows that the
        // refusal also stopped the close.
        Press(window, TaskDataWindow::kOkButton);
        ASSERT_EQ(prompter.Shown().size(), 1u) << c.start << " " << c.end << " " << c.activation;
        EXPECT_EQ(prompter.Shown()[0].text, c.message);
        EXPECT_EQ(prompter.Shown()[0].caption, "Task Data");
        EXPECT_NE(prompter.Shown()[0].flags & platform::MB_ICONERROR, 0u);
        EXPECT_EQ(GetOpenTaskDataWindow(), window) << "the window stays with the typed texts";
        EXPECT_EQ(TextOf(window, TaskDataWindow::kStart), c.start);
        EXPECT_EQ(first->GetStartTime(), start);
        EXPECT_EQ(first->GetEndTime(), end);
        EXPECT_EQ(first->GetObjectiveTime(), activation);
    }
}

TEST_F(TaskDataWindowInAGame, SaveWritesBandMiddlesTheRadiusAndTheActivationAndTellsTheTasksObservers)
{
    ZRDateTime day1;
    ASSERT_TRUE(ParseGameDateTime("D1, 00:00", day1));
    EXPECT_EQ(FormatGameDateTime(day1), std::string("D1, 00:00"));
    // A time before the first day has no text. The activation field relies on the same empty text
    // when it loads minute 0.
    EXPECT_EQ(FormatGameDateTime(day1 - ZRDuration(1)), std::string("")) << "before the start day";

    // Both are set before the window opens, because it takes its bands from the task when it
    // loads. Neither band is touched afterwards, yet saving moves 0.40 to 0.50 and 1.30 to 2.00,
    // the middles checked at the end.
    first->SetAggression(CPodFloat(0.40));
    first->SetFuelLevel(CPodFloat(1.30));
    TaskDataWindow* window = Open(first);
    ASSERT_NE(window, nullptr);
    TaskNotices heard;
    // Attached after the opening, so notices sent before this point are not heard.
    first->Attach(&heard);
    // 350 becomes 200 when the field is left; a pasted minus sign becomes 0.
    Type(window, TaskDataWindow::kRadius, "350");
    // Setting the text does not move the focus, so the notice of leaving the field is sent by hand
    // to bring on the clamp.
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(TaskDataWindow::kRadius, platform::EN_KILLFOCUS), 0);
    EXPECT_EQ(TextOf(window, TaskDataWindow::kRadius), "200");
    // The stored column is a switch, not the value expected: 1 leaves the expected time at minute
    // 0, and 0 has the typed text parsed for it.
    const struct {
        const char* activation;
        uint32_t stored; // 0: the typed time
    } activations[] = {{"", 1}, {"D1, 06:00", 0}, {"D1, 08:00", 0}};
    for (const auto& a : activations) {
        Type(window, TaskDataWindow::kStart, "D1, 06:00");
        Type(window, TaskDataWindow::kEnd, "D1, 08:00");
        Type(window, TaskDataWindow::kActivation, a.activation);
        // Cleared just before the press, so the list must hold exactly one change notice for the
        // whole save, however many fields it writes.
        heard.codes.clear();
        Press(window, TaskDataWindow::kSaveButton);
        EXPECT_TRUE(prompter.Shown().empty()) << a.activation;
        ZRDateTime typed(0);
        if (!a.stored)
            ASSERT_TRUE(ParseGameDateTime(a.activation, typed));
        EXPECT_EQ(first->GetObjectiveTime(), typed) << "minute 0 for none";
        EXPECT_EQ(heard.codes, std::vector<int>{ScenTask::kNotifyChanged}) << a.activation;
    }
    // The last row left 08:00 stored, so an empty activation is saved again before Revert reloads
    // the fields from the task.
    Type(window, TaskDataWindow::kActivation, "");
    Press(window, TaskDataWindow::kSaveButton);
    Press(window, TaskDataWindow::kRevertButton);
    EXPECT_EQ(TextOf(window, TaskDataWindow::kActivation), "") << "minute 0 loads as empty";
    EXPECT_EQ(TextOf(window, TaskDataWindow::kStart), "D1, 06:00");
    EXPECT_EQ(first->GetAggression(), CPodFloat(0.50));
    EXPECT_EQ(first->GetFuelLevel(), CPodFloat(2.00));
    // The clamped radius of 200 is written doubled to both sides: 2 × 200 = 400.
    EXPECT_EQ(first->GetFrontage(), 400);
    EXPECT_EQ(first->GetDepth(), 400);
    // No leaving notice is sent this time, so Save has to clamp by itself: -5 becomes 0, and
    // doubled stays 0.
    Type(window, TaskDataWindow::kRadius, "-5");
    Press(window, TaskDataWindow::kSaveButton);
    EXPECT_EQ(first->GetFrontage(), 0) << "a pasted sign";
    EXPECT_EQ(first->GetDepth(), 0);
    // The observer is a local, so the task must let go of it before the test returns.
    first->Detach(&heard);
}

TEST_F(TaskDataWindowInAGame, TheBridgeBoxShowsOnlyForASecureCrossingAndGoesWithItsFlag)
{
    // Type and flag are set before opening, so the box starts out visible and ticked, and the
    // later change has something to clear.
    first->SetType(TaskDataWindow::kSecureCrossing);
    first->SetDataWindowFlag(true);
    TaskDataWindow* window = Open(first);
    ASSERT_NE(window, nullptr);
    platform::Window* box = window->GetItem(TaskDataWindow::kRebuildBridge);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(*box));
    EXPECT_TRUE(window->GetRebuildBridge());
    // away from Secure Crossing: the flag clears and the box hides
    window->GetTypeBox().SetValue(13);
    // Setting the value from code does not tell the dialog, so the selection notice a user's pick
    // would cause is sent by hand.
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(TaskDataWindow::kType, platform::CBN_SELCHANGE), 0);
    EXPECT_FALSE(platform::IsWindowVisible(*box));
    EXPECT_FALSE(window->GetRebuildBridge());
    // OK runs the same checks as Save, so valid times are typed whatever earlier tests left on the
    // task.
    Type(window, TaskDataWindow::kStart, "D1, 06:00");
    Type(window, TaskDataWindow::kEnd, "D1, 08:00");
    Type(window, TaskDataWindow::kActivation, "");
    Press(window, TaskDataWindow::kOkButton);
    EXPECT_EQ(GetOpenTaskDataWindow(), nullptr) << "OK after a good save closes";
    EXPECT_EQ(first->GetType(), 13);
    EXPECT_FALSE(first->GetDataWindowFlag());
}

TEST_F(TaskDataWindowInAGame, ADeletedTaskIsForgottenAtOnceAndTheWindowCloses)
{
    TaskDataWindow* window = Open(first);
    ASSERT_NE(window, nullptr);
    // Only the notice is delivered; the task itself lives on in the shared game, so its pointer
    // can still be used for the lock check.
    window->Update(ScenTask::kNotifyDeleted, first);
    EXPECT_EQ(window->GetTask(), nullptr);
    EXPECT_FALSE(datawindows::IsObjectLocked(first)) << "nothing stays locked at its address";
    // a paint or a selection change before the close reads nothing
    window->OnSelectionChanged();
    Painted(*window);
    // The window outlives the notice and is gone once the waiting messages have run, which is why
    // it must bear being used without a task until then.
    Pump();
    EXPECT_EQ(GetOpenTaskDataWindow(), nullptr);
    EXPECT_TRUE(datawindows::IsNoDataWindowOpen());
}
