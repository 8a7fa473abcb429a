/*
 * Carries out queued network events by calling the client, the server or the connection they
 * concern. A message event sets its message's connection and hands it to ReceiveMessage; a
 * disconnect event sends a fresh NetDisconnectMessage down the same path, so hooks and OnMessage
 * serve both. The owner is looked up at dispatch, not when the event is made, since the connection
 * may lose it while the event waits.
 */
#include "session/net/NetEvents.h"

#include "session/net/NetConnection.h"
#include "session/net/NetHandler.h"

NetMessageReceivedEventBase::NetMessageReceivedEventBase(NetConnection& connection, NetMessage* message)
    : m_connection(connection), m_message(message)
{
    // Paired with RemovePendingEvent in the destructor, so an event dropped without dispatch gives
    // its place back as well.
    m_connection.AddPendingEvent();
}

NetMessageReceivedEventBase::~NetMessageReceivedEventBase() { m_connection.RemovePendingEvent(); }

bool NetMessageReceivedEventBase::Concerns(void* object) const { return object == &m_connection; }

NetClientMessageReceivedEvent::NetClientMessageReceivedEvent(NetClientConnection& connection, NetMessage* message)
    : NetMessageReceivedEventBase(connection, message), m_client(connection)
{
}

void NetClientMessageReceivedEvent::Dispatch()
{
    m_message->SetConnection(&m_client);
    if (NetClient* client = m_client.GetClient())
        client->ReceiveMessage(*m_message);
}

bool NetClientMessageReceivedEvent::Concerns(void* object) const
{
    // After a detach GetClient gives null; without the test on object, a null argument would then
    // match.
    return object == &m_client || (object && object == m_client.GetClient());
}

NetServerMessageReceivedEvent::NetServerMessageReceivedEvent(NetServerConnection& connection, NetMessage* message)
    : NetMessageReceivedEventBase(connection, message), m_server(connection)
{
}

void NetServerMessageReceivedEvent::Dispatch()
{
    m_message->SetConnection(&m_server);
    if (NetServer* server = m_server.GetServer())
        server->ReceiveMessage(*m_message);
}

NetClientDisconnectEvent::NetClientDisconnectEvent(NetClientConnection* connection) : m_connection(connection) {}

NetClientDisconnectEvent::~NetClientDisconnectEvent() { delete m_connection; }

void NetClientDisconnectEvent::Dispatch()
{
    NetClient* client = m_connection->GetClient();
    if (!client)
        return;
    CPtr<NetMessage> message(new NetDisconnectMessage);
    message->SetConnection(m_connection);
    // NetClient::OnMessage detaches during this call, before the event's destructor deletes the
    // connection the client points to.
    client->ReceiveMessage(*message);
}

bool NetClientDisconnectEvent::Concerns(void* object) const { return object == m_connection; }

NetServerDisconnectEvent::NetServerDisconnectEvent(NetServerConnection* connection) : m_connection(connection) {}

NetServerDisconnectEvent::~NetServerDisconnectEvent() { delete m_connection; }

void NetServerDisconnectEvent::Dispatch()
{
    NetServer* server = m_connection->GetServer();
    if (!server)
        return;
    CPtr<NetMessage> message(new NetDisconnectMessage);
    // NetServer::OnMessage reads this back to find which connection to take off its list.
    message->SetConnection(m_connection);
    server->ReceiveMessage(*message);
}

bool NetServerDisconnectEvent::Concerns(void* object) const
{
    return object == m_connection || (object && object == m_connection->GetServer());
}

NetServerAcceptConnectionEvent::NetServerAcceptConnectionEvent(NetServer& server,
                                                               std::unique_ptr<NetServerConnection> connection)
    : m_server(server), m_connection(std::move(connection))
{
}

NetServerAcceptConnectionEvent::~NetServerAcceptConnectionEvent() = default;

void NetServerAcceptConnectionEvent::Dispatch()
{
    // From here the connection ends as every accepted one does: by its disconnect event.
    m_server.AddConnection(m_connection.release());
}

bool NetServerAcceptConnectionEvent::Concerns(void* object) const
{
    // Once Dispatch has released the connection this pointer is null, and a null object must not
    // match it.
    return object == &m_server || (m_connection && object == m_connection.get());
}

void NetConnectionTimeToDieEvent::Dispatch() { m_connection.CloseTransport(); }

void NetErrorEvent::Dispatch()
{
    // Here server and client name the connection, owner the object behind it. Code 2 becomes
    // DropConnection(2, connection) on the server side and CloseConnection(2) on the client side.
    if (auto* server = dynamic_cast<NetServerConnection*>(&m_connection)) {
        if (NetServer* owner = server->GetServer())
            owner->DropConnection(m_code, server);
    } else if (auto* client = dynamic_cast<NetClientConnection*>(&m_connection)) {
        if (NetClient* owner = client->GetClient())
            owner->CloseConnection(m_code);
    }
}
