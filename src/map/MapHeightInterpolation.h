#pragma once
// Turns the stepped heights the altitude bands leave in the terrain cells into
// slopes: a cell between the lower edge of its band and the lower edge of the
// next band up takes a height interpolated by its distances to the two edges.
#include "map/TerrainCell.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MapHeightInterpolation {
public:
    static constexpr int32_t kNoDistance = INT32_MIN;

    // One cell's fronts; distances in tenths of a cell.
    struct HeightFront {
        int32_t firstValue = 0;
        int32_t firstDistance = kNoDistance;
        int32_t secondValue = 0;
        int32_t secondDistance = kNoDistance;

        bool HasFirst() const { return firstDistance != kNoDistance; }
        bool HasSecond() const { return secondDistance != kNoDistance; }
        friend bool operator==(const HeightFront&, const HeightFront&) = default;
    };

    // cells: columns x rows records, row by row; altitudes: the heights of the
    // map's altitude bands in any order.
    MapHeightInterpolation(std::vector<TerrainCell>& cells, int columns, int rows,
                           std::vector<int32_t> altitudes);

    // Writes the interpolated heights into the cells.
    void Run();

    // The altitude after a height in the ascending list: the entry after the
    // first equal one (height + 1 after the last); the largest altitude when
    // the height is not listed; the height itself when there are no bands.
    int32_t GetNextAltitude(int32_t height) const;

    // The fronts as the last run left them (for inspection).
    const std::vector<HeightFront>& GetFronts() const { return m_current; }

private:
    int32_t HeightAt(size_t index) const { return m_cells[index].GetHeight(); }
    template <typename Visit>
    void ForEachNeighbour(int column, int row, Visit visit) const;
    void Seed();
    template <typename Offer, typename Done>
    void Spread(Offer offer, Done done);
    bool OfferFirst(size_t index, HeightFront& out) const;
    void SeedSecond();
    bool OfferSecond(size_t index, HeightFront& out) const;
    void WriteHeights();
    void Swap() { m_current.swap(m_next); }

    std::vector<HeightFront> m_current;
    std::vector<HeightFront> m_next;
    int m_columns;
    int m_rows;
    std::vector<int32_t> m_altitudes;
    std::vector<TerrainCell>& m_cells;
};
