/*
 * Stores and loads the container types through string streams and compares the exact bytes, then
 * checks what each container keeps after a load. The stored form is a count followed by the
 * elements, and a count the input cannot hold is refused. The later tests need a database: keys in
 * a vector are bound to it, and the class iterator walks its objects, loading each one when it is
 * asked for.
 */
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"

#include "pod_file_helpers.h"
#include "pod_test_classes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace podtest;

namespace {

struct Item : CPodStorable {
    Item() = default;
    Item(int32_t k, int32_t t) : key(k), tag(t) {}
    void Serialise(CPodArchive& archive) override
    {
        archive.Transfer(key);
        archive.Transfer(tag);
    }
    bool operator==(const Item& o) const { return key == o.key && tag == o.tag; }
    int32_t key = 0;
    int32_t tag = 0;
};

// Compares the key alone, so items with equal keys tie and their tags show the order the queue
// gave them.
struct ByKey {
    bool operator()(const Item& a, const Item& b) const { return a.key < b.key; }
};

} // namespace

// An item is always two words: counts of items are bounded by that.
template <>
struct PodMinStoredSize<Item> {
    // Two 32-bit words make 8 bytes. A count of 3 needs at least 24, so it is refused when 8 bytes
    // are left.
    static constexpr size_t value = 8;
};

namespace {

std::string Stored(CPodStorable& value)
{
    std::ostringstream out;
    CPodStreamWriteArchive writer(out);
    value.Serialise(writer);
    return out.str();
}

// The reader is given no database, so keys loaded this way depend on the database set on the value
// itself.
void ContainersLoad(CPodStorable& value, const std::string& bytes)
{
    std::istringstream in(bytes);
    CPodStreamReadArchive reader(in);
    value.Serialise(reader);
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class PodContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStoreTestClasses();
        m_oldSink = SetPodDiagnosticsSink(nullptr);
    }
    void TearDown() override { SetPodDiagnosticsSink(m_oldSink); }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

} // namespace

TEST_F(PodContainerTest, VectorStoredFormsAreCountThenElements)
{
    CPodVector<int16_t> empty;
    EXPECT_EQ(Stored(empty), Text(Words({0})));
    CPodVector<int16_t> shorts;
    shorts.PushBack(1);
    shorts.PushBack(-2);
    shorts.PushBack(3);
    // Elements are packed without padding: 4 bytes of count and three of 2 bytes. The -2 is stored
    // as 0xFE, 0xFF, low byte first.
    EXPECT_EQ(Stored(shorts), Text({3, 0, 0, 0, 1, 0, 0xFE, 0xFF, 3, 0}));
    EXPECT_TRUE(shorts.Contains(-2));
    EXPECT_FALSE(shorts.Contains(4));
    EXPECT_EQ(shorts.Size(), 3u);

    CPodVector<std::string> texts;
    texts.PushBack("ab");
    // A string is its length and then its characters, with no terminator.
    Bytes expected = Words({1, 2});
    Append(expected, {'a', 'b'});
    EXPECT_EQ(Stored(texts), Text(expected));

    CPodDatabase db(TestRegistry());
    CPtr<Node> a = MakeNode(1), b = MakeNode(2);
    db.Add(a);
    db.Add(b);
    CPodVector<CPodIDPtr<Node>> refs;
    refs.PushBack(CPodIDPtr<Node>(a.Get()));
    refs.PushBack(CPodIDPtr<Node>(b.Get()));
    refs.PushBack(CPodIDPtr<Node>());
    // A key is its class and id, here 80, 1 and 80, 2, while a null key is a single 0. The
    // elements of one vector can therefore differ in length.
    EXPECT_EQ(Stored(refs), Text(Words({3, 80, 1, 80, 2, 0})));
}

TEST_F(PodContainerTest, LoadingReplacesWhatTheContainerHeld)
{
    CPodVector<int32_t> v;
    v.PushBack(9);
    v.PushBack(9);
    v.PushBack(9);
    // Three old elements and two new ones: a load that overwrote in place without shrinking would
    // leave a 9 at the end.
    ContainersLoad(v, Text(Words({2, 4, 5})));
    EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), (std::vector<int32_t>{4, 5}));
    CPodList<int32_t> l;
    l.push_back(1);
    ContainersLoad(l, Text(Words({3, 7, 8, 9})));
    EXPECT_EQ(std::vector<int32_t>(l.begin(), l.end()), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(Stored(l), Text(Words({3, 7, 8, 9})));

    CPodVector<Item> items;
    ContainersLoad(items, Text(Words({2, 1, 10, 2, 20})));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], Item(2, 20));

    int seen = 0;
    for (CPodVectorIterator<CPodVector<Item>> it(items); !it.AtEnd(); it.Next())
        seen += it.Current().tag;
    EXPECT_EQ(seen, 30);
}

TEST_F(PodContainerTest, CountsLargerThanTheInputAreRefusedBeforeResizing)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // As a count, -1 reads as a huge unsigned number. The second case claims three elements with
    // two words left, so three 32-bit numbers would need 12 bytes out of 8.
    const std::vector<Case> cases = {
        {"huge count", Words({-1})},
        {"count past the end", Words({3, 1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPodVector<int32_t> v;
        v.PushBack(42);
        EXPECT_THROW(ContainersLoad(v, Text(c.bytes)), CPodBadDataException);
        // The old element is still there, so the count was refused before the vector was cleared
        // or resized.
        EXPECT_EQ(v.size(), 1u);
        CPodList<Item> l;
        EXPECT_THROW(ContainersLoad(l, Text(c.bytes)), CPodBadDataException);
        EXPECT_TRUE(l.empty());
        CPodVector<std::string> s;
        EXPECT_THROW(ContainersLoad(s, Text(c.bytes)), CPodBadDataException);
        CPodPriorityQueue<Item, ByKey> q;
        EXPECT_THROW(ContainersLoad(q, Text(c.bytes)), CPodBadDataException);
        EXPECT_TRUE(q.Empty());
    }
}

TEST_F(PodContainerTest, PriorityQueueKeepsEqualKeysInInsertionAndStoredOrder)
{
    CPodPriorityQueue<Item, ByKey> q;
    q.Push(Item(5, 1));
    q.Push(Item(3, 2));
    q.Push(Item(5, 3));
    q.Push(Item(3, 4));
    q.Push(Item(5, 5));
    std::vector<int32_t> tags;
    for (const Item& i : q)
        tags.push_back(i.tag);
    // The smaller key comes first and equal keys stay in the order of their pushes: tags 2 and 4
    // under key 3, then 1, 3 and 5 under key 5.
    EXPECT_EQ(tags, (std::vector<int32_t>{2, 4, 1, 3, 5}));
    EXPECT_EQ(Stored(q), Text(Words({5, 3, 2, 3, 4, 5, 1, 5, 3, 5, 5})));

    // stored out of order with equal keys: each goes after its equals
    CPodPriorityQueue<Item, ByKey> back;
    // Key 0 would sort to the top, so this item would show up at once if the load kept old
    // contents.
    back.Push(Item(0, 99));
    // The pairs are (7, 1), (2, 2), (7, 3) and (2, 4). Sorting by key with ties in stored order
    // gives tags 2, 4, 1, 3.
    ContainersLoad(back, Text(Words({4, 7, 1, 2, 2, 7, 3, 2, 4})));
    tags.clear();
    for (const Item& i : back)
        tags.push_back(i.tag);
    EXPECT_EQ(tags, (std::vector<int32_t>{2, 4, 1, 3}));
    EXPECT_EQ(back.Top(), Item(2, 2));
    back.Pop();
    EXPECT_EQ(back.Top(), Item(2, 4));
    EXPECT_EQ(back.Size(), 3u);
}

TEST_F(PodContainerTest, KeyVectorBindsItsElementsInItsOwnDatabase)
{
    CPodDatabase estab(TestRegistry());
    CPtr<Node> x = MakeNode(10, 4), y = MakeNode(20, 6);
    estab.Add(x);
    estab.Add(y);

    CPodIDPtrVector<Node> picks;
    // The database is set before the load, so that the keys created while loading are bound to it.
    picks.SetDatabase(&estab);
    // The three elements are 80, 6, then a null key of one word, then 80, 4. They resolve to the
    // nodes with values 20 and 10.
    ContainersLoad(picks, Text(Words({3, 80, 6, 0, 80, 4})));
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0].Get(), y.Get());
    EXPECT_TRUE(picks[1].IsNull());
    EXPECT_EQ(picks[2].Get(), x.Get());
    EXPECT_EQ(picks[2].GetDatabase(), &estab);
    EXPECT_EQ(Stored(picks), Text(Words({3, 80, 6, 0, 80, 4})));

    // without a source of its own the archive's database (none here) is used
    CPodIDPtrVector<Node> loose;
    ContainersLoad(loose, Text(Words({1, 80, 6})));
    // The key is kept although there is no database to look it up in, which differs from the null
    // key above.
    EXPECT_TRUE(loose[0].IsUnresolved());
}

TEST_F(PodContainerTest, ClassIteratorVisitsLiveObjectsOfExactlyItsClass)
{
    const std::string path = m_folder.File("iter.pod");
    {
        CPodDatabase db(TestRegistry());
        // The ids are added out of order, so the ascending order seen later comes from the
        // database and not from these calls.
        for (int32_t id : {12, 3, 7})
            db.Add(MakeNode(id * 10, id));
        CPtr<SubThing> sub = new SubThing;
        db.Add(sub);
        ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    // This key still names node 7 after the removal below, so the index keeps an entry for it. The
    // iterator has to pass over an entry that has no live object.
    CPodIDPtr<Node> stillHeld;
    stillHeld.SetDatabase(&db);
    ContainersLoad(stillHeld, Text(Words({80, 7})));
    db.Remove(static_cast<Node*>(db.GetObject(80, 7)));
    EXPECT_TRUE(db.Find(80, 7, true).IsResolved());

    // Fetching node 7 for its removal read it from the file, so the record of reads is emptied
    // before the walk.
    Node::ReadOrder().clear();
    std::vector<int32_t> ids;
    CPodClassIterator<Node> it(db);
    EXPECT_EQ(it.GetClassID(), 80);
    for (; !it.AtEnd(); it.Next()) {
        // Standing on an entry has not loaded its object yet; the call to Current does that.
        EXPECT_TRUE(db.Find(80, it.GetObjectID()).GetObject() == nullptr);
        Node* n = it.Current();
        ASSERT_NE(n, nullptr);
        ids.push_back(n->GetObjectID());
        EXPECT_EQ(n->value, n->GetObjectID() * 10);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 12}));
    // Each object was read once, in the order of the walk, and the removed node 7 was not read
    // again.
    EXPECT_EQ(Node::ReadOrder(), (std::vector<int32_t>{3, 12}));

    CPodClassIterator<Thing> things(db); // the SubThing is not a Thing of exactly 171
    EXPECT_TRUE(things.AtEnd());
    EXPECT_EQ(things.Current(), nullptr);
}

TEST_F(PodContainerTest, FixedPointElementsAreRawWords)
{
    CPodVector<CPodFloat> v;
    v.PushBack(CPodFloat(1));
    v.PushBack(CPodFloat(-1));
    // The value 1 is stored as 4096 and -1 as -4096, so no conversion to a machine float is
    // involved.
    EXPECT_EQ(Stored(v), Text(Words({2, 4096, -4096})));
    CPodVector<CPodFloat> back;
    ContainersLoad(back, Stored(v));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[1] == CPodFloat(-1));
    // Three elements are claimed and two words follow, so the count check holds for this element
    // type too.
    EXPECT_THROW(ContainersLoad(back, Text(Words({3, 1, 2}))), CPodBadDataException);
}
