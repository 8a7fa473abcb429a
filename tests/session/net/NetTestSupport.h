#pragma once
// Messages, a byte transport through the main thread's loop and a headless wake
// window for the message layer's tests.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/NetEventQueue.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"
#include "platform/message.h"
#include "platform/window.h"
#include "session/net/NetArchive.h"
#include "session/net/NetConnection.h"
#include "session/net/NetHandler.h"
#include "session/net/NetMessage.h"

// A message with one field of each kind the hostile inputs aim at.
class NetTestMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 200;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "NetTestMessage";
    static const NetClassImp<NetTestMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override
    {
        GNMessage::Serialise(archive);
        archive.Transfer(value);
        archive.Transfer(text);
        int32_t count = static_cast<int32_t>(items.size());
        archive.TransferCount(count, 4);
        if (archive.IsLoading())
            items.assign(static_cast<size_t>(count), 0);
        for (int32_t& item : items)
            archive.Transfer(item);
        archive.TransferObject(blob);
    }

    int32_t value = 0;
    std::string text;
    std::vector<int32_t> items;
    CPodBlob blob;
};

// A message that no test handler knows.
class NetTestOtherMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 201;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "NetTestOtherMessage";
    static const NetClassImp<NetTestOtherMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
};

inline CPtr<NetTestMessage> MakeTestMessage(int32_t value, std::string text = {})
{
    CPtr<NetTestMessage> m(new NetTestMessage);
    m->value = value;
    m->text = std::move(text);
    return m;
}

// The bytes of a message on a connection.
std::vector<uint8_t> EncodeMessage(NetMessage& message);

// The wake target: each wake dispatches the queued events on the main thread.
class NetWakeWindow : public platform::Window {
public:
    NetWakeWindow();
    ~NetWakeWindow() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam, platform::LParam) override;
};

// Runs the main thread's loop (window messages, then the transport's deliveries)
// until the condition holds or about twenty seconds have gone.
bool PumpUntil(const std::function<bool()>& condition, const std::function<void()>& step = {});
void PumpFor(int milliseconds, const std::function<void()>& step = {});

class NetTestPipe;

// Both ends of the test transport write into the pipe; the test moves the bytes
// to the other end on the main thread, cut where it chooses.
class NetTestClientConnection : public NetClientRemoteConnection {
public:
    explicit NetTestClientConnection(std::shared_ptr<NetTestPipe> pipe) : m_pipe(std::move(pipe)) {}
    ~NetTestClientConnection() override;
    void Connect() override;
    void CloseTransport() override;
    void WriteBytes(const uint8_t* bytes, size_t count) override;

private:
    std::shared_ptr<NetTestPipe> m_pipe;
};

class NetTestServerConnection : public NetServerConnection {
public:
    explicit NetTestServerConnection(std::shared_ptr<NetTestPipe> pipe) : m_pipe(std::move(pipe)) {}
    ~NetTestServerConnection() override;
    void CloseTransport() override;
    void WriteBytes(const uint8_t* bytes, size_t count) override;

private:
    std::shared_ptr<NetTestPipe> m_pipe;
};

class NetTestPipe {
public:
    // Moves what each end wrote to the other, in pieces of at most split bytes
    // (0: all at once). Pauses an end whose connection asks for it.
    void Pump(size_t split = 0);
    // Bytes handed straight to the server end, as if the client had written them.
    void InjectToServer(const std::vector<uint8_t>& bytes, size_t split = 0);

    // Written bytes wait here until released (a peer that takes nothing).
    void Block(bool blocked);
    // Connect fails.
    bool refuseConnect = false;

    std::mutex mutex;
    std::vector<uint8_t> toServer, toClient;
    NetTestClientConnection* client = nullptr;
    NetTestServerConnection* server = nullptr;
    int clientsDestroyed = 0, serversDestroyed = 0;
    bool serverPaused = false;
    size_t written = 0;

private:
    void Deliver(NetConnection& to, std::vector<uint8_t>& bytes, size_t split, bool& paused);
    bool m_blocked = false;
    bool m_clientPaused = false;
    std::condition_variable m_unblocked;
    friend class NetTestClientConnection;
    friend class NetTestServerConnection;
};

// Records what reached it.
class NetRecordingServer : public NetServer {
public:
    bool OnMessage(NetMessage& message) override
    {
        received.push_back(CPtr<NetMessage>(&message));
        if (message.GetClassId() == NetTestMessage::kNetClassId) {
            if (onMessage)
                onMessage(message);
            return true;
        }
        if (message.GetClassId() == NetDisconnectMessage::kNetClassId)
            ++disconnects;
        return NetServer::OnMessage(message);
    }
    void DropConnection(int32_t code, NetServerConnection* connection) override
    {
        drops.push_back(code);
        NetServer::DropConnection(code, connection);
    }
    std::unique_ptr<NetUser> CreateUser() override { return refuseUsers ? nullptr : NetServer::CreateUser(); }

    std::vector<CPtr<NetMessage>> received;
    std::vector<int32_t> drops;
    int disconnects = 0;
    bool refuseUsers = false;
    std::function<void(NetMessage&)> onMessage;
};

class NetRecordingClient : public NetClient {
public:
    ~NetRecordingClient() override = default;
    bool OnMessage(NetMessage& message) override
    {
        received.push_back(CPtr<NetMessage>(&message));
        if (message.GetClassId() == NetTestMessage::kNetClassId)
            return true;
        if (message.GetClassId() == NetDisconnectMessage::kNetClassId)
            ++disconnects;
        return NetClient::OnMessage(message);
    }
    void CloseConnection(int32_t code) override
    {
        closes.push_back(code);
        NetClient::CloseConnection(code);
    }

    std::vector<CPtr<NetMessage>> received;
    std::vector<int32_t> closes;
    int disconnects = 0;
};

// A client and a server joined by a test pipe, with the main thread's wake window.
struct NetPipeFixture {
    NetPipeFixture();
    ~NetPipeFixture();
    // The client's end, the server's end.
    NetTestClientConnection* ClientEnd() { return pipe->client; }
    NetTestServerConnection* ServerEnd() { return pipe->server; }
    void Pump(size_t split = 0) { pipe->Pump(split); }
    bool PumpUntil(const std::function<bool()>& condition, size_t split = 0);

    NetWakeWindow window;
    std::shared_ptr<NetTestPipe> pipe = std::make_shared<NetTestPipe>();
    std::unique_ptr<NetRecordingServer> server = std::make_unique<NetRecordingServer>();
    std::unique_ptr<NetRecordingClient> client = std::make_unique<NetRecordingClient>();
};
