#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/SimFixture.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;
using scentest::ScenarioBuilder;
using simtest::StepEvent;

// Units with one task each, and move events written straight into the list in
// the order a test gives, as an old program's queue would hold them.
class OldQueue {
public:
    explicit OldQueue(int32_t version) : builder(version)
    {
        StepEvent::StaticClass();
        builder.Settings("Old", At(1944, 6, 6, 6, 0), At(1944, 6, 6, 20, 0));
    }

    ScenRealForce* Unit()
    {
        auto* unit = builder.Add(new ScenRealForce());
        auto* group = builder.Add(new ScenForceGroup());
        group->SetRootForce(unit);
        auto* task = builder.Add(new ScenTask());
        task->SetForceGroup(group);
        tasks.push_back(task);
        return unit;
    }

    // A move event of the unit's task (id chosen), at minute 5, value 0.5.
    StepEvent* Event(size_t unitIndex, int32_t id, ScenRealForce* ahead)
    {
        auto* event = new StepEvent();
        event->SetObjectID(id);
        builder.Add(event);
        event->SetTask(tasks[unitIndex]);
        event->SetOrderingValue(CPodFloat(0.5));
        event->SetTime(At(1944, 6, 6, 6, 5));
        event->SetUnitAhead(ahead);
        builder.Root().GetEventList().emplace_back(event);
        return event;
    }

    // The ids of the queue after saving and reading back.
    std::vector<int32_t> ReadBack()
    {
        builder.SaveAndReopen();
        std::vector<int32_t> ids;
        const ScenScenario& root = builder.Root();
        for (const ScenEventEntry& entry : root.GetEventList())
            ids.push_back(entry.GetObjectID());
        return ids;
    }

    ScenarioBuilder builder;
    std::vector<ScenTask*> tasks;
};

TEST(OldEventQueue, UnitAheadComesFirstInAVersion155Queue)
{
    OldQueue old(155);
    ScenRealForce* a = old.Unit();
    old.Unit();
    ScenRealForce* c = old.Unit();
    // B follows A, A follows C; B has the smaller id and is stored first.
    old.Event(1, 900, a);
    old.Event(0, 901, c);
    EXPECT_EQ(old.ReadBack(), (std::vector<int32_t>{901, 900}));
}

TEST(OldEventQueue, CurrentFilesKeepTheStoredOrder)
{
    OldQueue current(163);
    ScenRealForce* a = current.Unit();
    current.Unit();
    ScenRealForce* c = current.Unit();
    current.Event(1, 900, a);
    current.Event(0, 901, c);
    EXPECT_EQ(current.ReadBack(), (std::vector<int32_t>{900, 901}));
}

TEST(OldEventQueue, UnitsAheadOfEachOtherLoseNoEvent)
{
    OldQueue old(155);
    std::vector<ScenRealForce*> units;
    for (int i = 0; i < 5; ++i)
        units.push_back(old.Unit());
    // A damaged file: each unit follows the next, the last the first.
    for (int i = 0; i < 5; ++i)
        old.Event(size_t(i), 700 + 7 * ((i * 3) % 5), units[size_t((i + 1) % 5)]);
    const std::vector<int32_t> ids = old.ReadBack();
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 5u);
}

} // namespace
