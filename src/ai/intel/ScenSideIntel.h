#pragma once
// A side's picture of strength on the map: 23 layers of 16-bit counts over the
// grid of intelligence cells (GridLoc), rebuilt from the units every minute and
// never stored.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"

class GridLoc;
class ScenSide;

class ScenSideIntel {
public:
    static constexpr int kLayers = 23;

    enum Layer : int {
        kFriendlyAPer = 0,
        kFriendlyAArm = 1,
        kFriendlyAArmFar = 2,
        kFriendlyArmour = 3,
        kFriendlyInfantry = 4,
        kFriendlyPersonnel = 5,
        kFriendlyStrength = 6,
        kEnemyAPer = 7,
        kEnemyAArm = 8,
        kEnemyAArmFar = 9,
        kEnemyArmour = 10,
        kEnemyInfantry = 11,
        kEnemyAFVs = 12,
        kEnemyVehicles = 13,
        kEnemyGuns = 14,
        kEnemyPersonnel = 15,
        kEnemyStrength = 16,
        kFriendlyAPerCover = 17,
        kFriendlyAArmCover = 18,
        kFriendlyArmourCover = 19,
        kEnemyAPerCover = 20,
        kEnemyAArmCover = 21,
        kEnemyArmourCover = 22,
    };

    // Cells in a (2r + 1) x (2r + 1) footprint square, for r of 0 to 7.
    static constexpr int kFootprintDivisors[8] = {1, 9, 25, 49, 81, 121, 169, 225};

    explicit ScenSideIntel(ScenSide* side) : m_side(side) {}
    virtual ~ScenSideIntel() = default;
    ScenSideIntel(const ScenSideIntel&) = delete;
    ScenSideIntel& operator=(const ScenSideIntel&) = delete;

    ScenSide* GetSide() const { return m_side; }

    // Drops the layers, then allocates every layer at width x height, cleared.
    void SetSize(int32_t width, int32_t height);
    void Clear();
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCellCount() const { return m_width * m_height; }
    // column + row x width, whatever the cell.
    int32_t GetCellIndex(const GridLoc& cell) const;
    GridLoc GetCellLoc(int32_t index) const;
    bool IsInGrid(const GridLoc& cell) const;
    // Null for an index outside 0..22 or a picture without a size.
    uint16_t* GetLayer(int layer);
    const uint16_t* GetLayer(int layer) const;

    // The footprint of a radius in map units: the radius rounded to whole
    // cells, and the share 1 / (2r + 1)^2 of each cell in its square.
    struct Footprint {
        int radius = 0;
        CPodFloat weight;
    };
    Footprint GetFootprint(int32_t radius) const;

    // The value of a layer at a cell; 0 outside the grid.
    uint16_t GetValueAt(int layer, const GridLoc& cell) const;
    // Adds in 16 bits, wrapping as the stored counts do; nothing outside the grid.
    void AddValueAt(int layer, const GridLoc& cell, uint16_t value);

    uint16_t GetFriendlyAPerAt(const GridLoc& cell) const { return GetValueAt(kFriendlyAPer, cell); }
    uint16_t GetFriendlyAArmAt(const GridLoc& cell) const { return GetValueAt(kFriendlyAArm, cell); }
    uint16_t GetFriendlyAArmFarAt(const GridLoc& cell) const { return GetValueAt(kFriendlyAArmFar, cell); }
    uint16_t GetFriendlyArmourAt(const GridLoc& cell) const { return GetValueAt(kFriendlyArmour, cell); }
    uint16_t GetFriendlyInfantryAt(const GridLoc& cell) const { return GetValueAt(kFriendlyInfantry, cell); }
    uint16_t GetFriendlyPersonnelAt(const GridLoc& cell) const { return GetValueAt(kFriendlyPersonnel, cell); }
    uint16_t GetFriendlyStrengthAt(const GridLoc& cell) const { return GetValueAt(kFriendlyStrength, cell); }
    uint16_t GetEnemyAPerAt(const GridLoc& cell) const { return GetValueAt(kEnemyAPer, cell); }
    uint16_t GetEnemyAArmAt(const GridLoc& cell) const { return GetValueAt(kEnemyAArm, cell); }
    uint16_t GetEnemyAArmFarAt(const GridLoc& cell) const { return GetValueAt(kEnemyAArmFar, cell); }
    uint16_t GetEnemyArmourAt(const GridLoc& cell) const { return GetValueAt(kEnemyArmour, cell); }
    uint16_t GetEnemyInfantryAt(const GridLoc& cell) const { return GetValueAt(kEnemyInfantry, cell); }
    uint16_t GetEnemyAFVsAt(const GridLoc& cell) const { return GetValueAt(kEnemyAFVs, cell); }
    uint16_t GetEnemyVehiclesAt(const GridLoc& cell) const { return GetValueAt(kEnemyVehicles, cell); }
    uint16_t GetEnemyGunsAt(const GridLoc& cell) const { return GetValueAt(kEnemyGuns, cell); }
    uint16_t GetEnemyPersonnelAt(const GridLoc& cell) const { return GetValueAt(kEnemyPersonnel, cell); }
    uint16_t GetEnemyStrengthAt(const GridLoc& cell) const { return GetValueAt(kEnemyStrength, cell); }
    uint16_t GetFriendlyAPerCoverAt(const GridLoc& cell) const { return GetValueAt(kFriendlyAPerCover, cell); }
    uint16_t GetFriendlyAArmCoverAt(const GridLoc& cell) const { return GetValueAt(kFriendlyAArmCover, cell); }
    uint16_t GetFriendlyArmourCoverAt(const GridLoc& cell) const { return GetValueAt(kFriendlyArmourCover, cell); }
    uint16_t GetEnemyAPerCoverAt(const GridLoc& cell) const { return GetValueAt(kEnemyAPerCover, cell); }
    uint16_t GetEnemyAArmCoverAt(const GridLoc& cell) const { return GetValueAt(kEnemyAArmCover, cell); }
    uint16_t GetEnemyArmourCoverAt(const GridLoc& cell) const { return GetValueAt(kEnemyArmourCover, cell); }

    // The cell lies in the 3 x 3 block of cells centred on the centre.
    bool IsInNeighbourhood(const GridLoc& cell, const GridLoc& centre) const;

private:
    ScenSide* m_side;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint16_t> m_layers[kLayers];
};
