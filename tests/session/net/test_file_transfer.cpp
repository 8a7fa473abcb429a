/*
 * Sends files from a server to a client over a connected pair of ends, and hands a receiver
 * messages built by hand where a test needs odd ones. In the full run the sender is a hook on the
 * server, while Watcher on the client notes what arrives and starts a receiver on the begin
 * header. Two Codes observers then tell when both sides are done. The other receiver tests call
 * HandleMessage directly, so they choose connection, transfer id and size themselves. Results are
 * judged by the codes and by what lies on disk in a temporary Folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "NetTestSupport.h"
#include "foundation/base/ZRObserver.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/net/GNFileTransfer.h"

namespace fs = std::filesystem;

namespace {

// Files are received into path, one level below root, while Files lists from root. A file that
// climbed out of "in" by one level would therefore still show up in the listing.
struct Folder {
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "halberd-transfer-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated buffer rather
        // than a constant string.
        root = mkdtemp(pattern.data());
        path = root + "/in";
        fs::create_directory(path);
    }
    ~Folder()
    {
        // With an error code, remove_all reports failure instead of throwing, which would end the
        // program from within a destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Every file below the root, relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (!e.is_directory())
                out.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them with a list.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string root, path;
};

// The values run 3, 10, 17 and so on modulo 256, and repeat only after 256 bytes. The first
// 128-byte chunk starts with 3 and the second with 131, so neighbouring chunks that were swapped
// change the content.
std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as empty, so a test that expects an empty file has to look at the folder
// listing too.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Codes : public ZRObserver {
public:
    // not the subject's own going (1000)
    void Update(int code, void*) override
    {
        if (code != 1000)
            codes.push_back(code);
    }
    std::vector<int> codes;
};

// Sees every file message that reaches the client first, and starts a receiver
// on each begin header, as the set-up does.
class Watcher : public NetMessageHook {
public:
    // The hook keeps references to the client and the codes, so both must exist for as long as
    // messages are offered to it.
    Watcher(NetClient& client, std::string folder, Codes& codes) : m_client(client), m_folder(std::move(folder)), m_codes(codes) {}
    bool OnMessage(NetMessage& message) override
    {
        // Chunks are only noted here. They fall through to the false below, so that the receiver
        // hook behind this one gets them.
        if (auto* chunk = dynamic_cast<GNFileChunkMessage*>(&message))
            chunks.push_back(chunk->data.GetSize());
        if (auto* header = dynamic_cast<GNFileHeaderMessage*>(&message)) {
            headers.push_back(header->state);
            if (header->state == GNFileHeaderMessage::kBegin) {
                // The receiver learns of the begin header through its constructor. A hook added
                // during a message is offered only the next one, so it does not meet this header
                // again.
                auto receive = std::make_unique<GNFileReceive>(*header, m_folder);
                receive->Attach(&m_codes);
                m_client.AddHook(std::move(receive));
                return true;
            }
        }
        return false;
    }
    std::vector<uint32_t> chunks;
    std::vector<int> headers;

private:
    NetClient& m_client;
    std::string m_folder;
    Codes& m_codes;
};

// Builds a chunk as though it had arrived on the given connection. Its bytes are not filled in, as
// the tests using it look at sizes and names. The connection may be null for a chunk that is only
// encoded.
CPtr<GNFileChunkMessage> Chunk(NetConnection* on, int32_t id, size_t size)
{
    CPtr<GNFileChunkMessage> m(new GNFileChunkMessage);
    m->transferId = id;
    m->data.SetSize(static_cast<uint32_t>(size));
    m->SetConnection(on);
    return m;
}

// State 0 begins a transfer and 2 ends it. The name is given only with the begin header.
CPtr<GNFileHeaderMessage> Header(NetConnection* on, int32_t id, uint8_t state, std::string name = {})
{
    CPtr<GNFileHeaderMessage> m(new GNFileHeaderMessage);
    m->transferId = id;
    m->state = state;
    m->fileName = std::move(name);
    m->SetConnection(on);
    return m;
}

} // namespace

TEST(FileTransfer, FilesTravelInChunksOfAtMost128BytesWithinAWindowOfTen)
{
    struct Case {
        size_t size;
        std::vector<uint32_t> chunks;
    };
    // 2000 is 15 * 128 + 80, which makes sixteen chunks, the one case that does not fit in the
    // window.
    std::vector<uint32_t> of2000(15, 128);
    of2000.push_back(80);
    // A chunk shorter than 128 bytes comes last in each case, so 256 bytes are followed by an
    // empty chunk and an empty file travels as a single empty one.
    for (const Case& c : {Case{300, {128, 128, 44}}, Case{256, {128, 128, 0}}, Case{0, {0}}, Case{2000, of2000}}) {
        // Declared before the fixture and so removed after it.
        Folder from, to;
        NetPipeFixture f;
        const auto content = Pattern(c.size);
        WriteFile(from.path + "/Sent.hbs", content);
        Codes received, sent;
        auto watcher = std::make_unique<Watcher>(*f.client, to.path, received);
        // The client owns the watcher from here on. The pointer stays good because the watcher
        // does not finish.
        Watcher* seen = watcher.get();
        f.client->AddHook(std::move(watcher));

        auto send = std::make_unique<GNFileSend>(f.ServerEnd());
        GNFileSend* sender = send.get();
        send->Attach(&sent);
        // The sender has to be a hook before the pumping starts, since acknowledgements reach it
        // as messages to the server.
        f.server->AddHook(std::move(send));
        sender->SendFile(from.path + "/Sent.hbs");
        // the window: at most ten chunks before the first acknowledgement
        EXPECT_EQ(sender->GetSentCount(), static_cast<int32_t>(std::min<size_t>(10, c.chunks.size()))) << c.size;
        // The two sides finish on different messages, so waiting for just one would leave the
        // checks below to chance.
        ASSERT_TRUE(f.PumpUntil([&] { return sent.codes.size() == 1 && received.codes.size() == 1; })) << c.size;
        EXPECT_EQ(sent.codes, std::vector<int>{GNFileSend::kFileSent});
        EXPECT_EQ(received.codes, std::vector<int>{GNFileReceive::kFileReceived});
        EXPECT_EQ(seen->chunks, c.chunks) << c.size;
        EXPECT_EQ(seen->headers, (std::vector<int>{0, 2})) << c.size;
        EXPECT_EQ(ReadFile(to.path + "/Sent.hbs"), content) << c.size;
        // Comparing the whole listing catches a temporary file left behind, and for size 0 it
        // proves that the file exists.
        EXPECT_EQ(to.Files(), std::vector<std::string>{"in/Sent.hbs"}) << c.size;
        // both hooks are gone once done
        f.Pump();
        EXPECT_EQ(f.server->GetHookCount(), 0u);
        // The one left is the watcher.
        EXPECT_EQ(f.client->GetHookCount(), 1u);
    }
}

TEST(FileTransfer, AFileThatCannotBeOpenedIsNotSentAndTransferIdsRise)
{
    NetPipeFixture f;
    GNFileSend first(f.ServerEnd());
    GNFileSend second(f.ServerEnd());
    // The id is taken on construction, before either sender has been given a file.
    EXPECT_EQ(second.GetTransferId(), first.GetTransferId() + 1);
    first.SendFile("/nonexistent/folder/file.hbs");
    EXPECT_TRUE(first.IsFinished());
    EXPECT_EQ(first.GetSentCount(), 0);
}

TEST(FileTransfer, AReceiverTakesOnlyItsOwnConnectionAndTransfer)
{
    Folder to;
    NetPipeFixture f;
    // The two ends of the pipe serve as two different connections.
    NetConnection* mine = f.ClientEnd();
    NetConnection* other = f.ServerEnd();
    GNFileReceive receive(*Header(mine, 5, 0, "x.hbs"), to.path);
    EXPECT_FALSE(receive.HandleMessage(*Chunk(mine, 6, 10)));
    EXPECT_FALSE(receive.HandleMessage(*Chunk(other, 5, 10)));
    EXPECT_FALSE(receive.HandleMessage(*MakeTestMessage(1)));
    EXPECT_TRUE(receive.HandleMessage(*Chunk(mine, 5, 10)));
    // a lost connection finishes it and leaves no part of the file
    CPtr<NetMessage> gone(new NetDisconnectMessage);
    gone->SetConnection(mine);
    // The receiver finishes on the disconnect but does not claim it, so that other hooks and the
    // handler get to see it.
    EXPECT_FALSE(receive.HandleMessage(*gone));
    EXPECT_TRUE(receive.IsFinished());
}

TEST(FileTransfer, HostileNamesWriteNothingOutsideTheFolderAndReplaceNothing)
{
    struct Case {
        const char* name;
        const char* created; // below the folder, or null
    };
    // Of a name with folders or a drive only the last part is kept, so "a/../../z" becomes "z". A
    // name is refused when nothing usable is left, when it has a control character or a leading
    // dot, or when the file exists already, whatever the case of its letters.
    const Case cases[] = {
        {"..\\x", "x"}, {"/etc/x", "x"}, {"C:y", "y"}, {"a/../../z", "z"}, {"..", nullptr}, {".", nullptr},
        {"", nullptr},  {"dir/", nullptr}, {"bad\x01name", nullptr}, {"There.hbs", nullptr}, {"THERE.HBS", nullptr},
        {".hidden", nullptr},
    };
    for (const Case& c : cases) {
        Folder to;
        // These three bytes would change if a transfer wrote over the existing file.
        WriteFile(to.path + "/There.hbs", {1, 2, 3});
        NetPipeFixture f;
        Codes codes;
        GNFileReceive receive(*Header(f.ClientEnd(), 1, 0, c.name), to.path);
        receive.Attach(&codes);
        receive.HandleMessage(*Chunk(f.ClientEnd(), 1, 100));
        receive.HandleMessage(*Header(f.ClientEnd(), 1, 2));
        std::vector<std::string> expected{"in/There.hbs"};
        if (c.created)
            expected.push_back(std::string("in/") + c.created);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(to.Files(), expected) << c.name;
        EXPECT_EQ(ReadFile(to.path + "/There.hbs"), (std::vector<uint8_t>{1, 2, 3})) << c.name;
        // A refused name notifies nothing, even after its end header.
        EXPECT_EQ(codes.codes.size(), c.created ? 1u : 0u) << c.name;
        // every chunk is still acknowledged
        EXPECT_TRUE(f.PumpUntil([&] { return !f.server->received.empty(); })) << c.name;
        EXPECT_EQ(f.server->received[0]->GetClassId(), GNFileAckMessage::kNetClassId) << c.name;
    }
}

TEST(FileTransfer, OneBoundedFilePerConnectionAndNothingLeftOfAnUnfinishedOne)
{
    Folder to;
    NetPipeFixture f;
    {
        GNFileReceive big(*Header(f.ClientEnd(), 1, 0, "big.hbs"), to.path);
        // Seven chunks make 896 bytes and fit, while the eighth makes 1024 and goes over the
        // limit.
        big.SetMaxFileBytes(1000);
        Codes codes;
        big.Attach(&codes);
        for (int i = 0; i < 8; ++i)
            big.HandleMessage(*Chunk(f.ClientEnd(), 1, 128));
        big.HandleMessage(*Header(f.ClientEnd(), 1, 2));
        EXPECT_TRUE(codes.codes.empty());
        // Looked at while the receiver still lives, so it is not the destructor that clears the
        // file away.
        EXPECT_TRUE(to.Files().empty());
    }
    {
        // the connection has had its transfer
        GNFileReceive second(*Header(f.ClientEnd(), 2, 0, "second.hbs"), to.path);
        second.HandleMessage(*Chunk(f.ClientEnd(), 2, 10));
        second.HandleMessage(*Header(f.ClientEnd(), 2, 2));
        EXPECT_TRUE(to.Files().empty());
    }
    {
        // The other end is used because it has not had a transfer yet. Without an end header the
        // receiver is destroyed halfway.
        GNFileReceive cut(*Header(f.ServerEnd(), 3, 0, "cut.hbs"), to.path);
        cut.HandleMessage(*Chunk(f.ServerEnd(), 3, 128));
        EXPECT_EQ(to.Files().size(), 1u); // its temporary file
    }
    EXPECT_TRUE(to.Files().empty());
}

TEST(FileTransfer, AChunkLongerThan128BytesFromAPeerIsInvalidData)
{
    NetPipeFixture f;
    // One byte over the limit. Encoding lets it through, so it is the reading side that refuses
    // it.
    CPtr<GNFileChunkMessage> m = Chunk(nullptr, 1, 129);
    f.pipe->InjectToServer(EncodeMessage(*m));
    ASSERT_TRUE(f.PumpUntil([&] { return f.server->disconnects == 1; }));
    EXPECT_EQ(f.server->drops, std::vector<int32_t>{kNetCloseInvalidData});
    // the message kinds nobody handles are read, then close their connection
    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive out(bytes, NetArchive::kConnectionVersion);
    CPtr<NetMessage> request(new GNFileRequestMessage);
    out.TransferMessage(request);
    GNMemoryInputNetReadArchive in(bytes, NetArchive::kConnectionVersion);
    CPtr<NetMessage> back;
    in.TransferMessage(back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetClassId(), GNFileRequestMessage::kNetClassId);
}
