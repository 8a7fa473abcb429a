#pragma once
// Scenario fixtures for sides: a document that names the establishment database,
// sides with their force groups, units made the way the editor makes them (the
// side's forces list, its top force and the enemy's intelligence copies follow),
// contacts placed for a test, and a generated map with woods, towns, rivers with
// bridges, roads and hills for the benchmarks.
#include <cstdint>

#include "support/ScenarioTestDoubles.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "map/SightMapFixture.h"

class CPodDatabase;
class EstabForce;
class EstabSide;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenScenario;
class ScenSide;
class ScenTask;
class ScenVictoryCondition;

namespace scentest {


// A new side of the establishment side with its two new force groups, in the
// database, listed by the current scenario when there is one.
ScenSide* AddSide(CPodDatabase& db, EstabSide* estabSide);
// Each becomes the other's opposing side.
void SetOpponents(ScenSide& a, ScenSide& b);
// A unit made as the editor makes one, at the top of the side or below a
// superior, then given its status, location and the establishment's men.
ScenRealForce* AddTopUnit(ScenSide& side, EstabForce* type, const ZRPoint<int32_t>& location, int status = 0);
ScenRealForce* AddUnitUnder(ScenRealForce& superior, EstabForce* type, const ZRPoint<int32_t>& location,
                            int status = 0);
// The unit holds the equipment its type lists, and its men when it has none:
// armed and manned, a reassessment does not disband it as spent.
void ArmFromEstab(ScenRealForce& unit);
// Places the side's copy of an enemy unit: status, perceived location, men,
// confidence and the time it was last seen.
ScenIntelEnemyForce* PlaceContact(ScenRealForce& enemyUnit, int status, const ZRPoint<int32_t>& location,
                                  int confidencePercent, const ZRDateTime& lastSeen);

// A side task of the type at the location, its group holding the root unit
// (none: an empty group), with its start, objective and end times in minutes
// from the epoch, listed among the side's tasks.
ScenTask* AddSideTask(ScenSide& side, int type, ScenRealForce* root, const ZRPoint<int32_t>& location,
                      uint32_t startMinute, uint32_t objectiveMinute, uint32_t endMinute);

// The figures of an objective: its points, link group and exit targets.
struct ObjectiveSetup {
    int32_t completionPoints = 0;
    int32_t occupationPoints = 0;
    int32_t linkGroup = 0;
    int32_t exitPersonnel = 0;
    int32_t exitArmour = 0;
    int32_t exitBombard = 0;
    bool autoEnd = false;
};
// An objective tied to the task, added to the side as the map tool adds one;
// a link group other than 0 also links it.
ScenVictoryCondition* AddObjective(ScenSide& side, ScenTask& task, const ObjectiveSetup& setup);

// A square map of the size, generated from the seed with draws of its own; built
// once per size and seed and kept for the program's life.
sightfixture::SightMap& GeneratedMap(int32_t size = 100000, uint32_t seed = 2024);
// Gives the scenario the map and a copy of the map's terrain table.
void AttachMap(ScenScenario& scenario, sightfixture::SightMap& map);

} // namespace scentest
