// The map image cache file: written and read back byte for byte, its keys in
// order, and every damaged file refused without reading outside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "display/map/MapDiskCache.h"

namespace {

// Tile size in bytes at scale 1. A tile of scale s holds kUnit * s * s bytes, so scale 2 takes
// 262144.
constexpr int32_t kUnit = 65536;
using Bytes = std::vector<uint8_t>;

std::string TempPath(const char* name)
{
    // The process id keeps test processes running at the same time from writing each other's
    // files.
    return ::testing::TempDir() + "map-disk-cache-" + std::to_string(::getpid()) + "-" + name;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, so none is skipped as white space; a file that
    // cannot be opened gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Word(const Bytes& b, size_t at)
{
    // Words are stored lowest byte first, whatever the host's order. Each byte is widened to
    // uint32_t before the shift, since a byte of 128 or more shifted by 24 would not fit a signed
    // int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void PutWord(Bytes& b, size_t at, uint32_t v)
{
    // The inverse of Word: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

MapDiskCacheKey Key(int16_t zoom, int32_t scale, int32_t row, int32_t column)
{
    MapDiskCacheKey key;
    key.zoom = zoom;
    key.scale = scale;
    key.row = row;
    key.column = column;
    return key;
}

// A tile whose bytes tell its key apart from every other.
Bytes TileOf(const MapDiskCacheKey& key)
{
    Bytes tile(static_cast<size_t>(kUnit * key.scale * key.scale));
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<uint8_t>((i / 97 + key.zoom * 31 + key.scale * 7 + key.row * 3 + key.column) % 253);
    return tile;
}

// A scale-1 file of three tiles added out of key order.
class MapDiskCacheFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempPath("three.cache");
        MapDiskCache writer;
        ASSERT_TRUE(writer.Create(path, kUnit));
        for (const MapDiskCacheKey& key : keys)
            ASSERT_TRUE(writer.AddTile(key, TileOf(key).data()));
        ASSERT_TRUE(writer.Flush());
        writer.Close();
        // Read only after Close, so that the copy is the finished file. The tests damage copies of
        // these bytes and write them back to the same path.
        bytes = ReadAll(path);
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Whether the bytes, written to a file, open.
    bool Opens(const Bytes& damaged)
    {
        WriteAll(path, damaged);
        MapDiskCache reader;
        const bool opened = reader.Open(path, kUnit);
        // A refused file must also leave the reader closed, not half open.
        EXPECT_EQ(reader.IsOpen(), opened);
        return opened;
    }

    std::string path;
    // The order added differs from the sorted order of the index, so a file that merely kept the
    // order of AddTile calls would fail the layout test.
    const std::vector<MapDiskCacheKey> keys = {Key(3, 1, 0, 1), Key(1, 1, 2, 0), Key(3, 1, 0, 0)};
    Bytes bytes;
};

TEST_F(MapDiskCacheFile, TheLayoutIsWrittenAsGivenAndReadsBackEveryTile)
{
    ASSERT_GE(bytes.size(), 16u);
    const Bytes magic(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ(magic, (Bytes{0xED, 0xEF, 0xBE, 0x80}));
    EXPECT_EQ(Word(bytes, 4), 3u);
    const uint32_t data = Word(bytes, 8), count = Word(bytes, 12);
    EXPECT_EQ(count, 3u);
    // The header takes 16 bytes, then come the data block and 24 bytes for each index entry;
    // nothing may follow them.
    ASSERT_EQ(bytes.size(), 16 + data + 24 * count);
    // The index, sorted by scale, zoom, row and column; the tiles in the order added.
    const size_t index = 16 + data;
    const std::vector<std::vector<uint32_t>> entries = {{1, 1, 2, 0}, {3, 1, 0, 0}, {3, 1, 0, 1}};
    uint32_t offsets[3];
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = index + 24 * i;
        // The zoom takes only the first two bytes of an entry. The two after it are padding and
        // must be zero, which is checked separately below.
        EXPECT_EQ(std::vector<uint32_t>({uint32_t(bytes[at] | bytes[at + 1] << 8), Word(bytes, at + 4),
                                         Word(bytes, at + 8), Word(bytes, at + 12)}),
                  entries[i]);
        EXPECT_EQ(bytes[at + 2] | bytes[at + 3], 0);
        offsets[i] = Word(bytes, at + 16);
    }
    EXPECT_EQ(offsets[2], 0u);  // (3, 1, 0, 1) was added first
    // Entry 0 is the tile added second and entry 1 the one added third, so their offsets rise
    // although the key added first sorts last.
    EXPECT_LT(offsets[0], offsets[1]);

    MapDiskCache reader;
    ASSERT_TRUE(reader.Open(path, kUnit));
    EXPECT_FALSE(reader.IsWritable());
    Bytes out(kUnit);
    for (const MapDiskCacheKey& key : keys) {
        ASSERT_TRUE(reader.ReadTile(key, out.data()));
        EXPECT_EQ(out, TileOf(key));
    }
    // A scale-1 file holds no scale-2 tile.
    EXPECT_FALSE(reader.Contains(Key(3, 2, 0, 0)));
    EXPECT_FALSE(reader.ReadTile(Key(3, 2, 0, 0), out.data()));
}

TEST_F(MapDiskCacheFile, DamagedFilesAreRefused)
{
    const uint32_t data = Word(bytes, 8);
    const size_t index = 16 + data;
    // Each damage changes a fresh copy of the valid file. Two sizes are picked to wrap in 32 bits:
    // 16 + 0xFFFFFFF0 gives 0, and 24 * 0x0AAAAAAB gives 8, so a check done in 32 bits would take
    // both for small files.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"the magic in the other byte order", [](Bytes& b) { PutWord(b, 0, 0xEDEFBE80); }},
        {"version 2", [](Bytes& b) { PutWord(b, 4, 2); }},
        {"cut inside the header", [](Bytes& b) { b.resize(10); }},
        {"cut inside the index", [&](Bytes& b) { b.resize(index + 24 + 5); }},
        {"a block of 4 GiB", [](Bytes& b) { PutWord(b, 8, 0xFFFFFFF0); }},
        {"more entries than the file holds", [](Bytes& b) { PutWord(b, 12, 0x0AAAAAAB); }},
        {"an empty block", [&](Bytes& b) {
             b.erase(b.begin() + 16, b.begin() + 16 + data);
             PutWord(b, 8, 0);
             PutWord(b, 12, 0);
         }},
        {"an entry past the block", [&](Bytes& b) { PutWord(b, index + 16, data - 2); }},
        {"an entry longer than the block", [&](Bytes& b) { PutWord(b, index + 20, 0xFFFFFFFF); }},
        {"zoom 0", [&](Bytes& b) { b[index] = 0; }},
        {"zoom 7", [&](Bytes& b) { b[index] = 7; }},
        {"scale 3", [&](Bytes& b) { PutWord(b, index + 4, 3); }},
        {"an index out of order", [&](Bytes& b) { b[index] = 5; }},
    };
    // The undamaged bytes go through the same write and open first, so a refusal below is due to
    // the damage alone.
    ASSERT_TRUE(Opens(bytes));
    for (const Case& c : cases) {
        Bytes damaged = bytes;
        c.damage(damaged);
        EXPECT_FALSE(Opens(damaged)) << c.what;
    }
    MapDiskCache reader;
    EXPECT_FALSE(reader.Open(TempPath("missing.cache"), kUnit));
}

TEST_F(MapDiskCacheFile, ATileReadsOnlyWhenItInflatesToAWholeTile)
{
    // The second tile's stream is replaced by one of half a tile: the read
    // fails instead of leaving the previous tile's bytes in the buffer.
    MapDiskCache writer;
    const std::string other = TempPath("short.cache");
    // With half the unit, AddTile takes 32768 bytes for a scale-1 tile. Open still accepts the
    // file with the full unit; the mismatch shows only when the tile is inflated.
    ASSERT_TRUE(writer.Create(other, kUnit / 2));
    const Bytes half(kUnit / 2, 42);
    ASSERT_TRUE(writer.AddTile(Key(1, 1, 0, 0), half.data()));
    writer.Close();
    MapDiskCache reader;
    ASSERT_TRUE(reader.Open(other, kUnit));
    Bytes out(kUnit, 7);
    EXPECT_FALSE(reader.ReadTile(Key(1, 1, 0, 0), out.data()));
    std::remove(other.c_str());

    // A stream whose bytes are damaged fails too.
    Bytes damaged = bytes;
    // The block starts at 16 and the tile (3, 1, 0, 1) at offset 0 in it, so this hits bytes 4 to
    // 23 of that tile's stream. Header and index stay intact, which is why Open succeeds and only
    // ReadTile fails.
    for (size_t i = 20; i < 40; ++i)
        damaged[i] ^= 0x5A;
    WriteAll(path, damaged);
    ASSERT_TRUE(reader.Open(path, kUnit));
    EXPECT_FALSE(reader.ReadTile(Key(3, 1, 0, 1), out.data()));
}

TEST(MapDiskCacheTest, TheBlockGrowsBySevenQuartersAndEqualBytesCompressSmall)
{
    const std::string path = TempPath("grow.cache");
    MapDiskCache writer;
    ASSERT_TRUE(writer.Create(path, kUnit));
    EXPECT_EQ(writer.GetDataCapacity(), 4096u);
    const Bytes plain(kUnit, 96);
    ASSERT_TRUE(writer.AddTile(Key(1, 1, 0, 0), plain.data()));
    EXPECT_LT(writer.GetDataSize(), 100u);
    EXPECT_EQ(writer.GetDataCapacity(), 4096u);
    // Bytes that do not compress make the block grow 4096, 7168, 12544, ...
    Bytes noise(kUnit);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) {
        seed = seed * 1103515245 + 12345;
        // The fixed seed gives the same noise on every run. The middle bits are taken because the
        // low bits of such a generator repeat after short periods.
        b = static_cast<uint8_t>(seed >> 16);
    }
    ASSERT_TRUE(writer.AddTile(Key(1, 1, 0, 1), noise.data()));
    // The capacity must be the first step that holds the data. The steps go on 21952, 38416,
    // 67228, so 66000 bytes would need 67228.
    uint32_t capacity = 4096;
    while (capacity < writer.GetDataSize())
        capacity = capacity * 7 / 4;
    EXPECT_EQ(writer.GetDataCapacity(), capacity);
    // Scale-2 tiles hold four units; a reader of another scale is refused.
    const Bytes big(4 * kUnit, 241);
    ASSERT_TRUE(writer.AddTile(Key(1, 2, 0, 0), big.data()));
    // A scale-3 tile would be nine units, more than the four in this buffer, so the call must
    // refuse before reading it.
    EXPECT_FALSE(writer.AddTile(Key(1, 3, 0, 0), big.data()));
    // Flush is not called here: Close alone must leave a file that opens.
    writer.Close();
    MapDiskCache reader;
    ASSERT_TRUE(reader.Open(path, kUnit));
    Bytes out(4 * kUnit);
    ASSERT_TRUE(reader.ReadTile(Key(1, 2, 0, 0), out.data()));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(reader.ReadTile(Key(1, 1, 0, 1), out.data()));
    // A scale-1 tile fills only the first quarter of the buffer, so only that part is compared.
    EXPECT_TRUE(std::equal(noise.begin(), noise.end(), out.begin()));
    std::remove(path.c_str());
}

} // namespace
