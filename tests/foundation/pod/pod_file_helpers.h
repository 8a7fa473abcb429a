/*
 * Builds Pod file images as byte vectors, so that a test can write an exact file or read one back
 * and inspect or alter single words. AppendWords sets the word format, lowest byte first, and
 * WordAt and PutWordAt follow it at a byte offset that the caller must keep in range. ReadAll and
 * WriteAll move whole images between memory and disk.
 */
#pragma once
// Small helpers for tests that write Pod files: a private temporary folder,
// whole-file reads and writes, and little-endian byte builders.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace podtest {

using Bytes = std::vector<uint8_t>;

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "podtest-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a
        // zero byte.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_path = buf.data();
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failure through it, so a failed removal does not
        // throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline Bytes ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendWords(Bytes& out, std::initializer_list<int32_t> words)
{
    for (int32_t w : words) {
        // Shifting the unsigned form gives plain bit patterns for negative words: -1 becomes FF FF
        // FF FF, and 258 becomes 02 01 00 00.
        uint32_t v = static_cast<uint32_t>(w);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

inline Bytes Words(std::initializer_list<int32_t> words)
{
    Bytes b;
    AppendWords(b, words);
    return b;
}

inline int32_t WordAt(const Bytes& b, size_t offset)
{
    // Each byte is widened first, because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(b[offset]) | (static_cast<uint32_t>(b[offset + 1]) << 8) |
                                (static_cast<uint32_t>(b[offset + 2]) << 16) |
                                (static_cast<uint32_t>(b[offset + 3]) << 24));
}

inline void PutWordAt(Bytes& b, size_t offset, int32_t w)
{
    uint32_t v = static_cast<uint32_t>(w);
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 32-byte header of a data file: "POD", 32, 16, nodeDataSize, format, version, stamp, count.
inline Bytes Header(int32_t nodeDataSize, int32_t format, int32_t version, int32_t stamp, int32_t count,
                    int32_t nodeHeaderSize = 16)
{
    // Four bytes here and seven words of four make the 32.
    Bytes b{'P', 'O', 'D', 0};
    AppendWords(b, {32, nodeHeaderSize, nodeDataSize, format, version, stamp, count});
    return b;
}

// A slot of a file with node data size 128: header and payload (zero padded).
inline Bytes Slot(int32_t cls, int32_t id, int32_t next, int32_t chunk, const Bytes& payload = {},
                  size_t nodeDataSize = 128)
{
    Bytes b = Words({cls, id, next, chunk});
    b.insert(b.end(), payload.begin(), payload.end());
    // By default a slot is 16 + 128 = 144 bytes; a payload longer than nodeDataSize is cut off.
    b.resize(16 + nodeDataSize, 0);
    return b;
}

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Seed 1 gives 1, 8, 15 and so on, modulo 256. As 7 is odd, values repeat only after 256 bytes, so
// shifted data shows up in a comparison.
inline Bytes Pattern(size_t n, uint8_t seed = 1)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

} // namespace podtest
