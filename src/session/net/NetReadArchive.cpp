/*
 * Turns deliveries of arbitrary size into the exact byte counts that message decoding asks for.
 * OnBytesReceived copies each delivery to the back of a queue, and ReadBytes drains the front
 * through TakeAvailable until its request is met. The queue and its byte total are shared between
 * threads and used only under m_lock; the message count and the stall state belong to the reader
 * and are used without it.
 */
#include "session/net/NetReadArchive.h"

#include <cstring>

#include "platform/clock.h"
#include "session/net/NetConnection.h"

NetReadArchive::NetReadArchive(NetConnection* connection, int32_t version)
    : NetArchive(false, connection, version)
{
    if (connection)
        connection->SetReceiveNotify(this);
}

NetReadArchive::~NetReadArchive()
{
    if (GetConnection())
        GetConnection()->SetReceiveNotify(nullptr);
}

void NetReadArchive::OnBytesReceived(NetConnection*, const uint8_t* bytes, size_t count)
{
    if (count == 0)
        return;
    // The copy is made before the lock is taken, so the reader is held up only for the append.
    Chunk chunk;
    chunk.bytes.assign(bytes, bytes + count);
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    m_chunks.push_back(std::move(chunk));
    m_buffered += count;
}

size_t NetReadArchive::GetBuffered()
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    return m_buffered;
}

size_t NetReadArchive::TakeAvailable(uint8_t* destination, size_t count)
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    size_t done = 0;
    // With chunks of 3 and 5 bytes, a request for 4 takes 3, drops the first chunk, takes 1 more
    // and leaves the second at position 1.
    while (done < count && !m_chunks.empty()) {
        Chunk& front = m_chunks.front();
        const size_t left = front.bytes.size() - front.position;
        const size_t step = std::min(left, count - done);
        std::memcpy(destination + done, front.bytes.data() + front.position, step);
        done += step;
        front.position += step;
        if (front.position == front.bytes.size())
            m_chunks.pop_front();
    }
    m_buffered -= done;
    return done;
}

size_t NetReadArchive::ReadBytes(uint8_t* destination, size_t count)
{
    // Refused before any byte is taken: with 4,194,300 of the 4,194,304 bytes used, a request for
    // 5 throws.
    if (count > GetRemaining())
        throw NetDataErrorException();
    size_t done = 0;
    while (done < count) {
        const size_t got = TakeAvailable(destination + done, count - done);
        if (got) {
            done += got;
            m_messageBytes += got;
            m_inMessage = true;
            m_stallTimed = false;
            continue;
        }
        if (!m_waiting)
            throw NetNoMoreBytesException();
        // The stall is timed from the first wait after the last byte taken, so that
        // a reader with bytes to hand never reads the clock.
        if (m_inMessage) {
            const uint32_t now = platform::GetClock().Ticks();
            if (!m_stallTimed) {
                m_stallTimed = true;
                m_lastByteTick = now;
            } else if (now - m_lastByteTick >= kStallMs) {
                throw NetDataErrorException();
            }
        }
        // A delivery wakes the reader; a stop ends the thread from here.
        ThreadSleep(kWaitMs);
    }
    return done;
}

void NetReadArchive::TransferBytes(void* buffer, int length)
{
    if (length > 0)
        ReadBytes(static_cast<uint8_t*>(buffer), static_cast<size_t>(length));
}

void NetReadArchive::TransferMessage(CPtr<NetMessage>& message)
{
    // Restores the full byte allowance and leaves the wait for the first byte untimed, even when
    // the previous message ended in an exception.
    m_inMessage = false;
    m_stallTimed = false;
    m_messageBytes = 0;
    ReadWholeMessage(message);
    m_inMessage = false;
}
