/*
 * Runs the TCP transport over real loopback sockets, from listening and connecting to error texts
 * and the ways a connection ends. TcpFixture joins a listening server and a client, while other
 * tests put a plain Socket at one end to decide when the peer reads, closes or stays silent.
 * Messages and disconnects arrive as events, so tests pump until a condition holds before they
 * check. A NetWakeWindow has to exist while they do. Where a send must block, socket buffers are
 * shrunk or large messages queued until it does.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <numeric>

#include "NetTestSupport.h"
#include "platform/net.h"
#include "session/net/Win32TCPIP.h"

namespace {

using platform::net::Socket;

constexpr const char* kLoopback = "127.0.0.1";

// The cast is unchecked, so this is only for messages known to be test messages.
int ValueOf(const CPtr<NetMessage>& m) { return static_cast<NetTestMessage*>(m.Get())->value; }

// A client end that records the pieces it is handed instead of reading them.
class RecordingClientConnection : public Win32TCPIPClientConnection {
public:
    std::vector<size_t> pieces;
    std::vector<uint8_t> bytes;

protected:
    // Nothing is parsed, so a peer can send arbitrary bytes. Returning true reports the piece as
    // accepted.
    bool DeliverReceivedBytes(const uint8_t* data, size_t count) override
    {
        pieces.push_back(count);
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }
};

// A raw peer accepted by a plain listening socket.
bool AcceptWithin(Socket& listener, Socket& into)
{
    // Tries again while pumping, since the connection may not have come in yet.
    return PumpUntil([&] { return listener.Accept(into) == 0; });
}

// Gives the error's text, or "connected" so that an unexpected success shows as a mismatch.
// Exceptions of other types pass through and fail the test.
std::string ConnectError(const std::string& host, int port, std::uint32_t timeoutMs = 10000)
{
    Win32TCPIPClientConnection connection;
    connection.SetAddress(host, port);
    connection.SetConnectTimeout(timeoutMs);
    try {
        connection.Connect();
    } catch (const Win32NetException& e) {
        return e.what();
    }
    return "connected";
}

// A server listening on the loopback address and a client connected to it.
struct TcpFixture {
    TcpFixture()
    {
        // Port and address have to be set before AddListener, which starts listening at once.
        auto l = std::make_unique<Win32TCPIPListener>();
        l->SetPort(port);
        l->SetBindAddress(kLoopback);
        listener = l.get();
        server->AddListener(std::move(l));
    }
    ~TcpFixture()
    {
        // Reset by hand rather than left to member destruction, so that the pumping below can
        // still use the window.
        client.reset();
        server.reset();
        // the disconnect events destroy both ends
        PumpFor(50);
    }
    void Join()
    {
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        // Connecting by name covers the lookup as well.
        connection->SetAddress("localhost", port);
        client->Connect(std::move(connection));
        // Connect can return before the server has accepted, so the server's side is waited for. A
        // failed ASSERT leaves only this function, and callers may still find no server end.
        ASSERT_TRUE(PumpUntil([&] { return server->GetConnections().size() == 1; }));
    }
    // Null before the accept and again once the connection has been dropped.
    NetServerConnection* ServerEnd() { return server->GetConnections().empty() ? nullptr : server->GetConnections()[0]; }

    // Declared first, so it exists before the server and the client and outlives them.
    NetWakeWindow window;
    int port = platform::net::FindFreePort(kLoopback);
    std::unique_ptr<NetRecordingServer> server = std::make_unique<NetRecordingServer>();
    std::unique_ptr<NetRecordingClient> client = std::make_unique<NetRecordingClient>();
    Win32TCPIPListener* listener = nullptr;
};

int GetIntOption(int fd, int level, int name)
{
    // Stays -1 if the option cannot be read, which matches none of the expected values.
    int value = -1;
    socklen_t len = sizeof value;
    getsockopt(fd, level, name, &value, &len);
    return value;
}

// A peer with a small receive buffer that never reads (the loopback's own
// buffers would otherwise take megabytes).
int SmallReceiverConnectedTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting, because the TCP handshake settles the window on the basis of this
    // buffer.
    int size = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The descriptor is closed here on failure. On success it belongs to the caller, who must
    // close it.
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// With a small buffer at the other end too, little data is needed before a send blocks. The cast
// throws if the connection is not a TCP one.
void SetSmallSendBuffer(NetServerConnection& end)
{
    int size = 4096;
    const int fd = dynamic_cast<Win32TCPIPServerConnection&>(end).GetSocket().GetDescriptor();
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

} // namespace

TEST(TcpTransport, ThreeHundredBytesAreReadAs128And128And44InOrder)
{
    NetWakeWindow window;
    const int port = platform::net::FindFreePort(kLoopback);
    ASSERT_NE(port, 0);
    Socket listener;
    ASSERT_EQ(listener.Listen(kLoopback, port, 5), 0);
    RecordingClientConnection client;
    client.SetAddress(kLoopback, port);
    // The system completes the connection from the listener's queue, so this returns although
    // nobody has accepted yet.
    client.Connect();
    Socket peer;
    ASSERT_TRUE(AcceptWithin(listener, peer));
    std::vector<uint8_t> sent(300);
    // The bytes count from 0 to 255 and then from 0 to 43, so a piece out of place changes the
    // sequence.
    std::iota(sent.begin(), sent.end(), 0);
    ASSERT_EQ(peer.SendAll(sent.data(), sent.size()), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.bytes.size() == 300; }));
    // One send of 300 bytes is handed on in pieces of at most 128, with the rest of 44 last.
    EXPECT_EQ(client.pieces, (std::vector<size_t>{128, 128, 44}));
    EXPECT_EQ(client.bytes, sent);
}

TEST(TcpTransport, FailuresGiveTheirTextsAndTheReportSentenceOnlyWhereItBelongs)
{
    NetWakeWindow window;
    const std::string report = "\n\nThis error should never occur, please report to Kestrel Games!";
    const int port = platform::net::FindFreePort(kLoopback);
    // Occupies the port, so that the listener below finds it in use.
    Socket holder;
    ASSERT_EQ(holder.Listen(kLoopback, port, 5), 0);
    {
        Win32TCPIPListener listener;
        listener.SetBindAddress(kLoopback);
        listener.SetPort(port);
        NetServer server;
        try {
            listener.Listen(server);
            FAIL() << "listened on a port in use";
        } catch (const Win32NetException& e) {
            EXPECT_STREQ(e.what(), "TCP/IP Error: Address already in use.");
            // The Windows sockets number for an address in use, whatever number the system itself
            // gives.
            EXPECT_EQ(e.GetErrorCode(), 10048);
            EXPECT_FALSE(e.HasReportSentence());
        }
    }
    holder.Close();
    // Nothing listens on the port any more, so the loopback refuses at once instead of timing out.
    EXPECT_EQ(ConnectError(kLoopback, port), "TCP/IP Error: Connection refused.");
    // a port outside the range binds nothing and connects nowhere
    for (int bad : {0, -1, 65536, 131072 + 1944}) {
        // The last value is 2 * 65536 + 1944. Cut to 16 bits it would pass as port 1944, so the
        // range has to be checked before the number is narrowed.
        Win32TCPIPListener listener;
        listener.SetBindAddress(kLoopback);
        listener.SetPort(bad);
        NetServer server;
        EXPECT_THROW(listener.Listen(server), Win32NetException) << bad;
        EXPECT_EQ(ConnectError(kLoopback, bad), "TCP/IP Error: Invalid argument.") << bad;
    }
    EXPECT_EQ(std::string(Win32NetException(12345).what()), "TCP/IP Error: Unknown network error" + report);
    // A known error can carry the report sentence too, so having a text of its own does not decide
    // it.
    EXPECT_EQ(std::string(Win32NetException(10038).what()), "TCP/IP Error: Socket operation on non-socket." + report);
    EXPECT_EQ(std::string(Win32NetException(platform::net::FromAddressInfoError(EAI_NONAME, 0)).what()),
              "TCP/IP Error: Host not found.");
    struct Case {
        int err;
        int code;
    };
    // ECONNRESET and EPIPE share one code, since a send to a peer that has gone can fail with
    // either.
    for (Case c : {Case{ECONNREFUSED, 10061}, Case{EADDRINUSE, 10048}, Case{ETIMEDOUT, 10060},
                   Case{ECONNRESET, 10054}, Case{EPIPE, 10054}, Case{ENETUNREACH, 10051},
                   Case{EHOSTUNREACH, 10065}, Case{EINVAL, 10022}})
        EXPECT_EQ(platform::net::FromErrno(c.err), c.code) << c.err;
}

TEST(TcpTransport, AConnectThatGetsNoAnswerGivesUpWithConnectionTimedOut)
{
    NetWakeWindow window;
    // a listener that accepts nothing and whose queue is full drops further
    // connection requests unanswered, as a host that is not there does
    const int port = platform::net::FindFreePort(kLoopback);
    Socket listener;
    ASSERT_EQ(listener.Listen(kLoopback, port, 0), 0);
    std::vector<std::unique_ptr<Socket>> queued;
    std::string last;
    // Even a queue length of 0 lets some connection in, and how many depends on the system. The
    // loop goes on until one gets no answer, with 300 ms for each try.
    for (int i = 0; i < 8; ++i) {
        auto s = std::make_unique<Socket>();
        if (s->Connect(kLoopback, port, 300) != 0) {
            // Built without a code, the exception takes the last network error, so no other
            // network call may come in between.
            last = Win32NetException().what();
            break;
        }
        // Kept to the end of the test, so that its connection stays in the listener's queue.
        queued.push_back(std::move(s));
    }
    // Still empty, and so a failure, if all eight tries connected.
    EXPECT_EQ(last, "TCP/IP Error: Connection timed out.");
}

TEST(TcpTransport, MessagesTravelBothWaysAndTheSocketsAreSetUpForPlay)
{
    TcpFixture f;
    f.Join();
    ASSERT_NE(f.ServerEnd(), nullptr);
    EXPECT_EQ(f.ServerEnd()->GetVersion(), 999999);
    f.client->Send(MakeTestMessage(7, "over the wire"));
    ASSERT_TRUE(PumpUntil([&] { return f.server->received.size() == 1; }));
    EXPECT_EQ(ValueOf(f.server->received[0]), 7);
    f.ServerEnd()->Send(MakeTestMessage(8));
    ASSERT_TRUE(PumpUntil([&] { return f.client->received.size() == 1; }));
    EXPECT_EQ(ValueOf(f.client->received[0]), 8);

    auto* end = dynamic_cast<Win32TCPIPServerConnection*>(f.ServerEnd());
    ASSERT_NE(end, nullptr);
    const int fd = end->GetSocket().GetDescriptor();
    // Small messages go out at once instead of being gathered into larger packets.
    EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_NODELAY), 1);
    EXPECT_EQ(GetIntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // After 30 seconds of silence a probe goes out every 10 seconds, and three without an answer
    // end the connection. A vanished host is thus noticed after about a minute.
    EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
    // Keeps a program started from this process from inheriting the socket and holding the
    // connection open.
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST(TcpTransport, APeerThatClosesOrResetsEndsInOneDisconnect)
{
    std::signal(SIGPIPE, SIG_DFL); // a send that raised it would end the test program
    for (const bool reset : {false, true}) {
        TcpFixture f;
        Socket peer;
        ASSERT_EQ(peer.Connect(kLoopback, f.port), 0);
        ASSERT_TRUE(PumpUntil([&] { return f.server->GetConnections().size() == 1; }));
        if (reset) {
            // Lingering with a time of zero makes close send a reset instead of an orderly end.
            linger l{1, 0};
            setsockopt(peer.GetDescriptor(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        peer.Close();
        // the server keeps sending into the gone peer meanwhile
        for (int i = 0; i < 20; ++i)
            if (NetServerConnection* end = f.ServerEnd())
                end->Send(MakeTestMessage(i));
        ASSERT_TRUE(PumpUntil([&] { return f.server->disconnects == 1 && f.server->GetConnections().empty(); }))
            << (reset ? "reset" : "closed");
        // Gives a second disconnect the time to arrive and be counted.
        PumpFor(50);
        EXPECT_EQ(f.server->disconnects, 1);
    }
    {
        TcpFixture f;
        f.Join();
        f.client->Close();
        ASSERT_TRUE(PumpUntil([&] { return f.server->disconnects == 1 && f.server->GetConnections().empty(); }));
        // With the server gone as well, a disconnect meant for the client would be dispatched by
        // the pumping that follows.
        f.server.reset();
        PumpFor(50);
        EXPECT_EQ(f.client->disconnects, 0); // its own close detached it first
    }
}

TEST(TcpTransport, APeerThatNeverReadsEndsTheConnectionOnceTheSendGivesUp)
{
    // Shortened before the connection is made, so that the blocked send gives up within the time
    // the test waits.
    Socket::SetSendTimeoutForTests(300);
    TcpFixture f;
    const int peer = SmallReceiverConnectedTo(f.port);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(PumpUntil([&] { return f.server->GetConnections().size() == 1; }));
    // Put back as soon as the connection exists, so that later sockets get the usual timeout.
    Socket::SetSendTimeoutForTests(Socket::kSendTimeoutMs);
    SetSmallSendBuffer(*f.ServerEnd());
    CPtr<NetTestMessage> m = MakeTestMessage(1);
    // Sixty messages of 64 KiB make 3.75 MiB, far more than the two small buffers hold.
    m->blob.SetSize(64u << 10);
    // well below the writer queue's cap: the blocked send itself must end it
    for (int i = 0; i < 60; ++i)
        f.ServerEnd()->Send(m);
    ASSERT_TRUE(PumpUntil([&] { return f.server->disconnects == 1 && f.server->GetConnections().empty(); }));
    // Closed only now, as an earlier close would itself end the connection.
    close(peer);
}

TEST(TcpTransport, AWriterQueueAPeerNeverTakesClosesAtItsCap)
{
    TcpFixture f;
    Socket peer;
    ASSERT_EQ(peer.Connect(kLoopback, f.port), 0);
    ASSERT_TRUE(PumpUntil([&] { return f.server->GetConnections().size() == 1; }));
    CPtr<NetTestMessage> m = MakeTestMessage(1);
    m->blob.SetSize(1u << 20);
    // Stays usable through the loop because nothing is dispatched there. The pumping further down
    // destroys the connection.
    NetServerConnection* end = f.ServerEnd();
    // Each message carries 1 MiB, so the cap must be reached within 40 MiB. The loop stops as soon
    // as the connection is dead.
    for (int i = 0; i < 40 && !end->IsDead(); ++i)
        end->Send(m);
    EXPECT_TRUE(end->IsDead());
    // the writer, blocked in its send, is released by the close
    ASSERT_TRUE(PumpUntil([&] { return f.server->disconnects == 1 && f.server->GetConnections().empty(); }));
}

TEST(TcpTransport, AFailedAcceptPostsNothingAndKeepsNoConnection)
{
    TcpFixture f;
    // Counted beforehand, so that events already waiting do not matter.
    const size_t queued = NetEventQueue::Count();
    f.listener->OnAccept(); // nothing is pending: the accept fails
    EXPECT_EQ(NetEventQueue::Count(), queued);
    PumpFor(20);
    EXPECT_TRUE(f.server->GetConnections().empty());
}

TEST(TcpTransport, ASlowDispatchPausesTheSocketUntilItDrains)
{
    TcpFixture f;
    f.Join();
    // Saves the present wake target, so that the pop further down brings dispatching back.
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(0, 0); // the main thread dispatches nothing meanwhile
    for (int i = 0; i < 1000; ++i)
        f.ServerEnd()->Send(MakeTestMessage(i));
    NetConnection* clientEnd = f.client->GetConnection();
    ASSERT_TRUE(PumpUntil([&] { return clientEnd->GetPendingEvents() >= NetConnection::kMaxPendingEvents; }));
    // Time in which a socket that was not paused would read on past the limit.
    PumpFor(100);
    // Exactly the limit, so reading stopped there and did not overshoot.
    EXPECT_EQ(clientEnd->GetPendingEvents(), NetConnection::kMaxPendingEvents);
    NetEventQueue::PopWakeTarget();
    // Dispatching lowers the pending count and lets the socket read again. All 1000 must arrive,
    // so the pause lost none.
    ASSERT_TRUE(PumpUntil([&] { return f.client->received.size() == 1000; }));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ValueOf(f.client->received[static_cast<size_t>(i)]), i);
}

TEST(TcpTransport, TheMachineHasANameAndItsLoopbackAddressComesLast)
{
    EXPECT_FALSE(platform::net::GetHostName().empty());
    const auto addresses = platform::net::GetLocalAddresses();
    ASSERT_FALSE(addresses.empty());
    // Coming last, the loopback address is taken first only on a machine that has no other.
    EXPECT_EQ(addresses.back(), "127.0.0.1");
    const Network* tcp = nullptr;
    for (const Network* n : Network::GetNetworks())
        if (n->GetName() == "TCP/IP")
            tcp = n;
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->GetDescription(), "Play over the internet, or a TCP/IP local area network");
}
