// Direct pointers: the two null encodings, resolution through an override
// database, and the breadth-first read of everything a root reaches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PodTestSupport.h"
#include "session/game/GNMemoryNetArchive.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Key = FakeStore::Key;

// A value that holds one direct pointer, moved with TransferObject.
struct PointerHolder : CPodStorable {
    CPtr<CPodPersistent> target;
    void Serialise(CPodArchive& archive) override
    {
        // TransferPointer works on a raw pointer by reference, so the smart pointer is copied out
        // first and assigned back only when loading. A store therefore leaves the held reference
        // as it was.
        CPodPersistent* raw = target.Get();
        archive.TransferPointer(raw);
        if (archive.IsLoading())
            target = raw;
    }
};

class ArchivePointers : public ::testing::Test {
protected:
    // Loading builds objects from their class numbers, which works only for registered classes.
    // This runs before each test, so RegisterTestClasses has to accept repeated calls.
    void SetUp() override { RegisterTestClasses(); }
};
} // namespace

TEST_F(ArchivePointers, BaseArchiveStoresNullAsMinus255AndMinus1)
{
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    CPodPersistent* none = nullptr;
    writer.TransferPointer(none);
    EXPECT_EQ(out, Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    GNMemoryInputNetReadArchive reader(out);
    // A non-null start value proves that the reader itself writes the null. The address is only
    // compared and must not be dereferenced, since no CPodPersistent lives there.
    CPodPersistent* loaded = reinterpret_cast<CPodPersistent*>(&out);
    reader.TransferPointer(loaded);
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(ArchivePointers, DatabaseArchiveStoresNullAsZeroAndMinus1)
{
    FakeStore store;
    CPtr<TestNode> root = new TestNode;
    root->children.push_back(nullptr);
    store.Add(*root);
    CPodDatabaseWriteArchive writer(store, *root);
    writer.Run();
    EXPECT_FALSE(writer.Failed());
    const Bytes& stored = store.entries[{kTestNodeNumber, 1}].bytes;
    // value 0, empty name, one child, then the null pointer.
    EXPECT_EQ(stored, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Empties the store's memory side so that GetObject has to rebuild the node from its stored
    // bytes rather than hand back the one just written.
    store.Unload();
    TestNode* loaded = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, 1));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->children.size(), 1u);
    EXPECT_EQ(loaded->children[0].Get(), nullptr);
}

TEST_F(ArchivePointers, BothNullEncodingsReadAsNullInADatabase)
{
    FakeStore store;
    store.entries[{kTestNodeNumber, 1}].stored = true;
    // Hand-made entry of 28 bytes: value 0, name length 0 and child count 2, then the pair 0 and
    // -1, then the pair -255 and -1. The reader has to take either class number as null and use up
    // 8 bytes for each.
    store.entries[{kTestNodeNumber, 1}].bytes = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                                                 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    TestNode* loaded = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, 1));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->children.size(), 2u);
    EXPECT_EQ(loaded->children[0].Get(), nullptr);
    EXPECT_EQ(loaded->children[1].Get(), nullptr);
}

TEST_F(ArchivePointers, NonNullPointerIsClassNumberThenObjectId)
{
    FakeStore store;
    CPtr<TestNode> target = new TestNode;
    // The id is set before Add, which keeps it. Its two differing bytes make the order visible:
    // 0x0102 is stored as 02 01 00 00.
    target->SetObjectID(0x0102);
    store.Add(*target);
    PointerHolder holder;
    holder.target = target.Get();

    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    writer.TransferObject(holder, &store);
    EXPECT_EQ(out, Bytes({kTestNodeNumber, 0, 0, 0, 0x02, 0x01, 0, 0}));

    // Pointers resolve in the database given for the one value, and only there.
    PointerHolder copy;
    GNMemoryInputNetReadArchive reader(out);
    reader.TransferObject(copy, &store);
    EXPECT_EQ(copy.target.Get(), target.Get());
    EXPECT_EQ(reader.GetDatabase(), nullptr);

    // The same eight bytes with no database to look in give null, not an exception.
    PointerHolder unresolved;
    GNMemoryInputNetReadArchive noDatabase(out);
    noDatabase.TransferObject(unresolved);
    EXPECT_EQ(unresolved.target.Get(), nullptr);
}

TEST_F(ArchivePointers, OverrideIsRestoredWhenTheTransferThrows)
{
    FakeStore store;
    // Three bytes end inside the four-byte class number, so the read fails while the override is
    // in force.
    const Bytes truncated = {kTestNodeNumber, 0, 0};
    GNMemoryInputNetReadArchive reader(truncated);
    PointerHolder holder;
    EXPECT_THROW(reader.TransferObject(holder, &store), CPodBadDataException);
    EXPECT_EQ(reader.GetDatabase(), nullptr);
}

TEST_F(ArchivePointers, PointerIntoAnotherDatabaseResolvesThere)
{
    FakeStore other;
    CPtr<TestNode> elsewhere = new TestNode;
    other.Add(*elsewhere);
    // The target needs stored bytes in its own database, because both stores are unloaded below
    // and it is then read again.
    other.SaveAll();
    TestForeignHolder::s_foreign = &other;

    FakeStore store;
    CPtr<TestForeignHolder> holder = new TestForeignHolder;
    holder->target = elsewhere.Get();
    store.Add(*holder);
    CPodDatabaseWriteArchive writer(store, *holder);
    writer.Run();
    // The database archive's own null form does not apply to another database's
    // pointer, but a live pointer is class number then id either way.
    const Bytes expected = {kTestNodeNumber, 0, 0, 0, 1, 0, 0, 0};
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ((store.entries[{kTestForeignNumber, 1}].bytes), expected);
    EXPECT_EQ(writer.GetDatabase(), store.AsDatabase());

    // Drops the test's own reference before the stores are unloaded, so that GetObject has to make
    // a new holder. elsewhere still keeps the first target alive, yet the read log below shows
    // that other reads its entry again.
    holder = nullptr;
    store.Unload();
    other.Unload();
    auto* loaded = static_cast<TestForeignHolder*>(store.GetObject(kTestForeignNumber, 1));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->target.Get(), nullptr);
    EXPECT_EQ(loaded->target->GetDatabase(), other.AsDatabase());
    EXPECT_EQ(loaded->target.Get(), (other.entries[{kTestNodeNumber, 1}].object.Get()));
    // Only the holder was read from its own database.
    EXPECT_EQ(store.readLog, std::vector<Key>({{kTestForeignNumber, 1}}));
    EXPECT_EQ(other.readLog, std::vector<Key>({{kTestNodeNumber, 1}}));
    // The static points at a local of this test, so it is cleared at the end.
    TestForeignHolder::s_foreign = nullptr;
}

class UpperCaseFilter : public CPodTextFilter {
public:
    void Filter(std::string& text) override
    {
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
    }
};

TEST_F(ArchivePointers, DatabaseArchivesFilterStoredTextOnly)
{
    UpperCaseFilter filter;
    SetArchiveTextFilter(&filter);
    FakeStore store;
    CPtr<TestNode> node = new TestNode;
    node->name = "tiger";
    store.Add(*node);
    store.SaveAll();
    // The filter worked on what was stored, not on the object: the name in memory keeps its lower
    // case while the entry holds "TIGER".
    EXPECT_EQ(node->name, "tiger");
    store.Unload();
    node = nullptr;
    // Stored text that was never filtered reads back unchanged.
    store.entries[{kTestNodeNumber, 2}].bytes = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0};
    store.entries[{kTestNodeNumber, 2}].stored = true;
    // The filter is still installed during both reads, so the unchanged "abc" shows that loading
    // does not apply it.
    auto* loaded = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, 1));
    auto* raw = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, 2));
    // Removed before the ASSERT lines, which leave the test at once on failure and would otherwise
    // leave later tests with a pointer to a destroyed local.
    SetArchiveTextFilter(nullptr);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(loaded->name, "TIGER");
    EXPECT_EQ(raw->name, "abc");

    // Network archives never filter.
    SetArchiveTextFilter(&filter);
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    std::string text = "ab";
    writer.Transfer(text);
    SetArchiveTextFilter(nullptr);
    EXPECT_EQ(out, Bytes({2, 0, 0, 0, 'a', 'b'}));
}

TEST_F(ArchivePointers, ReadIsBreadthFirstAndEachObjectIsReadOnce)
{
    // A -> B, C; B -> D; C -> B; D -> B.
    FakeStore store;
    CPtr<TestNode> a = new TestNode, b = new TestNode, c = new TestNode, d = new TestNode;
    for (TestNode* node : {a.Get(), b.Get(), c.Get(), d.Get()})
        store.Add(*node);
    a->name = "A";
    b->name = "B";
    c->name = "C";
    d->name = "D";
    a->children = {b, c};
    b->children = {d};
    c->children = {b};
    d->children = {b};
    store.SaveAll();
    // B and D point at each other through owning pointers. The lists are cleared after saving, or
    // that cycle would keep both alive and the live count below would not reach 0.
    for (TestNode* node : {a.Get(), b.Get(), c.Get(), d.Get()})
        node->children.clear();
    const int32_t idA = a->GetObjectID(), idB = b->GetObjectID(), idC = c->GetObjectID(), idD = d->GetObjectID();
    a = b = c = d = nullptr;
    store.Unload();
    EXPECT_EQ(TestNode::s_live, 0);

    TestNode* rootA = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, idA));
    ASSERT_NE(rootA, nullptr);
    // Objects are read in the order they are first met: A, then its children B and C, then D from
    // B. Going depth first would give A, B, D, C. The later pointers back to B add no second read.
    const std::vector<Key> expectedOrder = {
        {kTestNodeNumber, idA}, {kTestNodeNumber, idB}, {kTestNodeNumber, idC}, {kTestNodeNumber, idD}};
    EXPECT_EQ(store.readLog, expectedOrder);

    ASSERT_EQ(rootA->children.size(), 2u);
    TestNode* nodeB = rootA->children[0];
    TestNode* nodeC = rootA->children[1];
    EXPECT_EQ(nodeB->name, "B");
    EXPECT_EQ(nodeC->name, "C");
    ASSERT_EQ(nodeB->children.size(), 1u);
    TestNode* nodeD = nodeB->children[0];
    EXPECT_EQ(nodeD->name, "D");
    EXPECT_EQ(nodeC->children[0].Get(), nodeB);
    EXPECT_EQ(nodeD->children[0].Get(), nodeB);
    for (TestNode* node : {rootA, nodeB, nodeC, nodeD}) {
        EXPECT_EQ(node->GetDatabase(), store.AsDatabase());
        EXPECT_EQ(node->GetChangeCounter(), 0);
    }
    EXPECT_EQ(nodeD->GetObjectID(), idD);

    // A second request finds A in memory and reads nothing.
    store.readLog.clear();
    EXPECT_EQ(store.GetObject(kTestNodeNumber, idA), rootA);
    EXPECT_TRUE(store.readLog.empty());

    // Loading C now finds B in memory: nothing else is read.
    for (auto& [key, entry] : store.entries)
        if (key.second == idC)
            entry.object.Reset();
    // C is now held only by A's list. Clearing that list destroys C, and clearing B's list breaks
    // the cycle with D, so A, B and D remain, held by the store: three live nodes.
    nodeB->children.clear();
    rootA->children.clear();
    EXPECT_EQ(TestNode::s_live, 3);
    store.readLog.clear();
    TestNode* rereadC = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, idC));
    ASSERT_NE(rereadC, nullptr);
    EXPECT_EQ(store.readLog, std::vector<Key>({{kTestNodeNumber, idC}}));
    EXPECT_EQ(rereadC->children[0].Get(), nodeB);

    for (auto& [key, entry] : store.entries)
        if (entry.object)
            static_cast<TestNode*>(entry.object.Get())->children.clear();
    store.Unload();
    EXPECT_EQ(TestNode::s_live, 0);
}

TEST_F(ArchivePointers, UnreadableObjectSetsFailedAndTheRestIsStillRead)
{
    FakeStore store;
    CPtr<TestNode> a = new TestNode, b = new TestNode, c = new TestNode;
    for (TestNode* node : {a.Get(), b.Get(), c.Get()})
        store.Add(*node);
    a->children = {b, c};
    c->value = 33;
    store.SaveAll();
    a->children.clear();
    a = b = c = nullptr;
    store.Unload();
    // Entry 2 is B, the second node added. Its bytes exist, but reading them now fails.
    store.entries[{kTestNodeNumber, 2}].readable = false;

    CPtr<TestNode> root = new TestNode;
    // The root is bound to its entry by hand and the archive run directly, because GetObject
    // returns only an object and would not show Failed.
    store.BindEntry(kTestNodeNumber, 1, *root);
    CPodDatabaseReadArchive reader(store, *root);
    reader.Run();
    EXPECT_TRUE(reader.Failed());
    ASSERT_EQ(root->children.size(), 2u);
    // B is not null although its read failed: the object is made when the pointer is met, and its
    // contents are read later.
    ASSERT_NE(root->children[0].Get(), nullptr);
    ASSERT_NE(root->children[1].Get(), nullptr);
    EXPECT_EQ(root->children[1]->value, 33);
    EXPECT_EQ(store.readLog.size(), 3u);
    root->children.clear();
    store.Unload();
}

TEST_F(ArchivePointers, PointersToMissingEntriesOrAbstractClassesReadAsNull)
{
    FakeStore store;
    // Entry of an abstract class: the registry creates nothing.
    store.entries[{kTestAbstractNumber, 5}].stored = true;
    // Three pointers: to no entry, to the abstract entry, to an unregistered class.
    Bytes bytes = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    for (int32_t classNumber : {kTestNodeNumber, kTestAbstractNumber, 199}) {
        // Each pointer is 8 bytes, the class number and then id 5. The cast keeps one byte, which
        // is enough because all three class numbers are below 256.
        const Bytes pointer = {static_cast<uint8_t>(classNumber), 0, 0, 0, 5, 0, 0, 0};
        bytes.insert(bytes.end(), pointer.begin(), pointer.end());
    }
    // This entry exists, so the missing class alone makes the third pointer null.
    store.entries[{199, 5}].stored = true;
    store.entries[{kTestNodeNumber, 1}].bytes = bytes;
    store.entries[{kTestNodeNumber, 1}].stored = true;
    TestNode* loaded = static_cast<TestNode*>(store.GetObject(kTestNodeNumber, 1));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->children.size(), 3u);
    for (const CPtr<TestNode>& child : loaded->children)
        EXPECT_EQ(child.Get(), nullptr);
}

TEST_F(ArchivePointers, DatabaseArchiveReportsTheFileVersion)
{
    FakeStore store;
    store.version = 139;
    CPtr<TestNode> root = new TestNode;
    store.Add(*root);
    CPodDatabaseWriteArchive writer(store, *root);
    CPodDatabaseReadArchive reader(store, *root);
    EXPECT_EQ(writer.GetVersion(), 139);
    EXPECT_EQ(reader.GetVersion(), 139);
    EXPECT_TRUE(writer.IsStoring());
    EXPECT_TRUE(reader.IsLoading());
}

TEST_F(ArchivePointers, WriteArchiveReportsAChainThatCannotBeWritten)
{
    FakeStore store;
    CPtr<TestNode> root = new TestNode;
    root->value = 9;
    store.Add(*root);
    store.failWrites = true;
    CPodDatabaseWriteArchive failing(store, *root);
    // Run does not throw when the store refuses the bytes. The caller learns of it from Failed,
    // and the entry stays unstored.
    failing.Run();
    EXPECT_TRUE(failing.Failed());
    EXPECT_FALSE((store.entries[{kTestNodeNumber, 1}].stored));

    store.failWrites = false;
    CPodDatabaseWriteArchive writer(store, *root);
    writer.Run();
    EXPECT_FALSE(writer.Failed());
    const Bytes expected = {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ((store.entries[{kTestNodeNumber, 1}].bytes), expected);
}
