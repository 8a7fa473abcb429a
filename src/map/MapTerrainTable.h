#pragma once
// The grid view of a map: square cells, one TerrainCell record each, built
// once from the vector layers and stored inside the map's own record.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "map/CellDivider.h"
#include "map/LineOfSightRequest.h"
#include "map/TerrainCell.h"
#include "map/TerrainCodes.h"

class CPodArchive;
class CPodDatabase;
class CPodObjectHandle;
class GridLoc;
class Map;
class MapMovementTable;
class MapPathCostGrid;
class MapRouteFields;
class MapRouteRequest;
class MapRouteResult;
class MapStepCostTable;
class ZRDuration;
struct LineOfSightRequest;
struct SightTargetCell;
struct SightReach;
struct VisibilityProfilePoint;
class MapRegionLayer;
class TerrainSpeedMemo;

// The decoded view of one cell, computed on its first request.
struct TerrainCellInfo {
    int32_t height = 0;
    int32_t state = -1;  // -1 not yet computed, 0 computed
    MapRegionLayer* areaLayer = nullptr;
    MapRegionLayer* vegetationLayer = nullptr;
    MapRegionLayer* lineLayer = nullptr;
};

class MapTerrainTable {
public:
    static constexpr int kVisibilityParameters = 5;

    explicit MapTerrainTable(Map& map);
    // Cells, counts and visibility table; the caches of the copy start empty.
    MapTerrainTable(const MapTerrainTable& other);
    MapTerrainTable& operator=(const MapTerrainTable&) = delete;
    virtual ~MapTerrainTable();

    Map& GetMap() const { return *m_map; }

    void SetCellSize(int cellSize);
    // Dimensions from the map's size; no cells, no visibility table.
    void Reset();
    // Builds when there are no cells; true when there were.
    bool EnsureBuilt();
    void Build();
    // What rasterising one shape of the layer of the code costs a build of a
    // table of the map's size with cells of the size, in nanoseconds as
    // measured: the area its raster covers, the edges each of its rows
    // crosses and the cells it is counted into. Map sources bound the sum, so
    // that no accepted source takes long to build.
    static int64_t GetShapeBuildWork(int code, std::span<const ZRPoint<int32_t>> points,
                                     const ZRSize<int32_t>& mapSize, int cellSize);
    // The same for the passes of every layer over every cell and the height
    // interpolation, whatever the shapes.
    static int64_t GetTableBuildWork(const ZRSize<int32_t>& mapSize, int cellSize);
    // Writes one layer into the cells.
    virtual void RasteriseLayer(int code);
    // An altitude code sets the cell's height to its band's; any other code is
    // set with its percent. Indices outside the table are ignored.
    void SetCellCode(int cellIndex, int code, int percent);
    // Turns the stepped band heights of the cells into slopes between the
    // bands' lower edges; the last step of Build.
    void InterpolateHeights(Map& map);
    // A band's height as the cells hold it: above the map's base altitude,
    // within the 11 bits of a cell.
    static int GetBandCellHeight(const Map& map, int bandHeight);
    void Serialise(CPodArchive& archive);
    void ClearVisibilityTable();

    int GetCellSize() const { return m_cellSize; }
    int GetDiagonalStepLength() const { return m_cellSize * 17 / 12; }
    int GetMeanStepLength() const { return (m_cellSize + GetDiagonalStepLength()) / 2; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetGridColumns() const { return m_gridColumns; }
    int GetGridRows() const { return m_gridRows; }
    int GetGridCellCount() const { return m_gridColumns * m_gridRows; }
    int GetCellCount() const { return m_columns * m_rows; }
    bool IsCellInTable(int column, int row) const
    {
        return column >= 0 && column <= m_columns - 1 && row >= 0 && row <= m_rows - 1;
    }
    int GetCellIndex(const ZRPoint<int32_t>& p) const
    {
        return p.GetX() / m_cellSize + (p.GetY() / m_cellSize) * m_columns;
    }
    int GetCellIndex(int column, int row) const { return column + row * m_columns; }
    // Whether the point lies on a cell of the table. Places off it come only
    // from damaged files; the point lookups read them as bare ground.
    bool IsOnTable(const ZRPoint<int32_t>& p) const
    {
        return m_cellSize > 0 && p.GetX() >= 0 && p.GetY() >= 0 &&
               IsCellInTable(p.GetX() / m_cellSize, p.GetY() / m_cellSize);
    }
    TerrainCell GetCell(const ZRPoint<int32_t>& p) const
    {
        return IsOnTable(p) ? GetCell(GetCellIndex(p)) : TerrainCell();
    }
    TerrainCell GetCell(int column, int row) const { return GetCell(GetCellIndex(column, row)); }
    TerrainCell GetCell(int index) const { return m_cells[size_t(index)]; }
    // False until a build (or a load) gave the table its cells.
    bool HasCells() const { return !m_cells.empty(); }
    int GetHeight(const ZRPoint<int32_t>& p) const { return GetCell(p).GetHeight(); }
    int GetHeight(int column, int row) const { return GetCell(column, row).GetHeight(); }

    // The height above sea level: the cell's height plus the base altitude.
    int GetAltitude(const ZRPoint<int32_t>& p) const;

    const TerrainCellInfo& GetCellInfo(const ZRPoint<int32_t>& p)
    {
        static const TerrainCellInfo bareGround{0, 0, nullptr, nullptr, nullptr};
        return IsOnTable(p) ? GetCellInfo(GetCellIndex(p)) : bareGround;
    }
    const TerrainCellInfo& GetCellInfo(int index);
    // The same cell info packed into one word, for the sight lines, which read
    // many cells and miss the cache on the wide infos: the height in bits 0 to
    // 10, the area, vegetation and line codes in three 6-bit fields from bit 11,
    // bit 31 set. The codes' layers are GetCodeLayer's.
    uint32_t GetSightWord(int index)
    {
        if (size_t(index) < m_sightWords.size() && m_sightWords[size_t(index)] != 0)
            return m_sightWords[size_t(index)];
        return MakeSightWord(index);
    }
    // The words by cell index, one for every cell; a word still 0 is not yet
    // packed, which GetSightWord does. Packing leaves the words in place.
    const uint32_t* GetSightWords()
    {
        SizeSightWords();
        return m_sightWords.data();
    }
    // The cell size as a multiply, made again whenever the size is not the
    // one it was made for (its only input).
    const CellDivider& GetCellDivider()
    {
        if (m_cellDivider.GetDivisor() != m_cellSize)
            m_cellDivider = CellDivider(m_cellSize);
        return m_cellDivider;
    }
    // The region layer of a code as the cell infos hold it (null for none).
    MapRegionLayer* GetCodeLayer(int code)
    {
        return size_t(code) < m_codeLayers.size() && m_codeResolved[size_t(code)] ? m_codeLayers[size_t(code)]
                                                                                : ResolveCodeLayer(code);
    }
    static constexpr uint32_t kSightWordSet = 1u << 31;
    // What the sight lines' runs read of the layers of the codes, by a code of
    // a word's field (below 64), after a test that what the kept ones were
    // read from still holds; an entry not kept is read by
    // ReadSightCodeFigures, which keeps it where it can.
    const SightCodeFigures* GetSightCodeFigures();
    const SightCodeFigures& ReadSightCodeFigures(int code);
    // The vegetation layer if any, else the area layer; a line layer before
    // both unless skipLine.
    MapRegionLayer* GetCellLayer(int index, bool skipLine);
    // The names of the area, vegetation and line layers at the point joined by
    // " / ", "Clear" when there are none, "" for the null point. One
    // program-wide text that the next call overwrites.
    const std::string& GetTerrainText(const ZRPoint<int32_t>& p);

    // Lattice points p + (i, j) x cell size inside the map and within an
    // octagonal radius (a radius of about one cell reaches the 8 neighbours).
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int radius, std::vector<ZRPoint<int32_t>>& out) const;
    void GetCellsInRectangle(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight,
                             std::vector<ZRPoint<int32_t>>& out) const;
    // One of the points in the radius, drawn from the simulation's generator;
    // p itself when there are none.
    ZRPoint<int32_t> GetRandomPointInRadius(const ZRPoint<int32_t>& p, int radius) const;
    // Mean cell height over a grid cell, computed once per grid cell.
    int GetGridMeanHeight(const GridLoc& g);

    const std::vector<TerrainCell>& GetCells() const { return m_cells; }
    const CPodVector<uint8_t>& GetVisibilityTable() const { return m_visibilityTable; }
    int32_t GetVisibilityParameter(int index) const { return m_visibilityParameters[index]; }
    void SetVisibilityTable(const std::vector<uint8_t>& bits, const int32_t (&parameters)[kVisibilityParameters]);

    // The order in which Build writes the layers: later codes win a cell's
    // crossing and height.
    static const std::vector<int>& GetBuildOrder();

    // Movement tables: a foot set (class 1) and a motorised set (class 5),
    // each for the three crossing kinds (0 as they are, 1 bridges and ferries
    // closed, 2 crossing points open). Built on the first request.
    static constexpr int kMovementTableSlots = 6;
    MapMovementTable* GetMovementGrid(int movementClass, int kind);
    void BuildMovementTables();
    // Drops slots 0-3 only; the next request rebuilds all six.
    void DropMovementTables();
    CPodFloat GetCellSpeed(int movementClass, int column, int row, bool& blockedBySlope, int& dominantCode,
                           bool roadsAllowed);
    // The cell speed (roads allowed) of the terrain cell under the centre of
    // the grid cell; the formation type changes nothing. 0 off the table.
    CPodFloat GetMovementValue(int movementClass, int gridColumn, int gridRow, int formationType);
    CPodFloat GetTerrainSpeedFactor(int movementClass, int column, int row, int& dominantCode, int& waterCode,
                                    bool roadsAllowed);
    static int GetWaterUnder(const TerrainCell& cell);
    static bool IsLineCode(int code) { return code >= 41 && code <= 53; }
    bool IsBlockingWater(int movementClass, int code, int waterCode);
    // Closes the cells through which a diagonal move would slip between two
    // cells of one obstacle line. Changes the bytes in place, row by row. The
    // memo, when given, answers for classes 1 and 5.
    void SealDiagonalGaps(uint8_t* bytes, int movementClass, int kind, TerrainSpeedMemo* memo = nullptr);

    // Route requests. Not re-entrant: one path-cost grid per table and
    // program-wide scratch lists.
    enum RouteKind { kQuickestRoute = 0, kStraightRoute = 1, kShortestRoute = 2, kAvoidingRoute = 3 };
    MapPathCostGrid& GetPathCostGrid();
    // The quickest searches' step times, kept between requests.
    MapStepCostTable& GetStepCostTable();
    // Moves on whenever cells or their cached layers change; never the same
    // for two tables, so that a later table at a destroyed one's address
    // never shows an old stamp.
    uint64_t GetTerrainStamp() const { return m_terrainStamp; }
    // Quickest legs are answered from the set's sweeps where it can while
    // one is given (see MapRouteFields for what the caller guarantees);
    // null ends that.
    void SetRouteFields(MapRouteFields* fields) { m_routeFields = fields; }
    MapRouteFields* GetRouteFields() const { return m_routeFields; }
    bool PrepareRouteSearch(const MapRouteRequest& request, MapRouteResult& output);
    bool FindRouteOfKind(int kind, const MapRouteRequest& request, MapRouteResult& output);
    bool FindQuickestRoute(const MapRouteRequest& request, MapRouteResult& output);
    bool FindStraightRoute(const MapRouteRequest& request, MapRouteResult& output);
    bool FindRoute(const MapRouteRequest& request, MapRouteResult& output);
    bool FindRouteAvoiding(const MapRouteRequest& request, MapRouteResult& output);
    // Points about one cell apart from `from` to `to`, both included.
    void GetStraightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                         CPodVector<ZRPoint<int32_t>>& points) const;

    // Sight lines (MapTerrainTableSight.cpp).
    CPodFloat GetVisibility(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                            const SightTargetCell* kept = nullptr);
    // True only where GetVisibility gives none whatever the target's classes;
    // may keep the target's cell for it (SightLine::IsBeyondEveryRange).
    bool IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                            SightTargetCell* kept = nullptr);
    // The same with the figures of the request's light and weather worked out
    // before (GetSightReach), for many lines under the same conditions.
    bool IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                            const SightReach& figures, SightTargetCell* kept);
    // The range of a target at the point in its most exposed state under the
    // figures: IsBeyondEveryRange's, for a caller that bounds many lines to
    // one target at once.
    int GetMostExposedRangeAt(const ZRPoint<int32_t>& point, const SightReach& figures);
    SightReach GetSightReach(int light, int weather);
    // One random draw per call.
    bool IsVisible(const LineOfSightRequest& request, int observerRadius, int targetRadius);
    void GetVisibilityProfile(const LineOfSightRequest& request, std::vector<VisibilityProfilePoint>& profile,
                              int observerRadius, int targetRadius);
    int GetBaseVisualRange(const LineOfSightRequest& request);
    bool IsInVisibilityTable(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const;
    CPodFloat SampleSightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                              std::vector<ZRPoint<int32_t>>& points);

    // Terrain factors and queries (MapTerrainTableQueries.cpp). Kind 0 direct
    // fire, 1 area fire; deployment 0-5; formation 1 Road Column.
    CPodFloat GetTerrainFactor(int kind, const ZRPoint<int32_t>& point, int deployment, int formation);
    CPodFloat GetGridMeanTerrainFactor(int kind, const GridLoc& grid, int deployment, int formation);
    CPodFloat GetMeanTerrainFactorInRadius(int kind, const ZRPoint<int32_t>& point, int deployment, int formation,
                                           int radius);
    // More than 0.3 of the cells in the radius built-up (or, for cover, also
    // wooded); radius 0 tests the point's own cell.
    bool IsMostlyUrban(const ZRPoint<int32_t>& point, int radius) const;
    bool IsMostlyCover(const ZRPoint<int32_t>& point, int radius) const;
    CPodFloat GetOpenRingShare(const ZRPoint<int32_t>& point, int radius) const;
    // 0..1; roadCells grows by the cells with a road and is not reset.
    CPodFloat GetCloseTerrainScore(const ZRPoint<int32_t>& point, int radius, int& roadCells) const;
    CPodFloat GetRoughGoingScore(const ZRPoint<int32_t>& point, int radius, int& roadCells) const;
    static CPodFloat GetProtectionFactor(int deployment, CPodFloat terrainFactor);
    static CPodFloat GetAreaFireDeploymentFactor(int deployment);
    bool IsBridgeOrFerry(const ZRPoint<int32_t>& point);
    // The cell carries a minor river, a stream or a major river.
    bool IsRiverAt(const ZRPoint<int32_t>& point);
    bool IsCrossingPoint(const ZRPoint<int32_t>& point);
    bool IsFootOnlyLayer(int code);
    bool IsFootOnlyRiverAt(const ZRPoint<int32_t>& point);
    CPodFloat GetPlacementFactorA(const ZRPoint<int32_t>& point);
    CPodFloat GetPlacementFactorB(const ZRPoint<int32_t>& point);
    CPodFloat GetPlacementFactorC(const ZRPoint<int32_t>& point);
    static CPodFloat GetPreparationTimeFactor(const TerrainCell& cell);
    // Movement factor of a cell for a unit in a formation; 0 means none is
    // known for the formation, and the plain cell factor applies.
    CPodFloat GetFormationMovementFactor(int movementClass, int column, int row, int formationType) const;
    static ZRDuration GetDigInTime(const TerrainCell& cell);
    static ZRDuration GetEntrenchTime(const TerrainCell& cell);
    CPodFloat GetSlope(const ZRPoint<int32_t>& point);
    CPodFloat GetCellSlope(int column, int row);
    // Cached per grid cell until the next build or reset.
    CPodFloat GetGridMeanVisibilityReduction(const GridLoc& grid);
    // GetGridMeanTerrainFactor (0, grid, 2, 11), kept per grid cell: the factor
    // that the intelligence pictures weigh fire cover with.
    CPodFloat GetGridCoverFactor(const GridLoc& grid);
    CPodFloat GetLayerVisibilityReduction(const ZRPoint<int32_t>& point, bool skipLine, int column);
    void DropQueryCaches();

private:
    using LegMethod = bool (MapTerrainTable::*)(const MapRouteRequest&, MapRouteResult&);
    bool RunLegs(const MapRouteRequest& request, MapRouteResult& output, LegMethod method);
    // Refuses legs that are not connected, else prepares the search.
    bool StartRequest(const MapRouteRequest& request, MapRouteResult& output);
    bool QuickestLeg(const MapRouteRequest& leg, MapRouteResult& output);
    bool StraightLeg(const MapRouteRequest& leg, MapRouteResult& output);
    bool AvoidingLeg(const MapRouteRequest& leg, MapRouteResult& output);
    bool DirectLeg(const MapRouteRequest& leg, MapRouteResult& output);
    // A layer's movement factor; read from a copy while the tables are built.
    CPodFloat GetMovementFactor(int movementClass, int code);

    void ComputeDimensions();
    void DropCaches();
    bool IsOnMapLattice(const ZRPoint<int32_t>& point) const;
    // The distance a radius's cells reach: the radius, but a cell and a half
    // for a radius of one cell to under one and a half.
    int64_t RadiusDistanceLimit(int radius) const;
    void Lattice(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight, int distanceLimit,
                 std::vector<ZRPoint<int32_t>>& out) const;

    Map* m_map;
    int32_t m_cellSize = 100;
    std::vector<TerrainCell> m_cells;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    CPodVector<uint8_t> m_visibilityTable;
    int32_t m_visibilityParameters[kVisibilityParameters] = {};
    std::vector<CPodFloat> m_gridMeanVisibilityReductions;  // -1.0 = not computed
    int32_t m_gridReductionColumns = 0;
    int32_t m_gridReductionRows = 0;
    std::vector<CPodFloat> m_gridCoverFactors;  // -1.0 = not computed
    int32_t m_gridCoverColumns = 0;
    int32_t m_gridCoverRows = 0;
    std::vector<uint16_t> m_gridMeanHeights;  // 0xFFFF: not yet computed
    int32_t m_meanColumns = 0;
    int32_t m_meanRows = 0;
    std::vector<TerrainCellInfo> m_cellInfos;
    std::vector<uint32_t> m_sightWords;
    CellDivider m_cellDivider;
    std::array<MapRegionLayer*, TerrainCode::kCount> m_codeLayers{};
    std::array<bool, TerrainCode::kCount> m_codeResolved{};
    MapRegionLayer* ResolveCodeLayer(int code);
    // The sight figures by code, each read on first use and kept while all
    // it was read from holds: the table's layer of the code (it changes only
    // where DropCaches drops them); the layer's obstacle height, visibility
    // reductions and parent reference and the parent's code (MapObj's tree
    // stamp); the parent's database alive (the live epoch); the object of
    // the parent's entry (the object stamp of the parent's database and
    // class, taken before the parent is looked up). Codes from kCount on,
    // which the table resolves afresh each time, and parents in more
    // databases and classes than there is room for are read every time. A
    // copy starts without them; not stored.
    struct SightCodes {
        struct Parent {
            const CPodDatabase* database = nullptr;
            int32_t classNumber = 0;
            uint64_t stamp = 0;
        };
        static constexpr int kParents = 4;
        uint64_t treeStamp = 0;
        uint64_t liveEpoch = 0;
        int parentCount = 0;
        std::array<Parent, kParents> parents{};
        std::array<SightCodeFigures, 64> figures{};
    };
    SightCodes m_sightCodes;
    void DropSightCodes();
    // Whether a figure read from a parent behind the handle may be kept: the
    // handle's database is alive and its class's stamp is noted (as it is).
    bool NoteSightParent(const CPodObjectHandle& handle);
    // Sizes the words for the cells, unpacked, when they are not.
    void SizeSightWords();
    // Decodes the cell into its sight word alone: the sight lines and the
    // terrain means read far more cells than the wide infos are wanted for.
    uint32_t MakeSightWord(int index);
    CPtr<MapMovementTable> m_movementTables[kMovementTableSlots];
    std::unique_ptr<MapPathCostGrid> m_pathCostGrid;
    std::unique_ptr<MapStepCostTable> m_stepCostTable;
    static uint64_t NewTerrainStamp();
    uint64_t m_terrainStamp = NewTerrainStamp();
    MapRouteFields* m_routeFields = nullptr;
    std::vector<CPodFloat> m_movementFactorCache;  // class x code, only while building
    CPodFloat ComputeOpenRingShare(const ZRPoint<int32_t>& point, int radius) const;
    // GetOpenRingShare's answers by centre and radius: the positions near one
    // place ask for the same rings over and over. Kept while the terrain stamp
    // holds: it moves with every change of the cells, and the lattice's
    // spacing, the table's columns and rows and the map's size (which bounds
    // the lattice) change only with a reset, which moves it too. A copy starts
    // without them; not stored.
    struct OpenRingKey {
        int32_t x;
        int32_t y;
        int32_t radius;
        bool operator==(const OpenRingKey&) const = default;
    };
    struct OpenRingKeyHash {
        size_t operator()(const OpenRingKey& k) const noexcept
        {
            const uint64_t h = (uint64_t(uint32_t(k.x)) * 0x9E3779B97F4A7C15ull) ^
                               (uint64_t(uint32_t(k.y)) * 0xC2B2AE3D27D4EB4Full) ^ uint64_t(uint32_t(k.radius));
            return size_t(h ^ (h >> 29));
        }
    };
    struct OpenRingShares {
        std::mutex mutex;
        uint64_t terrainStamp = 0;
        std::unordered_map<OpenRingKey, CPodFloat, OpenRingKeyHash> shares;
    };
    mutable std::unique_ptr<OpenRingShares> m_openRingShares = std::make_unique<OpenRingShares>();
    // IsMostlyUrban's and IsMostlyCover's answers by test, centre and radius:
    // units standing still ask for their own place every minute. They read
    // the same as the rings (the cells, the lattice's spacing, the table's
    // columns and rows and the map's size), so the terrain stamp keeps them
    // the same way; a copy starts without them; not stored. One slot a hash
    // of the question, the last answer there kept: a look-up reads one line.
    struct MostlySlot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t radius = 0;
        // The test's number, its answer at bit 2, bit 3 when the slot holds one.
        uint32_t kept = 0;
    };
    struct MostlyAnswers {
        static constexpr size_t kSlots = size_t(1) << 13;
        std::mutex mutex;
        uint64_t terrainStamp = 0;
        std::vector<MostlySlot> slots;
    };
    mutable std::unique_ptr<MostlyAnswers> m_mostlyAnswers = std::make_unique<MostlyAnswers>();
    bool IsMostlyKept(const ZRPoint<int32_t>& point, int radius, int test) const;
};
