/*
 * Compares static scenario data with expected values: the class registry against the class table,
 * then the constant tables against literal numbers. The registry half registers the classes first,
 * walks the table for matching records and finally creates objects by class number.
 */
#include <gtest/gtest.h>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenConstantTables.h"
#include "support/ScenarioBuilder.h"

namespace {

// Every class that the scenario registration enters carries its row of the
// class table: name, parent and whether it is abstract.
TEST(ScenRegistration, RegisteredClassesMatchTheClassTable)
{
    scentest::RegisterClasses();
    const CPodClassRegistry& registry = CPodClassRegistry::Get();
    int checked = 0;
    for (const PodClassInfo& info : kPodClassTable) {
        // Both ends are inclusive and the test goes by number, so classes numbered outside this
        // range are not compared.
        if (info.number < PodClassNo::ScenScenario || info.number > PodClassNo::ScenSavedSightings)
            continue;
        const CPodClass* record = registry.GetClass(info.number);
        // Rows without a registered class are passed over, so this loop alone would succeed with
        // an empty registry. The list of required numbers and the minimum count below close that
        // gap.
        if (!record)
            continue;
        SCOPED_TRACE(info.name);
        EXPECT_STREQ(record->GetName(), info.name);
        EXPECT_EQ(record->GetParentNumber(), info.parent);
        EXPECT_EQ(record->IsAbstract(), info.isAbstract);
        ++checked;
    }
    // The classes of this subsystem so far; later ones add to the count.
    for (int32_t number : {PodClassNo::ScenScenario, PodClassNo::ScenPlayer, PodClassNo::ScenComputerPlayer,
                           PodClassNo::ScenCrossingPoint, PodClassNo::ScenWeatherRegion, PodClassNo::ScenEvent,
                           PodClassNo::ScenTaskEvent})
        EXPECT_TRUE(registry.IsRegistered(number)) << number;
    EXPECT_GE(checked, 7);
    // Abstract classes create nothing; concrete ones create their class.
    EXPECT_EQ(registry.Create(PodClassNo::ScenEvent), nullptr);
    CPtr<CPodPersistent> player(registry.Create(PodClassNo::ScenComputerPlayer));
    ASSERT_NE(player.Get(), nullptr);
    // The literal numbers hold the class numbers themselves fixed; comparing with the constants
    // would let a renumbering pass unnoticed.
    EXPECT_EQ(player->GetClassNumber(), 78);
    CPtr<CPodPersistent> root(registry.Create(PodClassNo::ScenScenario));
    ASSERT_NE(root.Get(), nullptr);
    EXPECT_EQ(root->GetClassNumber(), 75);
}

TEST(ScenConstantTables, PerEchelonTablesAndTheirRawValues)
{
    EXPECT_EQ(StaffEfficiencyFactors[2].GetRaw(), 1352);
    EXPECT_EQ(StaffEfficiencyFactors[4].GetRaw(), 819);
    // These factors are rounded to the nearest raw value: 0.1 * 4096 is 409.6 and gives 410, and
    // 0.05 gives 205 from 204.8. The rating band midpoints cut instead, so their 0.1 is 409.
    EXPECT_EQ(StaffEfficiencyFactors[5].GetRaw(), 410);
    EXPECT_EQ(StaffEfficiencyFactors[6].GetRaw(), 205);
    EXPECT_EQ(StandardStockDays[0], CPodFloat(14));
    EXPECT_EQ(OrdersDelayFactors[2], CPodFloat(2.5));
    // Section reads as Platoon.
    EXPECT_EQ(StandardStockDays[8], StandardStockDays[7]);
    EXPECT_EQ(StaffEfficiencyFactors[8], StaffEfficiencyFactors[7]);
    EXPECT_EQ(OrdersDelayFactors[8], OrdersDelayFactors[7]);
    EXPECT_EQ(GetOrdersDelayFactor(3), CPodFloat(2.5));
    EXPECT_EQ(FormationDirectionFactors[5][1], CPodFloat(0.2));
    EXPECT_EQ(FormationDirectionFactors[3][2], CPodFloat(0.9));
    EXPECT_EQ(FormationDirectionFactors[12][2], CPodFloat());
    EXPECT_EQ(TaskPriorityLevels[0], CPodFloat(5.0));
    EXPECT_EQ(TaskPriorityLevels[4], CPodFloat(0.25));
    EXPECT_EQ(NearestTaskPriorityLevel(CPodFloat(2.0)), 1);
    // The input need not be a table value: 0.3 lies 0.05 from level 4, which is 0.25, and the
    // answer is the index, not the level's value.
    EXPECT_EQ(NearestTaskPriorityLevel(CPodFloat(0.3)), 4);
}

} // namespace
