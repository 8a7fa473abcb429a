/*
 * Stores compressed tiles in one memory block with a key-sorted index beside it, and moves both to
 * and from a single file. A writer runs Create, then AddTile for each tile, then Flush or Close;
 * tiles reach the file only in Flush. A reader runs Open, which checks header and index before
 * accepting them, and then ReadTile, which finds a key by binary search and inflates from memory.
 * m_used marks how much of the block holds data, and Release brings both modes back to the closed
 * state.
 */
#include "display/map/MapDiskCache.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "platform/system.h"

namespace {

void Put32(uint8_t* at, uint32_t v)
{
    // The lowest byte goes first whatever the byte order of the machine, so 0x01020304 is stored
    // as 04 03 02 01. Get32 is the exact reverse.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

bool ReadExactly(std::FILE* file, uint8_t* out, size_t size)
{
    // A size of 0 succeeds without touching the pointer, which may be null for an empty vector.
    return size == 0 || std::fread(out, 1, size, file) == size;
}

bool WriteExactly(std::FILE* file, const uint8_t* bytes, size_t size)
{
    return size == 0 || std::fwrite(bytes, 1, size, file) == size;
}

} // namespace

MapDiskCache::~MapDiskCache()
{
    if (IsOpen())
        Close();
}

void MapDiskCache::Release()
{
    // Drops everything without writing, so it also serves the failure paths of Create and Open.
    // Unsaved tiles are lost unless Flush ran before.
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_index.clear();
    m_index.shrink_to_fit();
    m_data.clear();
    m_data.shrink_to_fit();
    m_used = 0;
    m_changed = false;
}

bool MapDiskCache::Create(const std::string& fileName, int32_t tileUnit)
{
    if (IsOpen())
        Close();
    m_writing = true;
    m_unit = tileUnit;
    m_file = std::fopen(fileName.c_str(), "w+b");
    if (!m_file)
        return false;
    m_data.assign(kInitialBlock, 0);
    m_used = 0;
    m_index.clear();
    // The data size and entry count stay 0 until Flush. Open refuses an empty block, so a file
    // whose writer ended before flushing is not taken for a cache.
    uint8_t header[kHeaderSize] = {};
    Put32(header, kMagic);
    Put32(header + 4, kVersion);
    if (!WriteExactly(m_file, header, sizeof header) || std::fflush(m_file) != 0) {
        Release();
        return false;
    }
    m_changed = false;
    return true;
}

bool MapDiskCache::Open(const std::string& fileName, int32_t tileUnit)
{
    if (IsOpen())
        Close();
    m_unit = tileUnit;
    m_writing = false;
    // Only a regular file: a FIFO or a device would block or never end.
    const int fd = platform::OpenRegularFile(fileName);
    if (fd < 0)
        return false;
    // From here the stream owns the descriptor and fclose closes both. If fdopen fails, the
    // descriptor is still ours and has to be closed by hand.
    m_file = fdopen(fd, "rb");
    if (!m_file) {
        ::close(fd);
        return false;
    }
    // Every failed check throws to the one handler below, which releases the half-read state; both
    // kinds of exception end in the same false.
    try {
        struct stat info {};
        if (fstat(fd, &info) != 0)
            throw MapDiskCacheException_ReadError();
        const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
        uint8_t word[4];
        if (!ReadExactly(m_file, word, 4))
            throw MapDiskCacheException_ReadError();
        if (Get32(word) != kMagic)
            throw MapDiskCacheException_BadFormat();
        uint8_t rest[12];
        if (!ReadExactly(m_file, rest, sizeof rest))
            throw MapDiskCacheException_ReadError();
        if (static_cast<int32_t>(Get32(rest)) != kVersion)
            throw MapDiskCacheException_BadFormat();
        // Held in 64 bits so that the size check cannot wrap: 24 times a 32-bit count can exceed
        // 32 bits. A block of 1000 bytes with 2 entries needs 16 + 1000 + 48 = 1064 bytes; a
        // longer file is accepted.
        const uint64_t dataSize = Get32(rest + 4);
        const uint64_t count = Get32(rest + 8);
        // The block and the index must lie in the file before anything is
        // allocated for them: a damaged header can ask for 4 GiB.
        if (kHeaderSize + dataSize + count * kEntrySize > fileSize)
            throw MapDiskCacheException_BadFormat();
        if (dataSize == 0)
            throw MapDiskCacheException_ReadError();
        try {
            m_data.assign(static_cast<size_t>(dataSize), 0);
        } catch (const std::bad_alloc&) {
            throw MapDiskCacheException_ReadError();
        }
        if (!ReadExactly(m_file, m_data.data(), m_data.size()))
            throw MapDiskCacheException_ReadError();
        m_used = static_cast<uint32_t>(dataSize);
        m_index.clear();
        m_index.reserve(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            uint8_t bytes[kEntrySize];
            if (!ReadExactly(m_file, bytes, sizeof bytes))
                throw MapDiskCacheException_ReadError();
            Entry entry;
            entry.key.zoom = static_cast<int16_t>(uint16_t(bytes[0]) | (uint16_t(bytes[1]) << 8));
            entry.key.scale = static_cast<int32_t>(Get32(bytes + 4));
            entry.key.row = static_cast<int32_t>(Get32(bytes + 8));
            entry.key.column = static_cast<int32_t>(Get32(bytes + 12));
            entry.offset = Get32(bytes + 16);
            entry.length = Get32(bytes + 20);
            entry.spare = static_cast<int32_t>(entry.offset);
            if (entry.key.zoom < 1 || entry.key.zoom > 6 || (entry.key.scale != 1 && entry.key.scale != 2))
                throw MapDiskCacheException_BadFormat();
            // Summed in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits
            // and pass.
            if (uint64_t(entry.offset) + entry.length > dataSize)
                throw MapDiskCacheException_BadFormat();
            // The look-up halves the index: out of order, it would miss tiles.
            if (!m_index.empty() && entry.key < m_index.back().key)
                throw MapDiskCacheException_BadFormat();
            // Equal neighbouring keys pass the order check, since only a smaller key is refused.
            m_index.push_back(entry);
        }
    } catch (const MapDiskCacheException&) {
        Release();
        return false;
    }
    m_changed = false;
    return true;
}

int32_t MapDiskCache::Find(const MapDiskCacheKey& key) const
{
    // The key, if present, lies in the half-open range from lo to hi. An empty index skips the
    // loop and gives -1.
    size_t lo = 0;
    size_t hi = m_index.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const MapDiskCacheKey& at = m_index[mid].key;
        if (key < at)
            hi = mid;
        else if (at < key)
            lo = mid + 1;
        else
            return static_cast<int32_t>(mid);
    }
    return -1;
}

bool MapDiskCache::AddTile(const MapDiskCacheKey& key, const uint8_t* raster)
{
    if (!IsWritable() || (key.scale != 1 && key.scale != 2) || m_unit <= 0)
        return false;
    // The position stays valid through the loop below, which resizes m_data but leaves m_index
    // alone. A key already present is not refused: the new entry goes in before the old one.
    const auto position = std::lower_bound(m_index.begin(), m_index.end(), key,
                                           [](const Entry& e, const MapDiskCacheKey& k) { return e.key < k; });
    const uLong sourceSize = static_cast<uLong>(m_unit) * static_cast<uLong>(key.scale * key.scale);
    uLongf length = 0;
    for (;;) {
        const uLongf room = static_cast<uLongf>(m_data.size() - m_used);
        // Starting from the buffer error sends a completely full block straight to the growing
        // step.
        int result = Z_BUF_ERROR;
        if (room > 0) {
            length = room;
            // Writes into the free tail of the block. Until m_used moves, the result belongs to no
            // entry, so a failed attempt leaves the cache's contents as they were.
            result = compress2(m_data.data() + m_used, &length, raster, sourceSize, Z_DEFAULT_COMPRESSION);
        }
        if (result == Z_OK)
            break;
        if (result != Z_BUF_ERROR)
            return false;
        // The offsets and the block's size are 32-bit in the file.
        const uint64_t grown = uint64_t(m_data.size()) * 7 / 4;
        if (grown > std::numeric_limits<uint32_t>::max())
            return false;
        try {
            // Grows by three quarters, 4096 to 7168 to 12544, and then compresses the tile again
            // from its start. Entries hold offsets and not pointers, so the block may move.
            m_data.resize(static_cast<size_t>(grown));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    Entry entry;
    entry.key = key;
    entry.spare = -1;
    entry.offset = m_used;
    entry.length = static_cast<uint32_t>(length);
    m_used += entry.length;
    m_index.insert(position, entry);
    m_changed = true;
    return true;
}

bool MapDiskCache::ReadTile(const MapDiskCacheKey& key, uint8_t* out) const
{
    const int32_t at = Find(key);
    if (at < 0 || m_unit <= 0)
        return false;
    const Entry& entry = m_index[static_cast<size_t>(at)];
    if (uint64_t(entry.offset) + entry.length > m_used)
        return false;
    const uLongf expected = static_cast<uLongf>(m_unit) * static_cast<uLongf>(key.scale * key.scale);
    uLongf length = expected;
    // length goes in as the room in out and comes back as the bytes written, so a stream that
    // inflates to more than expected fails here. The caller's buffer must hold unit times 1 or 4
    // bytes.
    if (uncompress(out, &length, m_data.data() + entry.offset, entry.length) != Z_OK)
        return false;
    // A short stream would leave the bytes of the tile read before in out.
    return length == expected;
}

bool MapDiskCache::Flush()
{
    // With nothing changed this is a success even for a reader or a closed cache.
    if (!m_changed)
        return true;
    if (!IsWritable())
        return false;
    uint8_t header[kHeaderSize];
    Put32(header, kMagic);
    Put32(header + 4, kVersion);
    Put32(header + 8, m_used);
    Put32(header + 12, static_cast<uint32_t>(m_index.size()));
    // Zero-filled so that the two unused bytes after each zoom have a fixed value in the file.
    std::vector<uint8_t> index(m_index.size() * kEntrySize, 0);
    for (size_t i = 0; i < m_index.size(); ++i) {
        uint8_t* at = index.data() + i * kEntrySize;
        const Entry& e = m_index[i];
        at[0] = static_cast<uint8_t>(e.key.zoom);
        at[1] = static_cast<uint8_t>(static_cast<uint16_t>(e.key.zoom) >> 8);
        Put32(at + 4, static_cast<uint32_t>(e.key.scale));
        Put32(at + 8, static_cast<uint32_t>(e.key.row));
        Put32(at + 12, static_cast<uint32_t>(e.key.column));
        Put32(at + 16, e.offset);
        Put32(at + 20, e.length);
    }
    // Rewrites the file from its start, over the provisional header or an earlier flush. While a
    // writer is open its data and index only grow, so no tail of an earlier flush is left behind.
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || !WriteExactly(m_file, header, sizeof header) ||
        !WriteExactly(m_file, m_data.data(), m_used) || !WriteExactly(m_file, index.data(), index.size()) ||
        std::fflush(m_file) != 0) {
        return false;
    }
    // Cleared only after the whole write succeeded, so a later Flush tries again after a failure.
    m_changed = false;
    return true;
}

void MapDiskCache::Close()
{
    // Has to come before Release, which empties the block and index that Flush writes.
    if (IsWritable())
        Flush();
    Release();
}
