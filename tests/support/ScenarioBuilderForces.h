#pragma once
// Scenario fixtures for forces and tasks: units as command trees made from the
// establishment fixture's unit types, force groups over them, tasks with
// waypoints, times and links, and a generator of large sides whose draws use
// an arithmetic of their own, so that every machine builds the same side.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"

class CPodDatabase;
class EstabForce;
class ScenForceGroup;
class ScenRealForce;
class ScenTask;

namespace estabfixture {
struct SmallEstab;
}

namespace scentest {

// A unit of the given type in the database, on the map (status 0) at the
// location, with the establishment's men and equipment, under the superior
// (none: a top unit).
ScenRealForce* AddUnit(CPodDatabase& db, EstabForce* type, ScenRealForce* superior, const char* name,
                       const ZRPoint<int32_t>& location, int status = 0);

// One row of a command tree: the unit type, the index of the superior's row
// (-1 for the top) and the unit's name.
struct TreeRow {
    EstabForce* type;
    int superior;
    const char* name;
};

// The units of the rows, in row order; each is placed at (1000, 1000) plus 50
// map units per row.
std::vector<ScenRealForce*> AddCommandTree(CPodDatabase& db, std::initializer_list<TreeRow> rows);

// A new group in the database holding the root and every subordinate below it
// whose status is the member status.
ScenForceGroup* AddForceGroup(CPodDatabase& db, ScenRealForce* root, int memberStatus = 0);

// A new task in the database of the type, carried out by the group, with the
// waypoints (kept as given) and the times given in minutes from the epoch.
ScenTask* AddTask(CPodDatabase& db, int type, ScenForceGroup* group,
                  std::initializer_list<ZRPoint<int32_t>> waypoints, uint32_t startMinute, uint32_t endMinute);

// first is followed by then (both lists kept in step).
void LinkTasks(ScenTask& first, ScenTask& then);

// Draws of the large-side generator: a 32-bit linear congruential sequence in
// whole-number arithmetic only.
class FixedDraw {
public:
    explicit FixedDraw(uint32_t seed) : m_state(seed) {}
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // 0 to n - 1 (n > 0).
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t m_state;
};

// A side of unitCount units of the fixture's Allied types, built top down (so
// superiors have lower object ids): a division headquarters, battalions,
// companies, platoons and sections, each below a random unit of a higher
// echelon, placed at random on a 3000 x 3000 map.
struct LargeSide {
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> units;
};
LargeSide BuildLargeSide(CPodDatabase& db, const estabfixture::SmallEstab& estab, int unitCount, uint32_t seed);

} // namespace scentest
