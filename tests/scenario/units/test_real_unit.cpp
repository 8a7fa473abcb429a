/*
 * Checks the life of a real unit: what is made along with it, what goes when it is deleted, what a
 * copy takes over, and what its getters answer without a task, event or command. A unit made under
 * a superior comes with a commander, an op plan with two force groups and an intel copy on the
 * enemy side, and Delete must take these along, down through the subordinates. The deletion tests
 * hold CPtr handles from before the call, ask IsLive about them afterwards and collect the notices
 * in a Recorder.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenReinforcement.h"

namespace {

using unitstest::Recorder;
using unitstest::UnitsTest;

class RealUnitTest : public UnitsTest {};

TEST_F(RealUnitTest, UnitMadeUnderASuperior)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* unit = MakeUnder(hq, estab.alliedInfantry);
    EXPECT_STREQ(unit->GetName(), "Untitled");
    ASSERT_NE(unit->GetCommander(), nullptr);
    EXPECT_STREQ(unit->GetCommander()->GetTitle(), "CO");
    EXPECT_EQ(unit->GetCommander()->GetUnit(), unit);
    ScenOpPlan* opPlan = unit->GetOpPlan();
    ASSERT_NE(opPlan, nullptr);
    EXPECT_EQ(opPlan->GetForce(), unit);
    ASSERT_NE(opPlan->GetForceGroup(), nullptr);
    ASSERT_NE(opPlan->GetCurrentForceGroup(), nullptr);
    // The two groups are separate objects with the same root, so neither may stand in for the
    // other.
    EXPECT_NE(opPlan->GetForceGroup(), opPlan->GetCurrentForceGroup());
    EXPECT_EQ(opPlan->GetForceGroup()->GetRootForce(), unit);
    EXPECT_EQ(opPlan->GetCurrentForceGroup()->GetRootForce(), unit);
    ScenIntelEnemyForce* copy = unit->GetIntelForce();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRealForce(), unit);
    // The intel copy is owned by the opposing side, so an allied unit's copy belongs to the axis.
    EXPECT_EQ(copy->GetOwningSide(), axis);
    EXPECT_NE(copy->GetEstabForce(), nullptr);
    EXPECT_EQ(unit->GetSide(), allies);
    EXPECT_EQ(unit->GetParentForce(), hq);
    EXPECT_EQ(unit->GetSuperForce(), hq);
    ASSERT_EQ(hq->GetSubordinates().size(), 1u);
    EXPECT_EQ(hq->GetSubordinates()[0].Get(), unit);
    EXPECT_EQ(allies->GetTopForce(), hq);
}

TEST_F(RealUnitTest, StaticUnitsAreNamedSo)
{
    EstabForce* bunker = AddNew<EstabForce>();
    bunker->SetCombatClass(ScenBaseForce::kCategoryStatic);
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* unit = MakeUnder(hq, bunker);
    EXPECT_STREQ(unit->GetName(), "Untitled 'static'");
    // The suffix comes with the default name. A name given later is kept as it stands, and a
    // suffix already in it is not doubled.
    unit->SetName("Pillbox 'static'");
    EXPECT_STREQ(unit->GetName(), "Pillbox 'static'");
}

TEST_F(RealUnitTest, DeletingAnHQTakesItsWholeSubtree)
{
    CPtr<ScenRealForce> top(MakeTop(allies, estab.alliedDivisionHQ));
    CPtr<ScenRealForce> hq(MakeUnder(top, estab.alliedInfantry));
    CPtr<ScenRealForce> company(MakeUnder(hq, estab.alliedArmour));
    CPtr<ScenRealForce> platoon(MakeUnder(company, estab.alliedPlatoon));
    CPtr<ScenCommand> command(AddNew<ScenCommand>());
    command->SetHQUnit(hq);
    // Collected before Delete, because the getters of a deleted unit may no longer lead to these
    // objects.
    std::vector<CPtr<CPodPersistent>> owned;
    for (ScenRealForce* unit : {hq.Get(), company.Get(), platoon.Get()}) {
        owned.push_back(unit->GetCommander());
        owned.push_back(unit->GetOpPlan());
        owned.push_back(unit->GetOpPlan()->GetForceGroup());
        owned.push_back(unit->GetIntelForce());
    }
    Recorder unitRecorder, commandRecorder;
    // The platoon lies two levels below the deleted HQ, so its single notice shows that deletion
    // walks down the tree and reports the unit once.
    platoon->Attach(&unitRecorder);
    command->Attach(&commandRecorder);

    hq->Delete();
    for (ScenRealForce* unit : {hq.Get(), company.Get(), platoon.Get()})
        EXPECT_FALSE(IsLive(unit));
    for (const CPtr<CPodPersistent>& object : owned)
        EXPECT_FALSE(IsLive(object));
    EXPECT_FALSE(IsLive(command));
    EXPECT_EQ(unitRecorder.codes, std::vector<int>{kNotifyUnitDeleted});
    EXPECT_EQ(commandRecorder.codes, std::vector<int>{kNotifyCommandDeleted});
    EXPECT_TRUE(top->GetSubordinates().empty());
    EXPECT_EQ(allies->GetForces().size(), 1u);
    // What remains on the axis side is the intel copy of the top unit; the three copies below it
    // went with their units.
    EXPECT_EQ(axis->GetIntelForces().size(), 1u);
    EXPECT_EQ(allies->GetTopForce(), top);
    // The recorders are declared after the CPtr handles and so end first; detaching them keeps a
    // unit or command from holding a pointer to a recorder that is gone.
    platoon->Detach(&unitRecorder);
    command->Detach(&commandRecorder);
}

TEST_F(RealUnitTest, DeletingTheTopUnitClearsTheSidesTopUnit)
{
    CPtr<ScenRealForce> top(MakeTop(allies, estab.alliedDivisionHQ));
    CPtr<ScenReinforcementSchedule> schedule(AddNew<ScenReinforcementSchedule>());
    CPtr<ScenReinforcement> reinforcement(AddNew<ScenReinforcement>());
    reinforcement->SetForce(top);
    schedule->AddReinforcement(reinforcement);
    allies->GetReinforcementSchedules().PushBack(CPodIDPtr<ScenReinforcementSchedule>(schedule));
    // A unit without a parent that is not the top unit leaves the top unit alone.
    CPtr<ScenRealForce> loose(MakeBare(estab.alliedPlatoon));
    loose->SetSide(allies);
    loose->Delete();
    EXPECT_EQ(allies->GetTopForce(), top);
    // The schedule has to lose the reinforcement that names the deleted unit, and the
    // reinforcement itself dies too.
    top->Delete();
    EXPECT_EQ(allies->GetTopForce(), nullptr);
    EXPECT_TRUE(schedule->GetReinforcements().empty());
    EXPECT_FALSE(IsLive(reinforcement));
}

TEST_F(RealUnitTest, DeletingACyclicTreeVisitsEachUnitOnce)
{
    CPtr<ScenRealForce> a(MakeTop(allies, estab.alliedDivisionHQ));
    CPtr<ScenRealForce> b(MakeUnder(a, estab.alliedInfantry));
    CPtr<ScenRealForce> c(MakeUnder(b, estab.alliedPlatoon));
    // A damaged file: the grandchild lists the top unit as its subordinate.
    c->AddSubordinate(a, false);
    Recorder recorder;
    a->Attach(&recorder);
    // The tree is now a ring of a, b, c and a again. Deleting b reaches c, then a, which lists b
    // once more, so the walk must remember where it has been or it would not end.
    b->Delete();
    EXPECT_FALSE(IsLive(b));
    EXPECT_FALSE(IsLive(c));
    EXPECT_FALSE(IsLive(a));
    EXPECT_EQ(recorder.codes, std::vector<int>{kNotifyUnitDeleted});
    a->Detach(&recorder);
}

TEST_F(RealUnitTest, InterfaceAnswersWithoutTaskEventOrCommand)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    EXPECT_EQ(unit->GetCurrentTaskType(), 26);
    EXPECT_EQ(unit->GetMissionTaskType(), 26);
    EXPECT_EQ(unit->GetActivityKind(), 2);
    EXPECT_EQ(unit->GetActivityTaskType(), 13);
    // Here the activity code decides the type. Codes may share one, as 0 and 7 share 11; the codes
    // 4 and 40 give 26, the same answer as for no task.
    for (auto [code, type] : std::vector<std::pair<int, int>>{
             {0, 11}, {7, 11}, {3, 9}, {9, 0}, {19, 17}, {20, 19}, {21, 15}, {22, 15}, {4, 26}, {40, 26}}) {
        unit->SetActivityCode(code);
        EXPECT_EQ(unit->GetActivityTaskType(), type) << code;
    }
    EXPECT_EQ(unit->GetCommandBackgroundColour(), ZRColor(0x00FFFFFFu));
    EXPECT_EQ(unit->GetCommandTextColour(), ZRColor());
    // The infantry battalion has fuel for its trucks; a unit type without any reads -1.
    unit->SetFuelLevel(CPodFloat(0.4));
    EXPECT_EQ(unit->GetFuelLevel(), CPodFloat(0.4));
    ScenRealForce* foot = MakeBare(estab.alliedSection);
    foot->SetFuelLevel(CPodFloat(0.4));
    EXPECT_EQ(foot->GetFuelLevel(), CPodFloat(-1));
    char buffer[32];
    unit->SetDesignation("1/Rifles");
    EXPECT_STREQ(unit->CopyDesignation(buffer), "1/Rifles");
    EXPECT_STREQ(unit->GetLabel(), "1/Rifles");
    EXPECT_EQ(ScenRealForce::GetSupplyStateColour(1, false), ZRColor(0x0000BEFFu));
    EXPECT_EQ(ScenRealForce::GetSupplyStateColour(2, true), ZRColor(0x00000080u));
    // A state without a colour of its own gives the default colour.
    EXPECT_EQ(ScenRealForce::GetSupplyStateColour(7, true), ZRColor());
}

TEST_F(RealUnitTest, HardTargetMotorisedUnitsRideEvenUnderFire)
{
    ScenRealForce* tanks = MakeBare(estab.alliedArmour);
    EXPECT_FALSE(tanks->IsMounted()); // no vehicles held: it walks
    tanks->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 16));
    tanks->RecountHoldings();
    // Fire received at 100000 is 5 old at the first clock setting and 11 at the second. The tanks
    // ride at 5 already; the guns with trucks walk at 5 and ride at 11, so their limit lies
    // between the two.
    tanks->SetDate(ScenRealForce::kLastAPerFireReceived, ZRDateTime(100000));
    scenario->SetCurrentTime(ZRDateTime(100005));
    EXPECT_TRUE(tanks->IsMounted());
    ScenRealForce* guns = MakeBare(estab.alliedAntiTank);
    guns->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 6));
    guns->RecountHoldings();
    guns->SetDate(ScenRealForce::kLastAPerFireReceived, ZRDateTime(100000));
    EXPECT_FALSE(guns->IsMounted());
    scenario->SetCurrentTime(ZRDateTime(100011));
    EXPECT_TRUE(guns->IsMounted());
}

TEST_F(RealUnitTest, StationaryUnitMovesOneOctantBelowItsFacing)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    for (double facing : {0.0, 0.8, 1.6, 3.1, -2.0}) {
        unit->SetFacing(CPodFloat(facing));
        // Adding 7 modulo 8 is one octant down with wrap-around: code 3 gives 2, and code 0 gives
        // 7 where a plain minus one would give -1.
        EXPECT_EQ(unit->GetMoveDirectionCode(), (unit->GetFacingDirectionCode() + 7) % 8) << facing;
    }
}

TEST_F(RealUnitTest, CopyTakesTheSourcesValuesUnderANewSuperior)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* source = MakeUnder(hq, estab.alliedArmour);
    source->SetName("A Coy");
    source->SetDesignation("A");
    source->SetPersonnel(80);
    source->SetMorale(CPodFloat(0.8));
    source->SetStatus(ScenBaseForce::kStatusOnMap);
    source->GetCommander()->SetRankIndex(2);
    source->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 12));
    source->SetFuelQuantity(CPodFloat(100));
    source->RecountHoldings();
    CPtr<ScenRealForce> copy(new ScenRealForce());
    // The copy does not inherit the place on the map: its status becomes inactive. Its reference
    // personnel and morale start from the source's present values, 80 and 0.8, and its commander
    // takes the source's rank.
    copy->CopyFrom(*source, hq);
    EXPECT_STREQ(copy->GetName(), "A Coy");
    EXPECT_STREQ(copy->GetDesignation(), "A");
    EXPECT_EQ(copy->GetStatus(), ScenBaseForce::kStatusInactive);
    EXPECT_EQ(copy->GetPersonnel(), 80);
    EXPECT_EQ(copy->GetReferencePersonnel(), 80);
    EXPECT_EQ(copy->GetReferenceMorale(), CPodFloat(0.8));
    EXPECT_EQ(copy->GetCommander()->GetRankIndex(), 2);
    EXPECT_STREQ(copy->GetCommander()->GetTitle(), "CO");
    EXPECT_EQ(copy->GetAFVCount(), 12);
    EXPECT_EQ(copy->GetFuelQuantity(), CPodFloat(100));
    EXPECT_EQ(copy->GetParentForce(), hq);
}

} // namespace
