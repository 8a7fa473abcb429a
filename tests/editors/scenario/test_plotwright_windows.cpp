// The editor's windows beside the map: the event list that shows what the
// scenario will do when it starts, and the edit windows that must write their
// edits into the scenario before any save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/EventListWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "platform/image.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenChangeFacingEvent.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenFireEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenReplanAllEvent.h"
#include "simulation/ScenTaskEvent.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;
namespace fs = std::filesystem;

// Binary mode matters because the results are compared byte for byte, with no newline translation
// in between. A path that cannot be opened gives an empty string, not an error, which is why the
// tests check separately with fs::exists that a file is absent.
std::string WindowsFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An edit window that answers as told and counts how often it was asked.
class TestEditWindow : public DataEditWindow {
public:
    // There is no registering call here: constructing the object puts it in DataEditWindow's
    // registry and destroying it takes it out, so the lifetime of each TestEditWindow decides
    // whether a commit pass asks it.
    explicit TestEditWindow(bool answer) : answer(answer) {}
    bool CommitEdits() override
    {
        ++asked;
        return answer;
    }
    bool answer;
    int asked = 0;
};

TEST(PlotwrightEditWindows, TheRegistryHoldsTheLiveWindowsInOrderAndAFalseCommitStopsTheRest)
{
    // The registry is reached through the class, not an object, so it is shared by the whole
    // process. This check needs every edit window of earlier tests to be destroyed by now.
    EXPECT_TRUE(DataEditWindow::GetRegistry().empty());
    EXPECT_TRUE(CommitAllDataEditWindows()); // none registered

    TestEditWindow first(true);
    // Held by pointer so that it can be destroyed between the two others while they stay alive,
    // which tests removal from the middle of the order.
    auto second = std::make_unique<TestEditWindow>(false);
    TestEditWindow third(true);
    EXPECT_EQ(DataEditWindow::GetRegistry(), (std::vector<DataEditWindow*>{&first, second.get(), &third}));
    // The pass goes in registration order and ends at the first refusal: first says yes (asked 1),
    // second says no (asked 1), third is not reached (asked 0). Windows ahead of the refusing one
    // have therefore already committed.
    EXPECT_FALSE(CommitAllDataEditWindows());
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second->asked, 1);
    EXPECT_EQ(third.asked, 0);

    // A closed window is no longer asked.
    second.reset();
    EXPECT_EQ(DataEditWindow::GetRegistry(), (std::vector<DataEditWindow*>{&first, &third}));
    EXPECT_TRUE(CommitAllDataEditWindows());
    EXPECT_EQ(first.asked, 2);
    EXPECT_EQ(third.asked, 1);
}

TEST(PlotwrightEditWindows, AnEditWindowThatCannotCommitHoldsUpSaveAndSaveAsAndClosingItLetsThemThrough)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Taken before any command, as the reference for both outcomes: equal after the refused saves,
    // different after the one that goes through.
    const std::string before = WindowsFileBytes(session.Demo());

    auto refusing = std::make_unique<TestEditWindow>(false);
    session.Command(plotwright::kSave);
    EXPECT_EQ(refusing->asked, 1);
    // The file answer is supplied although no dialog is expected. If Save As got past the refusing
    // window, it would have a name to write to, and the checks on the dialogs and on Edited.hbs
    // would notice.
    session.prompter.AnswerFile(session.Path("Scenarios/Edited.hbs"));
    session.Command(plotwright::kSaveAs);
    EXPECT_EQ(refusing->asked, 2);
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty()) << "Save As asks for no name it cannot use";
    EXPECT_TRUE(session.prompter.Shown().empty()) << "the window that refused says why, not the save";
    EXPECT_TRUE(WindowsFileBytes(session.Demo()) == before);
    EXPECT_FALSE(fs::exists(session.Path("Scenarios/Edited.hbs")));
    // A refused save must leave the modified flag set. The test makes no edit of its own, so it
    // relies on the demo already counting as modified once the session has started.
    EXPECT_TRUE(session.Document()->IsModified());

    // Closed, it holds nothing up; a window that commits is asked and the file is written.
    refusing.reset();
    TestEditWindow willing(true);
    session.Command(plotwright::kSave);
    EXPECT_EQ(willing.asked, 1);
    EXPECT_FALSE(session.Document()->IsModified());
    EXPECT_FALSE(WindowsFileBytes(session.Demo()) == before);
}

// The rows the list shows, as texts.
std::vector<EventListWindow::Row> ListedRows(const EventListWindow& window)
{
    // Read back from the control, not from the scenario, so the tests see what is displayed. The
    // braces fill Row by position, so columns 0 to 3 must keep the order in which Row declares its
    // members.
    std::vector<EventListWindow::Row> rows;
    const platform::ListViewControl& list = window.GetList();
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back({list.GetItemText(i, 0), list.GetItemText(i, 1), list.GetItemText(i, 2), list.GetItemText(i, 3)});
    return rows;
}

TEST(PlotwrightEventList, ListsTheScenariosEventsInOrderAndRefillsWhenShownAgainAfterClosing)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    PWMainAppWindow* frame = session.Frame();
    // The frame hands out this pointer, and closing the scenario makes GetEventList return null.
    // Neither it nor the list reference taken from it below may be used after the kClose command.
    EventListWindow* events = frame->GetEventList();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->Text(), "Events");
    EXPECT_EQ(events->Placement().left, 0);
    EXPECT_EQ(events->Placement().top, 0);
    EXPECT_EQ(events->Placement().Width(), 429);
    EXPECT_EQ(events->Placement().Height(), 300);
    EXPECT_TRUE(events->IsListVisible());
    EXPECT_TRUE(frame->GetCommandState(plotwright::kShowEventList).enabled);
    EXPECT_TRUE(frame->GetCommandState(plotwright::kShowEventList).checked);

    const platform::ListViewControl& list = events->GetList();
    ASSERT_EQ(list.GetColumnCount(), 4);
    const char* headings[] = {"Time", "Type", "Force", "Location"};
    // The widths add up to 425, which fits inside the window's 429.
    const std::int32_t widths[] = {100, 150, 100, 75};
    for (int c = 0; c < 4; ++c) {
        platform::Rect heading;
        ASSERT_TRUE(list.GetHeaderItemRect(c, heading));
        EXPECT_EQ(list.GetColumnWidth(c), widths[c]) << headings[c];
    }

    // One row per event of the list, in its order, each as the event describes itself.
    ScenScenario* scenario = session.Document()->GetScenario();
    // An entry may hold no event, and such an entry gets no row. The expected count is therefore
    // that of the entries with an event, not the size of the event list.
    std::vector<const ScenEvent*> scheduled;
    for (const ScenEventEntry& entry : scenario->GetEventList())
        if (const ScenEvent* event = entry.GetEvent())
            scheduled.push_back(event);
    ASSERT_FALSE(scheduled.empty()) << "the demo starts with events";
    const std::vector<EventListWindow::Row> rows = ListedRows(*events);
    // Fatal on a mismatch, because the loop uses one index for both vectors.
    ASSERT_EQ(rows.size(), scheduled.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EventListWindow::Row expected = EventListWindow::DescribeEvent(*scheduled[i]);
        EXPECT_EQ(rows[i].time, expected.time);
        // Compared with the class name itself instead of DescribeEvent's answer, so this column is
        // checked independently of the function that fills the row.
        EXPECT_EQ(rows[i].type, scheduled[i]->GetClass().GetName());
        EXPECT_FALSE(rows[i].time.empty());
        if (scheduled[i]->AsTaskEvent()) {
            EXPECT_EQ(rows[i].force, expected.force);
            EXPECT_EQ(rows[i].location, expected.location);
        } else {
            EXPECT_EQ(rows[i].force, "") << rows[i].type;
            EXPECT_EQ(rows[i].location, "") << rows[i].type;
        }
    }

    // The picture: the list at the top left of the frame's client area, over the map.
    ASSERT_TRUE(session.SaveDesktop("plotwright-event-list.png"));
    const platform::Image desktop = platform::ComposeDesktop();
    const platform::Rect onScreen = platform::GetWindowRect(*events);
    // Placement is relative to the frame's client area, where left is 0; on the screen that same
    // edge lies just right of the side bar.
    EXPECT_EQ(onScreen.left, PWSideBar::kWidth);
    EXPECT_EQ(desktop.GetColor(onScreen.left + 60, onScreen.top + 8),
              platform::GetSysColor(platform::COLOR_ACTIVECAPTION));

    // Closing hides it; the menu item loses its check; an event taken off the
    // list meanwhile is gone from it when it shows again.
    platform::SendMessage(events->Handle(), platform::msg::Close);
    EXPECT_FALSE(events->IsListVisible());
    EXPECT_TRUE(frame->GetCommandState(plotwright::kShowEventList).enabled);
    EXPECT_FALSE(frame->GetCommandState(plotwright::kShowEventList).checked);
    const int before = list.GetItemCount();
    // Copied before pop_front, which destroys the element that front refers to. The count falls by
    // one below only if this first entry holds an event.
    ScenEventEntry removed = scenario->GetEventList().front();
    scenario->GetEventList().pop_front();
    EXPECT_EQ(list.GetItemCount(), before) << "the list does not follow the scenario by itself";
    session.Command(plotwright::kShowEventList);
    EXPECT_TRUE(events->IsListVisible());
    EXPECT_EQ(list.GetItemCount(), before - 1);
    // Put back before the window is hidden, so the scenario again has one event more than the
    // control shows. The unchanged count after the next command then proves that hiding does not
    // refill.
    scenario->GetEventList().push_front(removed);
    // Shown again while visible: the command hides it and nothing is refilled.
    session.Command(plotwright::kShowEventList);
    EXPECT_FALSE(events->IsListVisible());
    EXPECT_EQ(list.GetItemCount(), before - 1);

    // Closing the scenario takes the list with it.
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    EXPECT_EQ(frame->GetEventList(), nullptr);
    EXPECT_FALSE(frame->GetCommandState(plotwright::kShowEventList).enabled);
}

TEST(PlotwrightEventList, AnEmptyEventListShowsAnEmptyList)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start());
    session.Command(plotwright::kNew);
    ASSERT_NE(session.Document(), nullptr);
    EventListWindow* events = session.Frame()->GetEventList();
    ASSERT_NE(events, nullptr);
    ScenEventList& list = session.Document()->GetScenario()->GetEventList();
    EXPECT_EQ(events->GetList().GetItemCount(), static_cast<int>(list.size()));
    // Emptied meanwhile: shown again, the list is empty.
    ScenEventList kept(list.get_allocator());
    kept.splice(kept.end(), list);
    // The window starts out visible, so the first command hides it and the second shows it, which
    // is when it refills.
    session.Command(plotwright::kShowEventList);
    session.Command(plotwright::kShowEventList);
    EXPECT_TRUE(events->IsListVisible());
    EXPECT_EQ(events->GetList().GetItemCount(), 0);
    list.splice(list.end(), kept);
}

TEST(PlotwrightEventList, AnEventWithoutItsUnitTaskOrTargetLeavesThoseCellsEmpty)
{
    PlotwrightSession session; // the calendar's texts
    ScenMoveEvent move;
    move.SetDestination({412, 87});
    ScenFireEvent fire;
    ScenBombardEvent bombard;
    ScenChangeFacingEvent facing;
    ScenReplanAllEvent replan;
    struct Case {
        ScenEvent* event;
        const char* type;
        const char* location;
    } cases[] = {
        {&move, "ScenMoveEvent", "412,87"}, // its own point, with no unit to name
        {&fire, "ScenFireEvent", ""},       // no target
        {&bombard, "ScenBombardEvent", ""}, // no task
        {&facing, "ScenChangeFacingEvent", ""},
        {&replan, "ScenReplanAllEvent", ""}, // not a task event
    };
    for (const Case& c : cases) {
        c.event->SetTime(ZRDateTime(600));
        const EventListWindow::Row row = EventListWindow::DescribeEvent(*c.event);
        std::string time;
        // The expected text comes from the same date and time formatting, so the test does not fix
        // a particular format.
        ZRDateTime(600).GetDateTimeText(time);
        EXPECT_EQ(row.time, time) << c.type;
        EXPECT_FALSE(row.time.empty()) << c.type;
        EXPECT_EQ(row.type, c.type);
        EXPECT_EQ(row.force, "") << c.type;
        EXPECT_EQ(row.location, c.location) << c.type;
    }
}

// The unit always comes from the task, but the location depends on the kind of event: a move gives
// its destination, a fire event its target's position, a bombardment the task's point and a
// defence the unit's own position.
TEST(PlotwrightEventList, ATaskEventNamesItsUnitAndThePointItsKindChooses)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ScenScenario* scenario = session.Document()->GetScenario();
    const ScenRealForce* enemy = scenario->GetSides()[1].Get()->GetTopForce();
    ASSERT_NE(enemy, nullptr);
    ScenRealForce* top = scenario->GetSides()[0].Get()->GetTopForce();
    ASSERT_NE(top, nullptr);
    // A task of the unit, through its force group, at a point of its own.
    CPodDatabase& database = *scenario->GetDatabase();
    // The group and the task are handed to the scenario's database with Add and are not deleted
    // here.
    auto* group = new ScenForceGroup();
    database.Add(group);
    group->SetRootForce(top);
    auto* task = new ScenTask();
    database.Add(task);
    task->SetForceGroup(group);
    // The task has no unit set directly; it finds one through its group's root force. All the
    // expected force names below depend on this link.
    ASSERT_EQ(task->GetForce(), top);
    // Deliberately unlike the move's destination: a row that took the wrong one would read
    // "300,200" instead of "412,87".
    task->SetLocation({300, 200});
    auto point = [](const ZRPoint<int32_t>& p) { return std::to_string(p.GetX()) + "," + std::to_string(p.GetY()); };

    ScenMoveEvent move;
    move.SetTask(task);
    move.SetDestination({412, 87});
    ScenFireEvent fire;
    fire.SetTask(task);
    // SetTarget takes a non-const pointer. The cast is well defined because GetTopForce returned a
    // non-const force and only the local variable added the const.
    fire.SetTarget(const_cast<ScenRealForce*>(enemy));
    // Has a unit but no target, so the force cell is filled and the location stays empty; there is
    // no falling back to the task's point.
    ScenFireEvent fireWithoutTarget;
    fireWithoutTarget.SetTask(task);
    ScenBombardEvent bombard;
    bombard.SetTask(task);
    ScenDefendEvent defend;
    defend.SetTask(task);
    struct Case {
        ScenEvent* event;
        std::string location;
    } cases[] = {
        {&move, "412,87"},
        {&fire, point(enemy->GetLocation())},
        {&fireWithoutTarget, ""},
        {&bombard, point(task->GetLocation())},
        {&defend, point(top->GetLocation())},
    };
    for (const Case& c : cases) {
        const EventListWindow::Row row = EventListWindow::DescribeEvent(*c.event);
        EXPECT_EQ(row.force, top->GetName()) << row.type;
        EXPECT_EQ(row.location, c.location) << row.type;
    }
}

// A list control that cannot be made.
class RefusedListWindow : public EventListWindow {
protected:
    // Returning false stands for a failed control creation, which Create must turn into an
    // exception.
    bool CreateList(const platform::Rect&) override { return false; }
};

TEST(PlotwrightEventList, AListControlThatCannotBeMadeThrowsWithTheWindowGone)
{
    // No PlotwrightSession runs in this test, so it sets up the screen and a parent window itself.
    platform::SetScreenSize({640, 480});
    platform::Window parent("TestParent");
    ASSERT_TRUE(platform::CreateWindowEx(parent, 0, "", platform::styles::WS_POPUP, {0, 0, 640, 480}, nullptr, 0));
    RefusedListWindow window;
    // Written out instead of using EXPECT_THROW so that the message can be checked too.
    try {
        window.Create(parent, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const FPErr_NoEventListCtrl& failure) {
        EXPECT_STREQ(failure.what(), "Could not create the event list control");
    }
    // Create must undo its own window before the exception leaves it, so the caller has nothing
    // half-made to clean up.
    EXPECT_FALSE(window.IsCreated());
    platform::DestroyWindow(parent);
}

} // namespace
