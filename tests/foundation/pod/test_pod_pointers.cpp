#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/PodPointers.h"

#include "pod_file_helpers.h"
#include "pod_test_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

using namespace podtest;

namespace {

class PodPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStoreTestClasses();
        Node::ReadOrder().clear();
        m_oldSink = SetPodDiagnosticsSink(nullptr);
    }
    void TearDown() override
    {
        SetPodDiagnosticsSink(m_oldSink);
        Node::s_foreignFunction = nullptr;
    }
    std::string Path(const char* name) const { return m_folder.File(name); }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

Node* GetNode(CPodDatabase& db, int32_t id)
{
    return static_cast<Node*>(db.GetObject(80, id));
}

std::string PointersStored(CPodStorable& value)
{
    std::ostringstream out;
    CPodStreamWriteArchive writer(out);
    value.Serialise(writer);
    return out.str();
}

// What a reference names, looked up afresh: nothing kept from an earlier use.
Node* LookedUpAfresh(const CPodIDPtr<Node>& reference)
{
    const CPodObjectHandle& handle = reference.GetHandle();
    if (!handle.IsResolved() || !CPodDatabase::IsAlive(handle.GetDatabase()))
        return nullptr;
    return dynamic_cast<Node*>(handle.GetDatabase()->Load(handle));
}

CPodDatabase* g_foreign = nullptr;
CPodDatabase* ForeignDatabase() { return g_foreign; }

} // namespace

TEST_F(PodPointerTest, DirectTargetsAreReadInTheSameLoadBreadthFirstAndKeyTargetsOnDemand)
{
    {
        CPodDatabase db(TestRegistry());
        CPtr<Node> a = MakeNode(1), b = MakeNode(2), c = MakeNode(3), d = MakeNode(4), e = MakeNode(5);
        for (Node* n : {a.Get(), b.Get(), c.Get(), d.Get(), e.Get()})
            db.Add(n);
        a->first = b.Get();
        a->second = c.Get();
        b->first = d.Get();
        c->first = b.Get(); // a second pointer to B
        a->byKey = e.Get();
        ASSERT_TRUE(db.Create(Path("p.pod").c_str(), 163, 128));
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("p.pod").c_str(), CPodDatabase::kReadOnly));
    Node* a = GetNode(db, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Node::ReadOrder(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(a->first->value, 2);
    EXPECT_EQ(a->second->first.GetPointer(), a->first.GetPointer());
    EXPECT_EQ(a->first->first->value, 4);
    // the reference by key is only bound
    EXPECT_TRUE(a->byKey.GetHandle().IsResolved());
    EXPECT_EQ(a->byKey.GetHandle().GetObject(), nullptr);
    Node* e = a->byKey.Get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, 5);
    EXPECT_EQ(Node::ReadOrder().back(), 5);
    EXPECT_EQ(GetNode(db, 5), e);
    EXPECT_TRUE(a->foreign.IsNull());
}

TEST_F(PodPointerTest, KeyReferenceStoredFormsAndSharedEntries)
{
    CPodDatabase db(TestRegistry());
    CPtr<Node> target = MakeNode(1);
    db.Add(target);
    CPodIDPtr<Node> none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(PointersStored(none), std::string(4, '\0'));
    CPodIDPtr<Node> one(target.Get());
    const std::string form = PointersStored(one);
    EXPECT_EQ(Bytes(form.begin(), form.end()), Words({80, 1}));
    CPodIDPtr<Node> two = one;
    EXPECT_EQ(one.GetHandle().GetEntry(), two.GetHandle().GetEntry());
    EXPECT_EQ(one.GetHandle().GetEntry()->handleCount.load(), 2);
    two.SetNull();
    EXPECT_EQ(one.GetHandle().GetEntry()->handleCount.load(), 1);
    EXPECT_TRUE(one == target.Get());
    EXPECT_FALSE(none == target.Get());
    EXPECT_TRUE(none == nullptr);

    // a direct null pointer in a stream archive is -255, -1
    CPodPtr<Node> null;
    const std::string nullForm = PointersStored(null);
    EXPECT_EQ(Bytes(nullForm.begin(), nullForm.end()), Words({-255, -1}));
}

TEST_F(PodPointerTest, EqualityNeverLoadsAndRemovedTargetsLeaveEmptyEntries)
{
    {
        CPodDatabase db(TestRegistry());
        CPtr<Node> a = MakeNode(1), b = MakeNode(2);
        db.Add(a);
        db.Add(b);
        a->byKey = b.Get();
        ASSERT_TRUE(db.Create(Path("eq.pod").c_str(), 163, 128));
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("eq.pod").c_str(), CPodDatabase::kReadWrite));
    CPodIDPtr<Node> ref = GetNode(db, 1)->byKey;
    Node::ReadOrder().clear();
    CPtr<Node> b = new Node; // an object that is not the target
    EXPECT_FALSE(ref == b.Get());
    EXPECT_TRUE(Node::ReadOrder().empty());
    Node* loaded = ref.Get();
    EXPECT_TRUE(ref == loaded);

    GetNode(db, 1)->byKey.SetNull();
    db.Remove(loaded);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(db.Find(80, 2, true).IsResolved());
    EXPECT_TRUE(db.ReportDanglingReferences());
    ref.SetNull();
    EXPECT_TRUE(db.Find(80, 2, true).IsUnresolved());
}

TEST_F(PodPointerTest, KindThreeSourceResolvesInTheFunctionsDatabase)
{
    // the "establishment": node 5 with value 500
    CPodDatabase foreign(TestRegistry());
    foreign.Add(MakeNode(500, 5));
    ASSERT_TRUE(foreign.Create(Path("estab.pod").c_str(), 139, 128));
    // the "scenario": node 1 refers by key to foreign node 5, and has its own node 5
    {
        CPodDatabase scenario(TestRegistry());
        CPtr<Node> root = MakeNode(1, 1);
        scenario.Add(root);
        scenario.Add(MakeNode(55, 5));
        root->foreign = static_cast<Node*>(foreign.GetObject(80, 5));
        EXPECT_EQ(root->foreign.GetKind(), CPodDatabaseSource::kDatabase);
        ASSERT_TRUE(scenario.Create(Path("scen.pod").c_str(), 163, 128));
    }
    g_foreign = &foreign;
    Node::s_foreignFunction = &ForeignDatabase;
    CPodDatabase scenario(TestRegistry());
    ASSERT_TRUE(scenario.Open(Path("scen.pod").c_str(), CPodDatabase::kReadOnly));
    Node* root = GetNode(scenario, 1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->foreign.GetKind(), CPodDatabaseSource::kFunction);
    ASSERT_NE(root->foreign.Get(), nullptr);
    EXPECT_EQ(root->foreign->value, 500);
    EXPECT_EQ(root->foreign.GetHandle().GetDatabase(), &foreign);
    g_foreign = nullptr;
}

// Following a reference finds its object while the database lives, however
// often it was followed before, and nothing once the database has gone.
TEST_F(PodPointerTest, AReferenceFindsNothingOnceItsDatabaseHasGone)
{
    auto first = std::make_unique<CPodDatabase>(TestRegistry());
    CPodDatabase second(TestRegistry());
    CPtr<Node> node = MakeNode(1, 1);
    CPtr<Node> neighbour = MakeNode(2, 1);
    first->Add(node);
    second.Add(neighbour);
    CPodIDPtr<Node> gone(node.Get());
    CPodIDPtr<Node> kept(neighbour.Get());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kept.Get(), neighbour.Get());
        EXPECT_EQ(gone.Get(), node.Get());
    }
    first.reset();
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(kept.Get(), neighbour.Get());
    std::thread([&] {
        EXPECT_EQ(gone.Get(), nullptr);
        EXPECT_EQ(kept.Get(), neighbour.Get());
    }).join();

    // The memory of a database gone may still read as it did: nothing there counts.
    static_assert(alignof(CPodDatabase) <= alignof(std::max_align_t));
    auto room = std::make_unique<unsigned char[]>(sizeof(CPodDatabase));
    auto* placed = new (room.get()) CPodDatabase(TestRegistry());
    CPtr<Node> inPlaced = MakeNode(3, 3);
    placed->Add(inPlaced);
    CPodIDPtr<Node> toPlaced(inPlaced.Get());
    ASSERT_EQ(toPlaced.Get(), inPlaced.Get());
    const std::vector<unsigned char> bytes(room.get(), room.get() + sizeof(CPodDatabase));
    placed->~CPodDatabase();
    std::copy(bytes.begin(), bytes.end(), room.get());
    EXPECT_EQ(toPlaced.Get(), nullptr);
}

// A reference keeps what it found between uses; every way an entry can lose or
// change its object must show at the next use, and the kept object must be the
// one a fresh look-up would give.
TEST_F(PodPointerTest, AFollowedReferenceSeesEveryChangeToItsEntry)
{
    CPodDatabase db(TestRegistry());
    CPtr<Node> target = MakeNode(1, 1);
    CPtr<Node> other = MakeNode(2, 2);
    db.Add(target);
    db.Add(other);
    CPodIDPtr<Node> ref(target.Get());
    ASSERT_EQ(ref.Get(), target.Get());
    const CPodIDPtr<Node> copy = ref;
    EXPECT_EQ(copy.Get(), target.Get());

    // Another entry losing its object leaves this one's found object in place.
    db.Remove(other);
    EXPECT_EQ(ref.Get(), target.Get());
    // The key added again with a new object: the new one.
    CPtr<Node> replacement = MakeNode(3, 1);
    db.Add(replacement);
    EXPECT_EQ(ref.Get(), replacement.Get());
    EXPECT_EQ(copy.Get(), replacement.Get());
    // Removed: nothing, in every copy, also after being followed again.
    db.Remove(replacement);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // Set to another object and back to null.
    CPtr<Node> third = MakeNode(4, 4);
    db.Add(third);
    ref = third.Get();
    EXPECT_EQ(ref.Get(), third.Get());
    ref.SetNull();
    EXPECT_EQ(ref.Get(), nullptr);
    ref = third.Get();
    EXPECT_EQ(ref.Get(), third.Get());
    // A close drops every object.
    db.Close();
    EXPECT_EQ(ref.Get(), nullptr);

    // References of a base class and of a derived class to the same entry each
    // keep their own cast.
    CPodDatabase things(TestRegistry());
    CPtr<SubThing> sub = new SubThing;
    CPtr<Thing> plain = new Thing;
    things.Add(sub);
    things.Add(plain);
    CPodIDPtr<Thing> asBase(sub.Get());
    CPodIDPtr<SubThing> asDerived(sub.Get());
    CPodIDPtr<Thing> plainRef(plain.Get());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(asBase.Get(), static_cast<Thing*>(sub.Get()));
        EXPECT_EQ(asDerived.Get(), sub.Get());
        EXPECT_EQ(plainRef.Get(), plain.Get());
    }
    things.Remove(plain);
    EXPECT_EQ(asDerived.Get(), sub.Get());
    EXPECT_EQ(plainRef.Get(), nullptr);
}

// Whatever happens to the databases, their files and their entries between uses,
// including things a reference does not look at, following it gives what a fresh
// look-up gives, on this thread and on one that has followed nothing yet.
TEST_F(PodPointerTest, AFollowedReferenceAnswersAsAFreshLookUpThroughRandomChanges)
{
    constexpr int32_t kIds = 5;
    {
        CPodDatabase source(TestRegistry());
        for (int32_t id = 1; id <= kIds; ++id)
            source.Add(MakeNode(id * 10, id));
        ASSERT_TRUE(source.Create(Path("nodes.pod").c_str(), 139, 128));
    }
    std::mt19937 random(2027);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::array<std::unique_ptr<CPodDatabase>, 3> databases;
    std::array<CPodIDPtr<Node>, 8> references;
    auto compare = [&](int step) {
        for (const CPodIDPtr<Node>& reference : references)
            ASSERT_EQ(reference.Get(), LookedUpAfresh(reference)) << "step " << step;
    };
    for (int step = 0; step < 4000; ++step) {
        std::unique_ptr<CPodDatabase>& database = databases[size_t(below(3))];
        const int32_t id = 1 + below(kIds);
        CPodIDPtr<Node>& reference = references[size_t(below(8))];
        switch (below(12)) {
        case 0:
            // Gone first, so that the new one may take the old one's place.
            database.reset();
            database = std::make_unique<CPodDatabase>(TestRegistry());
            break;
        case 1:
            database.reset();
            break;
        case 2:
            if (database)
                database->Open(Path("nodes.pod").c_str(), CPodDatabase::kReadOnly);
            break;
        case 3:
            if (database)
                database->Close();
            break;
        case 4:
            if (database)
                database->Add(MakeNode(step, id));
            break;
        case 5:
            if (Node* node = database ? GetNode(*database, id) : nullptr)
                database->Remove(node);
            break;
        case 6:
        case 7:
            reference = database ? GetNode(*database, id) : nullptr;
            break;
        case 8:
            reference = references[size_t(below(8))];
            break;
        case 9:
            if (below(4) == 0)
                reference.SetNull();
            break;
        default:
            break;
        }
        compare(step);
        if (HasFatalFailure())
            return;
        if (step % 200 == 0)
            std::thread([&] { compare(step); }).join();
    }
}

TEST_F(PodPointerTest, SourceKindsGiveTheirDatabases)
{
    CPodDatabase db(TestRegistry());
    CPtr<Node> n = MakeNode(1);
    db.Add(n);
    CPodDatabaseSource source;
    EXPECT_EQ(source.GetDatabase(), nullptr);
    source.SetDatabase(&db);
    EXPECT_EQ(source.GetDatabase(), &db);
    source.SetObject(n.Get());
    EXPECT_EQ(source.GetDatabase(), &db);
    g_foreign = &db;
    source.SetFunction(&ForeignDatabase);
    EXPECT_EQ(source.GetDatabase(), &db);
    source.Clear();
    EXPECT_EQ(source.GetKind(), CPodDatabaseSource::kUnset);
    EXPECT_EQ(source.GetDatabase(), nullptr);
    g_foreign = nullptr;
}

TEST_F(PodPointerTest, DirectPointerToAnObjectOfAnotherClassIsCorruptData)
{
    {
        CPodDatabase db(TestRegistry());
        CPtr<Node> a = MakeNode(1), b = MakeNode(2);
        db.Add(a);
        db.Add(b);
        a->first = b.Get();
        db.Add(MakeThing({1, 2, 3}, 7));
        ASSERT_TRUE(db.Create(Path("wrong.pod").c_str(), 163, 128));
    }
    // node 1's payload: value, then its first pointer (class, id): point it at Thing 7
    Bytes file = ReadAll(Path("wrong.pod"));
    ASSERT_EQ(WordAt(file, 32), 80);
    ASSERT_EQ(WordAt(file, 48 + 4), 80);
    PutWordAt(file, 48 + 4, 171);
    PutWordAt(file, 48 + 8, 7);
    WriteAll(Path("wrong.pod"), file);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("wrong.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_THROW(db.GetObject(80, 1), CPodBadDataException);
    EXPECT_EQ(db.Find(80, 1).GetObject(), nullptr);

    // a key reference to a number the database has no entry for stays unresolved
    CPodIDPtr<Node> ref;
    Bytes stored = Words({80, 99});
    std::istringstream in(std::string(stored.begin(), stored.end()));
    CPodStreamReadArchive reader(in);
    ref.SetDatabase(&db);
    ref.Serialise(reader);
    EXPECT_TRUE(ref.IsUnresolved());
    EXPECT_EQ(ref.Get(), nullptr);
    // stored again it keeps its key rather than becoming null
    const std::string kept = PointersStored(ref);
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), Words({80, 99}));
    ref.SetNull();
    EXPECT_EQ(PointersStored(ref), std::string(4, '\0'));
}

TEST_F(PodPointerTest, DirectPointerKeepsItsTargetAlive)
{
    CPodPtr<Node> holder;
    holder.New();
    ASSERT_NE(holder.GetPointer(), nullptr);
    EXPECT_EQ(holder->GetReferenceCount(), 1);
    CPodPtr<Node> copy = holder;
    EXPECT_EQ(holder->GetReferenceCount(), 2);
    holder = holder.GetPointer(); // self assignment keeps it
    EXPECT_EQ(copy->GetReferenceCount(), 2);
    EXPECT_TRUE(copy == holder.GetPointer());
}

TEST_F(PodPointerTest, ClosingWithObjectsThatReferToThemselvesAndEachOther)
{
    CPodDatabase db(TestRegistry());
    {
        CPtr<Node> a = MakeNode(1), b = MakeNode(2);
        db.Add(a);
        db.Add(b);
        a->byKey = a.Get(); // the only handle on a's entry is a's own
        b->byKey = b.Get();
        b->foreign = a.Get();
    }
    EXPECT_TRUE(db.Close());
    EXPECT_EQ(db.Count(80), 0);
    CPodObjectHandle none = db.Find(80, 1, true);
    EXPECT_TRUE(none.IsUnresolved());
}

TEST_F(PodPointerTest, LastHandlesMayGoOnOtherThreadsWhileTheIndexIsInUse)
{
    CPodDatabase db(TestRegistry());
    std::vector<CPodIDPtr<Node>> held;
    for (int32_t id = 1; id <= 40; ++id) {
        CPtr<Node> n = MakeNode(id, id);
        db.Add(n);
        held.emplace_back(n.Get());
    }
    for (int32_t id = 1; id <= 40; ++id)
        db.Remove(db.GetObject(80, id));
    EXPECT_EQ(db.Count(80), 40);
    std::vector<std::thread> droppers;
    for (int t = 0; t < 4; ++t) {
        droppers.emplace_back([&held, t] {
            for (size_t i = static_cast<size_t>(t); i < held.size(); i += 4)
                held[i].SetNull();
        });
    }
    for (int32_t id = 100; id < 400; ++id) {
        db.Add(MakeNode(id, id));
        db.Find(80, id - 1);
    }
    for (auto& t : droppers)
        t.join();
    EXPECT_EQ(db.Count(80), 300);
    EXPECT_FALSE(db.ReportDanglingReferences());
}

TEST_F(PodPointerTest, BothPointerKindsReachIntoASecondDatabaseFile)
{
    {
        CPodDatabase other(TestRegistry());
        other.Add(MakeNode(10, 1));
        other.Add(MakeNode(20, 2));
        ASSERT_TRUE(other.Create(Path("other.pod").c_str(), 134, 128));
    }
    const Bytes otherBytes = ReadAll(Path("other.pod"));
    CPodDatabase other(TestRegistry());
    ASSERT_TRUE(other.Open(Path("other.pod").c_str(), CPodDatabase::kReadOnly));
    Holder::s_other = &other;
    struct Reset {
        ~Reset() { Holder::s_other = nullptr; }
    } reset;
    {
        CPodDatabase main(TestRegistry());
        CPtr<Holder> holder = new Holder;
        main.Add(holder);
        holder->value = 7;
        holder->direct = GetNode(other, 1);
        holder->byKey = GetNode(other, 2);
        ASSERT_TRUE(main.Create(Path("main.pod").c_str(), 163, 128));
        // Only the holder is stored in its own file: (82, 1), then (80, 1) and (80, 2) by key.
        EXPECT_EQ(main.Count(80), 0);
        const Bytes file = ReadAll(Path("main.pod"));
        EXPECT_EQ(Bytes(file.begin() + 48, file.begin() + 68), Words({7, 80, 1, 80, 2}));
    }
    other.Close();
    ASSERT_TRUE(other.Open(Path("other.pod").c_str(), CPodDatabase::kReadOnly));
    Node::ReadOrder().clear();

    CPodDatabase main(TestRegistry());
    ASSERT_TRUE(main.Open(Path("main.pod").c_str(), CPodDatabase::kReadWrite));
    auto* holder = static_cast<Holder*>(main.GetObject(82, 1));
    ASSERT_NE(holder, nullptr);
    // The direct target was read in the same load, from the other file.
    EXPECT_EQ(Node::ReadOrder(), std::vector<int32_t>{1});
    ASSERT_NE(holder->direct.GetPointer(), nullptr);
    EXPECT_EQ(holder->direct->value, 10);
    EXPECT_EQ(holder->direct->GetDatabase(), &other);
    EXPECT_EQ(holder->direct.GetPointer(), GetNode(other, 1));
    // The reference by key is bound in the other file and read only when followed.
    EXPECT_EQ(holder->byKey.GetHandle().GetDatabase(), &other);
    EXPECT_EQ(holder->byKey.GetHandle().GetObject(), nullptr);
    ASSERT_NE(holder->byKey.Get(), nullptr);
    EXPECT_EQ(holder->byKey->value, 20);
    EXPECT_EQ(Node::ReadOrder(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(main.Count(80), 0);

    // Saving the holder in place writes nothing into the other file.
    holder->SetValue(8);
    ASSERT_TRUE(main.Save());
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(ReadAll(Path("other.pod")), otherBytes);
    CPodDatabase again(TestRegistry());
    ASSERT_TRUE(again.Open(Path("main.pod").c_str(), CPodDatabase::kReadOnly));
    auto* back = static_cast<Holder*>(again.GetObject(82, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, 8);
    EXPECT_EQ(back->direct.GetPointer(), GetNode(other, 1));
    EXPECT_EQ(back->byKey.Get(), GetNode(other, 2));
    EXPECT_TRUE(again.CheckIntegrity());
}

TEST_F(PodPointerTest, ReferenceWithoutItsTargetSurvivesASaveOfItsHolder)
{
    // The scenario refers to record 5 of the "establishment", which the first
    // establishment file lacks; re-saving the scenario must not lose the reference.
    CPodDatabase lacking(TestRegistry());
    lacking.Add(MakeNode(400, 4));
    ASSERT_TRUE(lacking.Create(Path("lacking.pod").c_str(), 139, 128));
    CPodDatabase full(TestRegistry());
    full.Add(MakeNode(500, 5));
    ASSERT_TRUE(full.Create(Path("full.pod").c_str(), 139, 128));
    {
        CPodDatabase scenario(TestRegistry());
        CPtr<Node> root = MakeNode(1, 1);
        scenario.Add(root);
        root->foreign = static_cast<Node*>(full.GetObject(80, 5));
        ASSERT_TRUE(scenario.Create(Path("scen.pod").c_str(), 163, 128));
    }
    Node::s_foreignFunction = &ForeignDatabase;
    g_foreign = &lacking;
    {
        CPodDatabase scenario(TestRegistry());
        ASSERT_TRUE(scenario.Open(Path("scen.pod").c_str(), CPodDatabase::kReadWrite));
        Node* root = GetNode(scenario, 1);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->foreign.IsUnresolved());
        EXPECT_EQ(root->foreign.Get(), nullptr);
        root->value = 2;
        root->SetChanged();
        ASSERT_TRUE(scenario.Save());
    }
    g_foreign = &full;
    CPodDatabase scenario(TestRegistry());
    ASSERT_TRUE(scenario.Open(Path("scen.pod").c_str(), CPodDatabase::kReadOnly));
    Node* root = GetNode(scenario, 1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->value, 2);
    ASSERT_NE(root->foreign.Get(), nullptr);
    EXPECT_EQ(root->foreign->value, 500);
    g_foreign = nullptr;
}

TEST_F(PodPointerTest, ReferencesCompareByEntryWithoutLoading)
{
    {
        CPodDatabase db(TestRegistry());
        for (int32_t id = 1; id <= 3; ++id)
            db.Add(MakeNode(id * 10, id));
        ASSERT_TRUE(db.Create(Path("cmp.pod").c_str(), 163, 128));
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("cmp.pod").c_str(), CPodDatabase::kReadWrite));
    auto ref = [&](int32_t id) {
        CPodIDPtr<Node> r;
        Bytes stored = Words({80, id});
        std::istringstream in(std::string(stored.begin(), stored.end()));
        CPodStreamReadArchive reader(in);
        r.SetDatabase(&db);
        r.Serialise(reader);
        return r;
    };
    CPodVector<CPodIDPtr<Node>> list;
    list.PushBack(ref(1));
    list.PushBack(ref(2));
    list.PushBack(CPodIDPtr<Node>());
    Node::ReadOrder().clear();
    EXPECT_TRUE(list.Contains(ref(2)));
    EXPECT_FALSE(list.Contains(ref(3)));
    EXPECT_TRUE(list.Contains(CPodIDPtr<Node>()));
    EXPECT_TRUE(Node::ReadOrder().empty()); // nothing was read to compare
    EXPECT_FALSE(ref(1) == ref(2));
    EXPECT_TRUE(ref(1) == ref(1));

    // A reference to a removed target still finds itself: it compares by its entry,
    // which its handle keeps (empty), not by the object it can no longer load.
    const CPodIDPtr<Node> held = list[1];
    db.Remove(GetNode(db, 2));
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_TRUE(list.Contains(held));
    EXPECT_FALSE(list.Contains(ref(2))); // a new reading finds no entry at all
}
