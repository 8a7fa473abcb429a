#pragma once
// What the network threads and the transports hand to the main thread. Each kind
// calls the connection's owner when dispatched, and delivers nothing once the
// connection has lost that owner. The queue deletes every event after its dispatch.
#include <cstdint>
#include <memory>

#include "foundation/base/NetEventQueue.h"
#include "foundation/pod/PodPersistent.h"
#include "session/net/NetMessage.h"

class NetClientConnection;
class NetConnection;
class NetServer;
class NetServerConnection;

// A message event counts itself against its connection's limit of undispatched events.
class NetMessageReceivedEventBase : public NetEvent {
public:
    NetMessageReceivedEventBase(NetConnection& connection, NetMessage* message);
    ~NetMessageReceivedEventBase() override;
    // Its connection, whose destruction removes the event.
    bool Concerns(void* object) const override;

protected:
    NetConnection& m_connection;
    CPtr<NetMessage> m_message;
};

class NetClientMessageReceivedEvent : public NetMessageReceivedEventBase {
public:
    NetClientMessageReceivedEvent(NetClientConnection& connection, NetMessage* message);
    void Dispatch() override;
    // The connection, or its client.
    bool Concerns(void* object) const override;

private:
    NetClientConnection& m_client;
};

class NetServerMessageReceivedEvent : public NetMessageReceivedEventBase {
public:
    NetServerMessageReceivedEvent(NetServerConnection& connection, NetMessage* message);
    void Dispatch() override;

private:
    NetServerConnection& m_server;
};

// The two disconnect events own their connection: destroying the event, after its
// dispatch or unhandled, destroys the connection.
class NetClientDisconnectEvent : public NetEvent {
public:
    explicit NetClientDisconnectEvent(NetClientConnection* connection);
    ~NetClientDisconnectEvent() override;
    void Dispatch() override;
    bool Concerns(void* object) const override;

private:
    NetClientConnection* m_connection;
};

class NetServerDisconnectEvent : public NetEvent {
public:
    explicit NetServerDisconnectEvent(NetServerConnection* connection);
    ~NetServerDisconnectEvent() override;
    void Dispatch() override;
    // The connection, or its server.
    bool Concerns(void* object) const override;

private:
    NetServerConnection* m_connection;
};

// Owns the new connection until the server takes it; concerns the server, so a
// server destroyed meanwhile destroys the connection with the event.
class NetServerAcceptConnectionEvent : public NetEvent {
public:
    NetServerAcceptConnectionEvent(NetServer& server, std::unique_ptr<NetServerConnection> connection);
    ~NetServerAcceptConnectionEvent() override;
    void Dispatch() override;
    bool Concerns(void* object) const override;

private:
    NetServer& m_server;
    std::unique_ptr<NetServerConnection> m_connection;
};

class NetConnectionTimeToDieEvent : public NetEvent {
public:
    explicit NetConnectionTimeToDieEvent(NetConnection& connection) : m_connection(connection) {}
    void Dispatch() override;
    bool Concerns(void* object) const override { return object == &m_connection; }

private:
    NetConnection& m_connection;
};

class NetErrorEvent : public NetEvent {
public:
    // Invalid data from the peer.
    static constexpr int32_t kInvalidData = 2;

    NetErrorEvent(NetConnection& connection, int32_t code) : m_connection(connection), m_code(code) {}
    void Dispatch() override;
    // Its connection, whose destruction removes the event.
    bool Concerns(void* object) const override { return object == &m_connection; }

private:
    NetConnection& m_connection;
    int32_t m_code;
};
