// The class table, the registry's derivation test and its cursors.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PodTestSupport.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"

namespace {
// A record built from a row of the class table, for a registry of the whole table.
class TableRecord : public CPodClass {
public:
    // The base constructor enters the record in the given registry, so a record counts as
    // registered as soon as it is built.
    TableRecord(const PodClassInfo& info, CPodClassRegistry& registry)
        : CPodClass(info.name, info.number, info.parent, registry), m_abstract(info.isAbstract)
    {
    }
    // A table row knows no C++ type to create, so a null from Create says nothing about the row
    // here.
    CPodPersistent* Create() const override { return nullptr; }
    bool IsAbstract() const override { return m_abstract; }

private:
    bool m_abstract;
};

class TableRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own registry with one record per table row, apart from the
        // program-wide one behind CPodClassRegistry::Get. The registry hands out pointers to the
        // records, so each is allocated on its own and keeps its address while the vector grows.
        for (const PodClassInfo& info : kPodClassTable)
            records.push_back(std::make_unique<TableRecord>(info, registry));
    }

    std::vector<int32_t> Visit(int32_t base) const
    {
        std::vector<int32_t> seen;
        for (CPodDerivedClassCursor cursor(registry, base); !cursor.AtEnd(); cursor.Next())
            seen.push_back(cursor.Current());
        return seen;
    }

    // Must be declared before records: members are destroyed in reverse order, and each record
    // removes itself from the registry when it goes.
    CPodClassRegistry registry;
    std::vector<std::unique_ptr<TableRecord>> records;
};
} // namespace

TEST(ClassTable, NumbersAreUniqueInRangeAndParentsExist)
{
    EXPECT_EQ(kPodClassCount, 97);
    std::set<int32_t> numbers;
    int abstractCount = 0;
    for (const PodClassInfo& info : kPodClassTable) {
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(numbers.insert(info.number).second);
        EXPECT_GE(info.number, -2);
        EXPECT_LE(info.number, 190);
        // Only the root may lack a parent; every other row must name one that has a row of its
        // own.
        if (info.number == PodClassNo::CPodPersistent) {
            EXPECT_EQ(info.parent, PodClassNo::NoParent);
        } else {
            EXPECT_NE(FindPodClassInfo(info.parent), nullptr);
        }
        abstractCount += info.isAbstract ? 1 : 0;
    }
    // CPodPersistent, the map object bases, the establishment bases and the six
    // abstract classes of the scenario model.
    EXPECT_EQ(abstractCount, 1 + 4 + 2 + 6);
    // 44 is a gap in the table. Other tests use it as an unregistered number that lies within the
    // range.
    EXPECT_EQ(FindPodClassInfo(44), nullptr);
}

TEST_F(TableRegistry, DerivationFollowsParentNumbers)
{
    struct Derivation {
        int32_t a, b;
        bool derives;
    };
    // Each case asks whether a derives from b. A number derives from itself without being
    // registered, so 44 and even 500, which is beyond the registry's range, give true, while
    // neither reaches the root. NoParent does not count as a base.
    const std::vector<Derivation> cases = {
        {PodClassNo::ScenFormationSubGroup, PodClassNo::ScenForceGroup, true},
        {PodClassNo::ScenForceGroup, PodClassNo::ScenFormationSubGroup, false},
        {PodClassNo::ScenFireEvent, PodClassNo::ScenEvent, true},
        {PodClassNo::ScenFireEvent, PodClassNo::ScenTaskEvent, true},
        {PodClassNo::ScenEvent, PodClassNo::ScenTaskEvent, false},
        {PodClassNo::MapAreaLayer, PodClassNo::MapObj, true},
        {PodClassNo::EstabRadio, PodClassNo::Estab, true},
        {PodClassNo::EstabFormationEffects, PodClassNo::Estab, false},
        {PodClassNo::CPodPersistent, PodClassNo::ScenEvent, false},
        {PodClassNo::CPodPersistent, PodClassNo::NoParent, false},
        {44, 44, true}, // unregistered, yet itself
        {44, PodClassNo::CPodPersistent, false},
        {500, 500, true},
        {500, PodClassNo::CPodPersistent, false},
    };
    for (const Derivation& d : cases) {
        SCOPED_TRACE(testing::Message() << d.a << " from " << d.b);
        EXPECT_EQ(registry.DerivesFrom(d.a, d.b), d.derives);
    }
    // For the whole table: each class derives from itself and from the root, and the root from no
    // other row.
    for (const PodClassInfo& info : kPodClassTable) {
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(registry.DerivesFrom(info.number, info.number));
        EXPECT_TRUE(registry.DerivesFrom(info.number, PodClassNo::CPodPersistent));
        if (info.number != PodClassNo::CPodPersistent) {
            EXPECT_FALSE(registry.DerivesFrom(PodClassNo::CPodPersistent, info.number));
        }
    }
}

TEST_F(TableRegistry, LookUpsByNumber)
{
    EXPECT_EQ(registry.GetCount(), 97);
    EXPECT_STREQ(registry.GetName(PodClassNo::MapAreaLayer), "MapAreaLayer");
    EXPECT_EQ(registry.GetName(44), nullptr);
    EXPECT_TRUE(registry.IsRegistered(PodClassNo::ZRImage));
    EXPECT_FALSE(registry.IsRegistered(44));
    // Numbers from a damaged file may lie anywhere.
    for (int32_t outside : {-65, 201, -255, 0x7FFFFFFF}) {
        // -65 and 201 lie one step outside the range -64 to 200. Look-ups answer null for them
        // instead of failing, unlike registration, which throws.
        EXPECT_EQ(registry.GetClass(outside), nullptr);
        EXPECT_EQ(registry.Create(outside), nullptr);
    }
    const CPodClass* fire = registry.GetClass(PodClassNo::ScenFireEvent);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->GetParent(), nullptr);
    EXPECT_STREQ(fire->GetParent()->GetName(), "ScenTaskEvent");
    EXPECT_TRUE(fire->IsKindOf(PodClassNo::ScenEvent));
    EXPECT_TRUE(fire->IsKindOf(*registry.GetClass(PodClassNo::ScenTaskEvent)));
    EXPECT_FALSE(fire->IsKindOf(PodClassNo::ScenMoveEvent));
    EXPECT_EQ(registry.GetClass(PodClassNo::CPodPersistent)->GetParent(), nullptr);
    EXPECT_EQ(CPodClassRegistry::GetMin(), -64);
    EXPECT_EQ(CPodClassRegistry::GetMax(), 200);
}

TEST_F(TableRegistry, DerivedCursorVisitsASubtreeInAscendingOrder)
{
    // The base is part of its own subtree but takes its place by number: 139, the base of the
    // third list, comes after 130 and 138.
    EXPECT_EQ(Visit(PodClassNo::ScenBaseForce), std::vector<int32_t>({91, 92, 94}));
    EXPECT_EQ(Visit(PodClassNo::ScenAllocation), std::vector<int32_t>({110, 165, 166}));
    EXPECT_EQ(Visit(PodClassNo::ScenTaskEvent), std::vector<int32_t>({130, 138, 139, 146, 167}));

    // Builds the expected list by testing every row with DerivesFrom. The comparison holds only if
    // the cursor agrees with it on content and the table's event rows are in ascending order.
    std::vector<int32_t> events;
    for (const PodClassInfo& info : kPodClassTable)
        if (registry.DerivesFrom(info.number, PodClassNo::ScenEvent))
            events.push_back(info.number);
    const std::vector<int32_t> visited = Visit(PodClassNo::ScenEvent);
    EXPECT_EQ(visited, events);
    EXPECT_EQ(visited.size(), 27u); // 126, 22 children, 4 through 139
    EXPECT_EQ(visited.front(), PodClassNo::ScenReceiveOrdersEvent);

    EXPECT_EQ(Visit(PodClassNo::CPodPersistent).size(), 97u);
    // An unregistered base yields nothing, although DerivesFrom(44, 44) is true.
    EXPECT_TRUE(Visit(44).empty());

    // The plain cursor visits just the one class it was given.
    CPodClassCursor one(PodClassNo::ScenSide);
    ASSERT_FALSE(one.AtEnd());
    EXPECT_EQ(one.Current(), PodClassNo::ScenSide);
    one.Next();
    EXPECT_TRUE(one.AtEnd());
}

TEST_F(TableRegistry, RecordsLeaveTheirRegistryWhenDestroyed)
{
    records.pop_back(); // ZRImage
    EXPECT_FALSE(registry.IsRegistered(PodClassNo::ZRImage));
    EXPECT_EQ(registry.GetCount(), 96);
    records.clear();
    EXPECT_EQ(registry.GetCount(), 0);
}

TEST(ClassRegistry, OutOfRangeAndDuplicateNumbersAreProgrammingErrors)
{
    CPodClassRegistry registry;
    const PodClassInfo side = *FindPodClassInfo(PodClassNo::ScenSide);
    TableRecord first(side, registry);
    EXPECT_THROW(TableRecord(side, registry), std::logic_error);
    EXPECT_THROW(TableRecord(PodClassInfo{201, "TooHigh", -1, false}, registry), std::logic_error);
    EXPECT_THROW(TableRecord(PodClassInfo{-65, "TooLow", -1, false}, registry), std::logic_error);
    // The exception leaves the base constructor, so no destructor runs for the refused record and
    // the slot of the first one is not cleared.
    EXPECT_EQ(registry.GetCount(), 1);
    EXPECT_EQ(registry.GetClass(PodClassNo::ScenSide), &first);
}

TEST(ClassRegistry, ProgramRegistryHoldsTheClassesThatExist)
{
    RegisterTestClasses();
    CPodClassRegistry& registry = CPodClassRegistry::Get();
    const CPodClass* persistent = registry.GetClass(PodClassNo::CPodPersistent);
    ASSERT_NE(persistent, nullptr);
    EXPECT_EQ(persistent, &CPodPersistent::StaticClass());
    EXPECT_STREQ(persistent->GetName(), "CPodPersistent");
    EXPECT_EQ(persistent->GetParentNumber(), PodClassNo::NoParent);
    EXPECT_TRUE(persistent->IsAbstract());
    EXPECT_EQ(registry.Create(PodClassNo::CPodPersistent), nullptr);

    // Every registered class of the table carries the table's identity.
    int matched = 0;
    // The program-wide registry holds only the classes registered so far, so rows without a record
    // are skipped and the count at the end asks for no more than a single match.
    for (const PodClassInfo& info : kPodClassTable) {
        const CPodClass* record = registry.GetClass(info.number);
        if (!record)
            continue;
        SCOPED_TRACE(info.name);
        EXPECT_STREQ(record->GetName(), info.name);
        EXPECT_EQ(record->GetParentNumber(), info.parent);
        EXPECT_EQ(record->IsAbstract(), info.isAbstract);
        ++matched;
    }
    EXPECT_GE(matched, 1);
}

TEST(ClassRegistry, FactoriesCreateConcreteClassesOnly)
{
    RegisterTestClasses();
    CPodClassRegistry& registry = CPodClassRegistry::Get();
    EXPECT_EQ(registry.Create(kTestAbstractNumber), nullptr);
    EXPECT_TRUE(registry.GetClass(kTestAbstractNumber)->IsAbstract());

    CPtr<CPodPersistent> created = registry.Create(kTestNodeNumber);
    ASSERT_NE(created.Get(), nullptr);
    EXPECT_NE(dynamic_cast<TestNode*>(created.Get()), nullptr);
    EXPECT_EQ(created->GetDatabase(), nullptr);
    EXPECT_EQ(created->GetObjectID(), -1);
    EXPECT_EQ(created->GetChangeCounter(), 0);
    EXPECT_EQ(created->GetClassNumber(), kTestNodeNumber);
    EXPECT_TRUE(created->IsKindOf(PodClassNo::CPodPersistent));
    EXPECT_TRUE(created->IsKindOf(kTestNodeNumber));
    EXPECT_FALSE(created->IsKindOf(kTestAbstractNumber));
    EXPECT_STREQ(registry.GetName(kTestNodeNumber), "TestNode");
}

TEST(ClassTable, ClassDefinitionsAreCheckedAgainstTheTableWhenCompiled)
{
    // Name, parent and abstract flag must all agree with the row of the number. The failing cases
    // change one of them at a time, with a name one letter too long and one cut short to catch a
    // comparison that stops early.
    static_assert(PodClassMatchesTable(PodClassNo::ScenFireEvent, "ScenFireEvent", PodClassNo::ScenTaskEvent, false));
    static_assert(!PodClassMatchesTable(PodClassNo::ScenFireEvent, "ScenFireEvent", PodClassNo::ScenEvent, false));
    static_assert(!PodClassMatchesTable(PodClassNo::ScenFireEvent, "ScenFireEvents", PodClassNo::ScenTaskEvent, false));
    static_assert(!PodClassMatchesTable(PodClassNo::ScenFireEvent, "ScenFire", PodClassNo::ScenTaskEvent, false));
    static_assert(!PodClassMatchesTable(PodClassNo::ScenBaseForce, "ScenBaseForce", -1, false));
    static_assert(PodClassMatchesTable(PodClassNo::ScenBaseForce, "ScenBaseForce", -1, true));
    // A number that has no row in the table is accepted with whatever else is given, which lets
    // test classes use numbers of their own.
    static_assert(PodClassMatchesTable(kTestNodeNumber, "Anything", 7, true));
    SUCCEED();
}

// The establishment tool registers CPodBlob, CPodPersistent, ZRImage and the eleven
// Estab classes; the other programs add the map classes (and the scenario model's).
// Each record carries its table row, and a concrete record's objects answer with it.
TEST(ClassRegistry, RegisteredProgramClassesCreateObjectsOfTheirOwnRecord)
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    const CPodClassRegistry& registry = CPodClassRegistry::Get();
    std::vector<std::string> estabTool;
    int mapClasses = 0;
    for (const PodClassInfo& info : kPodClassTable) {
        const CPodClass* record = registry.GetClass(info.number);
        const std::string name = info.name;
        // rfind with start 0 can match only at the beginning, so this tests for a name prefix.
        const bool inEstabTool = name == "CPodBlob" || name == "CPodPersistent" || name == "ZRImage"
                                 || name.rfind("Estab", 0) == 0;
        const bool isMap = name.rfind("Map", 0) == 0;
        if (inEstabTool || isMap) {
            // Only the establishment tool's classes and the map classes must be present. Others
            // may be missing, and are checked when they are there.
            ASSERT_NE(record, nullptr) << name;
        }
        if (!record)
            continue;
        SCOPED_TRACE(name);
        EXPECT_STREQ(record->GetName(), info.name);
        EXPECT_EQ(record->GetParentNumber(), info.parent);
        EXPECT_EQ(record->IsAbstract(), info.isAbstract);
        CPtr<CPodPersistent> object = registry.Create(info.number);
        if (info.isAbstract) {
            EXPECT_EQ(object.Get(), nullptr);
            // Leaves before the counting below, so both totals cover concrete classes only: 2 + 9
            // = 11 for the tool and 15 - 4 = 11 for the maps.
            continue;
        }
        ASSERT_NE(object.Get(), nullptr);
        // Comparing addresses shows that the object answers with the registered record itself, not
        // with an equal one.
        EXPECT_EQ(&object->GetClass(), record);
        EXPECT_EQ(object->GetClassNumber(), info.number);
        EXPECT_EQ(object->GetObjectID(), -1);
        EXPECT_EQ(object->GetDatabase(), nullptr);
        // Asking for the parent is valid here because the one class without a parent is abstract
        // and has already been skipped.
        EXPECT_TRUE(object->IsKindOf(info.parent));
        if (inEstabTool)
            estabTool.push_back(name);
        mapClasses += isMap ? 1 : 0;
    }
    // Concrete ones: CPodBlob, ZRImage and nine Estab records (Estab and
    // EstabEquipment are abstract).
    EXPECT_EQ(estabTool.size(), 11u);
    EXPECT_EQ(mapClasses, 11); // 15 map classes, 4 of them abstract
}
