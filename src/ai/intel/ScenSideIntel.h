#pragma once
// A side's picture of strength on the map: 23 layers of 16-bit counts over the
// grid of intelligence cells (GridLoc), rebuilt from the units every minute and
// never stored.
#include <cstdint>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class FPRouteOutput;
class IntelStrengthProfile;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;
class ScenTask;
struct MoveLocationRequest;

// A circle that an enemy-block collection leaves out.
struct IntelCircle {
    ZRPoint<int32_t> centre;
    int32_t radius = 0;
};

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
    static constexpr int kMaxFootprintRadius = 7;
    // A list end of -1 stands for the whole list.
    static constexpr int32_t kWholeList = -1;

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
    // A writable layer counts as changed.
    uint16_t* GetLayer(int layer);
    const uint16_t* GetLayer(int layer) const;
    // Raised at every change of any side's layers (resized, cleared, a value
    // added, a force filed, a writable layer handed out), so that a memo of
    // figures summed from them knows when it holds.
    static uint64_t GetLayersRevision();

    // The footprint of a radius in map units: the radius rounded to whole
    // cells (at most 7), and the share 1 / (2r + 1)^2 of each cell in its square.
    struct Footprint {
        int radius = 0;
        CPodFloat weight;
    };
    Footprint GetFootprint(int32_t radius) const;

    // The value of a layer at a cell; 0 outside the grid.
    uint16_t GetValueAt(int layer, const GridLoc& cell) const;
    // Adds in 16 bits, stopping at 65535 so that a crowded cell never reads as
    // empty; nothing outside the grid.
    void AddValueAt(int layer, const GridLoc& cell, uint16_t value);
    // The same on a layer's cell by index; nothing for a null layer.
    static void AddToCell(uint16_t* layer, int32_t index, uint32_t value)
    {
        if (layer && value != 0) {
            const uint32_t sum = uint32_t(layer[index]) + value;
            layer[index] = uint16_t(sum > 65535u ? 65535u : sum);
        }
    }

    // ------------------------------------------------------------- filling
    // Own units go into the own side's picture being built; each adds its
    // condition-weighted figures over its footprint and its fire cover. A
    // minute's step refreshes and ages the unit or contact as it adds it; a
    // resumed game redraws the saved minute's picture from what was saved,
    // changing nothing.
    void AddFriendlyForce(ScenRealForce* unit, bool minuteStep = true);
    // The contact is aged first; only contacts on the map that are not routing
    // add anything.
    void AddEnemyForce(ScenIntelEnemyForce* contact, bool minuteStep = true);

    // ----------------------------------------------------------- area sums
    // Square windows of ceil(distance / cell size) cells: r cells towards lower
    // columns and rows, r - 1 towards higher ones; a distance of 0 sums nothing.
    int32_t SumFriendlyPersonnelAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumFriendlyArmourAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumFriendlyInfantryAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumEnemyPersonnelAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumEnemyArmourAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumEnemyInfantryAround(const GridLoc& centre, int32_t distance) const;
    // Each cell's cover times its mean terrain factor (0..1), truncated.
    int32_t SumEnemyAPerCoverAround(const GridLoc& centre, int32_t distance) const;
    int32_t SumEnemyAArmCoverAround(const GridLoc& centre, int32_t distance) const;
    // The centre's 3 x 3 neighbourhood without the cells near the listed cells
    // up to the list end.
    int32_t SumFriendlyStrengthNear(const GridLoc& centre, const std::vector<GridLoc>* cells = nullptr,
                                    int32_t listEnd = kWholeList) const;
    int32_t SumEnemyAPerNear(const GridLoc& centre, const std::vector<GridLoc>* cells = nullptr,
                             int32_t listEnd = kWholeList) const;
    int32_t SumEnemyAArmNear(const GridLoc& centre, const std::vector<GridLoc>* cells = nullptr,
                             int32_t listEnd = kWholeList) const;
    int32_t SumEnemyStrengthNear(const GridLoc& centre, const std::vector<GridLoc>* cells = nullptr,
                                 int32_t listEnd = kWholeList) const;

    // ------------------------------------------------------------ profiles
    // Layers 7 to 16 into the ten figures in order.
    void AddEnemyProfileAt(const GridLoc& cell, IntelStrengthProfile& profile) const;
    // Layers 0 to 4 into the first five figures, 5 into personnel, 6 into holdings.
    void AddFriendlyProfileAt(const GridLoc& cell, IntelStrengthProfile& profile) const;
    void AddEnemyProfileForCells(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile) const;
    void AddFriendlyProfileForCells(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile) const;
    void AddEnemyProfileAround(const GridLoc& centre, IntelStrengthProfile& profile,
                               const std::vector<GridLoc>* cells = nullptr, int32_t listEnd = kWholeList) const;
    void AddFriendlyProfileAround(const GridLoc& centre, IntelStrengthProfile& profile,
                                  const std::vector<GridLoc>* cells = nullptr, int32_t listEnd = kWholeList) const;
    // Clears the profile, then adds each listed cell's neighbourhood; with
    // countOnce a cell near an earlier listed cell is skipped.
    void SumEnemyProfileAround(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile,
                               bool countOnce) const;
    void SumFriendlyProfileAround(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile,
                                  bool countOnce) const;

    // ---------------------------------------------------- cell collections
    // Each appends cells to the list. Blocks are the cells of a lattice of
    // step 3, each standing for its neighbourhood.
    void CollectEnemyCellsNear(const GridLoc& centre, int32_t minDistance, int32_t distance,
                               std::vector<GridLoc>& list, bool avoidOwnTasks) const;
    void CollectEnemyBlocksAround(const GridLoc& centre, int32_t minDistance, int32_t distance,
                                  std::vector<GridLoc>& list, bool avoidOwnTasks, bool excludeCollected) const;
    void CollectEnemyBlocksNear(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                bool avoidOwnTasks, bool excludeCollected,
                                const ZRPoint<int32_t>& point = ZRPoint<int32_t>::Null(), int32_t reach = 0) const;
    void CollectEnemyBlocksOutside(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                   const std::vector<IntelCircle>& circles, bool avoidOwnTasks,
                                   bool excludeCollected) const;
    void CollectFriendlyCellsNear(const GridLoc& centre, int32_t minDistance, int32_t distance,
                                  std::vector<GridLoc>& list) const;
    void CollectFriendlyBlocksNear(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                   bool excludeCollected) const;
    // Blocks near points sampled along the route, sorted by row and column,
    // without repeats; the list is cleared first. A start distance or length
    // of 0 or less is not given.
    void CollectEnemyBlocksAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t distance,
                                      std::vector<GridLoc>& list, bool avoidOwnTasks, int32_t startDistance,
                                      int32_t length, const ZRPoint<int32_t>& point, int32_t reach) const;
    // A first or last index of -1 is not given.
    void CollectEnemyBlocksAlongRouteSection(const std::vector<ZRPoint<int32_t>>& points, int32_t distance,
                                             std::vector<GridLoc>& list, bool avoidOwnTasks, int32_t firstIndex,
                                             int32_t lastIndex, const ZRPoint<int32_t>& point,
                                             int32_t reach) const;
    void CollectFriendlyBlocksAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t distance,
                                         std::vector<GridLoc>& list, int32_t startDistance, int32_t length) const;

    // ------------------------------------------------------------- choices
    // Merges cells less than 4 columns and 4 rows apart into their midpoint
    // until none are; returns the count left.
    int32_t MergeNearbyCells(std::vector<GridLoc>& cells) const;
    // One cell drawn among those of least enemy anti-personnel cover within
    // distance / cell size cells of the centre; the centre when the window is
    // empty.
    GridLoc ChooseLeastCoveredCell(const GridLoc& centre, int32_t distance) const;
    // A location for the task's force that it reaches without meeting the
    // enemy: the side's scored candidates around the request's search point
    // (the force's location when null), best first, each accepted by a draw
    // weighted by its score and the commander's judgement; the first marked
    // as on the waypoints ends the search. The route is copied out when
    // asked for. With the base restriction a base takes no exposed route at
    // all. The null point when none is accepted.
    ZRPoint<int32_t> ChooseLocationWithClearRoute(ScenTask* task, const MoveLocationRequest& asked,
                                                  bool restrictBases, FPRouteOutput* route) const;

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
    // Null while the picture holds no fire-cover layers.
    const uint16_t* GetEnemyAPerCoverLayer() const { return GetLayer(kEnemyAPerCover); }
    uint16_t GetEnemyAArmCoverAt(const GridLoc& cell) const { return GetValueAt(kEnemyAArmCover, cell); }
    uint16_t GetEnemyArmourCoverAt(const GridLoc& cell) const { return GetValueAt(kEnemyArmourCover, cell); }

    // The cell lies in the 3 x 3 block of cells centred on the centre.
    bool IsInNeighbourhood(const GridLoc& cell, const GridLoc& centre) const;
    // The cell lies in the neighbourhood of a listed cell before the list end.
    bool IsNearListedCell(const GridLoc& cell, const std::vector<GridLoc>* cells,
                          int32_t listEnd = kWholeList) const;

private:
    int32_t SumSquare(int layer, const GridLoc& centre, int32_t distance) const;
    int32_t SumCoverSquare(int layer, const GridLoc& centre, int32_t distance) const;
    int32_t SumNeighbourhood(int layer, const GridLoc& centre, const std::vector<GridLoc>* cells,
                             int32_t listEnd) const;
    bool IsNearOwnTaskArea(const GridLoc& cell, const std::vector<GridLoc>* cells) const;
    template <typename Accept>
    void CollectBlocks(const GridLoc& centre, int32_t distance, Accept&& accept) const;

    ScenSide* m_side;
    int32_t m_width = 0;
    int32_t m_height = 0;
    static void NoteLayersChange();

    std::vector<uint16_t> m_layers[kLayers];
};
