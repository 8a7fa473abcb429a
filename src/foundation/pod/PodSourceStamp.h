#pragma once
// The save stamp of a file built from sources: the same source bytes give the
// same stamp, so that two builds of the same sources give the same file, and a
// saved game opened against rebuilt content finds the stamps it was saved with.
#include <cstddef>
#include <cstdint>
#include <string_view>

class CPodSourceStamp {
public:
    void Add(const void* bytes, size_t count);
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    // The stamp in the form a save gives one: ((time AND 0x7FFF) << 16) OR 16 bits.
    // The time is SOURCE_DATE_EPOCH where that is set, else more of the hash;
    // the low 16 bits are the hash's.
    int32_t GetStamp() const;
    uint64_t GetHash() const { return m_hash; }

private:
    // FNV-1a: small, stable across machines and compilers.
    uint64_t m_hash = 14695981039346656037ull;
};
