/*
 * Builds a small two-sided battle in code and plays it a minute at a time, returning state digests
 * and setting flags for what was seen. The constructor does all the setting up, from
 * establishment, seed, scenario and map to sides, units, holdings and orders. AddCopy fills pairs
 * of parallel vectors, units and their places, which the constructor then walks to call Stock and
 * Give. Run calls the strike before its minute and Observe after a played minute, both only while
 * observing. ReopenSave needs an earlier Save and ends observing, because it drops the unit and
 * side pointers.
 */
#include "support/HeadlessBattle.h"

#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabWeapon.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodContainers.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"
#include "support/StateDigest.h"

namespace scentest {

namespace {

using P = ZRPoint<int32_t>;

// Copies spread over the valley's width and away from the river on both banks.
P Shifted(const P& at, int copy, bool north)
{
    // The first copy keeps the given place; the formula below would move it by (0 - 6) * 1300 =
    // -7800 in x.
    if (copy == 0)
        return at;
    // The remainder picks the column and the quotient the row. Copy 13 south of the river gets dx
    // = (1 - 6) * 1300 = -6500 and dy = 1 * 450 * -1 = -450.
    const int dx = ((copy % 12) - 6) * 1300;
    const int dy = (copy / 12) * 450 * (north ? 1 : -1);
    // Large shifts end at the limits instead of leaving the ground: copy 13 of (5900, 5200) would
    // be (-600, 4750) and becomes (200, 4750).
    return P(std::clamp(at.GetX() + dx, 200, 19800), std::clamp(at.GetY() + dy, 200, 15800));
}

} // namespace

// An early return, when the map file does not open or holds no map, leaves ready false and the
// sides and units null, so callers check IsReady before they play.
HeadlessBattle::HeadlessBattle(const HeadlessBattleSetup& battleSetup)
    : setup(battleSetup), document(std::make_unique<TestDocument>(&estabDb))
{
    RegisterClasses();
    // The establishment comes first: CompanyType takes its rifle and its allied army from it.
    estab = estabfixture::BuildSmallEstab(estabDb);
    rifles = CompanyType("Rifle company");
    // Seeded before the scenario is built, so that whatever the building draws follows from the
    // setup's seed too.
    ZRRandom::SetSeed(int32_t(setup.seed));
    start = At(1944, 9, 17, 6, 0);
    // The scenario ends 60 minutes after the setup's length and the orders made by Give end 30
    // minutes after it. With 2880 minutes that is 2940 and 2910, so orders still run through the
    // last minute played.
    builder.Settings("Valmoro crossing", start, start + ZRDuration(uint32_t(setup.minutes + 60)));
    builder.AddWeatherRegion("Valmoro");
    if (!mapDb.Open(setup.mapPath.c_str(), CPodDatabase::kReadOnly))
        return;
    for (CPodClassIterator<Map> it(mapDb); !it.AtEnd(); it.Next())
        map = it.Current();
    if (!map)
        return;
    AttachMap();
    allies = AddSide(builder.Database(), estab.allies);
    axis = AddSide(builder.Database(), estab.axis);
    SetOpponents(*allies, *axis);

    ScenRealForce* division = AddTopUnit(*allies, estab.alliedDivisionHQ, P(5000, 3000));
    ScenRealForce* enemyTop = AddTopUnit(*axis, estab.axisDivisionHQ, P(10000, 14600));
    // A copy count of zero or less still gives one copy, because battery and enemyPost are set by
    // copy 0 alone and the strike needs the post.
    for (int copy = 0; copy < std::max(1, setup.copies); ++copy)
        AddCopy(copy, *division, *enemyTop);
    base = AddUnitUnder(*enemyTop, estab.axisSupply, P(10000, 14000));
    base->SetSupplyEntryPoint(AddEntryPoint(*axis, "North road", P(10000, 15900)));
    // Added with reinforcement status and kept out of the vectors, so it gets no order and has to
    // be stocked on its own below.
    reinforcement = AddUnitUnder(*division, rifles, P(6000, 300), ScenBaseForce::kStatusReinforcement);

    // Every unit has been added by now, so the force groups built here take in the finished order
    // of battle.
    for (ScenSide* side : {allies, axis}) {
        SizeToScenarioDays(*side);
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        side->ResizeControlGrid(*map);
        side->InitialiseIntelGrids();
    }
    // A second pass, so that both sides have their groups and grids before control is computed for
    // either.
    for (ScenSide* side : {allies, axis})
        side->ComputeInitialControl(*map);
    // Flights for the strike called in the afternoon.
    for (ScenAirAvailability& day : allies->GetAirAvailability())
        day.GetBlock(0).availableFlights = 2;

    // Each unit holds its establishment's equipment, so that it has combat
    // power: a unit without any stands still at its task's every step.
    for (ScenRealForce* unit : column)
        Stock(*unit);
    for (ScenRealForce* unit : diggers)
        Stock(*unit);
    for (ScenRealForce* unit : batteries)
        Stock(*unit);
    Stock(*reinforcement);
    // Unit and place share an index, so the two vectors of a pair must grow together, as they do
    // in AddCopy.
    for (size_t i = 0; i < column.size(); ++i)
        Give(column[i], kTaskMove, destinations[i], kFormationRoadColumn);
    for (size_t i = 0; i < diggers.size(); ++i)
        Give(diggers[i], kTaskDefend, posts[i], kFormationLine);
    for (size_t i = 0; i < batteries.size(); ++i)
        Give(batteries[i], kTaskBombard, targets[i], kFormationLine);

    // The second wave comes on the southern road in the second hour.
    ScenReinforcementSchedule* schedule = AddReinforcementSchedule(*allies, "Second wave", 0);
    auto* arrival = builder.Add(new ScenReinforcement());
    arrival->SetForce(reinforcement);
    arrival->SetLocation(P(6000, 300));
    // Earliest and latest are the same minute, 06:00 + 120 minutes = 08:00, which leaves no span
    // for the arrival.
    arrival->SetEarliestTime(start + ZRDuration(kReinforcementMinute));
    arrival->SetLatestTime(start + ZRDuration(kReinforcementMinute));
    schedule->AddReinforcement(arrival);
    arrival->Schedule();

    for (ScenSide* side : {allies, axis})
        side->UpdateMinute();
    ready = true;
}

HeadlessBattle::~HeadlessBattle() = default;

// Adds nine units: a battalion, its four marching companies and a fifth that digs in, two enemy
// companies and a battery. Each push of a unit is matched by a push of its place.
void HeadlessBattle::AddCopy(int copy, ScenRealForce& division, ScenRealForce& enemyTop)
{
    // A battalion in column on the road south of the heavy bridge, each company
    // bound for its own place on the road beyond it.
    ScenRealForce* battalion = AddUnitUnder(division, estab.alliedInfantry, Shifted(P(5900, 5200), copy, false));
    for (int i = 0; i < 4; ++i) {
        // The companies stand at y 7400, 7150, 6900 and 6650 and are bound for 10000, 9800, 9600
        // and 9400. The leading one goes farthest, so none has to pass another.
        ScenRealForce* unit = AddUnitUnder(*battalion, rifles, Shifted(P(5920, 7400 - 250 * i), copy, false));
        unit->SetFormationType(kFormationRoadColumn);
        column.push_back(unit);
        destinations.push_back(Shifted(P(6100, 10000 - 200 * i), copy, true));
    }
    // The battalion itself defends where it already stands, so its post is its own location after
    // the shift.
    diggers.push_back(battalion);
    posts.push_back(battalion->GetLocation());
    // Beyond the bridge a company digs in.
    const P dig = Shifted(P(6300, 10400), copy, true);
    diggers.push_back(AddUnitUnder(*battalion, rifles, dig));
    posts.push_back(dig);
    // The enemy's forward post and its support, dug in north of the river.
    const P post = Shifted(P(6700, 11500), copy, true);
    if (copy == 0)
        enemyPost = post;
    diggers.push_back(AddUnitUnder(enemyTop, rifles, post));
    posts.push_back(post);
    const P support = Shifted(P(7600, 12300), copy, true);
    diggers.push_back(AddUnitUnder(enemyTop, rifles, support));
    posts.push_back(support);
    // A battery south of the river shells the forward post.
    ScenRealForce* guns = AddUnitUnder(division, estab.alliedSPArtillery, Shifted(P(5600, 7000), copy, false));
    if (copy == 0)
        battery = guns;
    batteries.push_back(guns);
    // The target is the shifted post of the same copy, so each battery fires at its own copy's
    // enemy.
    targets.push_back(post);
}

// Fills the holdings from the unit's establishment, one entry for each kind of equipment. A unit
// that already holds something is left alone, so nothing is doubled.
void HeadlessBattle::Stock(ScenRealForce& unit)
{
    std::vector<EquipmentCount> held;
    unit.GetEquipmentHoldings(held);
    if (!held.empty())
        return;
    EstabForce* type = unit.GetEstabForce();
    for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        unit.AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
    // Recounted once, after the last holding has been added.
    unit.RecountHoldings();
}

// Makes the company type that both sides' companies share. The new type goes into estabDb at once
// and is then filled in place.
EstabForce* HeadlessBattle::CompanyType(const char* name)
{
    auto* type = new EstabForce();
    estabDb.Add(type);
    type->SetName(name);
    type->SetMoveType(1);
    type->SetTargetClass(2);
    type->SetPersonnel(120);
    type->SetSize(6);
    type->SetSpeed(0, CPodFloat(6));
    type->SetSpeed(1, CPodFloat(4));
    type->SetDeploymentDuration(2, ZRDuration(20));
    type->SetDeploymentDuration(3, ZRDuration(60));
    // Rifles give the company combat power: a unit without any stands still.
    type->SetUnitEquipment(estab.rifle, 100);
    // The figures are computed after personnel, speeds and weapons are set, and before the type
    // joins the army.
    type->ComputeFigures();
    estab.alliedArmy->AddForce(type);
    return type;
}

// Used by the constructor and again by ReopenSave, since the reopened scenario has a new root that
// must be given the map. The map object itself stays in mapDb, which is not reopened.
void HeadlessBattle::AttachMap()
{
    ScenScenario& root = builder.Root();
    root.SetMap(map);
    root.SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
    MapTerrainTable* table = root.GetTerrainTable();
    // One fortification entry for each terrain cell, columns times rows, so the size must come
    // from the table just set.
    root.ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
}

// Builds the order from the top down: mission plan, force group, plan task, then the unit's
// reference to the task. StepTask comes last, when waypoint, rate and formation are in place.
void HeadlessBattle::Give(ScenRealForce* unit, int type, const P& location, int formation)
{
    // The order is a plan task of a Current plan of the unit's own, so that
    // re-planning finds it there.
    const uint32_t end = start.GetMinutes() + uint32_t(setup.minutes) + 30;
    MissionSetup mission;
    mission.taskType = type;
    mission.location = location;
    mission.startMinute = start.GetMinutes();
    mission.endMinute = end;
    ScenMissionPlan* plan = AddMissionPlan(*unit->GetOpPlan(), mission);
    ScenForceGroup* group = AddForceGroup(builder.Database(), unit);
    ScenTask* task = AddPlanTask(*plan, type, kPlanTaskUnspecified, start.GetMinutes(), end, group, kTaskCurrent);
    task->LoadWaypoints({location});
    task->SetMoveRate(1);
    task->SetFormationType(formation);
    unit->SetCurrentTaskRef(task);
    unit->GetPlanScheduling()->StepTask(task, false);
}

// Status is not looked at, so the reinforcement counts before it arrives.
int HeadlessBattle::CountUnits()
{
    int count = 0;
    for (CPodClassIterator<ScenRealForce> it(builder.Database()); !it.AtEnd(); it.Next())
        ++count;
    return count;
}

// Can be called repeatedly to play on from where the clock stands. The result is empty when
// digests is false, and a minute in which the driver reports the end adds no digest.
std::vector<std::string> HeadlessBattle::Run(int minutes, bool digests)
{
    std::vector<std::string> lines;
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < minutes; ++minute) {
        // The test is on the game clock and not on the loop's counter: after Run(60), a second
        // Run(60) calls the strike at its own minute 30.
        if (observing && builder.Root().GetCurrentTime() == start + ZRDuration(kStrikeMinute))
            CallStrike();
        if (!driver.RunMinute())
            break;
        if (digests)
            lines.push_back(ComputeStateDigest(builder.Root()).ToString());
        if (observing)
            Observe();
    }
    return lines;
}

void HeadlessBattle::Save()
{
    builder.Save();
    // The saved game carries the generator's state beside the database.
    savedSeed = ZRRandom::GetSeed();
}

// Requires a preceding Save, which sets savedSeed. Run and CountUnits work afterwards, but the
// pointers stay null.
void HeadlessBattle::ReopenSave()
{
    // Observe and CallStrike go through allies, which becomes null here, so both must be switched
    // off.
    observing = false;
    column.clear();
    diggers.clear();
    batteries.clear();
    battery = reinforcement = base = nullptr;
    allies = axis = nullptr;
    builder.Reopen();
    AttachMap();
    // Restored last, so that draws made while loading or attaching the map cannot shift the
    // resumed sequence.
    ZRRandom::SetSeed(savedSeed);
}

void HeadlessBattle::CallStrike()
{
    StrikeSetup strike;
    strike.allocationKind = ScenStrikeRequest::kDayFlights;
    strike.flights = 1;
    strike.computer = false;
    AddStrikeRequest(*allies, enemyPost, builder.Root().GetCurrentTime(), strike)->Submit();
}

// Each flag stays set once it is true, so a short-lived state seen after one minute is still there
// at the end of the run.
void HeadlessBattle::Observe()
{
    for (CPodClassIterator<ScenStrikeEvent> it(builder.Database()); !it.AtEnd(); it.Next())
        strikeScheduled = true;
    const ZRDateTime now = builder.Root().GetCurrentTime();
    for (const CPodIDPtr<ScenIntelEnemyForce>& entry : allies->GetIntelForces()) {
        const ScenIntelEnemyForce* contact = entry.Get();
        // A last-seen time of zero minutes counts as not yet seen.
        if (!contact || contact->GetLastSeenTime().GetMinutes() == 0)
            continue;
        sighted = true;
        // Aged means last seen more than one minute ago: at 08:00 a sighting at 07:58 counts, as
        // 07:59 is before 08:00, and one at 07:59 does not.
        aged = aged || contact->GetLastSeenTime() + ZRDuration(1) < now;
    }
    reinforced = reinforced || reinforcement->IsOnMap();
}

} // namespace scentest
