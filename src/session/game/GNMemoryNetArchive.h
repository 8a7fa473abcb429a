#pragma once
// Network archives over memory: they copy messages and values inside one program
// (cloning player actions) with the bytes a connection would carry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/net/NetArchive.h"

// Appends every transferred byte to a caller's buffer.
class GNMemoryOutputNetWriteArchive : public NetArchive {
public:
    // Player actions are cloned at the scenario's data version.
    static constexpr int32_t kCloneVersion = 163;

    explicit GNMemoryOutputNetWriteArchive(std::vector<uint8_t>& buffer, int32_t version = kCloneVersion)
        : NetArchive(true, nullptr, version), m_buffer(buffer)
    {
    }
    void TransferBytes(void* buffer, int length) override;
    void TransferMessage(CPtr<NetMessage>& message) override
    {
        if (message)
            WriteWholeMessage(*message);
    }

private:
    std::vector<uint8_t>& m_buffer;
};

// Reads from a caller's bytes, which must outlive the archive. Reading past their
// end throws CPodBadDataException.
class GNMemoryInputNetReadArchive : public NetArchive {
public:
    GNMemoryInputNetReadArchive(const uint8_t* bytes, size_t count,
                                int32_t version = GNMemoryOutputNetWriteArchive::kCloneVersion)
        : NetArchive(false, nullptr, version), m_bytes(bytes), m_count(count)
    {
    }
    explicit GNMemoryInputNetReadArchive(const std::vector<uint8_t>& bytes,
                                         int32_t version = GNMemoryOutputNetWriteArchive::kCloneVersion)
        : GNMemoryInputNetReadArchive(bytes.data(), bytes.size(), version)
    {
    }

    void TransferBytes(void* buffer, int length) override;
    // Reads the next message as a connection would.
    void TransferMessage(CPtr<NetMessage>& message) override { ReadWholeMessage(message); }
    size_t GetRemaining() const override { return m_count - m_position; }
    size_t GetPosition() const { return m_position; }

private:
    const uint8_t* m_bytes;
    size_t m_count;
    size_t m_position = 0;
};
