#pragma once
// The loading network archive: the transport's thread appends each delivery as a
// chunk, the reader thread takes the bytes in order and waits for what is missing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/base/Thread.h"
#include "session/net/NetArchive.h"

class NetReceiveNotify {
public:
    virtual ~NetReceiveNotify() = default;
    virtual void OnBytesReceived(NetConnection* connection, const uint8_t* bytes, size_t count) = 0;
};

// Raised by a read archive that does not wait when it has run out of bytes.
class NetNoMoreBytesException : public NetException {
public:
    NetNoMoreBytesException() : NetException("No more network data") {}
};

class NetReadArchive : public NetArchive, public NetReceiveNotify {
public:
    // The most bytes one message may take: lengths and counts beyond what is left
    // of it are refused before anything is allocated.
    static constexpr size_t kMaxMessageBytes = 4u << 20;
    // A message begun and then silent this long is taken as invalid data; silence
    // between messages is allowed.
    static constexpr uint32_t kStallMs = 60000;
    static constexpr uint32_t kWaitMs = 50;

    // Becomes the connection's receive target (when there is one).
    NetReadArchive(NetConnection* connection, int32_t version);
    ~NetReadArchive() override;

    // Without waiting, running out of bytes throws NetNoMoreBytesException (for
    // decoding bytes that have all been delivered already).
    void SetWaiting(bool wait) { m_waiting = wait; }

    void OnBytesReceived(NetConnection* connection, const uint8_t* bytes, size_t count) override;
    void Append(const uint8_t* bytes, size_t count) { OnBytesReceived(GetConnection(), bytes, count); }

    void TransferBytes(void* buffer, int length) override;
    void TransferMessage(CPtr<NetMessage>& message) override;
    // What the message being read may still take.
    size_t GetRemaining() const override { return kMaxMessageBytes - m_messageBytes; }

    // Takes count bytes, waiting for them as needed.
    size_t ReadBytes(uint8_t* destination, size_t count);
    // Received bytes not yet read.
    size_t GetBuffered();

private:
    struct Chunk {
        std::vector<uint8_t> bytes;
        size_t position = 0;
    };
    size_t TakeAvailable(uint8_t* destination, size_t count);

    ThreadResource m_lock;
    std::deque<Chunk> m_chunks;
    size_t m_buffered = 0;
    bool m_waiting = true;
    bool m_inMessage = false;
    size_t m_messageBytes = 0;
    bool m_stallTimed = false;
    uint32_t m_lastByteTick = 0;
};
