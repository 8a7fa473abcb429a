/*
 * Exercises CPodDataFile and CPodIndexFile on real files in a temporary folder and compares
 * results with images built word by word from Header, Slot and Words. The images pin the data file
 * layout: a 32-byte header, then slots of a 16-byte node header plus payload, then keyed meta
 * records up to an end key. The allocation state is held by the caller: freeHead and lastNode go
 * by reference through TakeNode, WriteChain and FreeChain, which keep them current. The fixture
 * diverts diagnostics into a shared list, so failures are checked by their text as well as by
 * return value. Later tests replay long write sequences against a plain in-memory record of what
 * the file must hold.
 */
#include "foundation/pod/PodFile.h"
#include "foundation/pod/PodDiagnostics.h"

#include "pod_file_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace podtest;

namespace {

// Kept at file scope because FileCollect is a plain function and has no way to reach the fixture
// that installs it.
std::vector<std::string> g_fileTexts;
void FileCollect(const char* text) { g_fileTexts.emplace_back(text); }

// Swaps the diagnostics sink for the length of one test. The old sink is kept and put back, so
// texts of other tests do not land in this list.
class PodFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list outlives the fixture, so texts left by the previous test would otherwise
        // satisfy Reported in this one.
        g_fileTexts.clear();
        m_oldSink = SetPodDiagnosticsSink(&FileCollect);
    }
    void TearDown() override { SetPodDiagnosticsSink(m_oldSink); }
    // Compares whole texts, so the expected string must include the closing newline. Position and
    // repeats do not matter: one equal text anywhere since the last clear is enough.
    bool Reported(const std::string& text) const
    {
        for (const auto& t : g_fileTexts)
            if (t == text)
                return true;
        return false;
    }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

// Writes the slots given by hand and a header counting them (no meta data).
std::string MakeSlots(const TempFolder& folder, const std::vector<Bytes>& slots, const std::string& name = "f.pod")
{
    // The arguments are node data size, format, data version, save stamp and node count. The count
    // is taken from the slots, so it agrees with the file unless a test damages it.
    Bytes file = Header(128, 2, 163, 7, static_cast<int32_t>(slots.size()));
    // Slots are laid end to end, so with 128-byte payloads slot n starts at 32 + n * 144; slot 2,
    // for example, is at 320.
    for (const auto& s : slots)
        Append(file, s);
    AppendWords(file, {PodFormat::kEndOfMetaData});
    std::string path = folder.File(name);
    // Calls with the default name write the same path, so a later call in one test replaces the
    // earlier file. Handles on it should be closed by then.
    WriteAll(path, file);
    return path;
}

} // namespace

// Fixes the on-disk format for a whole save: a change in field order, padding or record framing
// shows up here as a byte difference. 200 bytes split into 128 in node 0 and 72 in node 1.
TEST_F(PodFileTest, NewFileWithOneObjectOfTwoHundredBytesIsByteExact)
{
    const std::string path = m_folder.File("example.pod");
    const Bytes object = Pattern(200);
    {
        CPodDataFile file;
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), 128));
        file.GetHeader().dataVersion = 163;
        file.GetHeader().saveStamp = 0x12345678;
        // An empty free list and lastNode -1 describe a file without nodes, so the first node
        // appended is 0. The 99 makes sure that first is really set by the call.
        int32_t freeHead = -1, lastNode = -1, first = 99;
        ASSERT_TRUE(file.WriteChain(171, 1, object.data(), object.size(), freeHead, lastNode, first));
        EXPECT_EQ(first, 0);
        EXPECT_EQ(lastNode, 1);
        // Meta data sits right behind the last slot, so its place depends on the node count and
        // the chain has to be written first. With two nodes it starts at 32 + 2 * 144 = 320.
        ASSERT_TRUE(file.SeekToMetaData());
        // Two triples of words, 24 bytes. The second names object (171, 1) and its first node 0;
        // the first uses the pair (0, -1) that free nodes also carry.
        const Bytes index = Words({0, -1, -1, 171, 1, 0});
        ASSERT_TRUE(file.WriteMetaRecord(-1, index.data(), static_cast<uint32_t>(index.size())));
        ASSERT_TRUE(file.WriteEndOfMetaData());
        // Comes after the chain because the header stores the node count, which has grown from 0
        // to 2 by now.
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Flush());
        ASSERT_TRUE(file.Close());
    }
    Bytes expected = Header(128, 2, 163, 0x12345678, 2);
    Append(expected, Slot(171, 1, 1, 0, Bytes(object.begin(), object.begin() + 128)));
    // The last node has next -1 and chunk 1, its position in the chain. The 72 bytes are filled up
    // to a full slot, which the size check below confirms.
    Append(expected, Slot(171, 1, -1, 1, Bytes(object.begin() + 128, object.end())));
    ASSERT_EQ(expected.size(), 320u);
    // Key -1, length 24, the six words of the index, then the end key. The end key stands alone,
    // with no length after it.
    AppendWords(expected, {-1, 24, 0, -1, -1, 171, 1, 0, 0x08000000});
    EXPECT_EQ(ReadAll(path), expected);
}

// The node count is the size divided by 128 and rounded up, but at least 1: 129 bytes take two
// nodes, while an empty object still takes one so that it has a first node to be found by.
TEST_F(PodFileTest, ObjectSizesTakeTheRightNumberOfNodesAndReadBack)
{
    struct Case {
        size_t size;
        int32_t nodes;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{128, 1}, Case{129, 2}, Case{256, 2}, Case{257, 3}}) {
        SCOPED_TRACE(c.size);
        const std::string path = m_folder.File("sizes.pod");
        CPodDataFile file;
        // Creating over the path of the previous case starts again from no nodes; otherwise the
        // node counts below would add up.
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), 128));
        const Bytes object = Pattern(c.size, 3);
        int32_t freeHead = -1, lastNode = -1, first = -1;
        ASSERT_TRUE(file.WriteChain(5, 9, object.data(), object.size(), freeHead, lastNode, first));
        EXPECT_EQ(file.GetNodeCount(), c.nodes);
        std::vector<uint8_t> back;
        ASSERT_TRUE(file.ReadChain(5, 9, first, back));
        // ReadChain returns whole payloads, since no node stores how many of its bytes are used. A
        // caller that needs the exact length must keep it elsewhere: 129 bytes come back as 256.
        ASSERT_EQ(back.size(), static_cast<size_t>(c.nodes) * 128);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + static_cast<long>(c.size)), object);
        // the payload after the object is zero in appended nodes
        for (size_t i = c.size; i < back.size(); ++i)
            ASSERT_EQ(back[i], 0) << i;
    }
}

// Uses a negative save stamp and a node size other than 128, so a field read as unsigned or
// replaced by a default would be noticed.
TEST_F(PodFileTest, HeaderRoundTripsThroughWriteAndOpen)
{
    const std::string path = m_folder.File("h.pod");
    {
        CPodDataFile file;
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), 64));
        EXPECT_FALSE(file.IsReadOnly());
        file.GetHeader().dataVersion = 139;
        file.GetHeader().saveStamp = -5;
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Close());
    }
    // Without meta data calls the file is the bare 32-byte header; no end key is added by
    // WriteHeader or Close.
    EXPECT_EQ(ReadAll(path), Header(64, 2, 139, -5, 0));
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadOnly(path.c_str()));
    EXPECT_TRUE(file.IsReadOnly());
    EXPECT_EQ(file.GetHeader().nodeDataSize, 64);
    EXPECT_EQ(file.GetHeader().dataVersion, 139);
    EXPECT_EQ(file.GetHeader().saveStamp, -5);
    EXPECT_EQ(file.GetHeader().format, 2);
    EXPECT_EQ(file.GetNodeCount(), 0);
}

// Each case breaks one property of the header. Both ways of opening must refuse it, leave the
// object closed and leave the bytes on disk as they were.
TEST_F(PodFileTest, DamagedHeadersFailTheOpenAndCloseTheFile)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes notZero = Header(128, 2, 0, 0, 0);
    notZero[3] = 'X';
    Bytes badMagic = Header(128, 2, 0, 0, 0);
    badMagic[0] = 'Q';
    Bytes cut = Header(128, 2, 0, 0, 0);
    // 20 of the 32 bytes remain, so the fields before the cut are intact and only the short read
    // can give the damage away.
    cut.resize(20);
    const std::vector<Case> cases = {
        {"fourth byte not zero", notZero},
        {"bad magic", badMagic},
        {"truncated header", cut},
        {"empty file", Bytes{}},
        {"header size 33", [] { Bytes b = Header(128, 2, 0, 0, 0); PutWordAt(b, 4, 33); return b; }()},
        {"index node header in a data file", Header(0, 2, 0, 0, 1, 12)},
        {"node data size 0", Header(0, 2, 0, 0, 0)},
        {"node data size negative", Header(-128, 2, 0, 0, 0)},
        {"node data size huge", Header(0x7FFFFFFF, 2, 0, 0, 0)},
        {"format 3", Header(128, 3, 0, 0, 0)},
        {"format 0", Header(128, 0, 0, 0, 0)},
        {"negative node count", Header(128, 2, 0, 0, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_folder.File("bad.pod");
        WriteAll(path, c.bytes);
        // Cleared for each case, since the texts are the same throughout and an earlier one would
        // hide a missing report.
        g_fileTexts.clear();
        CPodDataFile ro;
        EXPECT_FALSE(ro.OpenReadOnly(path.c_str()));
        EXPECT_FALSE(ro.IsOpen());
        EXPECT_TRUE(Reported("Couldn't read the Pod file-header\n"));
        CPodDataFile rw;
        EXPECT_FALSE(rw.OpenReadWrite(path.c_str()));
        EXPECT_FALSE(rw.IsOpen());
        EXPECT_TRUE(Reported("Couldn't read the file-header\n"));
        // The read/write open comes after the read-only one, so this also shows that a refused
        // writable open repairs or truncates nothing.
        EXPECT_EQ(ReadAll(path), c.bytes);
    }
}

// The path is part of each text, and the three ways of getting a file have texts of their own.
// Creating does not make missing folders.
TEST_F(PodFileTest, MissingFilesReportTheirTexts)
{
    const std::string path = m_folder.File("none.pod");
    CPodDataFile file;
    EXPECT_FALSE(file.OpenReadOnly(path.c_str()));
    EXPECT_TRUE(Reported("Couldn't open Pod file \"" + path + "\" as read-only\n"));
    EXPECT_FALSE(file.OpenReadWrite(path.c_str()));
    EXPECT_TRUE(Reported("Couldn't open open Pod file \"" + path + "\" as read/write\n"));
    const std::string inMissingFolder = m_folder.File("no/such/folder.pod");
    EXPECT_FALSE(file.CreateDataFile(inMissingFolder.c_str(), 128));
    EXPECT_TRUE(Reported("Couldn't create Pod file \"" + inMissingFolder + "\"\n"));
}

// Freeing links the end of the chain to the old head, so 5, 6, 7 go in front of 2, 9 in chain
// order. Later allocations then take them in that same order, first in the chain first.
TEST_F(PodFileTest, FreeingAChainPutsItAtTheFrontOfTheFreeList)
{
    // slots 0..9: chain 5,6,7 of (171, 1); free list 2 -> 9; the rest belong to (3, n)
    std::vector<Bytes> slots;
    for (int32_t n = 0; n < 10; ++n)
        slots.push_back(Slot(3, 100 + n, -1, 0));
    slots[2] = Slot(0, -1, 9, -1);
    slots[9] = Slot(0, -1, -1, -1);
    slots[5] = Slot(171, 1, 6, 0);
    slots[6] = Slot(171, 1, 7, 1);
    slots[7] = Slot(171, 1, -1, 2);
    const std::string path = MakeSlots(m_folder, slots);

    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    int32_t freeHead = 2;
    ASSERT_TRUE(file.FreeChain(171, 1, 5, freeHead));
    EXPECT_EQ(freeHead, 5);
    std::vector<int32_t> list;
    // The size limit ends the walk even if a faulty link makes the list circular; the comparison
    // below then fails instead of the test hanging.
    for (int32_t n = freeHead; n != -1 && list.size() < 10;) {
        CPodNodeHeader h;
        ASSERT_TRUE(file.ReadNodeHeader(n, h));
        EXPECT_TRUE(h.IsFree());
        EXPECT_EQ(h.chunk, -1);
        list.push_back(n);
        n = h.next;
    }
    EXPECT_EQ(list, (std::vector<int32_t>{5, 6, 7, 2, 9}));
    int32_t lastNode = 9;
    // While the free list has nodes, TakeNode moves freeHead to the next one and leaves lastNode
    // alone, so the file does not grow.
    EXPECT_EQ(file.TakeNode(freeHead, lastNode), 5);
    EXPECT_EQ(file.TakeNode(freeHead, lastNode), 6);
    EXPECT_EQ(freeHead, 7);
    EXPECT_EQ(lastNode, 9);
}

// Only the object's own bytes are written to a reused node: here 10 new bytes, with the 118 old
// ones behind them left in place. Zero fill can therefore be expected in appended nodes only.
TEST_F(PodFileTest, ReusedNodeKeepsTheRestOfItsOldPayload)
{
    std::vector<Bytes> slots = {Slot(0, -1, -1, -1, Pattern(128, 9))};
    const std::string path = MakeSlots(m_folder, slots);
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    int32_t freeHead = 0, lastNode = 0, first = -1;
    const Bytes object = Pattern(10, 50);
    ASSERT_TRUE(file.WriteChain(4, 2, object.data(), object.size(), freeHead, lastNode, first));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(freeHead, -1);
    EXPECT_EQ(file.GetNodeCount(), 1);
    // Closed without WriteHeader: reusing node 0 leaves the count at 1, so the header on disk is
    // still right.
    ASSERT_TRUE(file.Close());
    Bytes payload = Pattern(128, 9);
    std::copy(object.begin(), object.end(), payload.begin());
    Bytes expected = Header(128, 2, 163, 7, 1);
    Append(expected, Slot(4, 2, -1, 0, payload));
    AppendWords(expected, {PodFormat::kEndOfMetaData});
    EXPECT_EQ(ReadAll(path), expected);
}

// A bad free list head must not cost a save or hand out a node in use. TakeNode reports it and
// falls back to appending, which with lastNode 1 gives node 2.
TEST_F(PodFileTest, TakingFromAFreeListThatIsNotFreeAppends)
{
    struct Case {
        const char* what;
        int32_t head;
        const char* text;
    };
    std::vector<Bytes> slots = {Slot(3, 1, -1, 0), Slot(0, -1, -1, -1)};
    const std::string path = MakeSlots(m_folder, slots);
    for (Case c : {Case{"used node", 0, "Node-header of a deleted node is invalid\n"},
                   Case{"past the end", 7, "Couldn't read a node header in a chain of deleted nodes!\n"},
                   Case{"negative", -9, "Couldn't read a node header in a chain of deleted nodes!\n"}}) {
        SCOPED_TRACE(c.what);
        CPodDataFile file;
        ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
        g_fileTexts.clear();
        int32_t freeHead = c.head, lastNode = 1;
        EXPECT_EQ(file.TakeNode(freeHead, lastNode), 2);
        EXPECT_EQ(lastNode, 2);
        EXPECT_TRUE(Reported(c.text));
    }
}

// A damaged node count can put the last slot at the largest node number: no
// number is handed out past it, and a chain that needs one fails.
TEST_F(PodFileTest, NoNodeNumberPastTheLargest)
{
    const std::string path = MakeSlots(m_folder, {Slot(0, -1, -1, -1)});
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    // One below the limit, so exactly one more number can be given out. The next call returns -1
    // and leaves lastNode at the limit instead of wrapping to a negative number.
    int32_t freeHead = -1, lastNode = INT32_MAX - 1;
    EXPECT_EQ(file.TakeNode(freeHead, lastNode), INT32_MAX);
    EXPECT_EQ(file.TakeNode(freeHead, lastNode), -1);
    EXPECT_EQ(lastNode, INT32_MAX);
    int32_t first = 0;
    const Bytes object = Pattern(10);
    EXPECT_FALSE(file.WriteChain(8, 1, object.data(), object.size(), freeHead, lastNode, first));
}

// Node 0 is free and names itself as the next free node. Following that link would use it for both
// halves of a 200-byte object, so the list has to end after it and the second half goes to an
// appended node.
TEST_F(PodFileTest, SelfLinkedFreeNodeIsHandedOutOnce)
{
    std::vector<Bytes> slots = {Slot(0, -1, 0, -1)};
    const std::string path = MakeSlots(m_folder, slots);
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    int32_t freeHead = 0, lastNode = 0, first = -1;
    const Bytes object = Pattern(200);
    ASSERT_TRUE(file.WriteChain(8, 1, object.data(), object.size(), freeHead, lastNode, first));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(freeHead, -1);
    CPodNodeHeader h;
    ASSERT_TRUE(file.ReadNodeHeader(0, h));
    // Table 8, id 1, next 1, chunk 0: the header of the first half has survived, with its link
    // pointing at the appended node 1.
    EXPECT_EQ(h, (CPodNodeHeader{8, 1, 1, 0}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(file.ReadChain(8, 1, 0, back));
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 200), object);
}

// Chains are checked node by node against table, id and expected chunk number. The chunk check is
// what ends loops: in the loop of two, the third step expects chunk 2 but finds node 0 with chunk
// 0.
TEST_F(PodFileTest, DamagedChainsFailCleanly)
{
    struct Case {
        const char* what;
        std::vector<Bytes> slots;
        int32_t first;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"loop of two", {Slot(7, 1, 1, 0), Slot(7, 1, 0, 1)}, 0,
         "Data-node header is not associated with the object being read\n"},
        {"self loop", {Slot(7, 1, 0, 0)}, 0, "Data-node header is not associated with the object being read\n"},
        {"link past the end", {Slot(7, 1, 5, 0)}, 0, "Failed reading the node-header of node 5\n"},
        {"negative link", {Slot(7, 1, -7, 0)}, 0, "Failed reading the node-header of node -7\n"},
        {"first past the end", {Slot(7, 1, -1, 0)}, 3, "Failed reading the node-header of node 3\n"},
        {"other object", {Slot(7, 2, -1, 0)}, 0, "Data-node header is not associated with the object being read\n"},
        {"wrong chunk", {Slot(7, 1, -1, 1)}, 0, "Data-node header is not associated with the object being read\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = MakeSlots(m_folder, c.slots);
        const Bytes before = ReadAll(path);
        {
            CPodDataFile file;
            ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
            g_fileTexts.clear();
            std::vector<uint8_t> out;
            EXPECT_FALSE(file.ReadChain(7, 1, c.first, out));
            EXPECT_TRUE(Reported(c.text));
            // Bounds the output by the slots that exist, so a loop cannot have added the same node
            // twice.
            EXPECT_LE(out.size(), c.slots.size() * 128);
        }
        // The cases are told apart by the word "loop" in their description, so renaming one
        // changes which branch it takes.
        if (std::string(c.what).find("loop") != std::string::npos) {
            // freeing a looping chain frees each node once and then stops at the revisit
            CPodDataFile file;
            ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
            int32_t head = -1;
            EXPECT_FALSE(file.FreeChain(7, 1, c.first, head));
            // Node 0 becomes the head although the call fails: nodes freed before the error stay
            // on the list, and the caller has to keep the new head even then.
            EXPECT_EQ(head, 0);
        } else {
            CPodDataFile file;
            ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
            int32_t head = -1;
            // Just the failure is required here. The head is left unchecked, as these chains break
            // at different points.
            EXPECT_FALSE(file.FreeChain(7, 1, c.first, head));
        }
    }
}

// The header promises three nodes, but the file ends at byte 226: slot 0 is whole up to 176, and
// slot 1 has its 16-byte header and 34 payload bytes. Opening still succeeds, and damage is found
// when a node is read.
TEST_F(PodFileTest, TruncatedSlotsFailReadsWithoutHarm)
{
    Bytes file = Header(128, 2, 163, 1, 3);
    Append(file, Slot(7, 1, 1, 0));
    Append(file, Slot(7, 1, 2, 1));
    file.resize(32 + 144 + 50); // cut inside slot 1
    const std::string path = m_folder.File("cut.pod");
    WriteAll(path, file);
    CPodDataFile f;
    ASSERT_TRUE(f.OpenReadOnly(path.c_str()));
    std::vector<uint8_t> out;
    EXPECT_FALSE(f.ReadChain(7, 1, 0, out));
    EXPECT_TRUE(Reported("Failed reading node 1 from the Pod data-file\n"));
    CPodNodeHeader h;
    EXPECT_FALSE(f.ReadNodeHeader(2, h));
    // A read past the end sets a stream's error state; unless that is cleared, this good node
    // would fail as well.
    EXPECT_TRUE(f.ReadNodeHeader(0, h)); // the stream stays usable
    EXPECT_EQ(h, (CPodNodeHeader{7, 1, 1, 0}));
}

// A record is key, length and body with no padding, so the key after a 3-byte body starts at an
// odd offset. An empty body may be passed as a null pointer with length 0.
TEST_F(PodFileTest, MetaRecordsRoundTripAndEndAtTheEndKey)
{
    const std::string path = m_folder.File("meta.pod");
    {
        CPodDataFile file;
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), 128));
        ASSERT_TRUE(file.SeekToMetaData());
        const Bytes a = {1, 2, 3};
        ASSERT_TRUE(file.WriteMetaRecord(-1, a.data(), 3));
        ASSERT_TRUE(file.WriteMetaRecord(1, nullptr, 0));
        ASSERT_TRUE(file.WriteEndOfMetaData());
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Close());
    }
    Bytes expected = Header(128, 2, 0, 0, 0);
    AppendWords(expected, {-1, 3});
    Append(expected, {1, 2, 3});
    AppendWords(expected, {1, 0, 0x08000000});
    EXPECT_EQ(ReadAll(path), expected);

    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadOnly(path.c_str()));
    ASSERT_TRUE(file.SeekToMetaData());
    int32_t key = 0;
    std::vector<uint8_t> body;
    ASSERT_TRUE(file.ReadMetaRecord(key, body));
    EXPECT_EQ(key, -1);
    EXPECT_EQ(body, (Bytes{1, 2, 3}));
    ASSERT_TRUE(file.ReadMetaRecord(key, body));
    EXPECT_EQ(key, 1);
    EXPECT_TRUE(body.empty());
    // The end key is reported as a false return, the same result a damaged record gives.
    EXPECT_FALSE(file.ReadMetaRecord(key, body));
}

// The length comes from the file and must fit in what is left of it. In the second case 100 bytes
// are claimed and 8 remain; in the first, -1 read as unsigned is 4294967295.
TEST_F(PodFileTest, MetaRecordLongerThanTheFileIsRefusedBeforeAllocating)
{
    struct Case {
        const char* what;
        Bytes tail;
    };
    const std::vector<Case> cases = {
        {"length 4 GiB - 1", Words({-1, -1, 0, 0})},
        {"length past the end", Words({-1, 100, 1, 2})},
        {"cut inside the length", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x10}},
        {"no end key", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Header(128, 2, 0, 0, 0);
        // A good record (key 1, two bytes) comes first, so the refusal happens in the middle of
        // reading and not at the first record.
        AppendWords(bytes, {1, 2});
        Append(bytes, {9, 9});
        Append(bytes, c.tail);
        const std::string path = m_folder.File("m.pod");
        WriteAll(path, bytes);
        CPodDataFile file;
        ASSERT_TRUE(file.OpenReadOnly(path.c_str()));
        ASSERT_TRUE(file.SeekToMetaData());
        int32_t key = 0;
        std::vector<uint8_t> body;
        ASSERT_TRUE(file.ReadMetaRecord(key, body));
        EXPECT_EQ(key, 1);
        EXPECT_FALSE(file.ReadMetaRecord(key, body));
        // Running into damaged meta data must not leave the stream in an error state, so the
        // caller can go on using the file.
        EXPECT_TRUE(file.IsGood());
    }
}

// Format 1 has no meta data behind its nodes. The words -1, 0 look like a valid empty record, so
// the false return shows that the format decides and not the bytes. Seeking still returns true.
TEST_F(PodFileTest, OldFormatHasNoMetaData)
{
    Bytes bytes = Header(128, 1, 134, 3, 0);
    AppendWords(bytes, {-1, 0});
    const std::string path = m_folder.File("old.pod");
    WriteAll(path, bytes);
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadOnly(path.c_str()));
    EXPECT_EQ(file.GetHeader().format, 1);
    EXPECT_TRUE(file.SeekToMetaData());
    int32_t key = 0;
    std::vector<uint8_t> body;
    EXPECT_FALSE(file.ReadMetaRecord(key, body));
}

// Index files share the 32-byte header but have node data size 0 and a node header size of 12, so
// an entry is three words. Entry n starts at 32 + n * 12, and the three entries here take 36
// bytes.
TEST_F(PodFileTest, IndexFileEntriesAreReadAndCheckedAgainstItsSize)
{
    Bytes bytes = Header(0, 1, 134, 3, 3, 12);
    AppendWords(bytes, {0, -1, 4, 28, 1, 0, 29, 2, 1});
    const std::string path = m_folder.File("old.pod.index");
    WriteAll(path, bytes);
    {
        CPodIndexFile index;
        ASSERT_TRUE(index.Open(path.c_str()));
        EXPECT_EQ(index.GetEntryCount(), 3);
        CPodIndexEntry e;
        ASSERT_TRUE(index.ReadEntry(0, e));
        EXPECT_EQ(e, (CPodIndexEntry{0, -1, 4}));
        ASSERT_TRUE(index.ReadEntry(2, e));
        EXPECT_EQ(e, (CPodIndexEntry{29, 2, 1}));
        EXPECT_FALSE(index.ReadEntry(3, e));
        EXPECT_TRUE(Reported("Failed reading node 3 to the Pod index-file\n"));
    }
    for (int32_t count : {4, 0x7FFFFFFF, 0}) {
        SCOPED_TRACE(count);
        // Offset 28 holds the count. Four entries would need 48 bytes where 36 exist, and the huge
        // count must not pass through an overflowing product; a count of 0 is refused too.
        PutWordAt(bytes, 28, count);
        WriteAll(path, bytes);
        CPodIndexFile index;
        EXPECT_FALSE(index.Open(path.c_str()));
        EXPECT_FALSE(index.IsOpen());
    }
    // a data file's header is not an index file's
    WriteAll(path, Header(128, 1, 134, 3, 0));
    CPodIndexFile index;
    EXPECT_FALSE(index.Open(path.c_str()));
}

// The top bit must be clear, so a stamp kept in an int32_t is not negative. It is checked on
// twenty stamps, as one could pass by chance.
TEST_F(PodFileTest, NewSaveStampKeepsTimeAndRandomHalves)
{
    for (int i = 0; i < 20; ++i) {
        const uint32_t stamp = static_cast<uint32_t>(PodNewSaveStamp());
        EXPECT_EQ(stamp & 0x80000000u, 0u);
    }
}

// The count says 100000 but one slot exists, so the next node would start at 32 + 100000 * 144 =
// 14400032. Writing there would leave a huge gap, so the chain fails and the file keeps its bytes.
TEST_F(PodFileTest, AppendingPastWhatTheFileHoldsFails)
{
    Bytes bytes = Header(128, 2, 163, 1, 100000);
    Append(bytes, Slot(0, -1, -1, -1));
    const std::string path = m_folder.File("short.pod");
    WriteAll(path, bytes);
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    int32_t freeHead = -1, lastNode = file.GetNodeCount() - 1, first = -1;
    const Bytes object = Pattern(10);
    EXPECT_FALSE(file.WriteChain(3, 1, object.data(), object.size(), freeHead, lastNode, first));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path), bytes);
}

// Chains read from a file several read windows long, in every order a load takes:
// nodes that straddle a window's end, jumps back, and a chain written moments before
// (still in the write run) read beside old ones.
TEST_F(PodFileTest, ChainsReadBackInAnyOrderAcrossTheReadWindow)
{
    const std::string path = m_folder.File("window.pod");
    constexpr int kObjects = 1500;
    // 100-byte nodes put node boundaries everywhere in the pages.
    auto sizeOf = [](int i) { return static_cast<size_t>((i * 37) % 290); };
    std::vector<int32_t> firsts;
    {
        CPodDataFile file;
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), 100));
        int32_t freeHead = -1, lastNode = -1;
        for (int i = 0; i < kObjects; ++i) {
            const Bytes object = Pattern(sizeOf(i), static_cast<uint8_t>(i));
            int32_t first = -1;
            ASSERT_TRUE(file.WriteChain(5, i, object.data(), object.size(), freeHead, lastNode, first));
            // Kept because ReadChain needs the first node, and with chains of differing length it
            // cannot be worked out from i.
            firsts.push_back(first);
        }
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Close());
    }
    // Guards the test itself: below several times 64 KiB the reads might not leave one window, and
    // the orders would prove nothing.
    ASSERT_GT(ReadAll(path).size(), 4u * 64 * 1024);

    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    auto expectObject = [&](int i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> back;
        ASSERT_TRUE(file.ReadChain(5, i, firsts[static_cast<size_t>(i)], back));
        ASSERT_GE(back.size(), sizeOf(i));
        EXPECT_EQ(Bytes(back.begin(), back.begin() + static_cast<long>(sizeOf(i))),
                  Pattern(sizeOf(i), static_cast<uint8_t>(i)));
        EXPECT_EQ(back.size() % 100, 0u);
    };
    const std::vector<std::vector<int>> orders = [] {
        std::vector<int> forward, backward, strided;
        for (int i = 0; i < kObjects; ++i) {
            forward.push_back(i);
            backward.push_back(kObjects - 1 - i);
            // 211 shares no factor with 1500, so this visits each object exactly once while
            // jumping far forward and back.
            strided.push_back((i * 211) % kObjects);
        }
        return std::vector<std::vector<int>>{forward, backward, strided};
    }();
    for (const std::vector<int>& order : orders)
        for (int i : order)
            expectObject(i);

    // The reopened file has no free nodes, so allocation continues behind the last one counted in
    // the header.
    int32_t freeHead = -1, lastNode = file.GetNodeCount() - 1, first = -1;
    const Bytes fresh = Pattern(250, 77);
    ASSERT_TRUE(file.WriteChain(5, kObjects, fresh.data(), fresh.size(), freeHead, lastNode, first));
    std::vector<uint8_t> back;
    ASSERT_TRUE(file.ReadChain(5, kObjects, first, back));
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 250), fresh);
    // The neighbour just before the new chain, then one at the far end of the file: both must
    // still read correctly after the write.
    expectObject(kObjects - 1);
    expectObject(0);
}

// Chain reads see what the same stream wrote a moment before, whether those bytes
// are still gathered for writing or already flushed over what the read window holds;
// checked against a plain record of every object after a random sequence of chains
// rewritten in place or anew, reads and flushes, then again from a fresh open.
TEST_F(PodFileTest, ChainReadsFollowEveryWriteOfTheSameStream)
{
    const std::string path = m_folder.File("churn.pod");
    {
        // A file being created is held in memory; the window serves files opened.
        CPodDataFile created;
        ASSERT_TRUE(created.CreateDataFile(path.c_str(), 96));
        ASSERT_TRUE(created.WriteHeader());
        ASSERT_TRUE(created.Close());
    }
    CPodDataFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    struct Stored {
        int32_t first = -1;
        Bytes bytes;
    };
    std::map<int32_t, Stored> objects;
    // The fixed seed gives the same sequence on every run, so a failing step can be repeated.
    std::mt19937 random(20261231);
    int32_t freeHead = -1, lastNode = -1;
    auto expectChain = [&](int32_t id, CPodDataFile& from) {
        SCOPED_TRACE(id);
        const Stored& stored = objects.at(id);
        std::vector<uint8_t> back;
        ASSERT_TRUE(from.ReadChain(6, id, stored.first, back));
        // Only the front is compared: the chain comes back in whole nodes, and reused ones may
        // hold old bytes behind the object.
        ASSERT_GE(back.size(), stored.bytes.size());
        EXPECT_EQ(Bytes(back.begin(), back.begin() + static_cast<long>(stored.bytes.size())), stored.bytes);
    };
    for (int step = 0; step < 3000; ++step) {
        const int32_t id = static_cast<int32_t>(random() % 400);
        // Out of ten: 0 to 2 rewrite an existing object in place, 3 and 4 replace it, 5 to 8 read,
        // 9 flushes. An id not stored yet falls from the first group into the second and is
        // created.
        const unsigned what = random() % 10;
        if (what < 3 && objects.count(id)) {
            // Rewritten in place, node by node, as a save mends an object whose nodes it keeps.
            Stored& stored = objects[id];
            std::vector<std::pair<int32_t, CPodNodeHeader>> nodes;
            for (int32_t n = stored.first; n != -1;) {
                CPodNodeHeader h;
                ASSERT_TRUE(file.ReadNodeHeader(n, h));
                nodes.emplace_back(n, h);
                n = h.next;
            }
            const size_t most = nodes.size() * 96;
            // The new length must need the same number of nodes. With three nodes of 96 that is
            // 193 to 288 bytes; a single node may also hold an empty object.
            const size_t least = nodes.size() == 1 ? 0 : most - 95;
            stored.bytes = Pattern(least + random() % (most - least + 1), static_cast<uint8_t>(step));
            for (size_t k = 0; k < nodes.size(); ++k) {
                const size_t from = std::min(k * 96, stored.bytes.size());
                const size_t count = std::min<size_t>(96, stored.bytes.size() - from);
                // The header just read is written back unchanged, so links and chunk numbers stay
                // valid while the payload changes.
                ASSERT_TRUE(file.WriteNode(nodes[k].first, nodes[k].second, stored.bytes.data() + from,
                                           static_cast<int32_t>(count)));
            }
        } else if (what < 5 || objects.empty()) {
            Stored& stored = objects[id];
            // A new entry has first -1 and nothing to free. Otherwise the old chain is freed
            // first, so its nodes can be taken again by the write that follows.
            if (stored.first != -1)
                ASSERT_TRUE(file.FreeChain(6, id, stored.first, freeHead));
            stored.bytes = Pattern(random() % 700, static_cast<uint8_t>(step));
            ASSERT_TRUE(file.WriteChain(6, id, stored.bytes.data(), stored.bytes.size(), freeHead, lastNode,
                                        stored.first));
        } else if (what < 9) {
            auto it = objects.lower_bound(id);
            // The drawn id may not exist, so the next stored one is read, wrapping to the lowest.
            // The map is not empty here, as that case is handled above.
            if (it == objects.end())
                it = objects.begin();
            expectChain(it->first, file);
        } else {
            ASSERT_TRUE(file.Flush());
        }
    }
    // Appended nodes have raised the count, which must reach the header before closing or the
    // reopened file would not know them.
    ASSERT_TRUE(file.WriteHeader());
    ASSERT_TRUE(file.Close());
    CPodDataFile reopened;
    ASSERT_TRUE(reopened.OpenReadOnly(path.c_str()));
    for (const auto& [id, stored] : objects)
        expectChain(id, reopened);
}

// A save in place writes only the stretch of each page that differs from the file:
// changed bytes anywhere in a page (its first or last byte, either side of a block
// or word edge, or none at all) reach the file, and nothing else changes.
TEST_F(PodFileTest, StagedWritesReachTheFileWhereverTheyDiffer)
{
    const std::string path = m_folder.File("staged.pod");
    constexpr int kNodes = 120;
    constexpr int kNodeData = 128;
    constexpr size_t kNodeSize = PodFormat::kDataNodeHeaderSize + kNodeData;
    {
        CPodDataFile file;
        ASSERT_TRUE(file.CreateDataFile(path.c_str(), kNodeData));
        int32_t freeHead = -1, lastNode = -1;
        for (int i = 0; i < kNodes; ++i) {
            const Bytes payload = Pattern(kNodeData, static_cast<uint8_t>(i));
            int32_t first = -1;
            ASSERT_TRUE(file.WriteChain(5, i, payload.data(), payload.size(), freeHead, lastNode, first));
        }
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Close());
    }
    // Taken from the finished file, so headers are included and later comparisons also catch
    // changes outside the payloads.
    Bytes expected = ReadAll(path);
    ASSERT_GT(expected.size(), 4u * 4096);
    const std::string journal = path + "-journal";

    std::mt19937 random(20270101);
    for (int round = 0; round < 40; ++round) {
        CPodDataFile file;
        ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
        // Called before the first write of the round, so all of its changes go through the commit
        // below.
        file.BeginStaging();
        const int writes = 1 + static_cast<int>(random() % 4);
        for (int w = 0; w < writes; ++w) {
            // Nodes lying across page edges are picked as often as the rest.
            const int32_t n = static_cast<int32_t>(random() % kNodes);
            // Slots are 144 bytes and pages 4096, so some nodes cross an edge: node 28 covers
            // bytes 4064 to 4207.
            const size_t at = PodFormat::kHeaderSize + static_cast<size_t>(n) * kNodeSize;
            CPodNodeHeader header;
            ASSERT_TRUE(file.ReadNodeHeader(n, header));
            const int32_t count = 1 + static_cast<int32_t>(random() % kNodeData);
            // Starts from the bytes the node should hold now, so without flips the write changes
            // nothing.
            Bytes payload(expected.begin() + static_cast<long>(at + PodFormat::kDataNodeHeaderSize),
                          expected.begin() + static_cast<long>(at + PodFormat::kDataNodeHeaderSize + count));
            // None, one or a few bytes differ; the first and last are favoured.
            const int flips = static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f) {
                const uint32_t pick = random() % 4;
                const size_t i = pick == 0 ? 0 : pick == 1 ? static_cast<size_t>(count - 1) : random() % payload.size();
                // The XOR value is 1 to 255 and never 0, so each flip alters its byte, though a
                // second flip on the same byte can undo it.
                payload[i] = static_cast<uint8_t>(payload[i] ^ (1 + random() % 255));
            }
            ASSERT_TRUE(file.WriteNode(n, header, payload.data(), count));
            // Updated after each write, because a later one in the same round may pick the same
            // node and must build on this state.
            std::copy(payload.begin(), payload.end(),
                      expected.begin() + static_cast<long>(at + PodFormat::kDataNodeHeaderSize));
        }
        // kDone is expected even when no byte of the round differs.
        ASSERT_EQ(file.CommitThroughJournal(journal), CPodFile::CommitResult::kDone) << "round " << round;
        ASSERT_TRUE(file.Close());
        ASSERT_EQ(ReadAll(path), expected) << "round " << round;
        // The journal must be gone after a successful commit; one left behind could be taken for
        // an unfinished save.
        EXPECT_FALSE(std::ifstream(journal).good());
    }
}
