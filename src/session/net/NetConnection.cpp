/*
 * Carries messages between the main thread and a transport. Send queues a message for the writer
 * thread, which serialises it to the transport; DeliverBytes passes received bytes on and wakes
 * the reader thread, which rebuilds messages and hands them to OnMessageReceived to be posted as
 * events. The dead flag stops sending and the closed flag stops receiving, and OnClosed sets them
 * in that order around stopping the threads. The in-process pair skips threads and bytes and
 * passes message objects directly.
 */
#include "session/net/NetConnection.h"

#include <chrono>
#include <thread>

#include "foundation/base/NetEventQueue.h"
#include "platform/clock.h"
#include "session/net/NetArchive.h"
#include "session/net/NetEvents.h"
#include "session/net/GNFileTransfer.h"
#include "session/net/NetHandler.h"
#include "session/net/NetReadArchive.h"

// The total is returned under the same lock, so the caller's limit check belongs to this very
// push. The size is kept with the entry so that Pop subtracts exactly what was added.
size_t NetMessageQueue::Push(CPtr<NetMessage> message, size_t bytes)
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    m_entries.emplace_back(std::move(message), bytes);
    m_bytes += bytes;
    return m_bytes;
}

// True with a null message is the end marker, so callers must test the result and not the message.
bool NetMessageQueue::Pop(CPtr<NetMessage>& message)
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    if (m_entries.empty())
        return false;
    message = std::move(m_entries.front().first);
    m_bytes -= m_entries.front().second;
    m_entries.pop_front();
    return true;
}

size_t NetMessageQueue::GetBytes()
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    return m_bytes;
}

size_t NetMessageQueue::GetCount()
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    return m_entries.size();
}

// The archive keeps the version it is given here, so a later SetVersion does not reach a thread
// that has already been made.
NetMessageWriter::NetMessageWriter(NetConnection& connection, int32_t version)
    : m_archive(std::make_unique<NetWriteArchive>(connection, version)), m_connection(connection)
{
}

NetMessageWriter::~NetMessageWriter() { Stop(); }

void NetMessageWriter::Run()
{
    for (;;) {
        CPtr<NetMessage> message;
        if (!m_queue.Pop(message)) {
            Sleep(NetReadArchive::kWaitMs);
            continue;
        }
        // Nothing follows the marker, because Close marks the connection dead before pushing it.
        // The thread idles on until StopThreads ends it.
        if (!message) {
            NetEventQueue::Post(std::make_unique<NetConnectionTimeToDieEvent>(m_connection));
            continue;
        }
        try {
            m_archive->TransferQueuedMessage(message);
            m_connection.FlushBytes();
        } catch (const NetException&) {
            // The transport failed; it reports the closed connection itself.
            return;
        } catch (const ThreadTerminatedException&) {
            // Passed on so that an ordinary stop is not taken for a broken stream by the handler
            // below.
            throw;
        } catch (...) {
            // A message that could not be written whole has broken the stream.
            NetEventQueue::Post(std::make_unique<NetConnectionTimeToDieEvent>(m_connection));
            return;
        }
    }
}

NetMessageReader::NetMessageReader(NetConnection& connection, int32_t version)
    : m_archive(std::make_unique<NetReadArchive>(&connection, version)), m_connection(connection)
{
}

NetMessageReader::~NetMessageReader() { Stop(); }

void NetMessageReader::Run()
{
    for (;;) {
        // At 256 undispatched events no further message is taken and the bytes stay in the
        // archive. The flag tells StopThreads not to wait for a reader that is itself waiting for
        // the main thread.
        while (m_connection.GetPendingEvents() >= NetConnection::kMaxPendingEvents) {
            m_holdingOff = true;
            Sleep(NetReadArchive::kWaitMs);
        }
        m_holdingOff = false;
        CPtr<NetMessage> message;
        try {
            m_archive->TransferQueuedMessage(message);
        } catch (const ThreadTerminatedException&) {
            throw;
        } catch (...) {
            // Whatever the peer's bytes make fail (a wrong marker, an unknown or
            // abstract class, a length that cannot fit, memory) is invalid data.
            m_connection.m_readFailed = true;
            NetEventQueue::Post(std::make_unique<NetErrorEvent>(m_connection, NetErrorEvent::kInvalidData));
            return;
        }
        m_connection.OnMessageReceived(message.Get());
    }
}

NetConnection::NetConnection()
{
    RegisterNetMessageClasses();
    RegisterFileTransferMessageClasses();
}

NetConnection::~NetConnection()
{
    // Threads go first, since a running one could post an event for this connection after the
    // removal. Derived destructors must already have stopped them, because the reader calls the
    // virtual OnMessageReceived.
    StopThreads();
    NetEventQueue::RemoveEvents(this);
}

void NetConnection::StopThreads()
{
    // Holding both locks keeps Send and DeliverBytes from using a thread while it is taken down. A
    // second call finds both pointers empty and does nothing.
    ThreadMultiResourceLock locks;
    locks.Add(m_readerLock);
    locks.Add(m_writerLock);
    locks.LockAll();
    if (m_reader) {
        // Whole messages that arrived before the close still reach the owner: the
        // reader takes what is buffered before it stops (unless it holds off for
        // the main thread, which is the one waiting here).
        const std::uint32_t start = platform::GetClock().Ticks();
        while (m_reader->IsRunning() && !m_reader->IsHoldingOff() && m_reader->GetArchive().GetBuffered() > 0 &&
               platform::GetClock().Ticks() - start < kCloseDrainMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_reader->Stop();
        m_reader.reset();
    }
    // The writer gets no such wait: what is still queued is dropped with it. Close is the way to
    // have it sent first.
    if (m_writer) {
        m_writer->Stop();
        m_writer.reset();
    }
}

void NetConnection::Send(NetMessage* message)
{
    if (!message)
        return;
    CPtr<NetMessage> hold(message);
    // Local classes never travel.
    if (IsDead() || message->GetClassId() < 0)
        return;
    // Measuring runs Serialise on the caller's thread before the lock is taken. The writer runs it
    // again later, so a message must not be changed once it has been sent.
    const size_t bytes = MeasureNetMessage(*message, m_version);
    bool stalled = false;
    {
        ThreadResourceLock lock(m_writerLock, ThreadLockWait::Unstoppable);
        // Tested again under the lock that Close holds while marking the connection dead, so no
        // message can land behind the end marker.
        if (IsDead())
            return;
        if (!m_writer) {
            m_writer = std::make_unique<NetMessageWriter>(*this, m_version);
            m_writer->Start();
        }
        const size_t queued = m_writer->GetQueue().Push(std::move(hold), bytes);
        m_writer->Wake();
        // Exactly 8 MiB still passes. Send may run on any thread, so closing is left to an event,
        // posted after the lock is released.
        if (queued > kMaxQueuedBytes) {
            // The peer takes nothing: give up on it rather than hold its backlog.
            MarkDead();
            stalled = true;
        }
    }
    if (stalled)
        NetEventQueue::Post(std::make_unique<NetConnectionTimeToDieEvent>(*this));
}

bool NetConnection::DeliverBytes(const uint8_t* bytes, size_t count)
{
    {
        ThreadResourceLock lock(m_readerLock, ThreadLockWait::Unstoppable);
        // After invalid data, or once closed, nothing more is read.
        if (IsClosed() || m_readFailed)
            return true;
        if (!m_reader) {
            m_reader = std::make_unique<NetMessageReader>(*this, m_version);
            m_reader->Start();
        }
        // The bytes are handed over before the wake, so the reader finds them. With no target set
        // they go nowhere.
        if (m_receiveNotify)
            m_receiveNotify->OnBytesReceived(this, bytes, count);
        m_reader->Wake();
    }
    return WantsBytes();
}

bool NetConnection::WantsBytes()
{
    // 255 pending events still allow more and 256 do not, while the buffer may hold exactly 1 MiB.
    // Before the first delivery there is no reader, and the answer is true.
    if (GetPendingEvents() >= kMaxPendingEvents)
        return false;
    ThreadResourceLock lock(m_readerLock, ThreadLockWait::Unstoppable);
    return !m_reader || m_reader->GetArchive().GetBuffered() <= kMaxBufferedBytes;
}

bool NetConnection::HasReader()
{
    ThreadResourceLock lock(m_readerLock, ThreadLockWait::Unstoppable);
    return m_reader != nullptr;
}

bool NetConnection::HasWriter()
{
    ThreadResourceLock lock(m_writerLock, ThreadLockWait::Unstoppable);
    return m_writer != nullptr;
}

void NetConnection::Close()
{
    {
        // With a writer, the empty entry goes behind everything queued and the writer asks for the
        // close when it gets there. Without one, nothing is waiting and the transport closes at
        // once, outside this block because OnClosed leads to StopThreads, which takes the same
        // lock.
        ThreadResourceLock lock(m_writerLock, ThreadLockWait::Unstoppable);
        if (IsDead())
            return;
        MarkDead();
        if (m_writer) {
            m_writer->GetQueue().Push(CPtr<NetMessage>());
            m_writer->Wake();
            return;
        }
    }
    CloseTransport();
}

void NetConnection::OnClosed()
{
    // Marked first, so that no Send starts a new writer after StopThreads has removed the old one.
    MarkDead();
    // Closed only once the reader has posted what it had: it drops messages after that.
    StopThreads();
    m_closed = true;
}

void NetClientConnection::OnMessageReceived(NetMessage* message)
{
    if (!message || IsClosed())
        return;
    NetEventQueue::Post(std::make_unique<NetClientMessageReceivedEvent>(*this, message));
}

void NetClientConnection::OnClosed()
{
    // Read before the base call sets the flag, so repeated closes post one disconnect event. It is
    // posted after the reader has stopped, behind the messages that the reader posted.
    const bool first = !IsClosed();
    NetConnection::OnClosed();
    if (first)
        NetEventQueue::Post(std::make_unique<NetClientDisconnectEvent>(this));
}

NetServerConnection::NetServerConnection() = default;
// Stops the reader while m_server and this class's OnMessageReceived, which it uses, still exist.
NetServerConnection::~NetServerConnection() { StopThreads(); }

void NetServerConnection::SetUser(std::unique_ptr<NetUser> user) { m_user = std::move(user); }

void NetServerConnection::OnMessageReceived(NetMessage* message)
{
    if (!message || IsClosed() || !GetServer())
        return;
    NetEventQueue::Post(std::make_unique<NetServerMessageReceivedEvent>(*this, message));
}

void NetServerConnection::OnClosed()
{
    const bool first = !IsClosed();
    NetConnection::OnClosed();
    if (first)
        NetEventQueue::Post(std::make_unique<NetServerDisconnectEvent>(this));
}

void PairLocalConnections(NetClientLocalConnection& client, NetServerLocalConnection& server)
{
    client.SetPeer(&server);
    server.SetPeer(&client);
}

namespace {

// The work both ends of the in-process pair share.
template <class Self, class Peer>
void SendToPeer(Self& self, Peer* peer, NetMessage* message)
{
    // Runs on the sender's thread, and both ends then share one message object, so neither may
    // treat it as a private copy.
    if (peer && !self.IsDead()) {
        NetEventQueue::DeliveryScope delivering;
        peer->OnMessageReceived(message);
    }
}

} // namespace

void NetClientLocalConnection::SetPeer(NetServerLocalConnection* peer)
{
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    m_peer = peer;
}

NetServerLocalConnection* NetClientLocalConnection::GetPeer()
{
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    return m_peer;
}

void NetClientLocalConnection::Send(NetMessage* message)
{
    CPtr<NetMessage> hold(message);
    // The peer stays alive while the lock is held: it forgets this end, under the
    // same lock, before it can be destroyed.
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    SendToPeer(*this, m_peer, message);
}

void NetClientLocalConnection::CloseTransport()
{
    // The peer's OnClosed forgets this end and does not call back, so the two closes cannot
    // recurse. GetPeer has released the lock by then, and both ends post their own disconnect
    // event.
    if (NetServerLocalConnection* peer = GetPeer())
        peer->OnClosed();
    SetPeer(nullptr);
    MarkDead();
    OnClosed();
}

void NetClientLocalConnection::OnClosed()
{
    SetPeer(nullptr);
    NetClientConnection::OnClosed();
}

void NetServerLocalConnection::SetPeer(NetClientLocalConnection* peer)
{
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    m_peer = peer;
}

NetClientLocalConnection* NetServerLocalConnection::GetPeer()
{
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    return m_peer;
}

void NetServerLocalConnection::Send(NetMessage* message)
{
    CPtr<NetMessage> hold(message);
    ThreadResourceLock lock(m_peerLock, ThreadLockWait::Unstoppable);
    SendToPeer(*this, m_peer, message);
}

void NetServerLocalConnection::CloseTransport()
{
    if (NetClientLocalConnection* peer = GetPeer())
        peer->OnClosed();
    SetPeer(nullptr);
    MarkDead();
    OnClosed();
}

void NetServerLocalConnection::OnClosed()
{
    // Forgetting the peer first means that a Send from here on delivers nothing.
    SetPeer(nullptr);
    NetServerConnection::OnClosed();
}
