/*
 * Routes received messages through the hooks to the client's or server's OnMessage, and opens and
 * ends their connections. A message that nobody handles closes its connection. Connections are
 * closed and unlinked here but not deleted: that falls to the disconnect event, whose message
 * brings the owner to drop its pointer first. The client's pointer is guarded by m_connectionLock
 * because Send may run on another thread; the server's lists have no lock and belong to the main
 * thread.
 */
#include "session/net/NetHandler.h"

#include <algorithm>

#include "foundation/base/NetEventQueue.h"
#include "session/net/NetArchive.h"
#include "session/net/NetConnection.h"

NetMessageHookManager::~NetMessageHookManager() { Clear(); }

void NetMessageHookManager::Add(std::unique_ptr<NetMessageHook> hook)
{
    if (hook)
        m_hooks.push_back(std::move(hook));
}

void NetMessageHookManager::Clear()
{
    // A hook's destructor may add or finish others: take them out first.
    std::vector<std::unique_ptr<NetMessageHook>> hooks = std::move(m_hooks);
    m_hooks.clear();
    // The member list is already empty here, so a hook added by one of these destructors lands in
    // it and outlives this call.
    hooks.clear();
}

bool NetMessageHookManager::Offer(NetMessage& message)
{
    // Hooks added during the walk sit past this count and wait for the next message.
    size_t count = m_hooks.size();
    for (size_t i = 0; i < count && i < m_hooks.size();) {
        NetMessageHook* hook = m_hooks[i].get();
        bool handled = false;
        // A hook finished since the last offer is destroyed below without seeing this message.
        if (!hook->IsFinished())
            handled = hook->HandleMessage(message);
        if (hook->IsFinished()) {
            // Found again: the hook may have changed the list while it handled.
            auto it = std::find_if(m_hooks.begin(), m_hooks.end(),
                                   [hook](const std::unique_ptr<NetMessageHook>& h) { return h.get() == hook; });
            if (it != m_hooks.end()) {
                // Out of the list before it is destroyed, so its destructor meets a consistent
                // list. With hooks A, B, C and count 3, A finishing leaves i at 0 and count at 2:
                // B is next. A hook D that A added moves to index 2, still past the count.
                std::unique_ptr<NetMessageHook> finished = std::move(*it);
                m_hooks.erase(it);
                --count;
                finished.reset();
            } else {
                ++i;
            }
        } else {
            ++i;
        }
        // Tested after the removal, so a hook that finishes on the very message it handled is
        // destroyed too.
        if (handled)
            return true;
    }
    return false;
}

bool NetMessageHandler::HandleMessage(NetMessage& message)
{
    if (m_hooks.Offer(message))
        return true;
    return OnMessage(message);
}

NetClient::~NetClient()
{
    Close();
    NetEventQueue::RemoveEvents(this);
    // Done here rather than left to the base class, so that hooks go while the client's members
    // still exist.
    DestroyHooks();
}

bool NetClient::OnMessage(NetMessage& message)
{
    if (message.GetClassId() != NetDisconnectMessage::kNetClassId)
        return false;
    OnDisconnected();
    return true;
}

void NetClient::OnDisconnected() { Detach(); }

void NetClient::CloseConnection(int32_t)
{
    NetClientConnection* connection = GetConnection();
    // Leaves the client attached; Close or the disconnect message does the detaching.
    if (connection && !connection->IsDead())
        connection->CloseTransport();
}

void NetClient::ReceiveMessage(NetMessage& message)
{
    if (!HandleMessage(message))
        CloseConnection(kNetCloseUnhandled);
}

bool NetClient::IsConnected() { return GetConnection() != nullptr; }

NetClientConnection* NetClient::GetConnection()
{
    // The lock covers the read alone and does not keep the connection alive for the caller, which
    // is why Send works on m_connection under its own lock.
    ThreadResourceLock lock(m_connectionLock, ThreadLockWait::Unstoppable);
    return m_connection;
}

void NetClient::Send(NetMessage* message)
{
    // A new message has no reference yet; this one frees it on return even when there is no
    // connection to send it on.
    CPtr<NetMessage> hold(message);
    // Held while sending: the main thread detaches under the same lock before the
    // connection can be destroyed.
    ThreadResourceLock lock(m_connectionLock, ThreadLockWait::Unstoppable);
    if (m_connection && message)
        m_connection->Send(message);
}

void NetClient::Attach(NetClientConnection* connection)
{
    // Client and version are set before the pointer is published, so a Send from another thread
    // cannot reach a half-prepared connection.
    connection->SetClient(this);
    connection->SetVersion(NetArchive::kConnectionVersion);
    ThreadResourceLock lock(m_connectionLock, ThreadLockWait::Unstoppable);
    m_connection = connection;
}

void NetClient::Detach()
{
    ThreadResourceLock lock(m_connectionLock, ThreadLockWait::Unstoppable);
    if (m_connection)
        m_connection->SetClient(nullptr);
    m_connection = nullptr;
}

void NetClient::ConnectLocal(NetServer& server)
{
    auto* serverSide = new NetServerLocalConnection;
    auto* clientSide = new NetClientLocalConnection;
    PairLocalConnections(*clientSide, *serverSide);
    Attach(clientSide);
    serverSide->SetVersion(NetArchive::kConnectionVersion);
    server.AddConnection(serverSide);
    OnConnected();
}

void NetClient::Connect(std::unique_ptr<NetClientRemoteConnection> connection)
{
    // The unique_ptr still owns the connection here: if this throws, the client has not been
    // attached and keeps its former state.
    connection->Connect();
    Attach(connection.release());
    OnConnected();
}

void NetClient::Close()
{
    if (!IsConnected())
        return;
    // Must come before Detach, since CloseConnection finds the connection through the client's
    // pointer. A disconnect event dispatched later finds no client, so OnDisconnected does not
    // follow a Close made here.
    CloseConnection(0);
    Detach();
}

NetServer::~NetServer()
{
    for (auto& listener : m_listeners)
        listener->StopListening();
    m_listeners.clear();
    // A copy, because RemoveConnection erases from m_connections during the walk.
    const std::vector<NetServerConnection*> connections = m_connections;
    for (NetServerConnection* connection : connections) {
        NetServer::DisconnectConnection(connection);
        NetServer::RemoveConnection(connection);
    }
    // Accepts still queued take their new connections with them.
    NetEventQueue::RemoveEvents(this);
    DestroyHooks();
}

bool NetServer::OnMessage(NetMessage& message)
{
    if (message.GetClassId() != NetDisconnectMessage::kNetClassId)
        return false;
    // A message without a server connection gives null here, which RemoveConnection does not find
    // in its list and ignores.
    RemoveConnection(dynamic_cast<NetServerConnection*>(message.GetConnection()));
    return true;
}

void NetServer::DisconnectConnection(NetServerConnection* connection)
{
    if (connection)
        connection->Close();
}

bool NetServer::AddConnection(NetServerConnection* connection)
{
    // Made before the connection is linked: on failure it has no server and is not listed, so its
    // disconnect event merely deletes it.
    std::unique_ptr<NetUser> user = CreateUser();
    if (!user) {
        connection->CloseTransport();
        return false;
    }
    connection->SetUser(std::move(user));
    connection->SetServer(this);
    m_connections.push_back(connection);
    return true;
}

void NetServer::RemoveConnection(NetServerConnection* connection)
{
    auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    // The pointer is compared but not followed until found, so removing a connection twice does
    // nothing.
    if (it == m_connections.end())
        return;
    m_connections.erase(it);
    connection->SetServer(nullptr);
}

// Closes without unlinking; the connection stays listed until its disconnect message arrives or
// the server is destroyed.
void NetServer::DropConnection(int32_t, NetServerConnection* connection) { DisconnectConnection(connection); }

void NetServer::ReceiveMessage(NetMessage& message)
{
    if (!HandleMessage(message))
        DropConnection(kNetCloseUnhandled, dynamic_cast<NetServerConnection*>(message.GetConnection()));
}

std::unique_ptr<NetUser> NetServer::CreateUser() { return std::make_unique<NetUser>(); }

void NetServer::AddListener(std::unique_ptr<NetServerListener> listener)
{
    NetServerListener* raw = listener.get();
    // Stored before it listens, and taken out again if Listen throws a NetException, so a listener
    // that failed is destroyed and not counted.
    m_listeners.push_back(std::move(listener));
    try {
        raw->Listen(*this);
    } catch (const NetException&) {
        m_listeners.pop_back();
        throw;
    }
}

void NetServer::RemoveListener(NetServerListener* listener)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [listener](const std::unique_ptr<NetServerListener>& l) { return l.get() == listener; });
    if (it == m_listeners.end())
        return;
    (*it)->StopListening();
    m_listeners.erase(it);
}
