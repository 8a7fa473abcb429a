// The message layer: a 64-byte message encoded by the write archive and decoded by
// the read archive, and on the in-process pair the time from a send to its
// dispatch on the main thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/base/NetEventQueue.h"
#include "platform/message.h"
#include "platform/window.h"
#include "session/net/NetConnection.h"
#include "session/net/NetHandler.h"
#include "session/net/NetReadArchive.h"

namespace {

// 64 bytes on the wire: id, marker, four integers, a text of 36 characters.
class BenchMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 260;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "BenchMessage";
    static const NetClassImp<BenchMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override
    {
        GNMessage::Serialise(archive);
        for (int32_t& v : values)
            archive.Transfer(v);
        archive.Transfer(text);
    }
    int32_t values[4] = {1, 2, 3, 4};
    std::string text = std::string(36, 't');
};
const NetClassImp<BenchMessage> BenchMessage::s_netClass;

// Writes into memory, as a transport's send would.
class MemoryConnection : public NetClientConnection {
public:
    void CloseTransport() override { OnClosed(); }
    void WriteBytes(const uint8_t* bytes, size_t count) override { out.insert(out.end(), bytes, bytes + count); }
    std::vector<uint8_t> out;
};

void BM_Encode64(benchmark::State& state)
{
    MemoryConnection connection;
    connection.out.reserve(1 << 16);
    NetWriteArchive archive(connection, NetArchive::kConnectionVersion);
    CPtr<NetMessage> message(new BenchMessage);
    for (auto _ : state) {
        connection.out.clear();
        archive.TransferMessage(message);
        benchmark::DoNotOptimize(connection.out.data());
    }
    state.counters["bytes"] = static_cast<double>(connection.out.size());
}
BENCHMARK(BM_Encode64);

void BM_Decode64(benchmark::State& state)
{
    MemoryConnection connection;
    NetWriteArchive writer(connection, NetArchive::kConnectionVersion);
    CPtr<NetMessage> message(new BenchMessage);
    writer.TransferMessage(message);
    NetReadArchive reader(nullptr, NetArchive::kConnectionVersion);
    reader.SetWaiting(false);
    for (auto _ : state) {
        reader.Append(connection.out.data(), connection.out.size());
        CPtr<NetMessage> read;
        reader.TransferMessage(read);
        benchmark::DoNotOptimize(read.Get());
    }
}
BENCHMARK(BM_Decode64);

class WakeWindow : public platform::Window {
public:
    WakeWindow() : platform::Window("bench wake") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam, platform::LParam) override
    {
        if (message == NetEventQueue::kMainWindowWakeMessage)
            NetEventQueue::ProcessEvents();
        return 0;
    }
};

class CountingServer : public NetServer {
public:
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() != BenchMessage::kNetClassId)
            return NetServer::OnMessage(message);
        ++received;
        return true;
    }
    long received = 0;
};

// From a send on the in-process pair until the server has handled it, the main
// thread's loop carrying the wake-up.
void BM_LocalPairSendToDispatch(benchmark::State& state)
{
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    {
        CountingServer server;
        NetClient client;
        client.ConnectLocal(server);
        CPtr<NetMessage> message(new BenchMessage);
        for (auto _ : state) {
            const long before = server.received;
            client.Send(message);
            platform::Message m;
            while (server.received == before && platform::PeekMessage(m, true))
                platform::DispatchMessage(m);
        }
        client.Close();
        NetEventQueue::ProcessEvents();
    }
    NetEventQueue::PopWakeTarget();
}
BENCHMARK(BM_LocalPairSendToDispatch);

} // namespace

BENCHMARK_MAIN();
