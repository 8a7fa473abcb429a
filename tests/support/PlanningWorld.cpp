/*
 * Builds a world for planning tests: an allied brigade with a move mission, facing an enemy
 * battalion and armour that it already has contacts on. The constructor goes from estab types to
 * scenario, map, sides, units and plans, because each stage uses pointers made by the one before.
 * The remaining methods act on that finished world. GiveTask puts a task straight on a unit, while
 * GiveOrder passes through the superior's plan and the headquarters' own scheduling. Both take
 * their times from Now, so SetNow belongs before them.
 */
#include "support/PlanningWorld.h"

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace planworld {

namespace {

// Row of the road and its bridge in BuildSampleTerrain; BlowBridge finds the bridge cells by it,
// so the two have to change together.
constexpr int kRoadRow = 15;

// The local CPtr ends with the call, so the plain pointer returned relies on the database to keep
// the record alive.
template <class T>
T* AddTo(CPodDatabase& db, const char* name)
{
    CPtr<T> record(new T());
    record->SetName(name);
    db.Add(record.Get());
    return record.Get();
}

// Adds the brigade's types next to those of the small estab and equips them from its rifle, radio,
// truck and other records, so that estab has to be built first.
BrigadeTypes AddBrigadeTypes(CPodDatabase& db, const estabfixture::SmallEstab& e)
{
    BrigadeTypes t;
    t.fieldGun = AddTo<EstabWeapon>(db, "Field gun");
    t.fieldGun->SetType(kWeaponGun);
    t.fieldGun->SetMustDeployToFire(true);
    t.fieldGun->SetAmmo(kFireBombard, e.heShell);
    t.fieldGun->SetRateOfFire(kFireBombard, kROFNormal, CPodFloat(4.0));
    t.fieldGun->SetBurstRadius(kFireBombard, 20);
    t.fieldGun->SetMinRange(kFireBombard, 400);
    t.fieldGun->SetLoad(kFireBombard, 40);
    t.fieldGun->SetCrew(6);
    estabfixture::FireTable(*t.fieldGun, kFireBombard, {{8000, 0.5}});

    // The numbers are type, size, combat class and personnel. Size rises as the unit gets smaller:
    // 4 for the brigade headquarters, 5 for a battalion's, 6 for companies and batteries. Each
    // type also joins the allied army here.
    const auto add = [&](const char* name, int type, int size, int category, int personnel) {
        EstabForce* force = AddTo<EstabForce>(db, name);
        force->SetType(type);
        force->SetSize(size);
        force->SetCombatClass(category);
        force->SetPersonnel(personnel);
        force->SetSpeed(0, CPodFloat(6.0));
        force->SetSpeed(1, CPodFloat(4.0));
        e.alliedArmy->AddForce(force);
        return force;
    };
    t.brigadeHQ = add("Infantry brigade HQ", 0, 4, 3, 80);
    t.brigadeHQ->SetUnitEquipment(e.rifle, 60);
    t.brigadeHQ->SetRadio(0, e.radio);
    t.battalionHQ = add("Battalion HQ", 0, 5, 3, 40);
    t.battalionHQ->SetUnitEquipment(e.rifle, 30);
    t.battalionHQ->SetRadio(0, e.radio);
    t.rifleCompany = add("Rifle company", 0, 6, 0, 120);
    t.rifleCompany->SetUnitEquipment(e.rifle, 100);
    t.rifleCompany->SetUnitEquipment(e.machineGun, 9);
    t.rifleCompany->SetUnitEquipment(e.mortar, 2);
    t.mediumBattery = add("Medium battery", 2, 6, 2, 90);
    t.mediumBattery->SetMoveType(5);
    t.mediumBattery->SetTargetClass(1);
    t.mediumBattery->SetUnitEquipment(t.fieldGun, 4);
    t.mediumBattery->SetUnitEquipment(e.truck, 6);
    t.mediumBattery->SetCanBombard(true);
    t.engineers = add("Field company RE", 0, 6, 1, 150);
    t.engineers->SetEngineeringValue(40);
    t.engineers->SetUnitEquipment(e.rifle, 120);
    t.supplyBase = add("Brigade supply point", 3, 6, 4, 60);
    t.supplyBase->SetMoveType(5);
    t.supplyBase->SetUnitEquipment(e.truck, 30);
    t.fortressBattery = add("Fortress battery", 2, 6, 5, 80);
    t.fortressBattery->SetUnitEquipment(e.howitzer, 4);
    t.fortressBattery->SetCanBombard(true);
    // Runs last, when equipment and classes are set, so that the derived values come from finished
    // types. A type added above needs a place in this list too.
    for (EstabForce* force : {t.brigadeHQ, t.battalionHQ, t.rifleCompany, t.mediumBattery, t.engineers,
                              t.supplyBase, t.fortressBattery}) {
        force->ComputeSupplies();
        force->ComputeFigures();
        force->SetCapabilitiesFromClass();
    }
    return t;
}

} // namespace

PlanningWorld::PlanningWorld(Ground ground, int32_t generatedSize)
{
    scentest::RegisterClasses();
    estab = estabfixture::BuildSmallEstab(estabDb);
    types = AddBrigadeTypes(estabDb, estab);
    document = std::make_unique<scentest::TestDocument>(&estabDb);
    builder = std::make_unique<scentest::ScenarioBuilder>();
    builder->Settings("Brigade", scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 6, 8, 20, 0));
    // Slots without a formation are null and are skipped.
    for (int n = 0; n < 13; ++n)
        if (estab.formations[n])
            Root().SetFormationEffects(n, estab.formations[n]);
    if (ground == Ground::kSample) {
        map = maptest::BuildSampleTerrain(mapDb);
        Root().SetMap(map);
        // The scenario gets a copy of the table, so cells changed later, as in BlowBridge, leave
        // the map's own table as it was built.
        Root().SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
    } else {
        sightfixture::SightMap& generated = scentest::GeneratedMap(generatedSize);
        map = &generated.GetMap();
        scentest::AttachMap(Root(), generated);
    }
    MapTerrainTable* table = Root().GetTerrainTable();
    // One entry for each terrain cell, 30 x 30 = 900 on the sample ground. The scenario must have
    // its terrain table by now.
    Root().ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
    builder->AddWeatherRegion("Normandy");

    allies = scentest::AddSide(Db(), estab.allies);
    axis = scentest::AddSide(Db(), estab.axis);
    scentest::SetOpponents(*allies, *axis);
    // The control grid is sized from the map, so this waits until either branch above has chosen
    // one, and it precedes the units and contacts.
    for (ScenSide* side : {allies, axis}) {
        side->ResizeControlGrid(*map);
        side->InitialiseIntelGrids();
    }

    // With no superior this becomes the allied top unit; the units made below hang under it
    // directly or through a battalion.
    brigade = Unit(types.brigadeHQ, nullptr, place::kBrigadeHQ);
    for (const P& at : {place::kFirstBattalion, place::kSecondBattalion}) {
        ScenRealForce* battalion = Unit(types.battalionHQ, brigade, at);
        battalions.push_back(battalion);
        // For a battalion at (1000, 1000) the companies stand at (900, 900), (1100, 900) and
        // (1000, 1200). companies[n] belongs to battalions[n].
        companies.push_back({Unit(types.rifleCompany, battalion, at + P(-100, -100)),
                             Unit(types.rifleCompany, battalion, at + P(100, -100)),
                             Unit(types.rifleCompany, battalion, at + P(0, 200))});
    }
    battery = Unit(estab.alliedSPArtillery, brigade, place::kBattery);
    mediumBattery = Unit(types.mediumBattery, brigade, place::kMediumBattery);
    engineers = Unit(types.engineers, brigade, place::kEngineers);
    engineers->SetBridgeCount(2);
    base = Unit(types.supplyBase, brigade, place::kBase);
    // Only the first battalion's companies are tied to the base here.
    for (ScenRealForce* unit : companies[0])
        unit->SetSupplyBase(base);
    // Comes after the last allied unit, since the group is filled from the units already under the
    // brigade.
    allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(brigade);

    enemyBattalion = scentest::AddTopUnit(*axis, estab.axisInfantry, place::kEnemyBattalion);
    enemyArmour = scentest::AddUnitUnder(*enemyBattalion, estab.axisArmour, place::kEnemyArmour);
    // Armed, so that their reassessments do not disband them as spent.
    scentest::ArmFromEstab(*enemyBattalion);
    scentest::ArmFromEstab(*enemyArmour);
    axis->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(enemyBattalion);
    Show(enemyBattalion);
    Show(enemyArmour);

    // The brigade's op plan covers the whole brigade, made once its units are.
    ScenOpPlan* opPlan = scentest::AddOpPlan(Db(), brigade);
    scentest::MissionSetup setup;
    setup.taskType = kTaskMove;
    setup.location = place::kObjective;
    // The mission lasts 600 minutes from now. Each battalion's task starts 30 minutes in and ends
    // with the mission, so it has 570 minutes. battalionTasks keeps the order of battalions.
    setup.startMinute = Now().GetMinutes();
    setup.endMinute = Now().GetMinutes() + 600;
    mission = scentest::AddMissionPlan(*opPlan, setup);
    for (ScenRealForce* battalion : battalions)
        battalionTasks.push_back(scentest::AddPlanTask(*mission, kTaskMove, kPlanTaskMove, setup.startMinute + 30,
                                                       setup.endMinute, GroupOf(battalion)));
}

// Defaulted here, where the types held by document and builder are complete, as deleting them
// requires.
PlanningWorld::~PlanningWorld() = default;


CPodDatabase& PlanningWorld::Db() { return builder->Database(); }
void PlanningWorld::AddObject(CPodPersistent* object) { Db().Add(object); }
ScenScenario& PlanningWorld::Root() { return builder->Root(); }
ZRDateTime PlanningWorld::Now() { return Root().GetCurrentTime(); }

// The default weather region keeps a time of its own, so both clocks move together; setting only
// the scenario's would leave the weather behind.
void PlanningWorld::SetNow(const ZRDateTime& time)
{
    Root().SetCurrentTime(time);
    if (ScenWeatherRegion* region = Root().GetDefaultWeatherRegion())
        region->SetCurrentTime(time);
}

// Makes an allied unit at full strength in ammunition, fuel and basics. A null superior puts it at
// the top of the allied side. Fuel needs both calls, as quantity and level are set separately.
ScenRealForce* PlanningWorld::Unit(EstabForce* type, ScenRealForce* superior, const P& at)
{
    ScenRealForce* unit = superior ? scentest::AddUnitUnder(*superior, type, at)
                                   : scentest::AddTopUnit(*allies, type, at);
    scentest::ArmFromEstab(*unit);
    unit->SetAmmoLevel(CPodFloat(1));
    // Full tanks: the fuel its vehicles hold, and the level that says so.
    unit->SetFuelQuantity(type->GetFuelQuantity());
    unit->SetFuelLevel(CPodFloat(1));
    unit->SetBasicsLevel(CPodFloat(1));
    unit->SetDeployment(2);
    return unit;
}

// Takes the root together with its subordinates, whereas the overload below takes just the units
// listed. Each call adds a new group to the database.
ScenForceGroup* PlanningWorld::GroupOf(ScenRealForce* root)
{
    auto* group = new ScenForceGroup();
    Db().Add(group);
    group->SetRootForceWithMatchingSubordinates(root);
    return group;
}

ScenForceGroup* PlanningWorld::GroupOf(std::initializer_list<ScenRealForce*> units)
{
    return scentest::AddForceGroupOf(Db(), units);
}

// Bypasses op plans and scheduling: the task is current at once, runs until the scenario ends and
// replaces the unit's current task reference. Its group is given the unit as root without
// gathering subordinates. The unit must not be null.
ScenTask* PlanningWorld::GiveTask(ScenRealForce* unit, int type, const P& at)
{
    ScenTask* task = ScenTask::Create(Db());
    auto* group = new ScenForceGroup();
    Db().Add(group);
    group->SetRootForce(unit);
    task->SetForceGroup(group);
    task->SetType(type);
    task->SetWaypoints({at});
    task->SetStartTime(Now());
    task->SetEndTime(Root().GetEndTime());
    task->SetStatus(kTaskCurrent);
    unit->SetCurrentTaskRef(task);
    return task;
}

// Returns the tasks of every mission plan the headquarters holds, so after a second order the
// result can include tasks from the first. It is empty when the headquarters is null or has no
// superior to issue the order.
std::vector<ScenTask*> PlanningWorld::GiveOrder(ScenRealForce* headquarters, int type, const P& at, uint32_t minutes)
{
    std::vector<ScenTask*> made;
    ScenRealForce* superior = headquarters ? headquarters->GetParentForce() : nullptr;
    if (!superior)
        return made;
    ScenOpPlan* superiorPlans = superior->GetOpPlan() ? superior->GetOpPlan() : scentest::AddOpPlan(Db(), superior);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = at;
    setup.startMinute = Now().GetMinutes();
    setup.endMinute = Now().GetMinutes() + minutes;
    ScenMissionPlan* issuing = scentest::AddMissionPlan(*superiorPlans, setup);
    ScenTask* order = scentest::AddPlanTask(*issuing, type, kPlanTaskUnspecified, setup.startMinute, setup.endMinute,
                                            GroupOf(headquarters), kTaskCurrent);
    order->SetWaypoints({at});
    order->SetAssigner(superior);
    // Stamped earlier than now, so the order is older than its receipt below.
    order->SetVersionStamp(Now() - ZRDuration(5), false);
    // The op plan must exist before the orders are received, because the lookup and the loop below
    // use it without a check.
    if (!headquarters->GetOpPlan())
        scentest::AddOpPlan(Db(), headquarters);
    ScenPlanScheduling* scheduling = headquarters->GetPlanScheduling();
    scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kSenderPlan, nullptr, superior, 0, 0, nullptr);
    // Taking orders in makes the order's plan; its scheduling plans it with
    // the doctrine of its type.
    if (ScenMissionPlan* plan = headquarters->GetOpPlan()->FindByBossTask(order))
        scheduling->ScheduleMission(plan, 2, 0, 5, nullptr);
    for (const CPodIDPtr<ScenMissionPlan>& entry : headquarters->GetOpPlan()->GetMissionPlans()) {
        const ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        // Plan tasks come first, then linked tasks, plan by plan; empty references are left out.
        for (const auto& task : plan->GetPlanTasks())
            if (task.Get())
                made.push_back(task.Get());
        for (const auto& task : plan->GetLinkedTasks())
            if (task.Get())
                made.push_back(task.Get());
    }
    return made;
}

// Places the contact at the unit's true location as of Now, so a unit moved afterwards needs
// another call. The result may be null.
ScenIntelEnemyForce* PlanningWorld::Show(ScenRealForce* enemyUnit)
{
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemyUnit, 0, enemyUnit->GetLocation(), 80, Now());
    if (contact)
        contact->SetHoldTime(ZRDuration(60));
    return contact;
}

// Leaves the unit as if already at work: the bridging task is current, a defend event is its
// current event and no reaction is pending. GiveTask comes first and supplies the site as the only
// waypoint.
void PlanningWorld::StartBridging(ScenRealForce* unit, const P& site)
{
    GiveTask(unit, kTaskConstructBridge, site);
    CPtr<ScenDefendEvent> work(new ScenDefendEvent());
    Db().Add(work);
    unit->SetCurrentEvent(work);
    unit->SetDeployment(2);
    unit->SetReactionStatus(ScenRealForce::kReactionNone);
}

// The task is located where the battery already stands, so it has nowhere to move before answering
// calls.
ScenTask* PlanningWorld::ReadyForCalls(ScenRealForce* battery)
{
    ScenTask* task = GiveTask(battery, kTaskOnCallSupport, battery->GetLocation());
    battery->SetDeployment(2);
    return task;
}

// Meant for the sample ground, where columns 13 to 16 of the road row are the four bridge cells;
// on a generated map the same cells would be overwritten whatever they hold.
void PlanningWorld::BlowBridge()
{
    MapTerrainTable& table = *Root().GetTerrainTable();
    for (int column = 13; column <= 16; ++column)
        table.SetCellCode(table.GetCellIndex(column, kRoadRow), TerrainCode::kCrossingPoint, 100);
    // Movement tables built from the old cell codes would still show the bridge, so they are
    // dropped after the last cell has changed.
    table.DropMovementTables();
}

} // namespace planworld
