// The message layer: a 64-byte message encoded by the write archive and decoded by
// the read archive, and on the in-process pair the time from a send to its
// dispatch on the main thread. Over TCP on the loopback address, with both
// connections' threads and the main thread's dispatch: 64-byte messages one way,
// and the round trip of a 16-byte message that the server sends back. The digest
// of a 10 MB scenario file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/base/NetEventQueue.h"
#include "platform/message.h"
#include "platform/window.h"
#include "session/net/NetConnection.h"
#include "session/net/NetHandler.h"
#include "session/net/GNFileSpec.h"
#include "session/net/NetReadArchive.h"
#include "session/net/Win32TCPIP.h"

namespace {

// 64 bytes on the wire: id, marker, four integers, a text of 36 characters.
class BenchMessage : public GNMessage {
public:
    // The handlers below recognise a message by this id, so it must differ from that of
    // SmallMessage.
    static constexpr int32_t kNetClassId = 260;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "BenchMessage";
    static const NetClassImp<BenchMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // The order of the transfers is the order on the wire. The base part goes first, and a field
    // added here changes the message size that the benchmarks are named for.
    void Serialise(CPodArchive& archive) override
    {
        GNMessage::Serialise(archive);
        for (int32_t& v : values)
            archive.Transfer(v);
        archive.Transfer(text);
    }
    int32_t values[4] = {1, 2, 3, 4};
    // The four integers take 16 bytes and these characters 36, which leaves 12 of the 64 for the
    // rest. In the 16-byte SmallMessage id and marker take 8, so the text needs 4 beyond its
    // characters.
    std::string text = std::string(36, 't');
};
const NetClassImp<BenchMessage> BenchMessage::s_netClass;

// Writes into memory, as a transport's send would.
class MemoryConnection : public NetClientConnection {
public:
    // There is no transport to shut down, so the connection counts as closed at once.
    void CloseTransport() override { OnClosed(); }
    // Bytes are appended and nothing here removes them; the user of the connection clears the
    // buffer.
    void WriteBytes(const uint8_t* bytes, size_t count) override { out.insert(out.end(), bytes, bytes + count); }
    std::vector<uint8_t> out;
};

void BM_Encode64(benchmark::State& state)
{
    MemoryConnection connection;
    // Room for many messages in advance, so the buffer does not grow during the timing. Clearing a
    // vector keeps its capacity.
    connection.out.reserve(1 << 16);
    NetWriteArchive archive(connection, NetArchive::kConnectionVersion);
    CPtr<NetMessage> message(new BenchMessage);
    for (auto _ : state) {
        // Without this the buffer would grow with each pass and the byte counter at the end would
        // show the sum of all messages and not the size of one.
        connection.out.clear();
        archive.TransferMessage(message);
        benchmark::DoNotOptimize(connection.out.data());
    }
    state.counters["bytes"] = static_cast<double>(connection.out.size());
}
BENCHMARK(BM_Encode64);

// The message is encoded once, outside the timing; each pass feeds the same bytes to one reader
// that lives through the whole run.
void BM_Decode64(benchmark::State& state)
{
    MemoryConnection connection;
    NetWriteArchive writer(connection, NetArchive::kConnectionVersion);
    CPtr<NetMessage> message(new BenchMessage);
    writer.TransferMessage(message);
    NetReadArchive reader(nullptr, NetArchive::kConnectionVersion);
    // The whole message is appended before it is read, so the reader has no reason to wait for
    // more bytes.
    reader.SetWaiting(false);
    for (auto _ : state) {
        reader.Append(connection.out.data(), connection.out.size());
        // A new pointer in each pass, so making the message object and letting go of it are part
        // of the time.
        CPtr<NetMessage> read;
        reader.TransferMessage(read);
        benchmark::DoNotOptimize(read.Get());
    }
}
BENCHMARK(BM_Decode64);

// Carries network events to the main thread: the queue posts its wake message to this window, the
// message loop dispatches it, and the events are processed, and with them the handlers called, on
// the thread that runs the loop.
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
        // Other messages go on to the base class, so its own handling still works.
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
        // The inner block destroys client and server while the wake target is still set and the
        // window still exists.
        CountingServer server;
        NetClient client;
        client.ConnectLocal(server);
        CPtr<NetMessage> message(new BenchMessage);
        for (auto _ : state) {
            // The count before the send tells when this very message has been handled.
            const long before = server.received;
            client.Send(message);
            platform::Message m;
            while (server.received == before && platform::PeekMessage(m, true))
                platform::DispatchMessage(m);
        }
        client.Close();
        // Handles what closing the client has queued while both ends are still alive.
        NetEventQueue::ProcessEvents();
    }
    NetEventQueue::PopWakeTarget();
}
BENCHMARK(BM_LocalPairSendToDispatch);

// 16 bytes on the wire: id, marker, two integers.
class SmallMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 261;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "BenchSmallMessage";
    static const NetClassImp<SmallMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override
    {
        GNMessage::Serialise(archive);
        archive.Transfer(a);
        archive.Transfer(b);
    }
    int32_t a = 1, b = 2;
};
const NetClassImp<SmallMessage> SmallMessage::s_netClass;

// Counts what arrives; sends small messages back when asked to.
class TcpServer : public NetServer {
public:
    // Bench messages are only counted, which keeps the one-way test free of return traffic. A
    // small message goes back as the same object over the connection it came by.
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() == BenchMessage::kNetClassId) {
            ++received;
            return true;
        }
        if (message.GetClassId() == SmallMessage::kNetClassId) {
            message.GetConnection()->Send(&message);
            return true;
        }
        return NetServer::OnMessage(message);
    }
    // A plain integer is enough: the handler runs in the main thread's dispatch, and the same
    // thread reads the count.
    long received = 0;
};

// Counting a reply is what ends the wait in the round trip benchmark.
class TcpClient : public NetClient {
public:
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() == SmallMessage::kNetClassId) {
            ++replies;
            return true;
        }
        return NetClient::OnMessage(message);
    }
    long replies = 0;
};

// Empties the window queue and returns at once when nothing is waiting; it does not block.
void PumpOnce()
{
    platform::Message m;
    while (platform::PeekMessage(m, true))
        platform::DispatchMessage(m);
}

// Tests the condition before each pump, so one that already holds costs no pump. It spins without
// sleeping, which keeps a sleep's delay out of the measured times, and it has no time limit: the
// condition must be one that pumping will bring about.
template <class F>
void PumpUntil(F condition)
{
    while (!condition())
        PumpOnce();
}

// A server listening on 127.0.0.1 and a client connected to it.
struct Loopback {
    // The wake target is set before the listener and the client exist, so that their first events
    // already find the window.
    Loopback()
    {
        NetEventQueue::PushWakeTarget();
        NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetBindAddress("127.0.0.1");
        listener->SetPort(platform::net::FindFreePort());
        // Read before the move below, which leaves the pointer empty.
        const int port = listener->GetPort();
        server.AddListener(std::move(listener));
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress("127.0.0.1", port);
        client.Connect(std::move(connection));
        // Waits until the server has the connection, so that connecting is not part of the first
        // timed send.
        PumpUntil([&] { return !server.GetConnections().empty(); });
    }
    // After the close it goes on pumping for at least 100 ms, giving the connections' threads time
    // to report their end, and only then gives up the wake target.
    ~Loopback()
    {
        client.Close();
        for (int i = 0; i < 100; ++i) {
            PumpOnce();
            usleep(1000);
        }
        NetEventQueue::PopWakeTarget();
    }
    // Declared first and so destroyed last, after the client and the server whose events it
    // carries.
    WakeWindow window;
    TcpServer server;
    TcpClient client;
};

void BM_TcpOneWay64(benchmark::State& state)
{
    Loopback net;
    CPtr<NetMessage> message(new BenchMessage);
    long sent = 0;
    for (auto _ : state) {
        net.client.Send(message);
        ++sent;
        // far below the writer queue's cap
        while (sent - net.server.received > 20000)
            PumpOnce();
        // Dispatches after every 64th message, so arrivals are handled along the way without a
        // pump for each send.
        if ((sent & 63) == 0)
            PumpOnce();
    }
    // Up to 20000 messages may still be under way when the loop and its timing end. They are
    // awaited here so that the count is complete before the connection is closed.
    PumpUntil([&] { return net.server.received == sent; });
    state.SetItemsProcessed(sent);
}
// Part of the work is done on the connections' threads, which the main thread's processor time
// would not show; hence wall clock time.
BENCHMARK(BM_TcpOneWay64)->UseRealTime()->Iterations(300000);

void BM_TcpRoundTrip16(benchmark::State& state)
{
    Loopback net;
    CPtr<NetMessage> message(new SmallMessage);
    // Single times are kept because an average would hide the slow round trips that the
    // percentiles show.
    std::vector<double> micros;
    for (auto _ : state) {
        const long before = net.client.replies;
        const auto start = std::chrono::steady_clock::now();
        net.client.Send(message);
        PumpUntil([&] { return net.client.replies != before; });
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Positions in the sorted list: with 5000 samples the median is at index 2500, p90 at 4500 and
    // p99 at 4950. The integer division stays below the size for any list that is not empty.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 90 / 100];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_TcpRoundTrip16)->UseRealTime()->Iterations(5000);

void BM_Digest10MB(benchmark::State& state)
{
    // A writable array, since mkstemp puts the real file name in place of the X's.
    char path[] = "/tmp/halberd-bench-digest-XXXXXX";
    const int fd = mkstemp(path);
    std::vector<uint8_t> block(1 << 20);
    // Fills the block with a pattern that repeats every 256 bytes; the cast keeps the low byte, so
    // i = 9 gives 279 - 256 = 23.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 31);
    // Ten blocks of 1048576 bytes make a file of 10485760 bytes.
    for (int i = 0; i < 10; ++i)
        if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            state.SkipWithError("cannot write the file");
    // Closed before the timing, as the digest opens the file by its path.
    close(fd);
    CRC17 digest;
    for (auto _ : state)
        benchmark::DoNotOptimize(digest.DigestFile(path));
    unlink(path);
}
BENCHMARK(BM_Digest10MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
