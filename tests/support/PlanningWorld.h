#pragma once
// The planners' world: an Allied brigade on the sample terrain (or on the
// generated map where a search must reach farther), made with the scenario
// builder from the establishment fixture and unit types of its own: the
// brigade headquarters, two battalions of three rifle companies each, a
// self-propelled battery ranging 12000 and a medium battery ranging 8000,
// bridging engineers and a supply base. An Axis battalion with a tank company
// stands east of the river, both seen in the Allied picture. The brigade has a
// current Move mission to the east bank with a plan task for each battalion.
// Every Plans issue grows it: add to it, keep what is there.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"

class CPodPersistent;
class EstabForce;
class EstabWeapon;
class Map;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenMissionPlan;
class ScenRealForce;
class ScenScenario;
class ScenSide;
class ScenTask;

namespace scentest {
class ScenarioBuilder;
class TestDocument;
} // namespace scentest

namespace planworld {

using P = ZRPoint<int32_t>;

// The unit types the brigade needs beyond the establishment fixture's.
struct BrigadeTypes {
    EstabWeapon* fieldGun = nullptr;      // bombards to 8000
    EstabForce* brigadeHQ = nullptr;      // HQ, Brigade (echelon 4)
    EstabForce* battalionHQ = nullptr;    // HQ, Battalion (echelon 5)
    EstabForce* rifleCompany = nullptr;   // Line, foot, 120 men
    EstabForce* mediumBattery = nullptr;  // artillery, towed, bombards to 8000
    EstabForce* engineers = nullptr;      // Line Support, foot, engineer value 40
    EstabForce* supplyBase = nullptr;     // Base, logistics, motorised
    EstabForce* fortressBattery = nullptr; // Static artillery bombarding to 12000
};

// Places on the sample terrain (100 map units a cell; the river runs north to
// south over columns 14 and 15, the bridge carries the road of row 15).
namespace place {
constexpr P kBrigadeHQ{1000, 1550};
constexpr P kFirstBattalion{900, 1000};
constexpr P kSecondBattalion{900, 2000};
constexpr P kBattery{400, 1500};
constexpr P kMediumBattery{400, 1700};
constexpr P kEngineers{1200, 1650};
constexpr P kBase{200, 1550};
constexpr P kObjective{2200, 1550};
constexpr P kEnemyBattalion{2300, 1100};
constexpr P kEnemyArmour{2400, 1900};
constexpr P kWestBank{1000, 500};
constexpr P kEastBank{2000, 500};
} // namespace place

class PlanningWorld {
public:
    enum class Ground { kSample, kGenerated };

    // The generated map is size x size map units.
    explicit PlanningWorld(Ground ground = Ground::kSample, int32_t generatedSize = 40000);
    ~PlanningWorld();
    PlanningWorld(const PlanningWorld&) = delete;
    PlanningWorld& operator=(const PlanningWorld&) = delete;

    CPodDatabase& Db();
    // Adds the object to the scenario database.
    template <class T>
    T* Add(T* object)
    {
        AddObject(object);
        return object;
    }
    ScenScenario& Root();
    ZRDateTime Now();
    // Moves the clock.
    void SetNow(const ZRDateTime& time);

    // A unit of the type under the superior (Allied top when null) at the
    // point, with its establishment's equipment, full supplies, deployed.
    ScenRealForce* Unit(EstabForce* type, ScenRealForce* superior, const P& at);
    // A new group in the scenario of the unit and its subordinates on the map.
    ScenForceGroup* GroupOf(ScenRealForce* root);
    // A new group in the scenario: the first unit as root, the others hung
    // below their nearest superior in it.
    ScenForceGroup* GroupOf(std::initializer_list<ScenRealForce*> units);
    // The unit's current task of the type at the point, for its own group.
    ScenTask* GiveTask(ScenRealForce* unit, int type, const P& at);
    // The contact of the enemy unit in its opponents' picture, seen now at its
    // location and held for an hour.
    ScenIntelEnemyForce* Show(ScenRealForce* enemyUnit);
    // The unit at work on a bridge at the point: a current Construct Bridge
    // task, the step event of its work, deployed and not reacting.
    void StartBridging(ScenRealForce* unit, const P& site);
    // The battery's current task is On Call Support and it is deployed: it
    // answers calls for fire.
    ScenTask* ReadyForCalls(ScenRealForce* battery);
    // Gives the headquarters an order from its superior: a Current plan task
    // of the type at the point, for the headquarters and its subordinates, in
    // a new mission of the superior, which the headquarters' plan scheduling
    // takes in and then schedules through the doctrines. Answers the tasks the
    // headquarters' plans then hold (plan tasks, then linked tasks, plan by
    // plan).
    std::vector<ScenTask*> GiveOrder(ScenRealForce* headquarters, int type, const P& at, uint32_t minutes = 600);
    // Turns the bridge over the river into a crossing point that only the
    // crossing-points-open tables pass, as after a demolition.
    void BlowBridge();

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    BrigadeTypes types;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    CPodDatabase mapDb;
    Map* map = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;

    ScenRealForce* brigade = nullptr;
    std::vector<ScenRealForce*> battalions;
    // The rifle companies of each battalion, in order.
    std::vector<std::vector<ScenRealForce*>> companies;
    ScenRealForce* battery = nullptr;
    ScenRealForce* mediumBattery = nullptr;
    ScenRealForce* engineers = nullptr;
    ScenRealForce* base = nullptr;
    ScenRealForce* enemyBattalion = nullptr;
    ScenRealForce* enemyArmour = nullptr;

    // The brigade's current Move mission, with a Move plan task for each battalion.
    ScenMissionPlan* mission = nullptr;
    std::vector<ScenTask*> battalionTasks;

private:
    void AddObject(CPodPersistent* object);
};

} // namespace planworld
