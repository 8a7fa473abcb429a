#pragma once
// One end of a message channel. Outgoing messages queue for a writer thread that
// puts them on the transport; received bytes collect for a reader thread that
// makes them messages again. Neither thread touches the game: what they learn
// reaches the main thread as events. Threads start on first need.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "foundation/base/Thread.h"
#include "foundation/pod/PodPersistent.h"
#include "session/net/NetMessage.h"

class NetClient;
class NetMessageReader;
class NetMessageWriter;
class NetReceiveNotify;
class NetServer;
class NetUser;

// First in, first out, under its own lock. An entry without a message is the end
// marker that tells the writer to close the connection.
class NetMessageQueue {
public:
    NetMessageQueue() = default;
    NetMessageQueue(const NetMessageQueue&) = delete;
    NetMessageQueue& operator=(const NetMessageQueue&) = delete;

    // Returns the bytes queued afterwards; bytes is what the message takes on the wire.
    size_t Push(CPtr<NetMessage> message, size_t bytes = 0);
    // False when empty; otherwise the front entry, removed.
    bool Pop(CPtr<NetMessage>& message);
    size_t GetBytes();
    size_t GetCount();

private:
    ThreadResource m_lock;
    std::deque<std::pair<CPtr<NetMessage>, size_t>> m_entries;
    size_t m_bytes = 0;
};

class NetConnection {
public:
    // Received bytes held unread, and message events not yet dispatched, above
    // which the transport is asked to pause.
    static constexpr size_t kMaxBufferedBytes = 1u << 20;
    static constexpr int32_t kMaxPendingEvents = 256;
    // Bytes queued for a peer that does not take them, above which the
    // connection closes.
    static constexpr size_t kMaxQueuedBytes = 8u << 20;
    // How long a closing connection lets its reader finish what arrived before.
    static constexpr std::uint32_t kCloseDrainMs = 2000;

    NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;
    // Removes every queued event that concerns the connection.
    virtual ~NetConnection();

    // Queues a message; from any thread. Ignored once dead, and for local messages.
    virtual void Send(NetMessage* message);
    // From the reader thread (or the local peer), for every whole message.
    virtual void OnMessageReceived(NetMessage* message) = 0;
    // The transport has closed, for whatever reason: stops both threads.
    virtual void OnClosed();
    // Closes the transport at once; ends with OnClosed.
    virtual void CloseTransport() = 0;
    // Graceful close: what is queued so far is still sent.
    virtual void Close();
    // From the writer thread; throws a NetException when the transport fails.
    virtual void WriteBytes(const uint8_t* bytes, size_t count) = 0;
    // From the writer thread after each whole message: what the transport holds goes out.
    virtual void FlushBytes() {}

    // From the transport with received bytes. False asks the transport to pause
    // until WantsBytes answers true again.
    bool DeliverBytes(const uint8_t* bytes, size_t count);
    bool WantsBytes();
    void SetReceiveNotify(NetReceiveNotify* target) { m_receiveNotify = target; }
    bool IsDead() const { return m_dead.load(); }
    bool IsClosed() const { return m_closed.load(); }
    int32_t GetVersion() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }

    bool HasReader();
    bool HasWriter();

    // A peer may send one file over a connection: true the first time only.
    bool TakeFileTransfer() { return !m_fileTransferTaken.exchange(true); }

    // Message events posted and not yet destroyed, counted by the events.
    void AddPendingEvent() { m_pendingEvents.fetch_add(1); }
    void RemovePendingEvent() { m_pendingEvents.fetch_sub(1); }
    int32_t GetPendingEvents() const { return m_pendingEvents.load(); }

protected:
    void MarkDead() { m_dead = true; }
    void StopThreads();

private:
    friend class NetMessageReader;

    std::atomic<int32_t> m_version{0};
    std::unique_ptr<NetMessageReader> m_reader;
    std::unique_ptr<NetMessageWriter> m_writer;
    ThreadResource m_readerLock;
    ThreadResource m_writerLock;
    NetReceiveNotify* m_receiveNotify = nullptr;
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_readFailed{false};
    std::atomic<int32_t> m_pendingEvents{0};
    std::atomic<bool> m_fileTransferTaken{false};
};

class NetClientConnection : public NetConnection {
public:
    // Threads stop before the parts they call go.
    ~NetClientConnection() override { StopThreads(); }
    void OnMessageReceived(NetMessage* message) override;
    void OnClosed() override;

    NetClient* GetClient() const { return m_client.load(); }
    void SetClient(NetClient* client) { m_client = client; }

private:
    std::atomic<NetClient*> m_client{nullptr};
};

// A client connection over a transport that must be opened first.
class NetClientRemoteConnection : public NetClientConnection {
public:
    // Opens the transport or throws a NetException.
    virtual void Connect() = 0;
    // Asks the player for the transport's settings; false when cancelled.
    virtual bool Configure() { return true; }
};

class NetServerConnection : public NetConnection {
public:
    NetServerConnection();
    ~NetServerConnection() override;

    void OnMessageReceived(NetMessage* message) override;
    void OnClosed() override;

    NetServer* GetServer() const { return m_server.load(); }
    void SetServer(NetServer* server) { m_server = server; }
    NetUser* GetUser() const { return m_user.get(); }
    void SetUser(std::unique_ptr<NetUser> user);

private:
    std::unique_ptr<NetUser> m_user;
    std::atomic<NetServer*> m_server{nullptr};
};

// The in-process pair: a send hands the message object itself to the peer.
class NetServerLocalConnection;

class NetClientLocalConnection : public NetClientConnection {
public:
    void Send(NetMessage* message) override;
    void CloseTransport() override;
    void OnClosed() override;
    void WriteBytes(const uint8_t*, size_t) override {}

    void SetPeer(NetServerLocalConnection* peer);
    NetServerLocalConnection* GetPeer();

private:
    ThreadResource m_peerLock;
    NetServerLocalConnection* m_peer = nullptr;
};

class NetServerLocalConnection : public NetServerConnection {
public:
    void Send(NetMessage* message) override;
    void CloseTransport() override;
    void OnClosed() override;
    void WriteBytes(const uint8_t*, size_t) override {}

    void SetPeer(NetClientLocalConnection* peer);
    NetClientLocalConnection* GetPeer();

private:
    ThreadResource m_peerLock;
    NetClientLocalConnection* m_peer = nullptr;
};

// Pairs the two ends of an in-process connection.
void PairLocalConnections(NetClientLocalConnection& client, NetServerLocalConnection& server);

class NetMessageWriter : public Thread {
public:
    NetMessageWriter(NetConnection& connection, int32_t version);
    ~NetMessageWriter() override;
    void Run() override;

    NetMessageQueue& GetQueue() { return m_queue; }

private:
    NetMessageQueue m_queue;
    std::unique_ptr<class NetWriteArchive> m_archive;
    NetConnection& m_connection;
};

class NetMessageReader : public Thread {
public:
    NetMessageReader(NetConnection& connection, int32_t version);
    ~NetMessageReader() override;
    void Run() override;

    class NetReadArchive& GetArchive() { return *m_archive; }
    // Reading stops while the connection's undispatched events are at their limit.
    bool IsHoldingOff() const { return m_holdingOff.load(); }

private:
    std::atomic<bool> m_holdingOff{false};
    std::unique_ptr<class NetReadArchive> m_archive;
    NetConnection& m_connection;
};
