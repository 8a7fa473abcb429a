#pragma once
// The transport over TCP/IP: a listener that accepts connections for a server,
// the client connection that connects to a host, and the socket part both
// connections share. Notices (data waiting, a failed send, a connection
// pending) run on the user-interface thread; sends run on the writer thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net.h"
#include "session/net/NetConnection.h"
#include "session/net/NetHandler.h"
#include "session/net/Network.h"
#include "session/net/Win32NetException.h"

class Win32TCPIPNetwork : public Network {
public:
    static Win32TCPIPNetwork s_network;

    std::string GetName() const override { return "TCP/IP"; }
    std::string GetDescription() const override { return "Play over the internet, or a TCP/IP local area network"; }
    std::unique_ptr<NetServerListener> CreateListener() override;
    std::unique_ptr<NetClientRemoteConnection> CreateClientConnection() override;
};

class Win32TCPIPListener : public NetServerListener, public platform::net::SocketHandler {
public:
    static constexpr int kBacklog = 5;

    bool Configure() override;
    // Throws a Win32NetException when the socket cannot listen.
    void Listen(NetServer& server) override;
    void StopListening() override {}

    void SetPort(int port) { m_port = port; }
    int GetPort() const { return m_port; }
    // Where to listen: any address unless set (tests listen on 127.0.0.1).
    void SetBindAddress(std::string address) { m_bindAddress = std::move(address); }
    NetServer* GetServer() const { return m_server; }

    // A connection is pending: it is accepted and handed to the server by an event.
    void OnAccept() override;

private:
    platform::net::Socket m_socket;
    NetServer* m_server = nullptr;
    int m_port = 65535;
    std::string m_bindAddress;
};

// The socket half of a TCP connection. Each notice makes one receive; the
// writer's bytes collect and go out at the end of each message.
class Win32TCPIPSocket : public platform::net::SocketHandler {
public:
    static constexpr std::size_t kReceiveBytes = platform::net::Socket::kReceiveMax;
    // A message larger than this goes out in pieces of it.
    static constexpr std::size_t kSendBufferBytes = 16384;

    ~Win32TCPIPSocket() override = default;

    platform::net::Socket& GetSocket() { return m_socket; }
    void StartNotices() { m_socket.EnableNotices(this); }

    void OnReceive() override;
    void OnClose() override { ReportClosed(); }
    bool OnResume() override { return WantsReceivedBytes(); }

protected:
    // To the connection: NetConnection::DeliverBytes, WantsBytes, OnClosed.
    virtual bool DeliverReceivedBytes(const std::uint8_t* bytes, std::size_t count) = 0;
    virtual bool WantsReceivedBytes() = 0;
    virtual void ReportClosed() = 0;

    // The writer thread's side; throw a Win32NetException once the send fails,
    // after asking the user-interface thread to close.
    void BufferBytes(const std::uint8_t* bytes, std::size_t count);
    void SendBuffered();

    platform::net::Socket m_socket;

private:
    std::vector<std::uint8_t> m_sendBuffer;
};

class Win32TCPIPServerConnection : public NetServerConnection, public Win32TCPIPSocket {
public:
    ~Win32TCPIPServerConnection() override;
    void OnClosed() override;
    void CloseTransport() override { OnClosed(); }
    void WriteBytes(const uint8_t* bytes, size_t count) override { BufferBytes(bytes, count); }
    void FlushBytes() override { SendBuffered(); }

protected:
    bool DeliverReceivedBytes(const std::uint8_t* bytes, std::size_t count) override;
    // Nothing is read before the server has taken the connection: its messages would be lost.
    bool WantsReceivedBytes() override { return GetServer() && WantsBytes(); }
    void ReportClosed() override { OnClosed(); }
};

class Win32TCPIPClientConnection : public NetClientRemoteConnection, public Win32TCPIPSocket {
public:
    ~Win32TCPIPClientConnection() override;

    bool Configure() override;
    // Throws a Win32NetException when the host cannot be reached.
    void Connect() override;
    void OnClosed() override;
    void CloseTransport() override { OnClosed(); }
    void WriteBytes(const uint8_t* bytes, size_t count) override { BufferBytes(bytes, count); }
    void FlushBytes() override { SendBuffered(); }

    void SetAddress(std::string address, int port)
    {
        m_address = std::move(address);
        m_port = port;
    }
    const std::string& GetAddress() const { return m_address; }
    int GetPort() const { return m_port; }
    // Tests shorten the wait for a host that never answers.
    void SetConnectTimeout(std::uint32_t ms) { m_connectTimeoutMs = ms; }

protected:
    bool DeliverReceivedBytes(const std::uint8_t* bytes, std::size_t count) override
    {
        return DeliverBytes(bytes, count);
    }
    bool WantsReceivedBytes() override { return WantsBytes(); }
    void ReportClosed() override { OnClosed(); }

private:
    std::string m_address;
    int m_port = 65535;
    std::uint32_t m_connectTimeoutMs = platform::net::Socket::kConnectTimeoutMs;
};
