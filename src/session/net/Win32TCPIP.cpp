/*
 * Moves the bytes of connections over TCP sockets. The listener accepts a socket into a new
 * connection and posts that to the server; after that each receive notice does at most one receive
 * and hands the bytes to the connection. Outgoing bytes collect in m_sendBuffer and leave when it
 * is full or flushed. Both kinds of connection close in a fixed order: shut the socket down, stop
 * the threads, then close it.
 */
#include "session/net/Win32TCPIP.h"

#include "foundation/base/NetEventQueue.h"
#include "session/net/NetEvents.h"
#include "session/net/Win32TCPIPConfigureDialogs.h"

// Constructing this global is what puts TCP/IP into the network list.
Win32TCPIPNetwork Win32TCPIPNetwork::s_network;

std::unique_ptr<NetServerListener> Win32TCPIPNetwork::CreateListener()
{
    return std::make_unique<Win32TCPIPListener>();
}

std::unique_ptr<NetClientRemoteConnection> Win32TCPIPNetwork::CreateClientConnection()
{
    return std::make_unique<Win32TCPIPClientConnection>();
}

bool Win32TCPIPListener::Configure()
{
    Win32TCPIPServerConfigureDialog dialog;
    if (dialog.DoModal() != platform::IDOK)
        return false;
    m_port = dialog.GetPort();
    return true;
}

void Win32TCPIPListener::Listen(NetServer& server)
{
    if (m_socket.Listen(m_bindAddress, m_port, kBacklog) != 0)
        throw Win32NetException();
    m_socket.EnableNotices(this);
    m_server = &server;
}

void Win32TCPIPListener::OnAccept()
{
    if (!m_server)
        return;
    auto connection = std::make_unique<Win32TCPIPServerConnection>();
    if (m_socket.Accept(connection->GetSocket()) != 0)
        return; // the new connection goes, nothing is posted
    connection->SetVersion(999999);
    // Notices start before the server has taken the connection. Until it has, WantsReceivedBytes
    // is false, so OnReceive pauses and the bytes stay in the socket.
    connection->StartNotices();
    NetEventQueue::Post(std::make_unique<NetServerAcceptConnectionEvent>(*m_server, std::move(connection)));
}

void Win32TCPIPSocket::OnReceive()
{
    // The bytes wait in the socket while the connection cannot take them.
    if (!WantsReceivedBytes()) {
        m_socket.PauseReceive();
        return;
    }
    std::uint8_t buffer[kReceiveBytes];
    std::size_t got = 0;
    const int code = m_socket.Receive(buffer, sizeof buffer, got);
    // A notice with nothing to read is not a close; the peer's close shows as code 0 with no
    // bytes.
    if (code == platform::net::error::WouldBlock)
        return;
    if (code != 0 || got == 0) {
        // a failed socket or the peer's close: either way the connection ends
        ReportClosed();
        return;
    }
    if (!DeliverReceivedBytes(buffer, got))
        m_socket.PauseReceive();
}

void Win32TCPIPSocket::BufferBytes(const std::uint8_t* bytes, std::size_t count)
{
    // Appended before the size is tested, so the buffer can pass the limit of 16384: with 16000
    // bytes held, adding 1000 sends all 17000.
    m_sendBuffer.insert(m_sendBuffer.end(), bytes, bytes + count);
    if (m_sendBuffer.size() >= kSendBufferBytes)
        SendBuffered();
}

void Win32TCPIPSocket::SendBuffered()
{
    if (m_sendBuffer.empty())
        return;
    const int code = m_socket.SendAll(m_sendBuffer.data(), m_sendBuffer.size());
    // Cleared whatever the result, so a later flush does not send the bytes of a failed send
    // again.
    m_sendBuffer.clear();
    // The close is posted, not done here, because this runs on the writer thread, which OnClosed
    // has to stop.
    if (code != 0) {
        // The stream is broken: later messages would queue for ever.
        m_socket.PostClose();
        throw Win32NetException(code);
    }
}

namespace {

// The descriptor stays valid until the writer thread has stopped; the shutdown
// makes a send it is blocked in return at once.
void ShutdownSocket(platform::net::Socket& socket)
{
    socket.Shutdown();
    socket.DisableNotices();
}

} // namespace

Win32TCPIPServerConnection::~Win32TCPIPServerConnection()
{
    // The threads must end here, while the socket and the overrides they call still exist; in a
    // base class destructor it would be too late.
    m_socket.Shutdown();
    StopThreads();
    m_socket.Close();
}

bool Win32TCPIPServerConnection::DeliverReceivedBytes(const std::uint8_t* bytes, std::size_t count)
{
    return DeliverBytes(bytes, count);
}

void Win32TCPIPServerConnection::OnClosed()
{
    ShutdownSocket(m_socket);
    MarkDead();
    StopThreads();
    m_socket.Close();
    NetServerConnection::OnClosed();
}

Win32TCPIPClientConnection::~Win32TCPIPClientConnection()
{
    m_socket.Shutdown();
    StopThreads();
    m_socket.Close();
}

bool Win32TCPIPClientConnection::Configure()
{
    Win32TCPIPClientConfigureDialog dialog;
    // Cancel leaves the address and the port as they were.
    if (dialog.DoModal() != platform::IDOK)
        return false;
    m_address = dialog.GetAddress();
    m_port = dialog.GetPort();
    return true;
}

void Win32TCPIPClientConnection::Connect()
{
    if (m_socket.Connect(m_address, m_port, m_connectTimeoutMs) != 0)
        throw Win32NetException();
    m_socket.EnableNotices(this);
}

void Win32TCPIPClientConnection::OnClosed()
{
    ShutdownSocket(m_socket);
    MarkDead();
    StopThreads();
    m_socket.Close();
    NetClientConnection::OnClosed();
}
