#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/PodJournal.h"

#include "pod_file_helpers.h"
#include "pod_test_classes.h"
#include "support/PodCrashSweep.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace podtest;

namespace {

class PodCrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStoreTestClasses();
        m_oldSink = SetPodDiagnosticsSink(nullptr);
    }
    void TearDown() override { SetPodDiagnosticsSink(m_oldSink); }
    std::string Path(const char* name) const { return m_folder.File(name); }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

Thing* CrashSafetyGetThing(CPodDatabase& db, int32_t id)
{
    return static_cast<Thing*>(db.GetObject(171, id));
}

CPtr<CPodBlob> BlobOf(const std::string& text)
{
    CPtr<CPodBlob> blob = new CPodBlob;
    blob->Set(text.data(), static_cast<uint32_t>(text.size()));
    return blob;
}

// Many objects of several classes: things of many sizes and their subclass, nodes
// that point at each other, blobs, and meta data.
void MakeGenericDatabase(const std::string& path)
{
    CPodDatabase db(TestRegistry());
    for (int i = 0; i < 200; ++i)
        db.Add(MakeThing(Pattern(static_cast<size_t>(i * 37 % 420), static_cast<uint8_t>(i))));
    for (int i = 0; i < 20; ++i) {
        CPtr<SubThing> sub = new SubThing;
        sub->bytes = Pattern(static_cast<size_t>(i * 11), 9);
        db.Add(sub);
    }
    std::vector<CPtr<Node>> nodes;
    for (int i = 0; i < 30; ++i) {
        nodes.push_back(MakeNode(i));
        db.Add(nodes.back());
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->first = nodes[(i + 1) % nodes.size()];
        nodes[i]->second = nodes[(i * 7) % nodes.size()];
    }
    for (int i = 0; i < 10; ++i)
        db.Add(BlobOf(std::string(static_cast<size_t>(i * 50), 'b')));
    db.SetMetaData(1, *BlobOf("a summary"));
    db.SetMetaData(9, *BlobOf(std::string(500, 'n')));
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
}

// Changes that grow, shrink, remove and add objects and change meta data.
void ChangeGenericDatabase(CPodDatabase& db)
{
    for (int32_t id : {3, 50, 51, 120, 199})
        if (Thing* t = CrashSafetyGetThing(db, id))
            t->SetBytes(Pattern(static_cast<size_t>(id * 3 % 700), 77));
    for (int32_t id : {10, 11, 190})
        if (Thing* t = CrashSafetyGetThing(db, id))
            db.Remove(t);
    if (CPodPersistent* node = db.GetObject(80, 225))
        db.Remove(node);
    if (Node* node = static_cast<Node*>(db.GetObject(80, 230))) {
        node->value = 1000;
        node->SetChanged();
    }
    for (int i = 0; i < 4; ++i)
        db.Add(MakeThing(Pattern(static_cast<size_t>(100 + i * 90), 5)));
    db.Add(BlobOf("a new blob"));
    db.SetMetaData(1, *BlobOf("a longer summary than before"));
}

podcrash::SaveCase GenericCase(const char* name)
{
    podcrash::SaveCase c;
    c.name = name;
    c.registry = &TestRegistry();
    c.make = MakeGenericDatabase;
    c.changeAndSave = [](const std::string& path) {
        CPodDatabase db(TestRegistry());
        if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
            return false;
        ChangeGenericDatabase(db);
        return db.Save();
    };
    return c;
}

void ExpectClean(const podcrash::SweepReport& report)
{
    ::testing::Test::RecordProperty("calls", report.calls);
    ::testing::Test::RecordProperty("runs", report.runs);
    ::testing::Test::RecordProperty("ended_old", report.endedOld);
    ::testing::Test::RecordProperty("ended_new", report.endedNew);
    for (const std::string& failure : report.failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(report.runs, 0);
    EXPECT_GT(report.endedOld, 0);
    EXPECT_GT(report.endedNew, 0);
}

} // namespace

TEST_F(PodCrashSafetyTest, SaveInPlaceCutShortAtAnyCallLeavesTheOldOrTheNewFile)
{
    const podcrash::SweepReport report = podcrash::RunSaveSweep(GenericCase("in-place"), m_folder.File(""));
    ExpectClean(report);
    // a journal, its sync and its folder's, the writes in place, their sync, the removal
    EXPECT_GE(report.calls, 7);
}

TEST_F(PodCrashSafetyTest, CopyAndRenameCutShortAtAnyCallLeavesTheOldOrTheNewFile)
{
    // A folder where the journal would go: no journal can be written beside the file.
    podcrash::SaveCase c = GenericCase("copy");
    c.changeAndSave = [](const std::string& path) {
        std::filesystem::create_directory(path + "-journal");
        CPodDatabase db(TestRegistry());
        if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
            return false;
        ChangeGenericDatabase(db);
        return db.Save();
    };
    ExpectClean(podcrash::RunSaveSweep(c, m_folder.File("")));
}

TEST_F(PodCrashSafetyTest, SaveAsOverTheSameNameCutShortLeavesTheOldOrTheNewFile)
{
    podcrash::SaveCase c = GenericCase("save-as");
    c.newStampIsRandom = true;
    c.changeAndSave = [](const std::string& path) {
        CPodDatabase db(TestRegistry());
        if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
            return false;
        ChangeGenericDatabase(db);
        return db.Create(path.c_str(), 163, 128);
    };
    ExpectClean(podcrash::RunSaveSweep(c, m_folder.File("")));
}

namespace {

// Stops a save of the generic changes at the first call after which the file has
// changed: a journal is left beside a half-written file.
bool InterruptSave(const std::string& path)
{
    const Bytes old = ReadAll(path);
    for (int at = 1; at < 40; ++at) {
        WriteAll(path, old);
        std::filesystem::remove(path + "-journal");
        {
            podcrash::FaultyFiles files(at, podcrash::Fault::kStop);
            podcrash::ScopedFileCalls scope(files);
            CPodDatabase db(TestRegistry());
            if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
                return false;
            ChangeGenericDatabase(db);
            db.Save();
        }
        if (ReadAll(path) != old && std::filesystem::exists(path + "-journal"))
            return true;
    }
    return false;
}

std::vector<std::string>& Reported()
{
    static std::vector<std::string> texts;
    return texts;
}

void Collect(const char* text) { Reported().push_back(text); }

bool ReportedAny(const std::string& part)
{
    for (const std::string& text : Reported())
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// The identity a save of a file from oldBytes to newBytes writes.
CPodJournalIdentity IdentityOf(const Bytes& oldBytes, const Bytes& newBytes)
{
    CPodJournalIdentity id;
    id.oldSize = static_cast<int64_t>(oldBytes.size());
    id.newSize = static_cast<int64_t>(std::max(oldBytes.size(), newBytes.size()));
    std::memcpy(id.oldHeader, oldBytes.data(), 32);
    std::memcpy(id.newHeader, newBytes.data(), 32);
    return id;
}

// The old file as a roll-back leaves it: its bytes, with the stamp of the save
// that was undone, so that no later save writes that stamp again.
Bytes RolledBack(Bytes old)
{
    PutWordAt(old, 24, WordAt(old, 24) + 1);
    return old;
}

} // namespace

TEST_F(PodCrashSafetyTest, InterruptedSaveIsRolledBackOnlyByAnOpenForWriting)
{
    const std::string path = Path("live.pod");
    MakeGenericDatabase(path);
    const Bytes old = ReadAll(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes torn = ReadAll(path);
    const Bytes journal = ReadAll(path + "-journal");
    // A read-only open changes nothing and says what to do.
    {
        CPodDatabase db(TestRegistry());
        EXPECT_FALSE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
        EXPECT_EQ(db.GetProblem(), "a save of this file was interrupted; open it for writing to recover it");
        EXPECT_EQ(ReadAll(path), torn);
        EXPECT_EQ(ReadAll(path + "-journal"), journal);
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(ReadAll(path), RolledBack(old));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_TRUE(db.CheckIntegrity());
    EXPECT_EQ(CrashSafetyGetThing(db, 10)->bytes, Pattern(333, 9));
}

TEST_F(PodCrashSafetyTest, UnfinishedJournalIsRemovedUnused)
{
    const std::string path = Path("unfinished.pod");
    MakeGenericDatabase(path);
    const Bytes old = ReadAll(path);
    PodJournal::Writer writer(IdentityOf(old, old));
    const Bytes junk(100, 0xEE);
    writer.Add(32, junk.data(), junk.size());
    Bytes unarmed = writer.Finish();
    // the magic goes last: a save stopped before it never touched the file
    std::memcpy(unarmed.data(), "PODu", 4);
    for (const Bytes& journal : {unarmed, Bytes{}, Bytes(300, 0)}) {
        WriteAll(path + "-journal", journal);
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    }
}

TEST_F(PodCrashSafetyTest, JournalsOfOtherFilesAreSetAsideNeverApplied)
{
    const std::string path = Path("game.pod");
    const std::string other = Path("scenario.pod");
    MakeGenericDatabase(other);
    const Bytes otherOld = ReadAll(other);
    ASSERT_TRUE(InterruptSave(other));
    const Bytes otherJournal = ReadAll(other + "-journal");
    WriteAll(other, otherOld);

    MakeGenericDatabase(path);
    const Bytes first = ReadAll(path);
    // the journal of a save of this file long since followed by others
    ASSERT_TRUE(InterruptSave(path));
    const Bytes olderJournal = ReadAll(path + "-journal");
    std::filesystem::remove(path + "-journal");
    WriteAll(path, first);
    for (int i = 0; i < 2; ++i) {
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        ChangeGenericDatabase(db);
        ASSERT_TRUE(db.Save());
    }
    const Bytes saved = ReadAll(path);

    // the old format: a journal that named no file, here cutting the file to 64 bytes
    Bytes oldFormat = {'P', 'O', 'D', 'J'};
    AppendWords(oldFormat, {1, 64, 0, 0, 0});
    const uint64_t check = PodJournal::CheckOf(oldFormat.data(), oldFormat.size());
    for (int i = 0; i < 8; ++i)
        oldFormat.push_back(static_cast<uint8_t>(check >> (8 * i)));
    ASSERT_EQ(oldFormat.size(), 32u);
    // one that names this file but holds more than any save of it could
    PodJournal::Writer bigWriter(IdentityOf(saved, saved));
    Bytes big = bigWriter.Finish();

    struct Case {
        const char* name;
        Bytes journal;
        int64_t size; // 0: the journal's bytes
    };
    const Case cases[] = {
        {"old format", oldFormat, 0},
        {"another file's", otherJournal, 0},
        {"an older save's", olderJournal, 0},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, 0},
        {"huge", big, int64_t{3} << 30},
    };
    SetPodDiagnosticsSink(Collect);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reported().clear();
        WriteAll(path + "-journal", c.journal);
        if (c.size > 0)
            std::filesystem::resize_file(path + "-journal", static_cast<uintmax_t>(c.size));
        {
            CPodDatabase db(TestRegistry());
            ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
            EXPECT_TRUE(db.CheckIntegrity());
        }
        EXPECT_EQ(ReadAll(path), saved);
        ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
        {
            CPodDatabase db(TestRegistry());
            ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
            EXPECT_TRUE(db.CheckIntegrity());
        }
        EXPECT_EQ(ReadAll(path), saved);
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        ASSERT_TRUE(std::filesystem::exists(path + "-journal.stale"));
        if (c.size > 0)
            EXPECT_EQ(std::filesystem::file_size(path + "-journal.stale"), static_cast<uintmax_t>(c.size));
        else
            EXPECT_EQ(ReadAll(path + "-journal.stale"), c.journal);
        EXPECT_TRUE(ReportedAny("-journal.stale")) << (Reported().empty() ? "" : Reported().front());
        std::filesystem::remove(path + "-journal.stale");
    }
}

TEST_F(PodCrashSafetyTest, DamagedJournalBesideATornFileIsKeptAndTheFileRefused)
{
    const std::string path = Path("torn.pod");
    MakeGenericDatabase(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes torn = ReadAll(path);
    Bytes journal = ReadAll(path + "-journal");
    journal[journal.size() / 2] ^= 0x40;
    WriteAll(path + "-journal", journal);
    {
        CPodDatabase db(TestRegistry());
        EXPECT_FALSE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
        EXPECT_NE(db.GetProblem().find("damaged"), std::string::npos) << db.GetProblem();
        EXPECT_EQ(ReadAll(path + "-journal"), journal);
    }
    CPodDatabase db(TestRegistry());
    EXPECT_FALSE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_NE(db.GetProblem().find("damaged"), std::string::npos) << db.GetProblem();
    EXPECT_NE(db.GetProblem().find("-journal.stale"), std::string::npos) << db.GetProblem();
    EXPECT_EQ(ReadAll(path), torn);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_EQ(ReadAll(path + "-journal.stale"), journal);
}

TEST_F(PodCrashSafetyTest, JournalWhoseFileIsGoneIsSetAsideAndTheSaveAsGoesOn)
{
    const std::string path = Path("gone.pod");
    MakeGenericDatabase(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes journal = ReadAll(path + "-journal");
    std::filesystem::remove(path);
    CPodDatabase db(TestRegistry());
    db.Add(MakeThing({1, 2, 3}));
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_EQ(ReadAll(path + "-journal.stale"), journal);
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(CrashSafetyGetThing(check, 1)->bytes, (Bytes{1, 2, 3}));
}

// Who the file is, is what it holds: a torn file copied with its journal to
// another folder (another inode, as a backup or another disk gives; a device
// number that changes with a reboot or a remount is never read) is restored
// there. So is one beside a journal of the earlier version, which named the file
// by its device and inode.
TEST_F(PodCrashSafetyTest, ATornFileCopiedWithItsJournalIsStillRestored)
{
    const std::string path = Path("torn.pod");
    MakeGenericDatabase(path);
    const Bytes old = ReadAll(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes torn = ReadAll(path);
    const Bytes journal = ReadAll(path + "-journal");
    // the earlier version's journal: version 2, and a device and inode of elsewhere
    Bytes earlier = journal;
    PutWordAt(earlier, 4, 2);
    for (size_t i = 24; i < 40; ++i)
        earlier[i] = static_cast<uint8_t>(0xC0 + i);
    const uint64_t headerCheck = PodJournal::CheckOf(earlier.data(), 112);
    for (int i = 0; i < 8; ++i)
        earlier[112 + static_cast<size_t>(i)] = static_cast<uint8_t>(headerCheck >> (8 * i));
    const uint64_t check = PodJournal::CheckOf(earlier.data(), earlier.size() - 8);
    for (int i = 0; i < 8; ++i)
        earlier[earlier.size() - 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(check >> (8 * i));
    CPodJournalContents contents;
    ASSERT_TRUE(PodJournal::Decode(earlier.data(), earlier.size(), contents));
    EXPECT_EQ(contents.identity.version, 2u);

    std::filesystem::create_directory(Path("copy"));
    for (const auto& [name, bytes] : {std::pair<const char*, const Bytes*>{"current", &journal}, {"earlier", &earlier}}) {
        SCOPED_TRACE(name);
        const std::string copy = Path("copy") + "/torn.pod";
        WriteAll(copy, torn);
        WriteAll(copy + "-journal", *bytes);
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(copy.c_str(), CPodDatabase::kReadWrite)) << db.GetProblem();
        EXPECT_EQ(ReadAll(copy), RolledBack(old));
        EXPECT_FALSE(std::filesystem::exists(copy + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(copy + "-journal.stale"));
        EXPECT_TRUE(db.CheckIntegrity());
    }
}

// A journal kept aside from a save that was rolled back, put back after a later
// save finished, is set aside: the roll-back left the file the undone save's
// stamp, so the later save wrote another one. Put back at once, before any save,
// it restores what the file holds already.
TEST_F(PodCrashSafetyTest, AJournalOfARolledBackSavePutBackLaterIsNeverApplied)
{
    const std::string path = Path("kept.pod");
    MakeGenericDatabase(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes kept = ReadAll(path + "-journal");
    {
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    }
    const Bytes rolledBack = ReadAll(path);
    WriteAll(path + "-journal", kept);
    {
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    }
    EXPECT_EQ(ReadAll(path), rolledBack);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));

    // the same changes saved again, whole: the file the journal's save meant to
    // write, whose header differs from the one that journal names only in its stamp
    {
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        ChangeGenericDatabase(db);
        ASSERT_TRUE(db.Save());
    }
    const Bytes saved = ReadAll(path);
    CPodJournalContents contents;
    ASSERT_TRUE(PodJournal::Decode(kept.data(), kept.size(), contents));
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 24, contents.identity.newHeader));
    EXPECT_TRUE(std::equal(saved.begin() + 28, saved.begin() + 32, contents.identity.newHeader + 28));
    EXPECT_EQ(WordAt(saved, 24), WordAt(Bytes(contents.identity.newHeader, contents.identity.newHeader + 32), 24) + 1);
    WriteAll(path + "-journal", kept);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_EQ(ReadAll(path + "-journal.stale"), kept);
    EXPECT_TRUE(db.CheckIntegrity());
}

TEST_F(PodCrashSafetyTest, JournalReadsBackWholeAndNothingElse)
{
    CPodJournalIdentity id;
    id.oldSize = 1000;
    id.newSize = 1200;
    id.oldHeader[3] = 5;
    id.newHeader[7] = 9;
    PodJournal::Writer writer(id);
    const Bytes a = Pattern(40, 1);
    const Bytes b = Pattern(3, 2);
    writer.Add(0, a.data(), a.size());
    writer.Add(40, b.data(), 0);
    writer.Add(997, b.data(), b.size());
    const Bytes journal = writer.Finish();
    CPodJournalContents contents;
    ASSERT_TRUE(PodJournal::Decode(journal.data(), journal.size(), contents));
    EXPECT_EQ(contents.fileSize, 1000);
    EXPECT_EQ(contents.identity.newSize, 1200);
    EXPECT_EQ(contents.identity.version, 3u);
    EXPECT_EQ(contents.identity.oldHeader[3], 5);
    EXPECT_EQ(contents.identity.newHeader[7], 9);
    ASSERT_EQ(contents.ranges.size(), 3u);
    EXPECT_EQ(contents.ranges[0].offset, 0);
    EXPECT_EQ(contents.ranges[0].bytes, a);
    EXPECT_TRUE(contents.ranges[1].bytes.empty());
    EXPECT_EQ(contents.ranges[2].offset, 997);
    EXPECT_EQ(contents.ranges[2].bytes, b);
    // every cut and every changed byte is refused
    for (size_t n = 0; n < journal.size(); ++n)
        EXPECT_FALSE(PodJournal::Decode(journal.data(), n, contents)) << n;
    for (size_t i = 0; i < journal.size(); ++i) {
        Bytes bad = journal;
        bad[i] ^= 0x10;
        EXPECT_FALSE(PodJournal::Decode(bad.data(), bad.size(), contents)) << i;
    }
    // a range past the old end of the file is refused even with good checks
    CPodJournalIdentity small;
    small.oldSize = small.newSize = 10;
    PodJournal::Writer past(small);
    past.Add(8, a.data(), 4);
    const Bytes pastBytes = past.Finish();
    EXPECT_FALSE(PodJournal::Decode(pastBytes.data(), pastBytes.size(), contents));
}

namespace {

// A journal that names the file at path as it now is, from a save that ended long
// ago: its headers carry older save stamps, and playing it back would damage the file.
Bytes OlderSaveJournalFor(const std::string& path)
{
    const Bytes now = ReadAll(path);
    Bytes older = now;
    Bytes newer = now;
    PutWordAt(older, 24, WordAt(now, 24) - 2);
    PutWordAt(newer, 24, WordAt(now, 24) - 1);
    CPodJournalIdentity id = IdentityOf(older, newer);
    id.oldSize = id.newSize = static_cast<int64_t>(now.size());
    PodJournal::Writer writer(id);
    const Bytes junk(200, 0xAB);
    writer.Add(32, junk.data(), junk.size());
    return writer.Finish();
}

} // namespace

TEST_F(PodCrashSafetyTest, SaveBesideJournalsOfOtherSavesCutShortLeavesTheOldOrTheNewFile)
{
    const std::string other = Path("other.pod");
    MakeGenericDatabase(other);
    ASSERT_TRUE(InterruptSave(other));
    const Bytes foreign = ReadAll(other + "-journal");
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> prepare;
    };
    const Kind kinds[] = {
        {"foreign", [&](const std::string& path) { WriteAll(path + "-journal", foreign); }},
        {"older", [](const std::string& path) { WriteAll(path + "-journal", OlderSaveJournalFor(path)); }},
        {"huge",
         [](const std::string& path) {
             const Bytes now = ReadAll(path);
             PodJournal::Writer writer(IdentityOf(now, now));
             WriteAll(path + "-journal", writer.Finish());
             std::filesystem::resize_file(path + "-journal", uintmax_t{3} << 30);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        podcrash::SaveCase c = GenericCase(kind.name);
        c.prepare = kind.prepare;
        ExpectClean(podcrash::RunSaveSweep(c, m_folder.File("")));
    }
}

TEST_F(PodCrashSafetyTest, RecoveryCutShortAtAnyCallLosesNoOldByte)
{
    // The file as a save left it torn, and its journal whole or damaged: an open for
    // writing cut short anywhere leaves the journal's bytes beside the file (in place
    // or set aside), and the file as it was or restored.
    const std::string path = Path("recover.pod");
    MakeGenericDatabase(path);
    const Bytes old = ReadAll(path);
    ASSERT_TRUE(InterruptSave(path));
    const Bytes torn = ReadAll(path);
    const Bytes journal = ReadAll(path + "-journal");
    Bytes damaged = journal;
    damaged[damaged.size() - 20] ^= 1;
    const podcrash::Fault faults[] = {podcrash::Fault::kFailOnce, podcrash::Fault::kStop,
                                      podcrash::Fault::kTornStop};
    for (const Bytes* j : std::vector<const Bytes*>{&journal, &damaged}) {
        const bool whole = j == &journal;
        SCOPED_TRACE(whole ? "whole" : "damaged");
        int calls = 0;
        {
            WriteAll(path, torn);
            WriteAll(path + "-journal", *j);
            podcrash::FaultyFiles counter;
            podcrash::ScopedFileCalls scope(counter);
            CPodDatabase db(TestRegistry());
            EXPECT_EQ(db.Open(path.c_str(), CPodDatabase::kReadWrite), whole);
            calls = counter.Count();
        }
        ASSERT_GT(calls, 0);
        for (int at = 1; at <= calls; ++at) {
            for (podcrash::Fault fault : faults) {
                SCOPED_TRACE(std::to_string(at) + " " + podcrash::FaultName(fault));
                std::filesystem::remove(path + "-journal.stale");
                WriteAll(path, torn);
                WriteAll(path + "-journal", *j);
                {
                    podcrash::FaultyFiles files(at, fault);
                    podcrash::ScopedFileCalls scope(files);
                    CPodDatabase db(TestRegistry());
                    db.Open(path.c_str(), CPodDatabase::kReadWrite);
                }
                const bool kept = std::filesystem::exists(path + "-journal") &&
                                  ReadAll(path + "-journal") == *j;
                const bool setAside = std::filesystem::exists(path + "-journal.stale") &&
                                      ReadAll(path + "-journal.stale") == *j;
                if (!whole) {
                    EXPECT_EQ(ReadAll(path), torn);
                    EXPECT_TRUE(kept || setAside);
                    continue;
                }
                // until the old bytes and the undone save's stamp are back the journal
                // stays, and then goes
                if (ReadAll(path) != RolledBack(old))
                    EXPECT_TRUE(kept);
                CPodDatabase again(TestRegistry());
                ASSERT_TRUE(again.Open(path.c_str(), CPodDatabase::kReadWrite)) << again.GetProblem();
                EXPECT_EQ(ReadAll(path), RolledBack(old));
                EXPECT_TRUE(again.CheckIntegrity());
            }
        }
    }
}

TEST_F(PodCrashSafetyTest, HardLinksSeeASaveInPlace)
{
    const std::string path = Path("linked.pod");
    MakeGenericDatabase(path);
    const std::string link = Path("link.pod");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    ChangeGenericDatabase(db);
    ASSERT_TRUE(db.Save());
    EXPECT_EQ(ReadAll(link), ReadAll(path));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST_F(PodCrashSafetyTest, WithoutRoomForAJournalTheSaveCopiesAndRenames)
{
    const std::string path = Path("nojournal.pod");
    MakeGenericDatabase(path);
    std::filesystem::create_directory(path + "-journal");
    const std::string link = Path("oldlink.pod");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    const Bytes old = ReadAll(path);
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    ChangeGenericDatabase(db);
    ASSERT_TRUE(db.Save());
    // a new file took the name; the other name keeps the old one
    EXPECT_EQ(ReadAll(link), old);
    EXPECT_NE(ReadAll(path), old);
    // and the database goes on with the new file
    CrashSafetyGetThing(db, 3)->SetBytes({1, 2, 3});
    ASSERT_TRUE(db.Save());
    CPodDatabase check(TestRegistry());
    ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_TRUE(check.CheckIntegrity());
    EXPECT_EQ(CrashSafetyGetThing(check, 3)->bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(CrashSafetyGetThing(check, 10), nullptr);
}

namespace {

// Counts the bytes and calls that change the disk.
class CountingFiles : public platform::FileCalls {
public:
    bool WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) override
    {
        bytes += count;
        ++calls;
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    bool Sync(int fd) override
    {
        ++calls;
        return FileCalls::Sync(fd);
    }
    size_t bytes = 0;
    int calls = 0;
};

} // namespace

TEST_F(PodCrashSafetyTest, SavingOneChangedObjectWritesLittleWhateverTheFileSize)
{
    for (int count : {100, 5000}) {
        SCOPED_TRACE(count);
        const std::string path = Path("big.pod");
        {
            CPodDatabase db(TestRegistry());
            for (int i = 0; i < count; ++i)
                db.Add(MakeThing(Pattern(16, static_cast<uint8_t>(i))));
            ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
        }
        CPodDatabase db(TestRegistry());
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
        for (int i = 1; i <= count; ++i)
            ASSERT_NE(CrashSafetyGetThing(db, i), nullptr);
        CrashSafetyGetThing(db, count / 2)->SetBytes(Pattern(16, 99));
        CountingFiles files;
        {
            podcrash::ScopedFileCalls scope(files);
            ASSERT_TRUE(db.Save());
        }
        // the changed node, the save stamp and the journal of both, which is armed once
        // the rest of it is on the disk
        EXPECT_LT(files.bytes, 700u);
        EXPECT_LE(files.calls, 7);
        CPodDatabase check(TestRegistry());
        ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
        EXPECT_EQ(CrashSafetyGetThing(check, count / 2)->bytes, Pattern(16, 99));
        EXPECT_TRUE(check.CheckIntegrity());
    }
}

TEST_F(PodCrashSafetyTest, ChangesAreFoundWhateverHappenedToTheObjectBefore)
{
    const std::string path = Path("noted.pod");
    {
        CPodDatabase db(TestRegistry());
        for (int i = 0; i < 3; ++i)
            db.Add(MakeThing({static_cast<uint8_t>(i)}));
        ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
    }
    CPodDatabase db(TestRegistry());
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    CPtr<Thing> one = CrashSafetyGetThing(db, 1);
    one->SetBytes({1});
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.IsModified());
    // changed again after a save
    one->SetBytes({2});
    EXPECT_TRUE(db.IsModified());
    ASSERT_TRUE(db.Save());
    // a failed save keeps what it could not write
    one->SetBytes({3});
    one->failOnStore = true;
    EXPECT_FALSE(db.Save());
    one->failOnStore = false;
    EXPECT_TRUE(db.IsModified());
    ASSERT_TRUE(db.Save());
    // removed and added again
    db.Remove(one);
    ASSERT_TRUE(db.Save());
    db.Add(one);
    ASSERT_TRUE(db.Save());
    one->SetBytes({4});
    EXPECT_TRUE(db.IsModified());
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.IsModified());
    {
        CPodDatabase check(TestRegistry());
        ASSERT_TRUE(check.Open(path.c_str(), CPodDatabase::kReadOnly));
        EXPECT_EQ(CrashSafetyGetThing(check, 1)->bytes, Bytes{4});
        EXPECT_TRUE(check.CheckIntegrity());
    }
    // an object that outlives the close, or the database, tells it nothing more
    db.Close();
    one->SetBytes({5});
    EXPECT_FALSE(db.IsModified());
    CPtr<Thing> survivor = MakeThing({1});
    {
        CPodDatabase gone(TestRegistry());
        gone.Add(survivor);
    }
    survivor->SetBytes({6});
    EXPECT_EQ(survivor->bytes, Bytes{6});
}
