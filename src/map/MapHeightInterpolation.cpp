/*
 * Grows two fronts over the grid, each carrying a height and the distance to where it started, and
 * blends the two heights by those distances. Run drives fixed phases: edges seed the first front,
 * it spreads over the remaining cells, cells where fronts of different heights meet take a second
 * one, that spreads in turn, and cells holding both get a new height. Each phase builds on the
 * fronts the one before left in m_current, so their order matters. The cells keep their stepped
 * heights until the last phase.
 */
#include "map/MapHeightInterpolation.h"

#include "map/TerrainCodes.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

namespace {

// A move to a neighbouring cell: 10 straight and 14 diagonally, about ten times the root of two.
struct Step {
    int dx;
    int dy;
    int32_t length;
};

// N, NE, E, SE, S, SW, W, NW
constexpr Step kSteps[8] = {{0, -1, 10}, {1, -1, 14}, {1, 0, 10},  {1, 1, 14},
                            {0, 1, 10},  {-1, 1, 14}, {-1, 0, 10}, {-1, -1, 14}};

}  // namespace

// The cells are held by reference, so the vector must outlive this object and keep its size. The
// signs are tested separately because -2 columns by -3 rows would also match six cells.
MapHeightInterpolation::MapHeightInterpolation(std::vector<TerrainCell>& cells, int columns,
                                               int rows, std::vector<int32_t> altitudes)
    : m_columns(columns), m_rows(rows), m_altitudes(std::move(altitudes)), m_cells(cells)
{
    if (columns < 0 || rows < 0 || int64_t(columns) * rows != int64_t(cells.size())) {
        throw std::invalid_argument("cell count does not match columns and rows");
    }
    std::sort(m_altitudes.begin(), m_altitudes.end());
    m_current.resize(cells.size());
    m_next.resize(cells.size());
}

// With bands 0, 100 and 200 the answer is 100 for 0, 201 for 200 and 200 for an unlisted 50.
int32_t MapHeightInterpolation::GetNextAltitude(int32_t height) const
{
    if (m_altitudes.empty()) {
        return height;
    }
    const auto it = std::find(m_altitudes.begin(), m_altitudes.end(), height);
    if (it == m_altitudes.end()) {
        return m_altitudes.back();
    }
    return it + 1 == m_altitudes.end() ? height + 1 : *(it + 1);
}

template <typename Visit>
void MapHeightInterpolation::ForEachNeighbour(int column, int row, Visit visit) const
{
    // Callers looking for the nearest neighbour replace their best only for a strictly smaller
    // distance, so on a tie the first in this order wins.
    for (const Step& s : kSteps) {
        const int c = column + s.dx;
        const int r = row + s.dy;
        if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) {
            continue;
        }
        visit(size_t(c) + size_t(r) * m_columns, s.length);
    }
}

void MapHeightInterpolation::Run()
{
    std::fill(m_current.begin(), m_current.end(), HeightFront{});
    std::fill(m_next.begin(), m_next.end(), HeightFront{});
    Seed();
    Spread(&MapHeightInterpolation::OfferFirst, [](const HeightFront& f) { return f.HasFirst(); });
    SeedSecond();
    Spread(&MapHeightInterpolation::OfferSecond, [](const HeightFront& f) { return f.HasSecond(); });
    WriteHeights();
}

// Every band's lower edge, the map's border and the water start a front at
// their own height.
void MapHeightInterpolation::Seed()
{
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const size_t i = size_t(column) + size_t(row) * m_columns;
            const int32_t h = HeightAt(i);
            bool seed = column == 0 || row == 0 || column == m_columns - 1 || row == m_rows - 1 ||
                        m_cells[i].Has(TerrainCode::kWater);
            ForEachNeighbour(column, row, [&](size_t n, int32_t) {
                // Only the higher side of a step seeds: with 100 beside 0, the 100 cell starts a
                // front and the 0 cell is reached by it later.
                if (HeightAt(n) < h) {
                    seed = true;
                }
            });
            m_next[i] = seed ? HeightFront{h, 0, 0, kNoDistance} : HeightFront{};
        }
    }
    Swap();
}

// Sweep by sweep, every cell's front is worked out from its neighbours' fronts
// of the sweep before, until no front changes. Only a cell next to one that
// changed in the last sweep can change in the next (one that could take a
// front from an older neighbour took it then), so each sweep visits those
// cells alone: the work is that of the cells, not of cells times sweeps.
template <typename Offer, typename Done>
void MapHeightInterpolation::Spread(Offer offer, Done done)
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < m_current.size(); ++i) {
        if (done(m_current[i])) {
            changed.push_back(i);
        }
    }
    std::vector<uint8_t> queued(m_current.size(), 0);
    std::vector<size_t> candidates;
    std::vector<std::pair<size_t, HeightFront>> updates;
    while (!changed.empty()) {
        candidates.clear();
        for (const size_t c : changed) {
            ForEachNeighbour(int(c % size_t(m_columns)), int(c / size_t(m_columns)), [&](size_t n, int32_t) {
                // The flag keeps a cell beside several changed ones from being listed twice. A
                // cell whose offer fails may be listed again in a later sweep, but an updated one
                // satisfies done and is not, so the loop ends.
                if (!queued[n] && !done(m_current[n])) {
                    queued[n] = 1;
                    candidates.push_back(n);
                }
            });
        }
        // Every new front is read from the sweep before's.
        updates.clear();
        for (const size_t i : candidates) {
            queued[i] = 0;
            HeightFront front;
            if ((this->*offer)(i, front)) {
                updates.emplace_back(i, front);
            }
        }
        changed.clear();
        for (const auto& [i, front] : updates) {
            m_current[i] = front;
            changed.push_back(i);
        }
    }
}

// Takes the front of the neighbour with the shortest way back, adding the step to it. A cell keeps
// the first front that reaches it, so the distance follows the sweeps and is not always the
// shortest: three diagonal steps (42) arrive before four straight ones (40).
bool MapHeightInterpolation::OfferFirst(size_t i, HeightFront& out) const
{
    const HeightFront& own = m_current[i];
    if (own.HasFirst()) {
        return false;
    }
    const int column = int(i % size_t(m_columns));
    const int row = int(i / size_t(m_columns));
    const HeightFront* best = nullptr;
    int64_t bestDistance = 0;
    ForEachNeighbour(column, row, [&](size_t n, int32_t step) {
        const HeightFront& f = m_current[n];
        if (!f.HasFirst() || f.HasSecond()) {
            return;
        }
        const int64_t d = int64_t(step) + f.firstDistance;
        if (!best || d < bestDistance) {
            best = &f;
            bestDistance = d;
        }
    });
    if (!best) {
        return false;
    }
    // The value is capped at the next band up: with bands 0, 100 and 200, a cell at 0 beside a 200
    // edge takes 100, so a cliff does not pull it past its own band.
    out = {std::min(best->firstValue, GetNextAltitude(HeightAt(i))), int32_t(bestDistance), 0, kNoDistance};
    return true;
}

// Finds the cells where two first fronts of different values touch and gives them the neighbour's
// value as second front. A cell with 100 at 20, beside one with 200 at 10 to its east, gets 200 at
// 20. Seeds (distance 0) take none and so keep their height.
void MapHeightInterpolation::SeedSecond()
{
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const size_t i = size_t(column) + size_t(row) * m_columns;
            const HeightFront& own = m_current[i];
            // Cells that gain nothing are carried over too, since the swap puts m_next in use.
            m_next[i] = own;
            if (!own.HasFirst() || own.firstDistance == 0 || own.HasSecond()) {
                continue;
            }
            const HeightFront* best = nullptr;
            int64_t bestDistance = 0;
            ForEachNeighbour(column, row, [&](size_t n, int32_t step) {
                const HeightFront& f = m_current[n];
                if (!f.HasFirst() || f.HasSecond() || f.firstValue == own.firstValue) {
                    return;
                }
                // A higher neighbour that is itself a seed is passed over; a lower one counts even
                // at distance 0.
                if (!(f.firstValue < own.firstValue || f.firstDistance != 0)) {
                    return;
                }
                const int64_t d = int64_t(step) + f.firstDistance;
                if (!best || d < bestDistance) {
                    best = &f;
                    bestDistance = d;
                }
            });
            if (best) {
                m_next[i] = {own.firstValue, own.firstDistance, best->firstValue,
                             int32_t(bestDistance)};
            }
        }
    }
    Swap();
}

// Extends a second front to a cell that has only its first, from a neighbour holding both, one of
// them with this cell's value. Among such neighbours the one nearest to that shared value wins.
bool MapHeightInterpolation::OfferSecond(size_t i, HeightFront& out) const
{
    const HeightFront& own = m_current[i];
    if (!own.HasFirst() || own.firstDistance == 0 || own.HasSecond()) {
        return false;
    }
    const int column = int(i % size_t(m_columns));
    const int row = int(i / size_t(m_columns));
    const HeightFront* best = nullptr;
    int64_t bestOffer = 0;
    ForEachNeighbour(column, row, [&](size_t n, int32_t) {
        const HeightFront& f = m_current[n];
        if (!f.HasFirst() || !f.HasSecond()) {
            return;
        }
        int64_t offer;
        if (f.firstValue == own.firstValue && f.secondValue == own.firstValue) {
            offer = std::min(f.firstDistance, f.secondDistance);
        } else if (f.firstValue == own.firstValue) {
            offer = f.firstDistance;
        } else if (f.secondValue == own.firstValue) {
            offer = f.secondDistance;
        } else {
            return;
        }
        if (!best || offer < bestOffer) {
            best = &f;
            bestOffer = offer;
        }
    });
    if (!best) {
        return false;
    }
    // The neighbour's two distances add up to the width of the slope, and what this cell has not
    // covered is left to the other edge. With 100 at 20 and 200 at 20 next door and 100 at 10
    // here, 200 lies at 40 - 10 = 30.
    const int32_t across = int32_t(int64_t(best->firstDistance) + best->secondDistance - own.firstDistance);
    if (best->firstValue == own.firstValue) {
        out = {own.firstValue, own.firstDistance, best->secondValue, across};
    } else {
        out = {best->firstValue, across, own.firstValue, own.firstDistance};
    }
    return true;
}

// Moves from the first value towards the second by the share of the way covered: 100 at 10 and 200
// at 30 give 100 + 100 * 10 / 40 = 125. Cells without a second front keep their height.
void MapHeightInterpolation::WriteHeights()
{
    for (size_t i = 0; i < m_current.size(); ++i) {
        const HeightFront& f = m_current[i];
        if (!f.HasSecond()) {
            continue;
        }
        // The subtraction in OfferSecond can go below zero when a cell lies farther out than the
        // slope is wide; it then counts as lying on that edge.
        const int32_t d1 = std::max(0, f.firstDistance);
        const int32_t d2 = std::max(0, f.secondDistance);
        // 64 bits: the same result as 32 wherever that does not overflow
        const int64_t h = f.firstValue + (int64_t(f.secondValue) - f.firstValue) * d1 /
                                             std::max<int64_t>(1, int64_t(d1) + d2);
        m_cells[i].SetHeight(int(h));
    }
}
