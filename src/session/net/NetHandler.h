#pragma once
// Where received messages end: a handler offers each message to its hooks in
// installation order, then handles it itself. NetClient owns one connection to a
// server; NetServer owns the accepted connections, a user record each, and the
// listeners that accept them. All of it runs on the main thread, but
// NetClient::Send, which any thread may call.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/Thread.h"
#include "session/net/NetMessage.h"

class NetClientConnection;
class NetClientRemoteConnection;
class NetMessageHook;
class NetServer;
class NetServerConnection;

// Close codes given to NetClient::CloseConnection and NetServer::DropConnection.
constexpr int32_t kNetCloseUnhandled = 1;
constexpr int32_t kNetCloseInvalidData = 2;

class NetMessageHookManager {
public:
    NetMessageHookManager() = default;
    NetMessageHookManager(const NetMessageHookManager&) = delete;
    NetMessageHookManager& operator=(const NetMessageHookManager&) = delete;
    ~NetMessageHookManager();

    void Add(std::unique_ptr<NetMessageHook> hook);
    // Offers the message to the hooks; true when one handled it. A hook added
    // meanwhile sees messages from the next one on.
    bool Offer(NetMessage& message);
    size_t GetCount() const { return m_hooks.size(); }
    void Clear();

private:
    std::vector<std::unique_ptr<NetMessageHook>> m_hooks;
};

class NetMessageHandler {
public:
    NetMessageHandler() = default;
    NetMessageHandler(const NetMessageHandler&) = delete;
    NetMessageHandler& operator=(const NetMessageHandler&) = delete;
    virtual ~NetMessageHandler() = default;

    // The hooks first, then OnMessage.
    virtual bool HandleMessage(NetMessage& message);
    virtual bool OnMessage(NetMessage&) { return false; }

    void AddHook(std::unique_ptr<NetMessageHook> hook) { m_hooks.Add(std::move(hook)); }
    size_t GetHookCount() const { return m_hooks.GetCount(); }

protected:
    void DestroyHooks() { m_hooks.Clear(); }

private:
    NetMessageHookManager m_hooks;
};

// A handler that looks at the traffic for a while; once finished, the handler
// holding it destroys it at its next offer (right after the message it finished on).
class NetMessageHook : public NetMessageHandler {
public:
    ~NetMessageHook() override = default;

    void Finish() { m_finished = true; }
    bool IsFinished() const { return m_finished; }

private:
    bool m_finished = false;
};

// The server's record of the user behind one connection.
class NetUser {
public:
    virtual ~NetUser() = default;
};

class NetServerListener {
public:
    virtual ~NetServerListener() = default;
    // Asks the player for the listener's settings; false when cancelled.
    virtual bool Configure() = 0;
    // Throws a NetException when it cannot listen.
    virtual void Listen(NetServer& server) = 0;
    virtual void StopListening() = 0;
};

class NetClient : public NetMessageHandler {
public:
    NetClient() = default;
    // Closes, removes the events that concern it, destroys its hooks.
    ~NetClient() override;

    // The disconnect message detaches; nothing else is handled here.
    bool OnMessage(NetMessage& message) override;
    virtual void OnConnected() {}
    virtual void OnDisconnected();
    virtual void CloseConnection(int32_t code);
    // A message handled by nobody closes the connection (code 1).
    virtual void ReceiveMessage(NetMessage& message);

    bool IsConnected();
    // From any thread; nothing while not connected.
    void Send(NetMessage* message);
    void ConnectLocal(NetServer& server);
    // Opens the transport; on failure destroys the connection and passes the exception on.
    void Connect(std::unique_ptr<NetClientRemoteConnection> connection);
    void Close();
    NetClientConnection* GetConnection();

private:
    void Attach(NetClientConnection* connection);
    void Detach();

    ThreadResource m_connectionLock;
    NetClientConnection* m_connection = nullptr;
};

class NetServer : public NetMessageHandler {
public:
    NetServer() = default;
    // Stops and destroys the listeners, disconnects and removes every connection.
    ~NetServer() override;

    // The disconnect message removes its connection; nothing else is handled here.
    bool OnMessage(NetMessage& message) override;
    virtual void DisconnectConnection(NetServerConnection* connection);
    // False, with the connection closed at once, when no user record can be made.
    virtual bool AddConnection(NetServerConnection* connection);
    virtual void RemoveConnection(NetServerConnection* connection);
    virtual void DropConnection(int32_t code, NetServerConnection* connection);
    // A message handled by nobody drops its connection (code 1).
    virtual void ReceiveMessage(NetMessage& message);
    virtual std::unique_ptr<NetUser> CreateUser();

    void AddListener(std::unique_ptr<NetServerListener> listener);
    void RemoveListener(NetServerListener* listener);

    const std::vector<NetServerConnection*>& GetConnections() const { return m_connections; }
    size_t GetListenerCount() const { return m_listeners.size(); }

private:
    std::vector<NetServerConnection*> m_connections;
    std::vector<std::unique_ptr<NetServerListener>> m_listeners;
};
