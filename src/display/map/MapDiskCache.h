#pragma once
// A map's image cache file: the layer raster of every 256 x 256 tile of the map
// at every zoom shift, at scale 1 and optionally at scale 2, each tile one zlib
// stream, followed by an index sorted by tile key. The writer keeps the data
// block in memory and writes the file once at the end; the reader holds the
// whole data block while it is open.
//
// File layout, integers 32-bit little-endian: magic 0x80BEEFED, version 3, D
// (bytes of data), N (index entries), D bytes of compressed tiles, then N
// entries of 24 bytes: zoom (16-bit) and 2 unused bytes, scale, row, column,
// offset into the data block, length.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct MapDiskCacheKey {
    int16_t zoom = 0;
    int32_t scale = 0;
    int32_t row = 0;
    int32_t column = 0;

    // By scale, then zoom, then row, then column.
    friend bool operator<(const MapDiskCacheKey& a, const MapDiskCacheKey& b)
    {
        if (a.scale != b.scale)
            return a.scale < b.scale;
        if (a.zoom != b.zoom)
            return a.zoom < b.zoom;
        if (a.row != b.row)
            return a.row < b.row;
        return a.column < b.column;
    }
    friend bool operator==(const MapDiskCacheKey&, const MapDiskCacheKey&) = default;
};

// Raised and caught inside MapDiskCache::Open only.
class MapDiskCacheException {};
class MapDiskCacheException_ReadError : public MapDiskCacheException {};
class MapDiskCacheException_BadFormat : public MapDiskCacheException {};

class MapDiskCache {
public:
    static constexpr uint32_t kMagic = 0x80BEEFED;
    static constexpr int32_t kVersion = 3;
    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kEntrySize = 24;
    static constexpr uint32_t kInitialBlock = 4096;

    struct Entry {
        MapDiskCacheKey key;
        int32_t spare = -1;  // the offset for entries read from a file
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    MapDiskCache() = default;
    MapDiskCache(const MapDiskCache&) = delete;
    MapDiskCache& operator=(const MapDiskCache&) = delete;
    ~MapDiskCache();

    // A new file for writing, truncated, with a provisional header; false when
    // it cannot be made or the header cannot be written.
    bool Create(const std::string& fileName, int32_t tileUnit);
    // An existing file for reading. False, with nothing open, when the file is
    // missing or is not a cache file: a wrong magic or version, a header whose
    // block and index do not fit the file, an empty block, an entry outside the
    // block or with a zoom other than 1 to 6 or a scale other than 1 and 2, or
    // an index out of order.
    bool Open(const std::string& fileName, int32_t tileUnit);
    bool IsOpen() const { return m_file != nullptr; }
    bool IsWritable() const { return IsOpen() && m_writing; }

    // Compresses the raster (unit x scale^2 bytes) onto the data block and
    // enters it in the index. False, nothing added, when the cache is not being
    // written, the scale is not 1 or 2, or the block cannot hold it.
    bool AddTile(const MapDiskCacheKey& key, const uint8_t* raster);
    // True exactly when the key is there and its data inflates to unit x
    // scale^2 bytes into out.
    bool ReadTile(const MapDiskCacheKey& key, uint8_t* out) const;
    bool Contains(const MapDiskCacheKey& key) const { return Find(key) >= 0; }

    // Header, data and index, when anything changed since the last write.
    bool Flush();
    // Flushes a writer, closes the file and empties the index and the block.
    void Close();

    const std::vector<Entry>& GetIndex() const { return m_index; }
    uint32_t GetDataSize() const { return m_used; }
    uint32_t GetDataCapacity() const { return static_cast<uint32_t>(m_data.size()); }

private:
    // The index position of the key, or -1.
    int32_t Find(const MapDiskCacheKey& key) const;
    void Release();

    std::FILE* m_file = nullptr;
    bool m_writing = false;
    int32_t m_unit = 0;
    bool m_changed = false;
    std::vector<uint8_t> m_data;  // its size is the capacity
    uint32_t m_used = 0;
    std::vector<Entry> m_index;
};
