/*
 * Moves raw bytes between an archive and memory: the writer appends to the caller's vector, the
 * reader copies from the caller's bytes and advances its position.
 */
#include "session/game/GNMemoryNetArchive.h"

#include <cstring>

void GNMemoryOutputNetWriteArchive::TransferBytes(void* buffer, int length)
{
    if (length <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
}

void GNMemoryInputNetReadArchive::TransferBytes(void* buffer, int length)
{
    if (length <= 0)
        return;
    const size_t wanted = static_cast<size_t>(length);
    // The position never passes the count, so the subtraction cannot wrap: with 10 bytes and
    // position 8, a read of 4 throws before anything is copied.
    if (wanted > m_count - m_position)
        throw CPodBadDataException();
    std::memcpy(buffer, m_bytes + m_position, wanted);
    m_position += wanted;
}
