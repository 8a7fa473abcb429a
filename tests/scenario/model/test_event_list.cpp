/*
 * Checks where the scenario's event list places an event, what removal and cancelling do to it,
 * and how ScenEventCompare orders two events. Make turns an EventCase into an event, gives it an
 * id and a label, and adds it to the builder, but leaves scheduling to the test. ScheduleEvent
 * then picks the place by time, ordering value and unit ahead. Order reads the list back as a
 * string of labels, which a test compares with the expected string. A long random run compares the
 * list with a plain vector that is searched from the back.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/model/ScenTestEvents.h"
#include "simulation/ScenEventCompare.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::ScenarioBuilder;

// An event of a case: plain, or a task event of a unit's task with a unit ahead.
struct EventCase {
    char label;
    uint32_t time;
    int value;            // ordering value in sixtieths
    int taskUnit = -1;    // the unit whose task the event serves; -1 plain, -2 task without force, -3 no task
    int unitAhead = -1;   // -1: none
};

// Index i names a unit, the group it is root of and the task of that group. A case can therefore
// name a task and a unit ahead with the same small numbers 0 to 2.
class EventListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPlainEvent::StaticClass();
        TestMoveEvent::StaticClass();
        for (int i = 0; i < 3; ++i) {
            auto* unit = builder.Add(new ScenRealForce());
            units.push_back(unit);
            auto* group = builder.Add(new ScenForceGroup());
            group->SetRootForce(unit);
            auto* task = builder.Add(new ScenTask());
            task->SetForceGroup(group);
            tasks.push_back(task);
        }
        // This task gets no group, so an event serving it has a task but no force to match a unit
        // ahead.
        forcelessTask = builder.Add(new ScenTask());
    }

    // Creates and registers the event without queueing it. A test can thus pass an event that was
    // never scheduled, as the stranger in the removal test.
    ScenEvent* Make(const EventCase& shape)
    {
        ScenEvent* event = nullptr;
        if (shape.taskUnit == -1) {
            // The default ordering value is (id mod 60) / 60: pick the id.
            auto* plain = new TestPlainEvent();
            // From 10000 a plain event of value 0 gets id 10020, the next multiple of 60, and one
            // of value 20 gets 10040. The value must lie in 0 to 59, or no id would match and the
            // search would not end.
            int32_t id = lastId + 1;
            while (id % 60 != shape.value)
                ++id;
            lastId = id;
            plain->SetObjectID(id);
            builder.Add(plain);
            event = plain;
        } else {
            auto* move = new TestMoveEvent();
            move->SetObjectID(++lastId);
            builder.Add(move);
            // A taskUnit of -3 passes both branches, so the move event stays without a task.
            if (shape.taskUnit >= 0)
                move->SetTask(tasks[size_t(shape.taskUnit)]);
            else if (shape.taskUnit == -2)
                move->SetTask(forcelessTask);
            move->SetOrderingValue(CPodFloat(shape.value) / CPodFloat(60));
            if (shape.unitAhead >= 0)
                move->SetUnitAhead(units[size_t(shape.unitAhead)]);
            event = move;
        }
        event->SetTime(ZRDateTime(shape.time));
        labels[event->GetObjectID()] = shape.label;
        return event;
    }

    // Ids are looked up with operator[], so an event that did not come from Make would show as a
    // zero character rather than a label.
    std::string Order()
    {
        std::string order;
        for (const auto& reference : builder.Root().GetEventList())
            order += labels[reference.GetObjectID()];
        return order;
    }

    ScenarioBuilder builder;
    std::vector<ScenRealForce*> units;
    std::vector<ScenTask*> tasks;
    ScenTask* forcelessTask = nullptr;
    std::map<int32_t, char> labels;
    // Events take ids from here on, unique across their classes.
    int32_t lastId = 10000;
};

// The queued events go through ScheduleEvent too, in the order given, so their own placement must
// hold before the added one is judged.
struct ScheduleCase {
    const char* what;
    std::vector<EventCase> queued;
    EventCase added;
    const char* expected;
};

TEST_F(EventListTest, ScheduleEventPlacesByTimeValueAndUnitAhead)
{
    // In the case "axbc" with one minute, x has unit 2 ahead. Seen from the back, c is plain and b
    // serves unit 1, so both are passed; a serves unit 2 and stops x right behind it. In the last
    // case a signed comparison would take 0x80000000 as negative and give "ax".
    const std::vector<ScheduleCase> cases = {
        {"into an empty list", {}, {'x', 10, 0}, "x"},
        {"later than all", {{'a', 5, 0}, {'b', 7, 3}}, {'x', 8, 0}, "abx"},
        {"earlier than all", {{'a', 5, 0}, {'b', 7, 3}}, {'x', 4, 59}, "xab"},
        {"same minute, larger value", {{'a', 5, 10}, {'b', 5, 30}}, {'x', 5, 20}, "axb"},
        {"two plain events keep their order", {{'a', 5, 0}}, {'x', 5, 0}, "ax"},
        {"task event ahead of another unit's", {{'a', 5, 0, 1}}, {'x', 5, 0, 0, 2}, "xa"},
        {"task event after its unit ahead's", {{'a', 5, 0, 2}}, {'x', 5, 0, 0, 2}, "ax"},
        {"after the last of its unit ahead's", {{'a', 5, 0, 2}, {'b', 5, 0, 1}, {'c', 5, 0}}, {'x', 5, 0, 0, 2}, "axbc"},
        {"task event without a unit ahead", {{'a', 5, 0, 1}}, {'x', 5, 0, 0}, "ax"},
        {"only equal keys are passed", {{'a', 4, 0}, {'b', 5, 0, 1}, {'c', 6, 0}}, {'x', 5, 0, 0, 2}, "axbc"},
        {"a queued event without a task matches no unit", {{'a', 5, 0, -3}}, {'x', 5, 0, 0, 2}, "xa"},
        {"a queued task without a force matches no unit", {{'a', 5, 0, -2}}, {'x', 5, 0, 0, 2}, "xa"},
        {"times compare unsigned", {{'a', 0x80000000u, 0}}, {'x', 1, 0}, "xa"},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scenario, so events left from the case before would show up in the
        // order.
        builder.Root().CancelAllEvents();
        for (const EventCase& shape : c.queued)
            builder.Root().ScheduleEvent(Make(shape));
        // Read after the queued events are in, so the rise checked below comes from the added
        // event alone.
        const int32_t before = builder.Root().GetChangeCounter();
        builder.Root().ScheduleEvent(Make(c.added));
        EXPECT_EQ(Order(), c.expected);
        EXPECT_GT(builder.Root().GetChangeCounter(), before);
    }
}

// The list's index must give the order that the walk from the back gives: a
// long random run against that walk, with removals in between.
TEST_F(EventListTest, IndexedPlacementMatchesTheWalkFromTheBack)
{
    // Holds the sort keys as plain numbers, so the expected order does not depend on the event
    // classes' own comparisons.
    struct Model {
        int32_t id;
        uint32_t time;
        int32_t value;
        int force;     // the force of the event's task, -1 none
        int ahead;     // the unit ahead, -1 none
        bool task;
    };
    std::vector<Model> expected;
    std::map<int32_t, ScenEvent*> byId;
    std::mt19937 rng(7);
    ScenScenario& root = builder.Root();
    const ScenScenario& reader = root;
    for (int step = 0; step < 3000; ++step) {
        // About one step in four removes, so the list grows over the run while places in front and
        // in the middle keep shifting.
        if (!expected.empty() && rng() % 4 == 0) {
            // Remove one: mostly the front, sometimes any.
            const size_t at = rng() % 3 == 0 ? rng() % expected.size() : 0;
            root.RemoveEvent(byId[expected[at].id]);
            expected.erase(expected.begin() + long(at));
            continue;
        }
        // Six minutes and four values give just 24 different keys, so ties are frequent and the
        // rule for the unit ahead is exercised often.
        EventCase shape{'x', uint32_t(100 + rng() % 6), int(rng() % 4), int(rng() % 4) - 1, int(rng() % 4) - 1};
        if (shape.taskUnit == -1 && rng() % 2)
            shape.taskUnit = 0;
        ScenEvent* event = Make(shape);
        byId[event->GetObjectID()] = event;
        const bool task = shape.taskUnit != -1;
        // The raw value is read back from the event, so the model compares the same number the
        // event carries and not the sixtieths it was made from.
        const Model m{event->GetObjectID(), shape.time, event->GetOrderingValue().GetRaw(),
                      task && shape.taskUnit >= 0 ? shape.taskUnit : -1, task ? shape.unitAhead : -1, task};
        // The walk from the back.
        size_t position = 0;
        // If nothing stops the walk, the position stays 0 and the event goes to the front.
        for (size_t i = expected.size(); i > 0; --i) {
            const Model& r = expected[i - 1];
            // On equal time and value, a plain event or one without a unit ahead stops at once and
            // lands behind its equals. One with a unit ahead goes on until it meets a task event
            // of that unit; if there is none, it passes its equals and lands before them.
            const bool stop = r.time < m.time || (r.time == m.time && r.value < m.value) ||
                              (r.time == m.time && r.value == m.value &&
                               (!m.task || m.ahead < 0 || (r.task && r.force >= 0 && r.force == m.ahead)));
            if (stop) {
                position = i;
                break;
            }
        }
        expected.insert(expected.begin() + long(position), m);
        root.ScheduleEvent(event);
        if (step % 500 == 0 || step == 2999) {
            std::vector<int32_t> ids;
            for (const ScenEventEntry& entry : reader.GetEventList())
                ids.push_back(entry.GetObjectID());
            std::vector<int32_t> want;
            for (const Model& model : expected)
                want.push_back(model.id);
            ASSERT_EQ(ids, want) << step;
        }
    }
}

TEST_F(EventListTest, RemoveEventTakesTheFirstWithTheIdAndAlwaysMarksChanged)
{
    ScenScenario& root = builder.Root();
    ScenEvent* a = Make({'a', 5, 0});
    ScenEvent* b = Make({'b', 6, 0});
    root.ScheduleEvent(a);
    root.ScheduleEvent(b);
    // Made but not scheduled, so removing it finds nothing in the list, yet the change counter
    // must still rise.
    ScenEvent* stranger = Make({'s', 7, 0});

    int32_t before = root.GetChangeCounter();
    root.RemoveEvent(stranger);
    EXPECT_EQ(Order(), "ab");
    EXPECT_GT(root.GetChangeCounter(), before);

    before = root.GetChangeCounter();
    root.RemoveEvent(a);
    EXPECT_EQ(Order(), "b");
    EXPECT_GT(root.GetChangeCounter(), before);
}

TEST_F(EventListTest, CancelAllEventsCancelsEachFromTheFront)
{
    ScenScenario& root = builder.Root();
    // The pointers are kept outside the scenario so that the events can still be examined after
    // they were cancelled.
    std::vector<CPtr<TestPlainEvent>> held;
    for (char label : std::string("abc")) {
        // The label doubles as the time, 97 to 99, so the three queue up in that order. The cast
        // holds because a shape without a task unit makes a TestPlainEvent.
        auto* event = static_cast<TestPlainEvent*>(Make({label, uint32_t(label), 0}));
        held.emplace_back(event);
        root.ScheduleEvent(event);
    }
    root.CancelAllEvents();
    EXPECT_TRUE(root.GetEventList().empty());
    for (const auto& event : held) {
        EXPECT_EQ(event->cancelled, 1);
        EXPECT_EQ(event->GetDatabase(), nullptr);
    }
}

TEST_F(EventListTest, OldQueueOrderPutsTheUnitAheadFirst)
{
    ScenEventCompare before;
    // Same minute and value: the move event of the unit ahead comes first.
    auto* ahead = static_cast<ScenTaskEvent*>(Make({'a', 5, 0, 2, 0}));
    auto* follower = static_cast<ScenTaskEvent*>(Make({'f', 5, 0, 1, 2}));
    EXPECT_TRUE(before(ahead, follower));
    EXPECT_FALSE(before(follower, ahead));
    // Without units ahead the object ids decide; a unit ahead goes after none.
    auto* loose = static_cast<ScenTaskEvent*>(Make({'l', 5, 0, 0}));
    // loose was made after follower and has the higher id, so ids alone would put follower first.
    // The missing unit ahead must count before the id.
    EXPECT_TRUE(before(loose, follower));
    ScenEvent* early = Make({'e', 4, 59});
    EXPECT_TRUE(before(early, loose));
    // An event must not come before itself, as a strict ordering demands.
    EXPECT_FALSE(before(early, early));
    // A running event goes first among equals.
    follower->SetBeingProcessed(1);
    // The same pair as in the first check, now the other way round: being processed outweighs the
    // unit ahead.
    EXPECT_TRUE(before(follower, ahead));
}

} // namespace
