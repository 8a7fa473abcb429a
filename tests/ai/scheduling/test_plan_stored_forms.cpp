// The stored forms of the mission plan and the op plan: their byte layout, the
// round trip at the current version and through a saved scenario, and the
// older layouts with the repairs after loading.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenPostLoad.h"
#include "support/PodArchiveSupport.h"

namespace {

using namespace schedtest;

// The bytes of a record, word by word, as the stored form lays them down.
struct Bytes {
    std::vector<uint8_t> bytes;
    Bytes& Byte(uint8_t b)
    {
        bytes.push_back(b);
        return *this;
    }
    // Writes the low byte first, whatever the byte order of the machine: 1111 is 0x0457 and
    // becomes 57 04 00 00. The cast to unsigned comes before the shift, so a negative value gives
    // its plain two's complement bytes.
    Bytes& Word(int32_t n)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> shift));
        return *this;
    }
    // A null reference takes one zero word, not the two words of Ref, so the fields after it move
    // up by four bytes.
    Bytes& Null() { return Word(0); }
    // A reference is the class number followed by the object id. The object is dereferenced here,
    // so a link that is not set has to be written with Null instead.
    Bytes& Ref(const CPodPersistent* object) { return Word(object->GetClassNumber()).Word(object->GetObjectID()); }
};

// Builds the plan that the layout, round trip and older version tests share. Each of them compares
// stored bytes or loaded fields with what FullPlan has put in, so a value changed there has to be
// changed in their expectations too.
class PlanStoredForms : public SchedulingTest {
protected:
    // A plan with every stored field set to a value of its own.
    ScenMissionPlan* FullPlan()
    {
        // The plan under test hangs below an order of another plan, which is what gives it a boss
        // task to store.
        ScenMissionPlan* boss = Mission(kTaskAttack);
        ScenTask* bossTask = Task(boss, kTaskAttack, kPlanTaskAttack, kNow, kNow + 300, {coyA});
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*bossTask);
        // The numbers differ from each other, so two fields swapped in the stored form show up as
        // a byte difference and do not cancel out.
        plan->SetStartTime(ZRDateTime(1111));
        plan->SetSeenVersion(7);
        plan->SetSeenMajorVersion(3);
        plan->SetAnalysisValue(CPodFloat(2.5));
        plan->SetAssessmentTime(ZRDateTime(2222));
        // Both tasks are in the plan's own list, but only the second is made obsolete and only the
        // first is linked. Each of these two lists then holds one entry, and a different one, so a
        // mix-up between them is seen.
        ScenTask* first = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 60);
        ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 60);
        plan->AddObsoleteTask(depot);
        plan->AddLinkedTask(first);
        // The same crossing serves as the plan's crossing point and as its one linked crossing. It
        // is added to the database because a stored reference holds only class and id, and loading
        // has to find the object again from these.
        crossing = new ScenCrossingPoint();
        db.Add(crossing);
        crossing->SetKind(ScenCrossingPoint::kLightRoadBridge);
        plan->SetCrossingPoint(crossing);
        plan->AddLinkedCrossing(crossing);
        ScenMissionPlan* next = scentest::AddMissionPlan(*coyA->GetOpPlan());
        scentest::ChainPlans(*plan, *next);
        return plan;
    }

    // Null until FullPlan has run; a second call puts a new crossing here.
    ScenCrossingPoint* crossing = nullptr;
};

TEST_F(PlanStoredForms, MissionPlanLaysItsFieldsDownInOrder)
{
    ScenMissionPlan* plan = FullPlan();
    // FullPlan leaves the status alone. It is set here to a value other than zero, so that the
    // single status byte, the Byte(3) below, can be told from an empty field.
    plan->SetStatus(ScenMissionPlan::kSuspended);
    Bytes expected;
    expected.Word(1111).Ref(plan->GetBossTask()).Word(7).Word(3);
    expected.Ref(plan->GetObjectiveTask()).Ref(plan->GetMissionTask()).Byte(3);
    // A list is stored as its count followed by one reference for each entry, in list order.
    expected.Word(2).Ref(plan->GetPlanTasks()[0].Get()).Ref(plan->GetPlanTasks()[1].Get());
    // A CPodFloat is stored as its raw word. Only the 2.5 was set by FullPlan; the 1 is what the
    // plan holds without being told.
    expected.Ref(plan->GetOpPlan()).Word(CPodFloat(2.5).GetRaw()).Word(CPodFloat(1).GetRaw());
    expected.Ref(plan->GetCoreForceGroup()).Ref(plan->GetMainForceGroup()).Ref(plan->GetTotalForceGroup());
    expected.Word(1).Ref(plan->GetObsoleteTasks()[0].Get());
    expected.Word(1).Ref(plan->GetLinkedTasks()[0].Get());
    // The crossing comes twice: first as the crossing point, then behind the count 1 as the linked
    // crossing.
    expected.Word(0).Word(0).Ref(crossing).Word(1).Ref(crossing);
    expected.Ref(plan->GetNextPlan()).Null().Word(2222);
    EXPECT_EQ(podtest::StoreBytes(*plan, 163, &db), expected.bytes);
}

TEST_F(PlanStoredForms, BothPlansRoundTripAtTheCurrentVersion)
{
    ScenMissionPlan* plan = FullPlan();
    // The copy is loaded against the same database, so its references resolve to the very objects
    // the plan names. That is why the two can be compared byte for byte, and why GetNextPlan can
    // be compared by pointer.
    CPtr<ScenMissionPlan> copy(new ScenMissionPlan());
    ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*plan, 163, &db), 163, &db), 0u);
    EXPECT_EQ(podtest::StoreBytes(*copy, 163, &db), podtest::StoreBytes(*plan, 163, &db));
    EXPECT_EQ(copy->GetSeenMajorVersion(), 3);
    EXPECT_EQ(copy->GetLinkedCrossings().size(), 1u);
    EXPECT_EQ(copy->GetNextPlan(), plan->GetNextPlan());
    EXPECT_EQ(copy->GetAssessmentTime(), ZRDateTime(2222));
    // Neither the pending list nor the schedule count is stored.
    plan->AddPendingTask(plan->GetPlanTasks()[0].Get());
    // Only the plan gets a pending task and a schedule count, not the copy. Their bytes can still
    // agree only if both fields are left out of the stored form.
    plan->SetScheduleCount(4);
    EXPECT_EQ(podtest::StoreBytes(*copy, 163, &db), podtest::StoreBytes(*plan, 163, &db));

    // A new op plan is stamped with the game time of its making.
    EXPECT_EQ(CPtr<ScenOpPlan>(new ScenOpPlan())->GetCreationTime(), ZRDateTime(kNow));
    ScenOpPlan& opPlan = HqPlan();
    opPlan.AddPostponedMissionPlan(Mission(kTaskHold, ScenMissionPlan::kFuture));
    opPlan.SetCreationTime(ZRDateTime(999));
    Bytes expected;
    expected.Ref(hq).Ref(opPlan.GetForceGroup()).Ref(opPlan.GetCurrentForceGroup());
    // The count and the entries are read from the op plan itself, so the expectation holds however
    // many mission plans the helpers have added to it.
    expected.Word(int32_t(opPlan.GetMissionPlans().size()));
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan.GetMissionPlans())
        expected.Ref(entry.Get());
    expected.Word(1).Ref(opPlan.GetPostponedMissionPlans()[0].Get()).Word(999);
    EXPECT_EQ(podtest::StoreBytes(opPlan, 163, &db), expected.bytes);
    CPtr<ScenOpPlan> opCopy(new ScenOpPlan());
    // The copy is loaded from the bytes written by hand, not from the output of the store, so
    // reading is tested on its own.
    ASSERT_EQ(podtest::LoadBytes(*opCopy, expected.bytes, 163, &db), 0u);
    EXPECT_EQ(podtest::StoreBytes(*opCopy, 163, &db), expected.bytes);
}

// A status is stored as its low byte: 256 comes back as 0.
TEST_F(PlanStoredForms, StatusKeepsItsLowByte)
{
    ScenMissionPlan* plan = Mission(kTaskHold);
    // 258 is 0x102 and keeps 2, 256 is 0x100 and keeps 0, and 4 fits in a byte and comes back
    // whole.
    for (const auto& [status, loaded] : {std::pair{256, 0}, std::pair{258, 2}, std::pair{4, 4}}) {
        plan->SetStatus(status);
        CPtr<ScenMissionPlan> copy(new ScenMissionPlan());
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*plan, 163, &db), 163, &db), 0u);
        EXPECT_EQ(copy->GetStatus(), loaded) << status;
    }
}

// Each older layout lacks the fields added since and loads with their defaults.
TEST_F(PlanStoredForms, OlderMissionPlansLoadWithTheDefaultsOfLaterFields)
{
    ScenMissionPlan* plan = FullPlan();
    struct Row {
        int32_t version;
        int32_t seenMajor;
        size_t linkedTasks;
        bool chain;
        size_t linkedCrossings;
        uint32_t assessment;
    };
    // Read the rows from new to old: the assessment time is there at 144 and gone at 140, the
    // linked crossings are gone at 128, the chain at 125 and the linked tasks at 115. The last row
    // shows the seen major version: 145 loads the stored 3, while 144 and older take over the seen
    // version, 7.
    const Row rows[] = {{144, 7, 1, true, 1, 2222}, {140, 7, 1, true, 1, 0}, {128, 7, 1, true, 0, 0},
                        {125, 7, 1, false, 0, 0},   {115, 7, 0, false, 0, 0}, {145, 3, 1, true, 1, 2222}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        CPtr<ScenMissionPlan> copy(new ScenMissionPlan());
        // A value other than the default is put in first. The 0 expected for 140 and older then
        // proves that loading resets the field and does not merely leave it untouched.
        copy->SetAssessmentTime(ZRDateTime(5));
        // Storing and loading get the same version, since the number chooses the layout on both
        // sides.
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*plan, row.version, &db), row.version, &db), 0u);
        EXPECT_EQ(copy->GetSeenVersion(), 7);
        EXPECT_EQ(copy->GetSeenMajorVersion(), row.seenMajor);
        EXPECT_EQ(copy->GetLinkedTasks().size(), row.linkedTasks);
        EXPECT_EQ(copy->GetNextPlan() != nullptr, row.chain);
        EXPECT_EQ(copy->GetLinkedCrossings().size(), row.linkedCrossings);
        EXPECT_EQ(copy->GetAssessmentTime(), ZRDateTime(row.assessment));
        // The crossing point and the plan tasks have no column in the table, because every version
        // listed here stores them.
        EXPECT_EQ(copy->GetCrossingPoint(), crossing);
        EXPECT_EQ(copy->GetPlanTasks().size(), 2u);
    }
}

// Before 104 the objective and mission tasks could carry other classes; the
// repair after loading gives them the classes of their roles.
TEST_F(PlanStoredForms, RepairAfterLoadingSetsTheTaskClassesOfOldFiles)
{
    struct Row {
        int32_t version;
        int objectiveClass;
        int missionClass;
        int objectiveAfter;
        int missionAfter;
    };
    // The first row has classes that do not fit the roles and are replaced, the second has
    // temporary classes that the repair accepts, and the third has the misfits of the first again
    // but at 104, where they stay.
    const Row rows[] = {{103, kTaskClassPlayer, kTaskClassPlan, kTaskClassBlank, kTaskClassDerivedMission},
                        {103, kTaskClassTempObjective, kTaskClassTempMission, kTaskClassTempObjective,
                         kTaskClassTempMission},
                        {104, kTaskClassPlayer, kTaskClassPlan, kTaskClassPlayer, kTaskClassPlan}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        // Each row makes a plan of its own. The plans of earlier rows are still there when the
        // repair runs again, but only the new one is checked.
        ScenMissionPlan* plan = Mission(kTaskHold);
        plan->GetObjectiveTask()->SetTaskClass(row.objectiveClass);
        plan->GetMissionTask()->SetTaskClass(row.missionClass);
        // The version handed over is that of the file, and it decides whether the classes are
        // touched at all.
        ScenMissionPlan::RepairLoadedPlans(db, *scenario, row.version);
        EXPECT_EQ(plan->GetObjectiveTask()->GetTaskClass(), row.objectiveAfter);
        EXPECT_EQ(plan->GetMissionTask()->GetTaskClass(), row.missionAfter);
    }
}

// An objective task that names another plan is pointed back at its own; one
// that names none is left so.
TEST_F(PlanStoredForms, RepairAfterLoadingPointsTheObjectiveAtItsPlan)
{
    // The three plans stand for a wrong link, a right one and a missing one; the repair may change
    // only the first.
    ScenMissionPlan* plan = Mission(kTaskHold);
    ScenMissionPlan* other = Mission(kTaskHold);
    ScenMissionPlan* loose = Mission(kTaskHold);
    plan->GetObjectiveTask()->SetMissionPlan(other);
    loose->GetObjectiveTask()->SetMissionPlan(nullptr);
    // This repair also runs at the current version, unlike the one for the task classes.
    ScenMissionPlan::RepairLoadedPlans(db, *scenario, 163);
    EXPECT_EQ(plan->GetObjectiveTask()->GetMissionPlan(), plan);
    EXPECT_EQ(other->GetObjectiveTask()->GetMissionPlan(), other);
    EXPECT_EQ(loose->GetObjectiveTask()->GetMissionPlan(), nullptr);
    // The link was cleared only for the repair to meet it, and is put back before the fixture is
    // torn down.
    loose->GetObjectiveTask()->SetMissionPlan(loose);
}

// Files of 143 and older have no current force group: the repair makes it a
// copy of the force group; 141 and older have no postponed list either.
TEST_F(PlanStoredForms, OlderOpPlansGetTheirCurrentForceGroupAfterLoading)
{
    ScenOpPlan& opPlan = HqPlan();
    opPlan.GetCurrentForceGroup()->SetRootForce(hq);
    opPlan.AddPostponedMissionPlan(Mission(kTaskHold, ScenMissionPlan::kFuture));
    // The versions lie on both sides of each limit: 144 has both fields, 143 and 142 lack the
    // current force group, and 141 lacks the postponed list as well.
    for (int32_t version : {144, 143, 142, 141}) {
        SCOPED_TRACE(version);
        CPtr<ScenOpPlan> copy(new ScenOpPlan());
        // The repair is given the database and not the plan, so the copy has to be in it to be
        // found.
        db.Add(copy);
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(opPlan, version, &db), version, &db), 0u);
        EXPECT_EQ(copy->GetCurrentForceGroup() != nullptr, version > 143);
        EXPECT_EQ(copy->GetPostponedMissionPlans().size(), version > 141 ? 1u : 0u);
        ScenOpPlan::RepairOldPlans(db, *scenario, version);
        ScenForceGroup* current = copy->GetCurrentForceGroup();
        ASSERT_NE(current, nullptr);
        // At 144 the stored reference leads back to the original plan's group, which the copy then
        // shares. For older versions the group is one the repair has made.
        EXPECT_EQ(current == opPlan.GetCurrentForceGroup(), version > 143);
        if (version <= 143) {
            // The repaired group must be a separate object with equal content, or a later change
            // to the current group would change the force group too.
            EXPECT_NE(current, copy->GetForceGroup());
            EXPECT_TRUE(current->HasSameForces(*copy->GetForceGroup()));
            EXPECT_TRUE(current->IsSameTree(*copy->GetForceGroup()));
            EXPECT_EQ(current->GetDatabase(), &db);
        }
        // The copy stands in for a file of its own: it leaves the database alone.
        if (version <= 143)
            current->Delete();
        // Only a group made by the repair is deleted above; at 144 it is still the original plan's
        // own. Taking the copy out keeps the next version's repair from meeting it.
        db.Remove(copy);
    }
}

// Through a saved scenario: the plans come back with their links, and an
// old file gets its repairs from the step after opening.
TEST(PlanScenarioFiles, PlansComeBackThroughASavedScenario)
{
    // 163 needs neither repair, 143 needs the current force group, and 103 needs that and the task
    // classes.
    for (int32_t version : {163, 143, 103}) {
        SCOPED_TRACE(version);
        scentest::ScenarioBuilder builder(version);
        CPodDatabase& db = builder.Database();
        const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(db);
        builder.Settings("Plans", ZRDateTime(kStart), ZRDateTime(kEnd));
        // The number in each entry is the index of the parent in this list: -1 for the
        // headquarters at the top, 0 for the company below it.
        std::vector<ScenRealForce*> units =
            scentest::AddCommandTree(db, {{estab.alliedInfantry, -1, "HQ"}, {estab.alliedArmour, 0, "A Coy"}});
        ScenOpPlan* hqPlan = scentest::AddOpPlan(db, units[0]);
        scentest::AddOpPlan(db, units[1]);
        ScenMissionPlan* attack = scentest::AddMissionPlan(*hqPlan, {kTaskAttack});
        ScenTask* order = scentest::AddPlanTask(*attack, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100,
                                                scentest::AddForceGroupOf(db, {units[1]}));
        ScenMissionPlan* sub = scentest::AddSubordinatePlan(*order);
        // This class does not fit an objective task, so the 103 file gives the repair something to
        // change.
        sub->GetObjectiveTask()->SetTaskClass(kTaskClassPlayer);
        // The ids are noted before saving because the plans are looked up afresh, by class number
        // and id, in the reopened database.
        const int32_t planId = attack->GetObjectID();
        const int32_t subId = sub->GetObjectID();
        const int32_t orderId = order->GetObjectID();
        builder.SaveAndReopen();

        CPodDatabase& reopened = builder.Database();
        // The cast gives null both for an id that is not found and for an object of another class,
        // so the asserts below cover both.
        auto* plan = dynamic_cast<ScenMissionPlan*>(reopened.GetObject(ScenMissionPlan::StaticClassNumber(), planId));
        auto* subPlan = dynamic_cast<ScenMissionPlan*>(reopened.GetObject(ScenMissionPlan::StaticClassNumber(), subId));
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(subPlan, nullptr);
        ASSERT_EQ(plan->GetPlanTasks().size(), 1u);
        EXPECT_EQ(plan->GetPlanTasks()[0].Get()->GetObjectID(), orderId);
        EXPECT_EQ(subPlan->GetBossTask(), plan->GetPlanTasks()[0].Get());
        EXPECT_EQ(subPlan->GetObjectiveTask()->GetTaskClass(), version < 104 ? kTaskClassBlank : kTaskClassPlayer);
        ScenOpPlan* opPlan = plan->GetOpPlan();
        ASSERT_NE(opPlan, nullptr);
        // For 143 and 103 the file holds no current force group, so finding one shows that the
        // repair ran as part of opening.
        ASSERT_NE(opPlan->GetCurrentForceGroup(), nullptr);
        EXPECT_TRUE(opPlan->GetCurrentForceGroup()->HasSameForces(*opPlan->GetForceGroup()));
        EXPECT_EQ(scentest::FindBrokenPlanLinks(reopened), std::vector<std::string>{});
    }
}

} // namespace
