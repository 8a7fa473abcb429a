// Starting a game: the scenario turned into a running game once, before its
// first minute, and the caches a saved game does not store rebuilt on resume.
#include <set>
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSavedSightings.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GamePlan.h"
#include "app/documents/ScenarioDocument.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "simulation/ScenResupplyDeterminationEvent.h"

namespace {

// Status values as GetStatus() and SetStatus() use them in this code. PruneInactiveUnits chooses
// between keeping and deleting a unit by comparing against them.
constexpr int kOnMap = 0;
constexpr int kDestroyed = 1;
constexpr int kReinforcement = 2;
constexpr int kInactive = 4;
// One value feeds both SetFormationType and SetFootprintForFormation, so a unit's formation and
// its footprint agree at the start.
constexpr int kStartFormation = 8;

// The units are gathered first and worked on afterwards, so no class iterator is open over the
// database while PruneInactiveUnits deletes units or PlaceForcesAtStart adds events. The CPtr
// entries keep hold of a unit that is deleted while the list is still being walked.
std::vector<CPtr<ScenRealForce>> AllUnits(CPodDatabase& database)
{
    std::vector<CPtr<ScenRealForce>> units;
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current())
            units.emplace_back(unit);
    return units;
}

// Keeps the order of the scenario's own list and drops references that do not resolve. The order
// matters to PrepareForces, which takes the first match as the player's side.
std::vector<ScenSide*> Sides(ScenScenario& scenario)
{
    std::vector<ScenSide*> sides;
    for (const CPodIDPtr<ScenSide>& reference : scenario.GetSides())
        if (ScenSide* side = reference.Get())
            sides.push_back(side);
    return sides;
}

// The type alone decides: an event of this type at whatever time stops PlaceForcesAtStart from
// scheduling another one for the unit.
bool HasPendingReassessment(const ScenRealForce& unit)
{
    for (const CPodIDPtr<ScenEvent>& reference : unit.GetEvents())
        if (ScenEvent* event = reference.Get())
            if (event->GetTypeCode() == kEventReassessTask)
                return true;
    return false;
}

// The local document's player commands the side's on-map root force.
bool IsLocalPlayerSide(const ScenSide& side)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenCommand* playerCommand = document ? document->GetPlayerCommand() : nullptr;
    // The test goes through the on-map force group, so it answers false until BuildOnMapForceGroup
    // has run for the side. PrepareForces therefore builds the group before asking.
    ScenForceGroup* onMap = side.GetOnMapForceGroup();
    ScenRealForce* root = onMap ? onMap->GetRootForce() : nullptr;
    ScenHumanPlayer* player = root ? root->GetHumanPlayer() : nullptr;
    return player && playerCommand && playerCommand->GetPlayer() == player;
}

// Without a document or a game plan nothing is copied. A null other side fills only the own half
// and leaves the enemy half of the plan as it was.
void SeedGamePlan(const ScenSide& own, const ScenSide* other)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    GamePlan* plan = document ? document->GetGamePlan() : nullptr;
    if (!plan)
        return;
    own.CopyWholeSideGroupToPlanOwn(*plan);
    own.CopyOnMapGroupToPlanOwn(*plan);
    if (other) {
        other->CopyWholeSideGroupToPlanEnemy(*plan);
        other->CopyOnMapGroupToPlanEnemy(*plan);
    }
}

// A unit may stand in the intelligence of both sides: its own as a friend, the
// enemy's through its intel copy.
void AddToIntelBeingBuilt(ScenRealForce& unit)
{
    // Works on the pending intel, the picture under construction, whereas RedrawSavedPictures
    // writes to the one from GetIntel(). The two halves are independent: a unit with no intel copy
    // still enters its own side's picture.
    ScenSide* side = unit.GetSide();
    if (!side)
        return;
    if (ScenSideIntel* intel = side->GetPendingIntel())
        intel->AddFriendlyForce(&unit);
    ScenSide* enemy = side->GetOpposingSide();
    ScenIntelEnemyForce* copy = unit.GetIntelForce();
    if (enemy && copy)
        if (ScenSideIntel* intel = enemy->GetPendingIntel())
            intel->AddEnemyForce(copy);
}

// A save without the pictures its units read (an older one) has them drawn
// again from the saved minute's state, into the one read: the units build the
// next one as they step, and they and their contacts were aged in that minute
// and are not aged again.
void RedrawSavedPictures(ScenRealForce& unit)
{
    ScenSide* side = unit.GetSide();
    if (!side)
        return;
    // The two halves match those of AddToIntelBeingBuilt, but both calls pass false, since this
    // minute's ageing has already been done.
    if (ScenSideIntel* intel = side->GetIntel())
        intel->AddFriendlyForce(&unit, false);
    ScenSide* enemy = side->GetOpposingSide();
    ScenIntelEnemyForce* copy = unit.GetIntelForce();
    ScenSideIntel* theirs = enemy ? enemy->GetIntel() : nullptr;
    if (theirs && copy)
        theirs->AddEnemyForce(copy, false);
}

// After this call GetPlanScheduling() can be dereferenced without a test, as PrepareNewGame does.
// A scheduling that is already there is left in place.
void EnsurePlanScheduling(ScenRealForce& unit)
{
    // The scheduling keeps no state beyond its owner: a unit has one from its
    // construction, and a start or a resume only makes sure of it.
    if (!unit.GetPlanScheduling())
        unit.SetPlanScheduling(std::make_unique<ScenPlanScheduling>(&unit));
}

} // namespace

// Runs in a fixed order: clock and tables, then PrepareForces, then one pass over each side for
// tasks, chain of command, plans, supply and orders, and last the strength figures and the first
// determination. The side pass relies on the on-map force groups that PrepareForces builds.
bool ScenScenario::PrepareNewGame()
{
    // The clock stands one step before the start during the whole preparation, and
    // PlaceForcesAtStart dates its events from it. An offset of 25 from this clock therefore falls
    // 24 steps after the start.
    SetCurrentTime(startTime - ZRDuration(1));
    if (terrainTable)
        terrainTable->BuildMovementTables();
    ScheduleWeatherEvents();
    // Must come before the loop over the sides: it prunes and places the units and builds the
    // groups that GetOnMapForceGroup() returns there.
    PrepareForces();
    const std::vector<ScenSide*> sides = Sides(*this);
    for (ScenSide* side : sides) {
        SizeVictoryConditionTasks(*side);
        side->ClearKillCounts();
        side->UpdateEnemyMenTotal();
        side->ConvertSecureCrossingTasks();
        ScenForceGroup* onMap = side->GetOnMapForceGroup();
        ScenRealForce* root = onMap ? onMap->GetRootForce() : nullptr;
        side->RefreshSideTaskForceGroups();

        // A fixed list with its own hold on the units, because the loop below rewrites superiors
        // and creates plans while it walks.
        std::vector<CPtr<ScenRealForce>> forces;
        for (const CPodIDPtr<ScenRealForce>& reference : side->GetForces())
            if (ScenRealForce* force = reference.Get())
                forces.emplace_back(force);
        for (const CPtr<ScenRealForce>& force : forces) {
            if (!force->IsOnMap())
                continue;
            // The unit's plan group receives the part of the side's on-map group that belongs to
            // this unit, so both describe the same subordinates.
            if (onMap)
                if (ScenForceGroup* own = force->GetOpPlanForceGroup())
                    onMap->CopySubTreeTo(force.Get(), *own);
            // Each on-map unit except the root must end up under a superior that is on the map
            // too, since orders cannot sensibly pass through one that is not there. The root
            // itself gets none.
            if (force.Get() != root) {
                // A damaged chain of command may loop: the walk stops at a unit
                // it has already seen.
                std::set<const ScenRealForce*> seen{force.Get()};
                ScenRealForce* superior = force->GetSuperForce();
                // Climbs over superiors that are off the map. If a battalion's regiment is off the
                // map and its division is on it, the walk stops at the division and the battalion
                // answers to that directly.
                while (superior && !superior->IsOnMap() && superior->GetSuperForce() &&
                       seen.insert(superior).second)
                    superior = superior->GetSuperForce();
                // The root takes over when the climb ends off the map or comes back to the unit
                // itself. With a chain A, B, A where only A is on the map, the walk from A passes
                // B and stops at A, which cannot be its own superior.
                if (!superior || !superior->IsOnMap() || superior == force.Get())
                    superior = root;
                force->SetSuperForce(superior);
            } else {
                force->SetSuperForce(nullptr);
            }
            ScenOpPlan* opPlan = force->GetOpPlan();
            // Only a plan without mission plans gets the hold task, so missions laid down in the
            // scenario stay untouched. Replan follows at once so that the new task is turned into
            // a plan before the first minute.
            if (opPlan && opPlan->GetMissionPlans().empty()) {
                EnsurePlanScheduling(*force);
                ScenPlanScheduling& scheduling = *force->GetPlanScheduling();
                scheduling.CreateIndependentTask(0, 0, 0, nullptr, ZRDateTime(ZRDateTime::kUnset), kTaskHold,
                                                 ZRPoint<int32_t>::Null());
                scheduling.Replan(0, 1, false);
            }
        }

        // With no map bound, the control already stored for the side stays as it is.
        if (Map* bound = GetMap())
            side->ComputeInitialControl(*bound);
        side->UpdateMinute();
        side->DetermineBasesForOnMapUnits();
        side->InitialiseOnMapDumps();
        ScenDump& dailyDump = side->GetDailySupplyDump();
        // Supply level 1 doubles the stock requirements, level 2 halves them and other levels
        // leave them at 1.0. The same factor goes in for all three parameters.
        CPodFloat factor(1.0);
        if (side->GetSupplyLevel() == 1)
            factor = CPodFloat(2.0);
        else if (side->GetSupplyLevel() == 2)
            factor = CPodFloat(0.5);
        if (onMap)
            onMap->DetermineStockRequirements(dailyDump, factor, factor, factor);

        // A side led by a human player sends out the orders of the player's plan. Otherwise the
        // root's own scheduling is started through ReceiveOrders. A side without an on-map root
        // gets neither.
        if (root) {
            if (ScenHumanPlayer* human = root->GetHumanPlayer()) {
                if (ScenPlayerPlan* plan = human->GetPlayerPlan()) {
                    plan->RebuildForceGroups();
                    plan->SendOrders(nullptr);
                }
                // PrepareForces has already filled the game plan once. It is filled again here
                // because the chain of command and the player's force groups have changed since
                // then.
                if (IsLocalPlayerSide(*side))
                    SeedGamePlan(*side, side->GetOpposingSide());
            } else {
                EnsurePlanScheduling(*root);
                root->GetPlanScheduling()->ReceiveOrders(0, nullptr, nullptr, 0, 0, nullptr);
            }
        }
    }
    // A separate loop, so that strength is judged only when each side has been through the whole
    // preparation above, not while a later side is still waiting for it.
    for (ScenSide* side : sides)
        side->UpdateStrengthStatus();
    // The preparation is over and the clock moves to the real start, ahead of the first
    // determination being scheduled.
    SetCurrentTime(startTime);
    ScheduleNextDetermination(true);
    SetChanged();
    return true;
}

// The order carries the result: statuses are reset, reinforcements get their events and those due
// now are placed, and only then are the leftovers pruned. Contacts, locations and force groups
// follow, so that no group is built around a unit about to be deleted.
void ScenScenario::PrepareForces()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    for (const CPtr<ScenRealForce>& unit : AllUnits(*database)) {
        if (ScenDepot* depot = unit->GetDepot()) {
            // Stock and requirement go to zero together. Clearing the stock alone would leave a
            // shortfall against the old requirement.
            depot->GetDump().SetAmmo(0);
            depot->GetRequiredStock().SetAmmo(0);
        }
        // The reference values are taken from the units as the scenario stored them, before
        // arrivals and placement touch them.
        unit->RecordReferencePersonnel();
        unit->RecordReferenceEquipment();
        unit->RecordReferenceMorale();
        // The four action date-times: last move, halt, last fired and stand.
        for (int index : {ScenRealForce::kLastMove, ScenRealForce::kHalt, ScenRealForce::kLastFired,
                          ScenRealForce::kStand})
            unit->SetDate(index, ZRDateTime(0));
        // This covers planned reinforcements too. Unless the schedule gives such a unit another
        // status below, PruneInactiveUnits treats it as left over.
        if (!unit->IsOnMap())
            unit->SetStatus(kInactive);
    }
    const std::vector<ScenSide*> sides = Sides(*this);
    for (ScenSide* side : sides) {
        if (!side->GetReinforcementSchedule())
            continue;
        // Goes before StartReinforcementsDue, which reads each entry's event and passes over
        // entries that have none.
        StartReinforcementsAwaiting(*side);
        StartReinforcementsDue(*side, startTime);
    }
    PruneInactiveUnits();
    SubstituteIntelEstabs();
    PlaceForcesAtStart();
    ScenSide* playerSide = nullptr;
    ScenSide* otherSide = nullptr;
    for (ScenSide* side : sides) {
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        // Can only be asked once the side's on-map group exists, hence after the two builds. The
        // first side that is not the player's becomes the enemy for the plan.
        if (!playerSide && IsLocalPlayerSide(*side))
            playerSide = side;
        else if (!otherSide)
            otherSide = side;
    }
    // Stands after the loop because the enemy half copies the other side's groups, which may be
    // built later than the player's.
    if (playerSide)
        SeedGamePlan(*playerSide, otherSide);
}

void ScenScenario::StartReinforcementsAwaiting(ScenSide& side)
{
    if (ScenReinforcementSchedule* schedule = side.GetReinforcementSchedule())
        schedule->ScheduleArrivals();
}

// Places only entries whose event time equals the given time exactly. Later ones keep their event
// and arrive in play; an entry that is inactive or marked as a no-show is passed over.
void ScenScenario::StartReinforcementsDue(ScenSide& side, const ZRDateTime& time)
{
    ScenReinforcementSchedule* schedule = side.GetReinforcementSchedule();
    if (!schedule)
        return;
    // The schedule is held and its list copied because placing units and clearing events may
    // change both while the loop runs.
    CPtr<ScenReinforcementSchedule> keep(schedule);
    const ScenReinforcementSchedule::ReinforcementList list = schedule->GetReinforcements();
    for (const CPodIDPtr<ScenReinforcement>& reference : list) {
        ScenReinforcement* reinforcement = reference.Get();
        // Held here because ClearEvent below drops the entry's link to the event, which is still
        // needed for Cancel.
        CPtr<ScenReinforcementEvent> event(reinforcement ? reinforcement->GetEvent() : nullptr);
        ScenRealForce* force = reinforcement ? reinforcement->GetForce() : nullptr;
        if (!event || event->GetTime() != time || !force || force->GetStatus() == kInactive ||
            reinforcement->GetArrivalType() == ScenReinforcement::kNoShow)
            continue;
        // Placed only: the preparation plans and supplies it with the other on-map units.

        event->PlaceUnits();
        // The unit is already on the map, so the entry lets go of its event and the event is
        // cancelled. Left pending, it would bring the same unit in again at the start time.
        reinforcement->ClearEvent();
        event->Cancel();
    }
}

// Deletes units that take no part in the game and hands their subordinates up the chain. Kept are
// units on the map, units awaiting arrival, units whose enemy contact is on the map, and the
// side's top force.
void ScenScenario::PruneInactiveUnits()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    for (const CPtr<ScenRealForce>& unit : AllUnits(*database)) {
        // The list was made before the first deletion, so a unit may have left the database by the
        // time its turn comes.
        if (!unit->GetDatabase())
            continue;
        const int status = unit->GetStatus();
        ScenIntelEnemyForce* copy = unit->GetIntelForce();
        const bool copyOnMap = copy && copy->GetStatus() == kOnMap;
        ScenSide* side = unit->GetSide();
        if (status == kOnMap || status == kReinforcement || copyOnMap) {
            // The enemy still has this unit on his map, so the unit behind the contact must stay.
            // It counts as inactive rather than destroyed.
            if (status == kDestroyed && copyOnMap)
                unit->SetStatus(kInactive);
            continue;
        }
        // The top force is kept even when inactive, because subordinates that find no active
        // superior are hung under it below.
        if (side && side->GetTopForce() == unit.Get()) {
            unit->SetStatus(kInactive);
            continue;
        }
        // The nearest active superior; a damaged chain of command may loop, so
        // the walk stops at a unit it has already seen.
        std::set<const ScenRealForce*> seen{unit.Get()};
        ScenRealForce* superior = unit->GetParentForce();
        // Example: a unit's parent is inactive and its grandparent is on the map, so the
        // grandparent takes the subordinates. A chain that loops or runs out leaves no superior,
        // and the top force is tried instead.
        while (superior && superior->GetStatus() != kOnMap && superior->GetStatus() != kReinforcement) {
            if (!seen.insert(superior).second) {
                superior = nullptr;
                break;
            }
            superior = superior->GetParentForce();
        }
        // The fallback value only has to differ from kReinforcement, so that the detaching step
        // below is skipped when there is no superior.
        const int superiorStatus = superior ? superior->GetStatus() : kDestroyed;
        ScenRealForce* top = side ? side->GetTopForce() : nullptr;
        // Copied first, since moving a subordinate to another superior changes the list being
        // read.
        std::vector<CPtr<ScenRealForce>> subordinates;
        for (const CPodIDPtr<ScenRealForce>& reference : unit->GetSubordinates())
            if (ScenRealForce* subordinate = reference.Get())
                subordinates.emplace_back(subordinate);
        for (const CPtr<ScenRealForce>& subordinate : subordinates) {
            if (superior) {
                superior->AddSubordinate(subordinate.Get(), true);
                subordinate->SetSuperForce(superior);
            } else if (top && top != unit.Get()) {
                top->AddSubordinate(subordinate.Get(), true);
                subordinate->SetSuperForce(nullptr);
            } else {
                unit->RemoveSubordinate(subordinate.Get());
            }
            // The new superior arrives with a reinforcement group of its own. A subordinate that
            // has its own entry, or is not waiting to arrive at all, must not be brought in with
            // that group as well.
            if (superiorStatus == kReinforcement && superior) {
                ScenReinforcementSchedule* schedule = side ? side->GetReinforcementSchedule() : nullptr;
                const bool listed = schedule && schedule->IsReinforcement(subordinate.Get());
                if (listed || subordinate->GetStatus() != kReinforcement)
                    DetachFromReinforcementGroup(superior, subordinate.Get());
            }
        }
        // Comes last, when the subordinates have been given a new place and none is left hanging
        // under the deleted unit.
        unit->Delete();
    }
}

// Takes a unit out of the arrival group that contains its superior. Without a schedule, a unit or
// such a group there is nothing to do.
void ScenScenario::DetachFromReinforcementGroup(ScenRealForce* superior, ScenRealForce* unit)
{
    ScenSide* side = superior ? superior->GetSide() : nullptr;
    ScenReinforcementSchedule* schedule = side ? side->GetReinforcementSchedule() : nullptr;
    if (!schedule || !unit)
        return;
    ScenForceGroup* holder = nullptr;
    for (const CPodIDPtr<ScenReinforcement>& reference : schedule->GetReinforcements()) {
        ScenReinforcement* reinforcement = reference.Get();
        ScenReinforcementEvent* event = reinforcement ? reinforcement->GetEvent() : nullptr;
        ScenForceGroup* group = event ? event->GetForceGroup() : nullptr;
        if (group && group->Contains(superior)) {
            holder = group;
            break;
        }
    }
    if (!holder)
        return;
    // A unit that arrives by an entry of its own already has a group, found by its root force, and
    // that one is removed from the holder. If no entry is led by the unit, the holder stays
    // unchanged.
    if (unit->GetStatus() == kReinforcement) {
        for (const CPodIDPtr<ScenReinforcement>& reference : schedule->GetReinforcements()) {
            ScenReinforcement* reinforcement = reference.Get();
            ScenReinforcementEvent* event = reinforcement ? reinforcement->GetEvent() : nullptr;
            ScenForceGroup* group = event ? event->GetForceGroup() : nullptr;
            if (group && group->GetRootForce() == unit) {
                holder->RemoveGroup(*group);
                return;
            }
        }
        return;
    }
    // The unit has no arrival group of its own, so a temporary one with the unit as root names
    // what is to be removed. The CPtr releases it at the end.
    CPtr<ScenForceGroup> single(new ScenForceGroup());
    single->SetRootForce(unit);
    holder->RemoveGroup(*single);
}

void ScenScenario::SubstituteIntelEstabs()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    for (CPodClassIterator<ScenIntelEnemyForce> it(*database); !it.AtEnd(); it.Next()) {
        ScenIntelEnemyForce* contact = it.Current();
        if (!contact || contact->GetStatus() != kOnMap)
            continue;
        // A contact with an establishment that is not flagged as missing is left alone. The
        // substitute is chosen by the side that owns the real unit, not by the side observing it.
        if (contact->GetEstabForce() && !contact->HasNoEstab())
            continue;
        ScenRealForce* real = contact->GetRealForce();
        ScenSide* owner = real ? real->GetSide() : nullptr;
        if (owner)
            contact->SetEstab(owner->ChooseSubstituteEstab(contact, nullptr));
    }
}

// Works in three passes: on-map units are moved to passable ground, then each unit gets its dates,
// scheduling, fortification and first event, and last the units enter the pictures. The later
// passes read the locations that the first has corrected.
void ScenScenario::PlaceForcesAtStart()
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return;
    const std::vector<CPtr<ScenRealForce>> units = AllUnits(*database);
    for (const CPtr<ScenRealForce>& unit : units) {
        if (!unit->IsOnMap())
            continue;
        ZRPoint<int32_t> point = unit->GetLocation();
        if (terrainTable)
            SnapToPassableLocation(point, unit->GetMovementClass(), 0);
        if (point != unit->GetLocation())
            unit->SetLocation(point);
        unit->SetFormationType(kStartFormation);
        unit->SetFootprintForFormation(kStartFormation, true);
    }
    for (const CPtr<ScenRealForce>& unit : units) {
        // The fate time stands for the status date.
        unit->SetFateTime(currentTime);
        if (unit->IsOnMap()) {
            unit->SetArrivalTime(startTime);
            unit->SetFormationType(kStartFormation);
            unit->SetFootprintForFormation(kStartFormation, true);
            EnsurePlanScheduling(*unit);
            // Has to follow the snapping pass, otherwise the fortification would be raised in the
            // cell the unit was moved out of.
            if (terrainTable)
                RaiseCellFortification(GridLoc(unit->GetLocation()), unit->GetDeployment());
            if (!HasPendingReassessment(*unit)) {
                ScenCommander* commander = unit->GetCommander();
                // A unit without a commander counts as having judgement 0.5. The factor's limits
                // of 0.33 and 1.67 turn the 45 handed to the random draw into about 15 to 75.
                const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
                const CPodFloat f = CPodFloat::Interpolate(judgement, CPodFloat(0.33), CPodFloat(1.67), 1);
                const int spread = CPodFloatToInt(ZRRandom::DrawScaled(CPodFloat(45) * f));
                CPtr<ScenReassessTaskEvent> event(new ScenReassessTaskEvent());
                database->Add(event.Get());
                event->SetUnit(unit.Get());
                // The fixed 15 is added to the draw: a spread of 10 dates the event 25 after the
                // current clock. The random part keeps the units from all reassessing at the same
                // moment.
                event->SetTime(currentTime + ZRDuration(uint32_t(15 + spread)));
                ScheduleEvent(event.Get());
            }
        } else if (ScenIntelEnemyForce* copy = unit->GetIntelForce()) {
            // The unit is off the map but its contact is not. The last-seen time is set ahead of
            // the clock, so it lies after the start of the game.
            if (copy->GetStatus() == kOnMap)
                copy->SetLastSeenTime(currentTime + ZRDuration(70));
        }
    }
    // Runs when all units have their final start locations, so neither side's picture is drawn
    // from a place that is about to change.
    for (const CPtr<ScenRealForce>& unit : units)
        AddToIntelBeingBuilt(*unit);
}

// Turns each task that earns victory points into a square with the same average side. Tasks
// without a condition, or whose points add up to zero or less, keep their shape.
void ScenScenario::SizeVictoryConditionTasks(ScenSide& side)
{
    for (auto it = side.GetTasks(); !it.AtEnd(); it.Next()) {
        ScenTask* task = it.Current();
        ScenVictoryCondition* condition = task ? task->GetVictoryCondition() : nullptr;
        // Damaged points and extents could overflow a sum in 32 bits.
        if (!condition || int64_t(condition->GetCompletionPoints()) + condition->GetOccupationPoints() <= 0)
            continue;
        // A frontage of 500 and a depth of 300 give 800 / 4 = 200, so both sides become 400.
        // Integer division drops the rest: a sum of 803 gives 200 as well.
        const int radius = int((int64_t(task->GetFrontage()) + task->GetDepth()) / 4);
        task->SetFrontage(2 * radius);
        task->SetDepth(2 * radius);
    }
}

// Rebuilds only what can be derived from the save and runs none of the start's preparation, which
// would reset dates, orders and supplies of a game in progress.
bool ScenScenario::ResumeSavedGame()
{
    if (terrainTable)
        terrainTable->BuildMovementTables();
    CPodDatabase* database = GetDatabase();
    if (!database)
        return true;
    // Saves up to this data version hold no sun state, so it is worked out from each region and
    // the region is marked as changed.
    if (database->GetDataVersion() <= kLastVersionWithoutSunState)
        for (CPodClassIterator<ScenWeatherRegion> it(*database); !it.AtEnd(); it.Next())
            if (ScenWeatherRegion* region = it.Current()) {
                region->RecomputeSunAndLight();
                region->SetChanged();
            }
    const std::vector<CPtr<ScenRealForce>> units = AllUnits(*database);
    for (const CPtr<ScenRealForce>& unit : units)
        if (unit->IsOnMap())
            EnsurePlanScheduling(*unit);
    // The saved minute's side updates were done before the save: running them
    // again would draw and age what the game played on does not.
    if (!ScenSavedSightings::Restore(*database)) {
        // All pictures are cleared before the first unit is drawn, because each unit writes to its
        // own side's picture and to the enemy's. Clearing side by side during the drawing would
        // wipe contacts already entered.
        for (ScenSide* side : Sides(*this))
            if (ScenSideIntel* intel = side->GetIntel())
                intel->Clear();
        for (const CPtr<ScenRealForce>& unit : units)
            RedrawSavedPictures(*unit);
    }
    // The plan's force groups are filled from the groups of the loaded sides; this method builds
    // none itself.
    for (ScenSide* side : Sides(*this))
        if (IsLocalPlayerSide(*side))
            SeedGamePlan(*side, side->GetOpposingSide());
    return true;
}
