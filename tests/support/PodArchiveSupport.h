#pragma once
// Stored values in tests: write a value's Serialise to bytes and read it back
// through the memory network archives, at a chosen data version, with pointers
// resolving in a chosen database.
#include <cstdint>
#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodPersistent.h"
#include "session/game/GNMemoryNetArchive.h"

namespace podtest {

inline std::vector<uint8_t> StoreBytes(CPodStorable& value, int32_t version = 163,
                                       CPodObjectStore* database = nullptr)
{
    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive archive(bytes, version);
    archive.TransferObject(value, database);
    return bytes;
}

// Reads the value back; returns the number of bytes left unread (0 when the
// stored form and Serialise agree).
inline size_t LoadBytes(CPodStorable& value, const std::vector<uint8_t>& bytes, int32_t version = 163,
                        CPodObjectStore* database = nullptr)
{
    GNMemoryInputNetReadArchive archive(bytes, version);
    archive.TransferObject(value, database);
    return archive.GetRemaining();
}

} // namespace podtest
