#pragma once
// A spatial index of a side's contacts for the units' sighting passes: the
// contacts filed by where their real units stand and by where the side places
// them, kept up to date by the forces' placement notices, so that a pass visits
// only the contacts that can concern its unit instead of the whole list. Owned
// by the side, not stored.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "foundation/base/AddressTable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

class ScenSide;
class ScenVisibleThreats;

class ScenContactIndex : public ForcePlacementObserver {
public:
    // Cells of the index, in map units.
    static constexpr int32_t kCellSize = 2000;
    // A contact whose reach (its real unit's sighting range, at least the
    // threat distance, plus its own radius) exceeds this is visited always.
    static constexpr int32_t kLongestFiledReach = 16000;

    explicit ScenContactIndex(ScenSide* side);
    ScenContactIndex(const ScenContactIndex&) = delete;
    ScenContactIndex& operator=(const ScenContactIndex&) = delete;
    ~ScenContactIndex();

    void OnPlacementChanged(const ScenBaseForce* force) override;

    // The positions in the side's list of contacts, ascending, of every contact
    // that a sighting pass of a unit at the point with the radius may touch:
    // each listed in the unit's threats, each whose real unit lies within its
    // reach of the unit and nearer than its copy proves quiet from, each that
    // the side places close to the unit, and each the index cannot place.
    // Others may be added.
    void Collect(const ZRPoint<int32_t>& here, int32_t ownRadius, const ScenVisibleThreats* threats,
                 std::vector<int32_t>& out);

    // The positions in the side's list, ascending, of every contact whose
    // placed location lies within the square of the half side about the point
    // (others may be added). False when the square is so large that walking
    // the whole list is cheaper; out is then empty.
    bool CollectPlacedWithin(const ZRPoint<int32_t>& point, int32_t half, std::vector<int32_t>& out);

    // The reach beyond the unit's own radius within which a contact's real
    // unit can be sighted or threaten: the threat distance or the real unit's
    // sighting range, whichever is longer, plus the contact's radius.
    static int32_t GetReach(int32_t visibilityRange, int32_t contactRadius);

    // Asks for the memory of the contact at the position and of its real unit
    // as last filed, so that a pass can read them a few contacts later. Inline:
    // a pass asks it of every candidate; the entry holds both counted, so
    // nothing is looked up.
    void Prefetch(int32_t index) const
    {
        // A call that only prefetches looks free of effects to the optimiser,
        // which would drop it before inlining it: the empty asm keeps it.
        asm volatile("");
        if (size_t(index) >= m_entryCount)
            return;
        const Entry& entry = m_entries[size_t(index)];
        if (const ScenIntelEnemyForce* contact = entry.contact.Get())
            contact->PrefetchForSighting();
        if (const ScenRealForce* real = entry.real.Get())
            real->PrefetchForSighting();
    }

    // What a sighting pass reads of a contact and of its real unit, copied
    // side by side so that the pass can settle most of its candidates without
    // reading either object. Filled afresh at every filing, so it holds what
    // the objects hold as of the last Collect: every write of a real unit's
    // location, status or sighting range and of a contact's real unit, next
    // location, extent or confidence notices the force.
    struct Sighting {
        int32_t realX = 0;
        int32_t realY = 0;
        int32_t nextX = 0;
        int32_t nextY = 0;
        int32_t knownX = 0;  // where the side places the contact
        int32_t knownY = 0;
        int32_t radius = 0;  // the contact's effective radius
        int32_t range = -1;  // the real unit's stored sighting range
        CPodFloat confidence;
        // False when there is no contact or real unit, or the contact stands
        // at more than one position of the list (a pass's change to it at one
        // would leave the copy at the other behind): read the objects.
        bool copied = false;
        bool onMap = false;  // the real unit's
        // For a contact placed off its real unit, the least distance, edge to
        // edge, from which a pass's every sight line to the real unit lies
        // certainly beyond its every range (so the pass's probe gives none
        // and draws nothing), under the index's sight figures; 0 when not
        // known.
        int32_t everyRangeFrom = 0;
        // QuietSightingFrom of the rest, worked out with them.
        int32_t quietFrom = 0;
    };
    // The least distance, edge to edge, from which a pass of a unit that holds
    // no threat of the contact neither draws nor changes anything for it by the
    // copy's figures, when the contact is on the map and far from where the side
    // places it; 0 when the copy does not tell. Beside the pass's own tests.
    static int32_t QuietSightingFrom(const Sighting& copy);
    // For a position Collect offered, until the next change of a force.
    const Sighting& GetSighting(int32_t index) const { return m_sightings[size_t(index)]; }

private:
    struct Entry {
        CPtr<ScenIntelEnemyForce> contact;
        CPtr<ScenRealForce> real;
        ZRPoint<int32_t> realAt;
        ZRPoint<int32_t> placedAt;
        int32_t reach = 0;
        int32_t radius = 0;
        int64_t realCell = 0;
        int64_t placedCell = 0;
        int32_t band = 0;  // of m_realBands, as last filed
        // Where the side places the contact now, for the proximity queries.
        ZRPoint<int32_t> knownAt;
        int64_t knownCell = 0;
        bool known = false;
        bool filed = false;  // false: visited always
        bool dirty = false;
        bool shared = false;  // the contact stands at another position too
    };
    // The real units' places and reaches by position, apart from the entries,
    // so that the pass's scan reads a few bytes per contact.
    struct RealSpot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t reach = 0;
        int32_t filed = 0;
        // From the sighting copy: the distance beyond which, less the asking
        // unit's radius, the pass is quiet for the contact when it is none of
        // the unit's threats and is not placed near the unit (CollectPlaced and
        // the threats offer those); 0 when the copy does not tell, -1 when the
        // real unit is off the map (quiet at any distance).
        int32_t quietBeyond = 0;
    };
    // The filed contacts by cell, with the span of columns and rows that holds
    // them: no walk over the cells needs to reach beyond it.
    struct Cells {
        std::unordered_map<int64_t, std::vector<int32_t>> lists;
        int64_t firstColumn = 0;
        int64_t lastColumn = -1;
        int64_t firstRow = 0;
        int64_t lastRow = -1;
        // The lists by cell over the span, column by column, so that a walk
        // reads its cells without hashing them: depends on which cells have
        // lists (each File that adds one and each Erase that drops one sets its
        // slot) and on the span (a wider one makes the grid anew at the next
        // walk). The map's lists stay where they are while the map holds them.
        // Spans of more cells than kMostGridCells keep to the map.
        static constexpr int64_t kMostGridCells = int64_t(1) << 18;
        std::vector<const std::vector<int32_t>*> grid;
        bool gridMade = false;
        bool gridUsed = false;

        void File(const ZRPoint<int32_t>& point, int64_t key, int32_t index);
        void Erase(int64_t key, int32_t index);
        void Clear();
        // The list of the cell, null when it has none; the cell within the span.
        const std::vector<int32_t>* Find(int64_t column, int64_t row);
        void MakeGrid();
        void SetSlot(int64_t key, const std::vector<int32_t>* list);
    };

    // The table and conditions of the copies' every-range distances. The
    // range read at a real unit's place depends on the table's cells (its
    // terrain stamp), the codes of its layers and their groups (the map
    // objects' tree stamp), and the light and weather the passes see real
    // units under; a change of any of them files every contact afresh.
    struct SightFigures {
        MapTerrainTable* table = nullptr;
        uint64_t terrainStamp = 0;
        uint64_t treeStamp = 0;
        int32_t light = 0;
        int32_t weather = 0;
        SightReach reach;
        bool SameAs(const SightFigures& other) const
        {
            return table == other.table && terrainStamp == other.terrainStamp && treeStamp == other.treeStamp &&
                   light == other.light && weather == other.weather;
        }
    };
    static SightFigures CurrentSightFigures();

    // Brings the index up to the side's list and the notices since.
    void Refresh();
    void Rebuild();
    void DrainPending();
    void File(int32_t index);
    void Unfile(int32_t index);
    void Refile(int32_t index);
    void CopySighting(int32_t index, const ScenIntelEnemyForce* contact, const ScenRealForce* real);
    void Link(const ScenBaseForce* force, int32_t index);
    void Unlink(const ScenBaseForce* force, int32_t index);
    // Marks the position for the pass's list; inlined in the walks of the
    // cells: a pass adds thousands.
    [[gnu::always_inline]] inline void Add(int32_t index);
    // With kDisc only the cells that reach within the half side of the point
    // as the crow flies, for a visit that keeps nothing farther.
    template <bool kDisc = false, class Visit>
    static void ForCellsAround(Cells& cells, const ZRPoint<int32_t>& here, int64_t half, Visit visit);
    void CollectReal(const ZRPoint<int32_t>& here, int64_t own, bool quietTells);
    static int32_t QuietBeyond(const Sighting& copy);
    // The band a filed spot's real unit goes in, and the distance it counts for there.
    static int32_t BandOf(const RealSpot& spot, int32_t& key);
    void FileReal(int32_t index);
    void CollectPlaced(const ZRPoint<int32_t>& here, int64_t own);

    ScenSide* m_side;
    std::vector<Entry> m_entries;
    // m_entries.size(), kept by Rebuild, the one place that sizes the list, so
    // that Prefetch's check needs no division by the entry's size.
    size_t m_entryCount = 0;
    std::vector<RealSpot> m_spots;
    std::vector<Sighting> m_sightings;
    // One bit for each position Collect has marked; all clear between calls.
    std::vector<uint64_t> m_added;
    SightFigures m_sightFigures;
    uint32_t m_revision = 0;
    bool m_built = false;
    // The filed real units by band of the distance beyond which the pass
    // leaves them (their reach, or their quiet distance when shorter), so
    // that a walk for the near ones keeps to fewer cells; the last band holds
    // those off the map, which a pass that settles by the copy never keeps.
    // Each band's walk is sized by its own largest reach and distance.
    static constexpr int kReachBands = 5;
    static constexpr int32_t kBandTops[kReachBands - 2] = {3600, 4800, 7000};
    struct RealBand {
        Cells cells;
        int32_t maxReach = 0;
        int32_t maxKey = 0;
        int32_t count = 0;
    };
    RealBand m_realBands[kReachBands];
    Cells m_placedCells;
    Cells m_knownCells;
    std::vector<int32_t> m_unfiled;
    // An upper bound of the filed contacts' radius since the last rebuild.
    int32_t m_maxRadius = 0;
    // Which entries a force's notice concerns: as a contact or as its real unit.
    AddressTable<const ScenBaseForce*, std::vector<int32_t>> m_byForce;

    // Guarded by the notice lock.
    std::vector<const ScenBaseForce*> m_pending;
    bool m_overflow = false;
    // DrainPending's own lists.
    std::vector<const ScenBaseForce*> m_draining;
    std::vector<int32_t> m_dirty;
};
