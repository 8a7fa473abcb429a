/*
 * Drives CPodDatabase through create, open, edit, save and close, and checks the result from
 * outside: against bytes laid out by hand, or by opening the saved file in a second database. The
 * fixture gives each test a folder and a diagnostics sink that collects texts in g_texts, so a
 * test can ask for the exact wording of a failure. WriteThings makes sound files through the store
 * itself, while HandFile builds files word by word so that slots and index can disagree. The
 * layout the numbers rely on is a 32-byte header, then nodes of 16 header bytes and 128 payload
 * bytes, then keyed records with the index under key -1.
 */
#include "foundation/base/ZRTextFilter.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDiagnostics.h"

#include "pod_file_helpers.h"
#include "pod_test_classes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace podtest;

namespace {

// The sink is a plain function with no context argument, so the texts it collects live outside the
// fixture. Tests clear the vector just before a step when they must know that a text came from
// that step.
std::vector<std::string> g_texts;
void DatabaseCollect(const char* text) { g_texts.emplace_back(text); }

// A fresh fixture is built for each test, so ids, files and collected texts of one test cannot
// reach the next. The tests share the class registry and the diagnostics sink, and the sink is
// therefore put back at the end.
class PodDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStoreTestClasses();
        g_texts.clear();
        // The call hands back the sink it replaces. Without keeping it for TearDown, later tests
        // in the same process would go on reporting into g_texts.
        m_oldSink = SetPodDiagnosticsSink(&DatabaseCollect);
    }
    void TearDown() override { SetPodDiagnosticsSink(m_oldSink); }
    // Compares whole texts, so an expected text must include its final newline and any
    // continuation lines exactly as reported.
    static bool Reported(const std::string& text)
    {
        for (const auto& t : g_texts)
            if (t == text)
                return true;
        return false;
    }
    std::string Path(const char* name) const { return m_folder.File(name); }

    // A database file written through the store: things of the given sizes, ids 1..n.
    std::string WriteThings(const char* name, const std::vector<size_t>& sizes)
    {
        // The database is local and closes on return, so callers get a finished file. Ids count
        // from 1 and the fill seed is i + 1, so the thing with id 2 holds Pattern(size, 2), which
        // is what the tests compare against.
        CPodDatabase db(TestRegistry());
        for (size_t i = 0; i < sizes.size(); ++i)
            db.Add(MakeThing(Pattern(sizes[i], static_cast<uint8_t>(i + 1))));
        // An EXPECT, since the gtest ASSERT macros return without a value and do not compile in a
        // function that returns a string. A failed write therefore still returns the path, and the
        // caller's own Open shows the problem.
        EXPECT_TRUE(db.Create(Path(name).c_str(), 163, 128));
        return Path(name);
    }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

Thing* DatabaseGetThing(CPodDatabase& db, int32_t id)
{
    // The number 171 is the exact class Thing, so the cast holds. A null from GetObject stays
    // null, and tests use that to check that an object is missing or cannot be loaded.
    return static_cast<Thing*>(db.GetObject(171, id));
}

// A format-2 file by hand: slots, then the index record and optional other records.
Bytes HandFile(const std::vector<Bytes>& slots, const Bytes& index, int32_t stamp = 9)
{
    // The slot count in the header comes from the vector, so a test that wants a false count
    // patches the word at byte 28 afterwards.
    Bytes file = Header(128, 2, 163, stamp, static_cast<int32_t>(slots.size()));
    for (const auto& s : slots)
        Append(file, s);
    // The record's length is taken from the index bytes as given, even when these are damaged. The
    // reader thus gets through the record frame and fails on the contents, which is what the index
    // tests are after.
    AppendWords(file, {-1, static_cast<int32_t>(index.size())});
    Append(file, index);
    AppendWords(file, {PodFormat::kEndOfMetaData});
    return file;
}

// The payload of a Thing of n bytes: its length word and the bytes.
Bytes ThingForm(const Bytes& bytes)
{
    // The length word counts towards the node payload. A thing of 196 bytes makes a form of 200
    // and needs two nodes (128 + 72), and one of 300 bytes makes 304 and needs three (128 + 128 +
    // 48).
    Bytes b = Words({static_cast<int32_t>(bytes.size())});
    Append(b, bytes);
    return b;
}

// Class 83: one stored text.
class Label : public CPodPersistent {
public:
    static constexpr int32_t StaticClassNumber() { return 83; }
    static constexpr const char* StaticClassName() { return "Label"; }
    static const CPodClass& StaticClass()
    {
        // Built on the first call and alive until the process ends. A test that loads labels must
        // make sure this has run before the database looks up class 83.
        static CPodClassImp<Label, CPodFactoryImp<Label>> record(-1, TestRegistry());
        return record;
    }
    const CPodClass& GetClass() const override { return StaticClass(); }
    void Serialise(CPodArchive& archive) override
    {
        // The base part comes first and adds no bytes here: the text filter test finds the length
        // word of the text at byte 48, right behind the file header and the node header.
        CPodPersistent::Serialise(archive);
        archive.Transfer(text);
    }
    std::string text;
};

} // namespace

TEST_F(PodDatabaseTest, NewDatabaseWithOneObjectIsWrittenByteForByte)
{
    CPodDatabase db(TestRegistry());
    const Bytes bytes = Pattern(196);
    CPtr<Thing> thing = MakeThing(bytes);
    db.Add(thing);
    EXPECT_EQ(thing->GetObjectID(), 1);
    ASSERT_TRUE(db.Create(Path("example.pod").c_str(), 163, 128));
    const Bytes file = ReadAll(Path("example.pod"));

    const Bytes form = ThingForm(bytes); // 200 bytes
    ASSERT_EQ(form.size(), 200u);
    // The 200-byte form is split at the payload size: node 0 takes 128 bytes and links to node 1,
    // which takes the other 72 and ends the chain with -1. The last word of a node header counts
    // the chunks of the object from 0.
    Bytes expected = Header(128, 2, 163, db.GetSaveStamp(), 2);
    Append(expected, Slot(171, 1, 1, 0, Bytes(form.begin(), form.begin() + 128)));
    Append(expected, Slot(171, 1, -1, 1, Bytes(form.begin() + 128, form.end())));
    // The index record under key -1 has 24 bytes, which are two entries of three words. The first,
    // (0, -1, -1), names the head of the free list, here none, and (171, 1, 0) says that thing 1
    // starts at node 0.
    AppendWords(expected, {-1, 24, 0, -1, -1, 171, 1, 0, 0x08000000});
    EXPECT_EQ(file, expected);
    // A successful Create leaves the database attached to the new file with nothing left to save,
    // so a following Save goes to that file.
    EXPECT_FALSE(db.IsModified());
    EXPECT_FALSE(db.IsReadOnly());
    EXPECT_EQ(db.GetFileName(), Path("example.pod"));
}

TEST_F(PodDatabaseTest, SaveStampIsNewOnCreateAndCountsSaves)
{
    CPodDatabase db(TestRegistry());
    db.Add(MakeThing({1}));
    ASSERT_TRUE(db.Create(Path("s.pod").c_str(), 139, 128));
    // Held unsigned so that the first + 1 below is well defined even for the largest positive
    // stamp, 0x7FFFFFFF.
    const uint32_t first = static_cast<uint32_t>(db.GetSaveStamp());
    EXPECT_EQ(first & 0x8000FFFFu & 0x80000000u, 0u);
    DatabaseGetThing(db, 1)->SetBytes({2});
    ASSERT_TRUE(db.Save());
    EXPECT_EQ(static_cast<uint32_t>(db.GetSaveStamp()), first + 1);
    // Save takes no data version, so the 139 given to Create has to stay in force.
    EXPECT_EQ(db.GetDataVersion(), 139);
    CPodDatabase again(TestRegistry());
    // The count must be in the file as well as in memory, hence the second database.
    ASSERT_TRUE(again.Open(Path("s.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(static_cast<uint32_t>(again.GetSaveStamp()), first + 1);
}

TEST_F(PodDatabaseTest, ObjectIdsCountUpAndFollowPresetAndLoadedIds)
{
    CPodDatabase db(TestRegistry());
    // The handle t ends with each turn of the loop, but the database holds the objects, so their
    // ids stay taken.
    for (int32_t expected : {1, 2, 3}) {
        CPtr<Thing> t = MakeThing({});
        db.Add(t);
        EXPECT_EQ(t->GetObjectID(), expected);
        EXPECT_EQ(t->GetDatabase(), &db);
    }
    // An object that arrives with an id keeps it and moves the counter past it, so the next id is
    // 101. Asking for an id uses it up, so the second call gives 102.
    db.Add(MakeThing({}, 100));
    EXPECT_EQ(db.GetNextObjectID(), 101);
    EXPECT_EQ(db.GetNextObjectID(), 102);

    CPodDatabase other(TestRegistry());
    other.Add(MakeThing({}, 57));
    // The lower id comes second on purpose. The counter must follow the highest id and not the
    // latest, so after loading 57 and 4 the next one is 58.
    other.Add(MakeThing({}, 4));
    ASSERT_TRUE(other.Create(Path("ids.pod").c_str(), 163, 128));
    CPodDatabase reopened(TestRegistry());
    ASSERT_TRUE(reopened.Open(Path("ids.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(reopened.GetNextObjectID(), 58);
}

TEST_F(PodDatabaseTest, ObjectsLoadOnDemandOnceAndReadBack)
{
    const std::string path = WriteThings("things.pod", {10, 300, 0});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_FALSE(db.IsModified());
    // Find answers from the index alone: the handle is resolved while its object is still null. It
    // shares the entry with the database, so once GetObject has loaded thing 2 the same handle
    // sees it.
    CPodObjectHandle h = db.Find(171, 2);
    ASSERT_TRUE(h.IsResolved());
    EXPECT_EQ(h.GetObject(), nullptr);
    Thing* two = DatabaseGetThing(db, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->bytes, Pattern(300, 2));
    EXPECT_EQ(two->GetObjectID(), 2);
    EXPECT_EQ(two->GetDatabase(), &db);
    // A second request must give the same address. Two copies of one stored object would let edits
    // to one of them get lost.
    EXPECT_EQ(DatabaseGetThing(db, 2), two);
    EXPECT_EQ(h.GetObject(), two);
    // A thing of 0 bytes still has a stored form, its length word, and so it has a node and an
    // index entry. It loads as an empty object and not as a missing one.
    EXPECT_TRUE(DatabaseGetThing(db, 3)->bytes.empty());
    EXPECT_EQ(DatabaseGetThing(db, 9), nullptr);
    // A class with no stored object, or a number as far out as 5000, is answered with null like an
    // unknown id.
    EXPECT_EQ(db.GetObject(12, 1), nullptr);
    EXPECT_EQ(db.GetObject(5000, 1), nullptr);
    EXPECT_FALSE(db.IsModified());
    EXPECT_FALSE(db.Save()); // read-only
}

TEST_F(PodDatabaseTest, SavingRewritesOnlyTheChangedChainAndReusesItsNodes)
{
    const std::string path = WriteThings("edit.pod", {200, 100, 50});
    const Bytes before = ReadAll(path);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_FALSE(db.IsModified());
    // The sizes 200, 100 and 50 give forms of 204, 104 and 54 bytes, so the things take nodes 0 to
    // 1, 2 and 3.
    Thing* one = DatabaseGetThing(db, 1); // nodes 0, 1
    ASSERT_NE(one, nullptr);
    // The new form of 24 bytes fits one node, so this edit has to give a node back as well as
    // rewrite one.
    one->SetBytes(Pattern(20, 77)); // now one node
    EXPECT_TRUE(db.IsModified());
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.IsModified());
    const Bytes after = ReadAll(path);

    // node 0 reused for the new form, node 1 freed, nodes 2 and 3 untouched
    ASSERT_GE(after.size(), 32u + 4 * 144);
    // The node count stays at 4. A freed node keeps its slot in the file and goes on the free
    // list, so the nodes behind it need not move.
    EXPECT_EQ(WordAt(after, 28), 4);
    Bytes slot0(after.begin() + 32, after.begin() + 176);
    EXPECT_EQ(WordAt(slot0, 0), 171);
    EXPECT_EQ(WordAt(slot0, 4), 1);
    EXPECT_EQ(WordAt(slot0, 8), -1);
    EXPECT_EQ(WordAt(slot0, 12), 0);
    // A free node has class 0, id -1 and chunk -1. Its link word holds the next free node, and -1
    // ends the list.
    EXPECT_EQ(Bytes(after.begin() + 176, after.begin() + 192), Words({0, -1, -1, -1}));
    // Node 2 starts at 32 + 2 * 144 = 320 and node 3 ends at 608, so this covers both untouched
    // things, headers and payload.
    EXPECT_EQ(Bytes(after.begin() + 320, after.begin() + 608), Bytes(before.begin() + 320, before.begin() + 608));
    // index: free head 1, then (171,1,0) (171,2,2) (171,3,3)
    Bytes meta(after.begin() + 608, after.end());
    EXPECT_EQ(meta, Words({-1, 48, 0, -1, 1, 171, 1, 0, 171, 2, 2, 171, 3, 3, 0x08000000}));

    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_TRUE(check.CheckIntegrity());
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, Pattern(20, 77));
    EXPECT_EQ(DatabaseGetThing(check, 2)->bytes, Pattern(100, 2));
}

// Saves in place that mend the index record write only its changed words; a
// record before it that changes size moves it, and then it is written whole.
TEST_F(PodDatabaseTest, SavesInPlaceMendTheIndexRecordWhereverItLies)
{
    const std::string path = WriteThings("mend.pod", {20, 20, 20, 20, 20});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    CPtr<CPodBlob> before = new CPodBlob;
    const uint8_t text[] = {'x', 'y', 'z'};
    const struct {
        int32_t thing;
        uint32_t recordSize; // 0: no record before the index
        int pattern;
    } steps[] = {{1, 0, 31}, {2, 0, 32}, {3, 3, 33}, {4, 3, 34}, {5, 1, 35}, {1, 1, 36}, {2, 3, 37}};
    // Keys are written in rising order, so the record with key -5 lies before the index at -1.
    // Step 3 inserts it and pushes the index back, step 4 keeps its size, step 5 shrinks it from 3
    // bytes to 1, step 6 keeps that, and step 7 grows it again. Both ways of writing the index
    // thus run before and after a move.
    for (const auto& step : steps) {
        if (step.recordSize > 0) {
            before->Set(text, step.recordSize);
            db.SetMetaData(-5, *before);
        }
        // Each step uses its own pattern, so bytes left over from an earlier save would not
        // compare equal.
        DatabaseGetThing(db, step.thing)->SetBytes(Pattern(20, uint8_t(step.pattern)));
        ASSERT_TRUE(db.Save());
        // The file holds the records as the database has them.
        CPodDatabase check(TestRegistry());
        ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
        EXPECT_TRUE(check.CheckIntegrity());
        // In the first two steps no record -5 exists, and then both sides must lack it. The ASSERT
        // on presence also protects the reads through stored below.
        for (int32_t key : {-5, -1}) {
            SCOPED_TRACE(key);
            const CPodBlob* mine = db.GetMetaData(key);
            const CPodBlob* stored = check.GetMetaData(key);
            ASSERT_EQ(mine != nullptr, stored != nullptr);
            if (mine) {
                EXPECT_EQ(Bytes(stored->GetData(), stored->GetData() + stored->GetSize()),
                          Bytes(mine->GetData(), mine->GetData() + mine->GetSize()));
            }
        }
        EXPECT_EQ(DatabaseGetThing(check, step.thing)->bytes, Pattern(20, uint8_t(step.pattern)));
    }
}

TEST_F(PodDatabaseTest, AddRemoveAndModifiedState)
{
    const std::string path = WriteThings("ar.pod", {10, 10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    // Held here as well as by the database, so the test can read the id the database gives it: 3,
    // after the loaded 1 and 2.
    CPtr<Thing> added = MakeThing({5});
    db.Add(added);
    EXPECT_EQ(added->GetObjectID(), 3);
    EXPECT_TRUE(db.IsModified());
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.IsModified());

    // The CPtr keeps the object alive across Remove, when the database lets go of it. The object
    // then has no database but keeps its id.
    CPtr<Thing> first = DatabaseGetThing(db, 1);
    db.Remove(first);
    EXPECT_EQ(first->GetDatabase(), nullptr);
    EXPECT_EQ(first->GetObjectID(), 1);
    EXPECT_TRUE(db.IsModified());
    EXPECT_EQ(db.Count(171), 2);
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.IsModified());

    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1), nullptr);
    EXPECT_EQ(DatabaseGetThing(check, 3)->bytes, Bytes{5});
    EXPECT_TRUE(check.CheckIntegrity());
    // Thing 1 was stored in node 0, so removing it puts that node at the head of the free list.
    EXPECT_EQ(check.GetFreeListHead(), 0);
}

TEST_F(PodDatabaseTest, RemovedEntryStaysEmptyWhileAHandleHoldsIt)
{
    const std::string path = WriteThings("held.pod", {10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    {
        CPodObjectHandle held = db.Find(171, 1);
        ASSERT_TRUE(held.IsResolved());
        CPodObjectHandle copy = held;
        // The count covers the two handles held and copy. The pointer from GetEntry is not a
        // handle and does not count.
        EXPECT_EQ(held.GetEntry()->handleCount.load(), 2);
        db.Remove(DatabaseGetThing(db, 1));
        // A removed entry that a handle still holds stays in the index as an empty one. The plain
        // Find treats it as missing, while passing true finds it; Count includes it until the
        // handles go.
        EXPECT_TRUE(db.Find(171, 1).IsUnresolved());
        EXPECT_TRUE(db.Find(171, 1, true).IsResolved());
        EXPECT_EQ(DatabaseGetThing(db, 1), nullptr);
        g_texts.clear();
        EXPECT_TRUE(db.ReportDanglingReferences());
        EXPECT_TRUE(Reported("POD WARNING: Thing with id:1 has been removed from the database but is still referenced.\n"));
        EXPECT_EQ(db.Count(171), 1);
    }
    // Both handles ended with the block above. The last one to go lets the emptied entry leave the
    // index, so the wider search misses it too.
    EXPECT_TRUE(db.Find(171, 1, true).IsUnresolved());
    EXPECT_EQ(db.Count(171), 0);
    EXPECT_FALSE(db.ReportDanglingReferences());
}

// What two machines compare must not depend on a handle held on one of them.
TEST_F(PodDatabaseTest, LiveCountsLeaveOutRemovedEntriesThatAHandleStillHolds)
{
    CPodDatabase db(TestRegistry());
    db.Add(MakeThing({}, 1));
    db.Add(MakeThing({}, 3));
    CPtr<SubThing> sub = new SubThing;
    sub->SetObjectID(2);
    db.Add(sub);
    {
        // The handle is on the SubThing alone, so of the two removals below one leaves an empty
        // entry behind and the other leaves nothing.
        CPodObjectHandle held = db.Find(172, 2);
        ASSERT_TRUE(held.IsResolved());
        db.Remove(sub);
        db.Remove(DatabaseGetThing(db, 3));
        // CountObjects includes the emptied entry: thing 1 and the held SubThing make 2. The live
        // count is 1. Once the handle is gone the two counts agree.
        EXPECT_EQ(db.CountObjects(171), 2);
        EXPECT_EQ(db.CountLiveObjects(171), 1);
        EXPECT_EQ(db.CountLiveObjects(172), 0);
        EXPECT_EQ(db.CountLiveObjects(PodClassNo::CPodPersistent), 1);
    }
    EXPECT_EQ(db.CountObjects(171), 1);
    EXPECT_EQ(db.CountLiveObjects(171), 1);
}

TEST_F(PodDatabaseTest, FindInClassTreeAndCountsCoverDerivedClasses)
{
    CPodDatabase db(TestRegistry());
    db.Add(MakeThing({}, 1));
    CPtr<SubThing> sub = new SubThing;
    sub->SetObjectID(2);
    db.Add(sub);
    // Count takes the exact class number, while CountObjects adds the classes derived from it: 171
    // gives 1 and 2, since a SubThing is also a Thing.
    EXPECT_EQ(db.Count(171), 1);
    EXPECT_EQ(db.Count(172), 1);
    EXPECT_EQ(db.CountObjects(171), 2);
    EXPECT_EQ(db.CountObjects(172), 1);
    CPodObjectHandle h = db.FindInClassTree(171, 2);
    ASSERT_TRUE(h.IsResolved());
    EXPECT_EQ(h.GetClassNumber(), 172);
    EXPECT_EQ(h.GetObject(), sub.Get());
    // The search goes down the class tree and not up, so a plain Thing is not found as a SubThing.
    EXPECT_TRUE(db.FindInClassTree(172, 1).IsUnresolved());

    std::vector<std::pair<int32_t, int32_t>> seen;
    for (CPodEntryIterator it(db); !it.AtEnd(); it.Next())
        seen.push_back({it.GetClassNumber(), it.GetObjectID()});
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{171, 1}, {172, 2}}));
}

TEST_F(PodDatabaseTest, FailedObjectWriteFailsTheSaveAndKeepsTheFile)
{
    const std::string path = WriteThings("fail.pod", {10, 10});
    const Bytes before = ReadAll(path);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    const int32_t stamp = db.GetSaveStamp();
    Thing* one = DatabaseGetThing(db, 1);
    Thing* two = DatabaseGetThing(db, 2);
    one->SetBytes({1, 1});
    two->SetBytes({2, 2});
    // Thing 1 can be stored and thing 2 cannot, so the byte comparison below shows that a save is
    // all or nothing and no half of it reaches the file.
    two->failOnStore = true;
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(db.IsModified());
    EXPECT_EQ(db.GetSaveStamp(), stamp);
    // nothing of the failed save is left in the folder
    int files = 0;
    // The one file is fail.pod itself, so any working file of the failed save must be gone.
    for (const auto& e : std::filesystem::directory_iterator(m_folder.Path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);

    two->failOnStore = false;
    // The same database must be able to save once the cause is gone. That works because the
    // failure left both edits marked as unsaved.
    ASSERT_TRUE(db.Save());
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, (Bytes{1, 1}));
    EXPECT_EQ(DatabaseGetThing(check, 2)->bytes, (Bytes{2, 2}));
    EXPECT_TRUE(check.CheckIntegrity());
}

TEST_F(PodDatabaseTest, CreateFromAnOpenFileWritesEverythingAnewAndLeavesTheOldFile)
{
    const std::string path = WriteThings("orig.pod", {200, 10, 10});
    {
        // leave a free node in the original
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        // The 204-byte form of thing 1 shrinks to 5 bytes, so node 1 becomes free and the original
        // keeps 4 nodes with 3 in use.
        DatabaseGetThing(db, 1)->SetBytes({7});
        ASSERT_TRUE(db.Save());
    }
    const Bytes original = ReadAll(path);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    const int32_t oldStamp = db.GetSaveStamp();
    // No object has been asked for yet, so the copy needs forms that are still in the original
    // file, which was opened read-only.
    ASSERT_TRUE(db.Create(Path("copy.pod").c_str(), 163, 128));
    EXPECT_EQ(ReadAll(path), original);
    // The database now stands on the copy. The read-only mode belonged to the original and does
    // not carry over.
    EXPECT_FALSE(db.IsReadOnly());
    EXPECT_NE(db.GetSaveStamp(), oldStamp);
    const Bytes copy = ReadAll(Path("copy.pod"));
    // The free node is not taken along: 3 nodes instead of 4, filled in id order, with thing 2
    // moved from node 2 to node 1. The records therefore start at 32 + 3 * 144 = 464, and the free
    // list head is -1.
    EXPECT_EQ(WordAt(copy, 28), 3);
    EXPECT_EQ(WordAt(copy, 32), 171);
    EXPECT_EQ(WordAt(copy, 36), 1);
    EXPECT_EQ(WordAt(copy, 32 + 144 + 4), 2);
    EXPECT_EQ(WordAt(copy, 32 + 288 + 4), 3);
    EXPECT_EQ(Bytes(copy.begin() + 464, copy.end()),
              Words({-1, 48, 0, -1, -1, 171, 1, 0, 171, 2, 1, 171, 3, 2, 0x08000000}));
}

TEST_F(PodDatabaseTest, CreateOntoTheOpenFilesOwnPathKeepsItsObjects)
{
    const std::string path = WriteThings("self.pod", {300, 10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    // The file being replaced is also the source of both unloaded things, so their forms must be
    // read before it goes. Thing 1 spans three nodes, which would show a chain read from the wrong
    // file.
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, Pattern(300, 1));
    EXPECT_EQ(DatabaseGetThing(check, 2)->bytes, Pattern(10, 2));
    EXPECT_TRUE(check.CheckIntegrity());
}

TEST_F(PodDatabaseTest, CreateInAMissingFolderFailsButKeepsTheObjects)
{
    const std::string path = WriteThings("keep.pod", {10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    const std::string bad = Path("missing/x.pod");
    EXPECT_FALSE(db.Create(bad.c_str(), 163, 128));
    EXPECT_TRUE(Reported("Couldn't create Pod file \"" + bad + "\"\n"));
    // The failed call leaves the database without a file, yet the next Create still writes thing
    // 1, which the test had not loaded before. A failed Create may cost the open file but not
    // objects that were still on disk.
    EXPECT_FALSE(db.IsOpen());
    ASSERT_TRUE(db.Create(Path("later.pod").c_str(), 163, 128));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("later.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, Pattern(10, 1));
}

TEST_F(PodDatabaseTest, MetaDataIsCopiedKeptAndWrittenInKeyOrder)
{
    CPodDatabase db(TestRegistry());
    CPtr<CPodBlob> summary = new CPodBlob;
    const uint8_t text[] = {'a', 'b', 'c'};
    summary->Set(text, 3);
    db.SetMetaData(1, *summary);
    // Shrinks the blob after it was handed over. The database must still have 3 bytes, which shows
    // that it keeps a copy of its own.
    summary->Set(text, 1);
    ASSERT_NE(db.GetMetaData(1), nullptr);
    EXPECT_EQ(db.GetMetaData(1)->GetSize(), 3u);
    EXPECT_EQ(db.GetMetaData(2), nullptr);
    ASSERT_TRUE(db.Create(Path("meta.pod").c_str(), 163, 128));
    // With no nodes the records follow the header directly. The index holds just the 12-byte free
    // list entry, and the 3 bytes under key 1 are not padded, so the end word follows them at
    // once.
    Bytes expected = Header(128, 2, 163, db.GetSaveStamp(), 0);
    AppendWords(expected, {-1, 12, 0, -1, -1, 1, 3});
    Append(expected, {'a', 'b', 'c'});
    AppendWords(expected, {0x08000000});
    EXPECT_EQ(ReadAll(Path("meta.pod")), expected);

    // a later record with a key already read is ignored
    Bytes twice = expected;
    // Takes off the 4-byte end word so that another record with key 1 can follow, then closes the
    // list again. The first record wins: the size read back is 3 and not 1.
    twice.resize(twice.size() - 4);
    AppendWords(twice, {1, 1});
    Append(twice, {'z'});
    AppendWords(twice, {0x08000000});
    WriteAll(Path("twice.pod"), twice);
    CPodDatabase reread(TestRegistry());
    ASSERT_TRUE(reread.Open(Path("twice.pod").c_str(), CPodDatabase::kReadOnly));
    ASSERT_NE(reread.GetMetaData(1), nullptr);
    EXPECT_EQ(reread.GetMetaData(1)->GetSize(), 3u);
}

TEST_F(PodDatabaseTest, OldFormatOpensReadsAndRefusesInPlaceSave)
{
    const Bytes form = ThingForm({4, 5, 6});
    // In format 1 the index lies in a file of its own, named after the data file with .index
    // added. Both headers carry the stamp 77, and that match is what ties the two together.
    Bytes data = Header(128, 1, 134, 77, 2);
    Append(data, Slot(171, 8, -1, 0, form));
    Append(data, Slot(0, -1, -1, -1));
    Bytes index = Header(0, 1, 134, 77, 2, 12);
    // The entries have the same three-word form as in format 2: the free list starts at node 1,
    // and thing 8 at node 0.
    AppendWords(index, {0, -1, 1, 171, 8, 0});
    const std::string path = Path("old.pod");
    WriteAll(path, data);
    WriteAll(path + ".index", index);

    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(DatabaseGetThing(db, 8)->bytes, (Bytes{4, 5, 6}));
    EXPECT_EQ(db.GetNextObjectID(), 9);
    DatabaseGetThing(db, 8)->SetBytes({1});
    g_texts.clear();
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(Reported("POD ERROR: Can't save Pod files in anything other than the current format.\n"));
    EXPECT_EQ(ReadAll(path), data);
    // Create is the way to bring such a file to the current format. It takes the edit that Save
    // refused, and old.pod still holds 4, 5, 6 for the second half of the test.
    ASSERT_TRUE(db.Create(Path("new.pod").c_str(), 163, 128));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("new.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 8)->bytes, Bytes{1});

    // an index file of another save fails; the data file is rebuilt instead
    PutWordAt(index, 24, 78);
    // The index header now says 78 where the data file says 77, so its entries cannot be trusted
    // to describe these nodes.
    WriteAll(path + ".index", index);
    g_texts.clear();
    CPodDatabase other(TestRegistry());
    ASSERT_TRUE(other.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_TRUE(Reported("Header of Pod index-file " + path + ".index does not belong to " + path +
                         " Pod data-file\n"));
    EXPECT_TRUE(Reported("Couldn't load index - attempting to rebuild it...\n"));
    EXPECT_EQ(DatabaseGetThing(other, 8)->bytes, (Bytes{4, 5, 6}));
}

TEST_F(PodDatabaseTest, DamagedIndexRecordsAreRebuiltFromTheNodes)
{
    // Every case shares these sound nodes: thing 3 in nodes 0 and 1, node 2 free, thing 5 in node
    // 3. A rebuild must therefore always end with free head 2 and next id 6, whatever the index
    // said.
    const Bytes form = ThingForm(Pattern(200));
    const std::vector<Bytes> slots = {Slot(171, 3, 1, 0, Bytes(form.begin(), form.begin() + 128)),
                                      Slot(171, 3, -1, 1, Bytes(form.begin() + 128, form.end())),
                                      Slot(0, -1, -1, -1), Slot(171, 5, -1, 0, ThingForm({9}))};
    struct Case {
        const char* what;
        Bytes index;
        const char* text;
    };
    // A sound index has whole entries of 12 bytes, the first of them (0, -1, free head). The cases
    // break the size (8 or 20 bytes), the first entry, or the range of a class, id or node with 4
    // slots in the file. A null text means that just the general rebuild message is looked for.
    const std::vector<Case> cases = {
        {"too short", Words({0, -1}), "Not enough space to read the free-node pointer in the index.\n"},
        {"no free entry", Words({1, -1, 2}), "POD ERROR: Couldn't find the free-node pointer in the index\n"},
        {"partial entry", Words({0, -1, 2, 171, 3}), "POD ERROR: Not a whole number of index entries in the index.\n"},
        {"class out of range", Words({0, -1, 2, 5000, 3, 0}), nullptr},
        {"class zero", Words({0, -1, 2, 0, 3, 0}), nullptr},
        {"first node past the end", Words({0, -1, 2, 171, 3, 4000}), nullptr},
        {"negative id", Words({0, -1, 2, 171, -4, 0}), nullptr},
        {"duplicate entry", Words({0, -1, 2, 171, 3, 0, 171, 3, 3}), nullptr},
        {"free head past the end", Words({0, -1, 99, 171, 3, 0, 171, 5, 3}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(Path("dmg.pod"), HandFile(slots, c.index));
        g_texts.clear();
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(Path("dmg.pod").c_str(), CPodDatabase::kReadOnly));
        ASSERT_NE(DatabaseGetThing(db, 3), nullptr);
        EXPECT_EQ(DatabaseGetThing(db, 3)->bytes, Pattern(200));
        EXPECT_EQ(DatabaseGetThing(db, 5)->bytes, Bytes{9});
        EXPECT_EQ(db.GetFreeListHead(), 2);
        EXPECT_EQ(db.GetNextObjectID(), 6);
        EXPECT_TRUE(Reported("Couldn't load index - attempting to rebuild it...\n"));
        if (c.text) {
            EXPECT_TRUE(Reported(c.text));
        }
    }
}

TEST_F(PodDatabaseTest, LostIndexRecordIsRebuiltIncludingTheFreeListOrder)
{
    // free list 4 -> 1 -> 2; rebuilt backwards from the node that ends it
    std::vector<Bytes> slots = {Slot(171, 1, -1, 0, ThingForm({1})), Slot(0, -1, 2, -1), Slot(0, -1, -1, -1),
                                Slot(171, 2, -1, 0, ThingForm({2})), Slot(0, -1, 1, -1)};
    Bytes file = Header(128, 2, 163, 1, 5);
    for (const auto& s : slots)
        Append(file, s);
    AppendWords(file, {1, 2}); // a record with key 1, then the file is cut inside it
    WriteAll(Path("lost.pod"), file);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("lost.pod").c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(db.GetFreeListHead(), 4);
    EXPECT_EQ(DatabaseGetThing(db, 2)->bytes, Bytes{2});
    // the next save takes the free nodes in list order
    db.Add(MakeThing(Pattern(300)));
    // The new form has 304 bytes and needs three nodes, exactly the free ones. It gets the chain
    // 4, 1, 2 and starts at node 4, the free list ends up empty, and the file still has 5 nodes.
    ASSERT_TRUE(db.Save());
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("lost.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(check.Find(171, 3).GetEntry()->firstNode, 4);
    EXPECT_EQ(DatabaseGetThing(check, 3)->bytes, Pattern(300));
    EXPECT_TRUE(check.CheckIntegrity());
    EXPECT_EQ(check.GetFreeListHead(), -1);
    EXPECT_EQ(WordAt(ReadAll(Path("lost.pod")), 28), 5);
}

TEST_F(PodDatabaseTest, RebuildAndIntegrityFailuresReportTheirTexts)
{
    struct Case {
        const char* what;
        std::vector<Bytes> slots;
        std::string text;
    };
    // The first cases fail while the nodes are gathered into an index, the later ones when the
    // gathered chains are checked. In each of them node headers contradict each other, so there is
    // no index to fall back on.
    const std::vector<Case> cases = {
        {"unknown class", {Slot(60, 1, -1, 0)}, "Found the first node of an object with an unknown class ID of 60\n"},
        {"first node twice",
         {Slot(171, 1, -1, 0), Slot(171, 1, -1, 0)},
         "Found the first node of an object (class ID:171, object ID:1) whose first node has already been processed\n"},
        {"free node with an id", {Slot(0, 4, -1, -1)}, "Node 1 has an ObjectID but no ClassID!\n"},
        {"unreferenced node", {Slot(171, 1, -1, 0), Slot(171, 1, -1, 1)},
         "FAILED INTEGRITY CHECK:\nNode 1 is unreferenced in the database\n"},
        {"chain into another object",
         {Slot(171, 1, 1, 0), Slot(171, 2, -1, 0)},
         "FAILED INTEGRITY CHECK:\n   Node 1 is a member of two different node-chains!\n   Node thinks it belongs "
         "to:\n      Object 2, ClassID 171\n   Also belongs to the node-chain of:\n      Object 2, ClassID 171\n"},
        {"link past the end", {Slot(171, 1, 7, 0)},
         "FAILED INTEGRITY CHECK:\n   Chunk 1 of Object 1, Class ID 171 (Thing) is an invalid node-number: 7\n"},
        {"wrong chunk", {Slot(171, 1, 1, 0), Slot(171, 1, -1, 5)},
         "FAILED INTEGRITY CHECK:\n   Object 1 of class 171 (Thing) has an incorrect chunk number in header of node "
         "1:\n      Chunk Number 5, should be 1\n"},
        {"wrong header", {Slot(171, 1, 1, 0), Slot(172, 9, -1, 1)},
         "FAILED INTEGRITY CHECK:\n   Object 1 of class 171 (Thing) has an incorrect header in chunk 1 (node 1):\n"
         "      Class ID 172,  Object ID 9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> slots = c.slots;
        // This text speaks of node 1, so a sound thing goes in front of the bad node to give it
        // that number.
        if (std::string(c.what) == "free node with an id")
            slots.insert(slots.begin(), Slot(171, 1, -1, 0));
        Bytes file = Header(128, 2, 163, 1, static_cast<int32_t>(slots.size()));
        for (const auto& s : slots)
            Append(file, s);
        // No index record is written, so the database has to rebuild from the nodes.
        AppendWords(file, {PodFormat::kEndOfMetaData});
        WriteAll(Path("bad.pod"), file);
        g_texts.clear();
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(Path("bad.pod").c_str(), CPodDatabase::kReadOnly));
        // The read-only Open reports success, and the failure shows at the first lookup: it gives
        // null and leaves the database closed and empty. Callers must not take a true from Open as
        // proof that the objects can be read.
        EXPECT_EQ(DatabaseGetThing(db, 1), nullptr);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.Count(171), 0);
        EXPECT_TRUE(Reported(c.text)) << (g_texts.empty() ? "" : g_texts.back());
    }
}

TEST_F(PodDatabaseTest, CutOffFilesAndDamagedChainsFailWithoutHarm)
{
    // cut inside the node slots: the rebuild fails, the database is closed and empty
    const std::string path = WriteThings("cut.pod", {300});
    Bytes file = ReadAll(path);
    // Thing 1 needs three nodes. The cut leaves node 0 whole and 20 bytes of node 1, although the
    // header still promises three.
    file.resize(32 + 144 + 20);
    WriteAll(path, file);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(db, 1), nullptr);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Save());

    // a header claiming far more slots than the file holds
    Bytes huge = HandFile({Slot(171, 1, -1, 0, ThingForm({1}))}, Words({0, -1, -1, 171, 1, 0}));
    // The word at byte 28 is the slot count. This many slots of 144 bytes would overflow a 32-bit
    // size, and space reserved for them up front could not be had, so the count must be held
    // against the real file size.
    PutWordAt(huge, 28, 0x7FFFFFF0);
    WriteAll(Path("huge.pod"), huge);
    CPodDatabase big(TestRegistry());
    ASSERT_TRUE(big.Open(Path("huge.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(big, 1), nullptr);
    EXPECT_FALSE(big.IsOpen());
    // neither is opened for writing, and both stay as they were
    for (const auto& [name, bytes] : {std::pair<std::string, Bytes>{path, file}, {Path("huge.pod"), huge}}) {
        // Read-only access is lenient and finds the damage at a lookup, but opening for writing
        // must refuse at once, say why, and leave the bytes alone.
        CPodDatabase writer(TestRegistry());
        EXPECT_FALSE(writer.Open(name.c_str(), CPodDatabase::kReadWrite));
        EXPECT_NE(writer.GetProblem().find("damaged"), std::string::npos) << writer.GetProblem();
        EXPECT_EQ(ReadAll(name), bytes);
    }

    // a looping chain and a link past the end, with an index that names them
    struct Case {
        const char* what;
        std::vector<Bytes> slots;
    };
    for (const Case& c : {Case{"loop", {Slot(171, 1, 1, 0, ThingForm(Pattern(300))), Slot(171, 1, 0, 1)}},
                          Case{"past the end", {Slot(171, 1, 9, 0, ThingForm(Pattern(300)))}},
                          Case{"self", {Slot(171, 1, 0, 0, ThingForm(Pattern(300)))}}}) {
        SCOPED_TRACE(c.what);
        // The index is sound and names node 0, so no rebuild steps in. The length word promises
        // 300 bytes, more than one payload holds, so the read has to follow the bad link. The loop
        // runs 0, 1, 0, and the self link 0, 0.
        WriteAll(Path("chain.pod"), HandFile(c.slots, Words({0, -1, -1, 171, 1, 0})));
        CPodDatabase chain(TestRegistry());
        ASSERT_TRUE(chain.Open(Path("chain.pod").c_str(), CPodDatabase::kReadOnly));
        EXPECT_EQ(DatabaseGetThing(chain, 1), nullptr);
        EXPECT_EQ(DatabaseGetThing(chain, 1), nullptr); // tried again, fails again
        // A failed load does not remove the entry. The object is still listed, and each request
        // tries the chain again with the same result.
        EXPECT_TRUE(chain.Find(171, 1).IsResolved());
        EXPECT_FALSE(chain.CheckIntegrity());
        CPodDatabase writer(TestRegistry());
        EXPECT_FALSE(writer.Open(Path("chain.pod").c_str(), CPodDatabase::kReadWrite));
    }
}

TEST_F(PodDatabaseTest, BadMagicAndAbstractClassesFail)
{
    // The index and the node agree here, so the entry is found. The null comes from class 91 being
    // abstract: there is nothing to create.
    Bytes file = HandFile({Slot(91, 1, -1, 0)}, Words({0, -1, -1, 91, 1, 0}));
    WriteAll(Path("abs.pod"), file);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("abs.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(db.GetObject(91, 1), nullptr);
    // One changed byte in the leading magic is enough for Open to refuse the file, even read-only.
    file[2] = 'X';
    WriteAll(Path("magic.pod"), file);
    CPodDatabase bad(TestRegistry());
    EXPECT_FALSE(bad.Open(Path("magic.pod").c_str(), CPodDatabase::kReadOnly));
    // The file itself opened just before, so the refusal is down to the mode: 2 is not one of the
    // modes Open takes.
    EXPECT_FALSE(bad.Open(Path("abs.pod").c_str(), 2));
}

TEST_F(PodDatabaseTest, CloseKeepsHeldEntriesEmptyAndObjectsAlive)
{
    const std::string path = WriteThings("close.pod", {10, 10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    // One object is held by pointer and one entry by handle, since Close treats them differently:
    // the object lives on with its data, while the entry is emptied.
    CPtr<Thing> kept = DatabaseGetThing(db, 1);
    CPodObjectHandle held = db.Find(171, 2);
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(kept->bytes, Pattern(10, 1));
    // Close does not detach an object that is still held. It goes on naming the database, which
    // here is still alive.
    EXPECT_EQ(kept->GetDatabase(), &db);
    EXPECT_EQ(db.Count(171), 1);
    EXPECT_TRUE(held.GetEntry()->IsEmpty());
    // The emptied entry was counted as long as the handle held it. Letting go removes it, and with
    // nothing left the ids start from 1 again.
    held.SetNull();
    EXPECT_EQ(db.Count(171), 0);
    EXPECT_EQ(db.GetNextObjectID(), 1);
}

TEST_F(PodDatabaseTest, BlobIsAPersistentObjectToo)
{
    CPodDatabase db(TestRegistry());
    CPtr<CPodBlob> blob = new CPodBlob;
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    blob->Set(bytes, 5);
    db.Add(blob);
    ASSERT_TRUE(db.Create(Path("blob.pod").c_str(), 163, 128));
    const Bytes file = ReadAll(Path("blob.pod"));
    // These 25 bytes are the 16-byte node header, the length word 5 and the data. Words are stored
    // low byte first, so the class number -2 appears as FE FF FF FF.
    EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 57), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                                                  0xFF, 0, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5}));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("blob.pod").c_str(), CPodDatabase::kReadOnly));
    CPodBlob* back = static_cast<CPodBlob*>(check.GetObject(-2, 1));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetSize(), 5u);
    EXPECT_EQ(Bytes(back->GetData(), back->GetData() + 5), (Bytes{1, 2, 3, 4, 5}));
}

TEST_F(PodDatabaseTest, ObjectsThatChangeThemselvesWhileReadAreNotModified)
{
    CPodDatabase db(TestRegistry());
    CPtr<CPodBlob> blob = new CPodBlob;
    blob->Set("xyz", 3);
    db.Add(blob);
    ASSERT_TRUE(db.Create(Path("b.pod").c_str(), 163, 128));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("b.pod").c_str(), CPodDatabase::kReadWrite));
    // Opened for writing, so a change made by the load itself would show. If loading counted as an
    // edit, merely reading a file would leave it waiting to be saved.
    ASSERT_NE(check.GetObject(-2, 1), nullptr);
    EXPECT_FALSE(check.IsModified());
}

TEST_F(PodDatabaseTest, HandlesAndReferencesMayOutliveTheirDatabase)
{
    // Both are declared outside the block, so the database is destroyed before them. They must not
    // reach into it afterwards.
    CPodObjectHandle survivor;
    CPodIDPtr<Thing> reference;
    {
        CPodDatabase db(TestRegistry());
        CPtr<Thing> t = MakeThing({1});
        db.Add(t);
        survivor = db.Find(171, 1);
        reference = t.Get();
        EXPECT_EQ(reference.Get(), t.Get());
    }
    CPodObjectHandle copy = survivor;
    // The handle still knows which id it stood for, but it has no object any more. The reference
    // by id gives null in the same way.
    EXPECT_EQ(copy.GetObjectID(), 1);
    EXPECT_EQ(copy.GetObject(), nullptr);
    EXPECT_EQ(reference.Get(), nullptr);
    // Letting go changes the handle count of an entry whose database is gone, first for the copy
    // and then for the last holder. Both must work without the database.
    copy.SetNull();
    survivor.SetNull();
    reference.SetNull();
}

// A file whose chains do not hold together is never saved into: freeing a chain
// whose nodes belong to another would hand out live nodes. It is refused for
// writing, left as it is, and still read.
TEST_F(PodDatabaseTest, AFileThatFailsItsIntegrityCheckIsNotOpenedForWriting)
{
    // the index says thing 1 starts at node 0, but node 0 belongs to nobody we know
    const Bytes form = ThingForm({5});
    // The index is well formed, so it is accepted without a rebuild. The contradiction is in the
    // node: entry (171, 1, 0) leads to a header that says object 9.
    std::vector<Bytes> slots = {Slot(171, 9, -1, 0, form), Slot(171, 2, -1, 0, form)};
    const Bytes file = HandFile(slots, Words({0, -1, -1, 171, 1, 0, 171, 2, 1}));
    WriteAll(Path("free.pod"), file);
    CPodDatabase db(TestRegistry());
    g_texts.clear();
    EXPECT_FALSE(db.Open(Path("free.pod").c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(db.GetProblem(), "the file is damaged: its records do not hold together, so it is not opened for writing");
    EXPECT_TRUE(Reported("FAILED INTEGRITY CHECK:\n   Object 1 of class 171 (Thing) has an incorrect header in chunk 0 "
                         "(node 0):\n      Class ID 171,  Object ID 9\n"))
        << (g_texts.empty() ? "" : g_texts.front());
    EXPECT_FALSE(db.IsOpen());
    // The refused Open leaves no file attached, so Save has nothing to write to.
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(ReadAll(Path("free.pod")), file);
    CPodDatabase check(TestRegistry());
    // Thing 2 is not touched by the contradiction in node 0 and still loads when the file is
    // opened read-only.
    ASSERT_TRUE(check.Open(Path("free.pod").c_str(), CPodDatabase::kReadOnly));
    ASSERT_NE(DatabaseGetThing(check, 2), nullptr);
    EXPECT_EQ(DatabaseGetThing(check, 2)->bytes, Bytes{5});
}

TEST_F(PodDatabaseTest, FileCutInsideItsMetaDataKeepsTheRecordsBeforeTheCut)
{
    const Bytes form = ThingForm({3});
    Bytes file = Header(128, 2, 163, 1, 1);
    Append(file, Slot(171, 4, -1, 0, form));
    // A whole record with key -5 comes first. The index record after it promises 24 bytes but the
    // file ends after 8, so the index is rebuilt from the node while the earlier record is kept.
    AppendWords(file, {-5, 2});
    Append(file, {'o', 'k'});
    AppendWords(file, {-1, 24, 0, -1}); // cut inside the index record
    WriteAll(Path("cutmeta.pod"), file);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(Path("cutmeta.pod").c_str(), CPodDatabase::kReadOnly));
    ASSERT_NE(db.GetMetaData(-5), nullptr);
    EXPECT_EQ(db.GetMetaData(-5)->GetSize(), 2u);
    EXPECT_EQ(DatabaseGetThing(db, 4)->bytes, Bytes{3});
    EXPECT_TRUE(Reported("Couldn't load index - attempting to rebuild it...\n"));
}

TEST_F(PodDatabaseTest, SavingThroughALinkReplacesTheLinkedFile)
{
    const std::string path = WriteThings("real.pod", {10});
    const std::string link = Path("link.pod");
    std::filesystem::create_symlink(path, link);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(link.c_str(), CPodDatabase::kReadWrite));
    DatabaseGetThing(db, 1)->SetBytes({4, 4});
    // Putting the saved file at the name it was opened by would turn the link into a plain file
    // and leave real.pod old. The link must stay, and the new bytes must be found under the real
    // name.
    ASSERT_TRUE(db.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, (Bytes{4, 4}));
}

TEST_F(PodDatabaseTest, SaveCopiesTheFileItHasOpenNotWhateverNowHasItsName)
{
    const std::string path = WriteThings("mine.pod", {10, 300});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    WriteThings("other.pod", {5});
    // The name now leads to a file with one 5-byte thing, while the database still has the earlier
    // file open. Thing 2 is unchanged and not loaded, so its 300 bytes can come from the open file
    // alone.
    std::filesystem::rename(Path("other.pod"), path);
    DatabaseGetThing(db, 1)->SetBytes({8});
    // The result goes to the name, so it replaces the file that was moved there.
    ASSERT_TRUE(db.Save());
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_TRUE(check.CheckIntegrity());
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, Bytes{8});
    EXPECT_EQ(DatabaseGetThing(check, 2)->bytes, Pattern(300, 2));
}

// A save-as onto a FIFO, a folder or a device, and a save in place after the
// name became a FIFO, is refused with why; each stays what it was and the
// objects stay. A save-as through a link to nothing makes the file it names.
TEST_F(PodDatabaseTest, SavesNeverReplaceWhatIsNotAFile)
{
    namespace fs = std::filesystem;
    const std::string fifo = Path("pipe.pod");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Path("folder.pod"));
    std::vector<std::string> targets = {fifo, Path("folder.pod")};
    // A null device of the test's own where it may make one (as root), never the system's.
    const std::string null = Path("null.pod");
    // Making a device node needs rights that an ordinary user lacks. The call then fails and the
    // case is left out instead of failing the test.
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        targets.push_back(null);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        CPodDatabase db(TestRegistry());
        db.Add(MakeThing({1}));
        // Replacing the target by a renamed file would destroy it, and opening a FIFO that has no
        // other end can block. The refusal must come before either of them.
        EXPECT_FALSE(db.Create(target.c_str(), 163, 128));
        EXPECT_FALSE(db.GetProblem().empty());
        EXPECT_EQ(db.CountObjects(171), 1);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(Path("folder.pod")));
    for (const std::string& device : {null, std::string("/dev/null")}) {
        struct stat st;
        // The own device may not exist, so a failed stat is passed over. The system's device is
        // looked at too, to show that it is still a device.
        if (::stat(device.c_str(), &st) == 0) {
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << device;
        }
    }

    const std::string path = WriteThings("mine.pod", {10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    // On POSIX the open file stays readable after its name is removed, so thing 1 still loads
    // below although a FIFO now has the name.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    DatabaseGetThing(db, 1)->SetBytes({8});
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_NE(db.GetProblem().find("device or FIFO"), std::string::npos) << db.GetProblem();

    fs::create_symlink(Path("named.pod"), Path("dangling.pod"));
    // The refused save must not have lost the edit: the 8 set above goes into named.pod, the file
    // the link names, and the link itself stays a link.
    ASSERT_TRUE(db.Create(Path("dangling.pod").c_str(), 163, 128));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.pod")));
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("named.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(DatabaseGetThing(check, 1)->bytes, Bytes{8});
}

TEST_F(PodDatabaseTest, DamagedBytesAnywhereNeverCrashOrHang)
{
    // a file with chains, a free list and meta data; then each of many damaged copies
    // is opened, read, checked and saved
    const std::string path = WriteThings("fuzz.pod", {300, 10, 140, 0});
    {
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        // Leaves one free node. The forms of 304, 14, 144 and 4 bytes take 3, 1, 2 and 1 nodes, so
        // thing 2 was in node 3 of nodes 0 to 6.
        db.Remove(DatabaseGetThing(db, 2));
        CPtr<CPodBlob> meta = new CPodBlob;
        meta->Set("meta", 4);
        db.SetMetaData(1, *meta);
        ASSERT_TRUE(db.Save());
    }
    const Bytes good = ReadAll(path);
    // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of a generator of this kind repeat after short cycles, so they are dropped
        // before the value is taken modulo a small number.
        return seed >> 8;
    };
    // Values that can pass for a link, count, size or class number, or lie just outside the range:
    // with nodes 0 to 6, the 7 is the first number past the end. Random words would mostly be
    // caught by the first range check.
    const int32_t nasty[] = {-1, 0, 1, 2, 3, 7, 128, -255, 0x08000000, 0x7FFFFFFF, static_cast<int32_t>(0x80000000)};
    for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        const int changes = 1 + static_cast<int>(next() % 3);
        for (int c = 0; c < changes; ++c) {
            // Aligned to whole words, so a change in a header or index entry replaces a field and
            // does not straddle two.
            const size_t at = (next() % (bad.size() / 4)) * 4;
            PutWordAt(bad, at, nasty[next() % (sizeof nasty / sizeof nasty[0])]);
        }
        // About one round in five is also cut, to any length from 0 up to one byte less than the
        // file.
        if (next() % 5 == 0)
            bad.resize(next() % bad.size());
        const std::string damaged = Path("damaged.pod");
        WriteAll(damaged, bad);
        CPodDatabase db(TestRegistry());
        // A refusal is a good outcome. Even rounds open for writing, where the checks are
        // stricter, and odd rounds open read-only to get further into the damaged data.
        if (!db.Open(damaged.c_str(), round % 2 ? CPodDatabase::kReadOnly : CPodDatabase::kReadWrite))
            continue;
        // Goes past what the file holds: thing 2 was removed and id 5 was not given out.
        for (int32_t id = 1; id <= 5; ++id) {
            try {
                DatabaseGetThing(db, id);
            } catch (const CPodBadDataException&) {
                // a stored form that lies about its sizes ends here, as it should
            }
        }
        db.CheckIntegrity();
        // The body is empty because the walk itself is the test: it must come to an end.
        for (CPodEntryIterator it(db); !it.AtEnd(); it.Next()) {
        }
        db.Add(MakeThing(Pattern(200)));
        // The results are left alone since many rounds cannot save. What counts is that the
        // 204-byte form, which needs two nodes, takes them from a free list that may be damaged
        // without a crash or a hang.
        db.Save();
    }
}

TEST_F(PodDatabaseTest, IntegrityCheckReportsABrokenFreeList)
{
    // The index names the free list; the check walks it as it walks a chain.
    const Bytes thing = ThingForm({1});
    struct Case {
        const char* what;
        std::vector<Bytes> slots;
        int32_t freeHead;
        std::string text;
    };
    // The head is node 1 each time. Its link leads to node 5 of a file with 2 nodes, or node 1
    // belongs to a live object, or its link leads into the chain of thing 1. Saving with such a
    // list would hand out nodes that are in use or do not exist.
    const std::vector<Case> cases = {
        {"link past the end", {Slot(171, 1, -1, 0, thing), Slot(0, -1, 5, -1)}, 1,
         "FAILED INTEGRITY CHECK:\n   Deleted node has an invalid node-number: 5\n"},
        {"head on a live node's slot", {Slot(171, 1, -1, 0, thing), Slot(171, 9, -1, 0, thing)}, 1,
         "FAILED INTEGRITY CHECK\n   Deleted node 1 has an incorrect header:\n       Class ID 171,  Object ID 9)\n"},
        {"free list running into a chain", {Slot(171, 1, -1, 0, thing), Slot(0, -1, 0, -1)}, 1,
         "FAILED INTEGRITY CHECK:\n   Node 0 is a member of two different node-chains!\n   Node thinks it belongs "
         "to:\n      Object 1, ClassID 171\n   Also belongs to the node-chain of:\n      Object -1, ClassID 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(Path("freelist.pod"), HandFile(c.slots, Words({0, -1, c.freeHead, 171, 1, 0})));
        CPodDatabase writer(TestRegistry());
        EXPECT_FALSE(writer.Open(Path("freelist.pod").c_str(), CPodDatabase::kReadWrite));
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(Path("freelist.pod").c_str(), CPodDatabase::kReadOnly));
        // Cleared after Open, so the text must come from the explicit check below.
        g_texts.clear();
        EXPECT_FALSE(db.CheckIntegrity());
        EXPECT_TRUE(Reported(c.text)) << (g_texts.empty() ? "" : g_texts.back());
        // The index itself was fine: the object still loads.
        ASSERT_NE(DatabaseGetThing(db, 1), nullptr);
        EXPECT_EQ(DatabaseGetThing(db, 1)->bytes, Bytes{1});
    }

    // A sound file reports nothing.
    WriteAll(Path("sound.pod"), HandFile({Slot(171, 1, -1, 0, thing), Slot(0, -1, -1, -1)}, Words({0, -1, 1, 171, 1, 0})));
    CPodDatabase sound(TestRegistry());
    ASSERT_TRUE(sound.Open(Path("sound.pod").c_str(), CPodDatabase::kReadWrite));
    g_texts.clear();
    EXPECT_TRUE(sound.CheckIntegrity());
    EXPECT_TRUE(g_texts.empty());
}

TEST_F(PodDatabaseTest, InstalledTextFilterRewritesStoredTextOnly)
{
    // Makes sure the class record exists before a database has to find class 83 by its number.
    Label::StaticClass();
    CPodTextFilter* before = GetArchiveTextFilter();
    SetArchiveTextFilter(&ZRTextFilter::GetInstance());
    // The filter is global to the process. A destructor puts the earlier one back even when an
    // ASSERT leaves the test early.
    struct Restore {
        CPodTextFilter* filter;
        ~Restore() { SetArchiveTextFilter(filter); }
    } restore{before};

    CPodDatabase db(TestRegistry());
    CPtr<Label> label = new Label;
    // In this text the four backslashes become two, and the single backslash with the CC after it
    // becomes SS. That shortens it from 19 to 16 characters, so the stored length word must be
    // that of the filtered text.
    label->text = R"(Maps\\\\North\CCamp)";
    db.Add(label);
    ASSERT_TRUE(db.Create(Path("text.pod").c_str(), 163, 128));
    EXPECT_EQ(label->text, R"(Maps\\\\North\CCamp)"); // the object keeps its text
    const std::string filtered = R"(Maps\\NorthSSamp)";
    const Bytes file = ReadAll(Path("text.pod"));
    Bytes stored = Words({static_cast<int32_t>(filtered.size())});
    Append(stored, Bytes(filtered.begin(), filtered.end()));
    // The text starts at byte 48, which is the 32-byte file header plus the 16-byte header of node
    // 0.
    EXPECT_EQ(Bytes(file.begin() + 48, file.begin() + 48 + static_cast<long>(stored.size())), stored);

    // Read back, the text is the filtered one, and loading does not filter it again.
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(Path("text.pod").c_str(), CPodDatabase::kReadOnly));
    auto* back = static_cast<Label*>(check.GetObject(83, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, filtered);
}

namespace {
// A record carrying one row of the class table; it creates nothing, which is all an
// index-only count needs.
class TableRowRecord : public CPodClass {
public:
    // Hands the row to the base class, which enters it in the given registry together with its
    // parent number. That link is all a count over a class tree needs.
    TableRowRecord(const PodClassInfo& info, CPodClassRegistry& registry)
        : CPodClass(info.name, info.number, info.parent, registry)
    {
    }
    // Gives no object, so a database using these records can list and count entries but cannot
    // load them.
    CPodPersistent* Create() const override { return nullptr; }
    bool IsAbstract() const override { return true; }
};
} // namespace

TEST_F(PodDatabaseTest, CountsOfTableBaseClassesCoverTheirSubclasses)
{
    // A registry of its own keeps the table's numbers apart from the test classes. Declared before
    // the records and the database, it is destroyed after both.
    CPodClassRegistry registry;
    // Held through pointers, so that growing the vector does not move a record that has already
    // been registered.
    std::vector<std::unique_ptr<TableRowRecord>> records;
    for (const PodClassInfo& info : kPodClassTable)
        records.push_back(std::make_unique<TableRowRecord>(info, registry));

    // One stored object each of ScenRealForce (92), ScenIntelEnemyForce (94),
    // ScenForcesToTasksAllocation (110), ScenBasesToSEPsAllocation (166) and
    // ScenMissionPlan (93), which derives from neither base.
    const std::vector<std::pair<int32_t, int32_t>> stored = {{92, 1}, {93, 5}, {94, 2}, {110, 4}, {166, 3}};
    std::vector<Bytes> slots;
    Bytes index = Words({0, -1, -1});
    for (const auto& [cls, id] : stored) {
        // The size before the push is the number of the node about to be added, so the entry must
        // be written first. The five objects get nodes 0 to 4.
        AppendWords(index, {cls, id, static_cast<int32_t>(slots.size())});
        slots.push_back(Slot(cls, id, -1, 0));
    }
    WriteAll(Path("table.pod"), HandFile(slots, index));

    CPodDatabase db(registry);
    ASSERT_TRUE(db.Open(Path("table.pod").c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(db.CountObjects(PodClassNo::ScenBaseForce), 2);   // 91, 92 and 94
    EXPECT_EQ(db.CountObjects(PodClassNo::ScenAllocation), 2);  // 165, 166 and 110
    EXPECT_EQ(db.CountObjects(PodClassNo::ScenRealForce), 1);
    EXPECT_EQ(db.CountObjects(PodClassNo::CPodPersistent), 5);
    // Count looks at the exact class, and no object is stored as 91 itself, although two are found
    // below it.
    EXPECT_EQ(db.Count(PodClassNo::ScenBaseForce), 0);
    EXPECT_TRUE(db.Close());
}

TEST_F(PodDatabaseTest, RemovingTheCurrentObjectDuringAnIndexWalkKeepsTheWalk)
{
    const std::string path = WriteThings("walk.pod", {10, 10, 10});
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    std::vector<int32_t> visited;
    {
        for (CPodEntryIterator it(db); !it.AtEnd(); it.Next()) {
            // Noted before the removal, so the list shows the removed object too, and shows that
            // the walk goes on to 2 and 3.
            visited.push_back(it.GetObjectID());
            if (it.GetObjectID() == 1) {
                db.Remove(DatabaseGetThing(db, 1));
                // an index access that would otherwise erase the entry under the walk
                ASSERT_NE(DatabaseGetThing(db, 3), nullptr);
                // The iterator stands on the emptied entry and keeps it in the index, so the count
                // is still 3 although one object has been removed.
                EXPECT_EQ(db.Count(171), 3);
            }
        }
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(db.Count(171), 2); // erased once the walk is over
    EXPECT_TRUE(db.Find(171, 1, true).IsUnresolved());
}
