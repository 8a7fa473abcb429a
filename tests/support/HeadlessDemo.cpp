/*
 * Opens the bundled scenario or a saved game of it, gives the player's orders and records what
 * each played minute shows. Both constructors look the units up by name through FindUnits; a new
 * game then goes through GiveOrders, while a saved one already carries its orders. Run wraps each
 * driver minute in BeforeMinute, which calls the strike, and AfterMinute, which takes the digest
 * and then observes. Observe compares the game with what earlier calls stored, so it has to run
 * after each minute in turn for its counts and flags to be right.
 */
#include "support/HeadlessDemo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameEventThread.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/StateDigest.h"

namespace scentest {

namespace {

using P = ZRPoint<int32_t>;

// The action a unit records when supplies reach it.
constexpr int32_t kActionResupplyArrived = 23;

// Both constructors use this, so a resumed game has the same command HQ in the player's hands as a
// new one.
OpeningOptions Options(const std::string& programFolder, int32_t seed, bool savedGame)
{
    OpeningOptions options;
    options.programFolder = programFolder;
    options.savedGame = savedGame;
    options.seed = seed;
    options.humanCommandHQ = HeadlessDemo::kPlayerCommandHQ;
    return options;
}

// The demo's unit of that name; a demo without it cannot be played as planned.
ScenRealForce* Unit(CPodDatabase& database, const char* name)
{
    // The first unit with exactly this name is returned. Failure throws, so callers use the result
    // without a null check.
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current(); unit && std::strcmp(unit->GetName(), name) == 0)
            return unit;
    throw std::runtime_error(std::string("the demo has no unit named ") + name);
}

} // namespace

// Names are matched character by character, so this has to be spelt as in the scenario.
const char* const HeadlessDemo::kPlayerCommandHQ = "78th Infantry Division HQ";
// Used in three places that must agree: naming the new unit, finding it again in a saved game and
// building the arrival report that Observe looks for.
const char* const HeadlessDemo::kReinforcementName = "E Coy, 6th Bn";

// FindUnits comes first because the orders are given through the pointers and places it sets.
// Either call may throw, and then no object is made.
HeadlessDemo::HeadlessDemo(const std::string& programFolder, int32_t seed)
    : game(std::make_unique<OpenedGame>(programFolder + "/Scenarios/Valmoro.hbs", Options(programFolder, seed, false)))
{
    FindUnits();
    GiveOrders();
}

// No orders are given here: they are in the save, and giving them again would add second tasks and
// a second reinforcement.
HeadlessDemo::HeadlessDemo(const std::string& programFolder, const std::string& savedGame, int32_t seed)
    : game(std::make_unique<OpenedGame>(savedGame, Options(programFolder, seed, true)))
{
    FindUnits();
}

HeadlessDemo::~HeadlessDemo() = default;

// Read this when saving and pass it as the seed of the saved-game constructor.
int32_t HeadlessDemo::CurrentSeed() { return ZRRandom::GetSeed(); }

// Sets the units and their places from fixed names and coordinates, the same for a new game and a
// saved one.
void HeadlessDemo::FindUnits()
{
    CPodDatabase& database = game->Database();
    // The scenario's start and not the current clock, so the strike's minute falls at the same
    // time in a resumed game.
    start = game->Root().GetStartTime();
    // The 6th Battalion stands south of the heavy bridge; its objective is the
    // road beyond it, short of the enemy's line.
    const char* const march[] = {"A Coy, 6th Bn", "B Coy, 6th Bn", "C Coy, 6th Bn", "D Coy, 6th Bn"};
    column.clear();
    destinations.clear();
    for (size_t i = 0; i < std::size(march); ++i) {
        column.emplace_back(Unit(database, march[i]));
        // The places run back along the road: (5990, 7800), (5980, 7650), (5970, 7500) and (5960,
        // 7350). The first company is bound farthest forward.
        destinations.push_back(P(5990 - 10 * int32_t(i), 7800 - 150 * int32_t(i)));
    }
    digger = Unit(database, "A Coy, 5th Bn");
    post = P(6250, 7900);
    battery = Unit(database, "5th Field Battery");
    target = P(5100, 6400);
    base = Unit(database, "RASC Company, 78th Div");
    defenders.clear();
    for (const char* name : {"5./GR 131", "6./GR 131", "7./GR 131", "1./PzJg-Abt 44"})
        defenders.emplace_back(Unit(database, name));
    // A new game has none until the orders add it; a saved one keeps it.
    reinforcement = nullptr;
    // Searched here without Unit, which would throw: in a new game the name is rightly absent.
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (std::strcmp(it.Current()->GetName(), kReinforcementName) == 0)
            reinforcement = it.Current();
    // The column cannot be empty here, since a missing company has already thrown.
    allies = column.front()->GetSide();
}

// Hands out the orders for column, digger and battery, then ties the supply company to its entry
// point and adds the reinforcement. It must run once for each game, as every call adds new tasks.
void HeadlessDemo::GiveOrders()
{
    for (size_t i = 0; i < column.size(); ++i)
        GivePlayerOrder(column[i].Get(), kTaskMove, destinations[i], kFormationRoadColumn);
    GivePlayerOrder(digger.Get(), kTaskDefend, post, kFormationLine);
    GivePlayerOrder(battery.Get(), kTaskBombard, target, kFormationLine);
    // The enemy companies facing the bridge plan from their side's tasks, as
    // the opening gave them.
    ScenSupplyEntryPoint* road = nullptr;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : allies->GetSupplyEntryPoints())
        if (entry.Get()->GetName() == "Route 6 south")
            road = entry.Get();
    // Checked after the whole list has been searched, so that base is not handed a null entry
    // point.
    if (!road)
        throw std::runtime_error("the demo has no entry point named Route 6 south");
    base->SetSupplyEntryPoint(road);
    ScheduleReinforcement();
}

// Makes two tasks for one order: the player's task, and the plan task that the unit carries out
// under it. Both get the same type, place, times, rate and formation, and each has its own force
// group.
void HeadlessDemo::GivePlayerOrder(ScenRealForce* unit, int type, const P& location, int formation)
{
    // The player's order, already planned by the unit: a Player Task of the
    // player's plan, the boss task of a Current plan of the unit's own whose
    // plan task the unit carries out. A player's order holds against the
    // superior's orders that overlap it.
    CPodDatabase& database = game->Database();
    ScenHumanPlayer* player = unit->GetHumanPlayer();
    if (!player)
        throw std::runtime_error(std::string("no player commands ") + unit->GetName());
    ScenPlayerPlan* orders = player->GetPlayerPlan();
    // A player's plan is made with the first order and reused after that, so several orders to one
    // player collect in one list.
    if (!orders) {
        CPtr<ScenPlayerPlan> made(new ScenPlayerPlan());
        database.Add(made.Get());
        made->Initialise(player);
        player->SetPlayerPlan(made.Get());
        orders = made.Get();
    }
    // The order lasts to the end of the scenario, so it does not run out during play.
    const uint32_t end = game->Root().GetEndTime().GetMinutes();
    ScenForceGroup* ordered = AddForceGroup(database, unit, ScenBaseForce::kStatusUnused);
    ScenTask* order = AddTask(database, type, ordered, {location}, start.GetMinutes(), end);
    order->SetTaskClass(kTaskClassPlayer);
    order->SetStatus(kTaskCurrent);
    order->SetMoveRate(1);
    order->SetFormationType(formation);
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(order));
    unit->SetInPlayerPlan(true);
    MissionSetup mission;
    // The mission names only its boss; type, place and times were set on that order above.
    mission.boss = order;
    ScenMissionPlan* plan = AddMissionPlan(*unit->GetOpPlan(), mission);
    ScenForceGroup* group = AddForceGroup(database, unit, ScenBaseForce::kStatusUnused);
    ScenTask* task = AddPlanTask(*plan, type, kPlanTaskUnspecified, start.GetMinutes(), end, group, kTaskCurrent);
    task->LoadWaypoints({location});
    task->SetMoveRate(1);
    task->SetFormationType(formation);
    // Taking the order up ends the unit's opening Hold, as its start would.
    unit->GetPlanScheduling()->FinishSupersededOwnTask(task);
    // The new task becomes current only after the superseded one is finished, and is stepped only
    // once it is current.
    unit->SetCurrentTaskRef(task);
    unit->GetPlanScheduling()->StepTask(task, false);
}

// Adds the unit off the map, names and stocks it, then schedules its arrival. The order matters:
// Schedule comes after unit, place and times are known.
void HeadlessDemo::ScheduleReinforcement()
{
    // A fifth company for the 6th Battalion, on Route 6 in the second hour.
    ScenRealForce* battalion = Unit(game->Database(), "6th Battalion HQ");
    const P road(6000, 15800);
    // It has the same establishment as the column's first company, so no type has to be looked up
    // by name.
    reinforcement = AddUnitUnder(*battalion, column.front()->GetEstabForce(), road,
                                 ScenBaseForce::kStatusReinforcement);
    reinforcement->SetName(kReinforcementName);
    // Stocked from its establishment, as the opening's validation stocks a
    // scenario's own units; the validation sets the generator's flag for
    // itself, and the run keeps its own.
    const bool flag = ZRRandom::GetFlag();
    // Reading the flag before this call and writing it back after it keeps the later random draws
    // unaffected by the validation.
    reinforcement->ValidateEstab(nullptr);
    ZRRandom::SetFlag(flag);
    ScenReinforcementSchedule* schedule = AddReinforcementSchedule(*allies, "Battalion reserve", 0);
    // The same minute serves as earliest and latest, so the arrival is due exactly 120 minutes
    // after the start.
    const uint32_t due = start.GetMinutes() + kReinforcementMinute;
    ScenReinforcement* arrival = AddReinforcement(*schedule, reinforcement.Get(), ReinforcementSetup{road, 0, due, due});
    arrival->Schedule();
}

// The digest is taken before the end of the game is checked, so the minute in which the game ends
// has one too.
std::vector<std::string> HeadlessDemo::Run(int minutes)
{
    std::vector<std::string> digests;
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < minutes; ++minute) {
        BeforeMinute();
        const bool running = driver.RunMinute();
        digests.push_back(AfterMinute());
        if (!running)
            break;
    }
    return digests;
}

// Must be called before the minute is played. Because the clock must match exactly, a game saved
// after 90 played minutes still calls the strike on resuming, and one saved later does not call it
// again.
void HeadlessDemo::BeforeMinute()
{
    if (game->Root().GetCurrentTime() == start + ZRDuration(kStrikeMinute) && allies)
        CallStrike();
}

// The digest comes before Observe, so it shows the game as the minute left it, whatever observing
// does.
std::string HeadlessDemo::AfterMinute()
{
    std::string digest = ComputeStateDigest(game->Root()).ToString();
    Observe();
    return digest;
}

bool HeadlessDemo::SaveAs(const std::string& path) { return game->SaveAs(path); }

// The strike goes to the point that the battery bombards, and is asked for at the current time.
void HeadlessDemo::CallStrike()
{
    StrikeSetup strike;
    strike.allocationKind = ScenStrikeRequest::kDayFlights;
    strike.flights = 1;
    strike.computer = false;
    AddStrikeRequest(*allies, target, game->Root().GetCurrentTime(), strike)->Submit();
}

// Flags are only ever set and counts only grow, so they describe the whole run so far. Unlike the
// strike and supply checks, which walk the database, the contacts are read from every side's own
// list.
void HeadlessDemo::Observe()
{
    if (!allies)
        return;
    CPodDatabase& database = game->Database();
    const ZRDateTime now = game->Root().GetCurrentTime();
    for (CPodClassIterator<ScenStrikeEvent> it(database); !it.AtEnd(); it.Next())
        strikeScheduled = true;
    // A contact ages when its side's confidence in it falls while nobody sees it.
    for (const CPodIDPtr<ScenSide>& side : game->Root().GetSides())
        for (const CPodIDPtr<ScenIntelEnemyForce>& entry : side.Get()->GetIntelForces()) {
            const ScenIntelEnemyForce* contact = entry.Get();
            if (!contact || contact->GetLastSeenTime().GetMinutes() == 0)
                continue;
            sighted = true;
            // A set of ids, so a contact that leaves the map and comes back is counted once.
            if (contact->GetStatus() == ScenBaseForce::kStatusOnMap)
                switchedOn.insert(contact->GetObjectID());
            // A contact met for the first time gets an empty entry with a seen time of zero. Its
            // real time is not zero, as checked above, so a first sighting cannot count as aged.
            Sighting& last = sightings[contact->GetObjectID()];
            // Both halves are needed: a confidence that falls from 0.8 to 0.7 counts only if the
            // last-seen time is unchanged. The entry is replaced after the comparison.
            aged = aged || (last.seen == contact->GetLastSeenTime() && contact->GetConfidence() < last.confidence);
            last = Sighting{contact->GetLastSeenTime(), contact->GetConfidence()};
        }
    // Taken once, at the first minute the unit is on the map, so the arrival time is not read
    // again later.
    if (reinforcement && !reinforcementArrived && reinforcement->IsOnMap()) {
        reinforcementArrived = true;
        reinforcementArrivalTime = reinforcement->GetArrivalTime();
    }
    // Compared with the whole text of each report, so any change in the game's wording or in the
    // name leaves the flag false.
    const std::string arrivalReport = std::string("Sir, Reinforcement '") + kReinforcementName + "' has arrived.";
    if (ScenHumanPlayer* player = reinforcement ? reinforcement->GetHumanPlayer() : nullptr)
        for (const CPodIDPtr<ScenReport>& report : player->GetReports())
            reinforcementReported = reinforcementReported || report.Get()->GetText() == arrivalReport;

    // Makes one false entry for each company on the first call; later calls change nothing, so
    // flags already set are kept.
    columnMoveTooRisky.resize(column.size(), false);
    for (size_t i = 0; i < column.size(); ++i) {
        ScenHumanPlayer* player = column[i]->GetHumanPlayer();
        if (columnMoveTooRisky[i] || !player)
            continue;
        // The text is put together from the game's own task name and reason, and must match a
        // report in full with either "task" or "mission" in the middle.
        const std::string head = std::string("Sir, '") + column[i]->GetName() + "' has abandoned its " +
                                 GetTaskTypeName(kTaskMove);
        const std::string reason = std::string(" - ") + ScenReport::GetAbandonReasonText(kReasonTooRisky) + "!";
        for (const CPodIDPtr<ScenReport>& report : player->GetReports()) {
            const std::string text = report.Get()->GetText();
            columnMoveTooRisky[i] = columnMoveTooRisky[i] ||
                                    text == head + " task" + reason || text == head + " mission" + reason;
        }
    }

    if (const UnitActionHistory* history = base->GetActionHistory()) {
        // New arrivals are compared with the old lastArrival while the newest time is kept apart.
        // Two arrivals at 18:10 are therefore both counted, and neither is counted again the next
        // minute.
        ZRDateTime latest = lastArrival;
        for (auto it = history->Begin(); it != history->End(); ++it)
            if (it->GetActionCode() == kActionResupplyArrived && it->GetTime() > lastArrival) {
                ++consignmentsReceived;
                latest = std::max(latest, it->GetTime());
            }
        lastArrival = latest;
    }
    for (CPodClassIterator<ScenResupplyRequest> it(database); !it.AtEnd(); it.Next()) {
        ScenResupplyRequest* request = it.Current();
        // Counts what the base has delivered itself: a delivery time of zero means not yet
        // delivered, and a request with an entry point is left out.
        if (request && request->GetSupplyingUnit() == base.Get() && request->GetTimeDelivered().GetMinutes() != 0 &&
            request->GetEntryPoint() == nullptr) {
            delivered = true;
            // The request stays delivered in later minutes, so it is looked for first and listed
            // once.
            if (std::find(deliveries.begin(), deliveries.end(), request) == deliveries.end())
                deliveries.emplace_back(request);
        }
    }
    // The return comes later than the delivery, so the listed requests are looked at again after
    // each minute.
    for (const CPtr<ScenResupplyRequest>& request : deliveries)
        returned = returned || request->GetStatus() == ScenResupplyRequest::kReturned;
    contactsSwitchedOn = int(switchedOn.size());
    contactsSighted = int(sightings.size());
    // The minute after each morning's and evening's supply round (the game
    // opens at dawn, before any).
    const uint32_t minuteOfDay = now.GetMinutes() % (24 * 60);
    // These are minutes 361 and 1081 of the day, 06:01 and 18:01. The last condition leaves out
    // the opening hour.
    if ((minuteOfDay == 6 * 60 + 1 || minuteOfDay == 18 * 60 + 1) && now > start + ZRDuration(60))
    {
        // Both vectors grow together, so the same index in each refers to the same round.
        openRequestsAfterRounds.push_back(CountOpenRequests(database));
        requestsAfterRounds.push_back(TallyRequests(database));
    }
}

// A comparison adds 1 or 0, and a null entry adds 0. Requests still waiting and convoys on the
// road both count as open.
int HeadlessDemo::CountOpenRequests(CPodDatabase& database)
{
    int open = 0;
    for (CPodClassIterator<ScenResupplyRequest> it(database); !it.AtEnd(); it.Next())
        open += it.Current() && it.Current()->GetStatus() != ScenResupplyRequest::kReturned;
    return open;
}

// Counts requests per unit in three maps, then keeps the largest count of each. A unit with one
// request waiting and one convoy out gives 1 and 1, not 2.
HeadlessDemo::RequestTally HeadlessDemo::TallyRequests(CPodDatabase& database)
{
    RequestTally tally;
    std::map<const ScenRealForce*, int> waiting;
    std::map<const ScenRealForce*, int> onTheRoad;
    std::map<const ScenRealForce*, int> emergencyOnTheRoad;
    for (CPodClassIterator<ScenResupplyRequest> it(database); !it.AtEnd(); it.Next()) {
        const ScenResupplyRequest* request = it.Current();
        if (!request)
            continue;
        switch (request->GetStatus()) {
        case ScenResupplyRequest::kReturned:
            break;
        case ScenResupplyRequest::kDespatched:
        case ScenResupplyRequest::kAbortedReturning:
        case ScenResupplyRequest::kArrivedWaiting:
        case ScenResupplyRequest::kArrivedReturning:
            // Emergency convoys are counted apart, so one of them beside a supply round's convoy
            // does not raise that round's figure to 2.
            if (request->GetKind() == ScenResupplyRequest::kEmergency)
                ++emergencyOnTheRoad[request->GetRequestingUnit()];
            else
                ++onTheRoad[request->GetRequestingUnit()];
            break;
        // Any status not named above counts as waiting, emergency requests included, so a status
        // added later would land here.
        default:
            ++tally.waiting;
            ++waiting[request->GetRequestingUnit()];
            break;
        }
    }
    // A unit enters a map with its first request, so with no requests the loops do nothing and the
    // maxima stay 0.
    for (const auto& [unit, count] : waiting)
        tally.mostWaitingForOneUnit = std::max(tally.mostWaitingForOneUnit, count);
    for (const auto& [unit, count] : onTheRoad)
        tally.mostOnTheRoadForOneUnit = std::max(tally.mostOnTheRoadForOneUnit, count);
    for (const auto& [unit, count] : emergencyOnTheRoad)
        tally.mostEmergencyOnTheRoadForOneUnit = std::max(tally.mostEmergencyOnTheRoadForOneUnit, count);
    return tally;
}

} // namespace scentest
