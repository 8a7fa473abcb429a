/*
 * Gives network tests an in-memory connection and a way to drive it from the test's thread. Each
 * end's WriteBytes appends to a queue in the shared NetTestPipe, and nothing arrives until Pump
 * hands the queued bytes to the other end. The pipe's mutex guards the queues and the pointers to
 * both ends, and it is released before a connection is called. PumpUntil and PumpFor repeat rounds
 * of window messages, a step of the caller's and network events; the fixture uses its pipe's Pump
 * as that step.
 */
#include "NetTestSupport.h"

#include "session/game/GNMemoryNetArchive.h"

const NetClassImp<NetTestMessage> NetTestMessage::s_netClass;
const NetClassImp<NetTestOtherMessage> NetTestOtherMessage::s_netClass;

// Encodes with the same version that NetPipeFixture sets on its server end, so the result suits
// InjectToServer.
std::vector<uint8_t> EncodeMessage(NetMessage& message)
{
    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive archive(bytes, NetArchive::kConnectionVersion);
    CPtr<NetMessage> holder(&message);
    archive.TransferMessage(holder);
    return bytes;
}

// The push here is matched by the pop in the destructor, so nested windows have to be destroyed in
// reverse order of creation.
NetWakeWindow::NetWakeWindow() : platform::Window("net wake")
{
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(Handle(), NetEventQueue::kMainWindowWakeMessage);
}

NetWakeWindow::~NetWakeWindow()
{
    // Events still queued are handled before this window stops being the wake target.
    NetEventQueue::ProcessEvents();
    NetEventQueue::PopWakeTarget();
}

platform::LResult NetWakeWindow::WindowProc(std::uint32_t message, platform::WParam, platform::LParam)
{
    if (message == NetEventQueue::kMainWindowWakeMessage)
        NetEventQueue::ProcessEvents();
    return 0;
}

namespace {

// The step runs before the events are processed, so events it raises can be handled in the same
// round. The short sleep leaves time to other threads.
void PumpOnce(const std::function<void()>& step)
{
    platform::Message m;
    while (platform::PeekMessage(m, true))
        platform::DispatchMessage(m);
    if (step)
        step();
    // as the application's loop does after each message, unless a test holds the
    // events back with a target of no window
    if (NetEventQueue::GetWakeTarget().window != 0)
        NetEventQueue::ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// The condition is tested before the clock, so one that already holds returns true without
// pumping, and one met in the last round still counts. Gives up after 60 seconds.
bool PumpUntil(const std::function<bool()>& condition, const std::function<void()>& step)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpOnce(step);
    }
    return true;
}

void PumpFor(int milliseconds, const std::function<void()>& step)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
        PumpOnce(step);
}

NetTestClientConnection::~NetTestClientConnection()
{
    std::lock_guard<std::mutex> lock(m_pipe->mutex);
    // The slot is cleared only if it still holds this end, so another end registered since then
    // stays.
    if (m_pipe->client == this)
        m_pipe->client = nullptr;
    ++m_pipe->clientsDestroyed;
}

void NetTestClientConnection::Connect()
{
    // A refused client throws before it is registered, so the pipe never points to it.
    if (m_pipe->refuseConnect)
        throw NetException("refused");
    std::lock_guard<std::mutex> lock(m_pipe->mutex);
    m_pipe->client = this;
}

namespace {

// Closes both ends, the peer first, as a socket pair does.
void CloseBoth(NetConnection& self, NetConnection* peer)
{
    if (peer && !peer->IsClosed())
        peer->OnClosed();
    if (!self.IsClosed())
        self.OnClosed();
}

// Waits while the pipe is blocked, then appends all the bytes at once. Waiting releases the mutex,
// so Block can get in. The 10 ms limit lets a thread notice that it is being stopped without a
// notification; it then throws with nothing appended.
void WriteInto(NetTestPipe& pipe, std::mutex& mutex, std::condition_variable& unblocked, const bool& blocked,
               std::vector<uint8_t>& out, const uint8_t* bytes, size_t count)
{
    std::unique_lock<std::mutex> lock(mutex);
    while (blocked) {
        unblocked.wait_for(lock, std::chrono::milliseconds(10));
        // a stalled send still ends when its thread is stopped
        if (Thread* t = Thread::GetCurrent(); t && t->IsStopping())
            throw Thread::ThreadTerminatedException();
    }
    out.insert(out.end(), bytes, bytes + count);
    pipe.written += count;
}

} // namespace

void NetTestClientConnection::CloseTransport()
{
    // what was written before the close reaches the peer first, as on a socket
    m_pipe->Pump();
    NetConnection* peer = nullptr;
    {
        // Only the pointer is read under the lock. OnClosed is called after it is released, so it
        // may use the pipe without a deadlock.
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        peer = m_pipe->server;
    }
    CloseBoth(*this, peer);
}

void NetTestClientConnection::WriteBytes(const uint8_t* bytes, size_t count)
{
    WriteInto(*m_pipe, m_pipe->mutex, m_pipe->m_unblocked, m_pipe->m_blocked, m_pipe->toServer, bytes, count);
}

NetTestServerConnection::~NetTestServerConnection()
{
    std::lock_guard<std::mutex> lock(m_pipe->mutex);
    if (m_pipe->server == this)
        m_pipe->server = nullptr;
    ++m_pipe->serversDestroyed;
}

void NetTestServerConnection::CloseTransport()
{
    m_pipe->Pump();
    NetConnection* peer = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        peer = m_pipe->client;
    }
    CloseBoth(*this, peer);
}

void NetTestServerConnection::WriteBytes(const uint8_t* bytes, size_t count)
{
    WriteInto(*m_pipe, m_pipe->mutex, m_pipe->m_unblocked, m_pipe->m_blocked, m_pipe->toClient, bytes, count);
}

void NetTestPipe::Block(bool blocked)
{
    std::lock_guard<std::mutex> lock(mutex);
    m_blocked = blocked;
    // Writers of both directions wait on this one condition, so all are woken.
    m_unblocked.notify_all();
}

// Hands over the bytes in pieces of at most split, or in one piece when split is 0: 10 bytes with
// split 4 go as 4, 4 and 2. If DeliverBytes returns false, that piece still counts as taken and
// the rest stays: false on the second piece leaves 2 bytes. A paused end gets nothing more until
// WantsBytes is true.
void NetTestPipe::Deliver(NetConnection& to, std::vector<uint8_t>& bytes, size_t split, bool& paused)
{
    if (paused) {
        if (!to.WantsBytes())
            return;
        paused = false;
    }
    size_t done = 0;
    while (done < bytes.size() && !paused) {
        const size_t step = split ? std::min(split, bytes.size() - done) : bytes.size() - done;
        if (!to.DeliverBytes(bytes.data() + done, step))
            paused = true;
        done += step;
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(done));
}

// The queues are swapped out under the lock and delivered without it, so a receiver can write an
// answer meanwhile. Leftovers go back in front to keep the order: 9, 10 left over and 11 newly
// written become 9, 10, 11. Bytes for an end that is not there are kept the same way.
void NetTestPipe::Pump(size_t split)
{
    std::vector<uint8_t> forServer, forClient;
    NetConnection* s = nullptr;
    NetConnection* c = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        forServer.swap(toServer);
        forClient.swap(toClient);
        s = server;
        c = client;
    }
    if (s)
        Deliver(*s, forServer, split, serverPaused);
    if (c)
        Deliver(*c, forClient, split, m_clientPaused);
    // what a paused end did not take waits for the next pump, in front
    std::lock_guard<std::mutex> lock(mutex);
    toServer.insert(toServer.begin(), forServer.begin(), forServer.end());
    toClient.insert(toClient.begin(), forClient.begin(), forClient.end());
}

void NetTestPipe::InjectToServer(const std::vector<uint8_t>& bytes, size_t split)
{
    {
        // The lock ends with this block because Pump takes the same mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(mutex);
        toServer.insert(toServer.end(), bytes.begin(), bytes.end());
    }
    Pump(split);
}

NetPipeFixture::NetPipeFixture()
{
    client->Connect(std::make_unique<NetTestClientConnection>(pipe));
    auto* end = new NetTestServerConnection(pipe);
    end->SetVersion(NetArchive::kConnectionVersion);
    {
        // The server end is registered before it is handed over, so a pump or close during
        // AddConnection already finds it.
        std::lock_guard<std::mutex> lock(pipe->mutex);
        pipe->server = end;
    }
    server->AddConnection(end);
}

NetPipeFixture::~NetPipeFixture()
{
    // Unblocked first, so that no writer is still stalled in WriteInto while the client and server
    // are torn down.
    pipe->Block(false);
    client.reset();
    server.reset();
    // the disconnect events destroy both ends
    ::PumpUntil([&] { return pipe->client == nullptr && pipe->server == nullptr; }, [&] { pipe->Pump(); });
}

bool NetPipeFixture::PumpUntil(const std::function<bool()>& condition, size_t split)
{
    // The :: picks the free function; the member of the same name would hide it.
    return ::PumpUntil(condition, [&] { pipe->Pump(split); });
}
