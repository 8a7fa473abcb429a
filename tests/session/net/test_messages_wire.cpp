/*
 * Pins down the bytes of network messages and how a registry turns class ids into messages. On the
 * wire a message is its id in four bytes, low byte first, then the marker 0xfeedcaff, then the
 * fields with the parent's first. Tests write through a memory archive and compare bytes, then
 * read back through a memory archive or through NetReadArchive, which is fed by Append. With
 * SetWaiting(false) the latter throws when bytes run out instead of waiting for more. Tests that
 * need classes of their own register them in a local registry, apart from the shared one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "NetTestSupport.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/net/NetReadArchive.h"

namespace {

// Returning a fixed text when nothing is thrown turns a missing exception into a readable
// mismatch.
std::string TextOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

// A chain of two classes below GNMessage, with a field each.
struct ChainBase : GNMessage {
    static constexpr int32_t kNetClassId = 41;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "ChainBase";
    void Serialise(CPodArchive& a) override
    {
        // The order of these calls is the order on the wire, for reading as well as writing.
        GNMessage::Serialise(a);
        a.Transfer(transferId);
    }
    int32_t transferId = 0;
};
struct ChainLeaf : ChainBase {
    static constexpr int32_t kNetClassId = 42;
    static constexpr int32_t kNetParentId = 41;
    static constexpr const char* kNetClassName = "ChainLeaf";
    // The test points this at its own class object before the leaf is written. It is null until
    // then and good only while that object lives.
    static NetClass* s_class;
    const NetClass& GetNetClass() const override { return *s_class; }
    void Serialise(CPodArchive& a) override
    {
        ChainBase::Serialise(a);
        a.Transfer(name);
        a.TransferAsByte(kind);
    }
    std::string name;
    int32_t kind = 0;
};
NetClass* ChainLeaf::s_class = nullptr;

// Registering a class that cannot be created takes only these constants, so no message type stands
// behind them.
struct Abstract100 {
    static constexpr int32_t kNetClassId = 100;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "Abstract100";
};
struct Abstract101 {
    static constexpr int32_t kNetClassId = 101;
    static constexpr int32_t kNetParentId = 100;
    static constexpr const char* kNetClassName = "Abstract101";
};

} // namespace

TEST(NetClassRegistry, AbstractAndUnregisteredIdsGiveTheirTexts)
{
    RegisterNetMessageClasses();
    NetClassRegistry& registry = GetNetClassRegistry();
    // Id 1 is registered but abstract, which gives another text than an id nobody registered.
    EXPECT_EQ(TextOf([&] { registry.CreateMessage(1); }),
              "An network message was received which cannot be created:   Message ID 1");
    // the actions' abstract bases, as a registry of their own
    NetClassRegistry local;
    // Constructing the class object enters it in the registry, and false marks it as one that no
    // message can be created from.
    NetClassImp<Abstract100, false> a100(local);
    NetClassImp<Abstract101, false> a101(local);
    EXPECT_EQ(TextOf([&] { local.CreateMessage(100); }),
              "An network message was received which cannot be created:   Message ID 100");
    EXPECT_EQ(TextOf([&] { local.CreateMessage(101); }),
              "An network message was received which cannot be created:   Message ID 101");
    // The table size is the first index beyond the table. The ids below it cover negative values
    // and a gap inside the table, and each must be refused without reading outside it.
    const int32_t past = static_cast<int32_t>(registry.GetTableSize());
    for (int32_t id : {-101, -100, 46, past, past + 1000}) {
        EXPECT_FALSE(registry.IsRegistered(id));
        EXPECT_EQ(TextOf([&] { registry.CreateMessage(id); }),
                  "An unknown network message was received:   Message ID " + std::to_string(id));
    }
    CPtr<NetMessage> made(registry.CreateMessage(NetTestMessage::kNetClassId));
    // The pointer made here holds the only reference.
    EXPECT_EQ(made->GetReferenceCount(), 1);
    EXPECT_EQ(made->GetClassId(), 200);
}

TEST(NetClassRegistry, AnyRegistrationOrderGivesTheSameTable)
{
    // next_permutation visits all 24 orders only when it starts from the sorted one.
    std::array<int, 4> order{0, 1, 2, 3};
    std::vector<std::vector<std::string>> tables;
    do {
        NetClassRegistry local;
        // Keeps the class objects alive while the table is read, and lets them go before the
        // registry, which is declared first.
        std::vector<std::unique_ptr<NetClass>> made(4);
        for (int i : order) {
            switch (i) {
            case 0: made[i] = std::make_unique<NetClassImp<GNMessage, false>>(local); break;
            case 1: made[i] = std::make_unique<NetClassImp<NetTestMessage>>(local); break;
            case 2: made[i] = std::make_unique<NetClassImp<Abstract100, false>>(local); break;
            default: made[i] = std::make_unique<NetClassImp<NetDisconnectMessage, false>>(local); break;
            }
        }
        EXPECT_EQ(local.GetCount(), 3); // the local class is never entered
        std::vector<std::string> table;
        // A gap becomes an empty string, so that tables compare by position as well as by name.
        for (size_t id = 0; id < local.GetTableSize(); ++id)
            table.push_back(local.Find(static_cast<int32_t>(id)) ? local.Find(static_cast<int32_t>(id))->GetName() : "");
        tables.push_back(table);
    } while (std::next_permutation(order.begin(), order.end()));
    for (const auto& t : tables)
        EXPECT_EQ(t, tables[0]);
    ASSERT_EQ(tables[0].size(), 210u); // grown to the highest id + 10
    EXPECT_EQ(tables[0][1], "GNMessage");
    EXPECT_EQ(tables[0][100], "Abstract100");
    EXPECT_EQ(tables[0][200], "NetTestMessage");
}

TEST(NetWire, DeepClassWritesItsIdTheMarkerOnceAndParentFieldsFirst)
{
    NetClassRegistry local;
    NetClassImp<ChainLeaf> leafClass(local);
    // Must be set before the message is written, since the archive asks the leaf for its class.
    ChainLeaf::s_class = &leafClass;
    CPtr<NetMessage> leaf(new ChainLeaf);
    static_cast<ChainLeaf&>(*leaf).transferId = 7;
    static_cast<ChainLeaf&>(*leaf).name = "ab";
    // 0x1ff is 511, too large for the single byte it is written as, so only 0xff survives.
    static_cast<ChainLeaf&>(*leaf).kind = 0x1ff;
    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive out(bytes, NetArchive::kConnectionVersion);
    out.TransferMessage(leaf);
    // 0x2a is id 42, followed by the marker, the parent's 7, the text's length 2 with its two
    // bytes, and the low byte of kind. The parent's id 41 does not appear and the marker is not
    // repeated.
    const std::vector<uint8_t> expected{0x2a, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe, 7, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0xff};
    EXPECT_EQ(bytes, expected);

    GNMemoryInputNetReadArchive in(bytes, NetArchive::kConnectionVersion);
    // Only the local registry knows id 42, so it has to be set before reading.
    in.SetRegistry(local);
    CPtr<NetMessage> read;
    in.TransferMessage(read);
    auto& back = dynamic_cast<ChainLeaf&>(*read);
    EXPECT_EQ(back.transferId, 7);
    EXPECT_EQ(back.name, "ab");
    EXPECT_EQ(back.kind, 255); // the low byte, widened
    // Reading took exactly the bytes that writing produced.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(NetWire, PrimitivesHaveTheirHandCheckedBytes)
{
    struct Case {
        const char* name;
        std::function<void(CPodArchive&)> transfer;
        std::vector<uint8_t> bytes;
    };
    // Transfer serves reading as well as writing and so takes a variable by reference, which is
    // why each case has a local one. Numbers go low byte first, so -2 is fe ff ff ff. Texts and
    // blobs have a four-byte length and no terminator.
    const std::vector<Case> cases = {
        {"int32", [](CPodArchive& a) { int32_t v = -2; a.Transfer(v); }, {0xfe, 0xff, 0xff, 0xff}},
        {"uint32", [](CPodArchive& a) { uint32_t v = 0xfeedcaff; a.Transfer(v); }, {0xff, 0xca, 0xed, 0xfe}},
        {"flag", [](CPodArchive& a) { bool v = true; a.Transfer(v); }, {1}},
        {"byte of an int", [](CPodArchive& a) { int32_t v = 0x1234; a.TransferAsByte(v); }, {0x34}},
        {"empty text", [](CPodArchive& a) { std::string v; a.Transfer(v); }, {0, 0, 0, 0}},
        {"text", [](CPodArchive& a) { std::string v = "Hi"; a.Transfer(v); }, {2, 0, 0, 0, 'H', 'i'}},
        {"blob", [](CPodArchive& a) { CPodBlob b; b.Set("xy", 2); a.TransferObject(b); }, {2, 0, 0, 0, 'x', 'y'}},
        {"null pointer", [](CPodArchive& a) { CPodPersistent* p = nullptr; a.TransferPointer(p); },
         {0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"raw bytes", [](CPodArchive& a) { char raw[3] = {1, 2, 3}; a.TransferBytes(raw, 3); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes, NetArchive::kConnectionVersion);
        c.transfer(out);
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
    // what reads back from the connection's archive
    NetReadArchive in(nullptr, NetArchive::kConnectionVersion);
    in.SetWaiting(false);
    // In turn the flag, a byte of 0xff, and a text of length 3 with a zero in its middle.
    const std::vector<uint8_t> wire{1, 0xff, 3, 0, 0, 0, 'a', 0, 'b'};
    in.Append(wire.data(), wire.size());
    // Starting from 7 shows up a read that leaves the variable, or its upper bytes, untouched.
    int32_t flag = 7, small = 7;
    std::string text;
    in.TransferAsByte(flag);
    in.TransferAsByte(small);
    in.Transfer(text);
    EXPECT_EQ(flag, 1);
    // The byte is widened without a sign, so 0xff gives 255 and not -1.
    EXPECT_EQ(small, 255);
    EXPECT_EQ(text, "a"); // kept up to the first zero among its bytes
}

TEST(NetWire, ReadOrderAndSplitDeliveries)
{
    RegisterNetMessageClasses();
    CPtr<NetTestMessage> first = MakeTestMessage(5, "five");
    first->items = {1, 2};
    CPtr<NetTestMessage> second = MakeTestMessage(6);
    std::vector<uint8_t> bytes = EncodeMessage(*first);
    const std::vector<uint8_t> more = EncodeMessage(*second);
    bytes.insert(bytes.end(), more.begin(), more.end());

    // Pieces of one byte cut through each number, and pieces of three cut the four-byte values at
    // shifting places. The full size delivers both messages at once.
    for (size_t split : {size_t(1), size_t(3), bytes.size()}) {
        NetReadArchive in(nullptr, NetArchive::kConnectionVersion);
        in.SetWaiting(false);
        for (size_t i = 0; i < bytes.size(); i += split)
            in.Append(bytes.data() + i, std::min(split, bytes.size() - i));
        CPtr<NetMessage> a, b;
        in.TransferQueuedMessage(a);
        in.TransferQueuedMessage(b);
        auto& ma = dynamic_cast<NetTestMessage&>(*a);
        EXPECT_EQ(ma.value, 5);
        EXPECT_EQ(ma.text, "five");
        EXPECT_EQ(ma.items, (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(dynamic_cast<NetTestMessage&>(*b).value, 6);
        // The two messages used up all bytes, so a third read has to throw.
        EXPECT_EQ(in.GetBuffered(), 0u);
        EXPECT_THROW(in.TransferQueuedMessage(a), NetNoMoreBytesException);
    }

    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string what;
        size_t left; // bytes not read when it is refused
    };
    // The bytes left show how far reading got. Of the 12 bytes with a reversed marker, id and
    // marker are read and 4 remain. An unknown id is refused before the marker is read, and an
    // abstract one after it but before any field.
    const std::vector<Bad> bad = {
        {"reversed marker", {200, 0, 0, 0, 0xfe, 0xed, 0xca, 0xff, 1, 0, 0, 0}, "Invalid network data", 4},
        {"unknown id: marker not read", {46, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe}, "An unknown network message was received:   Message ID 46", 4},
        {"abstract id: no field read", {1, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe, 9, 9}, "An network message was received which cannot be created:   Message ID 1", 2},
    };
    for (const Bad& c : bad) {
        NetReadArchive in(nullptr, NetArchive::kConnectionVersion);
        in.SetWaiting(false);
        in.Append(c.bytes.data(), c.bytes.size());
        CPtr<NetMessage> m;
        EXPECT_EQ(TextOf([&] { in.TransferQueuedMessage(m); }), c.what) << c.name;
        EXPECT_EQ(in.GetBuffered(), c.left) << c.name;
    }
}

TEST(NetWire, ImpossibleLengthsAreRefusedBeforeAnythingIsAllocated)
{
    RegisterNetMessageClasses();
    // Id 200, the marker and a value of 1. The text, the vector and the blob come next, so the
    // zeros in a case stand for empty fields ahead of the one under test.
    const std::vector<uint8_t> head{200, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe, 1, 0, 0, 0};
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> b = head;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // 01 00 01 00 is 65537, one more than the text limit. The vector count is signed, so four
    // bytes of ff mean -1, while for the blob they mean 4294967295. The last case asks for 4194304
    // bytes.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"text over 65536", with({0x01, 0x00, 0x01, 0x00})},
        {"vector count of 2^31 - 1", with({0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f})},
        {"negative vector count", with({0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})},
        {"blob of 4 GiB", with({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})},
        {"blob just over the budget", with({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x40, 0x00})},
    };
    for (const auto& [name, bytes] : cases) {
        NetReadArchive in(nullptr, NetArchive::kConnectionVersion);
        in.Append(bytes.data(), bytes.size());
        CPtr<NetMessage> m;
        // waiting archive: a refused length must not wait for bytes that never come
        EXPECT_THROW(in.TransferQueuedMessage(m), CPodBadDataException) << name;
    }
}
