/*
 * Joins clients and servers of the message layer and checks delivery order, closing, queued events
 * and bad input. In the tests built on NetPipeFixture, a send leaves bytes in the pipe, pumping
 * carries them to the other end, and messages read there become events that the main thread
 * dispatches to the recording client or server. Arrival therefore needs pumping, and checks wait
 * on a condition with PumpUntil. Tests that need events to stay queued push a wake target, set it
 * to zeros and pop it before they expect a dispatch.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "NetTestSupport.h"
#include "platform/clock.h"
#include "session/net/NetEvents.h"
#include "session/net/NetReadArchive.h"

namespace {

// Answers -1 for a message of another class, since the dynamic_cast then gives null.
int32_t ValueOf(const CPtr<NetMessage>& m)
{
    auto* t = dynamic_cast<NetTestMessage*>(m.Get());
    return t ? t->value : -1;
}

// Turns a received list into numbers that can be compared in one go: a test message gives its
// value, a disconnect -101. Three messages and then a close read as 1, 2, 3, -101, which checks
// the order as well as the content.
std::vector<int32_t> TestValues(const std::vector<CPtr<NetMessage>>& received)
{
    std::vector<int32_t> values;
    for (const auto& m : received)
        values.push_back(m->GetClassId() == NetDisconnectMessage::kNetClassId ? -101 : ValueOf(m));
    return values;
}

} // namespace

TEST(NetLocalPair, SendsTheSameObjectThroughTheQueueAndOneSideClosesBoth)
{
    // Declared first so that it outlives both ends; without a wake window the queued events would
    // not be dispatched.
    NetWakeWindow window;
    NetRecordingServer server;
    auto client = std::make_unique<NetRecordingClient>();
    client->ConnectLocal(server);
    ASSERT_TRUE(client->IsConnected());
    ASSERT_EQ(server.GetConnections().size(), 1u);
    NetServerConnection* serverSide = server.GetConnections()[0];
    // A local pair passes objects and not bytes, so neither end has a reader or a writer.
    EXPECT_FALSE(serverSide->HasReader());

    CPtr<NetTestMessage> m = MakeTestMessage(3);
    client->Send(m);
    EXPECT_TRUE(server.received.empty()); // never inside the send
    ASSERT_TRUE(PumpUntil([&] { return !server.received.empty(); }));
    // Compares pointers: the server gets the sender's own object, not a copy. Its connection is
    // now the receiving side, so a sender should not count on the message staying unchanged after
    // Send.
    EXPECT_EQ(server.received[0].Get(), m.Get());
    EXPECT_EQ(m->GetConnection(), serverSide);
    EXPECT_FALSE(client->GetConnection()->HasWriter());

    serverSide->Send(MakeTestMessage(4));
    ASSERT_TRUE(PumpUntil([&] { return client->received.size() == 1; }));

    // Closing one side has to reach both handlers, once each, and leave the server's list empty.
    client->GetConnection()->CloseTransport();
    ASSERT_TRUE(PumpUntil([&] { return client->disconnects == 1 && server.disconnects == 1; }));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(server.GetConnections().empty());
}

TEST(NetConnection, CloseAfterThreeSendsWritesAllThreeAndLaterSendsAreIgnored)
{
    NetPipeFixture f;
    NetTestClientConnection* end = f.ClientEnd();
    for (int i = 1; i <= 3; ++i)
        f.client->Send(MakeTestMessage(i));
    // Close lets the three queued messages go out first, but a send after it is dropped, which is
    // why 9 is missing from the expected list.
    end->Close();
    end->Close(); // a second close does nothing
    f.client->Send(MakeTestMessage(9));
    // local messages never go on the wire
    end->Send(CPtr<NetMessage>(new NetDisconnectMessage));
    ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1 && f.server->disconnects == 1; }));
    // The single -101 comes from the server's own end closing. Had the disconnect message sent
    // above crossed the wire, a further one could appear here.
    EXPECT_EQ(TestValues(f.server->received), (std::vector<int32_t>{1, 2, 3, -101}));
    EXPECT_EQ(f.pipe->clientsDestroyed, 1);
}

TEST(NetConnection, CloseWithNothingSentClosesTheTransportAtOnce)
{
    NetPipeFixture f;
    NetTestClientConnection* end = f.ClientEnd();
    end->Close();
    // Checked before any pumping: with nothing queued there is no writer to wait for, so the close
    // takes effect inside the call.
    EXPECT_TRUE(end->IsClosed());
    EXPECT_FALSE(end->HasWriter());
    ASSERT_TRUE(f.PumpUntil([&] { return f.server->disconnects == 1; }));
}

TEST(NetConnection, BytesCutAnywhereGiveTheSameMessagesInOrderBeforeTheDisconnect)
{
    // Pieces of one byte cut inside every multi-byte field, five bytes cut at shifting places, and
    // 0 delivers everything at once. The results must not depend on the cut.
    for (size_t split : {size_t(1), size_t(5), size_t(0)}) {
        NetPipeFixture f;
        CPtr<NetTestMessage> big = MakeTestMessage(1, std::string(300, 'x'));
        big->items = {7, 8, 9};
        big->blob.Set("blob", 4);
        f.client->Send(big);
        f.client->Send(MakeTestMessage(2));
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->received.size() == 2; }, split)) << split;
        auto& got = dynamic_cast<NetTestMessage&>(*f.server->received[0]);
        EXPECT_EQ(got.text, big->text);
        EXPECT_EQ(got.items, big->items);
        EXPECT_EQ(got.blob.GetSize(), 4u);
        EXPECT_EQ(ValueOf(f.server->received[1]), 2);
        EXPECT_TRUE(f.ServerEnd()->HasReader());
        EXPECT_FALSE(f.ServerEnd()->HasWriter()); // a connection that only receives
        f.client->Send(MakeTestMessage(3));
        f.client->GetConnection()->Close();
        // The third message and the close travel together, so the disconnect must not overtake a
        // message still being read.
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->disconnects == 1; }, split));
        EXPECT_EQ(TestValues(f.server->received), (std::vector<int32_t>{1, 2, 3, -101}));
    }
}

TEST(NetConnection, UnhandledMessagesAndRefusedUsersClose)
{
    {
        NetPipeFixture f;
        // The client's OnMessage does not accept this class, and an unhandled message makes the
        // client close with kNetCloseUnhandled.
        f.ServerEnd()->Send(CPtr<NetMessage>(new NetTestOtherMessage));
        ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1; }));
        EXPECT_EQ(f.client->closes, (std::vector<int32_t>{kNetCloseUnhandled}));
        EXPECT_FALSE(f.client->IsConnected());
    }
    {
        NetWakeWindow window;
        auto pipe = std::make_shared<NetTestPipe>();
        NetRecordingServer server;
        server.refuseUsers = true;
        // A raw pointer, because AddConnection takes the connection over even when it answers
        // false. The end is closed at once but destroyed later, in the main thread's loop, so it
        // may still be read until the pump below.
        auto* end = new NetTestServerConnection(pipe);
        pipe->server = end;
        EXPECT_FALSE(server.AddConnection(end));
        EXPECT_TRUE(end->IsClosed());
        EXPECT_TRUE(server.GetConnections().empty());
        ASSERT_TRUE(PumpUntil([&] { return pipe->serversDestroyed == 1; }));
    }
    {
        NetWakeWindow window;
        auto pipe = std::make_shared<NetTestPipe>();
        pipe->refuseConnect = true;
        NetClient client;
        // The client must not keep a connection whose Connect threw: it is already destroyed when
        // the exception arrives here.
        EXPECT_THROW(client.Connect(std::make_unique<NetTestClientConnection>(pipe)), NetException);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(pipe->clientsDestroyed, 1);
    }
}

TEST(NetEvents, RemovedDisconnectAndAcceptEventsDestroyTheirConnections)
{
    {
        // a disconnect event removed unhandled destroys its connection all the same
        NetWakeWindow window;
        auto pipe = std::make_shared<NetTestPipe>();
        NetTestClientConnection* end = new NetTestClientConnection(pipe);
        pipe->client = end;
        NetEventQueue::PushWakeTarget(); // posted events wait
        NetEventQueue::SetWakeTarget(0, 0);
        // Queues one disconnect event, which from here on is responsible for destroying the
        // connection.
        end->OnClosed();
        EXPECT_EQ(NetEventQueue::Count(), 1u);
        // Removing the event destroys the connection with it, so end must not be used after this
        // line.
        NetEventQueue::RemoveEvents(end);
        EXPECT_EQ(pipe->clientsDestroyed, 1);
        NetEventQueue::PopWakeTarget();
    }
    {
        // a server destroyed while an accept waits destroys the new connection
        NetWakeWindow window;
        auto pipe = std::make_shared<NetTestPipe>();
        auto server = std::make_unique<NetRecordingServer>();
        NetEventQueue::PushWakeTarget();
        NetEventQueue::SetWakeTarget(0, 0);
        NetEventQueue::Post(std::make_unique<NetServerAcceptConnectionEvent>(
            *server, std::make_unique<NetTestServerConnection>(pipe)));
        // The accept event names this server, so the server's destruction has to take it out of
        // the queue; left there, it would refer to a dead object. The connection inside the event
        // goes with it.
        server.reset();
        EXPECT_EQ(pipe->serversDestroyed, 1);
        EXPECT_EQ(NetEventQueue::Count(), 0u);
        NetEventQueue::PopWakeTarget();
    }
}

TEST(NetEvents, ADetachedClientGetsNoQueuedMessage)
{
    NetPipeFixture f;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(0, 0); // nothing dispatches until the target returns
    f.ServerEnd()->Send(MakeTestMessage(1));
    // The pipe is pumped as the step while events are held back, so the message is read and queued
    // but not yet handed to the client.
    ASSERT_TRUE(::PumpUntil([&] { return NetEventQueue::Count() == 1; }, [&] { f.pipe->Pump(); }));
    // Fetched before the detach, as the test still has to close this end itself afterwards.
    NetClientConnection* end = f.client->GetConnection();
    f.client->OnDisconnected(); // detach
    NetEventQueue::PopWakeTarget();
    // The event is dispatched now, after the detach, and must find no client to deliver to.
    NetEventQueue::ProcessEvents();
    EXPECT_TRUE(f.client->received.empty());
    // The null pipe->client shows that the detached end was destroyed too, not just closed.
    end->CloseTransport();
    ASSERT_TRUE(f.PumpUntil([&] { return f.server->disconnects == 1 && f.pipe->client == nullptr; }));
}

TEST(NetEvents, InvalidDataClosesAServerEndGracefullyAndAClientEndAtOnce)
{
    {
        NetPipeFixture f;
        NetEventQueue::PushWakeTarget();
        NetEventQueue::SetWakeTarget(0, 0);
        f.pipe->Block(true); // what the server sends waits in its queue
        f.ServerEnd()->Send(MakeTestMessage(5));
        // The first four bytes of a message are its class id, low byte first; these give
        // 2147483647, which no class here uses.
        f.pipe->InjectToServer({0xff, 0xff, 0xff, 0x7f});
        ASSERT_TRUE(::PumpUntil([&] { return NetEventQueue::Count() == 1; }));
        NetEventQueue::PopWakeTarget();
        NetEventQueue::ProcessEvents();
        EXPECT_EQ(f.server->drops, (std::vector<int32_t>{kNetCloseInvalidData}));
        // Dead but not closed: the end takes no more traffic, yet the message 5 queued before the
        // bad bytes still goes out once the pipe is released.
        EXPECT_TRUE(f.ServerEnd()->IsDead());
        EXPECT_FALSE(f.ServerEnd()->IsClosed()); // still sending
        f.pipe->Block(false);
        ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1; }));
        EXPECT_EQ(TestValues(f.client->received), (std::vector<int32_t>{5, -101}));
    }
    {
        NetPipeFixture f;
        {
            // The bytes go straight into the pipe's buffer, past its methods, so the test takes
            // the mutex itself.
            std::lock_guard<std::mutex> lock(f.pipe->mutex);
            f.pipe->toClient = {1, 0, 0, 0, 0, 0, 0, 0};
        }
        ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1; }));
        EXPECT_EQ(f.client->closes, (std::vector<int32_t>{kNetCloseInvalidData}));
    }
}

TEST(NetConnection, HostileInputEndsInAClosedConnection)
{
    // A valid start for NetTestMessage: class id 200, the marker, and value 1, with integers
    // stored low byte first. The tails continue in the order of Serialise: text, item count,
    // items, blob.
    const std::vector<uint8_t> head{200, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe, 1, 0, 0, 0};
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> b = head;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool stall;
    };
    // The tails claim far more than they carry. The first gives a text length of 65537 with no
    // characters behind it; the vector case has an empty text and then a count of 2147483647; the
    // blob case has an empty text, no items and then a size of 4294967295.
    const std::vector<Case> cases = {
        {"over-long text", with({0x01, 0x00, 0x01, 0x00}), false},
        {"huge blob", with({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}), false},
        {"huge vector count", with({0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}), false},
        {"unknown id", {46, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe}, false},
        {"abstract id", {1, 0, 0, 0, 0xff, 0xca, 0xed, 0xfe}, false},
        {"reversed marker", {200, 0, 0, 0, 0xfe, 0xed, 0xca, 0xff}, false},
        {"stall mid-message", {200, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Set before the fixture is built and put back after its scope ends, so that no connection
        // outlives the clock it reads.
        platform::ManualClock clock(1000);
        platform::SetClock(&clock);
        {
            NetPipeFixture f;
            f.pipe->InjectToServer(c.bytes, 1);
            if (c.stall) {
                // Real time passes here but the manual clock stands still, so an unfinished
                // message alone must not cause a drop. Only the Advance that follows makes the
                // stall due.
                PumpFor(150);
                EXPECT_TRUE(f.server->drops.empty()) << c.name;
                clock.Advance(NetReadArchive::kStallMs);
            }
            ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1; })) << c.name;
            EXPECT_EQ(f.server->drops, (std::vector<int32_t>{kNetCloseInvalidData})) << c.name;
            EXPECT_TRUE(f.server->GetConnections().empty()) << c.name;
        }
        platform::SetClock(nullptr);
    }
}

TEST(NetConnection, SilenceBetweenMessagesIsAllowed)
{
    platform::ManualClock clock(1000);
    platform::SetClock(&clock);
    {
        NetPipeFixture f;
        f.client->Send(MakeTestMessage(1));
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->received.size() == 1; }));
        // Ten times the stall limit passes with no message begun. The limit counts inside a
        // message, as in the stall case above, not between two messages.
        clock.Advance(10 * NetReadArchive::kStallMs);
        // Gives the connection real time to notice the new clock value; without it the next send
        // might hide a wrong drop.
        PumpFor(150, [&] { f.pipe->Pump(); });
        f.client->Send(MakeTestMessage(2));
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->received.size() == 2; }));
        EXPECT_TRUE(f.server->drops.empty());
    }
    platform::SetClock(nullptr);
}

TEST(NetConnection, ASlowDispatchPausesTheTransportUntilItDrains)
{
    NetPipeFixture f;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(0, 0); // the main thread dispatches nothing meanwhile
    // 600 encoded messages are more than kMaxPendingEvents, so the limit is reached while bytes
    // remain.
    std::vector<uint8_t> burst;
    for (int i = 0; i < 600; ++i) {
        CPtr<NetTestMessage> m = MakeTestMessage(i);
        const auto bytes = EncodeMessage(*m);
        burst.insert(burst.end(), bytes.begin(), bytes.end());
    }
    f.pipe->InjectToServer(burst, 40);
    ASSERT_TRUE(::PumpUntil([&] { return f.ServerEnd()->GetPendingEvents() >= NetConnection::kMaxPendingEvents; }));
    // Keeps offering bytes for a while, so the equality below shows that the count stays at the
    // limit and does not merely pass it.
    PumpFor(150, [&] { f.pipe->Pump(40); });
    // the reader holds off: no more events than the limit, and the transport is told to pause
    EXPECT_EQ(f.ServerEnd()->GetPendingEvents(), NetConnection::kMaxPendingEvents);
    // One more message, with value 600, arrives while the end is paused; its bytes have to wait in
    // the pipe behind the rest.
    f.pipe->InjectToServer(EncodeMessage(*MakeTestMessage(600)), 4);
    EXPECT_TRUE(f.pipe->serverPaused);
    EXPECT_FALSE(f.pipe->toServer.empty());
    NetEventQueue::PopWakeTarget();
    // 600 from the burst plus the late one make 601. With 600 as the last value, the pause has
    // lost nothing and kept the late message last.
    ASSERT_TRUE(f.PumpUntil([&] { return f.server->received.size() == 601; }, 40));
    EXPECT_EQ(ValueOf(f.server->received.back()), 600);
}

TEST(NetConnection, AWriterQueueAPeerNeverTakesClosesTheConnection)
{
    NetPipeFixture f;
    f.pipe->Block(true);
    CPtr<NetTestMessage> m = MakeTestMessage(1);
    // Each message carries 1 MiB, so ten sends offer about 10 MiB to a pipe that takes nothing;
    // the connection must give up somewhere on the way.
    m->blob.SetSize(1u << 20);
    for (int i = 0; i < 10 && !f.ClientEnd()->IsDead(); ++i)
        f.client->Send(m);
    EXPECT_TRUE(f.ClientEnd()->IsDead());
    // The pipe is still blocked here, so this close cannot wait for the queue to drain.
    ASSERT_TRUE(f.PumpUntil([&] { return f.client->disconnects == 1 && f.server->disconnects == 1; }));
}

TEST(NetClient, SendFromAnotherThreadWhileTheMainThreadCloses)
{
    // Repeated because the close meets the other thread's sends at a different moment each time.
    for (int round = 0; round < 5; ++round) {
        NetPipeFixture f;
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        std::thread game([&] {
            while (!stop) {
                f.client->Send(MakeTestMessage(sent++));
                std::this_thread::yield();
            }
        });
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->received.size() >= 3; }));
        f.client->Close();
        // Waits until the connection is destroyed while the thread goes on calling Send, so the
        // client has to guard its pointer against that.
        ASSERT_TRUE(f.PumpUntil([&] { return f.server->disconnects == 1 && f.pipe->client == nullptr; }));
        // not connected any more: sends do nothing
        PumpFor(20);
        stop = true;
        // The thread uses the fixture by reference, so it has to be joined before the round ends.
        game.join();
        EXPECT_FALSE(f.client->IsConnected());
    }
}

TEST(NetServer, AConnectionRemovedFromItsServerDropsWhatArrives)
{
    NetPipeFixture f;
    NetTestServerConnection* end = f.ServerEnd();
    f.server->RemoveConnection(end);
    EXPECT_EQ(end->GetServer(), nullptr);
    f.client->Send(MakeTestMessage(1));
    // The end still reads its bytes after the removal; waiting for the reader makes sure the
    // message had a chance to arrive and was dropped, not merely late.
    ASSERT_TRUE(f.PumpUntil([&] { return end->HasReader(); }));
    PumpFor(100, [&] { f.pipe->Pump(); });
    EXPECT_TRUE(f.server->received.empty());
    EXPECT_EQ(end->GetPendingEvents(), 0);
    // The server no longer knows this end, so the test closes it.
    end->CloseTransport();
    ASSERT_TRUE(f.PumpUntil([&] { return f.pipe->server == nullptr && f.client->disconnects == 1; }));
    EXPECT_EQ(f.server->disconnects, 0); // nobody to tell
}
