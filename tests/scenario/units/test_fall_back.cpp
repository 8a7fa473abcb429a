// Whether a unit can fall back, and the equipment it leaves behind.
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/ScenarioBuilder.h"

namespace {

using unitstest::UnitsTest;

// Late enough that taking off the longest engagedAgo of the cases, ten minutes, still gives a time
// after the scenario's start at 100000.
const ZRDateTime kFallBackNow(200000);

class FallBackTest : public UnitsTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up has to run before the clock is set, because the lines below
        // already use scenario.
        UnitsTest::SetUp();
        scenario->SetStartTime(ZRDateTime(100000));
        scenario->SetCurrentTime(kFallBackNow);
    }

    // A unit with its establishment's men and equipment.
    ScenRealForce* Equipped(EstabForce* type)
    {
        ScenRealForce* unit = MakeBare(type);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        // The holdings were added one at a time, so the unit's totals are counted once the lists
        // and the men are complete.
        unit->RecountHoldings();
        return unit;
    }
};

TEST_F(FallBackTest, OnlyAMotorisedUnitFallsBackAndASoftOneOnlyOutOfTheFight)
{
    struct Case {
        const char* what;
        EstabForce* type;
        int taskType;           // -1: no task
        uint32_t engagedAgo;    // 0: never engaged
        bool expected;
    };
    // The cases of ten and nine minutes pin the limit for a soft unit: fire dated 199990 lets it
    // go, fire dated 199991 holds it.
    const Case cases[] = {
        {"on foot", estab.alliedInfantry, -1, 0, false},
        {"hard, even in an assault just engaged", estab.alliedArmour, kTaskAssault, 1, true},
        {"soft and quiet", estab.alliedAntiTank, kTaskDefend, 0, true},
        {"soft, engaged ten minutes ago", estab.alliedAntiTank, kTaskDefend, 10, true},
        {"soft, engaged nine minutes ago", estab.alliedAntiTank, kTaskDefend, 9, false},
        {"soft, in an assault", estab.alliedAntiTank, kTaskAssault, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenRealForce* unit = Equipped(c.type);
        if (c.taskType >= 0) {
            // The task starts at the current minute and runs for 60, so it covers the moment at
            // which MayFallBack is asked.
            ScenTask* task = scentest::AddTask(db, c.taskType, scentest::AddForceGroupOf(db, {unit}), {},
                                               kFallBackNow.GetMinutes(), kFallBackNow.GetMinutes() + 60);
            unit->SetCurrentTaskRef(task);
        }
        // A 0 leaves the date unset. Writing it as an age of 0 would mean fire received this very
        // minute, the opposite of never engaged.
        if (c.engagedAgo > 0)
            unit->SetDate(ScenRealForce::kLastAPerFireReceived, kFallBackNow - ZRDuration(c.engagedAgo));
        EXPECT_EQ(unit->MayFallBack(), c.expected);
    }
}

TEST_F(FallBackTest, AbandonedEquipmentIsTheFractionOfEachHoldingRoundedDown)
{
    ScenRealForce* unit = Equipped(estab.alliedInfantry);
    const int32_t rifles = unit->GetEquipmentQuantity(estab.rifle);
    const int32_t mortars = unit->GetEquipmentQuantity(estab.mortar);
    ASSERT_EQ(rifles, 450);
    ASSERT_EQ(mortars, 6);
    unit->AbandonEquipment(CPodFloat(0.1));
    // 45 of 450 rifles go; 0.6 of a mortar is none.
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.rifle), 405);
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.mortar), 6);
    // The unit began with 450 rifles and 30 machine guns. A smaller count here shows that
    // AbandonEquipment brings the totals up to date itself, as the test makes no recount.
    EXPECT_LT(unit->GetSmallArmCount(), 450 + 30);
    // Nothing for nothing, and never more than everything.
    unit->AbandonEquipment(CPodFloat());
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.rifle), 405);
    // A fraction above 1 is held to the whole: 405 rifles go to 0, not to 405 - 1215.
    unit->AbandonEquipment(CPodFloat(3.0));
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.rifle), 0);
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.mortar), 0);
}

} // namespace
