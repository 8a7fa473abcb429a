// The tasks found naming a database's sub-groups, from the index kept as
// references are set, loaded and dropped, are the ones a walk of every task
// entry finds, in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FormationsFixture.h"
#include "scenario/model/ScenTask.h"

namespace formtest {
namespace {

// Every sub-group of the database, each with no task yet.
ScenTask::NamersBySubGroup EverySubGroup(CPodDatabase& database)
{
    ScenTask::NamersBySubGroup namedBy;
    const int32_t groupClass = ScenFormationSubGroup::StaticClassNumber();
    database.LoadIndex();
    for (auto& [id, entry] : *database.GetClassMap(groupClass))
        if (!entry.IsEmpty())
            if (auto* group = dynamic_cast<ScenFormationSubGroup*>(database.GetObject(groupClass, id)))
                namedBy[group];
    return namedBy;
}

// Every task entry in key order, loading those not in memory.
ScenTask::NamersBySubGroup WalkEveryTask(CPodDatabase& database, ScenTask::NamersBySubGroup namedBy)
{
    const int32_t taskClass = ScenTask::StaticClassNumber();
    for (auto& [id, entry] : *database.GetClassMap(taskClass)) {
        if (entry.IsEmpty())
            continue;
        auto* task = dynamic_cast<ScenTask*>(database.GetObject(taskClass, id));
        if (!task)
            continue;
        auto found = namedBy.find(task->GetFormationSubGroup());
        if (found != namedBy.end())
            found->second.push_back(task);
    }
    return namedBy;
}

ScenTask::NamersBySubGroup Found(CPodDatabase& database, ScenTask::NamersBySubGroup namedBy)
{
    ScenTask::FindNamersOfSubGroups(database, namedBy);
    return namedBy;
}

class SubGroupNamersTest : public FormationsTest {
protected:
    template <class T>
    T* Fetch(int32_t id)
    {
        return dynamic_cast<T*>(current->GetObject(T::StaticClassNumber(), id));
    }

    // The formations' sub-groups live, and the task ids made so far (some
    // removed since).
    ScenFormationSubGroup* AnyGroup(std::mt19937& random)
    {
        std::vector<ScenFormationSubGroup*> groups;
        for (int32_t id : formationIds)
            if (auto* formation = Fetch<ScenForceFormation>(id))
                for (ScenFormationSubGroup* group : formation->LoadSubGroups())
                    groups.push_back(group);
        if (groups.empty())
            return nullptr;
        return groups[std::uniform_int_distribution<size_t>(0, groups.size() - 1)(random)];
    }
    ScenTask* AnyTask(std::mt19937& random)
    {
        if (taskIds.empty())
            return nullptr;
        return Fetch<ScenTask>(taskIds[std::uniform_int_distribution<size_t>(0, taskIds.size() - 1)(random)]);
    }
    void AddGroup(ScenForceFormation* formation, int role)
    {
        CPtr<ScenFormationSubGroup> group(new ScenFormationSubGroup());
        current->Add(group);
        group->SetRole(role);
        group->SetFormation(formation);
        formation->AddSubGroup(group);
    }

    CPodDatabase* current = &db;
    std::vector<std::unique_ptr<CPodDatabase>> reopened;
    std::vector<int32_t> formationIds;
    std::vector<int32_t> taskIds;
};

// Random runs of sub-groups set, cleared and moved on tasks, tasks made and
// removed, sub-groups removed under their tasks, formations reset, saves and
// reloads (which leave every task stored but not in memory) and index
// rebuilds between them.
TEST_F(SubGroupNamersTest, IndexFindsTheTasksOfTheWalkInItsOrder)
{
    const std::string path = ::testing::TempDir() + "sub-group-namers.hbs";
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        current = &db;
        formationIds.clear();
        taskIds.clear();
        for (int f = 0; f < 3; ++f) {
            ScenForceFormation* formation = MakeFormation(1);
            formationIds.push_back(formation->GetObjectID());
            for (int role : {kRoleLeftGuard, kRoleRightGuard, kRoleLineFiller})
                AddGroup(formation, role);
        }
        int known = 0;
        int walked = 0;
        for (int step = 0; step < 400; ++step) {
            switch (std::uniform_int_distribution<int>(0, 12)(random)) {
            case 0:
            case 1:
                taskIds.push_back(ScenTask::Create(*current)->GetObjectID());
                break;
            case 2:
            case 3:
            case 4:
                if (ScenTask* task = AnyTask(random))
                    task->SetFormationSubGroup(AnyGroup(random));
                break;
            case 5:
                if (ScenTask* task = AnyTask(random))
                    task->SetFormationSubGroup(nullptr);
                break;
            case 6:
                if (ScenTask* task = AnyTask(random))
                    current->Remove(task);
                break;
            case 7:
                // Its tasks keep a reference to the removed entry.
                if (ScenFormationSubGroup* group = AnyGroup(random)) {
                    const CPtr<ScenFormationSubGroup> held(group);
                    group->GetOwnerFormation()->RemoveSubGroup(group);
                    current->Remove(group);
                }
                break;
            case 8:
                if (auto* formation = Fetch<ScenForceFormation>(formationIds[random() % formationIds.size()])) {
                    const CPtr<ScenForceFormation> held(formation);
                    formation->Reset();
                    for (int role : {kRoleLeftGuard, kRoleLineFiller})
                        AddGroup(formation, role);
                }
                break;
            case 9:
                // Some tasks in memory again, the rest still stored.
                if (random() % 8 == 0) {
                    const std::string file = path + std::to_string(reopened.size());
                    ASSERT_TRUE(current->Create(file.c_str(), 163, 128));
                    auto next = std::make_unique<CPodDatabase>();
                    ASSERT_TRUE(next->Open(file.c_str(), CPodDatabase::kReadWrite));
                    reopened.push_back(std::move(next));
                    current = reopened.back().get();
                    for (int i = 0; i < 3; ++i)
                        AnyTask(random);
                }
                break;
            case 10:
                // What was removed since the last save is stored again.
                if (current->IsOpen() && random() % 4 == 0)
                    current->RebuildIndex();
                break;
            default:
                break;
            }
            (ScenTask::KnowsNamersOfSubGroups(*current) ? known : walked) += 1;
            const ScenTask::NamersBySubGroup groups = EverySubGroup(*current);
            const ScenTask::NamersBySubGroup found = Found(*current, groups);
            ASSERT_EQ(found, WalkEveryTask(*current, groups)) << "step " << step;
            // A sub-group of another database is named by none of this one's tasks.
            if (current != &db)
                for (const auto& [group, tasks] : Found(*current, EverySubGroup(db)))
                    ASSERT_TRUE(tasks.empty()) << "step " << step;
        }
        EXPECT_GT(known, 0);
        EXPECT_GT(walked, 0);
        for (size_t i = 0; i < reopened.size(); ++i)
            std::remove((path + std::to_string(i)).c_str());
        reopened.clear();
    }
}

// A formation reset through the index takes its sub-groups out of every task
// that named them, loaded or stored, and leaves the other formation's alone.
TEST_F(SubGroupNamersTest, ResetClearsEveryTaskNamingItsSubGroups)
{
    ScenForceFormation* first = MakeFormation(1);
    ScenForceFormation* second = MakeFormation(1);
    for (ScenForceFormation* formation : {first, second})
        for (int role : {kRoleLeftGuard, kRoleRightGuard})
            AddGroup(formation, role);
    const std::vector<ScenFormationSubGroup*> firstGroups = first->LoadSubGroups();
    const std::vector<ScenFormationSubGroup*> secondGroups = second->LoadSubGroups();
    for (int i = 0; i < 12; ++i) {
        ScenTask* task = ScenTask::Create(db);
        taskIds.push_back(task->GetObjectID());
        task->SetFormationSubGroup(i % 3 == 2 ? nullptr : (i % 3 == 0 ? firstGroups : secondGroups)[i % 2]);
    }
    const std::string path = ::testing::TempDir() + "sub-group-reset.hbs";
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
    for (const bool walkFirst : {false, true}) {
        SCOPED_TRACE(walkFirst);
        auto database = std::make_unique<CPodDatabase>();
        ASSERT_TRUE(database->Open(path.c_str(), CPodDatabase::kReadOnly));
        current = database.get();
        if (walkFirst) {
            Found(*current, EverySubGroup(*current));
            ASSERT_TRUE(ScenTask::KnowsNamersOfSubGroups(*current));
        }
        auto* formation = Fetch<ScenForceFormation>(first->GetObjectID());
        ASSERT_NE(formation, nullptr);
        std::vector<int32_t> gone;
        for (ScenFormationSubGroup* group : formation->LoadSubGroups())
            gone.push_back(group->GetObjectID());
        const CPtr<ScenForceFormation> held(formation);
        formation->Reset();
        int naming = 0;
        const int32_t taskClass = ScenTask::StaticClassNumber();
        for (int32_t id : taskIds) {
            auto* task = dynamic_cast<ScenTask*>(current->GetObject(taskClass, id));
            ASSERT_NE(task, nullptr);
            const int32_t named = task->GetFormationSubGroupRef().GetStoredObjectID();
            EXPECT_EQ(std::count(gone.begin(), gone.end(), named), 0) << id;
            naming += named != -1;
        }
        EXPECT_EQ(naming, 4);
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace formtest
