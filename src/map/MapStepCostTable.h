#pragma once
// The travel times of a straight and of a diagonal step into each terrain
// cell, as the quickest searches cost them. Filled cell by cell as searches
// reach the cells, and kept for the next search while the movement table and
// the search's parameters stay the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/MapRouteRequest.h"

// Which cell of a layer laid over the terrain table, from the same origin
// and row by row, holds each terrain cell: a table by column and one by
// row, so that a step's cost needs no division.
class MapLayerCellIndex {
public:
    struct Geometry {
        int32_t tableCellSize = 0;
        int32_t layerCellSize = 0;  // above 0
        int32_t layerWidth = 0;
        int32_t layerHeight = 0;
        int32_t columns = 0;
        int32_t rows = 0;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };

    // The lookups depend on the geometry alone: filled again only when it
    // differs from the last one's.
    void Prepare(const Geometry& geometry);

    // The layer index of a cell of the table; -1 off the layer.
    int At(int column, int row) const
    {
        const int32_t cell = m_columnCells[size_t(column)];
        const int32_t start = m_rowStarts[size_t(row)];
        return (cell | start) < 0 ? -1 : start + cell;
    }

private:
    Geometry m_geometry;
    bool m_filled = false;
    std::vector<int32_t> m_columnCells;  // the layer column, or -1
    std::vector<int32_t> m_rowStarts;    // the layer row times its width, or -1
};

class MapStepCostTable {
public:
    struct Entry {
        uint32_t stamp;
        int32_t straight;  // kImpassable for a cell the table does not enter
        int32_t diagonal;
    };
    static constexpr int32_t kImpassable = -1;

    MapStepCostTable() = default;
    MapStepCostTable(const MapStepCostTable&) = delete;
    MapStepCostTable& operator=(const MapStepCostTable&) = delete;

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
    // times also depend on arrays the caller may change in place never
    // shares here (one under exposure may share through PrepareExposed).
    // Such a search fills entries of its own, and the shared entries of the last two keys are kept apart, so
    // that a plain search and a covered one, or a one-off search, in turn
    // leave each other's times standing.
    void Prepare(int cells, const Key& key, bool shareable);

    // All that the times of a search under exposure read besides the key:
    // the layers' contents and geometry and the request's exposure terms.
    struct Exposure {
        const uint16_t* layer = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        int32_t cellSize = 0;
        const uint8_t* control = nullptr;
        int32_t controlWidth = 0;
        int32_t controlHeight = 0;
        int32_t controlCellSize = 0;
        int32_t tableCellSize = 0;
        MapRouteRequest::ExposureTerms terms;
    };
    // Serves a search under exposure. Its times are kept with a copy of the
    // layers, so that the next search with equal key, terms and layer
    // contents (refilled in place or not) starts from them.
    void PrepareExposed(int cells, const Key& key, const Exposure& exposure);

    // An entry of the search prepared last is filled when it carries the
    // stamp.
    Entry* GetEntries() { return m_active->entries.data(); }
    uint32_t GetStamp() const { return m_active->stamp; }

    // The lookups of the exposure and of the control layer, kept with the
    // table for the next search over layers of the same geometry.
    MapLayerCellIndex& GetExposureCells() { return m_exposureCells; }
    MapLayerCellIndex& GetControlCells() { return m_controlCells; }

private:
    struct Entries {
        std::vector<Entry> entries;
        uint32_t stamp = 0;
        // Shared entries hold the times of the key while valid.
        Key key;
        bool valid = false;
        uint64_t lastUse = 0;
        // Sizes the entries to the cells; a new stamp stales every one.
        void Renew(size_t count);
    };
    static constexpr int kSharedSets = 2;

    // The inputs an exposed set's times were costed from, by value.
    struct ExposedInputs {
        Key key;
        Exposure geometry;  // its layer pointers null
        bool hasControl = false;
        std::vector<uint16_t> layer;
        std::vector<uint8_t> control;
        bool Matches(const Key& key, const Exposure& exposure) const;
        void Assign(const Key& key, const Exposure& exposure);
    };
    // One: four measured no quicker, and each set holds entries for the
    // whole table.
    static constexpr int kExposedSets = 1;

    MapLayerCellIndex m_exposureCells;
    MapLayerCellIndex m_controlCells;
    Entries m_shared[kSharedSets];
    Entries m_oneOff;
    Entries m_exposed[kExposedSets];
    ExposedInputs m_exposedInputs[kExposedSets];
    Entries* m_active = &m_shared[0];
    uint64_t m_uses = 0;
};
