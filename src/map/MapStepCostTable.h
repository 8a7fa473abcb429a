#pragma once
// The travel times of a straight and of a diagonal step into each terrain
// cell, as the quickest searches cost them. Filled cell by cell as searches
// reach the cells, and kept for the next search while the movement table and
// the search's parameters stay the same.
#include <cstddef>
#include <cstdint>
#include <vector>

class MapStepCostTable {
public:
    struct Entry {
        uint32_t stamp;
        int32_t straight;  // kImpassable for a cell the table does not enter
        int32_t diagonal;
    };
    static constexpr int32_t kImpassable = -1;

    // What the times depend on besides the caller's own arrays.
    struct Key {
        const void* movementTable = nullptr;
        uint64_t movementStamp = 0;
        uint64_t terrainStamp = 0;
        uint64_t layerStamp = 0;
        int32_t coverIndex = 0;
        int32_t columns = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Serves the next search. The entries filled before stay valid only when
    // both searches may share them and their keys are equal; a search whose
    // times also depend on arrays the caller may change in place (exposure,
    // control, slowdown) never shares.
    void Prepare(int cells, const Key& key, bool shareable);

    // An entry is filled when it carries the stamp.
    Entry* GetEntries() { return m_entries.data(); }
    uint32_t GetStamp() const { return m_stamp; }

private:
    std::vector<Entry> m_entries;
    Key m_key;
    uint32_t m_stamp = 0;
    bool m_shareable = false;
};
